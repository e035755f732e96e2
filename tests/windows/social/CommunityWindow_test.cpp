// The community window's tabs and frame, and its friend, reject and guild pages: their lists,
// their requests and their questions, driven through window messages against a recording host.
#include "FakeChatHost.h"

#include "data/GameData.h"
#include "net/MessageTypes.h"
#include "platform/ContentPath.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/ScratchDir.h"
#include "support/WindowScreenApp.h"
#include "support/WindowPicture.h"
#include "ui/UiFixture.h"
#include "windows/social/CommunityWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
// Packs a point as mouse messages carry it, x in the low 16 bits and y above: (300, 60) becomes
// 0x3C012C. The mask stops a negative x from setting the bits that belong to y.
LPARAM CommunityPoint(int x, int y)
{
    return static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
}

// Fields without a parameter stay zero, apart from the voice code. The name is copied without a
// length check, so it must fit the record's field together with its closing zero.
GUILD_MEMBER_RECORD Member(const char* name, uint32_t number, uint8_t rank, int level = 10, uint16_t unitKind = 0x1,
                           uint8_t online = 1)
{
    GUILD_MEMBER_RECORD member{};
    std::strcpy(member.CharacterName, name);
    member.CharacterUniqueNumber = number;
    member.GuildRank = rank;
    member.Level = level;
    member.UnitKind = unitKind;
    member.State = online;
    member.VoiceCode = GUILD_VOICE_NONE;
    return member;
}

class CommunityWindowTest : public orv::test::UiTest
{
protected:
    // The archives must be on disk before the game data is pointed at them, and the window needs
    // that data before it creates its device objects. A failed copy ends the set-up, and
    // GoogleTest then skips the test body.
    void SetUp() override
    {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path(), error)) << error;
        archive.SetFile((dir.path() / "interface.tex").string().c_str(), 0, nullptr, 0, 1);
        community.SetGameData(&archive);
        community.InitDeviceObjects();
        community.RestoreDeviceObjects();
        community.Show(1, CCommunityWindow::PAGE_FORMATION);
        // Opening on the formation page asked for the open formations; the tests look at what follows.
        host.sent.clear();
        // The tests give their points relative to this corner. It is read once, so a test that
        // moved the window would have to read it again.
        x = community.GetPosition().x;
        y = community.GetPosition().y;
    }
    // The release is sent even when the press was consumed, because buttons and drags need both
    // halves. The click counts as consumed if either half was.
    int Click(int px, int py)
    {
        const int down = community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(px, py));
        const int up = community.WndProc(WM_LBUTTONUP, 0, CommunityPoint(px, py));
        return down == UI_MESSAGE_CONSUMED || up == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }

    CGameData archive;
    // Declared before the window, which holds its address: members are destroyed in reverse order,
    // so the host outlives the window.
    CFakeChatHost host;
    CCommunityWindow community{&host};
    int x = 0, y = 0;
};

// With the application's text input, which the pages' boxes take their typed text from.
class CommunityWindowTypingTest : public CommunityWindowTest
{
protected:
    // Constructed after the base members but before SetUp runs, so the application already exists
    // when the window is first shown.
    CWindowScreenApp app{device.device, 1024, 768};
};

TEST_F(CommunityWindowTest, TabsLieStrictlyInsideTheTabRowAndTheChatRoomIsRefusedInTheArena)
{
    struct CASE
    {
        int dx, dy;
        int tab; // -1: no tab
    };
    // The tab is (dx - 20) / 59: 78 still gives 0, 79 gives 1, and 20 + 59 * 6 lies past the sixth
    // and last tab. The other misses are above the row, below it and one pixel left of it.
    const CASE cases[] = {{20, 30, 0}, {78, 30, 0}, {79, 30, 1}, {20 + 59 * 5, 30, 5}, {20 + 59 * 6, 30, -1},
                          {30, 25, -1}, {30, 44, -1}, {19, 30, -1}};
    for (const CASE& c : cases) EXPECT_EQ(community.TabAt(x + c.dx, y + c.dy), c.tab) << c.dx << "," << c.dy;

    Click(x + 20 + 59 * 2 + 5, y + 30);
    EXPECT_EQ(community.GetTab(), CCommunityWindow::PAGE_GUILD);
    host.arenaState = 5;
    // The refused click is still consumed; the only effects are the line to the player and the tab
    // staying where it was.
    EXPECT_EQ(Click(x + 20 + 59 * 3 + 5, y + 30), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(community.GetTab(), CCommunityWindow::PAGE_GUILD);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], "无法在阿雷纳使用。");
}

