#pragma once
// The backend that draws nothing: it keeps every resource's bytes and the state it is handed, and
// records draws and state changes so that tests can see what the device sent.

#include "platform/d3d/RenderBackend.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace orv
{

class NullBackend final : public RenderBackend
{
public:
    struct DrawRecord
    {
        DrawCall call;                 // user-memory pointers are cleared: the copies below stand in
        std::vector<uint8_t> vertices; // user-memory vertices
        std::vector<uint8_t> indices;  // user-memory indices
        std::array<ResourceId, D3DMAX_TEXTURE_STAGES> textures{};
    };
    enum class StateKind : uint8_t
    {
        Targets,
        Viewport,
        Depth,
        Blend,
        Raster,
        Lighting,
        Fog,
        Stage,
        Sampler,
        Texture,
        Transform,
        Light,
        Material,
        ClipPlane,
    };
    // One state call: its kind and the stage, transform, light or plane it was for.
    struct StateCall
    {
        StateKind kind;
        UINT index;
        bool operator==(const StateCall&) const = default;
    };
    struct ClearRecord
    {
        DWORD flags;
        D3DCOLOR color;
        float z;
        ImageRef target;
    };
    struct Image
    {
        ImageDesc desc;
        std::vector<std::vector<uint8_t>> levels;
    };
    struct CurrentState
    {
        ImageRef color, depth;
        D3DVIEWPORT9 viewport{};
        DepthKey depthKey;
        BlendKey blend;
        RasterKey raster;
        LightingKey lighting;
        FogKey fog;
        std::array<TextureStageKey, D3DMAX_TEXTURE_STAGES> stages;
        std::array<SamplerKey, D3DMAX_TEXTURE_STAGES> samplers;
        std::array<ResourceId, D3DMAX_TEXTURE_STAGES> textures{};
        std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms;
        std::map<DWORD, std::pair<D3DLIGHT9, bool>> lights;
        D3DMATERIAL9 material{};
        float clipPlanes[6][4]{};
    };

    // What the device sent, for tests to read.
    std::vector<DrawRecord> draws;
    // Called with each draw as it is recorded, for tests that read their own state at that moment.
    std::function<void(const DrawRecord&)> onDraw;
    std::vector<ClearRecord> clears;
    std::vector<StateCall> stateCalls;
    CurrentState state;
    std::map<ResourceId, std::vector<uint8_t>> buffers;
    std::map<ResourceId, Image> images;
    D3DPRESENT_PARAMETERS params{};
    D3DGAMMARAMP gamma{};
    int presents = 0;
    int resets = 0;
    int evictions = 0;
    bool dialogBoxMode = false;
    bool cursorShown = false;
    UINT cursorHotX = 0, cursorHotY = 0;
    std::vector<uint32_t> cursorImage;
    // A present fails with this when set (the display went away mid-frame).
    HRESULT presentResult = D3D_OK;

    HRESULT Create(HWND window, const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window) override;
    void SetGammaRamp(const D3DGAMMARAMP& ramp) override { gamma = ramp; }
    void SetDialogBoxMode(bool enabled) override { dialogBoxMode = enabled; }
    void SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb) override;
    void ShowCursor(bool show) override { cursorShown = show; }
    void SetCursorPosition(int, int) override {}
    void EvictManagedResources() override { ++evictions; }

    void CreateBuffer(const BufferDesc& desc) override;
    void UpdateBuffer(ResourceId id, UINT offset, UINT size, const void* bytes) override;
    void CreateImage(const ImageDesc& desc) override;
    void UpdateImage(ImageRef image, const RECT& rect, const void* bits, UINT pitch) override;
    void ReadImage(ImageRef image, void* bits, UINT pitch) override;
    void DestroyResource(ResourceId id) override;

    void Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override;
    void StretchRect(ImageRef source, const RECT& sourceRect, ImageRef dest, const RECT& destRect,
                     D3DTEXTUREFILTERTYPE filter) override;

    void SetRenderTargets(ImageRef color, ImageRef depth) override;
    void SetViewport(const D3DVIEWPORT9& viewport) override;
    void SetDepthState(const DepthKey& key) override;
    void SetBlendState(const BlendKey& key) override;
    void SetRasterState(const RasterKey& key) override;
    void SetLightingState(const LightingKey& key) override;
    void SetFogState(const FogKey& key) override;
    void SetTextureStage(UINT stage, const TextureStageKey& key) override;
    void SetSampler(UINT stage, const SamplerKey& key) override;
    void BindTexture(UINT stage, ResourceId texture) override;
    void SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX& matrix) override;
    void SetLight(DWORD index, const D3DLIGHT9* light, bool enabled) override;
    void SetMaterial(const D3DMATERIAL9& material) override;
    void SetClipPlane(DWORD index, const float plane[4]) override;

    void Draw(const DrawCall& call) override;

    // Forgets the recorded draws, clears and state calls (not the state or the resources).
    void ClearRecords();

    // The bytes of one image level, or null for an unknown image.
    const std::vector<uint8_t>* ImageBytes(ImageRef image) const;

private:
    std::vector<uint8_t>* LevelBytes(ImageRef image, const struct FormatInfo** format, UINT* width,
                                     UINT* height);
};

} // namespace orv
