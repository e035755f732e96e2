// Shots and the weapon-use object: gun flight and impacts, the hit-direction arcs, the hit and
// evasion reports of guided shots, the target lists, the overheat and burst timing, the attack and
// mine requests, the weapons put on through the item store, and the empty weapon's reload.
#include "OwnCraftFixture.h"

#include "data/GameRuleTables.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "world/UnitFixtures.h"
#include "net/MessageTypes.h"
#include "omiwriter/RuleTableWriter.h"
#include "platform/Cursor.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/Shots.h"
#include "world/SkillManager.h"

#include "SkillFixture.h"
#include "orvpack/ArchiveWriter.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "faces/EngineServices.h"
#include "world/MyGearFlight.h"
#include "engine/SoundManager.h"
#include "platform/DirectSound.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "support/SoundFixtures.h"
#include "interface/Interface.h"
#include "support/FakeWindows.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace
{
// Item numbers under which the tests put records of their own making into the info cache. A later
// put under the same number replaces what the cache answers, so a test can vary one weapon from
// case to case without a new number.
constexpr uint32_t kGun = 7100010;
constexpr uint32_t kMissile = 7200010;
constexpr uint32_t kWeaponsRadar = 7300010;
constexpr uint32_t kMine = 7200020;
constexpr uint32_t kBullets = 7400010;

// Makes a weapon for tests that fly shots or watch the heat. The record is handed over as raw
// bytes, cut to the size in which it is sent, and the cache's own record is returned, so the
// pointer does not refer to the local.
const ITEM_INFO* PutWeapon(uint32_t number, uint8_t kind, uint8_t shotType)
{
    ITEM_INFO item = MakeItemInfo(number, kind, "weapon");
    item.ShotType = shotType;
    item.ImageNum = 7000000;
    item.Range = 2000;
    item.Time = 5000; // 5 s of trigger before the weapon overheats
    // 100000 ms for one shot make 100 s between attacks, so a trigger held for a few seconds heats
    // the weapon without coming to a shot.
    item.ReattackTime = 100000;
    item.ShotNum = 1;
    item.MultiNum = 1;
    return g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
}

// Builds the server's word that a shot was fired. The tests fill further fields of the request by
// offset: the aim point at 4, the target index at 10, the dummy's key at 12, the shot number at
// 24, the item at 28 and the skill at 36. What is left at zero means none, so a bare report has
// neither target nor skill.
WEAPON_FIRE_STATE Report(uint16_t attacker, uint32_t item)
{
    WEAPON_FIRE_STATE state{};
    std::memcpy(state.Request, &attacker, 2);
    std::memcpy(state.Request + 28, &item, 4);
    return state;
}

// Compares exactly, which serves here because the question is whether the matrix has been written
// at all.
bool IsZero(const D3DXMATRIX& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != 0.0f) return false;
    return true;
}

// Places the own craft 500 above zero, looking along +z, with its weapon points at its own
// position. Distances in the tests can therefore be read straight off the z axis.
class Shots : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        gear->SetPosition(D3DXVECTOR3(0.0f, 500.0f, 0.0f));
        gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        // The weapon points are moved by hand since setting the position does not promise to carry
        // them along. A test that moves the craft and then fires has to do the same.
        for (D3DXVECTOR3& point : gear->m_vWeaponPoint) point = gear->m_vPos;
        // The shots send through this global, so it must point at the test's field connection
        // while they tick. It is cleared before the base tears the connection down.
        g_pFieldSocketManager = field.get();
    }
    void TearDown() override
    {
        g_pFieldSocketManager = nullptr;
        // The obstacles were put in by hand, so they are taken out before the base class tears
        // down the world around them.
        g_pScene->m_Candidates.clear();
        OwnCraftAgainstServer::TearDown();
    }
    // A solid cube ahead that the ray tests see.
    void PlaceObstacle(const D3DXVECTOR3& centre, const TEST_CUBE& cube)
    {
        // The ray tests of the shots look through the scene's candidate list, so an obstacle put
        // here counts without a terrain or a quad tree.
        g_pScene->m_Candidates.push_back(PlaceCube(centre, cube));
    }
    template <typename SHOT>
    void TickFrames(SHOT& shot, int frames, float dt = 0.05f)
    {
        // The shots take their frame time from the application, so it is set before the first tick
        // and stays set afterwards. With a count of 0 the call changes the frame time and ticks
        // nothing.
        app->SetElapsed(dt);
        for (int i = 0; i < frames; ++i) shot.Tick();
    }
};

TEST_F(Shots, AnUnaimedGunShotArrivesAtItsAimPointAfterItsFlightLengthAndTakesItsEndThere)
{
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    // The report names no target, so the shot has only its aim point straight ahead to fly to.
    CGunShot shot(gear, gun, Report(kOwnIndex, kGun), nullptr);
    ASSERT_EQ(shot.m_bAlive, 1);
    EXPECT_FLOAT_EQ(shot.m_fFlightLength, 4995.0f) << "5000 ahead, less 5";
    // 150 units a frame: the 35th frame finds 5100 travelled, past 4995.
    TickFrames(shot, 34);
    EXPECT_EQ(shot.m_nState, SHOT_FLYING);
    // The distance is checked before the frame's move. Frame 34 finds 33 * 150 = 4950, which is
    // short of 4995; frame 35 finds 34 * 150 = 5100 and ends the flight.
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_HIT);
    EXPECT_FALSE(IsZero(shot.m_matFrozen)) << "the end is taken from the aim point";
    TickFrames(shot, 1);
    // The hit state lasts for one tick, in which the end is shown; the next tick already fades the
    // shot.
    EXPECT_EQ(shot.m_nState, SHOT_FADING);
}

TEST_F(Shots, AGunShotStopsAtTheFirstMapObjectOnItsWayWithOrWithoutATarget)
{
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    // The cube reaches 30 to each side of its centre, so a centre at 1000 puts the near face at
    // 970.
    PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 1000.0f), kTestCubes[1]); // front face at z 970
    constexpr uint16_t kCraft = 0x0203;
    // The scene's map takes the craft over from the unique pointer, so the test does not delete
    // it.
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 2000.0f); // behind the object
    // Index 0 stands for no target. Both cases must end at the same place, since the object lies
    // before the craft and takes the shot from it.
    for (const uint16_t target : {uint16_t{0}, kCraft})
    {
        SCOPED_TRACE(target);
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kGun);
        std::memcpy(state.Request + 10, &target, 2);
        CGunShot shot(gear, gun, state, nullptr);
        ASSERT_EQ(shot.GetTarget(), target ? craft : nullptr);
        // The ray reaches 150 ahead each frame: the face at 970 is within reach once 900 are flown.
        TickFrames(shot, 6);
        // The sixth frame starts from 5 * 150 = 750 and looks as far as 900, still short of the
        // face at 970. The seventh starts from 900 and looks as far as 1050.
        EXPECT_EQ(shot.m_nState, SHOT_FLYING);
        TickFrames(shot, 1);
        ASSERT_EQ(shot.m_nState, SHOT_HIT);
        EXPECT_EQ(shot.GetTarget(), nullptr) << "the object took the shot";
        D3DXMATRIX world;
        // The shot keeps the inverse of the world matrix of its impact, so it is inverted once
        // more to read the position from the fourth row.
        ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &shot.m_matFrozen), nullptr);
        EXPECT_NEAR(world._43, 970.0f, 0.5f) << "the impact lies on the object's surface";
    }
}

TEST_F(Shots, AGunShotStopsWhereTheGroundAheadRisesToItsHeightWithOrWithoutATarget)
{
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    // The ground stands at z - 200. Under the craft at z 20 it lies at -180, far below the shot's
    // height of 500, which it passes at z 700.
    UseTerrain(20, 20, [](float, float z) { return z - 200.0f; }); // a slope up along z
    gear->SetPosition(D3DXVECTOR3(20.0f, 500.0f, 20.0f));
    for (D3DXVECTOR3& point : gear->m_vWeaponPoint) point = gear->m_vPos;
    constexpr uint16_t kCraft = 0x0203;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 2000.0f); // beyond the slope
    for (const uint16_t target : {uint16_t{0}, kCraft})
    {
        SCOPED_TRACE(target);
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kGun);
        std::memcpy(state.Request + 10, &target, 2);
        CGunShot shot(gear, gun, state, nullptr);
        // 150 ahead of the shot each frame: the ground there is below it until the fifth frame
        // looks at z 770, where it stands at 570.
        TickFrames(shot, 4);
        // The fourth frame looks at z 20 + 4 * 150 = 620, where the ground stands at 420, still
        // below 500.
        EXPECT_EQ(shot.m_nState, SHOT_FLYING);
        TickFrames(shot, 1);
        ASSERT_EQ(shot.m_nState, SHOT_HIT);
        EXPECT_EQ(shot.GetTarget(), nullptr) << "the ground took the shot";
        D3DXMATRIX world;
        ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &shot.m_matFrozen), nullptr);
        EXPECT_NEAR(world._41, 20.0f, 0.5f);
        // The impact is taken from the ground under the point looked at, 770 - 200 = 570. It is
        // not where the line of flight at height 500 cuts the slope, which would be z 700.
        EXPECT_NEAR(world._42, 570.0f, 0.5f) << "the impact lies on the picked ground";
        EXPECT_NEAR(world._43, 770.0f, 0.5f);
    }
}

TEST_F(Shots, HitsFromBehindLightTheArcOfTheirSideAndHitsFromTheFrontNone)
{
    const D3DXVECTOR3 view(0, 0, 1), up(0, 1, 0), right(1, 0, 0);
    const float pi = std::numbers::pi_v<float>;
    const struct
    {
        // The arcs are an eighth of a turn wide and centred on multiples of pi / 4, counted from
        // the top through the -x side. So 0.1 still belongs to arc 0 and pi - 0.1 to arc 4, while
        // the +x side is counted on from 5 to 7.
        float angle; // of the shooter's x-y direction from the camera's up, toward -x (left) or +x
        float side;
        int arc;
    } cases[] = {{0.1f, -1, 0}, {pi / 4, -1, 1}, {pi / 4, 1, 7}, {pi / 2, -1, 2}, {pi / 2, 1, 6},
                 {3 * pi / 4, -1, 3}, {3 * pi / 4, 1, 5}, {pi - 0.1f, 1, 4}};
    for (const auto& c : cases)
    {
        // The z of -1 puts the shooter behind a camera that looks along +z; x and y carry the
        // angle. With pi / 2 and side 1 this gives (1, 0, -1), directly to the right, which is arc
        // 6.
        const D3DXVECTOR3 behind(c.side * std::sin(c.angle), std::cos(c.angle), -1.0f);
        EXPECT_EQ(HitDirectionArc(behind, view, up, right), c.arc) << c.angle << " " << c.side;
    }
    EXPECT_EQ(HitDirectionArc(D3DXVECTOR3(1, 0, 1), view, up, right), -1) << "in front of the camera";
}

