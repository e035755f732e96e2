// The quest answers from their body bytes: started, finished, listed, counted and given up, the
// load warning at its bounds, and lists whose records do not fit.
#include "HandlerFixture.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "handlers/CargoWarning.h"
#include "handlers/QuestHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"

#include <string>

namespace
{
// These numbers must match the quest(...) entries compiled in SetUp, where 44, 45 and 46 appear as
// bare literals. Renumbering a quest means changing both places, or the handlers look up a quest
// that was never compiled.
constexpr int32_t kTimed = 40;    // ten minutes, ends at the server
constexpr int32_t kRepeated = 41; // endlessly repeatable
constexpr int32_t kCoupon = 42;   // started with a coupon number
constexpr int32_t kOffered = 43;  // given at the mission NPC 700
// Report lines are compared together with their colour. The fame and experience lines of a
// finished quest use this one, while giving a quest up and a refused help request use the quest
// colour.
constexpr uint32_t kRewardColour = 0xFF00;
constexpr uint32_t kQuestColour = 0xFFB4FF;

// Builds the 48 bytes of a start answer: the quest at 0, the result at 4, the text field at 16 to
// 39 and two zero words. Tests pass result 0 for a refused start and 1 for an accepted one.
std::vector<uint8_t> StartResult(int32_t quest, uint8_t result, const char* text = "")
{
    std::string field(text);
    field.resize(24, '\0'); // a text of 24 bytes or more fills the field without a terminator
    orv::ByteWriter body;
    body.write(quest).write(result).pad(11).writeBytes(field.data(), field.size()).write(0u).write(0u);
    return body.release();
}

// Lays out a 24-byte head that ends in the pair count, followed by zero bytes standing for the
// pairs. The count and the byte length are separate arguments so that a test can announce more
// pairs than it delivers. The reward value is fixed at 100 and the bonus points at 0.
std::vector<uint8_t> SuccessResult(int32_t quest, uint32_t success, uint32_t pairs = 0, size_t pairBytes = 0)
{
    orv::ByteWriter body;
    body.write(quest).write(success).pad(4).write(int32_t{100}).write(uint8_t{0}).pad(3).write(pairs);
    body.pad(pairBytes);
    return body.release();
}

// Wire order is quest, monster, count. The manager's own record keeps the count before the
// monster, so don't reuse this order when filling m_MonsterCounts directly.
std::vector<uint8_t> Counter(int32_t quest, int32_t monster, int32_t count)
{
    orv::ByteWriter body;
    body.write(quest).write(monster).write(count);
    return body.release();
}
} // namespace

