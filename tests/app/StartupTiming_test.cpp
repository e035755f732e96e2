// The start-up line of a local run: run.sh's start time read from its variable, and the wait split
// into run.sh's share, the client's start up to its window, and its first frames.
#include "app/StartupTiming.h"

#include <gtest/gtest.h>

namespace
{
using Clock = CStartupTiming::Clock;

Clock::time_point ClockAt(double seconds)
{
    return Clock::time_point{std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))};
}
} // namespace

TEST(StartupTiming, TheFirstFrameShowingTheSelectScreenSaysOnceWhereTheTimeWent)
{
    CStartupTiming timing;
    timing.Start("1000.000000", ClockAt(1000.25));
    timing.WindowOpened(ClockAt(1000.55));
    EXPECT_EQ(timing.FramePresented(false, ClockAt(1000.70)), std::nullopt) << "not the select screen yet";
    EXPECT_EQ(timing.FramePresented(true, ClockAt(1000.95)),
              std::optional<std::string>("orvclient: select screen drawn 0.95 s after run.sh began: run.sh 0.25 s, "
                                         "the client's window 0.30 s, its first frames 0.40 s"));
    EXPECT_EQ(timing.FramePresented(true, ClockAt(1001.10)), std::nullopt) << "once";
}

TEST(StartupTiming, NoLineWithoutARunStartBeforeTheClients)
{
    const char* const values[] = {nullptr, "", "abc", "1000.5x", "-3", "inf", "nan", "1e400", "1000.30"};
    for (const char* value : values)
    {
        CStartupTiming timing;
        timing.Start(value, ClockAt(1000.25));
        EXPECT_EQ(timing.FramePresented(true, ClockAt(1000.95)), std::nullopt) << (value ? value : "(none)");
    }
}
