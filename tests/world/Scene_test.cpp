// The scene's units: lookups, the unit grids, the per-frame lists and the one-per-frame removal of
// dead units, and what a departing unit leaves behind.
#include "world/Scene.h"

#include "UnitFixtures.h"
#include "app/ClientApplication.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A unit that files itself into the drawn list when ticked, and dies when told.
template <typename Base>
struct TickingUnit : Base
{
    using Base::Base;
    // The unit still files itself in the tick in which it dies, so the scene has to take a removed
    // unit out of the drawn list again.
    bool dieOnTick = false;
    int* ticks = nullptr; // counted outside: the scene deletes the unit
    void Tick() override
    {
        if (ticks) ++*ticks;
        g_pScene->m_RenderUnits.push_back(this);
        // The base depends on the template parameter, so the member is found only through this.
        if (dieOnTick) this->m_bAlive = 0;
    }
};
using TestGear = TickingUnit<COtherGear>;
using TestMonster = TickingUnit<CMonsterUnit>;

// A scene with an own craft of index 5 and two unit grids sized by hand, without loading a map.
// The scene is declared last and so is destroyed first, while the application and the own craft
// still exist.
class SceneUnits : public testing::Test
{
protected:
    SceneUnits()
    {
        gear.Pilot().Record().ClientIndex = 5;
        // A 12 x 9-tile map: 4 x 3 cells.
        scene.m_nGridX = 4;
        scene.m_nGridZ = 3;
        // One list per cell, 4 * 3 = 12, for craft and for monsters alike; the size must follow
        // the two grid counts above.
        scene.m_pGearGrid = std::make_unique<std::vector<CUnit*>[]>(12);
        scene.m_pMonsterGrid = std::make_unique<std::vector<CUnit*>[]>(12);
    }
    template <typename Unit>
    Unit* Add(int index)
    {
        Unit* unit = MakeUnit<Unit>(index).release(); // the scene owns its units
        // Craft and monsters are kept in separate maps, so the unit's type picks the map at
        // compile time.
        if constexpr (std::is_base_of_v<CMonsterUnit, Unit>)
            scene.m_Monsters[index] = unit;
        else
            scene.m_OtherGears[index] = unit;
        return unit;
    }
    template <typename Unit>
    static void SetCell(Unit* unit, int i, int j)
    {
        // The present cell becomes the previous one before the new one is written, so a move can
        // still tell where the unit was filed.
        unit->m_nPrevGridX = unit->m_nGridX;
        unit->m_nPrevGridZ = unit->m_nGridZ;
        unit->m_nGridX = i;
        unit->m_nGridZ = j;
    }

    CClientApplication app;
    CMyGear gear;
    CScene scene;
};
} // namespace

