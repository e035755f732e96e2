// The device hands the GL backend exactly what it hands the null backend, and the GL state cache
// changes no pixel: the same scene drawn with the cache bypassed reads back the same.

#include "platform/d3d/NullBackend.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"

#include <cstdlib>
#include <cstring>

using namespace orv;
using namespace orv::test;

namespace
{
// Hands every call to the GL backend and to a null backend that records it.
class TeeBackend final : public RenderBackend
{
public:
    // Takes ownership of the GL backend but keeps a bare reference to the recorder, so the
    // recorder must outlive this object.
    TeeBackend(std::unique_ptr<RenderBackend> gl, NullBackend& record) : gl_(std::move(gl)), record_(record)
    {
    }

    HRESULT Create(HWND w, const D3DPRESENT_PARAMETERS& p) override
    {
        return Both(&RenderBackend::Create, w, p);
    }
    HRESULT Reset(const D3DPRESENT_PARAMETERS& p) override { return Both(&RenderBackend::Reset, p); }
    HRESULT Present(const RECT* s, const RECT* d, HWND w) override
    {
        return Both(&RenderBackend::Present, s, d, w);
    }
    void SetGammaRamp(const D3DGAMMARAMP& r) override { Both(&RenderBackend::SetGammaRamp, r); }
    void SetDialogBoxMode(bool e) override { Both(&RenderBackend::SetDialogBoxMode, e); }
    void SetCursorImage(UINT x, UINT y, UINT w, UINT h, const uint32_t* p) override
    {
        Both(&RenderBackend::SetCursorImage, x, y, w, h, p);
    }
    void ShowCursor(bool s) override { Both(&RenderBackend::ShowCursor, s); }
    void SetCursorPosition(int x, int y) override { Both(&RenderBackend::SetCursorPosition, x, y); }
    void EvictManagedResources() override { Both(&RenderBackend::EvictManagedResources); }
    void CreateBuffer(const BufferDesc& d) override { Both(&RenderBackend::CreateBuffer, d); }
    void UpdateBuffer(ResourceId id, UINT o, UINT s, const void* b) override
    {
        Both(&RenderBackend::UpdateBuffer, id, o, s, b);
    }
    void CreateImage(const ImageDesc& d) override { Both(&RenderBackend::CreateImage, d); }
    void UpdateImage(ImageRef i, const RECT& r, const void* b, UINT p) override
    {
        Both(&RenderBackend::UpdateImage, i, r, b, p);
    }
    // Goes round Both, so that the caller's buffer is filled by GL alone and the read-back leaves
    // no entry in the recorder.
    void ReadImage(ImageRef i, void* b, UINT p) override { gl_->ReadImage(i, b, p); }
    void DestroyResource(ResourceId id) override { Both(&RenderBackend::DestroyResource, id); }
    void Clear(DWORD c, const D3DRECT* r, DWORD f, D3DCOLOR color, float z, DWORD s) override
    {
        Both(&RenderBackend::Clear, c, r, f, color, z, s);
    }
    void StretchRect(ImageRef s, const RECT& sr, ImageRef d, const RECT& dr, D3DTEXTUREFILTERTYPE f) override
    {
        Both(&RenderBackend::StretchRect, s, sr, d, dr, f);
    }
    void SetRenderTargets(ImageRef c, ImageRef d) override { Both(&RenderBackend::SetRenderTargets, c, d); }
    void SetViewport(const D3DVIEWPORT9& v) override { Both(&RenderBackend::SetViewport, v); }
    void SetDepthState(const DepthKey& k) override { Both(&RenderBackend::SetDepthState, k); }
    void SetBlendState(const BlendKey& k) override { Both(&RenderBackend::SetBlendState, k); }
    void SetRasterState(const RasterKey& k) override { Both(&RenderBackend::SetRasterState, k); }
    void SetLightingState(const LightingKey& k) override { Both(&RenderBackend::SetLightingState, k); }
    void SetFogState(const FogKey& k) override { Both(&RenderBackend::SetFogState, k); }
    void SetTextureStage(UINT s, const TextureStageKey& k) override
    {
        Both(&RenderBackend::SetTextureStage, s, k);
    }
    void SetSampler(UINT s, const SamplerKey& k) override { Both(&RenderBackend::SetSampler, s, k); }
    void BindTexture(UINT s, ResourceId t) override { Both(&RenderBackend::BindTexture, s, t); }
    void SetTransform(D3DTRANSFORMSTATETYPE w, const D3DMATRIX& m) override
    {
        Both(&RenderBackend::SetTransform, w, m);
    }
    void SetLight(DWORD i, const D3DLIGHT9* l, bool e) override { Both(&RenderBackend::SetLight, i, l, e); }
    void SetMaterial(const D3DMATERIAL9& m) override { Both(&RenderBackend::SetMaterial, m); }
    void SetClipPlane(DWORD i, const float p[4]) override { Both(&RenderBackend::SetClipPlane, i, p); }
    void Draw(const DrawCall& c) override { Both(&RenderBackend::Draw, c); }

private:
    // Calls the same virtual method on the recorder and then on GL, and returns GL's result; the
    // recorder's own result is dropped. P comes from the method's signature and A from the
    // arguments, because one shared pack would fail to deduce where a parameter is a const
    // reference and the argument a plain lvalue. The arguments are passed on as lvalues, not
    // forwarded, since the second call still needs them. With a void method the return statement
    // is still valid.
    template <class R, class... P, class... A>
    R Both(R (RenderBackend::*method)(P...), A&&... args)
    {
        (record_.*method)(args...);
        return (gl_.get()->*method)(args...);
    }

