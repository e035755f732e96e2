// The frame: window, device list, device set-up and reset, one frame and the lost-device cycle.
#include "app/D3DAppFrame.h"

#include "app/DeviceCursor.h"
#include "app/ItemShop.h"
#include "core/GlobalClaim.h"
#include "faces/UiServices.h"

#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

// Brings up the window and the Direct3D 9 device, runs single frames and recovers the device after
// a loss. Create lists the devices, opens the window, runs the one-time scene set-up and then
// builds the device from the chosen adapter, device and mode. The presentation parameters filled
// there are used again by every later reset. Render3DEnvironment tests the device first and then
// moves, draws and presents, with the lost flag deciding which of these steps run. Device objects
// follow a fixed cycle: init, restore, invalidate, delete.
CD3DAppFrame* g_pD3DAppFrame = nullptr;

namespace
{

constexpr const char* kCaption = "Orvonline";
// The window needs a plain function, so messages reach the frame through the global pointer. While
// no frame is registered they get the default handling.
LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (g_pD3DAppFrame) return g_pD3DAppFrame->MsgProc(hWnd, msg, wParam, lParam);
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

// Only a drawing backend draws into the window; the null device (ORV_DEVICE=null) needs no GL.
bool WantsGlWindow()
{
    const char* device = std::getenv("ORV_DEVICE");
    // An unset variable counts as a drawing backend; only the exact text "null" turns the GL
    // window off.
    return device == nullptr || std::strcmp(device, "null") != 0;
}

} // namespace

CD3DAppFrame::CD3DAppFrame() : m_pItemShop(std::make_unique<CItemShopWindow>())
{
    ClaimGlobal(g_pD3DAppFrame, this, "g_pD3DAppFrame");
}

CD3DAppFrame::~CD3DAppFrame()
{
    // The device goes before the Direct3D object that made it. Cleanup3DEnvironment nulls both
    // pointers after releasing them, so a frame already cleaned up releases nothing twice.
    if (m_pd3dDevice) m_pd3dDevice->Release();
    if (m_pD3D) m_pD3D->Release();
    ReleaseGlobal(g_pD3DAppFrame, this);
}

HRESULT CD3DAppFrame::ConfirmDevice(D3DCAPS9*, DWORD, D3DFORMAT)
{
    return S_OK;
}

// Each failing step before the scene set-up releases the Direct3D object and nulls its pointer, so
// the destructor does not release it again.
HRESULT CD3DAppFrame::Create()
{
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (m_pD3D == nullptr)
    {
        MessageBox(nullptr, "DirectX版本太低.请安装DirectX9.0以上", kCaption, MB_OK);
        return DisplayErrorMsg(D3DAPPERR_NODIRECT3D, MSGERR_APPMUSTEXIT);
    }

    HRESULT hr = BuildDeviceList();
    if (FAILED(hr))
    {
        m_pD3D->Release();
        m_pD3D = nullptr;
        return DisplayErrorMsg(hr, MSGERR_APPMUSTEXIT);
    }

    orv::MainWindowDesc desc;
    desc.title = m_strWindowTitle;
    desc.width = static_cast<int>(m_dwFullScreenWidth);
    desc.height = static_cast<int>(m_dwFullScreenHeight);
    desc.wndProc = MainWndProc;
    desc.openGl = WantsGlWindow();
    m_hWnd = orv::CreateMainWindow(desc);
    if (m_hWnd == nullptr)
    {
        m_pD3D->Release();
        m_pD3D = nullptr;
        // The frame's own texts know nothing of a missing display; the platform says what failed.
        MessageBox(nullptr, orv::MainWindowError(), kCaption, MB_OK | MB_ICONERROR);
        return E_FAIL;
    }
    m_hWndFocus = m_hWnd;
    m_pClassCursor = LoadCursorResource(m_nCursorResourceId);

    GetWindowRect(m_hWnd, &m_rcWindowBounds);
    GetClientRect(m_hWnd, &m_rcWindowClient);
    FrameTimer(TIMER_START);

    // Runs before the device exists, so an override must not use m_pd3dDevice; device work belongs
    // in InitDeviceObjects and RestoreDeviceObjects.
    hr = OneTimeSceneInit();
    if (SUCCEEDED(hr)) hr = Initialize3DEnvironment();
    if (FAILED(hr))
    {
        if (m_pD3D) m_pD3D->Release();
        m_pD3D = nullptr;
        return DisplayErrorMsg(hr, MSGERR_APPMUSTEXIT);
    }
    m_bReady = TRUE;
    return S_OK;
}

// Windowed mode takes the configured size, 800 by 600 by default, while full screen takes the size
// of the chosen display mode.
HRESULT CD3DAppFrame::AdjustWindowForChange()
{
    const DEVICE_INFO& device = m_Adapters[m_dwAdapter].devices[m_Adapters[m_dwAdapter].dwCurrentDevice];
    const MODE_INFO& mode = device.modes[device.dwCurrentMode];
    if (m_bWindowed)
        orv::SetWindowFullScreen(m_hWnd, false, static_cast<int>(m_dwFullScreenWidth),
                                 static_cast<int>(m_dwFullScreenHeight));
    else
        orv::SetWindowFullScreen(m_hWnd, true, static_cast<int>(mode.Width), static_cast<int>(mode.Height));
    return S_OK;
}

