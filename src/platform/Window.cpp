#include "platform/Window.h"
#include "platform/Cursor.h"
#include "platform/DebugOut.h"
#include "platform/PlatformInternal.h"
#include "platform/TextCodec.h"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

struct PlatformWindow
{
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    bool alive = false;
    bool destroying = false;
};

namespace
{
// Windows are never freed before exit, so that a stale handle stays safe to test.
std::mutex g_mutex;
std::vector<std::unique_ptr<PlatformWindow>> g_windows;
HWND g_mainWindow = nullptr;

SDL_Window* LiveSdlWindow(HWND hWnd)
{
    return IsWindow(hWnd) ? hWnd->sdl : nullptr;
}

void ApplyDisplayMode(SDL_Window* window, int width, int height)
{
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest))
        SDL_SetWindowDisplayMode(window, &closest);
    else
        SDL_SetWindowDisplayMode(window, &wanted);
}
} // namespace

namespace orv
{
HWND CreateMainWindow(const MainWindowDesc& desc)
{
    // Closing the window reaches the game as WM_CLOSE; SDL's quit event stays for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DbgOut("SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    std::string title = GbkToUtf8(desc.title ? desc.title : "");
    Uint32 flags = SDL_WINDOW_SHOWN | (desc.fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width,
                         desc.height, flags | (desc.openGl ? SDL_WINDOW_OPENGL : 0));
    if (!sdl && desc.openGl)
    {
        DbgOut("SDL window with OpenGL: %s\n", SDL_GetError());
        sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width,
                               desc.height, flags);
    }
    if (!sdl)
    {
        DbgOut("SDL window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (desc.fullScreen) ApplyDisplayMode(sdl, desc.width, desc.height);

    HWND hWnd;
    {
        std::lock_guard lock(g_mutex);
        g_windows.push_back(std::make_unique<PlatformWindow>());
        hWnd = g_windows.back().get();
        hWnd->sdl = sdl;
        hWnd->proc = desc.wndProc;
        hWnd->alive = true;
        g_mainWindow = hWnd;
    }
    SendMessage(hWnd, WM_CREATE, 0, 0);
    return hWnd;
}

HWND GetMainWindow()
{
    std::lock_guard lock(g_mutex);
    return g_mainWindow;
}

SDL_Window* GetSdlWindow(HWND hWnd)
{
    return LiveSdlWindow(hWnd);
}

bool SetWindowFullScreen(HWND hWnd, bool fullScreen, int width, int height)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl) return false;
    if (fullScreen) ApplyDisplayMode(sdl, width, height);
    if (SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
    {
        DbgOut("SDL full screen: %s\n", SDL_GetError());
        return false;
    }
    if (!fullScreen) SDL_SetWindowSize(sdl, width, height);
    return true;
}
} // namespace orv

namespace orv::internal
{
WNDPROC WindowProcedure(HWND hWnd)
{
    std::lock_guard lock(g_mutex);
    return hWnd && hWnd->alive ? hWnd->proc : nullptr;
}

void WindowPosition(HWND hWnd, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (SDL_Window* sdl = LiveSdlWindow(hWnd)) SDL_GetWindowPosition(sdl, x, y);
}
} // namespace orv::internal

BOOL DestroyWindow(HWND hWnd)
{
    if (!IsWindow(hWnd) || hWnd->destroying) return FALSE;
    hWnd->destroying = true;
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    orv::internal::KillWindowTimers(hWnd);
    if (hWnd == orv::GetMainWindow()) ClipCursor(nullptr);
    SDL_Window* sdl;
    {
        std::lock_guard lock(g_mutex);
        sdl = hWnd->sdl;
        hWnd->sdl = nullptr;
        hWnd->alive = false;
        if (g_mainWindow == hWnd) g_mainWindow = nullptr;
    }
    SDL_DestroyWindow(sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    if (!hWnd) return FALSE;
    std::lock_guard lock(g_mutex);
    for (const auto& window : g_windows)
        if (window.get() == hWnd) return window->alive ? TRUE : FALSE;
    return FALSE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl || !rect) return FALSE;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl || !rect) return FALSE;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) DestroyWindow(hWnd);
    return 0;
}
