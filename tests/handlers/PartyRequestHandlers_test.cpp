// Battle requests, timers, countdowns and lesson results from their body bytes: who is asked and
// who refused at once, the answers' lines, and the caps of the server-grown lists.
#include "HandlerFixture.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemKind.h"
#include "data/OptionRecords.h"
#include "handlers/FormationHandlers.h"
#include "handlers/PartyRequestHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/UnitHandlers.h"
#include "net/MessageTypes.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "ui/MessageList.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "support/OtherCraftEntry.h"

#include <cstring>

namespace
{
// Client index of the craft that Arrange puts in view as "Rowan". Formation requests are sent with
// an empty name, so the "Rowan" in the accept line comes from this craft, not from the body.
constexpr uint16_t kRequester = 0x0150;
// Shared by the accept and reject lines and by the formation option lines. The cancel line has a
// colour of its own, 0x82FF85.
constexpr uint32_t kAnswerColour = 0xFFB4FF;

// Builds the 24-byte body shared by request, accept, reject and cancel: index (2), name (20), kind
// (1), one byte of padding. Kind 5 is a formation battle and kind 6 a guild battle; the tests use
// 7 and 9 as kinds that have no question or line.
std::vector<uint8_t> Request(uint16_t index, const char* name, uint8_t kind)
{
    orv::ByteWriter body;
    body.write(index).writeFixedString(name, 20).write(kind).pad(1);
    return body.release();
}

// Sends the whole TIMER_EVENT as it lies in memory. The braces zero the fields not set here, so
// two timers from this helper differ in their id alone.
std::vector<uint8_t> Timer(int32_t id)
{
    TIMER_EVENT event{};
    event.TimerId = id;
    event.IntervalMs = 1000;
    orv::ByteWriter body;
    body.write(event);
    return body.release();
}
} // namespace

// The tests hand raw body bytes straight to a handler and then look at what it left behind:
// message boxes, report lines, recorded window calls and the state of the own craft. Most of these
// records are emptied by taking them, so a test takes once beforehand to drop what its set-up
// caused.
class PartyRequestHandlers : public HandlerTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because Arrange writes through the option table and
        // the own craft. The two assertions stop before that if the globals were not created.
        HandlerTest::SetUp();
        ASSERT_NE(g_pInterface, nullptr);
        ASSERT_NE(g_pGameOptionTable, nullptr);

        Arrange();
    }
    // Both battle options on, nobody rejected, no guild war, no question open, the requester in view.
    void Arrange()
    {
        // Entry 1 is the option that the "formation battles switched off" row clears, so it has to
        // be put back for the rows after it.
        g_pGameOptionTable[1] = 1;
        g_pGameOptionTable[2] = 1;
        ResetFaceRecord();
        g_pMyGear->SetGuildBattle(0);
        // 37 is the formation battle question and 45 the guild battle one. An open question
        // refuses the next request, so one left over from an earlier row would turn an expected
        // question into a refusal.
        boxes.CloseBox(37);
        boxes.CloseBox(45);
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = kRequester;
        std::strcpy(record.CharacterName, "Rowan");
        // Entered again on each Arrange because one table row deletes this craft from the scene.
        // In the other rows the craft is still there and the entry must still return one.
        ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
    }
    int Boxes(int type) { return boxes.HasBox(type); }
    // The craft of "Wing" (character 501, client index 0x160) in view and in the own formation,
    // both on map 2001, channel 1.
    COtherGear* WingMember()
    {
        // An existing formation is kept, so calling this does not discard members or a party
        // record that a test has already put in.
        if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
        g_pMyGear->Pilot().Record().MapIndex = 2001;
        g_pMyGear->Pilot().Record().ChannelIndex = 1;
        OTHER_GEAR_RECORD craft{};
        craft.CharacterUniqueNumber = 501;
        craft.ClientIndex = 0x160;
        // The craft enters before the member is added, so that AddMember can find it by character
        // number 501 and link the two. The check on pGear below holds that link, which the member
        // value tests depend on.
        COtherGear* wing = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&craft), OTHER_INFO_RECORD_SIZE);
        // EXPECT is used because the fatal ASSERT macros return without a value and so cannot
        // stand in a function that returns a pointer. Callers assert on the result themselves.
        EXPECT_NE(wing, nullptr);
        PARTY_MEMBER_RECORD member{};
        member.CharacterUniqueNumber = 501;
        std::strcpy(member.CharacterName, "Wing");
        member.MapIndex = 2001;
        member.ChannelIndex = 1;
        const FORMATION_MEMBER* added = g_pMyGear->GetFormation()->AddMember(member);
        EXPECT_TRUE(added && added->pGear == wing) << "the member takes the craft in view";
        return wing;
    }
    // The chat window's lines since the last look: text and colour.
    std::vector<std::pair<std::string, uint32_t>> TakeChatLines()
    {
        std::vector<std::pair<std::string, uint32_t>> lines;
        // The recorded arguments are text: args[1] is the line and args[2] the colour in decimal,
        // which stoul turns back into a number to compare with constants such as 0x00FFFF.
        for (const FACE_CALL& call : TakeCalls("IChatWindow::AddLine"))
            lines.emplace_back(call.args[1], static_cast<uint32_t>(std::stoul(call.args[2])));
        return lines;
    }
};

