// The chat window's routing of lines into its tabs, its input line and channels, and its slash
// commands, driven through window messages against a recording host.
#include "FakeChatHost.h"

#include "net/MessageTypes.h"
#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/WhisperWindow.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Holds a recording host and a window built on it for tests that follow one pilot through several
// steps. Tests with a table of cases make their own pair for each case, because prefixes, filters
// and kept lines would carry over from one case to the next.
class ChatWindowTest : public ::testing::Test
{
protected:
    // Types the text as the window gets it: one character message per byte (GBK characters come
    // as two), then Enter.
    void Enter(const std::string& text)
    {
        // Return on an open line sends it, so it is pressed first only when the line is closed.
        if (!window.IsInputOpen()) window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        // The bytes are taken as unsigned, or those of a Chinese character would be extended with
        // their sign into wrong character codes.
        for (unsigned char c : text) window.WndProc(WM_CHAR, c, 0);
        window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    }
    int Lines(int buffer) const { return window.GetBuffer(buffer).GetCount(); }

    // Declared before the window that uses it, so it is built first and outlives it.
    CFakeChatHost host;
    CChatWindow window{&host};
};

// Which buffers a line of each kind enters (0 the all tab, k + 1 kind k), with a filter switched
// off, or the pilot in a guild and a formation.
TEST_F(ChatWindowTest, LinesGoToTheTabsOfTheirKind)
{
    struct CASE
    {
        int kind;
        int filterOff; // -1 none
        bool grouped;  // guild and formation
        std::vector<int> buffers;
    };
    // A switched-off filter takes the line out of the all tab but leaves it in its own: kind 5
    // with filter 5 off enters buffer 6 alone. Kind 15 shares tab and filter with kind 2, kind 13
    // with kind 10. Kind 12 also enters buffer 4, and kind 16 reaches the guild and formation
    // buffers 7 and 8 only for a grouped pilot. The last four kinds enter no buffer.
    const CASE cases[] = {
        {5, -1, false, {0, 6}},   {5, 5, false, {6}},       {2, -1, false, {0, 3}},  {15, 2, false, {3}},
        {4, -1, false, {0, 5}},   {13, -1, false, {0, 11}}, {13, 10, false, {11}},   {12, -1, false, {0, 4, 13}},
        {16, -1, false, {0, 17}}, {16, -1, true, {0, 7, 8, 17}}, {0, -1, false, {0, 1}}, {10, -1, false, {}},
        {11, -1, false, {}},      {17, -1, false, {}},      {-1, -1, false, {}},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        // Guild and formation have to be set before the line arrives, since they decide which
        // buffers it enters.
        caseHost.own.GuildUniqueNumber = c.grouped ? 5 : 0;
        caseHost.formationRole = c.grouped ? 2 : 0;
        CChatWindow chat(&caseHost);
        if (c.filterOff >= 0) chat.SetFilter(c.filterOff, 0);
        chat.AddChatLine(c.kind, "line", 0xFFFFFF, nullptr, nullptr);
        // The loop goes over all the buffers and not just the expected ones, so a line that strays
        // into a wrong tab fails too.
        for (int buffer = 0; buffer < CChatWindow::BUFFER_COUNT; ++buffer)
        {
            const bool expected = std::find(c.buffers.begin(), c.buffers.end(), buffer) != c.buffers.end();
            EXPECT_EQ(chat.GetBuffer(buffer).GetCount(), expected ? 1 : 0) << "kind " << c.kind << " buffer " << buffer;
        }
    }
}

