// Weapon fire by shot type: which shots an attack report makes, on which side, and when.
#include "WorldFixture.h"

#include "data/OptionRecords.h"
#include "engine/EffectInstance.h"
#include "world/Shots.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Puts a weapon record into the cache, hands a unit an attack report and reads the resulting shots
// from the children of the scene's weapon node. CreateWeaponFire is called for a single firing
// step, Fire for a run of timed frames and OnAttack for a whole message body. Reload timers,
// remaining shots and the last side live in the unit's fire state, so they carry over from one
// call to the next until a test takes a new unit. The shots stay in the scene, so counts within a
// test add up unless they are cleared.
class CFiringUnit : public CUnit
{
public:
    CFiringUnit() { m_nType = UNIT_TYPE_MONSTER; }
    uint16_t GetClientIndex() const override { return 10001; }
};

class WeaponFire : public WorldTest
{
protected:
    // The shots made so far, oldest first.
    static std::vector<const CSceneNode*> Shots()
    {
        std::vector<const CSceneNode*> shots;
        for (const CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
            if (node->m_nType == UNIT_TYPE_GUN_SHOT || node->m_nType == UNIT_TYPE_GUIDED_SHOT_A ||
                node->m_nType == UNIT_TYPE_GUIDED_SHOT_B)
                shots.insert(shots.begin(), node);
        return shots;
    }
    static std::vector<int> Sides()
    {
        std::vector<int> sides;
        // The side is a member of two different classes, so the node's type must choose the cast.
        for (const CSceneNode* shot : Shots())
            sides.push_back(shot->m_nType == UNIT_TYPE_GUN_SHOT ? static_cast<const CGunShot*>(shot)->m_nSide
                                                                : static_cast<const CShotHitTester*>(shot)->m_nSide);
        return sides;
    }
    static void Report(WEAPON_FIRE_STATE& state, uint8_t slot, uint32_t item, int16_t side = 0, uint32_t skill = 0)
    {
        // Clears the previous report, so that no skill number or side is left from it; timers,
        // remaining shots and the stored side are not touched.
        std::memset(state.Request, 0, sizeof(state.Request));
        state.Request[22] = slot;
        std::memcpy(state.Request + 16, &side, 2);
        std::memcpy(state.Request + 28, &item, 4);
        std::memcpy(state.Request + 36, &skill, 4);
    }
    static void ClearShots()
    {
        // Marks first and lets the tick remove, so the next pointers stay valid during the walk.
        for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
        g_pScene->m_pWeaponObjects->Tick();
    }
    // Runs the owner's firing frames of 1/16 s: timers down, then a firing step, with a new report
    // in the listed frames. Returns the frames in which shots left.
    static std::vector<int> Fire(CUnit& unit, WEAPON_FIRE_STATE& state, const ITEM_INFO* weapon,
                                 const std::vector<int>& reports, int frames)
    {
        // 1/16 is exact in binary, so repeated subtraction brings in no rounding error and 0.25 s
        // is exactly four frames.
        constexpr float dt = 0.0625f;
        std::vector<int> shotFrames;
        size_t shots = Shots().size();
        for (int frame = 0; frame < frames; ++frame)
        {
            state.fReload -= dt;
            state.fInterval -= dt;
            const bool report = std::find(reports.begin(), reports.end(), frame) != reports.end();
            unit.FireWeapon(state, report ? 1 : 0, weapon, nullptr);
            // Adds the frame once per new shot, so two shots leaving in one frame would list it
            // twice. Shots present before the call are not counted.
            for (size_t now = Shots().size(); shots < now; ++shots) shotFrames.push_back(frame);
        }
        return shotFrames;
    }
};

TEST_F(WeaponFire, ABurstFiresItsShotsTheGapApartAndTheNextBurstWaitsTheWeaponTime)
{
    // Burst gap 0.25 s (4 frames), three shots a burst, one second (16 frames) between bursts.
    const ITEM_INFO* weapon = PutItem(Weapon(7100010, 1, 3, 3, 1, 1000));
    ASSERT_NE(weapon, nullptr);
    CFiringUnit unit;
    Report(unit.m_PrimaryFire, 1, 7100010);
    // The wait runs from the first shot of a burst. The report in frame 10 comes too early, is
    // kept, and starts the next burst in frame 16, with the others at 20 and 24.
    EXPECT_EQ(Fire(unit, unit.m_PrimaryFire, weapon, {0, 10}, 30), (std::vector<int>{0, 4, 8, 16, 20, 24}));
}

TEST_F(WeaponFire, ANonBurstWeaponFiresItsShotsInConsecutiveStepsThenWaitsTheReattackTime)
{
    // Re-attack time: 1000 ms over 2 x 2 shots.
    const ITEM_INFO* weapon = PutItem(Weapon(7100020, 1, 1, 2, 2, 1000));
    CFiringUnit unit;
    // Fills the counter of remaining shots by hand before the first step; it is one byte wide,
    // hence the cast.
    unit.m_PrimaryFire.nShotsLeft = static_cast<uint8_t>(CUnit::CalcShotCount(*weapon, unit.m_ParamFactor));
    Report(unit.m_PrimaryFire, 1, 7100020);
    // 1000 / 4 = 250 ms, or four frames, counted here from the last shot: after frame 1 the next
    // may leave in frame 5. The report of frame 2 waits until then.
    EXPECT_EQ(Fire(unit, unit.m_PrimaryFire, weapon, {0, 2}, 10), (std::vector<int>{0, 1, 5, 6}));
}

TEST_F(WeaponFire, TwinGunsOfASkillShotFireOneBarrelOnceAndLeaveTheMountsAlone)
{
    const ITEM_INFO* weapon = PutItem(Weapon(7100030, 1, 8, 1, 1, 1000));
    CFiringUnit unit;
    unit.CreateEquipEffect(EQUIP_PRIMARY, 7200030, 0);
    Report(unit.m_PrimaryFire, 1, 7100030, 0, 7820010);
    // The first call uses up the skill number, so the second, on the same report, is an ordinary
    // twin shot.
    unit.CreateWeaponFire(unit.m_PrimaryFire, weapon, nullptr);
    EXPECT_EQ(Sides(), (std::vector<int>{0}));
    EXPECT_EQ(unit.m_PrimaryFire.GetSkillNumber(), 0u);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_A]->m_nCondition, 2u) << "mount condition untouched";

    unit.CreateWeaponFire(unit.m_PrimaryFire, weapon, nullptr);
    // The list still begins with the skill shot; the last two entries are the pair from both
    // barrels.
    EXPECT_EQ(Sides(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_A]->m_nCondition, 4u);
    EXPECT_EQ(unit.m_pEquipEffect[HOLDER_PRIMARY_B]->m_nCondition, 4u);
}

