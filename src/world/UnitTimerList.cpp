/*
 * Keeps each timer as an absolute expiry on a clock that Tick advances, so starting one is just
 * adding its interval to the current clock. Tick sends a timeout for each running entry whose
 * expiry has passed, then keeps or removes it by its repeat count. The other methods find entries
 * by timer id, and an unknown id changes nothing.
 */
#include "world/UnitTimerList.h"

#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"

#include <algorithm>

TIMER_ENTRY CUnitTimerList::MakeEntry(const TIMER_EVENT& event) const
{
    // Milliseconds become seconds: with the clock at 10.0, an interval of 1500 expires at 11.5.
    return {event, m_fClock + static_cast<float>(event.IntervalMs) * 0.001f, 0};
}

void CUnitTimerList::StartTimer(const TIMER_EVENT& event)
{
    m_Entries.push_back(MakeEntry(event));
}

void CUnitTimerList::UpdateTimer(const TIMER_EVENT& event)
{
    auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [&](const TIMER_ENTRY& e) { return e.Event.TimerId == event.TimerId; });
    if (found == m_Entries.end()) return;
    // The replacement starts a full interval from now, unpaused, even if the old entry was paused.
    m_Entries.erase(found);
    m_Entries.push_back(MakeEntry(event));
}

void CUnitTimerList::StopTimer(int32_t id)
{
    auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [&](const TIMER_ENTRY& e) { return e.Event.TimerId == id; });
    if (found != m_Entries.end()) m_Entries.erase(found);
}

void CUnitTimerList::PauseTimer(int32_t id)
{
    // Pausing leaves the expiry alone, so a timer that runs out while paused fires on the first
    // Tick after ContinueTimer.
    for (TIMER_ENTRY& e : m_Entries)
        if (e.Event.TimerId == id) e.bPaused = 1;
}

void CUnitTimerList::ContinueTimer(int32_t id)
{
    for (TIMER_ENTRY& e : m_Entries)
        if (e.Event.TimerId == id) e.bPaused = 0;
}

void CUnitTimerList::Tick(float elapsed)
{
    m_fClock += elapsed;
    for (size_t i = 0; i < m_Entries.size();)
    {
        TIMER_ENTRY& e = m_Entries[i];
        if (e.bPaused || !(e.fExpiry < m_fClock))
        {
            ++i;
            continue;
        }
        // One interval per frame: a timer that fell behind catches up over the next frames.
        e.fExpiry += static_cast<float>(e.Event.IntervalMs) * 0.001f;
        bool keep = false;
        if (e.Event.bRepeating)
        {
            // A count of 3 is sent as 2, 1 and 0, and the entry goes after the third timeout.
            --e.Event.RepeatsLeft;
            keep = e.Event.RepeatsLeft > 0;
        }
        FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TimerTimeout(&e.Event, sizeof(e.Event)));
        if (keep)
            ++i;
        else
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
