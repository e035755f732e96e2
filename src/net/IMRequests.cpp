/*
 * Builds the requests for the IM server as a message type with a packed body, and hands finished
 * requests to the connection manager. A typical builder zero-fills a body struct, copies its
 * arguments in and passes it to Build; single values go as the whole body, and bodies of variable
 * length are put together with a ByteWriter. Builders keep no state and send nothing themselves.
 * The caller passes the result to Send, Write or SendOnArenaSocket, which differ in how the
 * connection is chosen; SendChat leaves even the building to the manager.
 */
#include "net/IMRequests.h"

#include "net/CharacterInfo.h"
#include "net/CommunityRecords.h"
#include "net/IMSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "net/RequestFields.h"
#include "net/WinSocket.h"
#include "net/VoiceProtocol.h"

using namespace request_fields;

namespace
{
constexpr uint16_t kIMMemberJoined = 0xD083; // a member joined a formation's or guild's voice call
constexpr size_t kLoginAccountNameSize = 20;
constexpr size_t kLoginStringSize = 33;
// One width for the notice, the guild introduction and the self introduction, so changing it
// changes all three messages.
constexpr size_t kGuildTextSize = 512;

#pragma pack(push, 1)
// Packing is 1 from here down to the pop, so the compiler adds no gaps: filler bytes are spelled
// out as fields, and each static_assert pins the total. Here that is 20 + 20 + 20 + 33 + 1 = 94.
struct MSG_IC_CONNECT_LOGIN
{
    char AccountName[kLoginAccountNameSize];
    // ConnectLogin does not fill this field, so it goes out as zeros; it must stay, because it
    // places CharacterName at offset 40.
    char Reserved[SIZE_MAX_CHARACTER_NAME];
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
    char LoginString[kLoginStringSize];
    uint8_t Pad;
};
static_assert(sizeof(MSG_IC_CONNECT_LOGIN) == 94);

// Depends on the packing: MapIndex sits at offset 30 and the total is 30 + 4 + 6 = 40. With
// natural alignment it would move to 32 and the struct would grow to 44.
struct MSG_IC_ADMIN_CALL_GUILD
{
    char Text[30];
    uint32_t MapIndex;
    int16_t X, Y, Z;
};
static_assert(sizeof(MSG_IC_ADMIN_CALL_GUILD) == 40);

struct MSG_IC_ADMIN_CALL_CHARACTER
{
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
    uint32_t MapIndex;
    int16_t X, Y, Z;
};
static_assert(sizeof(MSG_IC_ADMIN_CALL_CHARACTER) == 30);

struct MSG_IC_CHAT_NAME
{
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
};
static_assert(sizeof(MSG_IC_CHAT_NAME) == 20);

// The chat line's head (after its type, which is the chat kind); a whisper adds the target's name and a zero byte, then the text follows
// as a length byte, the text and its terminator.
struct MSG_IC_CHAT_HEAD
{
    char SenderName[SIZE_MAX_CHARACTER_NAME];
};
static_assert(sizeof(MSG_IC_CHAT_HEAD) == 20);

// Written straight after the head, so a whisper has 20 + 21 = 41 bytes before the text's length
// byte.
struct MSG_IC_CHAT_WHISPER_TARGET
{
    char TargetName[SIZE_MAX_CHARACTER_NAME];
    uint8_t Zero;
};
static_assert(sizeof(MSG_IC_CHAT_WHISPER_TARGET) == 21);

// Pad1 brings Locked to offset 36, Password follows at 40 and MaxMembers at 45, and Pad2 fills the
// body up to 48.
struct MSG_IC_CHATROOM_CREATE
{
    char Name[34];
    uint8_t Pad1[2];
    uint32_t Locked;
    char Password[5];
    uint8_t MaxMembers;
    uint8_t Pad2[2];
};
static_assert(sizeof(MSG_IC_CHATROOM_CREATE) == 48);

// Shares its message type with MSG_IC_CHATROOM_JOIN_LOCKED, so the two must keep the same size and
// offsets: Zero lies where that one has WithPassword, and Pad where it has Password.
struct MSG_IC_CHATROOM_JOIN
{
    uint32_t RoomNumber;
    uint32_t Zero;
    uint8_t Pad[8];
};
static_assert(sizeof(MSG_IC_CHATROOM_JOIN) == 16);

// Serves both leaving a room, with the own name, and inviting a pilot, with that pilot's name.
struct MSG_IC_CHATROOM_NAMED_MEMBER
{
    uint32_t RoomNumber;
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
};
static_assert(sizeof(MSG_IC_CHATROOM_NAMED_MEMBER) == 24);

// The field is wider than the text it carries: 5 characters leave 3 zero bytes and bring the body
// to 4 + 4 + 8 = 16.
constexpr size_t kChatRoomPasswordField = 8;
constexpr size_t kChatRoomPasswordChars = 5;

// A locked room's join: the room, a 1 that says a password follows, the password.
struct MSG_IC_CHATROOM_JOIN_LOCKED
{
    uint32_t RoomNumber;
    uint32_t WithPassword;
    char Password[kChatRoomPasswordField];
};
static_assert(sizeof(MSG_IC_CHATROOM_JOIN_LOCKED) == 16);

constexpr size_t kGuildNameField = 30;

struct MSG_IC_GUILD_CREATE
{
    char GuildName[kGuildNameField];
};
static_assert(sizeof(MSG_IC_GUILD_CREATE) == 30);

// The call id comes first here, while MSG_IC_VOICE_READY starts with the account. Both are 32-bit
// numbers, so the compiler would not notice a swap.
struct MSG_IC_VOICE_ACCEPT
{
    uint32_t CallId;
    uint32_t AccountUniqueNumber;
};
static_assert(sizeof(MSG_IC_VOICE_ACCEPT) == 8);

struct MSG_IC_CHATROOM_CHANGE_NAME
{
    uint32_t RoomNumber;
    char Name[34];
    uint8_t Pad[2];
};
static_assert(sizeof(MSG_IC_CHATROOM_CHANGE_NAME) == 40);

struct MSG_IC_CHATROOM_CHANGE_MAX_MEMBER
{
    uint32_t RoomNumber;
    uint8_t MaxMembers;
    uint8_t Pad[3];
};
static_assert(sizeof(MSG_IC_CHATROOM_CHANGE_MAX_MEMBER) == 8);

struct MSG_IC_CHATROOM_CHANGE_LOCK_PW
{
    uint32_t RoomNumber;
    uint32_t Locked;
    char Password[5];
    uint8_t Pad[3];
};
static_assert(sizeof(MSG_IC_CHATROOM_CHANGE_LOCK_PW) == 16);

struct MSG_IC_CHATROOM_MEMBER
{
    uint32_t RoomNumber;
    uint32_t CharacterNumber;
};
static_assert(sizeof(MSG_IC_CHATROOM_MEMBER) == 8);

struct MSG_IC_CHATROOM_BAN
{
    uint32_t RoomNumber;
    uint32_t CharacterNumber;
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
};
static_assert(sizeof(MSG_IC_CHATROOM_BAN) == 28);

struct MSG_IC_GUILD_SET_RANK
{
    uint32_t CharacterNumber;
    uint8_t Rank;
    uint8_t Pad[3];
};
static_assert(sizeof(MSG_IC_GUILD_SET_RANK) == 8);

struct MSG_IC_GUILD_TEXT
{
    char Text[kGuildTextSize];
};
static_assert(sizeof(MSG_IC_GUILD_TEXT) == 512);

struct MSG_IC_GUILD_UPDATE_SELFINTRODUCTION
{
    uint32_t GuildNumber;
    char Text[kGuildTextSize];
};
static_assert(sizeof(MSG_IC_GUILD_UPDATE_SELFINTRODUCTION) == 516);

// The three filler bytes after UnitKind put Level at offset 28: 4 + 20 + 1 + 3.
struct MSG_IC_GUILD_APPLICANT_INVITE
{
    uint32_t CharacterNumber;
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
    uint8_t UnitKind;
    uint8_t Pad[3];
    int32_t Level;
};
static_assert(sizeof(MSG_IC_GUILD_APPLICANT_INVITE) == 32);

struct MSG_IC_GUILD_APPLICANT_REJECT_INVITE
{
    uint32_t CharacterNumber;
    char GuildName[30];
    uint8_t Pad[2];
};
static_assert(sizeof(MSG_IC_GUILD_APPLICANT_REJECT_INVITE) == 36);

struct MSG_IC_PARTY_JOIN_FREE
{
    uint64_t FormationNumber;
    char Password[5];
    uint8_t Pad[3];
};
static_assert(sizeof(MSG_IC_PARTY_JOIN_FREE) == 16);

// The trailing Zero brings the body to 16 bytes, the same size as the master transfer, which has a
// second character number in that place.
struct MSG_IC_PARTY_MEMBER
{
    uint64_t FormationNumber;
    uint32_t CharacterNumber;
    uint32_t Zero;
};
static_assert(sizeof(MSG_IC_PARTY_MEMBER) == 16);

struct MSG_IC_PARTY_TRANSFER_MASTER
{
    uint64_t FormationNumber;
    uint32_t OwnNumber;
    uint32_t CharacterNumber;
};
static_assert(sizeof(MSG_IC_PARTY_TRANSFER_MASTER) == 16);

struct MSG_IC_PARTY_CHANGE_FLIGHT_FORMATION
{
    uint64_t FormationNumber;
    uint32_t Shape;
    uint32_t Zero;
};
static_assert(sizeof(MSG_IC_PARTY_CHANGE_FLIGHT_FORMATION) == 16);

// The assert also guards PARTY_INFO, which must be 60 bytes to make 4 + 60 = 64. A field added to
// that struct stops the build here instead of silently changing the message.
struct MSG_IC_PARTY_CREATE
{
    uint32_t OwnNumber;
    PARTY_INFO Settings;
};
static_assert(sizeof(MSG_IC_PARTY_CREATE) == 64);

// The reason precedes the call id, and VoiceRefuse fills the struct by position, so reordering the
// fields would swap the two values without an error.
struct MSG_IC_VOICE_REFUSE
{
    uint32_t Reason;
    uint32_t CallId;
};
static_assert(sizeof(MSG_IC_VOICE_REFUSE) == 8);

struct MSG_IC_VOICE_READY
{
    uint32_t AccountUniqueNumber;
    uint32_t CallId;
    char CharacterName[SIZE_MAX_CHARACTER_NAME];
};
static_assert(sizeof(MSG_IC_VOICE_READY) == 28);

struct MSG_IC_VOICE_MEMBER_JOINED
{
    uint8_t Kind;
    uint8_t Pad[3];
    uint32_t CharacterNumber;
};
static_assert(sizeof(MSG_IC_VOICE_MEMBER_JOINED) == 8);
#pragma pack(pop)

// Common builder for requests whose whole body is one pilot name: friend and reject lists, guild
// invitations and voice calls. The body is 20 bytes however short the name is, the rest being
// zeros.
CRequest NameRequest(uint16_t type, const char* name)
{
    MSG_IC_CHAT_NAME body{};
    PutName(body.CharacterName, name);
    return Build(type, body);
}

// The body is 512 bytes whatever the text's length; a 10-character notice is followed by zeros to
// the end of the field.
CRequest GuildTextRequest(uint16_t type, const char* text)
{
    MSG_IC_GUILD_TEXT body{};
    PutName(body.Text, text);
    return Build(type, body);
}
} // namespace

