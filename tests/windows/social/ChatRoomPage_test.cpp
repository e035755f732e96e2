// The chat room page: the half-second guard and the batches of the room list, joining open and
// locked rooms, creating a room, the master's settings, and the members who come and go, with
// the IM requests' exact bodies.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "ui/DropDownList.h"
#include "ui/EditBox.h"

namespace
{
// Builds a room list body: the server's total, the number of rooms in this batch, then 68 bytes a
// room (4 + 36 + 4 + 20 + 1 + 1 + 2). A total above the batch's count tells the page that more
// rooms can be asked for.
std::vector<uint8_t> ChatRoomTestList(uint32_t total, std::initializer_list<std::pair<uint32_t, int32_t>> rooms)
{
    orv::ByteWriter body;
    body.write(total).write(static_cast<uint32_t>(rooms.size()));
    for (const auto& [number, locked] : rooms)
        body.write(number).writeFixedString("Room", 36).write(locked).writeFixedString("Host", 20).write(uint8_t{1}).write(uint8_t{8}).pad(2);
    return body.release();
}

// Number and 20-byte name, the one body the tests use for a member who joins, leaves, is banned or
// takes over as master.
std::vector<uint8_t> ChatRoomTestMember(uint32_t number, const char* name)
{
    return orv::ByteWriter().write(number).writeFixedString(name, 20).release();
}

// A room record with its members.
std::vector<uint8_t> ChatRoomTestInfo(uint32_t room, uint32_t master, int32_t maximum,
                                      std::initializer_list<std::pair<uint32_t, const char*>> members)
{
    orv::ByteWriter body;
    // The member count comes from the list, so it fits the 24-byte records written below. The
    // 34-byte name is padded to 36, which keeps the numbers after it on four-byte steps.
    body.write(room).write(static_cast<int32_t>(members.size())).write(master).writeFixedString("Den", 34).pad(2);
    // The room is locked with a password from the start, so a test that clears the password field
    // makes a real change.
    body.write(int32_t{1}).writeFixedString("pw", 8).write(maximum);
    for (const auto& [number, name] : members) body.write(number).writeFixedString(name, 20);
    return body.release();
}

class ChatRoomPageTest : public CommunityPageTest
{
protected:
    void Elapse(float seconds)
    {
        // The value stays in the host after the call, so a later Tick without Elapse would pass
        // the same time again.
        host.frameSeconds = seconds;
        community.Tick();
    }
    // A reference into the community window: calls made here directly and clicks sent through the
    // window reach the same page.
    CChatRoomWindow& room = community.m_ChatRoomWindow;
};
} // namespace

