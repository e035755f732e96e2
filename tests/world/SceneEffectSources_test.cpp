// The world's effect sets as the effect pass walks them: in the pass's order, with the map
// objects' reach, the craft shown on foot and the weather's sun decided by the scene.
#include "UnitFixtures.h"
#include "WorldSceneFixture.h"

#include "faces/GameState.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectWorld.h"
#include "engine/Frustum.h"
#include "engine/MapObject.h"
#include "engine/TerrainMap.h"
#include "engine/SunObject.h"
#include "omiwriter/OmiWriter.h"
#include "world/CityPilot.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
using SOURCE = std::pair<CConditionEffectSet*, EFFECT_SOURCE_KIND>;

// Fixture that boils a walk down to pairs of set pointer and source kind, so a test can compare
// the whole result with ==, order included. The pairs leave out nAlpha and pDrawAfter; tests that
// check those call WalkEffectSources themselves.
class SceneEffectSources : public WorldSceneFixture
{
protected:
    std::vector<SOURCE> Walk(int stage)
    {
        std::vector<EFFECT_SOURCE> sources;
        WalkEffectSources(stage, sources);
        std::vector<SOURCE> walked;
        for (const EFFECT_SOURCE& source : sources) walked.emplace_back(source.pSet, source.nKind);
        return walked;
    }
};
} // namespace

// Sets up sources of six kinds beside two that must be skipped, the far object and the walking
// craft, then compares the full list. A set too many, one missing or two swapped all fail.
TEST_F(SceneEffectSources, TheSetsOfTheFrameComeInThePassOrder)
{
    const D3DXVECTOR3 eye(1280.0f, 100.0f, 1280.0f);
    scene.m_fViewRange = 500.0f;
    CMapObject* near = Make(Solid(2), eye.x, eye.y, eye.z + 400.0f);
    CMapObject* far = Make(Solid(2), eye.x, eye.y, eye.z + 600.0f); // beyond radius + view range
    // With a null set here, the expected entry for this object would hold a null pointer and the
    // comparison would prove nothing about it.
    ASSERT_NE(near->m_pEffectSet, nullptr);

    // The unit holds its set by raw pointer, so the old one is deleted before a new one takes its
    // place. The sets can stay empty, as the walk's entries are told apart by address alone.
    delete gear.m_pEffectSet;
    gear.m_pEffectSet = new CConditionEffectSet;
    auto craft = MakeUnit<COtherGear>(1), walker = MakeUnit<COtherGear>(2);
    auto monster = MakeUnit<CMonsterUnit>(10000);
    // The loop needs one common pointer type, hence the casts from two different unit classes to
    // CUnit.
    for (CUnit* unit : {static_cast<CUnit*>(craft.get()), static_cast<CUnit*>(walker.get()),
                        static_cast<CUnit*>(monster.get())})
    {
        delete unit->m_pEffectSet;
        unit->m_pEffectSet = new CConditionEffectSet;
    }
    craft->m_nAlpha = 200;
    walker->m_bOnFoot = 1; // its pilot walks: the craft's sets are not drawn
    // The walker stands first, so if it were not skipped it would push the other craft from its
    // expected place.
    scene.m_VisibleGears = {walker.get(), craft.get()};
    scene.m_VisibleMonsters = {monster.get()};
    scene.PrepareFirstMap();
    auto* shot = static_cast<CEffectNode*>(scene.m_pWeaponObjects->AddChild(new CEffectNode()));
    shot->m_pEffectSet = new CConditionEffectSet;
    std::vector<uint8_t> shown(24, 0);
    scene.AddDropItem(shown.data(), shown.size());
    auto* item = static_cast<CDropItem*>(scene.m_pDropItems->m_pChild);
    delete item->m_pEffectSet;
    item->m_pEffectSet = new CConditionEffectSet;
    app.ChangeGameState(GAME_STATE_FIELD);
    // The far object is listed as visible, and ahead of the near one, so its absence from the
    // result comes from the walk's own reach test and not from this list.
    scene.m_VisibleObjects = {far, near};

    const std::vector<SOURCE> expected = {
        {near->m_pEffectSet.get(), EFFECT_SOURCE_MAP_OBJECT}, {gear.m_pEffectSet, EFFECT_SOURCE_OWN_MAIN},
        {craft->m_pEffectSet, EFFECT_SOURCE_OTHER_CRAFT_MAIN}, {monster->m_pEffectSet, EFFECT_SOURCE_MONSTER},
        {shot->m_pEffectSet, EFFECT_SOURCE_WEAPON},          {item->m_pEffectSet, EFFECT_SOURCE_DROP_ITEM}};
    EXPECT_EQ(Walk(1), expected);
    std::vector<EFFECT_SOURCE> sources;
    WalkEffectSources(2, sources);
    // Stops the test on a wrong size, as the next check reads index 2: the near object is 0, the
    // own craft 1, the other craft 2.
    ASSERT_EQ(sources.size(), expected.size());
    EXPECT_EQ(sources[2].nAlpha, 200) << "the pass defers the faded craft's sets";
    EXPECT_EQ(Walk(2), expected) << "the second stage walks the same sets in the same order";

    // In the city only the pilot on foot stands for the own craft.
    app.SetCityMode(TRUE);
    const std::vector<SOURCE> city = Walk(1);
    app.SetCityMode(FALSE);
    EXPECT_EQ(std::count(city.begin(), city.end(), SOURCE{gear.m_pEffectSet, EFFECT_SOURCE_OWN_MAIN}), 0);

    // These lists hold plain pointers, while the craft, the walker and the monster belong to
    // locals that die with the test. Clearing them leaves the scene nothing that dangles.
    scene.m_VisibleObjects.clear();
    scene.m_VisibleGears.clear();
    scene.m_VisibleMonsters.clear();
    app.ChangeGameState(GAME_STATE_INTRO);
}

