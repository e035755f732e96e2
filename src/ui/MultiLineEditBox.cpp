#include "ui/MultiLineEditBox.h"

#include "faces/UiServices.h"
#include "platform/Keys.h"
#include "ui/EditBoxInternal.h"
#include "ui/TextInput.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char kLineBreakCode[] = "\\n";
}

CMultiLineEditBox::CMultiLineEditBox()
{
    m_nVisibleLines = 1;
}

void CMultiLineEditBox::SetBufferSize(int size)
{
    m_nMaxLength = size;
    if (m_nCapacity < size) MakeBuffers(size);
}

int CMultiLineEditBox::SetText(const char* text, int length, int firstShownLine, int cursorToEnd)
{
    StoreAndWrap(text, length, true);
    if (cursorToEnd) m_Cursor = {m_nLastLineLength, m_nLastLineIndex};
    m_nCaretX = m_nX;
    m_nCaretY = m_nY;
    UpdateCaret(firstShownLine, static_cast<int>(m_Lines.size()));
    return static_cast<int>(m_Lines.size());
}

int CMultiLineEditBox::SetTextKeepCursor(const char* text, int length, int, int firstShownLine)
{
    StoreAndWrap(text, length, false);
    m_nCaretX = m_nX;
    m_nCaretY = m_nY;
    UpdateCaret(firstShownLine, static_cast<int>(m_Lines.size()));
    return static_cast<int>(m_Lines.size());
}

void CMultiLineEditBox::SetTextAt(const std::string& text, size_t position, int firstShownLine)
{
    StoreAndWrap(text.c_str(), static_cast<int>(text.size()) + 1, true);
    m_Cursor = orv::EditCursorAt(m_Lines, position);
    UpdateCaret(firstShownLine, static_cast<int>(m_Lines.size()));
}

void CMultiLineEditBox::SetFocus(int active, int keepInput)
{
    m_bActive = active;
    if (!active && !keepInput) AppClearChatInput();
    AppSetImeMode(active, 1);
}

void CMultiLineEditBox::ResetCursor()
{
    m_nCaretX = m_nX;
    m_nCaretY = m_nY;
    m_Cursor = {0, 0};
}

void CMultiLineEditBox::GetLastLine(int& length, int& index) const
{
    length = m_Lines.empty() ? 0 : m_nLastLineLength;
    index = m_Lines.empty() ? 0 : m_nLastLineIndex;
}

size_t CMultiLineEditBox::CursorPositionAfterInput() const
{
    const size_t position = orv::EditBytePosition(m_Lines, m_Cursor);
    return IsAtEnd() ? position : position + PendingInput().size();
}

int CMultiLineEditBox::OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam, int firstShownLine, int* lineCount,
                                     int* inserted)
{
    CTextInput* input = GetAppTextInput();
    if (orv::edit::IsChatInputOpen() || input == nullptr) return 0;
    g_nTextInputOwner = 0;
    const int result = input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    // The saved text is the text without the pending input, which is laid in again each time.
    const std::string saved = m_SavedText.data();
    // Input past the typing limit goes back before it is laid in, character by character, as the
    // backspace pressed for each one would take it: the box keeps what fits instead of hiding
    // everything typed once the text would no longer fit its buffer.
    FitPendingInput(saved.size() < orv::edit::kCompositionLimit ? orv::edit::kCompositionLimit - saved.size() : 0);
    const std::string pending = input->GetBuffer();
    int wentIn = 0;
    int lines = static_cast<int>(m_Lines.size());
    if (pending.empty() || pending.size() + saved.size() >= static_cast<size_t>(m_nCapacity))
    {
        if (msg != WM_IME_STARTCOMPOSITION)
            lines = SetText(saved.c_str(), static_cast<int>(saved.size()) + 1, firstShownLine, 0);
    }
    else if (IsAtEnd())
        lines = SetText((saved + pending).c_str(), static_cast<int>(saved.size() + pending.size()) + 1, firstShownLine, 1);
    else
    {
        // The lines before the cursor are the saved text's: the input went in behind them.
        std::string text = saved;
        text.insert(std::min(orv::EditBytePosition(m_Lines, m_Cursor), text.size()), pending);
        lines = SetTextKeepCursor(text.c_str(), static_cast<int>(text.size()) + 1, 0, firstShownLine);
        wentIn = 1;
    }
    if (lineCount) *lineCount = lines;
    if (inserted) *inserted = wentIn;
    return result == UI_MESSAGE_CONSUMED ? EDIT_TEXT_CONSUMED : 0;
}

