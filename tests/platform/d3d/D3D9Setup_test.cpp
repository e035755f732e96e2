// Adapters, modes, device types and device creation of the Direct3D-shaped device.

#include "platform/D3D9Control.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace
{
// A display mode without its refresh rate. Equality covers width, height and format, so modes that
// differ only in rate compare equal, and CollectModes relies on that to drop repeats.
struct Mode
{
    UINT width, height;
    D3DFORMAT format;
    bool operator==(const Mode&) const = default;
};

// The application frame's walk over the modes: each display format in turn, at least 800 x 600,
// refresh rates ignored; the launcher's size is the first such mode of that width and height.
std::vector<Mode> CollectModes(IDirect3D9* d3d, UINT adapter)
{
    std::vector<Mode> kept;
    // The format is the outer loop, so every 32-bit mode kept stands before the first 16-bit one.
    // A search from the front therefore finds the 32-bit version of a size first.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5})
        for (UINT i = 0; i < d3d->GetAdapterModeCount(adapter, format); ++i)
        {
            D3DDISPLAYMODE mode{};
            EXPECT_EQ(d3d->EnumAdapterModes(adapter, format, i, &mode), D3D_OK);
            EXPECT_EQ(mode.Format, format);
            const Mode m{mode.Width, mode.Height, mode.Format};
            // Both floors must hold: 800 x 500 is dropped for its height alone. The search through
            // the kept modes turns 1024 x 768 at 60 and at 75 Hz into one entry.
            if (m.width >= 800 && m.height >= 600 && std::find(kept.begin(), kept.end(), m) == kept.end())
                kept.push_back(m);
        }
    return kept;
}

// Builds the object over a NullBackend and the given mode list. The caller holds the returned
// reference and must release it. An empty list still has to leave adapter 0 with usable modes,
// because a later test goes full screen at 800 x 600 on such an object.
IDirect3D9* MakeD3D(std::vector<D3DDISPLAYMODE> modes)
{
    return CreateDirect3D(TestAdapters(std::move(modes)), [] { return std::make_unique<NullBackend>(); });
}
} // namespace

TEST(D3D9Setup, ModesAreListedPerFormatAndTheLaunchersSizePrefersThirtyTwoBits)
{
    // The modes are deliberately out of order: a 16-bit 1024 x 768 comes before the 32-bit one, so
    // the preference for 32 bits cannot come from the input order.
    IDirect3D9* d3d = MakeD3D({{640, 480, 60, D3DFMT_X8R8G8B8},
                               {1024, 768, 60, D3DFMT_R5G6B5},
                               {1024, 768, 60, D3DFMT_X8R8G8B8},
                               {1024, 768, 75, D3DFMT_X8R8G8B8},
                               {800, 600, 60, D3DFMT_X1R5G5B5},
                               {800, 500, 60, D3DFMT_X8R8G8B8}});
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 4u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 1u);
    // The alpha format is not a display format, so it counts no modes even though X8R8G8B8 has
    // four.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);

    const std::vector<Mode> kept = CollectModes(d3d, 0);
    // Of the four X8R8G8B8 modes, 640 x 480 and 800 x 500 are too small and the two 1024 x 768
    // rates merge, which leaves one. Each 16-bit format then adds its single mode.
    const std::vector<Mode> expected = {
        {1024, 768, D3DFMT_X8R8G8B8}, {1024, 768, D3DFMT_R5G6B5}, {800, 600, D3DFMT_X1R5G5B5}};
    EXPECT_EQ(kept, expected);
    auto chosen = std::find_if(kept.begin(), kept.end(),
                               [](const Mode& m) { return m.width == 1024 && m.height == 768; });
    // Fatal on purpose, because the next check dereferences the iterator.
    ASSERT_NE(chosen, kept.end());
    EXPECT_EQ(chosen->format, D3DFMT_X8R8G8B8);

    D3DDISPLAYMODE mode{};
    // R5G6B5 has a single mode, so index 1 is the first one past the end. The next call does the
    // same for the adapter number.
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_R5G6B5, 1, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->EnumAdapterModes(1, D3DFMT_X8R8G8B8, 0, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d->Release(), 0u);
}

