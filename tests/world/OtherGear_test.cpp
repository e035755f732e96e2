// Other players' craft: built from their record, gliding to the server's positions, turning,
// rolling, dying, going invisible and leaving after ten silent seconds.
#include "WorldFixture.h"

#include "app/PlayerRequests.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "ui/TextLabel.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/SkillManager.h"
#include "support/OtherCraftEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Feeds raw server bodies to the craft of other players and checks the state they leave. An
// OTHER_SPEC is packed into a record and handed to EnterOtherCraft, which yields the craft; move,
// roll and factor bodies then go straight to that craft's handlers, and Run lets time pass so that
// glides, turns and timeouts play out. The tests share the scene's map of craft and the own craft,
// whose lock, formation, skills and race sway the results. Because a known index refreshes its
// craft, tests that want a fresh one must use a new index.
struct OTHER_SPEC
{
    uint16_t index = 7;
    D3DXVECTOR3 pos{100, 200, 100};
    uint32_t condition = 0;
    uint16_t race = 0;
    uint16_t unitKind = 0x0001;
    uint8_t onFoot = 0;
    uint8_t influence = 2;
    // Pairs of equipment slot and item number. The slot indexes the record's Equipment array
    // unchecked, so it must be one of the EQ_ values.
    std::vector<std::pair<int, uint32_t>> equipment = {};
};

// Fills the structure, then copies its first OTHER_INFO_KEPT_SIZE bytes into a buffer of the full
// message size. The tail stays zero, as do the fields not set here.
std::vector<uint8_t> OtherRecord(const OTHER_SPEC& spec)
{
    OTHER_GEAR_RECORD r{};
    r.BodyCondition[0] = spec.condition;
    r.ClientIndex = spec.index;
    r.Race = spec.race;
    r.UnitKind = spec.unitKind;
    r.OnFoot = spec.onFoot;
    r.InfluenceType = spec.influence;
    // Walks x, y and z as an array starting at x. The cast drops fractions and the value must fit
    // 16 bits, so specs use whole, modest coordinates.
    for (int i = 0; i < 3; ++i) r.Position[i] = static_cast<int16_t>((&spec.pos.x)[i]);
    // Directions travel in thousandths: 1000 here is forward (1, 0, 0), and the next line is up
    // (0, 1, 0). The other components are already zero.
    r.Forward[0] = 1000;
    r.Up[1] = 1000;
    // Five letters without a terminator; the zeroed record supplies it.
    std::memcpy(r.CharacterName, "pilot", 5);
    for (auto [entry, number] : spec.equipment) r.Equipment[entry] = number;
    std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
    std::memcpy(bytes.data(), &r, OTHER_INFO_KEPT_SIZE);
    return bytes;
}

std::vector<uint8_t> MoveBody(uint16_t index, D3DXVECTOR3 pos, D3DXVECTOR3 forward = {1, 0, 0},
                              D3DXVECTOR3 up = {0, 1, 0}, uint8_t flags = 0)
{
    std::vector<uint8_t> body(MOVE_OK_SIZE);
    std::memcpy(body.data(), &index, 2);
    body[2] = flags;
    const int16_t v[9] = {static_cast<int16_t>(pos.x),           static_cast<int16_t>(pos.y),
                          static_cast<int16_t>(pos.z),           static_cast<int16_t>(forward.x * 1000),
                          static_cast<int16_t>(forward.y * 1000), static_cast<int16_t>(forward.z * 1000),
                          static_cast<int16_t>(up.x * 1000),      static_cast<int16_t>(up.y * 1000),
                          static_cast<int16_t>(up.z * 1000)};
    std::memcpy(body.data() + 4, v, sizeof(v));
    return body;
}

class OtherCraft : public WorldTest
{
protected:
    // Returns whatever EnterOtherCraft gives, null included, so a test whose craft might be
    // refused asserts the pointer first.
    COtherGear* Enter(const OTHER_SPEC& spec)
    {
        const auto record = OtherRecord(spec);
        return EnterOtherCraft(record.data(), record.size());
    }
    // Lists the numbers in holder order and skips empty holders. Tests that care about the set
    // rather than the order sort the result.
    static std::vector<int32_t> EffectNumbers(const COtherGear& gear)
    {
        std::vector<int32_t> numbers;
        for (CEffectInstance* effect : gear.m_pEquipEffect)
            if (effect) numbers.push_back(effect->GetEffectNumber());
        return numbers;
    }
    // Takes the index from the craft's own record, so the body names the craft it is handed to.
    static void Move(COtherGear& gear, D3DXVECTOR3 pos, D3DXVECTOR3 forward = {1, 0, 0})
    {
        const auto body = MoveBody(gear.m_Record.ClientIndex, pos, forward);
        gear.OnMove(body.data(), body.size());
    }
};

