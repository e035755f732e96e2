// Cursor edit boxes: the one-line box's text around the cursor and its 99-byte bound, and the
// multi-line box's line breaks, cursor moves, scroll results and input laid in at the cursor.
#include "ui/ImeEditBox.h"
#include "ui/MultiLineEditBox.h"

#include "UiFixture.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "support/FakeWindows.h"

#include <cstring>
#include <string>

namespace
{

// Drives a one-line and a multi-line edit box through key messages and checks text, cursor and
// scroll results. Type puts the same text into the input-method context and the application's text
// input, then sends WM_CHAR so the box fetches it. That input stays pending, already visible in
// the box's text, until a cursor key or a line break takes it in and empties the text input, which
// Pending reads. The Send overloads hide the two boxes' different handlers; the multi-line one
// leaves its results in the fixture's members, while the test itself sets which line is shown
// first.
class CursorEditTest : public orv::test::UiTest
{
protected:
    // What the text input holds after the player typed or composed `text`, and the message
    // that tells the box.
    template <class Box>
    int Type(Box& box, const char* text)
    {
        // The context and the text input must agree, so both get the same text. The copy is
        // unbounded, so the text and its terminator have to fit the buffer.
        g_ImeContext.m_strTypedText = text;
        std::strcpy(clock.app.GetTextInput().m_szBuffer, text);
        // The character sent is 0: what the box takes in comes from the text input, not from the
        // message.
        return Send(box, WM_CHAR, 0);
    }
    int Send(CImeEditBox& box, UINT msg, WPARAM key) { return box.WndProc(msg, key, 0); }
    // Gives back the scroll result, not the handler's own return value; tests that need that value
    // call OnKey directly.
    int Send(CMultiLineEditBox& box, UINT msg, WPARAM key)
    {
        box.OnKey(msg, key, 0, first, &lines, &scroll, &inserted);
        return scroll;
    }
    int Key(CMultiLineEditBox& box, WPARAM key) { return Send(box, WM_KEYDOWN, key); }
    const char* Pending() { return clock.app.GetTextInput().m_szBuffer; }

    orv::test::FrameClock clock;
    CFakeWindows windows;
    // The test sets the first shown line by hand, because the box gets it by value and cannot move
    // it. The other three are written through pointers and keep their last values between calls.
    int first = 0, lines = 0, scroll = 0, inserted = 0;
};

TEST_F(CursorEditTest, OneLineBoxInsertsAtTheCursorAndDeletesAroundIt)
{
    CImeEditBox box;
    box.Create(9, 10, 10, 300, 0, 16, 0, 0);
    box.SetText("abc", 3, 0, 1);
    box.SetFocus(1, 0);
    EXPECT_EQ(box.GetCursorColumn(), 3);
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_LEFT, 0), EDIT_KEY_HANDLED);
    // From column 3 two Lefts lead to column 1, between a and b.
    box.WndProc(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(box.GetCursorColumn(), 1);

    Type(box, "x");
    // The shown text marks the cursor with an underscore behind the pending input; the text buffer
    // already holds the x but no mark.
    EXPECT_EQ(box.GetShownText(), "ax_bc");
    EXPECT_STREQ(box.GetTextBuffer(), "axbc");
    // Home first takes the pending x in, then goes to column 0, so the Delete below removes the a
    // and leaves "xbc".
    box.WndProc(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_STREQ(Pending(), "") << "the input became part of the text";
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_DELETE, 0), EDIT_KEY_HANDLED);
    EXPECT_STREQ(box.GetTextBuffer(), "xbc");
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_BACK, 0), 0) << "nothing before the cursor";

    box.WndProc(WM_KEYDOWN, VK_END, 0);
    box.WndProc(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(box.GetCursorColumn(), 3) << "not past the end";
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_DELETE, 0), 0) << "nothing after the cursor";
    // Left goes from column 3 to 2, so Backspace takes the b and leaves the cursor at column 1,
    // between x and c.
    box.WndProc(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_BACK, 0), EDIT_KEY_HANDLED);
    EXPECT_STREQ(box.GetTextBuffer(), "xc");
    EXPECT_EQ(box.GetShownText(), "x_c");

    // Double-byte characters move and go whole.
    box.SetText("中文字", 6, 0, 1);
    // Each character is two bytes here. Left steps over the whole last one, and Backspace then
    // takes both bytes of the middle one.
    box.WndProc(WM_KEYDOWN, VK_LEFT, 0);
    box.WndProc(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_STREQ(box.GetTextBuffer(), "中字");

    // The box still has its focus, so the 0 below comes from the open chat line alone.
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{TRUE});
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_HOME, 0), 0) << "keys go to the open chat line";
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{FALSE});
    box.SetFocus(0, 0);
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, VK_HOME, 0), 0) << "inactive";
}