TEST_F(ChatWindowTest, BannersAreCutOnWholeCharactersAndAllServerChatHidesTheHelpNotice)
{
    window.AddChatLine(11, "帮助", 0, nullptr, nullptr);
    EXPECT_TRUE(window.IsNoticeShown());
    // 41 Chinese characters and a letter: 83 bytes of the 84 are whole characters, the letter fits.
    std::string text;
    for (int i = 0; i < 41; ++i) text += "国";
    // The leading letter shifts the two-byte characters to odd offsets, so a cut after an even
    // number of bytes would split one. 1 + 41 * 2 = 83 bytes stay whole, and the "b" as byte 84
    // falls away.
    text = "a" + text + "b";
    window.AddChatLine(12, text.c_str(), 0, nullptr, nullptr);
    EXPECT_EQ(std::string(window.GetBannerText()), text.substr(0, 83));
    // The notice's text is replaced by the new line even though the notice itself is hidden.
    window.AddChatLine(16, "全服", 0, nullptr, nullptr);
    EXPECT_FALSE(window.IsNoticeShown());
    EXPECT_STREQ(window.GetNoticeText(), "全服");

    // A single frame of 21 seconds is enough to run out the banner's time.
    host.frameSeconds = 21.0f;
    window.Tick();
    EXPECT_FALSE(window.IsBannerShown());
}

// The last two arguments are the receiver and the sender. A whisper window belongs to the other
// side, so a line whose sender is the pilot himself must not open one.
TEST_F(ChatWindowTest, WhispersJoinOnePeerWhateverTheCaseAndRejectedOrOwnEchoesOpenNone)
{
    host.rejected = {"Pest"};
    window.AddChatLine(14, "hi", 0xDC92DC, "Pilot", "Wing");
    window.AddChatLine(14, "again", 0xDC92DC, "Pilot", "WING");
    window.AddChatLine(14, "spam", 0xDC92DC, "Pilot", "pest");
    window.AddChatLine(14, "to Other", 0xDC92DC, "Other", "Pilot");
    // Of the four lines, "Wing" and "WING" share one window, "pest" is rejected whatever its case,
    // and the one sent by "Pilot" is the own echo.
    ASSERT_EQ(window.GetWhisperCount(), 1u);
    EXPECT_EQ(window.GetWhisper(0).History().GetCount(), 2);
    EXPECT_EQ(window.GetWhisper(0).m_bNewMessage, 1);
    // Every whisper line also shows in the all tab.
    EXPECT_EQ(Lines(0), 4);
    // Only the own name as it is written is the own echo; the peers' names match whatever the case.
    window.AddChatLine(14, "from another", 0xDC92DC, "Pilot", "PILOT");
    // "PILOT" differs from the own name in its letters' case, so it counts as another player and
    // gets the second window.
    EXPECT_EQ(window.GetWhisperCount(), 2u);
}