TEST_F(OtherCraft, RecordsBuildTheCraftAndRefreshAKnownOne)
{
    COtherGear* dead = Enter({.index = 7, .condition = 0x8 | 0x20});
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->m_nUnitState, UNIT_STATE_DEAD);
    // From 0x28 the bit 0x8 survives, 0x20 goes and 0xE000 is added, giving 0xE008. The record
    // still reads 0x28, so shown condition and record may differ.
    EXPECT_EQ(ConditionLow(dead->GetBodyCondition()), 0xE008u) << "the wreck";
    EXPECT_EQ(dead->m_Record.BodyCondition[0], 0x28u) << "the kept record holds what came";

    COtherGear* master = Enter({.index = 8, .race = 0x100});
    EXPECT_EQ(master->m_nType, UNIT_TYPE_GAME_MASTER);
    const auto* label = static_cast<const CUITextLabel*>(master->m_pLabelNode->m_pChild);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetColour(), 0x00FF00u);
    EXPECT_STREQ(label->GetText(), "pilot");
    EXPECT_EQ(static_cast<const CUITextLabel*>(dead->m_pLabelNode->m_pChild)->GetColour(), 0xFFFFFFu);

    // Index 8 is known, so the same object comes back. The default race of 0 replaces 0x100, which
    // turns the type back to an ordinary craft, and the scene still holds two.
    COtherGear* again = Enter({.index = 8, .pos = {300, 50, 40}});
    EXPECT_EQ(again, master);
    EXPECT_EQ(master->m_nType, UNIT_TYPE_OTHER_GEAR);
    EXPECT_FLOAT_EQ(master->m_vPos.x, 300.0f);
    EXPECT_EQ(g_pScene->m_OtherGears.size(), 2u);

    const std::vector<uint8_t> shortRecord(100);
    EXPECT_EQ(EnterOtherCraft(shortRecord.data(), shortRecord.size()), nullptr);
    EXPECT_EQ(g_pScene->m_OtherGears.size(), 2u) << "a short record makes no craft";
}

TEST_F(OtherCraft, AnotherPlayersCraftIsSilentFromItsFirstFrameAndAfterAModeChange)
{
    COtherGear* craft = Enter({.index = 9});
    ASSERT_NE(craft, nullptr);
    ASSERT_NE(craft->m_pEffectSet, nullptr);
    EXPECT_EQ(craft->m_pEffectSet->m_bSoundEnabled, 0);
    // Sound is switched on by hand so that the last check proves Init silences the set again,
    // rather than finding the silence left from entering.
    craft->m_pEffectSet->SetSoundEnabled(1);
    craft->Init(); // what a change between craft and pilot on foot runs again
    EXPECT_EQ(craft->m_pEffectSet->m_bSoundEnabled, 0);
}

