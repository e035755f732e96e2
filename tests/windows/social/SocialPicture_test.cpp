// The chat window and the community window's pages as a player sees them: drawn through the GL
// backend from the project's own interface art, their pictures and texts read back where the
// windows place them.
#include "FakeChatHost.h"

#include "data/GameData.h"
#include "platform/ByteReader.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/InfoCacheFixture.h"
#include "support/WindowPictureTest.h"
#include "support/WindowScreenApp.h"
#include "ui/GuildMarkImages.h"
#include "ui/TextureFont.h"
#include "ui/UiFixture.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kBlack = 0xFF000000;

class SocialWindowsGl : public orv::test::ScreenAppPictureTest
{
protected:
    void Draw(IWindow& window) { scene.Draw([&] { window.Render(); }, kBlack); }
    // Some pixel of [left, right) x [top, bottom) of the drawn frame near the COLORREF (0x00BBGGRR):
    // the glyphs of a text drawn there.
    bool HasColorref(int left, int top, int right, int bottom, uint32_t colorref) const
    {
        const uint32_t rgb = (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
        return scene.CountNear(left, top, right - left, bottom - top, rgb, 23) > 0;
    }
    // Whether the frame shows `text` at (left, top): its pixels there, `width` wide, against the
    // text alone drawn by a page font in the colour on the background beside it. The frame is
    // drawn over: draw the window again before reading it further.
    bool ReadsAs(int left, int top, int width, const char* text, COLORREF colour)
    {
        const auto area = [&]
        {
            std::vector<uint32_t> pixels;
            for (int y = top; y < top + 14; ++y)
                for (int x = left; x < left + width; ++x) pixels.push_back(scene.Pixel(x, y));
            return pixels;
        };
        const std::vector<uint32_t> shown = area();
        CTextureFont font(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
        font.InitDeviceObjects(scene.device);
        font.RestoreDeviceObjects();
        scene.Draw([&] { font.DrawText(static_cast<float>(left), static_cast<float>(top), colour, text); },
                   scene.Pixel(left - 3, top + 2));
        const std::vector<uint32_t> alone = area();
        font.DeleteDeviceObjects();
        for (size_t i = 0; i < shown.size(); ++i)
            if (!orv::test::RgbNear(shown[i], alone[i], 4)) return false;
        return true;
    }

    CFakeChatHost host;
};

TEST_F(SocialWindowsGl, ChatWindowShowsItsTabsFrameAndTheLinesOfEachChannel)
{
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    chat.AddChatLine(3, "WAR WAR WAR", 0x2222EA, nullptr, nullptr);
    chat.AddChatLine(5, "MAP MAP MAP", 0x6DFF33, nullptr, nullptr);
    chat.AddChatLine(6, "GUILD GUILD", 0xFF00FF, nullptr, nullptr);
    Draw(chat);

    // The tabs are image buttons: the selected tab (1, its band light grey) keeps its pressed
    // picture, the others their normal one with a darker band (tab 3's a darker red), and the
    // arena and chat-room tabs, disabled until their servers open them, their grey one.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(3 + 17, 768 - 37 + 1), 0xFFC0C0C0, 4)) << "tab 1";
    const uint32_t tab3 = scene.Pixel(3 + 2 * 37 + 17, 768 - 37 + 1);
    EXPECT_GT((tab3 >> 16) & 0xFF, 0x70u) << std::hex << tab3;
    EXPECT_LT((tab3 >> 16) & 0xFF, 0xB0u) << std::hex << tab3;
    EXPECT_LT((tab3 >> 8) & 0xFF, 0x40u) << std::hex << tab3;
    for (int disabled : {7, 8})
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(3 + disabled * 37 + 17, 768 - 37 + 1), 0xFF585858, 4)) << disabled;
    // The pointer over a tab lights its band; a click on a disabled tab chooses nothing.
    const uint32_t tab2 = scene.Pixel(3 + 37 + 17, 768 - 37 + 1);
    chat.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(3 + 37 + 10, 768 - 37 + 8));
    Draw(chat);
    EXPECT_GT(scene.Pixel(3 + 37 + 17, 768 - 37 + 1) & 0xFF, (tab2 & 0xFF) + 0x20) << "hovered tab 2";
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP}) chat.WndProc(msg, 0, MAKELPARAM(3 + 8 * 37 + 10, 768 - 37 + 8));
    EXPECT_EQ(chat.GetSelectedTab(), 1);
    chat.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(600, 300));
    Draw(chat);
    // The bar below the tabs, the history frame's top-left corner above them.
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(200, 768 - 10), kBlack, 8)) << "bar";
    const int top = 768 - 120 - 44;
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(9, top + 9), kBlack, 8)) << "frame corner";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(600, top + 60), kBlack, 2)) << "right of the history";
    // Newest line at the bottom row: guild, then map, then war.
    const int bottom = top + 120;
    EXPECT_TRUE(HasColorref(5, bottom - 15, 200, bottom, 0xFF00FF)) << "guild line";
    EXPECT_TRUE(HasColorref(5, bottom - 30, 200, bottom - 15, 0x6DFF33)) << "map line";
    EXPECT_TRUE(HasColorref(5, bottom - 45, 200, bottom - 30, 0x2222EA)) << "war line";
    EXPECT_FALSE(HasColorref(5, bottom - 15, 200, bottom, 0x2222EA)) << "war line on the newest row";

    // The map tab shows only the map line, on the bottom row.
    chat.SelectTab(5);
    Draw(chat);
    EXPECT_TRUE(HasColorref(5, bottom - 15, 200, bottom, 0x6DFF33)) << "map tab";
    EXPECT_FALSE(HasColorref(5, bottom - 45, 200, bottom, 0xFF00FF)) << "guild line in the map tab";

    // A nation-wide banner stands above the history's top edge, also while the history is hidden.
    chat.AddChatLine(12, "NATION NOTICE", 0xFFFF00, nullptr, nullptr);
    chat.WndProc(WM_KEYDOWN, 'T', 0x00140001);
    ASSERT_FALSE(chat.IsHistoryShown());
    Draw(chat);
    EXPECT_TRUE(HasColorref(5, top - 15, 200, top, 0xFFFF00)) << "banner";
    EXPECT_FALSE(HasColorref(5, top, 200, bottom, 0xFFFF00)) << "banner among the last rows";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}

