// The voice chat menu: what OK does for each call kind and call state, the tabs and options the
// mouse picks, the name typed into it, and how it closes, against a recording host.
#include "FakeVoiceChatMenuHost.h"

#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "windows/social/VoiceChatMenuWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Each test gets its own menu and recording host. The tests feed the menu window messages or call
// its setters, then compare its state with what the host recorded.
class VoiceChatMenu : public testing::Test
{
protected:
    // Offsets count from the menu's corner as it stands at the call, so the same offsets still hit
    // the same controls after a drag has moved the menu.
    LPARAM At(int dx, int dy) const { return MAKELPARAM(menu.GetX() + dx, menu.GetY() + dy); }
    void Click(int dx, int dy)
    {
        menu.WndProc(WM_LBUTTONDOWN, 0, At(dx, dy));
        menu.WndProc(WM_LBUTTONUP, 0, At(dx, dy));
    }

    // Declared before the menu, which is given its address: the host is built first and destroyed
    // last.
    CFakeVoiceChatMenuHost host;
    CVoiceChatMenuWindow menu{&host};
};

using BOXES = std::vector<std::pair<int, std::string>>;
using TEXTS = std::vector<std::string>;

// One row: the fields from `kind` to `guildAllows` set up the host and the menu, and those from
// `result` on are what Confirm must return and leave recorded in the host.
struct CONFIRM_CASE
{
    const char* what;
    int kind;
    // In the rows 0 is no call, 5 a call in progress and 6 no voice program.
    int callState;
    // Tells which call is running when `callState` is 5: 0 one-to-one, 1 formation, 2 guild. The
    // same OK then asks to end the call if it is of the chosen kind, or reports the other one.
    int groupKind;
    int option;
    const char* name;
    bool formationCall;
    bool guildCall;
    bool guildAllows;
    // 1 when a one-to-one request went out or the question for a group call was put up; 0 for a
    // refusal, and also for the question whether to end a running call.
    int result;
    TEXTS calls;
    BOXES boxes;
    TEXTS lines;
};

TEST_F(VoiceChatMenu, ConfirmStartsRefusesOrShowsTheRunningCallByKindAndState)
{
    // For example, kind 2 with option 2 and no call gives 1, "pending" and box 51. With state 5
    // and group kind 1 the formation's own call is running, so the result is 0 and box 64 asks
    // whether to end it.
    const CONFIRM_CASE cases[] = {
        {"one-to-one with a pilot of the own nation", 1, 0, 0, 0, "Wing", false, false, true, 1, {"call Wing"}, {}, {}},
        {"one-to-one without a name", 1, 0, 0, 0, "", false, false, true, 0, {}, {{86, "请输入要通话的ID"}}, {}},
        {"one-to-one with a pilot not in the map", 1, 0, 0, 0, "Nobody", false, false, true, 0, {}, {}, {}},
        {"one-to-one with another nation", 1, 0, 0, 0, "Rival", false, false, true, 0, {}, {}, {"不可以选择不同的势力"}},
        {"one-to-one while calling", 1, 5, 0, 0, "Wing", false, false, true, 0, {}, {}, {"通话中."}},
        {"one-to-one without a voice program", 1, 6, 0, 0, "Wing", false, false, true, 0, {}, {}, {"无法通信状态"}},
        {"formation without an option", 2, 0, 0, 0, "", false, false, true, 0, {}, {{87, "选择菜单"}}, {}},
        {"formation call", 2, 0, 0, 2, "", false, false, true, 1, {"pending"}, {{51, "要进行编队间的通话吗?"}}, {}},
        {"formation while its call runs", 2, 5, 1, 1, "", true, false, true, 0, {}, {{64, "要结束编队间的通话吗?"}}, {}},
        {"formation during a one-to-one call", 2, 5, 0, 1, "", false, false, true, 0, {}, {{65, "正在进行1:1语音通话 "}}, {}},
        {"guild without an option", 3, 0, 0, 0, "", false, false, true, 0, {}, {{87, "选择菜单"}}, {}},
        {"guild call", 3, 0, 0, 1, "", false, false, true, 1, {"pending"}, {{54, "要进行军团通话吗?"}}, {}},
        {"guild while a formation call is flagged", 3, 0, 0, 1, "", true, false, true, 0, {}, {}, {"正在通话中"}},
        {"guild while its call runs", 3, 5, 2, 1, "", false, true, true, 0, {}, {{63, "要结束军团通话吗?"}}, {}},
        {"guild during a formation call", 3, 5, 1, 1, "", true, false, true, 0, {}, {{65, "正在进行编队语音通话"}}, {}},
        {"guild being dismembered", 3, 0, 0, 1, "", false, false, false, 0, {}, {}, {}},
        {"no kind chosen", 0, 0, 0, 1, "Wing", false, false, true, 0, {}, {}, {}},
    };
    for (const CONFIRM_CASE& c : cases)
    {
        // A fresh host for each row, since its records of calls, boxes and lines would otherwise
        // carry over into the next comparison.
        CFakeVoiceChatMenuHost caseHost;
        caseHost.callState = c.callState;
        caseHost.groupKind = c.groupKind;
        caseHost.formationCall = c.formationCall;
        caseHost.guildCall = c.guildCall;
        caseHost.guildAllows = c.guildAllows;
        CVoiceChatMenuWindow caseMenu(&caseHost);
        caseMenu.SetCallKind(c.kind);
        caseMenu.SetGroupOption(c.option);
        caseMenu.SetTargetName(c.name);
        // Set after the name and right before Confirm, so that a lost focus can only come from
        // Confirm itself.
        caseHost.focus = true;
        EXPECT_EQ(caseMenu.Confirm(), c.result) << c.what;
        EXPECT_EQ(caseHost.calls, c.calls) << c.what;
        EXPECT_EQ(caseHost.boxes, c.boxes) << c.what;
        EXPECT_EQ(caseHost.lines, c.lines) << c.what;
        // A one-to-one request takes the keyboard back from the name line.
        EXPECT_EQ(caseHost.focus, c.calls != TEXTS{"call Wing"}) << c.what;
    }
}