TEST_F(Shots, AGuidedShotThatStrikesAMapObjectReportsItWithoutTarget)
{
    const ITEM_INFO* missile = PutWeapon(kMissile, 9, 25);
    // One frame of 0.05 s moves the shot by 5 at its launch speed of 100, so a face 6 ahead is
    // struck only because the test reaches further than the step.
    PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 36.0f), kTestCubes[1]); // front face 6 ahead
    WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
    const uint16_t shotNumber = 0x0A0B;
    std::memcpy(state.Request + 24, &shotNumber, 2);
    CGuidedShotA shot(gear, missile, state, nullptr);
    ASSERT_EQ(shot.m_bAlive, 1);
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_HIT);
    const auto found = Field(T_FC_BATTLE_ATTACK_FIND, 1);
    ASSERT_EQ(found.size(), 1u);
    // Fields left at zero are part of the expectation: above all the target index, which says that
    // no unit was hit.
    SHOT_HIT_REPORT expected{};
    expected.AttackerIndex = kOwnIndex;
    expected.Position[1] = 500;
    expected.Position[2] = 6;
    expected.ItemNumber = kMissile;
    expected.ShotNumber = shotNumber;
    // The own craft has no secondary weapon here, and the report then carries slot 101. With a
    // weapon mounted its own slot is sent, as a later test shows with 104.
    expected.FireSlot = 101;
    std::vector<uint8_t> message{0x02, 0x12};
    const std::vector<uint8_t> body = BytesOf(expected);
    message.insert(message.end(), body.begin(), body.end());
    EXPECT_EQ(found[0], message);
}

TEST_F(Shots, AGuidedShotWhoseTargetLeftTheSceneLetsItGoBeforeItTestsTheWayAhead)
{
    const ITEM_INFO* missile = PutWeapon(kMissile, 9, 25);
    PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 36.0f), kTestCubes[1]); // front face 6 ahead
    constexpr uint16_t kCraft = 0x0203;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 2000.0f);
    WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
    std::memcpy(state.Request + 10, &kCraft, 2);
    CGuidedShotA shot(gear, missile, state, nullptr);
    ASSERT_EQ(shot.GetTarget(), craft);
    // Deleted directly, without the scene's own detaching, so the shot has to find out for itself
    // that its target is gone.
    delete craft;
    g_pScene->m_OtherGears.erase(kCraft);
    TickFrames(shot, 1);
    // The obstacle is within reach from the first frame, but that frame is spent on releasing the
    // target. The hit follows one frame later, and the report then names target 0.
    EXPECT_EQ(shot.m_nState, SHOT_FLYING) << "no test in the frame the target is let go";
    EXPECT_FALSE(shot.m_Target.IsSet());
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_HIT);
    const auto found = Field(T_FC_BATTLE_ATTACK_FIND, 1);
    ASSERT_EQ(found.size(), 1u);
    SHOT_HIT_REPORT report{};
    std::memcpy(&report, found[0].data() + 2, sizeof report);
    EXPECT_EQ(report.TargetIndex, 0);
}

// The triple range goes to the kinds from ITEMKIND_FOR_MON_SECONDARY to
// ITEMKIND_FOR_MON_STRAIGHTBOOM, both ends included. The cases one below and one above check the
// borders.
TEST_F(Shots, AMonsterSecondaryGuidedShotFliesThreeTimesItsWeaponsRange)
{
    // One frame at the launch speed of 100: 30 flown passes a range of 22 but not its triple, 70 both.
    const struct
    {
        uint8_t kind;
        float seconds;
        bool ended;
    } cases[] = {
        {9, 0.3f, true},
        {ITEMKIND_FOR_MON_SECONDARY - 1, 0.3f, true},
        {ITEMKIND_FOR_MON_SECONDARY, 0.3f, false},
        {ITEMKIND_FOR_MON_STRAIGHTBOOM, 0.3f, false},
        {ITEMKIND_FOR_MON_STRAIGHTBOOM, 0.7f, true},
        {ITEMKIND_FOR_MON_STRAIGHTBOOM + 1, 0.3f, true},
    };
    for (const auto& c : cases)
    {
        ITEM_INFO item = *PutWeapon(kMissile, c.kind, 25);
        // With 22 the plain range ends before 30 and the tripled one, 66, lies between the two
        // flights of 30 and 70.
        item.Range = 22;
        const ITEM_INFO* missile = g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
        CGuidedShotA shot(gear, missile, Report(kOwnIndex, kMissile), nullptr);
        TickFrames(shot, 1, c.seconds);
        EXPECT_EQ(shot.m_nState == SHOT_HIT, c.ended) << "kind " << int(c.kind) << ", " << c.seconds << " s";
    }
}

TEST_F(Shots, AGuidedShotWhoseFlightPathTheContentLacksEndsTheProgram)
{
    constexpr uint32_t kPathed = 99999999; // the one path the test archive carries
    const struct
    {
        const char* name;
        bool plain; // A plain shot named by the weapon's path; else a B skill shot named by its skill
        uint32_t flightPath;
        bool ends;
    } cases[] = {
        {"a path the archive carries", true, kPathed, false},
        {"a weapon path the archive lacks", true, 77, true},
        {"a skill path the archive lacks", false, kPathed, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Shot type 25 goes with the A shot and 14 with the B shot that carries a skill. For the
        // latter the skill decides on the path: the weapon's own path is present in the third case
        // and does not help.
        ITEM_INFO weapon = *PutWeapon(kMissile, 9, c.plain ? 25 : 14);
        weapon.FlightPath = c.flightPath;
        const ITEM_INFO* record = g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&weapon), ITEM_INFO_SENT_SIZE});
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
        const uint32_t skill = c.plain ? 0 : 7800011;
        std::memcpy(state.Request + 36, &skill, 4);
        // The shot is a temporary, and its flag is read before it is destroyed at the end of the
        // expression. The fatal message outlives it in the application.
        const int32_t alive = c.plain ? CGuidedShotA(gear, record, state, nullptr).m_bAlive
                                      : CGuidedShotB(gear, record, state, nullptr).m_bAlive;
        EXPECT_EQ(alive, c.ends ? 0 : 1);
        // The case without a message stands first in the table. The cases after it leave a message
        // in the shared application, so one that expects none could not simply be put behind them.
        if (c.ends)
            EXPECT_STREQ(app->GetFatalMessage(), "CINEMA ERROR : 因Default Cinema(99999999)都没有，结束程序");
        else
            EXPECT_FALSE(app->HasFatalMessage());
    }
}

TEST_F(Shots, AHeldTriggerOverheatsTheWeaponAfterItsOverheatTimeAndItCoolsInTenSeconds)
{
    PutWeapon(kGun, 0, 1);
    ITEM_INSTANCE record{};
    record.ItemNum = kGun;
    record.CurrentCount = 100;
    CItem item(record);
    CAttackManager weapon(&item, nullptr, 5.0f, 0);
    // 99 * 0.05 = 4.95 s of trigger, just under the 5 s. Two more ticks are given afterwards
    // rather than one, because repeated sums of 0.05 need not reach 5 exactly.
    for (int i = 0; i < 99; ++i) weapon.Tick(0.05f, 1);
    EXPECT_EQ(weapon.m_bOverheated, 0) << "not before 5 s of trigger";
    weapon.Tick(0.05f, 1);
    weapon.Tick(0.05f, 1);
    EXPECT_EQ(weapon.m_bOverheated, 1);
    // A tenth of 5 s comes back per second, that is 0.5. After 195 * 0.05 = 9.75 s the reserve
    // stands at 4.875 and the weapon is still locked; ten more ticks carry it past 10 s.
    for (int i = 0; i < 195; ++i) weapon.Tick(0.05f, 0);
    EXPECT_EQ(weapon.m_bOverheated, 1) << "a tenth of the overheat time back per second";
    for (int i = 0; i < 10; ++i) weapon.Tick(0.05f, 0);
    EXPECT_EQ(weapon.m_bOverheated, 0);
    // The reserve stops at its full 5, although 10.25 s of cooling would give 5.125.
    EXPECT_FLOAT_EQ(weapon.m_fHeatReserve, 5.0f);
}
} // namespace

