/*
 * Brings a Direct3D 9 device up over a render backend and carries it through loss, reset and
 * destruction, with cursor, gamma and dialog settings alongside. Creation and reset share one
 * order: check the parameters, set up the backend, make the swap chain's surfaces, then put the
 * state back to defaults, which binds those surfaces. Resources sit in one list from registration
 * to destruction, and it is this list that decides whether a reset may go ahead. The cooperative
 * level follows the backend only when it is polled, so calls that depend on it refresh it first.
 */
#include "platform/d3d/Device.h"

#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Formats.h"
#include "platform/d3d/Resources.h"

#include <algorithm>
#include <cstring>

namespace orv
{

Device::Device(Direct3D& d3d, const D3DCAPS9& caps, const D3DDISPLAYMODE& displayMode,
               std::unique_ptr<RenderBackend> backend)
    : d3d_(d3d), caps_(caps), displayMode_(displayMode), backend_(std::move(backend))
{
    // Shader versions are only claimed where the backend can run the programs behind them.
    if (!backend_->RunsPrograms()) caps_.VertexShaderVersion = caps_.PixelShaderVersion = 0;
    // Keeps the Direct3D object alive for as long as the device; the destructor gives the
    // reference back.
    d3d_.AddRef();
    // The identity ramp: 257 spreads 0..255 over the full 16 bits, as 255 * 257 = 65535.
    for (UINT i = 0; i < 256; ++i) gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = WORD(i * 257);
}

Device::~Device()
{
    // The surfaces go while backend_ still exists, since releasing them calls into it.
    ReleaseSwapChain();
    d3d_.Release();
}

ULONG Device::Release()
{
    // Caller-owned resources hold a reference too, so the device outlives them even when the
    // caller lets go of the device first.
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

// Fills in defaults as well as checking: the back buffer format of a windowed device and a count
// of 0, which becomes 1. Callers have to go on with the edited structure.
HRESULT Device::CheckPresentParameters(D3DPRESENT_PARAMETERS& params) const
{
    if (params.BackBufferCount > 1 || params.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    if (params.SwapEffect < D3DSWAPEFFECT_DISCARD || params.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    // The intervals the capabilities offer: the refresh (by default or asked for), or none.
    if (params.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
        params.PresentationInterval != D3DPRESENT_INTERVAL_ONE &&
        params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE)
        return D3DERR_INVALIDCALL;
    if (params.Windowed && params.BackBufferFormat == D3DFMT_UNKNOWN)
        params.BackBufferFormat = displayMode_.Format;
    const FormatInfo* format = FindFormat(params.BackBufferFormat);
    if (!format || !format->renderTarget) return D3DERR_INVALIDCALL;
    // A zero size is refused for windowed devices too; it is not taken from the window.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    if (params.BackBufferWidth > caps_.MaxTextureWidth || params.BackBufferHeight > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    if (!params.Windowed && !d3d_.HasMode(caps_.AdapterOrdinal, params.BackBufferWidth,
                                          params.BackBufferHeight, params.BackBufferFormat))
        return D3DERR_INVALIDCALL;
    if (params.EnableAutoDepthStencil)
    {
        const FormatInfo* depth = FindFormat(params.AutoDepthStencilFormat);
        if (!depth || !depth->depth) return D3DERR_INVALIDCALL;
    }
    if (params.BackBufferCount == 0) params.BackBufferCount = 1;
    return D3D_OK;
}

HRESULT Device::Initialize(HWND window, D3DPRESENT_PARAMETERS& params)
{
    HRESULT hr = CheckPresentParameters(params);
    if (FAILED(hr)) return hr;
    window_ = params.hDeviceWindow ? params.hDeviceWindow : window;
    if (!window_) return D3DERR_INVALIDCALL;
    // The stored copy carries the window actually chosen, while the caller's structure keeps the
    // handle it came with.
    params_ = params;
    params_.hDeviceWindow = window_;
    hr = backend_->Create(window_, params_);
    if (FAILED(hr)) return hr;
    hr = MakeSwapChain(params_);
    if (FAILED(hr)) return hr;
    ResetState();
    return D3D_OK;
}

// Expects both surface pointers to be null, since it overwrites them, and the formats to have
// passed CheckPresentParameters, since FindFormat's result is used without a test. Without
// automatic depth, autoDepth_ stays null.
HRESULT Device::MakeSwapChain(const D3DPRESENT_PARAMETERS& params)
{
    ImageDesc color;
    color.role = ImageRole::BackBuffer;
    color.format = params.BackBufferFormat;
    color.width = params.BackBufferWidth;
    color.height = params.BackBufferHeight;
    color.usage = D3DUSAGE_RENDERTARGET;
    color.pool = D3DPOOL_DEFAULT;
    const bool lockable = (params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    backBuffer_ = new Surface(*this, color, *FindFormat(color.format), lockable);
    if (params.EnableAutoDepthStencil)
    {
        ImageDesc depth = color;
        depth.role = ImageRole::AutoDepth;
        depth.format = params.AutoDepthStencilFormat;
        depth.usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth_ = new Surface(*this, depth, *FindFormat(depth.format), false);
    }
    return D3D_OK;
}

// Deletes the surfaces directly instead of through DestroyResource, whose closing Release() would
// take away a reference and could end the device in the middle of a reset. Null pointers are
// skipped, so calling it again does no harm.
void Device::ReleaseSwapChain()
{
    for (Surface** surface : {&backBuffer_, &autoDepth_})
    {
        if (!*surface) continue;
        Unbind(**surface);
        backend_->DestroyResource((*surface)->Id());
        std::erase(resources_, static_cast<Resource*>(*surface));
        delete *surface;
        *surface = nullptr;
    }
}

// Must run after MakeSwapChain, as it binds the current back buffer and depth surface. The
// bindings are plain pointers without references, so clearing them releases nothing.
void Device::ResetState()
{
    state_.ResetToDefaults(params_.EnableAutoDepthStencil, params_.BackBufferWidth, params_.BackBufferHeight);
    renderTarget_ = backBuffer_;
    depthStencil_ = autoDepth_;
    textures_.fill(nullptr);
    stream_ = nullptr;
    streamOffset_ = streamStride_ = 0;
    indices_ = nullptr;
    fvf_ = 0;
    inScene_ = false;
    // Together with marking everything dirty, this keeps later drawing from relying on what was
    // applied before the reset.
    applied_.valid = false;
    MarkAllDirty();
}

ResourceId Device::RegisterResource(Resource& resource)
{
    resources_.push_back(&resource);
    // Paired with the Release() at the end of DestroyResource.
    if (resource.Owner() == Ownership::Caller) AddRef();
    return nextId_++;
}

void Device::DestroyResource(Resource& resource)
{
    // Bindings hold no reference, so they must be cleared before the delete or they would dangle.
    Unbind(resource);
    backend_->DestroyResource(resource.Id());
    std::erase(resources_, &resource);
    delete &resource;
    Release(); // last: it may end the device
}

void Device::Unbind(Resource& resource)
{
    auto same = [&resource](auto* bound) { return bound && static_cast<Resource*>(bound) == &resource; };
    for (UINT stage = 0; stage < textures_.size(); ++stage)
        if (same(textures_[stage]))
        {
            textures_[stage] = nullptr;
            // One dirty bit per texture stage; the 64-bit constant keeps the shift from
            // overflowing an int.
            dirty_ |= 1ull << (DirtyTextureShift + stage);
        }
    if (same(stream_)) stream_ = nullptr;
    if (same(indices_)) indices_ = nullptr;
    // A render target taken away falls back to the back buffer, the one target that always exists.
    if (renderTarget_ && &renderTarget_->Counted() == &resource)
    {
        // When the back buffer itself goes there is nothing to fall back to, so the target stays
        // null until ResetState binds the new one.
        renderTarget_ = &resource == backBuffer_ ? nullptr : backBuffer_;
        dirty_ |= DirtyTargets;
    }
    if (depthStencil_ && &depthStencil_->Counted() == &resource)
    {
        depthStencil_ = &resource == autoDepth_ ? nullptr : autoDepth_;
        dirty_ |= DirtyTargets;
    }
}

// --- Life cycle -------------------------------------------------------------------------------

void Device::FollowScreen()
{
    // A loss set from outside (LoseDevice) waits for AllowDeviceReset; the backend's own ends when
    // the screen is back.
    switch (backend_->Loss())
    {
    case BackendLoss::ScreenAway:
        // Remembers that the loss came from the backend. If the device was already lost from
        // outside, the flag is left alone, and the screen's return then does not lift that loss.
        if (level_ != CooperativeLevel::Lost) screenLost_ = true;
        level_ = CooperativeLevel::Lost;
        break;
    case BackendLoss::ContextLost:
        if (level_ == CooperativeLevel::Usable || screenLost_) level_ = CooperativeLevel::NeedsReset;
        screenLost_ = false;
        break;
    case BackendLoss::None:
        if (screenLost_ && level_ == CooperativeLevel::Lost) level_ = CooperativeLevel::NeedsReset;
        screenLost_ = false;
        break;
    }
}

// Lost means wait and ask again; NeedsReset means that Reset may now be tried.
HRESULT Device::TestCooperativeLevel()
{
    FollowScreen();
    switch (level_)
    {
    case CooperativeLevel::Usable:
        return D3D_OK;
    case CooperativeLevel::Lost:
        return D3DERR_DEVICELOST;
    case CooperativeLevel::NeedsReset:
        return D3DERR_DEVICENOTRESET;
    }
    return D3DERR_DEVICELOST;
}

UINT Device::GetAvailableTextureMem()
{
    // A fixed answer of 256 MB (268435456 bytes), not a measurement.
    return 256u << 20;
}

HRESULT Device::EvictManagedResources()
{
    backend_->EvictManagedResources();
    return D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (!ppD3D9) return D3DERR_INVALIDCALL;
    d3d_.AddRef();
    *ppD3D9 = &d3d_;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (!pCaps) return D3DERR_INVALIDCALL;
    *pCaps = caps_;
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode)
{
    // A windowed device reports the desktop's mode; a full-screen one reports the mode it was set
    // to.
    if (iSwapChain != 0 || !pMode) return D3DERR_INVALIDCALL;
    *pMode = params_.Windowed ? displayMode_
                              : D3DDISPLAYMODE{params_.BackBufferWidth, params_.BackBufferHeight,
                                               params_.FullScreen_RefreshRateInHz, params_.BackBufferFormat};
    return D3D_OK;
}

HRESULT Device::SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap)
{
    Surface* surface = AsSurface(pCursorBitmap);
    if (!surface || surface->Format().format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    if (XHotSpot >= surface->Width() || YHotSpot >= surface->Height()) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels(size_t(surface->Width()) * surface->Height());
    // Copied row by row because the surface's pitch may be wider than its pixels, while the
    // backend receives the rows without gaps.
    for (UINT y = 0; y < surface->Height(); ++y)
        std::memcpy(&pixels[size_t(y) * surface->Width()], surface->Bits() + size_t(y) * surface->Pitch(),
                    size_t(surface->Width()) * 4);
    backend_->SetCursorImage(XHotSpot, YHotSpot, surface->Width(), surface->Height(), pixels.data());
    return D3D_OK;
}

void Device::SetCursorPosition(int X, int Y, DWORD)
{
    backend_->SetCursorPosition(X, Y);
}

BOOL Device::ShowCursor(BOOL bShow)
{
    const BOOL was = cursorShown_;
    cursorShown_ = bShow != FALSE;
    backend_->ShowCursor(cursorShown_);
    return was;
}

// Refuses before anything is torn down if the device is still lost, the parameters are bad or
// default-pool resources are held. From ReleaseSwapChain on, a failure leaves the device without a
// swap chain and in NeedsReset, from which another Reset can be tried.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (!pPresentationParameters) return D3DERR_INVALIDCALL;
    FollowScreen();
    if (level_ == CooperativeLevel::Lost) return D3DERR_DEVICELOST;
    // Works on a copy, so that the caller's structure is unchanged when the reset fails.
    D3DPRESENT_PARAMETERS params = *pPresentationParameters;
    HRESULT hr = CheckPresentParameters(params);
    if (FAILED(hr)) return hr;
    // Video memory does not survive a reset: everything the caller holds in the default pool, the
    // swap chain's surfaces included, must have been released first.
    const bool defaultPoolHeld = std::any_of(
        resources_.begin(), resources_.end(),
        [](const Resource* r)
        { return r->Owner() == Ownership::Caller ? r->Pool() == D3DPOOL_DEFAULT : r->References() > 0; });
    // Surfaces the device owns count as held while the caller has references to them, for example
    // from GetBackBuffer. The old swap chain is still intact here, but Present fails until a Reset
    // succeeds.
    if (defaultPoolHeld)
    {
        level_ = CooperativeLevel::NeedsReset;
        return D3DERR_INVALIDCALL;
    }
    // Without a window of its own, the request keeps the current one.
    if (!params.hDeviceWindow) params.hDeviceWindow = window_;
    ReleaseSwapChain();
    hr = backend_->Reset(params);
    if (FAILED(hr))
    {
        level_ = CooperativeLevel::NeedsReset;
        return hr;
    }
    params_ = params;
    window_ = params.hDeviceWindow;
    if (backend_->TakeContentsLost()) RestoreManagedContents();
    MakeSwapChain(params_);
    ResetState();
    // As at creation, the caller learns the format and count the device filled in.
    pPresentationParameters->BackBufferFormat = params.BackBufferFormat;
    pPresentationParameters->BackBufferCount = params.BackBufferCount;
    level_ = CooperativeLevel::Usable;
    return D3D_OK;
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const void*)
{
    // Refused while a scene is open.
    if (inScene_) return D3DERR_INVALIDCALL;
    FollowScreen();
    // NeedsReset is reported as lost too; TestCooperativeLevel tells the two apart.
    if (level_ != CooperativeLevel::Usable) return D3DERR_DEVICELOST;
    return backend_->Present(pSourceRect, pDestRect, hDestWindowOverride ? hDestWindowOverride : window_);
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer)
{
    // The back buffer is null after a failed Reset, hence the last test.
    if (iSwapChain != 0 || iBackBuffer != 0 || Type != D3DBACKBUFFER_TYPE_MONO || !ppBackBuffer ||
        !backBuffer_)
        return D3DERR_INVALIDCALL;
    // The caller must release this reference before Reset, which otherwise refuses.
    backBuffer_->AddRef();
    *ppBackBuffer = backBuffer_;
    return D3D_OK;
}

HRESULT Device::SetDialogBoxMode(BOOL bEnableDialogs)
{
    // Dialogs over a full-screen device need a lockable back buffer, as on the original platform.
    if (bEnableDialogs && !params_.Windowed && !(params_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER))
        return D3DERR_INVALIDCALL;
    backend_->SetDialogBoxMode(bEnableDialogs != FALSE);
    return D3D_OK;
}

void Device::SetGammaRamp(UINT iSwapChain, DWORD, const D3DGAMMARAMP* pRamp)
{
    if (iSwapChain != 0 || !pRamp) return;
    // Kept so that GetGammaRamp can answer without asking the backend.
    gamma_ = *pRamp;
    backend_->SetGammaRamp(gamma_);
}

void Device::GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp)
{
    if (iSwapChain == 0 && pRamp) *pRamp = gamma_;
}

} // namespace orv
