// The guild page's controls as a pilot uses them: the member menu by the own rank, the rank box's
// choices and its refusal of a taken rank, and the notice editor that only leaders write in.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "faces/UiServices.h"
#include "ui/ComboBox.h"
#include "ui/TextInput.h"

#include <cstring>
#include <string>

namespace
{
class GuildPageTest : public CommunityPageTest
{
protected:
    void SetUp() override
    {
        CommunityPageTest::SetUp();
        // The member menu's buttons take their pictures from the game main's archive: the
        // window's device objects are made again once it answers.
        for (int item = 0; item < CGuildWindow::MENU_ITEMS; ++item)
            for (int state = 0; state < 4; ++state)
            {
                const std::string name = "p_inf" + std::to_string(item) + std::to_string(state);
                SetFaceAnswer("IHudWindows::FindImage(" + name + ")", archive.Find(name));
            }
        community.InvalidateDeviceObjects();
        community.DeleteDeviceObjects();
        community.InitDeviceObjects();
        community.RestoreDeviceObjects();
    }
    CGuildWindow& guild() { return community.m_GuildWindow; }
    static GUILD_MEMBER_RECORD Member(const char* name, uint32_t number, uint8_t rank)
    {
        GUILD_MEMBER_RECORD member{};
        std::strcpy(member.CharacterName, name);
        member.CharacterUniqueNumber = number;
        member.GuildRank = rank;
        member.State = 1;
        member.VoiceCode = GUILD_VOICE_NONE;
        return member;
    }
    // A guild of the own pilot (77) at that rank, a captain of team 2 and a plain member.
    void JoinGuild(uint8_t ownRank)
    {
        for (uint32_t number : {77u, 78u, 79u, 80u}) guild().RemoveMember(number);
        GUILD_INFO_RECORD info{};
        info.GuildUniqueNumber = 9;
        info.MaxMemberCount = 40;
        guild().SetGuildInfo(&info, 1);
        guild().AddMember(Member("Self", 77, ownRank), 77);
        guild().AddMember(Member("Captain", 78, 5), 77);
        guild().AddMember(Member("Rookie", 79, 0), 77);
        community.SelectTab(CCommunityWindow::PAGE_GUILD);
        host.sent.clear();
        host.boxes.clear();
    }
    int RowY(int row) const { return y + 114 + 18 * row + 5; }
    void RightClickRow(int row) { community.WndProc(WM_RBUTTONDOWN, 0, At(x + 200, RowY(row))); }
    // An item of the menu the last right click on a row showed.
    void ClickMenuItem(int row, int item)
    {
        community.WndProc(WM_LBUTTONDOWN, 0, At(x + 205, RowY(row) + 18 * item + 4));
        community.WndProc(WM_LBUTTONUP, 0, At(x + 205, RowY(row) + 18 * item + 4));
    }
    // Entry `rank` of the rank box open on that row: the box lists the ranks it offers, below its
    // head; false when it does not offer that one.
    bool ChooseRank(int row, int rank)
    {
        const CComboBox* box = guild().GetRankBox(row);
        int listRow = 0;
        for (const auto& entry : box->GetEntries())
        {
            if (!entry->bEnabled) continue;
            ++listRow;
            if (entry->nId != rank) continue;
            community.WndProc(WM_LBUTTONDOWN, 0, At(x + 400, y + 117 + 18 * row + 15 * listRow + 5));
            return true;
        }
        return false;
    }

