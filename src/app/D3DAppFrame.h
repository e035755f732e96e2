#pragma once
// The Direct3D application frame: picks the adapter, device and full-screen mode the launcher
// asked for, creates the main window and the device, runs the message loop with one frame per
// idle pass, and recovers a lost device. The application supplies the game through the virtual
// operations.

#include "platform/D3D9.h"
#include "platform/Types.h"

#include <memory>
#include <string_view>

constexpr int MAX_ADAPTERS = 10;
constexpr int MAX_DEVICES_PER_ADAPTER = 5;
constexpr int MAX_MODES_PER_DEVICE = 150;

// Frame errors shown by DisplayErrorMsg.
constexpr HRESULT D3DAPPERR_NODIRECT3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT D3DAPPERR_NOCOMPATIBLEDEVICES = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT D3DAPPERR_NOWINDOWABLEDEVICES = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT D3DAPPERR_NOHARDWAREDEVICE = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT D3DAPPERR_HALNOTCOMPATIBLE = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT D3DAPPERR_NOWINDOWEDHAL = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT D3DAPPERR_NODESKTOPHAL = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT D3DAPPERR_NOHALTHISMODE = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT D3DAPPERR_NONZEROREFCOUNT = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT D3DAPPERR_MEDIANOTFOUND = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT D3DAPPERR_RESETFAILED = static_cast<HRESULT>(0x8200000Cu);
constexpr HRESULT D3DAPPERR_NULLREFDEVICE = static_cast<HRESULT>(0x8200000Du);

enum APPMSGTYPE
{
    MSG_WARNING,
    MSGERR_APPMUSTEXIT,
    MSGWARN_SWITCHEDTOREF,
};

struct MODE_INFO
{
    DWORD Width;
    DWORD Height;
    D3DFORMAT Format;
    DWORD dwBehavior;
    D3DFORMAT DepthStencilFormat;
};

struct DEVICE_INFO
{
    D3DDEVTYPE DeviceType;
    D3DCAPS9 d3dCaps;
    const char* strDesc; // "HAL" or "REF"
    BOOL bCanDoWindowed;
    DWORD dwNumModes;
    MODE_INFO modes[MAX_MODES_PER_DEVICE];
    DWORD dwCurrentMode;
    BOOL bWindowed;
    D3DMULTISAMPLE_TYPE MultiSampleTypeWindowed;
    D3DMULTISAMPLE_TYPE MultiSampleTypeFullscreen;
};

struct ADAPTER_INFO
{
    D3DADAPTER_IDENTIFIER9 d3dAdapterIdentifier;
    D3DDISPLAYMODE d3ddmDesktop;
    DWORD dwNumDevices;
    DEVICE_INFO devices[MAX_DEVICES_PER_ADAPTER];
    DWORD dwCurrentDevice;
};

// The frame timer. Commands: reset, start, stop, advance by 0.1 s while stopped, absolute time,
// application time (stops excluded), time since the previous TIMER_GETELAPSEDTIME.
enum TIMER_COMMAND
{
    TIMER_RESET,
    TIMER_START,
    TIMER_STOP,
    TIMER_ADVANCE,
    TIMER_GETABSOLUTETIME,
    TIMER_GETAPPTIME,
    TIMER_GETELAPSEDTIME,
};
float FrameTimer(TIMER_COMMAND command);

// Zeroes the material and sets diffuse and ambient to the colour.
void InitMaterial(D3DMATERIAL9& material, float r, float g, float b, float a);

// The texts of DisplayErrorMsg: the message of a frame error code and the sentence each kind adds.
const char* GetFrameErrorText(HRESULT code);
const char* GetFrameErrorSuffix(APPMSGTYPE kind);

class CD3DAppFrame;
class CItemShopWindow;
struct CURSOR_IMAGE;
extern CD3DAppFrame* g_pD3DAppFrame;

class CD3DAppFrame
{
public:
    CD3DAppFrame();
    CD3DAppFrame(const CD3DAppFrame&) = delete;
    CD3DAppFrame& operator=(const CD3DAppFrame&) = delete;
    virtual ~CD3DAppFrame();

    virtual HRESULT AdjustWindowForChange();
    virtual HRESULT ConfirmDevice(D3DCAPS9* caps, DWORD behavior, D3DFORMAT format);
    virtual HRESULT OneTimeSceneInit() { return S_OK; }
    virtual HRESULT InitDeviceObjects() { return S_OK; }
    virtual HRESULT RestoreDeviceObjects() { return S_OK; }
    virtual HRESULT FrameMove() { return S_OK; }
    virtual HRESULT Render() { return S_OK; }
    virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
    virtual HRESULT DeleteDeviceObjects() { return S_OK; }
    virtual HRESULT FinalCleanup() { return S_OK; }
    virtual void OnIdleTick() {}
    // After each frame handed to the screen.
    virtual void OnFramePresented() {}
    virtual HRESULT Create();
    // Runs the message loop; returns the quit message's wParam.
    virtual int Run();
    virtual LRESULT MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Nested: the frame runs again when every pause has been resumed.
    virtual void Pause(bool pause);