// Creates the device for the current selection and builds the game's device objects. If that fails
// on a hardware device, it switches to a reference device and calls itself once more.
HRESULT CD3DAppFrame::Initialize3DEnvironment()
{
    ADAPTER_INFO& adapter = m_Adapters[m_dwAdapter];
    DEVICE_INFO& device = adapter.devices[adapter.dwCurrentDevice];
    const MODE_INFO& mode = device.modes[device.dwCurrentMode];
    m_bWindowed = device.bWindowed;

    // Must come before the client rectangle is read below, since that rectangle sets the size of
    // the windowed back buffer.
    AdjustWindowForChange();

    m_d3dpp = D3DPRESENT_PARAMETERS{};
    m_d3dpp.BackBufferCount = 1;
    m_d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_d3dpp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    m_d3dpp.hDeviceWindow = m_hWnd;
    m_d3dpp.Windowed = m_bWindowed;
    m_d3dpp.MultiSampleType = m_bWindowed ? device.MultiSampleTypeWindowed : device.MultiSampleTypeFullscreen;
    m_d3dpp.EnableAutoDepthStencil = m_bUseDepthBuffer;
    m_d3dpp.AutoDepthStencilFormat = mode.DepthStencilFormat;
    if (m_bWindowed)
    {
        GetClientRect(m_hWnd, &m_rcWindowClient);
        m_d3dpp.BackBufferWidth = static_cast<UINT>(m_rcWindowClient.right - m_rcWindowClient.left);
        m_d3dpp.BackBufferHeight = static_cast<UINT>(m_rcWindowClient.bottom - m_rcWindowClient.top);
        m_d3dpp.BackBufferFormat = adapter.d3ddmDesktop.Format;
    }
    else
    {
        m_d3dpp.BackBufferWidth = mode.Width;
        m_d3dpp.BackBufferHeight = mode.Height;
        m_d3dpp.BackBufferFormat = mode.Format;
    }

    // A reference device that only stands in for the real one draws nothing.
    if (device.DeviceType == D3DDEVTYPE_REF && (device.d3dCaps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE))
        DisplayErrorMsg(D3DAPPERR_NULLREFDEVICE, MSG_WARNING);

    HRESULT hr = m_pD3D->CreateDevice(m_dwAdapter, device.DeviceType, m_hWndFocus, mode.dwBehavior, &m_d3dpp,
                                      &m_pd3dDevice);
    if (SUCCEEDED(hr))
    {
        m_pd3dDevice->GetDeviceCaps(&m_d3dCaps);
        m_dwCreateFlags = mode.dwBehavior;
        const DWORD bias = D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS;
        // Both capability bits are required: a device offering only one of them gets -1.
        m_nDepthBias = (m_d3dCaps.RasterCaps & bias) == bias ? 1 : -1;
        ReadBackBufferDesc();
        ApplyCursorClip();
        SetFullScreenDeviceCursor();

        // Init must succeed before restore is tried. If either fails, both are undone in reverse
        // order while the device still exists, and then the device is released.
        hr = InitDeviceObjects();
        if (SUCCEEDED(hr)) hr = RestoreDeviceObjects();
        if (SUCCEEDED(hr))
        {
            m_bActive = TRUE;
            return S_OK;
        }
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        m_pd3dDevice->Release();
        m_pd3dDevice = nullptr;
    }

    // The retry selects a REF device, so this test is false the second time and the recursion ends
    // there. With no REF device on the first adapter, the original error is returned.
    if (device.DeviceType == D3DDEVTYPE_HAL)
    {
        ADAPTER_INFO& first = m_Adapters[0];
        for (DWORD i = 0; i < first.dwNumDevices; ++i)
        {
            if (first.devices[i].DeviceType != D3DDEVTYPE_REF) continue;
            m_dwAdapter = 0;
            first.dwCurrentDevice = i;
            first.devices[i].bWindowed = TRUE;
            DisplayErrorMsg(hr, MSGWARN_SWITCHEDTOREF);
            return Initialize3DEnvironment();
        }
    }
    return hr;
}

// Direct3D 9 refuses a reset while default-pool resources are still held, so the game drops them
// first and restores them only after the reset has succeeded.
HRESULT CD3DAppFrame::Reset3DEnvironment()
{
    InvalidateDeviceObjects();
    HRESULT hr = m_pd3dDevice->Reset(&m_d3dpp);
    if (FAILED(hr)) return hr;
    ReadBackBufferDesc();
    ApplyCursorClip();
    SetFullScreenDeviceCursor();
    hr = RestoreDeviceObjects();
    if (FAILED(hr)) return hr;
    // While frames are paused, a single step makes the next frame call FrameMove once. The timer
    // is started and stopped again, so it stays stopped.
    if (!m_bFrameMoving)
    {
        m_bSingleStep = TRUE;
        FrameTimer(TIMER_START);
        FrameTimer(TIMER_STOP);
    }
    return S_OK;
}

