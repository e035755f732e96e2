#pragma once
// The pointer: position in screen coordinates, conversion to and from the client area,
// confinement to a rectangle and the show counter.

#include "platform/Types.h"

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND hWnd, POINT* point);
BOOL ClientToScreen(HWND hWnd, POINT* point);
// Confines the pointer to a screen rectangle within the main window; null releases it.
BOOL ClipCursor(const RECT* rect);
// The rectangle last set, or no rectangle (FALSE) while the pointer is free.
BOOL GetClipCursor(RECT* rect);
// Returns the new display counter; the pointer shows while it is 0 or more.
int ShowCursor(BOOL show);