namespace
{
// Makes an item as the server would list it. Window positions below 100 are the worn places and
// those from 100 on the inventory, and the wear flag follows from that.
ITEM_INSTANCE Owned(uint64_t uniqueNumber, uint32_t itemNumber, uint8_t kind, int32_t position, int32_t count)
{
    ITEM_INSTANCE record{};
    record.UniqueNumber = uniqueNumber;
    record.ItemNum = itemNumber;
    record.Kind = kind;
    record.ItemWindowIndex = position;
    record.Wear = position < 100 ? 1 : 0;
    record.CurrentCount = count;
    return record;
}

// The attack request's body as the server reads it.
std::vector<uint8_t> AttackRequest(int16_t x, int16_t y, int16_t z, uint16_t target, int16_t offsetX,
                                   uint8_t slot, uint32_t skill = 0)
{
    // The body starts at zero, and the fields are set by offset: the point at 0, the target at 6,
    // the sideways offset at 12, the slot at 18 and the skill at 20. The dummy's key at 8 stays
    // zero unless a test writes it.
    uint8_t body[24] = {};
    std::memcpy(body + 20, &skill, 4);
    const int16_t point[3] = {x, y, z};
    std::memcpy(body, point, 6);
    std::memcpy(body + 6, &target, 2);
    std::memcpy(body + 12, &offsetX, 2);
    body[18] = slot;
    return TypedMessage(T_FC_BATTLE_ATTACK, std::vector<uint8_t>(body, body + sizeof(body)));
}

// The own craft with a radar, monsters around it and weapons of its own making.
class Weapons : public Shots
{
protected:
    // Adds a worn radar, without which the weapons would have no reach for their target search.
    // The radar's record must be in the cache before the item that names it enters the store.
    void SetUp() override
    {
        Shots::SetUp();
        store = gear->m_pItemStore.get();
        ASSERT_NE(store, nullptr);
        ITEM_INFO radar = MakeItemInfo(kWeaponsRadar, ITEMKIND_RADAR, "radar");
        // Both reaches are 1000, less than the weapons' own range of 2000, so in these tests the
        // radar is the tighter limit.
        radar.AbilityMin = 1000.0f; // primary reach
        radar.AbilityMax = 1000.0f; // secondary reach
        g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&radar), ITEM_INFO_SENT_SIZE});
        store->AddItemFromRecord(Owned(90, kWeaponsRadar, ITEMKIND_RADAR, POS_RADAR, 1), 0);
        gear->Pilot().Record().UnitKind = 0x0100; // aims with the cursor
        gear->m_vWeaponAim = gear->m_vForward;
        // The monsters' screen positions are set relative to this point, so the tests choose who
        // lies in the aim circle without projecting anything.
        gear->Targeting().m_ptCursor = POINT{400, 300};
    }
    void TearDown() override
    {
        // The weapons mounted on the craft may refer to items this fixture carries. They are
        // released here, while those items still exist.
        gear->Targeting().m_PrimaryTarget.Clear();
        gear->m_pPrimaryAttack.reset();
        gear->m_pSecondaryAttack.reset();
        Shots::TearDown();
    }
    static const ITEM_INFO* MakeWeapon(uint32_t number, uint8_t kind, uint8_t shotType, uint8_t targets, uint8_t shots)
    {
        ITEM_INFO item = MakeItemInfo(number, kind, "weapon");
        item.ShotType = shotType;
        item.ImageNum = 7000000;
        item.Range = 2000;
        item.Time = 5000;
        // 100 ms for one shot: a single tick of 0.2 s with the trigger held is enough to fire.
        // This is the difference from the weapon made above, which waits 100 s.
        item.ReattackTime = 100;
        item.ShotNum = 1;
        item.MultiNum = shots;
        item.MultiTarget = targets;
        // Half a radian around the aim is the cone in which a secondary weapon looks for targets.
        item.Angle = 0.5f;
        return g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
    }
    // A monster at z ahead of the craft (x aside), drawn at the cursor or 200 pixels beside it.
    CMonsterUnit* AddMonster(int index, float z, bool atCursor, float x = 0.0f)
    {
        // A reference to the map entry, which is created as null when the index is new. Deleting
        // null does nothing, so the first monster and a replacement take the same path.
        CMonsterUnit*& slot = g_pScene->m_Monsters[index];
        delete slot; // a case before may have put one there
        CMonsterUnit* monster = slot = MakeUnit<CMonsterUnit>(index).release();
        monster->m_vPos = gear->m_vPos + D3DXVECTOR3(x, 0.0f, z);
        // 200 pixels to the side is outside the aim circle. It does not matter to the secondary
        // weapons, which go by the cone and not by the cursor.
        monster->m_nScreenX = gear->Targeting().m_ptCursor.x + (atCursor ? 0 : 200);
        monster->m_nScreenY = gear->Targeting().m_ptCursor.y;
        return monster;
    }
    std::vector<uint32_t> Targets(CAttackManager& weapon)
    {
        weapon.UpdateTargets();
        return weapon.m_Targets;
    }
    // The field state, with the cursor inside the window, lets the weapons fire.
    void ReadyToFire()
    {
        app->ChangeGameState(GAME_STATE_FIELD);
        POINT inside{10, 10};
        // SetCursorPos takes screen coordinates, so the point inside the window is converted
        // first.
        ClientToScreen(app->GetWindow(), &inside);
        SetCursorPos(inside.x, inside.y);
    }
    // Items are kept behind unique pointers, so the references handed out stay valid when the
    // vector grows. The weapons keep the address of the item, and the fixture must therefore hold
    // it for as long as they live.
    CItem& Carry(uint32_t number, int32_t count)
    {
        ITEM_INSTANCE record{};
        record.UniqueNumber = 500 + items.size();
        record.ItemNum = number;
        record.CurrentCount = count;
        items.push_back(std::make_unique<CItem>(record));
        return *items.back();
    }

    CItemStore* store = nullptr;
    std::vector<std::unique_ptr<CItem>> items;
};

TEST_F(Weapons, PrimaryTargetsAreTheAimCircleNearestFirstWithTheCurrentTargetAhead)
{
    const struct
    {
        // Used both as the number of targets and as the number of shots, so each place has a shot
        // of its own.
        uint8_t places;
        bool currentInside;
        std::vector<uint32_t> expected;
    } cases[] = {
        {2, true, {10001, 10003}},  // the current target first, then the nearest other
        {1, false, {10003}},        // outside the circle the current target gives way
        {3, false, {10003, 10004}}, // and is not kept
    };
    CFakeWindows windows;
    windows.hud.targetHudFace = nullptr; // no aim state holds the aim on the current target
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.places));
        const ITEM_INFO* gun = MakeWeapon(kGun, 0, 1, c.places, c.places);
        ASSERT_NE(gun, nullptr);
        CAttackManager weapon(&Carry(kGun, 100), nullptr, 5.0f, 0);
        gear->Targeting().m_PrimaryTarget.Set(AddMonster(10001, 300.0f, c.currentInside));
        // The nearest of the four, at 100, but drawn beside the cursor. It appears in no expected
        // list, which shows that the circle comes before the distance.
        AddMonster(10002, 100.0f, false);
        AddMonster(10003, 200.0f, true);
        AddMonster(10004, 250.0f, true);
        // With two places the current target at 300 goes ahead of 10003 at 200, and 10004 at 250
        // finds no place left. With three places and the current target outside the circle, one
        // place stays empty.
        EXPECT_EQ(Targets(weapon), c.expected);
    }
}

TEST_F(Weapons, WhileTheTargetHudHoldsAnAimStateOnlyTheCurrentTargetIsAimedAt)
{
    ASSERT_NE(g_pInterface, nullptr);
    CFakeWindows windows;
    // Holds the state it is given, so the test can switch between holding the aim and letting it
    // go. It starts in a holding state, as anything but TARGET_AIM_NONE does.
    struct AimKeepingHud : CFakeTargetHud
    {
        void SetSuppressed(int state) override { aim = state; }
        bool IsSuppressed() const override { return aim != TARGET_AIM_NONE; }
        int aim = TARGET_AIM_BASE;
    } aimKeeping;
    windows.hud.targetHudFace = &aimKeeping;
    ITargetHud* hud = g_pInterface->GetTargetHud();
    // The weapon reaches the display through the global interface, so the test first makes sure
    // that its own display is the one that answers there.
    ASSERT_EQ(hud, &aimKeeping);
    MakeWeapon(kGun, 0, 1, 2, 2);
    CAttackManager weapon(&Carry(kGun, 100), nullptr, 5.0f, 0);
    CMonsterUnit* current = AddMonster(10001, 300.0f, true);
    AddMonster(10003, 200.0f, true);
    const struct
    {
        int aimState;
        bool hasTarget;
        // While firing with a target, the second place stays empty although 10003 is in the
        // circle. Without a held state it is filled again. Without a current target there is
        // nothing to hold, and the nearest come first: 10003 at 200, then 10001 at 300.
        std::vector<uint32_t> expected;
    } cases[] = {
        {TARGET_AIM_FIRING, true, {10001}},
        {TARGET_AIM_NONE, true, {10001, 10003}},
        {TARGET_AIM_FIRING, false, {10003, 10001}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.aimState);
        hud->SetSuppressed(c.aimState);
        if (c.hasTarget)
            gear->Targeting().m_PrimaryTarget.Set(current);
        else
            gear->Targeting().m_PrimaryTarget.Clear();
        EXPECT_EQ(Targets(weapon), c.expected);
    }
}

TEST_F(Weapons, SecondaryTargetsAreInRangeAndConeAndOneTargetWeaponsTakeTheCurrentOnly)
{
    AddMonster(10001, 600.0f, false);         // in range and cone
    AddMonster(10002, 1200.0f, false);        // beyond the radar's reach
    AddMonster(10003, 100.0f, false, 600.0f); // far outside the cone
    // atan(100 / 400) = 0.245, within the cone of 0.5. The monster before it stands at atan(600 /
    // 100) = 1.41 and falls out, although it is much closer.
    AddMonster(10004, 400.0f, false, 100.0f); // 0.245 rad off the aim
    const struct
    {
        uint8_t targets;
        int current;
        // In the first list 10001 at 600 stands before 10004 at about 412, so this list is not
        // sorted by distance as the primary one is. A weapon with one target does not look for a
        // replacement: with the current one out of cone or reach the list is empty.
        std::vector<uint32_t> expected;
    } cases[] = {
        {3, 0, {10001, 10004}},
        {1, 10003, {}},
        {1, 10002, {}},
        {1, 10004, {10004}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.current);
        MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, c.targets, 3);
        CAttackManager weapon(&Carry(kMissile, 100), nullptr, 5.0f, 0);
        if (c.current) gear->Targeting().m_PrimaryTarget.Set(g_pScene->m_Monsters.at(c.current));
        EXPECT_EQ(Targets(weapon), c.expected);
    }
}

// Within 500 units of a warp gate, while the attack countdown runs, the craft's own frame marks it
// as in the gate's safe zone: its weapons then leave other craft alone unless it fights a duel or
// flies in a formation, and the target key is told why.
TEST_F(Weapons, BesideAWarpGateOnlyADuelOrAFormationTakesOtherCraft)
{
    // The gate hangs among the terrain's wide objects, so a terrain has to be there before it.
    UseTerrain(64, 64, [](float, float) { return 0.0f; });
    g_pInfoCache->PutMapObjectInfo(BytesOf(MakeMapObjectInfo(static_cast<uint32_t>(MAP_OBJECT_WARP_GATES[1]))));
    const D3DXVECTOR3 gatePlace(1000.0f, 500.0f, 2000.0f);
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(MAP_OBJECT_WARP_GATES[1], gatePlace.x, gatePlace.z);
    record.Position.y = gatePlace.y;
    auto& wide = g_pScene->m_pTerrain->m_pWideObjects;
    if (!wide) wide = std::make_unique<CSceneNode>();
    wide->AddChild(new CMapObject(record));
    gear->m_pAttackCountdown->m_bRunning = 1;
    // Other craft may be attacked on this map at large, so what keeps them out of the list below
    // is the gate alone.
    gear->m_pAttackCountdown->SetFreeAttack();
    constexpr uint16_t kCraft = 0x0204;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 3, 3);
    CAttackManager weapon(&Carry(kMissile, 100), nullptr, 5.0f, 0);
    const struct
    {
        const char* name;
        float fromGate;    // the own craft's distance before the gate
        int32_t bothFlags; // the state flags of both craft, besides the other nation's bit
        bool taken;
    } cases[] = {
        {"beside the gate", 100.0f, 0, false},
        {"beside the gate in a duel", 100.0f, UNIT_FLAG_DUEL, true},
        {"beside the gate in a formation", 100.0f, UNIT_FLAG_FORMATION, true},
        {"away from the gate", 1300.0f, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // At 100 before the gate the own craft stands at z 1900 and the other at 2600; at 1300
        // they stand at 700 and 1400. The other craft is 600 from the gate in both places, so only
        // the own craft's place changes.
        gear->SetPosition(gatePlace - D3DXVECTOR3(0.0f, 0.0f, c.fromGate));
        // The frame update sets the safe zone mark that the weapon reads. The elapsed time of 0
        // keeps the craft where it was just placed.
        gear->FrameMove(0.0f);
        // The other craft flies 600 from the gate, outside its safe zone, ahead of the own craft.
        craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 700.0f);
        craft->m_nStateFlags = UNIT_FLAG_OTHER_NATION | c.bothFlags;
        gear->m_nStateFlags = c.bothFlags;
        // Pressed anew for each case, since the notice answers the key and not the mere search for
        // targets.
        gear->Targeting().m_bTargetKey = 1;
        const auto notices = [this]
        {
            const std::vector<std::string> lines = SystemLines();
            return std::count(lines.begin(), lines.end(), std::string("传送门附近是安全地带"));
        };
        // The lines of earlier cases are still in the list, so the count before the search is
        // taken off the count after it.
        const auto noticesBefore = notices();
        const std::vector<uint32_t> targets = Targets(weapon);
        EXPECT_EQ(std::count(targets.begin(), targets.end(), kCraft), c.taken ? 1 : 0);
        EXPECT_EQ(notices() - noticesBefore, c.taken ? 0 : 1);
    }
    gear->m_nStateFlags = 0;
}

