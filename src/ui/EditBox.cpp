/*
 * Holds the text of three kinds of input field, edits it from window messages and draws it. The
 * basic box lets the application's text input process a message, then rebuilds its own text from
 * that input's buffer, optionally behind a saved prefix. The number and password boxes bypass that
 * input: they match key-down data against scan code tables, edit a stack copy and store it again.
 * All changes end in SetText, which fills m_Text and derives m_Lines, the lines that drawing uses.
 * Create must run before anything can be drawn, since it makes the font.
 */
#include "ui/EditBox.h"

#include "faces/UiServices.h"
#include "core/ColorText.h"
#include "core/GbkText.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/EditBoxInternal.h"
#include "ui/ImageSources.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "faces/Faces.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float kCaretBlinkSeconds = 0.5f;
constexpr int kFirstLineSize = 512;
constexpr LPARAM kBackspaceKeyData = 0xE0001;

// A key-down's data: the scan code and a repeat count of 1, so held-down repeats never match.
constexpr LPARAM KeyData(int scanCode)
{
    // The whole value is compared, so the extended-key flag also prevents a match: the separate
    // arrow keys share scan codes with the keypad digits but are not taken for them.
    return (static_cast<LPARAM>(scanCode) << 16) | 1;
}

struct KEY_CHAR
{
    int scanCode;
    char character;
};
constexpr KEY_CHAR kMainRowDigits[] = {{0x0B, '0'}, {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'},
                                       {0x06, '5'}, {0x07, '6'}, {0x08, '7'}, {0x09, '8'}, {0x0A, '9'}};
constexpr KEY_CHAR kKeypadDigits[] = {{0x52, '0'}, {0x4F, '1'}, {0x50, '2'}, {0x51, '3'}, {0x4B, '4'},
                                      {0x4C, '5'}, {0x4D, '6'}, {0x47, '7'}, {0x48, '8'}, {0x49, '9'}};
constexpr KEY_CHAR kLetters[] = {
    {0x1E, 'a'}, {0x30, 'b'}, {0x2E, 'c'}, {0x20, 'd'}, {0x12, 'e'}, {0x21, 'f'}, {0x22, 'g'},
    {0x23, 'h'}, {0x17, 'i'}, {0x24, 'j'}, {0x25, 'k'}, {0x26, 'l'}, {0x32, 'm'}, {0x31, 'n'},
    {0x18, 'o'}, {0x19, 'p'}, {0x10, 'q'}, {0x13, 'r'}, {0x1F, 's'}, {0x14, 't'}, {0x16, 'u'},
    {0x2F, 'v'}, {0x11, 'w'}, {0x2D, 'x'}, {0x15, 'y'}, {0x2C, 'z'}};
// The shifted main-row digits 0 to 9 of a US keyboard.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

template <size_t N>
char Lookup(const KEY_CHAR (&table)[N], LPARAM keyData)
{
    // No table contains a zero character, so 0 can stand for "no such key" and callers can test
    // the result directly.
    for (const KEY_CHAR& key : table)
        if (KeyData(key.scanCode) == keyData) return key.character;
    return 0;
}

bool IsShiftHeld()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

int MeasureWidth(CTextureFont* font, std::string_view text)
{
    // Without a font every text measures 0, so text should be set after Create if it is to wrap by
    // width.
    if (!font) return 0;
    SIZE size{};
    // The copy supplies the terminator that a string_view need not have.
    return font->GetTextExtent(&size, std::string(text).c_str())->cx;
}
} // namespace

CEditBox::CEditBox()
{
    // The buffers exist from construction on, so m_Text.data() is a valid empty string even before
    // Create.
    MakeBuffers(m_nCapacity);
}

CEditBox::~CEditBox()
{
    DeleteDeviceObjects();
    Wipe(m_Text);
    Wipe(m_SavedText);
}

void CEditBox::Wipe(std::vector<char>& buffer)
{
    // A plain memset on memory about to be freed may be optimised away; explicit_bzero is not.
    if (!buffer.empty()) explicit_bzero(buffer.data(), buffer.size());
}

