#pragma once
// Timers post WM_TIMER (wParam the id, lParam the timer procedure or 0) to their window when due.
// Like the system's, they are low priority: a due timer is reported only when no other message
// waits, and at most once however many periods have passed.

#include "platform/Messages.h"

constexpr UINT USER_TIMER_MINIMUM = 10;

// Setting an id again for the same window restarts it with the new period. Returns the id.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
