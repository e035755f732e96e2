// The map scene's lights, day cycle and weather fog as the null device receives them.
#include "LightingFixture.h"

#include "engine/GlowEffect.h"
#include "engine/SceneEffect.h"
#include "platform/d3d/NullBackend.h"
#include "support/FakeWindows.h"

#include <string>

namespace
{
using namespace lighting;

using SceneLighting = LightingFixtureOf<CMapScene>;

// Runs SetupLight twice on one scene, first without a terrain and then with one, because the sun's
// colours depend on it: diffuse green is 1.0 without and 0.6 with, ambient blue 0.5 and 0.4. The
// other three lights must come out the same in both passes.
TEST_F(SceneLighting, SetupGivesTheFourLightsTheirColoursAndLeavesTheirSwitches)
{
    // Both passes read light 2 back as off, which shows that SetupLight fills in a light without
    // touching its switch.
    device.device->LightEnable(2, FALSE);
    for (bool withTerrain : {false, true})
    {
        SCOPED_TRACE(withTerrain);
        // The terrain stays in the scene once it is moved there, so the pass without one has to
        // come first.
        if (withTerrain) scene.m_pTerrain = std::move(terrain);
        // Switched off before each pass, so the TRUE read further down can only come from
        // SetupLight.
        device.device->SetRenderState(D3DRS_LIGHTING, FALSE);
        scene.SetupLight();
        const D3DLIGHT9 sun = DeviceLight(0), craft = DeviceLight(1), side = DeviceLight(2), top = DeviceLight(3);
        EXPECT_EQ(sun.Type, uint32_t(D3DLIGHT_DIRECTIONAL));
        EXPECT_FLOAT_EQ(sun.Diffuse.g, withTerrain ? 0.6f : 1.0f);
        EXPECT_FLOAT_EQ(sun.Ambient.b, withTerrain ? 0.4f : 0.5f);
        EXPECT_FLOAT_EQ(sun.Direction.y, -0.1f);
        EXPECT_EQ(craft.Type, uint32_t(D3DLIGHT_SPOT));
        EXPECT_FLOAT_EQ(craft.Diffuse.r, 0.9f);
        EXPECT_FLOAT_EQ(craft.Theta, 0.5f);
        EXPECT_FLOAT_EQ(craft.Phi, 1.0f);
        EXPECT_FLOAT_EQ(craft.Direction.y, 1.0f);
        EXPECT_FLOAT_EQ(side.Ambient.r, 1.0f);
        EXPECT_FLOAT_EQ(side.Direction.x, -1.0f);
        EXPECT_FLOAT_EQ(top.Diffuse.g, 180.0f / 255.0f);
        EXPECT_FLOAT_EQ(top.Ambient.b, 25.0f / 255.0f);
        EXPECT_FLOAT_EQ(top.Direction.y, -1.0f);
        EXPECT_EQ(State(D3DRS_LIGHTING), TRUE);
        // Starts as TRUE, so a query that wrote nothing would fail the check instead of passing
        // it.
        BOOL on = TRUE;
        device.device->GetLightEnable(2, &on);
        EXPECT_FALSE(on);
    }
}

// The table walks through dusk (0 to 600), night (to 3600), dawn (to 4200) and day. Diffuse red
// follows the daylight as 0.2 + 0.6 * daylight, so 0.5 gives 0.5 and full day gives 0.8.
TEST_F(SceneLighting, TheDayBlendsLightAndFogThroughDuskNightAndDawn)
{
    scene.m_pTerrain = std::move(terrain);
    struct CASE
    {
        uint32_t t;
        float daylight, diffuseR;
        // The row at 3899 lies just under half daylight, and each colour channel is one lower than
        // in the half-way rows.
        D3DCOLOR fog;
        // Does not follow the daylight value: at 300 and at 3900 the daylight is 0.5, but the flag
        // is 1 in dusk and turns 0 only in the middle of dawn.
        int night;
        // Changes at the start of dawn, 300 before the night flag, so the rows 3600 and 3899 pair
        // night 1 with 1.0.
        float specular;
    } cases[] = {
        {0, 1.0f, 0.8f, kDayFog, 1, 0.4f},       // dusk starts
        {300, 0.5f, 0.5f, 0x00586878, 1, 0.4f},  // half-way
        {600, 0.0f, 0.2f, kNightFog, 1, 0.4f},   // night
        {3599, 0.0f, 0.2f, kNightFog, 1, 0.4f},
        {3600, 0.0f, 0.2f, kNightFog, 1, 1.0f},  // dawn starts
        {3899, 0.4983f, 0.499f, 0x00576777, 1, 1.0f},
        {3900, 0.5f, 0.5f, 0x00586878, 0, 1.0f},
        {4200, 1.0f, 0.8f, kDayFog, 0, 1.0f},    // day
        {14399 + 14400, 1.0f, 0.8f, kDayFog, 0, 1.0f},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.t);
        DayAt(c.t);
        // The table rounds its values, 299 / 600 to 0.4983 for example, hence the tolerance.
        EXPECT_NEAR(scene.m_fDaylight, c.daylight, 0.002f);
        EXPECT_EQ(scene.m_bNight, c.night);
        EXPECT_EQ(scene.m_dwFogColor, c.fog);
        const D3DLIGHT9 sun = DeviceLight(0);
        EXPECT_NEAR(sun.Diffuse.r, c.diffuseR, 0.002f);
        EXPECT_FLOAT_EQ(sun.Specular.g, c.specular);
        // The sun shines along the map's direction of the half it is in.
        EXPECT_FLOAT_EQ(sun.Direction.x, c.night ? 0.0f : 0.6f);
        EXPECT_FLOAT_EQ(sun.Direction.z, c.night ? 1.0f : 0.0f);
    }

