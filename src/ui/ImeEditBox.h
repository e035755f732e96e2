#pragma once
// Edit boxes with a cursor inside the text. CImeEditBox: one line of at most 99 bytes with Home,
// End, Left, Right, Backspace and Delete, the input method's text inserted at the cursor.
// CMultiLineEditBox (MultiLineEditBox.h) wraps several lines with line-break codes. Both take the
// typed and composed text from the application's text input while active.

#include "ui/EditBox.h"
#include "ui/EditLines.h"

#include <string>

// WndProc and OnKey results of the cursor boxes.
constexpr int EDIT_TEXT_CONSUMED = 1;
constexpr int EDIT_KEY_HANDLED = 2;
// The cursor text of the one-line box, terminator included.
constexpr size_t IME_EDIT_TEXT_SIZE = 100;

class CImeEditBox : public CEditBox
{
public:
    // Stores and wraps the text and places the caret; returns the line count.
    int SetText(const char* text, int length, int firstShownLine, int cursorToEnd);
    // Gaining the focus puts the cursor at the end; losing it without keepInput empties the
    // application's text input.
    virtual void SetFocus(int active, int keepInput);
    void SetFocus(int active) override { SetFocus(active, 0); }
    // Text messages (EDIT_TEXT_CONSUMED when the text input took one), cursor keys, Backspace and
    // Delete (EDIT_KEY_HANDLED); otherwise 0.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Inside (borders excluded); the focus is not touched.
    int HitTest(int x, int y) override;
    void CommitText();
    // Clamps the cursor, places the caret; returns the lines to scroll the owner's first shown
    // line by (negative: up).
    int UpdateCaret(int firstShownLine, int lineCount);
    void DrawLines(int first, int count);

    int GetCursorColumn() const { return m_Cursor.column; }
    int GetCursorLine() const { return m_Cursor.line; }
    // The text as the active box shows it: before the cursor, the pending input, "_", after.
    std::string GetShownText() const;

protected:
    std::string PendingInput() const;
    int Measure(std::string_view text) const;
    // Stores the text (growing the buffers for `length`) and wraps it.
    void StoreAndWrap(const char* text, int length, bool emptyLineAfterBreak);
    // Wraps the stored text into the lines (one line in tail mode).
    void WrapText();
    void StoreLastLine();
    bool IsAtEnd() const { return m_Cursor.column == m_nLastLineLength && m_Cursor.line == m_nLastLineIndex; }
    // Takes the text into the text and the saved text.
    void StoreText(const std::string& text);
    // Takes the pending input back from its end, whole characters at a time, until it fits `room`
    // bytes, as a backspace pressed into it would: what the box cannot hold is never kept out of
    // sight, where Backspace would take it before anything the player sees.
    void FitPendingInput(size_t room);
    void DrawStoredLines(int first, int count);

    orv::EDIT_CURSOR m_Cursor{0, 0};
    int m_nLastLineLength = 0;
    int m_nLastLineIndex = 0;
    int m_nCompositionLines = 0;
    int m_nVisibleLines = 2;

private:
    // The cursor at the end of the stored text (cut to the cursor text's size).
    void ResetCursorText();
    // The cursor text rebuilt around the pending input.
    void RebuildWhole();
    int MoveCursor(WPARAM key);
    int DeleteAtCursor(WPARAM key);

    std::string m_strBefore;
    std::string m_strAfter;
    std::string m_strWhole;
};
