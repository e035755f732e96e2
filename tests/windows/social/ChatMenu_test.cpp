// The chat window's menu list with its filter switches, the trade macro with its panel, and the
// shop button, driven by the pointer through window messages against a recording host.
#include "FakeChatHost.h"

#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SystemMessageWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kMenuW = 1024, kMenuH = 768;

class ChatMenuTest : public ::testing::Test
{
protected:
    void Click(int x, int y)
    {
        window.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        window.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void ClickPanel(int dx, int dy)
    {
        const POINT at = window.GetMacroPanelPosition();
        window.MacroPanelWndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x + dx, at.y + dy));
        window.MacroPanelWndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + dx, at.y + dy));
    }
    void OpenMenu() { Click(10, kMenuH - 10); }
    // Row k of the open menu list.
    void ClickRow(int row) { Click(60, kMenuH - 237 + 18 * row + 9); }
    // The chat-flag words sent, in order.
    std::vector<uint16_t> FlagWords() const
    {
        std::vector<uint16_t> words;
        for (const SENT_MESSAGE& message : host.sent)
            if (message.how == "im-raw" && message.bytes.size() == 4)
            {
                EXPECT_EQ(message.bytes[0] | message.bytes[1] << 8, T_IC_CHAT_CHANGE_CHAT_FLAG);
                words.push_back(static_cast<uint16_t>(message.bytes[2] | message.bytes[3] << 8));
            }
        return words;
    }
    void TypeInPanel(const std::string& text)
    {
        for (unsigned char c : text) window.MacroPanelWndProc(WM_CHAR, c, 0);
    }
    // Edits slot i with the text and switches its toggle.
    void FillSlot(int i, const std::string& text)
    {
        ClickPanel(30, 70 + 29 * i + 5);
        TypeInPanel(text);
        ClickPanel(224 + 5, 68 + 29 * i + 5);
    }
    void TradeLines(int count)
    {
        for (int i = 0; i < count; ++i) window.AddChatLine(4, "someone sells", 0x00AEFE, nullptr, nullptr);
    }
    std::vector<std::string> TradeSends() const
    {
        std::vector<std::string> texts;
        for (const SENT_MESSAGE& message : host.sent)
            if (message.how == "chat" && message.type == T_IC_CHAT_SELL_ALL) texts.push_back(message.text);
        return texts;
    }

    CFakeChatHost host;
    CChatWindow window{&host};
};

TEST_F(ChatMenuTest, TheMenuButtonOpensTheListOnlyWithAFreePointer)
{
    host.freeCursor = false;
    OpenMenu();
    EXPECT_FALSE(window.IsMenuListOpen());
    host.freeCursor = true;
    OpenMenu();
    EXPECT_TRUE(window.IsMenuListOpen());
    EXPECT_EQ(host.fronts, std::vector<int>{16});
    // A tab beside the open list waits until the list closes.
    Click(3 + 37 * 5 + 10, kMenuH - 37 + 5);
    EXPECT_EQ(window.GetSelectedTab(), 1);
    OpenMenu();
    EXPECT_FALSE(window.IsMenuListOpen());
    Click(3 + 37 * 5 + 10, kMenuH - 37 + 5);
    EXPECT_EQ(window.GetSelectedTab(), 6);
}