namespace IMRequests
{
int Send(CIMSocketManager* sockets, const CRequest& request)
{
    return sockets ? sockets->SendMsg(request.Type, request.Data(), request.Length()) : 0;
}

int Write(CIMSocketManager* sockets, const CRequest& request)
{
    // A missing manager counts as not sent, the same 0 that Send gives.
    if (!sockets) return 0;
    // Kept in a local so that the bytes behind data() stay alive for the whole call to the
    // manager.
    const std::vector<uint8_t> message = request.Message();
    return sockets->Write(message.data(), static_cast<int>(message.size()), 0);
}

int SendOnArenaSocket(CIMSocketManager* sockets, const CRequest& request)
{
    CWinSocket* arena = sockets ? sockets->GetArenaSocket() : nullptr;
    // Writing to the socket directly goes round the manager's SendMsg, so the request lock has to
    // be asked here. The order matters: a null arena also covers a null manager, which makes the
    // GetRequestLock call valid, and without an arena socket the lock is not touched.
    if (!arena || !RequestMayGo(sockets->GetRequestLock(), request.Type)) return 0;
    return arena->WriteMessage(request.Type, request.Data(), request.Length());
}

void SendChat(CIMSocketManager* sockets, uint16_t chatType, const char* targetName, const char* text)
{
    // Without a manager the line is dropped, and the caller gets no result to tell.
    if (sockets) sockets->SendChat(chatType, targetName, text);
}

CRequest ConnectAlive()
{
    return Empty(T_IC_CONNECT_ALIVE);
}

CRequest ConnectLogin(std::string_view accountName, std::string_view characterName, std::string_view loginString)
{
    MSG_IC_CONNECT_LOGIN body{};
    PutText(body.AccountName, accountName);
    PutText(body.CharacterName, characterName);
    PutText(body.LoginString, loginString);
    CRequest request = Build(T_IC_CONNECT_LOGIN, body);
    // Must come after Build, which still needs the fields. explicit_bzero is used because a plain
    // memset on a local that is not read again may be optimized away, leaving the login string on
    // the stack.
    explicit_bzero(&body, sizeof(body));
    return request;
}

CRequest AdminGetServerStat()
{
    return Empty(T_IC_ADMIN_GET_SERVER_STAT);
}

CRequest AdminCallGuild(std::string_view text, uint32_t mapIndex, int16_t x, int16_t y, int16_t z)
{
    MSG_IC_ADMIN_CALL_GUILD body{};
    PutText(body.Text, text);
    body.MapIndex = mapIndex;
    body.X = x;
    body.Y = y;
    body.Z = z;
    return Build(T_IC_ADMIN_CALL_GUILD, body);
}

CRequest AdminCallCharacter(std::string_view name, uint32_t mapIndex, int16_t x, int16_t y, int16_t z)
{
    MSG_IC_ADMIN_CALL_CHARACTER body{};
    PutText(body.CharacterName, name);
    body.MapIndex = mapIndex;
    body.X = x;
    body.Y = y;
    body.Z = z;
    return Build(T_IC_ADMIN_CALL_CHARACTER, body);
}

// Lays the line out as sender, whisper target if there is one, length byte, text and zero byte.
// With the text "hello", n is 5 and the length byte 6, which makes 20 + 1 + 5 + 1 = 27 bytes, or
// 48 for a whisper.
CRequest Chat(uint16_t chatType, const char* senderName, const char* targetName, const char* text)
{
    // The limit leaves room for the terminator, so longer text is cut. A null text counts as empty
    // and goes as the length byte 1 and a zero byte.
    const size_t n = text ? strnlen(text, SIZE_MAX_CHAT_MESSAGE - 1) : 0;
    orv::ByteWriter writer;
    MSG_IC_CHAT_HEAD head{};
    PutName(head.SenderName, senderName);
    writer.write(head);
    // Only a whisper carries a target; for the other chat kinds targetName is ignored.
    if (chatType == T_IC_CHAT_PTOP)
    {
        MSG_IC_CHAT_WHISPER_TARGET target{};
        PutName(target.TargetName, targetName);
        writer.write(target);
    }
    // The length counts the terminator and has to fit in one byte, so SIZE_MAX_CHAT_MESSAGE must
    // not exceed 255.
    writer.write(static_cast<uint8_t>(n + 1)).writeBytes(text, n).write(uint8_t{0});
    return Build(chatType, writer);
}

CRequest ChangeChatFlag(uint16_t flags)
{
    // A bare value is the whole body, so the parameter's type sets the size on the wire: 2 bytes
    // here, 4 for a uint32_t room or guild number, 8 for a formation number. Widening a parameter
    // would change the message.
    return Build(T_IC_CHAT_CHANGE_CHAT_FLAG, flags);
}

CRequest FriendAndRejectListLoading()
{
    return Empty(T_IC_CHAT_FRIENDLIST_AND_REJECTLIST_LOADING);
}

CRequest FriendListInsert(const char* name)
{
    return NameRequest(T_IC_CHAT_FRIENDLIST_INSERT, name);
}

CRequest FriendListDelete(const char* name)
{
    return NameRequest(T_IC_CHAT_FRIENDLIST_DELETE, name);
}

CRequest FriendListRefresh()
{
    return Empty(T_IC_CHAT_FRIENDLIST_REFRESH);
}

CRequest RejectListInsert(const char* name)
{
    return NameRequest(T_IC_CHAT_REJECTLIST_INSERT, name);
}

CRequest RejectListDelete(const char* name)
{
    return NameRequest(T_IC_CHAT_REJECTLIST_DELETE, name);
}

CRequest ChatRoomListInfo(uint32_t fromRoom)
{
    return Build(T_IC_CHATROOM_LIST_INFO, fromRoom);
}

CRequest ChatRoomCreate(std::string_view name, std::string_view password, uint8_t maxMembers)
{
    MSG_IC_CHATROOM_CREATE body{};
    PutText(body.Name, name);
    // The lock follows from the password: an empty one makes an open room, any other a locked one.
    body.Locked = password.empty() ? 0 : 1;
    PutText(body.Password, password);
    body.MaxMembers = maxMembers;
    return Build(T_IC_CHATROOM_CREATE, body);
}

CRequest ChatRoomJoin(uint32_t room)
{
    MSG_IC_CHATROOM_JOIN body{};
    body.RoomNumber = room;
    return Build(T_IC_CHATROOM_JOIN, body);
}

// The own pilot's name goes with the room number. Without a pilot record the request is still
// built, with the name left as zeros. The length is measured with strnlen, so a name that fills
// its field without a terminator is not read past its end.
CRequest ChatRoomLeave(uint32_t room, const CHARACTER_INFO* own)
{
    MSG_IC_CHATROOM_NAMED_MEMBER body{};
    body.RoomNumber = room;
    // The name is cut to keep a terminator.
    if (own) PutText(body.CharacterName, std::string_view(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName))));
    return Build(T_IC_CHATROOM_LEAVE, body);
}

