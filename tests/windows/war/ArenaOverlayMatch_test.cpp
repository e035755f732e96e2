// The arena overlay driving its four match windows: team panel, countdown and banner, score board
// and result table, as the arena handlers' calls and frames of fixed length move the match on.
#include "windows/war/ArenaOverlay.h"

#include "core/DateTime.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/InfoCacheFixture.h"
#include "ui/MessageList.h"
#include "ui/UIWindow.h"
#include "windows/war/WarTestHost.h"
#include "windows/war/WarWindows.h"
#include "windows/war/arena/ArenaMatchWindows.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"

#include <gtest/gtest.h>

namespace
{
// Opens up the inherited message list pointer so the fixture can plug in its own list and read the
// lines the overlay writes. The list stays the fixture's property.
class COverlayMatchApp : public war_test::CScreenApp
{
public:
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
};

// The day is fixed, so the tests differ in time of day alone and the differences between two dates
// can be read off directly.
CDateTime OverlayMatchDate(int hour, int minute, int second)
{
    CDateTime date;
    date.Set(2026, 5, 4, hour, minute, second);
    return date;
}

// The team answer: mode, team size, two bytes, team number.
std::vector<uint8_t> OverlayTeamAnswer(uint8_t mode, uint8_t size, int32_t team)
{
    orv::ByteWriter body;
    // Eight bytes in all. The short answer in the first test has seven, one less than this layout
    // needs.
    body.write(mode).write(size).pad(2).write(team);
    return body.release();
}

// Builds a 28-byte finish answer. Outcome, reason and gain vary between tests; the three closing
// numbers are fixed so that they can be recognised in the pilot's record afterwards.
std::vector<uint8_t> OverlayFinishDone(uint8_t outcome, uint8_t reason, int32_t gained)
{
    orv::ByteWriter body;
    body.write(outcome).write(reason).pad(6).write(gained).pad(4);
    body.write(uint32_t{700}).write(uint32_t{11}).write(uint32_t{12});
    return body.release();
}

class ArenaOverlayMatch : public testing::Test
{
protected:
    void SetUp() override
    {
        // With the clock frozen, time moves when a test advances it or ticks a frame, so the
        // countdowns and gate messages do not depend on how fast the machine runs.
        orv::FreezeClock(true);
        app.SetMessageList(&messages);
        gear.Pilot().Record().InfluenceType = 2;
        gear.Pilot().Record().MapIndex = 7001;
        war.CreateArenaOverlay(nullptr);
        overlay = static_cast<CArenaOverlay*>(war.ArenaOverlay());
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->GetScoreBoard(), nullptr) << "the overlay made its windows through the war family";
        host.frame = 0.1f;
    }
    // The overlay goes first, while the message list and the host it works with still exist. The
    // arena time is a global and would otherwise carry over into the next test.
    void TearDown() override
    {
        war.DeleteArenaOverlay(0);
        app.SetMessageList(nullptr);
        g_ArenaServerDateTime = CDateTime();
        orv::FreezeClock(false);
    }
    // Ticks the overlay through frames of the host's frame time until `seconds` have passed.
    void Run(float seconds)
    {
        // Repeated addition of 0.1f is not exact, so the small margin keeps a rounding error from
        // adding a frame: Run(0.5f) gives five ticks. These frames do not move the frozen clock.
        for (float t = 0; t < seconds - 1e-4f; t += host.frame) overlay->Tick();
    }
    // Lines stay in the list after being read, so the index of the last one taken is kept and each
    // call returns what was added since the previous call.
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        const auto& pending = messages.GetPendingLines();
        for (size_t i = linesTaken; i < pending.size(); ++i) lines.emplace_back(pending[i].szText);
        linesTaken = pending.size();
        return lines;
    }
    void ArenaClockAt(const CDateTime& now)
    {
        // The server time is stored together with the tick at which it held. Advancing the clock
        // afterwards therefore moves the arena time forward by the same amount.
        g_ArenaServerDateTime = now;
        g_dwArenaServerTimeTick = timeGetTime();
    }

    COverlayMatchApp app;
    CMessageList messages;
    war_test::CRecordingWarHost host;
    CMyGear gear;
    CWarWindows war;
    CArenaOverlay* overlay = nullptr;
    size_t linesTaken = 0;
};
} // namespace

