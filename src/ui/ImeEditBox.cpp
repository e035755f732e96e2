/*
 * Edits one line of GBK text held as three pieces: the text before the cursor, the text after it,
 * and the whole that joins them around the application's pending input. While the box is active, a
 * text message goes to the text input first; the pending input is then cut to the room left, the
 * whole is rebuilt and copied into the stored buffers. A cursor key splits the whole anew and
 * empties the text input, so pending characters become ordinary text. The wrapped lines serve the
 * caret placement and the inactive box, while the active box draws from the pieces.
 */
#include "ui/ImeEditBox.h"

#include "faces/UiServices.h"
#include "core/ColorText.h"
#include "core/GbkText.h"
#include "platform/Keys.h"
#include "ui/EditBoxInternal.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstring>

namespace
{
// The shown text of the active box: the cursor text with the caret mark.
constexpr size_t kShownTextSize = 102;
// Bounds the fitting loop of a composition that will never fit.
constexpr int kMaxCompositionCuts = 2000;

// `size` counts a terminator, so the text stops at size - 1 bytes. With a size of 100 and 90 bytes
// held, the part is cut to 9 bytes.
void AppendBounded(std::string& text, std::string_view part, size_t size)
{
    // Also keeps the unsigned subtraction below from wrapping when the text is already at the
    // limit.
    if (text.size() + 1 >= size) return;
    text += orv::CutEditText(part, size - 1 - text.size());
}

// The flag alone covers a composition that has started but has no text yet. MoveCursor leaves the
// keys alone while this holds.
bool IsCompositionPending()
{
    return g_ImeContext.m_bComposing || !g_ImeContext.m_strComposition.empty();
}
} // namespace

// Returns a copy, so UpdateCaret can cut characters off it without touching the text input.
std::string CImeEditBox::PendingInput() const
{
    const CTextInput* input = GetAppTextInput();
    return input ? std::string(const_cast<CTextInput*>(input)->GetBuffer()) : std::string();
}

// The width in pixels up to the first line break code. Without a font everything measures 0 and so
// fits any width.
int CImeEditBox::Measure(std::string_view text) const
{
    if (!m_pFont) return 0;
    SIZE size{};
    return m_pFont->GetTextExtent(&size, orv::CutAtLineBreak(text).c_str())->cx;
}

void CImeEditBox::WrapText()
{
    m_Lines.clear();
    const std::string_view text = m_Text.data();
    if (m_bTailMode)
        m_Lines.emplace_back(text);
    else
        m_Lines = SplitChatLinePieces(text, m_nWidth, [this](std::string_view line) { return Measure(line); });
}

// Must follow each change of the lines, because IsAtEnd compares the cursor with these two values.
// With no lines both are 0, so the cursor {0, 0} counts as the end.
void CImeEditBox::StoreLastLine()
{
    m_nLastLineIndex = m_Lines.empty() ? 0 : static_cast<int>(m_Lines.size()) - 1;
    m_nLastLineLength = m_Lines.empty() ? 0 : orv::VisibleEditLength(m_Lines.back());
}

void CImeEditBox::StoreAndWrap(const char* text, int length, bool emptyLineAfterBreak)
{
    if (m_nCapacity < length) MakeBuffers(length <= 1 ? 16 : length);
    CopyGbkText(m_Text.data(), m_Text.size(), text ? text : "");
    WrapText();
    // A text ending in a line break gets an empty line for the cursor to stand on.
    const std::string_view stored = m_Text.data();
    // The break code is two characters, a backslash and an n. A GBK trail byte can equal the
    // backslash, so the bytes alone do not prove a code: the last edit character must also be two
    // bytes long, whereas an n after such a Chinese character is one.
    if (emptyLineAfterBreak && stored.size() >= 2 && orv::PreviousEditCharSize(stored, stored.size()) == 2 &&
        stored.ends_with("\\n"))
        m_Lines.emplace_back();
    StoreLastLine();
}