class QuestHandlers : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use both
        // globals without checking them again.
        ASSERT_NE(g_pInterface, nullptr);
        ASSERT_NE(g_pQuestManager, nullptr);
        // The script is compiled afresh for each test. Every quest gets QUEST_END_TYPE 3, and the
        // quests differ just in the fields their tests depend on, such as the time limit, the
        // repeatable type or the level requirement.
        g_pQuestManager->CompileQuestTexts(
            {"\n",
             "quest(40) { BASIC_INFO { QUEST_INDEX = 40; QUEST_NAME = 'Timed'; QUEST_END_TYPE = 3; "
             "TIME_LIMIT_IN_MINUTES = 10; }; };\n"
             "quest(41) { BASIC_INFO { QUEST_INDEX = 41; QUEST_NAME = 'Again'; QUEST_TYPE = 2; QUEST_END_TYPE = 3; }; };\n"
             "quest(42) { BASIC_INFO { QUEST_INDEX = 42; QUEST_NAME = 'Coupon'; QUEST_START_TYPE = 5; "
             "QUEST_END_TYPE = 3; }; };\n"
             // Two quests of the mission NPC 700; the second needs level 50.
             "quest(43) { BASIC_INFO { QUEST_INDEX = 43; QUEST_NAME = 'Offered'; QUEST_END_TYPE = 3;\n"
             "  QUEST_NPC_INFO { NPC_INDEX = 700; SUCCESS_TALK = 'well flown'; };\n"
             "  C_REQ_MEET_NPC_INFO { NPC_INDEX = 700; }; };\n"
             "  COMPLETION_ACTION { C_PAY_FAME = 5; }; };\n"
             "quest(44) { BASIC_INFO { QUEST_INDEX = 44; QUEST_NAME = 'Later'; QUEST_END_TYPE = 3;\n"
             "  QUEST_NPC_INFO { NPC_INDEX = 700; }; };\n"
             "  START_REQ { S_REQ_LEVEL = (50 ~); }; };\n"
             // Two formation quests.
             "quest(45) { BASIC_INFO { QUEST_INDEX = 45; QUEST_NAME = 'Escort'; QUEST_PARTYTYPE = 1; "
             "QUEST_END_TYPE = 3; }; };\n"
             "quest(46) { BASIC_INFO { QUEST_INDEX = 46; QUEST_NAME = 'Convoy'; QUEST_PARTYTYPE = 1; "
             "QUEST_END_TYPE = 3; }; };\n"});
        // One lookup shows that the script was really compiled; otherwise a later test would fail
        // far from the cause.
        ASSERT_NE(g_pQuestManager->FindQuestInfo(kCoupon), nullptr);
        // Level 20 lies below the 50 that quest 44 asks for, so that quest stays off the page
        // until a test raises the level.
        g_pMyGear->Pilot().Record().Level = 20;
    }
    // The quest countdown as the last start or stop left it: running, and its seconds.
    void TakeCountdown()
    {
        // Goes through the recorded calls in order, so the last start or stop wins. Calls of other
        // kinds are dropped here, so a test that wants to inspect them has to take them before it
        // asks for the countdown.
        for (const FACE_CALL& call : TakeAllCalls())
            if (call.name == "IMissionWindows::StartCountdown")
            {
                countdownRunning = true;
                // The first argument is the limit in minutes and the second the seconds already
                // spent. A limit of 10 with 0 spent gives 600, and with 120 spent gives 480.
                countdownSeconds = std::stof(call.args[0]) * 60.0f - std::stof(call.args[1]);
            }
            else if (call.name == "IMissionWindows::StopCountdown")
                countdownRunning = false;
    }
    bool CountdownRunning()
    {
        TakeCountdown();
        return countdownRunning;
    }
    // Reads the seconds of the last start. A stop clears just the running flag, so this value
    // outlives it and says nothing about whether the countdown still runs.
    float CountdownSeconds()
    {
        TakeCountdown();
        return countdownSeconds;
    }
    // Returns 0 both for a quest that is not held and for one held in state 0. Where that
    // difference matters, call FindCharacterQuest and compare with nullptr.
    uint8_t StateOf(int32_t quest)
    {
        const CHARACTER_QUEST* held = g_pQuestManager->FindCharacterQuest(quest);
        return held ? held->QuestState : 0;
    }

    // Kept between calls because each query consumes the recorded calls. A second query with
    // nothing new recorded must still give the last known state.
    bool countdownRunning = false;
    float countdownSeconds = 0.0f;
};

// A city window whose mission building's quest page keeps what it is given.
struct QuestPageCity : CFakeCityWindow
{
    // The building kind and NPC come from plain fields, so a test can move the pilot to another
    // building between two messages without building a new window.
    int GetCurrentBuildingKind() const override { return buildingKind; }
    int32_t GetBuildingNpc() const override { return buildingNpc; }
    // Clearing on reset means that quests holds the result of the last refill alone. These
    // overrides also record no call, which is why they don't appear among the ICityWindow calls a
    // test collects.
    void ResetCityQuestList() override { quests.clear(); }
    void AddCityQuest(int32_t quest) override { quests.push_back(quest); }
    void ShowMissionGoal(const char* text) override { goal = text; }
    int buildingKind = 0;
    int32_t buildingNpc = 0;
    std::vector<int32_t> quests;
    std::string goal;
};

