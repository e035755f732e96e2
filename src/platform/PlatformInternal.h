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
// Between the window's pixels and the client area the game sees; they differ only in a scaled
// full screen.
POINT WindowToClient(HWND hWnd, int x, int y);
POINT ClientToWindow(HWND hWnd, int x, int y);

// Input translation
void PumpSdlEvents();
void TranslateSdlEvent(const SDL_Event& event);
POINT LastMouseClientPos();
void SetLastMouseClientPos(POINT point);
} // namespace orv::internal