// Checks the list twice: first ListedDisplayModes alone, over a table of desktops and reported
// modes, then the modes seen through Direct3DCreate9 on the offscreen driver.
TEST(D3D9Setup, AdaptersListTheDisplaysModesAndTheStandardSizesWithinTheDesktop)
{
    constexpr D3DFORMAT X8 = D3DFMT_X8R8G8B8;
    const struct
    {
        const char* name;
        // Bounds the added standard sizes and gives them its rate and format. At 1366 x 768 the
        // size 1280 x 768 fits, but 1280 x 800 is too tall and stays out.
        D3DDISPLAYMODE desktop;
        // May hold repeats, modes larger than the desktop, or an entry of size zero, which must
        // not appear in the result.
        std::vector<D3DDISPLAYMODE> reported;
        // Ordered by width, height, then rate. In the last case the repeated 1280 x 1024 at 60 Hz
        // appears once and the reported 1600 x 1200 stays although it exceeds the desktop. 800 x
        // 600 at 72 Hz suppresses the standard entry of that size, while 1024 x 768 in R5G6B5 does
        // not, since its format differs from the desktop's.
        std::vector<D3DDISPLAYMODE> listed;
    } cases[] = {
        {"a display reporting only its desktop (Xvfb)",
         {1024, 768, 0, X8},
         {{1024, 768, 0, X8}},
         {{640, 480, 0, X8}, {800, 600, 0, X8}, {1024, 768, 0, X8}}},
        {"SDL's offscreen driver, with its mode of no size",
         {1024, 768, 0, X8},
         {{0, 0, 0, D3DFMT_UNKNOWN}},
         {{640, 480, 0, X8}, {800, 600, 0, X8}, {1024, 768, 0, X8}}},
        {"a wide desktop takes the sizes that fit both ways",
         {1366, 768, 60, X8},
         {{1366, 768, 60, X8}},
         {{640, 480, 60, X8},
          {800, 600, 60, X8},
          {1024, 768, 60, X8},
          {1280, 720, 60, X8},
          {1280, 768, 60, X8},
          {1366, 768, 60, X8}}},
        {"reported modes keep their rates and formats; sizes are added in the desktop's",
         {1280, 1024, 60, X8},
         {{1280, 1024, 75, X8},
          {1280, 1024, 60, X8},
          {1600, 1200, 60, X8},
          {800, 600, 72, X8},
          {1024, 768, 60, D3DFMT_R5G6B5},
          {1280, 1024, 60, X8}},
         {{640, 480, 60, X8},
          {800, 600, 72, X8},
          {1024, 768, 60, D3DFMT_R5G6B5},
          {1024, 768, 60, X8},
          {1152, 864, 60, X8},
          {1280, 720, 60, X8},
          {1280, 768, 60, X8},
          {1280, 800, 60, X8},
          {1280, 960, 60, X8},
          {1280, 1024, 60, X8},
          {1280, 1024, 75, X8},
          {1600, 1200, 60, X8}}},
    };
    for (const auto& c : cases)
    {
        const std::vector<D3DDISPLAYMODE> listed = ListedDisplayModes(c.desktop, c.reported);
        // Tuples supply equality over all four fields, and comparing the vectors checks order and
        // count as well.
        std::vector<std::tuple<UINT, UINT, UINT, D3DFORMAT>> got, expected;
        for (const D3DDISPLAYMODE& m : listed) got.emplace_back(m.Width, m.Height, m.RefreshRate, m.Format);
        for (const D3DDISPLAYMODE& m : c.listed)
            expected.emplace_back(m.Width, m.Height, m.RefreshRate, m.Format);
        EXPECT_EQ(got, expected) << c.name;
    }

    // Tests run on SDL's offscreen driver: one display with a 1024 x 768 desktop and no other mode,
    // whose windows of any standard size draw into memory.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_EQ(d3d->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop{};
    d3d->GetAdapterDisplayMode(0, &desktop);
    EXPECT_EQ((Mode{desktop.Width, desktop.Height, desktop.Format}), (Mode{1024, 768, X8}));
    const std::vector<Mode> offscreen = CollectModes(d3d, 0);
    // Fatal, since the checks below index the list and call back() on it.
    ASSERT_GE(offscreen.size(), 3u);
    // 640 x 480 is below the floor in CollectModes, so 800 x 600 comes first.
    EXPECT_EQ(offscreen[0], (Mode{800, 600, X8}));
    EXPECT_EQ(offscreen[1], (Mode{1024, 768, X8}));
    EXPECT_NE(std::find(offscreen.begin(), offscreen.end(), Mode{1280, 960, X8}), offscreen.end());
    // This size exceeds the 1024 x 768 desktop, so the offscreen list is not bounded by it. As the
    // last entry is 32-bit, it also shows that no 16-bit mode was kept, because those would
    // follow.
    EXPECT_EQ(offscreen.back(), (Mode{2560, 1440, X8}));
    d3d->Release();
}

