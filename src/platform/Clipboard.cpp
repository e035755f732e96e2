#include "platform/Clipboard.h"
#include "platform/TextCodec.h"

#include <SDL.h>

#include <mutex>

namespace
{
// Without SDL video (tests, no display) the clipboard lives in the process.
std::mutex g_clipboardMutex;
std::string g_localText;
} // namespace

namespace orv
{
std::string GetClipboardText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        char* text = SDL_GetClipboardText();
        std::string utf8 = text ? text : "";
        SDL_free(text);
        return Utf8ToGbk(utf8);
    }
    std::lock_guard lock(g_clipboardMutex);
    return g_localText;
}

bool SetClipboardText(std::string_view gbk)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_SetClipboardText(GbkToUtf8(gbk).c_str()) == 0;
    std::lock_guard lock(g_clipboardMutex);
    g_localText = std::string(gbk);
    return true;
}
} // namespace orv
