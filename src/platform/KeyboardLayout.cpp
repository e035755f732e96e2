#include "platform/KeyboardLayout.h"

#include <SDL.h>

#include <cstring>

namespace
{
constexpr WORD kLanguageEnglishUs = 0x0409;

struct LANGUAGE_ROW
{
    const char* language;
    const char* country; // null: any country
    WORD langId;
};

// The languages whose input methods and code pages the client tells apart; the first matching
// row wins, so a country row comes before its language's catch-all.
constexpr LANGUAGE_ROW kLanguages[] = {
    {"zh", "TW", 0x0404},    {"zh", "HK", 0x0C04},    {"zh", "MO", 0x1404},
    {"zh", "SG", 0x1004},    {"zh", nullptr, 0x0804}, {"ja", nullptr, 0x0411},
    {"ko", nullptr, 0x0412}, {"en", "GB", 0x0809},    {"en", nullptr, kLanguageEnglishUs},
};

WORD LanguageIdOf(const SDL_Locale& locale)
{
    for (const LANGUAGE_ROW& row : kLanguages)
    {
        if (std::strcmp(locale.language, row.language) != 0) continue;
        if (row.country && (!locale.country || std::strcmp(locale.country, row.country) != 0)) continue;
        return row.langId;
    }
    // The client has no text of its own for other languages.
    return kLanguageEnglishUs;
}
} // namespace

HKL GetKeyboardLayout(DWORD)
{
    WORD langId = kLanguageEnglishUs;
    if (SDL_Locale* locales = SDL_GetPreferredLocales())
    {
        if (locales[0].language) langId = LanguageIdOf(locales[0]);
        SDL_free(locales);
    }
    return MAKELONG(langId, langId);
}
