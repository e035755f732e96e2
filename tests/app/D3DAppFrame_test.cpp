/*
 * Tests the application frame: how it lists display modes, picks and resets a device, reports
 * errors, filters window messages and keeps time. The fixture hooks message boxes into a list, and
 * Start closes the previous application, empties the queue and creates a new one with the given
 * launcher fields, so one test can run several starts in turn. Where a certain set of devices is
 * needed, a bare listing frame is run against a shaped Direct3D object that refuses chosen queries
 * and passes the rest to an inner one with a null backend. The timer tests need no window and call
 * the timer directly.
 */
#include "ClientTestSupport.h"

#include "data/OptionRecords.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/D3D9Control.h"
#include "platform/InputTranslate.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/NullBackend.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Shows the frame's device list and the messages that reached the window procedure.
class CInspectedApplication : public CTestApplication
{
public:
    std::vector<MSG> seen;

    // The message is noted before the base handles it, so it is recorded even if handling it
    // closes the window. Messages dropped earlier in the loop never get here, which is what the
    // system key test relies on.
    LRESULT MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back({hWnd, msg, wParam, lParam, 0, {}});
        return CTestApplication::MsgProc(hWnd, msg, wParam, lParam);
    }
    std::vector<MODE_INFO> AllModes() const
    {
        std::vector<MODE_INFO> modes;
        for (DWORD a = 0; a < m_dwNumAdapters; ++a)
            for (DWORD d = 0; d < m_Adapters[a].dwNumDevices; ++d)
                for (DWORD m = 0; m < m_Adapters[a].devices[d].dwNumModes; ++m)
                    modes.push_back(m_Adapters[a].devices[d].modes[m]);
        return modes;
    }
    const MODE_INFO& CurrentMode() const
    {
        const ADAPTER_INFO& adapter = m_Adapters[m_dwAdapter];
        const DEVICE_INFO& device = adapter.devices[adapter.dwCurrentDevice];
        return device.modes[device.dwCurrentMode];
    }
    DWORD CurrentBehavior() const { return m_dwCreateFlags; }
};

// The device stand-in over the given adapters, with device types that report no capabilities,
// refuse every display format or the desktop's one, cannot render in a window, or are the
// reduced reference device, on chosen adapters.
class CShapedDirect3D : public IDirect3D9
{
public:
    struct DEVICE_KEY
    {
        UINT adapter;
        D3DDEVTYPE type;
        bool operator==(const DEVICE_KEY&) const = default;
    };
    std::vector<DEVICE_KEY> withoutCaps;
    std::vector<DEVICE_KEY> withoutFormats;
    // Refuses only X8R8G8B8 as the adapter format, so a mode in another format, such as R5G6B5,
    // can still be accepted.
    std::vector<DEVICE_KEY> withoutDesktopFormat;
    std::vector<DEVICE_KEY> withoutWindow;
    std::vector<DEVICE_KEY> nullReference;

    explicit CShapedDirect3D(std::vector<orv::DisplayAdapter> adapters)
        : m_pInner(
              orv::CreateDirect3D(std::move(adapters), [] { return std::make_unique<orv::NullBackend>(); }))
    {
    }
    ~CShapedDirect3D() { m_pInner->Release(); }