TEST_F(QuestHandlers, AStartedQuestIsHeldInProgressAndItsTimeLimitCountsDown)
{
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(kTimed, 0));
    EXPECT_EQ(StateOf(kTimed), 0) << "a refused start changes no quest";

    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(kTimed, 1));
    EXPECT_EQ(StateOf(kTimed), QUEST_STATE_IN_PROGRESS);
    EXPECT_TRUE(CountdownRunning());
    EXPECT_EQ(CountdownSeconds(), 600.0f);

    // The coupon number typed at the start stays with the quest, its whole field of 24 bytes.
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(
        StartResult(kCoupon, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const CHARACTER_QUEST* coupon = g_pQuestManager->FindCharacterQuest(kCoupon);
    ASSERT_NE(coupon, nullptr);
    // The text is read at byte 16 of the held record through a raw pointer, so a changed record
    // layout breaks this test. strnlen stops at 24 because a full field has no terminator.
    const char* text = reinterpret_cast<const char*>(coupon) + 16;
    // Of the 26 letters sent, StartResult keeps the first 24, so the expected text ends at X.
    EXPECT_EQ(std::string(text, strnlen(text, 24)), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(QuestHandlers, ASuccessMarksTheQuestDoneOrDropsARepeatableOne)
{
    ASSERT_NE(g_pInterface->GetCityWindow(), nullptr);
    for (int32_t quest : {kTimed, kRepeated})
    {
        app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(quest, 1));
        // Plants a counter of 3 for monster 2000 under each quest. Both ways of finishing, marking
        // done and dropping, must remove the quest's counters, which the empty list below
        // confirms.
        g_pQuestManager->m_MonsterCounts.push_back({quest, 3, 2000});
        app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(quest, 1));
    }
    EXPECT_EQ(StateOf(kTimed), QUEST_STATE_COMPLETED);
    // Compared with nullptr rather than through StateOf, because the quest must be gone from the
    // list and not merely be in state 0.
    EXPECT_EQ(g_pQuestManager->FindCharacterQuest(kRepeated), nullptr);
    EXPECT_TRUE(g_pQuestManager->m_MonsterCounts.empty());
    EXPECT_FALSE(CountdownRunning());

    // A failure keeps the quest; pairs that do not fit drop the message.
    windows->missions.operatorWindow.talk.clear();
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(kCoupon, 1));
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(kCoupon, 0));
    // Three pairs of 8 bytes need 24 bytes, but 16 follow. Although the answer says success, the
    // quest must stay in progress and nothing may be announced.
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(kCoupon, 1, 3, 16));
    EXPECT_EQ(StateOf(kCoupon), QUEST_STATE_IN_PROGRESS);
    EXPECT_TRUE(windows->missions.operatorWindow.talk.empty()) << "neither names a reward";

    // The success hands the announcer the reward value, the bonus points and the pairs.
    orv::ByteWriter paid;
    // Written out by hand because SuccessResult fixes the points at 0 and fills the pairs with
    // zeros. Here the value is 100, the points are 3, and two pairs of item and amount follow.
    paid.write(kCoupon).write(uint32_t{1}).pad(4).write(int32_t{100}).write(uint8_t{3}).pad(3).write(uint32_t{2});
    paid.write(int32_t{7001}).write(int32_t{2}).write(int32_t{7002}).write(int32_t{1});
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(paid.release());
    EXPECT_EQ(StateOf(kCoupon), QUEST_STATE_COMPLETED);
    EXPECT_EQ(windows->missions.operatorWindow.talk,
              (std::vector<std::string>{"experience 100", "points 3", "7001 x 2", "7002 x 1"}));
}

TEST_F(QuestHandlers, AMissionBuildingsQuestPageFollowsThePilotAndShowsTheRewards)
{
    QuestPageCity city;
    windows->city.cityWindowFace = &city;
    city.buildingKind = 6;
    city.buildingNpc = 700;
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(kOffered, 1));
    // Empties the reports of the start, so that the comparison further down sees the lines of the
    // success alone.
    TakeReports();
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(kOffered, 1));
    EXPECT_EQ(city.quests, std::vector<int32_t>{kOffered}) << "the own pilot's level keeps quest 44 off";
    // This is the SUCCESS_TALK of quest 43's entry for NPC 700, the same NPC the window reports.
    EXPECT_EQ(city.goal, "well flown");
    // Only the finished row's in-progress mark goes; the building's panel keeps its text.
    std::vector<std::string> cityCalls;
    for (const FACE_CALL& call : TakeAllCalls())
        if (call.name.starts_with("ICityWindow::")) cityCalls.push_back(call.name);
    EXPECT_EQ(cityCalls, std::vector<std::string>{"ICityWindow::ClearCurrentQuestEntry"});
    // The fame of 5 comes from the quest's COMPLETION_ACTION, while the experience of 100 comes
    // from the message body. The comparison covers the order too: fame first, then experience.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("声望5已添加", kRewardColour),
                                                       Line("经验值100已上升", kRewardColour)}));

    orv::ByteWriter discard;
    discard.write(kOffered).write(uint8_t{1}).pad(3);
    const std::vector<uint8_t> given = discard.release();
    // At level 50 the requirement (50 ~) is met, so the refill caused by the next message lists
    // quest 44 behind quest 43.
    g_pMyGear->Pilot().Record().Level = 50;
    app->GetHandlers().Quest().FieldSocketQuestDiscardQuestOK(given);
    EXPECT_EQ(city.quests, (std::vector<int32_t>{kOffered, 44}));

    // Elsewhere than a mission building the page is left alone.
    city.buildingKind = 2;
    g_pMyGear->Pilot().Record().Level = 20;
    app->GetHandlers().Quest().FieldSocketQuestDiscardQuestOK(given);
    // Had the page been refilled, level 20 would have removed quest 44 and left one entry. Two
    // entries therefore show that it was not touched.
    EXPECT_EQ(city.quests.size(), 2u);
}