TEST_F(PartyRequestHandlers, ABattleRequestIsAskedOnlyWhenNothingRefusesIt)
{
    // Each row starts from the state Arrange sets up, in which a request is asked, and changes one
    // thing. A refusal can therefore be put down to that one change.
    const struct
    {
        const char* what;
        uint8_t kind;
        const char* name;
        std::function<void()> arrange;
        int box; // the box asked, 0 when refused
    } cases[] = {
        {"formation battle", 5, "", [] {}, 37},
        {"formation battles switched off", 5, "", [] { g_pGameOptionTable[1] = 0; }, 0},
        {"requester not in view", 5, "", []
         {
             // The order matters: the scene lets go of the craft while it still exists, then it is
             // deleted, and the map entry goes last because found is needed for both earlier
             // steps.
             const auto found = g_pScene->m_OtherGears.find(kRequester);
             g_pScene->DetachUnit(found->second);
             delete found->second;
             g_pScene->m_OtherGears.erase(found);
         }, 0},
        {"guild battle", 6, "Holm", [] {}, 45},
        {"guild already at war", 6, "Holm", [] { g_pMyGear->SetGuildBattle(1); }, 0},
        {"rejected name", 6, "HOLM", [] { RejectName("HOLM"); }, 0},
        {"other kind", 7, "Holm", [] {}, 0},
    };
    for (const auto& c : cases)
    {
        // Undoes the row before: the option goes back to 1, the guild war to 0, the rejected name
        // is forgotten and the deleted craft comes back.
        Arrange();
        c.arrange();
        // The box to look at follows from the kind, since c.box is 0 in refused rows and names
        // none. A refused guild request is thus checked against 45, and kind 7 against 37.
        const int box = c.kind == 6 ? 45 : 37;
        app->GetHandlers().PartyRequest().FieldSocketRequestRequestOK(Request(kRequester, c.name, c.kind));
        // Compares asked with not asked: a row with box 37 needs the box open, and a row with 0
        // needs it closed.
        EXPECT_EQ(Boxes(box) != 0, c.box != 0) << c.what;
    }
}

TEST_F(PartyRequestHandlers, ARejectedNameIsToldAndAnOpenQuestionRefusesTheNext)
{
    // Put on the list after SetUp has run, because Arrange clears the rejections.
    RejectName("Holm");
    app->GetHandlers().PartyRequest().FieldSocketRequestRequestOK(Request(kRequester, "Holm", 6));
    // The refusal is not silent: the player gets exactly one line. Comparing the whole list also
    // rules out a second one.
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\y已添加到黑名单的角色。", 0x00FFF6)});

    // "Holm" is still rejected here, but neither the empty name in the body nor the craft's name
    // "Rowan" matches it, so the first of these two requests opens the question.
    app->GetHandlers().PartyRequest().FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    app->GetHandlers().PartyRequest().FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    EXPECT_EQ(Boxes(37), 1) << "the second request gets no second question";
}

TEST_F(PartyRequestHandlers, AnswersWriteTheirLinesAndTheCancelClosesTheQuestion)
{
    // Opens box 37, so that the check at the end has a question to see closed.
    app->GetHandlers().PartyRequest().FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    app->GetHandlers().PartyRequest().FieldSocketRequestAcceptRequestOK(Request(kRequester, "", 5));
    app->GetHandlers().PartyRequest().FieldSocketRequestAcceptRequestOK(Request(kRequester, "Holm", 6));
    app->GetHandlers().PartyRequest().FieldSocketRequestRejectRequestOK(Request(kRequester, "", 5));
    app->GetHandlers().PartyRequest().FieldSocketRequestCancelRequest(Request(kRequester, "", 5));
    app->GetHandlers().PartyRequest().FieldSocketRequestCancelRequest(Request(kRequester, "", 9));
    // Six messages give four lines: the request asks without a line, and the cancel of kind 9
    // writes nothing. The formation answer names the craft in view, while the guild answer takes
    // "Holm" from the body.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("Rowan已接受编队战斗", kAnswerColour),
                                                        Line("Holm接受军团战", kAnswerColour),
                                                        Line("拒绝对方编队战斗", kAnswerColour),
                                                        Line("取消编队战斗邀请", 0x82FF85)}));
    EXPECT_EQ(Boxes(37), 0);
}