TEST_F(OtherCraft, EquipmentMakesItsEffectsAndAPilotOnFootShowsOnlyMarkAndAccessories)
{
    PutItem(Weapon(7100100, 1, 1, 1, 1, 1000, 7010000)); // primary
    PutItem(Weapon(7100110, 9, 24, 1, 1, 1000, 7900000)); // secondary, kinds 8-11
    for (auto [number, effect] : {std::pair{7100120u, 7120000}, {7100130u, 7130000}, {7100140u, 7140000},
                                  {7100150u, 7150000}, {7100160u, 7160000}})
    {
        ITEM_INFO item = MakeItemInfo(number, 16, "part");
        // The item's ImageNum carries the effect number, which is how an equipped item number
        // leads to its effect.
        item.ImageNum = static_cast<uint32_t>(effect);
        PutItem(item);
    }
    const std::vector<std::pair<int, uint32_t>> equipment = {
        {EQ_PRIMARY, 7100100}, {EQ_SECONDARY, 7100110}, {EQ_ENGINE, 7100120},   {EQ_BODY_EFFECT, 7100130},
        {EQ_MARK, 7100140},    {EQ_ACCESSORY_A, 7100150}, {EQ_ACCESSORY_B, 7100160}};
    COtherGear* flying = Enter({.index = 9, .equipment = equipment});
    std::vector<int32_t> numbers = EffectNumbers(*flying);
    std::sort(numbers.begin(), numbers.end());
    // Engine, mark and accessory effects keep their items' ImageNum, while the body effect's
    // 7130000 is absent as such. Primary and secondary weapon show up as two consecutive numbers
    // apiece.
    EXPECT_EQ(numbers, (std::vector<int32_t>{7110000, 7110001, 7120000, 7140000, 7150000, 7160000, 7200000,
                                             7200001, 7630000}));
    EXPECT_EQ(flying->m_pEquipEffect[HOLDER_ACCESSORY_A]->m_nCondition, 0x80u);

    // The same equipment on a new index with onFoot set: weapons, engine and body effect drop out,
    // leaving the mark and two accessories.
    COtherGear* walking = Enter({.index = 10, .onFoot = 1, .equipment = equipment});
    numbers = EffectNumbers(*walking);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int32_t>{7140000, 7150000, 7160000}));
    EXPECT_EQ(walking->m_pEquipEffect[HOLDER_MARK]->m_nCondition, MakeCondition(0, 0x10000));

    // One position at a time: an accessory change leaves the other accessory alone.
    CEffectInstance* other = flying->m_pEquipEffect[HOLDER_ACCESSORY_B];
    // Position 7 is accessory A. It gets the item B already wears, so both end with effect
    // 7160000; comparing B's pointer, not its number, shows that B was not rebuilt.
    flying->UpdateItemPos(7, 7100160, 0, 0);
    EXPECT_EQ(flying->m_pEquipEffect[HOLDER_ACCESSORY_B], other);
    EXPECT_EQ(flying->m_pEquipEffect[HOLDER_ACCESSORY_A]->GetEffectNumber(), 7160000);
    flying->UpdateItemPos(2, 0, 0, 0);
    EXPECT_EQ(flying->m_pEquipEffect[HOLDER_PRIMARY_A], nullptr) << "unknown item: no primary effects";
}

TEST_F(OtherCraft, ThePositionFiveAttributeHidesTheWeaponsAndAnAGearShowsItsCompanion)
{
    PutItem(Weapon(7100100, 1, 1, 1, 1, 1000, 7010000));
    ITEM_INFO body = MakeItemInfo(7100200, 16, "body");
    body.Flags = 0x200000;
    PutItem(body);
    ITEM_INFO companion = MakeItemInfo(7023980, 16, "companion");
    companion.ImageNum = 7023000;
    PutItem(companion);
    COtherGear* gear = Enter({.index = 11, .unitKind = 0x0100, .equipment = {{EQ_PRIMARY, 7100100}}});
    ASSERT_NE(gear->m_pEquipEffect[HOLDER_PRIMARY_A], nullptr);
    EXPECT_EQ(gear->m_pEquipEffect[HOLDER_PRIMARY_A]->m_bEnabled, 1);

    // The record is changed before the update, so the record and the argument name the same item
    // when position 5 is handled.
    gear->m_Record.Equipment[EQ_BODY_ITEM] = 7100200;
    gear->UpdateItemPos(5, 7100200, 0, 0);
    // The weapon effects are disabled, not removed: their holders still point to instances.
    EXPECT_EQ(gear->m_pEquipEffect[HOLDER_PRIMARY_A]->m_bEnabled, 0);
    EXPECT_EQ(gear->m_pEquipEffect[HOLDER_PRIMARY_B]->m_bEnabled, 0);
    ASSERT_NE(gear->m_pItemEffect, nullptr);
    // The companion's ImageNum 7023000 appears as effect 7123000, which is 100000 higher.
    EXPECT_EQ(gear->m_pItemEffect->GetEffectNumber(), 7123000);
}