    // The tests hold this object on the stack, so reference counts are ignored and a Release from
    // a frame cannot destroy it. The inner object is released once, in the destructor.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    UINT GetAdapterCount() override { return m_pInner->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER9* id) override
    {
        return m_pInner->GetAdapterIdentifier(a, f, id);
    }
    UINT GetAdapterModeCount(UINT a, D3DFORMAT f) override { return m_pInner->GetAdapterModeCount(a, f); }
    HRESULT EnumAdapterModes(UINT a, D3DFORMAT f, UINT m, D3DDISPLAYMODE* mode) override
    {
        return m_pInner->EnumAdapterModes(a, f, m, mode);
    }
    HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* mode) override
    {
        return m_pInner->GetAdapterDisplayMode(a, mode);
    }
    HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT af, D3DFORMAT bf, BOOL w) override
    {
        if (Listed(withoutFormats, a, t)) return D3DERR_NOTAVAILABLE;
        if (Listed(withoutDesktopFormat, a, t) && af == D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
        return m_pInner->CheckDeviceType(a, t, af, bf, w);
    }
    HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT af, DWORD u, D3DRESOURCETYPE r,
                              D3DFORMAT f) override
    {
        return m_pInner->CheckDeviceFormat(a, t, af, u, r, f);
    }
    HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE t, D3DFORMAT f, BOOL w, D3DMULTISAMPLE_TYPE m,
                                       DWORD* q) override
    {
        return m_pInner->CheckDeviceMultiSampleType(a, t, f, w, m, q);
    }
    HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE t, D3DFORMAT af, D3DFORMAT rf, D3DFORMAT df) override
    {
        return m_pInner->CheckDepthStencilMatch(a, t, af, rf, df);
    }
    HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9* caps) override
    {
        if (Listed(withoutCaps, a, t)) return D3DERR_NOTAVAILABLE;
        const HRESULT hr = m_pInner->GetDeviceCaps(a, t, caps);
        // The inner object fills the structure first; the bits are changed afterwards, or they
        // would be overwritten.
        if (Listed(withoutWindow, a, t)) caps->Caps2 &= ~D3DCAPS2_CANRENDERWINDOWED;
        if (Listed(nullReference, a, t)) caps->PrimitiveMiscCaps |= D3DPMISCCAPS_NULLREFERENCE;
        return hr;
    }
    HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p,
                         IDirect3DDevice9** device) override
    {
        return m_pInner->CreateDevice(a, t, w, b, p, device);
    }

private:
    static bool Listed(const std::vector<DEVICE_KEY>& keys, UINT adapter, D3DDEVTYPE type)
    {
        return std::find(keys.begin(), keys.end(), DEVICE_KEY{adapter, type}) != keys.end();
    }
    IDirect3D9* m_pInner;
};

// A frame that lists the devices of a given Direct3D object for the launcher's 1024 x 768.
class CListingFrame : public CD3DAppFrame
{
public:
    // The Direct3D object belongs to the test. The pointer is cleared here, ahead of the base
    // destructor, so the base finds nothing to let go of.
    ~CListingFrame() override { m_pD3D = nullptr; }
    // BuildDeviceList takes no arguments, so what it is to go by is set in the frame first.
    HRESULT List(IDirect3D9* d3d)
    {
        m_pD3D = d3d;
        m_bUseDepthBuffer = TRUE;
        m_dwFullScreenWidth = 1024;
        m_dwFullScreenHeight = 768;
        return BuildDeviceList();
    }
    const DEVICE_INFO& CurrentDevice() const
    {
        return m_Adapters[m_dwAdapter].devices[m_Adapters[m_dwAdapter].dwCurrentDevice];
    }
    DWORD AdapterCount() const { return m_dwNumAdapters; }
    HRESULT CreateCurrentDevice() { return Initialize3DEnvironment(); }
};

orv::DisplayAdapter DesktopAdapter()
{
    const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
    orv::DisplayAdapter adapter;
    adapter.desktopMode = mode;
    adapter.modes = {mode, {800, 600, 60, D3DFMT_X8R8G8B8}};
    return adapter;
}

class ApplicationFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each box is answered with OK at once, so no test waits for a player. The stored form is
        // caption, colon, space, text; an empty caption therefore leaves a string that starts with
        // ": ", which several tests look for.
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view caption, UINT)
            {
                m_Boxes.push_back(std::string(caption) + ": " + std::string(text));
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The window is closed while the application still exists to handle the message. The hooks
        // go last: the box hook captures this fixture and must not outlive it, and closing may
        // still report through it.
        if (m_App && IsWindow(m_App->GetWindow())) SendMessage(m_App->GetWindow(), WM_CLOSE, 0, 0);
        m_App.reset();
        orv::SetMessageBoxHook({});
        orv::SetWindowFrameHook({});
    }
    // Creates an application afresh, so the reference from an earlier call is dead once this is
    // called again. Create is expected to return S_OK even for a size that cannot be shown; that
    // case appears in the message boxes and in Run.
    CInspectedApplication& Start(int fullScreen, int width, int height)
    {
        if (m_App && IsWindow(m_App->GetWindow())) SendMessage(m_App->GetWindow(), WM_CLOSE, 0, 0);
        m_App.reset();
        // Messages left by the closed window are removed, so that the new application does not
        // take them as its own, for instance a quit message.
        ClientEnvironment::DrainQueue();
        m_App = std::make_unique<CInspectedApplication>();
        LAUNCHER_FIELDS fields = LoopbackLauncherFields();
        fields.nFullScreenMode = fullScreen;
        fields.nFullScreenWidth = width;
        fields.nFullScreenHeight = height;
        m_App->SetLauncherFields(fields);
        EXPECT_EQ(m_App->Create(), S_OK);
        return *m_App;
    }

    ClientEnvironment m_Environment;
    std::unique_ptr<CInspectedApplication> m_App;
    std::vector<std::string> m_Boxes;
};

} // namespace

