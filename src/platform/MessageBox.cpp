/*
 * Shows a message box through one of three routes: the installed hook, an SDL dialog, or a line on
 * stderr. MessageBox tries them in that order, and the hook gets the raw GBK text while the other
 * two get UTF-8.
 */
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
std::mutex g_messageBoxMutex;
orv::MessageBoxHook g_messageBoxHook;

// SDL would fall back to an X11 dialog even under the offscreen driver; a box nobody can see
// would hang the program.
bool HasDisplay()
{
    // Before SDL's video starts, the environment variable is the only hint of the driver to come.
    const char* driver =
        SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Uint32 SdlFlags(UINT type)
{
    // Question, information and icon-less boxes all end up as information.
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}
} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    std::string_view gbkText = text ? text : "";
    std::string_view gbkCaption = caption ? caption : "";
    {
        std::lock_guard lock(g_messageBoxMutex);
        // The hook runs with the mutex held, so it must not call MessageBox or SetMessageBoxHook
        // itself. Its return value is passed on unchanged.
        if (g_messageBoxHook) return g_messageBoxHook(gbkText, gbkCaption, type);
    }
    std::string utf8Text = orv::GbkToUtf8(gbkText);
    std::string utf8Caption = orv::GbkToUtf8(gbkCaption);
    // A failed SDL dialog also falls through to stderr, so the text is not lost.
    if (HasDisplay() && SDL_ShowSimpleMessageBox(SdlFlags(type), utf8Caption.c_str(), utf8Text.c_str(),
                                                 orv::GetSdlWindow(owner)) == 0)
        return IDOK;
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    return IDOK;
}

namespace orv
{
void SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard lock(g_messageBoxMutex);
    g_messageBoxHook = std::move(hook);
}
} // namespace orv
