/*
 * Implements the window calls the game expects on top of SDL windows. CreateMainWindow starts SDL
 * video, registers a PlatformWindow whose address is the handle, sizes it and sends WM_CREATE;
 * DestroyWindow undoes this in reverse. Most other functions go through LiveSdlWindow, so a
 * destroyed handle gives a failure or a neutral value. When full screen cannot switch the display
 * mode, the record keeps the game's size, and the client rectangle and the coordinate conversions
 * use it in place of the real window size.
 */
#include "platform/Window.h"
#include "platform/Cursor.h"
#include "platform/DebugOut.h"
#include "platform/PlatformInternal.h"
#include "platform/TextCodec.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct PlatformWindow
{
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    bool alive = false;
    // Set for good once destruction begins; alive stays true until WM_DESTROY has been handled.
    bool destroying = false;
    // A full screen of a size the display cannot switch to: the window covers the desktop, the
    // device's picture is scaled onto it, and the game sees a client area of this size.
    int scaledWidth = 0;
    int scaledHeight = 0;
};

namespace
{
// Windows are never freed before exit, so that a stale handle stays safe to test.
std::mutex g_windowsMutex;
std::vector<std::unique_ptr<PlatformWindow>> g_windows;
HWND g_mainWindow = nullptr;
std::string g_windowError;
orv::WindowFrameHook g_frameHook;

// A driver that draws nowhere is a fallback SDL takes on its own when no display answers.
bool IsUnseenDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool AskedForDriver(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && driver && strcasecmp(asked, driver) == 0;
}

HWND FailWindow(std::string why)
{
    g_windowError = "Cannot open the game window: " + why;
    DbgOut("%s\n", g_windowError.c_str());
    return nullptr;
}

SDL_Window* LiveSdlWindow(HWND hWnd)
{
    // IsWindow comes first because it only compares addresses; the handle is read through only
    // when it is known to be live.
    return IsWindow(hWnd) ? hWnd->sdl : nullptr;
}

bool Scaled(const PlatformWindow& window)
{
    return window.scaledWidth > 0 && window.scaledHeight > 0;
}

// The display's own mode of exactly this size, other than its desktop (which needs no switch).
bool FindSwitchableMode(SDL_Window* window, int width, int height, SDL_DisplayMode* found)
{
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode desktop;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0) return false;
    // The desktop's own size is refused so that the caller takes the borderless desktop mode,
    // which needs no mode change.
    if (desktop.w == width && desktop.h == height) return false;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i)
        if (SDL_GetDisplayMode(display, i, found) == 0 && found->w == width && found->h == height)
            return true;
    return false;
}

bool EnterFullScreen(HWND hWnd, int width, int height)
{
    SDL_DisplayMode mode;
    const bool switching = FindSwitchableMode(hWnd->sdl, width, height, &mode);
    if (switching) SDL_SetWindowDisplayMode(hWnd->sdl, &mode);
    // A failure returns before the scaled size is touched, so the record keeps describing the
    // state the window is still in.
    if (SDL_SetWindowFullscreen(hWnd->sdl,
                                switching ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    {
        DbgOut("SDL full screen: %s\n", SDL_GetError());
        return false;
    }
    // Either the display now has the game's size and nothing is scaled, or the window covers the
    // desktop and the game's size is remembered.
    hWnd->scaledWidth = switching ? 0 : width;
    hWnd->scaledHeight = switching ? 0 : height;
    return true;
}

// The result holds the thickness of each border, not coordinates; it is all zero when SDL cannot
// tell.
RECT FrameOf(SDL_Window* sdl)
{
    if (g_frameHook) return g_frameHook();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) != 0) return RECT{};
    return RECT{left, top, right, bottom};
}

// The size asked for is the window's outer size; the client area is what the frame leaves of it.
void FitWithinOuterSize(SDL_Window* sdl, int width, int height)
{
    const RECT frame = FrameOf(sdl);
    const int clientWidth = width - frame.left - frame.right;
    const int clientHeight = height - frame.top - frame.bottom;
    // An outer size of 800x600 with borders of 4 left, right and bottom and 28 on top leaves a
    // client area of 792x568. A size smaller than its frame is used as the client size instead.
    if (clientWidth > 0 && clientHeight > 0)
        SDL_SetWindowSize(sdl, clientWidth, clientHeight);
    else
        SDL_SetWindowSize(sdl, width, height);
}

// One coordinate from a span of `from` pixels to one of `to` pixels.
int Rescale(int value, int from, int to)
{
    // The product is formed in 64 bits so that it cannot overflow. For example, 960 in a span of
    // 1920 becomes 400 in one of 800. An empty source span leaves the value as it is.
    return from > 0 ? static_cast<int>((int64_t{value} * to) / from) : value;
}
} // namespace

