// Monsters: built from their record, named in the colour of their level, moved by the server,
// wounded, dying and fading, and removed after five silent seconds.
#include "WorldFixture.h"

#include "data/InfoRequests.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "ui/TextLabel.h"
#include "world/MonsterUnit.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Drives CMonsterUnit with hand-built server messages and checks its position, state, condition
// bits and name colour. MonsterRecord and MonsterMove pack the bytes, the fixture's Enter hands a
// record to MonsterEnter, and the tests then call the monster's handlers directly or let time pass
// through Run. SetUp has to store the static record for the monster number first, because a
// monster entered without it has neither label text nor effect set. Tests that need untouched
// state use a new index for each monster.
constexpr int32_t kMonsterNumber = 2010100;

// Copies the filled struct into a byte vector, since MonsterEnter takes raw bytes and a length.
// The position goes out as 16-bit whole numbers, so a fraction is cut off, and the heading of 1000
// in its first component points along x.
std::vector<uint8_t> MonsterRecord(uint16_t index, D3DXVECTOR3 pos, uint32_t condition = 0x2, int16_t form = 0)
{
    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK r{};
    r.ClientIndex = index;
    r.MonsterNum = kMonsterNumber;
    r.CurrentHP = 1000;
    r.MonsterForm = form;
    for (int i = 0; i < 3; ++i) r.Position[i] = static_cast<int16_t>((&pos.x)[i]);
    r.Heading[0] = 1000;
    r.BodyCondition[0] = condition;
    std::vector<uint8_t> bytes(sizeof(r));
    std::memcpy(bytes.data(), &r, sizeof(r));
    return bytes;
}

// Lays the body out by offset: the index at 0, the target at 2, then position and heading as six
// 16-bit values from byte 4 to 15. Whatever MONSTER_MOVE_SIZE adds beyond them stays zero.
std::vector<uint8_t> MonsterMove(uint16_t index, D3DXVECTOR3 pos, uint16_t target = 0)
{
    std::vector<uint8_t> body(MONSTER_MOVE_SIZE);
    std::memcpy(body.data(), &index, 2);
    std::memcpy(body.data() + 2, &target, 2);
    const int16_t v[6] = {static_cast<int16_t>(pos.x), static_cast<int16_t>(pos.y), static_cast<int16_t>(pos.z),
                          1000, 0, 0};
    std::memcpy(body.data() + 4, v, sizeof(v));
    return body;
}

class Monsters : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        MONSTER_INFO info = MakeMonsterInfo(kMonsterNumber, "monster", 25);
        // A maximum of 1000 turns hit points into shares easily: 370 in the damage test is 37
        // percent.
        info.Value48 = 1000; // maximum hit points
        info.Byte52 = 12;    // size
        info.Scale = 1.0f;
        info.ModelNum = 6000100;
        ASSERT_NE(PutMonster(info), nullptr);
        // Name colours follow the level difference on kind 3, while on kind 0 an unflagged name is
        // white; the label test relies on this choice.
        g_pScene->m_nMapKind = 3;
    }
    // Returns the result of MonsterEnter, null on refusal. For an index already in the scene that
    // is the existing monster, with its record replaced but its position kept, so pos places a
    // monster only on the first call.
    CMonsterUnit* Enter(uint16_t index, D3DXVECTOR3 pos = {500, 100, 500}, uint32_t condition = 0x2)
    {
        const auto record = MonsterRecord(index, pos, condition);
        return MonsterEnter(record.data(), record.size());
    }
};