TEST_F(ArenaOverlayMatch, ATeamAnswerShowsThePanelAndLeavingHidesEveryScreen)
{
    overlay->ShowReadyTime(OverlayTeamAnswer(1, 6, 44));
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"必须在2分钟内准备完毕."});
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_TEAM);
    EXPECT_EQ(overlay->GetTeamNumber(), 44);
    EXPECT_EQ(overlay->GetTeamMode(), 1);
    auto* panel = static_cast<CArenaInfoWindow*>(overlay->GetTeamInfoWindow());
    EXPECT_FLOAT_EQ(panel->GetReadyCountdown(), 120.0f);

    // The panel takes the members and the clicks while its bit is set.
    orv::ByteWriter members;
    // The member row carries the host's own client index, and the overlay reports the team as
    // ready after it.
    members.write(uint8_t{1}).write(uint8_t{1}).write(uint8_t{3}).pad(1).write(host.clientIndex).writeFixedString("Ace\\s1", 20);
    overlay->SetTeamMembers(members.release());
    EXPECT_EQ(overlay->IsTeamReady(), 1);
    overlay->OnTeamMatching();
    EXPECT_EQ(panel->GetSearchState(), 2);
    EXPECT_EQ(overlay->WndProc(WM_LBUTTONDOWN, 0, war_test::WarAt(panel->GetX() + 40, panel->GetY() + 10)),
              UI_MESSAGE_CONSUMED)
        << "the panel's title strip";
    overlay->WndProc(WM_LBUTTONUP, 0, war_test::WarAt(panel->GetX() + 40, panel->GetY() + 10));

    // The click after this goes to the same spot as the one consumed above. It now passes through,
    // which shows that the cleared team bit, and not the position, decides whether the panel gets
    // it.
    overlay->Reset();
    EXPECT_EQ(overlay->GetTeamNumber(), -1);
    EXPECT_EQ(overlay->GetFlags(), 0u);
    EXPECT_EQ(overlay->IsTeamReady(), 0);
    EXPECT_EQ(overlay->WndProc(WM_LBUTTONDOWN, 0, war_test::WarAt(panel->GetX() + 40, panel->GetY() + 10)),
              UI_MESSAGE_NOT_CONSUMED);
    overlay->ShowReadyTime(std::vector<uint8_t>(7, 0));
    EXPECT_EQ(overlay->GetFlags(), 0u) << "a short answer is dropped";
}

TEST_F(ArenaOverlayMatch, TheMatchClockCountsFromTheGate)
{
    const struct
    {
        CDateTime now;
        float remaining;
    } cases[] = {
        {OverlayMatchDate(20, 0, 0), 595.0f},  // before the gate: the whole match less 5 s
        {OverlayMatchDate(20, 12, 0), 475.0f}, // 2 minutes after the gate of a 10-minute match
        {OverlayMatchDate(20, 25, 0), 0.0f},   // after the match would have ended
    };
    for (const auto& c : cases)
    {
        // The clock has to be set before OnEnterRoom, which works out the remaining time from it.
        // For 20:12 that is 600 s less the 120 s since the gate less 5 s, 475; for 20:25 the
        // result is held at 0.
        ArenaClockAt(c.now);
        overlay->OnEnterRoom(OverlayMatchDate(20, 10, 0), 10);
        EXPECT_FLOAT_EQ(overlay->GetRemainingTime(), c.remaining) << c.now.Minute;
        EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_ROOM);
    }
}

