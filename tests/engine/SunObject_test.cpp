// The sun's flare: where its elements go and how bright, when the ground hides it, and the weather
// streaks, on the null device.
#include "SceneFixture.h"

#include "engine/ConditionEffectSet.h"
#include "engine/LensFlare.h"
#include "engine/SceneEffect.h"
#include "engine/SunObject.h"
#include "engine/WeatherStreaks.h"

namespace
{
class SunFlare : public SceneFixture
{
protected:
    // The light shines towards the camera: the sun stands straight ahead.
    SunFlare()
    {
        scene.m_Lights[0].Direction = {0.0f, 0.0f, -1.0f};
        view.record.vPos = {1280.0f, 100.0f, 1380.0f}; // on the line to the sun: the same screen point
        view.record.nScreenX = 400;
        view.record.nScreenY = 300;
    }
    int Draws(D3DPRIMITIVETYPE type)
    {
        int n = 0;
        for (const auto& draw : device.backend->draws) n += draw.call.type == type;
        return n;
    }
    // The intensities of the effects of the set's running groups.
    static std::vector<int32_t> Intensities(const CConditionEffectSet& set)
    {
        std::vector<int32_t> values;
        for (uint64_t key : set.GetActiveKeys())
            for (const auto& entry : set.GetGroup(key)->GetEntries()) values.push_back(entry->m_nIntensity);
        return values;
    }
    static D3DXVECTOR3 GroupPlace(const CConditionEffectSet& set, uint64_t key)
    {
        const D3DXMATRIX& world = set.GetGroup(key)->m_mWorld;
        return {world._41, world._42, world._43};
    }
};

TEST_F(SunFlare, AFlareAheadIsFullyBrightAndDrawnUnlessTheGroundHidesIt)
{
    CSunObject sun;
    sun.m_pEffectSet = std::make_unique<CConditionEffectSet>();
    const std::vector<uint8_t> set = world_effects::WorldSet("01100047");
    ASSERT_TRUE(sun.m_pEffectSet->LoadFromData(set.data(), set.size()));
    sun.m_pEffectSet->SetCondition(10);
    sun.Tick();
    EXPECT_EQ(sun.m_nScreenX, 400);
    EXPECT_EQ(sun.m_nScreenY, 300);
    EXPECT_FLOAT_EQ(sun.m_fIntensity, 100.0f);
    EXPECT_FLOAT_EQ(sun.m_fBrightness, 0.5f);
    EXPECT_EQ(Intensities(*sun.m_pEffectSet), std::vector<int32_t>(2, 100));
    // The sun's effects stand where the last tick left the sun (at first where it was made, 300
    // against the light from the craft); the glow group 7900 against the light from this eye.
    EXPECT_EQ(GroupPlace(*sun.m_pEffectSet, 2), D3DXVECTOR3(1280.0f, 100.0f, 1680.0f));
    EXPECT_EQ(GroupPlace(*sun.m_pEffectSet, 8), D3DXVECTOR3(1280.0f, 100.0f, 9180.0f));
    // Every element sits 80 from the eye.
    for (const D3DXVECTOR3& element : sun.m_vElements)
    {
        const D3DXVECTOR3 fromEye = element - D3DXVECTOR3(1280.0f, 100.0f, 1280.0f);
        EXPECT_NEAR(D3DXVec3Length(&fromEye), 80.0f, 0.01f);
    }

    device.backend->draws.clear();
    LoadMap({});
    sun.RenderFlare();
    EXPECT_EQ(Draws(D3DPT_TRIANGLESTRIP), 10);

    // A ridge across the line to the sun.
    LoadMap({}, [](float, float z) { return z > 1400.0f && z < 1500.0f ? 1000.0f : 0.0f; });
    device.backend->draws.clear();
    sun.RenderFlare();
    EXPECT_EQ(Draws(D3DPT_TRIANGLESTRIP), 0);
    scene.m_pTerrain.reset();

    // Behind the camera: no intensity, and the flare keeps its last elements but is not drawn.
    const D3DXVECTOR3 first = sun.m_vElements[0];
    scene.m_Lights[0].Direction = {0.0f, 0.0f, 1.0f};
    sun.Tick();
    EXPECT_EQ(sun.m_fIntensity, 0.0f);
    EXPECT_EQ(Intensities(*sun.m_pEffectSet), std::vector<int32_t>(2, 0));
    EXPECT_EQ(GroupPlace(*sun.m_pEffectSet, 2), D3DXVECTOR3(1280.0f, 100.0f, 9180.0f));
    EXPECT_EQ(GroupPlace(*sun.m_pEffectSet, 8), D3DXVECTOR3(1280.0f, 100.0f, 1280.0f - 7900.0f));
    EXPECT_EQ(sun.m_vElements[0], first);
    device.backend->draws.clear();
    sun.RenderFlare();
    EXPECT_TRUE(device.backend->draws.empty());

    // Ahead again: the brightness follows the screen point the craft kept, half the way (250) from
    // the sun to a screen corner, not the sun's own point where the craft would project now.
    scene.m_Lights[0].Direction = {0.0f, 0.0f, -1.0f};
    view.record.nScreenY = 50;
    sun.Tick();
    EXPECT_FLOAT_EQ(sun.m_fBrightness, 0.25f);
}

TEST_F(SunFlare, EachWeatherObjectGetsOneStreak)
{
    scene.m_pWeatherObjects = std::make_unique<CSceneNode>();
    for (int i = 0; i < 3; ++i)
        scene.m_pWeatherObjects->AddChild(new CSceneEffect(1280.0f, 200.0f, 1300.0f + i, 300.0f, 0.0f, -1.0f, 0.0f));
    CWeatherStreaks streaks;
    ASSERT_EQ(streaks.RestoreDeviceObjects(), S_OK);
    device.backend->draws.clear();
    streaks.Render();
    EXPECT_EQ(Draws(D3DPT_LINELIST), 3);
}
} // namespace