TEST_F(ApplicationFrame, WindowedStartKeepsOnlyModesOfAtLeastEightHundredBySixHundred)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    EXPECT_TRUE(app.IsWindowed());
    const std::vector<MODE_INFO> modes = app.AllModes();
    ASSERT_FALSE(modes.empty());
    for (const MODE_INFO& mode : modes)
    {
        EXPECT_GE(mode.Width, 800u);
        EXPECT_GE(mode.Height, 600u);
        EXPECT_EQ(mode.dwBehavior, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    }
    EXPECT_EQ(app.CurrentBehavior(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_TRUE(m_Boxes.empty());
}

// SDL's offscreen display, which the tests run on, reports only its 1024 x 768 desktop.

// The launcher's size is the window's outer size: the picture is what the frame leaves of it.
TEST_F(ApplicationFrame, WindowedStartsAtAnyStandardSizeWithinTheDesktop)
{
    // Left, top, right and bottom borders. The second frame takes 8 from the width and 28 from the
    // height, so an outer 1024 x 768 leaves a picture of 1016 x 740, and 800 x 600 leaves 792 x
    // 572.
    const RECT frames[] = {{0, 0, 0, 0}, {4, 24, 4, 4}};
    for (const RECT& frame : frames)
    {
        orv::SetWindowFrameHook([frame] { return frame; });
        for (const auto& [width, height] : {std::pair{800u, 600u}, {1024u, 768u}})
        {
            CInspectedApplication& app = Start(0, int(width), int(height));
            EXPECT_TRUE(app.IsReady()) << width;
            EXPECT_TRUE(app.IsWindowed());
            const UINT clientWidth = width - UINT(frame.left + frame.right);
            const UINT clientHeight = height - UINT(frame.top + frame.bottom);
            EXPECT_EQ(app.GetBackBufferDesc().Width, clientWidth) << frame.top;
            EXPECT_EQ(app.GetBackBufferDesc().Height, clientHeight) << frame.top;
            RECT client{};
            GetClientRect(app.GetWindow(), &client);
            EXPECT_EQ(client.right, LONG(clientWidth));
            EXPECT_EQ(client.bottom, LONG(clientHeight));
        }
    }
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(ApplicationFrame, FullScreenTakesTheLauncherSizeScaledWhereTheDisplayCannotSwitchToIt)
{
    // A full screen has no frame, whatever a window would have.
    orv::SetWindowFrameHook([] { return RECT{4, 24, 4, 4}; });
    // The offscreen display offers only 1024 x 768, so the second size is the one that has to be
    // scaled; the client area must still read 800 x 600.
    for (const auto& [width, height] : {std::pair{1024u, 768u}, {800u, 600u}})
    {
        CInspectedApplication& app = Start(1, int(width), int(height));
        EXPECT_TRUE(app.IsReady()) << width;
        EXPECT_FALSE(app.IsWindowed());
        EXPECT_EQ(app.CurrentMode().Width, width);
        EXPECT_EQ(app.CurrentMode().Height, height);
        EXPECT_EQ(app.CurrentMode().Format, D3DFMT_X8R8G8B8);
        EXPECT_EQ(app.GetBackBufferDesc().Width, width);
        EXPECT_EQ(app.GetBackBufferDesc().Height, height);
        RECT client{};
        GetClientRect(app.GetWindow(), &client);
        EXPECT_EQ(client.right, LONG(width)) << "the game sees its own size";
        EXPECT_EQ(client.bottom, LONG(height));
    }
    EXPECT_TRUE(m_Boxes.empty());
}

// In full screen the device's cursor is the class arrow, its top-left corner brightened in the
// watermark's pattern, when the device is made and again when it is reset; a window keeps the
// system's pointer.
TEST_F(ApplicationFrame, FullScreenDeviceTakesTheWatermarkedClassCursor)
{
    for (const auto& [fullScreen, reset] : {std::pair{0, false}, {1, false}, {1, true}})
    {
        CInspectedApplication& app = Start(fullScreen, 1024, 768);
        auto* backend = dynamic_cast<orv::NullBackend*>(&static_cast<orv::Device*>(app.GetDevice())->Backend());
        ASSERT_NE(backend, nullptr);
        if (!fullScreen)
        {
            EXPECT_TRUE(backend->cursorImage.empty());
            continue;
        }
        if (reset)
        {
            // The image from creation is cleared, so the checks below can only pass on one set
            // again by the reset. The device must be lost and then allowed to reset before the
            // render call can restore it.
            backend->cursorImage.clear();
            orv::LoseDevice(app.GetDevice());
            orv::AllowDeviceReset(app.GetDevice());
            ASSERT_EQ(app.Render3DEnvironment(), S_OK);
        }
        ASSERT_EQ(backend->cursorImage.size(), 32u * 32u) << "reset " << reset;
        EXPECT_EQ(backend->cursorHotX, 0u);
        EXPECT_EQ(backend->cursorHotY, 0u);
        // The image is stored row by row, 32 pixels to a row: (4, 0) is index 4 and (0, 6) is
        // index 192.
        auto at = [&](int x, int y) { return backend->cursorImage[size_t(y) * 32 + x]; };
        // A marked pixel comes out as opaque 0x808080 over black and over transparent alike; the
        // unmarked ones keep the arrow's own colour or stay clear.
        EXPECT_EQ(at(0, 0), 0xFF808080u) << "black outline, marked";
        EXPECT_EQ(at(4, 0), 0xFF808080u) << "transparent, marked";
        EXPECT_EQ(at(2, 0), 0x00000000u) << "transparent, unmarked";
        EXPECT_EQ(at(1, 2), 0xFFFFFFFFu) << "white body, unmarked";
        EXPECT_EQ(at(0, 6), 0xFF000000u) << "black outline below the mark";
        EXPECT_EQ(at(2, 6), 0xFFFFFFFFu) << "white body below the mark";
        EXPECT_EQ(at(20, 20), 0x00000000u) << "transparent";
        EXPECT_EQ(at(11, 1), 0x00000000u) << "unmarked pattern bit";
        EXPECT_EQ(at(10, 1), 0xFF808080u) << "marked pattern bit";
    }
}

TEST_F(ApplicationFrame, FullScreenStartTakesTheThirtyTwoBitModeOfTheLauncherSize)
{
    orv::DisplayAdapter adapter = DesktopAdapter();
    // The 16-bit mode of the same size stands first, so taking the first match by size alone would
    // fail the format check.
    adapter.modes = {
        {1024, 768, 60, D3DFMT_R5G6B5}, {800, 600, 60, D3DFMT_R5G6B5}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    CShapedDirect3D d3d({adapter});
    CListingFrame frame;
    ASSERT_EQ(frame.List(&d3d), S_OK);
    const DEVICE_INFO& device = frame.CurrentDevice();
    EXPECT_EQ(device.modes[device.dwCurrentMode].Width, 1024u);
    EXPECT_EQ(device.modes[device.dwCurrentMode].Format, D3DFMT_X8R8G8B8);
}

TEST_F(ApplicationFrame, LauncherSizeWithoutADisplayModeTellsThePlayerAndQuits)
{
    // Not a standard size; larger than any the offscreen display lists.
    for (const auto& [width, height] : {std::pair{1000, 700}, {3840, 2160}})
    {
        m_Boxes.clear();
        CInspectedApplication& app = Start(0, width, height);
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0], "Orvonline: 不能支持游戏需要的分辨率");
        // Creation has returned, but Run ends at once with 0 and not one frame is drawn.
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.frames, 0);
    }
}

TEST_F(ApplicationFrame, ReferenceDeviceIsTakenWithTheReasonTheHardwareOneFailed)
{
    constexpr CShapedDirect3D::DEVICE_KEY kHal{0, D3DDEVTYPE_HAL};
    // A row fills the four lists of the shaped object and gives the start of the expected message.
    // In the last three rows the first adapter's hardware device fails in a different way: no
    // format at all, the desktop format and windows both refused, or the desktop format alone
    // refused.
    const struct
    {
        std::vector<CShapedDirect3D::DEVICE_KEY> withoutCaps;
        std::vector<CShapedDirect3D::DEVICE_KEY> withoutFormats;
        std::vector<CShapedDirect3D::DEVICE_KEY> withoutDesktopFormat;
        std::vector<CShapedDirect3D::DEVICE_KEY> withoutWindow;
        const char* reason;
    } cases[] = {
        // The first adapter counts for nothing; the second has no hardware device.
        {{{1, D3DDEVTYPE_HAL}}, {kHal, {0, D3DDEVTYPE_REF}}, {}, {}, "No hardware-accelerated"},
        {{}, {kHal}, {}, {}, "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator.\n"},
        {{}, {}, {kHal}, {kHal}, "Your Direct3D hardware accelerator cannot\nrender into a window.\n"},
        {{}, {}, {kHal}, {}, "Your Direct3D hardware accelerator cannot\nrender into a window with the current"},
    };
    for (const auto& c : cases)
    {
        m_Boxes.clear();
        orv::DisplayAdapter adapter = DesktopAdapter();
        adapter.modes.push_back({1280, 1024, 60, D3DFMT_R5G6B5}); // a mode the hardware device may keep
        CShapedDirect3D d3d({adapter, adapter});
        d3d.withoutCaps = c.withoutCaps;
        d3d.withoutFormats = c.withoutFormats;
        d3d.withoutDesktopFormat = c.withoutDesktopFormat;
        d3d.withoutWindow = c.withoutWindow;
        CListingFrame frame;
        ASSERT_EQ(frame.List(&d3d), S_OK);
        // Two adapters are offered but one is listed, and the reference device is taken even in
        // the last three rows, where the second adapter's hardware device is left untouched.
        EXPECT_EQ(frame.AdapterCount(), 1u);
        EXPECT_EQ(frame.CurrentDevice().DeviceType, D3DDEVTYPE_REF);
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].find(std::string(": ") + c.reason), 0u) << m_Boxes[0];
    }
}

