/*
 * Imitates the Windows layout and input-context calls on top of SDL. OfferedLayouts supplies the
 * handles the layout functions work with: those installed by SetKeyboardLayouts, or else ones
 * built from the desktop's locale, while g_activeLayout remembers the choice. Separately, one
 * shared input context keeps the conversion modes, and g_contextAttached decides whether callers
 * see it and whether SDL's text input runs.
 */
#include "platform/KeyboardLayout.h"

#include "platform/InputState.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orv
{
const char* const kPlatformInputMethodName = "系统输入法";
} // namespace orv

namespace
{
constexpr WORD kLanguageEnglishUs = 0x0409;
// The top hex digit E is what ImmIsIME looks for; with language 0x0804 the handle becomes
// 0xE0010804.
constexpr WORD kInputMethodDevice = 0xE001;

struct LANGUAGE_ROW
{
    const char* language;
    const char* country; // null: any country
    WORD langId;
    bool inputMethod; // the desktop types this language through an input method
};

// The languages whose input methods and code pages the client tells apart; the first matching
// row wins, so a country row comes before its language's catch-all.
constexpr LANGUAGE_ROW kLanguages[] = {
    {"zh", "TW", 0x0404, true},    {"zh", "HK", 0x0C04, true},    {"zh", "MO", 0x1404, true},
    {"zh", "SG", 0x1004, true},    {"zh", nullptr, 0x0804, true}, {"ja", nullptr, 0x0411, true},
    {"ko", nullptr, 0x0412, true}, {"en", "GB", 0x0809, false},   {"en", nullptr, kLanguageEnglishUs, false},
};

// Only the first preferred locale counts; without one, or for a language the table lacks, the
// result is US English. "zh" with "TW" stops at the first row, while "zh" with "CN" falls through
// to the country-less row, 0x0804.
const LANGUAGE_ROW& DesktopLanguage()
{
    static constexpr LANGUAGE_ROW kEnglish = {"en", nullptr, kLanguageEnglishUs, false};
    const LANGUAGE_ROW* found = &kEnglish;
    if (SDL_Locale* locales = SDL_GetPreferredLocales())
    {
        const SDL_Locale& locale = locales[0];
        for (const LANGUAGE_ROW& row : kLanguages)
        {
            if (!locale.language || std::strcmp(locale.language, row.language) != 0) continue;
            if (row.country && (!locale.country || std::strcmp(locale.country, row.country) != 0)) continue;
            found = &row;
            break;
        }
        SDL_free(locales);
    }
    // The client has no text of its own for other languages.
    return *found;
}

std::vector<orv::KEYBOARD_LAYOUT_ENTRY> g_installedLayouts;
bool g_contextAttached = true; // the main window's input context
HKL g_activeLayout = 0; // 0: none activated yet

// Never returns an empty list, which GetKeyboardLayout relies on when it takes front().
std::vector<orv::KEYBOARD_LAYOUT_ENTRY> OfferedLayouts()
{
    if (!g_installedLayouts.empty()) return g_installedLayouts;
    const LANGUAGE_ROW& language = DesktopLanguage();
    std::vector<orv::KEYBOARD_LAYOUT_ENTRY> layouts{{MAKELONG(language.langId, language.langId), ""}};
    if (language.inputMethod)
        layouts.push_back({MAKELONG(language.langId, kInputMethodDevice), orv::kPlatformInputMethodName});
    return layouts;
}
} // namespace

namespace orv
{
void SetKeyboardLayouts(std::vector<KEYBOARD_LAYOUT_ENTRY> layouts)
{
    g_installedLayouts = std::move(layouts);
    // The earlier choice may be absent from the new list, so the current layout falls back to the
    // first one offered. No message is posted for this.
    g_activeLayout = 0;
}
} // namespace orv

HKL GetKeyboardLayout(DWORD)
{
    if (g_activeLayout != 0) return g_activeLayout;
    return OfferedLayouts().front().layout;
}

// The result is the full number on offer even when count is smaller, so a count of 0 writes
// nothing and tells the caller how much room to provide.
UINT GetKeyboardLayoutList(int count, HKL* layouts)
{
    const std::vector<orv::KEYBOARD_LAYOUT_ENTRY> offered = OfferedLayouts();
    for (int i = 0; i < count && i < static_cast<int>(offered.size()); ++i) layouts[i] = offered[i].layout;
    return static_cast<UINT>(offered.size());
}

HKL ActivateKeyboardLayout(HKL layout, UINT)
{
    const std::vector<orv::KEYBOARD_LAYOUT_ENTRY> offered = OfferedLayouts();
    const bool known = std::any_of(offered.begin(), offered.end(),
                                   [layout](const orv::KEYBOARD_LAYOUT_ENTRY& e) { return e.layout == layout; });
    if (!known) return 0;
    // Must be read before g_activeLayout changes, or it would already be the new layout.
    const HKL previous = GetKeyboardLayout(0);
    g_activeLayout = layout;
    // As on the desktop, choosing the layout in use changes nothing and tells nobody.
    if (layout != previous) orv::internal::PostInput(WM_INPUTLANGCHANGE, 0, static_cast<LPARAM>(layout));
    return previous;
}

UINT ImmGetDescriptionA(HKL layout, char* description, UINT size)
{
    if (!description || size == 0) return 0;
    description[0] = '\0';
    for (const orv::KEYBOARD_LAYOUT_ENTRY& entry : OfferedLayouts())
    {
        if (entry.layout != layout) continue;
        const std::string& text = entry.description;
        size_t length = 0;
        while (length < text.size())
        {
            // A lead byte takes its trail byte along. For ten bytes of double-byte text and a size
            // of 6, five bytes are usable: length grows to 2 and 4, 6 no longer fits, and four
            // bytes plus the terminator are written.
            const size_t step =
                orv::IsGbkLeadByte(static_cast<uint8_t>(text[length])) && length + 1 < text.size() ? 2 : 1;
            if (length + step > size - 1) break;
            length += step;
        }
        text.copy(description, length);
        description[length] = '\0';
        return static_cast<UINT>(length);
    }
    return 0;
}

struct INPUT_CONTEXT
{
    DWORD conversion = IME_CMODE_NATIVE;
    DWORD sentence = IME_SMODE_PHRASEPREDICT;
};

HIMC ImmGetContext(HWND)
{
    // Shared by all windows and kept for the life of the program, so the modes survive a detach
    // and ImmReleaseContext has nothing to free.
    static INPUT_CONTEXT context;
    return g_contextAttached ? &context : nullptr;
}

HIMC ImmAssociateContext(HWND window, HIMC context)
{
    const HIMC previous = ImmGetContext(window);
    // Only null or non-null matters here; the handle passed in is not kept.
    g_contextAttached = context != nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        if (g_contextAttached)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    return previous;
}

BOOL ImmReleaseContext(HWND, HIMC)
{
    return TRUE;
}

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence)
{
    if (!context) return FALSE;
    if (conversion) *conversion = context->conversion;
    if (sentence) *sentence = context->sentence;
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence)
{
    if (!context) return FALSE;
    context->conversion = conversion;
    context->sentence = sentence;
    return TRUE;
}

BOOL ImmIsIME(HKL layout)
{
    // The shift happens before the mask: 0xE0010804 yields 0xE, a plain 0x08040804 yields 0.
    return (layout >> 28 & 0xF) == 0xE ? TRUE : FALSE;
}
