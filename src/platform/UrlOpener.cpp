#include "platform/UrlOpener.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace orv
{
namespace
{
std::mutex g_mutex;
UrlOpenHook g_hook;
} // namespace

bool OpenUrl(std::string_view url)
{
    {
        std::lock_guard lock(g_mutex);
        if (g_hook) return g_hook(url);
    }
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void SetUrlOpenHook(UrlOpenHook hook)
{
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
}
} // namespace orv