TEST(D3D9Setup, BothDeviceTypesReportTheCapabilitiesTheGameTests)
{
    IDirect3D9* d3d = MakeD3D({});
    for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF})
    {
        // Cleared for each device type, so flags filled in for HAL cannot satisfy the checks for
        // REF.
        D3DCAPS9 caps{};
        ASSERT_EQ(d3d->GetDeviceCaps(0, type, &caps), D3D_OK);
        EXPECT_EQ(caps.DeviceType, type);
        EXPECT_TRUE(caps.RasterCaps & D3DPRASTERCAPS_DEPTHBIAS);
        EXPECT_TRUE(caps.RasterCaps & D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS);
        EXPECT_TRUE(caps.StretchRectFilterCaps & D3DPTFILTERCAPS_MINFLINEAR);
        EXPECT_TRUE(caps.StretchRectFilterCaps & D3DPTFILTERCAPS_MAGFLINEAR);
        EXPECT_TRUE(caps.DevCaps2 & D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES);
        EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
        EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
        EXPECT_GE(caps.MaxTextureWidth, 2048u);
        EXPECT_TRUE(caps.TextureOpCaps & D3DTEXOPCAPS(D3DTOP_BUMPENVMAP));
        // Each display format is paired with a back buffer of the same format, full screen, and
        // with all six depth formats: 18 depth pairings for each device type.
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5})
        {
            EXPECT_EQ(d3d->CheckDeviceType(0, type, format, format, FALSE), D3D_OK);
            for (D3DFORMAT depth :
                 {D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D16, D3DFMT_D15S1})
            {
                EXPECT_EQ(
                    d3d->CheckDeviceFormat(0, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth),
                    D3D_OK);
                EXPECT_EQ(d3d->CheckDepthStencilMatch(0, type, format, format, depth), D3D_OK);
            }
        }
    }
    // D3DERR_NOTAVAILABLE answers a well-formed question with no: here the back buffer format
    // differs from the display's in full screen. A bad adapter or device type, as in the last two
    // checks, gives D3DERR_INVALIDCALL instead.
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
    D3DCAPS9 caps{};
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    d3d->Release();
}

