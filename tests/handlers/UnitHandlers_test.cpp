// Movement, other unit and monster messages: craft and monsters appear from their records, move,
// change and leave; unknown units are asked about; lock-ons, landings and take-offs of the own
// craft; every message too short for its type is dropped.
#include "HandlerFixture.h"

#include "faces/EngineServices.h"
#include "app/ClientApplication.h"
#include "app/PlayerRequests.h"
#include "faces/GameState.h"
#include "engine/EffectInstance.h"
#include "handlers/ItemUseHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/UnitHandlers.h"
#include "handlers/TradeHandlers.h"
#include "world/CityPilot.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillFixture.h"
#include "support/WorldEffects.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
// SetUp puts the own pilot on this map and channel, and OtherInfo takes them as defaults, so a
// craft described without these arguments shares the pilot's surroundings. A body with kChannel +
// 1 describes a craft that has gone elsewhere.
constexpr uint16_t kMap = 5;
constexpr uint16_t kChannel = 1;

// Builds a complete other-craft record of 184 bytes; the short-message test cuts it to 183. Fields
// are written in wire order, so a change of width here shifts those behind it. The position goes
// out in whole units, while the direction vectors carry 1000 for a length of 1.
std::vector<uint8_t> OtherInfo(uint16_t index, uint32_t character, int16_t x, uint16_t map = kMap,
                               uint16_t channel = kChannel, uint32_t guild = 0)
{
    orv::ByteWriter body;
    body.pad(12).write(character).write(guild).write(map).write(channel);
    body.write(x).write(int16_t{50}).write(int16_t{300});  // position
    body.write(int16_t{0}).write(int16_t{0}).write(int16_t{1000}); // forward
    body.write(int16_t{0}).write(int16_t{1000}).write(int16_t{0}); // up
    // The unit index sits behind the vectors, at byte 42, and not at the front as in the monster
    // bodies. The third value here is a unit kind of 0x0001.
    body.write(index).write(uint16_t{0}).write(uint16_t{0x0001}).pad(4);
    body.writeFixedString("僚机", 20).pad(32 + 1).write(uint8_t{1}).write(uint8_t{0}).write(uint8_t{2}).pad(4);
    body.pad(68 + 4);
    return body.release();
}

// Builds a 40-byte monster record, used both for the creation message and for the information
// answer. The default number 2000100 is accepted as a monster, so a test that wants a refusal has
// to pass its own number, such as 1999999.
std::vector<uint8_t> MonsterBody(uint16_t index, int32_t hp, int32_t number = 2000100, int16_t x = 120)
{
    orv::ByteWriter body;
    body.write(index).pad(2).write(hp).write(number).write(int16_t{0});
    body.write(x).write(int16_t{60}).write(int16_t{140}).write(int16_t{1}).write(int16_t{0}).write(int16_t{0});
    body.pad(6).write(uint32_t{0}).write(uint32_t{0});
    return body.release();
}

// Builds the 16-byte move: the moving monster, its target, the position and a direction. The
// target is fixed to the own craft, which is what the later check of m_nTargetIndex relies on.
std::vector<uint8_t> MonsterMoveBody(uint16_t index, int16_t x)
{
    orv::ByteWriter body;
    body.write(index).write(kOwnIndex).write(x).write(int16_t{60}).write(int16_t{140});
    body.write(int16_t{0}).write(int16_t{0}).write(int16_t{1});
    return body.release();
}

std::vector<uint8_t> Index(uint16_t index)
{
    orv::ByteWriter body;
    body.write(index);
    return body.release();
}

// Builds the 24-byte lock message, used for locking and unlocking alike. The first index is the
// craft that holds the lock, the second the unit it is held on; swapping them reverses the
// meaning.
std::vector<uint8_t> Lock(uint16_t locking, uint16_t target)
{
    orv::ByteWriter body;
    body.pad(20).write(locking).write(target);
    return body.release();
}