void CD3DAppFrame::ReadBackBufferDesc()
{
    IDirect3DSurface9* backBuffer = nullptr;
    // If the call fails, the previous description is kept.
    if (FAILED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return;
    backBuffer->GetDesc(&m_d3dsdBackBuffer);
    // GetBackBuffer adds a reference; keeping it would make the next Reset fail.
    backBuffer->Release();
}

void CD3DAppFrame::ApplyCursorClip()
{
    if (!m_bClipCursorWhenFullscreen) return;
    if (m_bWindowed)
    {
        // A null rectangle frees the pointer again after full screen.
        ClipCursor(nullptr);
        return;
    }
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    ClipCursor(&window);
}

void CD3DAppFrame::SetFullScreenDeviceCursor()
{
    if (!m_bWindowed && m_bShowCursorWhenFullscreen && m_pClassCursor)
        SetDeviceCursor(m_pd3dDevice, *m_pClassCursor, true);
}

// One pass of the frame. A lost device does not end the pass: the game keeps moving and only
// drawing is skipped.
HRESULT CD3DAppFrame::Render3DEnvironment()
{
    HRESULT hr = m_pd3dDevice->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST)
    {
        SetDeviceLost();
    }
    else if (hr == D3DERR_DEVICENOTRESET)
    {
        if (m_bWindowed)
        {
            // The desktop format may have changed since the device was made, so the windowed back
            // buffer takes the current one before the reset.
            D3DDISPLAYMODE desktop{};
            m_pD3D->GetAdapterDisplayMode(m_dwAdapter, &desktop);
            m_Adapters[m_dwAdapter].d3ddmDesktop = desktop;
            m_d3dpp.BackBufferFormat = desktop.Format;
        }
        // The lost flag is not cleared here; the next pass that finds the device working does that
        // through SetDeviceUsable.
        return Reset3DEnvironment();
    }
    else if (SUCCEEDED(hr) && m_bDeviceLost)
    {
        SetDeviceUsable();
    }

    const float appTime = FrameTimer(TIMER_GETAPPTIME);
    const float elapsed = FrameTimer(TIMER_GETELAPSEDTIME);
    // No time has passed since the last frame, so there is nothing to move or draw.
    if (elapsed == 0.0f && m_bFrameMoving) return S_OK;

    if (m_bFrameMoving || m_bSingleStep)
    {
        m_fTime = appTime;
        // A lost device gets a fixed step of 0.1 seconds, whatever the timer measured.
        m_fElapsedTime = m_bDeviceLost ? 0.1f : elapsed;
        hr = FrameMove();
        if (FAILED(hr)) return hr;
        // Cleared only after a successful move, so a failed single step remains pending.
        m_bSingleStep = FALSE;
    }
    if (m_bDeviceLost) return S_OK;

    hr = Render();
    if (FAILED(hr)) return hr;

    ++m_dwFrames;
    const float now = FrameTimer(TIMER_GETABSOLUTETIME);
    // The rate is averaged over a little more than a second: 90 frames in 1.5 seconds give 60.
    if (now - m_fLastFpsTime > 1.0f)
    {
        m_fFPS = static_cast<float>(m_dwFrames) / (now - m_fLastFpsTime);
        m_fLastFpsTime = now;
        m_dwFrames = 0;
    }

    // A loss seen here is recorded at once; the next pass tests the device and handles recovery.
    if (m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) SetDeviceLost();
    return S_OK;
}

// Runs on every pass that still finds the device lost, so overrides of OnDeviceLost must accept
// repeated calls. The shop flag is only set here, never cleared, so later calls keep the memory of
// a shop hidden by the first.
void CD3DAppFrame::SetDeviceLost()
{
    m_bDeviceLost = TRUE;
    if (GetItemShopMode())
    {
        HideItemShop();
        m_bItemShopHiddenByLoss = true;
    }
    OnDeviceLost();
}

// Reopens the shop only if the loss hid it; a shop that was not shown before stays hidden.
void CD3DAppFrame::SetDeviceUsable()
{
    m_bDeviceLost = FALSE;
    if (m_bItemShopHiddenByLoss)
    {
        m_bItemShopHiddenByLoss = false;
        ShowItemShop();
    }
    OnDeviceUsable();
}

void CD3DAppFrame::Cleanup3DEnvironment()
{
    m_bActive = FALSE;
    m_bReady = FALSE;
    if (m_pd3dDevice)
    {
        // The objects are invalidated and deleted while the device is still alive, because their
        // clean-up may need it.
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        m_pd3dDevice->Release();
        m_pd3dDevice = nullptr;
        g_pD3DDevice = nullptr;
    }
    if (m_pD3D)
    {
        m_pD3D->Release();
        m_pD3D = nullptr;
    }
    // Called even when no device or Direct3D object was left to release.
    FinalCleanup();
}
