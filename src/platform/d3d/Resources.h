#pragma once
// The device's resources. Each keeps its bytes in memory, which is what a lock hands out; the
// backend is sent the bytes of a locked range when it is unlocked.

#include "platform/D3D9.h"
#include "platform/d3d/Formats.h"
#include "platform/d3d/RenderBackend.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace orv
{

class Device;

// Who holds a resource's life: the caller's references, the device (back buffer, automatic
// depth-stencil: callers only borrow references, which keep the device alive meanwhile), or the
// texture a level surface belongs to.
enum class Ownership : uint8_t
{
    Caller,
    Device,
    Container,
};

// Reference count, pool and backend id shared by every resource kind.
class Resource
{
public:
    Resource(Device& device, D3DRESOURCETYPE type, D3DPOOL pool, DWORD usage, Ownership ownership);
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    D3DRESOURCETYPE ResourceType() const { return type_; }
    D3DPOOL Pool() const { return pool_; }
    DWORD Usage() const { return usage_; }
    ResourceId Id() const { return id_; }
    Device& OwnerDevice() const { return device_; }
    Ownership Owner() const { return ownership_; }
    ULONG References() const { return refs_; }

    ULONG AddRefCount();
    ULONG ReleaseCount();
    HRESULT DeviceOut(IDirect3DDevice9** ppDevice);

private:
    Device& device_;
    D3DRESOURCETYPE type_;
    D3DPOOL pool_;
    DWORD usage_;
    ResourceId id_ = 0;
    Ownership ownership_;
    ULONG refs_;
};

// A resource's bytes, zeroed by the allocator, which takes large blocks fresh from the system
// already zero: a large resource written only in part (a scratch buffer a pass fills with what is
// in view, a back buffer never read back) holds memory only for the pages written.
class ZeroedBytes
{
public:
    explicit ZeroedBytes(size_t size);
    uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }

private:
    struct Free
    {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_;
};

class Buffer final : public IDirect3DVertexBuffer9, public IDirect3DIndexBuffer9, public Resource
{
public:
    Buffer(Device& device, const BufferDesc& desc);

    ULONG AddRef() override { return AddRefCount(); }
    ULONG Release() override { return ReleaseCount(); }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return DeviceOut(ppDevice); }
    D3DRESOURCETYPE GetType() override { return ResourceType(); }
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

    UINT Size() const { return UINT(bytes_.size()); }
    DWORD Fvf() const { return fvf_; }
    D3DFORMAT IndexFormat() const { return indexFormat_; }
    const uint8_t* Bytes() const { return bytes_.data(); }

private:
    ZeroedBytes bytes_;
    DWORD fvf_;
    D3DFORMAT indexFormat_;
    bool locked_ = false;
    bool lockReadOnly_ = false;
    UINT lockOffset_ = 0;
    UINT lockSize_ = 0;
};

class Texture;

// One image: a standalone surface, or a level of a texture, whose references are the texture's.
class Surface final : public IDirect3DSurface9, public Resource
{
public:
    Surface(Device& device, const ImageDesc& desc, const FormatInfo& format, bool lockable);
    Surface(Texture& container, UINT level, const FormatInfo& format, UINT width, UINT height, bool lockable);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return DeviceOut(ppDevice); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    ImageRef Ref() const;
    // The resource whose count this surface shares (itself or its texture).
    Resource& Counted();
    const FormatInfo& Format() const { return format_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    UINT Pitch() const { return pitch_; }
    const uint8_t* Bits() const { return bits_.data(); }
    size_t Bytes() const { return bits_.size(); }
    bool IsRenderTarget() const;
    bool IsDepthStencil() const { return format_.depth; }

private:
    Texture* container_ = nullptr;
    UINT level_ = 0;
    const FormatInfo& format_;
    UINT width_;
    UINT height_;
    UINT pitch_;
    bool lockable_;
    ZeroedBytes bits_;
    bool locked_ = false;
    bool lockReadOnly_ = false;
    RECT lockRect_{};
};

class Texture final : public IDirect3DTexture9, public Resource
{
public:
    Texture(Device& device, const ImageDesc& desc, const FormatInfo& format);

    ULONG AddRef() override { return AddRefCount(); }
    ULONG Release() override { return ReleaseCount(); }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return DeviceOut(ppDevice); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return DWORD(levels_.size()); }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    D3DFORMAT Format() const;
    const Surface& Level(UINT level) const { return *levels_[level]; }
    size_t Bytes() const;

private:
    std::vector<std::unique_ptr<Surface>> levels_;
};

// The interface pointers the device hands out map back to these.
Buffer* AsBuffer(IDirect3DVertexBuffer9* buffer);
Buffer* AsBuffer(IDirect3DIndexBuffer9* buffer);
Surface* AsSurface(IDirect3DSurface9* surface);
Texture* AsTexture(IDirect3DBaseTexture9* texture);

} // namespace orv
