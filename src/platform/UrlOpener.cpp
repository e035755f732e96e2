/*
 * Sends an address to the installed hook or, without one, to SDL.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace orv
{
namespace
{
std::mutex g_urlOpenerMutex;
UrlOpenHook g_urlOpenHook;
} // namespace

bool OpenUrl(std::string_view url)
{
    {
        // Held through the hook call as well, so a hook must not call back into these functions.
        std::lock_guard lock(g_urlOpenerMutex);
        if (g_urlOpenHook) return g_urlOpenHook(url);
    }
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void SetUrlOpenHook(UrlOpenHook hook)
{
    std::lock_guard lock(g_urlOpenerMutex);
    g_urlOpenHook = std::move(hook);
}
} // namespace orv
