// The skill answers from their body bytes: whose skill object a use reaches, the member's consent
// asked once, the end of another pilot's skill and the reuse time of a skill set up after a pause.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "core/DateTime.h"
#include "handlers/ServerHandlers.h"
#include "handlers/SkillHandlers.h"
#include "platform/Clock.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "world/Scene.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "world/OtherGear.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/SkillFixture.h"
#include "support/OtherCraftEntry.h"
#include "support/WorldEffects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace
{
// SetUp enters the second craft under this index. The tests find that craft by it and name it as
// user or target in their bodies, so it has to differ from kOwnIndex.
constexpr uint16_t kOtherIndex = 0x0150;
constexpr int32_t kSkill = 7812031;
// SetUp gives this skill the same record as kSkill, except that bit 0x1 of Flags is set here and
// clear there.
constexpr int32_t kTimedSkill = 7813041;

// Builds the 32 bytes of a use answer: 8 bytes of a number, the skill at 8, the user at 16 and the
// target at 18, the rest zero padding. The handler reads by position, so a pad that changes here
// moves the fields behind it.
std::vector<uint8_t> Use(int32_t skill, uint16_t user, uint16_t target)
{
    orv::ByteWriter body;
    body.write(uint64_t{0x77}).write(skill).pad(4).write(user).write(target).pad(12);
    return body.release();
}

// The name takes a fixed 20 bytes whatever its length, which puts the user at 20, the member at 24
// and the skill at 28 of 40 bytes. The test of the kept request reads its copy at offset 20 for
// that reason.
std::vector<uint8_t> ConfirmRequest(uint32_t user, uint32_t member)
{
    orv::ByteWriter body;
    body.writeFixedString("Ivy", 20).write(user).write(member).write(kSkill).write(uint32_t{2001}).write(7u);
    return body.release();
}
} // namespace

// Gives each test an own craft with a skill manager, two stored skill records and a second craft
// in the scene, so that a body can name either side.
class SkillHandlers : public HandlerTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the lines below use the interface and the own craft
        // straight away. A failed ASSERT in here keeps the test body from running.
        HandlerTest::SetUp();
        ASSERT_NE(g_pInterface, nullptr);
        g_pMyGear->Pilot().Record().ClientIndex = kOwnIndex;
        // Skills() dereferences the manager without a test, so one must exist before a body runs.
        // A manager that is already there is kept.
        if (!g_pMyGear->GetSkillManager()) g_pMyGear->SetSkillManager(std::make_unique<CSkillManager>());
        for (int32_t number : {kSkill, kTimedSkill})
            ASSERT_NE(PutSkillInfo(number, SKILL_KIND_DURATION,
                                   [number](ITEM_INFO& skill)
                                   {
                                       std::strcpy(skill.ItemName, "Rush");
                                       // Both times are in milliseconds: the 30000 of Time comes
                                       // back as the active time of a used skill, and the reuse
                                       // test counts 10 seconds off the 60000.
                                       skill.ReattackTime = 60000;
                                       skill.Time = 30000;
                                       skill.Flags = number == kTimedSkill ? 0x1 : 0;
                                   }),
                      nullptr);
        // A zeroed record with nothing but the index is enough here, because the tests find the
        // craft by its index and read no name or nation from it.
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = kOtherIndex;
        ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
        // Drops the calls that the setup itself recorded. Tests that expect an empty call list
        // would otherwise see those.
        TakeAllCalls();
    }
    CSkillManager& Skills() { return *g_pMyGear->GetSkillManager(); }
};