void CEditBox::MakeBuffers(int capacity)
{
    // Both texts are lost here, the saved one included. The two buffers get the same size, which
    // SaveText relies on, with one byte extra for the terminator.
    Wipe(m_Text);
    Wipe(m_SavedText);
    m_nCapacity = capacity;
    m_Text.assign(static_cast<size_t>(capacity) + 1, '\0');
    m_SavedText.assign(static_cast<size_t>(capacity) + 1, '\0');
}

int CEditBox::Create(int pointSize, int x, int y, int width, int withCaretImage, int lineHeight, int tailMode,
                     int minimumHitHeight)
{
    // Drops the font and caret of an earlier call, so a box can be created again with other
    // settings.
    DeleteDeviceObjects();
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_bTailMode = tailMode;
    m_nLineHeight = lineHeight;
    m_nHitHeight = std::max(lineHeight, minimumHitHeight);
    m_nCaretX = x;
    m_nCaretY = y;
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), pointSize, 4, 1, 1024, 32, tailMode, 0);
    m_pFont->InitDeviceObjects(g_pD3DDevice);
    // Without the caret picture m_pCaret stays null, and DrawLines then only updates the caret
    // position.
    if (faces::Hud() && withCaretImage)
    {
        m_pCaret = std::make_unique<CUIImage>();
        m_pCaret->SetImageData(FindInterfaceImage("e_sel"));
    }
    return 0;
}

void CEditBox::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_nCaretX = x;
    m_nCaretY = y;
}

int CEditBox::SetText(const char* text, int length, int splitAtCodes)
{
    // The length only decides whether the buffers grow; the copy is limited by the capacity.
    // Growing destroys the old buffers first, so the text must not point into them.
    if (m_nCapacity < length) MakeBuffers(length <= 1 ? 16 : length);
    CopyGbkText(m_Text.data(), m_Text.size(), text ? text : "");
    m_Lines.clear();
    m_bSplitAtCodes = 0;
    // Tail mode keeps the whole text as a single line and ignores splitAtCodes; the other modes
    // break it at the box width.
    if (m_bTailMode)
        m_Lines.emplace_back(m_Text.data());
    else
    {
        m_bSplitAtCodes = splitAtCodes ? 1 : 0;
        const auto measure = [this](std::string_view line) { return MeasureWidth(m_pFont.get(), line); };
        if (m_bSplitAtCodes)
            SplitChatLines(m_Text.data(), m_nWidth, m_Lines, measure);
        else
            WrapColoredText(m_Text.data(), m_nWidth, m_Lines, measure, 0);
    }
    return static_cast<int>(m_Lines.size());
}

void CEditBox::GetText(char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) return;
    std::memset(buffer, 0, static_cast<size_t>(size));
    CopyGbkText(buffer, static_cast<size_t>(size), m_Text.data());
}

void CEditBox::Clear()
{
    // The lines are separate copies of the text, so they are zeroed before being released. The
    // saved text is left as it is.
    for (std::string& line : m_Lines) explicit_bzero(line.data(), line.size());
    m_Lines.clear();
    Wipe(m_Text);
    m_nCaretX = m_nX;
    m_nCaretY = m_nY;
}

void CEditBox::SaveText()
{
    // MakeBuffers gives both buffers the same size, so the whole of m_Text fits, terminator
    // included.
    std::memcpy(m_SavedText.data(), m_Text.data(), m_Text.size());
    AppClearChatInput();
}

void CEditBox::SetFocus(int active)
{
    m_bActive = active;
    // The text is saved on gaining and on losing the focus alike, so OnKey can append newly typed
    // text to it.
    SaveText();
    AppSetImeMode(active, 1);
}

void CEditBox::SetMaxLength(int length)
{
    m_nMaxLength = length;
    // Growing erases the current and saved texts, so a larger limit belongs before the text is
    // set.
    if (m_nCapacity < length) MakeBuffers(length);
}