    CFakeWindows windows;
    // The application's text input, which the notice editor takes its typed text from.
    CWindowScreenApp app{device.device, 1024, 768};
};

TEST_F(GuildPageTest, TheMemberMenuOffersWhatTheOwnRankAllows)
{
    struct CASE
    {
        uint8_t rank;
        bool items[CGuildWindow::MENU_ITEMS];
    };
    const CASE cases[] = {
        {1, {true, true, true, true, true}},
        {2, {true, true, true, false, true}},
        {0, {true, true, false, false, false}},
        {6, {true, true, false, false, false}},
    };
    for (const CASE& c : cases)
    {
        JoinGuild(c.rank);
        RightClickRow(2);
        ASSERT_TRUE(guild().IsMenuShown()) << int(c.rank);
        for (int item = 0; item < CGuildWindow::MENU_ITEMS; ++item)
            EXPECT_EQ(guild().IsMenuItemEnabled(item), c.items[item]) << int(c.rank) << " item " << item;
        // A right click on an empty row hides it and clears the selection.
        RightClickRow(5);
        EXPECT_FALSE(guild().IsMenuShown());
        EXPECT_EQ(guild().GetSelectedMember(), -1);
    }
}

TEST_F(GuildPageTest, MenuItemsAskForInformationAppointAndBan)
{
    JoinGuild(1);
    RightClickRow(2);
    ClickMenuItem(2, 0);
    ASSERT_FALSE(Sent(T_FC_CHARACTER_GET_USER_INFO).empty());
    EXPECT_EQ(Sent(T_FC_CHARACTER_GET_USER_INFO)[0], Bytes(orv::ByteWriter().write(79u)));
    EXPECT_FALSE(guild().IsMenuShown());
    RightClickRow(2);
    ClickMenuItem(2, 3);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{118, "委任\\yRookie\\y为军团长吗?"}));
    EXPECT_EQ(host.boxParams.back(), 79);
    RightClickRow(2);
    ClickMenuItem(2, 4);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].first, 13);
    EXPECT_EQ(guild().GetSelectedMember(), -1);
}

TEST_F(GuildPageTest, TheRankBoxRefusesATakenRankAndAViceCommanderCannotMakeAnother)
{
    JoinGuild(2);
    EXPECT_FALSE(guild().IsRankChoiceEnabled(1));
    EXPECT_FALSE(guild().IsRankChoiceEnabled(2));
    EXPECT_TRUE(guild().IsRankChoiceEnabled(3));
    RightClickRow(2);
    ClickMenuItem(2, 2);
    ASSERT_EQ(guild().GetOpenRankRow(), 2);
    EXPECT_FALSE(ChooseRank(2, 2)) << "a vice commander is not offered";
    EXPECT_FALSE(ChooseRank(2, 1)) << "nor the commander";
    ASSERT_TRUE(ChooseRank(2, 5)); // the captain of team 2 is taken
    EXPECT_EQ(guild().GetOpenRankRow(), -1);
    EXPECT_TRUE(Sent(T_IC_GUILD_SET_RANK).empty());
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.back(), "军团阶级重复");

    RightClickRow(2);
    ClickMenuItem(2, 2);
    ASSERT_TRUE(ChooseRank(2, 7));
    ASSERT_EQ(Sent(T_IC_GUILD_SET_RANK).size(), 1u);
    EXPECT_EQ(Sent(T_IC_GUILD_SET_RANK)[0], (std::vector<uint8_t>{79, 0, 0, 0, 7, 0, 0, 0}));

    // No box opens for the commander's row.
    guild().AddMember(Member("Boss", 80, 1), 77);
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 200, RowY(3)));
    ASSERT_EQ(guild().GetSelectedMember(), 3);
    guild().OpenRankBox();
    EXPECT_EQ(guild().GetOpenRankRow(), -1);
}

TEST_F(GuildPageTest, OnlyALeaderWritesTheNoticeAndSaveSendsItWhole)
{
    JoinGuild(0);
    guild().SetNotice("Old");
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 60, y + 240));
    EXPECT_FALSE(guild().IsEditingNotice());

    JoinGuild(1);
    guild().SetNotice("Old");
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 60, y + 240));
    ASSERT_TRUE(guild().IsEditingNotice());
    // The caret starts at the notice's beginning.
    for (char c : std::string("New ")) community.WndProc(WM_CHAR, static_cast<unsigned char>(c), 0);
    EXPECT_EQ(guild().GetNoticeEdit(), "New Old");
    EXPECT_EQ(guild().GetNotice(), "Old") << "the held notice changes with the server's answer";
    guild().SaveNotice();
    EXPECT_FALSE(guild().IsEditingNotice());
    ASSERT_EQ(Sent(T_IC_GUILD_NOTICE_WRITE).size(), 1u);
    std::vector<uint8_t> expected(512, 0);
    std::memcpy(expected.data(), "New Old", 7);
    EXPECT_EQ(Sent(T_IC_GUILD_NOTICE_WRITE)[0], expected);
    // Enter in the editor is its line break, and taken.
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 60, y + 240));
    EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_CONSUMED);

    // Choosing the page again drops what was not saved.
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 60, y + 240));
    community.WndProc(WM_CHAR, 'X', 0);
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 10, y + 380)); // elsewhere: editing ends
    EXPECT_FALSE(guild().IsEditingNotice());
    community.SelectTab(CCommunityWindow::PAGE_GUILD);
    EXPECT_EQ(guild().GetNoticeEdit(), "Old");
}