// The two waits add up: 0.3 s is under the guard and sends nothing, 0.6 s is over it. The request
// names the last listed room, which is 0 while the list is empty.
TEST_F(ChatRoomPageTest, TheRoomListWaitsHalfASecondThenLoadsInBatchesFromTheLastListedRoom)
{
    room.ShowPage(CChatRoomWindow::VIEW_LIST);
    Elapse(0.3f);
    room.ShowPage(CChatRoomWindow::VIEW_LIST);
    EXPECT_TRUE(Sent(T_IC_CHATROOM_LIST_INFO).empty()) << "under half a second";
    Elapse(0.3f);
    room.ShowPage(CChatRoomWindow::VIEW_LIST);
    ASSERT_EQ(Sent(T_IC_CHATROOM_LIST_INFO).size(), 1u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_LIST_INFO)[0], Bytes(orv::ByteWriter().write(0u)));

    // Thirteen rooms are one more than the 12 rows, so a single wheel step (1 + 12 = 13) reaches
    // the last listed room while 7 of the 20 are still to come.
    std::initializer_list<std::pair<uint32_t, int32_t>> batch = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                                                 {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}};
    room.SetRoomList(ChatRoomTestList(20, batch));
    room.ShowPage(CChatRoomWindow::VIEW_LIST);
    EXPECT_EQ(Sent(T_IC_CHATROOM_LIST_INFO).size(), 1u) << "a listed view asks nothing";
    // Wheel steps down the list: the next batch is asked once 12 rows reach the last listed room.
    community.SelectTab(CCommunityWindow::PAGE_CHAT_ROOM);
    // The wheel message below carries no position in its lParam, so the pointer itself has to rest
    // over the list.
    SetCursorPos(x + 200, y + 200);
    community.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    ASSERT_EQ(Sent(T_IC_CHATROOM_LIST_INFO).size(), 2u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_LIST_INFO)[1], Bytes(orv::ByteWriter().write(13u)));
    // 13 + 7 rooms make up the total of 20, after which reaching the end must ask nothing more.
    room.SetRoomList(ChatRoomTestList(20, {{14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}}));
    for (int step = 0; step < 10; ++step) community.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(Sent(T_IC_CHATROOM_LIST_INFO).size(), 2u) << "all rooms listed";
    // Eleven steps were turned in all, but the scroll stops at 20 - 12 = 8, where the last room
    // stands in the last row.
    EXPECT_EQ(room.GetListScroll(), 8);
    // "RlistUpd" always empties the list and starts from 0.
    Click(x + 417 + 5, y + 363 + 5);
    EXPECT_EQ(Sent(T_IC_CHATROOM_LIST_INFO).back(), Bytes(orv::ByteWriter().write(0u)));
    EXPECT_TRUE(room.GetRooms().empty());
    // A list whose count does not fit its body is dropped whole.
    std::vector<uint8_t> cut = ChatRoomTestList(3, {{1, 0}, {2, 0}});
    // One byte short: the header still says two rooms, but the second record is cut. The list was
    // empty before, so a first room kept from this body would show up below.
    cut.pop_back();
    room.SetRoomList(cut);
    EXPECT_TRUE(room.GetRooms().empty());
}

// Room 41 is open and room 42 locked. The same button sends the join for the first and only opens
// a password box for the second, so the count of join requests stays at 1.
TEST_F(ChatRoomPageTest, AnOpenRoomIsJoinedAtOnceAndALockedOneThroughThePasswordBox)
{
    community.SelectTab(CCommunityWindow::PAGE_CHAT_ROOM);
    room.SetRoomList(ChatRoomTestList(2, {{41, 0}, {42, 1}}));
    const int enterX = x + 350 + 5, enterY = y + 363 + 5;
    Click(enterX, enterY);
    EXPECT_TRUE(Sent(T_IC_CHATROOM_JOIN).empty()) << "no selection";
    // The rows start at y + 104 and are 21 pixels high, so 2 pixels in hits row 0 here and a
    // further 21 hits row 1 below.
    Click(x + 100, y + 104 + 2);
    EXPECT_EQ(room.GetSelectedRow(), 0);
    Click(enterX, enterY);
    ASSERT_EQ(Sent(T_IC_CHATROOM_JOIN).size(), 1u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_JOIN)[0], Bytes(orv::ByteWriter().write(41u).write(0u).pad(8)));
    Click(x + 100, y + 104 + 21 + 2);
    Click(enterX, enterY);
    EXPECT_EQ(Sent(T_IC_CHATROOM_JOIN).size(), 1u);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], std::make_pair(125, std::string("请输入密码")));
    // The box carries the number of the room it was opened for, so the password typed can be tied
    // to room 42.
    EXPECT_EQ(host.boxParams[0], 42);
    // The information button asks for the selected room's members.
    Click(x + 216 + 5, y + 363 + 5);
    EXPECT_TRUE(room.IsInfoPopupShown());
    ASSERT_EQ(Sent(T_IC_CHATROOM_OTHER_MEMBER_INFO).size(), 1u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_OTHER_MEMBER_INFO)[0], Bytes(orv::ByteWriter().write(42u)));
}

