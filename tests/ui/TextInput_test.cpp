// The text-input handler and the input-method context: text typed through the platform's events
// reaches the shared GBK buffer with its composition, the limits, the input method's switch and
// the cycling of the keyboard layouts.
#include "ui/TextInput.h"

#include "platform/InputTranslate.h"
#include "platform/KeyboardLayout.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{
// Empties the whole queue, for any window, and returns the messages in the order they were posted.
// Messages posted while the result is being handled wait for the next call.
std::vector<MSG> TakeMessages()
{
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
    return messages;
}

// What the platform hands over from the desktop is UTF-8; the literals of the tests are GBK.
std::string_view Utf8(const char8_t* text)
{
    // The view points into the literal itself, which lives as long as the program; nothing is
    // copied or converted here.
    return reinterpret_cast<const char*>(text);
}

// Feeds a text input from the message queue without a window or main loop. The queue, the keyboard
// layouts and g_ImeContext are shared by the whole process, so they are reset around each test.
class TextInput : public testing::Test
{
protected:
    void SetUp() override
    {
        TakeMessages();
        g_ImeContext = CImeContext();
    }
    void TearDown() override
    {
        orv::SetKeyboardLayouts({});
        g_ImeContext = CImeContext();
        // Drained last, so that anything posted by the resets above is removed too.
        TakeMessages();
    }
    // The messages waiting, handed to the text input as a text field's window procedure does
    // (key presses first become characters, as the main loop makes them); the keys it saw.
    std::vector<WPARAM> Deliver(CTextInput& input)
    {
        std::vector<WPARAM> keys;
        // Handling one message can post another: a key press becomes a character, which the input
        // sees only in the next round. Four rounds let such chains run out, and the fixed number
        // keeps a test from looping forever.
        for (int round = 0; round < 4; ++round)
            for (const MSG& msg : TakeMessages())
            {
                if (msg.message == WM_KEYDOWN)
                {
                    // Keys are noted before translation, so the result lists presses and not the
                    // characters made from them.
                    keys.push_back(msg.wParam);
                    TranslateMessage(&msg);
                }
                input.OnWindowMessage(nullptr, msg.message, msg.wParam, msg.lParam);
            }
        return keys;
    }
    // Built from the stored length, so a length that disagrees with the text shows up as a
    // difference.
    std::string Buffer(CTextInput& input) const { return std::string(input.GetBuffer(), input.m_nLength); }
};
} // namespace

TEST_F(TextInput, ChineseTypedThroughTheInputMethodReachesTheBufferWithItsComposition)
{
    CTextInput input;
    orv::InjectText("a");
    orv::InjectTextEditing("ni h");
    Deliver(input);
    EXPECT_TRUE(g_ImeContext.m_bComposing);
    EXPECT_EQ(Buffer(input), "ani h") << "typed text, then the composition";

    // A new composition replaces the previous one: "ni h" disappears, while the typed "a" stays in
    // front.
    orv::InjectTextEditing(Utf8(u8"你好"));
    Deliver(input);
    EXPECT_EQ(Buffer(input), "a你好");
    EXPECT_EQ(g_ImeContext.m_strComposition, "你好");

    // The input method commits: its composition goes, the text arrives as GBK character bytes.
    orv::InjectTextEditing("");
    orv::InjectText(Utf8(u8"你好"));
    Deliver(input);
    EXPECT_FALSE(g_ImeContext.m_bComposing);
    EXPECT_EQ(g_ImeContext.m_strComposition, "");
    EXPECT_EQ(g_ImeContext.m_strTypedText, "a你好");
    EXPECT_EQ(Buffer(input), "a你好");
    // Counted in bytes: one for the letter and two for each Chinese character.
    EXPECT_EQ(input.GetPendingLength(), 5);

    char out[8];
    EXPECT_EQ(g_ImeContext.GetTypedTextA(out, sizeof(out)), 5);
    // The text needs 5 bytes, so a buffer of 4 gets nothing rather than a shortened text that
    // might end in half a character.
    EXPECT_EQ(g_ImeContext.GetTypedTextA(out, 4), 0) << "a text that does not fit gives nothing";
}