// A history widened to two thirds of the screen wraps a long line to its new width, and each row
// shows its whole length up to the frame's right side.
TEST_F(SocialWindowsGl, AWidenedHistoryShowsALongLineToItsEnd)
{
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    const int top = 768 - 120 - 44, bottom = top + 120;
    // The grip at the history's top right, dragged far right: the width stops at 1024 * 2 / 3.
    chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(353 + 5, top + 5));
    chat.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(353 + 5 + 600, top + 5));
    chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(353 + 5 + 600, top + 5));
    ASSERT_EQ(chat.GetWidth(), 682);
    std::string line;
    for (int word = 0; word < 40; ++word) line += "WIDE" + std::to_string(word) + " ";
    chat.AddChatLine(5, line.c_str(), 0x6DFF33, nullptr, nullptr);
    Draw(chat);
    // The line fills two rows; the first row's glyphs reach past the 512 pixels of a narrower
    // texture, up to the wrap width of 682 - 11.
    const int firstRow = bottom - 30;
    EXPECT_TRUE(HasColorref(5, firstRow, 200, firstRow + 15, 0x6DFF33)) << "the row's start";
    EXPECT_TRUE(HasColorref(560, firstRow, 671, firstRow + 15, 0x6DFF33)) << "the row's end";
    EXPECT_TRUE(HasColorref(5, firstRow + 15, 200, bottom, 0x6DFF33)) << "the wrapped rest";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, GuildAndFormationTabsOfferTheirQuickButtonToAPilotWithout)
{
    struct CASE
    {
        int tab;
        uint32_t guild;
        int role;
        bool suspended;
        uint32_t shown; // the picture's fill; black when none stands there
        std::vector<int> pages;
    };
    const CASE cases[] = {
        {6, 0, 0, true, 0xFFB05020, {2}}, // no guild: the guild page
        {7, 0, 0, true, 0xFF2050B0, {0}}, // no formation: the formation page
        {7, 0, 0, false, 0xFF2050B0, {}}, // steering not suspended: shown but it opens nothing
        {6, 77, 0, true, kBlack, {}},     // in a guild: neither picture nor page
        {7, 0, 2, true, kBlack, {}},
        {5, 0, 0, true, kBlack, {}},
    };
    const int top = 768 - 120 - 44, quickY = top + 120 - 30;
    for (const CASE& c : cases)
    {
        CFakeChatHost caseHost;
        caseHost.own.GuildUniqueNumber = c.guild;
        caseHost.formationRole = c.role;
        caseHost.steeringSuspended = c.suspended;
        CChatWindow chat(&caseHost);
        chat.SetGameData(&archive);
        chat.InitDeviceObjects();
        chat.RestoreDeviceObjects();
        chat.SelectTab(c.tab);
        // The guide's blank lines leave the button's place clear.
        Draw(chat);
        const uint32_t pixel = scene.Pixel(5 + 45, quickY + 11);
        if (c.shown == kBlack)
            EXPECT_FALSE(orv::test::RgbNear(pixel, 0xFFB05020, 6) || orv::test::RgbNear(pixel, 0xFF2050B0, 6))
                << "tab " << c.tab << std::hex << " " << pixel;
        else
            EXPECT_TRUE(orv::test::RgbNear(pixel, c.shown, 6)) << "tab " << c.tab << std::hex << " " << pixel;
        chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(5 + 45, quickY + 11));
        chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(5 + 45, quickY + 11));
        EXPECT_EQ(caseHost.communityPages, c.pages) << "tab " << c.tab;
        chat.InvalidateDeviceObjects();
        chat.DeleteDeviceObjects();
    }
}

