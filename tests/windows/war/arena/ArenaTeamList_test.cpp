// The arena building's team list and its creation window: what they ask the arena server, the
// teams they keep and the refusals a pilot sees.
#include "windows/war/arena/ArenaCreateWindow.h"
#include "windows/war/arena/ArenaTeamListWindow.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "support/FakeWindows.h"
#include "ui/DropDownList.h"
#include "ui/ScrollBars.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

using war_test::WarAt;
using war_test::SENT;

namespace
{
// Builds one page of the team list: a 12-byte header with the server's total, the count in this
// page and the kind, then 40 bytes per team. The total may exceed the count, which is how the
// window knows that more pages exist.
std::vector<uint8_t> TeamBody(int32_t total, std::initializer_list<int32_t> numbers, uint8_t kind = 1,
                              uint8_t state = 1, int32_t locked = 0)
{
    orv::ByteWriter body;
    body.write(total).write(static_cast<int32_t>(numbers.size())).write(kind).pad(3);
    for (int32_t number : numbers)
        body.write(locked).write(int32_t{0}).write(uint8_t{4}).write(uint8_t{2}).write(uint8_t{1}).write(state)
            .write(uint8_t{10}).write(uint8_t{20}).pad(2).write(number).writeFixedString("队长\\服务器1", 20);
    return body.release();
}

// Builds the expected page request: a byte 1, the kind, the pilot's index 0x1234 and the number of
// the last team already loaded, or -1 for the first page.
std::vector<uint8_t> TeamRequest(uint8_t kind, int32_t start)
{
    orv::ByteWriter body;
    body.write(uint8_t{1}).write(kind).write(uint16_t{0x1234}).write(start);
    return body.release();
}

class ArenaTeamListTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        list.InitDeviceObjects();
        list.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        // Invalidate, then delete, mirrors the create and restore order of SetUp and comes before
        // the base fixture goes away.
        list.InvalidateDeviceObjects();
        list.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CFakeWindows windows;
    CArenaTeamListWindow list{nullptr, nullptr};
    // The panel is 720 wide and centred on a 1024 by 768 screen, so left is 152; the click points
    // below are offsets from these two values.
    const int left = (1024 - 720) / 2, h = 768;
};
} // namespace

TEST_F(ArenaTeamListTest, PagesInTeamsAsThePilotScrollsToTheLoadedEnd)
{
    list.RefreshTeams();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (SENT{T_FC_ARENA_REQUEST_TEAM, TeamRequest(1, -1)}));
    EXPECT_EQ(host.locked.lockedType, T_FC_ARENA_REQUEST_TEAM);
    // The lock waits for the request's own type as well as the OK type.
    EXPECT_EQ(host.locked.awaitedTypes, (std::vector<uint16_t>{T_FC_ARENA_REQUEST_TEAM, T_FC_ARENA_REQUEST_TEAM_OK}));
    EXPECT_EQ(host.locked.releaseMode, LOCK_RELEASE_FIRST);
    list.RefreshTeams();
    EXPECT_EQ(host.sent.size(), 1u) << "no second request while the lock is held";
    // The reply releases the lock; without it the wheel request below would be held back like the
    // second refresh.
    host.Reply();

    list.SetTeams(TeamBody(30, {101, 102, 103, 104, 105, 106, 107, 108}));
    ASSERT_EQ(list.GetTeams().size(), 8u);
    EXPECT_STREQ(list.GetTeams()[0].LeaderName, "队长") << "the server suffix is cut";
    EXPECT_EQ(list.GetTotal(), 30);

    // Any wheel step in the wheel area asks for the teams after the eighth.
    SetCursorPos(left + 100, h - 300);
    // The wheel step sits in the high word of wParam. The position in lParam is 0, so the area
    // test depends on the cursor set just before.
    EXPECT_EQ(list.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), UI_MESSAGE_CONSUMED);
    ASSERT_EQ(host.sent.size(), 2u);
    // The start value 108 is the number of the last team loaded, not a row index.
    EXPECT_EQ(host.sent[1], (SENT{T_FC_ARENA_REQUEST_TEAM, TeamRequest(1, 108)}));
    SetCursorPos(left + 600, h - 300);
    EXPECT_EQ(list.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), UI_MESSAGE_NOT_CONSUMED)
        << "outside the wheel area";
    host.Reply();

    // The next page is appended; the bar spans all thirty teams.
    list.SetTeams(TeamBody(30, {109, 110}));
    EXPECT_EQ(list.GetTeams().size(), 10u);
    for (int i = 0; i < 40; ++i) list.ScrollBar().OnWheel(-120);
    // The last position is 30 - 8 visible rows = 22, although ten teams are loaded so far.
    EXPECT_EQ(list.ScrollBar().GetPosition(), 22);

    // A hostile count is dropped whole.
    std::vector<uint8_t> lying = TeamBody(30, {111});
    // Byte 4 is the low byte of the page's count; it claims fifty teams while one follows.
    lying[4] = 50;
    list.SetTeams(lying);
    EXPECT_EQ(list.GetTeams().size(), 10u);
}