TEST_F(PartyRequestHandlers, EveryServerTimerIsFollowed)
{
    CUnitTimerList& timers = g_pMyGear->GetTimerList();
    // Ids 1 to 70 are started in order, so the timer with id n sits at entry n - 1 until one is
    // removed. That is why id 3 is looked up at m_Entries[2] below.
    for (int32_t id = 1; id <= 70; ++id)
        app->GetHandlers().PartyRequest().FieldSocketTimerStartTimer(Timer(id));
    EXPECT_EQ(timers.m_Entries.size(), 70u);
    // Pause, continue and stop carry just the timer's id. The same four bytes of this variable
    // serve as the body of all three.
    const int32_t stop = 3;
    app->GetHandlers().PartyRequest().FieldSocketTimerPauseTimer(
        std::span(reinterpret_cast<const uint8_t*>(&stop), 4));
    EXPECT_EQ(timers.m_Entries[2].bPaused, 1);
    app->GetHandlers().PartyRequest().FieldSocketTimerContinueTimer(
        std::span(reinterpret_cast<const uint8_t*>(&stop), 4));
    EXPECT_EQ(timers.m_Entries[2].bPaused, 0);
    app->GetHandlers().PartyRequest().FieldSocketTimerStopTimer(
        std::span(reinterpret_cast<const uint8_t*>(&stop), 4));
    // Stop removes the entry instead of marking it, so 70 becomes 69 and the entries behind it
    // move up.
    EXPECT_EQ(timers.m_Entries.size(), 69u);
    // An update restarts a running timer at the end of the list, and names no new one.
    app->GetHandlers().PartyRequest().FieldSocketTimerUpdateTimer(Timer(1));
    // Id 90 was never started. If the update had added it, the size would be 70 and the last id 90
    // instead of 1.
    app->GetHandlers().PartyRequest().FieldSocketTimerUpdateTimer(Timer(90));
    ASSERT_EQ(timers.m_Entries.size(), 69u);
    EXPECT_EQ(timers.m_Entries.back().Event.TimerId, 1);
    // Kept in a named variable because the span below only points into it. Id 80 is not in use, so
    // a cut message that was taken after all would show as a 70th entry.
    const auto cut = Timer(80);
    app->GetHandlers().PartyRequest().FieldSocketTimerStartTimer(std::span(cut).first(63));
    EXPECT_EQ(timers.m_Entries.size(), 69u);
}

TEST_F(PartyRequestHandlers, EveryLessonRecordReachesTheTutorial)
{
    // Refuses ids that name no lesson, as the tutorial does; a refusal must not stop the list.
    struct LessonKeepingTutorial : CFakeTutorial
    {
        bool SetLessonResult(int32_t lesson, uint8_t result) override
        {
            // Recorded before the answer is given, so that refused lessons are counted too. The
            // first record sent, lesson 50, is already refused, and a handler that stopped there
            // would leave one result instead of 70.
            results.emplace_back(lesson, result);
            return lesson >= 100 && lesson < 1100;
        }
        std::vector<std::pair<int32_t, uint8_t>> results;
    } tutorial;
    windows->missions.tutorialFace = &tutorial;
    orv::ByteWriter list;
    list.write(uint32_t{70});
    // Records take 8 bytes: lesson id (4), result (1), padding (3). With the count in front the
    // body has 4 + 70 * 8 = 564 bytes. Even positions are passed, so the last one is lesson 70 *
    // 50 = 3500 with result 1.
    for (int32_t lesson = 1; lesson <= 70; ++lesson) list.write(lesson * 50).write(uint8_t{lesson % 2 == 0}).pad(3);
    const auto body = list.release();
    // One byte less leaves 69 whole records for a count of 70. The empty result list shows that
    // the size is checked before the first record is passed on, not when the short one is reached.
    app->GetHandlers().PartyRequest().FieldSocketTutorialStartOK(std::span(body).first(body.size() - 1));
    EXPECT_TRUE(tutorial.results.empty()) << "lessons that do not fit drop the message";
    app->GetHandlers().PartyRequest().FieldSocketTutorialStartOK(body);
    ASSERT_EQ(tutorial.results.size(), 70u);
    EXPECT_EQ(tutorial.results.back(), (std::pair<int32_t, uint8_t>{3500, 1}));

    orv::ByteWriter passed;
    // The body gives a lesson id and padding but no result; the handler itself passes 1, passed,
    // to the tutorial.
    passed.write(int32_t{100}).pad(24);
    app->GetHandlers().PartyRequest().FieldSocketTutorialCompleteOK(passed.release());
    EXPECT_EQ(tutorial.results.back(), (std::pair<int32_t, uint8_t>{100, 1}));
}

