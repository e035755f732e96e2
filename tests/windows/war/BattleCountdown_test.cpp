// The battle countdowns: announced once per whole second, reported back when they run out.
#include "windows/war/BattleCountdown.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

using war_test::SENT;

namespace
{
void Frame(CBattleCountdown& countdown)
{
    countdown.Tick();
    countdown.Render();
}
} // namespace

TEST(BattleCountdownRun, AnnouncesEachSecondAndReportsTheEndToItsServer)
{
    war_test::CRecordingWarHost host;
    CBattleCountdown countdown;
    orv::ByteWriter start;
    start.write(int32_t{2}).write(uint8_t{2});
    countdown.Start(start.release());
    countdown.Start(1, 0.0f, 0x0000FF);
    host.frame = 0.5f;
    Frame(countdown);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"军团战斗 计算 : 1"})) << "2 itself is never announced";
    EXPECT_EQ(host.colours, std::vector<uint32_t>{0x0000FF});
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_COUNTDOWN_DONE, {1}, false, true}}))
        << "a start of 0 ends on the next tick";
    for (int i = 0; i < 3; ++i) Frame(countdown);
    EXPECT_EQ(host.lines.back(), "军团战斗 计算 : 0");
    EXPECT_TRUE(countdown.GetCountdowns().size() == 1);
    Frame(countdown);
    // Written checked: in the arena the guild battle's end goes to the arena's IM server, or nowhere.
    EXPECT_EQ(host.sent.back(), (SENT{T_IC_COUNTDOWN_DONE, {2}, true, true}));
    EXPECT_TRUE(countdown.GetCountdowns().empty());

    // 10.5 seconds first announce 9 after about half a second; another kind has no name and no report.
    host.lines.clear();
    host.sent.clear();
    countdown.Start(7, 10.5f, 0x0000FF);
    host.frame = 0.25f;
    Frame(countdown);
    EXPECT_TRUE(host.lines.empty());
    Frame(countdown);
    EXPECT_TRUE(host.lines.empty());
    Frame(countdown);
    EXPECT_EQ(host.lines, (std::vector<std::string>{" 计算 : 9"}));
    for (int i = 0; i < 60; ++i) Frame(countdown);
    EXPECT_TRUE(countdown.GetCountdowns().empty());
    EXPECT_TRUE(host.sent.empty());

    // A body too short for the kind starts nothing.
    countdown.Start(std::vector<uint8_t>{1, 0, 0, 0});
    EXPECT_TRUE(countdown.GetCountdowns().empty());
}
