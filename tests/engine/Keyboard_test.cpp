// The keyboard snapshot: key presses injected through the platform, in DIK numbering.
#include "engine/Keyboard.h"

#include "platform/InputTranslate.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace
{
using orv::KeyAction;

// Key state set by injection belongs to the platform and not to the CKeyboard, so it is cleared
// both before and after each test; a key left down by one test would otherwise count in the next.
class Keyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::MainWindowDesc desc;
        desc.width = desc.height = 64;
        desc.openGl = false;
        window = orv::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);
        ReleaseAllKeys();
    }
    void TearDown() override
    {
        ReleaseAllKeys();
        DestroyWindow(window);
        // With a null window handle PeekMessage takes the messages of every window of this thread,
        // so whatever the destroyed window left queued is gone before the next test creates its
        // own.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }
    static void ReleaseAllKeys() { orv::InjectWindowEvent(orv::WindowEventKind::FocusLost); }

    HWND window = nullptr;
    CKeyboard keyboard;
};
} // namespace

TEST_F(Keyboard, InjectedKeysReachTheSnapshotInDikNumbering)
{
    ASSERT_EQ(keyboard.Create(window), S_OK);
    struct KEY
    {
        const char* name;
        int dik;
    };
    const KEY keys[] = {{"W", 0x11},
                        {"C", DIK_C},
                        {"Left Ctrl", DIK_LCONTROL},
                        {"Left Alt", DIK_LMENU},
                        {"F12", DIK_F12},
                        {"Right Ctrl", 0x9D},
                        {"Up", 0xC8},
                        {"Keypad -", 0x4A}};
    for (const KEY& key : keys) ASSERT_TRUE(orv::InjectKey(key.name, KeyAction::Down)) << key.name;

    EXPECT_EQ(keyboard.IsKeyDown(0x11), 0) << "the snapshot is taken by Poll, once per frame";
    EXPECT_EQ(keyboard.Poll(), S_OK);
    for (const KEY& key : keys) EXPECT_EQ(keyboard.IsKeyDown(key.dik), 0x80) << key.name;
    // Counting over all 256 codes shows that the eight injected keys set eight entries and nothing
    // else, so no key also raises a second code.
    int down = 0;
    for (int code = 0; code < 256; ++code) down += keyboard.IsKeyDown(code) != 0;
    EXPECT_EQ(down, static_cast<int>(std::size(keys)));
    EXPECT_EQ(keyboard.IsKeyDown(-1), 0);
    EXPECT_EQ(keyboard.IsKeyDown(256), 0);

    orv::InjectKey("W", KeyAction::Up);
    keyboard.Poll();
    EXPECT_EQ(keyboard.IsKeyDown(0x11), 0);
    EXPECT_EQ(keyboard.IsKeyDown(DIK_F12), 0x80);

    ReleaseAllKeys(); // focus lost: the next snapshot shows every key up
    keyboard.Poll();
    EXPECT_EQ(keyboard.IsKeyDown(DIK_F12), 0);
}

TEST_F(Keyboard, OnlyBlockedOneAndEnabledZeroHideTheKeys)
{
    ASSERT_EQ(keyboard.Create(window), S_OK);
    orv::InjectKey("Space", KeyAction::Down);
    keyboard.Poll();
    const int space = 0x39;
    struct CASE
    {
        int blocked;
        int enabled;
        BYTE expected;
    };
    // Only blocked == 1 or enabled == 0 hides the key; 2 does not block and 7 still enables. There
    // is no Poll in the loop, so the flags act when a key is asked for and the snapshot underneath
    // stays whole.
    for (const CASE& c :
         {CASE{0, 1, 0x80}, CASE{1, 1, 0}, CASE{2, 1, 0x80}, CASE{0, 0, 0}, CASE{0, 7, 0x80}, CASE{1, 0, 0}})
    {
        keyboard.SetBlocked(c.blocked);
        keyboard.SetEnabled(c.enabled);
        EXPECT_EQ(keyboard.IsKeyDown(space), c.expected) << c.blocked << " " << c.enabled;
    }
    EXPECT_EQ(keyboard.IsBlocked(), 1);
    EXPECT_EQ(keyboard.IsEnabled(), 0);
}

TEST_F(Keyboard, WithoutAKeyboardEveryKeyIsUpAndTheLastSnapshotStays)
{
    CKeyboard none;
    EXPECT_LT(none.Create(nullptr), 0);
    orv::InjectKey("A", KeyAction::Down);
    EXPECT_EQ(none.Poll(), S_OK);
    EXPECT_EQ(none.IsKeyDown(0x1E), 0);

    ASSERT_EQ(keyboard.Create(window), S_OK);
    // A went down before this keyboard was created, yet its first Poll sees it.
    keyboard.Poll();
    EXPECT_EQ(keyboard.IsKeyDown(0x1E), 0x80);
    keyboard.Release();
    keyboard.Release(); // safe twice
    // After Release, Poll no longer refreshes the snapshot, so A still reads 0x80 although it is
    // up.
    orv::InjectKey("A", KeyAction::Up);
    keyboard.Poll();
    EXPECT_EQ(keyboard.IsKeyDown(0x1E), 0x80);
}