// Sends the same message with user and target changed in turn, and tells by the skill objects and
// the toggle bits where each use ended up.
TEST_F(SkillHandlers, AUseReachesTheSkillObjectOfWhoeverUsedIt)
{
    // The own craft's skill that the manager does not run: nothing is activated.
    CSkill* owned = OwnSkill(Skills(), kSkill);
    // The skill belongs to the manager here but is not in its using list, so the answer finds
    // nothing to activate and the state stays at reset.
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kSkill, kOwnIndex, kOwnIndex));
    EXPECT_EQ(owned->m_nState, SKILL_STATE_RESET);
    EXPECT_TRUE(Skills().GetUsingSkills().empty());

    // Listing the skill is the one thing that changes between the two identical answers, so the
    // activation below can come from nothing else.
    Skills().ListUsingSkill(owned);
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kSkill, kOwnIndex, kOwnIndex));
    EXPECT_EQ(owned->m_nState, SKILL_STATE_ACTIVE);
    // This is the Time of the record that SetUp stored, taken over in milliseconds.
    EXPECT_EQ(owned->m_fActiveTime, 30000.0f);
    EXPECT_EQ(owned->m_nTargetIndex, kOwnIndex);

    // Another pilot's skill on the own craft is made once and reset when it comes again.
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kSkill, kOtherIndex, kOwnIndex));
    ASSERT_EQ(Skills().GetReceivedSkills().size(), 1u);
    CSkill* received = Skills().GetReceivedSkills()[0];
    // Both objects carry the same skill number, so the user's index decides which of them an
    // answer changes.
    EXPECT_NE(received, owned);
    EXPECT_EQ(received->m_nState, SKILL_STATE_ACTIVE);
    EXPECT_EQ(received->m_nUserIndex, kOtherIndex);
    EXPECT_EQ(owned->m_bOwnsEffect, 0) << "the effect is the other pilot's now";

    // A skill aimed at another unit only shows there: its group's toggle bit, if it has one.
    CUnit* other = g_pScene->FindUnit(kOtherIndex);
    ASSERT_NE(other, nullptr);
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kSkill, kOwnIndex, kOtherIndex));
    for (int bit = 0; bit < 3; ++bit) EXPECT_EQ(other->GetToggleBit(bit), 0) << "no toggle group";
    // 7800062 belongs to the group of bit 1, as 7800069 does in the test of the end below, while
    // kSkill belongs to none of the three groups.
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(7800062, kOwnIndex, kOtherIndex));
    EXPECT_EQ(other->GetToggleBit(1), 1);
    // The sum is zero when neither of the other two bits was set along with bit 1.
    EXPECT_EQ(other->GetToggleBit(0) + other->GetToggleBit(2), 0);
    // Still the one object from the other pilot's use: skills aimed at another unit add nothing to
    // the own craft's received list.
    EXPECT_EQ(Skills().GetReceivedSkills().size(), 1u);
    // Empties the call record, so that the check after the next answer sees the calls of that
    // answer alone.
    TakeAllCalls();

    // A unit that is not there: nothing but the using flag.
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kSkill, kOwnIndex, 0x0999));
    EXPECT_TRUE(TakeCallNames().empty());
}

// Keeps one request pending and sends a second with other numbers, then answers the box and sends
// the second again.
TEST_F(SkillHandlers, AMembersSkillAsksOnceAndRefusesWhileItAsks)
{
    app->GetHandlers().Skill().FieldSocketSkillConfirmUse(ConfirmRequest(11, 12));
    EXPECT_EQ(boxes.HasBox(88), 1);
    // The numbers differ from the first request, so the stored copy shows which of the two was
    // kept.
    app->GetHandlers().Skill().FieldSocketSkillConfirmUse(ConfirmRequest(21, 22));
    uint32_t stored[2];
    // The manager keeps the request as raw bytes in the layout of the body, with user and member
    // behind the 20 bytes of the name. They are copied out because a byte buffer promises no
    // alignment for uint32_t.
    std::memcpy(stored, Skills().m_ConfirmRequest + 20, sizeof(stored));
    EXPECT_EQ(stored[0], 11u) << "the second request is refused, the first kept";
    EXPECT_EQ(stored[1], 12u);

    // The answer forgets the request: the next one is asked again.
    boxes.ConfirmTopBox(0);
    EXPECT_FALSE(Skills().HasConfirmRequest());
    EXPECT_EQ(boxes.HasBox(88), 0);
    // The very request that was refused above is taken now, so the refusal came from the pending
    // question and not from what the request said.
    app->GetHandlers().Skill().FieldSocketSkillConfirmUse(ConfirmRequest(21, 22));
    EXPECT_TRUE(Skills().HasConfirmRequest());
    EXPECT_EQ(boxes.HasBox(88), 1);
}