// Gives the tests a scene and an own pilot in the field state, which the handlers need before they
// let units enter or move. Craft and Beast look units up in the scene's maps by index.
class UnitMessages : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // A scene is made here just when the base fixture has not left one in g_pScene, so an
        // existing scene is never doubled. In that case ownScene stays empty and the reset in
        // TearDown does nothing.
        if (!g_pScene) ownScene = std::make_unique<CScene>();
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        // The handlers tell own from other units by this index, and compare map and channel of an
        // arriving craft with the two values below. Without them the bodies from OtherInfo would
        // not match the pilot.
        own.ClientIndex = kOwnIndex;
        own.MapIndex = kMap;
        own.ChannelIndex = kChannel;
        own.InfluenceType = 2;
        app->ChangeGameState(GAME_STATE_FIELD);
    }
    void TearDown() override
    {
        // The scene goes before the base fixture is taken down, so it is destroyed while the
        // objects set up by HandlerTest are still there.
        ownScene.reset();
        HandlerTest::TearDown();
    }
    // Returns null for an index the scene does not hold, which the tests use to prove absence. The
    // pointer belongs to the scene: a craft marked as not alive is still found here until a tick
    // removes it.
    COtherGear* Craft(uint16_t index)
    {
        auto found = g_pScene->m_OtherGears.find(index);
        return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
    }
    CMonsterUnit* Beast(uint16_t index)
    {
        auto found = g_pScene->m_Monsters.find(index);
        return found == g_pScene->m_Monsters.end() ? nullptr : found->second;
    }
    std::unique_ptr<CScene> ownScene;
};
} // namespace

TEST_F(UnitMessages, OtherCraftAppearAreRefreshedAndLeaveByDeletionOrAnotherChannel)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0206, 7002, 130));
    ASSERT_NE(Craft(0x0205), nullptr);
    // The pointer is kept so that the next message can be shown to update this same object and not
    // to replace it with a new one.
    COtherGear* first = Craft(0x0205);
    EXPECT_EQ(first->m_vPos, D3DXVECTOR3(120.0f, 50.0f, 300.0f));

    // The same pilot again on the own map and channel: the same craft, moved.
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 160));
    EXPECT_EQ(Craft(0x0205), first);
    EXPECT_EQ(first->m_vPos.x, 160.0f);

    // Now on another channel: it leaves and nothing is refreshed.
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(
        OtherInfo(0x0205, 7001, 999, kMap, kChannel + 1));
    // The craft is marked as leaving but stays in the scene's map, so the pointer may still be
    // read. The position sent along, x = 999, must not be taken over: x remains 160 from the
    // refresh before.
    EXPECT_EQ(first->m_bAlive, 0);
    EXPECT_EQ(first->m_vPos.x, 160.0f);

    app->GetHandlers().Units().FieldSocketCharacterDeleteOtherInfo(Index(0x0206));
    EXPECT_EQ(Craft(0x0206)->m_bAlive, 0);
    // Two craft are waiting to leave and a tick removes one, so two ticks are needed before both
    // lookups return null.
    g_pScene->Tick();
    g_pScene->Tick();
    EXPECT_EQ(Craft(0x0205), nullptr) << "the scene lets the craft go one per tick";
    EXPECT_EQ(Craft(0x0206), nullptr);

    // In the city nothing enters.
    app->ChangeGameState(GAME_STATE_CITY);
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0208, 7004, 10));
    EXPECT_EQ(Craft(0x0208), nullptr);
}

TEST_F(UnitMessages, AShopAnnouncementPutsTheShopSignOverTheCraft)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    ASSERT_NE(Craft(0x0205), nullptr);
    orv::ByteWriter body;
    // The body is the craft's index, the kind of shop and a title field of 33 bytes. Kind 1 is the
    // selling shop, so the stored title gains the prefix for sale in front of the sent text.
    body.write(uint16_t{0x0205}).write(uint8_t{1}).writeFixedString("好货", 33);
    app->GetHandlers().Trade().FieldSocketBazaarInfoOK(body.release());
    EXPECT_EQ(Craft(0x0205)->m_byBazaarKind, 1);
    EXPECT_STREQ(Craft(0x0205)->m_szBazaarTitle, "[出售]好货");
    EXPECT_NE(Craft(0x0205)->m_pBazaarSign, nullptr);
}