CRequest ChatRoomChangeName(uint32_t room, std::string_view name)
{
    MSG_IC_CHATROOM_CHANGE_NAME body{};
    body.RoomNumber = room;
    PutText(body.Name, name);
    return Build(T_IC_CHATROOM_CHANGE_NAME, body);
}

CRequest ChatRoomChangeMaxMember(uint32_t room, uint8_t maxMembers)
{
    MSG_IC_CHATROOM_CHANGE_MAX_MEMBER body{};
    body.RoomNumber = room;
    body.MaxMembers = maxMembers;
    return Build(T_IC_CHATROOM_CHANGE_MAX_MEMBER, body);
}

CRequest ChatRoomChangeLockPassword(uint32_t room, std::string_view password)
{
    MSG_IC_CHATROOM_CHANGE_LOCK_PW body{};
    body.RoomNumber = room;
    // An empty password is how a room is unlocked: Locked becomes 0 and the password field stays
    // zero.
    body.Locked = password.empty() ? 0 : 1;
    PutText(body.Password, password);
    return Build(T_IC_CHATROOM_CHANGE_LOCK_PW, body);
}

CRequest ChatRoomOtherMemberInfo(uint32_t room)
{
    return Build(T_IC_CHATROOM_OTHER_MEMBER_INFO, room);
}