TEST_F(ArenaTeamListTest, RowsShowStateLeaderAndMembersAsThePlayerReadsThem)
{
    struct CASE
    {
        uint8_t kind, state;
        const char* leader;
        const char* stateText;
    };
    // State 0 shows no text, 1 and 2 share the waiting text, and 200 shows as in progress. Kind 3
    // replaces the leader's name, although the body still carries it.
    const CASE cases[] = {
        {1, 0, "队长", nullptr}, {1, 1, "队长", "正在等待"}, {1, 3, "队长", "正在组织"},
        {1, 200, "队长", "正在进行"}, {3, 2, "非公开", "正在等待"},
    };
    for (const CASE& c : cases)
    {
        // Pages are appended, so the row of the previous case must go first.
        list.ClearTeams();
        list.SetTeams(TeamBody(1, {7}, c.kind, c.state));
        list.Render();
        const std::vector<std::string>& shown = list.ShownTexts();
        auto has = [&](const std::string& text) { return std::find(shown.begin(), shown.end(), text) != shown.end(); };
        EXPECT_TRUE(has(c.leader)) << int(c.state);
        EXPECT_TRUE(has("10-20") && has("2/4") && has("7"));
        // Checks that the expected text is shown and the other two are not. The null test comes
        // first because a std::string must not be built from a null pointer.
        for (const char* state : {"正在等待", "正在组织", "正在进行"})
            EXPECT_EQ(has(state), c.stateText && std::string(c.stateText) == state) << int(c.state) << " " << state;
    }
}

TEST_F(ArenaTeamListTest, EnteringAskesForALockedTeamsPasswordAndSendsFourCharacters)
{
    list.SetTeams(TeamBody(2, {41, 42}, 1, 1, 1));
    EXPECT_EQ(list.OnEnterButton(), 0) << "no row selected";
    // The rows start at h - 368 and are 20 high, so an offset of 25 falls in row 1, which holds
    // team 42.
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(left + 100, h - 368 + 20 + 5));
    EXPECT_EQ(list.GetSelectedRow(), 1);
    // For a locked team the button opens the password box and reports 1; the single message
    // counted further down shows that nothing was sent yet.
    EXPECT_EQ(list.OnEnterButton(), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "请输入密码");
    EXPECT_EQ(host.boxes[0].type, 103);

    list.EnterTeam("12345");
    orv::ByteWriter enter;
    // Of the five characters typed, four are sent, followed by four zero bytes and the team
    // number.
    enter.write(uint8_t{1}).write(uint8_t{0}).write(uint16_t{0x1234}).writeBytes("1234", 4).pad(4).write(int32_t{42});
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (SENT{T_FC_ARENA_ENTER_TEAM, enter.release()}));

    // A click on the ninth line selects nothing.
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(left + 100, h - 368 + 160 + 5));
    // The ninth line starts at 8 * 20 = 160, below the eight visible rows, and the earlier
    // selection stays.
    EXPECT_EQ(list.GetSelectedRow(), 1);
}

TEST_F(ArenaTeamListTest, CommandsRefuseDuringAWarOrInAWaitingRoom)
{
    list.SetTeams(TeamBody(1, {5}));
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(left + 100, h - 368 + 5));
    // Bit 1 of the flags means that the pilot is in a waiting room.
    host.arenaFlags = 1 << 1;
    EXPECT_EQ(list.OnCreateButton(), 0);
    EXPECT_EQ(list.OnEnterButton(), 0);
    list.OnQuickEnterButton();
    // One line for each of the three commands, so each of them makes the check itself.
    EXPECT_EQ(host.lines, (std::vector<std::string>(3, "已进入阿雷纳等待房间。")));
    EXPECT_FALSE(list.CreateWindow().IsVisible());
    // Cleared so that the war alone causes the next refusal.
    host.arenaFlags = 0;
    host.warInProgress = 1;
    list.OnQuickEnterButton();
    EXPECT_EQ(host.lines.back(), "势力战正在进行,无法参与.");
    EXPECT_EQ(host.colours.back(), 0xFFF6u);
    EXPECT_TRUE(host.sent.empty());

    host.warInProgress = 0;
    EXPECT_EQ(list.OnCreateButton(), 1);
    EXPECT_TRUE(list.CreateWindow().IsVisible());
    EXPECT_EQ(list.CreateWindow().GetX(), (1024 - 230) / 2);
    // Opening the creation window also asks the server which modes and sizes it offers.
    EXPECT_EQ(host.sent.back(), (SENT{T_FC_ARENA_REQUEST_CREATE_TEAMINFO, {}}));
    list.OnQuickEnterButton();
    EXPECT_EQ(host.sent.back(), (SENT{T_FC_ARENA_QUICK_ENTER_TEAM, {}}));
}