// The server holds a quest in progress that this client's archive lacks: refilling the mission
// building's quest page ends the game with the broken-content text.
TEST_F(QuestHandlers, AQuestInProgressMissingFromTheArchiveEndsTheGame)
{
    QuestPageCity city;
    windows->city.cityWindowFace = &city;
    city.buildingKind = 6;
    city.buildingNpc = 700;
    orv::ByteWriter insert;
    // Quest 99 has no entry in the compiled script. Inserting it is accepted without complaint;
    // the game ends later, when the page is refilled.
    insert.write(int32_t{99}).write(QUEST_STATE_IN_PROGRESS).pad(3);
    app->GetHandlers().Quest().FieldSocketQuestInsertQuest(insert.release());
    EXPECT_FALSE(app->EndedByFatalExit());
    orv::ByteWriter discard;
    // The pilot doesn't hold quest 43 here. The message serves to trigger the refill, which then
    // meets quest 99.
    discard.write(kOffered).write(uint8_t{1}).pad(3);
    app->GetHandlers().Quest().FieldSocketQuestDiscardQuestOK(discard.release());
    EXPECT_TRUE(app->EndedByFatalExit());
    EXPECT_STREQ(app->GetFatalMessage(), QUEST_MISSING_FATAL_TEXT);
    // Pins the wording itself, since the line above would still pass if the constant were changed.
    EXPECT_STREQ(QUEST_MISSING_FATAL_TEXT, "资源不正常,请重新安装游戏程序");
}

TEST_F(QuestHandlers, CountersAreAppendedThenReplacedAlsoByTheListAtGameStart)
{
    app->GetHandlers().Quest().FieldSocketQuestUpdateMonsterCount(Counter(kTimed, 2000, 1));
    // The same quest and monster again: the count goes from 1 to 4 in place. Monster 2001 then
    // adds a second entry, so two remain.
    app->GetHandlers().Quest().FieldSocketQuestUpdateMonsterCount(Counter(kTimed, 2000, 4));
    app->GetHandlers().Quest().FieldSocketQuestUpdateMonsterCount(Counter(kTimed, 2001, 2));
    ASSERT_EQ(g_pQuestManager->m_MonsterCounts.size(), 2u);
    EXPECT_EQ(g_pQuestManager->m_MonsterCounts[0].Count, 4);

    // The list at game start: {quest, monster, count} on the wire, kept as {quest, count, monster}.
    orv::ByteWriter list;
    list.write(1u).write(kRepeated).write(int32_t{3000}).write(int32_t{9});
    app->GetHandlers().Quest().FieldSocketQuestPutAllQuestMonsterCount(list.release());
    ASSERT_EQ(g_pQuestManager->m_MonsterCounts.size(), 3u);
    EXPECT_EQ(g_pQuestManager->m_MonsterCounts[2].MonsterNum, 3000);
    EXPECT_EQ(g_pQuestManager->m_MonsterCounts[2].Count, 9);

    orv::ByteWriter cut;
    // Announces two entries but carries one. The whole list is dropped, including the entry that
    // did arrive, so the size stays at 3.
    cut.write(2u).write(kRepeated).write(int32_t{3001}).write(int32_t{1});
    app->GetHandlers().Quest().FieldSocketQuestPutAllQuestMonsterCount(cut.release());
    EXPECT_EQ(g_pQuestManager->m_MonsterCounts.size(), 3u);

    // A list that names a counted pair again, twice over: one counter, at the last count.
    orv::ByteWriter again;
    // Both entries name the pair already stored at index 0. Its count passes through 6 and ends at
    // 7, and no fourth entry may appear.
    again.write(2u).write(kTimed).write(int32_t{2000}).write(int32_t{6});
    again.write(kTimed).write(int32_t{2000}).write(int32_t{7});
    app->GetHandlers().Quest().FieldSocketQuestPutAllQuestMonsterCount(again.release());
    ASSERT_EQ(g_pQuestManager->m_MonsterCounts.size(), 3u);
    EXPECT_EQ(g_pQuestManager->m_MonsterCounts[0].Count, 7);
}