TEST_F(SkillHandlers, AnotherPilotsSkillEndsWithOrWithoutItsEndEffect)
{
    // The toggle bit of each group goes with the end; other groups leave the bits alone.
    CUnit* other = g_pScene->FindUnit(kOtherIndex);
    ASSERT_NE(other, nullptr);
    const struct
    {
        // A bit of -1 equals no index of the loop below, so for that row all three bits have to
        // stay set.
        int32_t skill;
        int bit;
    } cases[] = {{7803031, 0}, {7800069, 1}, {7823060, 2}, {kSkill, -1}};
    for (const auto& c : cases)
    {
        // Starting with all bits set shows both sides at once: the bit that goes and the ones that
        // must stay. For 7800069, bit 1 has to read 0 and bits 0 and 2 have to read 1.
        for (int bit = 0; bit < 3; ++bit) other->SetToggleBit(bit, 1);
        orv::ByteWriter end;
        // The unit stands at 0, the skill at 16 and a zero number at 24 of 32 bytes.
        end.write(kOtherIndex).pad(14).write(c.skill).pad(4).write(int32_t{0}).pad(4);
        app->GetHandlers().Skill().FieldSocketSkillCancelSkillOK(end.release());
        for (int bit = 0; bit < 3; ++bit) EXPECT_EQ(other->GetToggleBit(bit), bit == c.bit ? 0 : 1) << c.skill;
    }
    EXPECT_TRUE(TakeCallNames().empty());
}

// The record's reuse time is 60 seconds. A last use 10 seconds ago leaves 50 to wait, one 120
// seconds ago leaves nothing, so that skill is not listed at all.
TEST_F(SkillHandlers, ASkillSetUpAfterAPauseRunsOnlyTheRestOfItsReuseTime)
{
    const struct
    {
        int secondsAgo;
        bool running;
    } cases[] = {{10, true}, {120, false}};
    // The server date and its tick belong to one moment and are set together. The last use below
    // is counted back from the time GetServerTime gives.
    g_ServerDateTime = CDateTime::Now();
    g_dwServerTimeTick = timeGetTime();
    for (const auto& c : cases)
    {
        // The first row leaves its skill in the using list, which would make the second row look
        // as if it were still running.
        Skills().RemoveUsingSkill(kTimedSkill);
        CDateTime lastUse;
        GetServerTime(lastUse);
        lastUse.AddSpan(0, 0, 0, 0, 0, -c.secondsAgo);
        orv::ByteWriter setup;
        // The kind byte is 0 here and 4 in the shop tests. The skill stands at 24 and the last use
        // at 44, behind 16 bytes of padding.
        setup.write(uint8_t{0}).pad(7).write(uint64_t{0x88}).pad(8).write(kTimedSkill).pad(16).write(lastUse).pad(4);
        app->GetHandlers().Skill().FieldSocketSkillSetupSkillOK(setup.release());
        EXPECT_EQ(Skills().IsSkillBaseInUse(kTimedSkill), c.running) << c.secondsAgo;
        if (c.running)
        {
            const CSkill* waiting = Skills().FindUsingSkill(kTimedSkill);
            // The skill is listed as ended and not as active: its effect time is not started
            // again, just the rest of the reuse time runs.
            EXPECT_EQ(waiting->m_nState, SKILL_STATE_ENDED);
            // 60000 less 10 seconds gives 50000. The margin takes up the time that passes between
            // reading the server time and the handler's own reading.
            EXPECT_NEAR(waiting->m_fReuseTime, 50000.0f, 1500.0f);
        }
    }
    // The server date is a global that outlives this test, so it goes back to a default value.
    g_ServerDateTime = CDateTime();
}

