// The mothership war panel: entries and their remaining time, the start queue, the countdown, the
// icon rows, and the leader's display options with their cooldown and confirmation lines.
#include "windows/war/WarInfoWindow.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "windows/war/StatusGaugeWindow.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

using war_test::SENT;

namespace
{
// The tests hold the server's clock still at 20:00 on a fixed day and watch how the war panel
// turns start times into entries. StartWar adds an entry or queues it, Tick moves the countdown
// and the icon rows by the host's frame length, and the server's answers arrive as byte bodies.
// Clock and frame time are separate: Frame lets seconds pass for the window while the server time
// stays put. The last tests cover the leader's display options, from the edited word to the
// confirmed one.
CDateTime TodayAt(int hour, int minute, int second)
{
    CDateTime time;
    time.Set(2026, 12, 15, hour, minute, second);
    return time;
}

// The server's clock stands at `now` until the test moves it.
class WarInfoWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is frozen before the server time is set, so the tick stored with it does not
        // run on during a test.
        orv::FreezeClock(true);
        SetServerNow(TodayAt(20, 0, 0));
    }
    void TearDown() override
    {
        // The server time is a global, so it is emptied here to keep one test's clock from
        // reaching the next.
        g_ServerDateTime = CDateTime();
        orv::FreezeClock(false);
    }
    static void SetServerNow(const CDateTime& now)
    {
        g_ServerDateTime = now;
        // Date and tick are set as a pair: the tick marks the moment at which the date was true.
        g_dwServerTimeTick = timeGetTime();
    }
    void Frame(float seconds)
    {
        host.frame = seconds;
        window.Tick();
    }

    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CWarInfoWindow window;
};
} // namespace

TEST_F(WarInfoWindowTest, TimeLineShowsHoursAndMinutesOrUnderFiveMinutes)
{
    struct CASE
    {
        CDateTime start;
        const char* line;
        float remaining;
    } cases[] = {
        {TodayAt(18, 5, 0), "剩余时间   00:05", 300.0f},
        {TodayAt(18, 4, 59), "剩余时间   未满5分钟", 299.0f},
        {TodayAt(21, 0, 0), "剩余时间   02:00", 7200.0f}, // a start in the future is capped at two hours
    };
    for (const CASE& c : cases)
    {
        // Each case needs its own window, since a nation already at war in the panel would ignore
        // the next start.
        CWarInfoWindow fresh;
        fresh.StartWar(WAR_NATION_BCU, c.start, 7, 5001);
        ASSERT_EQ(fresh.GetWarCount(), 1);
        EXPECT_EQ(fresh.GetEntry(0).TimeLine, c.line);
        EXPECT_FLOAT_EQ(fresh.GetEntry(0).fRemaining, c.remaining);
        EXPECT_EQ(fresh.GetEntry(0).NationLine, "本杰明 国战正在进行中");
        EXPECT_EQ(fresh.GetEntry(0).AreaLine, "进行区域   泰澜丛林");
    }
}