TEST_F(WeaponFire, AlternatingShotsChangeSidesUnlessTheReportForcesOne)
{
    // Without a request the side is changed before the shot, so the first leaves from side 1. A
    // forced side means the opposite for the two types: -1 gives side 1 for type 16 but side 0 for
    // type 21.
    const struct
    {
        uint8_t shotType;
        int16_t request;
        std::vector<int> sides;
    } cases[] = {
        {16, 0, {1, 0, 1}}, {21, 0, {1, 0, 1}}, {13, 0, {1, 0, 1}},
        {16, -1, {1, 1, 1}}, {21, -1, {0, 0, 0}}, {16, 1, {0, 0, 0}}, {21, 1, {1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shot type " << int(c.shotType) << " request " << c.request);
        // The scene outlives each case, so shots of the previous one would otherwise be listed
        // again.
        ClearShots();
        const ITEM_INFO* weapon = PutItem(Weapon(7100040, 9, c.shotType, 1, 1, 1000));
        CFiringUnit unit;
        Report(unit.m_SecondaryFire, 101, 7100040, c.request);
        for (int i = 0; i < 3; ++i) unit.CreateWeaponFire(unit.m_SecondaryFire, weapon, nullptr);
        EXPECT_EQ(Sides(), c.sides);
    }
}

TEST_F(WeaponFire, TheSingleGuidedShotFiresFromSideZeroAndKeepsTheStoredSide)
{
    const ITEM_INFO* weapon = PutItem(Weapon(7100050, 9, 25, 1, 1, 1000));
    CFiringUnit unit;
    // Preset to 1, so that a shot taking the stored side, or changing it, would show.
    unit.m_SecondaryFire.nSide = 1;
    Report(unit.m_SecondaryFire, 101, 7100050);
    unit.CreateWeaponFire(unit.m_SecondaryFire, weapon, nullptr);
    EXPECT_EQ(Sides(), (std::vector<int>{0}));
    EXPECT_EQ(unit.m_SecondaryFire.nSide, 1);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0]->m_nType, UNIT_TYPE_GUIDED_SHOT_A);
}