TEST_F(CursorEditTest, OneLineBoxNeverHoldsMoreThan99Bytes)
{
    CImeEditBox box;
    box.Create(9, 10, 10, 300, 0, 16, 0, 0);
    box.SetFocus(1, 0);
    // Letters typed one by one through the text input: what does not fit goes back, so that
    // Backspace takes a letter the player sees.
    for (int i = 0; i < 120; ++i) box.WndProc(WM_CHAR, 'z', 1);
    EXPECT_EQ(std::strlen(box.GetTextBuffer()), 99u);
    // The 21 letters that did not fit are gone from the text input too. Had they stayed, Backspace
    // would shorten 120 letters to 119 and the box would go on showing 99.
    EXPECT_EQ(std::strlen(Pending()), 99u) << "nothing typed is kept out of sight";
    box.WndProc(WM_CHAR, '\b', 1);
    EXPECT_EQ(std::strlen(box.GetTextBuffer()), 98u);

    // Typing before the text fills only the room left: the text after the cursor stays whole.
    box.WndProc(WM_KEYDOWN, VK_HOME, 0);
    // 98 bytes stand behind the cursor, so there is room for one: x goes in and y is dropped,
    // rather than a z being pushed out at the end.
    Type(box, "xy");
    EXPECT_EQ(std::string(box.GetTextBuffer()), "x" + std::string(98, 'z'));
    EXPECT_EQ(box.GetShownText(), "x_" + std::string(98, 'z'));
    // 99 bytes of text and the underscore make 100 characters, which stays within the bound.
    EXPECT_LE(box.GetShownText().size(), 101u);

    box.SetFocus(0, 0);
    box.SetFocus(1, 0);
    box.WndProc(WM_KEYDOWN, VK_END, 0);
    // The text is full at 99 bytes, so the two-byte character is refused whole and also leaves the
    // text input.
    Type(box, "中");
    EXPECT_EQ(std::strlen(box.GetTextBuffer()), 99u) << "no room: the character is not cut in half";
    EXPECT_STREQ(Pending(), "");
}

TEST_F(CursorEditTest, MultiLineBoxBreaksLinesAndRemovesABreakWhole)
{
    CMultiLineEditBox box;
    box.Create(9, 10, 10, 300, 0, 16, 0, 0);
    box.SetVisibleLines(4);
    box.SetFocus(1, 0);
    Type(box, "abc");
    EXPECT_EQ(inserted, 0);
    EXPECT_STREQ(box.GetTextBuffer(), "abc");
    // The cursor is already at the end and cannot move, but the key still turns the pending input
    // into text.
    box.OnKey(WM_KEYDOWN, VK_RIGHT, 0, first, &lines, &scroll, &inserted); // takes the input in
    EXPECT_STREQ(Pending(), "");

    Key(box, VK_RETURN);
    // A break is stored as two characters, a backslash and an n, not as a newline.
    EXPECT_STREQ(box.GetTextBuffer(), "abc\\n");
    EXPECT_EQ(lines, 2) << "an empty line after the break";
    EXPECT_EQ(box.GetCursorLine(), 1);
    EXPECT_EQ(box.GetCursorColumn(), 0);
    EXPECT_TRUE(box.IsCursorAtEnd());
    // The box's top at 10 plus one line height of 16.
    EXPECT_EQ(box.GetCaretY(), 10 + 16);

    EXPECT_EQ(box.OnKey(WM_KEYDOWN, VK_BACK, 0, first, &lines, &scroll, &inserted), 1);
    EXPECT_STREQ(box.GetTextBuffer(), "abc") << "the whole line-break code at once";
    EXPECT_EQ(box.GetLineCount(), 1);

    // A break inside the text splits the line; Backspace at the start of a line joins it again.
    Key(box, VK_LEFT);
    Key(box, VK_RETURN);
    EXPECT_STREQ(box.GetTextBuffer(), "ab\\nc");
    EXPECT_EQ(box.GetCursorLine(), 1);
    EXPECT_EQ(box.GetCursorColumn(), 0);
    EXPECT_EQ(box.OnKey(WM_KEYDOWN, VK_BACK, 0, first, &lines, &scroll, &inserted), 1);
    EXPECT_STREQ(box.GetTextBuffer(), "abc");
    EXPECT_EQ(box.GetCursorColumn(), 2);

    // 511 letters and the terminator fill the capacity, so the two-character break is refused
    // whole.
    const std::string full(511, 'a'); // the capacity is 512
    box.SetText(full.c_str(), 511, 0, 1);
    Key(box, VK_RETURN);
    EXPECT_EQ(box.GetTextBuffer(), full) << "no room for a break";
}