    void Cleanup3DEnvironment();
    bool IsDeviceLost() const { return m_bDeviceLost != FALSE; }
    // Confines the pointer to the window while game option 11 asks for it.
    void ClipCursorToWindow();
    void ClipCursorToWindowEx(BOOL on);
    void SetAlphaBlendStates(DWORD alpha);
    void ResetAlphaBlendStates();
    HRESULT DisplayErrorMsg(HRESULT code, APPMSGTYPE kind);
    // One frame: test the device, FrameMove, Render, Present.
    HRESULT Render3DEnvironment();

    // The cash shop of the player's account: open makes it (hidden), show and hide switch the
    // device's dialog-box mode, close releases it.
    void OpenItemShop();
    void ShowItemShop();
    void HideItemShop();
    void CloseItemShop();
    // 1 while the shop is shown.
    int GetItemShopMode() const;
    const CItemShopWindow* GetItemShop() const { return m_pItemShop.get(); }

    HWND GetWindow() const { return m_hWnd; }
    IDirect3DDevice9* GetDevice() const { return m_pd3dDevice; }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsReady() const { return m_bReady; }
    BOOL IsWindowed() const { return m_bWindowed; }
    float GetFPS() const { return m_fFPS; }
    // Seconds of the current frame (clamped and smoothed by the application's frame update).
    float GetFrameElapsedTime() const { return m_fElapsedTime; }
    const D3DSURFACE_DESC& GetBackBufferDesc() const { return m_d3dsdBackBuffer; }
    int GetDepthBiasWord() const { return m_nDepthBias; }
    // The pointer at the last mouse move while active and ready, as the interface sees it.
    POINT GetAdjustedPointer() const { return m_ptAdjustedCursor; }

protected:
    HRESULT BuildDeviceList();
    HRESULT Initialize3DEnvironment();
    HRESULT Reset3DEnvironment();
    // True when the player is not busy flying (the application knows).
    virtual bool IsPlayerIdle() const { return true; }
    // Hook of the device-lost rule: the application ends the game when the server counts down.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceUsable() {}
    // The account whose shop page opens.
    virtual std::string_view GetItemShopAccount() const { return {}; }

    ADAPTER_INFO m_Adapters[MAX_ADAPTERS] = {}; // a device index read before enumeration is 0
    DWORD m_dwNumAdapters = 0;
    DWORD m_dwAdapter = 0;
    BOOL m_bWindowed = TRUE;
    BOOL m_bActive = FALSE;
    BOOL m_bReady = FALSE;
    BOOL m_bHasFocus = FALSE;
    BOOL m_bFrameMoving = TRUE;
    BOOL m_bSingleStep = FALSE;
    D3DSURFACE_DESC m_d3dsdBackBuffer{};
    DWORD m_dwFullScreenWidth = 800;
    DWORD m_dwFullScreenHeight = 600;
    POINT m_ptAdjustedCursor{};
    D3DPRESENT_PARAMETERS m_d3dpp{};
    HWND m_hWnd = nullptr;
    HWND m_hWndFocus = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    D3DCAPS9 m_d3dCaps{};
    DWORD m_dwCreateFlags = 0;
    RECT m_rcWindowBounds{};
    RECT m_rcWindowClient{};
    float m_fTime = 0.0f;
    float m_fElapsedTime = 0.0f;
    float m_fFPS = 0.0f;
    const char* m_strWindowTitle = "";
    BOOL m_bUseDepthBuffer = FALSE;
    DWORD m_dwCreationWidth = 400;
    DWORD m_dwCreationHeight = 300;
    BOOL m_bShowCursorWhenFullscreen = FALSE;
    BOOL m_bClipCursorWhenFullscreen = FALSE;
    BOOL m_bCursorClipped = FALSE;
    RECT m_rcCursorClip{};
    BOOL m_bDeviceLost = FALSE;
    int m_nCursorResourceId = 0;
    int m_nIconResourceId = 0;
    const CURSOR_IMAGE* m_pClassCursor = nullptr;
    // The application's depth-bias word: 1 when the device offers both depth-bias kinds, else -1.
    int m_nDepthBias = -1;

private:
    bool FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT target, D3DFORMAT* depthFormat);
    bool ChooseBehavior(D3DCAPS9& caps, D3DFORMAT format, DWORD* behavior);
    bool ChooseFullScreenMode(UINT adapter, DEVICE_INFO& device);
    HRESULT CreateDeviceForCurrentMode();
    void ApplyCursorClip();
    // In full screen with the show-cursor flag the class cursor becomes the device's cursor.
    void SetFullScreenDeviceCursor();
    void ReadBackBufferDesc();
    void RenderPaintFrame();
    // A move of the window while the player flies or the shop is shown is put back.
    void KeepWindowInPlaceDuringPlay();
    void SetDeviceLost();
    void SetDeviceUsable();
    DWORD m_dwFrames = 0;
    std::unique_ptr<CItemShopWindow> m_pItemShop;
    // The shop was shown when the device went; it shows again once the device is usable.
    bool m_bItemShopHiddenByLoss = false;
    float m_fLastFpsTime = 0.0f;
};