    // The brightness option lifts the ambient colour, never above 1.
    option.nBrightness = 5;
    // Red reaches the cap and cannot show the size of the lift; blue stays below it at 0.65 and
    // can.
    DayAt(5000);
    EXPECT_FLOAT_EQ(DeviceLight(0).Ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(DeviceLight(0).Ambient.b, 0.65f);

    // A running lesson keeps the day.
    CFakeWindows windows;
    SetFaceAnswer("ITutorial::IsRunning", true);
    // 1000 is deep night in the table above, so the day values below can only come from the
    // running lesson.
    DayAt(1000);
    EXPECT_EQ(scene.m_bNight, 0);
    EXPECT_EQ(scene.m_fDaylight, 1.0f);
    EXPECT_EQ(scene.m_dwFogColor, kDayFog);
}

TEST_F(SceneLighting, TheGlowOverlayDimsTheFogByAFifthAtMost)
{
    CGlowEffect* glow = app.GetGlowEffect();
    ASSERT_NE(glow, nullptr);
    // 0 and 255 are the ends of the byte that holds the threshold, so these two rows bound the
    // dimming.
    for (auto [threshold, fog] : {std::pair<uint8_t, D3DCOLOR>{0, kDayFog}, {255, 0x00808C99}})
    {
        // Set before DayAt, which works out the fog colour anew.
        glow->m_nOverlayThreshold = threshold;
        DayAt(5000);
        EXPECT_EQ(scene.m_dwFogColor, fog) << int(threshold);
    }
}

TEST_F(SceneLighting, TheFogMovesToTheWeathersRangeInFiveSecondsAndSetsTheDevice)
{
    scene.m_nWeather = 1;
    FogStep(5.0f);
    EXPECT_EQ(scene.m_fFogStart, 1000.0f);
    EXPECT_EQ(scene.m_fViewRange, 3000.0f);
    EXPECT_EQ(State(D3DRS_FOGENABLE), TRUE);
    EXPECT_EQ(State(D3DRS_FOGTABLEMODE), DWORD(D3DFOG_NONE));
    EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), DWORD(D3DFOG_LINEAR));
    EXPECT_EQ(State(D3DRS_RANGEFOGENABLE), TRUE);
    // The device keeps this state as a DWORD with the bits of a float, so it is turned back before
    // comparing.
    EXPECT_EQ(FloatOf(State(D3DRS_FOGEND)), 3000.0f);

    // Rain: half-way after 2.5 seconds, there after 5.
    scene.m_nWeather = 2;
    // No time passes here, so the 2.5 seconds that follow are exactly half the move: (1000 + 100)
    // / 2 = 550 and (3000 + 400) / 2 = 1700.
    FogStep(0.0f);
    FogStep(2.5f);
    EXPECT_FLOAT_EQ(scene.m_fFogStart, 550.0f);
    EXPECT_FLOAT_EQ(scene.m_fViewRange, 1700.0f);
    EXPECT_FLOAT_EQ(FloatOf(State(D3DRS_FOGSTART)), 550.0f);
    FogStep(2.5f);
    EXPECT_EQ(scene.m_fFogStart, 100.0f);
    EXPECT_EQ(scene.m_fViewRange, 400.0f);

    // Thick fog never starts behind the eye.
    scene.m_nWeather = 16;
    for (int i = 0; i < 3; ++i) FogStep(5.0f);
    EXPECT_EQ(scene.m_fFogStart, 0.0f);
    EXPECT_EQ(scene.m_fViewRange, 200.0f);

    // Some maps keep their own fog whatever the weather.
    view.record.nMapIndex = kFixedMap;
    // A tenth of a second is far too short for a five-second move, so the map's own range has to
    // be set at once.
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fFogStart, 1600.0f);
    EXPECT_EQ(scene.m_fViewRange, 2400.0f);

    // The city's weather closes the fog in and stops driving it.
    view.record.nMapIndex = kLitMap;
    scene.m_nWeather = 0;
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fFogStart, 50.0f);
    EXPECT_EQ(scene.m_fViewRange, 640.0f);
    EXPECT_EQ(scene.m_bFogTransition, 0);
    // A marker value: a scene still driving the fog would overwrite it in the next step.
    scene.m_fViewRange = 999.0f;
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fViewRange, 999.0f);
}