TEST_F(WarInfoWindowTest, WarsComeAndGoWithTheirMarksAndAnnouncements)
{
    window.StartWar(WAR_NATION_BCU, TodayAt(19, 0, 0), 7, 5001);
    window.StartWar(WAR_NATION_BCU, TodayAt(19, 30, 0), 8, 5002);
    EXPECT_EQ(window.GetWarCount(), 1) << "a nation at war starts no second war";
    window.StartWar(WAR_NATION_ANI, TodayAt(19, 30, 0), 9, 5003);
    EXPECT_EQ(window.GetWarCount(), 2);
    // The last two numbers are the hours and minutes left: the start at 19:00 leaves 1:00, the one
    // at 19:30 leaves 1:30. The refused second start is not announced.
    EXPECT_EQ(host.announced, (std::vector<std::array<int, 3>>{{10, 1, 0}, {11, 1, 30}}));
    EXPECT_EQ(host.markShown, std::vector<int>{1}) << "the mark comes with the first war only";
    EXPECT_EQ(window.GetEntry(1).NationLine, "艾林顿 国战正在进行中");
    EXPECT_EQ(window.GetEntry(1).AreaLine, "进行区域   列纳海岸");

    uint8_t nation = 0;
    CDateTime start;
    int32_t summon = 0;
    uint32_t monster = 0;
    window.GetWar(1, nation, start, summon, monster);
    EXPECT_EQ(std::tuple(nation, summon, monster), std::tuple(WAR_NATION_ANI, 9, 5003u));
    // The variables still hold the second war's values from the call before, which shows that
    // index 2 wrote nothing.
    window.GetWar(2, nation, start, summon, monster);
    EXPECT_EQ(nation, WAR_NATION_ANI) << "other indexes leave the outputs alone";

    window.EndWar(WAR_NATION_BCU);
    ASSERT_EQ(window.GetWarCount(), 1);
    EXPECT_EQ(window.GetEntry(0).Nation, WAR_NATION_ANI) << "the second war moves to the top";
    EXPECT_EQ(window.GetEntry(1).Nation, 0);
    // These indexes go by nation, not by place in the list: the remaining war now sits in entry 0,
    // yet it is nation 1 that is active.
    EXPECT_EQ(window.IsWarActive(0), 0);
    EXPECT_EQ(window.IsWarActive(1), 1);
    EXPECT_EQ(window.IsListShown(0), 0);
    window.EndWar(WAR_NATION_ANI);
    EXPECT_EQ(window.GetWarCount(), 0);
    // The mark goes with the last war; ending the first of the two left it alone.
    EXPECT_EQ(host.markShown, (std::vector<int>{1, 0}));

    // A start at 17:00 ended at 19:00, an hour before the server's present time.
    window.StartWar(WAR_NATION_ANI, TodayAt(17, 0, 0), 1, 1);
    EXPECT_EQ(window.GetWarCount(), 0) << "a war that ended before now adds no entry";
    EXPECT_EQ(window.IsWarActive(1), 1) << "but its nation counts as at war";
    EXPECT_EQ(window.IsListShown(1), 1);
}

TEST_F(WarInfoWindowTest, StartsWaitForTheServersClockAndTheCountdownEndsWars)
{
    // Without a server time the remaining time cannot be worked out, so starts are held back. The
    // queue has room for two.
    g_ServerDateTime = CDateTime();
    window.StartWar(WAR_NATION_BCU, TodayAt(19, 59, 0), 1, 1);
    window.StartWar(WAR_NATION_ANI, TodayAt(18, 3, 0), 2, 2);
    window.StartWar(WAR_NATION_ANI, TodayAt(19, 0, 0), 3, 3); // a third is dropped
    EXPECT_EQ(window.GetWarCount(), 0);
    SetServerNow(TodayAt(20, 0, 0));
    Frame(0.1f);
    ASSERT_EQ(window.GetWarCount(), 2) << "the queued starts are added on the next tick";
    EXPECT_EQ(window.GetEntry(1).Summon, 2);
    // The tick that adds a queued war does not count it down as well: the full 180 s from 18:03
    // are left, not 179.9.
    EXPECT_FLOAT_EQ(window.GetEntry(1).fRemaining, 180.0f);

    Frame(1.5f);
    EXPECT_FLOAT_EQ(window.GetEntry(1).fRemaining, 178.5f);
    EXPECT_EQ(window.GetEntry(1).TimeLine, "剩余时间   未满5分钟");
    // Only 178.5 s were left, so this frame passes zero and the entry is removed within the same
    // tick.
    Frame(179.0f);
    EXPECT_EQ(window.GetWarCount(), 1) << "a war whose time ran out ends";
    EXPECT_EQ(window.GetEntry(0).Nation, WAR_NATION_BCU);
    // This war had 7140 s at 20:00. The two frames took 180.5 s, leaving 6959.5 s, that is 1:55
    // and some seconds, and the seconds are dropped.
    EXPECT_EQ(window.GetEntry(0).TimeLine, "剩余时间   01:55");
}

