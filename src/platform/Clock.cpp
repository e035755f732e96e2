/*
 * Derives the tick counts and the performance counter from one nanosecond value: the steady clock,
 * or the moment it was frozen, plus an adjustable offset. Sleep stands apart and waits in real
 * time.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::atomic<int64_t> g_advancedNs{0};
// Negative means not frozen.
std::atomic<int64_t> g_frozenAtNs{-1};

int64_t SteadyNs()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

int64_t NowNs()
{
    const int64_t frozenAt = g_frozenAtNs.load();
    return (frozenAt >= 0 ? frozenAt : SteadyNs()) + g_advancedNs.load();
}
} // namespace

DWORD GetTickCount()
{
    return static_cast<DWORD>(static_cast<uint64_t>(NowNs() / 1000000));
}

DWORD timeGetTime()
{
    return GetTickCount();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count) return FALSE;
    count->QuadPart = NowNs();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}

void Sleep(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace orv
{
void AdvanceClock(int64_t ms)
{
    g_advancedNs += ms * 1000000;
}

void FreezeClock(bool frozen)
{
    if (frozen)
        g_frozenAtNs = SteadyNs();
    else
    {
        // Thawing keeps the clocks where they stood, so that they never run backwards.
        const int64_t frozenAt = g_frozenAtNs.exchange(-1);
        // The offset absorbs the frozen time: frozen at 100 s and thawed at 130 s, it drops by 30
        // s, so the clock goes on from 100 s.
        if (frozenAt >= 0) g_advancedNs -= SteadyNs() - frozenAt;
    }
}
} // namespace orv