// An arena map is one whose map record holds 7000 .. 7999 at byte 46, whatever its own number.
TEST_F(ArenaOverlayMatch, GateMessagesComeOnceEachAndOnlyOnArenaMaps)
{
    std::vector<MAP_INFO> maps;
    // 6999 and 8000 lie just outside the range and 7000 is its first value. Map 7001 has a number
    // in the range but 0 in its record, so it must stay silent.
    for (const auto& [map, field] : {std::pair{101, 6999}, std::pair{102, 8000}, std::pair{103, 7000}, std::pair{7001, 0}})
    {
        maps.push_back(MakeMapInfo(static_cast<uint16_t>(map)));
        maps.back().ReviveMapNum = static_cast<uint16_t>(field);
    }
    CInfoCacheFixture cache;
    g_pInfoCache = &cache.Load(COmiWriter().AddBlock(OMI_MAP_INFO, maps));
    for (uint16_t map : {uint16_t{101}, uint16_t{102}, uint16_t{7001}, uint16_t{103}})
    {
        SCOPED_TRACE(map);
        gear.Pilot().Record().MapIndex = map;
        // Starts at 20:08:50, 70 s before the gate. The three advances leave 55 s, 25 s and 5 s:
        // the first passes the one-minute mark, the second the 30-second mark, and the last passes
        // neither.
        ArenaClockAt(OverlayMatchDate(20, 8, 50));
        overlay->OnEnterRoom(OverlayMatchDate(20, 10, 0), 10);
        Run(0.5f);
        EXPECT_TRUE(TakeLines().empty()) << "70 s before the gate";
        orv::AdvanceClock(15000);
        Run(0.5f);
        orv::AdvanceClock(30000);
        Run(0.5f);
        const std::vector<std::string> expected = {"阿雷纳之门将在1分钟后开启.", "阿雷纳之门将在30秒后开启."};
        EXPECT_EQ(TakeLines(), map == 103 ? expected : std::vector<std::string>{});
        orv::AdvanceClock(20000);
        Run(0.5f);
        EXPECT_TRUE(TakeLines().empty()) << "each message once";
    }
    // The global points into a cache that ends with this test, so it is cleared before the cache
    // goes away.
    g_pInfoCache = nullptr;
}

// Start countdown, fight with the score board, outcome banner and result table, in that order.
TEST_F(ArenaOverlayMatch, AMatchRunsFromCountdownThroughBannerToTheResult)
{
    ArenaClockAt(OverlayMatchDate(20, 0, 0));
    overlay->OnEnterRoom(OverlayMatchDate(20, 10, 0), 10);
    overlay->SetWarStarted(1);
    overlay->OnWarStart();
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_COUNTDOWN);
    auto* countdown = static_cast<CArenaCountdownWindow*>(overlay->GetCountdownWindow());
    EXPECT_EQ(countdown->GetCountdownValue(), 5);
    // The countdown shows 5 down to 0 for one second each, six seconds in all. At 5.9 s the 0 is
    // still up; the next 0.3 s carries it past the end and opens the score board.
    Run(5.9f);
    EXPECT_EQ(overlay->IsWarStarted(), 1) << "0 still shows";
    Run(0.3f);
    EXPECT_EQ(overlay->IsWarStarted(), 0);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_SCOREBOARD);
    auto* board = static_cast<CArenaScoreBoard*>(overlay->GetScoreBoard());
    // The board starts from the 595 s worked out on entering the room, so the six seconds of
    // countdown are not taken off. The tolerance covers the few frames since it opened.
    EXPECT_NEAR(board->GetRemaining(), 595.0f, 0.5f) << "the board takes the match clock";

    // The second byte is side B's score and the third side A's; the different values would reveal
    // a swap.
    overlay->OnWarInfo(std::vector<uint8_t>{0, 3, 1});
    EXPECT_EQ(board->GetScoreB(), 3);
    EXPECT_EQ(board->GetScoreA(), 1);

    // The header comes before the rows and the finish answer after them. The row's leading 2 is
    // what files it in the B.C.U list checked below.
    overlay->OnWarFinishHeader();
    orv::ByteWriter row;
    row.write(uint8_t{2}).write(uint8_t{4}).write(uint8_t{1}).write(uint8_t{0}).write(uint16_t{64});
    row.writeFixedString("", 40).writeFixedString("Ace\\s1", 20);
    overlay->AddResultRow(row.release());
    gear.Pilot().Record().WarPoint = 100;
    // Reason 2 writes the time-up line and reason 1 writes none. The gain is added both times, 100
    // + 30 + 30 = 160, while the cumulative total is replaced by the 700 sent and so stays the
    // same after the second answer.
    for (uint8_t reason : {uint8_t{1}, uint8_t{2}})
    {
        overlay->OnWarFinishDone(OverlayFinishDone(1, reason, 30));
        const std::vector<std::string> ended = {"时间已到,战斗结束."};
        EXPECT_EQ(TakeLines(), reason == 2 ? ended : std::vector<std::string>{});
    }
    EXPECT_EQ(gear.Pilot().Record().WarPoint, 160u) << "each answer adds its gain";
    EXPECT_EQ(gear.Pilot().Record().CumulativeWarPoint, 700u);
    EXPECT_EQ(gear.Pilot().Record().ArenaValue2, 12u);
    EXPECT_EQ(overlay->GetFlags(), (1u << CArenaOverlay::ARENA_FLAG_SCOREBOARD) | (1u << CArenaOverlay::ARENA_FLAG_COUNTDOWN));
    EXPECT_EQ(countdown->GetState(), IArenaCountdownWindow::DISPLAY_OUTCOME);
    auto* result = static_cast<CArenaResultWindow*>(overlay->GetResultWindow());
    EXPECT_EQ(result->GetOutcome(0), 0) << "the own side won";

    // Weapons are switched on first, so finding them off after the banner shows that the overlay
    // did it.
    gear.Targeting().SetWeaponsEnabled(1);
    Run(5.2f);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_RESULT) << "the banner ended";
    EXPECT_EQ(gear.Targeting().IsWeaponsEnabled(), 0);
    EXPECT_EQ(result->GetList(ARENA_SIDE_BCU).size(), 1u);

    // The table takes the clicks; its button sends the pilot back.
    result->RestoreDeviceObjects();
    EXPECT_EQ(overlay->WndProc(WM_LBUTTONUP, 0, war_test::WarAt(1, 1)), UI_MESSAGE_NOT_CONSUMED);
    Run(10.5f);
    EXPECT_EQ(host.returns, 1) << "ten seconds after the last line";
}

