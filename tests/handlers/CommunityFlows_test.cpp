// Guild, friend, reject-list, chat-room and call-GM flows against the scripted test server: the
// script sends the IM server's messages with their exact bodies and waits for the client's
// answers, whose bodies the test reads back from the server.
#include "app/ClientServerFixture.h"
#include "OwnPilot.h"
#include "ScriptSteps.h"

#include "data/GameValueNames.h"
#include "data/OptionRecords.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "net/CommunityRecords.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeWindows.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/GuildWindow.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The numbers differ from one another so that the body of a client request tells which message it
// answers. In the tests below a script of "expect" and send steps runs on the server while a
// callback, run again and again by the application, looks at the state, takes the next step and
// returns. Results are copied out during the run and compared after it.
constexpr uint32_t kWingmanNumber = 200;
constexpr uint32_t kGuild = 0x55;
constexpr uint32_t kOtherGuild = 0x66;
constexpr uint32_t kFoundedGuild = 0x77;

// Starts from a zeroed record because the whole structure is sent as raw bytes; a field not set
// here must not carry chance content. The name is copied without a length check and has to fit its
// field with the terminator.
GUILD_MEMBER_RECORD Member(const char* name, uint32_t number, uint8_t rank)
{
    GUILD_MEMBER_RECORD member{};
    std::strcpy(member.CharacterName, name);
    member.CharacterUniqueNumber = number;
    member.GuildRank = rank;
    member.State = 1;
    member.VoiceCode = GUILD_VOICE_NONE;
    return member;
}

// A body that is nothing but a name, padded to the field width so that its size does not depend on
// the name.
orv::ByteWriter Named(const char* name, size_t width = 20)
{
    orv::ByteWriter body;
    body.writeFixedString(name, width);
    return body;
}

// A guild founded while none is held is asked for; the guild arrives with its dismemberment
// pending and two members; a rank changes; an invitation is refused at once (option 5 off); the
// guild loads again; a guild war starts; the wingman leaves; a summon is answered; a guild founded
// while one is held is not asked for.
std::string GuildScript()
{
    GUILD_INFO_RECORD guild{};
    std::strcpy(guild.GuildName, "雄鹰");
    guild.GuildUniqueNumber = kGuild;
    guild.MaxMemberCount = 40;
    // Must match the number of member records appended to the same body below.
    guild.MemberCount = 2;
    // This state makes the client ask for the dismemberment date, which the script waits for right
    // after sending the guild.
    guild.GuildState = 1;
    orv::ByteWriter info;
    info.writeBytes(&guild, sizeof(guild));
    for (const GUILD_MEMBER_RECORD& member : {Member("飞行员", kOwnNumber, 1), Member("僚机", kWingmanNumber, 3)})
        info.writeBytes(&member, sizeof(member));
    orv::ByteWriter rank, invite, leave, summon;
    // Moves the wingman from rank 3, as listed above, to rank 2; the chat line checked later names
    // the new rank.
    rank.write(kWingmanNumber).write(uint8_t{2}).pad(3);
    invite.write(kOtherGuild).writeFixedString("蓝天", 30).writeFixedString("某人", 20).pad(2);
    leave.write(kWingmanNumber);
    // The client's answer repeats the numbers 1 to 4 but carries zero where this body has 0xFFFF,
    // so that last value is chosen to show that it is not echoed.
    summon.write(uint32_t{1}).write(uint32_t{2}).write(uint32_t{3}).write(uint16_t{4}).write(uint16_t{0xFFFF});
    orv::ByteWriter founded;
    founded.writeFixedString("新军团", 30).pad(2).write(kFoundedGuild).pad(4);
    // An "expect" step holds the script until the client's message has come in, which ties each
    // answer to its cause. The founding names guild 0x77, but the record sent back is guild 0x55,
    // so the first request for guild data carries 0x77 and later requests 0x55. The last founding
    // has no "expect" after it; that it causes no request shows in the list of received requests.
    return SendStep("im", "T_IC_GUILD_CREATE_OK", founded) + "expect im T_IC_GUILD_GET_GUILD_INFO\n" +
           SendStep("im", "T_IC_GUILD_GET_GUILD_INFO_OK", info) +
           "expect im T_IC_GUILD_GET_DISMEMBER_DATE\n" + SendStep("im", "T_IC_GUILD_SET_RANK_OK", rank) +
           SendStep("im", "T_IC_GUILD_REQUEST_INVITE_QUESTION", invite) +
           "expect im T_IC_GUILD_REJECT_INVITE\n" +
           SendStep("im", "T_IC_GUILD_LOADING_GUILD_DONE", orv::ByteWriter{}.pad(4)) +
           "expect im T_IC_GUILD_GET_GUILD_INFO\n" +
           SendStep("im", "T_IC_GUILD_START_WAR", orv::ByteWriter{}.pad(4)) +
           "expect field T_FC_GUILD_GET_WAR_INFO\n" + SendStep("im", "T_IC_GUILD_LEAVE_OK", leave) +
           SendStep("field", "T_FC_GUILD_SUMMON_MEMBER", summon) + "expect field 0x370A\n" +
           SendStep("im", "T_IC_GUILD_CREATE_OK", founded);
}