TEST_F(TextInput, CharactersEditTheTypedText)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> characters;
        std::string typed;
    };
    // Two bytes in GBK. The case below passes them as separate characters, as window messages do,
    // and a single backspace must remove both.
    const std::string ni = "你";
    const Case cases[] = {
        {"A, B and a backspace", {'A', 'B', '\b'}, "A"},
        {"a backspace takes a whole character", {'a', BYTE(ni[0]), BYTE(ni[1]), '\b'}, "a"},
        {"a carriage return empties the text", {'a', 'b', '\r'}, ""},
        {"a line feed too", {'a', '\n', 'c'}, "c"},
        {"other control characters are ignored", {'a', 1, 27, 31, 'b'}, "ab"},
        {"a backspace on nothing", {'\b'}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A context of its own for each case, so no text carries over and g_ImeContext is not
        // touched.
        CImeContext context;
        for (BYTE character : c.characters) context.OnChar(character);
        EXPECT_EQ(context.m_strTypedText, c.typed);
    }
}

TEST_F(TextInput, LimitsPressSpaceForALongCompositionAndBackspaceForALongText)
{
    struct Case
    {
        const char* name;
        size_t typed, composition;
        std::vector<WPARAM> keys;
    };
    // The cases sit on both sides of each limit. A composition may have 19 bytes but not 20, and
    // typed text and composition together may have 990 + 13 = 1003 bytes but not 1004.
    const Case cases[] = {
        {"composition of 19 bytes", 0, 19, {}},
        {"composition of 20 bytes commits", 0, 20, {VK_SPACE}},
        {"1003 bytes together", 990, 13, {}},
        {"1004 bytes together take one back", 991, 13, {VK_BACK}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTextInput input;
        // The texts are set directly, as typing this many characters would set off the limits on
        // the way.
        g_ImeContext.m_strTypedText.assign(c.typed, 't');
        g_ImeContext.m_strComposition.assign(c.composition, 'c');
        input.LimitComposition();
        // LimitComposition does not edit the text itself but posts a key press. Only its delivery,
        // first as a key and then as a character, changes the typed text.
        const std::vector<WPARAM> pressed = Deliver(input);
        EXPECT_EQ(pressed, c.keys);
        if (c.keys == std::vector<WPARAM>{VK_BACK})
        {
            EXPECT_EQ(g_ImeContext.m_strTypedText.size(), c.typed - 1) << "the press took a character back";
        }
    }
}

TEST_F(TextInput, TheBufferHoldsTheFirstLineCutOnAWholeCharacter)
{
    CTextInput input;
    g_ImeContext.m_strTypedText = "first\r\nsecond";
    input.LimitComposition();
    // The buffer ends before the carriage return, so neither the line break nor the second line
    // gets in.
    EXPECT_EQ(Buffer(input), "first");

    // 1023 bytes fit with the terminator: a double-byte character from byte 1022 does not.
    g_ImeContext.m_strTypedText.assign(1022, 'x');
    g_ImeContext.m_strTypedText += "你";
    input.LimitComposition();
    // At 1024 bytes the text is over the limit of the two together, so a backspace press was
    // posted. It is thrown away here because only the buffer matters.
    TakeMessages();
    EXPECT_EQ(input.m_nLength, 1022);

    // An empty text must empty the buffer too, or the long text from before would remain visible.
    g_ImeContext.m_strTypedText.clear();
    input.LimitComposition();
    EXPECT_EQ(Buffer(input), "");
}

TEST_F(TextInput, SwitchingTheInputMethodOffDetachesTheContextOnce)
{
    CTextInput input;
    ASSERT_NE(ImmGetContext(nullptr), nullptr);
    input.EnableIme(FALSE);
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    // By now there is no context to detach. If this call stored that empty result over the context
    // saved by the first one, switching on again would have nothing to attach.
    input.EnableIme(FALSE);
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    input.EnableIme(TRUE);
    EXPECT_NE(ImmGetContext(nullptr), nullptr) << "the context detached once comes back";
    EXPECT_TRUE(input.IsImeEnabled());
}

TEST_F(TextInput, TheLayoutKeyCyclesThroughTheAcceptedInputMethods)
{
    constexpr HKL kPlain = 0x08040804, kAbc = 0xE0040804, kUnknown = 0xE0050804, kSogou = 0xE0060804;
    orv::SetKeyboardLayouts({{kAbc, IME_DESCRIPTION_ABC}, {kUnknown, "别的"}, {kPlain, ""}, {kSogou, "搜狗拼音输入法"}});
    CTextInput input;
    // The accepted layouts keep the order in which they were installed; kUnknown is left out
    // because of its description.
    EXPECT_EQ(input.GetAcceptedLayouts(), (std::vector<HKL>{kAbc, kPlain, kSogou}));

    input.NextKeyboardLayout();
    EXPECT_EQ(GetKeyboardLayout(0), kSogou);
    // The new layout is active at once, but g_ImeContext learns of it through a message and is up
    // to date only after delivery.
    Deliver(input);
    EXPECT_EQ(g_ImeContext.GetKeyboardLayout(), kSogou);
    EXPECT_FALSE(g_ImeContext.IsAbcIme());

    // kSogou is the last accepted layout, so this step has to start again from the front.
    input.NextKeyboardLayout();
    Deliver(input);
    EXPECT_EQ(GetKeyboardLayout(0), kAbc) << "the list wraps";
    EXPECT_TRUE(g_ImeContext.IsAbcIme());
    EXPECT_EQ(g_ImeContext.GetIndicator(), "简");
    EXPECT_EQ(g_ImeContext.GetOpenState(), 1);

    // The desktop changes the layout itself: the next accepted one is taken instead.
    ActivateKeyboardLayout(kUnknown, 0);
    // kAbc was in use before, and the accepted layout after it is kPlain. The correction is made
    // while the messages are handled, not by the activation itself.
    Deliver(input);
    EXPECT_EQ(GetKeyboardLayout(0), kPlain);
    // 0 stands for a layout without an input method, 1 for one that converts natively, and 2 for
    // one that is there but takes letters.
    EXPECT_EQ(g_ImeContext.GetOpenState(), 0);
    EXPECT_EQ(g_ImeContext.GetShiftTapTime(), 0u);
}

TEST_F(TextInput, TheLanguageButtonSetsTheConversionThatAChineseLayoutShowsWhenItComesBack)
{
    constexpr HKL kPlain = 0x08040804, kSogou = 0xE0060804;
    orv::SetKeyboardLayouts({{kPlain, ""}, {kSogou, "搜狗拼音输入法"}});
    CTextInput input;
    input.EnableIme(TRUE);
    const auto conversion = []
    {
        // Both start at 99, a value none of the checks expect, so a status that was never written
        // cannot pass for a real one.
        DWORD mode = 99, sentence = 99;
        ImmGetConversionStatus(ImmGetContext(nullptr), &mode, &sentence);
        return std::pair{mode, sentence};
    };
    // With two layouts, two steps lead back to the one in use. Leaving and returning matters
    // because the open state is worked out again when a layout arrives.
    const auto cycleBack = [&]
    {
        for (int i = 0; i < 2; ++i)
        {
            input.NextKeyboardLayout();
            Deliver(input);
        }
    };
    cycleBack();
    ASSERT_EQ(GetKeyboardLayout(0), kPlain);
    // One step from kPlain reaches kSogou, the layout the rest of the test stays on.
    input.NextKeyboardLayout();
    Deliver(input);
    EXPECT_EQ(g_ImeContext.GetOpenState(), 1) << "the input method converts natively at first";

    input.ToggleImeMode(nullptr);
    EXPECT_EQ(input.GetMode(), CTextInput::MODE_ALPHANUMERIC);
    EXPECT_EQ(conversion(), (std::pair<DWORD, DWORD>{0, 0}));
    cycleBack();
    EXPECT_EQ(g_ImeContext.GetOpenState(), 2) << "the input method is there but takes letters";

    // Two presses lead from MODE_ALPHANUMERIC to MODE_NATIVE.
    input.ToggleImeMode(nullptr);
    input.ToggleImeMode(nullptr);
    EXPECT_EQ(input.GetMode(), CTextInput::MODE_NATIVE);
    EXPECT_EQ(conversion(), (std::pair<DWORD, DWORD>{IME_CMODE_NATIVE, IME_SMODE_PHRASEPREDICT}));
    cycleBack();
    EXPECT_EQ(g_ImeContext.GetOpenState(), 1);

    // Without an input context the modes stay as they were.
    input.EnableIme(FALSE);
    // While the context is detached there is nothing to write a conversion to, so the press must
    // not show up once the context is attached again.
    input.ToggleImeMode(nullptr);
    input.EnableIme(TRUE);
    EXPECT_EQ(conversion(), (std::pair<DWORD, DWORD>{IME_CMODE_NATIVE, IME_SMODE_PHRASEPREDICT}));
}

TEST_F(TextInput, WithoutAcceptedLayoutsTheLayoutKeyChangesNothing)
{
    orv::SetKeyboardLayouts({{0xE0050804, "别的"}});
    CTextInput input;
    // Any value but 0 will do: it shows that the layout key clears a noted tap even when there is
    // no layout to change to.
    g_ImeContext.SetShiftTapTime(5);
    input.NextKeyboardLayout();
    EXPECT_EQ(GetKeyboardLayout(0), HKL{0xE0050804});
    EXPECT_EQ(g_ImeContext.GetShiftTapTime(), 0u);
    // No layout was activated, so no message about a change may be waiting.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TextInput, OnlyAFreshTapOfTheLeftShiftAsksForTheNextLayout)
{
    struct Case
    {
        const char* name;
        UINT msg;
        WPARAM key;
        LPARAM lParam;
        bool noted;
    };
    // In lParam, bits 16 to 23 hold the scan code, 0x2A for the left Shift and 0x36 for the right.
    // Bit 30 is set when the key was already down, as in 0x402A0001 from a held key, and bit 31
    // when it is released. VK_SHIFT alone does not tell the two keys apart.
    const Case cases[] = {
        {"left Shift pressed", WM_KEYDOWN, VK_SHIFT, 0x002A0001, true},
        {"left Shift held", WM_KEYDOWN, VK_SHIFT, 0x402A0001, false},
        {"right Shift", WM_KEYDOWN, VK_SHIFT, 0x00360001, false},
        {"left Shift released", WM_KEYUP, VK_SHIFT, 0xC02A0001, false},
        {"another key", WM_KEYDOWN, 'A', 0x001E0001, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CImeContext context;
        context.NoteShiftTap(c.msg, c.key, c.lParam);
        // A time of 0 means that no tap is noted.
        EXPECT_EQ(context.GetShiftTapTime() != 0, c.noted);
    }
}

TEST(ImeContext, LanguagesGiveTheirCodePages)
{
    struct Case
    {
        WORD language;
        WORD codePage;
    };
    // The low ten bits name the main language, but they are not enough to choose by: 0x0804,
    // 0x0404 and 0x0C04 share 0x04 there and still give 936, 950 and 1252.
    const Case cases[] = {
        {0x0804, 936}, {0x0404, 950}, {0x0C04, 1252}, {0x0411, 932}, {0x0412, 949},
        {0x0419, 1251}, {0x0415, 1250}, {0x0401, 1256}, {0x0409, 1252}, {0x041E, 874},
    };
    for (const Case& c : cases) EXPECT_EQ(GetCodePageForLanguage(c.language), c.codePage) << std::hex << c.language;
}
