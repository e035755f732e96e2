/*
 * Keeps the message queue, the timers and the pending quit, and hands them out one message at a
 * time. PeekMessage runs the hooks and the SDL pump, then TakeMessage picks a message; GetMessage
 * repeats that with short sleeps until one is found, and DispatchMessage passes it to a timer
 * callback or window procedure. Posting bumps g_postCount under g_queueMutex and signals g_posted
 * to end the sleep.
 */
#include "platform/Messages.h"
#include "platform/Clock.h"
#include "platform/PlatformInternal.h"
#include "platform/PumpHooks.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace
{
// Identified by hwnd and id together. due is a tick count; a 200 ms timer due at 1000 but taken at
// 1650 fires once and is next due at 1850.
struct Timer
{
    HWND hwnd;
    UINT_PTR id;
    DWORD elapse;
    DWORD due;
    TIMERPROC proc;
};

// Guards the queue, timers, quit state and post count below. It is not recursive, so hooks, the
// SDL pump and window procedures are called without it.
std::mutex g_queueMutex;
std::condition_variable g_posted;
std::deque<MSG> g_queue;
std::vector<Timer> g_timers;
bool g_quitPending = false;
uint64_t g_postCount = 0; // lets a waiting GetMessage see that something arrived
int g_quitCode = 0;

bool IsDue(DWORD now, DWORD due)
{
    // The signed difference survives the tick counter's wrap: now 5 and due 0xFFFFFFF0 give 21,
    // which is due. It holds while the two lie less than 2^31 ms apart.
    return static_cast<int32_t>(now - due) >= 0;
}

bool Matches(const MSG& msg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    if (hWnd && msg.hwnd != hWnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

MSG MakeMsg(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{hWnd, message, wParam, lParam, GetTickCount(), {}};
}

// Takes the next message under the lock: posted messages in order, then the quit message, then a
// due timer.
bool TakeMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(g_queueMutex);
    auto found = std::find_if(g_queue.begin(), g_queue.end(),
                              [&](const MSG& m) { return Matches(m, hWnd, filterMin, filterMax); });
    if (found != g_queue.end())
    {
        *msg = *found;
        if (remove) g_queue.erase(found);
        return true;
    }
    // Tested with a null window, so a window filter cannot hide the quit message; a message range
    // that excludes WM_QUIT leaves it pending.
    if (g_quitPending && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {}}, nullptr, filterMin, filterMax))
    {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, GetTickCount(), {}};
        if (remove) g_quitPending = false;
        return true;
    }
    DWORD now = GetTickCount();
    for (Timer& timer : g_timers)
    {
        // Timer messages are made up here rather than queued, so a killed timer leaves none
        // waiting. The callback travels in lParam for DispatchMessage.
        MSG candidate{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now, {}};
        if (!IsDue(now, timer.due) || !Matches(candidate, hWnd, filterMin, filterMax)) continue;
        *msg = candidate;
        // Periods that passed unseen collapse into this one message.
        if (remove) timer.due = now + timer.elapse;
        return true;
    }
    return false;
}

// How long GetMessage may sleep before a timer falls due.
std::chrono::milliseconds TimeToNextTimer()
{
    std::lock_guard lock(g_queueMutex);
    DWORD now = GetTickCount();
    // The cap of 10 ms keeps SDL input flowing, and the floor of 1 covers overdue timers: one due
    // in 4 ms gives 4, one 3 ms late gives 1.
    int32_t wait = 10;
    for (const Timer& timer : g_timers)
        wait = std::min(wait, std::max<int32_t>(1, static_cast<int32_t>(timer.due - now)));
    return std::chrono::milliseconds(wait);
}
} // namespace

namespace orv::internal
{
void KillWindowTimers(HWND hWnd)
{
    std::lock_guard lock(g_queueMutex);
    std::erase_if(g_timers, [&](const Timer& timer) { return timer.hwnd == hWnd; });
}

// Later calls land ahead of earlier ones, so two messages posted this way come out in reverse.
void PostMessageFirst(const MSG& msg)
{
    {
        std::lock_guard lock(g_queueMutex);
        g_queue.push_front(msg);
        ++g_postCount;
    }
    g_posted.notify_all();
}
} // namespace orv::internal

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !IsWindow(hWnd)) return FALSE;
    MSG msg = MakeMsg(hWnd, message, wParam, lParam);
    {
        std::lock_guard lock(g_queueMutex);
        g_queue.push_back(msg);
        ++g_postCount;
    }
    g_posted.notify_all();
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd)) return 0;
    MSG msg{hWnd, message, wParam, lParam, 0, {}};
    return DispatchMessage(&msg);
}

BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg) return FALSE;
    orv::RunPumpHooks();
    // Runs before the queue is searched, so input that has just arrived can be returned by this
    // same call.
    orv::internal::PumpSdlEvents();
    return TakeMessage(msg, hWnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    if (!msg) return FALSE;
    // SDL has no wake-up for us, so the wait is short and the pump runs again after it.
    for (;;)
    {
        uint64_t seen;
        {
            std::lock_guard lock(g_queueMutex);
            // Taken before the peek: a message posted between the peek and the wait changes the
            // count, and the wait ends at once.
            seen = g_postCount;
        }
        if (PeekMessage(msg, hWnd, filterMin, filterMax, PM_REMOVE)) break;
        auto wait = TimeToNextTimer();
        std::unique_lock lock(g_queueMutex);
        g_posted.wait_for(lock, wait, [&] { return g_postCount != seen; });
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) return 0;
    // Comes before the window check so that timers without a window still reach their callback. A
    // nonzero lParam in WM_TIMER is called as a function, so senders must put nothing else there.
    if (msg->message == WM_TIMER && msg->lParam != 0)
    {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!IsWindow(msg->hwnd)) return 0;
    WNDPROC proc = orv::internal::WindowProcedure(msg->hwnd);
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                : DefWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard lock(g_queueMutex);
        // A flag rather than a queue entry: repeated calls before it is taken yield one WM_QUIT
        // with the last exit code.
        g_quitPending = true;
        g_quitCode = exitCode;
        ++g_postCount;
    }
    g_posted.notify_all();
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc)
{
    DWORD elapse = std::max<UINT>(elapseMs, USER_TIMER_MINIMUM);
    std::lock_guard lock(g_queueMutex);
    DWORD due = GetTickCount() + elapse;
    for (Timer& timer : g_timers)
    {
        // Setting an existing timer again replaces its period and callback and restarts the wait.
        // The id comes back as given; none is generated.
        if (timer.hwnd == hWnd && timer.id == id)
        {
            timer = Timer{hWnd, id, elapse, due, timerProc};
            return id;
        }
    }
    g_timers.push_back(Timer{hWnd, id, elapse, due, timerProc});
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    std::lock_guard lock(g_queueMutex);
    auto found = std::find_if(g_timers.begin(), g_timers.end(),
                              [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == id; });
    if (found == g_timers.end()) return FALSE;
    g_timers.erase(found);
    return TRUE;
}