TEST_F(UnitMessages, MonstersAreCreatedOnceRefreshedByTheirInfoAndChangedByTheirMessages)
{
    app->GetHandlers().Units().FieldSocketMonsterCreated(MonsterBody(10001, 500));
    CMonsterUnit* monster = Beast(10001);
    ASSERT_NE(monster, nullptr);
    // The same index is sent with 77 hit points instead of 500. The difference shows whether the
    // creation handler wrote over the existing record; the information handler, given the same
    // body next, does write it.
    app->GetHandlers().Units().FieldSocketMonsterCreated(MonsterBody(10001, 77));
    EXPECT_EQ(Beast(10001), monster);
    EXPECT_EQ(monster->m_Record.CurrentHP, 500) << "a second creation leaves the monster untouched";
    app->GetHandlers().Units().FieldSocketCharacterGetMonsterInfoOK(MonsterBody(10001, 77));
    EXPECT_EQ(monster->m_Record.CurrentHP, 77) << "its information overwrites the record";
    app->GetHandlers().Units().FieldSocketCharacterGetMonsterInfoOK(MonsterBody(10002, 77, 1999999));
    EXPECT_EQ(Beast(10002), nullptr) << "a number outside the monsters' range";

    // The index is little-endian: 0x11, 0x27 reads as 0x2711, which is 10001. Two filler bytes
    // follow, then the new hit points as a 32-bit 40.
    app->GetHandlers().Units().FieldSocketMonsterChangeHp(
        std::vector<uint8_t>{0x11, 0x27, 0, 0, 40, 0, 0, 0});
    EXPECT_EQ(monster->m_Record.CurrentHP, 40);
    // Hiding and showing are observed through the collision flag: a hidden monster cannot be
    // collided with, and showing it restores that.
    app->GetHandlers().Units().FieldSocketMonsterHide(Index(10001));
    EXPECT_EQ(monster->m_bCollidable, 0);
    app->GetHandlers().Units().FieldSocketMonsterShow(Index(10001));
    EXPECT_EQ(monster->m_bCollidable, 1);
    app->GetHandlers().Units().FieldSocketMonsterSkillEndSkill(
        std::vector<uint8_t>{0x11, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(monster->m_nMoveMode, MONSTER_MOVE_SERVER);

    app->GetHandlers().Units().FieldSocketMonsterMoveOK(MonsterMoveBody(10001, 150));
    // The move is checked in the position received from the server, m_vServerPos, and the second
    // index of the body becomes the monster's target.
    EXPECT_EQ(monster->m_vServerPos, D3DXVECTOR3(150.0f, 60.0f, 140.0f));
    EXPECT_EQ(monster->m_nTargetIndex, kOwnIndex);
}

TEST_F(UnitMessages, AnUnknownMoverIsAskedAboutOnceAndOnlyTheAnswerCreatesIt)
{
    // No monster 10009 exists yet. The first move queues a request for its information, and the
    // second finds that request pending and adds no other, so the list holds 10009 once.
    app->GetHandlers().Units().FieldSocketMonsterMoveOK(MonsterMoveBody(10009, 150));
    app->GetHandlers().Units().FieldSocketMonsterMoveOK(MonsterMoveBody(10009, 160));
    EXPECT_EQ(Beast(10009), nullptr);
    EXPECT_EQ(app->GetPendingPlayerRequests().OtherInfo, std::vector<uint16_t>{10009});
    // Asking also notes the unknown unit as the own craft's lost target and sets the timer to 0.5.
    EXPECT_EQ(g_pMyGear->Targeting().GetTargetLostIndex(), 10009);
    EXPECT_EQ(g_pMyGear->Targeting().GetTargetLostTimer(), 0.5f);
    app->GetHandlers().Units().FieldSocketCharacterGetMonsterInfoOK(MonsterBody(10009, 300));
    EXPECT_NE(Beast(10009), nullptr);

    // Outside the field and the shop, moves are not taken.
    struct CASE
    {
        int state;
        bool taken;
    };
    for (const CASE c : {CASE{GAME_STATE_FIELD, true}, CASE{GAME_STATE_SHOP, true}, CASE{GAME_STATE_CITY, false},
                         CASE{GAME_STATE_LOADING, false}})
    {
        app->ChangeGameState(c.state);
        // The list is emptied for each state because index 10010 stays unknown throughout. An
        // entry left from the field case would otherwise be counted again in the city, or keep the
        // shop case from adding its own.
        app->GetPendingPlayerRequests().OtherInfo.clear();
        app->GetHandlers().Units().FieldSocketMonsterMoveOK(MonsterMoveBody(10010, 150));
        EXPECT_EQ(app->GetPendingPlayerRequests().OtherInfo.size(), c.taken ? 1u : 0u) << "state " << c.state;
    }
}

TEST_F(UnitMessages, BodyConditionsReachTheUnitTheyName)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    app->GetHandlers().Units().FieldSocketMonsterCreated(MonsterBody(10001, 500));
    // Builds the 16-byte condition message: index, filler, then a 64-bit set of flags as two
    // 32-bit halves, low half first. The low half is what arrives in BodyCondition[0].
    auto condition = [](uint16_t index, uint32_t low) {
        orv::ByteWriter body;
        body.write(index).pad(6).write(low).write(uint32_t{0});
        return body.release();
    };
    // The same bit 0x4 is sent to both units. For the craft it is seen through the resulting unit
    // state, landed; for the monster through the bit kept in its record.
    app->GetHandlers().Units().FieldSocketCharacterChangeBodycondition(condition(0x0205, 0x4));
    EXPECT_EQ(Craft(0x0205)->m_nUnitState, UNIT_STATE_LANDED);
    app->GetHandlers().Units().FieldSocketMonsterChangeBodycondition(condition(10001, 0x4));
    EXPECT_EQ(Beast(10001)->m_Record.BodyCondition[0] & 0x4, 0x4u);
}

TEST_F(UnitMessages, ALockOnMakesTheFirstLockingCraftTheOwnTarget)
{
    // Two craft are needed to show the order: the first one to lock the own craft becomes the
    // primary target, and the second one's lock is recorded without replacing it.
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0206, 7002, 130));
    app->GetHandlers().Units().FieldSocketMoveLockonOK(Lock(0x0205, 0x0300)); // not on the own craft
    EXPECT_EQ(Craft(0x0205)->m_nLockOnIndex, 0);
    app->GetHandlers().Units().FieldSocketMoveLockonOK(Lock(0x0205, kOwnIndex));
    EXPECT_EQ(Craft(0x0205)->m_nLockOnIndex, kOwnIndex);
    EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().Get(), Craft(0x0205));
    app->GetHandlers().Units().FieldSocketMoveLockonOK(Lock(0x0206, kOwnIndex));
    EXPECT_EQ(Craft(0x0206)->m_nLockOnIndex, kOwnIndex);
    EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().Get(), Craft(0x0205)) << "the target stays";

    // The release names 0x0205 as the holder, so its lock index returns to 0 while the lock of
    // 0x0206 remains for the next check.
    app->GetHandlers().Units().FieldSocketMoveUnlockonOK(Lock(0x0205, kOwnIndex));
    EXPECT_EQ(Craft(0x0205)->m_nLockOnIndex, 0);
    // A craft that locks the own craft keeps that lock when another pilot's lock on it is released.
    app->GetHandlers().Units().FieldSocketMoveUnlockonOK(Lock(0x0300, 0x0206));
    EXPECT_EQ(Craft(0x0206)->m_nLockOnIndex, kOwnIndex);
}

