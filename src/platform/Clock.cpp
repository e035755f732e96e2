#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::atomic<int64_t> g_advancedNs{0};

int64_t NowNs()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() + g_advancedNs.load();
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
} // namespace orv
