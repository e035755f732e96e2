// The device list of the frame: the display modes of every adapter that a device can run, and the
// choice of the launcher's full-screen mode and of the windowed device.
#include "app/D3DAppFrame.h"

#include "platform/MessageBox.h"
#include "platform/Messages.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{

// Limits the modes gathered for one adapter over all formats; once it is reached, later modes are
// dropped.
constexpr int kMaxCollectedModes = 100;
constexpr int kMaxFormats = 20;
constexpr DWORD kMinModeWidth = 800;
constexpr DWORD kMinModeHeight = 600;

// The order matters: modes are collected in it and ChooseFullScreenMode takes the first match in
// size, so a 32-bit mode wins over a 16-bit one of the same size if the device can run both.
constexpr D3DFORMAT kModeFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
// Hardware comes first, so the reference device is tried only when the hardware device lacks the
// wanted full-screen size.
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
// In order of preference: FindDepthStencilFormat returns the first one that passes.
constexpr D3DFORMAT kDepthFormats[] = {D3DFMT_D32,     D3DFMT_D24S8, D3DFMT_D24X8,
                                       D3DFMT_D24X4S4, D3DFMT_D16,   D3DFMT_D15S1};

// A display format one device can run, with the vertex processing and depth format found for it.
// BuildDeviceList copies these into each mode of that format.
struct CONFIRMED_FORMAT
{
    D3DFORMAT format;
    DWORD behavior;
    D3DFORMAT depthFormat;
};

// Modes of at least 800 x 600 in the allowed formats, each width, height and format once.
void CollectModes(IDirect3D9* d3d, UINT adapter, D3DFORMAT desktopFormat, std::vector<D3DDISPLAYMODE>& modes,
                  std::vector<D3DFORMAT>& formats)
{
    // Goes in even if no collected mode uses it, because windowed rendering is judged on the
    // desktop's format.
    formats.push_back(desktopFormat);
    for (D3DFORMAT format : kModeFormats)
    {
        const UINT count = d3d->GetAdapterModeCount(adapter, format);
        for (UINT i = 0; i < count; ++i)
        {
            D3DDISPLAYMODE mode{};
            if (FAILED(d3d->EnumAdapterModes(adapter, format, i, &mode))) continue;
            if (mode.Width < kMinModeWidth || mode.Height < kMinModeHeight) continue;
            // The refresh rate is not compared, so 1024 x 768 at 60 Hz and at 75 Hz in one format
            // count as one mode and the first listed is kept.
            const bool known = std::any_of(modes.begin(), modes.end(),
                                           [&](const D3DDISPLAYMODE& m) {
                                               return m.Width == mode.Width && m.Height == mode.Height &&
                                                      m.Format == mode.Format;
                                           });
            if (known || modes.size() >= kMaxCollectedModes) continue;
            modes.push_back(mode);
            // A format is tested on the devices only if it is the desktop's or has at least one
            // kept mode.
            if (std::find(formats.begin(), formats.end(), mode.Format) == formats.end() &&
                formats.size() < kMaxFormats)
                formats.push_back(mode.Format);
        }
    }
}

// Why the hardware device of an adapter cannot render windowed, told when the reference device
// is taken instead.
HRESULT ReasonForReference(const ADAPTER_INFO& adapter, bool halCaps)
{
    // halCaps tells whether the hardware device answered the caps query at all, which the device
    // list cannot show, since a device without usable modes is left out of it.
    if (!halCaps) return D3DAPPERR_NOHARDWAREDEVICE;
    for (DWORD i = 0; i < adapter.dwNumDevices; ++i)
    {
        const DEVICE_INFO& device = adapter.devices[i];
        if (device.DeviceType != D3DDEVTYPE_HAL) continue;
        if (!(device.d3dCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED)) return D3DAPPERR_NOWINDOWEDHAL;
        return device.bCanDoWindowed ? D3DAPPERR_NOHALTHISMODE : D3DAPPERR_NODESKTOPHAL;
    }
    // The hardware device gave its caps but ended up with no usable mode, so it is not in the
    // list.
    return D3DAPPERR_HALNOTCOMPATIBLE;
}

} // namespace

// A depth format must both exist as a depth surface on this device and work together with the
// render target's format. On failure *depthFormat is left untouched.
bool CD3DAppFrame::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT target,
                                          D3DFORMAT* depthFormat)
{
    for (D3DFORMAT format : kDepthFormats)
    {
        if (FAILED(m_pD3D->CheckDeviceFormat(adapter, type, target, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                             format)))
            continue;
        if (FAILED(m_pD3D->CheckDepthStencilMatch(adapter, type, target, target, format))) continue;
        *depthFormat = format;
        return true;
    }
    return false;
}

// Only an exact match of width and height counts. The match is stored as the device's current
// mode; without one dwCurrentMode is left alone.
bool CD3DAppFrame::ChooseFullScreenMode(UINT, DEVICE_INFO& device)
{
    for (DWORD i = 0; i < device.dwNumModes; ++i)
    {
        if (device.modes[i].Width != m_dwFullScreenWidth || device.modes[i].Height != m_dwFullScreenHeight)
            continue;
        device.dwCurrentMode = i;
        return true;
    }
    return false;
}

