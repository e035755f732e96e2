// The arena match windows: the waiting-room panel, the countdown signals, the score board and the
// end-of-match table, driven by frames of fixed length.
#include "windows/war/arena/ArenaMatchWindows.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Window.h"
#include "support/FakeWindows.h"
#include "ui/ScrollBars.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

using war_test::WarAt;
using war_test::SENT;

namespace
{
// Builds a member-list body: the search state byte, a count byte, then 24 bytes per member, namely
// state, one pad byte, 16-bit index and a 20-byte name. Names are numbered from 1 and end in the
// suffix "\s1" so that the cutting of it can be checked.
std::vector<uint8_t> Members(uint8_t searchState, std::initializer_list<std::pair<uint8_t, uint16_t>> members)
{
    orv::ByteWriter body;
    body.write(searchState).write(static_cast<uint8_t>(members.size()));
    int n = 0;
    for (auto [state, index] : members)
        body.write(state).pad(1).write(index).writeFixedString("飞行员" + std::to_string(++n) + "\\s1", 20);
    return body.release();
}

// Steps the window through frames of `frame` seconds until `seconds` have passed.
template <class Window>
void RunFrames(Window& window, war_test::CRecordingWarHost& host, float seconds, float frame = 0.1f)
{
    // The frame length stays set on the host after the call, so a later bare Tick runs with it
    // too.
    host.frame = frame;
    // The small tolerance keeps float rounding from adding a frame: 0.2 seconds in frames of 0.1
    // gives two ticks, at t = 0 and t = 0.1.
    for (float t = 0; t < seconds - 1e-4f; t += frame) window.Tick();
}

class ArenaInfoTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        windows.war.arenaOverlay.teamNumber = 9;
        windows.war.arenaOverlay.teamMode = 2;
        info.InitDeviceObjects();
        info.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        // Runs before the base fixture is torn down, the reverse of the order in SetUp.
        info.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CFakeWindows windows;
    // Declared last, so it is built after the overlay it points to and destroyed before it.
    CArenaInfoWindow info{&windows.war.arenaOverlay};
};
} // namespace

TEST_F(ArenaInfoTest, MembersStateAndScrollFollowTheList)
{
    info.OnTeamJoined(10);
    info.SetTeamMembers(Members(3, {{3, 0x1234}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}}));
    ASSERT_EQ(info.GetMembers().size(), 9u);
    EXPECT_EQ(info.GetMembers()[0].Name, "飞行员1") << "the server suffix is cut";
    // The state byte 3 in the body reads back as 2.
    EXPECT_EQ(info.GetSearchState(), 2);
    // Index 0x1234 marks the pilot's own entry. Its state 3 gives ready here, and state 2 in the
    // second body below gives not ready.
    EXPECT_EQ(info.IsReady(), 1) << "the pilot's own entry is ready";
    for (int i = 0; i < 5; ++i) info.ScrollBar().OnWheel(-120);
    // Nine members over seven visible rows leave 9 - 7 = 2 as the last position, so the other
    // three wheel steps change nothing.
    EXPECT_EQ(info.ScrollBar().GetPosition(), 2);
    info.Render();
    EXPECT_EQ(info.ShownTexts()[0], "查找对手..(9/10)");
    EXPECT_EQ(info.ShownTexts().size(), 8u) << "the state line and seven names";

    // A state byte outside 1..3 keeps the search state; a lying count is dropped.
    info.SetTeamMembers(Members(7, {{2, 0x1234}}));
    EXPECT_EQ(info.GetSearchState(), 2);
    EXPECT_EQ(info.IsReady(), 0);
    std::vector<uint8_t> lying = Members(1, {{2, 1}});
    // Byte 1 is the member count; it now claims three entries while the body holds one.
    lying[1] = 3;
    info.SetTeamMembers(lying);
    EXPECT_EQ(info.GetMembers().size(), 1u);
}