TEST_F(Weapons, ABurstGoesOnAfterTheTriggerIsReleasedAndAPlainShotStops)
{
    // Re-attack 1 s and shot gap 1 s over a burst of four; the burst gap of shot type 3 is 0.25 s.
    const struct
    {
        uint8_t shotType;
        std::vector<int> burstLeft; // after each tick from the one that starts the burst
    } cases[] = {
        {3, {3, 3, 2, 2, 1, 1, 0, 0}},
        {1, {3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.shotType));
        ITEM_INFO item = MakeItemInfo(kGun, 0, "burst");
        item.ShotType = c.shotType;
        item.ImageNum = 7000000;
        item.Time = 5000;
        item.ReattackTime = 4000;
        item.ShotNum = 4;
        item.MultiNum = 1;
        g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
        CAttackManager weapon(&Carry(kGun, 100), nullptr, 5.0f, 0);
        // 4000 ms over 4 shots give 1 s. Seven ticks make 0.875 s and the eighth exactly 1, with
        // no rounding, as 0.125 is a power of two.
        for (int i = 0; i < 7; ++i) weapon.Tick(0.125f, 1);
        EXPECT_EQ(weapon.m_nBurstLeft, 0) << "not before the re-attack time";
        weapon.Tick(0.125f, 1);
        // The tick that starts the burst also fires its first shot, so 3 of 4 are left. Shot type
        // 3 then loses one with every second tick, 2 * 0.125 = 0.25 s, though the trigger is no
        // longer held.
        std::vector<int> seen{weapon.m_nBurstLeft};
        for (size_t i = 1; i < c.burstLeft.size(); ++i)
        {
            weapon.Tick(0.125f, 0);
            seen.push_back(weapon.m_nBurstLeft);
        }
        EXPECT_EQ(seen, c.burstLeft);
    }
}

TEST_F(Weapons, PrimaryAndSecondaryFiresSendTheirAttackRequests)
{
    ReadyToFire();
    gear->Targeting().m_PrimaryTarget.Set(AddMonster(10001, 300.0f, true));
    MakeWeapon(kGun, 0, 1, 1, 1);
    CAttackManager gun(&Carry(kGun, 100), nullptr, 5.0f, 0);
    gun.Tick(0.2f, 1);
    auto sent = Field(T_FC_BATTLE_ATTACK, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The point is the monster's place, 500 high and 300 ahead. The last number is the fire slot:
    // 1 for the gun, against 101 for the missiles below.
    EXPECT_EQ(sent[0], AttackRequest(0, 500, 300, 10001, 0, 1)) << "aimed at the current target";

    // Three missiles without a target: 1000 ahead, fanned 0, 0, -4.
    gear->Targeting().m_PrimaryTarget.Clear();
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 1, 3);
    CAttackManager missiles(&Carry(kMissile, 100), nullptr, 5.0f, 0);
    missiles.Tick(0.2f, 1);
    // Field answers with what has been sent so far, so the gun's request still stands first: one
    // from before and three missiles make four.
    sent = Field(T_FC_BATTLE_ATTACK, 4);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], AttackRequest(0, 500, 1000, 0, 0, 101));
    EXPECT_EQ(sent[2], AttackRequest(0, 500, 1000, 0, 0, 101));
    EXPECT_EQ(sent[3], AttackRequest(0, 500, 1000, 0, -4, 101));
}

TEST_F(Weapons, AnACraftShowsItsAimBeamOutsideSiegeAndAnArmouredCraftOfAnotherTypeItsMountBeam)
{
    // The beams are effects from the content. They are loaded here so that an empty list below
    // means that no beam was asked for.
    world_effects::ReloadWith(std::getenv("ORV_CONTENT_DIR"), {"01100072", "01100084"});
    constexpr uint32_t kArmour = 7500010;
    ITEM_INFO armour = MakeItemInfo(kArmour, ITEMKIND_DEFENSE, "armour");
    armour.Flags = 0x200000; // the armour attribute
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&armour), ITEM_INFO_SENT_SIZE});
    store->AddItemFromRecord(Owned(91, kArmour, ITEMKIND_DEFENSE, POS_DEFENSE, 1), 0);
    ASSERT_TRUE(gear->HasPos5ItemAttribute());
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    const struct
    {
        const char* name;
        uint16_t unitKind;
        uint8_t flightMode;
        int32_t side;
        int32_t effect; // 0: none
        int32_t mount;
    } cases[] = {
        {"A craft", 0x0100, 0, 0, EFFECT_AIM_BEAM, 1},
        {"A craft in siege: no beam, and no mount beam either", 0x0100, 2, 0, 0, 0},
        {"armoured B craft, right side", 0x0001, 0, 1, EFFECT_MOUNT_BEAM, 2},
    };
    CSceneNode* effects = GetAppWorldEffectNode();
    ASSERT_NE(effects, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gear->Pilot().Record().UnitKind = c.unitKind;
        gear->Flight().m_bySkillMode = c.flightMode;
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kGun);
        // The side chooses the mount of the beam: the armoured craft's side 1 comes out as mount
        // 2.
        state.nSide = c.side;
        CGunShot shot(gear, gun, state, nullptr);
        std::vector<std::pair<int32_t, int32_t>> beams;
        for (CSceneNode* node = effects->m_pChild; node; node = node->m_pNext)
        {
            if (node->m_nType != UNIT_TYPE_EFFECT_INSTANCE || !node->m_bAlive) continue;
            auto* effect = static_cast<CEffectInstance*>(node);
            if (effect->GetEffectNumber() != EFFECT_AIM_BEAM && effect->GetEffectNumber() != EFFECT_MOUNT_BEAM) continue;
            beams.emplace_back(effect->GetEffectNumber(), effect->m_nMountSelector);
            // Ended by hand, so that the beam of this case is skipped as dead when the next one
            // counts.
            effect->m_bAlive = 0;
        }
        const std::vector<std::pair<int32_t, int32_t>> expected =
            c.effect ? std::vector{std::pair{c.effect, c.mount}} : std::vector<std::pair<int32_t, int32_t>>{};
        EXPECT_EQ(beams, expected);
    }
    gear->Flight().m_bySkillMode = 0;
}

TEST_F(Weapons, AVolleySharesItsShotsOverItsTargetsAndAnEntryWhoseUnitIsGoneUsesNone)
{
    ReadyToFire();
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 2, 5);
    // The monsters stand 600 and 400 ahead, so the expected point follows from the index.
    auto at = [](uint16_t target, int16_t offsetX)
    { return AttackRequest(0, 500, target == 10001 ? 600 : 400, target, offsetX, 101); };
    const struct
    {
        const char* name;
        bool firstGone;
        // Five shots over two targets make three and two, the first target taking the odd one. The
        // sideways offsets 0, 0, -4, 4, -8 run on across the whole volley and do not start anew at
        // the second target.
        std::vector<std::vector<uint8_t>> sent;
    } cases[] = {
        {"three and two, fanned across the volley", false,
         {at(10001, 0), at(10001, 0), at(10001, -4), at(10002, 4), at(10002, -8)}},
        {"the found one takes the extra shot; the gone one's are not fired", true,
         {at(10002, 0), at(10002, 0), at(10002, -4)}},
    };
    size_t attacks = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AddMonster(10001, 600.0f, false);
        AddMonster(10002, 400.0f, false);
        if (c.firstGone)
        {
            // Listed by its client index, which the scene no longer resolves.
            std::swap(g_pScene->m_Monsters[10000], g_pScene->m_Monsters[10001]);
            g_pScene->m_Monsters.erase(10001);
        }
        CAttackManager missiles(&Carry(kMissile, 100), nullptr, 5.0f, 0);
        missiles.Tick(0.2f, 1);
        // The missing unit is still in the list when the volley is shared out, so the shares are
        // decided later, when the units are looked up.
        ASSERT_EQ(missiles.m_Targets, (std::vector<uint32_t>{10001, 10002}));
        attacks += c.sent.size();
        const auto sent = Field(T_FC_BATTLE_ATTACK, attacks);
        ASSERT_EQ(sent.size(), attacks);
        // The requests of earlier cases come first in the record, so only as many as this case
        // should send are taken from its end.
        EXPECT_EQ(std::vector(sent.end() - static_cast<std::ptrdiff_t>(c.sent.size()), sent.end()), c.sent);
        // In the first case no monster is filed under 10000: the access creates a null entry,
        // which is deleted and erased without effect.
        delete g_pScene->m_Monsters[10000];
        g_pScene->m_Monsters.erase(10000);
    }
}