// The second stage in the field leaves out the event objects the view cannot hold; the first
// stage, and the second outside the field, take them all.
TEST_F(SceneEffectSources, TheSecondStageInTheFieldTakesOnlyTheEventObjectsInView)
{
    CTerrainMap& terrain = LoadMap({});
    // The loaded map may come without a node for event objects, and the two objects below need a
    // parent.
    if (!terrain.m_pEventObjects) terrain.m_pEventObjects = std::make_unique<CSceneNode>();
    auto* before = new CMapObject(MakeMapObjectRecord(Solid(2), 1280.0f, 500.0f, 0, 1));
    auto* within = new CMapObject(MakeMapObjectRecord(Solid(2), 1280.0f, 1500.0f, 0, 1));
    terrain.m_pEventObjects->AddChild(before);
    terrain.m_pEventObjects->AddChild(within);
    ASSERT_NE(before->m_pEffectSet, nullptr);
    // A view that holds z from 1000 on: the other five planes hold everything.
    CFrustum view;
    // With a zero normal the plane equation gives 1.0e6 at every point, so these planes exclude
    // nothing.
    for (D3DXPLANE& plane : view.m_Planes) plane = D3DXPLANE(0.0f, 0.0f, 0.0f, 1.0e6f);
    // The distance is z - 1000: the object at z 500 gets -500 and falls outside, the one at 1500
    // gets +500 and stays in.
    view.m_Planes[CFrustum::PLANE_NEAR] = D3DXPLANE(0.0f, 0.0f, 1.0f, -1000.0f);
    // The global is about to point at a local view, so it must be put back before the test ends.
    // The checks in between are EXPECTs, which do not return early past that step.
    CFrustum* const kept = g_pFrustum;
    g_pFrustum = &view;

    const SOURCE first{before->m_pEffectSet.get(), EFFECT_SOURCE_EVENT_OBJECT};
    const SOURCE second{within->m_pEffectSet.get(), EFFECT_SOURCE_EVENT_OBJECT};
    app.ChangeGameState(GAME_STATE_FIELD);
    // The node list keeps the newest child first.
    EXPECT_EQ(Walk(1), (std::vector<SOURCE>{second, first}));
    EXPECT_EQ(Walk(2), (std::vector<SOURCE>{second}));
    app.ChangeGameState(GAME_STATE_INTRO);
    // The view is unchanged and still excludes the first object; only the game state differs from
    // the walk before.
    EXPECT_EQ(Walk(2), (std::vector<SOURCE>{second, first}));

    g_pFrustum = kept;
    scene.m_pTerrain.reset();
}

