// The loudspeaker banner's queues and states: fading in, scrolling, holding a player's message,
// system messages first, and the speaker option, stepped with fixed frame times.
#include "windows/social/LoudspeakerTicker.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class SpeakerTickerTest : public ::testing::Test
{
protected:
    void SetUp() override { ticker.InitDeviceObjects(); }
    void TearDown() override { ticker.DeleteDeviceObjects(); }
    // Steps of 10 ms, drawing after each as the game main does.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
        {
            ticker.Advance(0.01f);
            ticker.Render();
        }
    }

    int speakerOn = 1;
    CSpeakerTickerWindow ticker{[this] { return speakerOn; }};
};

TEST_F(SpeakerTickerTest, APlayerMessageFadesInScrollsInAndHolds)
{
    ticker.AddMessage("hi", 0, 0);
    EXPECT_EQ(ticker.GetState(), 1);
    Run(0.5f);
    EXPECT_EQ(ticker.GetBannerColour() >> 24, 127u) << "half way through the fade";
    Run(0.6f);
    EXPECT_EQ(ticker.GetState(), 2);
    EXPECT_EQ(ticker.GetBannerColour(), 0xFFFFFFFFu);
    // 5 pixels a step from 455 to the lane's start, then 3 s still.
    int steps = 0;
    for (int last = ticker.GetScrollOffset(); ticker.GetScrollOffset() > 0 && steps < 200; Run(0.01f))
        if (ticker.GetScrollOffset() != last)
        {
            EXPECT_EQ(last - ticker.GetScrollOffset(), 5);
            last = ticker.GetScrollOffset();
            ++steps;
        }
    EXPECT_EQ(ticker.GetScrollOffset(), 0);
    EXPECT_GT(ticker.GetHoldTimer(), 0.0f);
    Run(1.0f);
    EXPECT_EQ(ticker.GetScrollOffset(), 0) << "still held";
}

TEST_F(SpeakerTickerTest, SystemMessagesGoFirstButDoNotInterruptAndDoNotStop)
{
    ticker.AddMessage("player one", 0, 0);
    ticker.AddMessage("player two", 0, 0);
    ticker.AddMessage("[公告事项]system", 1, 1);
    EXPECT_STREQ(ticker.GetText(), "player one");
    EXPECT_EQ(ticker.GetPlayerQueueSize(), 1u);
    EXPECT_EQ(ticker.GetSystemQueueSize(), 1u);
    // The first message scrolls through, holds and leaves; the system message comes next.
    Run(1.1f + 4.6f + 3.0f);
    for (int i = 0; i < 2000 && std::string(ticker.GetText()) == "player one"; ++i) Run(0.01f);
    EXPECT_STREQ(ticker.GetText(), "[公告事项]system");
    EXPECT_TRUE(ticker.IsSystemMessage());
    Run(4.6f);
    EXPECT_LT(ticker.GetHoldTimer(), 0.0f) << "a system message does not stop";
    EXPECT_NE(ticker.GetIconFrame(), -1);
}

TEST_F(SpeakerTickerTest, TheSpeakerOptionDropsPlayersButNotTheSystem)
{
    ticker.AddMessage("first", 0, 0);
    ticker.AddMessage("queued", 0, 0);
    ticker.ClearPlayerQueue();
    EXPECT_EQ(ticker.GetPlayerQueueSize(), 0u);
    EXPECT_STREQ(ticker.GetText(), "first") << "the message on the banner stays";
    speakerOn = 0;
    ticker.AddMessage("dropped", 0, 0);
    ticker.AddMessage("war report", 1, 0);
    EXPECT_EQ(ticker.GetPlayerQueueSize(), 0u);
    EXPECT_EQ(ticker.GetSystemQueueSize(), 1u);
}

TEST_F(SpeakerTickerTest, AMessageDuringTheFadeOutReplacesItAtOnce)
{
    ticker.AddMessage("only", 0, 0);
    for (int i = 0; i < 3000 && ticker.GetState() != 0; ++i) Run(0.01f);
    ASSERT_EQ(ticker.GetState(), 0) << "fading out";
    Run(0.3f);
    ticker.AddMessage("next", 0, 0);
    Run(0.01f);
    EXPECT_EQ(ticker.GetState(), 1);
    EXPECT_STREQ(ticker.GetText(), "next");
    // Left alone, the banner fades out and goes idle.
    for (int i = 0; i < 5000 && ticker.IsActive(); ++i) Run(0.01f);
    EXPECT_EQ(ticker.GetState(), -1);
}
} // namespace