// The popup's fields become the request, but the own room is filled only when the answer brings a
// number. The answer holds nothing else, so name and size must come from what was chosen before.
TEST_F(ChatRoomPageTest, CreatingSendsThePopupsChoicesAndTheAnswerMakesThePilotTheMaster)
{
    struct CASE
    {
        const char* password;
        int sizeIndex;
        uint32_t locked;
    };
    // The order matters: the checks after the loop expect the second case's password and size
    // index to be still in the popup.
    for (const CASE& c : {CASE{"", 0, 0}, CASE{"ab12", 5, 1}})
    {
        host.sent.clear();
        room.OpenCreatePopup();
        ASSERT_TRUE(room.IsCreatePopupShown());
        const std::string name = room.CreateNameBox()->GetTextBuffer();
        // The suggested name is one of three, and which one is not fixed, so the test accepts any
        // of them.
        EXPECT_TRUE(name == "Pilot的聊天室" || name == "没有限制进入" || name == "对话目标") << name;
        room.CreateNameBox()->SetText("My room", 7);
        room.CreatePasswordBox()->SetText(c.password, static_cast<int>(std::strlen(c.password)));
        room.CreateSizeList()->SetSelected(c.sizeIndex);
        room.CreateRoom();
        EXPECT_FALSE(room.IsCreatePopupShown());
        ASSERT_EQ(Sent(T_IC_CHATROOM_CREATE).size(), 1u);
        orv::ByteWriter body;
        // The lock flag follows from the password: 0 for an empty one, 1 for "ab12". The name
        // takes 34 bytes and 2 of padding, the password 5.
        body.writeFixedString("My room", 34).pad(2).write(c.locked).writeFixedString(c.password, 5);
        // The list's index is not sent: the entry of SIZES it points to goes out as a single byte.
        body.write(static_cast<uint8_t>(CChatRoomWindow::SIZES[c.sizeIndex])).pad(2);
        EXPECT_EQ(Sent(T_IC_CHATROOM_CREATE)[0], body.bytes());
        EXPECT_EQ(room.GetOwnRoom().RoomNumber, 0u) << "until the answer";
    }
    // Closing ended the typing only: the popup opens again with the password typed last.
    room.OpenCreatePopup();
    EXPECT_STREQ(room.CreatePasswordBox()->GetTextBuffer(), "ab12");
    room.OnRoomCreated(orv::ByteWriter().write(31u).release());
    EXPECT_EQ(room.GetOwnRoom().RoomNumber, 31u);
    EXPECT_TRUE(room.IsMaster());
    ASSERT_EQ(room.GetOwnMembers().size(), 1u);
    EXPECT_STREQ(room.GetOwnMembers()[0].Name, "Pilot");
    EXPECT_EQ(room.OwnSizeList()->GetSelected(), 5);
    EXPECT_STREQ(room.OwnNameBox()->GetTextBuffer(), "My room");
    EXPECT_EQ(community.m_ChatRoomWindow.GetOwnRoom().MemberCount, 1);
}

// Settings go out as a comparison of the fields with the room's record. The record changes with
// the server's answers and not with the sending, so the fields and the record differ in between.
TEST_F(ChatRoomPageTest, TheMastersSettingsSendOnlyWhatChangedAndTheRecordFollowsTheAnswers)
{
    // The same number as the master in the record below, which makes the pilot the master.
    host.own.CharacterUniqueNumber = 77;
    room.SetMemberInfo(ChatRoomTestInfo(9, 77, 8, {{77, "Pilot"}, {88, "Wing"}}));
    EXPECT_EQ(room.GetView(), CChatRoomWindow::VIEW_OWN_ROOM);
    room.ApplyRoomSettings();
    EXPECT_TRUE(host.sent.empty()) << "nothing changed";
    room.OwnNameBox()->SetText("Lair", 4);
    room.OwnSizeList()->SetSelected(CChatRoomWindow::FindSizeIndex(12));
    room.OwnPasswordBox()->SetText("", 0);
    room.ApplyRoomSettings();
    // One request for each of the three changed fields: name, maximum and password.
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_CHANGE_NAME)[0], Bytes(orv::ByteWriter().write(9u).writeFixedString("Lair", 34).pad(2)));
    EXPECT_EQ(Sent(T_IC_CHATROOM_CHANGE_MAX_MEMBER)[0], Bytes(orv::ByteWriter().write(9u).write(uint8_t{12}).pad(3)));
    // The cleared password sends lock flag 0 and five empty password bytes, then 3 of padding: 16
    // bytes in all.
    EXPECT_EQ(Sent(T_IC_CHATROOM_CHANGE_LOCK_PW)[0], Bytes(orv::ByteWriter().write(9u).write(0u).pad(5).pad(3)));
    EXPECT_STREQ(room.GetOwnRoom().Name, "Den") << "the record waits for the answers";
    room.SetRoomName(orv::ByteWriter().writeFixedString("Lair", 34).release());
    room.SetMaxMember(std::vector<uint8_t>{12});
    room.OnPasswordChanged(orv::ByteWriter().write(0u).release());
    EXPECT_STREQ(room.GetOwnRoom().Name, "Lair");
    EXPECT_EQ(room.GetOwnRoom().MaxMember, 12);
    EXPECT_EQ(room.GetOwnRoom().Locked, 0);
    host.sent.clear();
    // With the three answers taken in, record and fields agree again, so applying once more finds
    // no change.
    room.ApplyRoomSettings();
    EXPECT_TRUE(host.sent.empty());
    // Handing the master role over takes the master's buttons away.
    room.UpdateControls(ChatRoomTestMember(88, "Wing"));
    EXPECT_FALSE(room.IsMaster());
}