TEST_F(VoiceChatMenu, TabsPickTheCallKindTheOwnFormationAndGuildAllow)
{
    struct TAB_CASE
    {
        int column;
        bool inFormation;
        bool inGuild;
        int kind;
    };
    const TAB_CASE cases[] = {
        {0, false, false, CVoiceChatMenuWindow::CALL_ONE_TO_ONE}, {1, true, false, CVoiceChatMenuWindow::CALL_FORMATION},
        {1, false, true, CVoiceChatMenuWindow::CALL_NONE},        {2, false, true, CVoiceChatMenuWindow::CALL_GUILD},
        {2, true, false, CVoiceChatMenuWindow::CALL_NONE},
    };
    for (const TAB_CASE& c : cases)
    {
        menu.SetCallKind(CVoiceChatMenuWindow::CALL_NONE);
        // A leftover option, so that the 0 expected below shows that the click cleared it, even on
        // a tab that is refused.
        menu.SetGroupOption(2);
        host.inFormation = c.inFormation;
        host.inGuild = c.inGuild;
        // The middle of an 80 pixel wide tab, the first starting at 14: x is 54, 134 or 214.
        Click(14 + 80 * c.column + 40, 34);
        EXPECT_EQ(menu.GetCallKind(), c.kind) << "column " << c.column;
        EXPECT_EQ(menu.GetGroupOption(), 0) << "column " << c.column;
    }
    // The row's last pixel is no tab; the kind stays.
    menu.SetCallKind(CVoiceChatMenuWindow::CALL_FORMATION);
    // 14 + 3 * 80 = 254, just past the third tab.
    Click(254, 34);
    EXPECT_EQ(menu.GetCallKind(), CVoiceChatMenuWindow::CALL_FORMATION);

    // The options answer only under a group tab.
    Click(100, 100);
    EXPECT_EQ(menu.GetGroupOption(), 2);
    Click(100, 75);
    EXPECT_EQ(menu.GetGroupOption(), 1);
    menu.SetCallKind(CVoiceChatMenuWindow::CALL_ONE_TO_ONE);
    // The point that picked option 2 above now leaves option 1 in place.
    Click(100, 100);
    EXPECT_EQ(menu.GetGroupOption(), 1);
}