// Friends and rejects load; a friend, a rejected pilot and a stranger ask to be friends; a
// rejected pilot and a friend invite to a chat room; the game masters' queue is shown.
std::string SocialScript()
{
    orv::ByteWriter friends, rejects, inserted, called;
    // The count comes first, then 30 bytes for each friend: the name in 20, the state in one and 9
    // of padding.
    friends.write(uint32_t{2});
    for (const char* name : {"朋友", "老友"}) friends.writeFixedString(name, 20).write(uint8_t{1}).pad(9);
    rejects.write(uint32_t{2});
    // An entry of the loaded list has two bytes of padding between name and date, while the single
    // inserted entry below has none.
    for (const char* name : {"Bad", "Worse"}) rejects.writeFixedString(name, 20).pad(2).write(CDateTime{});
    inserted.writeFixedString("讨厌", 20).write(CDateTime{});
    // Zeroed first, so the hour, minute and second left unset give the "00:00:00" in the expected
    // line.
    CALLGM_RECORD call{};
    call.Influence = 2;
    std::strcpy(call.CharacterName, "提问者");
    call.Date.Year = 2026;
    call.Date.Month = 12;
    call.Date.Day = 14;
    std::strcpy(call.Question, "帮帮我");
    called.write(uint32_t{1}).writeBytes(&call, sizeof(call));
    orv::ByteWriter rejectedRoom, friendRoom;
    // Both invitations name the same room and differ in the inviter alone, so the inviter's name
    // must decide whether a box opens.
    rejectedRoom.write(uint32_t{9}).writeFixedString("讨厌", 20);
    friendRoom.write(uint32_t{9}).writeFixedString("朋友", 20);
    // The lists must be loaded before the requests that are judged by them. The rejects go from
    // Bad and Worse, through the insertion and the removal of "bad", to Worse and the inserted
    // name. The brought call has to stay last, because the test takes its effect as the sign that
    // all earlier messages were handled.
    return SendStep("im", "T_IC_CHAT_FRIENDLIST_LOADING_OK", friends) +
           SendStep("im", "T_IC_CHAT_REJECTLIST_LOADING_OK", rejects) +
           SendStep("im", "T_IC_CHAT_REJECTLIST_INSERT_OK", inserted) +
           SendStep("im", "T_IC_CHAT_REJECTLIST_DELETE_OK", Named("bad")) +
           SendStep("im", "T_IC_CHAT_FRIENDLIST_INSERT_NOTIFY", Named("朋友")) +
           SendStep("im", "T_IC_CHAT_FRIENDLIST_INSERT_NOTIFY", Named("讨厌")) +
           SendStep("im", "T_IC_CHAT_FRIENDLIST_INSERT_NOTIFY", Named("新人")) +
           SendStep("im", "T_IC_CHATROOM_REQUEST_INVITE_QUESTION", rejectedRoom) +
           SendStep("im", "T_IC_CHATROOM_REQUEST_INVITE_QUESTION", friendRoom) +
           SendStep("im", "T_IC_ADMIN_CALLGM_INFO_OK", orv::ByteWriter{}.write(int32_t{3})) +
           SendStep("im", "T_IC_ADMIN_CALLGM_BRING_OK", called);
}