bool CEditBox::RemoveLastSavedCharacter()
{
    const size_t length = std::strlen(m_SavedText.data());
    if (length == 0) return false;
    // CharPrevA steps back by a whole character: with two letters and a two-byte character the
    // length is 4, and both bytes from offset 2 are zeroed.
    char* last = CharPrevA(m_SavedText.data(), m_SavedText.data() + length);
    std::memset(last, 0, static_cast<size_t>(m_SavedText.data() + length - last));
    return true;
}

// The pending composition is cut back by a character instead of pressing a synthetic backspace:
// the desktop's input method holds the composition and never sees a key the client posts to its
// own window, where a Backspace would come back as a typed one and take a finished letter instead.
void CEditBox::TrimPendingComposition()
{
    std::string& composition = g_ImeContext.m_strComposition;
    if (composition.empty()) return;
    const char* last = CharPrevA(composition.c_str(), composition.c_str() + composition.size());
    composition.resize(static_cast<size_t>(last - composition.c_str()));
}

int CEditBox::OnKey(UINT msg, WPARAM wParam, LPARAM lParam, int* lineCount, int keepSavedText)
{
    if (!m_bActive) return 0;
    CTextInput* input = GetAppTextInput();
    if (orv::edit::IsTextMessage(msg))
    {
        if (orv::edit::IsChatInputOpen() || input == nullptr) return 0;
        g_nTextInputOwner = 0;
        m_bKeepSavedText = keepSavedText;
        // The input must process the message first, because the buffer read next holds everything
        // typed so far, not just this key.
        const int result = input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        const char* typed = input->GetBuffer();
        const size_t typedLength = std::strlen(typed);
        if (keepSavedText)
        {
            if (msg == WM_CHAR && wParam == VK_BACK && typedLength == 0) RemoveLastSavedCharacter();
            std::string text = m_SavedText.data();
            // The sum stays below the capacity so that SetText does not grow the buffers, which
            // would erase the saved text. With capacity 512 and 500 bytes saved, 11 typed bytes
            // are added, but 12 are left out.
            if (typedLength > 0 && text.size() + typedLength < static_cast<size_t>(m_nCapacity)) text += typed;
            const int lines = SetText(text.c_str(), static_cast<int>(text.size()) + 1);
            if (lineCount) *lineCount = lines;
        }
        else
        {
            Clear();
            if (typedLength > 0)
            {
                const int lines = SetText(typed, static_cast<int>(typedLength) + 1);
                if (lineCount) *lineCount = lines;
            }
        }
        const size_t stored = keepSavedText ? std::strlen(m_SavedText.data()) : 0;
        // Without GCS_RESULTSTR the composition is still pending. With 240 bytes stored and 10
        // pending, 250 exceeds 249 and one character is taken off; each further message can take
        // another.
        if (msg == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR) == 0 &&
            static_cast<size_t>(input->GetPendingLength()) + stored > orv::edit::kCompositionLimit)
            TrimPendingComposition();
        return result == UI_MESSAGE_CONSUMED ? 1 : 0;
    }
    if (msg == WM_KEYDOWN)
    {
        if (orv::edit::IsChatInputOpen()) return 0;
        // Nothing is edited here: the key is only reported as consumed when the typed buffer is
        // empty and saved text remains.
        if (wParam == VK_BACK)
            return m_bKeepSavedText && input && input->GetBuffer()[0] == '\0' && m_SavedText[0] != '\0' ? 1 : 0;
        if (wParam == VK_RETURN)
        {
            // The box is active at this point, so Return always takes the focus away.
            SetFocus(!m_bActive);
            return 1;
        }
    }
    return 0;
}

int CEditBox::HitTest(int x, int y)
{
    // With x 10 and width 100, 11 to 109 count as inside. The height is the hit height, which can
    // exceed a line.
    if (m_nX < x && x < m_nX + m_nWidth && m_nY < y && y < m_nY + m_nHitHeight) return 1;
    if (m_bActive) SetFocus(0);
    return 0;
}