// Members are appended as the server lists them, a number listed twice too; a leader in the guild
// call tells it of every member but himself.
TEST_F(GuildPageTest, MembersAreAppendedAndALeaderInTheCallTellsItOfEachOther)
{
    JoinGuild(0);
    guild().SetVoiceCall(1);
    guild().SetMemberRank(77, 1, 77);
    host.sent.clear();
    guild().AddMember(Member("Self", 77, 1), 77);
    guild().AddMember(Member("Rookie", 79, 0), 77);
    EXPECT_EQ(guild().Members().size(), 5u) << "the second records of 77 and 79 are appended";
    std::vector<std::vector<uint8_t>> joined;
    for (const SENT_MESSAGE& message : host.sent)
        if (message.how == "im-raw") joined.push_back(message.bytes);
    EXPECT_EQ(joined, (std::vector<std::vector<uint8_t>>{{0x83, 0xD0, 0, 0, 0, 0, 79, 0, 0, 0}}));
    // A plain member tells the call nothing.
    guild().SetMemberRank(77, 0, 77);
    host.sent.clear();
    guild().AddMember(Member("Late", 81, 0), 77);
    EXPECT_TRUE(host.sent.empty());
}

// A save takes the request lock on its way, without the page asking first: a second save while
// the lock is held is refused at the connection, and one after the answer goes.
TEST_F(GuildPageTest, ASecondNoticeSaveWaitsForTheFirstAnswer)
{
    JoinGuild(1);
    CRequestLock lock;
    host.requestLock = &lock;
    host.requestsAllowed = 0;
    const auto saveClick = [&] { return Click(x + 110 + 5, y + 361 + 5); };
    EXPECT_EQ(saveClick(), UI_MESSAGE_CONSUMED);
    ASSERT_EQ(Sent(T_IC_GUILD_NOTICE_WRITE).size(), 1u);
    EXPECT_EQ(saveClick(), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(Sent(T_IC_GUILD_NOTICE_WRITE).size(), 1u);
    lock.OnLockedReply(LOCK_SOCKET_IM, T_IC_GUILD_NOTICE_WRITE_OK);
    saveClick();
    EXPECT_EQ(Sent(T_IC_GUILD_NOTICE_WRITE).size(), 2u);
}

// The notice editor shows no guild once the record goes, leaves its input off with the page, and
// drops unsaved edits when the tick sees the own rank change, while a leader keeps typing.
TEST_F(GuildPageTest, TheNoticeFollowsTheGuildThePageAndTheRank)
{
    JoinGuild(1);
    guild().SetNotice("Old");
    const LPARAM notice = At(x + 60, y + 240);
    community.WndProc(WM_LBUTTONDOWN, 0, notice);
    community.WndProc(WM_CHAR, 'X', 0);
    ASSERT_EQ(guild().GetNoticeEdit(), "XOld");
    community.SelectTab(CCommunityWindow::PAGE_FRIENDS);
    EXPECT_FALSE(guild().IsEditingNotice()) << "another tab ends the editing";
    EXPECT_EQ(GetAppTextInput()->GetBuffer()[0], '\0') << "and empties the text input";

    community.SelectTab(CCommunityWindow::PAGE_GUILD);
    community.WndProc(WM_LBUTTONDOWN, 0, notice);
    community.WndProc(WM_CHAR, 'Y', 0);
    ASSERT_EQ(guild().GetNoticeEdit(), "YOld");
    guild().SetMemberRank(77, 2, 77);
    community.Tick();
    EXPECT_EQ(guild().GetNoticeEdit(), "Old") << "the tick saw the rank change";
    // The leader types on: what he typed before is gone, the next key goes into the notice.
    EXPECT_TRUE(guild().IsEditingNotice());
    community.WndProc(WM_CHAR, 'Z', 0);
    EXPECT_EQ(guild().GetNoticeEdit().size(), 4u);
    EXPECT_EQ(guild().GetNoticeEdit().find('Y'), std::string::npos) << guild().GetNoticeEdit();
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 10, y + 380)); // elsewhere: editing ends

    // A change of the record while the pilot types elsewhere leaves his typing alone.
    GetAppTextInput()->OnWindowMessage(nullptr, WM_CHAR, 'h', 0);
    GUILD_INFO_RECORD renamed = *guild().GetGuildInfo();
    guild().SetGuildInfo(&renamed, 0);
    EXPECT_STREQ(GetAppTextInput()->GetBuffer(), "h");

    // Left, banned or disbanded: the record goes and the notice with it.
    guild().SetGuildInfo(nullptr, 1);
    EXPECT_EQ(guild().GetNoticeEdit(), "");
    EXPECT_TRUE(guild().Members().empty());
}

