// Character status and battle messages: the energy's damage bits, the gauges' catch-up, the
// pilot's values and lines, death, the observer slots, the own weapons' counts, guided shots,
// dummies and the duel's steps.
#include "HandlerFixture.h"

#include "app/ClientApplication.h"
#include "faces/GameState.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ParamFactor.h"
#include "handlers/BattleHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/DuelHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/MessageBox.h"
#include "windows/social/FriendListWindow.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/Shots.h"
#include "world/SkillFixture.h"
#include "world/SkillManager.h"
#include "support/WorldEffects.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/MyGearUnits.h"

#include <cstdlib>

namespace
{
// AddOpponent writes this index byte by byte, low byte first: 0x05, then 0x02.
constexpr uint16_t kOpponent = 0x0205;

// Eight bytes with the own index at 0 and the new value at 4. The index is fixed, so tests about
// another pilot's messages build their bodies elsewhere.
std::vector<uint8_t> Gauge(float value)
{
    orv::ByteWriter body;
    body.write(kOwnIndex).pad(2).write(value);
    return body.release();
}

// Four bytes, two numbers of 16 bits. Skill points, observer slots and the duel messages share
// this shape.
std::vector<uint8_t> IndexAnd(uint16_t index, uint16_t value)
{
    orv::ByteWriter body;
    body.write(index).write(value);
    return body.release();
}

// Sets up one known pilot in the field for all tests below: 1000 of 1000 energy, nation 2 and no
// condition bits. The numbers the tests expect rest on these values.
class StatusAndBattle : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // Makes a scene just when there is none yet. In the other case ownScene stays empty and
        // TearDown leaves the existing scene alone.
        if (!g_pScene) ownScene = std::make_unique<CScene>();
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        own.ClientIndex = kOwnIndex;
        own.HP = 1000;
        own.CurrentHP = 1000.0f;
        // The same nation that AddOpponent gives its craft, so an opponent starts out as one of
        // the own side.
        own.InfluenceType = 2;
        app->ChangeGameState(GAME_STATE_FIELD);
        if (!g_pMyGear->m_pEffectSet) g_pMyGear->m_pEffectSet = new CConditionEffectSet; // the craft owns it
        // Starts without condition bits, so that those a test reads come from the messages it
        // sends.
        g_pMyGear->m_pEffectSet->SetCondition(0);
    }
    void TearDown() override
    {
        // The scene goes while the things the base fixture set up still stand, in the reverse
        // order of SetUp.
        ownScene.reset();
        HandlerTest::TearDown();
    }
    // Puts an opponent into view the way the game does, from a raw 184-byte record: index at 42,
    // name at 52 and nation at 107. The scene keeps the craft, and the test merely borrows the
    // pointer.
    COtherGear* AddOpponent(const char* name)
    {
        std::vector<uint8_t> record(184, 0);
        record[42] = uint8_t(kOpponent), record[43] = uint8_t(kOpponent >> 8);
        // Copies the name without its terminator. The zeros the record was filled with end it.
        std::memcpy(&record[52], name, std::strlen(name));
        record[107] = 2;
        g_pMyGear->Units().OnOtherGearEnter(record.data(), record.size());
        return g_pScene->m_OtherGears.at(kOpponent);
    }
    std::unique_ptr<CScene> ownScene;
};
} // namespace

TEST_F(StatusAndBattle, TheEnergyShareSwitchesTheDamageBits)
{
    // With a maximum of 1000, bit 0x2000 shows below 400, 0x4000 joins it at 349 and 0x8000 below
    // 250. The rows 400 and 250 sit on the limit itself, where the bit in question stays off.
    struct CASE
    {
        float energy;
        uint32_t bits;
        uint32_t clearedBefore = 0; // bits of the craft's condition something else cleared first
    };
    // From full energy down and back up: each row switches its bits on and the others off, as the
    // craft's own condition stands.
    const CASE cases[] = {{390.0f, 0x2000}, {349.0f, 0x6000}, {250.0f, 0x6000},         {249.0f, 0xE000},
                          {400.0f, 0x0000}, {100.0f, 0xE000}, {100.0f, 0xE000, 0xE000}, {1000.0f, 0x0000}};
    for (const CASE& c : cases)
    {
        // This row repeats the energy of the one before. The bits still have to come back, so the
        // handler must look at the craft's condition and not at whether the energy changed.
        if (c.clearedBefore) g_pMyGear->SetConditionEffect(c.clearedBefore, 0, 0);
        app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrenthp(Gauge(c.energy));
        // Masks out the three damage bits, so other bits of the condition do not disturb the
        // comparison.
        EXPECT_EQ(ConditionLow(g_pMyGear->GetBodyCondition()) & 0xE000u, c.bits) << c.energy;
    }
}

// A lower value goes into the record at once and starts the hit reaction. A higher one sets a
// target and a rate instead, and the record keeps its old value until later frames raise it.
TEST_F(StatusAndBattle, AFallShowsAtOnceARiseIsCaughtUp)
{
    CMyGear& gear = *g_pMyGear;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrenthp(Gauge(600.0f));
    EXPECT_EQ(gear.Pilot().Record().CurrentHP, 600.0f);
    EXPECT_FLOAT_EQ(gear.m_fHitReactionTimer, 0.9f);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrenthp(
        Gauge(600.0f)); // equal: a rise of nothing
    EXPECT_FLOAT_EQ(gear.m_fHitReactionTimer, 0.9f);
    // The rate is the distance still to go, here 600 less 600.
    EXPECT_EQ(gear.Equipment().GetRegenRate(0), 0.0f);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrenthp(Gauge(900.0f));
    EXPECT_EQ(gear.Pilot().Record().CurrentHP, 600.0f) << "the craft catches up itself";
    EXPECT_EQ(gear.Equipment().GetRegenCap(0), 900.0f);
    // 900 less the 600 the record still holds. The rate is the gap between the two and not the
    // value that was sent.
    EXPECT_EQ(gear.Equipment().GetRegenRate(0), 300.0f);

    // Skill points run out: the party skills end; one point left keeps them.
    gear.SetSkillManager(std::make_unique<CSkillManager>());
    // The formation kind makes this a party skill, one of those that need skill points to go on.
    PutSkillInfo(7830011, SKILL_KIND_FORMATION);
    CSkillManager& skills = *gear.GetSkillManager();
    skills.ListUsingSkill(OwnSkill(skills, 7830011));
    // Starting from 5, both messages below are falls: to 1, which keeps the skill, and to 0, which
    // ends it.
    gear.Pilot().Record().CurrentSP = 5;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrentsp(IndexAnd(kOwnIndex, 1));
    EXPECT_EQ(skills.GetUsingSkills().size(), 1u);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrentsp(IndexAnd(kOwnIndex, 0));
    EXPECT_TRUE(skills.GetUsingSkills().empty());
}