std::string CEditBox::FirstLine() const
{
    char line[kFirstLineSize] = {};
    if (!m_Lines.empty()) CopyGbkText(line, sizeof(line), m_Lines.front());
    return line;
}

void CEditBox::Render()
{
    if (!m_pFont) return;
    std::string line = FirstLine();
    if (m_bActive) line += '_';
    if (m_bTailMode) m_pFont->m_fVisibleWidth = static_cast<float>(m_nWidth);
    m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY), orv::edit::kTextColour,
                      line.c_str());
}

void CEditBox::DrawLines(int first, int count)
{
    if (!m_pFont) return;
    // A negative start becomes 0 and one past the end draws nothing.
    const int start = std::clamp(first, 0, static_cast<int>(m_Lines.size()));
    int drawn = 0;
    std::string last;
    for (int i = start; i < static_cast<int>(m_Lines.size()) && drawn < count; ++i, ++drawn)
    {
        std::string line = m_Lines[i];
        // This looks for a backslash followed by the letter n, not a newline. Only the drawn copy
        // is cut; the stored line keeps the code.
        if (m_bSplitAtCodes)
            if (const size_t code = line.find("\\n"); code != std::string::npos) line.resize(code);
        if (m_bTailMode) m_pFont->m_fVisibleWidth = static_cast<float>(m_nWidth);
        m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY + drawn * m_nLineHeight),
                          orv::edit::kTextColour, line.c_str());
        last = line;
    }
    // In the hidden phase the caret position is not recomputed, so the getters return the last one
    // shown.
    if (!m_bActive || m_nCaretPhase != 1) return;
    m_nCaretX = drawn > 0 ? m_nX + MeasureWidth(m_pFont.get(), last) : m_nX;
    // Three drawn lines of height 16 from y 100 put the caret at 100 + 2 * 16 = 132.
    m_nCaretY = drawn > 0 ? m_nY + (drawn - 1) * m_nLineHeight : m_nY;
    if (m_pCaret)
    {
        m_pCaret->Move(static_cast<float>(m_nCaretX), static_cast<float>(m_nCaretY));
        m_pCaret->Render();
    }
}

void CEditBox::Tick()
{
    m_fCaretCountdown -= GetAppElapsedTime();
    if (m_fCaretCountdown < 0.0f)
    {
        // The countdown restarts in full instead of carrying the overshoot, so a long frame flips
        // the caret once.
        m_fCaretCountdown = kCaretBlinkSeconds;
        m_nCaretPhase = !m_nCaretPhase;
    }
}

HRESULT CEditBox::RestoreDeviceObjects()
{
    // The font and caret are owned by pointer and not added as children, so the box has to forward
    // the device calls itself.
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    if (m_pCaret) m_pCaret->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CEditBox::InvalidateDeviceObjects()
{
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    if (m_pCaret) m_pCaret->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CEditBox::DeleteDeviceObjects()
{
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    // With the pointers reset, a second call does nothing and drawing returns early until Create
    // runs again.
    m_pFont.reset();
    if (m_pCaret) m_pCaret->InvalidateDeviceObjects();
    m_pCaret.reset();
    return S_OK;
}

void CNumberEditBox::SetFocus(int active)
{
    // Unlike the basic box, this saves no text and leaves the application's input alone, since
    // digits do not pass through it.
    m_bActive = active;
    AppSetImeMode(active, 0);
}

int CNumberEditBox::HitTest(int x, int y)
{
    // A miss does not take the focus away here, so the owner has to do that.
    return m_nX < x && x < m_nX + m_nWidth && m_nY < y && y < m_nY + m_nLineHeight ? 1 : 0;
}

bool CNumberEditBox::CanTakeKey(UINT msg) const
{
    return m_bActive && msg == WM_KEYDOWN && !orv::edit::IsChatInputOpen();
}

int CNumberEditBox::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!CanTakeKey(msg)) return 0;
    char text[256];
    GetText(text, sizeof(text));
    // The edit works on a copy, and only a handled key stores it back; the copy is wiped on either
    // path.
    const int handled = EditDigits(text, sizeof(text), lParam);
    if (handled) SetText(text, static_cast<int>(std::strlen(text)));
    explicit_bzero(text, sizeof(text));
    return handled;
}