TEST_F(WeaponFire, ShotTypesOutsideTheTableMakeNothing)
{
    CFiringUnit unit;
    for (uint8_t type : {0, 26, 28, 99, 104, 200})
    {
        const ITEM_INFO* weapon = PutItem(Weapon(7100060, 1, type, 1, 1, 1000));
        Report(unit.m_PrimaryFire, 1, 7100060);
        unit.CreateWeaponFire(unit.m_PrimaryFire, weapon, nullptr);
    }
    // Counts the children directly, because Shots() would leave out a node of another type.
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 0);
    const ITEM_INFO* objectWeapon = PutItem(Weapon(7100070, 1, 105, 1, 1, 1000));
    // The fire state still names 7100060; the shot type comes from the weapon passed in, so 105
    // makes its shot all the same.
    unit.CreateWeaponFire(unit.m_PrimaryFire, objectWeapon, nullptr);
    ASSERT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 1);
    EXPECT_EQ(static_cast<const CObjectShot*>(g_pScene->m_pWeaponObjects->m_pChild)->m_nCondLow, 0x20000u);
}

TEST(WeaponBurstGaps, ByShotType)
{
    // The gap does not follow the order of the numbers: type 5 has 0.32 s, type 9 0.25 s and type
    // 12 0.35 s.
    const struct
    {
        int type;
        float gap;
    } cases[] = {{32, 0.1f}, {35, 0.15f}, {17, 0.2f}, {9, 0.25f}, {24, 0.27f}, {5, 0.32f},
                 {12, 0.35f}, {31, 0.4f},  {1, 0.3f},  {105, 0.3f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CUnit::GetBurstShotInterval(c.type), c.gap) << c.type;
}

// Uses the same offsets for slot, item and skill as Report, with the target's index at byte 10. A
// non-zero value at byte 36, where Report writes the skill number, marks a single shot.
std::vector<uint8_t> AttackReport(uint8_t slot, uint32_t item, uint16_t target, uint32_t single = 0)
{
    std::vector<uint8_t> body(48);
    body[22] = slot;
    std::memcpy(body.data() + 10, &target, 2);
    std::memcpy(body.data() + 28, &item, 4);
    std::memcpy(body.data() + 36, &single, 4);
    return body;
}

TEST_F(WeaponFire, ReportsAreStoredByTheirSlotAndOthersSecondaryFireIsLimitedUnderLoad)
{
    PutItem(Weapon(7100080, 1, 1, 1, 1, 1000));
    PutItem(Weapon(7100090, 9, 24, 1, 1, 1000));

    // The own craft made its primary fire when it fired: the report is only kept.
    auto primary = AttackReport(5, 7100080, 10001);
    g_pMyGear->OnAttack(primary.data(), primary.size());
    EXPECT_EQ(g_pMyGear->GetPrimaryFire().GetItemNumber(), 7100080u);
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 0);

    CFiringUnit monster;
    monster.OnAttack(primary.data(), primary.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 1) << "a monster's report fires";

    g_pSystemOption->nHideObjectKind10 = 1; // the option word at 24 limits others' secondary fire
    auto first = AttackReport(101, 7100090, kOwnIndex);
    monster.OnAttack(first.data(), first.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 2) << "aimed at the own craft";
    // Neither exemption applies: the target is not the own craft and byte 36 is zero. The report
    // is dropped before it is stored, so slot 101 is still there afterwards.
    auto elsewhere = AttackReport(150, 7100090, 10002);
    monster.OnAttack(elsewhere.data(), elsewhere.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 2) << "dropped";
    EXPECT_EQ(monster.m_SecondaryFire.GetFireSlot(), 101) << "the previous report stays";
    auto single = AttackReport(150, 7100090, 10002, 1);
    monster.OnAttack(single.data(), single.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 3) << "a single shot passes";

    // This number was never put into the cache, so the lookup finds no weapon.
    auto unknown = AttackReport(1, 7999999, 10002);
    monster.OnAttack(unknown.data(), unknown.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 3) << "an unknown weapon makes no shot";
    // The weapon is a known one here, so the slot 201 alone is what keeps the shot from being
    // made.
    auto slotless = AttackReport(201, 7100080, 10002);
    monster.OnAttack(slotless.data(), slotless.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pWeaponObjects), 3);
}

} // namespace