TEST_F(CursorEditTest, MultiLineBoxMovesWithinItsLinesAndReportsScrolling)
{
    CMultiLineEditBox box;
    box.Create(9, 10, 10, 300, 0, 16, 0, 0);
    box.SetVisibleLines(3);
    box.SetText("a\\nbb\\nc\\nd\\ne\\nf", 20, 0, 0);
    box.SetFocus(1, 0);
    box.ResetCursor();
    EXPECT_EQ(Key(box, VK_UP), 0);
    EXPECT_EQ(box.GetCursorLine(), 0) << "Up on line 0 stays";
    const int expected[] = {0, 0, 1, 2, 3};
    for (int step : expected) EXPECT_EQ(Key(box, VK_DOWN), step) << box.GetCursorLine();
    EXPECT_EQ(box.GetCursorLine(), 5);
    EXPECT_EQ(Key(box, VK_DOWN), 3);
    EXPECT_EQ(box.GetCursorLine(), 5) << "Down on the last line stays";
    first = 3;
    EXPECT_EQ(Key(box, VK_UP), 0);
    EXPECT_EQ(Key(box, VK_UP), 0);
    EXPECT_EQ(Key(box, VK_UP), -1) << "line 2 is above the first shown line 3";

    // Columns stop at the line's visible length, before its break code.
    first = 0;
    box.ResetCursor();
    Key(box, VK_DOWN);
    // Five Rights on "bb" stop at column 2 and do not run on to the next line. Up then cuts the
    // column to 1, the length of "a".
    for (int i = 0; i < 5; ++i) Key(box, VK_RIGHT);
    EXPECT_EQ(box.GetCursorColumn(), 2);
    Key(box, VK_UP);
    EXPECT_EQ(box.GetCursorColumn(), 1);

    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{TRUE});
    Key(box, VK_DOWN);
    EXPECT_EQ(box.GetCursorLine(), 0) << "arrows while the chat line is open do nothing";
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{FALSE});
}

TEST_F(CursorEditTest, MultiLineBoxLaysInputInAtTheCursor)
{
    CMultiLineEditBox box;
    box.Create(9, 10, 10, 300, 0, 16, 0, 0);
    box.SetVisibleLines(3);
    box.SetText("ab\\ncd", 7, 0, 1);
    box.CommitText();
    box.SetFocus(1, 0);
    Key(box, VK_LEFT); // between c and d
    Type(box, "中");
    // The flag is 1 for input laid in before existing text, here before d; input into an empty box
    // left it 0.
    EXPECT_EQ(inserted, 1);
    EXPECT_STREQ(box.GetTextBuffer(), "ab\\nc中d");
    // Type replaces the whole pending input, so the box has to lay it into the text as it was
    // before the first character. Adding it to the shown text would give that character twice.
    Type(box, "中文");
    EXPECT_STREQ(box.GetTextBuffer(), "ab\\nc中文d") << "the pending input is laid in again, not twice";
    Key(box, VK_RIGHT);
    EXPECT_STREQ(Pending(), "");
    // Columns count characters, not bytes: c and the two input characters make 3, and Right passes
    // d to 4.
    EXPECT_EQ(box.GetCursorColumn(), 4) << "behind the input, then one on";
    Key(box, VK_RETURN);
    EXPECT_STREQ(box.GetTextBuffer(), "ab\\nc中文d\\n");
    EXPECT_EQ(box.GetCursorLine(), 2);
}

} // namespace
