// The armed unit: body-condition rules, equipment effects on the body, models, toggles and the
// dummies it drops.
#include "support/WorldEffects.h"
#include "WorldFixture.h"

#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "world/DropItem.h"
#include "world/Unit.h"
#include "data/RuleHelpers.h"

#include <algorithm>

#include <cstring>
#include <vector>

namespace
{
// Exercises an armed unit through its calls and reads the result back from the effect set, the
// equipment holders and the dummy list it keeps. Tests of body conditions run against standalone
// effects; those on equipment, models and dummies run inside the created client of WorldTest,
// whose world effect node holds the equipment effects. In the standalone tests the effects object
// is declared before the unit, so it exists when the constructor loads the set and is destroyed
// after the unit. The constructor's load also matters to Set(), which dereferences the pointer
// unchecked.
class CTestUnit : public CUnit
{
public:
    explicit CTestUnit(int offset = 0) : m_nOffset(offset)
    {
        LoadEffectSet("00001234");
        m_nType = UNIT_TYPE_MONSTER; // neither the own craft nor another craft
    }
    // Number of bits by which equipment conditions are shifted: with 10, condition 2 is held as 2
    // << 10 = 0x800; with 20, condition 8 becomes 8 << 20 = 0x800000.
    int GetGearTypeOffset() override { return m_nOffset; }
    CConditionEffectSet& Set() { return *m_pEffectSet; }
    int m_nOffset;
};

class UnitOnTheField : public WorldTest
{
};

TEST(UnitStates, DeadStateClassification)
{
    world_effects::StandaloneEffects effects;
    CTestUnit unit;
    const struct
    {
        // The answer has three values: 1 for dead, 0 for not dead and -1 for states such as 9, 15
        // and -1. A caller that only tests for non-zero would take those last ones as dead.
        int state, dead;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}, {9, -1}, {14, 1}, {15, -1}, {-1, -1}};
    for (const auto& c : cases)
    {
        unit.SetUnitState(c.state);
        EXPECT_EQ(unit.IsDeadState(), c.dead) << "state " << c.state;
    }
}

TEST(UnitBodyCondition, ReportedConditionAddsTheDerivedBit)
{
    world_effects::StandaloneEffects effects;
    CTestUnit unit;
    const struct
    {
        // Low 0x400 or high 0x1000 makes the getter add 0x2, so 0x400 is reported as 0x402, while
        // 0x4 gains nothing. The bit appears in the report alone; the set keeps what it was given.
        uint64_t set, reported;
    } cases[] = {
        {0x400, 0x402},
        {MakeCondition(0, 0x1000), MakeCondition(0x2, 0x1000)},
        {0x4, 0x4},
        {0x2, 0x2},
    };
    for (const auto& c : cases)
    {
        // Writing to the set directly goes round the unit's own filter, which is how the last row
        // gets 0x2 in.
        unit.Set().ResetCondition(c.set);
        EXPECT_EQ(unit.GetBodyCondition(), c.reported) << std::hex << c.set;
    }
    CUnit bare;
    EXPECT_EQ(bare.GetBodyCondition(), 0u) << "no set, no condition";
}

TEST(UnitBodyCondition, ChangeRemovesEveryOtherExclusiveBitThenAdds)
{
    world_effects::StandaloneEffects effects;
    CTestUnit unit;
    unit.Set().ResetCondition(0x80 | 0x1000 | 0x2000);
    // From 0x3080, a request for 0x42 takes off the exclusive bits 0x80 and 0x1000, drops 0x2 and
    // adds 0x40, leaving 0x2040.
    unit.ChangeBodyCondition(0x40 | 0x2, 0);
    EXPECT_EQ(unit.Set().GetCondition(), 0x40u | 0x2000u) << "0x2 never reaches the set; independent 0x2000 stays";
    // The groups must follow the bits: a mask that is right while an old group still runs would go
    // on showing the old condition.
    for (const auto& [key, running] : {std::pair{0x80u, false}, {0x40u, true}, {0x2000u, true}, {0x2u, false}})
        EXPECT_EQ(unit.Set().IsGroupRunning(key), running) << std::hex << key;
}

