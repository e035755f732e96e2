// The world passes of the scene seen through probes in its lists: their order, the states each
// draw meets, the translucent units put aside, the shadows, and the fog a device restore drives.
#include "engine/LightingFixture.h"
#include "UnitFixtures.h"
#include "WorldSceneFixture.h"

#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "engine/ConditionEffectSet.h"
#include "engine/ModelSet.h"
#include "engine/MonsterModelMap.h"
#include "support/FakeWindows.h"
#include "faces/WarWindows.h"
#include "world/AttackManager.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <string>

namespace
{
using namespace lighting;

// The scene and its application come from the lighting fixture; this class adds an own craft
// standing on the lit map. The tests put probes into the scene's lists by hand. Those lists hold
// bare pointers to locals of the test body, and the scene outlives the body, so a test empties the
// lists it filled before it returns.
class ScenePasses : public LightingFixtureOf<CScene, CWorldSceneApp>
{
protected:
    ScenePasses() { gear.Pilot().Record().MapIndex = kLitMap; }

    CMyGear gear;
};

TEST_F(ScenePasses, ADeviceRestoreDrivesTheFogAgainOnlyInTheFieldAndShop)
{
    const std::pair<int, int> cases[] = {{GAME_STATE_SELECT, 0}, {GAME_STATE_LOADING, 0}, {GAME_STATE_FIELD, 1},
                                         {GAME_STATE_SHOP, 1},   {GAME_STATE_CITY, 0}};
    for (auto [state, driven] : cases)
    {
        app.ChangeGameState(state);
        // Cleared for each state, because the shop's case leaves a 1 behind: without this the
        // city, which follows it, would be judged by the shop's value.
        scene.m_bFogTransition = 0;
        EXPECT_EQ(scene.RestoreDeviceObjects(), S_OK);
        EXPECT_EQ(scene.m_bFogTransition, driven) << "state " << state;
        scene.InvalidateDeviceObjects();
    }
    app.ChangeGameState(GAME_STATE_INTRO);
}

// What the world pass drew, in order, with the states each draw met.
std::vector<std::string> g_Drawn;

// Stands in for a map object and notes the device as it finds it at its turn: a tag is added for a
// wrong blend or alpha reference, for a missing pass mark and for its side light. The expected
// strings therefore check states and order at once.
struct CProbeObject : CMapObject
{
    explicit CProbeObject(std::string name) : CMapObject(MAP_OBJECT_RECORD{}), name(std::move(name)) {}
    std::string name;
    void Render() override
    {
        // Zero is neither D3DBLEND_ONE nor the reference of 8, so a query that writes nothing ends
        // in the " (states)" tag instead of passing unseen.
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

// The alpha decides the unit's way through the pass: 255 is drawn in its turn, 128 is put aside.
// Units are asked about light 3, map objects about light 2.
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

TEST_F(ScenePasses, TheWorldPassDrawsObjectsThenUnitsThenLabelsAndDefersTheTranslucent)
{
    CProbeObject far("far"), near("near");
    CProbeUnit solid("solid", 255), glass("glass", 128), chosen("chosen", 255);
    CCityPilot pilot;
    pilot.m_pCurrentMapObject = &near;
    pilot.m_pCurrentUnit = &chosen;
    scene.m_VisibleObjects = {&far, &near};
    scene.m_RenderUnits = {&solid, &glass, &chosen};
    scene.m_DeferredUnits = {&far}; // last frame's: emptied
    struct SeenSignBoards : CFakeWarSignBoard
    {
        void Render(float* bias) override
        {
            ++renders;
            biasGiven = *bias;
        }
        int renders = 0;
        // Starts at a value the pass does not give, so the 0 expected below can come only from the
        // call itself.
        float biasGiven = -1.0f;
    } boards;
    CFakeWindows windows;
    windows.war.warSignBoardFace = &boards;
    g_Drawn.clear();
    scene.Render();
    // The war sign boards go with the shadows, given the pass's first depth bias.
    EXPECT_EQ(boards.renders, 1);
    EXPECT_EQ(boards.biasGiven, 0.0f);
    // "glass" is missing because its alpha of 128 defers it. The lit tags fall on the pilot's
    // current object and current unit alone, and the labels wait until the last unit is drawn.
    const std::vector<std::string> expected = {"far", "near lit", "solid", "chosen lit", "far label", "near label"};
    EXPECT_EQ(g_Drawn, expected);
    // The aim marker only while the secondary weapon fires through a multi-target skill's slot.
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITimedItemWindow::RenderMarker"), 0);
    gear.m_pSecondaryAttack = std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0);
    // Four frames, one per slot, must give two marker calls together; the sum does not tell which
    // two slots drew them.
    for (const uint8_t slot : {101, 102, 103, 104})
    {
        gear.m_pSecondaryAttack->m_byFireMode = slot;
        scene.Render();
    }
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITimedItemWindow::RenderMarker"), 2);
    gear.m_pSecondaryAttack.reset();
    ASSERT_EQ(scene.m_DeferredUnits.size(), 1u);
    // The list was filled with "far" before the frame, so finding "glass" alone shows that the
    // pass empties it first and then files this frame's translucent unit.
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
        // Switched on beforehand so that the FALSE read below proves that the reduced pass turns
        // light 1 off.
        device.device->LightEnable(1, TRUE);
        g_Drawn.clear();
        scene.RenderMapObjects();
        // "near" is still the pilot's current object, yet it carries no lit tag here. No states
        // tag appears either, so the blend and alpha reference are the same as in the full pass.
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
    using CMonsterModelMap::RenderShadow;
    // An override hides the base's other overloads of the same name; the using declaration above
    // keeps them reachable.
    void RenderShadow(const MONSTER_DRAW&) override { ++shadows; }
};

TEST_F(ScenePasses, MonsterShadowsFollowTheShadowSwitchAboveZero)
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
        // The device keeps the depth bias as the bit pattern of a float in a DWORD, so it has to
        // be turned back before it can be compared.
        drawn.emplace_back(FloatOf(bias), write);
    }
    // Both shadow calls go into one list, so the test sees the order of the draws whichever of the
    // two the scene picks.
    void RenderCityPilotShadow(const UNIT_DRAW&) override { Note(); }
    void RenderShadow(const UNIT_DRAW&) override { Note(); }
};

