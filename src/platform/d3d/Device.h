/*
 * Sits between a Direct3D 9 caller and a RenderBackend it owns, keeping two copies of the drawing
 * state: what the caller set, in state_ and the bound pointers, and what the backend was last
 * given, in applied_. The bits of dirty_ tie the two together: FlushState visits the groups whose
 * bit is set, compares both copies, sends the differences and clears the bits. Draw calls check
 * the bound or user-supplied data, flush through PrepareDraw and end in the backend's Draw. While
 * level_ is not Usable they still check their arguments, but report success without reaching the
 * backend.
 */
#pragma once
// The device front: checks arguments, records state into the state block, and at draw time hands
// the backend only the keys that changed since it last saw them.

#include "platform/D3D9.h"
#include "platform/d3d/RenderBackend.h"
#include "platform/d3d/StateBlock.h"

#include <array>
#include <memory>
#include <vector>

namespace orv
{

class Buffer;
class Direct3D;
class Resource;
class Surface;
class Texture;

// Drawing() accepts only Usable, so draws, clears and stretches are dropped in both of the other
// levels, not just in Lost.
enum class CooperativeLevel : uint8_t
{
    Usable,
    Lost,       // the screen is not ours: draws are dropped, reset is refused
    NeedsReset, // the screen is back: the device works again after a reset
};

class Device final : public IDirect3DDevice9
{
public:
    // The device becomes the owner of the backend. It holds d3d by reference, so that object has
    // to stay alive for as long as the device uses it.
    Device(Direct3D& d3d, const D3DCAPS9& caps, const D3DDISPLAYMODE& displayMode,
           std::unique_ptr<RenderBackend> backend);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Makes the swap chain and the initial state; a failure leaves the device unusable.
    HRESULT Initialize(HWND window, D3DPRESENT_PARAMETERS& params);

    RenderBackend& Backend() { return *backend_; }
    const D3DCAPS9& Caps() const { return caps_; }
    ResourceId RegisterResource(Resource& resource);
    // The last reference of a caller-owned resource is gone: unbind it and free it.
    void DestroyResource(Resource& resource);
    void CountMemory(MemoryOwners& owners) const;
    CooperativeLevel Level() const { return level_; }
    // Only stores the level: nothing is reset or sent here, and the next draw, clear or stretch
    // sees the change through Drawing().
    void SetCooperativeLevel(CooperativeLevel level) { level_ = level; }