TEST(UnitBodyCondition, SetAndRestartKeepTheKeptBitsAndTakeIndependentBitsApart)
{
    world_effects::StandaloneEffects effects;
    // Both calls replace the exclusive bits but keep 0x1000; they differ in the independent ones.
    // From 0x3000 with input 0x4, a set reads 0x2000 from the input, where it is missing, and ends
    // at 0x1004, while a restart keeps it and ends at 0x3004. Exclusive bits are replaced only if
    // the input brings one: 0x20 is not exclusive, so 0x40 stays beside it.
    const struct
    {
        const char* name;
        uint64_t before;
        uint32_t low, high;
        bool restart;
        uint64_t after;
        uint64_t steady; // a bit on before and after whose group runs throughout; 0 for none
    } cases[] = {
        {"set keeps 0x1000, independents from input", 0x1000 | 0x2000, 0x4, 0, false, 0x1000 | 0x4, 0},
        {"restart keeps the set's independents", 0x1000 | 0x2000, 0x4, 0, true, 0x1000 | 0x2000 | 0x4, 0x2000},
        {"no exclusive input keeps all exclusive bits", 0x40 | 0x1000, 0x20, 0, false, 0x40 | 0x1000 | 0x20, 0x40},
        {"high 0x800 is kept", MakeCondition(0x10, 0x800), 0x4, 0x10000, false, MakeCondition(0x4, 0x10800),
         MakeCondition(0, 0x800)},
        {"0x2 is dropped from the input", 0, 0x2 | 0x40, 0, false, 0x40, 0},
    };
    for (const auto& c : cases)
    {
        CTestUnit unit;
        unit.Set().ResetCondition(c.before);
        // Moves the group off its start, so that a group left running (0.5) can be told from one
        // begun again (0).
        if (c.steady) unit.Set().GetGroup(c.steady)->Tick(0.5f);
        if (c.restart)
            unit.RestartBodyCondition(c.low, c.high);
        else
            unit.SetBodyCondition(c.low, c.high);
        EXPECT_EQ(unit.Set().GetCondition(), c.after) << c.name;
        if (c.steady)
        {
            EXPECT_FLOAT_EQ(unit.Set().GetGroup(c.steady)->m_fValue, c.restart ? 0.0f : 0.5f)
                << c.name << ": only a restart starts a running group again";
        }
    }
}

TEST(UnitBodyCondition, ApplySplitsExclusiveAndDamageBits)
{
    world_effects::StandaloneEffects effects;
    CTestUnit unit;
    unit.Set().ResetCondition(0x800 | 0x4000);
    // From 0x4800 to 0xA004: the exclusive 0x800 gives way to 0x4, damage bit 0x4000 goes off
    // because the input lacks it, and 0x2000 and 0x8000 go on.
    unit.ApplyBodyCondition(0x4 | 0x2000 | 0x8000, 0);
    EXPECT_EQ(unit.Set().GetCondition(), 0x4u | 0x2000u | 0x8000u) << "damage bits switched one by one";
}

TEST_F(UnitOnTheField, EquipmentEffectsAreShiftedByTheGearTypeButTheEngineIsNot)
{
    CTestUnit unit(10); // gear type M
    unit.CreateEquipEffect(EQUIP_PRIMARY, 7100000, 0);
    unit.CreateEquipEffect(EQUIP_ENGINE, 7200000, 0);
    unit.CreateEquipEffect(EQUIP_ACCESSORY_A, 7300000, 1);
    ASSERT_NE(unit.m_pEquipEffect[HOLDER_PRIMARY_A], nullptr);
    ASSERT_NE(unit.m_pEquipEffect[HOLDER_PRIMARY_B], nullptr);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_A]->GetEffectNumber(), 7100000);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_B]->GetEffectNumber(), 7100001);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_A]->m_nCondition, uint64_t(2) << 10);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_ENGINE]->m_nCondition, 2u);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_ACCESSORY_A]->m_nCondition, MakeCondition(0, 0x10000)) << "on foot";
    // Four effects from three calls: the primary makes a pair, the second numbered one higher than
    // the first.
    EXPECT_EQ(CountChildren(app->GetWorldEffectNode()), 4);

    // Removing forgets the holder and ends the effect in the list.
    CEffectInstance* engine = unit.m_pEquipEffect[HOLDER_ENGINE];
    unit.RemoveEquipEffect(EQUIP_ENGINE);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_ENGINE], nullptr);
    EXPECT_EQ(engine->m_bAlive, 0);

    // An effect ended by the list clears the holder that kept it.
    app->GetWorldEffectNode()->RemoveChild(unit.m_pEquipEffect[HOLDER_PRIMARY_B]);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_B], nullptr);
}