TEST_F(SceneUnits, FindUnitTakesTheOwnIndexFirstThenTheRanges)
{
    // Shares the own craft's index 5: the lookup must answer with the own craft, while the reverse
    // lookup gives 5 for both.
    COtherGear* sameNumber = Add<COtherGear>(5);
    COtherGear* craft = Add<COtherGear>(9999);
    CMonsterUnit* monster = Add<CMonsterUnit>(10000);
    Add<CMonsterUnit>(19999);
    const struct
    {
        int index;
        // 9999 is still looked up among the craft and 10000 already among the monsters. 10001 lies
        // in the monsters' range but no unit has it, and 20000 and -1 lie outside both ranges.
        CUnit* unit;
    } cases[] = {{5, &gear}, {9999, craft}, {10000, monster}, {20000, nullptr}, {-1, nullptr}, {10001, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(scene.FindUnit(c.index), c.unit) << c.index;
    EXPECT_EQ(scene.GetUnitIndex(sameNumber), 5);
    EXPECT_EQ(scene.GetUnitIndex(&gear), 5);
    EXPECT_EQ(scene.GetUnitIndex(monster), 10000);
    sameNumber->m_nType = UNIT_TYPE_GAME_MASTER;
    EXPECT_EQ(scene.GetUnitIndex(sameNumber), 5);
}

TEST_F(SceneUnits, UnitsAreFiledInTheirCellsWhileInsideTheGrid)
{
    COtherGear* craft = Add<COtherGear>(1);
    CMonsterUnit* monster = Add<CMonsterUnit>(10001);
    // The last cell of the 4 x 3 grid; one step further in x, as used below, is already outside.
    SetCell(craft, 3, 2);
    SetCell(monster, 3, 2);
    scene.AddUnitToGrid(craft);
    scene.AddUnitToGrid(monster);
    EXPECT_EQ(*scene.GetGearCell(3, 2), std::vector<CUnit*>{craft});
    EXPECT_EQ(*scene.GetMonsterCell(3, 2), std::vector<CUnit*>{monster});

    SetCell(craft, 4, 2); // off the grid: taken out, filed nowhere
    scene.MoveUnitInGrid(craft);
    EXPECT_TRUE(scene.GetGearCell(3, 2)->empty());
    EXPECT_EQ(scene.GetGearCell(4, 2), nullptr);
    SetCell(craft, 0, 0); // back inside
    scene.MoveUnitInGrid(craft);
    EXPECT_EQ(*scene.GetGearCell(0, 0), std::vector<CUnit*>{craft});

    // A game master's craft is still a craft: it leaves its cell with it.
    craft->m_nType = UNIT_TYPE_GAME_MASTER;
    SetCell(craft, 1, 1);
    scene.MoveUnitInGrid(craft);
    EXPECT_EQ(*scene.GetGearCell(1, 1), std::vector<CUnit*>{craft});
    scene.DetachUnit(craft);
    EXPECT_TRUE(scene.GetGearCell(1, 1)->empty());
    EXPECT_EQ(scene.GetGearCell(-1, 0), nullptr);
}

TEST_F(SceneUnits, DeadUnitsLeaveOnePerKindAndFrame)
{
    TestGear* first = Add<TestGear>(1);
    TestGear* second = Add<TestGear>(2);
    // Dies in the same tick as the two craft but counts as another kind, so it leaves in the first
    // frame together with one of them.
    TestMonster* monster = Add<TestMonster>(10000);
    first->dieOnTick = second->dieOnTick = monster->dieOnTick = true;
    int firstTicks = 0;
    first->ticks = &firstTicks;
    first->m_fCameraDistance = 10.0f;
    second->m_fCameraDistance = 30.0f;
    gear.m_fCameraDistance = 20.0f;
    gear.Input().m_nObservedIndex = 2; // the own craft watches the second craft
    SetCell(second, 1, 1);
    scene.AddUnitToGrid(second);

    scene.Tick();
    // The last dead craft met leaves first; the other is ticked again next frame.
    EXPECT_EQ(scene.m_OtherGears.count(2), 0u);
    EXPECT_EQ(scene.m_OtherGears.count(1), 1u);
    EXPECT_EQ(scene.m_Monsters.count(10000), 0u);
    EXPECT_TRUE(scene.GetGearCell(1, 1)->empty());
    EXPECT_EQ(gear.Input().IsObserving(), 0);
    // Drawn back to front, the own craft among them; the removed ones not.
    EXPECT_EQ(scene.m_RenderUnits, (std::vector<CUnit*>{&gear, first}));

    scene.Tick();
    EXPECT_EQ(firstTicks, 2) << "the craft left over is ticked again before it goes";
    EXPECT_TRUE(scene.m_OtherGears.empty());
    EXPECT_EQ(scene.m_RenderUnits, std::vector<CUnit*>{&gear});
}

TEST_F(SceneUnits, ADepartingUnitLetsGoOfShotsTargetsAndEffects)
{
    CMonsterUnit* monster = Add<CMonsterUnit>(10000);
    COtherGear* craft = Add<COtherGear>(7);
    // Comes before the shots below, which are hung on the scene's weapon object node.
    scene.PrepareFirstMap();
    auto* aimed = static_cast<CEffectNode*>(scene.m_pWeaponObjects->AddChild(new CEffectNode()));
    aimed->m_Owner.Set(craft);
    aimed->m_Target.Set(monster);
    auto* owned = static_cast<CEffectNode*>(scene.m_pWeaponObjects->AddChild(new CEffectNode()));
    owned->m_Owner.Set(monster);
    gear.Targeting().m_PrimaryTarget.Set(monster);
    gear.Targeting().m_SecondaryTarget.Set(craft);

    scene.DetachUnit(monster);
    // A shot aimed at the departing monster merely loses its target and keeps its owner and its
    // life; the shot the monster owned ends.
    EXPECT_FALSE(aimed->m_Target.IsSet());
    EXPECT_TRUE(aimed->m_Owner.Is(craft));
    EXPECT_EQ(aimed->m_bAlive, 1);
    EXPECT_EQ(owned->m_bAlive, 0) << "a shot of the departing unit goes with it";
    EXPECT_FALSE(gear.Targeting().m_PrimaryTarget.IsSet());
    EXPECT_TRUE(gear.Targeting().m_SecondaryTarget.Is(craft));
}

TEST_F(SceneUnits, SearchesByPlaceNameAndKey)
{
    COtherGear* near = Add<COtherGear>(1);
    COtherGear* dead = Add<COtherGear>(2);
    COtherGear* far = Add<COtherGear>(3);
    near->m_vPos = D3DXVECTOR3(30, 500, 40); // 50 from (0, 0): not closer than 50
    dead->m_vPos = D3DXVECTOR3(1, 0, 1);
    dead->m_Record.CurrentHP = 0.0f;
    far->m_vPos = D3DXVECTOR3(20, -300, 20);
    // No monster has been added. The three craft do not count, however close they are.
    EXPECT_EQ(scene.FindNearestMonster(0, 0), nullptr);

    std::memcpy(near->m_Record.CharacterName, "Pilot", 6);
    std::memcpy(far->m_Record.CharacterName, "pilot", 6);
    std::memcpy(dead->m_Record.CharacterName, "ABCDEFGHIJKLMNOPQRST", 20); // the full field, no terminator
    int index = -1;
    // The comparison minds the case: "Pilot" at index 1 is passed over and "pilot" at index 3 is
    // found. A failed search sets the index to 0, as the name of 21 letters shows.
    EXPECT_TRUE(scene.FindOtherGearByName("pilot", index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(scene.FindOtherGearByName("ABCDEFGHIJKLMNOPQRST", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(scene.FindOtherGearByName("ABCDEFGHIJKLMNOPQRSTU", index));
    EXPECT_EQ(index, 0);

    near->m_Record.GuildUniqueNumber = far->m_Record.GuildUniqueNumber = 77;
    // The craft that share the key get flag 4 and lose it again with the second call; the one
    // without the key keeps its flags at 0.
    scene.NotifyOtherGearsByKey(77, 1);
    EXPECT_EQ(near->m_nStateFlags, 4);
    EXPECT_EQ(dead->m_nStateFlags, 0);
    scene.NotifyOtherGearsByKey(77, 0);
    EXPECT_EQ(far->m_nStateFlags, 0);
}

TEST_F(SceneUnits, APilotModeChangeMovesTheCraftOfThatIndexOnly)
{
    COtherGear* craft = Add<COtherGear>(12);
    // Tilted on purpose, so that the up vector of +y expected below must come from the mode
    // change.
    craft->m_vUp = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    // The direction has length 5 and has to come out normalised, as (0, 0, -1).
    OTHER_PILOT_POSITION record{12, 1, 0, {100, -20, 300}, {0, 0, -5}};
    scene.SetOtherPilotPosition(record);
    EXPECT_EQ(craft->m_bOnFoot, 1);
    EXPECT_EQ(craft->m_vUp, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(craft->m_vPos, D3DXVECTOR3(100.0f, -20.0f, 300.0f));
    EXPECT_EQ(craft->m_vForward, D3DXVECTOR3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(craft->m_vForwardTarget, craft->m_vForward) << "the craft does not turn back";
    // Placed as the craft's own frame update places it (a right-handed look): along -z with +y
    // up, its side is +x.
    EXPECT_EQ(craft->m_vSide, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(craft->m_matWorld._41, 100.0f);
    // No craft has index 13, so the changed x of 7 must not reach the craft with index 12.
    record.ClientIndex = 13;
    record.Position[0] = 7;
    scene.SetOtherPilotPosition(record);
    EXPECT_EQ(craft->m_vPos.x, 100.0f);
}

TEST_F(SceneUnits, DeletingAllUnitsEmptiesTheListsAndPreparesTheNextMapAgain)
{
    scene.PrepareFirstMap();
    // Lowered by hand as if the first map were done; the deletion has to raise it again.
    scene.m_bFirstMap = 0;
    COtherGear* craft = Add<COtherGear>(1);
    SetCell(craft, 2, 2);
    scene.AddUnitToGrid(craft);
    scene.m_VisibleGears = {craft};
    // The own craft is a member of the fixture and is not the scene's to delete: it leaves the
    // drawn list but has to survive the call.
    scene.m_RenderUnits = {craft, &gear};
    scene.DeleteAllUnits();
    EXPECT_TRUE(scene.m_OtherGears.empty());
    EXPECT_TRUE(scene.m_VisibleGears.empty());
    EXPECT_TRUE(scene.m_RenderUnits.empty());
    EXPECT_TRUE(scene.GetGearCell(2, 2)->empty());
    EXPECT_EQ(scene.m_bFirstMap, 1);
    EXPECT_EQ(scene.m_pWeatherObjects, nullptr);
}