TEST_F(CommunityWindowTest, TheTitleStripDragsTheWindowAndItsPagesAndEscapeClosesIt)
{
    const char name[20] = "Friend";
    community.m_FriendListWindow.AddFriend(name, 1);
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    // Press and release are at the same point, so the drag moves nothing and the offsets below
    // still hold.
    EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 100, y + 5)), UI_MESSAGE_CONSUMED) << "title strip";
    EXPECT_EQ(community.WndProc(WM_LBUTTONUP, 0, CommunityPoint(x + 100, y + 5)), UI_MESSAGE_CONSUMED) << "drag ends";
    // A press on the first friend row selects it at the window's place.
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 260, y + 125));
    // The friend rows start at 123 and are 17 high, so a press at 125 falls on row 0.
    EXPECT_EQ(community.m_FriendListWindow.GetSelected(), 0);
    EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(community.IsShown());
}

TEST_F(CommunityWindowTest, EscapeHidesTheShownFloatingWindowsOneAtATimeBeforeItClosesTheWindow)
{
    community.m_GuildJoinRequestWindow.Show(1, x);
    community.ToggleGuildSearch();
    community.ToggleFormationCreateWindow();
    community.TogglePartyRecommend();
    community.ToggleInfoOpenWindow(0);
    // A body of zeros is enough to show the card, as long as its size is right.
    community.OnUserInfo(std::vector<uint8_t>(CCommunityUserInfoWindow::BODY_SIZE));
    // The entries stand in the order in which Escape hides the windows. The loop below depends on
    // that order, so a new floating window has to be entered at its proper place.
    const auto shown = [this]
    {
        return std::vector<bool>{community.m_InfoOpenWindow.IsVisible(), community.m_GuildJoinRequestWindow.IsShown(),
                                 community.m_GuildSearchWindow.IsShown(), community.m_FormationCreateWindow.IsShownWindow(),
                                 community.m_UserInfoWindow.IsShown(), community.m_PartyRecommendWindow.IsShown()};
    };
    ASSERT_EQ(shown(), std::vector<bool>(6, true));
    // The information-open window takes Escape itself, as it is offered every message first; then
    // the window hides join request, search, creation, card and recommendation, one per Escape.
    for (size_t hidden = 1; hidden <= 6; ++hidden)
    {
        EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
        std::vector<bool> expected(6, true);
        // After n Escapes the first n entries are false and the rest still true: after the second,
        // two are hidden and four remain. Comparing the whole list also catches a window that
        // closes too early.
        std::fill(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(hidden), false);
        EXPECT_EQ(shown(), expected) << "after Escape " << hidden;
        EXPECT_TRUE(community.IsShown());
    }
    // The seventh Escape finds no floating window left and so closes the community window itself.
    community.WndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(community.IsShown());
}

TEST_F(CommunityWindowTest, FriendsRefreshTwoSecondsAfterTheTabThenEveryFive)
{
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    // Each Tick counts as half a second, so the thirty ticks make 15 seconds without any real
    // waiting.
    host.frameSeconds = 0.5f;
    int refreshes = 0;
    for (int frame = 0; frame < 30; ++frame) // 15 seconds
    {
        community.Tick();
        // Counted anew from the whole record each time, as the list of sent messages is not
        // cleared during the test.
        refreshes = static_cast<int>(std::count_if(host.sent.begin(), host.sent.end(), [](const SENT_MESSAGE& m)
                                                   { return m.type == T_IC_CHAT_FRIENDLIST_REFRESH; }));
        // Frame 4 is the fifth tick, 5 * 0.5 = 2.5 s. The later times noted below are 5.5 s apart
        // because a timer that must pass 5 s in half-second steps does so on the eleventh tick.
        if (frame == 4)
        {
            EXPECT_EQ(refreshes, 1) << "after 2.5 s";
        }
    }
    EXPECT_EQ(refreshes, 3); // 2.5, 8 and 13.5 s
    community.SelectTab(CCommunityWindow::PAGE_GUILD);
    // Another 15 seconds on a different tab must add nothing, so the total stays at 3.
    for (int frame = 0; frame < 30; ++frame) community.Tick();
    EXPECT_EQ(std::count_if(host.sent.begin(), host.sent.end(),
                            [](const SENT_MESSAGE& m) { return m.type == T_IC_CHAT_FRIENDLIST_REFRESH; }),
              3);
}

