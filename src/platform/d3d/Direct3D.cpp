/*
 * Answers questions about adapters, display modes and formats, and builds devices. Direct3DCreate9
 * gathers the adapters and passes them with a backend factory to CreateDirect3D. The Check calls
 * look formats up with FindFormat, as Device's Create calls do, so both sides judge a format by
 * the same entry. CreateDevice checks its arguments, asks the factory for a backend, gives it to a
 * new Device together with the caps, and hands the device out only after Initialize succeeds.
 * LoseDevice and AllowDeviceReset then move the device's cooperative level from outside, in that
 * order.
 */
#include "platform/d3d/Direct3D.h"

#include "platform/GlDevice.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Formats.h"

#include <algorithm>

namespace orv
{
namespace
{
// The formats a display can have, none with alpha; back buffers are checked against the format
// table as well.
bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// The depth-stencil formats go with every colour format: a GL context makes any pairing.
bool IsDepthFormat(D3DFORMAT format)
{
    const FormatInfo* info = FindFormat(format);
    return info && info->depth;
}
} // namespace

D3DCAPS9 DeviceCaps(UINT adapter, D3DDEVTYPE type)
{
    // Starts from all zeros: a capability not set below is reported as absent, and the |= for
    // TextureOpCaps relies on it.
    D3DCAPS9 caps{};
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapter;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANRENDERWINDOWED;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS |
                      D3DPRASTERCAPS_DEPTHBIAS;
    caps.ZCmpCaps = caps.AlphaCmpCaps = 0xFF; // all eight comparisons
    caps.SrcBlendCaps = caps.DestBlendCaps = 0x1FFF;
    const DWORD filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                          D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureFilterCaps = filters;
    caps.TextureAddressCaps =
        D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER;
    // Device measures textures, targets and plain surfaces against these: 4096 passes, 4097 is
    // refused.
    caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1e10f;
    caps.StencilCaps = 0xFF;
    caps.FVFCaps = 8; // texture coordinate sets
    for (DWORD op = D3DTOP_DISABLE; op <= D3DTOP_LERP; ++op) caps.TextureOpCaps |= D3DTEXOPCAPS(op);
    caps.MaxTextureBlendStages = caps.MaxSimultaneousTextures = D3DMAX_TEXTURE_STAGES;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    // Raising this needs SetStreamSource changed too, which accepts stream 0 only.
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 255;
    caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps.MaxVertexShaderConst = 96;
    caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    caps.PixelShader1xMaxValue = 8.0f;
    caps.DevCaps2 = D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES;
    caps.MasterAdapterOrdinal = adapter;
    caps.NumberOfAdaptersInGroup = 1;
    caps.NumSimultaneousRTs = 1;
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                 D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    return caps;
}

Direct3D::Direct3D(std::vector<DisplayAdapter> adapters, RenderBackendFactory makeBackend)
    : adapters_(std::move(adapters)), makeBackend_(std::move(makeBackend))
{
}

ULONG Direct3D::Release()
{
    // The object deletes itself on the last release, so no member may be touched after that.
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

// Callers rely on this before they index adapters_, so the bounds test must stay even if more
// device types are let in.
bool Direct3D::ValidDevice(UINT adapter, D3DDEVTYPE type) const
{
    return adapter < adapters_.size() && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
}

bool Direct3D::HasMode(UINT adapter, UINT width, UINT height, D3DFORMAT format) const
{
    // Checks the adapter itself, since it takes no device type and cannot use ValidDevice. Refresh
    // rate plays no part in the match.
    if (adapter >= adapters_.size()) return false;
    const auto& modes = adapters_[adapter].modes;
    return std::any_of(modes.begin(), modes.end(),
                       [&](const D3DDISPLAYMODE& m)
                       { return m.Width == width && m.Height == height && m.Format == format; });
}

HRESULT Direct3D::GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    if (Adapter >= adapters_.size() || !pIdentifier) return D3DERR_INVALIDCALL;
    *pIdentifier = adapters_[Adapter].identifier;
    return D3D_OK;
}

UINT Direct3D::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    // An unknown adapter simply has no modes. The count uses the same format test as
    // EnumAdapterModes, so valid Mode values there run from 0 to one less than this result.
    if (Adapter >= adapters_.size()) return 0;
    const auto& modes = adapters_[Adapter].modes;
    return UINT(std::count_if(modes.begin(), modes.end(),
                              [&](const D3DDISPLAYMODE& m) { return m.Format == Format; }));
}

