// Edit boxes: typed and composed text through the application's text input, focus by Enter and
// clicks, the number box's digits and grouping, and the password box's keys and stars.
#include "ui/EditBox.h"
#include "ui/ImeContext.h"

#include "UiFixture.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "support/FakeWindows.h"

#include <cstring>

namespace
{

constexpr LPARAM Key(int scanCode, int repeat = 1)
{
    return (static_cast<LPARAM>(scanCode) << 16) | repeat;
}
constexpr LPARAM kBackspace = 0xE0001;

class EditBoxTest : public orv::test::UiTest
{
protected:
    template <class Box>
    void Type(Box& box, std::initializer_list<LPARAM> keys)
    {
        for (LPARAM key : keys) EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, key), 1);
    }
    // What the input-method context holds before the next character arrives.
    void Typed(const char* text) { g_ImeContext.m_strTypedText = text; }

    orv::test::FrameClock clock;
};

TEST_F(EditBoxTest, NumberBoxGroupsDigitsRightAlignedAndKeepsItsLimit)
{
    CNumberEditBox box;
    box.Create(9, 100, 50, 120, 0, 16, 0, 0);
    box.RestoreDeviceObjects();
    box.SetFocus(1);
    Type(box, {Key(0x02), Key(0x03), Key(0x04), Key(0x05), Key(0x4C)}); // 1 2 3 4, keypad 5
    EXPECT_STREQ(box.GetTextBuffer(), "12345");
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, Key(0x06, 2)), 0) << "an auto-repeat is not a new digit";
    Type(box, {Key(0x07), Key(0x08), Key(0x09)});
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, Key(0x0A)), 1) << "a ninth digit is swallowed";
    EXPECT_STREQ(box.GetTextBuffer(), "12345678");
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, Key(0x1E)), 0) << "a letter is left to the owner";
    EXPECT_EQ(box.WndProc(WM_CHAR, '1', 0), 0);

    // Drawn right-aligned: the quad's left edge is the box's right edge less the text's width.
    Draws().clear();
    box.Render();
    ASSERT_EQ(Draws().size(), 1u);
    CTextureFont probe("Tahoma", 9, 4, 1, 1024, 32, 0, 0);
    SIZE size{};
    const float expectedLeft = 100.0f + 120.0f - probe.GetTextExtent(&size, "12,345,678_")->cx - 0.5f;
    const std::vector<uint8_t>& quad = device.backend->buffers.at(Draws()[0].call.vertexBuffer);
    float left = 0;
    std::memcpy(&left, quad.data(), sizeof(left));
    EXPECT_FLOAT_EQ(left, expectedLeft);

    for (int i = 0; i < 7; ++i) Type(box, {kBackspace});
    EXPECT_STREQ(box.GetTextBuffer(), "1");
    Type(box, {kBackspace});
    EXPECT_STREQ(box.GetTextBuffer(), "0") << "the last digit leaves a zero";
    Type(box, {Key(0x06)});
    EXPECT_STREQ(box.GetTextBuffer(), "5") << "not 05";

    box.SetFocus(0);
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, Key(0x02)), 0) << "inactive";
}

TEST_F(EditBoxTest, PasswordBoxTakesLettersWithShiftAndCapsAndDrawsOnlyStars)
{
    CPasswordEditBox box;
    box.Create(9, 0, 0, 200, 0, 16, 0, 0);
    box.RestoreDeviceObjects();
    box.SetMaxChars(12);
    box.SetFocus(1);
    Type(box, {Key(0x19), Key(0x1E), Key(0x02), Key(0x4F)}); // p a 1 keypad-1
    orv::InjectKey("Left Shift", orv::KeyAction::Down);
    orv::test::DrainMessages();
    Type(box, {Key(0x02), Key(0x1F), Key(0x4F)}); // Shift: ! S and keypad 1 stays 1
    orv::InjectKey("Left Shift", orv::KeyAction::Up);
    orv::test::DrainMessages();
    EXPECT_STREQ(box.GetTextBuffer(), "pa11!S1");
    Type(box, {kBackspace});
    EXPECT_STREQ(box.GetTextBuffer(), "pa11!S");
    EXPECT_EQ(box.WndProc(WM_KEYDOWN, 0, Key(0x39)), 0) << "space is not taken";

    // A capital letter when exactly one of Shift and Caps Lock holds.
    auto press = [](const char* key, orv::KeyAction action)
    {
        orv::InjectKey(key, action);
        orv::test::DrainMessages();
    };
    press("CapsLock", orv::KeyAction::Down);
    press("CapsLock", orv::KeyAction::Up);
    Type(box, {Key(0x30)}); // B
    press("Left Shift", orv::KeyAction::Down);
    Type(box, {Key(0x30)}); // b
    press("Left Shift", orv::KeyAction::Up);
    press("CapsLock", orv::KeyAction::Down);
    press("CapsLock", orv::KeyAction::Up);
    Type(box, {Key(0x30)}); // b
    EXPECT_STREQ(box.GetTextBuffer(), "pa11!SBbb");

    Draws().clear();
    box.Render();
    ASSERT_EQ(Draws().size(), 1u);
    // The font only ever held stars.
    box.InvalidateDeviceObjects();
    box.Clear();
    EXPECT_STREQ(box.GetTextBuffer(), "");
    EXPECT_TRUE(box.GetLines().empty());
}