// An entered line goes out by its first character; a channel's prefix stays for the next line.
TEST_F(ChatWindowTest, EachPrefixSendsOnItsChannel)
{
    struct CASE
    {
        std::string line;
        int role;
        uint32_t guild;
        uint16_t account;
        int guildRank;
        uint16_t type; // 0: nothing sent
        std::string text;
        std::string next; // the input line after sending
    };
    // A prefix needs its right: a formation role for #, a guild for @, the account bit 0x100 for
    // ~. Without it the line goes to the region with the sign still in front. The * needs account
    // bit 0x20 or guild rank 1, and without either the line is dropped. A lone "!" sends nothing
    // but keeps its prefix, and the slash forms leave the sign of their channel behind.
    const CASE cases[] = {
        {"hello", 0, 0, 0, 0, T_IC_CHAT_REGION, "hello", ""},
        {"!map", 0, 0, 0, 0, T_IC_CHAT_MAP, "map", "!"},
        {"$sell", 0, 0, 0, 0, T_IC_CHAT_SELL_ALL, "sell", "$"},
        {"%arena", 0, 0, 0, 0, T_IC_CHAT_ARENA, "arena", "%"},
        {"&room", 0, 0, 0, 0, T_IC_CHAT_CHATROOM, "room", "&"},
        {"^war", 0, 0, 0, 0, T_IC_CHAT_WAR, "war", "^"},
        {"#wing", 2, 0, 0, 0, T_IC_CHAT_PARTY, "wing", "#"},
        {"#wing", 0, 0, 0, 0, T_IC_CHAT_REGION, "#wing", ""},
        {"@guild", 0, 9, 0, 0, T_IC_CHAT_GUILD, "guild", "@"},
        {"@guild", 0, 0, 0, 0, T_IC_CHAT_REGION, "@guild", ""},
        {"~all", 0, 0, 0x100, 0, T_IC_CHAT_ALL, "all", "~"},
        {"~all", 0, 0, 0, 0, T_IC_CHAT_REGION, "~all", ""},
        {"*nation", 0, 0, 0x20, 0, T_IC_CHAT_INFLUENCE_ALL, "nation", "*"},
        {"*nation", 0, 9, 0, 1, T_IC_CHAT_INFLUENCE_ALL, "nation", "*"},
        {"*nation", 0, 0, 0, 0, 0, "", ""},
        {"!", 0, 0, 0, 0, 0, "", "!"},
        {"/一般 hi", 0, 0, 0, 0, T_IC_CHAT_MAP, "hi", "!"},
        {"/编队 hi", 2, 0, 0, 0, T_IC_CHAT_PARTY, "hi", "#"},
        {"你好，世界", 0, 0, 0, 0, T_IC_CHAT_REGION, "你好，世界", ""},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.formationRole = c.role;
        caseHost.own.GuildUniqueNumber = c.guild;
        // The account type is read from the Race field.
        caseHost.own.Race = c.account;
        caseHost.guildRank = c.guildRank;
        CChatWindow chat(&caseHost);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char ch : c.line) chat.WndProc(WM_CHAR, ch, 0);
        // Return is handed on as not consumed even though it sends the line, unlike Escape, which
        // the window keeps to itself.
        EXPECT_EQ(chat.WndProc(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_NOT_CONSUMED);
        if (c.type == 0)
        {
            EXPECT_TRUE(caseHost.sent.empty()) << c.line;
        }
        else
        {
            ASSERT_EQ(caseHost.sent.size(), 1u) << c.line;
            EXPECT_EQ(caseHost.sent[0].type, c.type) << c.line;
            EXPECT_EQ(caseHost.sent[0].text, c.text) << c.line;
        }
        EXPECT_EQ(std::string(chat.GetInputCopy()), c.next) << c.line;
        // The text lives in two places, the window's copy and the host's input buffer. Both must
        // hold the same prefix, or the next line typed would not match what is shown.
        EXPECT_EQ(std::string(caseHost.input.GetBuffer()), c.next) << c.line;
    }
}

TEST_F(ChatWindowTest, APressOnTheInputLineBringsBackOnlyAChannelsPrefix)
{
    struct CASE
    {
        std::string sent; // entered before; it stays when refused
        std::string line; // after a press on the line and an x
    };
    // The first line is sent and leaves "$", so the x follows it. The second has a name but no
    // text and is kept; the press then clears it whole, since a quote is not put back.
    const CASE cases[] = {
        {"$first", "$x"},
        {"\"Wing ", "x"}, // a whisper kept for editing: its quote is no channel
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        CChatWindow chat(&caseHost);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char ch : c.sent) chat.WndProc(WM_CHAR, ch, 0);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        // Ten pixels above the lower edge of a screen 768 high, where the input line lies.
        chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 768 - 10));
        ASSERT_TRUE(chat.IsInputOpen()) << c.sent;
        chat.WndProc(WM_CHAR, 'x', 0);
        EXPECT_EQ(std::string(chat.GetInputCopy()), c.line) << c.sent;
    }
}