TEST_F(WarInfoWindowTest, IconRowsRevealOneIconEveryQuarterSecondAndTakeRecords)
{
    ASSERT_EQ(window.GetIconCount(0), 9u);
    ASSERT_EQ(window.GetIconCount(1), 9u);
    window.StartWar(WAR_NATION_BCU, TodayAt(19, 0, 0), 1, 1);
    // Each frame of 0.26 s is just over the quarter second, so it reveals one icon. Row 0 belongs
    // to the nation at war; row 1 has no war and stays hidden.
    for (int i = 0; i < 3; ++i) Frame(0.26f);
    EXPECT_EQ(window.GetRevealedIcons(0), 3u);
    EXPECT_EQ(window.GetRevealedIcons(1), 0u);
    for (int i = 0; i < 20; ++i) Frame(0.26f);
    EXPECT_EQ(window.GetRevealedIcons(0), 9u) << "never more than the row holds";

    orv::ByteWriter record;
    // The record is an icon number in two bytes, two bytes of padding, three 32-bit numbers and
    // two dates. The second of the three becomes the icon's health.
    record.write(uint16_t{3004}).pad(2).write(int32_t{1500}).write(int32_t{4}).write(int32_t{3});
    record.write(TodayAt(20, 0, 0)).write(TodayAt(20, 10, 0));
    window.OnMsWarInfo(record.release());
    const CStatusGaugeWindow* icon = window.FindIcon(0, 3004);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->GetHealth(), 4.0f);

    orv::ByteWriter other;
    // The icon is the same, but the kind is 3000 instead of 1500, so the 9 must not replace the
    // health of 4. The last 16 bytes take the room of the two dates.
    other.write(uint16_t{3004}).pad(2).write(int32_t{3000}).write(int32_t{9}).write(int32_t{0}).pad(16);
    window.OnMsWarInfo(other.release());
    EXPECT_FLOAT_EQ(icon->GetHealth(), 4.0f) << "kinds outside the two ranges are ignored";

    orv::ByteWriter teleport;
    teleport.write(uint32_t{3014}).write(TodayAt(20, 0, 0)).write(TodayAt(20, 5, 0));
    EXPECT_EQ(window.OnTeleportClickOK(teleport.release()), 1);
    orv::ByteWriter unknown;
    // This body has the full length and fails just because no icon has the number 1234, unlike the
    // next one, which is too short.
    unknown.write(uint32_t{1234}).pad(16);
    EXPECT_EQ(window.OnTeleportClickOK(unknown.release()), 0);
    EXPECT_EQ(window.OnTeleportClickOK(std::vector<uint8_t>(10)), 0) << "a cut body is refused";
}

TEST_F(WarInfoWindowTest, OnlyALeaderSetsTheDisplayOptionsOncePerMinute)
{
    host.own.Race = 0;
    window.OpenOptions();
    EXPECT_EQ(window.IsOptionsOpen(), 0);
    host.own.Race = 0x10;
    window.OpenOptions();
    ASSERT_EQ(window.IsOptionsOpen(), 1);
    const POINT panel = window.GetOptionsPosition();
    EXPECT_EQ(panel.x, (1024 - 234) / 2);

    struct PRESS
    {
        int x, y;
        uint16_t toggled;
    } presses[] = {{30, 50, 0x002}, {30, 120, 0x020}, {30, 160, 0x040}, {30, 180, 0x080}, {60, 200, 0x100},
                   {30, 130, 0},     {20, 50, 0}};
    // The expected word is kept by flipping the same bits as the presses. After the five hits it
    // is 0x1E2, and the last two presses, which miss the boxes, must leave it there.
    uint16_t expected = 0;
    for (const PRESS& press : presses)
    {
        // A click is sent as press and release together, and the word is compared after both.
        window.OnMessage(WM_LBUTTONDOWN, 0, war_test::WarAt(panel.x + press.x, panel.y + press.y));
        window.OnMessage(WM_LBUTTONUP, 0, war_test::WarAt(panel.x + press.x, panel.y + press.y));
        expected ^= press.toggled;
        EXPECT_EQ(window.GetEditedOptions(), expected) << press.x << "," << press.y;
    }

    // Closing without confirming discards the edited 0x1E2, so reopening shows the word in force,
    // still 0.
    window.CloseOptions();
    window.OpenOptions();
    EXPECT_EQ(window.GetEditedOptions(), 0) << "an edit starts from the current word";

}

TEST_F(WarInfoWindowTest, ConfirmationsSetTheWordAndStartTheCooldown)
{
    window.OnDisplayOptionOK(0x006);
    EXPECT_EQ(window.GetDisplayOptions(), 0x006);
    EXPECT_TRUE(host.lines.empty()) << "the first confirmation after login says nothing";
    // The word is also handed on to the icons, read here from one in row 1.
    EXPECT_EQ(window.FindIcon(1, 3014)->GetFlags(), 0x006);
    window.OnDisplayOptionOK(0x006);
    EXPECT_TRUE(host.lines.empty()) << "an unchanged word says nothing";
    // The third confirmation is the first to bring a changed word after the login one, so it alone
    // prints the line about the one-minute wait.
    window.OnDisplayOptionOK(0x010);
    EXPECT_EQ(host.lines, std::vector<std::string>{"\\y选项已更改。一分钟之内无法再次更改信息选项。"});
}
