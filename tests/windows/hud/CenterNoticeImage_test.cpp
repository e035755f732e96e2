// The centre notice pictures: which notice may replace a running one, the full period each takes,
// and the give-up action that sends nothing without a quest in progress.
#include "windows/hud/CenterNoticeImage.h"

#include "support/WindowScreenApp.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace
{
class CenterNoticeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        app.UpdateFrameTime();
    }
    void TearDown() override { orv::FreezeClock(false); }
    void Show(int index, int action = 0) { notice.Show(index, action, nullptr, 0, 0, 1, 8.0f, 2.0f); }
    // Seconds of 100 ms frames.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
        {
            app.StepFrame(100);
            notice.Tick();
        }
    }

    CWindowScreenApp app{nullptr, 1024, 768};
    CCenterNoticeImage notice;
};

TEST_F(CenterNoticeTest, OnlyTheQuestNoticesReplaceARunningOne)
{
    struct CASE
    {
        int running, next, shown;
    };
    const CASE cases[] = {{3, 0, 0}, {0, 2, 0}, {2, 1, 1}, {1, 3, 1}, {-1, 4, -1}, {-1, -1, -1}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.running << " then " << c.next);
        Run(9.0f); // whatever ran has ended
        if (c.running >= 0) Show(c.running);
        Show(c.next);
        EXPECT_EQ(notice.GetShownIndex(), c.shown);
    }
}

TEST_F(CenterNoticeTest, ANoticeRunsItsPeriodAndAReplacementKeepsTheTime)
{
    Show(3);
    Run(5.0f);
    Show(0, 1);
    EXPECT_EQ(notice.GetShownIndex(), 0);
    Run(3.0f);
    EXPECT_EQ(notice.GetShownIndex(), 0) << "8.0 s have passed, not more";
    Run(0.2f);
    EXPECT_EQ(notice.GetShownIndex(), -1) << "ended when notice 3 would have";
    Show(1, 1); // the give-up action without a quest in progress sends nothing and ends quietly
    Run(7.9f);
    EXPECT_EQ(notice.GetShownIndex(), 1);
    Run(0.3f);
    EXPECT_EQ(notice.GetShownIndex(), -1);
    const POINT centre = notice.GetPosition();
    EXPECT_EQ(centre.x, 512) << "no picture: the centre itself";
    EXPECT_EQ(centre.y, 256);
}
} // namespace