// Sends one message after the other and compares the report lines at the end in one go, so the
// order of the messages is the order of the lines.
TEST_F(StatusAndBattle, PilotValuesAndTheirLines)
{
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    own.Propensity = 100;
    orv::ByteWriter loss;
    // The reason stands at 2 and the value at 4. That value is the new reputation, not the loss.
    loss.write(kOwnIndex).write(uint8_t{5}).pad(1).write(int32_t{90});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangePropensity(loss.bytes());
    EXPECT_EQ(own.Propensity, 100) << "only reasons 16 and 17 cost reputation";
    orv::ByteWriter spiLoss;
    spiLoss.write(kOwnIndex).write(uint8_t{16}).pad(1).write(int32_t{90});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangePropensity(spiLoss.bytes());
    // The record takes the 90 as sent, and the line names the difference to the old value, 100
    // less 90.
    EXPECT_EQ(own.Propensity, 90);

    own.Experience = 10.0;
    orv::ByteWriter experience;
    // Six bytes of padding put the double at offset 8. It carries the new total, so the line
    // reports 12.50 less the 10.00 held before, which is 2.50.
    experience.write(kOwnIndex).pad(6).write(12.5);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeExp(experience.bytes());
    EXPECT_EQ(double{own.Experience}, 12.5); // a copy: the packed record leaves the field unaligned

    orv::ByteWriter war;
    // Three separate numbers: the gain of 7 goes into the line, while 70 and 700 replace the two
    // totals in the record. The handler does not add the gain itself.
    war.write(int32_t{7}).write(uint32_t{70}).write(uint32_t{700});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterPayWarpoint(war.bytes());
    EXPECT_EQ(own.WarPoint, 70u);
    EXPECT_EQ(own.CumulativeWarPoint, 700u);

    orv::ByteWriter office;
    office.write(uint8_t{2}).writeFixedString("参谋", 20);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterUpdateSubleaderOK(office.bytes());
    // Four lines for five messages: the propensity message with reason 5 changed nothing and said
    // nothing.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("SPI不足声望值减少10 ", 0xFFB4FF),
                                                       Line("2.50经验值上升", 0x00FF00),
                                                       Line("获得7战争点.", 0x00FFFF),
                                                       Line("已任命为参谋长。", 0x00FFFF)}));
}

TEST_F(StatusAndBattle, ADeathNoticeEndsTheOwnCraftAndOnlyTheOwnIndexKeepsItsValue)
{
    windows->hud.messageBoxesFace = nullptr; // no revive question takes the death value
    orv::ByteWriter other, own;
    // Index 0x0300 belongs to nobody here. The notice still takes the own energy to zero, and only
    // its value 11 is not kept.
    other.write(uint16_t{0x0300}).pad(2).write(uint32_t{11});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterDeadNotify(other.bytes());
    EXPECT_EQ(app->GetHandlers().CharacterStatus().GetLastDeathValue(), 0u);
    EXPECT_EQ(g_pMyGear->Pilot().Record().CurrentHP, 0.0f);
    // Fills the energy again, since the zero left by the first notice would hide whether the
    // second one does anything.
    g_pMyGear->Pilot().Record().CurrentHP = 1000.0f;
    own.write(kOwnIndex).pad(2).write(uint32_t{12});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterDeadNotify(own.bytes());
    EXPECT_EQ(app->GetHandlers().CharacterStatus().GetLastDeathValue(), 12u);
    EXPECT_EQ(g_pMyGear->Pilot().Record().CurrentHP, 0.0f);
}

TEST_F(StatusAndBattle, ObserverSlotsOutsideTheTableAreIgnored)
{
    // The table has the slots 0 to 9. 9 is the last that counts, 10 lies just behind it, and -1
    // travels as 0xFFFF, which must not be taken for a slot.
    for (int16_t slot : {int16_t{0}, int16_t{9}, int16_t{10}, int16_t{-1}})
        app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverReg(
            IndexAnd(static_cast<uint16_t>(0x0400 + slot), static_cast<uint16_t>(slot)));
    EXPECT_EQ(g_pMyGear->Input().GetObserverTarget(0), 0x0400);
    EXPECT_EQ(g_pMyGear->Input().GetObserverTarget(9), 0x0409);
}

// The slot in a fire report chooses the weapon: 3 reaches the primary and 101 the secondary, while
// 5 leaves the primary's count as it was.
TEST_F(StatusAndBattle, OwnFireReportsSetTheBulletCountsExceptSlotFive)
{
    ITEM_INFO gun = MakeItemInfo(7001000, 0, "gun");
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&gun), ITEM_INFO_SENT_SIZE}), nullptr);
    ITEM_INSTANCE record{};
    record.ItemNum = 7001000;
    record.CurrentCount = 1;
    // The attack managers get pointers to these two stack items, so the items have to outlive
    // them. The last two lines of the test take care of that.
    CItem primary(record), secondary(record);
    g_pMyGear->SetPrimaryAttack(std::make_unique<CAttackManager>(&primary, nullptr, 0.0f, 0));
    g_pMyGear->SetSecondaryAttack(std::make_unique<CAttackManager>(&secondary, nullptr, 0.0f, 0));
    auto report = [](uint8_t slot, uint16_t left) {
        orv::ByteWriter body;
        // The slot stands at 22 and the bullets left at 32 of 40 bytes.
        body.write(kOwnIndex).pad(20).write(slot).pad(9).write(left).pad(6);
        return body.release();
    };
    app->GetHandlers().Battle().FieldSocketBattleAttackOK(report(5, 40));
    EXPECT_EQ(primary.CurrentCount, 1);
    app->GetHandlers().Battle().FieldSocketBattleAttackOK(report(3, 41));
    EXPECT_EQ(primary.CurrentCount, 41);
    app->GetHandlers().Battle().FieldSocketBattleAttackOK(report(101, 7));
    EXPECT_EQ(secondary.CurrentCount, 7);
    // Removes the managers before the items they point to go out of scope.
    g_pMyGear->SetPrimaryAttack(nullptr);
    g_pMyGear->SetSecondaryAttack(nullptr);
}