// Each row switches its filter, keeps it and sends the word of the kinds still delivered.
TEST_F(ChatMenuTest, FilterRowsSwitchKeepAndSendTheChatFlagWord)
{
    struct CASE
    {
        std::vector<int> rows;
        std::vector<uint16_t> words;
    };
    const CASE cases[] = {
        {{7}, {0xFFDF}},              // formation off
        {{3, 4}, {0xFEFF, 0xFEFD}},   // war, then trade off
        {{7, 7}, {0xFFDF, 0xFFFF}},   // formation off and on again
        {{2}, {0xFFFF}},              // nearby chat has no bit
        {{5, 6, 8, 9, 10, 11}, {0xFFFB, 0xFFEB, 0xFF6B, 0xFD6B, 0xF96B, 0xF16B}},
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        CChatWindow chat(&caseHost);
        chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(10, kMenuH - 10));
        chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(10, kMenuH - 10));
        for (int row : c.rows)
        {
            const LPARAM at = MAKELPARAM(60, kMenuH - 237 + 18 * row + 9);
            EXPECT_EQ(chat.WndProc(WM_LBUTTONDOWN, 0, at), UI_MESSAGE_CONSUMED);
            EXPECT_EQ(chat.WndProc(WM_LBUTTONUP, 0, at), UI_MESSAGE_CONSUMED);
        }
        std::vector<uint16_t> words;
        for (const SENT_MESSAGE& message : caseHost.sent)
            if (message.how == "im-raw" && message.bytes.size() == 4)
                words.push_back(static_cast<uint16_t>(message.bytes[2] | message.bytes[3] << 8));
        EXPECT_EQ(words, c.words) << "rows from " << c.rows[0];
        ASSERT_EQ(caseHost.storedFilters.size(), c.rows.size());
        EXPECT_EQ(caseHost.storedFilters.back().first, c.rows.back());
        EXPECT_EQ(caseHost.storedFilters.back().second, chat.GetFilter(c.rows.back()));
    }
}

TEST_F(ChatMenuTest, TheLoudspeakerRowSendsNoWordAndEmptiesTheTickerWhenSwitchedOff)
{
    OpenMenu();
    ClickRow(1);
    EXPECT_EQ(window.GetFilter(0), 0);
    EXPECT_EQ(host.tickerClears, 1);
    ClickRow(1);
    EXPECT_EQ(window.GetFilter(0), 1);
    EXPECT_EQ(host.tickerClears, 1);
    EXPECT_TRUE(FlagWords().empty());
    EXPECT_EQ(host.storedFilters, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));

    // Row 0 opens the voice options and closes the list.
    ClickRow(0);
    EXPECT_TRUE(window.VoiceOptions().IsOpen());
    EXPECT_FALSE(window.IsMenuListOpen());
    // Closed, the rows' place passes the pointer on.
    EXPECT_EQ(window.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(60, kMenuH - 237 + 18 * 7 + 9)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(window.GetFilter(7), 1);
}

TEST_F(ChatMenuTest, ThePanelFillsSlotsOnlyFromEditedTextAndEscapeDropsTheEdit)
{
    window.SelectTab(4);
    Click(315, kMenuH - 10); // the context button of the trade tab
    ASSERT_TRUE(window.IsMacroPanelOpen());
    EXPECT_EQ(window.GetMacroPanelPosition().x, (kMenuW - 305) / 2);
    EXPECT_EQ(window.GetMacroPanelPosition().y, 300);

    ClickPanel(224 + 5, 68 + 5); // a toggle with nothing edited
    EXPECT_FALSE(window.GetMacroSlot(0).enabled);
    FillSlot(0, "Selling bolts");
    EXPECT_TRUE(window.GetMacroSlot(0).enabled);
    EXPECT_STREQ(window.GetMacroSlot(0).text, "Selling bolts");
    EXPECT_FLOAT_EQ(window.GetMacroSlot(0).countdown, 10.0f);

    // Escape ends the edit; a toggle then does nothing, even switching off.
    window.MacroPanelWndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(window.GetMacroEditRow(), -1);
    ClickPanel(224 + 5, 68 + 5);
    EXPECT_TRUE(window.GetMacroSlot(0).enabled);

    // A slot keeps at most 99 bytes.
    FillSlot(1, std::string(150, 'x'));
    EXPECT_EQ(std::string(window.GetMacroSlot(1).text), std::string(99, 'x'));

    // Dragged by its title, the panel stays on the screen.
    const POINT at = window.GetMacroPanelPosition();
    window.MacroPanelWndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x + 10, at.y + 5));
    window.MacroPanelWndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kMenuW + 50, kMenuH + 50));
    window.MacroPanelWndProc(WM_LBUTTONUP, 0, MAKELPARAM(kMenuW + 50, kMenuH + 50));
    EXPECT_EQ(window.GetMacroPanelPosition().x, kMenuW - 305);
    EXPECT_EQ(window.GetMacroPanelPosition().y, kMenuH - 223);

    ClickPanel(209 + 5, 199 + 5); // OK
    EXPECT_FALSE(window.IsMacroPanelOpen());
    EXPECT_TRUE(window.IsMacroRunning());
}