CRequest ChatRoomChangeMaster(uint32_t room, uint32_t characterNumber)
{
    // Filled by position, room first and then the new master; both are 32-bit numbers, so swapped
    // arguments would compile.
    return Build(T_IC_CHATROOM_CHANGE_MASTER, MSG_IC_CHATROOM_MEMBER{room, characterNumber});
}

CRequest ChatRoomBan(uint32_t room, uint32_t characterNumber, const char* name)
{
    MSG_IC_CHATROOM_BAN body{};
    body.RoomNumber = room;
    body.CharacterNumber = characterNumber;
    PutRaw(body.CharacterName, name);
    return Build(T_IC_CHATROOM_BAN, body);
}

CRequest GuildGetGuildInfo(uint32_t guild)
{
    return Build(T_IC_GUILD_GET_GUILD_INFO, guild);
}

CRequest GuildGetDismemberDate(uint32_t guild)
{
    return Build(T_IC_GUILD_GET_DISMEMBER_DATE, guild);
}

CRequest GuildGetGuildMark(uint32_t guild)
{
    return Build(T_IC_GUILD_GET_GUILD_MARK, guild);
}

CRequest GuildGetOtherGuildInfo(uint32_t guild)
{
    return Build(T_IC_GUILD_GET_OTHER_GUILD_INFO, guild);
}