// Two different rooms, so the accepted invitation can be told from the room the pilot created and
// left.
constexpr uint32_t kOwnRoom = 9;
constexpr uint32_t kInvitingRoom = 12;

// A number followed by a name, 24 bytes in all. The invite and leave requests have the same shape
// with the room's number in front, so the tests use this function for them too.
orv::ByteWriter RoomMember(uint32_t number, const char* name)
{
    orv::ByteWriter member;
    member.write(number).writeFixedString(name, 20);
    return member;
}

// A room's record and its members, as the member lists carry them.
orv::ByteWriter RoomMembers(uint32_t room, std::initializer_list<std::pair<uint32_t, const char*>> members)
{
    // The record in front takes 64 bytes, and 24 follow for each member. The count is taken from
    // the list passed in, so the two cannot disagree. The third number is the own pilot's in all
    // cases, for the inviting room as well.
    orv::ByteWriter body;
    body.write(room).write(static_cast<int32_t>(members.size())).write(kOwnNumber);
    body.writeFixedString("飞行员的聊天室", 34).pad(2).write(int32_t{0}).pad(8).write(int32_t{8});
    // The 24 is the size of what RoomMember writes and must change with it. The temporary lives
    // until the end of the statement, so its data can be copied from here.
    for (const auto& [number, name] : members) body.writeBytes(RoomMember(number, name).bytes().data(), 24);
    return body;
}

orv::ByteWriter RoomList()
{
    orv::ByteWriter body;
    body.write(uint32_t{2}).write(uint32_t{2});
    // Two entries of 68 bytes that differ in their number and in one flag, which is 1 for room 5
    // and 0 for room 3.
    for (uint32_t room : {uint32_t{3}, uint32_t{5}})
        body.write(room).writeFixedString("闲聊", 36).write(int32_t{room == 5}).writeFixedString("房主", 20)
            .write(uint8_t{2}).write(uint8_t{8}).pad(2);
    return body;
}

// The room list arrives; the pilot's room is created and a wingman joins it; the wingman leaves,
// then the pilot; another pilot's invitation is accepted and its room joined.
std::string ChatRoomScript()
{
    // The "expect" steps stand where the client has to act first, so the test's callback and the
    // script take turns. Member information is sent three times: for the new room, after the
    // wingman joined, and for the room joined by invitation. The test counts these and ends at the
    // third, so adding or removing one here changes where it stops.
    return "expect im T_IC_CHATROOM_LIST_INFO\n" + SendStep("im", "T_IC_CHATROOM_LIST_INFO_OK", RoomList()) +
           "expect im T_IC_CHATROOM_CREATE\n" +
           SendStep("im", "T_IC_CHATROOM_CREATE_OK", orv::ByteWriter{}.write(kOwnRoom)) +
           SendStep("im", "T_IC_CHATROOM_MEMBER_INFO_OK", RoomMembers(kOwnRoom, {{kOwnNumber, "飞行员"}})) +
           "expect im T_IC_CHATROOM_REQUEST_INVITE\n" +
           SendStep("im", "T_IC_CHATROOM_ACCEPT_INVITE_OK", RoomMember(kWingmanNumber, "僚机")) +
           SendStep("im", "T_IC_CHATROOM_MEMBER_INFO_OK",
                    RoomMembers(kOwnRoom, {{kOwnNumber, "飞行员"}, {kWingmanNumber, "僚机"}})) +
           SendStep("im", "T_IC_CHATROOM_LEAVE_OK", RoomMember(kWingmanNumber, "僚机")) +
           "expect im T_IC_CHATROOM_LEAVE\n" +
           SendStep("im", "T_IC_CHATROOM_LEAVE_OK", RoomMember(kOwnNumber, "飞行员")) +
           SendStep("im", "T_IC_CHATROOM_REQUEST_INVITE_QUESTION",
                    orv::ByteWriter{}.write(kInvitingRoom).writeFixedString("朋友", 20)) +
           "expect im T_IC_CHATROOM_ACCEPT_INVITE\n" +
           SendStep("im", "T_IC_CHATROOM_ACCEPT_INVITE_OK", RoomMember(kOwnNumber, "飞行员")) +
           SendStep("im", "T_IC_CHATROOM_MEMBER_INFO_OK",
                    RoomMembers(kInvitingRoom, {{kOwnNumber, "飞行员"}}));
}