// Both shots belong to the own craft and differ in their number, 7 and 8, so a handler that looked
// at the attacker alone would touch the wrong one.
TEST_F(StatusAndBattle, GuidedShotsAreFoundByAttackerAndShotNumber)
{
    WEAPON_FIRE_STATE state{};
    CShotHitTester* shots[2];
    for (int i = 0; i < 2; ++i)
    {
        shots[i] = new CGuidedShotA(g_pMyGear, nullptr, state, nullptr);
        shots[i]->m_nShotNumber = static_cast<uint16_t>(7 + i);
        shots[i]->m_bAlive = 1; // kept for the lookup although it has no weapon to fly with
        // The handlers search the scene's weapon objects, so a shot that is not in there would not
        // be found.
        g_pScene->m_pWeaponObjects->AddChild(shots[i]);
    }
    orv::ByteWriter evasion;
    // The shot number stands at 20 here and at 8 in the find message below.
    evasion.write(kOwnIndex).pad(18).write(uint16_t{7}).pad(2);
    app->GetHandlers().Battle().FieldSocketBattleAttackEvasionOK(evasion.bytes());
    // The same evasion again: a shot that is already marked stays marked, and the other one stays
    // untouched.
    app->GetHandlers().Battle().FieldSocketBattleAttackEvasionOK(evasion.bytes());
    EXPECT_EQ(shots[0]->m_bEvaded, 1);
    EXPECT_EQ(shots[1]->m_bEvaded, 0) << "another shot of the same attacker";
    orv::ByteWriter found;
    found.write(kOwnIndex).write(uint16_t{0x0300}).pad(4).write(uint16_t{8}).pad(2);
    app->GetHandlers().Battle().FieldSocketBattleAttackFindOK(found.bytes());
    EXPECT_EQ(shots[1]->m_nState, 7);

    // A dummy count that the body cannot hold is dropped.
    orv::ByteWriter dummies;
    // The count at 8 says 3, which would need 12 more bytes, and just 8 follow.
    dummies.write(kOwnIndex).pad(6).write(int32_t{3}).write(uint32_t{1}).write(uint32_t{2});
    // Cleared so that the one line counted below is the one written for the dropped body.
    debugLines.clear();
    app->GetHandlers().Battle().FieldSocketBattleDropDummyOK(dummies.bytes());
    EXPECT_EQ(debugLines.size(), 1u);
    EXPECT_EQ(g_pMyGear->GetDummyCount(), 0);
}

// Checks the flags on both craft and the own target at each step, since the accept sets all three
// and the end has to take back all three.
TEST_F(StatusAndBattle, ADuelRunsFromAcceptToItsEnd)
{
    COtherGear* opponent = AddOpponent("对手");
    app->GetHandlers().Duel().FieldSocketBattleAcceptRequestP2pPkOK(IndexAnd(kOpponent, 0));
    EXPECT_TRUE(opponent->TestStateFlag(UNIT_FLAG_DUEL));
    EXPECT_TRUE(g_pMyGear->TestStateFlag(UNIT_FLAG_DUEL));
    EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().Get(), opponent);
    // The result 7 has no line of its own, yet the duel ends all the same: flags and target are
    // cleared whatever the result.
    app->GetHandlers().Duel().FieldSocketBattleEndP2pPk(
        IndexAnd(kOpponent, 7)); // an unknown result writes nothing
    EXPECT_FALSE(opponent->TestStateFlag(UNIT_FLAG_DUEL));
    EXPECT_FALSE(g_pMyGear->TestStateFlag(UNIT_FLAG_DUEL));
    EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().Get(), nullptr);
    // Result 0 writes the victory line, even though the duel was already closed by the message
    // before.
    app->GetHandlers().Duel().FieldSocketBattleEndP2pPk(IndexAnd(kOpponent, 0));
    // No craft with index 0x0300 is in view, so the accept reports a cancelled duel instead of a
    // started one.
    app->GetHandlers().Duel().FieldSocketBattleAcceptRequestP2pPkOK(IndexAnd(0x0300, 0));
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("决斗已开始", 0x82FF85), Line("[胜利]", 0xA6B843),
                                                       Line("对方取消决斗", 0x82FF85)}));
}

// The list holds RIVAL and the craft is called Rival, so the names must be compared without regard
// to case. The line shows the name as the craft spells it.
TEST_F(StatusAndBattle, ARequestFromARejectedNameIsRefusedWithItsName)
{
    AddOpponent("Rival");
    CRejectListWindow rejects;
    rejects.AddEntry("RIVAL", CDateTime{});
    // The handler reaches the reject list through this face, which points to a window on the stack
    // of this test.
    windows->social.rejectListWindowFace = &rejects;
    app->GetHandlers().Duel().FieldSocketBattleRequestP2pPkOK(IndexAnd(kOpponent, 0));
    // 33 is the box that asks about a duel. The refusal comes before the question is put.
    EXPECT_FALSE(boxes.HasBox(33));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\y拒绝决斗状态 \\yRival的战斗已拒绝", 0xFFB4FF)});
}

