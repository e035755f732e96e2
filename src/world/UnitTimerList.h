#pragma once
// The timers the field server starts on the player: counted down here and reported back with
// T_FC_TIMER_TIMEOUT when they expire, the server's own record returned as it came but for the
// repeat count.

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TIMER_EVENT
{
    uint8_t Reserved0[4];
    int32_t TimerId; // the key of every timer operation
    uint8_t Reserved8[16];
    int64_t IntervalMs;
    uint8_t Reserved32[20];
    int32_t bRepeating;
    int32_t RepeatsLeft;
    uint8_t Reserved60[4];
};
#pragma pack(pop)
static_assert(sizeof(TIMER_EVENT) == 64);
static_assert(offsetof(TIMER_EVENT, TimerId) == 4 && offsetof(TIMER_EVENT, IntervalMs) == 24);
static_assert(offsetof(TIMER_EVENT, bRepeating) == 52 && offsetof(TIMER_EVENT, RepeatsLeft) == 56);

struct TIMER_ENTRY
{
    TIMER_EVENT Event;
    float fExpiry; // on the list's clock
    int32_t bPaused;
};

class CUnitTimerList
{
public:
    CUnitTimerList() { m_Entries.reserve(40); }
    virtual ~CUnitTimerList() = default;

    // Sends the expired timers' events; the clock runs on with every call.
    virtual void Tick(float elapsed);

    // The bodies of T_FC_TIMER_START_TIMER and T_FC_TIMER_UPDATE_TIMER.
    void StartTimer(const TIMER_EVENT& event);
    void UpdateTimer(const TIMER_EVENT& event);
    void StopTimer(int32_t id);
    void PauseTimer(int32_t id);
    void ContinueTimer(int32_t id);

    std::vector<TIMER_ENTRY> m_Entries;
    float m_fClock = 0.0f; // seconds

private:
    TIMER_ENTRY MakeEntry(const TIMER_EVENT& event) const;
};
