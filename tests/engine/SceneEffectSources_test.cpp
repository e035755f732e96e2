// The world's effect sets as the effect pass walks them: in the pass's order, with the map
// objects' reach, the craft shown on foot and the weather's sun decided by the scene.
#include "SceneFixture.h"
#include "UnitFixtures.h"

#include "app/GameState.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectWorld.h"
#include "engine/SunObject.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"

#include <utility>

namespace
{
using SOURCE = std::pair<CConditionEffectSet*, EFFECT_SOURCE_KIND>;

// Lets a walk be compared with a plain list. WalkEffectSources fills records with more fields,
// alpha among them; Walk reduces each to its set and kind in the order received, so one comparison
// checks both membership and order.
class SceneEffectSources : public SceneFixture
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

TEST_F(SceneEffectSources, TheSetsOfTheFrameComeInThePassOrder)
{
    const D3DXVECTOR3 eye(1280.0f, 100.0f, 1280.0f);
    // An object's reach is this plus its model radius: 500 + 17.32 = 517.32, so near at 400 is in
    // and far at 600 is out. The distances run from the point where the fixture puts the camera.
    scene.m_fViewRange = 500.0f;
    CMapObject* near = Make(Solid(2), eye.x, eye.y, eye.z + 400.0f);
    CMapObject* far = Make(Solid(2), eye.x, eye.y, eye.z + 600.0f); // beyond radius + view range
    ASSERT_NE(near->m_pEffectSet, nullptr);

    delete gear.m_pEffectSet;
    // A new set has an address of its own by which the walk's result can be recognised. The old
    // one is deleted first because the member is a bare pointer.
    gear.m_pEffectSet = new CConditionEffectSet;
    auto craft = MakeUnit<COtherGear>(1), walker = MakeUnit<COtherGear>(2);
    auto monster = MakeUnit<CMonsterUnit>(10000);
    for (CUnit* unit : {static_cast<CUnit*>(craft.get()), static_cast<CUnit*>(walker.get()),
                        static_cast<CUnit*>(monster.get())})
    {
        delete unit->m_pEffectSet;
        unit->m_pEffectSet = new CConditionEffectSet;
    }
    craft->m_nAlpha = 200;
    walker->m_bOnFoot = 1; // its pilot walks: the craft's sets are not drawn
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
    // far is listed first, so a walk that ignored the range would show it at the head of the
    // result.
    scene.m_VisibleObjects = {far, near};

    const std::vector<SOURCE> expected = {
        {near->m_pEffectSet.get(), EFFECT_SOURCE_MAP_OBJECT}, {gear.m_pEffectSet, EFFECT_SOURCE_OWN_MAIN},
        {craft->m_pEffectSet, EFFECT_SOURCE_OTHER_CRAFT_MAIN}, {monster->m_pEffectSet, EFFECT_SOURCE_MONSTER},
        {shot->m_pEffectSet, EFFECT_SOURCE_WEAPON},          {item->m_pEffectSet, EFFECT_SOURCE_DROP_ITEM}};
    EXPECT_EQ(Walk(1), expected);
    std::vector<EFFECT_SOURCE> sources;
    WalkEffectSources(2, sources);
    ASSERT_EQ(sources.size(), expected.size());
    // Entry 2 is craft, after near and the own gear. The size assertion ends the test before this
    // could read past the end.
    EXPECT_EQ(sources[2].nAlpha, 200) << "the pass defers the faded craft's sets";

    // In the city only the pilot on foot stands for the own craft.
    app.SetCityMode(TRUE);
    const std::vector<SOURCE> city = Walk(1);
    app.SetCityMode(FALSE);
    EXPECT_EQ(std::count(city.begin(), city.end(), SOURCE{gear.m_pEffectSet, EFFECT_SOURCE_OWN_MAIN}), 0);

    // These lists hold bare pointers, and the units belong to this test's locals, which are
    // deleted on return while the fixture's scene still exists.
    scene.m_VisibleObjects.clear();
    scene.m_VisibleGears.clear();
    scene.m_VisibleMonsters.clear();
    app.ChangeGameState(GAME_STATE_INTRO);
}