// The cases sit on both sides of the colour steps: 4 is tinted and 3 white, -1 white and -2
// tinted. Flag 0x08 keeps -2 white. Flag 0x20 colours a difference of 0 even on map kind 0 and
// stretches the scale below it, so the colour that -8 has without the flag is seen here at -15.
TEST(MonsterNames, ColourByLevelDifferenceMapKindAndFlags)
{
    const struct
    {
        int d, mapKind;
        uint8_t flags;
        uint32_t colour;
    } cases[] = {
        {10, 3, 0, 0x0000C8},   {9, 3, 0, 0x4040FF},    {4, 3, 0, 0xC8C8FF},    {3, 3, 0, 0xFFFFFF},
        {-1, 3, 0, 0xFFFFFF},   {-2, 3, 0, 0xFFC8C8},   {-8, 3, 0, 0xC80000},   {10, 0, 0, 0xFFFFFF},
        {-8, 0, 0, 0xFFFFFF},   {-2, 3, 0x08, 0xFFFFFF}, {-1, 3, 0x08, 0xFFFFFF}, {0, 0, 0x20, 0xFFC8C8},
        {-6, 3, 0x20, 0xFF8383}, {-12, 3, 0x20, 0xFF4040}, {-15, 3, 0x20, 0xC80000}, {5, 3, 0x20, 0xC8C8FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMonsterNameColour(c.d, c.mapKind, c.flags), c.colour)
            << "d " << c.d << " map kind " << c.mapKind << " flags " << int(c.flags);
}

TEST_F(Monsters, TheRecordBuildsTheMonsterAndARepeatedRecordOnlyReplacesIt)
{
    CMonsterUnit* monster = Enter(10001);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_nType, UNIT_TYPE_MONSTER);
    EXPECT_EQ(monster->TestStateFlag(UNIT_FLAG_MONSTER), 1);
    EXPECT_FLOAT_EQ(monster->m_fRadius, 12.0f);
    EXPECT_FLOAT_EQ(monster->m_fMaxHP, 1000.0f);
    const auto* label = static_cast<const CUITextLabel*>(monster->m_pLabelNode->m_pChild);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText(), "monster");
    EXPECT_EQ(label->GetColour(), 0xC8C8FFu) << "five levels above the pilot";
    EXPECT_EQ(g_pScene->FindUnit(10001), monster);

    // The same index at x 900: the stored record takes the new position, while the monster stays
    // at 500, since only movement messages and its own steps may shift a monster already in the
    // scene.
    const auto again = MonsterRecord(10001, {900, 100, 900});
    EXPECT_EQ(MonsterEnter(again.data(), again.size()), monster);
    EXPECT_EQ(monster->m_Record.Position[0], 900);
    EXPECT_FLOAT_EQ(monster->m_vPos.x, 500.0f) << "not placed again";

    // Both refusals return null: index 20 is not accepted for a monster, and a record cut to 30
    // bytes is turned down although its index, 10001, belongs to a living monster.
    const auto pilotIndex = MonsterRecord(20, {0, 0, 0});
    EXPECT_EQ(MonsterEnter(pilotIndex.data(), pilotIndex.size()), nullptr);
    EXPECT_EQ(MonsterEnter(again.data(), 30), nullptr);
}

TEST_F(Monsters, AnUnknownMonsterNumberIsAskedForAndTheMonsterCompletesItselfWhenItComes)
{
    auto record = MonsterRecord(10005, {500, 100, 500});
    const int32_t unknown = 2099900;
    // MonsterRecord writes kMonsterNumber itself, so the number, at byte 8 of the record, is
    // overwritten here with one that has no static record.
    std::memcpy(record.data() + 8, &unknown, 4);
    CMonsterUnit* monster = MonsterEnter(record.data(), record.size());
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_pMonsterInfo, nullptr);
    EXPECT_EQ(monster->m_pEffectSet, nullptr);
    EXPECT_EQ(monster->m_pLabelNode->m_pChild, nullptr);
    // Exactly one entry: entering the monster queues the request, and the number must not be
    // listed twice.
    const auto& asked = app->GetPendingInfoRequests().Monsters;
    EXPECT_EQ(std::count(asked.begin(), asked.end(), unknown), 1);
    // The effect set is still null here, so SetCurrentHP must store the value without touching
    // condition bits.
    monster->SetCurrentHP(10);
    EXPECT_EQ(monster->m_Record.CurrentHP, 10) << "kept, with no damage bits to show yet";

    MONSTER_INFO info = MakeMonsterInfo(static_cast<uint32_t>(unknown), "late", 20);
    info.Value48 = 100;
    PutMonster(info);
    monster->Render();
    EXPECT_NE(monster->m_pMonsterInfo, nullptr) << "drawing retries until the record is there";
    EXPECT_NE(monster->m_pEffectSet, nullptr);
    EXPECT_NE(monster->m_pLabelNode->m_pChild, nullptr);
}

