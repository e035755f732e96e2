/*
 * Implements the buffers, surfaces and textures of a Direct3D 9 device on top of copies held in
 * system memory. A lock validates the request and returns a pointer into that copy; the matching
 * unlock sends the locked range to the backend unless the lock was read-only. Buffers, standalone
 * surfaces and textures register with the device for an id and create their backend object under
 * it, while a texture's level surfaces are addressed by the texture's id and a level number.
 * Reference counts decide whether the last release destroys a resource or only gives back a
 * reference on the device.
 */
#include "platform/d3d/Resources.h"

#include "platform/d3d/Device.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orv
{
namespace
{
// Empty and inverted rectangles are refused too. The sign tests come first, so the casts to UINT
// never see a negative value.
bool RectInside(const RECT& r, UINT width, UINT height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && UINT(r.right) <= width &&
           UINT(r.bottom) <= height;
}

// Compressed images are stored in 4x4 blocks, so a locked rectangle must start on a block and end
// on a block or at the image's edge.
bool BlockAligned(const RECT& r, UINT width, UINT height)
{
    // The edge exception lets small mip levels be locked whole: in a 2x2 level, right = 2 is no
    // multiple of 4 but equals the width.
    auto edgeOk = [](LONG end, UINT size) { return end % 4 == 0 || UINT(end) == size; };
    return r.left % 4 == 0 && r.top % 4 == 0 && edgeOk(r.right, width) && edgeOk(r.bottom, height);
}
} // namespace

// --- ZeroedBytes ------------------------------------------------------------------------------

ZeroedBytes::ZeroedBytes(size_t size)
    : bytes_(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1))), size_(size)
{
    // calloc may return null for a size of zero, so at least one byte is requested and null here
    // means the allocation failed.
    if (!bytes_) throw std::bad_alloc();
}

// --- Resource ---------------------------------------------------------------------------------

Resource::Resource(Device& device, D3DRESOURCETYPE type, D3DPOOL pool, DWORD usage, Ownership ownership)
    : device_(device), type_(type), pool_(pool), usage_(usage), ownership_(ownership),
      refs_(ownership == Ownership::Caller ? 1 : 0)
{
    // A level surface keeps id 0, which is why Surface::Ref falls back on its texture's id.
    if (ownership != Ownership::Container) id_ = device_.RegisterResource(*this);
}

Resource::~Resource() = default;

// A device-owned resource starts at 0 references. Its step from 0 to 1 takes a single reference on
// the device, however many follow, and ReleaseCount returns it on the step back to 0.
ULONG Resource::AddRefCount()
{
    if (++refs_ == 1 && ownership_ == Ownership::Device) device_.AddRef();
    return refs_;
}

ULONG Resource::ReleaseCount()
{
    if (refs_ == 0) return 0; // a device-owned resource nobody borrowed
    if (--refs_ > 0) return refs_;
    if (ownership_ == Ownership::Caller)
        device_.DestroyResource(*this);
    else
        device_.Release(); // may end the device and this surface with it
    // A literal, because refs_ may be gone together with this object by now.
    return 0;
}

HRESULT Resource::DeviceOut(IDirect3DDevice9** ppDevice)
{
    if (!ppDevice) return D3DERR_INVALIDCALL;
    // By COM rules the caller receives its own reference to the device and has to release it.
    device_.AddRef();
    *ppDevice = &device_;
    return D3D_OK;
}

// --- Buffer -----------------------------------------------------------------------------------

Buffer::Buffer(Device& device, const BufferDesc& desc)
    : Resource(device, desc.type, desc.pool, desc.usage, Ownership::Caller), bytes_(desc.size),
      fvf_(desc.fvf), indexFormat_(desc.indexFormat)
{
    // The id exists only after the Resource base is constructed, so it is filled into a copy of
    // the description here.
    BufferDesc withId = desc;
    withId.id = Id();
    device.Backend().CreateBuffer(withId);
}

