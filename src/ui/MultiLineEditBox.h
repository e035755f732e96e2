#pragma once
// Several wrapped lines with line-break codes, edited at a cursor: Left, Right, Up, Down, Enter
// and Backspace, the input method's text inserted at the cursor. The owner keeps its own first
// shown line and applies the scroll results.

#include "ui/ImeEditBox.h"

class CMultiLineEditBox : public CImeEditBox
{
public:
    CMultiLineEditBox();

    void SetBufferSize(int size);
    void SetVisibleLines(int count) { m_nVisibleLines = count; }
    // The cursor may move to the end; an empty line follows a final line break.
    int SetText(const char* text, int length, int firstShownLine, int cursorToEnd);
    // The cursor stays where it is.
    int SetTextKeepCursor(const char* text, int length, int unused, int firstShownLine);
    void SetFocus(int active, int keepInput) override;
    // The box takes no messages through WndProc: owners call OnKey.
    int WndProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    // Text messages: EDIT_TEXT_CONSUMED when the text input took one; `inserted` says the input
    // went in before the end. Keys: Backspace returns 1 when it removed a character; Enter and the
    // arrows return 0 with the line count and the scroll result (arrows only) in the out values.
    int OnKey(UINT msg, WPARAM wParam, LPARAM lParam, int firstShownLine, int* lineCount, int* scroll, int* inserted);
    void DrawLines(int first, int count);
    void ResetCursor();
    void GetLastLine(int& length, int& index) const;
    int IsCursorAtEnd() const { return IsAtEnd() ? 1 : 0; }
    int GetLineCount() const { return static_cast<int>(m_Lines.size()); }

private:
    using CEditBox::OnKey;
    int OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam, int firstShownLine, int* lineCount, int* inserted);
    // The cursor's byte position with the pending input counted as typed there.
    size_t CursorPositionAfterInput() const;
    bool Backspace(int firstShownLine);
    void InsertLineBreak(int firstShownLine);
    int MoveCursor(WPARAM key, int firstShownLine);
    // Wraps the text again and puts the cursor at a byte position of it.
    void SetTextAt(const std::string& text, size_t position, int firstShownLine);
};