TEST_F(SceneEffectSources, ShownFlagsCarriedDummiesAndTheOwnCraftsHiddenWeapons)
{
    const auto PutItem = [](const ITEM_INFO& item)
    { return g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE}); };
    // Takes the pointer by reference, so the owner's own field is replaced, and returns the new
    // set as the address to look for later.
    const auto fresh = [](CConditionEffectSet*& set)
    {
        delete set;
        set = new CConditionEffectSet;
        return set;
    };
    gear.Pilot().Record().ClientIndex = 77;
    auto craft = MakeUnit<COtherGear>(1);
    craft->m_nAlpha = 200;
    scene.m_VisibleGears = {craft.get()};
    CConditionEffectSet* ownDummy = fresh(gear.m_Dummies.emplace_back(new CDropItem(&gear, 1, 1))->m_pEffectSet);
    CConditionEffectSet* craftDummy =
        fresh(craft->m_Dummies.emplace_back(new CDropItem(craft.get(), 1, 2))->m_pEffectSet);

    // Shots of the own craft and another's, of a hidden kind and of a shown one.
    scene.PrepareFirstMap();
    // The two kinds lie on either side of the limit of 8: the rocket's 9 can be hidden, the gun's
    // 7 cannot.
    const ITEM_INFO* rocket = PutItem(MakeItemInfo(7000100, 9, "rocket"));
    const ITEM_INFO* gun = PutItem(MakeItemInfo(7000200, 7, "gun"));
    const auto shot = [&](const CUnit* owner, const ITEM_INFO* weapon)
    {
        auto* object = static_cast<CEffectNode*>(scene.m_pWeaponObjects->AddChild(new CEffectNode()));
        object->m_pEffectSet = new CConditionEffectSet;
        object->SetOwner(owner);
        object->m_pItemInfo = weapon;
        return object->m_pEffectSet;
    };
    // Each of the first two shots misses one condition for hiding: the gun has the wrong kind, the
    // other rocket the wrong owner. Only the third meets both.
    CConditionEffectSet* ownGun = shot(&gear, gun);
    CConditionEffectSet* otherRocket = shot(craft.get(), rocket);
    CConditionEffectSet* ownRocket = shot(&gear, rocket);

    // A named item, a nameless one, and one that is not shown.
    const ITEM_INFO* named = PutItem(MakeItemInfo(7000300, 16, "named"));
    std::vector<uint8_t> body(24, 0);
    // Byte 0 carries the key that FindDropItem looks up, and bytes 4 to 7 the item number. Only
    // key 1 gets the named item's number; 2 and 3 get 0.
    for (int32_t key : {1, 2, 3})
    {
        body[0] = static_cast<uint8_t>(key);
        const int32_t number = key == 1 ? static_cast<int32_t>(named->ItemNum) : 0;
        std::memcpy(body.data() + 4, &number, sizeof(number));
        scene.AddDropItem(body.data(), body.size());
    }
    scene.FindDropItem(3)->m_bShown = 0;
    CDropItem* labelled = scene.FindDropItem(1);
    ASSERT_NE(labelled->m_pLabel, nullptr);

    const auto walk = [&](int stage)
    {
        std::vector<EFFECT_SOURCE> sources;
        WalkEffectSources(stage, sources);
        return sources;
    };
    const auto find = [](const std::vector<EFFECT_SOURCE>& sources, const CConditionEffectSet* set)
    { return std::find_if(sources.begin(), sources.end(), [&](const EFFECT_SOURCE& s) { return s.pSet == set; }); };
    // Both values of the flag run through the same checks, so everything but the own rocket is
    // shown to be unaffected by it.
    for (int hidden : {0, 1})
    {
        gear.m_bHideOwnWeaponObjects = hidden;
        const std::vector<EFFECT_SOURCE> sources = walk(2);
        EXPECT_EQ(find(sources, ownRocket) == sources.end(), hidden == 1);
        EXPECT_NE(find(sources, ownGun), sources.end()) << "kinds below 8 stay";
        EXPECT_NE(find(sources, otherRocket), sources.end()) << "another craft's rockets stay";

        // The iterator is dereferenced next, so a missing set has to end the test here.
        ASSERT_NE(find(sources, ownDummy), sources.end());
        EXPECT_EQ(find(sources, ownDummy)->nKind, EFFECT_SOURCE_OWN_ATTACHED);
        ASSERT_NE(find(sources, craftDummy), sources.end());
        // The alpha of 200 was set on the craft alone, so the dummy's entry must have taken it
        // from its carrier.
        EXPECT_EQ(find(sources, craftDummy)->nAlpha, 200) << "deferred with the craft that carries it";

        const auto item = find(sources, labelled->m_pEffectSet);
        ASSERT_NE(item, sources.end());
        EXPECT_EQ(item->pDrawAfter, labelled) << "its label is drawn after it";
        EXPECT_EQ(find(sources, scene.FindDropItem(2)->m_pEffectSet)->pDrawAfter, nullptr);
        EXPECT_EQ(find(sources, scene.FindDropItem(3)->m_pEffectSet), sources.end());
    }

    // The pilot on foot stands for the own craft in the city while it is shown.
    CCityPilot pilot;
    CConditionEffectSet* walking = fresh(pilot.m_pEffectSet);
    app.SetCityMode(TRUE);
    EXPECT_NE(find(walk(1), walking), walk(1).end());
    pilot.m_bShown = 0;
    const std::vector<EFFECT_SOURCE> hiddenPilot = walk(1);
    EXPECT_EQ(find(hiddenPilot, walking), hiddenPilot.end());
    app.SetCityMode(FALSE);
    scene.m_VisibleGears.clear();
}
