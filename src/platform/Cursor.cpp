/*
 * Keeps the cursor calls in screen coordinates on top of SDL, which works within a window. The
 * window's position is added or subtracted to change between screen and client points, and
 * ClientToWindow converts client points to the window's pixels for SDL. The clip rectangle and the
 * show counter are held here, so they work without an SDL window too.
 */
#include "platform/Cursor.h"
#include "platform/PlatformInternal.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace
{
std::optional<RECT> g_clip;
int g_showCounter = 0;

POINT WindowOrigin(HWND hWnd)
{
    POINT origin{};
    orv::internal::WindowPosition(hWnd, &origin.x, &origin.y);
    return origin;
}
} // namespace

BOOL GetCursorPos(POINT* point)
{
    if (!point) return FALSE;
    *point = orv::internal::LastMouseClientPos();
    ClientToScreen(orv::GetMainWindow(), point);
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    HWND window = orv::GetMainWindow();
    POINT client{x, y};
    ScreenToClient(window, &client);
    // Stored at once, so GetCursorPos gives the new place without waiting for a mouse event.
    orv::internal::SetLastMouseClientPos(client);
    const POINT pixel = orv::internal::ClientToWindow(window, client.x, client.y);
    if (SDL_Window* sdl = orv::GetSdlWindow(window)) SDL_WarpMouseInWindow(sdl, pixel.x, pixel.y);
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* point)
{
    if (!IsWindow(hWnd) || !point) return FALSE;
    POINT origin = WindowOrigin(hWnd);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* point)
{
    if (!IsWindow(hWnd) || !point) return FALSE;
    POINT origin = WindowOrigin(hWnd);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    HWND window = orv::GetMainWindow();
    SDL_Window* sdl = orv::GetSdlWindow(window);
    if (!rect)
    {
        g_clip.reset();
        if (sdl) SDL_SetWindowMouseRect(sdl, nullptr);
        return TRUE;
    }
    // Kept whole, in screen coordinates, so GetClipCursor returns what was asked for and not the
    // part given to SDL.
    g_clip = *rect;
    if (!sdl) return TRUE;
    // SDL confines within the window only; the part of the rectangle over the client area counts.
    RECT client{};
    GetClientRect(window, &client);
    POINT origin = WindowOrigin(window);
    // Clamped to the client area: with the window at x 100, a left edge of 80 becomes -20 and then
    // 0.
    const POINT topLeft = orv::internal::ClientToWindow(window, std::max<int>(rect->left - origin.x, 0),
                                                        std::max<int>(rect->top - origin.y, 0));
    const POINT bottomRight =
        orv::internal::ClientToWindow(window, std::min<int>(rect->right - origin.x, client.right),
                                      std::min<int>(rect->bottom - origin.y, client.bottom));
    SDL_Rect confined{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    // A rectangle that misses the client area has no width or height left, and the null then lifts
    // the confinement.
    SDL_SetWindowMouseRect(sdl, confined.w > 0 && confined.h > 0 ? &confined : nullptr);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect || !g_clip) return FALSE;
    *rect = *g_clip;
    return TRUE;
}

int ShowCursor(BOOL show)
{
    // Calls add up: after two hides the counter is -2, and it takes two shows to reach 0, where
    // the cursor is visible again.
    g_showCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_showCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_showCounter;
}