TEST_F(ChatMenuTest, TheMacroWaitsForItsCountdownAndElevenTradeLinesAndGoesRoundTheEnabledSlots)
{
    window.SelectTab(4);
    Click(315, kMenuH - 10);
    FillSlot(0, "first");
    FillSlot(2, "third");
    ClickPanel(209 + 5, 199 + 5);
    ASSERT_TRUE(window.IsMacroRunning());

    host.frameSeconds = 5.0f;
    window.Tick();
    EXPECT_TRUE(TradeSends().empty()) << "before the first 10 s";
    window.Tick();
    window.Tick();
    EXPECT_EQ(TradeSends(), std::vector<std::string>{"first"}) << "the first send needs no trade lines";

    // However long the countdown has run out, ten trade lines are not enough.
    TradeLines(10);
    for (int i = 0; i < 10; ++i) window.Tick();
    EXPECT_EQ(TradeSends().size(), 1u);
    TradeLines(1);
    window.Tick();
    EXPECT_EQ(TradeSends(), (std::vector<std::string>{"first", "third"}));
    // After the last slot it goes round to the first; the disabled middle one is never sent.
    TradeLines(30);
    for (int i = 0; i < 3; ++i) window.Tick();
    EXPECT_EQ(TradeSends(), (std::vector<std::string>{"first", "third", "first"}));

    // Cancel stops it.
    Click(315, kMenuH - 10);
    ClickPanel(250 + 5, 199 + 5);
    EXPECT_FALSE(window.IsMacroRunning());
    TradeLines(30);
    for (int i = 0; i < 5; ++i) window.Tick();
    EXPECT_EQ(TradeSends().size(), 3u);
}

TEST_F(ChatMenuTest, TheMacroLooksOnlyAheadOfTheCurrentSlotAndOtherwiseStays)
{
    // Slots 0 and 1 on: after slot 1 nothing lies ahead up to slot 2, so slot 1 repeats.
    window.SelectTab(4);
    Click(315, kMenuH - 10);
    FillSlot(0, "one");
    FillSlot(1, "two");
    ClickPanel(209 + 5, 199 + 5);
    host.frameSeconds = 11.0f;
    for (int i = 0; i < 4; ++i)
    {
        TradeLines(11);
        window.Tick();
    }
    EXPECT_EQ(TradeSends(), (std::vector<std::string>{"one", "two", "two", "two"}));
}

// Started with the first slot off, the macro stays on it until the next tick hands the index on;
// the started slot's 10 s run from the tick after.
TEST_F(ChatMenuTest, AMacroStartedWithTheFirstSlotOffMovesOnAtTheNextTick)
{
    window.SelectTab(4);
    Click(315, kMenuH - 10);
    FillSlot(1, "second");
    ClickPanel(209 + 5, 199 + 5);
    EXPECT_EQ(window.GetMacroSlotIndex(), 0);
    host.frameSeconds = 5.0f;
    window.Tick();
    EXPECT_EQ(window.GetMacroSlotIndex(), 1);
    EXPECT_FLOAT_EQ(window.GetMacroSlot(1).countdown, 10.0f);
    window.Tick();
    window.Tick();
    EXPECT_TRUE(TradeSends().empty());
    window.Tick();
    EXPECT_EQ(TradeSends(), std::vector<std::string>{"second"});
}