TEST_F(ChatWindowTest, WhileThePointerFliesTheWheelIsTheFlightsAndPressesWaitForAnIdlePilot)
{
    struct CASE
    {
        bool flight, idle;
        bool opens, wheelTaken;
    };
    // Whether the pilot is idle counts only during flight input. An idle pilot can then open the
    // line with a press, but the wheel still goes to the flight; a busy one gets neither.
    const CASE cases[] = {
        {false, false, true, true},
        {true, true, true, false},
        {true, false, false, false},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.flightInput = c.flight;
        caseHost.playerIdle = c.idle;
        CChatWindow chat(&caseHost);
        // Twenty lines give the history something to scroll, so a wheel step over it has work to
        // do.
        for (int i = 0; i < 20; ++i) chat.AddChatLine(5, "map", 0x6DFF33, nullptr, nullptr);
        chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 768 - 10));
        EXPECT_EQ(chat.IsInputOpen() != 0, c.opens) << c.flight << c.idle;
        // The wheel over the history, where the pointer rests.
        SetCursorPos(50, 768 - 100);
        EXPECT_EQ(chat.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0) == UI_MESSAGE_CONSUMED, c.wheelTaken)
            << c.flight << c.idle;
    }
    // The pointer's place is shared by the whole process, so it is put back for the tests that
    // follow.
    SetCursorPos(0, 0);
}

// The other tests use a fake host. Here the window has the client's own, so Enter has to reach the
// real craft's input and clear its held keys.
TEST(ChatWindowClientHost, EnterLetsGoOfTheArrowsTheCraftHeld)
{
    CMyGear own;
    CMyGearInput& input = own.Input();
    // All four arrows are set, so the sum of 0 at the end shows that none was left held; a craft
    // with one left would keep turning while the player types.
    input.m_bKeyLeft = input.m_bKeyUp = input.m_bKeyRight = input.m_bKeyDown = 1;
    CChatWindow chat; // the running client's host
    chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(chat.IsInputOpen());
    EXPECT_EQ(input.m_bKeyLeft + input.m_bKeyUp + input.m_bKeyRight + input.m_bKeyDown, 0);
}

TEST_F(ChatWindowTest, TheStickyPrefixStartsTheNextLineAndEscapeDropsIt)
{
    Enter("$first");
    // Typed after the "$" left by the first line, so what is entered is "$second"; the prefix is
    // cut off again before sending.
    Enter("second");
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1].type, T_IC_CHAT_SELL_ALL);
    EXPECT_EQ(host.sent[1].text, "second");
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(window.IsInputOpen());
    EXPECT_EQ(window.WndProc(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(window.IsInputOpen());
    // Escape clears the kept prefix too, so the next line starts on no channel.
    EXPECT_STREQ(window.GetInputCopy(), "");
}

TEST_F(ChatWindowTest, WhispersNeedANameAndTextAndMayBeRefused)
{
    struct CASE
    {
        std::string line;
        int arena;
        bool rejected;
        int whisperOption;
        uint16_t type;
        std::string target;
        std::string line0; // the system line shown, if any
        bool stays;
    };
    // A whisper needs a quote, a name, a space and text. Without the space, with an empty name or
    // with the 20 characters of the long name here, it is plain region chat. With a name but no
    // text, in the arena, to a rejected name or with whispers off, nothing is sent and the line
    // stays for editing; the last two also say why.
    const CASE cases[] = {
        {"\"Wing hi there", 0, false, 1, T_IC_CHAT_PTOP, "Wing", "", false},
        {"\"Wing", 0, false, 1, T_IC_CHAT_REGION, "", "", false},
        {"\"Wing ", 0, false, 1, 0, "", "", true},
        {"\" hi", 0, false, 1, T_IC_CHAT_REGION, "", "", false},
        {"\"ANameOfNineteenChars hi", 0, false, 1, T_IC_CHAT_REGION, "", "", false},
        {"\"Wing hi", 5, false, 1, 0, "", "", true},
        {"\"Wing hi", 0, true, 1, 0, "", "\\y已添加到黑名单的角色。", true},
        {"\"Wing hi", 0, false, 0, 0, "", "\\y目前是悄悄话屏蔽状态。", true},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.arenaState = c.arena;
        // Written in small letters while the line says "Wing": the refusal must not depend on
        // case.
        if (c.rejected) caseHost.rejected = {"wing"};
        // Option 3 is the whisper switch: 0 refuses the pilot's own whispers as well.
        caseHost.options[3] = c.whisperOption;
        CChatWindow chat(&caseHost);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char ch : c.line) chat.WndProc(WM_CHAR, ch, 0);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        if (c.type == 0)
        {
            EXPECT_TRUE(caseHost.sent.empty()) << c.line;
        }
        else
        {
            ASSERT_EQ(caseHost.sent.size(), 1u) << c.line;
            EXPECT_EQ(caseHost.sent[0].type, c.type) << c.line;
            EXPECT_EQ(caseHost.sent[0].target, c.target) << c.line;
        }
        EXPECT_EQ(caseHost.lines.empty() ? std::string() : caseHost.lines[0], c.line0) << c.line;
        EXPECT_EQ(std::string(chat.GetInputCopy()), c.stays ? c.line : std::string()) << c.line;
    }
}