TEST_F(SkillHandlers, ASkillBoughtInTheShopShowsOnTheCraftOrOnThePilotOnFoot)
{
    // Loads just the one effect set this test shows, the number 1100078 written with eight digits.
    // Without an effect manager there is nothing to reload.
    if (g_pEffectManager) world_effects::ReloadWith(std::getenv("ORV_CONTENT_DIR"), {"01100078"});
    for (const bool city : {false, true})
    {
        SCOPED_TRACE(city);
        app->SetCityMode(city ? TRUE : FALSE);
        // Makes the second round a fresh setup of the skill instead of one that is already in the
        // list.
        Skills().RemoveUsingSkill(kTimedSkill);
        orv::ByteWriter setup;
        setup.write(uint8_t{4}).pad(7).write(uint64_t{0x88}).pad(8).write(kTimedSkill).pad(16).write(CDateTime()).pad(4);
        app->GetHandlers().Skill().FieldSocketSkillSetupSkillOK(setup.release());
        const CSceneNode* list = GetAppWorldEffectNode();
        ASSERT_NE(list, nullptr);
        // The effect of the first round may still be in the list during the second, so the check
        // relies on a new effect being put in front. The cast gives null for a node of another
        // type or an empty list.
        const auto* effect = dynamic_cast<const CEffectInstance*>(list->m_pChild); // the newest first
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetEffectNumber(), 1100078);
        // On foot the effect is compared by its place, in flight by its parent, since there it
        // hangs on the craft and moves with it.
        if (city)
            EXPECT_EQ(effect->GetPosition(), g_pCityPilot->m_vPos) << "where the pilot stands";
        else
            EXPECT_EQ(effect->m_pParent, g_pMyGear);
    }
    app->SetCityMode(FALSE);
}

// A skill name that fills its 43 bytes and ends on a GBK lead byte is cut before that byte in the
// lines that name it.
TEST_F(SkillHandlers, AFullSkillNameEndsOnAWholeCharacterInItsLines)
{
    constexpr int32_t kLongNamedSkill = 7816011;
    // 42 letters and the byte 0xB0 make up 43, so the copied name leaves no room for a terminator,
    // and its last byte opens a two-byte character that never ends.
    const std::string whole(42, 'S');
    ASSERT_NE(PutSkillInfo(kLongNamedSkill, SKILL_KIND_DURATION,
                           [&whole](ITEM_INFO& skill) { std::memcpy(skill.ItemName, (whole + "\xB0").data(), 43); }),
              nullptr);
    orv::ByteWriter setup;
    setup.write(uint8_t{4}).pad(7).write(uint64_t{0x99}).pad(8).write(kLongNamedSkill).pad(16).write(CDateTime()).pad(4);
    // Goes through the dispatcher by message type instead of calling the method, as the game's own
    // traffic would.
    DispatchField(app->GetHandlers(), T_FC_SKILL_SETUP_SKILL_OK, setup.release());
    // Left in place, 0xB0 would pair with the first byte of the text behind the name and garble
    // the line.
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line(whole + "等级1技能已购买", 0x00FFFF)});
    orv::ByteWriter answer;
    answer.write(uint32_t{1}).pad(4).write(12u).write(kLongNamedSkill).pad(4);
    DispatchField(app->GetHandlers(), T_FC_SKILL_CONFIRM_USE_ACK, answer.release());
    // Here the bracket follows the name, and 0x5D is a valid second byte in GBK, so an uncut name
    // would swallow it.
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("同意[" + whole + "]技能", 0x00FFF6)});
}