TEST_F(ArenaTeamListTest, TheOtherSidesTeamsAreAskedWithKindThree)
{
    list.SideList().SetSelected(1);
    list.ApplyFilter();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (SENT{T_FC_ARENA_REQUEST_TEAM, TeamRequest(3, -1)}));
    // Frees the request lock; the second filter could not send its request otherwise.
    host.Reply();
    list.SideList().SetSelected(0);
    list.FilterList().SetSelected(1);
    list.ApplyFilter();
    // With the own side chosen again, the second filter entry asks with kind 2, where the plain
    // refresh uses kind 1.
    EXPECT_EQ(host.sent.back(), (SENT{T_FC_ARENA_REQUEST_TEAM, TeamRequest(2, -1)}));
}

namespace
{
// Builds the offer as a count byte followed by pairs of mode and size.
std::vector<uint8_t> Choices(std::initializer_list<std::pair<uint8_t, uint8_t>> entries)
{
    std::vector<uint8_t> body{static_cast<uint8_t>(entries.size())};
    for (auto [mode, size] : entries)
    {
        body.push_back(mode);
        body.push_back(size);
    }
    return body;
}
} // namespace

TEST(ArenaCreateChoices, ModesCountChangesAndSizesFollowTheSelectedMode)
{
    struct CASE
    {
        std::vector<uint8_t> body;
        int modes;
        std::vector<uint8_t> sizes;
        int selected;
    };
    // The mode count rises at each change between neighbours: 1,1,2,2 gives 2, while 1,2,1 gives
    // 3. Sizes are gathered for the selected mode 1 across the whole list, so the split entries
    // still give 2 and 4, and the first is selected.
    const CASE cases[] = {
        {Choices({{1, 2}, {1, 4}, {2, 2}, {2, 4}}), 2, {2, 4}, 2},
        {Choices({{1, 2}, {2, 2}, {1, 4}}), 3, {2, 4}, 2},
        {Choices({}), 0, {}, 0},
    };
    for (const CASE& c : cases)
    {
        CArenaCreateWindow window(nullptr);
        window.Open();
        window.SetCreateInfo(c.body);
        EXPECT_EQ(window.GetModeCount(), c.modes);
        EXPECT_EQ(window.GetSizeList(), c.sizes);
        EXPECT_EQ(window.GetSelectedSize(), c.selected);
    }
}

TEST_F(ArenaTeamListTest, CreatingSendsModeSizeAndPasswordAndClosesEvenWhenRefused)
{
    CArenaCreateWindow& create = list.CreateWindow();
    list.OnCreateButton();
    host.sent.clear();
    // Each value holds the mode in its low byte and the size in its high byte: mode 1 with sizes 2
    // and 4, mode 2 with size 4.
    list.SetCreateChoices({0x0201, 0x0401, 0x0402});
    const int x = create.GetX(), y = create.GetY();
    // Open the size list and choose its second row, 4.
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 110, y + 60));
    // The opened list starts at y + 69 with rows 15 high, so an offset of 18 is the second row and
    // 33, used below, lies past the last.
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 110, y + 69 + 15 + 3));
    EXPECT_EQ(create.GetSelectedSize(), 4);
    // A press just below the last size selects nothing.
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 110, y + 60));
    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 110, y + 69 + 30 + 3));
    EXPECT_EQ(create.GetSelectedSize(), 4);

    // The password field takes six digits from the main row and the keypad, keeping five.
    list.WndProc(WM_LBUTTONUP, 0, WarAt(x + 120, y + 115));
    list.WndProc(WM_KEYDOWN, 0, 0xE0001); // Backspace on an empty field
    // The scan code sits in bits 16 to 23 of lParam: 02, 03, 05, 06 and 07 are the main-row digits
    // 1, 2, 4, 5 and 6, and 4F is the keypad's 1. The sixth digit, 6, is dropped.
    for (LPARAM key : {0x00020001, 0x00030001, 0x004F0001, 0x00050001, 0x00060001, 0x00070001})
        list.WndProc(WM_KEYDOWN, 0, key);
    EXPECT_STREQ(create.GetPassword(), "12145");

    list.WndProc(WM_LBUTTONDOWN, 0, WarAt(x + 150, y + 175));
    list.WndProc(WM_LBUTTONUP, 0, WarAt(x + 150, y + 175));
    orv::ByteWriter team;
    // The five password characters are padded to eight bytes, which makes a 16-byte body.
    team.write(uint32_t{1}).write(uint8_t{1}).write(uint8_t{4}).write(uint16_t{0x1234}).writeBytes("12145", 5).pad(3);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (SENT{T_FC_ARENA_CREATE_TEAM, team.release()}));
    EXPECT_FALSE(create.IsVisible());

    host.warInProgress = 1;
    list.OnCreateButton();
    EXPECT_TRUE(create.IsVisible() == 0) << "the war refuses the button itself";
    host.warInProgress = 0;
    // Opened before the war starts, so the refusal below comes from the creation window's own
    // button and not from the list's.
    list.OnCreateButton();
    host.warInProgress = 1;
    // Opening the window sent its request for the choices; it is removed so that an empty log
    // proves that no team was created.
    host.sent.clear();
    list.WndProc(WM_LBUTTONUP, 0, WarAt(x + 150, y + 175));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.lines.back(), "势力战正在进行,无法参与.");
    EXPECT_FALSE(create.IsVisible()) << "the window closes after the create button in every case";
}