int CImeEditBox::SetText(const char* text, int length, int firstShownLine, int cursorToEnd)
{
    StoreAndWrap(text, length, false);
    // StoreAndWrap has just renewed the last line's values, so this is the end of the new text.
    if (cursorToEnd) m_Cursor = {m_nLastLineLength, m_nLastLineIndex};
    m_nCaretX = m_nX;
    m_nCaretY = m_nY;
    UpdateCaret(firstShownLine, static_cast<int>(m_Lines.size()));
    if (m_bActive)
    {
        // Text set while the box is in use: the cursor goes behind it.
        ResetCursorText();
        // The active box's text is a single line, so the line is 0 however the stored text was
        // wrapped.
        m_Cursor = {orv::VisibleEditLength(m_strBefore), 0};
    }
    return static_cast<int>(m_Lines.size());
}

void CImeEditBox::StoreText(const std::string& text)
{
    CopyGbkText(m_Text.data(), m_Text.size(), text);
    CopyGbkText(m_SavedText.data(), m_SavedText.size(), text);
}

// Copies the full size of the text buffer, so the saved buffer must be at least as large.
void CImeEditBox::CommitText()
{
    std::memcpy(m_SavedText.data(), m_Text.data(), m_Text.size());
}

void CImeEditBox::FitPendingInput(size_t room)
{
    CTextInput* input = GetAppTextInput();
    // A failed drop ends the loop, so input that cannot be shortened does not hang it.
    while (input && static_cast<size_t>(input->GetPendingLength()) > room && input->DropLastPendingCharacter())
    {
    }
}

// The caret is placed in three steps: the cursor is clamped to the lines, its column is measured
// in pixels, then pending input inside the text pushes it on, to a later row if needed.
int CImeEditBox::UpdateCaret(int firstShownLine, int lineCount)
{
    m_nCompositionLines = 0;
    const int lines = std::min(lineCount, static_cast<int>(m_Lines.size()));
    if (lines <= 0)
    {
        m_nCaretX = m_nX;
        m_nCaretY = m_nY;
        m_Cursor = {0, 0};
        return 0;
    }
    // A cursor below the last line goes to that line's end instead of keeping its column.
    if (m_Cursor.line > lines - 1) m_Cursor = {orv::VisibleEditLength(m_Lines[lines - 1]), lines - 1};
    m_Cursor.line = std::clamp(m_Cursor.line, 0, lines - 1);
    const std::string& line = m_Lines[m_Cursor.line];
    m_Cursor.column = std::clamp(m_Cursor.column, 0, orv::VisibleEditLength(line));
    m_nCaretX = std::min(m_nX + Measure(line.substr(0, orv::EditLineByteOffset(line, m_Cursor.column))), m_nX + m_nWidth);

    std::string pending = PendingInput();
    if (!pending.empty() && !IsAtEnd())
    {
        const int pendingWidth = Measure(pending);
        // With a width of 100, the caret 60 pixels in and 70 pixels pending, (70 + 60) / 100 gives
        // one line further down. The caret must still be at the cursor here, before the pending
        // width is added.
        m_nCompositionLines = m_nWidth > 0 ? (pendingWidth + m_nCaretX - m_nX) / m_nWidth : 0;
        if (m_nCaretX + pendingWidth <= m_nX + m_nWidth)
            m_nCaretX += pendingWidth;
        else
        {
            // The part that does not fit before the right edge goes on the next line.
            std::string removed;
            // Characters move from the end of `pending` to the front of `removed`, which keeps
            // their order. In the example above, with characters 10 pixels wide, three are moved
            // and the caret lands 30 pixels into the next line.
            for (int cut = 0; cut < kMaxCompositionCuts && !pending.empty() && m_nCaretX + Measure(pending) > m_nX + m_nWidth; ++cut)
            {
                const size_t size = orv::PreviousEditCharSize(pending, pending.size());
                removed.insert(0, pending.substr(pending.size() - size));
                pending.resize(pending.size() - size);
            }
            m_nCaretX = m_nX + Measure(removed);
        }
    }
    // The row is held at the bottom visible line; a cursor above the first shown line puts the
    // caret on the top row.
    const int row = std::min(m_nVisibleLines - 1, m_Cursor.line + m_nCompositionLines - firstShownLine);
    m_nCaretY = row >= 0 ? m_nY + m_nLineHeight * row : m_nY;

    if (m_Cursor.line < firstShownLine) return m_Cursor.line - firstShownLine;
    const int lastShown = firstShownLine + m_nVisibleLines - 1;
    return m_Cursor.line > lastShown ? m_Cursor.line - lastShown : 0;
}