TEST_F(UnitMessages, PilotsLeaveAndBoardTheirCraft)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    COtherGear* craft = Craft(0x0205);
    // The up vector is laid on its side first, so that the upright (0, 1, 0) found afterwards must
    // come from the change to walking. The message itself carries no up vector.
    craft->m_vUp = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    orv::ByteWriter body;
    // Mode 1 puts the pilot on foot. The position is sent in whole units and the direction in
    // thousandths, so 10, 20, 30 is taken as it is while 1000 becomes 1.0.
    body.write(uint16_t{0x0205}).write(uint8_t{1}).pad(1);
    body.write(int16_t{10}).write(int16_t{20}).write(int16_t{30}).write(int16_t{1000}).write(int16_t{0}).write(int16_t{0});
    app->GetHandlers().Units().FieldSocketCharacterChangeCharacterModeOK(body.bytes());
    EXPECT_EQ(craft->m_bOnFoot, 1);
    EXPECT_EQ(craft->m_vUp, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(craft->m_vPos, D3DXVECTOR3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(craft->m_vForward, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
}

TEST_F(UnitMessages, LandingRefusedAndTakeOff)
{
    g_pMyGear->Pilot().Record().UnitKind = 0x0001; // a B type
    g_pMyGear->SetSkillManager(std::make_unique<CSkillManager>());
    // A siege skill in use ends with the take-off; a speed skill stays.
    PutSkillInfo(7820051, SKILL_KIND_TIMED);
    PutSkillInfo(7812021, SKILL_KIND_DURATION);
    CSkillManager& skills = *g_pMyGear->GetSkillManager();
    CSkill* siege = OwnSkill(skills, 7820051);
    // Both skills are put on the list of skills in use, and the siege skill is also made active,
    // so that the take-off has a running skill to end and another to leave alone.
    skills.ListUsingSkill(siege);
    skills.ListUsingSkill(OwnSkill(skills, 7812021));
    siege->m_nState = SKILL_STATE_ACTIVE;
    // Three little-endian 16-bit coordinates, 10, 20 and 30, in six bytes. Landing and take-off
    // share this layout.
    const std::vector<uint8_t> point = {10, 0, 20, 0, 30, 0};
    // With unit kind 0x0001 the answer to a landing message is a take-off: the state becomes
    // taking off and landing is not active.
    app->GetHandlers().Units().FieldSocketMoveLandingOK(point);
    EXPECT_EQ(g_pMyGear->GetUnitState(), UNIT_STATE_TAKING_OFF) << "the craft cannot land here";
    EXPECT_EQ(g_pMyGear->Landing().IsLandingActive(), 0);

    // An A type leaves the ground: its siege skill ends with the take-off.
    g_pMyGear->Pilot().Record().UnitKind = 0x0100;
    // Landing and speed are given values that the take-off has to clear; otherwise the checks for
    // 0 below could pass without the handler doing anything.
    g_pMyGear->Landing().SetLandingActive(1);
    g_pMyGear->Flight().SetSpeed(12.0f);
    app->GetHandlers().Units().FieldSocketMoveTakeoffOK(point);
    // A take-off sets both the server's position and the craft's own to the sent point, so the
    // craft starts from there at once, at speed 0 and with a take-off factor of 0.4.
    EXPECT_EQ(g_pMyGear->GetServerPosition(), D3DXVECTOR3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(g_pMyGear->GetPosition(), D3DXVECTOR3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(g_pMyGear->GetUnitState(), UNIT_STATE_TAKING_OFF);
    EXPECT_EQ(g_pMyGear->Landing().IsLandingActive(), 0);
    EXPECT_EQ(g_pMyGear->Flight().GetSpeed(), 0.0f);
    EXPECT_EQ(g_pMyGear->Landing().GetCurrentTakeoffSpeedFactor(), 0.4f);
    // The size is asserted because the next line reads the first entry, which an empty list would
    // not have.
    ASSERT_EQ(skills.GetUsingSkills().size(), 1u);
    EXPECT_EQ(skills.GetUsingSkills()[0]->GetNumber(), 7812021);
    // The siege skill is read after it has left the list of skills in use, so leaving that list
    // must end the skill without destroying the object.
    EXPECT_EQ(siege->m_nState, SKILL_STATE_ENDED);
}

TEST_F(UnitMessages, MessagesTooShortForTheirTypeAreDroppedWithOneLine)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    app->GetHandlers().Units().FieldSocketMonsterCreated(MonsterBody(10001, 500));
    struct CASE
    {
        HandlerMethod handler;
        size_t size;
    };
    // Each size is one byte below what its handler needs. The builders above show this: 184 bytes
    // for another craft, 40 for a monster, 16 for a move, 24 for a lock and 2 for a bare index.
    const CASE cases[] = {
        {Handle<&CUnitHandlers::FieldSocketCharacterGetOtherInfoOK>, 183},
        {Handle<&CUnitHandlers::FieldSocketCharacterGetMonsterInfoOK>, 39},
        {Handle<&CUnitHandlers::FieldSocketMonsterCreated>, 39},
        {Handle<&CUnitHandlers::FieldSocketMonsterMoveOK>, 15},
        {Handle<&CUnitHandlers::FieldSocketMonsterChangeHp>, 7},
        {Handle<&CUnitHandlers::FieldSocketCharacterChangeBodycondition>, 15},
        {Handle<&CUnitHandlers::FieldSocketCharacterGetOtherRenderInfoOK>, 71},
        {Handle<&CUnitHandlers::FieldSocketCharacterChangeCharacterModeOK>, 15},
        {Handle<&CUnitHandlers::FieldSocketMoveLockonOK>, 23},
        {Handle<&CUnitHandlers::FieldSocketMoveLandingOK>, 5},
        {Handle<&CUnitHandlers::FieldSocketCharacterShowMapEffectOK>, 31},
        {Handle<&CUnitHandlers::FieldSocketObjectChangeBodyconditionOK>, 23},
        {Handle<&CUnitHandlers::FieldSocketCharacterDeleteOtherInfo>, 1},
    };
    for (const CASE& c : cases)
    {
        // Bodies naming the known craft and monster, cut one byte short.
        std::vector<uint8_t> body(c.size, 0);
        // In layouts that begin with the index these bytes read as 10001, the monster created
        // above, so a handler that went on regardless would find a unit to change. The one-byte
        // body has no room for an index and stays zero.
        if (c.size >= 2) body[0] = 0x11, body[1] = 0x27;
        // The lines are emptied for each case, so the count of one belongs to this handler alone
        // and a silent or doubly logged drop fails.
        debugLines.clear();
        c.handler(app->GetHandlers(), body);
        EXPECT_EQ(debugLines.size(), 1u) << "a body of " << c.size;
    }
    // The known units must come through the whole series unchanged, and no short body may have led
    // to a request for an unknown unit.
    EXPECT_EQ(Craft(0x0205)->m_bAlive, 1);
    EXPECT_EQ(Beast(10001)->m_Record.CurrentHP, 500);
    EXPECT_TRUE(app->GetPendingPlayerRequests().OtherInfo.empty());
}

TEST_F(UnitMessages, EquipmentPositionsAndFacesOfOtherCraftAreKeptInTheirRecords)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    COtherGear* craft = Craft(0x0205);
    ASSERT_NE(craft, nullptr);
    const struct
    {
        uint16_t kind;
        std::vector<std::pair<int, uint32_t>> entries; // entry, value; all others stay 0
    } cases[] = {
        {0, {{EQ_BODY_EFFECT, 11}, {EQ_BODY_EFFECT_LOOK, 12}}},
        {1, {{EQ_BODY_EFFECT, 11}}},
        {2, {{EQ_PRIMARY, 11}, {EQ_PRIMARY_LOOK, 12}, {EQ_PRIMARY_SHOT_LOOK, 13}}},
        {3, {{EQ_MARK, 11}, {EQ_MARK_LOOK, 12}}},
        {4, {{EQ_SECONDARY, 11}, {EQ_SECONDARY_LOOK, 12}, {EQ_SECONDARY_SHOT_LOOK, 13}}},
        {5, {{EQ_BODY_ITEM, 11}, {EQ_BODY_ITEM_LOOK, 12}}},
        {8, {{EQ_ACCESSORY_B, 11}}},
        {9, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The craft is shared by the cases, so its equipment is cleared each time. Without this,
        // the look value 12 stored by kind 0 would still be there for kind 1, which expects 0 in
        // that entry.
        std::fill(std::begin(craft->m_Record.Equipment), std::end(craft->m_Record.Equipment), 0u);
        orv::ByteWriter body;
        body.write(uint16_t{0x0205}).write(c.kind).write(uint32_t{11}).write(uint32_t{12}).write(uint32_t{13});
        app->GetHandlers().ItemUse().FieldSocketItemUpdateItemPos(body.bytes());
        // The expected array starts at 0 and is compared in full, so a value written to a wrong
        // entry fails as surely as a missing one.
        uint32_t expected[EQ_COUNT] = {};
        for (const auto& [entry, value] : c.entries) expected[entry] = value;
        EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), craft->m_Record.Equipment));
    }

    // A face change of another pilot reaches its record; an unknown pilot and a short body change nothing.
    orv::ByteWriter face;
    // The body has 12 bytes, with the new face at byte 8 behind the index and filler.
    face.write(uint16_t{0x0205}).pad(6).write(uint8_t{3}).pad(3);
    app->GetHandlers().ItemUse().FieldSocketItemUseCarditemChangepilotfaceNotify(face.bytes());
    EXPECT_EQ(craft->m_Record.PilotFace, 3);
    // The own face change places the pilot on foot again, with the new face.
    ASSERT_NE(g_pCityPilot, nullptr);
    // The pilot is set to standing first, so that the placed state seen afterwards must come from
    // the face message.
    g_pCityPilot->m_nWalkState = CITY_PILOT_STANDING;
    orv::ByteWriter ownFace;
    ownFace.write(kOwnIndex).pad(6).write(uint8_t{4}).pad(3);
    app->GetHandlers().ItemUse().FieldSocketItemUseCarditemChangepilotfaceNotify(ownFace.bytes());
    EXPECT_EQ(g_pMyGear->Pilot().Record().PilotFace, 4);
    EXPECT_EQ(g_pCityPilot->m_nWalkState, CITY_PILOT_PLACED);
    orv::ByteWriter stranger;
    stranger.write(uint16_t{0x0300}).write(uint16_t{2}).write(uint32_t{11}).write(uint32_t{12}).write(uint32_t{13});
    app->GetHandlers().ItemUse().FieldSocketItemUpdateItemPos(stranger.bytes());
    // Emptied after the message for the unknown pilot, so that the single line counted below comes
    // from the short body. A full body has 16 bytes, this one 15.
    debugLines.clear();
    app->GetHandlers().ItemUse().FieldSocketItemUpdateItemPos(std::vector<uint8_t>(15, 0));
    EXPECT_EQ(debugLines.size(), 1u);
}

