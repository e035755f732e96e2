#pragma once
// Seams between the platform's own sources; never included outside src/platform.

#include "platform/Messages.h"

union SDL_Event;

namespace orv::internal
{
// Message queue
void PostMessageFirst(const MSG& msg);
void KillWindowTimers(HWND hWnd);

// Window
WNDPROC WindowProcedure(HWND hWnd);
void WindowPosition(HWND hWnd, int* x, int* y);

// Input translation
void PumpSdlEvents();
void TranslateSdlEvent(const SDL_Event& event);
POINT LastMouseClientPos();
void SetLastMouseClientPos(POINT point);
} // namespace orv::internal