    // A plain increment, not an atomic one, so references must not be taken from several threads
    // at once.
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override;
    void SetCursorPosition(int X, int Y, DWORD Flags) override;
    BOOL ShowCursor(BOOL bShow) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const void* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT SetDialogBoxMode(BOOL bEnableDialogs) override;
    void SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) override;
    void GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) override;

    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, void** pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, void** pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, void** pSharedHandle) override;
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                               DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                               void** pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                      D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Discard,
                                      IDirect3DSurface9** ppSurface, void** pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, void** pSharedHandle) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                        IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                        D3DTEXTUREFILTERTYPE Filter) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
    HRESULT SetClipPlane(DWORD Index, const float* pPlane) override;
    HRESULT GetClipPlane(DWORD Index, float* pPlane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT startIndex, UINT primCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

private:
    // Bits of dirty_: which parts of the state block may differ from what the backend holds.
    enum DirtyBit : uint64_t
    {
        // The single-bit groups are ready-made masks and can be tested against dirty_ directly.
        // Each stands for one key or one block of state that FlushState compares as a whole.
        DirtyDepth = 1ull << 0,
        DirtyBlend = 1ull << 1,
        DirtyRaster = 1ull << 2,
        DirtyLighting = 1ull << 3,
        DirtyFog = 1ull << 4,
        DirtyMaterial = 1ull << 5,
        DirtyViewport = 1ull << 6,
        DirtyLights = 1ull << 7,
        DirtyClipPlanes = 1ull << 8,
        DirtyTargets = 1ull << 9,
        // From here on the values are bit positions, not masks, and need a shift: sampler 2 is
        // 1ull << (24 + 2), bit 26. Each range is eight bits wide, one for each of Direct3D 9's
        // eight texture stages; a wider range would run into the next one.
        DirtyStageShift = 16,   // 8 bits: texture stages
        DirtySamplerShift = 24, // 8 bits: samplers of those stages
        DirtyTextureShift = 32, // 8 bits: bound textures
        DirtyTransformShift = 40,
    };
    // Transforms take one bit per slot from bit 40 up, which leaves room for 24 slots. Without
    // this check a larger slot count would shift past the end of the 64-bit word.
    static_assert(DirtyTransformShift + kTransformSlots <= 64);

    // What the backend was last given; `valid` false forces everything through once.
    struct AppliedState
    {
        // The material, viewport, transforms and clip planes below have no initializer, so they
        // hold nothing meaningful until this is true. The comparisons in the flush test it first
        // and do not read them before then.
        bool valid = false;
        DepthKey depth;
        BlendKey blend;
        RasterKey raster;
        LightingKey lighting;
        FogKey fog;
        std::array<TextureStageKey, D3DMAX_TEXTURE_STAGES> stages;
        std::array<SamplerKey, D3DMAX_TEXTURE_STAGES> samplers;
        // Ids are compared rather than pointers; 0 stands for a stage with no texture.
        std::array<ResourceId, D3DMAX_TEXTURE_STAGES> textures{};
        D3DMATRIX transforms[kTransformSlots];
        D3DMATERIAL9 material;
        D3DVIEWPORT9 viewport;
        // Kept in ascending order of light index, because FlushLights merges it with the current
        // lights in one pass.
        std::vector<std::pair<DWORD, LightSlot>> lights;
        float clipPlanes[kClipPlanes][4];
        // Both targets go to the backend in one call, so a change in either one sends the pair
        // again.
        ImageRef color;
        ImageRef depthTarget;
    };

    static uint64_t DirtyBitsOf(StateGroup group);
    HRESULT CheckPresentParameters(D3DPRESENT_PARAMETERS& params) const;
    HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& params);
    void ReleaseSwapChain();
    void ResetState();
    void FollowScreen();
    // The backend has a new context: it gets the bytes of every managed resource again.
    void RestoreManagedContents();
    void Unbind(Resource& resource);
    // Makes the next flush look at every group, but groups equal to applied_ are still not sent.
    // To send them regardless, for instance to a backend that has lost its state, applied_.valid
    // must be false as well. Bits that belong to no group are set too, which does no harm since
    // FlushState zeroes the whole word.
    void MarkAllDirty() { dirty_ = ~0ull; }
    void FlushState();
    // Flushes the state and starts the backend's record of a draw.
    DrawCall PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT stride);
    // Both helpers are steps of FlushState and rely on its order: they read applied_.valid and
    // dirty_ before it updates them.
    void FlushLights();
    void FlushTransforms();
    // Asked after the argument checks, so a bad call fails in the same way whether or not the
    // screen is available.
    bool Drawing() const { return level_ == CooperativeLevel::Usable; }
    // On success stride holds the bytes per vertex to draw with, which may come from the vertex
    // format rather than from the bound stream.
    HRESULT CheckStream(UINT firstVertex, UINT vertexCount, UINT& stride) const;

    Direct3D& d3d_;
    D3DCAPS9 caps_;
    D3DDISPLAYMODE displayMode_;
    std::unique_ptr<RenderBackend> backend_;
    // Starts at one: whoever creates the device holds the first reference.
    ULONG refs_ = 1;
    CooperativeLevel level_ = CooperativeLevel::Usable;
    bool screenLost_ = false; // the backend made the device lost
    D3DPRESENT_PARAMETERS params_{};
    HWND window_ = nullptr;
    bool inScene_ = false;
    bool cursorShown_ = false;
    D3DGAMMARAMP gamma_;

    // Plain pointers that do not clear themselves, so a resource has to leave this list before it
    // is freed.
    std::vector<Resource*> resources_;
    // Counts from 1, which keeps 0 free as the id FlushState sends for an empty texture stage.
    ResourceId nextId_ = 1;
    Surface* backBuffer_ = nullptr;
    Surface* autoDepth_ = nullptr;

    StateBlock state_;
    // The bindings from here to indices_ are plain pointers, and null means nothing is bound. A
    // freed resource left in one of them would be dereferenced by the next flush or draw, which is
    // why DestroyResource has to unbind first.
    Surface* renderTarget_ = nullptr;
    Surface* depthStencil_ = nullptr;
    std::array<Texture*, D3DMAX_TEXTURE_STAGES> textures_{};
    Buffer* stream_ = nullptr;
    UINT streamOffset_ = 0;
    // Zero means that no stride was given; CheckStream then uses the size of a vertex in the
    // format fvf_.
    UINT streamStride_ = 0;
    Buffer* indices_ = nullptr;
    // Zero means that no vertex format is set, and all four draw calls refuse to run.
    DWORD fvf_ = 0;

    // Starts with every bit set, and applied_ starts invalid, so the first flush sends the
    // complete state.
    uint64_t dirty_ = ~0ull;
    AppliedState applied_;
};

} // namespace orv