TEST_F(SocialWindowsGl, ChatMenuShowsItsRowsAndChecksTheMacroPanelItsSlotsAndTheShopButtonItsPicture)
{
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    // Open the menu and switch the formation filter (row 7) off.
    chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 768 - 10));
    chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(10, 768 - 10));
    chat.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(60, 768 - 237 + 18 * 7 + 9));
    chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(60, 768 - 237 + 18 * 7 + 9));
    scene.Draw(
        [&]
        {
            chat.Render();
            chat.RenderMenuList();
        },
        kBlack);
    const int top = 768 - 237;
    // Row 0 the voice row (green), the filter rows below it, a check on every row but the switched one.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(100, top + 9), 0xFF3C6A58, 6)) << "voice row";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(100, top + 18 * 3 + 9), 0xFF304050, 6)) << "war row";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(13 + 10 + 5, top + 18 * 3 + 9), 0xFF40E040, 6)) << "war checked";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(13 + 10 + 5, top + 18 * 7 + 9), 0xFF40E040, 40)) << "formation unchecked";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(13 + 10 + 5, top + 18 * 1 + 9), 0xFF40E040, 6)) << "loudspeaker checked";
    // The shop button at the lower right, in its away look.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(1024 - 68 + 30, 768 - 61 + 9), 0xFFC06020, 6)) << "shop button";

    // The trade tab's context button opens the macro panel; a slot filled and a row being edited.
    chat.SelectTab(4);
    chat.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(315, 768 - 10));
    const POINT at = chat.GetMacroPanelPosition();
    chat.MacroPanelWndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y + 75));
    for (char c : std::string("SELL BOLTS")) chat.MacroPanelWndProc(WM_CHAR, static_cast<unsigned char>(c), 0);
    chat.MacroPanelWndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 230, at.y + 73));
    chat.MacroPanelWndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y + 75 + 29));
    scene.Draw(
        [&]
        {
            chat.RenderMacroPanel();
        },
        kBlack);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(at.x + 150, at.y + 10), 0xFF405870, 6)) << "panel title";
    EXPECT_TRUE(HasColorref(at.x + 25, at.y + 70, at.x + 219, at.y + 90, 0xDEDEDE)) << "slot text";
    EXPECT_TRUE(HasColorref(at.x + 25, at.y + 99, at.x + 60, at.y + 119, 0xDEDEDE)) << "edit caret";
    EXPECT_FALSE(HasColorref(at.x + 25, at.y + 128, at.x + 219, at.y + 148, 0xDEDEDE)) << "empty slot";
    // The filled slot's toggle lit, the others dimmed.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(at.x + 244, at.y + 78), 0xFFE0C040, 6)) << "toggle on";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(at.x + 244, at.y + 78 + 29), 0xFFE0C040, 40)) << "toggle off";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, FormationPageShowsTheMembersAndTheFieldTheirFrames)
{
    // The settings' lists take their pictures from the game main's archive.
    CFakeWindows windows;
    windows.hud.interfaceArchive = &archive;
    host.formationRole = 1;
    host.formationNumber = 42;
    CHAT_FORMATION_MEMBER near, away;
    near.CharacterNumber = 501;
    near.State = 2;
    near.Name = "Wing";
    near.MaxHp = 100.0f;
    near.Hp = 250.0f; // above its maximum: a full bar, not a longer one
    near.MaxDp = 100.0f;
    near.Dp = 50.0f;
    away.CharacterNumber = 502;
    away.State = 4;
    away.Name = "Tail";
    away.Online = false;
    host.members = {near, away};
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    const int x = community.GetPosition().x, y = community.GetPosition().y;
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 300, y + 254 + 16 * 2 + 4)); // select the away member
    Draw(community);
    // The own-formation half of the sub-page tabs is lit.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 21 + 60, y + 48 + 20), 0xFF6080A0, 4)) << "own tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 21 + 180, y + 48 + 20), 0xFF34485C, 4)) << "list tab";
    // Own row with the master mark, the near member in the light grey, the selected away one on its highlight.
    EXPECT_TRUE(HasColorref(x + 258, y + 254, x + 380, y + 270, 0xDEDEDE)) << "own row";
    EXPECT_TRUE(HasColorref(x + 258, y + 270, x + 380, y + 286, 0xDEDEDE)) << "near member";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 255 + 200, y + 254 + 32 + 8), 0xFF4060A0, 4)) << "highlight";
    EXPECT_TRUE(HasColorref(x + 258, y + 286, x + 380, y + 302, 0x808080)) << "selected away member";
    EXPECT_TRUE(HasColorref(x + 448, y + 286, x + 480, y + 302, 0xDEDEDE)) << "OFF";
    EXPECT_FALSE(HasColorref(x + 258, y + 302, x + 480, y + 318, 0xDEDEDE)) << "no fourth row";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 385 + 7, y + 254 + 7), 0xFFE0E040, 6)) << "no own voice mark";
    // The second radio pair shows its first radio checked, as the creation window does.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 46 + 6, y + 297 + 6), 0xFF40C0E0, 8)) << "second pair, first";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 46 + 6, y + 315 + 6), 0xFF40C0E0, 8)) << "second pair, second";
    // In the formation's voice call the own row shows its mark: the talking one with the talk right,
    // the plain one without it; outside the game main's formation call none.
    struct VOICE_CASE
    {
        int callKind;
        bool talkRight;
        uint32_t expected; // 0: the row's own background
    };
    host.ownVoiceState = 203;
    for (const VOICE_CASE& c : {VOICE_CASE{2, true, 0xFFE0E040}, VOICE_CASE{2, false, 0xFF40C040}, VOICE_CASE{1, true, 0}})
    {
        host.voiceCallKind = c.callKind;
        host.ownTalkRight = c.talkRight;
        Draw(community);
        const uint32_t mark = scene.Pixel(x + 385 + 7, y + 254 + 7);
        if (c.expected)
            EXPECT_TRUE(orv::test::RgbNear(mark, c.expected, 6)) << "call kind " << c.callKind << ", talk right " << c.talkRight;
        else
            EXPECT_FALSE(orv::test::RgbNear(mark, 0xFFE0E040, 6) || orv::test::RgbNear(mark, 0xFF40C040, 6));
    }
    // The settings' lists are drop-down lists: a closed one shows its head picture, the one under
    // the pointer its hover picture, and a dropped one its entries on their background.
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 258 + 5, y + 107 + 5));
    community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x + 258 + 5, y + 107 + 5));
    SetCursorPos(x + 138 + 5, y + 242 + 5);
    community.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x + 138 + 5, y + 242 + 5));
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 138 + 3, y + 224 + 8), 0xFF405870, 4)) << "experience list";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 138 + 3, y + 242 + 8), 0xFF537291, 4)) << "item list hovered";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 258 + 3, y + 124 + 13 * 2 + 6), 0xFF34485C, 4)) << "shape entries";

    // The frames at the left of the field: one per member, bars only for the near one.
    scene.Draw(
        [&]
        {
            community.m_FormationWindow.RenderMemberFrames();
        },
        kBlack);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(60, 254 + 2), 0xFF203040, 4)) << "first frame";
    EXPECT_TRUE(HasColorref(5, 254, 100, 268, 0xDEDEDE)) << "near member's name";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(6 + 98, 254 + 18), 0xFFE03030, 4)) << "HP bar full";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(6 + 102, 254 + 18), 0xFFE03030, 40)) << "HP bar past its end";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(6 + 45, 254 + 24), 0xFF3060E0, 4)) << "DP bar half";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(6 + 55, 254 + 24), 0xFF3060E0, 40)) << "DP bar past half";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(60, 254 + 34 + 2), 0xFF203040, 4)) << "second frame";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(6 + 20, 254 + 34 + 18), 0xFFE03030, 40)) << "no bar for the away member";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, FormationListShowsTheOpenFormationsColumns)
{
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    orv::ByteWriter body;
    body.write(uint32_t{2}).write(uint32_t{2});
    for (uint32_t i = 0; i < 2; ++i)
    {
        std::vector<uint8_t> record(CFormationWindow::LIST_RECORD_SIZE);
        const uint64_t number = 10 + i;
        std::memcpy(&record[0], &number, sizeof(number));
        std::memcpy(&record[8], "HUNTERS", 7);
        const uint32_t password = i;
        std::memcpy(&record[44], &password, 4);
        std::memcpy(&record[64], "LEAD", 4);
        record[84] = 3;
        body.writeBytes(record.data(), record.size());
    }
    community.m_FormationWindow.AddPartyInfo(body.bytes());
    const int x = community.GetPosition().x, y = community.GetPosition().y;
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 100, y + 102 + 21 + 5));
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 21 + 180, y + 48 + 20), 0xFF6080A0, 4)) << "list tab";
    // The lock marks stand out of the page's background (another family's art draws them).
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 82 + 7, y + 102 + 7), 0xFF283848, 8)) << "open lock";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 82 + 7, y + 123 + 7), 0xFF4060A0, 8)) << "password lock";
    for (int column : {52, 117, 262, 347, 452})
        EXPECT_TRUE(HasColorref(x + column, y + 102, x + column + 40, y + 120, 0xDEDEDE)) << column;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 300, y + 100 + 21 + 19), 0xFF4060A0, 4)) << "highlight of row 2";
    EXPECT_FALSE(HasColorref(x + 52, y + 144, x + 300, y + 162, 0xDEDEDE)) << "no third row";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, FormationCreateWindowShowsItsControlsBesideTheCommunityWindow)
{
    host.own.Level = 30;
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    const int x = community.GetPosition().x, y = community.GetPosition().y;
    const auto click = [&](int px, int py)
    {
        community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(px, py));
        community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    };
    click(x + 283 + 5, y + 361 + 5);
    const int cx = x + 230, cy = 768 / 2 - 226;
    ASSERT_EQ(community.m_FormationCreateWindow.GetX(), cx);
    click(cx + 39 + 60 + 3, cy + 77 + 3);
    click(cx + 22 + 5, cy + 335 + 5);
    click(cx + 22 + 5, cy + 352 + 13 * 3 + 5);
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(cx + 260, cy + 100), 0xFF2C3C50, 4)) << "background";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(cx + 99 + 6, cy + 77 + 6), 0xFF40C0E0, 8)) << "password radio checked";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(cx + 39 + 6, cy + 77 + 6), 0xFF40C0E0, 8)) << "open radio not";
    // The edit boxes write white; the level boxes end their digits at their right edge.
    EXPECT_TRUE(HasColorref(cx + 97, cy + 37, cx + 247, cy + 53, 0xFFFFFF)) << "title";
    for (int column : {124, 184})
    {
        EXPECT_TRUE(HasColorref(cx + column + 20, cy + 135, cx + column + 40, cy + 151, 0xFFFFFF)) << "level " << column;
        EXPECT_FALSE(HasColorref(cx + column, cy + 135, cx + column + 10, cy + 151, 0xFFFFFF)) << "level " << column;
    }
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(cx + 171 + 40, cy + 343 + 30), 0xFF485450, 4)) << "third shape";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(cx + 62 + 65 + 5, cy + 294 + 5), 0xFF607080, 4)) << "knob at full volume";
    for (int button : {82, 149})
        EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(cx + button + 20, cy + 426 + 8), 0xFF2C3C50, 8)) << button;
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, CommunityPagesShowFriendsRejectsAndGuildMembers)
{
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    const char online[20] = "Online", offline[20] = "Offline";
    community.m_FriendListWindow.AddFriend(online, 1);
    community.m_FriendListWindow.AddFriend(offline, 0);
    community.Show(1, CCommunityWindow::PAGE_FRIENDS);
    const int x = 1024 / 2 - 259, y = 768 / 2 - 202;
    Draw(community);
    // The page's background inside, its close button at the top right, nothing outside.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 10, y + 100), 0xFF283848, 4)) << "background";
    // The friend tab (the second) is the lit one of the tab row.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 20 + 59 + 4, y + 28), 0xFF6080A0, 4)) << "friend tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 20 + 4, y + 28), 0xFF34485C, 4)) << "formation tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x - 5, y + 10), kBlack, 2)) << "left of the window";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 516 - 8, y + 21 + 8), 0xFF283848, 4)) << "close button";
    // Names in 0xDEDEDE, "ON" in 0xDEDEDE and "OFF" in red at x + 388 of rows 0 and 1.
    EXPECT_TRUE(HasColorref(x + 258, y + 123, x + 380, y + 140, 0xDEDEDE)) << "first name";
    EXPECT_TRUE(HasColorref(x + 388, y + 123, x + 420, y + 140, 0xDEDEDE)) << "ON";
    EXPECT_TRUE(HasColorref(x + 388, y + 140, x + 420, y + 157, 0x0000DE)) << "OFF";

    // Rejects: the selected row's highlight and its date.
    CDateTime date{};
    date.Year = 2026;
    date.Month = 12;
    date.Day = 15;
    community.m_RejectListWindow.AddEntry("Pest", date);
    community.SelectTab(CCommunityWindow::PAGE_REJECTS);
    Draw(community);
    EXPECT_TRUE(HasColorref(x + 357, y + 198, x + 440, y + 215, 0xDEDEDE)) << "date";

    // The guild: its name and the members with their online states.
    GUILD_INFO_RECORD guild{};
    std::strcpy(guild.GuildName, "Hawks");
    guild.GuildUniqueNumber = 9;
    guild.MaxMemberCount = 40;
    community.m_GuildWindow.SetGuildInfo(&guild, 1);
    GUILD_MEMBER_RECORD member{};
    std::strcpy(member.CharacterName, "Leader");
    member.CharacterUniqueNumber = 77;
    member.GuildRank = 1;
    member.State = 1;
    member.VoiceCode = GUILD_VOICE_NONE;
    community.m_GuildWindow.AddMember(member, 77);
    community.SelectTab(CCommunityWindow::PAGE_GUILD);
    Draw(community);
    EXPECT_TRUE(HasColorref(x + 64, y + 54, x + 160, y + 70, 0xDEDEDE)) << "guild name";
    EXPECT_TRUE(HasColorref(x + 190, y + 114, x + 280, y + 132, 0xDEDEDE)) << "member name";
    EXPECT_TRUE(HasColorref(x + 458, y + 114, x + 490, y + 132, 0xDEDEDE)) << "ON";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, GuildPageShowsRanksTheNoticeAndTheMemberMenu)
{
    // The member menu's buttons take their pictures from the game main's archive.
    CFakeWindows windows;
    for (int item = 0; item < CGuildWindow::MENU_ITEMS; ++item)
        for (int state = 0; state < 4; ++state)
        {
            const std::string name = "p_inf" + std::to_string(item) + std::to_string(state);
            SetFaceAnswer("IHudWindows::FindImage(" + name + ")", archive.Find(name));
        }
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_GUILD);
    const int x = community.GetPosition().x, y = community.GetPosition().y;
    GUILD_INFO_RECORD guild{};
    std::strcpy(guild.GuildName, "Hawks");
    guild.GuildUniqueNumber = 9;
    guild.MaxMemberCount = 40;
    guild.TotalFame = 1234567;
    guild.FameRank[1] = 3;
    CGuildWindow& page = community.m_GuildWindow;
    page.SetGuildInfo(&guild, 1);
    const auto member = [](const char* name, uint32_t number, uint8_t rank, uint8_t online)
    {
        GUILD_MEMBER_RECORD record{};
        std::strcpy(record.CharacterName, name);
        record.CharacterUniqueNumber = number;
        record.GuildRank = rank;
        record.State = online;
        record.Level = 30;
        record.VoiceCode = GUILD_VOICE_NONE;
        return record;
    };
    page.AddMember(member("Leader", 77, 1, 1), 77);
    page.AddMember(member("Wing", 78, 0, 2), 77);
    page.SetNotice("NOTICE TEXT");
    // Both in the guild call; the voice program reported the wing man (in any letter case).
    page.SetMemberVoice(77, 204);
    page.SetMemberVoice(78, 204);
    page.SetMemberVoiceByName("wing", 1);
    community.SelectTab(CCommunityWindow::PAGE_GUILD);
    community.WndProc(WM_RBUTTONDOWN, 0, MAKELPARAM(x + 200, y + 114 + 18 + 5));
    Draw(community);
    // The member count of the list and the capacity, in the info panel's grey.
    EXPECT_TRUE(ReadsAs(x + 214, y + 59, 40, "2/40", 0xDEDEDE)) << "members and capacity";
    Draw(community);
    EXPECT_FALSE(ReadsAs(x + 214, y + 59, 40, "3/40", 0xDEDEDE)) << "the reading tells one count from another";
    Draw(community);
    // The notice on the left in the editor's white, OFF in red for an online value of 2.
    EXPECT_TRUE(HasColorref(x + 30, y + 225, x + 155, y + 240, 0xFFFFFF)) << "notice";
    EXPECT_TRUE(HasColorref(x + 458, y + 132, x + 490, y + 150, 0x0000DE)) << "OFF";
    // Each rank box shows its member's rank picture: the commander's and the member's in their own shades.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 383, y + 121), 0xFFFFD020, 6)) << "commander's rank picture";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 383, y + 139), 0xFF909090, 6)) << "member's rank picture";
    // The info panel: the commander's name, the fame lines with their labels and grouped numbers.
    EXPECT_TRUE(HasColorref(x + 102, y + 81, x + 160, y + 97, 0xDEDEDE)) << "commander";
    EXPECT_FALSE(HasColorref(x + 102, y + 98, x + 160, y + 114, 0xDEDEDE)) << "no vice commander";
    EXPECT_TRUE(HasColorref(x + 31, y + 157, x + 60, y + 173, 0xDEDEDE)) << "total label";
    EXPECT_TRUE(HasColorref(x + 77, y + 157, x + 125, y + 173, 0xDEDEDE)) << "total fame";
    EXPECT_TRUE(HasColorref(x + 130, y + 175, x + 150, y + 191, 0xDEDEDE)) << "monthly rank";
    // The commander's buttons: the guild war button at the top, the save button at the bottom left.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 331 + 4, y + 57 + 4), 0xFF783C3C, 6)) << "guild war";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 110 + 4, y + 361 + 4), 0xFF3C5A78, 6)) << "save notice";
    // The call icons: plain for the commander, bright for the member the voice program reported.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 411 + 7, y + 114 + 7), 0xFF40C040, 6)) << "in the call";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 411 + 7, y + 132 + 7), 0xFFE0E040, 6)) << "reported by the program";
    // The member list's thumb at the top of its track.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 489 + 6, y + 116 + 10), 0xFF3C5A78, 6)) << "member thumb";
    // The member menu at the right click, five items (their faces right of their words).
    for (int item = 0; item < 5; ++item)
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 200 + 76, y + 114 + 18 + 5 + 18 * item + 9), 0xFF4A6A8A, 6))
            << "menu item " << item;

    // A notice longer than eight lines: its thumb dragged to the end of the track shows the last lines.
    std::string notice;
    for (int i = 0; i < 30; ++i) notice += "LINE" + std::to_string(i) + " ";
    page.SetNotice(notice);
    const int steps = page.NoticeSteps();
    ASSERT_GT(steps, 0);
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 171, y + 230));
    community.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x + 171, y + 230 + 88));
    community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x + 171, y + 230 + 88));
    EXPECT_EQ(page.GetNoticeScroll(), steps);
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 168 + 6, y + 225 + 88 + 10), 0xFF3C5A78, 6)) << "notice thumb";

    // The member's rank box, opened from the menu, lists the ranks the commander may give by name,
    // the commander's own left out.
    community.WndProc(WM_RBUTTONDOWN, 0, MAKELPARAM(x + 200, y + 114 + 18 + 5));
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 240, y + 114 + 18 + 5 + 36 + 9));
    community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x + 240, y + 114 + 18 + 5 + 36 + 9));
    ASSERT_EQ(page.GetOpenRankRow(), 1);
    Draw(community);
    const int listTop = y + 117 + 18 + 15;
    EXPECT_TRUE(HasColorref(x + 376 + 20, listTop, x + 476, listTop + 15, 0xDEDEDE)) << "rank 0's name";
    EXPECT_TRUE(HasColorref(x + 376 + 20, listTop + 15 * 11, x + 476, listTop + 15 * 12, 0xDEDEDE)) << "rank 12's name";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, MailPageShowsTheLettersNewestFirstAndTheOpenedLetter)
{
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_MAIL);
    const auto letter = [](uint32_t key, const char* sender, int day, uint32_t read)
    {
        MAIL_LETTER title;
        title.KeyFirst = key;
        title.Sender = sender;
        title.Title = "Hello";
        title.Date.Set(2026, 3, day, 9, 0, 0);
        title.ReadFlag = read;
        return title;
    };
    CMailWindow& mail = community.m_MailWindow;
    mail.AddLetter(letter(1, "Older", 1, 1));
    mail.AddLetter(letter(2, "Newer", 9, 0));
    const int x = 1024 / 2 - 259, y = 768 / 2 - 202;
    Draw(community);
    // The letters tab's picture, the list's frame, the two buttons.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 32 + 100, y + 52 + 12), 0xFF4A6A8A, 4)) << "letters tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 47 + 200, y + 83 + 270), 0xFF1E2C3A, 4)) << "list frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 308 + 30, y + 97 + 11), 0xFF3C5A78, 4)) << "read button";
    // Row 0 holds the newer, unread letter (orange mark), row 1 the older, read one (grey mark).
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 69 + 8, y + 149 - 2 + 7), 0xFFF0A020, 4)) << "unread mark";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 69 + 8, y + 176 - 2 + 7), 0xFF808080, 4)) << "read mark";
    EXPECT_TRUE(HasColorref(x + 98, y + 149, x + 190, y + 166, 0xDEDEDE)) << "sender";
    EXPECT_TRUE(HasColorref(x + 203, y + 149, x + 330, y + 166, 0xDEDEDE)) << "title";
    EXPECT_TRUE(HasColorref(x + 353, y + 149, x + 450, y + 166, 0xDEDEDE)) << "date";
    EXPECT_FALSE(HasColorref(x + 98, y + 149 + 54, x + 450, y + 149 + 80, 0xDEDEDE)) << "a third row";

    // The selected letter opens in the reading view with its text.
    mail.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_READING, nullptr, 0, 2, 0);
    mail.ShowLetter(0, 2, 0, "See you in the city");
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 54 + 5, y + 73 + 5), 0xFF1E2C3A, 4)) << "reading frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 243 + 30, y + 88 + 11), 0xFF3C785A, 4)) << "reply button";
    EXPECT_TRUE(HasColorref(x + 187, y + 110, x + 300, y + 128, 0xFFFFFF)) << "sender box";
    EXPECT_TRUE(HasColorref(x + 90, y + 156, x + 300, y + 172, 0xFFFFFF)) << "letter text";
    EXPECT_FALSE(HasColorref(x + 90, y + 200, x + 440, y + 340, 0xFFFFFF)) << "a second text line";
    // The sample art labels the letter's boxes on their left.
    constexpr COLORREF kLabel = 0xD8C4B0;
    EXPECT_TRUE(HasColorref(x + 120, y + 110, x + 180, y + 126, kLabel)) << "sender's label";
    EXPECT_TRUE(HasColorref(x + 120, y + 130, x + 180, y + 146, kLabel)) << "title's label";

    // Reply: the writing tab's picture labels and frames its boxes, the body's eleven lines too.
    mail.SetTab(CMailWindow::TAB_WRITING, CMailWindow::VIEW_LIST, "Birch");
    Draw(community);
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(HasColorref(x + 100, y + 98 + 20 * row, x + 170, y + 114 + 20 * row, kLabel)) << "label " << row;
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 176 + 190, y + 98 + 20 * row + 7), row ? 0xFF141C24 : 0xFF283440, 4))
            << "field " << row;
    }
    EXPECT_TRUE(HasColorref(x + 176, y + 118, x + 240, y + 134, 0xFFFFFF)) << "the receiver in its field";
    EXPECT_TRUE(HasColorref(x + 50, y + 164, x + 86, y + 180, kLabel)) << "body's label";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 89 + 300, y + 164 + 160), 0xFF141C24, 4)) << "body's last line";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}
} // namespace

