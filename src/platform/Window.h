#pragma once
// The one main window of the client: an SDL window whose events become the messages of the
// queue (platform/Messages.h), handed to the window procedure by DispatchMessage.

#include "platform/Types.h"
#include "platform/Messages.h"

#include <functional>

struct SDL_Window;

namespace orv
{
struct MainWindowDesc
{
    const char* title = ""; // GBK
    int width = 800;        // the window's outer size in pixels, the frame included; the client
    int height = 600;       // area is that less the frame the window manager draws
    bool fullScreen = false; // as SetWindowFullScreen
    bool openGl = true;      // a window the GL device can draw into
    WNDPROC wndProc = nullptr;
};

// Creates the window (initialising SDL video when needed) and sends WM_CREATE to its procedure.
// Null when SDL has no usable video driver, with the reason in MainWindowError. SDL's offscreen
// and dummy drivers count only when SDL_VIDEODRIVER asks for them: SDL falls back to them when no
// display answers, and a client without a window would run unseen.
HWND CreateMainWindow(const MainWindowDesc& desc);
// Why the last CreateMainWindow failed, as a line for the player; empty after a success.
const char* MainWindowError();
HWND GetMainWindow();
// For the device backend, which creates its GL context on this window; null for a dead handle.
SDL_Window* GetSdlWindow(HWND hWnd);
// Full screen switches the display to its mode of width x height; where it has none (or that is
// its desktop), the window covers the desktop and shows the device's picture scaled, while the
// client area, the pointer and the messages keep to width x height. Windowed: a window of
// width x height with its frame, as CreateMainWindow makes it.
bool SetWindowFullScreen(HWND hWnd, bool fullScreen, int width, int height);
// Puts the window's client area at this screen point, where GetWindowRect reads it.
bool MoveWindowTo(HWND hWnd, int x, int y);

// The widths of the frame the window manager draws round the client area (left, top, right,
// bottom), as SDL reports them. Tests stand in for a window manager with a hook, as SDL's
// offscreen driver draws no frame; an empty hook asks SDL again.
using WindowFrameHook = std::function<RECT()>;
void SetWindowFrameHook(WindowFrameHook hook);
} // namespace orv

// Sends WM_DESTROY, then closes the SDL window; the handle stays safe to test with IsWindow.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// The client area: (0, 0, width, height).
BOOL GetClientRect(HWND hWnd, RECT* rect);
// The client area in screen coordinates.
BOOL GetWindowRect(HWND hWnd, RECT* rect);
