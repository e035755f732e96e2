// The system-message window of the chat window: the system lines it keeps, its framed, frameless
// and closed states, and the rectangle a drag stores in the game option table.
#include "FakeChatHost.h"

#include "data/OptionRecords.h"
#include "support/FakeAppServices.h"
#include "platform/Messages.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SystemMessageWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class SystemMessageWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pGameOptionTable = options;
        host.options[7] = 0; // no saved rectangle
        chat.InitDeviceObjects();
        window = chat.GetSystemMessageWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        chat.DeleteDeviceObjects();
        g_pGameOptionTable = nullptr;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    int32_t options[GAME_OPTION_COUNT] = {};
    CFakeChatHost host;
    CChatWindow chat{&host};
    CSystemMessageWindow* window = nullptr;
};

TEST_F(SystemMessageWindowTest, StartsAtTheLowerRightAndKeepsTheSystemLines)
{
    const MESSAGE_FRAME_RECT frame = window->GetFrame();
    EXPECT_EQ(frame.x, 1024 - 354);
    EXPECT_EQ(frame.y, 768 - 160);
    EXPECT_EQ(frame.width, 354);
    EXPECT_EQ(frame.height, 120);
    chat.AddChatLine(10, "first", 0xFF, nullptr, nullptr);
    chat.AddChatLine(10, "second", 0xFF, nullptr, nullptr);
    EXPECT_EQ(window->History().GetCount(), 2);
    EXPECT_FLOAT_EQ(window->GetCountdown(0), 10.0f);
    EXPECT_FLOAT_EQ(window->GetCountdown(1), 10.0f) << "the older line's countdown moved down one";
    EXPECT_EQ(chat.GetBuffer(0).GetCount(), 0) << "system lines stay out of the chat tabs";
    // A full history still holds lines after 200 and 400 of them.
    for (int i = 0; i < 398; ++i) chat.AddChatLine(10, "more", 0xFF, nullptr, nullptr);
    EXPECT_GT(window->History().GetCount(), 0);
    EXPECT_NE(window->History().GetLineText(window->History().GetShown()), nullptr);
}

TEST_F(SystemMessageWindowTest, MinimiseLetsTheMouseThroughAndCloseShutsItUntilFramesComeBack)
{
    const MESSAGE_FRAME_RECT f = window->GetFrame();
    const LPARAM minimise = At(f.x + f.width - 24, f.y + 8);
    EXPECT_EQ(window->WndProc(WM_LBUTTONDOWN, MK_LBUTTON, minimise), UI_MESSAGE_CONSUMED) << "the title row";
    EXPECT_EQ(window->WndProc(WM_LBUTTONUP, 0, minimise), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(window->IsFrameVisible());
    EXPECT_EQ(window->WndProc(WM_LBUTTONDOWN, MK_LBUTTON, At(f.x + 50, f.y + 50)), UI_MESSAGE_NOT_CONSUMED);

    EXPECT_EQ(window->SetFrameVisible(1), 0);
    const LPARAM close = At(f.x + f.width - 10, f.y + 8);
    EXPECT_EQ(chat.DispatchFloatingInput(WM_LBUTTONUP, 0, close), UI_MESSAGE_NOT_CONSUMED) << "0 is not consumed";
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(chat.IsSystemMessageWindowOn());
    // The option record's switch goes off too, and is saved, so the window stays shut after a restart.
    EXPECT_EQ(host.storedFilters, (std::vector<std::pair<int, int>>{{CChatWindow::SYSTEM_FILTER, 0}}));
    chat.SetWhisperFramesVisible(1);
    EXPECT_TRUE(window->IsOpen());
}

// A press the window does not take sets the input method from the application's text-input
// focus, which a window may have set alone; a press on the chat bar's language button leaves it.
TEST_F(SystemMessageWindowTest, APressElsewhereSetsTheInputMethodFromTheTextInputFocus)
{
    CFakeAppServices app;
    app.SetScreen(1024, 768);
    struct CASE
    {
        BOOL focus;
        bool imeBefore;
        int x, y;
        bool imeAfter;
    };
    const CASE cases[] = {
        {TRUE, false, 500, 300, true},
        {FALSE, true, 500, 300, false},
        {TRUE, false, 235, 768 - 16, false}, // the language button
    };
    for (const CASE& c : cases)
    {
        app.SetTextInputActive(c.focus, FALSE);
        host.input.EnableIme(c.imeBefore ? TRUE : FALSE);
        host.imeOn = c.imeBefore;
        EXPECT_EQ(window->WndProc(WM_LBUTTONDOWN, MK_LBUTTON, At(c.x, c.y)), UI_MESSAGE_NOT_CONSUMED);
        EXPECT_EQ(host.imeOn, c.imeAfter) << c.x << ", " << c.y << " focus " << c.focus;
    }
}

TEST_F(SystemMessageWindowTest, HidingTheHistoryHidesItAndShowingBringsItBack)
{
    constexpr LPARAM kHistoryKey = 0x00140001;
    chat.WndProc(WM_KEYDOWN, 'T', kHistoryKey);
    EXPECT_FALSE(chat.IsHistoryShown());
    EXPECT_FALSE(window->IsFrameVisible());
    chat.WndProc(WM_KEYDOWN, 'T', kHistoryKey);
    EXPECT_TRUE(window->IsFrameVisible());
    // The show/hide button does the same, and closes the menu list.
    chat.ToggleMenuList();
    chat.WndProc(WM_LBUTTONDOWN, 0, At(335, 768 - 10));
    EXPECT_FALSE(chat.IsHistoryShown());
    EXPECT_FALSE(window->IsFrameVisible());
    EXPECT_FALSE(chat.IsMenuListOpen());
}

TEST_F(SystemMessageWindowTest, ADragStoresTheRectangleAndSnapsToTheLeftEdge)
{
    const MESSAGE_FRAME_RECT f = window->GetFrame();
    window->WndProc(WM_LBUTTONDOWN, MK_LBUTTON, At(f.x + 50, f.y + 8));
    // 20 px from the left edge snaps to it.
    window->WndProc(WM_MOUSEMOVE, MK_LBUTTON, At(50 + 20, f.y + 8 - 100));
    window->WndProc(WM_LBUTTONUP, 0, At(50 + 20, f.y + 8 - 100));
    EXPECT_EQ(window->GetFrame().x, 0);
    EXPECT_EQ(window->GetFrame().y, f.y - 100);
    OPTION_LAYOUT_BLOCK stored{};
    std::memcpy(&stored, &options[GAME_OPTION_LAYOUT_A], sizeof(stored));
    EXPECT_FLOAT_EQ(stored.fValues[0], 0.0f);
    EXPECT_FLOAT_EQ(stored.fValues[1], static_cast<float>(f.y - 100));
    EXPECT_FLOAT_EQ(stored.fValues[2], 354.0f);
    EXPECT_FLOAT_EQ(stored.fScreenWidth, 1024.0f);

    // A window made with the stored rectangle on a screen of another size is scaled to it.
    options[7] = 1;
    stored.fScreenWidth = 512.0f;
    stored.fValues[0] = 100.0f;
    stored.fValues[2] = 300.0f;
    std::memcpy(&options[GAME_OPTION_LAYOUT_A], &stored, sizeof(stored));
    host.options[7] = 1;
    CChatWindow scaled(&host);
    scaled.InitDeviceObjects();
    const MESSAGE_FRAME_RECT s = scaled.GetSystemMessageWindow()->GetFrame();
    EXPECT_EQ(s.x, 200);
    EXPECT_EQ(s.width, 600);
    scaled.DeleteDeviceObjects();
}
} // namespace