// Each value message writes its fields into the own record; one of another pilot's index or one
// cut short leaves the record as it was (a rise of a gauge is caught up over frames).
TEST_F(StatusAndBattle, ValueMessagesWriteTheOwnRecordOnlyForTheOwnIndex)
{
    // Puts the index in front of the remaining fields, so one row of the table can make its body
    // for the own pilot and for another. The rest comes in as const and is copied, since release
    // takes the bytes out of its writer.
    const auto indexed = [](uint16_t index, const orv::ByteWriter& rest)
    {
        orv::ByteWriter body;
        body.write(index);
        const std::vector<uint8_t> tail = orv::ByteWriter(rest).release();
        body.writeBytes(tail.data(), tail.size());
        return body.release();
    };
    // Six different values, so a field written to the wrong place shows. The rows below compare
    // the first and the last of them.
    const GEAR_STAT stat{11, 12, 13, 14, 15, 16};
    const struct
    {
        const char* name;
        HandlerMethod handler;
        // A function of the index and not a finished body, because the loop needs the same message
        // once for the own pilot and once for the opponent.
        std::function<std::vector<uint8_t>(uint16_t)> body; // by the index it names
        std::function<bool(const CHARACTER_INFO&)> written;
        bool ownOnly = true; // the gauges are the own craft's whatever the index
    } cases[] = {
        {"status", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangeStatus>,
         [&](uint16_t i) { return indexed(i, orv::ByteWriter().write(uint8_t{3}).pad(1)); },
         [](const CHARACTER_INFO& own) { return own.Status == 3; }},
        {"maxima and gauges", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangeHpdpspep>,
         [&](uint16_t i)
         {
             // Four maxima from offset 2 on, then the gauges at 12, 16, 20 and 24, with padding
             // that keeps the floats on multiples of four.
             return indexed(i, orv::ByteWriter()
                                   .write(int16_t{1200}).write(int16_t{300}).write(int16_t{50}).write(int16_t{400})
                                   .pad(2).write(900.0f).write(250.0f).write(int16_t{40}).pad(2).write(380.0f));
         },
         [](const CHARACTER_INFO& own) {
             // The energy drops from 1000 to 900 and is written at once, so it can be compared
             // right away. A rise would still be waiting for later frames.
             return own.HP == 1200 && own.DP == 300 && own.SP == 50 && own.EP == 400 &&
                    own.CurrentHP == 900.0f;
         },
         false},
        {"duel record", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangePkpoint>,
         [&](uint16_t i) {
             // The reputation at 4 is signed and may go below zero, hence the -5.
             return indexed(
                 i, orv::ByteWriter().pad(2).write(int32_t{-5}).write(uint16_t{7}).write(uint16_t{2}));
         },
         [](const CHARACTER_INFO& own)
         { return own.Propensity == -5 && own.PKWinPoint == 7 && own.PKLossPoint == 2; }},
        {"stats", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangeStat>,
         [&](uint16_t i) { return indexed(i, orv::ByteWriter().write(stat).write(uint8_t{0}).pad(1)); },
         [](const CHARACTER_INFO& own) { return own.Stat.AttackPart == 11 && own.Stat.DodgePart == 16; }},
        {"stats with the gear", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangeTotalgearStat>,
         [&](uint16_t i) { return indexed(i, orv::ByteWriter().pad(2).write(stat)); },
         [](const CHARACTER_INFO& own)
         { return own.TotalGearStat.AttackPart == 11 && own.TotalGearStat.DodgePart == 16; }},
        {"unit kind", Handle<&CCharacterStatusHandlers::FieldSocketCharacterChangeUnitkind>,
         [&](uint16_t i) { return indexed(i, orv::ByteWriter().write(uint16_t{0x0040})); },
         [](const CHARACTER_INFO& own) { return own.UnitKind == 0x0040; }},
    };
    for (const auto& c : cases)
    {
        // Copied anew for each row, because the rows before have already written their own fields
        // into the same record.
        const CHARACTER_INFO before = g_pMyGear->Pilot().Record();
        const std::vector<uint8_t> own = c.body(kOwnIndex);
        // Two bytes less than the full body, which takes the end off the shortest messages as
        // well: four bytes become two, the bare index.
        c.handler(app->GetHandlers(), std::span(own).first(own.size() - 2));
        if (c.ownOnly) c.handler(app->GetHandlers(), c.body(kOpponent));
        // Compares the whole record and not just the field of this row, so a stray write anywhere
        // in it is noticed.
        EXPECT_EQ(std::memcmp(&before, &g_pMyGear->Pilot().Record(), sizeof(before)), 0) << c.name;
        c.handler(app->GetHandlers(), own);
        EXPECT_TRUE(c.written(g_pMyGear->Pilot().Record())) << c.name;
    }

    // Messages that name no pilot.
    orv::ByteWriter slots, nickname;
    // Both messages have their value at offset 4 and no pilot in front of it, so there is no index
    // for the handler to compare.
    slots.pad(4).write(uint32_t{0x0305});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeAddedInventoryCount(slots.release());
    EXPECT_EQ(g_pMyGear->Pilot().Record().AddedInventoryCount, 0x0305u);
    nickname.pad(4).writeFixedString("Falcon", 20);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeNicknameOK(nickname.release());
    EXPECT_STREQ(g_pMyGear->Pilot().Record().Nickname, "Falcon");
}

// Walks through the duel messages that carry just the other side's index, and checks the boxes
// they open or close as well as their lines.
TEST_F(StatusAndBattle, TheDuelsRefusalsAndSurrenderOffer)
{
    AddOpponent("对手");
    // Puts up the duel question by hand, as it would stand when the other side withdraws.
    boxes.AddMessageBox("要和对手决斗吗?", 33, kOpponent);
    const std::vector<uint8_t> index = {uint8_t(kOpponent), uint8_t(kOpponent >> 8)};
    app->GetHandlers().Duel().FieldSocketBattleRejectRequestP2pPkOK(index);
    EXPECT_FALSE(boxes.HasBox(33)) << "the question goes with the other side's withdrawal";

    app->GetHandlers().Duel().FieldSocketBattleSurrenderP2pPkOK(index);
    const CMessageBox* offer = boxes.FindBox(35);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(std::string(offer->m_szText), "要接受对手的投降吗");
    // The box carries the index of the craft that offers to surrender, so that the answer can name
    // it later.
    EXPECT_EQ(offer->m_nParam1, kOpponent);

    app->GetHandlers().Duel().FieldSocketBattleRejectSurrenderP2pPkOK(index);
    // One byte cannot hold the index. The three lines expected below are those of the complete
    // messages, so a line from one of these would break the comparison.
    for (HandlerMethod handler : {Handle<&CDuelHandlers::FieldSocketBattleRejectRequestP2pPkOK>,
                            Handle<&CDuelHandlers::FieldSocketBattleSurrenderP2pPkOK>,
                            Handle<&CDuelHandlers::FieldSocketBattleRejectSurrenderP2pPkOK>})
        handler(app->GetHandlers(), std::span(index).first(1)); // cut short: nothing
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("对方取消决斗", 0xA6B843), Line("对方申请投降", 0xA6B843),
                                                       Line("对方已拒绝投降", 0xA6B843)}));
}