    std::unique_ptr<RenderBackend> gl_;
    NullBackend& record_;
};

// Must stay in the order and size of the FVF set in DrawMixedFrame: position and normal take 24
// bytes, the colour 4 and one texture coordinate pair 8. The 36 bytes are passed as the stride.
struct LitTexturedVertex
{
    float x, y, z, nx, ny, nz;
    uint32_t color;
    float u, v;
};

// A frame touching every kind of state the device keys: lights, fog, stages, samplers, a render
// target and a stretch, screen-space and transformed draws.
void DrawMixedFrame(IDirect3DDevice9* device)
{
    D3DMATRIX projection = PerspectiveFov(1.2f, 1, 1, 100, true);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Zeroed first, since SetLight reads the whole structure. The same variable is then altered
    // into the point light, which keeps the diffuse colour.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0.2f, -0.3f, 1};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    light.Type = D3DLIGHT_POINT;
    light.Position = {0, 2, 3};
    // Direct3D divides a point light by a0 + a1*d + a2*d*d. The other two factors are zero here,
    // so this 1 keeps the divisor from being zero.
    light.Attenuation0 = 1;
    light.Range = 50;
    // Index 5 leaves a gap after light 0, so the frame also covers light indices that are not
    // consecutive.
    device->SetLight(5, &light);
    device->LightEnable(5, TRUE);
    D3DMATERIAL9 material{{1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 20};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);

    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 asks for the full chain of 8, 4, 2 and 1 texels, which gives the mip
    // filter set below levels to choose from.
    device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    // The product stays inside the low 24 bits, so alpha remains 0xFF: the last texel, i = 63,
    // gives 0xBE3CB9.
    for (int i = 0; i < 64; ++i)
        static_cast<uint32_t*>(locked.pBits)[i] = 0xFF000000u | uint32_t(i * 0x030507);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);

    // Corners in strip order, facing the viewer along -z. The coordinates run to 2, past the
    // texture's edge, so that the addressing mode matters.
    const LitTexturedVertex mesh[4] = {{-2, 2, 6, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                       {2, 2, 6, 0, 0, -1, 0xFFFF8080, 2, 0},
                                       {-2, -2, 6, 0, 0, -1, 0xFF80FF80, 0, 2},
                                       {2, -2, 6, 0, 0, -1, 0xFF8080FF, 2, 2}};
    // The cache test below compares its pixels against this same colour, 0xFF203040, so the two
    // must change together.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1, 0);
    device->BeginScene();
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mesh, sizeof(LitTexturedVertex));
    // Nothing from here on is set back at the end of the frame, apart from texture 0 and the
    // render target. A second call on the same device therefore draws its mesh with blending and
    // stage 1 on and depth off, unlike the first.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80302010);
    DrawScreenQuad(device, 8, 8, 40, 30, 0x80FFFFFF);
    device->EndScene();