TEST_F(SkillHandlers, AMembersAnswerKeepsOrEndsTheWaitingSkill)
{
    CSkill* waiting = OwnSkill(Skills(), kSkill);
    Skills().ListUsingSkill(waiting);
    // The answer stands first, 1 for yes and 0 for no, then the number 12 at offset 8 and the
    // skill at 12.
    auto answer = [&](uint32_t yes)
    {
        orv::ByteWriter body;
        body.write(yes).pad(4).write(12u).write(kSkill).pad(4);
        app->GetHandlers().Skill().FieldSocketSkillConfirmUseAck(body.release());
    };
    // Sets a running wait by hand, so that the zero after the yes can be told from a timeout that
    // was never started.
    waiting->m_fConfirmTimeout = 12.0f;
    answer(1);
    EXPECT_EQ(waiting->m_fConfirmTimeout, 0.0f);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("同意[Rush]技能", 0x00FFF6)});
    // A no takes the skill out of the using list, where the yes before it just stopped the wait.
    answer(0);
    EXPECT_TRUE(Skills().GetUsingSkills().empty());
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("拒绝[Rush]技能", 0x00FFF6)});
}

TEST_F(SkillHandlers, AGroupTwoSkillOfTheOwnCraftEndsTheOthersOfItsGroup)
{
    // In 7822011 and 7832021 the digit before the last three is 2, though the numbers in front of
    // it differ.
    constexpr int32_t kFirst = 7822011, kSecond = 7832021; // thousands digit 2
    for (int32_t number : {kFirst, kSecond}) ASSERT_NE(PutSkillInfo(number, SKILL_KIND_TIMED), nullptr);
    CSkill* first = OwnSkill(Skills(), kFirst, 0x201);
    CSkill* second = OwnSkill(Skills(), kSecond, 0x202);
    Skills().ListUsingSkill(first);
    Skills().ListUsingSkill(second);
    // The answer names the first skill alone, so the second can end only as a consequence of it.
    app->GetHandlers().Skill().FieldSocketSkillUseSkillOK(Use(kFirst, kOwnIndex, kOwnIndex));
    EXPECT_EQ(first->m_nState, SKILL_STATE_ACTIVE);
    EXPECT_EQ(second->m_nState, SKILL_STATE_ENDED);
}

TEST_F(SkillHandlers, APreparationAnswerCastsTheOwnSkillOnly)
{
    CSkill* owned = OwnSkill(Skills(), kSkill);
    // The unit's index stands at 0 and the skill at 16, so the handler needs 20 bytes to have the
    // whole number.
    const auto prepared = [](uint16_t index)
    {
        orv::ByteWriter body;
        body.write(index).pad(14).write(kSkill).pad(4);
        return body.release();
    };
    const std::vector<uint8_t> own = prepared(kOwnIndex);
    // 19 bytes cut the skill number short by its last byte. Neither this body nor the other
    // pilot's may start the cast, and one check after both covers them.
    app->GetHandlers().Skill().FieldSocketSkillPrepareUseOK(std::span(own).first(19));
    app->GetHandlers().Skill().FieldSocketSkillPrepareUseOK(prepared(kOtherIndex));
    EXPECT_EQ(owned->m_nState, SKILL_STATE_RESET) << "cut short, or another pilot's";
    app->GetHandlers().Skill().FieldSocketSkillPrepareUseOK(own);
    EXPECT_EQ(owned->m_nState, SKILL_STATE_CASTING);
}