// The member list changes step by step: 77, 88, 99, then 55 joins, then 88 and 99 go. Row 1 is
// therefore 55 when the ban button is tried.
TEST_F(ChatRoomPageTest, MembersLeaveAndAreBannedWithTheirLinesAndThePilotsOwnLeaveEmptiesTheRoom)
{
    host.own.CharacterUniqueNumber = 77;
    room.SetMemberInfo(ChatRoomTestInfo(9, 77, 8, {{77, "Pilot"}, {88, "Wing"}, {99, "Tail"}}));
    room.OnJoined(ChatRoomTestMember(55, "New"));
    EXPECT_EQ(room.GetOwnRoom().MemberCount, 4);
    room.OnMemberLeft(ChatRoomTestMember(66, "Stranger"));
    EXPECT_EQ(room.GetOwnMembers().size(), 4u) << "an unknown member changes nothing";
    room.OnMemberLeft(ChatRoomTestMember(88, "Wing"));
    room.OnMemberBanned(ChatRoomTestMember(99, "Tail"));
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Wing离开聊天室。", "Tail被逐出聊天室。"}));
    EXPECT_EQ(room.GetOwnRoom().MemberCount, 2);
    // The ban button without a selected member only says so.
    community.SelectTab(CCommunityWindow::PAGE_CHAT_ROOM);
    host.lines.clear();
    // Two members are left, so row 5 points at nobody and the ban must not be sent.
    room.SetSelectedRow(5);
    Click(x + 147 + 5, y + 342 + 5);
    EXPECT_EQ(host.lines, std::vector<std::string>{"没有选择相关角色。"});
    EXPECT_TRUE(Sent(T_IC_CHATROOM_BAN).empty());
    room.SetSelectedRow(1);
    Click(x + 147 + 5, y + 342 + 5);
    ASSERT_EQ(Sent(T_IC_CHATROOM_BAN).size(), 1u);
    EXPECT_EQ(Sent(T_IC_CHATROOM_BAN)[0], Bytes(orv::ByteWriter().write(9u).write(55u).writeFixedString("New", 20)));
    // Leaving asks first; the arena switch leaves at once; the own answer empties the room.
    Click(x + 204 + 5, y + 342 + 5);
    EXPECT_EQ(host.boxes.back(), std::make_pair(124, std::string("确定从聊天室退出吗?")));
    room.LeaveForArena();
    EXPECT_EQ(Sent(T_IC_CHATROOM_LEAVE)[0], Bytes(orv::ByteWriter().write(9u).writeFixedString("Pilot", 20)));
    EXPECT_EQ(room.GetOwnRoom().RoomNumber, 9u) << "until the server's answer";
    // The own number in a ban empties the room, and the line shown has no name in it, unlike the
    // one for "Tail".
    room.OnMemberBanned(ChatRoomTestMember(77, "Pilot"));
    EXPECT_EQ(room.GetOwnRoom().RoomNumber, 0u);
    EXPECT_TRUE(room.GetOwnMembers().empty());
    EXPECT_EQ(host.lines.back(), "被逐出聊天室。");
    host.sent.clear();
    room.LeaveForArena();
    EXPECT_TRUE(host.sent.empty()) << "in no room";
}