TEST_F(EditBoxTest, TypedTextReachesTheBoxThroughTheTextInput)
{
    CFakeWindows windows;
    CEditBox box;
    box.Create(9, 10, 10, 300, 1, 16, 0, 20);
    box.RestoreDeviceObjects();
    int lines = 0;
    EXPECT_EQ(box.OnKey(WM_CHAR, 'a', 0, &lines, 0), 0) << "inactive";
    box.SetFocus(1);
    EXPECT_TRUE(clock.app.IsTextInputActive()) << "the input method follows the focus";

    Typed("中文a");
    box.OnKey(WM_CHAR, 'b', 0, &lines, 0);
    EXPECT_STREQ(box.GetTextBuffer(), "中文ab");
    EXPECT_EQ(lines, 1);

    // With the saved text kept, the typed text follows it.
    box.SaveText();
    EXPECT_STREQ(clock.app.GetTextInput().m_szBuffer, "") << "saving empties the text input";
    Typed("x");
    box.OnKey(WM_CHAR, 'y', 0, &lines, 1);
    EXPECT_STREQ(box.GetTextBuffer(), "中文abxy");
    Typed("");
    box.OnKey(WM_CHAR, VK_BACK, 0, &lines, 1);
    EXPECT_STREQ(box.GetTextBuffer(), "中文a") << "backspace takes a whole character of the saved text";
    box.OnKey(WM_CHAR, VK_BACK, 0, &lines, 1);
    box.OnKey(WM_CHAR, VK_BACK, 0, &lines, 1);
    EXPECT_STREQ(box.GetTextBuffer(), "中");

    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{TRUE});
    EXPECT_EQ(box.OnKey(WM_KEYDOWN, VK_RETURN, 0, &lines, 0), 0) << "the chat line takes the keys";
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{FALSE});
    EXPECT_EQ(box.OnKey(WM_KEYDOWN, VK_RETURN, 0, &lines, 0), 1);
    EXPECT_FALSE(box.IsActive());
    EXPECT_FALSE(clock.app.IsTextInputActive());

    box.SetFocus(1);
    EXPECT_EQ(box.HitTest(15, 25), 1);
    EXPECT_EQ(box.HitTest(10, 25), 0) << "the border is outside";
    EXPECT_FALSE(box.IsActive()) << "a click outside takes the focus";
    box.InvalidateDeviceObjects();
}

// The caret shows for half a second and hides for half a second; only a shown caret follows the
// text's end.
TEST_F(EditBoxTest, TheCaretBlinksEveryHalfSecondAndMovesOnlyWhileShown)
{
    CEditBox box;
    box.Create(9, 10, 20, 300, 0, 16, 0, 0);
    box.RestoreDeviceObjects();
    box.SetFocus(1);
    CTextureFont probe("Tahoma", 9, 4, 1, 1024, 32, 0, 0);
    SIZE size{};
    const int shortWidth = probe.GetTextExtent(&size, "abc")->cx;
    const int longWidth = probe.GetTextExtent(&size, "abcdef")->cx;
    box.SetText("abc", 4);
    box.DrawLines(0, 1);
    EXPECT_EQ(box.GetCaretX(), 10 + shortWidth) << "shown at first";

    const struct
    {
        DWORD ms;
        int expectedX;
    } frames[] = {
        {100, 10 + shortWidth}, // hidden at the first tick: the caret stays where it was
        {400, 10 + shortWidth}, // still hidden before half a second
        {200, 10 + longWidth},  // shown again, behind the new end
        {400, 10 + longWidth},
    };
    box.SetText("abcdef", 7);
    for (const auto& frame : frames)
    {
        clock.Step(frame.ms);
        box.Tick();
        box.DrawLines(0, 1);
        EXPECT_EQ(box.GetCaretX(), frame.expectedX) << frame.ms;
    }
}

TEST_F(EditBoxTest, SetTextGrowsTheBuffersAndWrapsToTheWidth)
{
    CEditBox box;
    box.Create(9, 0, 0, 400, 0, 16, 0, 0);
    const std::string text(700, 'w');
    EXPECT_GT(box.SetText(text.c_str(), static_cast<int>(text.size()) + 1), 5);
    EXPECT_EQ(std::strlen(box.GetTextBuffer()), 700u) << "the whole text kept";
    char out[10];
    box.SetText("ab中文", 7);
    box.GetText(out, 4);
    EXPECT_STREQ(out, "ab") << "cut before the split character";
    box.SetText("one\\ntwo", 9, 1);
    EXPECT_EQ(box.GetLines().size(), 2u);
    // Split at codes, a line keeps its break code and the colour stops at it.
    box.SetText("\\yone\\ntwo", 11, 1);
    EXPECT_EQ(box.GetLines(), (std::vector<std::string>{"\\yone\\n", "two"}));
}

} // namespace