TEST_F(StatusAndBattle, ObservedValuesBonusPointsAndCommentsFromTheirBodies)
{
    orv::ByteWriter observed;
    // The maxima stand from 2 to 9 and the gauges from 12 to 27, which makes 28 bytes. Cutting off
    // one takes the last byte of the last gauge.
    observed.write(kOpponent).write(int16_t{500}).write(int16_t{200}).write(int16_t{30}).write(int16_t{300}).pad(2);
    observed.write(0.0f).write(150.0f).write(int16_t{0}).pad(2).write(250.0f);
    const std::vector<uint8_t> body = observed.release();
    app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverInfo(std::span(body).first(27));
    EXPECT_EQ(g_pMyGear->Pilot().Record().HP, 1000) << "cut short";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverInfo(body);
    // A reference and not a copy: the checks further down read the record as later messages leave
    // it.
    const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    EXPECT_EQ(own.HP, 500);
    EXPECT_EQ(own.EP, 300);
    EXPECT_EQ(own.CurrentHP, 1.0f) << "an observed gauge never shows empty";
    EXPECT_EQ(own.CurrentDP, 150.0f);
    // The zero sent for the skill points is raised to 1 like the energy above, while 150 and 250
    // are taken as they are.
    EXPECT_EQ(own.CurrentSP, 1);
    EXPECT_EQ(own.CurrentEP, 250.0f);

    // Blocks requests first, so that the 1 read afterwards shows that the answer to the bonus
    // point has freed them again.
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterUseBonusstatOK(std::vector<uint8_t>{4});
    EXPECT_EQ(own.BonusStat, 4);
    EXPECT_EQ(app->GetHandlers().CanSendRequest(), 1);

    // Another pilot's comment is kept for pilots of the own nation only.
    COtherGear* other = AddOpponent("对手");
    // Points at offset 72 of the opponent's record, where the comment is kept. The pointer is read
    // again after the second message, so it needs the opponent to stay in the scene.
    const char* comment = reinterpret_cast<const char*>(&other->m_Record) + 72;
    orv::ByteWriter ment;
    ment.write(kOpponent).writeFixedString("hello", 32);
    const std::vector<uint8_t> said = ment.release();
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCharacterMent(said);
    EXPECT_STREQ(comment, "hello");
    // Moves the opponent to nation 4 while the own pilot is in 2. The new comment is dropped and
    // the old one stays, it is not cleared.
    other->m_Record.InfluenceType = 4;
    orv::ByteWriter again;
    again.write(kOpponent).writeFixedString("bye", 32);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCharacterMent(again.release());
    EXPECT_STREQ(comment, "hello");
}

// One flag of the secondary weapon serves both answers: the shield switches it on and the decoy
// answer switches it off again.
TEST_F(StatusAndBattle, TheShieldAndDecoyTogglesFollowTheOwnAnswers)
{
    ITEM_INFO shield = MakeItemInfo(7002000, 0, "shield");
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&shield), ITEM_INFO_SENT_SIZE}), nullptr);
    ITEM_INSTANCE record{};
    record.ItemNum = 7002000;
    record.CurrentCount = 1;
    CItem secondary(record);
    g_pMyGear->SetSecondaryAttack(std::make_unique<CAttackManager>(&secondary, nullptr, 0.0f, 0));
    CAttackManager& weapon = *g_pMyGear->GetSecondaryAttack();

    // Another pilot's index with an otherwise complete body. The next body has the own index and
    // lacks the switch byte, and the check after both expects no change.
    app->GetHandlers().Battle().FieldSocketBattleToggleShieldResult(
        std::vector<uint8_t>{uint8_t(kOpponent), uint8_t(kOpponent >> 8), 1, 0});
    app->GetHandlers().Battle().FieldSocketBattleToggleShieldResult(
        std::vector<uint8_t>{uint8_t(kOwnIndex), uint8_t(kOwnIndex >> 8)});
    EXPECT_EQ(weapon.m_bToggleOn, 0) << "another pilot's, or cut short";
    app->GetHandlers().Battle().FieldSocketBattleToggleShieldResult(
        std::vector<uint8_t>{uint8_t(kOwnIndex), uint8_t(kOwnIndex >> 8), 1, 0});
    EXPECT_EQ(weapon.m_bToggleOn, 1);
    EXPECT_EQ(g_pMyGear->IsShieldOn(), 0) << "the craft's own shield follows its shield gauge";

    orv::ByteWriter decoy;
    // The switch byte stands at 2, as in the shield's answer, followed here by a number at 4.
    decoy.write(kOwnIndex).write(uint8_t{0}).pad(1).write(int32_t{3});
    app->GetHandlers().Battle().FieldSocketBattleToggleDecoyOK(decoy.release());
    EXPECT_EQ(weapon.m_bToggleOn, 0);
    // The manager points to the item on this stack and has to go before it.
    g_pMyGear->SetSecondaryAttack(nullptr);
}

