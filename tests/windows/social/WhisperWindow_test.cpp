// The whisper windows kept by the chat window: the frame's drag zones and resize limits, the bar
// and its close area, the stacking of bars, and the input line that whispers back, driven through
// window messages against a recording host.
#include "FakeChatHost.h"

#include "data/GameData.h"
#include "faces/UiServices.h"
#include "net/MessageTypes.h"
#include "support/FakeWindows.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"
#include "support/WindowPicture.h"
#include "ui/ImeContext.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/social/ChatWindow.h"
#include "windows/hud/TargetHud.h"
#include "windows/social/MessageFrame.h"
#include "windows/social/SystemMessageWindow.h"
#include "windows/social/WhisperWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
TEST(MessageFrame, APressFindsTheFirstZoneInTheFramesOrder)
{
    const MESSAGE_FRAME_RECT frame{100, 100, 300, 200};
    const struct
    {
        int x, y, zone;
    } cases[] = {
        {100, 150, 1}, {104, 280, 1},  {399, 150, 2}, {250, 299, 3}, {250, 100, 4}, {100, 100, 5},
        {399, 110, 6}, {385, 102, 6},  {100, 290, 7}, {390, 290, 8}, {150, 110, MESSAGE_FRAME_TITLE},
        {375, 110, 0}, // between the title bar and the top-right corner: the buttons' room
        {386, 160, MESSAGE_FRAME_THUMB}, {386, 140, MESSAGE_FRAME_BODY}, {250, 200, MESSAGE_FRAME_BODY},
        {400, 150, 0}, {250, 300, 0},  {99, 150, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitMessageFrame(frame, 50, c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(MessageFrame, AResizeKeepsItsLimitsAndTheOppositeEdge)
{
    const MESSAGE_FRAME_RECT start{100, 100, 300, 200};
    const struct
    {
        int kind, dx, dy;
        MESSAGE_FRAME_RECT expected;
    } cases[] = {
        {2, 50, 0, {100, 100, 350, 200}},
        {2, -200, 0, {100, 100, 253, 200}},     // not narrower than 253
        {2, 900, 0, {100, 100, 682, 200}},      // not wider than two thirds of 1024
        {1, -40, 0, {60, 100, 340, 200}},       // the right edge stays
        {1, 200, 0, {147, 100, 253, 200}},      // also at the limit
        {3, 0, 300, {100, 100, 300, 384}},      // not higher than half of 768
        {4, 0, 150, {100, 180, 300, 120}},      // not lower than 120; the bottom edge stays
        {5, -10, -10, {90, 90, 310, 210}},
        {8, 10, 10, {100, 100, 310, 210}},
    };
    for (const auto& c : cases)
    {
        const MESSAGE_FRAME_RECT r = ResizeMessageFrame(start, c.kind, c.dx, c.dy, 1024, 768);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << "kind " << c.kind;
    }
}

class WhisperWindowTest : public ::testing::Test
{
protected:
    // The buttons find their sizes in the project's interface art, loaded on the null device.
    void SetUp() override
    {
        g_pD3DDevice = device.device;
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path(), error)) << error;
        archive.SetFile((dir.path() / "interface.tex").string().c_str(), 0, nullptr, 0, 1);
        chat.SetGameData(&archive);
    }
    void TearDown() override { g_pD3DDevice = nullptr; }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    CWhisperWindow& Whisper(size_t index) { return chat.GetWhisper(index); }
    // The bar of stacking index `order` in the column at the upper right (1024 wide screen).
    static LPARAM OnBar(int order, int dx = 20) { return At(1024 - 304 + dx, 21 + 22 * order + 8); }
    // Opens the first whisper window and gives its input line the keys.
    CWhisperWindow& OpenWithInput()
    {
        chat.AddChatLine(14, "hi", 0xDC92DC, "Pilot", "Wing");
        chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, OnBar(0));
        return Whisper(0);
    }
    void Type(const std::string& text)
    {
        for (unsigned char c : text) chat.DispatchWhisperInput(WM_CHAR, c, 0);
    }
    // The input method's messages waiting in the queue, handed over as the chat window does.
    void DeliverInputMethod()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) chat.DispatchWhisperInput(msg.message, msg.wParam, msg.lParam);
    }

    orv::test::NullDevice device;
    ScratchDir dir;
    CGameData archive;
    CFakeChatHost host;
    CChatWindow chat{&host};
};