TEST_F(QuestHandlers, TheQuestListArrivesWholeOrNotAtAll)
{
    orv::ByteWriter list;
    // The third word is the number of records. They follow as raw CHARACTER_QUEST structures, so
    // the wire layout is the memory layout of that type.
    list.write(0u).write(0u).write(2u);
    CHARACTER_QUEST entries[2]{};
    entries[0].QuestIndex = kTimed;
    entries[0].QuestState = QUEST_STATE_IN_PROGRESS;
    const int32_t elapsed = 120;
    // Bytes 8 to 11 of the record hold the seconds already spent on the quest. With 120 of 600
    // gone, the countdown has to start at 480.
    std::memcpy(reinterpret_cast<uint8_t*>(&entries[0]) + 8, &elapsed, 4);
    entries[1].QuestIndex = kRepeated;
    entries[1].QuestState = QUEST_STATE_COMPLETED;
    list.write(entries[0]).write(entries[1]);
    std::vector<uint8_t> body = list.release();

    // One missing byte spoils just the second record, yet the first must not be stored either.
    std::vector<uint8_t> cut(body.begin(), body.end() - 1);
    app->GetHandlers().Quest().FieldSocketQuestPutAllQuest(cut);
    EXPECT_TRUE(g_pQuestManager->GetCharacterQuests().empty());

    app->GetHandlers().Quest().FieldSocketQuestPutAllQuest(body);
    EXPECT_EQ(StateOf(kTimed), QUEST_STATE_IN_PROGRESS);
    EXPECT_EQ(StateOf(kRepeated), QUEST_STATE_COMPLETED);
    EXPECT_EQ(CountdownSeconds(), 480.0f);

    // Given up: its line, and the quest is gone.
    orv::ByteWriter discard;
    discard.write(kTimed).write(uint8_t{1}).pad(3);
    TakeReports();
    app->GetHandlers().Quest().FieldSocketQuestDiscardQuestOK(discard.release());
    EXPECT_EQ(StateOf(kTimed), 0);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("[Timed]任务已取消", kQuestColour)});
}

TEST(CargoWarning, TheLinesFollowTheCarriedShareAtItsBounds)
{
    // The capacity of a fuel stat of 10 is 900; each weight gives the share exactly.
    const struct
    {
        // 629 of 900 is just under 0.70 and gives no line, while 630 reaches it. 720, a share of
        // 0.80, still gives the 70% line; 765 is 0.85 and 810 is 0.90.
        float weight;
        std::vector<std::string> lines;
    } cases[] = {
        {629.0f, {}},
        {630.0f, {"战机的运载量超过70%,燃料消耗增加"}},
        {720.0f, {"战机的运载量超过70%,燃料消耗增加"}},
        {765.0f, {"战机的运载量超过80%", "无法使用推进器,燃料消耗增加"}},
        {810.0f, {"战机的运载量超过90%", "只能使用最低速度飞行，燃料消耗增加"}},
    };
    for (const auto& c : cases)
    {
        // The returned pointers are copied into strings before comparing, because comparing const
        // char* values would compare addresses instead of text.
        const std::vector<const char*> lines = CargoWarningLines(c.weight / 900.0f);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.weight;
    }
}

TEST_F(QuestHandlers, InsertAndDeleteKeepExistingQuests)
{
    orv::ByteWriter insert;
    insert.write(kTimed).write(uint8_t{2}).pad(3);
    // Kept in a named variable because it is sent twice and the span in the delete call further
    // down points into it.
    const auto body = insert.release();
    app->GetHandlers().Quest().FieldSocketQuestInsertQuest(body);
    EXPECT_EQ(StateOf(kTimed), 2);
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(kTimed, 1));
    app->GetHandlers().Quest().FieldSocketQuestInsertQuest(body);
    EXPECT_EQ(StateOf(kTimed), QUEST_STATE_IN_PROGRESS) << "an insert never overwrites";
    // A delete message is the quest number alone, so the first 4 bytes of the insert body are
    // enough.
    app->GetHandlers().Quest().FieldSocketQuestDeleteQuest(std::span(body).first(4));
    EXPECT_EQ(StateOf(kTimed), 0);
}