TEST_F(UnitOnTheField, AUnitThatGoesEndsItsEffectsAndAnEffectWithoutSetIsNotHeld)
{
    // After this reload 7100000 has no set while 7100001 still has one, so the two halves of one
    // primary weapon part ways.
    world_effects::Reload(environment.Dir(), {"07100000"});
    auto unit = std::make_unique<CTestUnit>();
    unit->CreateEquipEffect(EQUIP_PRIMARY, 7100000, 0);
    EXPECT_EQ(unit->m_pEquipEffect[HOLDER_PRIMARY_A], nullptr) << "refused by the list: dead at once";
    ASSERT_NE(unit->m_pEquipEffect[HOLDER_PRIMARY_B], nullptr);
    CEffectInstance* kept = unit->m_pEquipEffect[HOLDER_PRIMARY_B];
    unit.reset();
    EXPECT_EQ(kept->m_bAlive, 0);
    // The effect outlives its unit until the list ticks, so a parent pointer left here would point
    // at freed memory.
    EXPECT_EQ(kept->m_pParent, nullptr) << "no owner left behind";
    // The tick is what takes dead effects out of the list; until then the pointer in kept may
    // still be read.
    app->GetWorldEffectNode()->Tick();
    EXPECT_EQ(CountChildren(app->GetWorldEffectNode()), 0);
}

TEST_F(UnitOnTheField, BodyEffectFollowsTheThrustBitAndTheEngineShowsLandedForTheDead)
{
    CTestUnit unit(20);
    unit.CreateEquipEffect(EQUIP_BODY, 7500000, 0);
    unit.CreateEquipEffect(EQUIP_ENGINE, 7200000, 0);
    unit.ChangeBodyCondition(0x200, 0);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_BODY]->m_nCondition, uint64_t(8) << 20);
    unit.ChangeBodyCondition(0x4, 0);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_BODY]->m_nCondition, uint64_t(2) << 20) << "0x200 went off";
    unit.ChangeBodyCondition(0x8, 0);
    // Condition 0x8 reaches the engine as 0x4, and unshifted although this unit's offset is 20.
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_ENGINE]->m_nCondition, 0x4u);
}

TEST_F(UnitOnTheField, UpdateModelLoadsOnlyANewModelNumber)
{
    CTestUnit unit;
    unit.UpdateModel(7010000, 0, 0x4, 0, 0);
    // The constructor had already loaded a set, so this only guards the lines below. The model
    // number and the condition 0x4 show that the model was loaded.
    ASSERT_NE(unit.m_pEffectSet, nullptr);
    const int32_t number = unit.m_nModelNumber;
    EXPECT_EQ(number, GetUnitObjectNumber(unit.m_nDetail, 7010000, 0, false));
    CConditionEffectSet* set = unit.m_pEffectSet;
    EXPECT_EQ(set->GetCondition(), 0x4u);
    // The same item gives the same model number, so the condition passed along is ignored too:
    // 0x40 never arrives.
    unit.UpdateModel(7010000, 0, 0x40, 0, 0);
    EXPECT_EQ(unit.m_pEffectSet, set) << "not reloaded";
    EXPECT_EQ(set->GetCondition(), 0x4u) << "not reset either";
}

