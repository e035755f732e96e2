// The start-up line of a local run: run.sh's start and the moment it started the client read from
// its variables, and the wait split into run.sh's share, the client's start up to its window, and
// its first frames.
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

// run.sh's share ends where run.sh started the client, as its own line says, not where the client
// came to run its first line of code a moment later.
TEST(StartupTiming, TheFirstFrameShowingTheSelectScreenSaysOnceWhereTheTimeWent)
{
    CStartupTiming timing;
    timing.Start("1000.000000", "1000.200000", ClockAt(1000.25));
    timing.WindowOpened(ClockAt(1000.55));
    EXPECT_EQ(timing.FramePresented(false, ClockAt(1000.70)), std::nullopt) << "not the select screen yet";
    EXPECT_EQ(timing.FramePresented(true, ClockAt(1000.95)),
              std::optional<std::string>("orvclient: select screen drawn 0.95 s after run.sh began: run.sh 0.20 s, "
                                         "the client's window 0.35 s, its first frames 0.40 s"));
    EXPECT_EQ(timing.FramePresented(true, ClockAt(1001.10)), std::nullopt) << "once";
}

TEST(StartupTiming, NoLineWithoutBothMomentsInOrderBeforeTheClients)
{
    const struct
    {
        const char* began;
        const char* launched;
    } cases[] = {{nullptr, "1000.1"}, {"", "1000.1"},  {"abc", "1000.1"},  {"1000.5x", "1000.1"}, {"-3", "1000.1"},
                 {"inf", "1000.1"},   {"nan", "1000.1"}, {"1e400", "1000.1"}, {"1000.0", nullptr},  {"1000.0", "x"},
                 {"1000.20", "1000.1"}, {"1000.0", "1000.30"}};
    for (const auto& c : cases)
    {
        CStartupTiming timing;
        timing.Start(c.began, c.launched, ClockAt(1000.25));
        EXPECT_EQ(timing.FramePresented(true, ClockAt(1000.95)), std::nullopt)
            << (c.began ? c.began : "(none)") << " / " << (c.launched ? c.launched : "(none)");
    }
}