// Each piece gets the room the earlier ones leave, so overlong pending input would cut the text
// after the cursor. WndProc calls FitPendingInput first for that reason.
void CImeEditBox::RebuildWhole()
{
    std::string whole;
    AppendBounded(whole, m_strBefore, IME_EDIT_TEXT_SIZE);
    AppendBounded(whole, PendingInput(), IME_EDIT_TEXT_SIZE);
    AppendBounded(whole, m_strAfter, IME_EDIT_TEXT_SIZE);
    m_strWhole = whole;
}

void CImeEditBox::ResetCursorText()
{
    m_strBefore = orv::CutEditText(m_Text.data(), IME_EDIT_TEXT_SIZE - 1);
    m_strAfter.clear();
    m_strWhole = m_strBefore;
}

void CImeEditBox::SetFocus(int active, int keepInput)
{
    const int wasActive = m_bActive;
    m_bActive = active;
    if (!active && !keepInput) AppClearChatInput();
    AppSetImeMode(active, 1);
    // A repeated call with the same state must not move the cursor.
    if (wasActive == active) return;
    if (active)
    {
        ResetCursorText();
        m_Cursor = {orv::VisibleEditLength(m_strBefore), 0};
        RebuildWhole();
    }
    else
    {
        // SetText clamps the cursor to the newly wrapped lines, so the edited position is kept
        // aside and put back. The box is already inactive here, which makes SetText skip its
        // branch for the active box.
        const orv::EDIT_CURSOR cursor = m_Cursor;
        SetText(m_Text.data(), static_cast<int>(std::strlen(m_Text.data())), 0, 0);
        m_Cursor = cursor;
    }
}

int CImeEditBox::HitTest(int x, int y)
{
    return m_nX < x && x < m_nX + m_nWidth && m_nY < y && y < m_nY + m_nHitHeight ? 1 : 0;
}

int CImeEditBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bActive) return 0;
    CTextInput* input = GetAppTextInput();
    if (orv::edit::IsTextMessage(msg))
    {
        // The text input is shared, and an open chat input has the first claim on it.
        if (orv::edit::IsChatInputOpen() || input == nullptr) return 0;
        g_nTextInputOwner = 0;
        const int result = input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        CommitText();
        // The input gets the room the text around the cursor leaves: the text after the cursor is
        // never pushed off the end by what is typed before it.
        const size_t around = m_strBefore.size() + m_strAfter.size();
        FitPendingInput(around < IME_EDIT_TEXT_SIZE - 1 ? IME_EDIT_TEXT_SIZE - 1 - around : 0);
        // Rebuilt also when the input emptied, so that input taken back leaves the text too.
        RebuildWhole();
        StoreText(m_strWhole);
        return result == UI_MESSAGE_CONSUMED ? EDIT_TEXT_CONSUMED : 0;
    }
    if (msg != WM_KEYDOWN || orv::edit::IsChatInputOpen()) return 0;
    if (MoveCursor(wParam) == EDIT_KEY_HANDLED) return EDIT_KEY_HANDLED;
    return DeleteAtCursor(wParam);
}