TEST_F(ArenaOverlayMatch, ADrawClearsTheTableAndSendsThePilotBack)
{
    overlay->OnWarFinishHeader();
    orv::ByteWriter row;
    // The leading 4 puts this row with the A.N.I side, and the padding fills it up to the same 66
    // bytes as a full row. The empty list below therefore means that the draw removed it.
    row.write(uint8_t{4}).pad(5).writeFixedString("", 60);
    overlay->AddResultRow(row.release());
    overlay->OnWarFinishDraw(std::vector<uint8_t>{0, 0, 3, 2});
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"时间已到,战斗结束."});
    auto* result = static_cast<CArenaResultWindow*>(overlay->GetResultWindow());
    EXPECT_TRUE(result->GetList(ARENA_SIDE_ANI).empty());
    Run(5.2f);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_RESULT);
    // With no rows left to show, the pilot is sent back within 0.3 s of the table opening, not
    // after the ten seconds a filled table gets.
    Run(0.3f);
    EXPECT_EQ(host.returns, 1);
}

TEST_F(ArenaOverlayMatch, ArrivingBeforeTheStartShowsTheSideLogoThenTheRoom)
{
    overlay->ShowTeamCountdown(4);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_COUNTDOWN);
    auto* countdown = static_cast<CArenaCountdownWindow*>(overlay->GetCountdownWindow());
    EXPECT_EQ(countdown->GetLogoIndex(), 1) << "the A.N.I logo";
    Run(7.5f);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_ROOM);

    // Back on the arena map with the match under way: the countdown and the clock against the
    // main server's time.
    g_ServerDateTime = OverlayMatchDate(20, 12, 0);
    g_dwServerTimeTick = timeGetTime();
    ArenaClockAt(OverlayMatchDate(20, 0, 0));
    overlay->OnEnterRoom(OverlayMatchDate(20, 10, 0), 10);
    overlay->RecomputeRemainingTime();
    EXPECT_FLOAT_EQ(overlay->GetRemainingTime(), 475.0f);
    // TearDown resets the arena time but not this global, so the test clears it itself.
    g_ServerDateTime = CDateTime();
}