// Fills m_Adapters and stops at the first device that offers the wanted full-screen size, so the
// list holds only what was found up to there. It then selects the first device in that list that
// can render in a window. Needs m_pD3D and the full-screen size to be set beforehand.
HRESULT CD3DAppFrame::BuildDeviceList()
{
    m_dwNumAdapters = 0;
    bool modeChosen = false;
    bool halCaps[MAX_ADAPTERS] = {};
    const UINT adapterCount = std::min<UINT>(m_pD3D->GetAdapterCount(), MAX_ADAPTERS);
    for (UINT iAdapter = 0; iAdapter < adapterCount && !modeChosen; ++iAdapter)
    {
        ADAPTER_INFO& adapter = m_Adapters[m_dwNumAdapters];
        adapter = ADAPTER_INFO{};
        // The slot of an adapter that did not count is reused by the next one.
        halCaps[m_dwNumAdapters] = false;
        m_pD3D->GetAdapterIdentifier(iAdapter, 0, &adapter.d3dAdapterIdentifier);
        m_pD3D->GetAdapterDisplayMode(iAdapter, &adapter.d3ddmDesktop);

        std::vector<D3DDISPLAYMODE> modes;
        std::vector<D3DFORMAT> formats;
        CollectModes(m_pD3D, iAdapter, adapter.d3ddmDesktop.Format, modes, formats);

        for (D3DDEVTYPE type : kDeviceTypes)
        {
            // This slot is kept only if dwNumDevices is raised below; otherwise the next device
            // type clears and reuses it.
            DEVICE_INFO& device = adapter.devices[adapter.dwNumDevices];
            device = DEVICE_INFO{};
            device.DeviceType = type;
            if (FAILED(m_pD3D->GetDeviceCaps(iAdapter, type, &device.d3dCaps))) continue;
            if (type == D3DDEVTYPE_HAL) halCaps[m_dwNumAdapters] = true;
            device.strDesc = type == D3DDEVTYPE_HAL ? "HAL" : "REF";

            std::vector<CONFIRMED_FORMAT> confirmed;
            for (D3DFORMAT format : formats)
            {
                // FALSE asks about full screen, with the same format for display and back buffer.
                if (FAILED(m_pD3D->CheckDeviceType(iAdapter, type, format, format, FALSE))) continue;
                DWORD behavior = 0;
                if (!ChooseBehavior(device.d3dCaps, format, &behavior)) continue;
                // Stays unknown when the frame uses no depth buffer; when it does, a format
                // without a matching depth format is rejected.
                D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
                if (m_bUseDepthBuffer && !FindDepthStencilFormat(iAdapter, type, format, &depthFormat))
                    continue;
                confirmed.push_back({format, behavior, depthFormat});
                if (format == adapter.d3ddmDesktop.Format && (device.d3dCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED))
                    device.bCanDoWindowed = TRUE;
            }

            for (const D3DDISPLAYMODE& mode : modes)
            {
                auto found = std::find_if(confirmed.begin(), confirmed.end(),
                                          [&](const CONFIRMED_FORMAT& c) { return c.format == mode.Format; });
                // Drops modes whose format failed the tests above and keeps the count within the
                // fixed array.
                if (found == confirmed.end() || device.dwNumModes >= MAX_MODES_PER_DEVICE) continue;
                device.modes[device.dwNumModes++] = {mode.Width, mode.Height, mode.Format, found->behavior,
                                                     found->depthFormat};
            }
            if (!modeChosen) modeChosen = ChooseFullScreenMode(iAdapter, device);

            // A device without modes is not counted, so it cannot be chosen for the window either.
            // A device that matched the full-screen size has at least one mode and is therefore
            // counted before the loop breaks.
            if (device.dwNumModes > 0)
            {
                if (device.bCanDoWindowed) device.bWindowed = TRUE;
                ++adapter.dwNumDevices;
            }
            if (modeChosen) break;
        }
        if (adapter.dwNumDevices > 0) ++m_dwNumAdapters;
    }

    if (!modeChosen)
    {
        MessageBox(m_hWnd, "不能支持游戏需要的分辨率", "Orvonline", MB_OK);
        // This only queues WM_QUIT: the rest of the function still runs and can return S_OK, and
        // Run ends when it takes the message.
        PostQuitMessage(0);
    }
    if (m_dwNumAdapters == 0) return D3DAPPERR_NOCOMPATIBLEDEVICES;

    // Hardware devices stand before reference ones within an adapter, so a reference device is
    // taken only if that adapter's hardware device is missing or cannot render in a window. The
    // user is then told why.
    for (DWORD a = 0; a < m_dwNumAdapters; ++a)
    {
        ADAPTER_INFO& adapter = m_Adapters[a];
        for (DWORD d = 0; d < adapter.dwNumDevices; ++d)
        {
            if (!adapter.devices[d].bWindowed) continue;
            m_dwAdapter = a;
            adapter.dwCurrentDevice = d;
            m_bWindowed = TRUE;
            if (adapter.devices[d].DeviceType == D3DDEVTYPE_REF)
                DisplayErrorMsg(ReasonForReference(adapter, halCaps[a]), MSGWARN_SWITCHEDTOREF);
            return S_OK;
        }
    }
    return D3DAPPERR_NOWINDOWABLEDEVICES;
}

// Tries the kinds of vertex processing from hardware down to software and keeps the first that
// ConfirmDevice accepts. *behavior is written only on success.
bool CD3DAppFrame::ChooseBehavior(D3DCAPS9& caps, D3DFORMAT format, DWORD* behavior)
{
    std::vector<DWORD> choices;
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
    {
        // A pure device is valid only together with hardware vertex processing, so the two flags
        // are combined.
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            choices.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
        choices.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING);
        choices.push_back(D3DCREATE_MIXED_VERTEXPROCESSING);
    }
    // Offered for every device; without hardware transform and lighting it is the only choice.
    choices.push_back(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    for (DWORD choice : choices)
    {
        if (FAILED(ConfirmDevice(&caps, choice, format))) continue;
        *behavior = choice;
        return true;
    }
    return false;
}