CRequest GuildRejectInvite(uint32_t guild)
{
    return Build(T_IC_GUILD_REJECT_INVITE, guild);
}

CRequest GuildRequestInvite(const char* name)
{
    return NameRequest(T_IC_GUILD_REQUEST_INVITE, name);
}

CRequest GuildSurrenderGuildWar()
{
    return Empty(T_IC_GUILD_SURRENDER_GUILD_WAR);
}

CRequest GuildSetRank(uint32_t characterNumber, uint8_t rank)
{
    MSG_IC_GUILD_SET_RANK body{};
    body.CharacterNumber = characterNumber;
    body.Rank = rank;
    return Build(T_IC_GUILD_SET_RANK, body);
}

// The body is 4 + size bytes: a mark of 1000 bytes gives 1004. `file` must have at least `size`
// readable bytes, as nothing here checks or limits the count.
CRequest GuildSetGuildMark(const uint8_t* file, uint32_t size)
{
    orv::ByteWriter writer;
    writer.write(size).writeBytes(file, size);
    return Build(T_IC_GUILD_SET_GUILD_MARK, writer);
}

CRequest GuildNoticeWrite(const char* notice)
{
    return GuildTextRequest(T_IC_GUILD_NOTICE_WRITE, notice);
}

CRequest GuildSearchIntroduction()
{
    return Empty(T_IC_GUILD_SEARCH_INTRODUCTION);
}

