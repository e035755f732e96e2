/*
 * Checks the window layer against SDL: creating and destroying the main window, sent and posted
 * messages, timers, the cursor, full screen, the frame and the clipboard. Each test gets a fresh
 * 320 x 240 window whose procedure, TestWndProc, records what reaches it in g_received. Input and
 * timers go through the message queue, which the tests empty with TakeAllMessages. Queue and
 * record are shared by all tests, so SetUp clears both before the window is made.
 */
#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/InputTranslate.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "QueueHelpers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using orvtest::TakeAllMessages;

namespace
{
struct Received
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Global because a window procedure is a plain function and cannot reach the running test object.
std::vector<Received> g_received;

// Records before it handles, so messages sent from within the default handling come later in the
// list. The 42 for WM_USER shows that a result came from here.
LRESULT TestWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back({message, wParam, lParam});
    if (message == WM_USER) return 42;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        TakeAllMessages();
        g_received.clear();
        orv::MainWindowDesc desc;
        desc.title = "Orvonline_R";
        desc.width = 320;
        desc.height = 240;
        desc.openGl = false; // the device tests open GL; these need only the window
        desc.wndProc = TestWndProc;
        m_window = orv::CreateMainWindow(desc);
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(m_window);
        // The hook outlives the window and would otherwise add a frame to the next test's.
        orv::SetWindowFrameHook({});
        TakeAllMessages();
    }

    HWND m_window = nullptr;
};
} // namespace

TEST_F(MainWindow, CreatesWithItsClientSizeAndSendsCreate)
{
    // WM_CREATE is sent during creation itself, so it is recorded without any pumping.
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received[0].message, WM_CREATE);
    EXPECT_TRUE(IsWindow(m_window));
    EXPECT_EQ(orv::GetMainWindow(), m_window);
    EXPECT_NE(orv::GetSdlWindow(m_window), nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(m_window, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
}

TEST_F(MainWindow, SendIsSynchronousAndPostWaitsForDispatch)
{
    g_received.clear();
    EXPECT_EQ(SendMessage(m_window, WM_USER, 1, 2), 42);
    ASSERT_EQ(g_received.size(), 1u);

    PostMessage(m_window, WM_FIELD_SOCKET_EVENT, 0, 0x20);
    // Still one: a posted message stays in the queue until it is taken and dispatched.
    EXPECT_EQ(g_received.size(), 1u);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, m_window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, m_window);
    DispatchMessage(&msg);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].message, WM_FIELD_SOCKET_EVENT);
    EXPECT_EQ(g_received[1].lParam, 0x20);
}

TEST_F(MainWindow, TimerReachesTheWindowProcedure)
{
    SetTimer(m_window, TIMER_MOVE_FALLBACK, 10, nullptr);
    MSG msg{};
    // GetMessage waits for the next message, so this passes over others until the 10 ms timer
    // fires.
    do ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    while (msg.message != WM_TIMER);
    // Only what the dispatch below delivers is to be counted.
    g_received.clear();
    DispatchMessage(&msg);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_TIMER);
    EXPECT_EQ(g_received[0].wParam, TIMER_MOVE_FALLBACK);
}

TEST_F(MainWindow, CloseThroughTheDefaultProcedureDestroysWindowAndTimers)
{
    SetTimer(m_window, TIMER_KEEP_ALIVE, 10, nullptr);
    g_received.clear();
    SendMessage(m_window, WM_CLOSE, 0, 0);
    // The default handling of WM_CLOSE destroys the window, which sends WM_DESTROY before
    // SendMessage returns: two messages, in that order.
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(m_window));
    EXPECT_EQ(orv::GetSdlWindow(m_window), nullptr);
    EXPECT_EQ(SendMessage(m_window, WM_USER, 0, 0), 0) << "a dead handle reaches nobody";
    EXPECT_FALSE(PostMessage(m_window, WM_USER, 0, 0));
    // The timer went with its window, so there is none left to stop.
    EXPECT_FALSE(KillTimer(m_window, TIMER_KEEP_ALIVE));
}

TEST_F(MainWindow, CursorConvertsBetweenScreenAndClient)
{
    RECT window{};
    ASSERT_TRUE(GetWindowRect(m_window, &window));
    ASSERT_TRUE(SetCursorPos(window.left + 30, window.top + 40));
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, window.left + 30);
    ASSERT_TRUE(ScreenToClient(m_window, &point));
    // This window has no frame, so its corner is also the client's origin and the offsets come
    // back unchanged.
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 40);
    ASSERT_TRUE(ClientToScreen(m_window, &point));
    EXPECT_EQ(point.y, window.top + 40);

    RECT clip{window.left, window.top + 10, window.right, window.bottom};
    EXPECT_TRUE(ClipCursor(&clip));
    RECT current{};
    ASSERT_TRUE(GetClipCursor(&current));
    EXPECT_EQ(current.top, clip.top);
    EXPECT_TRUE(ClipCursor(nullptr));
    // Once the clip is lifted there is no rectangle to report.
    EXPECT_FALSE(GetClipCursor(&current));

    // ShowCursor returns a counter that starts at 0 and hides the pointer below that. The second
    // call brings it back to 0 for the tests after this one.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(MainWindow, PumpedSdlEventsBecomeMessages)
{
    TakeAllMessages();
    RECT window{};
    GetWindowRect(m_window, &window);
    // The position is on the screen, while the message carries client coordinates: 12 in the low
    // word of lParam and 34 in the high word.
    SetCursorPos(window.left + 12, window.top + 34); // SDL reports the warp as a motion event
    bool moved = false;
    for (const MSG& msg : TakeAllMessages())
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_window && msg.lParam == MAKELPARAM(12, 34))
            moved = true;
    EXPECT_TRUE(moved);
}