int CNumberEditBox::EditDigits(char* text, size_t size, LPARAM lParam) const
{
    const size_t length = std::strlen(text);
    // The two tables share no scan code, so at most one lookup is non-zero and the maximum picks
    // it.
    if (const char digit = std::max(Lookup(kMainRowDigits, lParam), Lookup(kKeypadDigits, lParam)))
    {
        if (IsShiftHeld()) return 0;
        // A lone zero is replaced, so "0" and then 5 gives "5", not "05".
        if (std::strcmp(text, "0") == 0)
            text[0] = digit;
        else if (static_cast<int>(length) < m_nMaxChars && length + 1 < size)
            text[length] = digit;
        return 1;
    }
    if (lParam != kBackspaceKeyData) return 0;
    // "12" becomes "1" and "7" becomes "0", while an empty text stays empty.
    if (length >= 2)
        text[length - 1] = '\0';
    else if (length == 1)
        std::strcpy(text, "0");
    return 1;
}

void CNumberEditBox::Render()
{
    if (!m_pFont) return;
    std::string digits = FirstLine().substr(0, static_cast<size_t>(std::max(m_nMaxChars, 0)));
    std::string shown = InsertThousandsSeparators(digits, 3, ',');
    if (m_bActive) shown += '_';
    // The width includes separators and cursor, so "1,234,567" moves left by the width of "_"
    // while the box is active.
    const int width = MeasureWidth(m_pFont.get(), shown);
    m_pFont->DrawText(static_cast<float>(m_nX + m_nWidth - width), static_cast<float>(m_nY),
                      orv::edit::kTextColour, shown.c_str());
}

CPasswordEditBox::~CPasswordEditBox()
{
    // This wipes the lines as well as the text; the saved text needs its own call because Clear
    // keeps it.
    Clear();
    Wipe(m_SavedText);
}

int CPasswordEditBox::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!CanTakeKey(msg)) return 0;
    char text[256];
    GetText(text, sizeof(text));
    size_t length = std::strlen(text);
    char typed = 0;
    if (const char letter = Lookup(kLetters, lParam))
    {
        const bool capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
        // Shift and Caps Lock cancel each other: either one alone gives a capital, both together a
        // small letter.
        typed = IsShiftHeld() != capsLock ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    else if (const char digit = Lookup(kMainRowDigits, lParam))
        typed = IsShiftHeld() ? kShiftedDigits[digit - '0'] : digit;
    else if (const char keypad = Lookup(kKeypadDigits, lParam))
        typed = keypad;
    else if (lParam == kBackspaceKeyData)
    {
        if (length > 0) text[--length] = '\0';
        Clear(); // the lines held the old text
        SetText(text, static_cast<int>(length));
        explicit_bzero(text, sizeof(text));
        return 1;
    }
    else
    {
        explicit_bzero(text, sizeof(text));
        return 0;
    }
    if (static_cast<int>(length) < m_nMaxChars && length + 1 < sizeof(text))
    {
        text[length] = typed;
        // SetText would release the old lines without zeroing them, so Clear has to come first.
        Clear();
        SetText(text, static_cast<int>(length + 1));
    }
    explicit_bzero(text, sizeof(text));
    return 1;
}

void CPasswordEditBox::Render()
{
    if (!m_pFont) return;
    // The stars count bytes, which equals characters here because the key tables yield only
    // single-byte ones.
    std::string shown(m_Lines.empty() ? 0 : std::min<size_t>(m_Lines.front().size(), kFirstLineSize - 1), '*');
    if (m_bActive) shown += '_';
    m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY), orv::edit::kTextColour,
                      shown.c_str());
}