TEST_F(PartyRequestHandlers, ChangedFormationOptionsAreReportedInOrder)
{
    // Builds the 60-byte formation record: a byte, the name (32), another byte, experience rule at
    // 34, item rule at 35, password flag at 36, password at 40, minimum level at 48, then two more
    // numbers. The flag follows the password, so an empty password clears it.
    const auto record = [](const char* password, int32_t minLevel, uint8_t experience, uint8_t items)
    {
        orv::ByteWriter body;
        body.write(uint8_t{2}).writeFixedString("Wings", 32).write(uint8_t{1}).write(experience).write(items);
        body.write(uint8_t{password[0] != 0}).pad(3).writeFixedString(password, 8);
        body.write(minLevel).write(int32_t{90}).write(int32_t{3});
        return body.release();
    };
    const std::vector<uint8_t> held = record("abcd", 10, 0, 0);
    // The lines come in a fixed order: password, level, experience rule, item rule, and last the
    // general line, which is written even when nothing differs.
    const struct
    {
        std::vector<uint8_t> now;
        std::vector<std::string> lines;
    } cases[] = {
        {held, {"\\y选项已更改"}},
        {record("abce", 11, 1, 2),
         {"\\y编队密码已变更。", "\\y编队适用等级已变更。", "\\y经验值分配方式变更为平均分配。",
          "\\y道具拾取方式变更为随即拾取。", "\\y选项已更改"}},
        {record("abcd", 10, 5, 3), {"\\y选项已更改"}}, // unknown rules have no line of their own
        {record("abcd", 10, 0, 1), {"\\y道具拾取方式变更为顺序拾取。", "\\y选项已更改"}},
    };
    for (const auto& c : cases)
    {
        // Empties the reports, so that the comparison below sees this row's lines and none from
        // the row before.
        TakeReports();
        app->GetHandlers().PartyRequest().ReportPartyOptionChanges(c.now, held);
        std::vector<SEEN_REPORT> expected;
        for (const std::string& line : c.lines) expected.push_back(Line(line, kAnswerColour));
        EXPECT_EQ(TakeReports(), expected);
    }
    // 59 bytes are one short of the 60-byte record. Not even the general line is written, unlike
    // for an unchanged record.
    app->GetHandlers().PartyRequest().ReportPartyOptionChanges(std::span(held).first(59), held);
    EXPECT_TRUE(TakeReports().empty()) << "a short record is not compared";

    // A member hears of the changes in the formation records after the first one.
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    app->ChangeGameState(GAME_STATE_FIELD);
    app->GetHandlers().Formation().IMSocketPartyPutLastPartyInfo(std::vector<uint8_t>(8, 0x22));
    app->GetHandlers().Formation().IMSocketPartyInfo(held);
    // Drops whatever the first record caused, so that the count of 5 belongs to the second one:
    // four changed options and the general line, as in the second table row.
    TakeReports();
    app->GetHandlers().Formation().IMSocketPartyInfo(cases[1].now);
    EXPECT_EQ(TakeReports().size(), 5u);
    // The new record has replaced the held one after the report. The next change is compared with
    // this one, not with the first.
    EXPECT_EQ(std::vector<uint8_t>(g_pMyGear->GetFormation()->GetPartyInfo(), g_pMyGear->GetFormation()->GetPartyInfo() + 60),
              cases[1].now);

    // The leader's own change accepted: the page's record is reported against the formation's
    // and becomes the formation's.
    const std::vector<uint8_t> changed = record("abce", 10, 0, 1);
    // The answer that follows has no body, so the accepted values have to be on the window's page
    // before it arrives.
    std::copy(changed.begin(), changed.end(), windows->social.formationWindow.pageRecord.begin());
    app->GetHandlers().Formation().IMSocketPartyChangeInfoOK();
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("\\y编队适用等级已变更。", kAnswerColour),
                                                       Line("\\y经验值分配方式变更为个人获取。", kAnswerColour),
                                                       Line("\\y道具拾取方式变更为顺序拾取。", kAnswerColour),
                                                       Line("\\y选项已更改", kAnswerColour)}));
    EXPECT_EQ(std::vector<uint8_t>(g_pMyGear->GetFormation()->GetPartyInfo(), g_pMyGear->GetFormation()->GetPartyInfo() + 60),
              changed);
}