TEST_F(ApplicationFrame, TheReducedReferenceDeviceWarnsThatNothingWillBeDrawn)
{
    // The unreduced device is the control: it must give no such warning.
    for (bool reduced : {false, true})
    {
        m_Boxes.clear();
        CShapedDirect3D d3d({DesktopAdapter()});
        d3d.withoutFormats = {{0, D3DDEVTYPE_HAL}};
        if (reduced) d3d.nullReference = {{0, D3DDEVTYPE_REF}};
        CListingFrame frame;
        ASSERT_EQ(frame.List(&d3d), S_OK);
        m_Boxes.clear(); // the switch to the reference device
        frame.CreateCurrentDevice();
        const bool warned = std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const std::string& box)
                                        { return box.find(": Warning: Nothing will be rendered.") == 0; });
        EXPECT_EQ(warned, reduced);
    }
}

// A mouse move stores the pointer mirrored as the option record says, in flight only.
TEST_F(ApplicationFrame, MouseMovesStoreThePointerAsTheInterfaceSeesIt)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    ASSERT_NE(g_pSystemOption, nullptr);
    g_pSystemOption->nMirrorMouseX = 1;
    const LONG width = LONG(app.GetBackBufferDesc().Width);
    // In the select state x stays 100; in the field it is mirrored to width - 100, which is 924
    // for a picture 1024 wide. y stays 50 in both.
    for (const auto& [state, expectedX] : {std::pair{GAME_STATE_SELECT, 100L}, {GAME_STATE_FIELD, width - 100}})
    {
        app.ChangeGameState(state);
        POINT screen{100, 50};
        // The system pointer and the message name the same spot, so the result does not depend on
        // which of them the frame reads.
        ClientToScreen(app.GetWindow(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
        EXPECT_EQ(app.GetAdjustedPointer().x, expectedX) << state;
        EXPECT_EQ(app.GetAdjustedPointer().y, 50) << state;
    }
    // The option record is global, so mirroring is switched off again for whatever runs next.
    g_pSystemOption->nMirrorMouseX = 0;
}

// A window that is minimised or hidden draws nothing until it is restored or shown again.
TEST_F(ApplicationFrame, MinimisedOrHiddenWindowsMakeTheFrameInactive)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    auto dispatchAll = []
    {
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    };
    dispatchAll(); // the window's own showing
    ASSERT_TRUE(app.IsActive());
    using Kind = orv::WindowEventKind;
    // The order matters: each event reverses the state left by the one before, so an event that
    // was ignored would show.
    const std::pair<Kind, bool> events[] = {
        {Kind::Minimized, false}, {Kind::Restored, true}, {Kind::Hidden, false}, {Kind::Shown, true}};
    for (const auto& [kind, active] : events)
    {
        orv::InjectWindowEvent(kind);
        dispatchAll();
        EXPECT_EQ(app.IsActive() != FALSE, active) << int(kind);
    }
}