TEST_F(CommunityWindowTest, FriendsLoadAgainWholeAndDeleteOnlyAFriendOnTheSelectedRow)
{
    CFriendListWindow& friends = community.m_FriendListWindow;
    const char a[20] = "Alpha", b[20] = "Beta";
    friends.AddFriend(a, 1);
    // The server's list can arrive again in full, so clearing must really drop the old entry. If
    // it did not, Alpha would be there twice and the count would be 3.
    friends.ClearFriends();
    friends.AddFriend(a, 1);
    friends.AddFriend(b, 2);
    EXPECT_EQ(friends.GetFriendCount(), 2u);
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    // A row below the last friend is selected, but holds nobody to delete.
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 260, y + 123 + 17 * 4 + 2));
    // The press was at 123 + 17 * 4 + 2 = 193, and (193 - 123) / 17 = 4, while only rows 0 and 1
    // are filled. Both the question and the deletion must therefore check the row against the
    // list, not just for a selection.
    EXPECT_EQ(friends.GetSelected(), 4);
    friends.AskDeleteFriend();
    friends.DeleteSelected();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.sent.empty());
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 260, y + 123 + 17 + 2));
    // Asking only opens the box; nothing is sent until DeleteSelected, which stands for the
    // player's yes.
    friends.AskDeleteFriend();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{59, "Beta要删除吗?"}));
    friends.DeleteSelected();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_IC_CHAT_FRIENDLIST_DELETE);
    // The request is the name field alone, 20 bytes with zeros after the text.
    EXPECT_EQ(host.sent[0].bytes.size(), 20u);
    EXPECT_STREQ(reinterpret_cast<const char*>(host.sent[0].bytes.data()), "Beta");
}

