#pragma once
// The millisecond clocks, the high-resolution counter and Sleep. All read one monotonic clock,
// which tests may advance so that rules of many seconds run in milliseconds.

#include "platform/Types.h"

union LARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    } u;
    int64_t QuadPart;
};

// Milliseconds on a monotonic clock; wraps after 49.7 days like the system's.
DWORD GetTickCount();
DWORD timeGetTime();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD ms);

namespace orv
{
// Moves every clock above, and with them the timers, forward without waiting.
void AdvanceClock(int64_t ms);
// Stops the clocks from following real time, so that only AdvanceClock moves them: tests whose
// rules count time then hold however slowly the machine runs.
void FreezeClock(bool frozen);
} // namespace orv