CRequest GuildGetIntroduction()
{
    return Empty(T_IC_GUILD_GET_INTRODUCTION);
}

CRequest GuildUpdateIntroduction(const char* text)
{
    return GuildTextRequest(T_IC_GUILD_UPDATE_INTRODUCTION, text);
}

CRequest GuildDeleteIntroduction()
{
    return Empty(T_IC_GUILD_DELETE_INTRODUCTION);
}

CRequest GuildGetSelfIntroduction(uint32_t characterNumber)
{
    return Build(T_IC_GUILD_GET_SELF_INTRODUCTION, characterNumber);
}

// Does not use GuildTextRequest, because the guild number stands before the text and makes the
// body 516 bytes.
CRequest GuildUpdateSelfIntroduction(uint32_t guild, const char* text)
{
    MSG_IC_GUILD_UPDATE_SELFINTRODUCTION body{};
    body.GuildNumber = guild;
    PutName(body.Text, text);
    return Build(T_IC_GUILD_UPDATE_SELFINTRODUCTION, body);
}

CRequest GuildDeleteSelfIntroduction()
{
    return Empty(T_IC_GUILD_DELETE_SELFINTRODUCTION);
}

CRequest GuildGetApplicant()
{
    return Empty(T_IC_GUILD_GET_APPLICANT);
}

CRequest GuildApplicantInvite(uint32_t characterNumber, const char* name, uint8_t unitKind, int32_t level)
{
    MSG_IC_GUILD_APPLICANT_INVITE body{};
    body.CharacterNumber = characterNumber;
    PutName(body.CharacterName, name);
    body.UnitKind = unitKind;
    body.Level = level;
    return Build(T_IC_GUILD_APPLICANT_INVITE, body);
}

CRequest GuildApplicantRejectInvite(uint32_t characterNumber, const CHARACTER_INFO* own)
{
    MSG_IC_GUILD_APPLICANT_REJECT_INVITE body{};
    body.CharacterNumber = characterNumber;
    if (own) PutRaw(body.GuildName, own->GuildName);
    return Build(T_IC_GUILD_APPLICANT_REJECT_INVITE, body);
}