// The help number follows a table by level and not a formula, so the levels are tried one by one.
// The second part sends falling gauges, which need no frames to arrive.
TEST_F(StatusAndBattle, ANewLevelPointsTheHelpByLevelAndFallingGaugesShowAtOnce)
{
    const struct
    {
        uint8_t level;
        int help; // 0: none
    } levels[] = {{3, 17}, {5, 23}, {6, 43}, {7, 24}, {8, 40}, {9, 41}, {10, 56}, {11, 0}};
    for (const auto& c : levels)
    {
        // Throws away the calls of the level before, so that the hint counted below belongs to
        // this one.
        TakeAllCalls();
        app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeLevel(
            std::vector<uint8_t>{uint8_t(kOwnIndex), uint8_t(kOwnIndex >> 8), c.level, 0});
        EXPECT_EQ(g_pMyGear->Pilot().Level(), c.level);
        const std::vector<FACE_CALL> hints = TakeCalls("IHudWindows::ShowHelpPointer");
        EXPECT_EQ(hints.size(), c.help ? 1u : 0u) << int(c.level);
        // EXPECT_EQ lets the test go on after a failure, so the list is tested for being empty
        // before its first entry is read.
        if (c.help && !hints.empty())
        {
            EXPECT_EQ(hints[0].args[0], std::to_string(c.help)) << int(c.level);
        }
    }
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeLevel(
        std::vector<uint8_t>{uint8_t(kOpponent), uint8_t(kOpponent >> 8), 40, 0});
    EXPECT_EQ(g_pMyGear->Pilot().Level(), 11) << "another pilot's level";

    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // Both gauges start well above the values sent, which makes each message a fall that is
    // written at once.
    own.CurrentDP = 500.0f;
    own.CurrentEP = 500.0f;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrentdp(Gauge(100.0f));
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrentep(Gauge(50.0f));
    EXPECT_EQ(own.CurrentDP, 100.0f);
    EXPECT_EQ(own.CurrentEP, 50.0f);
    EXPECT_EQ(g_pMyGear->IsShieldOn(), 1) << "a shield left holds the shots off";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrentdp(Gauge(0.0f));
    EXPECT_EQ(g_pMyGear->IsShieldOn(), 0) << "a spent shield lets them through";
    // The message before left this gauge at zero, and 90 would then be a rise that waits for later
    // frames. From 100 it is a fall.
    own.CurrentDP = 100.0f;
    orv::ByteWriter all;
    // Energy at 4, shield at 8, skill points at 12 and the last gauge at 16. Against the 1000, 100
    // and 50 now in the record, the three floats are all falls.
    all.write(kOwnIndex).pad(2).write(600.0f).write(90.0f).write(int16_t{0}).pad(2).write(40.0f);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeCurrenthpdpspep(all.release());
    EXPECT_EQ(own.CurrentHP, 600.0f);
    EXPECT_EQ(own.CurrentDP, 90.0f);
    EXPECT_EQ(own.CurrentEP, 40.0f);
}

TEST_F(StatusAndBattle, ThePremiumCardAnswerFreesRequestsAndKeepsItsWord)
{
    // The answer needs all 36 bytes. With 35 it must neither free the requests nor keep the word.
    std::vector<uint8_t> card(36, 0);
    card[0] = 3;
    // Requests are blocked beforehand, so that both outcomes can be seen: still blocked after the
    // cut body, free after the whole one.
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterCashPremiumCardInfo(std::span(card).first(35));
    EXPECT_EQ(app->GetHandlers().CanSendRequest(), 0) << "cut short";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterCashPremiumCardInfo(card);
    EXPECT_EQ(app->GetHandlers().CanSendRequest(), 1);
    EXPECT_EQ(app->GetHandlers().CharacterStatus().GetPremiumCardWord(), 3u);
}

// Two conditions have to meet, the pilot's right and a craft in view. The test adds them one after
// the other and expects no observer mode until both hold.
TEST_F(StatusAndBattle, OnlyAPrivilegedPilotStartsObservingACraftInView)
{
    COtherGear* observed = AddOpponent("对手");
    const std::vector<uint8_t> start = {uint8_t(kOpponent), uint8_t(kOpponent >> 8)};
    app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverStartOK(start);
    EXPECT_EQ(g_pMyGear->Input().IsObserverMode(), 0) << "an ordinary pilot";
    // Sets the one bit and keeps the rest of Race as it is.
    g_pMyGear->Pilot().Record().Race |= 0x80;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverStartOK(
        std::vector<uint8_t>{0x99, 0x09});
    EXPECT_EQ(g_pMyGear->Input().IsObserverMode(), 0) << "a craft out of view";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterObserverStartOK(start);
    EXPECT_EQ(g_pMyGear->Input().IsObserverMode(), 1);
    EXPECT_EQ(g_pMyGear->Input().GetObservedIndex(), kOpponent);
    EXPECT_EQ(g_pMyGear->Input().GetObservedUnit(), observed);
}

// The mark depends on both nations, so a change on either side has to set it anew: 4 against 2
// marks the craft, 4 against 4 takes the mark away.
TEST_F(StatusAndBattle, ANationChangeMarksTheCraftOfTheOtherNation)
{
    COtherGear* other = AddOpponent("对手"); // nation 2, as the own pilot
    EXPECT_FALSE(other->TestStateFlag(UNIT_FLAG_OTHER_NATION));
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfluenceType(
        std::vector<uint8_t>{uint8_t(kOwnIndex), uint8_t(kOwnIndex >> 8), 4, 0});
    EXPECT_EQ(g_pMyGear->Pilot().InfluenceType(), 4);
    EXPECT_TRUE(other->TestStateFlag(UNIT_FLAG_OTHER_NATION));
    // The other pilot joins the own nation.
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfluenceType(
        std::vector<uint8_t>{uint8_t(kOpponent), uint8_t(kOpponent >> 8), 4, 0});
    EXPECT_EQ(other->m_Record.InfluenceType, 4);
    EXPECT_FALSE(other->TestStateFlag(UNIT_FLAG_OTHER_NATION));
    // Just the index without the nation byte behind it. The own nation must stay at 4.
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfluenceType(
        std::vector<uint8_t>{uint8_t(kOwnIndex), uint8_t(kOwnIndex >> 8)});
    EXPECT_EQ(g_pMyGear->Pilot().InfluenceType(), 4) << "cut short";
}

// Both handlers take six bytes with the count first, low byte first. The message itself decides
// the weapon, there is no slot as in the fire reports.
TEST_F(StatusAndBattle, ReloadsSetTheBulletCountOfTheirWeapon)
{
    ITEM_INFO gun = MakeItemInfo(7001000, 0, "gun");
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&gun), ITEM_INFO_SENT_SIZE}), nullptr);
    ITEM_INSTANCE record{};
    record.ItemNum = 7001000;
    record.CurrentCount = 1;
    CItem primary(record), secondary(record);
    g_pMyGear->SetPrimaryAttack(std::make_unique<CAttackManager>(&primary, nullptr, 0.0f, 0));
    g_pMyGear->SetSecondaryAttack(std::make_unique<CAttackManager>(&secondary, nullptr, 0.0f, 0));
    app->GetHandlers().Battle().FieldSocketBattlePriBulletReloaded(std::vector<uint8_t>{60, 0, 0, 0, 0});
    EXPECT_EQ(primary.CurrentCount, 1) << "cut short";
    app->GetHandlers().Battle().FieldSocketBattlePriBulletReloaded(std::vector<uint8_t>{60, 0, 0, 0, 0, 0});
    app->GetHandlers().Battle().FieldSocketBattleSecBulletReloaded(std::vector<uint8_t>{12, 0, 0, 0, 2, 0});
    EXPECT_EQ(primary.CurrentCount, 60);
    EXPECT_EQ(secondary.CurrentCount, 12);
    // The managers go first, as they point to the two items of this test.
    g_pMyGear->SetPrimaryAttack(nullptr);
    g_pMyGear->SetSecondaryAttack(nullptr);
}