// One lock at a time. A size of 0 means up to the end: in a 100-byte buffer, offset 40 with size 0
// locks 60 bytes.
HRESULT Buffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    if (!ppbData || locked_ || OffsetToLock > Size()) return D3DERR_INVALIDCALL;
    if (SizeToLock == 0) SizeToLock = Size() - OffsetToLock;
    // Comparing with the remainder avoids adding offset and size, which could wrap. The offset
    // check above keeps the subtraction from going below zero.
    if (SizeToLock > Size() - OffsetToLock) return D3DERR_INVALIDCALL;
    locked_ = true;
    lockReadOnly_ = (Flags & D3DLOCK_READONLY) != 0;
    lockOffset_ = OffsetToLock;
    lockSize_ = SizeToLock;
    *ppbData = bytes_.data() + OffsetToLock;
    return D3D_OK;
}

HRESULT Buffer::Unlock()
{
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    // The size is 0 when the lock began exactly at the end of the buffer, which Lock accepts;
    // there is nothing to send then.
    if (!lockReadOnly_ && lockSize_ > 0)
        OwnerDevice().Backend().UpdateBuffer(Id(), lockOffset_, lockSize_, bytes_.data() + lockOffset_);
    return D3D_OK;
}

// One class serves both buffer interfaces, so the stored type decides which of the two
// descriptions can be given.
HRESULT Buffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (!pDesc || ResourceType() != D3DRTYPE_VERTEXBUFFER) return D3DERR_INVALIDCALL;
    *pDesc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, Usage(), Pool(), Size(), fvf_};
    return D3D_OK;
}

HRESULT Buffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (!pDesc || ResourceType() != D3DRTYPE_INDEXBUFFER) return D3DERR_INVALIDCALL;
    *pDesc = {indexFormat_, D3DRTYPE_INDEXBUFFER, Usage(), Pool(), Size()};
    return D3D_OK;
}

// --- Surface ----------------------------------------------------------------------------------

Surface::Surface(Device& device, const ImageDesc& desc, const FormatInfo& format, bool lockable)
    : Resource(device, D3DRTYPE_SURFACE, desc.pool, desc.usage,
               desc.role == ImageRole::Surface ? Ownership::Caller : Ownership::Device),
      format_(format), width_(desc.width), height_(desc.height), pitch_(RowPitch(format, desc.width)),
      lockable_(lockable), bits_(ImageBytes(format, desc.width, desc.height))
{
    ImageDesc withId = desc;
    withId.id = Id();
    device.Backend().CreateImage(withId);
}

// Creates no backend image, since the texture's constructor creates one image covering its levels.
Surface::Surface(Texture& container, UINT level, const FormatInfo& format, UINT width, UINT height,
                 bool lockable)
    : Resource(container.OwnerDevice(), D3DRTYPE_SURFACE, container.Pool(), container.Usage(),
               Ownership::Container),
      container_(&container), level_(level), format_(format), width_(width), height_(height),
      pitch_(RowPitch(format, width)), lockable_(lockable), bits_(ImageBytes(format, width, height))
{
}

// For a level surface this counts on the texture, so holding one level keeps the whole texture
// alive.
ULONG Surface::AddRef()
{
    return Counted().AddRefCount();
}
ULONG Surface::Release()
{
    return Counted().ReleaseCount();
}

Resource& Surface::Counted()
{
    return container_ ? static_cast<Resource&>(*container_) : *this;
}

ImageRef Surface::Ref() const
{
    return container_ ? ImageRef{container_->Id(), level_} : ImageRef{Id(), 0};
}

bool Surface::IsRenderTarget() const
{
    return (Usage() & D3DUSAGE_RENDERTARGET) != 0;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = {format_.format, D3DRTYPE_SURFACE, Usage(), Pool(), D3DMULTISAMPLE_NONE, 0, width_, height_};
    return D3D_OK;
}