CRequest PartyLeaveFromMainToArena()
{
    return Empty(T_IC_PARTY_LEAVE_FROM_M_TO_A);
}

CRequest PartyLeaveFromArenaToMain()
{
    return Empty(T_IC_PARTY_LEAVE_FROM_A_TO_M);
}

CRequest PartyRequestPartyInfoFromArenaToMain()
{
    return Empty(T_IC_PARTY_REQUEST_PARTYINFO_FROM_A_TO_M);
}

CRequest PartyRecommendationMember()
{
    return Empty(T_IC_PARTY_RECOMMENDATION_MEMBER);
}

CRequest PartyListInfo(uint64_t afterFormation)
{
    return Build(T_IC_PARTY_LIST_INFO, afterFormation);
}

CRequest PartyChangeInfo(const PARTY_INFO& settings)
{
    // The struct is itself the body, so its memory layout is the wire format, here and in
    // PartyCreate, which puts the own number in front of it.
    return Build(T_IC_PARTY_CHANGE_INFO, settings);
}

CRequest PartyCreate(uint32_t ownNumber, const PARTY_INFO& settings)
{
    return Build(T_IC_PARTY_CREATE, MSG_IC_PARTY_CREATE{ownNumber, settings});
}

CRequest PartyGetAllMember(uint64_t formation)
{
    return Build(T_IC_PARTY_GET_ALL_MEMBER, formation);
}

CRequest PartyJoinFree(uint64_t formation, const char* password)
{
    MSG_IC_PARTY_JOIN_FREE body{};
    body.FormationNumber = formation;
    PutName(body.Password, password);
    return Build(T_IC_PARTY_JOIN_FREE, body);
}

CRequest PartyLeave(uint64_t formation)
{
    return Build(T_IC_PARTY_LEAVE, formation);
}

CRequest PartyBanMember(uint64_t formation, uint32_t characterNumber)
{
    return Build(T_IC_PARTY_BAN_MEMBER, MSG_IC_PARTY_MEMBER{formation, characterNumber, 0});
}

CRequest PartyTransferMaster(uint64_t formation, uint32_t ownNumber, uint32_t characterNumber)
{
    return Build(T_IC_PARTY_TRANSFER_MASTER, MSG_IC_PARTY_TRANSFER_MASTER{formation, ownNumber, characterNumber});
}

CRequest PartyChangeFlightFormation(uint64_t formation, uint8_t shape)
{
    // The shape widens from one byte to the 32-bit field: shape 3 is sent as the 32-bit value 3.
    // The final 0 fills the body to 16 bytes.
    return Build(T_IC_PARTY_CHANGE_FLIGHT_FORMATION, MSG_IC_PARTY_CHANGE_FLIGHT_FORMATION{formation, shape, 0});
}

CRequest PartyGetFlightPosition(uint32_t ownNumber)
{
    return Build(T_IC_PARTY_GET_FLIGHT_POSITION, ownNumber);
}

// The array reference lets only arrays of exactly five numbers compile. They are written in index
// order without a count, so the body is 5 * 4 = 20 bytes and the caller must give every slot a
// value.
CRequest PartyAllFlightPosition(const uint32_t (&characterNumbers)[5])
{
    orv::ByteWriter writer;
    for (uint32_t number : characterNumbers) writer.write(number);
    return Build(T_IC_PARTY_ALL_FLIGHT_POSITION, writer);
}

CRequest PartyCancelFlightPosition(uint32_t ownNumber)
{
    return Build(T_IC_PARTY_CANCEL_FLIGHT_POSITION, ownNumber);
}

CRequest CountdownDone(uint8_t kind)
{
    return Build(T_IC_COUNTDOWN_DONE, kind);
}

CRequest VoipSet(uint32_t word)
{
    return Build(T_IC_VOIP_SET, word);
}

CRequest VoiceCallRequest(const char* peerName)
{
    return NameRequest(voice::kIMCallRequest, peerName);
}