namespace
{
TEST_F(SocialWindowsGl, ChatRoomPageListsTheRoomsWithTheirLocksNamesAndMembers)
{
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.Show(1, CCommunityWindow::PAGE_CHAT_ROOM);
    orv::ByteWriter list;
    list.write(uint32_t{2}).write(uint32_t{2});
    for (const auto& [number, name, locked, master, members] :
         {std::tuple{11u, "Locked", 1, "Ace", 3}, std::tuple{12u, "Open", 0, "Bee", 1}})
        list.write(uint32_t{number}).writeFixedString(name, 36).write(int32_t{locked}).writeFixedString(master, 20)
            .write(uint8_t(members)).write(uint8_t{8}).pad(2);
    community.m_ChatRoomWindow.SetRoomList(list.bytes());
    const int x = 1024 / 2 - 259, y = 768 / 2 - 202;
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 30, y + 60), 0xFF1E2C3A, 4)) << "the list's background";
    // The marks stand on their text rows: their lowest inner pixel row is the row's twelfth.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 86 + 7, y + 106 + 12), 0xFFC04040, 4)) << "locked mark";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 86 + 7, y + 127 + 12), 0xFF40A040, 4)) << "open mark";
    // Number, name, master and members in white on each row; the third row is empty.
    for (int row : {0, 1})
        for (const auto& [left, right] : {std::pair{40, 66}, {170, 250}, {320, 380}, {440, 480}})
            EXPECT_TRUE(HasColorref(x + left, y + 106 + 21 * row, x + right, y + 121 + 21 * row, 0xFFFFFF))
                << "row " << row << " at " << left;
    EXPECT_FALSE(HasColorref(x + 170, y + 148, x + 250, y + 163, 0xFFFFFF)) << "third row";

    // The own room of twenty places and the information popup: their thumbs stand at their tracks' tops.
    orv::ByteWriter room;
    room.write(uint32_t{11}).write(int32_t{2}).write(uint32_t{77}).writeFixedString("Locked", 34).pad(2);
    room.write(int32_t{0}).pad(8).write(int32_t{20});
    room.write(uint32_t{77}).writeFixedString("Pilot", 20).write(uint32_t{78}).writeFixedString("Wing", 20);
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 216 + 5, y + 363 + 5));
    community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x + 216 + 5, y + 363 + 5));
    ASSERT_TRUE(community.m_ChatRoomWindow.IsInfoPopupShown());
    community.m_ChatRoomWindow.SetOtherMemberInfo(room.bytes());
    community.m_ChatRoomWindow.SetMemberInfo(room.bytes());
    Draw(community);
    const int infoX = (1024 - 225) / 2, infoY = (768 - 282) / 2;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(infoX + 211 + 6, infoY + 103 + 10), 0xFF3C5A78, 6)) << "popup thumb";
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(infoX + 80 + 5, infoY + 257 + 5));
    community.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(infoX + 80 + 5, infoY + 257 + 5));
    ASSERT_FALSE(community.m_ChatRoomWindow.IsInfoPopupShown());
    Draw(community);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 247 + 6, y + 145 + 10), 0xFF3C5A78, 6)) << "member thumb";
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(SocialWindowsGl, UserInfoPanelShowsItsLinesGuildFrameAndMarkWhereItPlacesThem)
{
    CInfoCacheFixture info;
    CGuildMarkImages marks(info.Load(COmiWriter()));
    const std::vector<uint8_t> mark = orv::test::SolidPng(24, 12, 0x40E040FF);
    info.cache->PutGuildMark(5, 1, mark.data(), static_cast<uint32_t>(mark.size()));
    CUserInfoWindow panel;
    panel.SetGameData(&archive);
    panel.InitDeviceObjects();
    panel.RestoreDeviceObjects();
    char* lines[5] = {panel.m_szLine1, panel.m_szLine2, panel.m_szLine3, panel.m_szLine4, panel.m_szLine5};
    for (int i = 0; i < 5; ++i) std::snprintf(lines[i], 16, "WWWW%d", i + 1);
    // Line 2 narrow for its five bytes, so that the suffix stands clear of it.
    std::snprintf(panel.m_szLine2, sizeof(panel.m_szLine2), "iiiii");
    std::snprintf(panel.m_szSuffix, sizeof(panel.m_szSuffix), "WW");
    panel.m_bSuffix = 1;
    const int x = panel.GetX(), y = panel.GetY();
    for (int guild : {0, 5})
    {
        panel.m_nGuildNumber = guild;
        Draw(panel);
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x, y + 60), 0xFF6080A0, 4)) << "background's left edge";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x - 1, y + 60), kBlack, 4)) << "left of it";
        // Each line on its own 20-pixel row from (x + 165, y + 26), the suffix six pixels a byte
        // behind line 2 from x + 171.
        for (int i = 0; i < 5; ++i)
        {
            const int top = y + 26 + 20 * i;
            EXPECT_TRUE(HasColorref(x + 165, top, x + 215, top + 16, 0xDEDEDE)) << "line " << i + 1;
            EXPECT_FALSE(HasColorref(x + 150, top - 4, x + 165, top + 16, 0xDEDEDE)) << "left of line " << i + 1;
        }
        EXPECT_TRUE(HasColorref(x + 171 + 6 * 5, y + 46, x + 171 + 6 * 5 + 20, y + 62, 0xDEDEDE)) << "suffix";
        EXPECT_FALSE(HasColorref(x + 185, y + 46, x + 171 + 6 * 5, y + 62, 0xDEDEDE)) << "before the suffix";
        // The frame's edge one pixel up and left of the mark, the mark inside it; neither without a guild.
        EXPECT_EQ(orv::test::RgbNear(scene.Pixel(x + 77, y + 110), 0xFFA0A0A0, 4), guild != 0) << "frame " << guild;
        EXPECT_EQ(orv::test::RgbNear(scene.Pixel(x + 78 + 12, y + 105 + 6), 0xFF40E040, 4), guild != 0) << "mark " << guild;
        EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x + 76, y + 110), 0xFFA0A0A0, 4)) << "left of the frame";
    }
    panel.InvalidateDeviceObjects();
    panel.DeleteDeviceObjects();
}
} // namespace