// The field server's member values reach the member's craft through the formation; a message cut
// short changes nothing.
TEST_F(PartyRequestHandlers, MemberValuesReachTheMembersCraft)
{
    COtherGear* wing = WingMember();
    ASSERT_NE(wing, nullptr);
    // A reference to the live record, not a copy, so the checks in the table see what the handlers
    // write later.
    const OTHER_GEAR_RECORD& seen = wing->m_Record;
    // The rows run in order on the same craft and their values add up. Where fields are sent more
    // than once the values differ, as with current HP 850, 700, 750 and 760, so a check cannot
    // pass on what an earlier row left.
    const struct
    {
        HandlerMethod handler;
        std::vector<uint8_t> body;
        std::function<bool()> written;
    } cases[] = {
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoLevel>,
         orv::ByteWriter().write(501u).write(uint8_t{42}).pad(3).release(), [&] { return seen.Level == 42; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoHp>,
         orv::ByteWriter().write(501u).write(uint16_t{900}).pad(2).write(850.0f).release(),
         [&] { return seen.HP == 900 && seen.CurrentHP == 850.0f; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentHp>,
         orv::ByteWriter().write(501u).write(700.0f).release(), [&] { return seen.CurrentHP == 700.0f; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoDp>,
         orv::ByteWriter().write(501u).write(uint16_t{300}).pad(2).write(200.0f).release(),
         [&] { return seen.DP == 300 && seen.CurrentDP == 200.0f; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentDp>,
         orv::ByteWriter().write(501u).write(0.0f).release(),
         [&] { return seen.CurrentDP == 0.0f && wing->m_bHasDP == 0; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoSp>,
         orv::ByteWriter().write(501u).write(uint16_t{60}).write(uint16_t{50}).release(),
         [&] { return seen.SP == 60 && seen.CurrentSP == 50; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentSp>,
         orv::ByteWriter().write(501u).write(uint16_t{40}).pad(2).release(),
         [&] { return seen.CurrentSP == 40; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoEp>,
         orv::ByteWriter().write(501u).write(uint16_t{400}).pad(2).write(380.0f).release(),
         [&] { return seen.EP == 400 && seen.CurrentEP == 380; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentEp>,
         orv::ByteWriter().write(501u).write(360.0f).release(), [&] { return seen.CurrentEP == 360; }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyPutMember>,
         orv::ByteWriter()
             .write(501u)
             .write(uint16_t{0x160})
             .pad(20)
             .write(9u)
             .write(uint16_t{800})
             .write(750.0f)
             .write(uint16_t{100})
             .pad(2)
             .write(90.0f)
             .write(uint16_t{20})
             .write(uint16_t{10})
             .write(uint16_t{300})
             .pad(2)
             .write(280.0f)
             .release(),
         [&] {
             // Samples fields from the start, middle and end of the 56-byte body. The 9 begins at
             // byte 26, directly after the skipped 20 bytes, so a wrong offset anywhere before a
             // checked field would show here.
             return seen.MemberWord == 9 && seen.HP == 800 && seen.CurrentDP == 90.0f &&
                    seen.CurrentEP == 280;
         }},
        {Handle<&CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoAll>,
         orv::ByteWriter()
             .write(501u)
             .write(uint8_t{43})
             .pad(1)
             .write(uint16_t{810})
             .write(760.0f)
             .write(uint16_t{110})
             .pad(2)
             .write(95.0f)
             .write(uint16_t{21})
             .write(uint16_t{11})
             .write(uint16_t{310})
             .pad(2)
             .write(290.0f)
             .write(0x4u)
             .write(0u)
             .release(),
         [&] {
             // The 0x4 follows the last current value in this 40-byte body. Current EP arrives as
             // the float 290.0f and is compared as a whole number.
             return seen.Level == 43 && seen.HP == 810 && seen.CurrentEP == 290 &&
                    seen.BodyCondition[0] == 0x4;
         }},
    };
    for (const auto& c : cases)
    {
        // A copy taken before the cut message. Comparing all bytes of the record catches a handler
        // that writes its first fields before it notices that the last byte is absent.
        const OTHER_GEAR_RECORD before = seen;
        c.handler(app->GetHandlers(), std::span(c.body).first(c.body.size() - 1));
        EXPECT_EQ(std::memcmp(&before, &seen, sizeof(before)), 0);
        c.handler(app->GetHandlers(), c.body);
        // c refers to the element in the array itself, so the pointer difference is the row's
        // index and names the failing row.
        EXPECT_TRUE(c.written()) << "case " << (&c - cases);
    }
}

TEST_F(PartyRequestHandlers, ASecondInvitationFromTheSamePilotWhileHeIsAskedIsIgnored)
{
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    // A table of its own with every other option at 0, so that entry 4 alone decides whether
    // invitations are taken.
    int32_t options[GAME_OPTION_COUNT] = {};
    options[4] = 1; // invitations are taken
    int32_t* saved = std::exchange(g_pGameOptionTable, options);
    // Both inviters send the same number, 0x55, so it is the name that tells Ann's repeated
    // invitation from Bo's.
    const auto invitation = [](const char* inviter)
    {
        orv::ByteWriter body;
        body.write(uint64_t{0x55}).writeFixedString(inviter, 24);
        return body.release();
    };
    app->GetHandlers().PartyRequest().FieldSocketPartyRequestInviteQuestion(invitation("Ann"));
    app->GetHandlers().PartyRequest().FieldSocketPartyRequestInviteQuestion(invitation("Ann"));
    app->GetHandlers().PartyRequest().FieldSocketPartyRequestInviteQuestion(invitation("Bo"));
    // Put back before the checks, because the global must not point at the local array once the
    // test ends.
    g_pGameOptionTable = saved;
    std::vector<std::string> asked;
    for (const auto& box : boxes.GetBoxes()) asked.push_back(box->m_szText);
    // Two boxes for three invitations: the second from Ann opens none, while Bo is asked although
    // Ann's question is still open.
    EXPECT_EQ(asked, (std::vector<std::string>{"Ann要会合到编队吗?", "Bo要会合到编队吗?"}));
}

TEST_F(PartyRequestHandlers, ACreatedFormationIsLedAndTheCommunityPagesFollow)
{
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    TakeAllCalls();
    // The formation number is read with the lowest byte first, so the bytes from 0x88 up to 0x11
    // give 0x1122334455667788.
    app->GetHandlers().PartyRequest().FieldSocketPartyCreateOK(
        std::vector<uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11});
    // Role 1 marks the leader: whoever creates a formation leads it at once, without waiting for a
    // member record.
    EXPECT_EQ(g_pMyGear->GetFormation()->GetOwnRole(), 1);
    EXPECT_EQ(g_pMyGear->GetFormation()->GetFormationNumber(), 0x1122334455667788ull);
    const std::vector<std::string> calls = TakeCallNames();
    // Counts the two calls of interest instead of comparing the whole list, so other window calls
    // made on the way do not matter.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IFormationWindow::SetFormationFlight"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IMissionWindow::RefreshMissionMaster"), 1);
}

TEST_F(PartyRequestHandlers, TheTutorialHearsOfItsTargetsDestroyed)
{
    // The two bytes are a 16-bit number with the low byte first: 0x2711 is 10001. The second
    // message is one byte short and adds no call.
    app->GetHandlers().Units().FieldSocketMonsterTutorialMonsterDeadNotify(std::vector<uint8_t>{0x11, 0x27});
    app->GetHandlers().Units().FieldSocketMonsterTutorialMonsterDeadNotify(std::vector<uint8_t>{0x11});
    EXPECT_EQ(TakeCallTexts(), std::vector<std::string>{"ITutorial::OnTutorialMonsterDead(10001)"});
}

TEST_F(PartyRequestHandlers, AFormationBattleMarksItsOpponentsUntilItEnds)
{
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    // Uses the client index of the craft from Arrange again, this time with character number 700,
    // which the start message and the opponent lookup go by.
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = kRequester;
    record.CharacterUniqueNumber = 700;
    COtherGear* opponent = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), OTHER_INFO_RECORD_SIZE);
    ASSERT_NE(opponent, nullptr);
    orv::ByteWriter start;
    // The opponent count, 1, lies at byte 10 and the list starts at byte 16. An opponent takes 8
    // bytes: client index (2), padding (2), character number (4). That gives 24 bytes in all.
    start.pad(10).write(int16_t{1}).pad(4).write(kRequester).pad(2).write(700u);
    const std::string requestState = "IFormationWindow::SetRequestState";
    TakeCallTexts();
    app->GetHandlers().PartyRequest().FieldSocketPartyBattleStart(start.release());
    std::vector<std::string> calls = TakeCallTexts();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), requestState + "(0)"), 1) << "no battle request while it runs";
    EXPECT_TRUE(opponent->TestStateFlag(UNIT_FLAG_FORMATION));
    EXPECT_TRUE(g_pMyGear->TestStateFlag(UNIT_FLAG_FORMATION));
    EXPECT_TRUE(g_pMyGear->GetFormation()->IsBattleOpponent(700));

    orv::ByteWriter end;
    // These 16 bytes name no opponent. The marks on the other craft must therefore be cleared from
    // what the formation kept since the start.
    end.pad(8).write(uint16_t{0}).pad(6);
    app->GetHandlers().PartyRequest().FieldSocketPartyBattleEnd(end.release());
    calls = TakeCallTexts();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), requestState + "(1)"), 1) << "a new request may be made";
    // The marks go from both sides and the opponent is forgotten as well; otherwise the craft
    // would still count as a battle opponent after the end.
    EXPECT_FALSE(opponent->TestStateFlag(UNIT_FLAG_FORMATION));
    EXPECT_FALSE(g_pMyGear->TestStateFlag(UNIT_FLAG_FORMATION));
    EXPECT_FALSE(g_pMyGear->GetFormation()->IsBattleOpponent(700));
}

