// A frame of a few thousand textured, lit triangles in a few hundred draw calls through the
// device on the GL backend (Mesa's software rasteriser offscreen): frames per second, and the time
// per frame spent in our layer (device front, keys, backend, state cache) against the time inside
// GL's draw, clear, upload and present calls, which is the floor any layer pays.

#include "platform/GlDevice.h"
#include "support/GlScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>

using namespace orv;
using namespace orv::test;

namespace
{
// BenchScene builds its geometry, textures and fixed state once; Frame then repeats the same 300
// draws of 12 triangles, 3600 in all, changing the world matrix and texture before each.
// BM_GlFrame sets the environment before creating the scene, draws one untimed frame, resets the
// backend's counters and only then starts measuring. After the loop it subtracts the seconds the
// backend spent in GL from the wall time of the frames, which leaves the layer's own cost.
constexpr int kDraws = 300;
constexpr int kTrianglesPerDraw = 12;
constexpr int kTextures = 4;

// Field order and size must agree with the 0x112 vertex format given to CreateVertexBuffer and
// SetFVF; sizeof is also the stream's stride.
struct Vertex
{
    float x, y, z, nx, ny, nz, u, v;
};

// Holds the buffers and textures it creates and releases them in its destructor. That body runs
// before scene_ is destroyed, so they go first. If there is no device, the constructor returns
// early and the pointers stay null, which the destructor checks.
class BenchScene
{
public:
    BenchScene() : scene_(256, 256)
    {
        if (!scene_.device) return;
        IDirect3DDevice9* device = scene_.device;
        // A fan of triangles around the origin, facing the camera.
        std::vector<Vertex> vertices;
        // Inclusive bound: 12 triangles need 13 rim vertices, the last repeating the first one's
        // position, so no index has to wrap round. The centre is added after them as vertex 13.
        for (int i = 0; i <= kTrianglesPerDraw; ++i)
        {
            const float a = float(i) * 6.2831853f / kTrianglesPerDraw;
            vertices.push_back({std::cos(a), std::sin(a), 0, 0, 0, -1, std::cos(a), std::sin(a)});
        }
        vertices.push_back({0, 0, 0, 0, 0, -1, 0.5f, 0.5f});
        std::vector<uint16_t> indices;
        // Centre, next rim vertex, current one: the first triangle is 13, 1, 0. That order is
        // clockwise as the camera sees it, and swapping the last two would get the fan culled.
        for (int i = 0; i < kTrianglesPerDraw; ++i)
            indices.insert(indices.end(), {uint16_t(kTrianglesPerDraw + 1), uint16_t(i + 1), uint16_t(i)});
        device->CreateVertexBuffer(UINT(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY, 0x112,
                                   D3DPOOL_MANAGED, &vb_, nullptr);
        void* bytes = nullptr;
        vb_->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
        vb_->Unlock();
        device->CreateIndexBuffer(UINT(indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                  D3DPOOL_MANAGED, &ib_, nullptr);
        ib_->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, indices.data(), indices.size() * 2);
        ib_->Unlock();
        for (int t = 0; t < kTextures; ++t)
        {
            device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[t], nullptr);
            D3DLOCKED_RECT locked{};
            textures_[t]->LockRect(0, &locked, nullptr, 0);
            // Multiplying by a large odd constant, wrapping at 32 bits, scatters neighbouring
            // texels, and the shift by 8 * t makes the four textures differ. The top byte is
            // forced to 0xFF so that they are opaque.
            for (int i = 0; i < 64 * 64; ++i)
                static_cast<uint32_t*>(locked.pBits)[i] =
                    0xFF000000u | uint32_t((i * 2654435761u) >> (8 * t));
            textures_[t]->UnlockRect(0);
        }
        const D3DMATRIX projection = PerspectiveFov(1.2f, 1, 1, 200, true);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 0.9f, 0.8f, 1};
        light.Direction = {0.3f, -0.2f, 1};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material{{1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
        device->SetMaterial(&material);
        device->SetRenderState(D3DRS_AMBIENT, 0xFF303030);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    ~BenchScene()
    {
        for (auto* t : textures_)
            if (t) t->Release();
        if (ib_) ib_->Release();
        if (vb_) vb_->Release();
    }

    // Must be true before Backend or Frame is called, as both use the scene's pointers without
    // checking them.
    bool Ready() const { return scene_.device != nullptr; }
    RenderBackend& Backend() { return *scene_.backend; }

    void Frame()
    {
        IDirect3DDevice9* device = scene_.device;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1, 0);
        device->BeginScene();
        device->SetFVF(0x112);
        device->SetStreamSource(0, vb_, 0, sizeof(Vertex));
        device->SetIndices(ib_);
        for (int i = 0; i < kDraws; ++i)
        {
            // Places the fans on a grid of 20 columns by 15 rows centred on the view: draw 0 lands
            // at (-9.5, -7) and draw 299 at (9.5, 7). At depth 20 the view reaches about 13.7 each
            // way, so all of them are on screen.
            const float x = float(i % 20) - 9.5f, y = float(i / 20) - 7.0f;
            const D3DMATRIX world = {{{0.6f, 0, 0, 0, 0, 0.6f, 0, 0, 0, 0, 1, 0, x, y, 20, 1}}};
            device->SetTransform(D3DTS_WORLD, &world);
            device->SetTexture(0, textures_[i % kTextures]);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kTrianglesPerDraw + 2, 0,
                                         kTrianglesPerDraw);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    GlScene scene_;
    IDirect3DVertexBuffer9* vb_ = nullptr;
    IDirect3DIndexBuffer9* ib_ = nullptr;
    IDirect3DTexture9* textures_[kTextures] = {};
};
} // namespace

static void BM_GlFrame(benchmark::State& state)
{
    // The final 0 keeps a video driver already chosen in the environment, while the timing switch
    // below overwrites any earlier value.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ORV_GL_TIMING", "1", 1); // each present waits for GL, so GL's time lands in its frame
    BenchScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no OpenGL context on the offscreen window");
        return;
    }
    scene.Frame(); // first use of every texture and buffer
    // Drops the first frame's share, so the GL seconds and the wall time measured below cover the
    // same frames.
    ResetGlBackendTiming(scene.Backend());
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const GlBackendTiming timing = GetGlBackendTiming(scene.Backend());
    const double frames = double(state.iterations());
    state.counters["fps"] = frames / seconds;
    // For example, 100 frames in 2 s with 1.5 s inside GL give 50 fps, 5 ms a frame for the layer
    // and 15 ms for GL.
    state.counters["layer_ms"] = (seconds - timing.glSeconds) * 1000 / frames;
    state.counters["gl_ms"] = timing.glSeconds * 1000 / frames;
    state.counters["draws"] = double(timing.draws) / frames;
    state.SetItemsProcessed(state.iterations() * kDraws * kTrianglesPerDraw);
    unsetenv("ORV_GL_TIMING");
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond);