// The body of a message that carries one 32-bit number, used to compare requests byte for byte.
std::vector<uint8_t> Number(uint32_t value)
{
    return orv::ByteWriter{}.write(value).release();
}
} // namespace

TEST_F(ClientAgainstServer, GuildFriendRejectChatRoomAndCallGMFlowsRunWithTheirBodies)
{
    // The callback handles one phase per pass and then returns, so the application can go on
    // processing messages between the steps.
    enum
    {
        kStart,
        kGuildFlow,
        kSocialFlow,
        kDone
    } phase = kStart;
    std::vector<std::pair<uint32_t, std::string>> opened;
    // The hook refers to a local list, so it must be taken out again before this function ends.
    // The text is copied into a string, since the view need not outlive the call.
    orv::SetReportHook(
        [&](ReportKind kind, uint32_t value, std::string_view text)
        {
            if (kind == ReportKind::Box) opened.emplace_back(value, text);
        });
    int32_t savedGuildOption = 0;
    std::vector<GUILD_MEMBER_RECORD> members;
    std::vector<std::string> friends, rejects, chat;
    bool friendBox = false;
    std::string inserter;
    uint32_t ownGuild = 0;
    std::string recentWhisper;
    // The community pages and the boxes as the game keeps them; the chat lines as the window is given them.
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    CGuildWindow guild;
    // The friend list, with the names in the order they came.
    struct ListedFriends : CFriendListWindow
    {
        void AddFriend(const char (&name)[20], uint8_t state) override
        {
            // The real list does its work first, then the name is noted. The field may be filled
            // to its last byte without a terminator, which is why its length is bounded by the
            // array size.
            CFriendListWindow::AddFriend(name, state);
            names.emplace_back(name, strnlen(name, sizeof(name)));
        }
        void RemoveFriend(const char (&name)[20]) override
        {
            CFriendListWindow::RemoveFriend(name);
            // Removes names by exact bytes, unlike the reject list below, where case does not
            // matter.
            std::erase(names, std::string(name, strnlen(name, sizeof(name))));
        }
        std::vector<std::string> names;
    } friendList;
    CRejectListWindow rejectList;
    // Real pages and boxes replace the recording ones where the test needs the state they keep;
    // the chat window stays a recording one, and its lines are taken from the recorded calls.
    windows.hud.messageBoxesFace = &gameBoxes;
    windows.social.guildWindowFace = &guild;
    windows.social.friendListWindowFace = &friendList;
    windows.social.rejectListWindowFace = &rejectList;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    Run(
        [&](CTestApplication& app)
        {
            // Runs on each pass before the phases, because taking empties the record. The second
            // argument of the call is the line's text.
            for (const FACE_CALL& call : TakeFaceCalls())
                if (call.name == "IChatWindow::AddLine") chat.push_back(call.args[1]);
            std::string error;
            switch (phase)
            {
            case kStart:
                StartFlying(app);
                // The number must be the one in the guild's member list, or the client could not
                // find itself there. It is set before the script is added, so it is in place when
                // the first message arrives.
                g_pMyGear->Pilot().Record().CharacterUniqueNumber = kOwnNumber;
                std::strcpy(g_pMyGear->Pilot().Record().CharacterName, "飞行员");
                // The option table is global, so the old value is kept and put back in the last
                // phase. With option 5 at 0 the guild invitation is turned down without asking.
                savedGuildOption = std::exchange(g_pGameOptionTable[5], 0);
                ASSERT_TRUE(server->AddSteps(GuildScript(), error)) << error;
                phase = kGuildFlow;
                break;
            case kGuildFlow:
                // Asks without waiting. Blocking here would stop the client from giving the
                // answers the script is waiting for.
                if (!server->WaitForScript(0)) break;
                // Copied after the whole guild script, so the list already lacks the wingman who
                // left.
                members.assign(guild.Members().begin(), guild.Members().end());
                ownGuild = g_pMyGear->Pilot().GuildUniqueNumber();
                ASSERT_TRUE(server->AddSteps(SocialScript(), error)) << error;
                phase = kSocialFlow;
                break;
            // This script has no "expect" step, so its end would only mean that the messages were
            // sent. The asker's name among the whisper partners shows that the client has handled
            // the last one.
            case kSocialFlow:
                // The brought call is the script's last message.
                if (std::strcmp(g_pMyGear->Input().RecentWhisperNames()[0], "提问者") != 0) break;
                friends = friendList.names;
                // The order of these names fixes the order of the result. "Bad" and "bad" are both
                // tried, so the entry must be gone under either spelling.
                for (const char* name : {"Worse", "讨厌", "Bad", "bad"})
                    if (rejectList.Contains(name)) rejects.emplace_back(name);
                // Read before the box is closed a few lines below; afterwards the answer would be
                // no.
                friendBox = HasGameBox(132);
                inserter = friendList.GetInserterName();
                recentWhisper = g_pMyGear->Input().RecentWhisperNames()[0];
                g_pGameOptionTable[5] = savedGuildOption;
                CloseGameBox(132);
                CloseGameBox(123);
                phase = kDone;
                Close(app);
                break;
            case kDone:
                break;
            }
        });
    orv::SetReportHook({});
    EXPECT_FALSE(timedOut);

    // The guild: both members in, the wingman's rank raised, then the wingman gone.
    EXPECT_EQ(ownGuild, kGuild);
    // Stops here unless exactly one member is left, since the next line reads the first entry.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_STREQ(members[0].CharacterName, "飞行员");
    const std::vector<std::string> guildLines = {
        std::string("'僚机'的军团阶级已变更为 '") + GetGuildRankName(2) + "'", "军团战以开始", "'僚机'已退出飞行军团"};
    // The chat also holds lines from other sources. Filtering by the expected texts and comparing
    // the whole list checks their order and that none was written twice.
    std::vector<std::string> seen;
    for (const std::string& line : chat)
        if (std::find(guildLines.begin(), guildLines.end(), line) != guildLines.end()) seen.push_back(line);
    EXPECT_EQ(seen, guildLines);
    // The client's requests, byte for byte.
    auto im = [&](uint16_t type)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& packet : server->Received(ServerChannel::IM))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type)
                bodies.emplace_back(packet.begin() + 2, packet.end());
        return bodies;
    };
    EXPECT_EQ(im(T_IC_GUILD_GET_DISMEMBER_DATE), std::vector<std::vector<uint8_t>>{Number(kGuild)});
    EXPECT_EQ(im(T_IC_GUILD_REJECT_INVITE), std::vector<std::vector<uint8_t>>{Number(kOtherGuild)});
    // Two requests and no more: guild 0x77 after the founding and 0x55 after the reload. A third
    // would mean that the founding sent while a guild was held had been followed up.
    EXPECT_EQ(im(T_IC_GUILD_GET_GUILD_INFO), (std::vector<std::vector<uint8_t>>{Number(kFoundedGuild), Number(kGuild)}));
    EXPECT_EQ(Bodies(T_FC_GUILD_GET_WAR_INFO), std::vector<std::vector<uint8_t>>{Number(kGuild)});
    // Sixteen bytes: three 32-bit numbers, the 16-bit 4, and two zero bytes where the summon had
    // 0xFFFF.
    EXPECT_EQ(Bodies(0x370A), (std::vector<std::vector<uint8_t>>{{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}}));
    EXPECT_TRUE(opened.empty() || opened.front().first != 12) << "an invitation with option 5 off opens no box";

    // Friends and rejects: "bad" removes "Bad" (case ignored); only the stranger's request asks.
    EXPECT_EQ(friends, (std::vector<std::string>{"朋友", "老友"}));
    EXPECT_EQ(rejects, (std::vector<std::string>{"Worse", "讨厌"}));
    EXPECT_TRUE(friendBox);
    EXPECT_EQ(inserter, "新人");
    // Two invitations were sent, but one box is expected, so the rejected pilot's invitation must
    // have been dropped without a question.
    std::vector<std::pair<uint32_t, std::string>> roomBoxes;
    for (const auto& box : opened)
        if (box.first == 123) roomBoxes.push_back(box);
    EXPECT_EQ(roomBoxes, (std::vector<std::pair<uint32_t, std::string>>{{123, "邀请朋友进入聊天室。"}}));

    // The game masters' queue: the count, then the brought call, whose asker becomes a whisper partner.
    char nation[32] = {};
    // The name is looked up from influence 2, the value in the call record, so the expected line
    // follows the game's own naming.
    CopyInfluenceName(nation, sizeof(nation), 2);
    // Guards the two accesses counted from the end of the list.
    ASSERT_GE(chat.size(), 2u);
    EXPECT_EQ(chat[chat.size() - 2], "目前未处理的疑问有3个");
    EXPECT_EQ(chat.back(), std::string("[提问者 - ") + nation + "][2026-12-14 00:00:00][帮帮我]");
    EXPECT_EQ(recentWhisper, "提问者");
}