TEST_F(Weapons, TheOldestLyingMinesMakeRoomAndTheNewOnesAreDroppedAtTheTarget)
{
    ReadyToFire();
    gear->Targeting().m_PrimaryTarget.Set(AddMonster(10001, 300.0f, false));
    ITEM_INFO mine = *MakeWeapon(kMine, ITEMKIND_MINE, 30, 1, 2);
    mine.MineValue = 1; // no spread about the target
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&mine), ITEM_INFO_SENT_SIZE});
    CAttackManager mines(&Carry(kMine, 100), nullptr, 5.0f, 0);
    // Six mines lie already, the most the weapon keeps; the second is going off.
    for (int32_t id = 1; id <= 6; ++id)
    {
        // The server's message about a laid mine, with the id at 0, the item at 4 and x at 16. The
        // x of ten times the id lets each delete request below be matched to its mine.
        uint8_t body[22] = {};
        std::memcpy(body, &id, 4);
        std::memcpy(body + 4, &kMine, 4);
        const int16_t x = static_cast<int16_t>(id * 10);
        std::memcpy(body + 16, &x, 2);
        auto* laid = new CMine(body, sizeof(body), true);
        g_pScene->m_pWeaponObjects->AddChild(laid);
        // A mine that is going off is not taken up again, which is why the two requests below name
        // mines 1 and 3.
        if (id == 2) laid->m_nState = MINE_EXPLODING;
        mines.AddMine(laid);
    }
    mines.Tick(0.2f, 1);
    const auto deleted = Field(T_FC_ITEM_DELETE_DROP_ITEM, 2);
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0], (std::vector<uint8_t>{0x19, 0x39, 1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(deleted[1], (std::vector<uint8_t>{0x19, 0x39, 3, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0}));
    // Six less the two taken up. The new mines are not listed yet, as they have only been asked
    // for.
    EXPECT_EQ(mines.m_pMines->Mines.size(), 4u);
    const auto sent = Field(T_FC_BATTLE_DROP_MINE, 1);
    ASSERT_EQ(sent.size(), 1u);
    // After the two type bytes come the count of 2 and the target, 0x2711 = 10001. Then follow two
    // points of three 16-bit numbers, both (0, 500, 300), since a mine value of 1 leaves no spread
    // between them.
    const std::vector<uint8_t> expected{0x04, 0x12, 2, 0, 0x11, 0x27, 0, 0, 0xf4, 0x01, 0x2c, 0x01,
                                        0,    0,    0xf4, 0x01, 0x2c, 0x01};
    EXPECT_EQ(sent[0], expected);
}

// The mine drop stops short of the ground the way to the target crosses, measured on the terrain's
// triangles, not in 40-unit steps.
TEST_F(Weapons, MinesAimedThroughTheGroundLie30ShortOfWhereTheWayMeetsIt)
{
    ReadyToFire();
    UseTerrain(20, 20, [](float, float) { return 0.0f; });
    gear->SetPosition(D3DXVECTOR3(20.0f, 90.0f, 20.0f));
    CMonsterUnit* target = AddMonster(10001, 300.0f, true);
    target->m_vPos = D3DXVECTOR3(20.0f, -210.0f, 320.0f); // 45 degrees down and ahead
    gear->Targeting().m_PrimaryTarget.Set(target);
    // Facing it, so that it lies in the weapon's cone.
    gear->m_vForward = gear->m_vWeaponAim = D3DXVECTOR3(0.0f, -0.70710677f, 0.70710677f);
    // Turned together with the view so that the two stay at right angles.
    gear->m_vUp = D3DXVECTOR3(0.0f, 0.70710677f, 0.70710677f);
    ITEM_INFO mine = *MakeWeapon(kMine, ITEMKIND_MINE, 30, 1, 1);
    mine.MineValue = 1; // no spread about the target
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&mine), ITEM_INFO_SENT_SIZE});
    CAttackManager mines(&Carry(kMine, 100), nullptr, 5.0f, 0);
    mines.Tick(0.2f, 1);
    const auto sent = Field(T_FC_BATTLE_DROP_MINE, 1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 12u);
    int16_t point[3];
    // The points begin after the type, the count and the target, two bytes each.
    std::memcpy(point, sent[0].data() + 6, sizeof(point));
    // The way meets the ground 127.3 along: the mine lies 97.3 along, at (20, 21.2, 88.8).
    EXPECT_EQ(point[0], 20);
    EXPECT_EQ(point[1], 21);
    // The craft is 90 above the ground and the way falls at 45 degrees, so it meets it after 90 *
    // 1.414 = 127.3. The 97.3 left after the 30 are 68.8 down and 68.8 ahead: 90 - 68.8 = 21.2 and
    // 20 + 68.8 = 88.8, cut to 21 and 88.
    EXPECT_EQ(point[2], 88);
}

TEST_F(Weapons, GuidedShotsReportAHitOrTheDodgeOfARollingCraft)
{
    constexpr uint16_t kCraft = 0x0203;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    craft->m_bRolling = 1;
    const ITEM_INFO* missile = PutWeapon(kMissile, ITEMKIND_MISSILE, 25);
    // The own secondary weapon's fire slot goes with the reports.
    gear->m_pSecondaryAttack = std::make_unique<CAttackManager>(&Carry(kMissile, 10), nullptr, 5.0f, 0);
    // Changed from the slot the weapon starts with, so that 104 in the report can come only from
    // this weapon.
    gear->m_pSecondaryAttack->m_byFireMode = 104;
    const struct
    {
        float rollTime;
        // The same rolling craft dodges one second into its roll and is hit at 2.5 s, so the flag
        // alone does not protect it.
        uint16_t type;
    } cases[] = {{1.0f, T_FC_BATTLE_ATTACK_EVASION}, {2.5f, T_FC_BATTLE_ATTACK_FIND}};
    size_t reports = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rollTime);
        craft->m_fRollTime = c.rollTime;
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
        std::memcpy(state.Request + 10, &kCraft, 2);
        const uint16_t shotNumber = 0x0C0D;
        std::memcpy(state.Request + 24, &shotNumber, 2);
        CGuidedShotA shot(gear, missile, state, nullptr);
        ASSERT_EQ(shot.GetTarget(), craft);
        TickFrames(shot, 1);
        ++reports;
        const auto evasions = Field(T_FC_BATTLE_ATTACK_EVASION, 1);
        const auto finds = Field(T_FC_BATTLE_ATTACK_FIND, c.type == T_FC_BATTLE_ATTACK_FIND ? 1 : 0);
        // Both lists keep the reports of the earlier case, so their sum has to grow by one with
        // each shot, whichever kind it sends.
        ASSERT_EQ(evasions.size() + finds.size(), reports);
        SHOT_HIT_REPORT expected{};
        expected.AttackerIndex = kOwnIndex;
        // The report carries the shot's own position cut to whole numbers, not that of the craft
        // it meets.
        expected.Position[0] = static_cast<int16_t>(shot.m_vPos.x);
        expected.Position[1] = static_cast<int16_t>(shot.m_vPos.y);
        expected.Position[2] = static_cast<int16_t>(shot.m_vPos.z);
        expected.TargetIndex = kCraft;
        expected.ItemNumber = kMissile;
        expected.ShotNumber = shotNumber;
        expected.FireSlot = 104;
        EXPECT_EQ((c.type == T_FC_BATTLE_ATTACK_FIND ? finds : evasions).back(),
                  TypedMessage(c.type, BytesOf(expected)));
        // After a dodge the shot flies on without a target; after a hit it still holds the craft
        // it struck.
        EXPECT_EQ(shot.GetTarget() == nullptr, c.type == T_FC_BATTLE_ATTACK_EVASION) << "the dodge loses the shot";
    }
}

// A B skill shot strikes the own craft's current target when it comes within reach and passes any
// other craft; at an obstacle it goes off and names the craft or monster within its blast, whatever
// their state, or none; with nothing struck it goes off silently when its 24 seconds run out.
TEST_F(Weapons, ABSkillShotStrikesTheCurrentTargetOrGoesOffAtAnObstacleNamingWhatIsAround)
{
    ITEM_INFO weapon = *PutWeapon(kMissile, ITEMKIND_MISSILE, 14);
    // The wreck and the monster are both placed 60 to the side of the line of flight. With the
    // impact about 6 ahead they are some 60 away, well within 100.
    weapon.Radius = 100; // the blast
    const ITEM_INFO* missile = g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&weapon), ITEM_INFO_SENT_SIZE});
    constexpr uint16_t kCraft = 0x0203;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    const struct
    {
        const char* name;
        D3DXVECTOR3 craftAt; // from the own craft; the shot flies along z, 5 units a frame
        int32_t craftState;
        bool current, obstacle, monster;
        int frames;
        float dt;
        // 0 and -1 differ: 0 is a report that names nobody, and -1 means that no report is sent at
        // all.
        int reported; // the target index of the report, -1 for none
    } cases[] = {
        {"the current target within reach", {0, 0, 15}, UNIT_STATE_NORMAL, true, false, false, 1, 0.05f, kCraft},
        {"another craft within reach", {0, 0, 15}, UNIT_STATE_NORMAL, false, false, false, 1, 0.05f, -1},
        {"an obstacle with a wreck in the blast", {60, 0, 5}, UNIT_STATE_DEAD, false, true, false, 1, 0.05f, kCraft},
        {"an obstacle with a monster in the blast", {0, 0, 5000}, UNIT_STATE_NORMAL, false, true, true, 1, 0.05f, 10001},
        {"an obstacle with nothing in the blast", {0, 0, 5000}, UNIT_STATE_NORMAL, false, true, false, 1, 0.05f, 0},
        {"nothing struck in 24 seconds", {0, 0, 5000}, UNIT_STATE_NORMAL, false, false, false, 24, 1.0f, -1},
    };
    size_t reports = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        craft->m_vPos = gear->m_vPos + c.craftAt;
        craft->m_nStateFlags = 1; // a duel opponent
        craft->m_nUnitState = c.craftState;
        if (c.current)
            gear->Targeting().m_PrimaryTarget.Set(craft);
        else
            gear->Targeting().m_PrimaryTarget.Clear();
        g_pScene->m_Candidates.clear();
        if (c.obstacle) PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 36.0f), kTestCubes[1]); // front face 6 ahead
        delete g_pScene->m_Monsters[10001];
        g_pScene->m_Monsters.erase(10001);
        if (c.monster) AddMonster(10001, 0.0f, false, 60.0f);
        WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
        const int16_t aim[3] = {0, 500, 1000};
        std::memcpy(state.Request + 4, aim, sizeof(aim));
        const uint32_t skill = 7800011;
        std::memcpy(state.Request + 36, &skill, 4);
        CGuidedShotB shot(gear, missile, state, nullptr);
        ASSERT_EQ(shot.m_bAlive, 1);
        // For the cases of one frame this ticks nothing and the check below sees the fresh shot.
        // For the last case it runs 23 of the 24 seconds.
        TickFrames(shot, c.frames - 1, c.dt);
        EXPECT_EQ(shot.m_nState, SHOT_FLYING);
        TickFrames(shot, 1, c.dt);
        // Two ways lead to the hit state: a report, or the time running out in the long case. The
        // shot that passes another craft is still flying.
        EXPECT_EQ(shot.m_nState, c.reported >= 0 || c.frames > 1 ? SHOT_HIT : SHOT_FLYING);
        if (c.reported >= 0) ++reports;
        const auto finds = Field(T_FC_BATTLE_ATTACK_FIND, reports);
        ASSERT_EQ(finds.size(), reports);
        if (c.reported >= 0)
        {
            SHOT_HIT_REPORT report{};
            std::memcpy(&report, finds.back().data() + 2, sizeof report);
            EXPECT_EQ(report.TargetIndex, c.reported);
            EXPECT_EQ(report.ItemNumber, kMissile);
            TickFrames(shot, 1);
            EXPECT_EQ(shot.m_nState, SHOT_FADING) << "the hit is shown once";
        }
    }
    gear->Targeting().m_PrimaryTarget.Clear();
}