TEST_F(VoiceChatMenu, OkClosesOnlyWhenTheCallWentOutAndCancelCloseAndEscapeAlwaysClose)
{
    menu.SetCallKind(CVoiceChatMenuWindow::CALL_ONE_TO_ONE);
    Click(220, 155);
    EXPECT_TRUE(host.open) << "no name: the menu stays";
    EXPECT_EQ(host.boxes, (BOXES{{86, "请输入要通话的ID"}}));

    menu.SetTargetName("wing");
    // The host has to know the pilot: a name it can't find makes Confirm return 0, and the menu
    // would stay open.
    host.pilots = {{"wing", 2}};
    Click(220, 155);
    EXPECT_FALSE(host.open);
    EXPECT_EQ(host.calls, TEXTS{"call wing"});
    // Closing also resets the menu, so the next opening starts without a kind, a pressed button or
    // a name.
    EXPECT_EQ(menu.GetCallKind(), CVoiceChatMenuWindow::CALL_NONE);
    EXPECT_EQ(menu.GetOkState(), CVoiceChatMenuWindow::BUTTON_NORMAL);
    EXPECT_STREQ(menu.GetTargetName(), "");

    struct CLOSE_CASE
    {
        const char* what;
        int dx, dy;
        bool sound;
    };
    for (const CLOSE_CASE& c : {CLOSE_CASE{"cancel", 260, 155, true}, CLOSE_CASE{"close box", 290, 5, true}})
    {
        // The previous close left the host shut and its sound recorded, so both are reset before
        // each round; the guild kind is set so that its return to CALL_NONE can be seen.
        host.open = true;
        host.sounds.clear();
        menu.SetCallKind(CVoiceChatMenuWindow::CALL_GUILD);
        Click(c.dx, c.dy);
        EXPECT_FALSE(host.open) << c.what;
        EXPECT_EQ(menu.GetCallKind(), CVoiceChatMenuWindow::CALL_NONE) << c.what;
        EXPECT_EQ(host.sounds, std::vector<int>{89}) << c.what;
    }
    host.open = true;
    menu.SetTargetName("half");
    EXPECT_EQ(menu.WndProc(WM_KEYDOWN, VK_ESCAPE, 0x10001), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(host.open);
    EXPECT_STREQ(menu.GetTargetName(), "");
    EXPECT_EQ(menu.WndProc(WM_KEYDOWN, VK_RETURN, 0x1C0001), UI_MESSAGE_CONSUMED);
}

TEST_F(VoiceChatMenu, PressesInsideAreTakenTheTitleDragsAndTheButtonsShowThePointer)
{
    // Taken before the drag, because the menu's own position changes with it.
    const int x = menu.GetX(), y = menu.GetY();
    // Inside the menu but on no control: the press is kept from whatever lies below, while its
    // release is passed on.
    EXPECT_EQ(menu.WndProc(WM_LBUTTONDOWN, 0, At(150, 170)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(menu.WndProc(WM_LBUTTONUP, 0, At(150, 170)), UI_MESSAGE_NOT_CONSUMED) << "no control was pressed";
    EXPECT_EQ(menu.WndProc(WM_LBUTTONDOWN, 0, At(306, 50)), UI_MESSAGE_NOT_CONSUMED);

    // The title row drags: every move adds its distance from the last point.
    menu.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 100, y + 10));
    // The moves add (30, -5) and (20, -5), which makes the (50, -10) expected after the release.
    menu.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x + 130, y + 5));
    menu.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x + 150, y));
    menu.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x + 150, y));
    EXPECT_EQ(menu.GetX(), x + 50);
    EXPECT_EQ(menu.GetY(), y - 10);
    menu.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    EXPECT_EQ(menu.GetX(), x + 50) << "the drag ended with the release";

    menu.WndProc(WM_MOUSEMOVE, 0, At(215, 150));
    EXPECT_EQ(menu.GetOkState(), CVoiceChatMenuWindow::BUTTON_POINTED);
    EXPECT_EQ(menu.GetCancelState(), CVoiceChatMenuWindow::BUTTON_NORMAL);
    // Without a release the button only shows as pressed.
    menu.WndProc(WM_LBUTTONDOWN, 0, At(260, 150));
    EXPECT_EQ(menu.GetCancelState(), CVoiceChatMenuWindow::BUTTON_PRESSED);
}

TEST_F(VoiceChatMenu, TypedTextBecomesTheNameOnlyWhileTheMenuIsOnTop)
{
    for (char c : std::string("Wing")) EXPECT_EQ(menu.WndProc(WM_CHAR, static_cast<BYTE>(c), 1), UI_MESSAGE_CONSUMED);
    EXPECT_STREQ(menu.GetTargetName(), "Wing");
    // One more than the four characters typed.
    EXPECT_EQ(host.input.m_nLength, 5);
    EXPECT_EQ(host.sounds, std::vector<int>(4, 41));

    // The name keeps at most 19 bytes of a longer join, cut on a whole character: the typed text
    // itself gives the rest back, and no key is pressed for it.
    g_ImeContext.m_strTypedText = "ABCDEFGHIJKLMNOPQRS";
    // The two bytes of one double-byte character arrive as separate messages. The name already
    // holds 19 bytes, so neither byte may stay, as half a character would be left behind.
    menu.WndProc(WM_CHAR, 0xB0, 1);
    menu.WndProc(WM_CHAR, 0xA1, 1);
    EXPECT_STREQ(menu.GetTargetName(), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(g_ImeContext.m_strTypedText, "ABCDEFGHIJKLMNOPQRS");
    std::vector<WPARAM> pressed;
    MSG posted{};
    // Empties the thread's message queue; a key press posted to take the extra text back would
    // turn up here.
    while (PeekMessage(&posted, nullptr, 0, 0, PM_REMOVE))
        if (posted.message == WM_KEYDOWN) pressed.push_back(posted.wParam);
    EXPECT_TRUE(pressed.empty());

    // Behind another window the menu must hand the letter on and leave the name as it was.
    host.top = false;
    EXPECT_EQ(menu.WndProc(WM_CHAR, 'x', 1), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_STREQ(menu.GetTargetName(), "ABCDEFGHIJKLMNOPQRS");

    // Another window to the front drops the typed name.
    menu.ClearSelection();
    EXPECT_STREQ(menu.GetTargetName(), "");
}

TEST_F(VoiceChatMenu, TickKeepsTheKindWithinTheTabs)
{
    // 7 lies past the last tab, and Tick brings it down to the guild's, the highest kind.
    menu.SetCallKind(7);
    menu.Tick();
    EXPECT_EQ(menu.GetCallKind(), CVoiceChatMenuWindow::CALL_GUILD);
}
} // namespace