TEST_F(OtherCraft, ACraftThatComesIntoViewMidBattleIsMarkedAsAnOpponent)
{
    CMyGear& own = *g_pMyGear;
    if (!own.m_pFormation) own.m_pFormation = std::make_unique<CFormation>();
    // OtherRecord leaves the character number at zero, so it is patched into the packed bytes
    // before the craft enters.
    const auto enter = [&](uint16_t index)
    {
        auto record = OtherRecord({.index = index});
        reinterpret_cast<OTHER_GEAR_RECORD*>(record.data())->CharacterUniqueNumber = 5021;
        return EnterOtherCraft(record.data(), record.size());
    };
    COtherGear* before = enter(22);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->TestStateFlag(UNIT_FLAG_FORMATION), 0) << "no battle yet";
    // The battle against the pilot of character 5021, whose craft is not in view.
    std::vector<uint8_t> battle(24);
    battle[10] = 1;
    // Index 99 belongs to neither craft made here, so the one entering during the battle can be
    // matched by character number 5021 but not by index.
    const uint16_t absent = 99;
    const uint32_t character = 5021;
    std::memcpy(battle.data() + 16, &absent, 2);
    std::memcpy(battle.data() + 20, &character, 4);
    own.m_pFormation->OnBattleStart(battle);
    COtherGear* during = enter(21);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during->TestStateFlag(UNIT_FLAG_FORMATION), 1);
    own.m_pFormation->OnBattleEnd(std::vector<uint8_t>(10, 0));
}

TEST_F(OtherCraft, InvisibilityByNationGuardSphereAndPrivilege)
{
    // One row per rule: own nation and guard sphere leave the craft faintly visible at alpha 135,
    // as does the own pilot's race bit 0x80. A duel flag or a foreign nation brings it to 0.
    const struct
    {
        const char* name;
        uint8_t influence;
        int32_t flags;
        bool guard;
        uint16_t ownRace;
        int alpha;
    } cases[] = {
        {"own nation", 2, 0, false, 0, 135},   {"own nation, duel", 2, 1, false, 0, 0},
        {"other nation", 4, 0, false, 0, 0},   {"in a guard sphere", 4, 0, true, 0, 135},
        {"privileged pilot", 4, 0, false, 0x80, 135},
    };
    uint16_t index = 20;
    for (const auto& c : cases)
    {
        COtherGear* gear = Enter({.index = index++, .influence = c.influence});
        gear->m_nStateFlags = c.flags;
        CSkillManager& skills = *g_pMyGear->GetSkillManager();
        // Radius and centre are set in every case and the centre lies 30 units from the craft,
        // inside the radius of 50. What differs is whether the sphere is active, so nearness alone
        // must not reveal the craft.
        skills.SetSphereActive(0, c.guard);
        skills.SetSphereRadius(0, 50.0f);
        skills.SetSphereCentre(0, gear->m_vPos.x + 30.0f, gear->m_vPos.y, gear->m_vPos.z);
        g_pMyGear->Pilot().Record().Race = c.ownRace;
        // The lock is set anew for each case, since a craft at alpha 0 loses it and one at 135
        // keeps it.
        g_pMyGear->Targeting().GetPrimaryTarget().Set(gear);
        gear->BeginInvisibility();
        EXPECT_EQ(gear->m_nAlpha, c.alpha) << c.name;
        EXPECT_EQ(gear->m_nAlphaMode, 2) << c.name;
        EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().IsSet(), c.alpha != 0)
            << c.name << ": an unseen craft is unlocked";
        gear->EndInvisibility();
        EXPECT_EQ(gear->m_nAlpha, 255);
        EXPECT_EQ(gear->m_Record.Equipment[EQ_INVISIBLE], 0u);
    }
}

TEST_F(OtherCraft, MoveMessagesGlideJumpOrStandTheCraft)
{
    const struct
    {
        const char* name;
        float step;
        float velocityLength;
        bool atServer;
    } cases[] = {{"far: jump, unit velocity", 1000.0f, 1.0f, true},
                 {"near: stand at the server position", 2.0f, 0.0f, true},
                 {"glide toward the lead point", 100.0f, 200.0f, false}};
    // A fresh index per case keeps the movement of one case out of the next.
    uint16_t index = 30;
    for (const auto& c : cases)
    {
        COtherGear* gear = Enter({.index = index++, .pos = {100, 200, 100}});
        Move(*gear, {100 + c.step, 200, 100});
        // Starting at x = 100, a step of 1000 jumps and leaves a unit velocity, a step of 2 stands
        // still, and a step of 100 glides at 200 units per second.
        EXPECT_NEAR(D3DXVec3Length(&gear->m_vVelocity), c.velocityLength, 1e-3) << c.name;
        EXPECT_EQ(gear->m_vPos.x == gear->m_vServerPos.x, c.atServer) << c.name;
    }

    // 200 units per second for half a second, then slower until it stands at timer 0.
    COtherGear* gear = g_pScene->m_OtherGears[32];
    Run(*gear, 0.5f);
    // 100 + 200 × 0.5 = 200, which is also the server's position; the craft glides on past it.
    EXPECT_NEAR(gear->m_vPos.x, 200.0f, 0.5f);
    Run(*gear, 1.5f);
    // At full speed the next 1.5 seconds would add 300 units. Slowing down adds about 150, and the
    // craft comes to rest near 350.
    EXPECT_NEAR(gear->m_vPos.x, 350.0f, 5.0f);
    const float stopped = gear->m_vPos.x;
    Run(*gear, 1.0f);
    EXPECT_FLOAT_EQ(gear->m_vPos.x, stopped);
}

