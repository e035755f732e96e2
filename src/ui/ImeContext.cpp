/*
 * Keeps the text side of the input method: the keyboard layout with its code page and indicator,
 * the typed characters, the running composition and the candidates. The window's messages are fed
 * to the On... methods and MsgProc, which update the state; the getters copy it into the caller's
 * buffers. Typed and composed text is held in strings whose old buffers are overwritten when they
 * grow, and ClearAll wipes the four text strings.
 */
#include "ui/ImeContext.h"

#include "faces/UiServices.h"
#include "core/GbkText.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
constexpr WORD kLangChinese = 0x04;
constexpr WORD kLangJapanese = 0x11;
constexpr WORD kLangKorean = 0x12;
constexpr WORD kSubLangTraditional = 1;
constexpr WORD kSubLangSimplified = 2;
// Scan code 42, a repeat count of 1 and the key not down before (bit 30 clear), as the number box
// reads a fresh digit key: an auto-repeat also counts 1 but sets bit 30, so a held Shift is no
// tap and does not put the layout switch off.
constexpr LPARAM kLeftShiftTap = 0x002A0001;
// Commands of the input method's notify message, which MsgProc receives as its command.
constexpr WPARAM kImnCloseCandidate = 4;
constexpr WPARAM kImnSetConversionMode = 6;
constexpr WPARAM kImnSetOpenStatus = 8;

struct CODE_PAGE_ROW
{
    WORD primaryLanguages[8]; // 0 ends the list
    WORD codePage;
};
// Chinese is told apart by its sub-language, below.
constexpr CODE_PAGE_ROW kCodePages[] = {
    {{0x01}, 1256},
    {{0x02, 0x19, 0x22, 0x23}, 1251},
    {{0x05, 0x0E, 0x15, 0x18, 0x1A, 0x1B, 0x24, 0x2F}, 1250},
    {{0x08}, 1253},
    {{0x0D}, 1255},
    {{0x11}, 932},
    {{0x12}, 949},
    {{0x1E}, 874},
    {{0x1F}, 1254},
    {{0x25, 0x26, 0x27}, 1257},
};
// Used for languages without a row, and for Chinese with another sub-language than the two named
// above.
constexpr WORD kDefaultCodePage = 1252;

WORD PrimaryLanguage(WORD languageId)
{
    // The low ten bits are the primary language and the rest the sub-language: 0x0804 splits into
    // 0x04 and 2, simplified Chinese with code page 936.
    return languageId & 0x3FF;
}

WORD SubLanguage(WORD languageId)
{
    return languageId >> 10;
}

// Bytes of text from its start up to the start of its last character.
size_t LastCharacterStart(const std::string& text)
{
    size_t pos = 0, last = 0;
    // Walks from the start, because the second byte of a double-byte character can look like a
    // first byte when read backwards. The size 0 at the end stops the loop. One single-byte and
    // one double-byte character give 1; an empty text gives 0.
    while (const size_t step = GbkCharSize(text, pos))
    {
        last = pos;
        pos += step;
    }
    return last;
}

// Overwrites every byte the string's buffer holds, also past its end, then empties it.
void WipeString(std::string& text)
{
    text.resize(text.capacity()); // the bytes past the end become zeros
    // explicit_bzero is not optimised away, as a plain memset before a clear could be.
    explicit_bzero(text.data(), text.size());
    text.clear();
}

// Makes room for `size` bytes; a buffer too small is wiped once its text has moved to the larger one.
void ReserveWiping(std::string& text, size_t size)
{
    if (size <= text.capacity()) return;
    std::string larger;
    // At least doubles the capacity, so adding characters one by one seldom moves the text.
    larger.reserve(std::max(size, text.capacity() * 2));
    larger.assign(text);
    WipeString(text);
    // The larger buffer becomes the text's; the wiped one goes away with the local string.
    text.swap(larger);
}

void AssignWiping(std::string& into, std::string_view from)
{
    // Room is made first so that assign never has to reallocate and leave an old copy behind.
    // `from` must not view into `into`, whose buffer may be wiped here.
    ReserveWiping(into, from.size());
    into.assign(from);
}

// The window's input context asks for native conversion (so does a window without one: the
// desktop's own input method converts natively).
bool ConvertsNatively(HWND window)
{
    const HIMC context = ImmGetContext(window);
    // This value stands when there is no context to ask.
    DWORD conversion = IME_CMODE_NATIVE;
    if (context)
    {
        ImmGetConversionStatus(context, &conversion, nullptr);
        ImmReleaseContext(window, context);
    }
    return (conversion & IME_CMODE_NATIVE) != 0;
}

int CopyOut(const std::string& text, char* out, int size)
{
    // The text is copied whole or not at all, and the NUL is added only if there is room: 4 bytes
    // into a buffer of 4 return 4 without a NUL, while 5 bytes return 0 and leave the buffer
    // untouched. Callers must go by the returned length.
    if (!out || size <= 0 || text.size() > static_cast<size_t>(size)) return 0;
    std::memcpy(out, text.data(), text.size());
    if (text.size() < static_cast<size_t>(size)) out[text.size()] = '\0';
    return static_cast<int>(text.size());
}
} // namespace

WORD GetCodePageForLanguage(WORD languageId)
{
    const WORD primary = PrimaryLanguage(languageId);
    if (primary == kLangChinese)
    {
        if (SubLanguage(languageId) == kSubLangTraditional) return 950;
        if (SubLanguage(languageId) == kSubLangSimplified) return 936;
        return kDefaultCodePage;
    }
    // Zeros fill the unused places of a row, so the check for 0 keeps language 0 from matching
    // them.
    for (const CODE_PAGE_ROW& row : kCodePages)
        for (WORD language : row.primaryLanguages)
            if (language != 0 && language == primary) return row.codePage;
    return kDefaultCodePage;
}