TEST_F(ChatWindowTest, TheWhisperRingKeepsTenNamesAndADoubleQuoteBringsBackTheLast)
{
    // Each line starts afresh; a double quote on an empty line would bring back the last target.
    const auto whisper = [&](const std::string& line)
    {
        // 200 lies outside the ring's ten slots, so no last target is found when the quote is
        // typed.
        host.ringCurrent = 200;
        Enter(line);
    };
    whisper("\"Wing one");
    whisper("\"wing two");
    // "Wing" and "wing" are one name, so the second whisper took no new slot and the write
    // position stands at 1.
    EXPECT_EQ(host.ringWrite, 1);
    // "Wing" holds slot 0, Pilot0 to Pilot8 fill slots 1 to 9, and Pilot9 wraps round to slot 0.
    for (int i = 0; i < 10; ++i) whisper("\"Pilot" + std::to_string(i) + " x");
    // The eleventh distinct name overwrote the oldest slot.
    EXPECT_STREQ(host.ring[0], "Pilot9");
    EXPECT_EQ(host.ringCurrent, 0);
    host.sent.clear();
    // The line is opened by hand, not through the helper above, so the ring's current slot is
    // still 0 and the quote can find Pilot9.
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    window.WndProc(WM_CHAR, '"', 0);
    EXPECT_STREQ(window.GetInputCopy(), "\"Pilot9 ");
    for (unsigned char ch : std::string("back")) window.WndProc(WM_CHAR, ch, 0);
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].target, "Pilot9");
    EXPECT_EQ(host.sent[0].text, "back");
}

// Choosing a tab puts its channel's prefix on the input line. The guild tab also writes three
// guide lines into buffer 7, but only on the first visit: the count is still 3 after leaving and
// coming back.
TEST_F(ChatWindowTest, SelectingATabSetsItsPrefixAndShowsTheGuideOnce)
{
    window.SelectTab(4);
    EXPECT_STREQ(window.GetInputCopy(), "$");
    window.SelectTab(6);
    EXPECT_STREQ(window.GetInputCopy(), "@");
    EXPECT_EQ(Lines(7), 3);
    window.SelectTab(1);
    window.SelectTab(6);
    EXPECT_EQ(Lines(7), 3);
    window.SelectTab(8); // the arena tab is off until an arena connection exists
    EXPECT_EQ(window.GetSelectedTab(), 6);

    // A window made while an arena field connection exists offers the arena tab at once.
    CFakeChatHost arenaHost;
    // Set before the window is made, because the tab is enabled on construction; the window made
    // earlier keeps it off.
    arenaHost.arenaConnected = true;
    CChatWindow inArena(&arenaHost);
    EXPECT_TRUE(inArena.IsTabEnabled(8));
    EXPECT_FALSE(window.IsTabEnabled(8));
}