// A cancelled preparation and an invalidated skill take the skill's set off the unit they name,
// the own craft or another; bodies cut short change nothing.
TEST_F(SkillHandlers, CancelledAndInvalidatedSkillsLeaveTheirUnitsEffectList)
{
    CUnit* other = g_pScene->FindUnit(kOtherIndex);
    ASSERT_NE(other, nullptr);
    // Both units need an effect list before a set can be added. One that exists is kept, since
    // replacing the raw pointer would lose it.
    for (CUnit* unit : {static_cast<CUnit*>(g_pMyGear), other})
        if (!unit->m_pItemEffects) unit->m_pItemEffects = new CItemEffectList(unit);
    const auto sets = [](const CUnit* unit) { return unit->m_pItemEffects->GetPairs().size(); };
    const auto cancelled = [](uint16_t index)
    {
        orv::ByteWriter body;
        body.write(index).pad(14).write(kSkill).pad(4);
        return body.release();
    };
    // Skill and index lie the other way round from the body above: the skill at 8, the index at
    // 16.
    const auto invalidated = [](uint16_t index)
    {
        orv::ByteWriter body;
        body.pad(8).write(kSkill).pad(4).write(index).pad(6);
        return body.release();
    };
    const struct
    {
        HandlerMethod handler;
        // A plain function pointer. The + in front of each lambda in the table turns it into one,
        // which works only as long as the lambdas capture nothing.
        std::vector<uint8_t> (*body)(uint16_t);
        // The bytes up to the end of the last field read: 16 + 4 for the skill in the first body,
        // 16 + 2 for the index in the second. One byte less must change nothing.
        size_t needed;
    } cases[] = {
        {Handle<&CSkillHandlers::FieldSocketSkillCancelPrepareOK>, +cancelled, 20},
        {Handle<&CSkillHandlers::FieldSocketSkillInvalidateSkill>, +invalidated, 18},
    };
    for (const auto& c : cases)
        for (CUnit* unit : {static_cast<CUnit*>(g_pMyGear), other})
        {
            // Each round adds one set and must end with none, so the counts of 1 and 0 hold for
            // the next unit and the next handler too.
            unit->m_pItemEffects->AddItemEffect(kSkill, 4);
            const std::vector<uint8_t> body = c.body(unit->GetClientIndex());
            c.handler(app->GetHandlers(), std::span(body).first(c.needed - 1));
            EXPECT_EQ(sets(unit), 1u) << "cut short, case " << (&c - cases);
            c.handler(app->GetHandlers(), body);
            EXPECT_EQ(sets(unit), 0u) << "case " << (&c - cases) << ", unit " << unit->GetClientIndex();
        }
}