CRequest VoiceReady(const CHARACTER_INFO* own, uint32_t callId)
{
    MSG_IC_VOICE_READY body{};
    // Without a pilot record the account stays 0 and the name blank, but the call id is still
    // filled in, so the request keeps its call.
    if (own)
    {
        body.AccountUniqueNumber = own->AccountUniqueNumber;
        PutRaw(body.CharacterName, own->CharacterName);
    }
    body.CallId = callId;
    return Build(voice::kIMReady, body);
}

CRequest VoiceHangUp(uint32_t callId)
{
    return Build(voice::kIMHangUp, callId);
}

CRequest VoiceRefuse(uint32_t reason, uint32_t callId)
{
    return Build(voice::kIMRefuse, MSG_IC_VOICE_REFUSE{reason, callId});
}

// Easily confused with VoiceGroupOpen: both send one kind byte and differ only in the message
// type.
CRequest VoiceGroupOpened(uint8_t kind)
{
    return Build(voice::kIMGroupOpened, kind);
}

CRequest VoiceGroupEnd(uint8_t kind)
{
    return Build(voice::kIMGroupEnd, kind);
}

CRequest VoiceMemberJoined(uint8_t kind, uint32_t characterNumber)
{
    // The zero fill matters for the three filler bytes between the kind and the number, which
    // would otherwise carry stray stack contents.
    MSG_IC_VOICE_MEMBER_JOINED body{};
    body.Kind = kind;
    body.CharacterNumber = characterNumber;
    return Build(kIMMemberJoined, body);
}

// Sent under the same message type as ChatRoomJoin; the 1 in WithPassword tells the two apart. It
// is set even for an empty password, so a room without a lock is joined through ChatRoomJoin.
CRequest ChatRoomJoinLocked(uint32_t room, std::string_view password)
{
    MSG_IC_CHATROOM_JOIN_LOCKED body{};
    body.RoomNumber = room;
    body.WithPassword = 1;
    // Cut to 5 characters first, because the 8-byte field alone would let more through: "1234567"
    // goes as "12345" and three zeros. A shorter or empty password is fine, since substr from
    // position 0 cannot throw.
    PutText(body.Password, password.substr(0, kChatRoomPasswordChars));
    return Build(T_IC_CHATROOM_JOIN, body);
}

CRequest ChatRoomRequestInvite(uint32_t room, std::string_view name)
{
    // The same body as ChatRoomLeave, but the name is the invited pilot's, not the sender's.
    MSG_IC_CHATROOM_NAMED_MEMBER body{};
    body.RoomNumber = room;
    PutText(body.CharacterName, name);
    return Build(T_IC_CHATROOM_REQUEST_INVITE, body);
}

CRequest ChatRoomAcceptInvite(uint32_t room)
{
    return Build(T_IC_CHATROOM_ACCEPT_INVITE, room);
}

CRequest ChatRoomRejectInvite(uint32_t room)
{
    return Build(T_IC_CHATROOM_REJECT_INVITE, room);
}

CRequest GuildCreate(std::string_view name)
{
    MSG_IC_GUILD_CREATE body{};
    PutText(body.GuildName, name);
    return Build(T_IC_GUILD_CREATE, body);
}

CRequest GuildAcceptInvite(uint32_t guild)
{
    return Build(T_IC_GUILD_ACCEPT_INVITE, guild);
}

CRequest GuildBanMember(uint32_t characterNumber)
{
    return Build(T_IC_GUILD_BAN_MEMBER, characterNumber);
}

CRequest GuildLeave(uint32_t guild)
{
    return Build(T_IC_GUILD_LEAVE, guild);
}

CRequest GuildCancelDismember(uint32_t guild)
{
    return Build(T_IC_GUILD_CANCEL_DISMEMBER, guild);
}

CRequest GuildNewCommander(uint32_t characterNumber)
{
    return Build(T_IC_GUILD_NEW_COMMANDER, characterNumber);
}

CRequest VoiceAccept(uint32_t callId, uint32_t account)
{
    // Call id first, then account: the reverse of the order in which VoiceReady's body holds them.
    return Build(voice::kIMAccept, MSG_IC_VOICE_ACCEPT{callId, account});
}

CRequest VoiceGroupOpen(uint8_t kind)
{
    return Build(voice::kIMGroupOpen, kind);
}
} // namespace IMRequests