// Battle items by their key: one explodes, one vanishes; a fixer is filed once, and the own
// craft's fixer gives back its item's parameters when it vanishes with its kind. Bodies cut short
// change nothing.
TEST_F(StatusAndBattle, BattleItemsExplodeVanishAndFixersLendTheirParameters)
{
    // Being static, the number needs no capture, so the lambda that builds the fixer's body can
    // use it however write takes its argument.
    static constexpr int32_t kFixerItem = 7003000;
    ITEM_INFO fixerInfo = MakeItemInfo(kFixerItem, 0, "fixer");
    // The fixer lends 5.0 on parameter kind 8. The checks below read that kind from the own craft
    // before, during and after.
    fixerInfo.ParamKind[0] = 8;
    fixerInfo.ParamValue[0] = 5.0f;
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&fixerInfo), ITEM_INFO_SENT_SIZE}), nullptr);
    AddOpponent("Fixed");
    if (g_pEffectManager) world_effects::Reload(std::getenv("ORV_CONTENT_DIR")); // items show effect sets
    // One item for each handler of the table, so that the first one's explosion does not touch the
    // item of the second.
    for (int32_t key : {21, 22})
    {
        orv::ByteWriter shown;
        shown.write(key).write(int32_t{7001000}).write(int32_t{0}).write(int32_t{1}).pad(8);
        g_pScene->AddDropItem(shown.bytes().data(), shown.bytes().size());
    }
    // The key stands at 4 and ends with byte 8, so the 7 bytes used below cut it short.
    const auto byKey = [](int32_t key)
    {
        orv::ByteWriter body;
        body.pad(4).write(key);
        return body.release();
    };
    const struct
    {
        HandlerMethod handler;
        int32_t key;
        // What counts as done differs: an exploding item goes to state 7, a hidden one loses its
        // alive mark. Both remain in the scene's list for the moment and can still be read.
        bool (*done)(const CDropItem&);
    } cases[] = {
        {Handle<&CBattleHandlers::FieldSocketBattleAttackExplodeItem>, 21,
         [](const CDropItem& item) { return item.m_nState == 7; }},
        {Handle<&CBattleHandlers::FieldSocketBattleAttackHideItem>, 22,
         [](const CDropItem& item) { return !item.m_bAlive; }},
    };
    for (const auto& c : cases)
    {
        const CDropItem* item = g_pScene->FindDropItem(c.key);
        ASSERT_NE(item, nullptr);
        const std::vector<uint8_t> body = byKey(c.key);
        c.handler(app->GetHandlers(), std::span(body).first(7));
        EXPECT_FALSE(c.done(*item)) << "cut short, case " << (&c - cases);
        // A key that no item has. The handler has to pass over it, and the complete body behind it
        // must still work.
        c.handler(app->GetHandlers(), byKey(99)); // no item of that key
        c.handler(app->GetHandlers(), body);
        EXPECT_TRUE(c.done(*item)) << "case " << (&c - cases);
    }

    // The craft at 0, the pilot who placed the fixer at 2, its key at 4 and the item number at 8,
    // 12 bytes in all.
    const auto fixer = [](uint16_t attacker)
    {
        orv::ByteWriter body;
        body.write(kOpponent).write(attacker).write(31u).write(kFixerItem);
        return body.release();
    };
    // Counts by walking the list instead of looking the key up, since a lookup gives one item and
    // would not show a second with the same key.
    const auto fixers = []
    {
        int count = 0;
        for (CSceneNode* node = g_pScene->m_pDropItems->m_pChild; node; node = node->m_pNext)
            count += static_cast<CDropItem*>(node)->m_nItemKey == 31;
        return count;
    };
    // Taken before any fixer is placed, so the later checks compare against what the craft has
    // without it.
    const float before = static_cast<float>(GetDesParamValue(g_pMyGear->GetParamFactor(), 8));
    const std::vector<uint8_t> own = fixer(kOwnIndex);
    app->GetHandlers().Battle().FieldSocketBattleDropFixerOK(std::span(own).first(11));
    app->GetHandlers().Battle().FieldSocketBattleDropFixerOK(fixer(0x0300)); // nobody placed it
    EXPECT_EQ(fixers(), 0);
    app->GetHandlers().Battle().FieldSocketBattleDropFixerOK(own);
    // The same fixer again. It must neither be filed twice nor lend its 5.0 twice, which would
    // show as before + 10.
    app->GetHandlers().Battle().FieldSocketBattleDropFixerOK(own);
    EXPECT_EQ(fixers(), 1);
    const CDropItem* placed = g_pScene->FindDropItem(31);
    EXPECT_EQ(placed->m_nType, UNIT_TYPE_FIXER);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), 8), before + 5.0f);

    // The owner at 0, the kind at 2 and the key at 4, so 7 bytes cut the key short.
    const auto hidden = [](uint16_t owner, uint16_t kind)
    {
        orv::ByteWriter body;
        body.write(owner).write(kind).write(31u);
        return body.release();
    };
    const std::vector<uint8_t> ownHidden = hidden(kOwnIndex, 14);
    app->GetHandlers().Battle().FieldSocketBattleAttackHideItemWKind(std::span(ownHidden).first(7));
    EXPECT_TRUE(placed->m_bAlive);
    // The item vanishes whoever owns it, but the own craft keeps the lent parameters, because the
    // owner named here is the opponent.
    app->GetHandlers().Battle().FieldSocketBattleAttackHideItemWKind(hidden(kOpponent, 14));
    EXPECT_FALSE(placed->m_bAlive);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), 8), before + 5.0f) << "another pilot's fixer";
    app->GetHandlers().Battle().FieldSocketBattleAttackHideItemWKind(hidden(kOwnIndex, 13));
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), 8), before + 5.0f) << "another kind";
    // Owner and kind match now. The fixer has already lost its alive mark above, so giving the
    // parameters back does not depend on the item still being alive.
    app->GetHandlers().Battle().FieldSocketBattleAttackHideItemWKind(ownHidden);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), 8), before);
}

