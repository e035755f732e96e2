/*
 * Feeds key, text, mouse and window events into the orv::Inject functions and checks the window
 * messages, key state and snapshot that come out. Injected events land in the message queue, and
 * Drain takes them out as small records to compare field by field. Held keys and buttons live
 * outside the fixture and would carry over into the next test, so the fixture drops the focus and
 * empties the queue before and after each one. Messages still waiting when Key is called break its
 * check for exactly one message.
 */
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "QueueHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

using orv::KeyAction;
using orvtest::TakeAllMessages;

namespace
{
struct Posted
{
    UINT message;
    WPARAM wParam;
    // Cut to 32 unsigned bits so that a value with bit 31 set, such as 0xC0130001 for a key
    // release, compares equal to its literal.
    uint32_t lParam;
};

// The messages the queue holds now (posted to no window: these tests open none).
std::vector<Posted> Drain()
{
    std::vector<Posted> result;
    for (const MSG& msg : TakeAllMessages())
        result.push_back({msg.message, msg.wParam, static_cast<uint32_t>(msg.lParam)});
    return result;
}

class Input : public testing::Test
{
protected:
    // Also called by the table tests between cases, to let go of keys the last case held.
    void SetUp() override
    {
        orv::InjectWindowEvent(orv::WindowEventKind::FocusLost); // releases every key and button
        // Losing the focus can post messages of its own, so the queue is emptied after it, not
        // before.
        TakeAllMessages();
    }
    void TearDown() override { SetUp(); }

    // Injects one key event and returns the single message it posts. The queue must be empty
    // beforehand, since Drain takes everything. With nothing posted the check fails and a zeroed
    // record is returned, so callers can read its fields without indexing an empty vector.
    Posted Key(const char* name, KeyAction action)
    {
        EXPECT_TRUE(orv::InjectKey(name, action)) << name;
        auto posted = Drain();
        EXPECT_EQ(posted.size(), 1u) << name;
        return posted.empty() ? Posted{} : posted[0];
    }
};
} // namespace