TEST_F(CommunityWindowTypingTest, RejectsMatchAnyCaseAndAnEmptyNameIsNotSent)
{
    CRejectListWindow& rejects = community.m_RejectListWindow;
    rejects.AddEntry("Pest", CDateTime{});
    EXPECT_TRUE(rejects.Contains("pEST"));
    rejects.RemoveEntry("PEST");
    EXPECT_FALSE(rejects.Contains("Pest"));
    EXPECT_EQ(rejects.GetScrollRange(), 1) << "the range keeps the old count until the next insert";

    community.SelectTab(CCommunityWindow::PAGE_REJECTS);
    rejects.SendAddFromNameBox();
    EXPECT_TRUE(host.sent.empty());
    // Typing reaches the box only after a press on it.
    community.WndProc(WM_CHAR, 'x', 0);
    EXPECT_STREQ(rejects.GetNameText(), "");
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 360, y + 105));
    // A double-byte character arrives as one message per byte. The loop variable is unsigned so
    // that bytes from 0x80 up are not sign-extended on their way into the message parameter.
    for (unsigned char c : std::string("讨")) community.WndProc(WM_CHAR, c, 0);
    EXPECT_STREQ(rejects.GetNameText(), "讨");
    // A press elsewhere takes the keyboard away; back in the box, typing goes on from its text.
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 300, y + 60));
    EXPECT_FALSE(rejects.IsNameFocused());
    community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(x + 360, y + 105));
    // The second character must be added to the first, so regaining the focus may not empty the
    // box or start from a blank buffer.
    ASSERT_TRUE(rejects.IsNameFocused());
    for (unsigned char c : std::string("厌")) community.WndProc(WM_CHAR, c, 0);
    EXPECT_STREQ(rejects.GetNameText(), "讨厌");
    // The add button's corner is at (403, 129); the click lands 5 pixels inside it, and the name
    // goes out exactly as typed.
    Click(x + 403 + 5, y + 129 + 5);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_IC_CHAT_REJECTLIST_INSERT);
    EXPECT_STREQ(reinterpret_cast<const char*>(host.sent[0].bytes.data()), "讨厌");
    // Deleting with no selection sends nothing.
    Click(x + 403 + 5, y + 357 + 5);
    EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(CommunityWindowTest, GuildRanksAreCheckedBeforeTheyAreSent)
{
    CGuildWindow& guild = community.m_GuildWindow;
    GUILD_INFO_RECORD info{};
    info.GuildUniqueNumber = 9;
    info.MaxMemberCount = 40;
    guild.SetGuildInfo(&info, 1);
    // The second argument is the player's own number. It matches the leader here, which is where
    // the own rank of 1 comes from.
    guild.AddMember(Member("Leader", 77, 1), 77);
    guild.AddMember(Member("Captain", 78, 3), 77);
    guild.AddMember(Member("Odd", 79, 200), 77);
    EXPECT_EQ(guild.FindMember(79)->GuildRank, 0) << "a rank outside 0..12 is not taken";
    EXPECT_EQ(guild.GetOwnRank(), 1);

    // Rank 3 is held by the captain, so it isn't free, while nobody has rank 4.
    EXPECT_FALSE(guild.IsRankFree(3));
    EXPECT_TRUE(guild.IsRankFree(4));
    // Rank 1 can't be given this way and 13 lies outside 0..12. Both are turned down before
    // anything reaches the host, as the single message counted below confirms.
    EXPECT_FALSE(guild.SendSetRank(1, 78));
    EXPECT_FALSE(guild.SendSetRank(13, 78));
    ASSERT_TRUE(guild.SendSetRank(5, 78));
    ASSERT_EQ(host.sent.size(), 1u);
    // Two 32-bit values, low byte first: the member's number 78, then the rank 5.
    EXPECT_EQ(host.sent[0].bytes, (std::vector<uint8_t>{78, 0, 0, 0, 5, 0, 0, 0}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, 39);
}

TEST_F(CommunityWindowTest, GuildMembersSortByColumnAndTurnOnTheSecondClick)
{
    CGuildWindow& guild = community.m_GuildWindow;
    GUILD_INFO_RECORD info{};
    guild.SetGuildInfo(&info, 1);
    // The three members differ in every sortable column, so each expected order is unambiguous.
    guild.AddMember(Member("Bravo", 1, 0, 30, 0x10, 0), 0);
    guild.AddMember(Member("Alpha", 2, 1, 10, 0x1, 1), 0);
    guild.AddMember(Member("Charlie", 3, 4, 20, 0x100, 1), 0);
    // Boils the list down to its first letters, so "BCA" means Bravo, Charlie, Alpha.
    const auto order = [&]
    {
        std::string names;
        for (const GUILD_MEMBER_RECORD& member : guild.Members()) names += member.CharacterName[0];
        return names;
    };
    struct CASE
    {
        int column;
        std::string first, second;
    };
    // By level the members are Bravo 30, Charlie 20 and Alpha 10, hence BCA. By rank Bravo has 0,
    // Charlie 4 and Alpha 1, so the commander's 1 sorts behind the 4 instead of following its
    // number.
    const CASE cases[] = {
        {0, "ABC", "CBA"}, // name: ascending first
        {1, "BCA", "ACB"}, // gear: M, then A, then B
        {2, "BCA", "ACB"}, // level: highest first
        {3, "BCA", "ACB"}, // rank: plain members first, the commander last
    };
    // The list is not reset between columns. Each new column starts from the turned order of the
    // last one, so its first click must sort afresh and not merely reverse.
    for (const CASE& c : cases)
    {
        guild.SortMembers(c.column);
        EXPECT_EQ(order(), c.first) << "column " << c.column;
        guild.SortMembers(c.column);
        EXPECT_EQ(order(), c.second) << "column " << c.column;
    }
    guild.SelectMember(1);
    const std::string before = order();
    // Column 4 has no order of its own, so the rows stay put, yet the selection is dropped even
    // then.
    guild.SortMembers(4);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(guild.GetSelectedMember(), -1);
}

TEST_F(CommunityWindowTest, GuildQuestionsFollowTheOwnRankAndTheDismemberState)
{
    CGuildWindow& guild = community.m_GuildWindow;
    GUILD_INFO_RECORD info{};
    info.GuildUniqueNumber = 9;
    guild.SetGuildInfo(&info, 1);
    guild.AddMember(Member("Pilot", 77, 0), 77);
    guild.AddMember(Member("Other", 78, 0), 77);
    // Every button is pressed in turn, so the boxes that open show exactly which actions the rank
    // allows.
    for (int action = 1; action <= 6; ++action) guild.OnGuildButton(action);
    // A plain member may only leave.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, 14);
    // The question carries the guild's number, so the answer can be tied to that guild.
    EXPECT_EQ(host.boxParams[0], 9);

    host.boxes.clear();
    // The player's own number is added again with rank 1, which raises the own rank and opens all
    // six actions.
    guild.AddMember(Member("Pilot", 77, 1), 77);
    guild.SelectMember(1);
    for (int action = 1; action <= 6; ++action) guild.OnGuildButton(action);
    std::vector<int> types;
    for (const auto& box : host.boxes) types.push_back(box.first);
    // The boxes are recorded in the order the buttons were pressed, so the list checks the order
    // as well as the choice.
    EXPECT_EQ(types, (std::vector<int>{14, 11, 10, 13, 15, 16}));

    host.boxes.clear();
    info.GuildState = 1; // waiting for its dissolution
    guild.SetGuildInfo(&info, 0);
    for (int action = 1; action <= 6; ++action) guild.OnGuildButton(action);
    types.clear();
    for (const auto& box : host.boxes) types.push_back(box.first);
    // Once the guild waits for its dissolution, only the first and last questions are left, even
    // for the commander.
    EXPECT_EQ(types, (std::vector<int>{14, 16}));
}

TEST_F(CommunityWindowTest, GuildMarksAreSentOnlyAsSmallBitmapsOfTheRightSize)
{
    // A 24 x 12 bitmap of 24 bits: 54 bytes of headers and 12 rows of 72 bytes.
    const auto bitmap = [](int width, int height, size_t extra)
    {
        // Bitmap rows are padded to a multiple of four bytes. A width of 24 gives 72, which needs
        // no padding, so the good file has 54 + 72 * 12 = 918 bytes.
        const uint32_t rowBytes = static_cast<uint32_t>((width * 3 + 3) & ~3);
        const uint32_t size = 54 + rowBytes * static_cast<uint32_t>(height) + static_cast<uint32_t>(extra);
        std::vector<uint8_t> file(size, 0);
        file[0] = 'B';
        file[1] = 'M';
        // The size field covers the extra bytes too, so the long file agrees with its own header
        // and can only be refused for its size, 918 + 1488 = 2406 bytes.
        std::memcpy(&file[2], &size, 4);
        const uint32_t offset = 54, header = 40;
        std::memcpy(&file[10], &offset, 4);
        std::memcpy(&file[14], &header, 4);
        std::memcpy(&file[18], &width, 4);
        std::memcpy(&file[22], &height, 4);
        file[26] = 1;
        file[28] = 24;
        return file;
    };
    struct CASE
    {
        const char* name;
        std::vector<uint8_t> file;
        const char* line; // nullptr: sent
    };
    // The two refusals differ by what was found: a readable picture of the wrong kind, shape or
    // size gets the format line, while junk, a missing file and a path leading out of the folder
    // get the file name line. An empty vector means that no file is written.
    const CASE cases[] = {
        {"good.bmp", bitmap(24, 12, 0), nullptr},
        {"tall.bmp", bitmap(24, 16, 0), "图片格式错误"},
        {"long.bmp", bitmap(24, 12, 1488), "图片格式错误"},
        {"junk.bmp", std::vector<uint8_t>(100, 7), "文件名错误"},
        {"missing.bmp", {}, "文件名错误"},
        {"../good.bmp", {}, "文件名错误"},
        {"mark.png", orv::test::SolidPng(24, 12), "图片格式错误"},
    };
    // Marks are loaded by bare name from the content directory, so it must point at the folder the
    // cases write into. The setting outlives the test, which is why it is put back at the end.
    orv::SetContentDir(dir.path().string());
    for (const CASE& c : cases)
    {
        // A new host and guild window for each case let the counts start from zero.
        CFakeChatHost caseHost;
        CGuildWindow guild(&caseHost);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadGuildMark opens it.
        if (!c.file.empty())
            std::ofstream((dir.path() / c.name).string(), std::ios::binary)
                .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        guild.LoadGuildMark(c.name);
        if (c.line)
        {
            EXPECT_TRUE(caseHost.sent.empty()) << c.name;
            ASSERT_EQ(caseHost.lines.size(), 1u) << c.name;
            EXPECT_EQ(caseHost.lines[0], c.line) << c.name;
        }
        else
        {
            ASSERT_EQ(caseHost.sent.size(), 1u) << c.name;
            EXPECT_EQ(caseHost.sent[0].type, T_IC_GUILD_SET_GUILD_MARK);
            // Four bytes come ahead of the picture, which follows at its full length.
            EXPECT_EQ(caseHost.sent[0].bytes.size(), 4 + c.file.size());
        }
    }
    orv::SetContentDir("");
}
} // namespace