// Damage bits build up as the share of the maximum falls: none at 50 percent, 0x2000 at 37, 0x4000
// added at 30 and 0x8000 added at 10. Stale bits are cleared too, as 0x8000 is at 300. Bit 0x800
// survives at 500 but goes at 370, when a damage bit appears. A negative value is stored as 0, one
// above the maximum unchanged.
TEST_F(Monsters, HitPointsMapToDamageBits)
{
    const struct
    {
        int32_t hp;
        uint32_t before, after;
        int32_t stored;
    } cases[] = {
        {100, 0x2, 0x2 | 0xE000, 100},     {300, 0x2 | 0x8000, 0x2 | 0x6000, 300},
        {370, 0x2 | 0x800, 0x2 | 0x2000 | 0x0, 370}, {500, 0x2 | 0x800 | 0xE000, 0x2 | 0x800, 500},
        {2000, 0x2 | 0x6000, 0x2, 2000},   {-5, 0x2, 0x2 | 0xE000, 0},
    };
    for (const auto& c : cases)
    {
        CMonsterUnit* monster = Enter(10002);
        // Index 10002 gives the same monster in each round, so its bits are reset to the starting
        // value of the case.
        monster->m_pEffectSet->ResetCondition(c.before);
        monster->SetCurrentHP(c.hp);
        EXPECT_EQ(monster->m_pEffectSet->GetCondition(), c.after) << "hp " << c.hp;
        EXPECT_EQ(monster->m_Record.CurrentHP, c.stored);
    }
}

TEST_F(Monsters, MovesFollowTheServerOnlyInServerMode)
{
    CMonsterUnit* monster = Enter(10003);
    auto near = MonsterMove(10003, {600, 100, 500}, kOwnIndex);
    monster->OnMove(near.data(), near.size());
    EXPECT_EQ(monster->m_nTargetIndex, kOwnIndex);
    // The server's point is 100 ahead, and the step is one and a half times that, 150. OnMove only
    // sets the step; the position changes later, as time runs.
    EXPECT_FLOAT_EQ(monster->m_vStep.x, 150.0f) << "half a step ahead of the server";
    EXPECT_FLOAT_EQ(monster->m_vPos.x, 500.0f);

    auto far = MonsterMove(10003, {1200, 100, 500});
    monster->OnMove(far.data(), far.size());
    EXPECT_FLOAT_EQ(monster->m_vPos.x, 1200.0f) << "more than 500 away: placed at once";
    EXPECT_NEAR(D3DXVec3Length(&monster->m_vStep), 1.0f, 1e-5);

    auto moveOk = MonsterMove(10003, {1400, 100, 500});
    monster->OnMoveOk(moveOk.data(), moveOk.size());
    EXPECT_FLOAT_EQ(monster->m_vPos.x, 1400.0f) << "T_FC_MOVE_OK places beyond 250";

    for (int32_t mode : {MONSTER_MOVE_SKILL_PATH, MONSTER_MOVE_HOLD_POSE})
    {
        monster->m_nMoveMode = mode;
        // Lowered first, so that the 5 seconds found afterwards can only come from this OnMove.
        monster->m_fKeepAlive = 1.0f;
        monster->OnMove(far.data(), far.size());
        EXPECT_FLOAT_EQ(monster->m_fKeepAlive, 5.0f);
        EXPECT_FLOAT_EQ(monster->m_vPos.x, 1400.0f) << "mode " << mode << " only renews the keep-alive";
    }
}

// The move leaves 5 seconds of keep-alive. After 2.1 seconds 2.9 remain, below the 3 needed for
// stepping, so the monster stands still; after 4.1 it is still alive with 0.9 left; after 5.1 it
// is gone.
TEST_F(Monsters, ASilentMonsterStopsAndIsRemovedAfterFiveSeconds)
{
    CMonsterUnit* monster = Enter(10004);
    auto move = MonsterMove(10004, {600, 100, 500});
    monster->OnMove(move.data(), move.size());
    Run(*monster, 2.1f);
    const float stopped = monster->m_vPos.x;
    EXPECT_GT(stopped, 500.0f);
    Run(*monster, 2.0f);
    EXPECT_FLOAT_EQ(monster->m_vPos.x, stopped) << "no step below three seconds of keep-alive";
    EXPECT_EQ(monster->m_bAlive, 1);
    Run(*monster, 1.0f);
    EXPECT_EQ(monster->m_bAlive, 0);
}

