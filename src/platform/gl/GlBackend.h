#pragma once
// The OpenGL backend: a compatibility-profile context on the device window, Direct3D's fixed
// function done by GL's (lights, fog, texture-combine stages), every render target a texture
// drawn through a framebuffer object with its top row first, as Direct3D keeps images.

#include "platform/GlDevice.h"
#include "platform/d3d/RenderBackend.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlStateCache.h"
#include "platform/gl/PresentPacer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;

namespace orv
{

// Adds the time of a scope to a counter.
class GlTimeInto
{
public:
    explicit GlTimeInto(double& seconds) : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}
    ~GlTimeInto()
    {
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    GlTimeInto(const GlTimeInto&) = delete;
    GlTimeInto& operator=(const GlTimeInto&) = delete;

private:
    double& seconds_;
    std::chrono::steady_clock::time_point start_;
};

inline std::array<float, 4> GlColor(D3DCOLOR color)
{
    return {float((color >> 16) & 0xFF) / 255, float((color >> 8) & 0xFF) / 255, float(color & 0xFF) / 255,
            float(color >> 24) / 255};
}

inline std::array<float, 4> GlColor(const D3DCOLORVALUE& c)
{
    return {c.r, c.g, c.b, c.a};
}

// How one device format lives in GL.
struct GlPixelFormat
{
    GLint internalFormat = GL_RGBA8;
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_BYTE;
    GLenum compressed = 0;  // S3TC format uploaded as blocks
    bool decodeDxt = false; // blocks decoded to A8R8G8B8 on upload
    bool depth = false;     // a renderbuffer
};

class GlBackend final : public RenderBackend
{
public:
    // The context is made and current; null with `reason` set when GL cannot be had.
    static std::unique_ptr<GlBackend> Make(SDL_Window* window, const char** reason);
    ~GlBackend() override;

    HRESULT Create(HWND window, const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window) override;
    BackendLoss Loss() override;
    bool TakeContentsLost() override;
    void SetGammaRamp(const D3DGAMMARAMP& ramp) override;
    void SetDialogBoxMode(bool) override {}
    void SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb) override;
    void ShowCursor(bool show) override;
    void SetCursorPosition(int, int) override {}
    void EvictManagedResources() override {}
    void CountMemory(MemoryOwners& owners) const override;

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
    void SetViewport(const D3DVIEWPORT9& viewport) override { viewport_ = viewport; }
    void SetDepthState(const DepthKey& key) override { depth_ = key; }
    void SetBlendState(const BlendKey& key) override { blend_ = key; }
    void SetRasterState(const RasterKey& key) override { raster_ = key; }
    void SetLightingState(const LightingKey& key) override { lighting_ = key; }
    void SetFogState(const FogKey& key) override { fog_ = key; }
    void SetTextureStage(UINT stage, const TextureStageKey& key) override { stages_[stage] = key; }
    void SetSampler(UINT stage, const SamplerKey& key) override { samplers_[stage] = key; }
    void BindTexture(UINT stage, ResourceId texture) override { textures_[stage] = texture; }
    void SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX& matrix) override;
    void SetLight(DWORD index, const D3DLIGHT9* light, bool enabled) override;
    void SetMaterial(const D3DMATERIAL9& material) override;
    void SetClipPlane(DWORD index, const float plane[4]) override;

    void Draw(const DrawCall& call) override;

    // Shader programs (GlPrograms.cpp).
    bool RunsPrograms() const override { return true; }
    ResourceId CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                             std::string& log) override;
    void DestroyProgram(ResourceId program) override;
    void UseProgram(ResourceId program, const std::vector<ProgramUniform>& uniforms) override;
    bool ApplyEffectProgram();

    GlBackendTiming& Timing() { return timing_; }
    void SimulateContextLoss() { simulatedLoss_ = true; }