TEST_F(OtherCraft, ATurnStopsAtItsTargetWithoutOvershoot)
{
    COtherGear* gear = Enter({.index = 40});
    Move(*gear, {100, 200, 100}, {0, 0, 1});
    // Copied before time runs, so the end of the turn is compared with the target the move message
    // set.
    const D3DXVECTOR3 target = gear->m_vForwardTarget;
    Run(*gear, 3.0f);
    EXPECT_NEAR(gear->m_vForward.x, target.x, 1e-5);
    EXPECT_NEAR(gear->m_vForward.z, target.z, 1e-5);
}

TEST_F(OtherCraft, ASilentCraftIsAskedForOnceAtFiveSecondsAndLeavesAtTen)
{
    COtherGear* gear = Enter({.index = 41});
    // A reference to the live request list, so each check below sees its present contents. The
    // running silence at the checks is 4.9, 5.2, 9.9 and 10.1 seconds.
    auto& asked = app->GetPendingPlayerRequests().OtherMoves;
    Run(*gear, 4.9f);
    EXPECT_TRUE(asked.empty());
    Run(*gear, 0.3f);
    EXPECT_EQ(asked, (std::vector<uint16_t>{41}));
    Run(*gear, 4.7f);
    EXPECT_EQ(asked.size(), 1u) << "once per silence";
    EXPECT_EQ(gear->m_bAlive, 1);
    Run(*gear, 0.2f);
    EXPECT_EQ(gear->m_bAlive, 0);
}

// A landed craft far away leaves when it falls silent, unless it is a wingman of the own formation.
TEST_F(OtherCraft, ASilentLandedCraftFarAwayLeavesUnlessItFliesInTheOwnFormation)
{
    CMyGear* own = g_pMyGear;
    ASSERT_NE(own, nullptr);
    // With the own craft at the origin, the others stand 1500 units away, which counts as far.
    own->m_vPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    own->m_pFormation = std::make_unique<CFormation>();
    const uint64_t formation = 0x51;
    own->m_pFormation->OnCreateOk({reinterpret_cast<const uint8_t*>(&formation), sizeof(formation)});
    // The own formation's number keeps the craft, while no formation (0) and a foreign one (0x77)
    // let it go.
    struct CASE
    {
        uint16_t index;
        uint64_t formation;
        int alive;
    } cases[] = {{51, formation, 1}, {52, 0, 0}, {53, 0x77, 0}};
    for (const CASE& c : cases)
    {
        COtherGear* gear = Enter({.index = c.index, .pos = {1500, 0, 0}});
        gear->m_nFormationNumber = c.formation;
        gear->SetUnitState(UNIT_STATE_LANDED);
        // Runs beyond ten seconds, so the wingman is shown to outlast the limit at which an
        // ordinary silent craft leaves.
        Run(*gear, 10.5f);
        EXPECT_EQ(gear->m_bAlive, c.alive) << c.index;
    }
    own->m_pFormation.reset();
}