// The shop button enters the shop building only when the pilot may leave for it.
TEST_F(ChatMenuTest, TheShopButtonEntersTheShopOnlyWhereThePilotMayGo)
{
    struct CASE
    {
        uint16_t map;
        bool onFoot, takeoffBlocked, freeCursor, tradeOpen, offered;
        bool enters;
    };
    const CASE cases[] = {
        {3001, false, false, true, false, true, true},
        {1001, false, false, true, false, true, false}, // flying over a city
        {2006, false, false, true, false, true, false},
        {2004, true, false, true, false, true, true},   // on foot in it
        {3001, false, true, true, false, true, false},  // take-off blocked
        {3001, false, false, false, false, true, false}, // steering
        {3001, false, false, true, true, true, false},  // trading
        {3001, false, false, true, false, false, false}, // the button is not shown
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.own.MapIndex = c.map;
        caseHost.onFoot = c.onFoot;
        caseHost.takeoffBlocked = c.takeoffBlocked;
        caseHost.freeCursor = c.freeCursor;
        caseHost.tradeOpen = c.tradeOpen;
        caseHost.shopButtonOffered = c.offered;
        CChatWindow chat(&caseHost);
        const LPARAM at = MAKELPARAM(kMenuW - 30, kMenuH - 50);
        chat.WndProc(WM_LBUTTONDOWN, 0, at);
        chat.WndProc(WM_LBUTTONUP, 0, at);
        EXPECT_EQ(caseHost.shopEntries, c.enters ? 1 : 0) << "map " << c.map;
        EXPECT_EQ(caseHost.buildingListRequests, c.enters ? 1 : 0) << "map " << c.map;
    }
}

TEST_F(ChatMenuTest, AnUnknownShopBuildingIsTriedAgainEachFrameUntilTheCityKnowsIt)
{
    host.cityState = true;
    host.shopKnown = false;
    window.OpenShopBuilding();
    EXPECT_EQ(host.buildingListRequests, 0) << "the city state has its list";
    EXPECT_TRUE(window.IsShopRetryPending());
    window.Tick();
    window.Tick();
    EXPECT_EQ(host.shopEntries, 3);
    host.shopKnown = true;
    window.Tick();
    EXPECT_FALSE(window.IsShopRetryPending());
    window.Tick();
    EXPECT_EQ(host.shopEntries, 4);
}

TEST_F(ChatMenuTest, TheShopButtonLooksFollowThePointer)
{
    window.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kMenuW - 30, kMenuH - 50));
    EXPECT_EQ(window.GetShopButtonState(), 0);
    window.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(kMenuW - 30, kMenuH - 50));
    window.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kMenuW - 31, kMenuH - 50));
    EXPECT_EQ(window.GetShopButtonState(), 1);
    window.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(500, 300));
    EXPECT_EQ(window.GetShopButtonState(), 3);
}
} // namespace

namespace
{
TEST_F(ChatMenuTest, TheSystemFilterShowsOrHidesTheSystemMessageWindow)
{
    window.InitDeviceObjects();
    const CSystemMessageWindow* system = window.GetSystemMessageWindow();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->IsOpen(), 1);
    OpenMenu();
    ClickRow(10);
    EXPECT_EQ(window.GetFilter(CChatWindow::SYSTEM_FILTER), 0);
    EXPECT_EQ(system->IsOpen(), 0);
    ClickRow(10);
    EXPECT_EQ(system->IsOpen(), 1);
    ClickRow(9);
    EXPECT_EQ(system->IsOpen(), 1) << "only the system filter";
    window.DeleteDeviceObjects();
}

TEST_F(ChatMenuTest, TheContextButtonOpensThePageOfItsTab)
{
    struct CASE
    {
        int tab;
        uint32_t guild;
        int role;
        std::vector<int> pages;
        bool macroPanel;
    };
    const CASE cases[] = {
        {6, 77, 0, {2}, false}, // the guild page
        {6, 0, 1, {}, false},   // without a guild nothing opens
        {7, 0, 2, {0}, false},  // the formation page
        {7, 77, 0, {}, false},  // outside a formation nothing opens
        {4, 0, 0, {}, true},    // the trade tab's macro panel
        {5, 77, 1, {}, false},  // the map tab has none
    };
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.own.GuildUniqueNumber = c.guild;
        caseHost.formationRole = c.role;
        CChatWindow chat(&caseHost);
        chat.SelectTab(c.tab);
        chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(315, kMenuH - 10));
        chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(315, kMenuH - 10));
        EXPECT_EQ(caseHost.communityPages, c.pages) << "tab " << c.tab;
        EXPECT_EQ(chat.IsMacroPanelOpen(), c.macroPanel) << "tab " << c.tab;
    }
}
} // namespace