// Slash commands by account type: what goes out, what is shown, and whether the line stays.
TEST_F(ChatWindowTest, SlashCommandsFollowTheAccountType)
{
    constexpr uint16_t kPlayer = 0, kAdmin = 0x80, kGuest = 0x400, kDemo = 0x800;
    struct CASE
    {
        std::string line;
        uint16_t account;
        int arena;
        std::string how; // what went out first ("" nothing)
        uint16_t type;
        bool stays;
        std::string shown;
    };
    // Guests and demo accounts send nothing for "/help", a player sends it as chat. A duel with
    // somebody out of sight is dropped for a player but goes out as chat for account 0x100. In the
    // arena the refused commands show a line and stay for editing. The switches, such as the one
    // for refusing duels, show their new state and still go out as chat.
    const CASE cases[] = {
        {"/help", kPlayer, 0, "chat", T_IC_CHAT_REGION, false, ""},
        {"/help", kGuest, 0, "", 0, false, ""},
        {"/help", kDemo, 0, "", 0, false, ""},
        {"/", kPlayer, 0, "", 0, false, ""},
        {"/", kAdmin, 0, "chat", T_IC_CHAT_REGION, false, ""},
        {"/决斗 Ghost", kPlayer, 0, "", 0, false, ""},
        {"/决斗 Ghost", 0x100, 0, "chat", T_IC_CHAT_REGION, false, ""},
        {"/决斗 Wing", kPlayer, 0, "field-raw", 0, false, ""},
        {"/决斗 Wing", kPlayer, 5, "", 0, true, "无法在阿雷纳使用。"},
        {"/投降 Wing", kPlayer, 0, "field-raw", 0, false, ""},
        {"/通话 Wing", kPlayer, 5, "", 0, true, "无法在阿雷纳使用。"},
        {"/comeon Wing", kAdmin, 0, "im-raw", 0, false, ""},
        {"/comeonGuild Hawks", kAdmin, 0, "im", T_IC_ADMIN_CALL_GUILD, false, ""},
        {"/拒绝决斗", kPlayer, 0, "chat", T_IC_CHAT_REGION, false, "拒绝决斗状态"},
        {"/拒绝交易", kPlayer, 0, "chat", T_IC_CHAT_REGION, false, "拒绝交易状态."},
        {"/关闭窗口", kPlayer, 0, "chat", T_IC_CHAT_REGION, false, "已设置关闭窗口"},
        {"/Observerstart", kAdmin, 0, "", 0, false, "已开始观察员模式"},
        {"/军团战斗 Enemy", kPlayer, 0, "", 0, false, "军团战只能军团团长申请"},
        {"/军团战斗 Enemy", kPlayer, 5, "", 0, true, "无法在阿雷纳使用。"},
        {"/电光板 more", kPlayer, 0, "chat", T_IC_CHAT_REGION, false, ""},
        {"/unknown", kPlayer, 0, "", 0, false, ""},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.own.Race = c.account;
        caseHost.own.GuildUniqueNumber = 9;
        // With the record there but the pilot not named as commander, the guild war command gets
        // as far as its refusal line.
        caseHost.guildRecord = true;
        caseHost.arenaState = c.arena;
        // The first number is the one field messages name a craft by, the second the character's
        // own number. "Ghost" is left out, so commands aimed at it find nobody.
        caseHost.visible = {{"Wing", {0x0203, 500}}};
        CChatWindow chat(&caseHost);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char ch : c.line) chat.WndProc(WM_CHAR, ch, 0);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        if (c.how.empty())
        {
            EXPECT_TRUE(caseHost.sent.empty()) << c.line;
        }
        else
        {
            ASSERT_FALSE(caseHost.sent.empty()) << c.line;
            EXPECT_EQ(caseHost.sent[0].how, c.how) << c.line;
            // The raw rows carry 0 for the type, since their message type is inside the bytes and
            // not recorded apart.
            if (c.type)
            {
                EXPECT_EQ(caseHost.sent[0].type, c.type) << c.line;
            }
        }
        EXPECT_EQ(std::string(chat.GetInputCopy()), c.stays ? c.line : std::string()) << c.line;
        EXPECT_EQ(caseHost.lines.empty() ? std::string() : caseHost.lines[0], c.shown) << c.line;
    }
}

