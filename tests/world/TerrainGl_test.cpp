// The ground and the water drawn on the GL backend: a ridged shore on the left half of a 64-tile
// map, a basin below the water level on the right, seen from above.
#include "WorldSceneFixture.h"

#include "engine/TerrainQuadTree.h"
#include "support/GlScene.h"

#include <algorithm>

namespace
{
using orv::test::GlScene;

class TerrainPixels : public WorldSceneFixture
{
};

// The shore rises and falls across z; the basin lies at -100.
float Shore(float x, float z)
{
    return x < 1280.0f ? 150.0f + 100.0f * std::sin(z / 250.0f) : -100.0f;
}

int Red(uint32_t c)
{
    return (c >> 16) & 0xFF;
}
int Green(uint32_t c)
{
    return (c >> 8) & 0xFF;
}
int Blue(uint32_t c)
{
    return c & 0xFF;
}
} // namespace

TEST_F(TerrainPixels, GroundWithReliefAndWaterOverTheBasin)
{
    GlScene gl(64, 64);
    ORV_REQUIRE_GL(gl);
    app.SetDevice(gl.device);
    WriteMap(kTiles, Shore, [](int x, int) { return x >= 32; });
    scene.m_pTerrain = std::make_unique<CTerrainMap>(MakeMapListRecord(kMap, kTiles, kTiles, 0.0f));
    ASSERT_EQ(scene.m_pTerrain->InitDeviceObjects(), S_OK);
    ASSERT_EQ(scene.m_pTerrain->RestoreDeviceObjects(), S_OK);
    ASSERT_EQ(scene.RestoreDeviceObjects(), S_OK);

    IDirect3DDevice9* device = gl.device;
    scene.m_fViewRange = 20000.0f;
    // Seen from 1300 above the middle, +x to the right and +z up the picture.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(1280, 1300, 1280), at(1280, 0, 1280), up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2.0f, 1.0f, 10.0f, 20000.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    camera.m_D3DCamera.SetViewParams(eye, at, up);
    scene.m_pFrustum->Build(device, 0.0f);
    // The sun shines along +z and down: slopes that rise with z face it.
    D3DLIGHT9& sun = scene.m_Lights[0];
    sun.Diffuse = {1, 1, 1, 1};
    sun.Ambient = {0.2f, 0.2f, 0.2f, 1};
    sun.Direction = {0, -0.70710678f, 0.70710678f};
    D3DMATERIAL9 material{};
    material.Diffuse = material.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&material);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
    device->BeginScene();
    scene.m_pTerrain->m_pQuadTree->Tick();
    scene.m_pTerrain->Render();
    scene.Render();
    device->EndScene();

    const uint32_t land = gl.PixelAt(16, 32), water = gl.PixelAt(48, 32);
    EXPECT_GT(Green(land), Blue(land)) << std::hex << land;
    EXPECT_GT(Green(land), 40) << std::hex << land;
    EXPECT_GT(Blue(water), Green(water)) << std::hex << water;
    EXPECT_GT(Blue(water), Red(water)) << std::hex << water;
    // Down the shore the slopes turn toward the sun and away: the relief shows in the light.
    int darkest = 255, brightest = 0;
    for (int y = 4; y < 60; ++y)
    {
        darkest = std::min(darkest, Green(gl.PixelAt(16, y)));
        brightest = std::max(brightest, Green(gl.PixelAt(16, y)));
    }
    EXPECT_GT(brightest - darkest, 25) << darkest << " .. " << brightest;
    // The scene's textures and buffers go before the GL device.
    scene.m_pTerrain.reset();
    scene.InvalidateDeviceObjects();
}
