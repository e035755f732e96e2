/*
 * Answers mail, chat room, guild and formation requests with fixed sample data. OnMessage picks
 * the case by message type, has the helpers above it build the reply bodies and appends the
 * replies to the caller's packet: T_FC types go out through AppendField, T_IC types through
 * AppendIM. A true result means that the type was recognised, even when nothing was appended. The
 * name of the guild last applied to is the one thing remembered between messages; letters, rooms
 * and formations are constants, so deleting, sending or leaving changes nothing in later lists.
 */
#include "testserver/CommunityAnswers.h"

#include "core/DateTime.h"
#include "net/MessageTypes.h"
#include "testserver/FlowMessages.h"

namespace
{
// The two key words open both the title record and the text record, so both must be built from the
// same letter for the pair to agree.
struct COMMUNITY_SAMPLE_LETTER
{
    uint32_t keyFirst;
    uint32_t keySecond;
    const char* sender;
    const char* title;
    const char* text;
    uint32_t read;
    int day;
};
// The private letter goes out with a read word of 0 and the broadcast with 1. Both are constants,
// so a read request leaves the word as it is in the next title list.
constexpr COMMUNITY_SAMPLE_LETTER kCommunityPrivateLetter = {5, 6, "Birch", "你好", "明天在城里见。", 0, 2};
constexpr COMMUNITY_SAMPLE_LETTER kCommunityBroadcastLetter = {7, 8, "GM", "公告", "服务器维护。", 1, 1};

std::vector<uint8_t> CommunityLetterTitle(const COMMUNITY_SAMPLE_LETTER& letter)
{
    CDateTime date;
    date.Set(2026, 3, letter.day, 9, 30, 0);
    orv::ByteWriter body;
    body.write(letter.keyFirst).write(letter.keySecond).writeFixedString(letter.sender, 20).write(date);
    body.write(letter.read).writeFixedString(letter.title, 40);
    return body.release();
}

// The text travels apart from the title: the title record carries sender, date and read word,
// while this one holds just the keys and a field of 1000 bytes.
std::vector<uint8_t> CommunityLetterText(const COMMUNITY_SAMPLE_LETTER& letter)
{
    orv::ByteWriter body;
    body.write(letter.keyFirst).write(letter.keySecond).writeFixedString(letter.text, 1000);
    return body.release();
}

struct COMMUNITY_SAMPLE_ROOM
{
    uint32_t number;
    const char* name;
    int32_t locked;
    const char* master;
    uint32_t masterNumber;
    uint8_t members;
    uint8_t maximum;
};
// A join or member request is matched against the numbers 11 and 12 here. The room number handed
// out by a create, 31, is not among them, so joining it gets no reply.
constexpr COMMUNITY_SAMPLE_ROOM kCommunitySampleRooms[] = {{11, "Open sky", 0, "Birch", 1002, 1, 8}, {12, "Wing room", 1, "Cobalt", 1003, 1, 4}};

// A member entry is 24 bytes, the number and a 20-byte name. Member lists and the leave reply
// share it, so a change of layout reaches both.
void AppendCommunityMember(orv::ByteWriter& body, uint32_t number, const std::string& name)
{
    body.write(number).writeFixedString(name, 20);
}

// The room's record and its members: its master, then the pilot who joined.
std::vector<uint8_t> CommunityRoomMembers(const COMMUNITY_SAMPLE_ROOM& room, const std::string& pilot, uint32_t pilotNumber)
{
    orv::ByteWriter body;
    // The 2 agrees with the two member entries appended below and has to change with them. The
    // name takes 34 bytes plus 2 of padding here, where the room list gives it 36, so the lock
    // word lands at offset 48, a multiple of four.
    body.write(room.number).write(int32_t{2}).write(room.masterNumber).writeFixedString(room.name, 34).pad(2);
    body.write(room.locked).pad(8).write(int32_t{room.maximum});
    AppendCommunityMember(body, room.masterNumber, room.master);
    AppendCommunityMember(body, pilotNumber, pilot);
    return body.release();
}

// One guild's entry, sent as a message of its own. The text precedes the second name in the
// record, unlike in the parameter list.
std::vector<uint8_t> CommunityGuildIntroduction(uint32_t number, const char* name, const char* second, const char* text)
{
    CDateTime date;
    date.Set(2026, 2, 20, 0, 0, 0);
    orv::ByteWriter body;
    body.write(number).writeFixedString(name, 30).write(date).writeFixedString(text, 512).writeFixedString(second, 22);
    return body.release();
}

// The wingman's public card: an M-gear of the guild "Sky" on map 1001.
std::vector<uint8_t> CommunityWingmanCard()
{
    CDateTime since;
    since.Set(2026, 1, 15, 20, 5, 0);
    orv::ByteWriter card;
    // The guild number 601 is the one the field world gives the wingman's craft, so card and craft
    // agree. The single padding bytes keep later values aligned: 601 starts at offset 24, the map
    // at 60 and 4242 at 64.
    card.write(uint8_t{1}).writeFixedString("Wingman", 20).pad(1).write(uint16_t{0x0010}).write(uint32_t{601});
    card.writeFixedString("Sky", 30).write(uint8_t{12}).pad(1).write(uint16_t{1001}).pad(2).write(int32_t{4242});
    card.write(since).writeFixedString("", 20);
    return card.release();
}
} // namespace

