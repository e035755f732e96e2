// Creation of the device's resources and the render-target bindings, each checked the way the
// original platform checks it.

#include "platform/d3d/Device.h"

#include "platform/d3d/Formats.h"
#include "platform/d3d/Resources.h"

namespace orv
{

// Checks the whole request before building anything, then hands an ImageDesc and the format's
// entry to a new Texture. The last parameter, the shared handle, is unnamed and ignored, here and
// in the other Create calls.
HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                              D3DPOOL Pool, IDirect3DTexture9** ppTexture, void**)
{
    // Once the out pointer is known to be present it is cleared, so each refusal below leaves the
    // caller with null and not with a stale pointer.
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    const FormatInfo* format = FindFormat(Format);
    // An unknown format has no entry, and depth formats are refused as textures, which is also
    // what Direct3D::CheckDeviceFormat answers.
    if (!format || format->depth || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
    if (Width > caps_.MaxTextureWidth || Height > caps_.MaxTextureHeight) return D3DERR_INVALIDCALL;
    if (Pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    if ((Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && Pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    // This also shuts out system-memory and scratch targets, which the managed test above lets
    // through.
    if ((Usage & D3DUSAGE_RENDERTARGET) && (Pool != D3DPOOL_DEFAULT || !format->renderTarget))
        return D3DERR_INVALIDCALL;
    if (Usage & D3DUSAGE_DEPTHSTENCIL) return D3DERR_INVALIDCALL;
    // Levels 0 asks for the whole chain. With a full count of 9, for example, 0 is stored as 9, 3
    // stays 3 and 10 is refused, so desc.levels holds a real count.
    const UINT fullChain = FullMipCount(Width, Height);
    if (Levels > fullChain) return D3DERR_INVALIDCALL;
    ImageDesc desc;
    desc.role = ImageRole::Texture;
    desc.format = Format;
    desc.width = Width;
    desc.height = Height;
    desc.levels = Levels == 0 ? fullChain : Levels;
    desc.usage = Usage;
    desc.pool = Pool;
    *ppTexture = new Texture(*this, desc, *format);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, void**)
{
    if (!ppVertexBuffer) return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    if (Length == 0 || Pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    if ((Usage & D3DUSAGE_DYNAMIC) && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    if (Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
    // FVF 0 means a buffer with no declared vertex layout, so any length above zero will do.
    // Otherwise the layout must have a stride and at least one whole vertex must fit: with a
    // stride of 32, a Length of 31 is refused and 32 passes.
    if (FVF != 0 && (FvfStride(FVF) == 0 || Length < FvfStride(FVF))) return D3DERR_INVALIDCALL;
    // Vertex buffers record their FVF and leave the format unknown; CreateIndexBuffer fills the
    // same structure the other way round.
    BufferDesc desc{0, D3DRTYPE_VERTEXBUFFER, Length, Usage, Pool, FVF, D3DFMT_UNKNOWN};
    *ppVertexBuffer = new Buffer(*this, desc);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, void**)
{
    if (!ppIndexBuffer) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    if (Length == 0 || Pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    if (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    if ((Usage & D3DUSAGE_DYNAMIC) && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    if (Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
    BufferDesc desc{0, D3DRTYPE_INDEXBUFFER, Length, Usage, Pool, 0, Format};
    *ppIndexBuffer = new Buffer(*this, desc);
    return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                   DWORD, BOOL Lockable, IDirect3DSurface9** ppSurface, void**)
{
    if (!ppSurface) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FormatInfo* format = FindFormat(Format);
    // Only the single-sample type is taken, in step with Direct3D::CheckDeviceMultiSampleType, so
    // the unnamed quality argument has nothing to select.
    if (!format || !format->renderTarget || MultiSample != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
    if (Width == 0 || Height == 0 || Width > caps_.MaxTextureWidth || Height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Render targets have one level and sit in the default pool, so RestoreManagedContents passes
    // them over.
    ImageDesc desc{0, ImageRole::Surface, Format, Width, Height, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT};
    *ppSurface = new Surface(*this, desc, *format, Lockable != FALSE);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                          D3DMULTISAMPLE_TYPE MultiSample, DWORD, BOOL,
                                          IDirect3DSurface9** ppSurface, void**)
{
    if (!ppSurface) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FormatInfo* format = FindFormat(Format);
    if (!format || !format->depth || MultiSample != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
    if (Width == 0 || Height == 0 || Width > caps_.MaxTextureWidth || Height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // The unnamed BOOL, Discard in Direct3D, is ignored; the false passed below is the lockable
    // argument.
    ImageDesc desc{0, ImageRole::Surface, Format, Width, Height, 1, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT};
    *ppSurface = new Surface(*this, desc, *format, false);
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, void**)
{
    if (!ppSurface) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FormatInfo* format = FindFormat(Format);
    // DEFAULT, SYSTEMMEM and SCRATCH are accepted; the managed pool is not, although textures and
    // buffers may use it.
    if (!format || format->depth || Pool == D3DPOOL_MANAGED || Pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    if (Width == 0 || Height == 0 || Width > caps_.MaxTextureWidth || Height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Usage 0 makes it neither a target nor a depth surface, and the final true makes it lockable
    // whatever its pool.
    ImageDesc desc{0, ImageRole::Surface, Format, Width, Height, 1, 0, Pool};
    *ppSurface = new Surface(*this, desc, *format, true);
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    Surface* surface = AsSurface(pRenderTarget);
    // Only index 0 exists, matching the single target in DeviceCaps. A null surface is refused
    // too, so this call can replace the colour target but never remove it.
    if (RenderTargetIndex != 0 || !surface || !surface->IsRenderTarget() || surface->IsDepthStencil())
        return D3DERR_INVALIDCALL;
    // Setting the bound target again returns before the viewport reset, so a viewport the caller
    // chose stays in place.
    if (surface == renderTarget_) return D3D_OK;
    renderTarget_ = surface;
    // As on the original platform, a new target resets the viewport to cover it.
    state_.viewport = {0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
    dirty_ |= DirtyTargets | DirtyViewport;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    if (RenderTargetIndex != 0 || !ppRenderTarget) return D3DERR_INVALIDCALL;
    *ppRenderTarget = renderTarget_;
    if (!renderTarget_) return D3DERR_NOTFOUND;
    // The caller receives its own reference and must release it.
    renderTarget_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    Surface* surface = AsSurface(pNewZStencil);
    // Null passes this test and detaches the depth-stencil surface, which SetRenderTarget does not
    // allow for the colour target.
    if (surface && !surface->IsDepthStencil()) return D3DERR_INVALIDCALL;
    if (surface == depthStencil_) return D3D_OK;
    depthStencil_ = surface;
    // Only the target bit is set: the viewport follows the colour target's size and is left alone.
    dirty_ |= DirtyTargets;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (!ppZStencilSurface) return D3DERR_INVALIDCALL;
    *ppZStencilSurface = depthStencil_;
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

void Device::CountMemory(MemoryOwners& owners) const
{
    // Names the textures with zeros first, so they are passed on even when the device holds none.
    AddMemory(owners, "device textures", 0, 0);
    for (const Resource* resource : resources_)
    {
        if (const auto* buffer = dynamic_cast<const Buffer*>(resource))
            AddMemory(owners,
                      buffer->ResourceType() == D3DRTYPE_INDEXBUFFER ? "device index buffers"
                                                                     : "device vertex buffers",
                      buffer->Size());
        else if (const auto* texture = dynamic_cast<const Texture*>(resource))
            AddMemory(owners, "device textures", texture->Bytes());
        else if (const auto* surface = dynamic_cast<const Surface*>(resource))
            AddMemory(owners, "device targets and surfaces", surface->Bytes());
    }
    backend_->CountMemory(owners);
}

// Sends the bytes kept on this side to the backend again: buffers whole, textures one level at a
// time. SYSTEMMEM and SCRATCH resources are resent as well as managed ones, since only the default
// pool is skipped.
void Device::RestoreManagedContents()
{
    // Default-pool resources are gone by now (a reset requires it); the others keep their bytes here.
    auto resend = [this](const Surface& surface)
    {
        backend_->UpdateImage(surface.Ref(), RECT{0, 0, LONG(surface.Width()), LONG(surface.Height())},
                              surface.Bits(), surface.Pitch());
    };
    for (Resource* resource : resources_)
    {
        if (resource->Pool() == D3DPOOL_DEFAULT) continue;
        if (auto* buffer = dynamic_cast<Buffer*>(resource))
            backend_->UpdateBuffer(buffer->Id(), 0, buffer->Size(), buffer->Bytes());
        else if (auto* surface = dynamic_cast<Surface*>(resource))
            resend(*surface);
        else if (auto* texture = dynamic_cast<Texture*>(resource))
            for (UINT level = 0; level < texture->GetLevelCount(); ++level) resend(texture->Level(level));
    }
}

} // namespace orv