// Mines from their drop to their end: the own drop sets the secondary count, an attack sends a
// mine after its target or, with the target gone, away; a hit makes it explode.
TEST_F(StatusAndBattle, MinesChaseTheirTargetAndExplode)
{
    COtherGear* opponent = AddOpponent("Miner");
    ITEM_INSTANCE record{};
    record.ItemNum = 7001000;
    record.CurrentCount = 1;
    CItem secondary(record);
    g_pMyGear->SetSecondaryAttack(std::make_unique<CAttackManager>(&secondary, nullptr, 0.0f, 0));
    // The owner stands at 0, the mine's number at 4 and the count left at 18, which is why 19
    // bytes are one too few.
    const auto dropped = [](uint16_t owner, int32_t id, uint16_t left)
    {
        orv::ByteWriter body;
        body.write(owner).write(uint16_t{0}).write(id).write(int32_t{0}).pad(6).write(left);
        return body.release();
    };
    const std::vector<uint8_t> own = dropped(kOwnIndex, 5, 9);
    app->GetHandlers().Battle().FieldSocketBattleDropMineOK(std::span(own).first(19));
    EXPECT_EQ(FindMine(5), nullptr);
    app->GetHandlers().Battle().FieldSocketBattleDropMineOK(own);
    // The opponent's body says 1 left. The own weapon must keep the 9 from its own drop.
    app->GetHandlers().Battle().FieldSocketBattleDropMineOK(dropped(kOpponent, 6, 1));
    CMine* mine = FindMine(5);
    CMine* other = FindMine(6);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(secondary.CurrentCount, 9) << "only the own drop counts";

    // The mine at 0, the target's index at 10 and a dummy number at 12, 16 bytes in all.
    const auto attack = [](int32_t id, uint16_t target)
    {
        orv::ByteWriter body;
        body.write(id).pad(6).write(target).write(0x44u);
        return body.release();
    };
    const std::vector<uint8_t> chase = attack(5, kOpponent);
    app->GetHandlers().Battle().FieldSocketBattleMineAttackOK(std::span(chase).first(15));
    EXPECT_EQ(mine->m_nState, MINE_LYING);
    app->GetHandlers().Battle().FieldSocketBattleMineAttackOK(chase);
    EXPECT_EQ(mine->GetTarget(), opponent);
    // The last field of the body is kept on the mine beside its target.
    EXPECT_EQ(mine->m_nDummyKey, 0x44);
    EXPECT_EQ(mine->m_nState, MINE_CHASING);
    app->GetHandlers().Battle().FieldSocketBattleMineAttackOK(
        attack(6, 10005)); // a monster the client does not have
    // Without a target to chase the mine is taken away at once instead of being left lying.
    EXPECT_EQ(other->m_bAlive, 0);

    orv::ByteWriter hit;
    hit.write(int32_t{5}).pad(12);
    app->GetHandlers().Battle().FieldSocketBattleMineAttackFindOK(std::span(hit.bytes()).first(15));
    EXPECT_EQ(mine->m_nState, MINE_CHASING);
    app->GetHandlers().Battle().FieldSocketBattleMineAttackFindOK(hit.bytes());
    // The hit sets condition and state together and gives up the mine's number, which then reads
    // -1 and no longer names this mine.
    EXPECT_EQ(mine->m_nCondLow, MINE_CONDITION_EXPLODING);
    EXPECT_EQ(mine->m_nState, MINE_EXPLODING);
    EXPECT_EQ(mine->m_nMineId, -1);
    g_pMyGear->SetSecondaryAttack(nullptr);
}

// Dummies leave one by one; when the own craft's last one explodes, the skills that made them end.
TEST_F(StatusAndBattle, TheLastExplodedDummyEndsTheSkillThatMadeThem)
{
    constexpr int32_t kDummySkill = 7861011;
    // The 124 in the second parameter is what sets this skill apart as the one that belongs to the
    // dummies.
    ASSERT_NE(PutSkillInfo(kDummySkill, SKILL_KIND_DURATION, [](ITEM_INFO& skill) { skill.ParamKind[1] = 124; }),
              nullptr);
    if (!g_pMyGear->GetSkillManager()) g_pMyGear->SetSkillManager(std::make_unique<CSkillManager>());
    CSkill* skill = OwnSkill(*g_pMyGear->GetSkillManager(), kDummySkill);
    // The skill has to be among those in use for its end to be noticed.
    g_pMyGear->GetSkillManager()->ListUsingSkill(skill);
    orv::ByteWriter dropped;
    // The item number at 4, the count at 8 and then the numbers of the dummies, here as many as
    // the count says.
    dropped.write(kOwnIndex).pad(2).write(7004000u).write(int32_t{2}).write(11u).write(12u);
    app->GetHandlers().Battle().FieldSocketBattleDropDummyOK(dropped.bytes());
    ASSERT_EQ(g_pMyGear->GetDummyCount(), 2);
    const struct
    {
        HandlerMethod handler;
        uint32_t dummy;
    } cases[] = {
        {Handle<&CBattleHandlers::FieldSocketBattleDeleteDummyOK>, 11},
        {Handle<&CBattleHandlers::FieldSocketBattleExplodeDummyOK>, 12},
    };
    int left = 2;
    for (const auto& c : cases)
    {
        // In the second round this shows that the first dummy's removal did not end the skill
        // while another was left.
        EXPECT_NE(skill->m_nState, SKILL_STATE_ENDED);
        orv::ByteWriter body;
        body.write(kOwnIndex).pad(2).write(c.dummy);
        c.handler(app->GetHandlers(), std::span(body.bytes()).first(7));
        EXPECT_EQ(g_pMyGear->GetDummyCount(), left) << "cut short, case " << (&c - cases);
        c.handler(app->GetHandlers(), body.bytes());
        // Lowers the expected count in the comparison itself, so the next round starts from the
        // new one: 1 after the delete, 0 after the explosion.
        EXPECT_EQ(g_pMyGear->GetDummyCount(), --left) << "case " << (&c - cases);
    }
    EXPECT_EQ(skill->m_nState, SKILL_STATE_ENDED);
}