    IDirect3DTexture9* targetTexture = nullptr;
    device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &targetTexture,
                          nullptr);
    IDirect3DSurface9 *target = nullptr, *back = nullptr;
    targetTexture->GetSurfaceLevel(0, &target);
    // GetSurfaceLevel and GetRenderTarget each hand out a reference, which is why both surfaces
    // are released below.
    device->GetRenderTarget(0, &back);
    device->SetRenderTarget(0, target);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
    device->BeginScene();
    DrawScreenQuad(device, 0, 0, 16, 16, 0xFFFF0000);
    device->EndScene();
    // The back buffer has to be the target again before the function returns, or a second frame
    // would start by drawing into the small texture.
    device->SetRenderTarget(0, back);
    device->StretchRect(target, nullptr, back, nullptr, D3DTEXF_LINEAR);
    // A bound texture is held by the device, so it is unbound before the local reference goes.
    device->SetTexture(0, nullptr);
    target->Release();
    back->Release();
    targetTexture->Release();
    texture->Release();
}
} // namespace

// Runs one frame on a device with a plain null backend and one on a device whose GL backend is
// wrapped in the tee, then compares the two recordings. A difference means that the device took
// another path because of the backend below it.
TEST(GlStateKeys, TheGlBackendReceivesWhatTheNullBackendReceives)
{
    NullDevice null(WindowedParams(64, 64));
    ASSERT_EQ(null.created, D3D_OK);
    // Declared before the scene, so that it is destroyed after the tee that refers to it.
    NullBackend record;
    GlScene scene(64, 64,
                  [&record](std::unique_ptr<RenderBackend> gl)
                  { return std::make_unique<TeeBackend>(std::move(gl), record); });
    ORV_REQUIRE_GL(scene);

    DrawMixedFrame(null.device);
    DrawMixedFrame(scene.device);
    // Two empty logs would compare equal, so an empty one ends the test here.
    ASSERT_FALSE(null.backend->stateCalls.empty());
    // The state calls are compared in full, the draws and clears by their number.
    EXPECT_EQ(record.stateCalls, null.backend->stateCalls);
    EXPECT_EQ(record.draws.size(), null.backend->draws.size());
    EXPECT_EQ(record.clears.size(), null.backend->clears.size());
    // Comparing the final state field by field makes a failure name the key that differs.
    const NullBackend::CurrentState &a = record.state, &b = null.backend->state;
    EXPECT_EQ(a.depthKey, b.depthKey);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.raster, b.raster);
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.fog, b.fog);
    EXPECT_EQ(a.stages, b.stages);
    EXPECT_EQ(a.samplers, b.samplers);
    EXPECT_EQ(a.textures, b.textures);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.depth, b.depth);
}

TEST(GlStateKeys, BypassingTheStateCacheChangesNoPixel)
{
    std::vector<uint32_t> cached, uncached;
    for (bool bypass : {false, true})
    {
        // The variable is set just while the scene is constructed and removed straight after, so
        // neither the next scene nor a later test inherits it.
        if (bypass) setenv("ORV_GL_NO_CACHE", "1", 1);
        GlScene scene;
        unsetenv("ORV_GL_NO_CACHE");
        ORV_REQUIRE_GL(scene);
        // Twice, so that the second frame runs on what the first left in the cache.
        DrawMixedFrame(scene.device);
        DrawMixedFrame(scene.device);
        (bypass ? uncached : cached) = scene.ReadBack();
    }
    // Equality alone would also hold for two blank images, hence the count at the end. It fails if
    // all pixels have the clear colour, and also if the read-back is empty, since 0 equals 0.
    ASSERT_EQ(cached.size(), uncached.size());
    EXPECT_TRUE(cached == uncached);
    // The frame drew something other than its clear colour.
    EXPECT_NE(std::count(cached.begin(), cached.end(), 0xFF203040u), std::ptrdiff_t(cached.size()));
}