TEST_F(ArenaInfoTest, ReadyWaitsThreeSecondsBetweenChangesAndLeavesAfterTwoMinutes)
{
    info.OnTeamJoined(4);
    const int x = info.GetX(), y = info.GetY();
    // The point (50, 245) lies on the ready button. With no tick since joining, the click is
    // refused with a chat line and sends nothing.
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 50, y + 245));
    EXPECT_EQ(host.lines, std::vector<std::string>{"3秒内无法改变状态."});
    host.frame = 0.05f;
    info.Tick();
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 50, y + 245));
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_ARENA_TEAM_READY_FINISH, {}}})) << "one tick after joining";
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 50, y + 245));
    EXPECT_EQ(host.lines.back(), "3秒内无法改变状态.");

    // Without a ready declaration the window asks to leave 120 seconds after joining.
    info.OnTeamJoined(4);
    // Throws away the calls recorded so far, so the counts below cover just the frames that
    // follow.
    TakeFaceCalls();
    RunFrames(info, host, 119.9f);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IArenaOverlay::RequestLeaveTeam(2)"), 0);
    // Together with the 119.9 seconds already run this makes 120.1, just past the limit.
    RunFrames(info, host, 0.2f);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IArenaOverlay::RequestLeaveTeam(2)"), 1);
    // The countdown starts again near 120 once it has asked, so the request is not repeated on the
    // next frame.
    EXPECT_NEAR(info.GetReadyCountdown(), 120.0f, 0.2f);

    // Folded, the buttons do nothing.
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 160, y + 10));
    EXPECT_EQ(info.IsUnfolded(), 0);
    host.sent.clear();
    // Four seconds outlast the three-second wait between changes, so the silence below comes from
    // the folded window and not from that wait.
    RunFrames(info, host, 4.0f);
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 50, y + 245));
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 120, y + 245));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IArenaOverlay::RequestLeaveTeam"), 0);
}

TEST_F(ArenaInfoTest, DraggingStopsAtTheScreenEdge)
{
    const int x = info.GetX(), y = info.GetY();
    EXPECT_EQ(info.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 40, y + 10)), UI_MESSAGE_CONSUMED);
    info.WndProc(WM_MOUSEMOVE, 0, WarAt(x + 1000, y + 10));
    // The move of 960 pixels would carry the window off the right side; it stops at 1024 - 177 =
    // 847.
    EXPECT_EQ(info.GetX(), 1024 - 177);
    info.WndProc(WM_LBUTTONUP, 0, WarAt(x + 1000, y + 10));
}

namespace
{
// Records the end signals in the order they arrive, so a test can check both which one came last
// and how many came.
struct ArenaSignals : IArenaCountdownOwner
{
    void OnCountdownEnd() override { ends.push_back("countdown"); }
    void OnOutcomeEnd() override { ends.push_back("outcome"); }
    void OnTeamLogoEnd() override { ends.push_back("logo"); }
    std::vector<std::string> ends;
};
} // namespace