// A null pRect locks the whole image. The refusals come before locked_ is set, so a failed lock
// leaves nothing to unlock.
HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (!pLockedRect || locked_ || !lockable_) return D3DERR_INVALIDCALL;
    RECT rect = pRect ? *pRect : RECT{0, 0, LONG(width_), LONG(height_)};
    if (!RectInside(rect, width_, height_)) return D3DERR_INVALIDCALL;
    if (format_.compressed && !BlockAligned(rect, width_, height_)) return D3DERR_INVALIDCALL;
    // What the backend drew is only known to the backend.
    if (IsRenderTarget()) OwnerDevice().Backend().ReadImage(Ref(), bits_.data(), pitch_);
    locked_ = true;
    lockReadOnly_ = (Flags & D3DLOCK_READONLY) != 0;
    lockRect_ = rect;
    // Compressed images are addressed in blocks: with 8-byte blocks, left 8 and top 4 give column
    // 2 and row 1, so the pointer lies one pitch plus 16 bytes in.
    const UINT row = format_.compressed ? UINT(rect.top) / 4 : UINT(rect.top);
    const UINT column = format_.compressed ? UINT(rect.left) / 4 : UINT(rect.left);
    pLockedRect->Pitch = INT(pitch_);
    pLockedRect->pBits = bits_.data() + size_t(row) * pitch_ + size_t(column) * format_.blockBytes;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (lockReadOnly_) return D3D_OK;
    // Finds the same first byte that LockRect handed out. The pitch passed along is the whole
    // image's, because the rectangle's rows are not packed together.
    const UINT row = format_.compressed ? UINT(lockRect_.top) / 4 : UINT(lockRect_.top);
    const UINT column = format_.compressed ? UINT(lockRect_.left) / 4 : UINT(lockRect_.left);
    OwnerDevice().Backend().UpdateImage(
        Ref(), lockRect_, bits_.data() + size_t(row) * pitch_ + size_t(column) * format_.blockBytes, pitch_);
    return D3D_OK;
}

// --- Texture ----------------------------------------------------------------------------------

Texture::Texture(Device& device, const ImageDesc& desc, const FormatInfo& format)
    : Resource(device, D3DRTYPE_TEXTURE, desc.pool, desc.usage, Ownership::Caller)
{
    // Default-pool textures live in video memory: only dynamic ones can be locked.
    const bool lockable = !(desc.usage & D3DUSAGE_RENDERTARGET) &&
                          (desc.pool != D3DPOOL_DEFAULT || (desc.usage & D3DUSAGE_DYNAMIC));
    // Sizes halve, rounding down, and stop at 1: an 8x2 texture with four levels gets 8x2, 4x1,
    // 2x1 and 1x1.
    UINT width = desc.width, height = desc.height;
    for (UINT level = 0; level < desc.levels; ++level)
    {
        levels_.push_back(std::make_unique<Surface>(*this, level, format, width, height, lockable));
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    ImageDesc withId = desc;
    withId.id = Id();
    device.Backend().CreateImage(withId);
}

size_t Texture::Bytes() const
{
    size_t bytes = 0;
    for (const auto& level : levels_) bytes += level->Bytes();
    return bytes;
}

// Needs at least one level; the levels share one format, so the first speaks for the rest.
D3DFORMAT Texture::Format() const
{
    return levels_.front()->Format().format;
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level >= levels_.size() || !pDesc) return D3DERR_INVALIDCALL;
    return levels_[Level]->GetDesc(pDesc);
}

HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (Level >= levels_.size() || !ppSurfaceLevel) return D3DERR_INVALIDCALL;
    // Counted on the texture, where Surface::Release will give it back; the surface itself stays
    // owned by levels_.
    AddRefCount();
    *ppSurfaceLevel = levels_[Level].get();
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[Level]->LockRect(pLockedRect, pRect, Flags);
}

HRESULT Texture::UnlockRect(UINT Level)
{
    if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[Level]->UnlockRect();
}

// Buffer has two interface bases at different addresses, so static_cast is needed to adjust the
// pointer. It is unchecked: the pointer must come from a Buffer.
Buffer* AsBuffer(IDirect3DVertexBuffer9* buffer)
{
    return static_cast<Buffer*>(buffer);
}
Buffer* AsBuffer(IDirect3DIndexBuffer9* buffer)
{
    return static_cast<Buffer*>(buffer);
}
Surface* AsSurface(IDirect3DSurface9* surface)
{
    return static_cast<Surface*>(surface);
}
Texture* AsTexture(IDirect3DBaseTexture9* texture)
{
    return static_cast<Texture*>(texture);
}

} // namespace orv