TEST_F(ChatWindowTest, CommandBodiesAreTheirFixedLayouts)
{
    host.own.Race = 0x80;
    host.own.MapIndex = 3001;
    host.visible = {{"Wing", {0x0203, 500}}};
    Enter("/决斗 wing");
    Enter("/comeon Wing");
    ASSERT_EQ(host.sent.size(), 2u);
    // After the two bytes of the message type comes 0x0203 with its low byte first. The name was
    // typed as "wing", so looking up a craft in sight ignores case.
    EXPECT_EQ(host.sent[0].bytes, (std::vector<uint8_t>{0x0D, 0x12, 0x03, 0x02}));
    // A duel request starts a wait of 20 seconds.
    EXPECT_EQ(host.cooldown, 20.0f);
    // 2 bytes of type, 20 of name from byte 2, the map number from byte 22, and the position up to
    // the end at byte 32.
    ASSERT_EQ(host.sent[1].bytes.size(), 32u);
    EXPECT_EQ(host.sent[1].bytes[0], 0x01);
    EXPECT_EQ(host.sent[1].bytes[1], 0x80);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&host.sent[1].bytes[2])), "Wing");
    // The map number is stored low byte first: 0xB9 + 0x0B * 256 = 3001.
    EXPECT_EQ(host.sent[1].bytes[22] | host.sent[1].bytes[23] << 8, 3001);
    EXPECT_EQ(host.sent[1].bytes[26], 1); // x
    EXPECT_EQ(host.sent[1].bytes[30], 3); // z
}

// The target must be in sight, as the request names him by number and not by name. The right to
// give titles comes from the guild record's commander, so the page's rank alone sends nothing.
TEST_F(ChatWindowTest, GuildTitlesGoOutAsTypedByTheRecordsCommanderAndVoiceCommandsGoToTheCalls)
{
    host.guildRecord = true;
    host.visible = {{"Wing", {0x0203, 500}}};
    // Rank 1 on the page is not enough: the record must name the own character as commander.
    host.guildRank = 1;
    Enter("/称号 Wing 4");
    EXPECT_TRUE(host.sent.empty());
    host.guildRank = 0;
    host.guildCommander = host.own.CharacterUniqueNumber;
    // The number is the server's to judge: a missing one goes as 0, one past the ranks as typed.
    for (const auto& [line, rank] : {std::pair<std::string, uint8_t>{"/称号 Wing 4", 4}, {"/称号 Wing 13", 13}, {"/称号 Wing", 0}})
    {
        host.sent.clear();
        Enter(line);
        ASSERT_EQ(host.sent.size(), 1u) << line;
        EXPECT_EQ(host.sent[0].type, T_IC_GUILD_SET_RANK) << line;
        // 0xF4, 0x01 is the 500 of "Wing", low byte first in four bytes; the rank follows in
        // another four.
        EXPECT_EQ(host.sent[0].bytes, (std::vector<uint8_t>{0xF4, 0x01, 0, 0, rank, 0, 0, 0})) << line;
    }
    host.sent.clear();
    Enter("/称号 Ghost 4"); // nobody in sight of that name
    EXPECT_TRUE(host.sent.empty());
    Enter("/通话 Wing");
    Enter("/结束通话"); // no call runs: the whitelist drops it
    // One entry for two commands: the call was passed on with its name, the hang-up never reached
    // the host.
    ASSERT_EQ(host.voice.size(), 1u);
    EXPECT_EQ(host.voice[0].first, CHAT_VOICE_CALL);
    EXPECT_EQ(host.voice[0].second, "Wing");
}