TEST_F(ApplicationFrame, SystemKeysOtherThanAltAndF10AreDropped)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    app.onFrame = [](CTestApplication& self)
    {
        // The keys are posted from the first frame, so they pass through the running loop, and the
        // close comes at the third to give them time to be handled.
        if (self.frames == 1)
        {
            for (WPARAM key : {WPARAM(VK_F4), WPARAM(VK_MENU), WPARAM(VK_SPACE), WPARAM(VK_F10)})
                PostMessage(self.GetWindow(), WM_SYSKEYDOWN, key, 0);
        }
        if (self.frames == 3) PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(app.Run(), 0);
    std::vector<WPARAM> systemKeys;
    for (const MSG& msg : app.seen)
        if (msg.message == WM_SYSKEYDOWN) systemKeys.push_back(msg.wParam);
    // The order is checked too: of F4, Alt, Space and F10 only Alt and F10 remain, as posted.
    EXPECT_EQ(systemKeys, (std::vector<WPARAM>{VK_MENU, VK_F10}));
}

TEST_F(ApplicationFrame, ErrorMessagesCarryTheTextOfTheirCodeAndKind)
{
    // Beginning and end are checked separately because the kind decides what follows the code's
    // text: MSGERR_APPMUSTEXIT adds the line about exiting, while a plain warning is expected to
    // end with its own text. The last code gets the generic message.
    const struct
    {
        HRESULT code;
        APPMSGTYPE kind;
        const char* begins;
        const char* ends;
    } cases[] = {
        {D3DAPPERR_RESETFAILED, MSGERR_APPMUSTEXIT, "Could not reset the Direct3D device.",
         "\n\nHalvorkin will now exit."},
        {D3DAPPERR_NOHARDWAREDEVICE, MSGWARN_SWITCHEDTOREF, "No hardware-accelerated",
         "but runs very slowly."},
        {E_OUTOFMEMORY, MSG_WARNING, "Not enough memory.", "Not enough memory."},
        {D3DERR_OUTOFVIDEOMEMORY, MSG_WARNING, "Not enough video memory.", "memory."},
        {static_cast<HRESULT>(0x82000002u), MSG_WARNING, "Generic application error.", "information."},
    };
    CD3DAppFrame frame;
    for (const auto& c : cases)
    {
        m_Boxes.clear();
        EXPECT_EQ(frame.DisplayErrorMsg(c.code, c.kind), c.code);
        ASSERT_EQ(m_Boxes.size(), 1u);
        const std::string text = m_Boxes[0];
        EXPECT_EQ(text.find(std::string(": ") + c.begins), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - std::string(c.ends).size()), c.ends) << text;
    }
}