bool CCommunityAnswers::OnMessage(uint16_t type, orv::ByteReader& body, const std::string& pilotName,
                                  uint32_t pilotNumber, std::vector<uint8_t>& packet)
{
    switch (type)
    {
    // Titles go out one message per letter, closed by a DONE message; the broadcast list below
    // follows the same pattern.
    case T_FC_CHAT_LETTER_REQUEST_TITLE:
        AppendField(packet, T_FC_CHAT_LETTER_REQUEST_TITLE_OK, CommunityLetterTitle(kCommunityPrivateLetter));
        AppendField(packet, T_FC_CHAT_LETTER_REQUEST_TITLE_OK_DONE);
        return true;
    case T_FC_CHAT_ALLLETTER_REQUEST_TITLE:
        AppendField(packet, T_FC_CHAT_ALLLETTER_REQUEST_TITLE_OK, CommunityLetterTitle(kCommunityBroadcastLetter));
        AppendField(packet, T_FC_CHAT_ALLLETTER_REQUEST_TITLE_OK_DONE);
        return true;
    // The requested key is not read: whichever letter is asked for, the reply is the sample text
    // under keys 5 and 6, or 7 and 8 for the broadcast.
    case T_FC_CHAT_LETTER_READ: AppendField(packet, T_FC_CHAT_LETTER_READ_OK, CommunityLetterText(kCommunityPrivateLetter)); return true;
    case T_FC_CHAT_ALLLETTER_READ: AppendField(packet, T_FC_CHAT_ALLLETTER_READ_OK, CommunityLetterText(kCommunityBroadcastLetter)); return true;
    case T_FC_CHAT_LETTER_DELETE: AppendField(packet, T_FC_CHAT_LETTER_DELETE_OK); return true;
    case T_FC_CHAT_ALLLETTER_DELETE: AppendField(packet, T_FC_CHAT_ALLLETTER_DELETE_OK); return true;
    case T_FC_CHAT_LETTER_SEND: AppendField(packet, T_FC_CHAT_LETTER_SEND_OK); return true;
    case T_FC_CHAT_ALLLETTER_SEND: AppendField(packet, T_FC_CHAT_ALLLETTER_SEND_OK); return true;
    case T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET: AppendField(packet, T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET_OK); return true;
    case T_FC_CHARACTER_GET_USER_INFO:
        // Only the wingman's card is known; a request for anyone else goes unanswered.
        if (body.read<uint32_t>() == kWingmanNumber) AppendField(packet, T_FC_CHARACTER_GET_USER_INFO_OK, CommunityWingmanCard());
        return true;

    case T_IC_CHATROOM_LIST_INFO:
    {
        orv::ByteWriter list;
        // Both counts are 2 because the rooms fit in one message; the formation list below sends
        // the same pair, with the second count dropping to 0 for a later part. An entry is 68
        // bytes, its last 2 being padding.
        list.write(uint32_t{std::size(kCommunitySampleRooms)}).write(uint32_t{std::size(kCommunitySampleRooms)});
        for (const COMMUNITY_SAMPLE_ROOM& room : kCommunitySampleRooms)
            list.write(room.number).writeFixedString(room.name, 36).write(room.locked).writeFixedString(room.master, 20)
                .write(room.members).write(room.maximum).pad(2);
        AppendIM(packet, T_IC_CHATROOM_LIST_INFO_OK, list.release());
        return true;
    }
    case T_IC_CHATROOM_CREATE: AppendIM(packet, T_IC_CHATROOM_CREATE_OK, orv::ByteWriter().write(kCreatedRoom).release()); return true;
    case T_IC_CHATROOM_JOIN:
    case T_IC_CHATROOM_OTHER_MEMBER_INFO:
    {
        // One record serves both requests. A join puts the pilot's name in the second member
        // entry; the other request leaves that name empty but still writes the pilot's number. An
        // unknown room appends nothing, yet the message counts as handled.
        const uint32_t number = body.read<uint32_t>();
        for (const COMMUNITY_SAMPLE_ROOM& room : kCommunitySampleRooms)
            if (room.number == number)
                AppendIM(packet, type == T_IC_CHATROOM_JOIN ? T_IC_CHATROOM_MEMBER_INFO_OK : T_IC_CHATROOM_OTHER_MEMBER_INFO_OK,
                         CommunityRoomMembers(room, type == T_IC_CHATROOM_JOIN ? pilotName : std::string(), pilotNumber));
        return true;
    }
    case T_IC_CHATROOM_LEAVE:
    {
        // The reply names the pilot who leaves, not the room, and no check is made that the pilot
        // had joined one.
        orv::ByteWriter member;
        AppendCommunityMember(member, pilotNumber, pilotName);
        AppendIM(packet, T_IC_CHATROOM_LEAVE_OK, member.release());
        return true;
    }

    case T_IC_GUILD_NOTICE_WRITE:
        // The notice comes back as written.
        AppendIM(packet, T_IC_GUILD_NOTICE_WRITE_OK, orv::ByteWriter().writeFixedString(body.readFixedString(512), 512).release());
        return true;
    case T_IC_PARTY_LIST_INFO:
    {
        // Two open formations, the second behind a password; a request after the first part lists none.
        orv::ByteWriter list;
        // The request carries the number to continue from, and 0 asks for the start. With 0 the
        // counts are 2 and 2 and formations 7001 and 7002 follow; with 7002 they are 2 and 0 and
        // the loop never runs.
        const bool first = body.read<uint64_t>() == 0;
        list.write(uint32_t{2}).write(uint32_t{first ? 2u : 0u});
        for (uint32_t i = 0; first && i < 2; ++i)
            list.write(uint64_t{7001 + i}).writeFixedString(i == 0 ? "Dawn patrol" : "Night raid", 32).pad(4)
                .write(uint32_t{i}).pad(8).write(int32_t{1}).write(int32_t{40}).writeFixedString(i == 0 ? "Sky" : "Tail", 20)
                .write(uint8_t{static_cast<uint8_t>(2 + i)}).pad(3).write(uint32_t{0}).pad(4);
        AppendIM(packet, T_IC_PARTY_LIST_INFO_OK, list.release());
        return true;
    }
    case T_IC_GUILD_SEARCH_INTRODUCTION:
        // Each guild is a separate message and the DONE message ends the list, so another guild
        // has to be added before it.
        AppendIM(packet, T_IC_GUILD_SEARCH_INTRODUCTION_OK,
                 CommunityGuildIntroduction(kRecruitingGuild, "Falcons", "Sky", "新飞行员欢迎加入。"));
        AppendIM(packet, T_IC_GUILD_SEARCH_INTRODUCTION_OK, CommunityGuildIntroduction(502, "Comets", "Tail", "每晚八点一起飞行。"));
        AppendIM(packet, T_IC_GUILD_SEARCH_INTRODUCTION_OK_DONE);
        return true;
    case T_IC_GUILD_GET_SELF_INTRODUCTION:
        // The guild name is empty until an application has been made. The 512 bytes after it, as
        // wide as an introduction text, stay blank because the pilot's own text is not kept.
        AppendIM(packet, T_IC_GUILD_GET_SELF_INTRODUCTION_OK, orv::ByteWriter().writeFixedString(m_AppliedGuild, 30).pad(512).release());
        return true;
    case T_IC_GUILD_UPDATE_SELFINTRODUCTION:
        // Number 501 is remembered as Falcons and any other number as Comets, not just 502. A
        // later application replaces the earlier one.
        m_AppliedGuild = body.read<uint32_t>() == kRecruitingGuild ? "Falcons" : "Comets";
        AppendIM(packet, T_IC_GUILD_UPDATE_SELFINTRODUCTION_OK);
        return true;
    case T_IC_GUILD_GET_APPLICANT:
    {
        orv::ByteWriter applicant;
        // The applicant is the master of the sample room 12, under the same number and name.
        applicant.write(uint32_t{1003}).writeFixedString("Cobalt", 20).write(uint8_t{0x10}).pad(3).write(int32_t{3});
        AppendIM(packet, T_IC_GUILD_GET_APPLICANT_OK, applicant.release());
        AppendIM(packet, T_IC_GUILD_GET_APPLICANT_OK_DONE);
        return true;
    }
    case T_IC_GUILD_GET_INTRODUCTION:
        AppendIM(packet, T_IC_GUILD_GET_INTRODUCTION_OK, orv::ByteWriter().writeFixedString("我们招募新飞行员。", 512).release());
        return true;
    case T_IC_PARTY_RECOMMENDATION_MEMBER:
    {
        orv::ByteWriter list;
        // The count is written by hand and must match the names in the loop: 3 names of 24 bytes
        // make a body of 76 bytes.
        list.write(uint32_t{3});
        for (const char* name : {"Birch", "Cobalt", "Dawn"}) list.writeFixedString(name, 24);
        AppendIM(packet, T_IC_PARTY_RECOMMENDATION_MEMBER_OK, list.release());
        return true;
    }
    default:
        return false;
    }
}