// A unit's dummy draws what is fired at the unit: fire control aims at it, a guided shot chases
// it, and a skill shot striking the unit names it in its report.
TEST_F(Weapons, ShotsAtAUnitGoForTheDummyItDropped)
{
    const auto dropDummy = [](CUnit& unit, uint32_t key)
    {
        // A dummy message of 16 bytes with the count at 8 and the key at 12. The dummy's own place
        // is returned, so the tests need not assume where it is dropped.
        std::vector<uint8_t> body(16);
        const int32_t count = 1;
        std::memcpy(body.data() + 8, &count, 4);
        std::memcpy(body.data() + 12, &key, 4);
        unit.AddDummies(&unit, body.data(), body.size());
        return unit.m_Dummies.front()->m_vPos;
    };
    ReadyToFire();
    CMonsterUnit* monster = AddMonster(10001, 300.0f, true);
    gear->Targeting().m_PrimaryTarget.Set(monster);
    constexpr uint32_t kMonsterDummy = 0x00550001;
    const D3DXVECTOR3 decoy = dropDummy(*monster, kMonsterDummy);
    MakeWeapon(kGun, 0, 1, 1, 1);
    CAttackManager gun(&Carry(kGun, 100), nullptr, 5.0f, 0);
    gun.Tick(0.2f, 1);
    const auto sent = Field(T_FC_BATTLE_ATTACK, 1);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<uint8_t> aimed = AttackRequest(static_cast<int16_t>(decoy.x), static_cast<int16_t>(decoy.y),
                                               static_cast<int16_t>(decoy.z), 10001, 0, 1);
    // The key is written at offset 8 of the body, behind the two type bytes. The request still
    // names the monster as its target; just the point and the key are the dummy's.
    std::memcpy(aimed.data() + 2 + 8, &kMonsterDummy, 4);
    EXPECT_EQ(sent[0], aimed);

    const ITEM_INFO* missile = PutWeapon(kMissile, ITEMKIND_MISSILE, 25);
    WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
    const uint16_t monsterIndex = 10001;
    std::memcpy(state.Request + 10, &monsterIndex, 2);
    std::memcpy(state.Request + 12, &kMonsterDummy, 4);
    CGuidedShotA chaser(gear, missile, state, nullptr);
    TickFrames(chaser, 1);
    EXPECT_EQ(chaser.m_vDest, decoy) << "the shot chases the dummy, not the monster";

    constexpr uint16_t kCraft = 0x0203;
    constexpr uint32_t kCraftDummy = 0x00660001;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    // The skill shot's report names no target. The craft is found on the way because this flag
    // makes it a duel opponent.
    craft->m_nStateFlags = 1;
    dropDummy(*craft, kCraftDummy);
    state = Report(kOwnIndex, kMissile);
    const uint32_t skill = 7800010;
    std::memcpy(state.Request + 36, &skill, 4);
    CGuidedShotA skillShot(gear, missile, state, nullptr);
    TickFrames(skillShot, 1);
    const auto found = Field(T_FC_BATTLE_ATTACK_FIND, 1);
    ASSERT_EQ(found.size(), 1u);
    SHOT_HIT_REPORT report{};
    std::memcpy(&report, found[0].data() + 2, sizeof report);
    EXPECT_EQ(report.TargetIndex, kCraft);
    // The unit stays the target of the report, and the dummy is told by its key beside it.
    EXPECT_EQ(report.DummyKey, kCraftDummy);
}

TEST_F(Weapons, AWeaponRecordWithoutShotsWaitsItsPlainReattackTime)
{
    ITEM_INFO item = *MakeWeapon(kGun, 0, 1, 1, 0);
    item.ReattackTime = 400;
    // The time is normally shared out over the number of shots. With none on record both times
    // fall back to the undivided 400 ms, so there is no division by zero.
    item.ShotNum = 0;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
    CAttackManager gun(&Carry(kGun, 100), nullptr, 5.0f, 0);
    EXPECT_FLOAT_EQ(gun.ReattackTime(), 0.4f);
    EXPECT_FLOAT_EQ(gun.ShotGap(), 0.4f);
}

TEST_F(Weapons, WeaponsPutOnAndTakenOffReachTheCraftAndKeepTheirHeat)
{
    MakeWeapon(kGun, 0, 1, 1, 2);
    ITEM_INFO missile = *MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 1, 1);
    missile.Range = 3000; // farther than the gun
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&missile), ITEM_INFO_SENT_SIZE});
    // A missile of the own craft already on its way.
    WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
    auto* flying = new CGuidedShotA(gear, g_pInfoCache->GetItemInfo(kMissile), state, nullptr);
    g_pScene->m_pWeaponObjects->AddChild(flying);
    // The target itself does not matter here; it is set so that the test can see when the craft's
    // missiles are made to let go.
    flying->SetTarget(gear);

    store->AddItemFromRecord(Owned(1, kGun, 0, POS_PRIMARY_WEAPON, 50), 0);
    ASSERT_NE(gear->m_pPrimaryAttack, nullptr);
    EXPECT_EQ(gear->m_pPrimaryAttack->GetItem(), store->FindItemByUID(1));
    EXPECT_FLOAT_EQ(gear->m_pPrimaryAttack->m_fHeatReserve, 5.0f) << "a full heat reserve";
    // The gun's record has two shots per attack, and putting the weapon on loads that number into
    // the craft's fire state.
    EXPECT_EQ(gear->m_PrimaryFire.nShotsLeft, 2);
    EXPECT_EQ(gear->Equipment().m_fWeaponReach, 2000.0f);
    EXPECT_EQ(flying->GetTarget(), gear) << "a new gun leaves the missiles alone";

    gear->m_pPrimaryAttack->m_fHeatReserve = 2.0f;
    gear->m_pPrimaryAttack->m_bOverheated = 1;
    store->UnequipToInventory(POS_PRIMARY_WEAPON);
    EXPECT_EQ(gear->m_pPrimaryAttack, nullptr);
    EXPECT_EQ(gear->Equipment().m_fWeaponReach, 0.0f);
    store->EquipWeapon(1);
    ASSERT_NE(gear->m_pPrimaryAttack, nullptr);
    // A new weapon object is made on putting the gun back on, so the 2 s and the overheat mark
    // must have been kept outside the old one. Otherwise a change of weapon would cool it at once.
    EXPECT_FLOAT_EQ(gear->m_pPrimaryAttack->m_fHeatReserve, 2.0f) << "the heat it left with";
    EXPECT_EQ(gear->m_pPrimaryAttack->m_bOverheated, 1);

    store->AddItemFromRecord(Owned(2, kMissile, ITEMKIND_MISSILE, POS_SECONDARY_WEAPON, 5), 0);
    ASSERT_NE(gear->m_pSecondaryAttack, nullptr);
    EXPECT_EQ(gear->m_pSecondaryAttack->m_byFireMode, 101);
    EXPECT_EQ(gear->Equipment().m_fWeaponReach, 3000.0f) << "the farther of the two weapons";
    EXPECT_EQ(flying->GetTarget(), nullptr) << "a new secondary weapon releases the own missiles";
}

// The tutorial lends an A-gear its launcher; a missile fired with it is still on its way when the
// tutorial ends and the loaned items are freed: it flies on without reading the freed item.
TEST_F(Weapons, AMissileFiredWithTheLoanedLauncherOutlivesTheLoan)
{
    // This is the number of the launcher the loan hands out. Its record has to be in the cache
    // before the loan begins, so that a weapon can be made from it.
    constexpr uint32_t kLoanedLauncher = 7900440;
    MakeWeapon(kLoanedLauncher, ITEMKIND_MISSILE, 25, 1, 1);
    store->BeginTutorialLoan();
    ASSERT_NE(gear->m_pSecondaryAttack, nullptr);
    // As the craft fires: with the record of the worn item itself.
    const ITEM_INFO* fired = gear->m_pSecondaryAttack->GetItem()->GetItemRecord();
    auto* flying = new CGuidedShotA(gear, fired, Report(kOwnIndex, kLoanedLauncher), nullptr);
    g_pScene->m_pWeaponObjects->AddChild(flying);

    store->EndTutorialLoan();
    EXPECT_EQ(gear->m_pSecondaryAttack, nullptr) << "the pilot's own items hold no launcher";
    // The end of the loan has to move the flying shot over to the cache's record of the same
    // number, so that the tick below does not read freed memory.
    EXPECT_EQ(flying->m_pItemInfo, g_pInfoCache->GetItemInfo(kLoanedLauncher)) << "the plain definition";
    flying->Tick();
}

TEST_F(Weapons, AnEmptyWeaponUsesAnAmmunitionBoxOfItsClass)
{
    ITEM_INFO gun = *MakeWeapon(kGun, 0, 1, 1, 1);
    gun.AmmoType = 7;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&gun), ITEM_INFO_SENT_SIZE});
    ITEM_INFO other = MakeItemInfo(kBullets + 1, ITEMKIND_BULLET, "other bullets");
    other.AmmoType = 8;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&other), ITEM_INFO_SENT_SIZE});
    ITEM_INFO bullets = MakeItemInfo(kBullets, ITEMKIND_BULLET, "bullets");
    bullets.AmmoType = 7;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&bullets), ITEM_INFO_SENT_SIZE});
    // The box of the wrong class lies in the first inventory place, so a search that took the
    // first bullets it met would fail here.
    store->AddItemFromRecord(Owned(0x31, kBullets + 1, ITEMKIND_BULLET, 100, 3), 0);
    store->AddItemFromRecord(Owned(0x32, kBullets, ITEMKIND_BULLET, 101, 3), 0);
    CAttackManager weapon(&Carry(kGun, 2), nullptr, 5.0f, 0);
    // The box is used as a player uses it, through the item window, which also tells when the
    // other weapon is full already.
    auto usedBoxes = []
    {
        std::vector<std::string> used;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IItemWindow::UseItem") used.push_back(call.args.at(0));
        return used;
    };
    // Drops the calls made so far, so that the boxes counted below are those used through the
    // weapon.
    TakeFaceCalls();
    weapon.SetBulletCount(1);
    EXPECT_TRUE(usedBoxes().empty()) << "not while shots are left";
    weapon.SetBulletCount(0);
    // The item window receives the unique number of the box as text, not its item number. The box
    // in the second place is chosen because its class 7 is that of the gun.
    EXPECT_EQ(usedBoxes(), std::vector<std::string>{std::to_string(0x32)});
    EXPECT_TRUE(Field(T_FC_ITEM_USE_ITEM, 0).empty()) << "the weapon sends no use request of its own";
    EXPECT_FALSE(weapon.HasAmmo());
}
TEST_F(Weapons, ThePierceRateAddsTheStatTableTermOfTheAttackStatTakenAtMost300)
{
    std::vector<uint8_t> table = BuildSampleStatTable();
    const int32_t statPierce = 51; // 20 % in 1/255 units
    // Written into row 300, while the craft's attack stat is 400: the rate below comes out right
    // only if the stat is cut to 300 before the row is picked.
    std::memcpy(table.data() + 300 * sizeof(STAT_TABLE_ROW) + 24, &statPierce, 4);
    ASSERT_TRUE(SetStatTable(table));
    ITEM_INFO gun = *MakeWeapon(kGun, 0, 1, 1, 1);
    gun.AttributeResistance = 102; // 40 %
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&gun), ITEM_INFO_SENT_SIZE});
    gear->Pilot().Record().TotalGearStat.AttackPart = 400;
    CAttackManager weapon(&Carry(kGun, 1), &gear->m_ParamFactor, 5.0f, 0);
    // 51 / 255 = 20 % from the table and 102 / 255 = 40 % from the gun are added to 60.
    EXPECT_FLOAT_EQ(weapon.GetBasePierceRate(), 60.0f);
    EXPECT_FLOAT_EQ(weapon.GetPierceRate(1), 60.0f);
    // The stat table is shared by the whole program, so the sample is put back for the tests that
    // follow.
    EXPECT_TRUE(SetStatTable(BuildSampleStatTable()));
}