// The skip's answer logs the pilot in on the IM server itself: on the first entry no map is loaded
// for the loading screen to wait on.
TEST_F(PartyRequestHandlers, ASkippedTutorialLoadsTheMapItNames)
{
    app->ChangeGameState(GAME_STATE_FIELD);
    // Requests are blocked beforehand, so that CanSendRequest giving 1 at the end shows that the
    // skip released them.
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    orv::ByteWriter skip;
    // Map 3001 lies at byte 8 and channel 2 at byte 10, which makes 12 bytes. The cut to 11 splits
    // the channel, and the game must then stay in the field.
    skip.pad(8).write(uint16_t{3001}).write(uint16_t{2});
    const std::vector<uint8_t> body = skip.release();
    app->GetHandlers().PartyRequest().FieldSocketCharacterTutorialSkipOK(std::span(body).first(11));
    EXPECT_EQ(app->GetGameState(), GAME_STATE_FIELD) << "cut short";
    app->GetHandlers().PartyRequest().FieldSocketCharacterTutorialSkipOK(body);
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 3001);
    EXPECT_EQ(g_pMyGear->Pilot().ChannelIndex(), 2);
    EXPECT_EQ(app->GetGameState(), GAME_STATE_LOADING);
    EXPECT_EQ(app->GetHandlers().CanSendRequest(), 1);
    ASSERT_NE(g_pInterface->GetLoadingScreen(), nullptr);
    EXPECT_EQ(g_pInterface->GetLoadingScreen()->GetProgressFlag(), 1) << "the IM login went with the skip";
}