namespace
{
TEST_F(CommunityWindowTest, PagesWaitWhileAFloatingWindowIsOpenButTabsStillChange)
{
    const char first[20] = "Ann", second[20] = "Bob";
    community.m_FriendListWindow.AddFriend(first, 1);
    community.m_FriendListWindow.AddFriend(second, 1);
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    // 123 + 17 + 5 = 145 falls on the second row, index 1, which would differ visibly from no
    // selection.
    const int rowX = x + 300, secondRowY = y + 123 + 17 + 5;
    community.TogglePartyRecommend();
    ASSERT_TRUE(community.IsFloatingWindowOpen());
    // The press must come back unconsumed, not swallowed, while the floating window holds the
    // page.
    EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, CommunityPoint(rowX, secondRowY)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(community.m_FriendListWindow.GetSelected(), -1) << "the page did not see the press";
    // The tab row still answers.
    Click(x + 20 + 59 * CCommunityWindow::PAGE_REJECTS + 5, y + 30);
    EXPECT_EQ(community.GetTab(), CCommunityWindow::PAGE_REJECTS);
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    community.TogglePartyRecommend();
    ASSERT_FALSE(community.IsFloatingWindowOpen());
    // The same point now selects the row, which shows that the open window had kept the press away
    // and not a wrong position.
    Click(rowX, secondRowY);
    EXPECT_EQ(community.m_FriendListWindow.GetSelected(), 1);
}
} // namespace