TEST_F(OtherCraft, ARollEndsAfterAFullTurn)
{
    COtherGear* gear = Enter({.index = 42});
    std::vector<uint8_t> body(MOVE_OK_SIZE);
    // Byte 20 set to 1 asks for a roll to the right.
    body[20] = 1;
    gear->StartRolling(body.data(), body.size());
    EXPECT_EQ(gear->m_bRollRight, 1);
    EXPECT_NE(gear->GetBodyCondition() & MakeCondition(0, 0x100000), 0u);
    // The roll lasts 280 / 360, about 0.778 seconds. Checks at 0.75 and 0.80 close in on that
    // moment, and the 0.01 second frames keep the error small.
    Run(*gear, 0.75f, 0.01f);
    EXPECT_EQ(gear->m_bRolling, 1);
    Run(*gear, 0.05f, 0.01f);
    EXPECT_EQ(gear->m_bRolling, 0) << "(360 - 80) / 360 s";
    EXPECT_EQ(gear->m_bRollRight, 0);
}

TEST_F(OtherCraft, DeathFallsExplodesAndLeavesAWreck)
{
    COtherGear* gear = Enter({.index = 43, .pos = {100, 300, 100}});
    g_pMyGear->Targeting().GetPrimaryTarget().Set(gear);
    // Stands for a craft that has locked on to the own one; its death must clear this as well as
    // the own craft's lock on it.
    gear->m_nLockOnIndex = kOwnIndex;
    gear->OnBodyConditionChange(BODYCON_DEAD, 0);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DYING);
    EXPECT_NE(gear->GetBodyCondition() & BODYCON_EXPLOSION, 0u);
    EXPECT_EQ(gear->m_nLockOnIndex, 0);
    EXPECT_FALSE(g_pMyGear->Targeting().GetPrimaryTarget().IsSet());
    gear->OnBodyConditionChange(BODYCON_DEAD, 0);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DYING) << "the explosion runs once";

    Run(*gear, 0.2f);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DYING) << "high above the ground";
    // Sets the craft just above the ground instead of waiting for the fall from 300; the next
    // frames turn dying into dead.
    gear->m_vPos.y = 1.0f;
    Run(*gear, 0.1f);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DEAD);
    EXPECT_NE(gear->GetBodyCondition() & BODYCON_DEAD, 0u) << "the wreck shows the dead bit";
    EXPECT_EQ(gear->m_bAlive, 1) << "a wreck stays until the server removes it";
}

TEST_F(OtherCraft, ParameterFactorsAreBoundedByTheBodyAndSetTheShotCounts)
{
    PutItem(Weapon(7100100, 1, 1, 1, 2, 1000));
    COtherGear* gear = Enter({.index = 44, .equipment = {{EQ_PRIMARY, 7100100}}});
    // Packs a 12-byte head with the count at byte 8, then 8-byte entries with the kind at 0 and
    // the float at 4. The count is separate from the entries so that a test can make the two
    // disagree.
    auto body = [](uint32_t count, std::vector<std::pair<uint8_t, float>> entries) {
        std::vector<uint8_t> bytes(12 + 8 * entries.size());
        std::memcpy(bytes.data() + 8, &count, 4);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            bytes[12 + 8 * i] = entries[i].first;
            std::memcpy(bytes.data() + 16 + 8 * i, &entries[i].second, 4);
        }
        return bytes;
    };
    auto good = body(1, {{45, 3.0f}});
    EXPECT_TRUE(gear->SetParamFactors(good.data(), good.size()));
    EXPECT_EQ(gear->m_PrimaryFire.nShotsLeft, 5);
    // A count of 1000 would need 12 + 8 × 1000 = 8012 bytes and the body has 20. Its one complete
    // entry holds 9.0, so the unchanged shot count shows that the size is checked before any entry
    // is applied.
    auto overlong = body(1000, {{45, 9.0f}});
    EXPECT_FALSE(gear->SetParamFactors(overlong.data(), overlong.size()));
    EXPECT_EQ(gear->m_PrimaryFire.nShotsLeft, 5) << "nothing taken from a body that does not fit";
}

TEST_F(OtherCraft, ThePersonalShopTitleIsCopiedBounded)
{
    COtherGear* gear = Enter({.index = 45});
    const std::string longTitle(60, 'x');
    SetBazaarTitle(*gear, longTitle.data(), longTitle.size());
    EXPECT_EQ(std::string(gear->m_szBazaarTitle), std::string(32, 'x'));
    // A short title over a long one: the text must end after four characters, with none of the
    // earlier x's behind it.
    SetBazaarTitle(*gear, "shop", 4);
    EXPECT_STREQ(gear->m_szBazaarTitle, "shop");
    gear->RemoveBazaarSign();
    EXPECT_STREQ(gear->m_szBazaarTitle, "");
}

} // namespace