TEST_F(PartyRequestHandlers, ARefusedInvitationNamesWhoRefused)
{
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    orv::ByteWriter refused;
    // The name starts at byte 8 and fills 24 bytes, 32 in all. With 31 the name "Ann" would still
    // be readable, but the message is dropped without a line.
    refused.pad(8).writeFixedString("Ann", 24);
    const std::vector<uint8_t> body = refused.release();
    app->GetHandlers().PartyRequest().FieldSocketPartyRejectInviteOK(std::span(body).first(31));
    EXPECT_TRUE(TakeChatLines().empty()) << "cut short";
    app->GetHandlers().PartyRequest().FieldSocketPartyRejectInviteOK(body);
    const auto lines = TakeChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back().first, "[Ann]已拒绝编队邀请");
}

// What a member picked up is told with the member's name, with the count for counted kinds; an
// index outside the pilots, one of no member and an item the client does not know tell nothing.
TEST_F(PartyRequestHandlers, AMembersPickUpIsToldAndTheBodyConditionOnlyLooksTheMemberUp)
{
    COtherGear* wing = WingMember();
    ASSERT_NE(wing, nullptr);
    const struct
    {
        uint32_t number;
        uint8_t kind;
        const char* name;
    } items[] = {{7005000, ITEMKIND_ENERGY, "Cell"}, {7005001, 1, "Gun"}};
    // Both items have to be in the info cache, because the line takes its name and kind from
    // there. Item 7009999 is left out on purpose and serves as the unknown one below.
    for (const auto& item : items)
    {
        ITEM_INFO info{};
        info.ItemNum = item.number;
        info.Kind = item.kind;
        std::strcpy(info.ItemName, item.name);
        ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE}), nullptr);
    }
    CMessageList messages; // its lines reach the chat window
    // Gives the application its own message list back when the test ends, also when an assertion
    // leaves early. It is declared after messages and so destroyed before it, which keeps the
    // application from holding a list that is gone.
    struct LentList
    {
        CTestApplication& app;
        CMessageList* const own;
        ~LentList() { app.SetMessageList(own); }
    } lent{*app, app->GetMessageList()};
    // Swapped after lent has noted the application's own list; the other way round the guard would
    // put the local one back.
    app->SetMessageList(&messages);
    TakeChatLines();
    std::vector<std::pair<std::string, uint32_t>> lines;
    // Gathers the new chat lines behind the earlier ones and returns all of them. That is why the
    // last check still expects 2: the body condition messages added nothing.
    const auto told = [&]
    {
        for (auto& line : TakeChatLines()) lines.push_back(std::move(line));
        return lines;
    };
    // An 8-byte body: item number, a count of 3 and the member's client index.
    const auto picked = [](int32_t item, uint16_t index)
    {
        orv::ByteWriter body;
        body.write(item).write(uint16_t{3}).write(index);
        return body.release();
    };
    const std::vector<uint8_t> cell = picked(7005000, 0x160);
    // Six bodies that must tell nothing: one byte short, index 0, 0xFFFF, 10000, a craft in view
    // that is no member, and a member with an unknown item.
    for (const std::vector<uint8_t>& body : {std::vector<uint8_t>(cell.begin(), cell.end() - 1), picked(7005000, 0),
                                             picked(7005000, 0xFFFF), picked(7005000, 10000), picked(7005000, kRequester),
                                             picked(7009999, 0x160)})
        app->GetHandlers().PartyRequest().FieldSocketPartyPutItemOther(body);
    EXPECT_TRUE(told().empty());
    app->GetHandlers().PartyRequest().FieldSocketPartyPutItemOther(cell);
    app->GetHandlers().PartyRequest().FieldSocketPartyPutItemOther(picked(7005001, 0x160));
    using Told = std::vector<std::pair<std::string, uint32_t>>;
    // Both messages carry the count 3, but it is shown for the energy kind alone.
    EXPECT_EQ(told(), (Told{{"Wing获得Cell(3)", 0x00FFFF}, {"Wing获得Gun", 0x00FFFF}}));

    const OTHER_GEAR_RECORD before = wing->m_Record;
    orv::ByteWriter condition;
    // Names member 501 with a condition of 0x8 in 16 bytes. The 15-byte cut leaves one debug line,
    // and the whole message leaves the craft's record unchanged.
    condition.write(501u).write(0x8u).pad(8);
    debugLines.clear();
    app->GetHandlers().PartyRequest().FieldSocketPartyUpdateMemberInfoBodycondition(
        std::span(condition.bytes()).first(15));
    EXPECT_EQ(debugLines.size(), 1u);
    app->GetHandlers().PartyRequest().FieldSocketPartyUpdateMemberInfoBodycondition(condition.bytes());
    EXPECT_EQ(std::memcmp(&before, &wing->m_Record, sizeof(before)), 0);
    EXPECT_EQ(told().size(), 2u);
}

// A formation battle whose opponents do not fit in its body is dropped whole with one line.
TEST_F(PartyRequestHandlers, AFormationBattleWithMoreOpponentsThanItsBodyHoldsIsDropped)
{
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    orv::ByteWriter start;
    // The count says 2, which needs 16 + 2 * 8 = 32 bytes, but the body ends after one opponent at
    // 24.
    start.pad(10).write(int16_t{2}).pad(4).write(kRequester).pad(2).write(700u);
    debugLines.clear();
    app->GetHandlers().PartyRequest().FieldSocketPartyBattleStart(start.release());
    EXPECT_EQ(debugLines.size(), 1u);
    // The first opponent is complete and in the body, yet it is not taken either: the size is
    // settled before any opponent or craft is marked.
    EXPECT_FALSE(g_pMyGear->GetFormation()->IsBattleOpponent(700));
    EXPECT_FALSE(g_pMyGear->TestStateFlag(UNIT_FLAG_FORMATION));
}