TEST_F(MainWindow, FullScreenOfASizeTheDisplayLacksKeepsThatSizeOnADesktopWindow)
{
    // SDL's offscreen display has only its 1024 x 768 desktop.
    ASSERT_TRUE(orv::SetWindowFullScreen(m_window, true, 800, 600));
    RECT client{};
    ASSERT_TRUE(GetClientRect(m_window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    // The pointer is in the game's pixels both ways: warped there, and reported from the window's
    // (the desktop's far corner is the game's).
    TakeAllMessages();
    RECT window{};
    GetWindowRect(m_window, &window);
    SetCursorPos(window.left + 400, window.top + 300);
    // The press is given in the desktop's pixels. Scaled by 800 / 1024 and 600 / 768, the corner
    // 1023, 767 becomes 799.2, 599.2 and is reported as 799, 599.
    orv::InjectMouseButton(orv::MouseButton::Left, true, 1023, 767, 0);
    std::vector<LPARAM> moves, presses;
    for (const MSG& msg : TakeAllMessages())
    {
        if (msg.message == WM_MOUSEMOVE) moves.push_back(msg.lParam);
        if (msg.message == WM_LBUTTONDOWN) presses.push_back(msg.lParam);
    }
    // Comparing whole lists also shows that the warp gives exactly one move and the press adds
    // none.
    EXPECT_EQ(moves, std::vector<LPARAM>{MAKELPARAM(400, 300)});
    EXPECT_EQ(presses, std::vector<LPARAM>{MAKELPARAM(799, 599)});
    // Lets the button go, so it is not held down for what follows.
    orv::InjectMouseButton(orv::MouseButton::Left, false, 1023, 767, 0);

    ASSERT_TRUE(orv::SetWindowFullScreen(m_window, false, 320, 240));
    ASSERT_TRUE(GetClientRect(m_window, &client));
    EXPECT_EQ(client.right, 320);
    // Drops whatever the change of mode queued, so the single move below can be counted.
    TakeAllMessages();
    orv::InjectMouseMove(12, 34);
    const std::vector<MSG> after = TakeAllMessages();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].lParam, MAKELPARAM(12, 34)) << "a window's pixels are the client's again";
}

// The size a window is made or left full screen with is its outer size, the frame included.
TEST_F(MainWindow, AWindowsSizeIncludesItsFrameAndItStandsWhereItIsPut)
{
    // The fixture's window was made without a frame. The hook has to be in place before the window
    // is created for its size to allow for one.
    DestroyWindow(m_window);
    orv::SetWindowFrameHook([] { return RECT{3, 20, 3, 5}; });
    orv::MainWindowDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.openGl = false;
    desc.wndProc = TestWndProc;
    m_window = orv::CreateMainWindow(desc);
    ASSERT_NE(m_window, nullptr);
    using Size = std::pair<LONG, LONG>;
    auto clientSize = [this]
    {
        RECT client{};
        GetClientRect(m_window, &client);
        return Size{client.right, client.bottom};
    };
    // The frame takes 3 + 3 from the width and 20 + 5 from the height: 320 x 240 leaves 314 x 215.
    EXPECT_EQ(clientSize(), (Size{314, 215})) << "made as a window";
    ASSERT_TRUE(orv::SetWindowFullScreen(m_window, true, 320, 240));
    EXPECT_EQ(clientSize(), (Size{320, 240})) << "a full screen has no frame";
    ASSERT_TRUE(orv::SetWindowFullScreen(m_window, false, 320, 240));
    // Had the client kept the full-screen size, the window would have grown by its frame with each
    // switch.
    EXPECT_EQ(clientSize(), (Size{314, 215})) << "a window again";

    ASSERT_TRUE(orv::MoveWindowTo(m_window, 50, 60));
    RECT window{};
    ASSERT_TRUE(GetWindowRect(m_window, &window));
    // The position is that of the outer corner, frame included.
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.top, 60);
}

TEST_F(MainWindow, ClipboardKeepsGbkText)
{
    const char text[] = "\xC4\xE3\xBA\xC3 ok"; // 你好 in GBK
    ASSERT_TRUE(orv::SetClipboardText(text));
    // The comparison is on GBK bytes, so any conversion on the way to the clipboard must be undone
    // when reading.
    EXPECT_EQ(orv::GetClipboardText(), text);
}