// The condition bits choose the sequence, and the effect set may show other bits than were
// received: 0x8 alone is shown as 0x9000, while 0x8 with 0x1000 is shown as 0x1000 only. A skill
// path exists only in the dying state.
TEST_F(Monsters, DeathSequencesByTheirBits)
{
    const struct
    {
        const char* name;
        uint32_t low, high;
        int state;
        uint64_t shown;
    } cases[] = {
        {"falls along the death path", 0x8, 0, UNIT_STATE_DYING, 0x9000},
        {"explodes in place", 0x8 | 0x1000, 0, UNIT_STATE_EXPLODING, 0x1000},
        {"dissolves", 0x0, 0x1, UNIT_STATE_DISSOLVING, MakeCondition(0, 0x1)},
        {"lands", 0x4, 0, UNIT_STATE_LANDED, 0x4},
    };
    uint16_t index = 10010;
    for (const auto& c : cases)
    {
        // A new index for each case, so that no case starts from a monster already dying.
        CMonsterUnit* monster = Enter(index++);
        monster->OnBodyConditionChange(c.low, c.high);
        EXPECT_EQ(monster->m_nUnitState, c.state) << c.name;
        EXPECT_EQ(monster->m_pEffectSet->GetCondition(), c.shown) << c.name;
        EXPECT_EQ(monster->m_pSkillPath != nullptr, c.state == UNIT_STATE_DYING) << c.name;
    }
}

// A skill path that bends to one side takes the monster to that side of its heading, as the
// content draws it, not mirrored.
TEST_F(Monsters, ASkillPathTakesTheMonsterWhereTheContentDrawsIt)
{
    orv::test::EffectFixture paths;
    world_effects::Write(paths);
    paths.AddPath("00000007", effectwriter::CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                             {{50, 0, 100, 0, 0, 1, 0, 1, 0, 50, 0, 100, 100, 1}}}));
    // The files must be written before the scene opens the archive, and the archive opened before
    // path 7 is started.
    paths.WriteInto(environment.Dir());
    g_pScene->OpenCinemaArchive();
    CMonsterUnit* monster = Enter(10020); // at (500, 100, 500), heading along x
    monster->m_nMoveMode = MONSTER_MOVE_SKILL_PATH;
    monster->StartSkillPath(7);
    ASSERT_NE(monster->m_pSkillPath, nullptr);
    // TickSkillPath is called directly, without Run, so the frame time is set by hand. The limit
    // of 100 frames, 5 seconds, keeps a path that never ends from hanging the test; the mode check
    // after the loop then fails.
    app->SetElapsed(0.05f);
    for (int frame = 0; frame < 100 && monster->m_nMoveMode == MONSTER_MOVE_SKILL_PATH; ++frame)
        monster->TickSkillPath();
    ASSERT_EQ(monster->m_nMoveMode, MONSTER_MOVE_HOLD_POSE);
    // The path ends within a few steps of its last point, 100 ahead and 50 to the side it bends to.
    EXPECT_NEAR(monster->m_vPos.x, 600.0f, 15.0f);
    // The bend of 50 takes z from 500 to 450; mirrored it would be 550, far outside the tolerance
    // of 15.
    EXPECT_NEAR(monster->m_vPos.z, 450.0f, 15.0f) << "mirrored, it would end on the other side";
}

// The two runs bracket the fade: on map kind 3 it ends between 0.95 and 1.1 seconds, on kind 0
// between 0.45 and 0.6.
TEST_F(Monsters, AnExplodingMonsterFadesTwiceAsFastOnTheFirstMap)
{
    for (int mapKind : {3, 0})
    {
        g_pScene->m_nMapKind = static_cast<uint8_t>(mapKind);
        CMonsterUnit* monster = Enter(static_cast<uint16_t>(10020 + mapKind));
        monster->OnBodyConditionChange(0x8 | 0x1000, 0);
        Run(*monster, mapKind == 0 ? 0.45f : 0.95f);
        EXPECT_EQ(monster->m_bAlive, 1) << "map kind " << mapKind;
        Run(*monster, 0.15f);
        EXPECT_EQ(monster->m_bAlive, 0) << "map kind " << mapKind;
    }
}

// Alive at 0.5 seconds and gone by 2.0, whether or not another condition arrives between. The
// dissolve bit must be back in the high word of the record at the end, even after a condition of 0
// replaced it.
TEST_F(Monsters, ADissolvingMonsterGoesWhenItsEffectsEnd)
{
    for (bool interrupted : {false, true})
    {
        CMonsterUnit* monster = Enter(interrupted ? 10033 : 10030);
        monster->OnBodyConditionChange(0, 0x1);
        Run(*monster, 0.5f);
        EXPECT_EQ(monster->m_bAlive, 1) << "the dissolve sprite still fades";
        // A condition without the dissolve bit meanwhile: the monster takes the bit back once and
        // goes on dissolving, rather than restarting its sprite every frame.
        if (interrupted) monster->OnBodyConditionChange(0, 0);
        Run(*monster, 1.5f);
        EXPECT_EQ(monster->m_bAlive, 0) << (interrupted ? "interrupted" : "plain");
        EXPECT_EQ(monster->m_Record.BodyCondition[1], 0x1u) << (interrupted ? "interrupted" : "plain");
    }
}