private:
    struct GlBuffer
    {
        BufferDesc desc;
        GLuint name = 0;
    };
    struct GlImage
    {
        ImageDesc desc;
        GlPixelFormat pixels;
        GLuint texture = 0;
        GLuint renderbuffer = 0;
    };

    GlBackend(SDL_Window* window, void* context);
    bool LoadContext(const char** reason);
    void MakeObjects();
    void MakeImageObject(GlImage& image);
    void MakeBufferObject(GlBuffer& buffer);
    // The map-load worker makes, fills and frees resources where no GL context is current: that
    // work waits, its bytes copied, until the context's thread next touches GL.
    bool Defer(std::function<void()> work);
    void RunDeferred();
    void DeleteObjects();
    bool ContextLost();
    // The swap waits for the refresh unless the present parameters ask for immediate presents;
    // where it cannot, the pacer does.
    void ApplyPresentationInterval();
    GlImage* FindImage(ResourceId id);
    UINT LevelWidth(const GlImage& image, UINT level) const;
    UINT LevelHeight(const GlImage& image, UINT level) const;
    // Attaches an image (or none) to `framebuffer` as colour or depth, and binds it to `target`.
    void AttachColor(GLuint framebuffer, GLenum target, ImageRef image);
    void BindTargets();
    void TargetSize(UINT* width, UINT* height);

    // Draw-time application of the received state (GlDraw.cpp).
    void ApplyPipeline(bool pretransformed);
    void ApplyTransforms(bool pretransformed);
    void ApplyLights();
    void ApplyMaterial(bool hasDiffuse);
    void ApplyStages();
    void ApplyCombiner(int unit, const TextureStageKey& key, bool textured);
    void ApplySampler(int unit, ResourceId texture);
    void MakeBumpProgram();
    bool ApplyBumpProgram();
    void BindVertexArrays(const DrawCall& call, const uint8_t* base, GLuint buffer);
    const uint8_t* PretransformedVertices(const DrawCall& call, const uint8_t* source);

    SDL_Window* window_;
    void* context_;
    GlApi gl_;
    GlStateCache cache_{gl_};
    GlBackendTiming timing_;
    D3DPRESENT_PARAMETERS params_{};
    bool simulatedLoss_ = false;
    bool contextLost_ = false;
    bool contentsLost_ = false;
    SDL_Cursor* cursor_ = nullptr;
    PresentPacer pacer_;

    std::unordered_map<ResourceId, GlBuffer> buffers_;
    std::thread::id contextThread_;
    std::mutex deferredMutex_;
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<ResourceId, D3DFORMAT> imageFormats_; // for the size of a deferred upload
    std::atomic<bool> hasDeferred_{false};
    bool runningDeferred_ = false; // only on the context's thread
    std::unordered_map<ResourceId, GlImage> images_;
    GLuint targetFramebuffer_ = 0;
    GLuint readFramebuffer_ = 0;
    GLuint drawFramebuffer_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint bumpProgram_ = 0;
    GLint bumpMatrixUniform_ = -1;
    GLint bumpModulateUniform_ = -1;
    GLint bumpFogUniform_ = -1;
    std::vector<uint8_t> scratch_;
    GLuint effectProgram_ = 0; // the program of the next draws, 0 for the fixed stages
    std::vector<ProgramUniform> effectUniforms_;

    // State as last received.
    ImageRef color_, depthTarget_;
    bool targetsDirty_ = true;
    D3DVIEWPORT9 viewport_{};
    DepthKey depth_;
    BlendKey blend_;
    RasterKey raster_;
    LightingKey lighting_;
    FogKey fog_;
    std::array<TextureStageKey, D3DMAX_TEXTURE_STAGES> stages_{};
    std::array<SamplerKey, D3DMAX_TEXTURE_STAGES> samplers_{};
    std::array<ResourceId, D3DMAX_TEXTURE_STAGES> textures_{};
    D3DMATRIX world_, view_, projection_;
    std::array<D3DMATRIX, kGlUnits> textureMatrices_;
    std::map<DWORD, std::pair<D3DLIGHT9, bool>> lights_;
    bool lightsDirty_ = true;
    D3DMATERIAL9 material_{};
    float clipPlanes_[kGlClipPlanes][4]{};
};

} // namespace orv