CImeContext::CImeContext()
{
    m_strTypedText.reserve(TYPED_TEXT_RESERVE);
}

void CImeContext::ClearAll()
{
    WipeString(m_strTypedText);
    WipeString(m_strComposition);
    WipeString(m_strReading);
    WipeString(m_strLastComposition);
}

void CImeContext::OnInputLanguageChange(HWND window, WPARAM, HKL layout)
{
    m_hKeyboardLayout = layout;
    // The low word of a layout handle is its language identifier. Handle and language must be set
    // before UpdateIndicator, which reads both.
    m_wLanguageId = LOWORD(layout);
    m_wCodePage = GetCodePageForLanguage(m_wLanguageId);

    char description[256] = {};
    const UINT length = ImmGetDescriptionA(layout, description, sizeof(description));
    m_bAbcIme = std::strcmp(description, IME_DESCRIPTION_ABC) == 0 ? TRUE : FALSE;
    SetAppImeLanguageName(description, static_cast<int>(length));
    UpdateIndicator(window);
}

void CImeContext::UpdateIndicator(HWND window)
{
    const bool inputMethod = ImmIsIME(m_hKeyboardLayout) != FALSE;
    const WORD primary = PrimaryLanguage(m_wLanguageId);
    switch (primary)
    {
    case kLangChinese:
        if (SubLanguage(m_wLanguageId) == kSubLangTraditional)
            m_strIndicator = "繁";
        else if (SubLanguage(m_wLanguageId) == kSubLangSimplified)
            m_strIndicator = "简";
        else
            m_strIndicator = "Zh";
        m_bIndicatorShown = TRUE;
        // 0 means the layout has no input method, 1 native conversion and 2 an input method that
        // is not converting natively. The other languages know only 0 and 1.
        m_nOpenState = inputMethod ? (ConvertsNatively(window) ? 1 : 2) : 0;
        return;
    case kLangJapanese:
        m_strIndicator = "あ";
        m_bIndicatorShown = TRUE;
        break;
    case kLangKorean:
        m_strIndicator = "가";
        m_bIndicatorShown = FALSE;
        break;
    default:
        m_strIndicator = "En";
        break;
    }
    m_nOpenState = inputMethod ? 1 : 0;
}

void CImeContext::OnChar(BYTE character)
{
    switch (character)
    {
    case '\b':
        // Backspace takes off a whole character, both bytes of a double-byte one; an empty text
        // stays empty.
        m_strTypedText.resize(LastCharacterStart(m_strTypedText));
        return;
    case '\n':
    case '\r':
        m_strTypedText.clear();
        return;
    default:
        // Other control characters are ignored. The bytes of a double-byte character arrive one
        // per call and are simply appended.
        if (character < 0x20) return;
        // Growing here rather than in push_back makes sure the outgrown buffer is wiped.
        ReserveWiping(m_strTypedText, m_strTypedText.size() + 1);
        m_strTypedText.push_back(static_cast<char>(character));
        return;
    }
}

void CImeContext::OnComposition(HWND, WPARAM, LPARAM flags)
{
    // Messages about other parts, such as the result string, leave the composition as it is.
    if ((flags & GCS_COMPSTR) == 0) return;
    AssignWiping(m_strComposition, orv::GetCompositionText());
    // This copy outlives OnEndComposition, because GetCandidatePageStart looks it up among the
    // candidates.
    if (m_bAbcIme) AssignWiping(m_strLastComposition, m_strComposition);
}

void CImeContext::OnEndComposition()
{
    m_strComposition.clear();
    m_strReading.clear();
    m_bComposing = FALSE;
}

BOOL CImeContext::MsgProc(HWND window, WPARAM command, LPARAM)
{
    switch (command)
    {
    case kImnCloseCandidate:
        m_Candidates.clear();
        return TRUE;
    case kImnSetConversionMode:
    case kImnSetOpenStatus:
        UpdateIndicator(window);
        return FALSE;
    default:
        return FALSE;
    }
}

int CImeContext::GetTypedTextA(char* out, int size) const
{
    return CopyOut(m_strTypedText, out, size);
}

int CImeContext::GetCompositionA(char* out, int size) const
{
    return CopyOut(m_strComposition, out, size);
}

int CImeContext::GetReadingA(char* out, int size) const
{
    return CopyOut(m_strReading, out, size);
}

int CImeContext::GetCandidatePageStart() const
{
    if (!m_bAbcIme) return 0;
    // The page starts at the candidate equal to the last composition: if that is the third one,
    // the result is 2. Without a match it is 0.
    const auto found = std::find(m_Candidates.begin(), m_Candidates.end(), m_strLastComposition);
    return found == m_Candidates.end() ? 0 : static_cast<int>(found - m_Candidates.begin());
}

int CImeContext::GetCandidate(int index, char* out, int size) const
{
    if (index < 0 || index >= GetCandidateCount()) return 0;
    return CopyOut(m_Candidates[static_cast<size_t>(index)], out, size);
}

BOOL CImeContext::NoteShiftTap(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The mask keeps the repeat count, the scan code and bit 30 and drops the other flag bits. The
    // right Shift has another scan code, so it does not match.
    if (msg == WM_KEYDOWN && wParam == VK_SHIFT && (static_cast<uint32_t>(lParam) & 0x40FFFFFF) == kLeftShiftTap)
        m_dwShiftTapTime = timeGetTime();
    return TRUE;
}

// Unlike OnEndComposition, this drops the candidates too.
void CImeContext::CancelComposition(HWND)
{
    m_strComposition.clear();
    m_strReading.clear();
    m_Candidates.clear();
    m_bComposing = FALSE;
}