TEST_F(SceneLighting, RainFallsAheadOfTheCameraTenTimesASecond)
{
    // Starts with an empty list, so the counts below are the drops spawned by these steps alone.
    scene.m_pWeatherObjects = std::make_unique<CSceneNode>();
    auto count = [](const CSceneNode& list)
    {
        int n = 0;
        for (const CSceneNode* node = list.m_pChild; node; node = node->m_pNext) ++n;
        return n;
    };
    scene.m_nWeather = 2;
    FogStep(0.05f);
    EXPECT_EQ(count(*scene.m_pWeatherObjects), 10);
    FogStep(0.05f); // the next spawn is 0.1 s away
    EXPECT_EQ(count(*scene.m_pWeatherObjects), 10);
    // 0.05 + 0.06 = 0.11 seconds since the first spawn, just past the 0.1 that is due.
    FogStep(0.06f);
    EXPECT_EQ(count(*scene.m_pWeatherObjects), 20);
    for (const CSceneNode* node = scene.m_pWeatherObjects->m_pChild; node; node = node->m_pNext)
    {
        const auto& drop = static_cast<const CSceneEffect&>(*node);
        // 250 ahead along +z, 200 up, within 250 either side.
        EXPECT_NEAR(drop.m_vPos.z, 250.0f, 250.0f);
        EXPECT_NEAR(drop.m_vPos.x, 0.0f, 250.0f);
        EXPECT_FLOAT_EQ(drop.m_vPos.y, 300.0f);
        EXPECT_GE(drop.m_fSpeed, 350.0f);
        EXPECT_LT(drop.m_fSpeed, 450.0f);
    }
}
} // namespace