TEST(D3D9Setup, CreateDeviceChecksItsArguments)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and must work
        // through the two references.
        void (*change)(D3DPRESENT_PARAMETERS&, DWORD& behaviour);
    };
    const Case cases[] = {
        {"no vertex processing", [](D3DPRESENT_PARAMETERS&, DWORD& b) { b = 0; }},
        {"two kinds of vertex processing",
         [](D3DPRESENT_PARAMETERS&, DWORD& b) { b |= D3DCREATE_HARDWARE_VERTEXPROCESSING; }},
        {"zero width", [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.BackBufferWidth = 0; }},
        {"depth format as colour", [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.BackBufferFormat = D3DFMT_D16; }},
        {"colour format as depth",
         [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.AutoDepthStencilFormat = D3DFMT_A8R8G8B8; }},
        {"two back buffers", [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.BackBufferCount = 2; }},
        {"multisampling",
         [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE; }},
        {"a presentation interval the device does not offer",
         [](D3DPRESENT_PARAMETERS& p, DWORD&) { p.PresentationInterval = 2; }},
        {"full screen in a mode the display lacks",
         [](D3DPRESENT_PARAMETERS& p, DWORD&)
         {
             // No listed mode is 1000 wide. The same width would not need a matching mode in a
             // window.
             p.Windowed = FALSE;
             p.BackBufferWidth = 1000;
         }},
        {"full screen without a format",
         [](D3DPRESENT_PARAMETERS& p, DWORD&)
         {
             p.Windowed = FALSE;
             // An unknown format is accepted only in a window, where the desktop's format takes
             // its place.
             p.BackBufferFormat = D3DFMT_UNKNOWN;
         }},
    };
    IDirect3D9* d3d = MakeD3D({});
    for (const Case& c : cases)
    {
        // Built anew for each case, so that one case's change does not make the next one fail for
        // the wrong reason.
        D3DPRESENT_PARAMETERS params = WindowedParams();
        DWORD behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        c.change(params, behaviour);
        // A non-null marker that must never be dereferenced. Finding null afterwards proves that
        // CreateDevice cleared the output on failure.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, FakeWindow(), behaviour, &params, &device),
                  D3DERR_INVALIDCALL)
            << c.name;
        EXPECT_EQ(device, nullptr) << c.name;
    }
    // The parameters are valid from here on. Each call spoils one direct argument instead: the
    // window, the adapter, the parameter block, then the output pointer.
    D3DPRESENT_PARAMETERS params = WindowedParams();
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, FakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params,
                                &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, FakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr,
                                &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, FakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params,
                                nullptr),
              D3DERR_INVALIDCALL);
    // A count of zero shows that none of the refused calls left a reference on the object.
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(D3D9Setup, DevicesRunWindowedOrInADisplayModeAndHoldTheDirect3DObject)
{
    IDirect3D9* d3d = MakeD3D({});
    D3DPRESENT_PARAMETERS windowed = WindowedParams(640, 480);
    windowed.BackBufferFormat = D3DFMT_UNKNOWN;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, FakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &windowed, &device),
              D3D_OK);
    EXPECT_EQ(windowed.BackBufferFormat, D3DFMT_X8R8G8B8); // the desktop's, written back
    // GetBackBuffer hands out a reference, which is given back below before the device's own count
    // is checked.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Height, 480u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    back->Release();

    IDirect3D9* owner = nullptr;
    // GetDirect3D adds a reference to the same object. It is released at once, so the count of 1
    // that follows is the device's own hold.
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, d3d);
    owner->Release();
    EXPECT_EQ(d3d->Release(), 1u); // the device still holds it
    EXPECT_EQ(device->Release(), 0u);

    // Releasing the device gave up the last hold on the first object, so the old pointer is dead
    // and the full-screen half needs a new one.
    d3d = MakeD3D({});
    D3DPRESENT_PARAMETERS full = WindowedParams(800, 600);
    full.Windowed = FALSE;
    // Differs from the desktop's X8R8G8B8, so GetDisplayMode must report the mode the device set
    // rather than the desktop's.
    full.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, FakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &full,
                                &device),
              D3D_OK);
    D3DDISPLAYMODE mode{};
    device->GetDisplayMode(0, &mode);
    EXPECT_EQ(mode.Width, 800u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    // Here the device goes first, so releasing the object afterwards reaches zero, the reverse of
    // the windowed half.
    device->Release();
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(D3D9Setup, Direct3DCreate9AcceptsTheGamesSdkVersion)
{
    // Written as a number so that the check does not move with the D3D_SDK_VERSION constant.
    IDirect3D9* d3d = Direct3DCreate9(31);
    ASSERT_NE(d3d, nullptr);
    EXPECT_GE(d3d->GetAdapterCount(), 1u);
    d3d->Release();
    // Another version yields null instead of an object, so callers have to test the result.
    EXPECT_EQ(Direct3DCreate9(9), nullptr);
}