// Home puts the caret behind the channel sign, so text typed there cannot push the sign out of
// first place and change the channel. End then goes behind the "c", which Backspace takes.
TEST_F(ChatWindowTest, CaretMovesSplitTheLineAndHomeStepsOverThePrefix)
{
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    for (unsigned char ch : std::string("@abc")) window.WndProc(WM_CHAR, ch, 0);
    window.WndProc(WM_KEYDOWN, VK_HOME, 0);
    window.WndProc(WM_CHAR, 'X', 0);
    EXPECT_STREQ(window.GetInputCopy(), "@Xabc");
    window.WndProc(WM_KEYDOWN, VK_END, 0);
    window.WndProc(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_STREQ(window.GetInputCopy(), "@Xab");
}

// A staff account's Shift selects with the caret keys only: Backspace with Shift held takes the
// character before the caret and marks nothing that the next key would take.
TEST_F(ChatWindowTest, ShiftAndBackspaceTakeOneCharacterAndSelectNothing)
{
    host.own.Race = 0x80;
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    for (unsigned char ch : std::string("abc")) window.WndProc(WM_CHAR, ch, 0);
    // The caret now stands between "b" and "c", so Backspace takes the "b" and leaves "ac".
    window.WndProc(WM_KEYDOWN, VK_LEFT, 0);
    window.WndProc(WM_KEYDOWN, VK_SHIFT, 0);
    window.WndProc(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_STREQ(window.GetInputCopy(), "ac");
    // Had Shift and Backspace marked the "c", this key would have replaced it and left "aX".
    window.WndProc(WM_CHAR, 'X', 0);
    EXPECT_STREQ(window.GetInputCopy(), "aXc");
}

TEST_F(ChatWindowTest, CtrlVInsertsUpTo99BytesOfTheClipboardWhileTheLineStaysBelow100)
{
    struct CASE
    {
        std::string typed, clipboard, line;
    };
    const CASE cases[] = {
        {"ab", "cd\r\nef", "abcd\r\nef"}, // the whole text, line breaks and all
        {"", std::string(120, 'x'), std::string(99, 'x')},
        {"a", std::string(120, 'x'), "a"}, // 1 + 99 bytes would reach 100
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        CChatWindow chat(&caseHost);
        orv::SetClipboardText(c.clipboard);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char ch : c.typed) chat.WndProc(WM_CHAR, ch, 0);
        // Control is pressed as a message of its own, since the window tells by it that the V that
        // follows means paste.
        chat.WndProc(WM_KEYDOWN, VK_CONTROL, 0);
        chat.WndProc(WM_KEYDOWN, 'V', 0);
        EXPECT_EQ(std::string(chat.GetInputCopy()), c.line) << c.typed << " + " << c.clipboard.size() << " bytes";
    }
    // The clipboard outlives the test, so it is emptied for the next one.
    orv::SetClipboardText("");
}

TEST_F(ChatWindowTest, EditingKeysWaitWhileTheInputMethodComposes)
{
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    for (unsigned char ch : std::string("abc")) window.WndProc(WM_CHAR, ch, 0);
    window.WndProc(WM_KEYDOWN, VK_HOME, 0);
    // Text in composition makes the window leave End alone, so the caret stays at the start where
    // Home put it.
    g_ImeContext.m_strComposition = "z";
    window.WndProc(WM_KEYDOWN, VK_END, 0); // the composition's, not the line's
    // Emptied before the next key, and also because the context is global and would block editing
    // keys in later tests.
    g_ImeContext.m_strComposition.clear();
    window.WndProc(WM_CHAR, 'x', 0);
    EXPECT_STREQ(window.GetInputCopy(), "xabc");
}

// The limit holds for typing as for pasting: of 120 letters the last 21 are ignored, and the line
// stays open with the first 99.
TEST_F(ChatWindowTest, TheLineHoldsAtMost99Bytes)
{
    window.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    for (int i = 0; i < 120; ++i) window.WndProc(WM_CHAR, 'a', 0);
    EXPECT_EQ(std::string(window.GetInputCopy()).size(), 99u);
}
} // namespace