int CImeEditBox::MoveCursor(WPARAM key)
{
    if (IsCompositionPending()) return 0;
    // The whole already contains the pending input, so its length does too.
    const int length = orv::VisibleEditLength(m_strWhole);
    // The pending input counts as typed at the cursor.
    const int cursor = m_Cursor.column + orv::VisibleEditLength(PendingInput());
    switch (key)
    {
    case VK_END: m_Cursor.column = length; break;
    case VK_HOME: m_Cursor.column = 0; break;
    // With "ab" before the cursor and "cd" pending, the cursor counts as 4 and Left gives 3,
    // between c and d.
    case VK_LEFT: m_Cursor.column = std::max(std::min(cursor, length) - 1, 0); break;
    case VK_RIGHT: m_Cursor.column = std::min(cursor + 1, length); break;
    default: return 0;
    }
    // Columns count characters and the split needs bytes. Pending input left in the text input
    // after this would be inserted a second time at the next rebuild.
    const size_t split = orv::EditLineByteOffset(m_strWhole, m_Cursor.column);
    m_strBefore = m_strWhole.substr(0, split);
    m_strAfter = m_strWhole.substr(split);
    AppClearChatInput(); // the pending input is part of the text now
    StoreText(m_strWhole);
    return EDIT_KEY_HANDLED;
}

int CImeEditBox::DeleteAtCursor(WPARAM key)
{
    if (!PendingInput().empty()) return 0;
    if (key == VK_BACK)
    {
        // The size is that of a whole character, so a two-byte one is never halved. At the start
        // of the text it is 0 and the key stays unhandled.
        const size_t size = orv::PreviousEditCharSize(m_strBefore, m_strBefore.size());
        if (size == 0) return 0;
        m_strBefore.resize(m_strBefore.size() - size);
    }
    else if (key == VK_DELETE)
    {
        const size_t size = orv::NextEditCharSize(m_strAfter, 0);
        if (size == 0) return 0;
        m_strAfter.erase(0, size);
    }
    else
        return 0;
    m_strWhole = orv::CutEditText(m_strBefore + m_strAfter, IME_EDIT_TEXT_SIZE - 1);
    m_Cursor.column = orv::VisibleEditLength(m_strBefore);
    StoreText(m_strWhole);
    return EDIT_KEY_HANDLED;
}

std::string CImeEditBox::GetShownText() const
{
    std::string shown;
    AppendBounded(shown, m_strBefore, kShownTextSize);
    AppendBounded(shown, PendingInput(), kShownTextSize);
    AppendBounded(shown, "_", kShownTextSize);
    AppendBounded(shown, m_strAfter, kShownTextSize);
    return shown;
}

void CImeEditBox::DrawStoredLines(int first, int count)
{
    const int start = std::max(first, 0);
    // The stored lines stay as typed (the cursor counts in them); a colour goes on over their ends
    // as they are drawn.
    std::vector<std::string> shown = m_Lines;
    CarryChatColours(shown);
    for (int i = 0; i < count && start + i < static_cast<int>(shown.size()); ++i)
    {
        // The lines never split a "\n" code: it ends the line it belongs to and is not drawn.
        const std::string& line = shown[start + i];
        if (m_bTailMode) m_pFont->m_fVisibleWidth = static_cast<float>(m_nWidth);
        m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY + i * m_nLineHeight),
                          orv::edit::kTextColour, orv::CutAtLineBreak(line).c_str());
    }
}

void CImeEditBox::DrawLines(int first, int count)
{
    if (!m_pFont) return;
    if (!m_bActive)
    {
        DrawStoredLines(first, count);
        return;
    }
    std::string shown = GetShownText();
    // The shown text may have been cut, so the caret offset is held within it.
    const size_t caret = std::min(m_strBefore.size() + PendingInput().size(), shown.size());
    // Measures from the caret mark on, not the whole text. A long text with a short rest goes to
    // the font uncut, with the box's width as its visible width.
    if (Measure(std::string_view(shown).substr(caret)) > m_nWidth)
    {
        // Keep the caret in sight: start two characters before it and show one line's worth.
        size_t start = caret;
        for (int i = 0; i < 2 && start > 0; ++i) start -= orv::PreviousEditCharSize(shown, start);
        const std::vector<std::string> lines = SplitChatLinePieces(std::string_view(shown).substr(start), m_nWidth,
                                                                   [this](std::string_view line) { return Measure(line); });
        shown = lines.empty() ? std::string() : lines.front();
    }
    m_pFont->m_fVisibleWidth = static_cast<float>(m_nWidth);
    m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY), orv::edit::kTextColour,
                      shown.c_str());
}