TEST_F(Input, KeysBecomeKeyMessagesWithVirtualKeyAndScanCode)
{
    struct Case
    {
        const char* holdFirst;
        const char* key;
        KeyAction action;
        UINT message;
        WPARAM vk;
        // Bits 0-15 hold the repeat count, 16-23 the scan code, 24 the extended flag, 29 Alt held,
        // 30 key was already down, 31 release. So 0xC0130001 is scan code 0x13 with bits 30 and 31
        // set, and 0x011D0001 is scan code 0x1D with the extended flag.
        uint32_t lParam;
    };
    // F10 arrives as a system key even without Alt, and then bit 29 stays clear. Left Alt sets bit
    // 29 in its own press but not in its release.
    const Case cases[] = {
        {nullptr, "R", KeyAction::Down, WM_KEYDOWN, 'R', 0x00130001},
        {nullptr, "R", KeyAction::Up, WM_KEYUP, 'R', 0xC0130001},
        {nullptr, "Backspace", KeyAction::Down, WM_KEYDOWN, VK_BACK, 0x000E0001},
        {nullptr, "Q", KeyAction::Repeat, WM_KEYDOWN, 'Q', 0x40100001},
        {nullptr, "Left Shift", KeyAction::Down, WM_KEYDOWN, VK_SHIFT, 0x002A0001},
        {nullptr, "Right Ctrl", KeyAction::Down, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
        {nullptr, "Up", KeyAction::Down, WM_KEYDOWN, VK_UP, 0x01480001},
        {nullptr, "Delete", KeyAction::Down, WM_KEYDOWN, VK_DELETE, 0x01530001},
        {nullptr, "Keypad -", KeyAction::Down, WM_KEYDOWN, 109, 0x004A0001},
        {nullptr, "Keypad Enter", KeyAction::Down, WM_KEYDOWN, VK_RETURN, 0x011C0001},
        {nullptr, "Keypad 7", KeyAction::Down, WM_KEYDOWN, VK_HOME, 0x00470001}, // Num Lock off
        {nullptr, "2", KeyAction::Down, WM_KEYDOWN, '2', 0x00030001},
        {nullptr, "Escape", KeyAction::Down, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {nullptr, "F10", KeyAction::Down, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {nullptr, "F10", KeyAction::Up, WM_SYSKEYUP, VK_F10, 0xC0440001},
        {nullptr, "Left Alt", KeyAction::Down, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {nullptr, "Left Alt", KeyAction::Up, WM_SYSKEYUP, VK_MENU, 0xC0380001},
        {"Left Alt", "F4", KeyAction::Down, WM_SYSKEYDOWN, VK_F4, 0x203E0001},
        {"Left Ctrl", "R", KeyAction::Down, WM_KEYDOWN, 'R', 0x00130001},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        if (c.holdFirst) Key(c.holdFirst, KeyAction::Down);
        // A release needs a press before it; Key takes that press's message off the queue, so only
        // the release is compared.
        if (c.action == KeyAction::Up) Key(c.key, KeyAction::Down);
        Posted posted = Key(c.key, c.action);
        EXPECT_EQ(posted.message, c.message);
        EXPECT_EQ(posted.wParam, c.vk);
        EXPECT_EQ(posted.lParam, c.lParam) << std::hex << posted.lParam;
        // Without this a held Left Alt would turn the following cases into system keys.
        SetUp();
    }
    EXPECT_FALSE(orv::InjectKey("NoSuchKey", KeyAction::Down));
}

TEST_F(Input, NumLockSwitchesTheKeypadKeys)
{
    Key("Numlock", KeyAction::Down);
    Key("Numlock", KeyAction::Up);
    // The low bit of GetKeyState is the toggle, which flips on the press and stays after the
    // release.
    EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1);
    EXPECT_EQ(Key("Keypad 7", KeyAction::Down).wParam, static_cast<WPARAM>(VK_NUMPAD7));
    // The second press turns Num Lock off again, which the "Keypad 7" case expecting VK_HOME
    // relies on.
    Key("Numlock", KeyAction::Down);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 0);
}

TEST_F(Input, TranslateAddsControlCharactersNextInTheQueue)
{
    struct Case
    {
        const char* holdFirst;
        const char* key;
        WPARAM character; // 0: none
    };
    // Ctrl with a letter gives the letter's place in the alphabet: V is the 22nd, 0x16. Plain V
    // gives no character here, because text comes in through InjectText.
    const Case cases[] = {
        {nullptr, "Backspace", 8}, {nullptr, "Return", 13},  {nullptr, "Escape", 27},
        {nullptr, "Tab", 9},       {"Left Ctrl", "V", 0x16}, {nullptr, "V", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        if (c.holdFirst) Key(c.holdFirst, KeyAction::Down);
        // Not Key, which would drain the message that PeekMessage has to fetch below.
        orv::InjectKey(c.key, KeyAction::Down);
        // A marker queued behind the key. If the character were added at the tail, rest[0] would
        // be this WM_USER instead of WM_CHAR.
        PostMessage(nullptr, WM_USER, 0, 0);
        MSG msg{};
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        // True for every case, plain V included, so the return value does not tell whether a
        // character was queued.
        EXPECT_TRUE(TranslateMessage(&msg));
        auto rest = Drain();
        ASSERT_FALSE(rest.empty());
        if (c.character)
        {
            EXPECT_EQ(rest[0].message, WM_CHAR);
            EXPECT_EQ(rest[0].wParam, c.character);
            EXPECT_EQ(rest[0].lParam, static_cast<uint32_t>(msg.lParam));
        }
        else
        {
            EXPECT_EQ(rest[0].message, WM_USER);
        }
        SetUp();
    }
}

TEST_F(Input, TextArrivesAsGbkCharacterBytesLeadByteFirst)
{
    // Three UTF-8 bytes become the two GBK bytes C4 E3, each in a WM_CHAR of its own; with the "a"
    // that makes three messages.
    orv::InjectText("a\xE4\xBD\xA0"); // "a你"
    auto posted = Drain();
    ASSERT_EQ(posted.size(), 3u);
    const WPARAM expected[] = {'a', 0xC4, 0xE3};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(posted[i].message, WM_CHAR);
        EXPECT_EQ(posted[i].wParam, expected[i]);
    }

    Key("Left Ctrl", KeyAction::Down);
    orv::InjectText("v");
    EXPECT_TRUE(Drain().empty()) << "Ctrl+V is a control character, not text";
}

TEST_F(Input, CompositionTextIsKeptInGbkBetweenAStartAndAnEnd)
{
    // The first non-empty text opens the composition, so the start message comes ahead of the
    // text.
    orv::InjectTextEditing("\xE4\xBD\xA0");
    auto posted = Drain();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(posted[1].message, WM_IME_COMPOSITION);
    EXPECT_EQ(posted[1].lParam, static_cast<uint32_t>(GCS_COMPSTR));
    EXPECT_EQ(orv::GetCompositionText(), "\xC4\xE3");

    orv::InjectTextEditing("\xE4\xBD\xA0h");
    posted = Drain();
    ASSERT_EQ(posted.size(), 1u) << "no second start while composing";
    EXPECT_EQ(posted[0].message, WM_IME_COMPOSITION);

    // Empty text closes an open composition: one last WM_IME_COMPOSITION reports the change, then
    // the end message follows.
    orv::InjectTextEditing("");
    posted = Drain();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WM_IME_COMPOSITION);
    EXPECT_EQ(posted[1].message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(orv::GetCompositionText(), "");

    orv::InjectTextEditing("");
    EXPECT_TRUE(Drain().empty()) << "nothing to end";
}

TEST_F(Input, MouseMessagesPackPositionAndButtons)
{
    // The low word is x and the high word y, both 16-bit two's complement: -3 is 0xFFFD and 70 is
    // 0x46, giving 0x0046FFFD.
    orv::InjectMouseMove(-3, 70);
    orv::InjectMouseButton(orv::MouseButton::Right, true, 10, 20, 1000);
    // Posts a key message too, which takes index 2, so the second move is posted[3].
    orv::InjectKey("Left Shift", KeyAction::Down);
    orv::InjectMouseMove(11, 21);
    orv::InjectMouseButton(orv::MouseButton::Right, false, 11, 21, 1100);
    orv::InjectMouseWheel(-1);
    auto posted = Drain();
    ASSERT_EQ(posted.size(), 6u);
    EXPECT_EQ(posted[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(posted[0].lParam, 0x0046FFFDu);
    EXPECT_EQ(posted[1].message, WM_RBUTTONDOWN);
    EXPECT_EQ(posted[1].wParam, MK_RBUTTON);
    EXPECT_EQ(posted[1].lParam, 0x0014000Au);
    EXPECT_EQ(posted[3].wParam, MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(posted[4].message, WM_RBUTTONUP);
    // The button flags show the state after the event: a press includes its own button, a release
    // no longer does.
    EXPECT_EQ(posted[4].wParam, MK_SHIFT);
    EXPECT_EQ(posted[5].message, WM_MOUSEWHEEL);
    // One notch down is -120 in the high word of wParam, with the held keys in the low word.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(posted[5].wParam), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(posted[5].wParam), MK_SHIFT);
}

TEST_F(Input, DoubleClickNeedsTheSameButtonSoonAndClose)
{
    struct Case
    {
        orv::MouseButton second;
        uint32_t delayMs;
        int dx;
        UINT expected;
    };
    // The limits lie between 200 and 501 ms and between 2 and 3 pixels. The delay counts from the
    // first press, not its release: at 501 ms only 451 have passed since the release. The last
    // case is near and quick enough and differs only in the button.
    const Case cases[] = {
        {orv::MouseButton::Left, 200, 1, WM_LBUTTONDBLCLK},
        {orv::MouseButton::Left, 200, 2, WM_LBUTTONDBLCLK},
        {orv::MouseButton::Left, 501, 0, WM_LBUTTONDOWN},
        {orv::MouseButton::Left, 100, 3, WM_LBUTTONDOWN},
        {orv::MouseButton::Right, 100, 0, WM_RBUTTONDOWN},
    };
    uint32_t time = 100000;
    for (const Case& c : cases)
    {
        // Ten seconds between cases keep a press from pairing with one of the case before.
        time += 10000;
        orv::InjectMouseButton(orv::MouseButton::Left, true, 50, 50, time);
        orv::InjectMouseButton(orv::MouseButton::Left, false, 50, 50, time + 50);
        orv::InjectMouseButton(c.second, true, 50 + c.dx, 50, time + c.delayMs);
        orv::InjectMouseButton(c.second, false, 50 + c.dx, 50, time + c.delayMs);
        auto posted = Drain();
        ASSERT_EQ(posted.size(), 4u);
        // Indexes 0 and 1 are the first press and release, so 2 is the second press.
        EXPECT_EQ(posted[2].message, c.expected) << c.delayMs << " ms, " << c.dx << " px";
    }

    // A third press right after a double click is a plain press again.
    time += 10000;
    // Presses at 0, 100 and 200 ms. The third is only 100 ms after the second, yet a double click
    // uses up its pair and cannot start another.
    for (int i = 0; i < 3; ++i) orv::InjectMouseButton(orv::MouseButton::Left, true, 5, 5, time + 100 * i);
    auto posted = Drain();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[1].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(posted[2].message, WM_LBUTTONDOWN);
}

TEST_F(Input, WindowEventsBecomeActivateSizeMoveAndClose)
{
    orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    orv::InjectWindowEvent(orv::WindowEventKind::Resized, 1024, 768);
    orv::InjectWindowEvent(orv::WindowEventKind::Minimized);
    orv::InjectWindowEvent(orv::WindowEventKind::Close);
    auto posted = Drain();
    // Gaining the focus accounts for three of the six messages, the other events for one each.
    ASSERT_EQ(posted.size(), 6u);
    EXPECT_EQ(posted[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(posted[0].wParam, 1u);
    EXPECT_EQ(posted[1].message, WM_ACTIVATE);
    EXPECT_EQ(posted[1].wParam, WA_ACTIVE);
    EXPECT_EQ(posted[2].message, WM_SETFOCUS);
    EXPECT_EQ(posted[3].message, WM_SIZE);
    EXPECT_EQ(posted[3].wParam, SIZE_RESTORED);
    // Width in the low word, height in the high: 0x03000400.
    EXPECT_EQ(posted[3].lParam, MAKELONG(1024, 768));
    EXPECT_EQ(posted[4].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(posted[5].message, WM_CLOSE);

    orv::InjectWindowEvent(orv::WindowEventKind::FocusLost);
    posted = Drain();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].message, WM_ACTIVATE);
    EXPECT_EQ(posted[0].wParam, WA_INACTIVE);
    EXPECT_EQ(posted[2].message, WM_KILLFOCUS);

    orv::InjectWindowEvent(orv::WindowEventKind::Hidden);
    orv::InjectWindowEvent(orv::WindowEventKind::Shown);
    orv::InjectWindowMove(-20, 300);
    posted = Drain();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].message, WM_SIZE);
    EXPECT_EQ(posted[0].wParam, SIZE_MAXHIDE);
    EXPECT_EQ(posted[1].message, WM_SIZE);
    EXPECT_EQ(posted[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(posted[2].message, WM_MOVE);
    // The macro sign-extends the word; a plain LOWORD would read -20 as 65516.
    EXPECT_EQ(GET_X_LPARAM(posted[2].lParam), -20);
    EXPECT_EQ(GET_Y_LPARAM(posted[2].lParam), 300);
}

TEST_F(Input, SnapshotAndKeyStateFollowHeldKeys)
{
    Key("W", KeyAction::Down);
    Key("Right Ctrl", KeyAction::Down);
    Key("Up", KeyAction::Down);
    Key("Space", KeyAction::Down);
    Key("Space", KeyAction::Up);
    orv::InjectMouseButton(orv::MouseButton::Left, true, 1, 1, 0);
    TakeAllMessages();

    // Indexed by scan code, with 0x80 added for extended keys: right Ctrl is 0x1D + 0x80 = 0x9D,
    // and Up is 0x48 + 0x80 = 0xC8.
    uint8_t state[256];
    orv::GetKeyboardSnapshot(state);
    uint8_t expected[256] = {};
    expected[0x11] = 0x80; // W
    expected[0x9D] = 0x80; // right Ctrl
    expected[0xC8] = 0x80; // Up
    // Compares the whole table, so a released Space or the mouse button showing up in it would
    // fail too.
    EXPECT_EQ(std::memcmp(state, expected, 256), 0);

    // The plain Ctrl code answers for either side, while the left and right codes tell them apart.
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_RCONTROL) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL), 0);
    EXPECT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    // The whole value must be zero, including the low bit, although Space was pressed a moment
    // ago.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);

    orv::InjectWindowEvent(orv::WindowEventKind::FocusLost);
    orv::GetKeyboardSnapshot(state);
    const uint8_t none[256] = {};
    EXPECT_EQ(std::memcmp(state, none, 256), 0) << "no key stays down once focus is gone";
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(Input, KeybdEventPostsThePressWithoutHoldingTheKey)
{
    keybd_event(VK_BACK, 0, KEYEVENTF_EXTENDEDKEY, 0);
    auto posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_KEYDOWN);
    EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(VK_BACK));
    // Scan code 0 as passed in, repeat count 1, and bit 24 from KEYEVENTF_EXTENDEDKEY.
    EXPECT_EQ(posted[0].lParam, 0x01000001u);
    EXPECT_EQ(GetAsyncKeyState(VK_BACK), 0);
}