TEST_F(QuestHandlers, HelpRequestsAskThroughTimedBoxesThatCarryTheirAnswer)
{
    orv::ByteWriter warp;
    // The time is in milliseconds, so 9000 becomes 9.0 seconds on the box. The two 16-bit values
    // differ in every byte, which would reveal swapped fields or a wrong byte order.
    warp.write(0x01020304u).write(9000u).write(uint16_t{0x0506}).write(uint16_t{0x0708});
    app->GetHandlers().Quest().FieldSocketQuestRequestPartyWarp(warp.release());
    const CMessageBox* box = boxes.FindBox(97);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->m_szText), "为了进行任务邀请帮助.邀请你移动到相关任务地图.同意吗?") << "an unknown member";
    EXPECT_EQ(box->m_fRemainingTime, 9.0f);
    EXPECT_EQ(box->m_nParam1, 0x0506);
    EXPECT_EQ(box->m_nParam2, 0x0708);
    EXPECT_EQ(box->m_dwExtra1, 0x01020304u) << "the answer names the asking member";
    boxes.CloseBox(97); // one exclusive box at a time

    orv::ByteWriter invite;
    // No time limit is written into this body, so the 10 seconds expected below are set on the
    // client's side. The 77 is the number the box must carry for the answer.
    invite.pad(4).write(77u).writeFixedString("Mentor", 24).write(1u).write(2u);
    app->GetHandlers().Quest().FieldSocketQuestRequestMissionmasterHelpInvite(invite.release());
    box = boxes.FindBox(130);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->m_szText), "Mentor申请任务援助。");
    EXPECT_EQ(box->m_fRemainingTime, 10.0f);
    EXPECT_EQ(box->m_dwExtra1, 77u);

    orv::ByteWriter refused;
    // A whole message has 28 bytes, 8 and a name field of 20. The second call passes 27, so
    // exactly one line may be reported for the two calls.
    refused.pad(8).writeFixedString("Mentor", 20);
    TakeReports();
    app->GetHandlers().Quest().FieldSocketQuestMissionmasterHelpRejectOK(refused.release());
    app->GetHandlers().Quest().FieldSocketQuestMissionmasterHelpRejectOK(
        std::vector<uint8_t>(27, 0)); // cut short
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("Mentor拒绝任务援助申请。", kQuestColour)});
}

TEST_F(QuestHandlers, ASuccessCheckAnswerShowsTheCompletionNotice)
{
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessCheckResult(std::vector<uint8_t>(3, 0));
    EXPECT_TRUE(TakeCalls("IHudWindows::ShowCenterNotice").empty()) << "cut short";
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessCheckResult(std::vector<uint8_t>(24, 0));
    const std::vector<FACE_CALL> notices = TakeCalls("IHudWindows::ShowCenterNotice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].args[0], "0");
}

// The first formation quest done invites a pilot who is no mentor yet to register as one; the
// second is not asked again.
TEST_F(QuestHandlers, TheFirstFormationQuestDoneInvitesThePilotToRegisterAsMentor)
{
    // InfoOption is cleared so that the pilot counts as no mentor yet, and the calls recorded so
    // far are thrown away before the first quest is finished.
    g_pMyGear->Pilot().Record().InfoOption = 0;
    TakeAllCalls();
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(45, 1));
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(45, 1));
    const std::vector<FACE_CALL> invited = TakeCalls("IMissionWindow::PlaceMentorWindow");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0].args[0], "1") << "opened";

    // Quest 45 is already completed at this point, so finishing 46 is no longer the first. The
    // earlier TakeCalls consumed the first invitation, so an entry found now would be a new one.
    app->GetHandlers().Quest().FieldSocketQuestRequestStartResult(StartResult(46, 1));
    app->GetHandlers().Quest().FieldSocketQuestRequestSuccessResult(SuccessResult(46, 1));
    EXPECT_TRUE(TakeCalls("IMissionWindow::PlaceMentorWindow").empty()) << "the second formation quest";
}
