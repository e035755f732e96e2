#pragma once
// What a drawing backend receives from the device. The device keeps the authoritative copy of all
// state and every resource's bytes; a backend is told only what changed, at the moment it matters
// (state at draw time, resource bytes at unlock), and owns whatever it makes of them.

#include "platform/D3D9Constants.h"
#include "platform/MemoryReport.h"
#include "platform/d3d/StateKeys.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv
{

using ResourceId = uint32_t; // 0: none

enum class ImageRole : uint8_t
{
    Texture,    // a mip chain of `levels` images
    Surface,    // one standalone image (render target, depth-stencil, off-screen plain)
    BackBuffer, // the swap chain's colour buffer: what Present shows
    AutoDepth,  // the depth-stencil surface made with the device
};

struct BufferDesc
{
    ResourceId id = 0;
    D3DRESOURCETYPE type = D3DRTYPE_VERTEXBUFFER;
    UINT size = 0;
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
    DWORD fvf = 0;
    D3DFORMAT indexFormat = D3DFMT_UNKNOWN;
};

struct ImageDesc
{
    ResourceId id = 0;
    ImageRole role = ImageRole::Texture;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT width = 0;
    UINT height = 0;
    UINT levels = 1;
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
};

// One image: a level of a texture or a standalone surface (level 0).
struct ImageRef
{
    ResourceId id = 0;
    UINT level = 0;
    bool operator==(const ImageRef&) const = default;
};

struct DrawCall
{
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    DWORD fvf = 0;
    UINT stride = 0;
    // Vertices: a buffer from `vertexOffset` bytes, or user memory of `vertexBytes` bytes.
    ResourceId vertexBuffer = 0;
    UINT vertexOffset = 0;
    // The buffer's bytes as the device keeps them: a backend that rewrites vertices on the CPU
    // reads them here instead of keeping a copy of every buffer for the few drawn that way.
    const uint8_t* vertexBufferBytes = nullptr;
    const void* userVertices = nullptr;
    UINT vertexBytes = 0;
    UINT startVertex = 0; // non-indexed draws
    // Indexed draws: a buffer from index `startIndex`, or user memory; `baseVertex` is added to
    // each index, and indices lie within [minIndex, minIndex + numVertices).
    bool indexed = false;
    ResourceId indexBuffer = 0;
    const void* userIndices = nullptr;
    D3DFORMAT indexFormat = D3DFMT_INDEX16;
    UINT startIndex = 0;
    INT baseVertex = 0;
    UINT minIndex = 0;
    UINT numVertices = 0;
};

// A value a program reads: floats, or the texture stage a sampler reads.
struct ProgramUniform
{
    std::string name;
    std::vector<float> values;
    int sampler = -1;
};

enum class BackendLoss : uint8_t
{
    None,
    ScreenAway,
    ContextLost,
};

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    // Device life cycle. Reset keeps every resource the backend holds: the device front has
    // already required the default-pool ones to be released.
    virtual HRESULT Create(HWND window, const D3DPRESENT_PARAMETERS& params) = 0;
    virtual HRESULT Reset(const D3DPRESENT_PARAMETERS& params) = 0;
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window) = 0;
    // The screen went away (a minimised window: the device is lost until it is back, then needs a
    // reset) or the context did (the device needs a reset at once).
    virtual BackendLoss Loss() { return BackendLoss::None; }
    // After a reset: true once when the backend lost the contents of its resources (a new
    // context), so that the device hands it the bytes of every managed resource again.
    virtual bool TakeContentsLost() { return false; }
    virtual void SetGammaRamp(const D3DGAMMARAMP& ramp) = 0;
    virtual void SetDialogBoxMode(bool enabled) = 0;
    // `argb` holds width x height 32-bit pixels, rows top to bottom.
    virtual void SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
    virtual void EvictManagedResources() = 0;
    // What the backend and the driver behind it hold for the resources it was given.
    virtual void CountMemory(MemoryOwners&) const {}

    // Resources. Update hands over bytes of the given rectangle in the image's own format;
    // rectangles of compressed formats are whole 4x4 blocks. Read fills `bits` from an image the
    // backend drew into (a lockable render target or back buffer).
    virtual void CreateBuffer(const BufferDesc& desc) = 0;
    virtual void UpdateBuffer(ResourceId id, UINT offset, UINT size, const void* bytes) = 0;
    virtual void CreateImage(const ImageDesc& desc) = 0;
    virtual void UpdateImage(ImageRef image, const RECT& rect, const void* bits, UINT pitch) = 0;
    virtual void ReadImage(ImageRef image, void* bits, UINT pitch) = 0;
    virtual void DestroyResource(ResourceId id) = 0;

    // Work on render targets.
    virtual void Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) = 0;
    virtual void StretchRect(ImageRef source, const RECT& sourceRect, ImageRef dest, const RECT& destRect,
                             D3DTEXTUREFILTERTYPE filter) = 0;

    // State, each called only when it differs from what the backend last received.
    virtual void SetRenderTargets(ImageRef color, ImageRef depth) = 0;
    virtual void SetViewport(const D3DVIEWPORT9& viewport) = 0;
    virtual void SetDepthState(const DepthKey& key) = 0;
    virtual void SetBlendState(const BlendKey& key) = 0;
    virtual void SetRasterState(const RasterKey& key) = 0;
    virtual void SetLightingState(const LightingKey& key) = 0;
    virtual void SetFogState(const FogKey& key) = 0;
    virtual void SetTextureStage(UINT stage, const TextureStageKey& key) = 0;
    virtual void SetSampler(UINT stage, const SamplerKey& key) = 0;
    virtual void BindTexture(UINT stage, ResourceId texture) = 0;
    virtual void SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX& matrix) = 0;
    // `light` null: that index was never set and is off.
    virtual void SetLight(DWORD index, const D3DLIGHT9* light, bool enabled) = 0;
    virtual void SetMaterial(const D3DMATERIAL9& material) = 0;
    virtual void SetClipPlane(DWORD index, const float plane[4]) = 0;

    virtual void Draw(const DrawCall& call) = 0;

    // Programs in the backend's shading language that replace the vertex and texture stages of the
    // draws they are used for. A backend without them makes none: 0, with `log` saying why, as
    // for sources that do not build.
    virtual bool RunsPrograms() const { return false; }
    virtual ResourceId CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                     std::string& log)
    {
        (void)vertexSource;
        (void)fragmentSource;
        log = "this device runs no shader programs";
        return 0;
    }
    virtual void DestroyProgram(ResourceId) {}
    // The next draws use the program with these values; 0 goes back to the fixed stages.
    virtual void UseProgram(ResourceId, const std::vector<ProgramUniform>&) {}
};

using RenderBackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

} // namespace orv