TEST_F(ApplicationFrame, NestedPausesResumeOnlyWhenAllAreUndone)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    ASSERT_TRUE(app.IsReady());
    // Pauses are counted: two pauses make 2, the first resume leaves 1 and the frame is still not
    // ready, the second leaves 0 and it is ready again.
    app.Pause(true);
    app.Pause(true);
    app.Pause(false);
    EXPECT_FALSE(app.IsReady());
    app.Pause(false);
    EXPECT_TRUE(app.IsReady());
    // A resume at 0 must leave the count at 0. Were it to fall to -1, the next pause would only
    // bring it back to 0 and stop nothing.
    app.Pause(false);
    EXPECT_TRUE(app.IsReady()) << "an extra resume does not pause the next pause's count";
    app.Pause(true);
    EXPECT_FALSE(app.IsReady());
    app.Pause(false);
    // Closing the window takes the device away; a balanced pause and resume after it must not make
    // the frame ready again.
    SendMessage(app.GetWindow(), WM_CLOSE, 0, 0);
    app.Pause(true);
    app.Pause(false);
    EXPECT_FALSE(app.IsReady()) << "without a device there is nothing to render";
}

TEST_F(ApplicationFrame, AlphaBlendHelpersSetAndResetTheTranslucencyStates)
{
    CInspectedApplication& app = Start(0, 1024, 768);
    IDirect3DDevice9* device = app.GetDevice();
    // The alpha goes into the top byte of the texture factor, 0x80 giving 0x80FFFFFF, and the
    // texture stage multiplies by it: about half strength for an opaque texel.
    app.SetAlphaBlendStates(0x80);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    device->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, DWORD(D3DBLEND_SRCALPHA));
    device->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, DWORD(D3DBLEND_INVSRCALPHA));
    device->GetRenderState(D3DRS_TEXTUREFACTOR, &value);
    EXPECT_EQ(value, 0x80FFFFFFu);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    device->GetTextureStageState(0, D3DTSS_ALPHAARG2, &value);
    EXPECT_EQ(value, D3DTA_TFACTOR);

    // Blending goes off and the stage takes its alpha from the texture alone, so later drawing
    // does not inherit the fade.
    app.ResetAlphaBlendStates();
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
    device->GetTextureStageState(0, D3DTSS_ALPHAARG1, &value);
    EXPECT_EQ(value, D3DTA_TEXTURE);
}