TEST_F(ScenePasses, PilotShadowsInTheCityEachLieALittleNearerThanTheOneBefore)
{
    CPilotShadowProbe pilots;
    app.LendPilotModelSet(&pilots);
    app.SetCityMode(TRUE);
    auto first = MakeUnit<COtherGear>(1), second = MakeUnit<COtherGear>(2);
    first->m_bOnFoot = second->m_bOnFoot = 1;
    scene.m_GearShadows = {first.get(), second.get()};
    option.nShadow = 1;
    scene.Render();
    // Three draws are expected although two craft are listed. Each draw takes another 0.00002 off
    // the bias and finds depth writing switched off.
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
    // The probe is a local of this test, so the application must give up its pointer before the
    // test returns.
    app.LendPilotModelSet(nullptr);
}
} // namespace

TEST_F(ScenePasses, TheNightSwitchesTheOwnNightConditionOnlyBesideOtherConditions)
{
    scene.m_pTerrain = std::move(terrain);
    // The craft holds its effect set by a bare pointer, so the old one is freed before the new one
    // takes its place.
    delete gear.m_pEffectSet;
    gear.m_pEffectSet = new CConditionEffectSet;
    constexpr uint64_t kNight = 0x800;
    const auto night = [&] { return (gear.GetBodyCondition() & kNight) != 0; };

    DayAt(1000); // night, but the craft shows no condition at all
    EXPECT_FALSE(night());
    gear.m_pEffectSet->SetCondition(0x1);
    DayAt(1000);
    EXPECT_TRUE(night());
    EXPECT_EQ(app.ownCondition & kNight, kNight) << "reported through the application";
    DayAt(5000);
    EXPECT_FALSE(night());

    // A running lesson keeps the day for the craft too.
    CFakeWindows windows;
    SetFaceAnswer("ITutorial::IsRunning", true);
    // Condition 0x1 is still set and 1000 counted as night above, so the running lesson is the one
    // thing that can keep the night bit away.
    DayAt(1000);
    EXPECT_FALSE(night());
}