TEST_F(Weapons, AChargedSkillRidesThePrimaryShotAndEndsAfterItAndOneStillPreparingIsCancelled)
{
    ReadyToFire();
    if (!gear->m_pSkillManager) gear->m_pSkillManager = std::make_unique<CSkillManager>();
    CSkillManager& skills = *gear->m_pSkillManager;
    gear->Pilot().Record().CurrentSP = 100;
    PutSkillInfo(7831011, SKILL_KIND_CHARGED, [](ITEM_INFO& i) { i.StartupTime = 300; });
    CSkill* charged = OwnSkill(skills, 7831011, 0x9011);
    gear->Targeting().m_PrimaryTarget.Set(AddMonster(10001, 300.0f, true));
    MakeWeapon(kGun, 0, 1, 1, 1);

    // Still preparing: the shot goes without it and the preparation is called off.
    skills.UseSkill(charged);
    // No time passes in this tick, so the skill stays in its request and cannot finish preparing.
    app->SetElapsed(0.0f);
    skills.Tick();
    ASSERT_EQ(skills.m_nChargedState, SKILL_STATE_REQUESTED);
    CAttackManager gun(&Carry(kGun, 100), nullptr, 5.0f, 0);
    gun.Tick(0.2f, 1);
    auto sent = Field(T_FC_BATTLE_ATTACK, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], AttackRequest(0, 500, 300, 10001, 0, 1, 0));
    EXPECT_EQ(Field(T_FC_SKILL_CANCEL_PREPARE, 1).size(), 1u);

    // Charged: its number goes with the shot, the local one and the request, and it ends after.
    skills.UseSkill(charged);
    skills.Tick();
    charged->OnPrepareOk();
    // 0.3 s is the skill's whole startup time of 300 ms, so it is ready after this tick.
    app->SetElapsed(0.3f);
    skills.Tick();
    charged->Activate();
    ASSERT_EQ(skills.GetPreparedSkillNumber(), 7831011);
    gun.Tick(0.2f, 1);
    sent = Field(T_FC_BATTLE_ATTACK, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], AttackRequest(0, 500, 300, 10001, 0, 1, 7831011));
    uint32_t carried = 0;
    std::memcpy(&carried, gear->m_PrimaryFire.Request + 36, 4);
    // The shot shown at once is made from the craft's fire state and the request goes to the
    // server, so the skill number has to be in both.
    EXPECT_EQ(carried, 7831011u) << "the shot made at once carries it too";
    EXPECT_EQ(charged->m_nState, SKILL_STATE_ENDED);
    // The timer starts again from 0 after a shot, which shows that the fire itself went through
    // with the skill.
    EXPECT_EQ(gun.m_fReattackTimer, 0.0f);
}

TEST_F(Weapons, FiringEndsTheCloakAndAMultiTargetSkillNamesItselfInTheShots)
{
    ReadyToFire();
    if (!gear->m_pSkillManager) gear->m_pSkillManager = std::make_unique<CSkillManager>();
    CSkillManager& skills = *gear->m_pSkillManager;
    PutSkillInfo(7823041, SKILL_KIND_DURATION);
    CSkill* cloak = OwnSkill(skills, 7823041, 0x9041);
    // The cloak must stand in the list of skills in use for the fire to find and end it.
    skills.ListUsingSkill(cloak);
    cloak->m_nState = SKILL_STATE_ACTIVE;
    PutSkillInfo(7800071, SKILL_KIND_DURATION);
    skills.m_pMultiTargetSkill = OwnSkill(skills, 7800071, 0x9071);

    gear->m_nAlphaMode = 2;
    gear->Targeting().m_vAimPoint = D3DXVECTOR3(1000.0f, 100.0f, 2000.0f);
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 1, 2);
    CAttackManager missiles(&Carry(kMissile, 100), nullptr, 5.0f, 0);
    // The slot of a multi-target skill. The shots then go to the aim point and not to a unit, so
    // the target in the requests is 0.
    missiles.m_byFireMode = 103;
    missiles.Tick(0.2f, 1);
    EXPECT_EQ(cloak->m_nState, SKILL_STATE_ENDED) << "firing shows the cloaked craft";
    const auto sent = Field(T_FC_BATTLE_ATTACK, 2);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& message : sent)
    {
        int16_t point[3];
        uint16_t target;
        uint32_t skill;
        std::memcpy(point, message.data() + 2, 6);
        std::memcpy(&target, message.data() + 2 + 6, 2);
        std::memcpy(&skill, message.data() + 2 + 20, 4);
        // The shots are spread about the aim point, up to 50 on each axis, so the test accepts a
        // range and not one value.
        EXPECT_LE(std::abs(point[0] - 1000), 50);
        EXPECT_LE(std::abs(point[1] - 100), 50);
        EXPECT_LE(std::abs(point[2] - 2000), 50);
        EXPECT_EQ(target, 0);
        EXPECT_EQ(skill, 7800071u);
        EXPECT_EQ(message[2 + 18], 103);
    }
    gear->m_nAlphaMode = 0;
}

TEST_F(Weapons, FireWaitsForItsLessonAndHoldsWhileAltIsHeldOrTheCameraLooksAround)
{
    ReadyToFire();
    ASSERT_NE(g_pCamera, nullptr);
    CFakeWindows windows;
    MakeWeapon(kGun, 0, 1, 1, 1);
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 1, 1);
    enum Weapon
    {
        Gun,
        Missile,
        Shield,
    };
    const struct
    {
        Weapon weapon;
        int lesson; // 0: no lesson runs
        int alt;
        BOOL lookAround;
        // The table gives each weapon its own hold. Alt holds the gun and not the missile, the
        // look-around the missile and the shield and not the gun. Of the lessons tried, the gun
        // fires in 7 and the missile in 8.
        bool fires;
    } cases[] = {
        {Gun, 0, 0, TRUE, true},     {Gun, 0, 1, FALSE, false},   {Gun, 7, 0, FALSE, true},
        {Gun, 8, 0, FALSE, false},   {Gun, 6, 0, FALSE, false},   {Missile, 0, 0, FALSE, true},
        {Missile, 0, 1, FALSE, true}, {Missile, 0, 0, TRUE, false}, {Missile, 8, 0, FALSE, true},
        {Missile, 7, 0, FALSE, false}, {Shield, 0, 0, TRUE, false}, {Shield, 0, 0, FALSE, true},
    };
    ITEM_INFO shield = MakeItemInfo(7200030, ITEMKIND_SHIELD, "shield");
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&shield), ITEM_INFO_SENT_SIZE});
    size_t attacks = 0, toggles = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.weapon << " lesson " << c.lesson << " alt " << c.alt << " look "
                                        << c.lookAround);
        SetFaceAnswer("ITutorial::IsRunning", c.lesson != 0);
        SetFaceAnswer("ITutorial::IsLessonRunning", c.lesson != 0);
        SetFaceAnswer("ITutorial::GetLesson", c.lesson);
        SetFaceAnswer("IHudWindows::IsAltPick", c.alt);
        TakeFaceCalls();
        g_pCamera->m_bMouseLook = c.lookAround;
        const uint32_t number = c.weapon == Gun ? kGun : c.weapon == Missile ? kMissile : 7200030;
        // A fresh weapon for each case, so neither the re-attack time nor a burst is carried over
        // from the case before.
        CAttackManager weapon(&Carry(number, 100), nullptr, 5.0f, 0);
        if (c.weapon == Shield)
        {
            // The shield sends a toggle message instead of an attack, so it is counted by itself
            // and leaves the loop before the checks for shots.
            weapon.Tick(2.0f, 1);
            toggles += c.fires;
            EXPECT_EQ(Field(T_FC_BATTLE_TOGGLE_SHIELD, toggles).size(), toggles);
            continue;
        }
        weapon.Tick(0.2f, 1);
        // A shot sets the timer back to 0, so a timer that still holds the 0.2 s shows that the
        // fire was refused and may come as soon as the hold ends.
        EXPECT_EQ(weapon.m_fReattackTimer == 0.0f, c.fires) << "a refused fire keeps the re-attack time";
        if (c.weapon == Missile && c.lookAround)
        {
            EXPECT_EQ(weapon.m_nBurstLeft, 0) << "the burst is dropped";
        }
        const std::vector<std::string> asked = TakeFaceCallNames();
        EXPECT_EQ(FaceCallCount(asked, "ITutorial::MarkPrimaryUsed"), c.fires && c.lesson == 7 ? 1 : 0);
        EXPECT_EQ(FaceCallCount(asked, "ITutorial::CountSecondaryShot"), c.fires && c.lesson == 8 ? 1 : 0);
        attacks += c.fires;
        EXPECT_EQ(Field(T_FC_BATTLE_ATTACK, attacks).size(), attacks);
    }
    g_pCamera->m_bMouseLook = FALSE;
}

TEST_F(Weapons, MissilesAtTheOwnCraftCountAsIncomingUntilEachHasHitLostItsTargetOrGone)
{
    // A B shot counts as incoming only when its weapon flies a path.
    constexpr uint32_t kPathMissile = 7200030;
    ITEM_INFO pathMissile = *PutWeapon(kPathMissile, ITEMKIND_MISSILE, 26);
    pathMissile.FlightPath = 99999999;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&pathMissile), ITEM_INFO_SENT_SIZE});
    const ITEM_INFO* missile = PutWeapon(kMissile, ITEMKIND_MISSILE, 25);
    CMonsterUnit* shooter = AddMonster(10001, 0.0f, false);
    shooter->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 900.0f);
    auto at = [&](uint32_t item)
    {
        WEAPON_FIRE_STATE state = Report(10001, item);
        std::memcpy(state.Request + 10, &kOwnIndex, 2);
        return state;
    };
    auto first = std::make_unique<CGuidedShotA>(shooter, missile, at(kMissile), nullptr);
    // Counted as incoming because its weapon record names a flight path, which the test archive
    // carries.
    auto second = std::make_unique<CGuidedShotB>(shooter, g_pInfoCache->GetItemInfo(kPathMissile), at(kPathMissile), nullptr);
    EXPECT_EQ(gear->Targeting().m_nIncomingShots, 2);
    EXPECT_EQ(gear->Targeting().m_bIncomingShot, 1);
    first.reset();
    EXPECT_EQ(gear->Targeting().m_nIncomingShots, 1);
    // The first shot's destruction takes back just its own count; the warning stays on for the
    // second.
    EXPECT_EQ(gear->Targeting().m_bIncomingShot, 1);
    // The B shot goes off after its target was lost: it lets go of the warning all the same.
    second->SetTarget(nullptr);
    // The hit state is set by hand after the target was let go, the order in which a count tied to
    // the target would be left standing.
    second->m_nState = SHOT_HIT;
    app->SetElapsed(0.05f);
    second->TickPlainShot(0.05f);
    EXPECT_EQ(second->m_nState, SHOT_FADING);
    EXPECT_EQ(gear->Targeting().m_nIncomingShots, 0);
    EXPECT_EQ(gear->Targeting().m_bIncomingShot, 0);
}