// The mark replaces the whole condition, including the 0x2 the monster entered with: 0x4000000
// while it is the primary target, 0x8000000 once the target is cleared. Each change needs a frame
// to show, hence the Run after Set and after Clear.
TEST_F(Monsters, OnTheFirstMapThePrimaryTargetShowsItsMark)
{
    g_pScene->m_nMapKind = 0;
    CMonsterUnit* monster = Enter(10031);
    g_pMyGear->Targeting().GetPrimaryTarget().Set(monster);
    Run(*monster, 0.05f);
    EXPECT_EQ(monster->m_pEffectSet->GetCondition(), MakeCondition(0x4000000, 0));
    EXPECT_EQ(monster->m_Record.BodyCondition[0], 0x4000000u) << "the monster's own condition carries the mark";
    g_pMyGear->Targeting().GetPrimaryTarget().Clear();
    Run(*monster, 0.05f);
    EXPECT_EQ(monster->m_pEffectSet->GetCondition(), MakeCondition(0x8000000, 0));
    EXPECT_EQ(monster->m_Record.BodyCondition[0], 0x8000000u);
}

TEST_F(Monsters, AnAttackAnimationOfTheLowWordTurnsTheMonsterAtOnceAndEndsWithItsAnimation)
{
    CMonsterUnit* monster = Enter(10032);
    // Forward and target direction are a quarter turn apart, so a gradual turn could not finish
    // within the single 0.05 seconds run below.
    monster->m_vForward = D3DXVECTOR3(1, 0, 0);
    monster->m_vTargetDir = D3DXVECTOR3(0, 0, 1);
    monster->OnBodyConditionChange(0x2 | 0x200000, 0);
    Run(*monster, 0.05f);
    EXPECT_NEAR(monster->m_vForward.z, 1.0f, 1e-5f) << "faces its target at once";
    CConditionEffectGroup* animation = monster->m_pEffectSet->GetPrimaryGroup();
    ASSERT_NE(animation, nullptr) << "the attack bit's group is the main animation";
    animation->m_fValue = animation->m_Record.fRangeEnd; // played to its end
    // With no time passing, the end is recognised from the value set above; only the attack bit
    // 0x200000 is dropped, and 0x2 stays.
    monster->UpdateAnimation(0.0f);
    EXPECT_EQ(monster->m_Record.BodyCondition[0], 0x2u) << "the animation's bit goes with its end";
}

TEST_F(Monsters, DetailLevelStepsWithTheCameraDistance)
{
    // The camera stands at x 0 and at the monster's height, so the monster's x is its distance.
    // The pairs 149 and 150, 199 and 200, 309 and 310 pin where a level begins; 330 and 900 show
    // that it stops at 5.
    g_pCamera->m_D3DCamera.SetViewParams(D3DXVECTOR3(0, 100, 0), D3DXVECTOR3(1, 100, 0), D3DXVECTOR3(0, 1, 0));
    const struct
    {
        float distance;
        uint8_t level;
    } cases[] = {{100, 0}, {149, 0}, {150, 1}, {199, 1}, {200, 2}, {290, 3}, {309, 3}, {310, 4}, {330, 5}, {900, 5}};
    for (const auto& c : cases)
    {
        CMonsterUnit* monster = Enter(10040, {c.distance, 100, 0});
        // Entering index 10040 again returns the same monster without moving it, so each distance
        // has to be set here.
        monster->m_vPos = D3DXVECTOR3(c.distance, 100, 0);
        Run(*monster, 0.01f, 0.01f);
        EXPECT_EQ(monster->m_byDetailLevel, c.level) << c.distance;
    }
}

TEST_F(Monsters, TheGroundNormalOutsideTheMapIsUp)
{
    CMonsterUnit* monster = Enter(10050);
    // One point lies before the map's edge in x alone, the other far past it in both directions;
    // neither may be used to look up a height.
    for (D3DXVECTOR3 point : {D3DXVECTOR3(-50, 0, 10), D3DXVECTOR3(1e6f, 0, 1e6f)})
    {
        const D3DXVECTOR3 n = monster->GetGroundNormal(point);
        EXPECT_FLOAT_EQ(n.y, 1.0f);
        EXPECT_FLOAT_EQ(n.x, 0.0f);
    }
}

} // namespace