// A skill's effect on a unit without the skill's set plays as a free effect of the skill's effect
// number following the unit; the skill's end takes the unit's sets, not that effect. Base 7800060
// on the own craft is a set of the own list instead.
TEST_F(SkillHandlers, AUsedSkillsEffectPlaysOnThroughItsSkillsEnd)
{
    // The effects themselves are under test here, so a missing manager fails the test instead of
    // skipping a step.
    ASSERT_NE(g_pEffectManager, nullptr);
    world_effects::Reload(std::getenv("ORV_CONTENT_DIR"));
    constexpr int32_t kShownSkill = 7814021, kListedSkill = 7800062;
    for (int32_t number : {kShownSkill, kListedSkill})
        ASSERT_NE(PutSkillInfo(number, SKILL_KIND_DURATION, [](ITEM_INFO& skill) { skill.ImageNum = 1100053; }), nullptr);
    CUnit* other = g_pScene->FindUnit(kOtherIndex);
    ASSERT_NE(other, nullptr);
    for (CUnit* unit : {static_cast<CUnit*>(g_pMyGear), other})
        if (!unit->m_pItemEffects) unit->m_pItemEffects = new CItemEffectList(unit);
    // Collects the effects that hang on the unit as a set of nodes, so that a later call can be
    // compared with an earlier one. The number looked for is 1100050, while the records above
    // carry 1100053.
    const auto effectsOn = [](const CUnit* unit)
    {
        std::set<const CSceneNode*> found;
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (const auto* effect = dynamic_cast<const CEffectInstance*>(node);
                effect && effect->m_pParent == unit && effect->GetEffectNumber() == 1100050)
                found.insert(node);
        return found;
    };
    // Searches the list for the pointer before reading through it: an effect that has ended may be
    // deleted, and then the old pointer must not be followed.
    const auto running = [](const CSceneNode* effect)
    {
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (node == effect) return node->m_bAlive != 0;
        return false;
    };
    const struct
    {
        int32_t skill;
        CUnit* target;
        bool freeEffect;
    } cases[] = {{kShownSkill, other, true}, {kShownSkill, g_pMyGear, true}, {kListedSkill, g_pMyGear, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.skill << " on " << c.target->GetClientIndex());
        const uint16_t index = c.target->GetClientIndex();
        // The user is the opposite side of the target in each row, so the skill always comes from
        // the other craft.
        const uint16_t user = c.target == g_pMyGear ? kOtherIndex : kOwnIndex;
        // The second and third row would otherwise count effects that were there before their own
        // message.
        const std::set<const CSceneNode*> before = effectsOn(c.target);
        DispatchField(app->GetHandlers(), T_FC_SKILL_USE_SKILL_OK, Use(c.skill, user, index));
        std::vector<const CSceneNode*> shown;
        for (const CSceneNode* effect : effectsOn(c.target))
            if (!before.count(effect)) shown.push_back(effect);
        EXPECT_EQ(shown.size(), c.freeEffect ? 1u : 0u);
        // The two ways exclude each other: a skill shown as a free effect leaves no set in the
        // unit's list, and a listed one makes no free effect.
        EXPECT_EQ(c.target->m_pItemEffects->GetItemEffect(c.skill) != nullptr, !c.freeEffect);
        orv::ByteWriter end;
        end.pad(8).write(c.skill).pad(4).write(index).pad(6);
        DispatchField(app->GetHandlers(), T_FC_SKILL_INVALIDATE_SKILL, end.release());
        for (const CSceneNode* effect : shown) EXPECT_TRUE(running(effect)) << "the skill's end leaves the free effect running";
        // Holds for all three rows: the end removes the set where there was one and leaves the
        // list without it where there was none.
        EXPECT_EQ(c.target->m_pItemEffects->GetItemEffect(c.skill), nullptr);
    }
}

// The end of a shop skill takes down the sign of the craft and closes the visitor's window of
// that shop with a line.
TEST_F(SkillHandlers, AnInvalidatedShopSkillClosesTheVisitedShop)
{
    constexpr int32_t kShopSkill = 7851011;
    // The 163 in the third parameter is what sets this record apart from the other skills of these
    // tests.
    ASSERT_NE(PutSkillInfo(kShopSkill, SKILL_KIND_DURATION, [](ITEM_INFO& skill) { skill.ParamKind[2] = 163; }),
              nullptr);
    // The shop's kind and title are fields of COtherGear, so the unit found in the scene has to be
    // cast to it.
    auto* shop = dynamic_cast<COtherGear*>(g_pScene->FindUnit(kOtherIndex));
    ASSERT_NE(shop, nullptr);
    if (!shop->m_pItemEffects) shop->m_pItemEffects = new CItemEffectList(shop);
    shop->m_byBazaarKind = 1;
    std::strcpy(shop->m_szBazaarTitle, "Cheap");
    // Kind and index match those of the shop craft, which makes this the window of that very shop.
    // It lives on the stack and the face merely points to it, so nothing may use the face after
    // this body.
    CBazaarVisitorWindow visited(1, kOtherIndex);
    windows->shops.bazaarWindowFace = &visited;
    orv::ByteWriter body;
    body.pad(8).write(kShopSkill).pad(4).write(kOtherIndex).pad(6);
    app->GetHandlers().Skill().FieldSocketSkillInvalidateSkill(body.release());
    EXPECT_STREQ(shop->m_szBazaarTitle, "");
    ASSERT_NE(g_pInterface->GetBazaarWindow(), nullptr);
    // The handler asks the window to close and does not destroy it, so the object can still be
    // read here.
    EXPECT_TRUE(g_pInterface->GetBazaarWindow()->IsCloseRequested());
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("结束个人商店", 0x00FFF6)});
}