TEST(FrameTimer, StoppedTimeStandsStillAndAdvancesByTenthsOfASecond)
{
    FrameTimer(TIMER_RESET);
    FrameTimer(TIMER_STOP);
    const float stopped = FrameTimer(TIMER_GETAPPTIME);
    EXPECT_FLOAT_EQ(FrameTimer(TIMER_GETAPPTIME), stopped);
    FrameTimer(TIMER_ADVANCE);
    EXPECT_NEAR(FrameTimer(TIMER_GETAPPTIME), stopped + 0.1f, 1e-4f);
    // The first read reports the tenth of a second from the advance and starts a new span, so the
    // read after it gives 0.
    EXPECT_NEAR(FrameTimer(TIMER_GETELAPSEDTIME), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(FrameTimer(TIMER_GETELAPSEDTIME), 0.0f);
    FrameTimer(TIMER_START);
    // The stopped span does not count as application time.
    EXPECT_LT(FrameTimer(TIMER_GETAPPTIME), stopped + 0.2f);
    EXPECT_GT(FrameTimer(TIMER_GETABSOLUTETIME), 0.0f);
}

TEST(FrameTimer, ReadsThePerformanceCounter)
{
    FrameTimer(TIMER_RESET);
    // Reading the elapsed time starts a new span, so the next read covers the 250 ms alone.
    FrameTimer(TIMER_GETELAPSEDTIME);
    orv::AdvanceClock(250);
    EXPECT_NEAR(FrameTimer(TIMER_GETELAPSEDTIME), 0.25f, 1e-3f);
    EXPECT_NEAR(FrameTimer(TIMER_GETAPPTIME), 0.25f, 1e-3f);
    FrameTimer(TIMER_STOP);
    // These 5 seconds pass while stopped and are not counted; the advance adds 0.1, so 0.25
    // becomes 0.35. After the restart one second more gives 1.35.
    orv::AdvanceClock(5000);
    FrameTimer(TIMER_ADVANCE);
    EXPECT_NEAR(FrameTimer(TIMER_GETAPPTIME), 0.35f, 1e-3f);
    FrameTimer(TIMER_START);
    orv::AdvanceClock(1000);
    EXPECT_NEAR(FrameTimer(TIMER_GETAPPTIME), 1.35f, 1e-3f) << "the stopped span is not application time";
}

