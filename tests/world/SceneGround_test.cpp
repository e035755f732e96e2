// The order and states in which the world pass draws the ground, the map objects and the water
// of a map with the special-map flag, as the null device records them.
#include "WorldSceneFixture.h"

#include "engine/TerrainQuadTree.h"
#include "platform/d3d/NullBackend.h"

#include <string>
#include <vector>

namespace
{
using orv::NullBackend;

using SceneGround = WorldSceneFixture;

float Flat(float, float)
{
    return 0.0f;
}
} // namespace

TEST_F(SceneGround, TheSceneDrawsTheGroundThenItsObjectsThenTheWater)
{
    WriteMap(kTiles, Flat, [](int, int) { return true; });
    CTerrainMap& terrain = LoadWritten(kTiles, 5.0f);
    ASSERT_EQ(scene.RestoreDeviceObjects(), S_OK); // the bump texture
    scene.m_VisibleObjects = {Make(Solid(2), 1280, 50, 1280)};
    LookFrom({1280, 1500, 1280}, {0, -1, 0}, D3DX_PI / 2.0f, 20000.0f);
    scene.m_fViewRange = 2500.0f;
    terrain.m_pQuadTree->Tick();
    device.backend->ClearRecords();
    terrain.Render();
    scene.Render();
    // Each run of draws named by what it draws: the ground's pieces of 4225 vertices, the water's
    // quads of two texture pairs, the box in between.
    std::vector<std::string> passes;
    for (const NullBackend::DrawRecord& draw : device.backend->draws)
    {
        const std::string pass = draw.call.numVertices == 4225 ? "ground" : draw.call.fvf == 0x212 ? "water" : "object";
        if (passes.empty() || passes.back() != pass) passes.push_back(pass);
    }
    EXPECT_EQ(passes, (std::vector<std::string>{"ground", "object", "water"}));
    const NullBackend::DrawRecord& water = device.backend->draws.back();
    EXPECT_EQ(water.call.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(water.call.primitiveCount, 2u);
    EXPECT_EQ(water.call.stride, 40u);
    const NullBackend::CurrentState& state = device.backend->state;
    EXPECT_EQ(state.stages[0].colorOp, D3DTOP_BUMPENVMAP);
    EXPECT_EQ(state.stages[0].texCoordIndex, 1u);
    EXPECT_EQ(state.stages[0].bumpEnvMat[0], 0.0625f);
    EXPECT_EQ(state.stages[0].bumpEnvMat[3], 0.0625f);
    EXPECT_EQ(state.stages[1].colorOp, D3DTOP_SELECTARG1);
    EXPECT_EQ(state.stages[1].transformFlags, D3DTTFF_COUNT2);
    EXPECT_EQ(state.blend.srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(water.textures[0] != 0 && water.textures[1] != 0, true);
    scene.m_VisibleObjects.clear();
}
