/*
 * Checks the order, filtering and waiting of the message queue, then the clocks its timers run on.
 * Messages are posted to no window and read back with PeekMessage, GetMessage or TakeAllMessages.
 * AdvanceClock moves time forward without waiting, while the tests with Sleep or GetMessage also
 * spend real time. Timers, pump hooks and a frozen clock outlast a test, so each test that sets
 * one up undoes it itself.
 */
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/PumpHooks.h"
#include "platform/Timer.h"
#include "QueueHelpers.h"

#include <gtest/gtest.h>

#include <thread>

using orvtest::TakeAllMessages;

namespace
{
// Empties the queue on both sides of a test, since a leftover message would upset the counts and
// order checked by the next.
class MessageQueue : public testing::Test
{
protected:
    void SetUp() override { TakeAllMessages(); }
    void TearDown() override { TakeAllMessages(); }
};

int g_hookRuns = 0;
void CountingHook()
{
    ++g_hookRuns;
}
} // namespace

TEST_F(MessageQueue, PeekWithoutRemovalLeavesTheMessageAndFiltersByRange)
{
    ASSERT_TRUE(PostMessage(nullptr, WM_FIELD_SOCKET_NOTIFY, 4, 0));
    ASSERT_TRUE(PostMessage(nullptr, WM_IM_SOCKET_EVENT, 0, 0x10001));

    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_FIELD_SOCKET_NOTIFY);
    // The first message lies outside this range, so the second is taken past it and the first
    // stays queued.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_IM_SOCKET_EVENT, WM_ARENA_IM_SOCKET_NOTIFY, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_IM_SOCKET_EVENT);
    EXPECT_EQ(msg.lParam, 0x10001);

    auto rest = TakeAllMessages();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].message, WM_FIELD_SOCKET_NOTIFY);
    EXPECT_EQ(rest[0].wParam, 4u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PeekRunsThePumpHooksFirst)
{
    g_hookRuns = 0;
    orv::AddPumpHook(CountingHook);
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // Left in place, the hook would go on running in later tests.
    orv::RemovePumpHook(CountingHook);
    EXPECT_EQ(g_hookRuns, 1);
}

TEST_F(MessageQueue, QuitComesAfterWaitingMessagesWithItsCode)
{
    PostMessage(nullptr, WM_USER + 1, 0, 0);
    PostQuitMessage(7);
    MSG msg{};
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    // GetMessage returns false for WM_QUIT but still fills in the message, so the exit code can be
    // read from wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, GetMessageWakesForAMatchingPostFromAnotherThread)
{
    PostMessage(nullptr, WM_USER, 0, 0); // outside the filter: GetMessage keeps waiting
    std::thread worker(
        []
        {
            // The delay gives the main thread time to start waiting, so the post has to wake it.
            Sleep(20);
            PostMessage(nullptr, WM_FIELD_SOCKET_NOTIFY, 4, 0);
        });
    MSG msg{};
    EXPECT_TRUE(GetMessage(&msg, nullptr, WM_FIELD_SOCKET_EVENT, WM_ARENA_FIELD_SOCKET_NOTIFY));
    worker.join();
    EXPECT_EQ(msg.message, WM_FIELD_SOCKET_NOTIFY);
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageQueue, TimerPostsItsIdOnceHoweverManyPeriodsPassed)
{
    SetTimer(nullptr, TIMER_MOVE_FALLBACK, 200, nullptr);
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

    // Five periods of 200 ms pass at once, yet only one WM_TIMER may come out.
    orv::AdvanceClock(1000);
    PostMessage(nullptr, WM_USER, 0, 0);
    auto messages = TakeAllMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_USER) << "posted messages come before timers";
    EXPECT_EQ(messages[1].message, WM_TIMER);
    EXPECT_EQ(messages[1].wParam, TIMER_MOVE_FALLBACK);

    EXPECT_TRUE(KillTimer(nullptr, TIMER_MOVE_FALLBACK));
    // False because the timer is already gone.
    EXPECT_FALSE(KillTimer(nullptr, TIMER_MOVE_FALLBACK));
    orv::AdvanceClock(1000);
    EXPECT_TRUE(TakeAllMessages().empty());
}

TEST_F(MessageQueue, GetMessageWaitsForARealTimer)
{
    SetTimer(nullptr, TIMER_KEEP_ALIVE, 15, nullptr);
    DWORD start = GetTickCount();
    MSG msg{};
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    KillTimer(nullptr, TIMER_KEEP_ALIVE);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, TIMER_KEEP_ALIVE);
    // Ticks are whole milliseconds, so a wait of 15 can read as 14.
    EXPECT_GE(GetTickCount() - start, 14u);
}

TEST(Clock, CountersAdvanceTogether)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_GT(frequency.QuadPart, 0);
    QueryPerformanceCounter(&before);
    DWORD tick = timeGetTime();
    Sleep(5);
    orv::AdvanceClock(30000);
    QueryPerformanceCounter(&after);
    // The 5 ms slept plus the 30000 injected; the unsigned difference holds even if the tick count
    // wraps in between.
    EXPECT_GE(timeGetTime() - tick, 30005u);
    EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 30005);
}

TEST(Clock, FrozenClocksMoveOnlyByInjectedTimeAndThawWithoutGoingBack)
{
    orv::FreezeClock(true);
    const DWORD frozen = GetTickCount();
    Sleep(20);
    EXPECT_EQ(GetTickCount(), frozen);
    orv::AdvanceClock(500);
    EXPECT_EQ(GetTickCount(), frozen + 500);
    Sleep(300);
    orv::FreezeClock(false);
    const DWORD thawed = GetTickCount();
    EXPECT_GE(thawed, frozen + 500);
    // Making up the frozen time would give at least frozen + 800 (500 injected, 300 slept), so 700
    // tells the two apart and leaves slack for a slow run.
    EXPECT_LT(thawed, frozen + 700) << "the 300 ms spent frozen are not made up at once";
    Sleep(5);
    EXPECT_GT(GetTickCount(), thawed);
}
