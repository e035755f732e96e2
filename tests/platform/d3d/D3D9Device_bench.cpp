// A frame's worth of state and draw calls on the null device: what the front costs, and that a
// redundant state change costs the backend nothing.

#include "support/NullDevice.h"

#include <benchmark/benchmark.h>

using namespace orv;
using namespace orv::test;

namespace
{
// Together with the 50 effect strips this makes 250 draws per frame, the item count BM_GameFrame
// reports.
constexpr int kObjects = 200;

struct Scene
{
    NullDevice d;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DTexture9* textures[4] = {};

    Scene()
    {
        // 0x112 is position, normal and one texture coordinate pair: 12 + 12 + 8 = 32 bytes, so
        // this holds 1024 vertices.
        d.device->CreateVertexBuffer(32 * 1024, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &vb, nullptr);
        // 3072 indices of 2 bytes. The draws below use 1000 triangles, 3000 indices, and so stay
        // inside.
        d.device->CreateIndexBuffer(2 * 3072, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib,
                                    nullptr);
        // The loop variable is a reference to the array's pointer, so CreateTexture fills the
        // array itself. Zero levels asks for the full mip chain.
        for (auto*& t : textures)
            d.device->CreateTexture(64, 64, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t, nullptr);
    }
    // The member d is destroyed only after this body has run, so the device still exists while its
    // resources are released.
    ~Scene()
    {
        for (auto* t : textures) t->Release();
        ib->Release();
        vb->Release();
    }

    // Terrain, models with their own world matrix and texture, then translucent effects, then the
    // interface: the shape of one game frame.
    void Frame()
    {
        IDirect3DDevice9* dev = d.device;
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        dev->BeginScene();
        dev->SetRenderState(D3DRS_ZENABLE, TRUE);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        dev->SetFVF(0x112);
        dev->SetStreamSource(0, vb, 0, 32);
        dev->SetIndices(ib);
        for (int i = 0; i < kObjects; ++i)
        {
            // The last row is the translation: object 10 stands at (10, 0, 3).
            D3DMATRIX world = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(i), 0, float(i % 7), 1}}};
            dev->SetTransform(D3DTS_WORLD, &world);
            // Neighbouring objects always differ in texture, so this is a real change before every
            // draw. The cull mode changes around every fifth object, and the stage state below
            // repeats one value.
            dev->SetTexture(0, textures[i % 4]);
            dev->SetRenderState(D3DRS_CULLMODE, i % 5 == 0 ? D3DCULL_NONE : D3DCULL_CCW);
            dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 1024, 0, 1000);
        }
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        // Each strip is two triangles over four vertices, so the starts run 0, 4, up to 196.
        for (int i = 0; i < 50; ++i) dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, i * 4, 2);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Depth writes have to come back on here, as the start of the next frame does not set them
        // and its models would be drawn without them.
        dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
        // The null backend records what it receives, so without this the records would grow with
        // every iteration.
        d.backend->ClearRecords();
    }
};
} // namespace

static void BM_GameFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * (kObjects + 50));
}
BENCHMARK(BM_GameFrame);

// The same render state set over and over between draws: the backend must see no state call.
static void BM_RedundantStateChange(benchmark::State& state)
{
    Scene scene;
    IDirect3DDevice9* dev = scene.d.device;
    dev->SetFVF(0x112);
    dev->SetStreamSource(0, scene.vb, 0, 32);
    // This draw pushes the device's initial state to the backend. Its records are dropped next, so
    // the loop counts only what the repeated settings cause.
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    scene.d.backend->ClearRecords();
    size_t backendStateCalls = 0;
    for (auto _ : state)
    {
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); // changed and changed back
        // The cull mode ends where it began, so the device must compare values when it draws and
        // not merely note that a setter was called.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        dev->SetTexture(0, nullptr);
        dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
        // Added up before the records are cleared, so a state call in any single iteration shows
        // in the total.
        backendStateCalls += scene.d.backend->stateCalls.size();
        scene.d.backend->ClearRecords();
    }
    state.counters["backend_state_calls"] = double(backendStateCalls);
    if (backendStateCalls > 0) state.SkipWithError("a redundant state change reached the backend");
}
BENCHMARK(BM_RedundantStateChange);
