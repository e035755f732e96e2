// The scene's lights, day cycle and weather fog as the null device receives them, and the order
// and states of the world passes seen through probes in the scene's lists.
#include "SceneFixture.h"

#include "app/GameState.h"
#include "engine/GlowEffect.h"
#include "engine/ModelSet.h"
#include "engine/MonsterModelMap.h"
#include "UnitFixtures.h"
#include "platform/Clock.h"
#include "platform/d3d/NullBackend.h"
#include "support/FakeWindows.h"
#include "world/AttackManager.h"
#include "world/CityPilot.h"
#include "world/EffectNode.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr uint16_t kLitMap = 4;     // fog on, day and night fog and light directions
constexpr uint16_t kFixedMap = 3003; // a map whose fog is fixed whatever the weather
constexpr D3DCOLOR kDayFog = 0x00A0B0C0, kNightFog = 0x00102030;


float FloatOf(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

MAP_INFO LitMap(uint16_t number)
{
    MAP_INFO map = MakeMapInfo(number);
    map.FogOn = 1;
    map.FogColor[0] = kDayFog;
    map.FogColor[1] = kNightFog;
    map.FogRange[0][0] = 1000;
    map.FogRange[0][1] = 3000;
    map.LightDir[0][0] = 3; // day: along +x, tilted down
    map.LightDir[0][1] = -4;
    map.LightDir[1][2] = 2; // night: along +z
    return map;
}

class SceneLighting : public testing::Test
{
protected:
    SceneLighting()
    {
        orv::FreezeClock(true);
        app.SetDevice(device.device);
        app.SetFrame(0.0f);
        g_pSystemOption = &option;
        COmiWriter omi;
        omi.AddBlock(OMI_MAP_INFO, std::vector{LitMap(kLitMap), LitMap(kFixedMap)});
        cache.Load(omi);
        gear.m_Character.MapIndex = kLitMap;
        app.LendCamera(&camera);
        camera.m_D3DCamera.SetViewParams({0, 100, 0}, {0, 100, 1}, {0, 1, 0});
        scene.InitDeviceObjects();
        scene.SetFog(0, 1000.0f, 3000.0f);
        MAP_LIST_RECORD record = MakeMapListRecord(kLitMap, 64, 64, 0.0f);
        const float day[3] = {0.8f, 0.6f, 0.4f}, night[3] = {0.2f, 0.2f, 0.4f};
        std::memcpy(record.DayDiffuse, day, sizeof day);
        std::memcpy(record.NightDiffuse, night, sizeof night);
        std::memcpy(record.DayAmbient, day, sizeof day);
        std::memcpy(record.NightAmbient, night, sizeof night);
        terrain = std::make_unique<CTerrainMap>(record);
    }
    ~SceneLighting() override
    {
        g_pSystemOption = nullptr;
        app.LendCamera(nullptr);
        app.SetDevice(nullptr);
        orv::FreezeClock(false);
    }

    // The day clock set to t seconds into the day.
    void DayAt(uint32_t t)
    {
        scene.m_dwClockBase = timeGetTime();
        scene.m_dwClockSeconds = t;
        scene.UpdateDayLight();
    }
    D3DLIGHT9 DeviceLight(DWORD index)
    {
        D3DLIGHT9 light{};
        EXPECT_EQ(device.device->GetLight(index, &light), D3D_OK);
        return light;
    }
    DWORD State(D3DRENDERSTATETYPE which)
    {
        DWORD value = 0;
        device.device->GetRenderState(which, &value);
        return value;
    }
    // One fog update after dt seconds.
    void FogStep(float dt)
    {
        app.SetFrame(dt);
        scene.UpdateFog();
    }

    CInfoCacheFixture cache;
    orv::test::NullDevice device;
    CSceneTestApp app;
    SYSTEM_OPTION option{};
    CMyGear gear;
    CCamera camera;
    CScene scene;
    std::unique_ptr<CTerrainMap> terrain;
};

TEST_F(SceneLighting, SetupGivesTheFourLightsTheirColoursAndLeavesTheirSwitches)
{
    device.device->LightEnable(2, FALSE);
    for (bool withTerrain : {false, true})
    {
        SCOPED_TRACE(withTerrain);
        if (withTerrain) scene.m_pTerrain = std::move(terrain);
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
        BOOL on = TRUE;
        device.device->GetLightEnable(2, &on);
        EXPECT_FALSE(on);
    }
}

TEST_F(SceneLighting, TheDayBlendsLightAndFogThroughDuskNightAndDawn)
{
    scene.m_pTerrain = std::move(terrain);
    struct CASE
    {
        uint32_t t;
        float daylight, diffuseR;
        D3DCOLOR fog;
        int night;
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
    DayAt(5000);
    EXPECT_FLOAT_EQ(DeviceLight(0).Ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(DeviceLight(0).Ambient.b, 0.65f);

    // A running lesson keeps the day.
    CFakeWindows windows;
    SetFaceAnswer("ITutorial::IsRunning", true);
    DayAt(1000);
    EXPECT_EQ(scene.m_bNight, 0);
    EXPECT_EQ(scene.m_fDaylight, 1.0f);
    EXPECT_EQ(scene.m_dwFogColor, kDayFog);
}

TEST_F(SceneLighting, TheGlowOverlayDimsTheFogByAFifthAtMost)
{
    CGlowEffect* glow = app.GetGlowEffect();
    ASSERT_NE(glow, nullptr);
    for (auto [threshold, fog] : {std::pair<uint8_t, D3DCOLOR>{0, kDayFog}, {255, 0x00808C99}})
    {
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
    EXPECT_EQ(FloatOf(State(D3DRS_FOGEND)), 3000.0f);

    // Rain: half-way after 2.5 seconds, there after 5.
    scene.m_nWeather = 2;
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
    gear.m_Character.MapIndex = kFixedMap;
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fFogStart, 1600.0f);
    EXPECT_EQ(scene.m_fViewRange, 2400.0f);

    // The city's weather closes the fog in and stops driving it.
    gear.m_Character.MapIndex = kLitMap;
    scene.m_nWeather = 0;
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fFogStart, 50.0f);
    EXPECT_EQ(scene.m_fViewRange, 640.0f);
    EXPECT_EQ(scene.m_bFogTransition, 0);
    scene.m_fViewRange = 999.0f;
    FogStep(0.1f);
    EXPECT_EQ(scene.m_fViewRange, 999.0f);
}

TEST_F(SceneLighting, ADeviceRestoreDrivesTheFogAgainOnlyInTheFieldAndShop)
{
    const std::pair<int, int> cases[] = {{GAME_STATE_SELECT, 0}, {GAME_STATE_LOADING, 0}, {GAME_STATE_FIELD, 1},
                                         {GAME_STATE_SHOP, 1},   {GAME_STATE_CITY, 0}};
    for (auto [state, driven] : cases)
    {
        app.ChangeGameState(state);
        scene.m_bFogTransition = 0;
        EXPECT_EQ(scene.RestoreDeviceObjects(), S_OK);
        EXPECT_EQ(scene.m_bFogTransition, driven) << "state " << state;
        scene.InvalidateDeviceObjects();
    }
    app.ChangeGameState(GAME_STATE_INTRO);
}

TEST_F(SceneLighting, RainFallsAheadOfTheCameraTenTimesASecond)
{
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

// What the world pass drew, in order, with the states each draw met.
std::vector<std::string> g_Drawn;

struct CProbeObject : CMapObject
{
    explicit CProbeObject(std::string name) : CMapObject(MAP_OBJECT_RECORD{}), name(std::move(name)) {}
    std::string name;
    void Render() override
    {
        DWORD blend = 0, reference = 0;
        BOOL side = FALSE;
        g_pD3DDevice->GetRenderState(D3DRS_DESTBLEND, &blend);
        g_pD3DDevice->GetRenderState(D3DRS_ALPHAREF, &reference);
        g_pD3DDevice->GetLightEnable(2, &side);
        // The world pass marks its map objects; the city's reduced pass does not.
        g_Drawn.push_back(name + (blend == D3DBLEND_ONE && reference == 8 ? "" : " (states)") +
                          (g_bMapObjectPass ? "" : " unmarked") + (side ? " lit" : ""));
    }
    void RenderLabel() override { g_Drawn.push_back(name + " label"); }
};

struct CProbeUnit : CUnit
{
    CProbeUnit(std::string name, int alpha) : name(std::move(name)) { m_nAlpha = alpha; }
    std::string name;
    void Render() override
    {
        BOOL side = FALSE;
        g_pD3DDevice->GetLightEnable(3, &side);
        g_Drawn.push_back(name + (side ? " lit" : ""));
    }
};

TEST_F(SceneLighting, TheWorldPassDrawsObjectsThenUnitsThenLabelsAndDefersTheTranslucent)
{
    CProbeObject far("far"), near("near");
    CProbeUnit solid("solid", 255), glass("glass", 128), chosen("chosen", 255);
    CCityPilot pilot;
    pilot.m_pCurrentMapObject = &near;
    pilot.m_pCurrentUnit = &chosen;
    scene.m_VisibleObjects = {&far, &near};
    scene.m_RenderUnits = {&solid, &glass, &chosen};
    scene.m_DeferredUnits = {&far}; // last frame's: emptied
    struct SeenSignBoards : IWarSignBoard
    {
        void Render(float* bias) override
        {
            ++renders;
            biasGiven = *bias;
        }
        int renders = 0;
        float biasGiven = -1.0f;
    } boards;
    CFakeWindows windows;
    windows.war.warSignBoardFace = &boards;
    g_Drawn.clear();
    scene.Render();
    // The war sign boards go with the shadows, given the pass's first depth bias.
    EXPECT_EQ(boards.renders, 1);
    EXPECT_EQ(boards.biasGiven, 0.0f);
    const std::vector<std::string> expected = {"far", "near lit", "solid", "chosen lit", "far label", "near label"};
    EXPECT_EQ(g_Drawn, expected);
    // The aim marker only while the secondary weapon fires through a multi-target skill's slot.
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITimedItemWindow::RenderMarker"), 0);
    gear.m_pSecondaryAttack = std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0);
    for (const uint8_t slot : {101, 102, 103, 104})
    {
        gear.m_pSecondaryAttack->m_byFireMode = slot;
        scene.Render();
    }
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITimedItemWindow::RenderMarker"), 2);
    gear.m_pSecondaryAttack.reset();
    ASSERT_EQ(scene.m_DeferredUnits.size(), 1u);
    EXPECT_EQ(scene.m_DeferredUnits[0], &glass);
    EXPECT_FALSE(g_bMapObjectPass);
    BOOL side = TRUE;
    device.device->GetLightEnable(2, &side);
    EXPECT_FALSE(side);

    // The city's reduced pass: only the objects, in the map's fog of the time of day.
    scene.m_pTerrain = std::move(terrain);
    for (auto [night, fog] : {std::pair{0, kDayFog}, {1, kNightFog}})
    {
        scene.m_bNight = night;
        device.device->LightEnable(1, TRUE);
        g_Drawn.clear();
        scene.RenderMapObjects();
        EXPECT_EQ(g_Drawn, (std::vector<std::string>{"far unmarked", "near unmarked"}));
        EXPECT_EQ(scene.m_dwFogColor, fog);
        EXPECT_EQ(State(D3DRS_FOGCOLOR), fog);
        EXPECT_EQ(FloatOf(State(D3DRS_FOGSTART)), 1000.0f);
        EXPECT_EQ(FloatOf(State(D3DRS_FOGEND)), 3000.0f);
        BOOL craft = TRUE;
        device.device->GetLightEnable(1, &craft);
        EXPECT_FALSE(craft);
    }
    scene.m_VisibleObjects.clear();
    scene.m_RenderUnits.clear();
    scene.m_DeferredUnits.clear();
}

// Counts the shadows it is asked to draw.
struct CShadowProbe : CMonsterModelMap
{
    int shadows = 0;
    void RenderShadow(CUnit*) override { ++shadows; }
};

TEST_F(SceneLighting, MonsterShadowsFollowTheShadowSwitchAboveZero)
{
    const MONSTER_INFO info{};
    CShadowProbe probe;
    auto monster = MakeUnit<CMonsterUnit>(10001);
    monster->m_pMonsterInfo = &info;
    monster->m_pModelMap = &probe;
    scene.m_ShadowMonsters = {monster.get()};
    for (auto [shadowSwitch, drawn] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {9, 1}})
    {
        option.nShadow = shadowSwitch;
        probe.shadows = 0;
        scene.Render();
        EXPECT_EQ(probe.shadows, drawn) << "switch " << shadowSwitch;
    }
    scene.m_ShadowMonsters.clear();
    scene.m_RenderUnits.clear();
}
// The depth bias each pilot shadow is drawn with, and whether it wrote depth.
struct CPilotShadowProbe : CPilotModelSet
{
    std::vector<std::pair<float, DWORD>> drawn;
    void Note()
    {
        DWORD bias = 0, write = 0;
        g_pD3DDevice->GetRenderState(D3DRS_DEPTHBIAS, &bias);
        g_pD3DDevice->GetRenderState(D3DRS_ZWRITEENABLE, &write);
        drawn.emplace_back(FloatOf(bias), write);
    }
    void RenderCityPilotShadow() override { Note(); }
    void RenderShadow(CUnit*) override { Note(); }
};

TEST_F(SceneLighting, PilotShadowsInTheCityEachLieALittleNearerThanTheOneBefore)
{
    CPilotShadowProbe pilots;
    app.LendPilotModelSet(&pilots);
    app.SetCityMode(TRUE);
    auto first = MakeUnit<COtherGear>(1), second = MakeUnit<COtherGear>(2);
    first->m_bOnFoot = second->m_bOnFoot = 1;
    scene.m_GearShadows = {first.get(), second.get()};
    option.nShadow = 1;
    scene.Render();
    const std::vector<std::pair<float, DWORD>> expected = {
        {-0.00002f, FALSE}, {-0.00004f, FALSE}, {-0.00006f, FALSE}};
    EXPECT_EQ(pilots.drawn.size(), expected.size());
    for (size_t i = 0; i < std::min(expected.size(), pilots.drawn.size()); ++i)
    {
        EXPECT_FLOAT_EQ(pilots.drawn[i].first, expected[i].first) << i;
        EXPECT_EQ(pilots.drawn[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(FloatOf(State(D3DRS_DEPTHBIAS)), 0.0f) << "the units are drawn without a bias";
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), TRUE);
    scene.m_GearShadows.clear();
    app.SetCityMode(FALSE);
    app.LendPilotModelSet(nullptr);
}
} // namespace