TEST_F(ClientAgainstServer, ChatRoomsAreListedCreatedJoinedAndLeftWithTheirBodies)
{
    std::vector<FACE_CALL> roomCalls;
    // The -1 also means that the test has not started yet: the first pass replaces it with the
    // tab's real value.
    int tabBeforeCreate = -1, tabAfterCreate = -1;
    bool created = false, invited = false, left = false, accepted = false;
    // True once at least the given number of calls by that name has been collected. The list keeps
    // growing during the run, so a condition that has become true stays true.
    auto seen = [&](const char* name, size_t count = 1)
    {
        return static_cast<size_t>(std::count_if(roomCalls.begin(), roomCalls.end(),
                                                 [&](const FACE_CALL& call) { return call.name == name; })) >= count;
    };
    // The box's confirmation, as the player's OK button gives it.
    auto confirm = [](int type, const char* typed = nullptr)
    {
        // The cast holds because this test puts a CMessageBoxManager in place of the fake boxes
        // before the run begins.
        CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
        for (const auto& box : boxes.GetBoxes())
            if (box->m_nType == type)
            {
                if (typed) box->SetInputText(typed);
                // The loop is left right after the confirmation, because confirming may change the
                // list of boxes being walked. The box is closed afterwards for the same reason.
                box->OnConfirm(0);
                break;
            }
        boxes.CloseBox(type);
    };
    auto imSends = [](uint16_t type, const orv::ByteWriter& body)
    { g_pIMSocketManager->SendMsg(type, body.bytes().data(), static_cast<int>(body.size())); };
    // The boxes as the game keeps them; the chat-room page and the chat window's tab as they are asked.
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    windows.hud.messageBoxesFace = &gameBoxes;
    int chatRoomTab = 0;
    Run(
        [&](CTestApplication& app)
        {
            // The calls are moved out of the taken list, so the loop variable is not const. The
            // tab keeps the last value it was given.
            for (FACE_CALL& call : TakeFaceCalls())
                if (call.name.starts_with("IChatRoomWindow::"))
                    roomCalls.push_back(std::move(call));
                else if (call.name == "IChatWindow::EnableChatRoomTab")
                    chatRoomTab = std::stoi(call.args[0]);
            if (tabBeforeCreate < 0)
            {
                StartFlying(app);
                // Forgets page calls made while the flight was starting; they would otherwise
                // stand ahead of the expected ones.
                roomCalls.clear();
                g_pMyGear->Pilot().Record().CharacterUniqueNumber = kOwnNumber;
                std::strcpy(g_pMyGear->Pilot().Record().CharacterName, "飞行员");
                tabBeforeCreate = chatRoomTab;
                std::string error;
                // The script goes in before the first request is sent, because its first step
                // waits for exactly that request.
                ASSERT_TRUE(server->AddSteps(ChatRoomScript(), error)) << error;
                // The chat-room page asks for the list from its start.
                imSends(T_IC_CHATROOM_LIST_INFO, orv::ByteWriter{}.write(uint32_t{0}));
            }
            if (!created && seen("IChatRoomWindow::SetRoomList"))
            {
                // "createb" of the creation popup: an open room for eight.
                orv::ByteWriter create;
                // The body takes 34 + 2 + 4 + 5 + 1 + 2 = 48 bytes, with the 8 in a single byte.
                create.writeFixedString("飞行员的聊天室", 34).pad(2).write(int32_t{0}).pad(5).write(uint8_t{8}).pad(2);
                imSends(T_IC_CHATROOM_CREATE, create);
                // The condition stays true on later passes, so without this flag the request would
                // go out again each time. The flags of the later steps do the same work.
                created = true;
            }
            if (!invited && seen("IChatRoomWindow::SetMemberInfo"))
            {
                // Read at the first member information, when the room exists and the tab should be
                // on.
                tabAfterCreate = chatRoomTab;
                // The room's number travels with the box and the name is typed into it, so the
                // invitation's body is put together from both.
                gameBoxes.AddMessageBox("请输入需要邀请的战机", 122, kOwnRoom);
                confirm(122, "僚机");
                invited = true;
            }
            if (!left && seen("IChatRoomWindow::OnMemberLeft"))
            {
                // The leave request needs the current room, which the fake windows can give only
                // as a set answer. It has to be set before the box is confirmed.
                SetFaceAnswer("ISocialWindows::GetCurrentChatRoom", kOwnRoom);
                gameBoxes.AddMessageBox("确定从聊天室退出吗?", 124);
                confirm(124);
                left = true;
            }
            // This box is opened by the client itself when the invitation arrives, so the test
            // waits for it instead of adding it.
            if (!accepted && HasGameBox(123))
            {
                confirm(123);
                accepted = true;
            }
            if (seen("IChatRoomWindow::SetMemberInfo", 3)) Close(app);
        });
    EXPECT_FALSE(timedOut);

    // The page's operations in order, each with the body the server sent.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> expected = {
        {"IChatRoomWindow::SetRoomList", RoomList().release()},
        {"IChatRoomWindow::OnRoomCreated", Number(kOwnRoom)},
        {"IChatRoomWindow::SetMemberInfo", RoomMembers(kOwnRoom, {{kOwnNumber, "飞行员"}}).release()},
        {"IChatRoomWindow::OnJoined", RoomMember(kWingmanNumber, "僚机").release()},
        {"IChatRoomWindow::SetMemberInfo",
         RoomMembers(kOwnRoom, {{kOwnNumber, "飞行员"}, {kWingmanNumber, "僚机"}}).release()},
        {"IChatRoomWindow::OnMemberLeft", RoomMember(kWingmanNumber, "僚机").release()},
        {"IChatRoomWindow::OnMemberLeft", RoomMember(kOwnNumber, "飞行员").release()},
        {"IChatRoomWindow::OnJoined", RoomMember(kOwnNumber, "飞行员").release()},
        {"IChatRoomWindow::SetMemberInfo", RoomMembers(kInvitingRoom, {{kOwnNumber, "飞行员"}}).release()},
    };
    // Name and body are compared together as one list, so a missing, extra or misplaced call
    // fails, as does a body that was changed on its way to the page.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> calls;
    for (const FACE_CALL& call : roomCalls) calls.emplace_back(call.name, call.body);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(std::pair(tabBeforeCreate, tabAfterCreate), std::pair(0, 1)) << "the chat-room tab";

    // The client's requests, byte for byte: the invitation, the leave and the accepted invitation
    // come from the boxes.
    auto im = [&](uint16_t type)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& packet : server->Received(ServerChannel::IM))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type)
                bodies.emplace_back(packet.begin() + 2, packet.end());
        return bodies;
    };
    EXPECT_EQ(im(T_IC_CHATROOM_REQUEST_INVITE),
              std::vector<std::vector<uint8_t>>{RoomMember(kOwnRoom, "僚机").release()});
    // The room's number, 9, and the own name, in the same 24-byte shape as a member.
    EXPECT_EQ(im(T_IC_CHATROOM_LEAVE), std::vector<std::vector<uint8_t>>{RoomMember(kOwnRoom, "飞行员").release()});
    // Room 12, not 9: the accepted invitation must name the inviting room and not the one the
    // pilot has just left.
    EXPECT_EQ(im(T_IC_CHATROOM_ACCEPT_INVITE), std::vector<std::vector<uint8_t>>{Number(kInvitingRoom)});
    // Only the number of requests is checked, since the body was written by this test itself.
    EXPECT_EQ(im(T_IC_CHATROOM_CREATE).size(), 1u);
}