namespace orv
{
HWND CreateMainWindow(const MainWindowDesc& desc)
{
    // Closing the window reaches the game as WM_CLOSE; SDL's quit event stays for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    g_windowError.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return FailWindow(std::string("no video (") + SDL_GetError() + ")");
    const char* driver = SDL_GetCurrentVideoDriver();
    // An unseen driver is accepted only if SDL_VIDEODRIVER names it; otherwise the game would run
    // with no visible window and no error.
    if (IsUnseenDriver(driver) && !AskedForDriver(driver))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* display = std::getenv("DISPLAY");
        return FailWindow(std::string("no display answers (DISPLAY=") + (display ? display : "") + ")");
    }
    std::string title = GbkToUtf8(desc.title ? desc.title : "");
    const Uint32 flags = SDL_WINDOW_SHOWN;
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width,
                         desc.height, flags | (desc.openGl ? SDL_WINDOW_OPENGL : 0));
    // The window is tried again without OpenGL, so a missing GL driver alone does not prevent it
    // from opening.
    if (!sdl && desc.openGl)
    {
        DbgOut("SDL window with OpenGL: %s\n", SDL_GetError());
        sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width,
                               desc.height, flags);
    }
    if (!sdl)
    {
        // Copied before the subsystem is shut down, which could replace SDL's error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return FailWindow(why);
    }

    HWND hWnd;
    {
        // The block ends before any message is sent: the mutex is not recursive, and a handler may
        // call functions that take it.
        std::lock_guard lock(g_windowsMutex);
        g_windows.push_back(std::make_unique<PlatformWindow>());
        hWnd = g_windows.back().get();
        hWnd->sdl = sdl;
        hWnd->proc = desc.wndProc;
        hWnd->alive = true;
        g_mainWindow = hWnd;
    }
    // A failed switch to full screen is not fatal; the window then stays at the size it was
    // created with.
    if (desc.fullScreen)
        EnterFullScreen(hWnd, desc.width, desc.height);
    else
        FitWithinOuterSize(sdl, desc.width, desc.height);
    // Sent last, so that a handler asking for the main window or its client area gets final
    // answers.
    SendMessage(hWnd, WM_CREATE, 0, 0);
    return hWnd;
}

const char* MainWindowError()
{
    // The pointer holds only until the next CreateMainWindow, which clears or rewrites the text.
    return g_windowError.c_str();
}

HWND GetMainWindow()
{
    std::lock_guard lock(g_windowsMutex);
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
    if (fullScreen) return EnterFullScreen(hWnd, width, height);
    // From here on the real window size counts as the client area again.
    hWnd->scaledWidth = hWnd->scaledHeight = 0;
    if (SDL_SetWindowFullscreen(sdl, 0) != 0)
    {
        DbgOut("SDL full screen: %s\n", SDL_GetError());
        return false;
    }
    FitWithinOuterSize(sdl, width, height);
    return true;
}

bool MoveWindowTo(HWND hWnd, int x, int y)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl) return false;
    SDL_SetWindowPosition(sdl, x, y);
    return true;
}

void SetWindowFrameHook(WindowFrameHook hook)
{
    g_frameHook = std::move(hook);
}
} // namespace orv

namespace orv::internal
{
WNDPROC WindowProcedure(HWND hWnd)
{
    std::lock_guard lock(g_windowsMutex);
    // Reads the record without searching the list, so the handle must be null or one that
    // CreateMainWindow returned. A destroyed one is still readable because records are kept until
    // exit.
    return hWnd && hWnd->alive ? hWnd->proc : nullptr;
}

void WindowPosition(HWND hWnd, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (SDL_Window* sdl = LiveSdlWindow(hWnd)) SDL_GetWindowPosition(sdl, x, y);
}

POINT WindowToClient(HWND hWnd, int x, int y)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    // Only a scaled full screen needs converting. With a 1920x1080 window and a game size of
    // 800x600, the point 960,540 becomes 400,300.
    if (!sdl || !Scaled(*hWnd)) return POINT{x, y};
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    return POINT{Rescale(x, width, hWnd->scaledWidth), Rescale(y, height, hWnd->scaledHeight)};
}

POINT ClientToWindow(HWND hWnd, int x, int y)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl || !Scaled(*hWnd)) return POINT{x, y};
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    return POINT{Rescale(x, hWnd->scaledWidth, width), Rescale(y, hWnd->scaledHeight, height)};
}
} // namespace orv::internal

BOOL DestroyWindow(HWND hWnd)
{
    if (!IsWindow(hWnd) || hWnd->destroying) return FALSE;
    // A WM_DESTROY handler that calls DestroyWindow again is turned away by this flag, so the
    // message is sent only once.
    hWnd->destroying = true;
    // Sent while the window is still alive, so the handler can still use the handle.
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    orv::internal::KillWindowTimers(hWnd);
    // The cursor is released while this is still the main window; g_mainWindow is cleared just
    // below.
    if (hWnd == orv::GetMainWindow()) ClipCursor(nullptr);
    SDL_Window* sdl;
    {
        std::lock_guard lock(g_windowsMutex);
        sdl = hWnd->sdl;
        // The record is marked dead before the SDL window goes, so lookups from now on no longer
        // hand out the pointer.
        hWnd->sdl = nullptr;
        hWnd->alive = false;
        if (g_mainWindow == hWnd) g_mainWindow = nullptr;
    }
    SDL_DestroyWindow(sdl);
    // Pairs with the SDL_InitSubSystem in CreateMainWindow; SDL counts these calls.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    if (!hWnd) return FALSE;
    std::lock_guard lock(g_windowsMutex);
    for (const auto& window : g_windows)
        if (window.get() == hWnd) return window->alive ? TRUE : FALSE;
    return FALSE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl || !rect) return FALSE;
    int width = hWnd->scaledWidth, height = hWnd->scaledHeight;
    // When scaled, the game's own size is reported, not that of the desktop-sized window.
    if (!Scaled(*hWnd)) SDL_GetWindowSize(sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect)
{
    SDL_Window* sdl = LiveSdlWindow(hWnd);
    if (!sdl || !rect) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    RECT client{};
    // The size comes from the client area, so a window at 100,50 with an 800x600 client area gives
    // 100,50,900,650. In a scaled full screen the extent is in the game's pixels.
    GetClientRect(hWnd, &client);
    *rect = RECT{x, y, x + client.right, y + client.bottom};
    return TRUE;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // A window procedure that wants to stay open must handle WM_CLOSE itself and not pass it on
    // here.
    if (message == WM_CLOSE) DestroyWindow(hWnd);
    return 0;
}