TEST_F(Weapons, ShotsOnTheOwnCraftFromBehindLightTheHitDirectionAndProtectedLessonsReportNoHit)
{
    ASSERT_NE(g_pCamera, nullptr);
    // The camera stands 100 behind the craft and looks along +z, so behind and in front are told
    // by the shooter's z.
    g_pCamera->m_D3DCamera.SetViewParams(gear->m_vPos - D3DXVECTOR3(0.0f, 0.0f, 100.0f), gear->m_vPos,
                                         D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    const struct
    {
        D3DXVECTOR3 from;
        // The first shooter is behind and to the -x side at the same height, a quarter turn from
        // the top, which is arc 2. The second is in front and lights none.
        std::vector<int> lit;
    } cases[] = {{D3DXVECTOR3(-500.0f, 0.0f, -1000.0f), {2}}, {D3DXVECTOR3(0.0f, 0.0f, 1000.0f), {}}};
    CFakeWindows windows;
    for (const auto& c : cases)
    {
        TakeFaceCalls();
        CMonsterUnit* shooter = AddMonster(10001, 0.0f, false);
        shooter->m_vPos = gear->m_vPos + c.from;
        WEAPON_FIRE_STATE state = Report(10001, kGun);
        std::memcpy(state.Request + 10, &kOwnIndex, 2);
        CGunShot shot(shooter, gun, state, nullptr);
        ASSERT_EQ(shot.GetTarget(), gear);
        // The farther shooter stands about 1118 away, which at 150 a frame takes 8 frames, so 12
        // are enough for both.
        TickFrames(shot, 12);
        std::vector<int> lit;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IHitDirectionHud::SetHit") lit.push_back(std::stoi(call.args[0]));
        EXPECT_EQ(lit, c.lit);
    }

    // A lesson that protects the craft keeps its hits from the server; dodges still go.
    SetFaceAnswer("ITutorial::IsRunning", true);
    SetFaceAnswer("ITutorial::IsProtecting", true);
    const ITEM_INFO* missile = PutWeapon(kMissile, ITEMKIND_MISSILE, 25);
    // Serves merely as a sender: the three calls below name the target first and the shooter
    // third.
    CGuidedShotA shot(gear, missile, Report(10001, kMissile), nullptr);
    shot.SendBattleAttackFind(kOwnIndex, 0, 10001, kMissile);
    shot.SendBattleAttackEvasion(kOwnIndex, 0, 10001, kMissile);
    shot.SendBattleAttackFind(10002, 0, kOwnIndex, kMissile);
    EXPECT_EQ(Field(T_FC_BATTLE_ATTACK_EVASION, 1).size(), 1u);
    // The hit on the own craft is held back, so the one report found must be that of the third
    // call.
    const auto finds = Field(T_FC_BATTLE_ATTACK_FIND, 1);
    ASSERT_EQ(finds.size(), 1u);
    uint16_t target;
    std::memcpy(&target, finds[0].data() + 2 + 10, 2);
    EXPECT_EQ(target, 10002) << "only the hit on another unit is reported";
}

TEST_F(Weapons, AnObjectShotBlastHitsEveryCraftWithinItsRangeAndAnUnknownItemIsLeftOut)
{
    constexpr uint32_t kBlast = 7100090;
    ITEM_INFO blast = *MakeWeapon(kBlast, 0, 105, 1, 1);
    // Lies between the two craft at 150 and 250, so exactly one of them is in the blast.
    blast.Range = 200;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&blast), ITEM_INFO_SENT_SIZE});
    for (const auto& [index, z] : {std::pair{uint16_t{0x0301}, 150.0f}, std::pair{uint16_t{0x0302}, 250.0f}})
    {
        COtherGear* craft = g_pScene->m_OtherGears[index] = MakeUnit<COtherGear>(index).release();
        craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, z);
    }
    auto hits = [] {
        std::vector<const CUnit*> targets;
        // The blast hangs one further shot for each unit it reaches on this node. The cast relies
        // on the node holding object shots alone, which holds in this test.
        for (const CSceneNode* child = g_pScene->m_pWeaponObjects->m_pChild; child; child = child->m_pNext)
            targets.push_back(static_cast<const CObjectShot*>(child)->GetTarget());
        // Sorted by address, since the order in which the blast finds the units does not matter.
        std::sort(targets.begin(), targets.end());
        return targets;
    };
    const std::vector<const CUnit*> before = hits();
    CObjectShot shot(gear, nullptr, 0x20000, 0, kBlast, nullptr);
    // This shot is a local and not a child of the node, so it is not among the hits counted there.
    ASSERT_EQ(shot.m_bAlive, 1);
    std::vector<const CUnit*> expected = before;
    expected.push_back(gear);
    expected.push_back(g_pScene->m_OtherGears.at(0x0301));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hits(), expected) << "the own craft and the craft within 200";

    CObjectShot unknown(gear, nullptr, 0x20000, 0, 7999999, nullptr);
    EXPECT_EQ(unknown.m_bAlive, 0) << "a server's item this client lacks is left out";
    EXPECT_EQ(hits(), expected);
}

// The content's one lock sound, the sound manager started on it and its plays counted; the
// manager and the hook are let go with the test.
class LockSoundPlays
{
public:
    // The order matters: the archive is written first, then the content directory is turned to it,
    // and only then is the manager restarted so that it loads this archive. The hook comes last,
    // so that nothing from the restart is counted.
    explicit LockSoundPlays(const char* number)
    {
        m_Dir.writeFile("Res-Snd/sound.dat",
                        orvpack::BuildArchive({{number, MakeWaveFile(1, 1000, 8, std::vector<uint8_t>(1000, 1))}}));
        m_Content.emplace(m_Dir.path());
        m_pSound = GetAppSoundManager();
        if (!m_pSound) return;
        m_pSound->Cleanup();
        m_pSound->Init();
        orv::SetSoundPlayHook([this](const orv::SOUND_PLAY_RECORD&) { ++plays; });
    }
    ~LockSoundPlays()
    {
        // The hook holds a pointer to this object and goes first. The manager is cleaned up next,
        // while the directory its sounds came from still exists.
        orv::SetSoundPlayHook({});
        if (m_pSound) m_pSound->Cleanup();
    }
    // A copy would leave the hook counting into the original, and both would clean up the manager.
    LockSoundPlays(const LockSoundPlays&) = delete;
    LockSoundPlays& operator=(const LockSoundPlays&) = delete;
    bool Ready() const { return m_pSound != nullptr; }

    size_t plays = 0;

private:
    // Declared before the content redirection and so destroyed after it: the program stops looking
    // into the directory before the directory is removed.
    ScratchDir m_Dir;
    std::optional<ScopedContentDir> m_Content;
    CSoundManager* m_pSound = nullptr;
};

// A shot at the own craft from an opponent makes the shooter its counter lock, ends its attack
// countdown and sounds the lock, also when the shot's own effect is missing from the content.
TEST_F(Weapons, AnOpponentsGunShotAtTheOwnCraftMakesTheShooterItsCounterLock)
{
    LockSoundPlays sound("00000036");
    ASSERT_TRUE(sound.Ready());
    size_t& plays = sound.plays;
    constexpr uint32_t kUnshownGun = 7100011;
    ITEM_INFO unshown = *PutWeapon(kUnshownGun, 0, 1);
    // The shot dies at once for want of its effect, but the lock, the finished countdown and the
    // sound must come all the same.
    unshown.ImageNum = 7999999; // no such effect in the content
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&unshown), ITEM_INFO_SENT_SIZE});
    PutWeapon(kGun, 0, 1);
    constexpr uint16_t kCraft = 0x0203;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_vPos = gear->m_vPos + D3DXVECTOR3(0.0f, 0.0f, 500.0f);
    const struct
    {
        const char* name;
        uint32_t gun;
        int32_t stateFlags;
        bool locks;
    } cases[] = {
        {"a duel opponent's shot", kGun, 0x1, true},
        {"a duel opponent's shot without its effect", kUnshownGun, 0x1, true},
        {"a shot of a craft at peace on a map without free attack", kGun, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gear->Targeting().m_SecondaryTarget.Clear();
        *gear->m_pAttackCountdown = CAttackCountdown();
        // The sound is counted per case; the lock and the countdown are put back above for the
        // same reason, as each would carry over.
        plays = 0;
        craft->m_nStateFlags = c.stateFlags;
        WEAPON_FIRE_STATE state = Report(kCraft, c.gun);
        std::memcpy(state.Request + 10, &kOwnIndex, 2);
        CGunShot shot(craft, g_pInfoCache->GetItemInfo(static_cast<int32_t>(c.gun)), state, nullptr);
        EXPECT_EQ(shot.m_bAlive, c.gun == kGun ? 1 : 0);
        EXPECT_EQ(gear->Targeting().m_SecondaryTarget.Is(craft), c.locks);
        EXPECT_EQ(gear->m_pAttackCountdown->CanAttack(), c.locks) << "the countdown is finished";
        EXPECT_EQ(plays, c.locks ? 1u : 0u);
    }
    gear->Targeting().m_SecondaryTarget.Clear();
}

TEST_F(Weapons, ASecondaryTargetPlaysTheLockSoundOnlyOnTheTickItIsFirstTaken)
{
    LockSoundPlays sound("00000076");
    ASSERT_TRUE(sound.Ready());
    const size_t& plays = sound.plays;
    AddMonster(10001, 600.0f, false);
    MakeWeapon(kMissile, ITEMKIND_MISSILE, 25, 3, 3);
    CAttackManager weapon(&Carry(kMissile, 100), nullptr, 5.0f, 0);
    const std::vector<size_t> expected{1, 1, 1, 2}; // it leaves the cone before the last tick
    std::vector<size_t> seen;
    for (size_t tick = 0; tick < expected.size(); ++tick)
    {
        // 2000 to the side at 600 ahead is an angle of about 1.28, outside the cone of 0.5, so the
        // target drops out without a sound. On its return it counts as newly taken, and the sound
        // plays a second time.
        if (tick == 2) g_pScene->m_Monsters.at(10001)->m_vPos.x += 2000.0f;
        if (tick == 3) g_pScene->m_Monsters.at(10001)->m_vPos.x -= 2000.0f;
        weapon.UpdateTargets();
        seen.push_back(plays);
    }
    EXPECT_EQ(seen, expected);
}
} // namespace