TEST(ArenaCountdown, ShowsFiveToZeroThenOutcomeAndLogoEachEndOnTime)
{
    war_test::CRecordingWarHost host;
    ArenaSignals owner;
    CArenaCountdownWindow window(&owner);
    window.StartCountdown();
    std::vector<int> shown;
    host.frame = 0.25f;
    // Thirty frames of 0.25 seconds bound the loop at 7.5 seconds, so a countdown that never ends
    // fails the checks instead of hanging.
    for (int i = 0; i < 30 && owner.ends.empty(); ++i)
    {
        // The value is read before each tick and kept when it differs from the last one, so the
        // starting 5 is included and repeats are not.
        if (shown.empty() || shown.back() != window.GetCountdownValue()) shown.push_back(window.GetCountdownValue());
        window.Tick();
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(owner.ends, std::vector<std::string>{"countdown"});

    window.SetOutcome(1, 5.0f);
    window.SetState(CArenaCountdownWindow::DISPLAY_OUTCOME);
    window.Tick();
    EXPECT_EQ(owner.ends.back(), "outcome") << "a watcher's banner ends on the next tick";

    window.StartTeamLogo(0);
    EXPECT_EQ(window.GetState(), CArenaCountdownWindow::DISPLAY_NONE) << "no side, no logo";
    window.StartTeamLogo(4);
    EXPECT_EQ(window.GetLogoIndex(), 1) << "redlogo";
    EXPECT_EQ(window.GetLogoColour() >> 24, 0u) << "transparent at the start of the fade-in";
    // Thirteen frames of 0.1 run here, 1.3 seconds in all. The logo is opaque by then, still
    // opaque at 5.3 seconds and over by 7.8.
    RunFrames(window, host, 1.25f);
    EXPECT_EQ(window.GetLogoColour(), 0xFFFFFFFFu);
    RunFrames(window, host, 4.0f);
    EXPECT_EQ(window.GetLogoColour(), 0xFFFFFFFFu) << "held";
    // Just the countdown and outcome signals so far; the logo has not reported its end while it is
    // held.
    EXPECT_TRUE(owner.ends.size() == 2);
    RunFrames(window, host, 2.5f);
    EXPECT_EQ(owner.ends.back(), "logo");
}

TEST(ArenaScoreBoardTime, TimeScoresAndDigits)
{
    war_test::CRecordingWarHost host;
    CArenaScoreBoard board;
    board.SetTime(3600);
    // 3600 seconds are capped at 1800. The cases below show that smaller times are taken as given,
    // not halved.
    EXPECT_EQ(board.GetRemaining(), 1800.0f);
    struct CASE
    {
        float seconds;
        int minutes, secs;
    };
    // Minutes and seconds are read after a tick, and fractions are dropped: 45.5 shows as 0:45 and
    // 0.5 as 0:00.
    for (const CASE& c : {CASE{45.5f, 0, 45}, CASE{600.0f, 10, 0}, CASE{60.0f, 1, 0}, CASE{0.5f, 0, 0}})
    {
        board.SetTime(c.seconds);
        board.Tick();
        EXPECT_EQ(board.GetMinutes(), c.minutes) << c.seconds;
        EXPECT_EQ(board.GetSeconds(), c.secs) << c.seconds;
    }
    // The last case left at most 0.5 seconds, so a frame of 2 seconds would go below zero without
    // the clamp.
    host.frame = 2.0f;
    board.Tick();
    EXPECT_EQ(board.GetRemaining(), 0.0f) << "never negative";
    board.SetScores(300, 7);
    // A score keeps its low byte: 300 - 256 = 44. The first argument is side B's score.
    EXPECT_EQ(board.GetScoreB(), 44);
    EXPECT_EQ(board.GetScoreA(), 7);
}

namespace
{
// Builds one result line: side, three count bytes, 16-bit unit kind, a 40-byte text field and a
// 20-byte name. The text must not exceed 40 bytes, because the padding is the unsigned difference
// 40 - size; at exactly 40 it has no terminator.
std::vector<uint8_t> Result(uint8_t side, uint8_t a, uint8_t b, uint8_t c, uint16_t kind, const char* name,
                            std::string_view text = "击落")
{
    orv::ByteWriter body;
    body.write(side).write(a).write(b).write(c).write(kind);
    body.writeBytes(text.data(), text.size()).pad(40 - text.size()).writeFixedString(name, 20);
    return body.release();
}
} // namespace

TEST_F(ArenaInfoTest, ResultTableSortsSidesAndSendsThePilotBack)
{
    CArenaResultWindow result;
    result.InitDeviceObjects();
    result.RestoreDeviceObjects();
    result.ClearResults();
    for (auto [a, b] : {std::pair{3, 1}, std::pair{5, 2}, std::pair{3, 0}})
        result.AddResult(Result(2, static_cast<uint8_t>(a), static_cast<uint8_t>(b), 1, 64, "王\\s1"));
    const auto& listB = result.GetList(2);
    ASSERT_EQ(listB.size(), 3u);
    // Sorted by the first count descending, then by the second ascending: sent as 3/1, 5/2, 3/0,
    // kept as 5/2, 3/0, 3/1.
    EXPECT_EQ(std::vector<int>({listB[0].CountA, listB[0].CountB, listB[1].CountA, listB[1].CountB, listB[2].CountA,
                                listB[2].CountB}),
              std::vector<int>({5, 2, 3, 0, 3, 1}));
    EXPECT_STREQ(listB[0].CharacterName, "王");

    host.frame = 11.0f;
    result.Tick();
    // Side 1 belongs to neither table. The line falls between two frames of 11 seconds, and one
    // return is counted over both.
    result.AddResult(Result(1, 1, 1, 1, 1, "中立"));
    result.Tick();
    EXPECT_EQ(host.returns, 1) << "an ignored line does not restart the timer";
    EXPECT_TRUE(result.GetList(4).empty());

    // Fifteen pilots of the other side scroll to position 3.
    for (int i = 0; i < 15; ++i) result.AddResult(Result(4, 1, 0, 0, 1, "敌"));
    for (int i = 0; i < 10; ++i) result.ScrollBar(1).OnWheel(-120);
    // Fifteen lines ending at position 3 mean twelve visible rows; the remaining wheel steps are
    // clamped.
    EXPECT_EQ(result.ScrollBar(1).GetPosition(), 3);

    result.SetOutcome(1);
    result.Render();
    EXPECT_FALSE(result.ShownTexts().empty());
    // Side 4's lines were sent with kind 1, which gives "B", so an "M" here also shows that side
    // 2's row is drawn first.
    EXPECT_EQ(result.ShownTexts()[2], "M") << "rank, name, craft letter of unit kind 64";

    // A draw shows nothing and sends the pilot back on the second tick.
    host.returns = 0;
    // A short frame, so the return below comes from the draw and not from a timer running out.
    host.frame = 0.1f;
    result.SetOutcome(3);
    result.Render();
    EXPECT_TRUE(result.ShownTexts().empty());
    result.Tick();
    EXPECT_EQ(host.returns, 0);
    result.Tick();
    EXPECT_EQ(host.returns, 1);
    result.DeleteDeviceObjects();
}

TEST_F(ArenaInfoTest, ResultTableShowsAFullFortyByteTextWhole)
{
    CArenaResultWindow result;
    result.InitDeviceObjects();
    result.RestoreDeviceObjects();
    const std::string full = "一二三四五六七八九十一二三四五六七八九十"; // 20 double-byte letters, no terminator
    // Holds when the literals are compiled in a double-byte code page; in UTF-8 the same text
    // would take 60 bytes and overrun the field.
    ASSERT_EQ(full.size(), 40u);
    result.AddResult(Result(2, 1, 0, 0, 1, "王", full));
    result.SetOutcome(1);
    result.Render();
    ASSERT_GE(result.ShownTexts().size(), 4u);
    EXPECT_EQ(result.ShownTexts()[3], full) << "rank, name, craft letter, then the fourth column's text";
    result.DeleteDeviceObjects();
}

TEST(ArenaResultLetters, UnitKindsToCraftLetters)
{
    // Kinds are matched whole, not by bit: 3 contains the bit of kind 1 yet gives a blank, as 0
    // does.
    const std::pair<uint16_t, const char*> cases[] = {{1, "B"}, {8, "B"}, {64, "M"}, {256, "A"}, {32768, "I"},
                                                      {3, " "}, {0, " "}};
    for (auto [kind, letter] : cases) EXPECT_STREQ(CArenaResultWindow::CraftLetter(kind), letter) << kind;
}