// A chosen rank clears the box until the server's answer sets the member's new rank.
TEST_F(GuildPageTest, TheRankBoxShowsNoRankUntilTheServerConfirmsTheChoice)
{
    JoinGuild(1);
    RightClickRow(2);
    ClickMenuItem(2, 2);
    ASSERT_TRUE(ChooseRank(2, 7));
    ASSERT_EQ(Sent(T_IC_GUILD_SET_RANK).size(), 1u);
    community.Render();
    community.WndProc(WM_MOUSEMOVE, 0, At(x + 10, y + 10));
    EXPECT_EQ(guild().GetRankBox(2)->GetSelected(), -1);
    guild().SetMemberRank(79, 7, 77);
    EXPECT_EQ(guild().GetRankBox(2)->GetSelected(), 7);
    // Sorted by rank (plain members first, the commander last), the boxes follow their members.
    EXPECT_EQ(Click(x + 359 + 5, y + 88 + 5), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(guild().GetRankBox(0)->GetSelected(), 7);
    EXPECT_EQ(guild().GetRankBox(2)->GetSelected(), 1);
}

// Typing keeps the eight lines up to the caret in sight: the notice's bar counts the lines up to
// the caret, not the notice's lines.
TEST_F(GuildPageTest, TheNoticeScrollsByTheCaretsLine)
{
    JoinGuild(1);
    std::string notice = "L0";
    for (int line = 1; line < 20; ++line) notice += "\\nL" + std::to_string(line);
    guild().SetNotice(notice);
    ASSERT_EQ(guild().NoticeSteps(), 12);
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 60, y + 240));
    for (int down = 0; down < 10; ++down) community.WndProc(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(guild().GetNoticeScroll(), 3) << "the caret on line 11 of 8 shown";
    community.WndProc(WM_CHAR, 'Z', 0);
    EXPECT_EQ(guild().NoticeSteps(), 3);
    EXPECT_EQ(guild().GetNoticeScroll(), 3);
}
} // namespace

// The voice program's flags and the server's in-call state are kept apart: a guild call that ends
// drops the flags only, a member the server takes out of the call keeps his, and the voice
// program's report of a member leaving takes both.
TEST_F(GuildPageTest, VoiceProgramFlagsClearApartFromTheInCallState)
{
    JoinGuild(0);
    guild().SetMemberVoice(78, 0);
    guild().SetMemberVoice(79, 0);
    guild().SetMemberVoiceByName("captain", 1);
    guild().SetMemberVoiceByName("Rookie", 1);
    EXPECT_TRUE(guild().IsVoiceProgramFlagged(78));
    // The server's "no call" clears the in-call state only: a member who joins again shows the
    // program's flag he still holds.
    guild().SetMemberVoice(79, GUILD_VOICE_NONE);
    EXPECT_EQ(guild().FindMember(79)->VoiceCode, GUILD_VOICE_NONE);
    EXPECT_TRUE(guild().IsVoiceProgramFlagged(79));

    guild().ClearVoiceProgramFlags();
    EXPECT_FALSE(guild().IsVoiceProgramFlagged(78));
    EXPECT_NE(guild().FindMember(78)->VoiceCode, GUILD_VOICE_NONE);

    guild().SetMemberVoiceByName("captain", 1);
    guild().ClearMemberVoiceByName("CAPTAIN");
    EXPECT_FALSE(guild().IsVoiceProgramFlagged(78));
    EXPECT_EQ(guild().FindMember(78)->VoiceCode, GUILD_VOICE_NONE);
}