TEST(UnitFlags, ToggleBitsAndTimersIgnoreIndexesOutsideTheThree)
{
    CUnit unit;
    unit.SetToggleBit(1, 1);
    // The index is a bit position from 0 to 2, so index 1 sets 0x2; 3 and -1 change nothing.
    unit.SetToggleBit(3, 1);
    unit.SetToggleBit(-1, 1);
    EXPECT_EQ(unit.m_nToggleBits, 0x2);
    EXPECT_EQ(unit.GetToggleBit(1), 1);
    EXPECT_EQ(unit.GetToggleBit(7), 0);
    unit.AddToggleTimer(2, 0.5f);
    unit.AddToggleTimer(2, 0.25f);
    EXPECT_FLOAT_EQ(unit.GetToggleTimer(2), 0.75f);
    // Amounts add up and stop at zero: 0.75 - 1.0 gives 0, not -0.25.
    unit.AddToggleTimer(2, -1.0f);
    EXPECT_FLOAT_EQ(unit.GetToggleTimer(2), 0.0f);
    EXPECT_FLOAT_EQ(unit.GetToggleTimer(5), 0.0f);
    // Returns the whole flag word after the change, not the bits passed in.
    EXPECT_EQ(unit.SetStateFlag(0x4 | 0x1, 1), 0x5);
    EXPECT_EQ(unit.SetStateFlag(0x1, 0), 0x4);
    // One shared bit is enough: the flags hold 0x4 and the mask is 0x6.
    EXPECT_EQ(unit.TestStateFlag(0x6), 1);
}

// Layout: item number at byte 4, count at byte 8, then four bytes for each unique number from byte
// 12. The count is passed apart from the list so that a test can make the two disagree.
std::vector<uint8_t> DummyBody(int32_t count, std::vector<uint32_t> uniques)
{
    std::vector<uint8_t> body(12 + 4 * uniques.size());
    const uint32_t item = 7030000;
    std::memcpy(body.data() + 4, &item, 4);
    std::memcpy(body.data() + 8, &count, 4);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!uniques.empty()) std::memcpy(body.data() + 12, uniques.data(), 4 * uniques.size());
    return body;
}

TEST_F(UnitOnTheField, DummiesLieInARowAndAreBoundedByTheBody)
{
    CTestUnit unit;
    D3DXMatrixIdentity(&unit.m_matWorld);
    auto offsets = [&] {
        std::vector<float> x;
        for (CDropItem* dummy : unit.m_Dummies) x.push_back(dummy->m_vOffset.x);
        std::sort(x.begin(), x.end());
        return x;
    };
    auto body = DummyBody(2, {11, 12});
    unit.AddDummies(&unit, body.data(), body.size());
    EXPECT_EQ(offsets(), (std::vector<float>{-3.5f, 3.5f}));
    unit.RemoveAllDummies();
    body = DummyBody(4, {21, 22, 21, 23});
    unit.AddDummies(&unit, body.data(), body.size());
    // The row is spaced 7 apart and centred on the number of dummies made, not on the count sent:
    // four entries with 21 twice make three, at -7, 0 and 7.
    EXPECT_EQ(offsets(), (std::vector<float>{-7.0f, 0.0f, 7.0f})) << "a unique number listed twice makes one";
    EXPECT_FLOAT_EQ(unit.m_Dummies[0]->m_vPos.y, -3.75f);

    unit.RemoveDummy(22);
    EXPECT_EQ(unit.GetDummyCount(), 2);
    EXPECT_EQ(unit.m_Dummies[0]->m_nItemKey, 21) << "order kept";
    EXPECT_EQ(unit.m_Dummies[1]->m_nItemKey, 23);
    unit.RemoveDummy(99);
    EXPECT_EQ(unit.GetDummyCount(), 2);

    // A count beyond the bytes that came drops the message.
    body = DummyBody(1000, {31});
    // The body has 16 bytes, while 1000 numbers would need 12 + 4000. The two dummies already
    // there stay.
    unit.AddDummies(&unit, body.data(), body.size());
    EXPECT_EQ(unit.GetDummyCount(), 2);
    // The count is signed, so a check against the upper bound alone would let -3 through.
    body = DummyBody(-3, {});
    unit.AddDummies(&unit, body.data(), body.size());
    EXPECT_EQ(unit.GetDummyCount(), 2);
}

} // namespace