int CMultiLineEditBox::OnKey(UINT msg, WPARAM wParam, LPARAM lParam, int firstShownLine, int* lineCount, int* scroll,
                             int* inserted)
{
    if (!m_bActive) return 0;
    if (orv::edit::IsTextMessage(msg))
        return OnTextMessage(msg, wParam, lParam, firstShownLine, lineCount, inserted);
    if (msg != WM_KEYDOWN || orv::edit::IsChatInputOpen()) return 0;
    int scrolled = 0;
    switch (wParam)
    {
    case VK_BACK:
        if (Backspace(firstShownLine)) return 1;
        break;
    case VK_RETURN:
        InsertLineBreak(firstShownLine);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        scrolled = MoveCursor(wParam, firstShownLine);
        break;
    default:
        break;
    }
    if (lineCount && scroll)
    {
        *lineCount = static_cast<int>(m_Lines.size());
        *scroll = scrolled;
    }
    return 0;
}

bool CMultiLineEditBox::Backspace(int firstShownLine)
{
    const std::string saved = m_SavedText.data();
    if (!PendingInput().empty() || saved.empty() || (m_Cursor.column == 0 && m_Cursor.line == 0)) return false;
    // At the start of a line the character before it is the previous line's break, which goes
    // whole and joins the lines (after a wrap, its last letter). Stepping first to the end of the
    // previous line would stand before its break and take the letter before it instead: a break
    // inside the text could then never be taken out.
    const size_t position = std::min(orv::EditBytePosition(m_Lines, m_Cursor), saved.size());
    const size_t size = orv::PreviousEditCharSize(saved, position);
    if (size == 0) return false;
    std::string text = saved;
    text.erase(position - size, size);
    SetTextAt(text, position - size, firstShownLine);
    CommitText();
    return true;
}

void CMultiLineEditBox::InsertLineBreak(int firstShownLine)
{
    std::string text = m_Text.data();
    // Refused unless the two-byte break fits whole: one or two bytes short of the capacity it
    // would be cut to a lone backslash or run past the buffer.
    if (PendingInput().size() + text.size() + 2 > static_cast<size_t>(m_nCapacity)) return;
    const size_t position = std::min(CursorPositionAfterInput(), text.size());
    text.insert(position, kLineBreakCode);
    AppClearChatInput();
    SetTextAt(text, position + 2, firstShownLine);
    CommitText();
}

int CMultiLineEditBox::MoveCursor(WPARAM key, int firstShownLine)
{
    if (!IsAtEnd() && !PendingInput().empty())
        m_Cursor = orv::EditCursorAt(m_Lines, CursorPositionAfterInput());
    switch (key)
    {
    case VK_LEFT: m_Cursor.column = std::max(m_Cursor.column - 1, 0); break;
    case VK_UP: m_Cursor.line -= 1; break;
    case VK_RIGHT: m_Cursor.column += 1; break;
    default: m_Cursor.line = std::min(m_Cursor.line + 1, m_nLastLineIndex); break;
    }
    CommitText();
    AppClearChatInput();
    return UpdateCaret(firstShownLine, static_cast<int>(m_Lines.size()));
}

void CMultiLineEditBox::DrawLines(int first, int count)
{
    if (!m_pFont) return;
    DrawStoredLines(first, count);
    if (!m_bActive || m_nCaretPhase != 1 || !m_pCaret) return;
    m_pCaret->Move(static_cast<float>(m_nCaretX), static_cast<float>(m_nCaretY));
    m_pCaret->Render();
}