HRESULT Direct3D::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    if (Adapter >= adapters_.size() || !pMode) return D3DERR_INVALIDCALL;
    for (const D3DDISPLAYMODE& m : adapters_[Adapter].modes)
    {
        if (m.Format != Format) continue;
        // Mode counts down over matching entries only. With formats A, B, A, asking for A at Mode
        // 1 takes it to 0 at the first entry, skips B and returns the third.
        if (Mode-- == 0)
        {
            *pMode = m;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    if (Adapter >= adapters_.size() || !pMode) return D3DERR_INVALIDCALL;
    *pMode = adapters_[Adapter].desktopMode;
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                  D3DFORMAT BackBufferFormat, BOOL bWindowed)
{
    if (!ValidDevice(Adapter, DevType)) return D3DERR_INVALIDCALL;
    // A bad display format is reported as not available here, whereas CheckDeviceFormat and
    // CheckDepthStencilMatch answer with an invalid call.
    if (!IsDisplayFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
    // In a window the back buffer format may be left open. Full screen, UNKNOWN can never equal
    // the display's format, so the tests below refuse it.
    if (bWindowed && BackBufferFormat == D3DFMT_UNKNOWN) return D3D_OK;
    const FormatInfo* back = FindFormat(BackBufferFormat);
    if (!back || !back->renderTarget) return D3DERR_NOTAVAILABLE;
    // Full screen shows the back buffer as it is: its format must be the display's.
    if (!bWindowed && BackBufferFormat != AdapterFormat) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                    D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    if (!ValidDevice(Adapter, DeviceType) || !IsDisplayFormat(AdapterFormat)) return D3DERR_INVALIDCALL;
    const FormatInfo* info = FindFormat(CheckFormat);
    if (!info) return D3DERR_NOTAVAILABLE;
    // Depth formats are offered only as surfaces with depth usage; a depth texture is unavailable,
    // and CreateTexture refuses it.
    if (Usage & D3DUSAGE_DEPTHSTENCIL)
        return info->depth && RType == D3DRTYPE_SURFACE ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (info->depth) return D3DERR_NOTAVAILABLE;
    if ((Usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
    // Cube textures, volumes and buffers end here as unavailable.
    return RType == D3DRTYPE_SURFACE || RType == D3DRTYPE_TEXTURE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                             BOOL, D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels)
{
    if (!ValidDevice(Adapter, DeviceType) || !FindFormat(SurfaceFormat)) return D3DERR_INVALIDCALL;
    if (MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    if (pQualityLevels) *pQualityLevels = 1;
    return D3D_OK;
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                         D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat)
{
    if (!ValidDevice(Adapter, DeviceType) || !IsDisplayFormat(AdapterFormat)) return D3DERR_INVALIDCALL;
    const FormatInfo* target = FindFormat(RenderTargetFormat);
    if (!target || !target->renderTarget || !IsDepthFormat(DepthStencilFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    if (!ValidDevice(Adapter, DeviceType) || !pCaps) return D3DERR_INVALIDCALL;
    *pCaps = DeviceCaps(Adapter, DeviceType);
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                               D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice9** ppReturnedDeviceInterface)
{
    if (!ppReturnedDeviceInterface) return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    if (!ValidDevice(Adapter, DeviceType) || !pPresentationParameters) return D3DERR_INVALIDCALL;
    // The mask keeps the three processing flags. The test below uses x & (x - 1), which clears the
    // lowest set bit and so is zero for a single flag: 0x40 gives 0, while 0x20 and 0x40 together
    // give 0x60 & 0x5F = 0x40 and are refused.
    const DWORD processing =
        BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one kind of vertex processing.
    if (processing == 0 || (processing & (processing - 1)) != 0) return D3DERR_INVALIDCALL;
    std::unique_ptr<RenderBackend> backend = makeBackend_();
    if (!backend) return D3DERR_NOTAVAILABLE;
    auto* device = new Device(*this, DeviceCaps(Adapter, DeviceType), adapters_[Adapter].desktopMode,
                              std::move(backend));
    // A constructor has no HRESULT to return, so setup that can fail sits in Initialize. On
    // failure Release gives the unfinished device up, and the caller's pointer is still null.
    if (HRESULT hr = device->Initialize(hFocusWindow, *pPresentationParameters); FAILED(hr))
    {
        device->Release();
        return hr;
    }
    *ppReturnedDeviceInterface = device;
    return D3D_OK;
}

// The object starts with one reference, which belongs to the caller.
IDirect3D9* CreateDirect3D(std::vector<DisplayAdapter> adapters, RenderBackendFactory makeBackend)
{
    return new Direct3D(std::move(adapters), std::move(makeBackend));
}

void CountDeviceMemory(IDirect3DDevice9* device, MemoryOwners& owners)
{
    if (device) static_cast<Device*>(device)->CountMemory(owners);
}

void LoseDevice(IDirect3DDevice9* device)
{
    if (device) static_cast<Device*>(device)->SetCooperativeLevel(CooperativeLevel::Lost);
}

void AllowDeviceReset(IDirect3DDevice9* device)
{
    // A null pointer stays null through the cast, so the test below covers it. Only a lost device
    // moves on to NeedsReset; at any other level the call changes nothing.
    auto* impl = static_cast<Device*>(device);
    if (impl && impl->Level() == CooperativeLevel::Lost)
        impl->SetCooperativeLevel(CooperativeLevel::NeedsReset);
}

} // namespace orv

IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    // An SDK version that is not accepted gets null, as the function has no error code to return.
    if (SDKVersion != 31 && SDKVersion != D3D_SDK_VERSION) return nullptr;
    // The adapters are queried once and kept, so display changes made later do not show in this
    // object.
    return orv::CreateDirect3D(orv::QueryDisplayAdapters(), [] { return orv::MakeDeviceBackend(); });
}