TEST_F(WhisperWindowTest, EnterWhispersTheLineToThePeerUnlessEmptyOrRejected)
{
    CWhisperWindow& whisper = OpenWithInput();
    ASSERT_TRUE(whisper.m_bOpen && whisper.m_bInputActive);
    Type("roger");
    EXPECT_STREQ(whisper.GetShownText(), "roger");
    chat.DispatchWhisperInput(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_IC_CHAT_PTOP);
    EXPECT_EQ(host.sent[0].target, "Wing");
    EXPECT_EQ(host.sent[0].text, "roger");
    EXPECT_STREQ(whisper.GetShownText(), "");

    chat.DispatchWhisperInput(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host.sent.size(), 1u) << "an empty line sends nothing";

    host.rejected = {"WING"};
    Type("again");
    chat.DispatchWhisperInput(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host.sent.size(), 1u) << "a rejected peer is not whispered to";
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.back(), "\\y已添加到黑名单的角色。");
    EXPECT_STREQ(whisper.GetShownText(), "");
}

TEST_F(WhisperWindowTest, TheLineStopsAt99BytesAndEscapeLeavesIt)
{
    CWhisperWindow& whisper = OpenWithInput();
    Type(std::string(90, 'a'));
    EXPECT_EQ(std::string(whisper.GetShownText()).size(), 81u) << "the typed text is cut at 81 bytes";
    chat.DispatchWhisperInput(WM_KEYDOWN, VK_HOME, 0);
    Type(std::string(30, 'b'));
    const std::string shown = whisper.GetShownText();
    EXPECT_EQ(shown.size(), 99u);
    EXPECT_EQ(shown.substr(0, 30), std::string(30, 'b'));
    chat.DispatchWhisperInput(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(whisper.m_bInputActive);
    EXPECT_STREQ(whisper.GetShownText(), "");
}

TEST_F(WhisperWindowTest, ABarOpensOnItsNameAndClosesOnlyOnItsCloseArea)
{
    chat.AddChatLine(14, "hi", 0xDC92DC, "Pilot", "Wing");
    // A press on the close area (146 px into the bar) opens nothing; its release closes.
    EXPECT_EQ(chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, OnBar(0, 150)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_FALSE(Whisper(0).m_bOpen);
    EXPECT_EQ(chat.DispatchWhisperInput(WM_LBUTTONUP, 0, OnBar(0, 150)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(chat.GetWhisperCount(), 0u);
    EXPECT_EQ(chat.AllocWhisperSlot(), 0) << "the closed bar gave its slot back";
}

TEST_F(WhisperWindowTest, OpeningABarMovesTheLaterBarsUpAndMinimisingPutsItLast)
{
    chat.AddChatLine(14, "1", 0, "Pilot", "First");
    chat.AddChatLine(14, "2", 0, "Pilot", "Second");
    chat.AddChatLine(14, "3", 0, "Pilot", "Third");
    ASSERT_EQ(chat.GetWhisperCount(), 3u);
    chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, OnBar(0));
    CWhisperWindow& first = Whisper(0);
    ASSERT_TRUE(first.m_bOpen);
    EXPECT_EQ(Whisper(1).m_nOrder, 0) << "Second";
    EXPECT_EQ(Whisper(2).m_nOrder, 1) << "Third";
    // The open window's minimise button (x + w - 56, y + 5), released after a press on it.
    chat.DispatchWhisperInput(WM_LBUTTONUP, 0, At(0, 0));
    const MESSAGE_FRAME_RECT frame = first.GetRect();
    const LPARAM minimise = At(frame.x + frame.width - 56 + 2, frame.y + 5 + 2);
    first.WndProc(WM_LBUTTONDOWN, MK_LBUTTON, minimise);
    first.WndProc(WM_LBUTTONUP, 0, minimise);
    EXPECT_FALSE(first.m_bOpen);
    EXPECT_EQ(first.m_nOrder, 2) << "the minimised window is the last bar";
}

TEST_F(WhisperWindowTest, APressInsideAnOpenWindowEmptiesTheLineBeingTyped)
{
    CWhisperWindow& whisper = OpenWithInput();
    Type("half");
    const MESSAGE_FRAME_RECT frame = whisper.GetRect();
    EXPECT_EQ(chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, At(frame.x + 50, frame.y + 60)), UI_MESSAGE_CONSUMED);
    EXPECT_STREQ(whisper.GetShownText(), "");
    EXPECT_EQ(g_ImeContext.m_strTypedText, "");

    // A press outside that hits nothing drops the shown line, except on the chat bar's spot at
    // x 225..245, 6..26 pixels above the screen's bottom (768 high).
    Type("more");
    EXPECT_EQ(chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, At(235, 768 - 16)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_STREQ(whisper.GetShownText(), "more");
    EXPECT_TRUE(host.imeOn);
    EXPECT_EQ(chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, At(600, 700)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_STREQ(whisper.GetShownText(), "");
    EXPECT_FALSE(host.imeOn);
}
TEST_F(WhisperWindowTest, TheInputLineShowsTheTextTheInputMethodIsComposing)
{
    CWhisperWindow& whisper = OpenWithInput();
    Type("ok ");
    orv::InjectTextEditing("ni h");
    DeliverInputMethod();
    EXPECT_STREQ(whisper.GetShownText(), "ok ni h") << "typed text, then the composition";
    // The input method commits: the characters arrive as GBK and the composition is gone.
    orv::InjectTextEditing("");
    orv::InjectText(reinterpret_cast<const char*>(u8"你好"));
    DeliverInputMethod();
    EXPECT_STREQ(whisper.GetShownText(), "ok 你好");
    chat.DispatchWhisperInput(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].text, "ok 你好");
}

// Both frames drive the target HUD's cursor while the pointer is on their edges or moves them; the
// own craft's aim states, handed every frame, do not replace that cursor meanwhile, and a frame
// that hides mid-hover gives the cursor back.
TEST_F(WhisperWindowTest, TheFramesDriveTheTargetHudCursorWhileThePointerIsOnThem)
{
    CFakeWindows windows;
    CTargetHud hud;
    windows.hud.targetHudFace = &hud;
    chat.InitDeviceObjects();
    CWhisperWindow& whisper = OpenWithInput();
    chat.DispatchWhisperInput(WM_LBUTTONUP, 0, At(0, 0));
    CSystemMessageWindow* system = chat.GetSystemMessageWindow();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->IsOpen() && system->IsFrameVisible());
    const struct
    {
        const char* name;
        std::function<int(UINT, WPARAM, LPARAM)> proc;
        std::function<MESSAGE_FRAME_RECT()> frame;
        std::function<void()> hide;
    } frames[] = {
        {"whisper", [&](UINT m, WPARAM w, LPARAM l) { return whisper.WndProc(m, w, l); },
         [&] { return whisper.GetRect(); }, [&] { whisper.SetFrameVisible(0); }},
        {"system", [&](UINT m, WPARAM w, LPARAM l) { return system->WndProc(m, w, l); },
         [&] { return system->GetFrame(); }, [&] { system->SetFrameVisible(0); }},
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE(f.name);
        MESSAGE_FRAME_RECT r = f.frame();
        EXPECT_EQ(f.proc(WM_MOUSEMOVE, 0, At(r.x + 2, r.y + 60)), UI_MESSAGE_CONSUMED) << "the left edge";
        EXPECT_TRUE(hud.IsCursorOverride());
        hud.SetSuppressed(TARGET_AIM_AWAY);
        EXPECT_EQ(hud.GetCursorMode(), CURSOR_PLAIN) << "the craft's aim state waits";
        EXPECT_EQ(f.proc(WM_MOUSEMOVE, 0, At(r.x + 60, r.y + 60)), UI_MESSAGE_NOT_CONSUMED);
        EXPECT_FALSE(hud.IsCursorOverride());
        hud.SetSuppressed(TARGET_AIM_AWAY);
        EXPECT_EQ(hud.GetCursorMode(), TARGET_AIM_AWAY) << "off the edges the craft aims again";

        // A move shows shape 10 until the button is let go, whatever the craft hands meanwhile.
        EXPECT_EQ(f.proc(WM_LBUTTONDOWN, MK_LBUTTON, At(r.x + 60, r.y + 8)), UI_MESSAGE_CONSUMED);
        EXPECT_EQ(hud.GetCursorMode(), CMessageFrameCursor::MOVE_SHAPE);
        f.proc(WM_MOUSEMOVE, MK_LBUTTON, At(r.x + 30, r.y + 40));
        hud.SetSuppressed(TARGET_AIM_AWAY);
        EXPECT_EQ(hud.GetCursorMode(), CMessageFrameCursor::MOVE_SHAPE);
        f.proc(WM_LBUTTONUP, 0, At(r.x + 30, r.y + 40));
        EXPECT_FALSE(hud.IsCursorOverride());
        EXPECT_EQ(hud.GetCursorMode(), CURSOR_PLAIN);

        r = f.frame();
        f.proc(WM_MOUSEMOVE, 0, At(r.x + r.width - 2, r.y + 60));
        ASSERT_TRUE(hud.IsCursorOverride()) << "the right edge";
        f.hide();
        EXPECT_FALSE(hud.IsCursorOverride()) << "a hidden frame drives nothing";
    }
}
} // namespace