namespace
{
// A list's range follows its inserts: an insert puts the list back at its top, and a removal
// leaves the steps the wheel reaches as they were.
TEST_F(CommunityWindowTest, AnInsertPutsAListBackAtItsTopAndARemovalKeepsItsSteps)
{
    CFriendListWindow& friends = community.m_FriendListWindow;
    CRejectListWindow& rejects = community.m_RejectListWindow;
    // The functions hide the differences between the two lists, so one loop can put both through
    // the same steps.
    struct CASE
    {
        int page;
        int rows;
        std::function<void(int)> add;
        std::function<void(int)> remove;
        std::function<int()> scroll;
    };
    const auto friendName = [](int i, char (&name)[20]) { std::snprintf(name, sizeof(name), "Friend%02d", i); };
    const CASE cases[] = {
        {CCommunityWindow::PAGE_FRIENDS, CFriendListWindow::ROWS,
         [&](int i)
         {
             char name[20] = {};
             friendName(i, name);
             friends.AddFriend(name, 1);
         },
         [&](int i)
         {
             char name[20] = {};
             friendName(i, name);
             friends.RemoveFriend(name);
         },
         [&] { return friends.GetScroll(); }},
        {CCommunityWindow::PAGE_REJECTS, CRejectListWindow::ROWS,
         [&](int i) { rejects.AddEntry("Pest" + std::to_string(i), CDateTime{}); },
         [&](int i) { rejects.RemoveEntry("Pest" + std::to_string(i)); }, [&] { return rejects.GetScroll(); }},
    };
    for (const CASE& c : cases)
    {
        community.SelectTab(c.page);
        for (int i = 0; i < c.rows + 3; ++i) c.add(i);
        const auto wheelDown = [&]
        {
            // The wheel message is sent with no position of its own, so the cursor is placed over
            // the list first.
            SetCursorPos(x + 350, y + 250);
            // -120 is one notch towards the user, so one step down the list.
            community.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
        };
        // Three entries more than fit leave three steps to scroll, so the last two of the five
        // notches must have no effect.
        for (int i = 0; i < 5; ++i) wheelDown();
        EXPECT_EQ(c.scroll(), 3) << c.page;
        // Exactly as many entries as rows are left now, yet the list must neither jump back to the
        // top nor lose its three steps.
        for (int i = 0; i < 3; ++i) c.remove(i);
        for (int i = 0; i < 5; ++i) wheelDown();
        EXPECT_EQ(c.scroll(), 3) << c.page << ": the removals left the steps";
        c.add(99);
        EXPECT_EQ(c.scroll(), 0) << c.page << ": an insert sets the range anew";
    }
}
} // namespace