TEST_F(UnitMessages, AMonstersSkillPathAndAnotherUnitsWeaponAim)
{
    app->GetHandlers().Units().FieldSocketMonsterCreated(MonsterBody(10001, 500));
    CMonsterUnit* monster = Beast(10001);
    ASSERT_NE(monster, nullptr);
    orv::ByteWriter skill;
    skill.write(uint16_t{10001}).write(kOwnIndex).write(int32_t{3});
    // The bytes are kept in a named vector because a span does not own what it points to, and the
    // same body is sent twice: first seven of its eight bytes, then whole.
    const std::vector<uint8_t> path = skill.release();
    app->GetHandlers().Units().FieldSocketMonsterSkillUseSkill(std::span(path).first(7));
    EXPECT_EQ(monster->m_nMoveMode, MONSTER_MOVE_SERVER) << "cut short";
    app->GetHandlers().Units().FieldSocketMonsterSkillUseSkill(path);
    EXPECT_EQ(monster->m_nMoveMode, MONSTER_MOVE_SKILL_PATH);

    orv::ByteWriter aim;
    // The aim is sent as three floats, not as thousandths like the directions in other messages.
    // The index may name a monster as well as a craft.
    aim.write(uint16_t{10001}).pad(2).write(0.0f).write(1.0f).write(0.0f);
    app->GetHandlers().Units().FieldSocketMoveWeaponVelOK(aim.release());
    EXPECT_EQ(monster->m_vWeaponAim, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    orv::ByteWriter ownAim;
    ownAim.write(kOwnIndex).pad(2).write(1.0f).write(0.0f).write(0.0f);
    // A copy of the aim before the message. The body names the own index with a direction of its
    // own, and the handler must leave the craft's aim as it was.
    const D3DXVECTOR3 before = g_pMyGear->GetWeaponAim();
    app->GetHandlers().Units().FieldSocketMoveWeaponVelOK(ownAim.release());
    EXPECT_EQ(g_pMyGear->GetWeaponAim(), before) << "the own aim is the own craft's";
}

TEST_F(UnitMessages, FactorsThatDoNotFitAreDroppedWithOneLine)
{
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    ASSERT_NE(Craft(0x0205), nullptr);
    orv::ByteWriter body;
    // The header takes 12 bytes and one factor 8: a type byte, three of filler and a float. Two
    // factors would need 28 bytes, but 20 are sent, so the count has to be checked against the
    // length before the entries are read.
    body.write(uint16_t{0x0205}).pad(6).write(2u).write(uint8_t{1}).pad(3).write(5.0f); // two announced, one sent
    debugLines.clear();
    app->GetHandlers().Units().FieldSocketCharacterGetOtherParamfactorOK(body.release());
    EXPECT_EQ(debugLines.size(), 1u);
}

// An effect shown on a unit goes to the effect list for a unit the client has, own or other, and
// for nothing else.
TEST_F(UnitMessages, AnEffectIsShownOnAKnownUnitOnly)
{
    // Effect 1200016 has to be known before it can be shown, so the effects are loaded again from
    // the directory in ORV_CONTENT_DIR when there is an effect manager.
    if (g_pEffectManager) world_effects::Reload(std::getenv("ORV_CONTENT_DIR"));
    static constexpr int32_t kEffect = 1200016; // in the sample content
    const CSceneNode* list = GetAppWorldEffectNode();
    ASSERT_NE(list, nullptr);
    // Counts the effects with this number among the direct children of the world's effect node.
    // The cast gives null for nodes of another kind, which are passed over.
    const auto shown = [list]
    {
        int count = 0;
        for (const CSceneNode* node = list->m_pChild; node; node = node->m_pNext)
            if (const auto* effect = dynamic_cast<const CEffectInstance*>(node)) count += effect->GetEffectNumber() == kEffect;
        return count;
    };
    app->GetHandlers().Units().FieldSocketCharacterGetOtherInfoOK(OtherInfo(0x0205, 7001, 120));
    const auto effectOn = [](uint16_t index)
    {
        orv::ByteWriter body;
        body.write(index).pad(2).write(kEffect);
        return body.release();
    };
    const std::vector<uint8_t> other = effectOn(0x0205);
    debugLines.clear();
    app->GetHandlers().Units().FieldSocketCharacterShowEffectOK(std::span(other).first(7));
    EXPECT_EQ(debugLines.size(), 1u);
    app->GetHandlers().Units().FieldSocketCharacterShowEffectOK(effectOn(0x0300));
    // This zero covers both messages before it: the body cut to seven of its eight bytes, and the
    // whole one for index 0x0300, which no unit has.
    EXPECT_EQ(shown(), 0);
    app->GetHandlers().Units().FieldSocketCharacterShowEffectOK(other);
    app->GetHandlers().Units().FieldSocketCharacterShowEffectOK(effectOn(kOwnIndex));
    // One effect comes from the other craft and one from the own craft, which is found by its
    // index although it is not among the scene's other craft.
    EXPECT_EQ(shown(), 2);
}
