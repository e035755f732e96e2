// The guild message handlers: the guild record and its members, joining, leaving, ranks, name,
// mark and state of the own guild.
#include "handlers/GuildHandlers.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "faces/GameState.h"
#include "handlers/ChatLines.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/GuildAccess.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/CommunityRecords.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"

#include <cstdio>
#include <cstring>

namespace
{
// Index handed to m_App.GetOption; a value of 0 there makes the invite handler refuse without
// asking the player.
constexpr int kGuildInviteOption = 5;
constexpr int kGuildInviteBox = 12;
// Width of the guild name field in the message bodies; local buffers add one byte for the
// terminator.
constexpr size_t kGuildNameSize = 30;

// Gives 0 while there is no own craft, so callers can compare member numbers without testing
// g_pMyGear first.
uint32_t OwnCharacterUniqueNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterUniqueNumber() : 0;
}

// Gives 0 without the own craft. The capacity handler compares against it, and the loading-done
// handler puts it into its request.
uint32_t OwnGuildNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().GuildUniqueNumber() : 0;
}

// "%s" of a fixed text field of the body.
void ReadName(orv::ByteReader& reader, size_t width, char* out, size_t outSize)
{
    // The buffer is filled before anyone knows whether the body was long enough, so the caller has
    // to test reader.ok() before using the text.
    CopyGbkText(out, outSize, reader.readFixedString(width));
}

// Reads one T from the front of the body, so T must have exactly the layout of the message. Bytes
// after it are ignored. On false the reason is already logged and out has still been overwritten,
// so callers just return.
template <typename T>
bool ReadRecord(MessageBody body, T& out, const char* handler)
{
    orv::ByteReader reader(body);
    out = reader.read<T>();
    if (reader.ok()) return true;
    DbgOut("%s: body cut short, dropped\n", handler);
    return false;
}
} // namespace

// Handlers fetch the window anew for each message and test it for null, rather than keeping the
// pointer between messages.
IGuildWindow* GuildWindow()
{
    return faces::Window<&ISocialWindows::GuildWindow>();
}

IGuildRecruitPages* GuildRecruitPages()
{
    return faces::Window<&ISocialWindows::GuildRecruitPages>();
}

// Gives the guild lines of both handler classes one line kind; only the colour varies between
// callers.
void AddGuildLine(CHandlerGroup& group, const char* text, DWORD colour)
{
    AddChatLine(group, text, colour, SYSTEM_LINE_KIND);
}

namespace
{
// The member records that follow a count, as many as the body holds; the page tells a running
// guild call of each new member itself.
void AddMembers(orv::ByteReader& reader, size_t count, const char* handler)
{
    IGuildWindow* window = GuildWindow();
    // The division rounds down, so a partial record at the end does not count: a body holding two
    // and a half records gives 2.
    const size_t present = reader.remaining() / sizeof(GUILD_MEMBER_RECORD);
    if (count > present)
    {
        DbgOut("%s: %zu member records announced, %zu present\n", handler, count, present);
        // The announced count comes from the message and may be too large. With 5 announced and 3
        // present, the loop runs 3 times and never reads past the body.
        count = present;
    }
    for (size_t i = 0; i < count; ++i)
    {
        // The record is read even without a window, so the reader moves on the same way in both
        // cases.
        const GUILD_MEMBER_RECORD member = reader.read<GUILD_MEMBER_RECORD>();
        if (window) window->AddMember(member, OwnCharacterUniqueNumber());
    }
}
} // namespace

// Takes the player out of the guild on this side: the window's record, the pilot's guild fields
// and a running guild voice call. The ban, leave and dismember handlers share it, and each prints
// its own line before calling.
void CGuildHandlers::DropGuildRecord()
{
    IGuildWindow* window = GuildWindow();
    // A null record clears the page. The second argument is 1 for a record from the server or a
    // drop, and 0 where a handler below passes back an edited copy.
    if (window) window->SetGuildInfo(nullptr, 1);
    if (g_pMyGear) g_pMyGear->Pilot().LeaveGuild();
    if (window && window->IsVoiceCall()) m_Handlers.Voice().EndGuildVoiceCall();
}

void CGuildHandlers::IMSocketGuildCreateOK(MessageBody body)
{
    orv::ByteReader reader(body);
    char name[kGuildNameSize + 1];
    ReadName(reader, kGuildNameSize, name, sizeof(name));
    // The name takes bytes 0 to 29; skipping 2 puts the guild number at offset 32.
    reader.skip(2);
    const uint32_t guild = reader.read<uint32_t>();
    // One test after the last read is enough, because a read past the end leaves the reader
    // failed. The same pattern is used in the handlers below.
    if (!reader.ok()) return DbgOut("IMSocketGuildCreateOK: body cut short, dropped\n");
    char line[128];
    std::snprintf(line, sizeof(line), "飞行军团 %s已创建", name);
    AddGuildLine(*this, line);
    if (IGuildWindow* window = GuildWindow()) window->OnGuildCreated(guild);
}

// Takes in the full guild record: the page gets the record and then its members, the cache checks
// the mark, and the pilot's own guild fields are brought in line. The pilot is updated even when
// there is no window.
void CGuildHandlers::IMSocketGuildGetGuildInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const GUILD_INFO_RECORD info = reader.read<GUILD_INFO_RECORD>();
    if (!reader.ok()) return DbgOut("IMSocketGuildGetGuildInfoOK: body cut short, dropped\n");
    if (IGuildWindow* window = GuildWindow()) window->SetGuildInfo(&info, 1);
    // The member records follow directly after the fixed record, so the same reader carries on
    // from there.
    AddMembers(reader, info.MemberCount, "IMSocketGuildGetGuildInfoOK");
    // Guild number 0 has no mark to look up, so the version check is left out for it.
    if (info.GuildUniqueNumber != 0 && m_pInfoCache)
        m_pInfoCache->CheckGuildMarkVersion(info.GuildUniqueNumber, info.GuildMarkVersion);
    // State 1 is a guild waiting to be dissolved. The date is not part of this record, so it is
    // requested here and printed by IMSocketGuildGetDismemberDateOK when the answer comes.
    if (info.GuildState == 1 && m_pIMSocketManager)
        IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetDismemberDate(info.GuildUniqueNumber));
    if (g_pMyGear)
    {
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        own.GuildUniqueNumber = info.GuildUniqueNumber;
        // Clearing first keeps the tail of a longer old name out: a 5-byte name written over a
        // 12-byte one leaves bytes 5 to 11 zero. The strnlen below bounds the copy when the source
        // field has no terminator.
        std::memset(own.GuildName, 0, sizeof(own.GuildName));
        std::memcpy(own.GuildName, info.GuildName, strnlen(info.GuildName, sizeof(info.GuildName)));
    }
}

void CGuildHandlers::IMSocketGuildGetOtherGuildInfoOK(MessageBody body)
{
    // The cache gets exactly the first 40 bytes. A longer body is accepted and its rest ignored; a
    // shorter one must stop here, because first(40) requires that many bytes.
    if (body.size() < 40) return DbgOut("IMSocketGuildGetOtherGuildInfoOK: body cut short, dropped\n");
    if (m_pInfoCache) m_pInfoCache->PutGuildInfo(body.first(40));
}

void CGuildHandlers::IMSocketGuildRequestInviteQuestion(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t guild = reader.read<uint32_t>();
    char guildName[kGuildNameSize + 1], inviter[21];
    ReadName(reader, kGuildNameSize, guildName, sizeof(guildName));
    ReadName(reader, 20, inviter, sizeof(inviter));
    if (!reader.ok()) return DbgOut("IMSocketGuildRequestInviteQuestion: body cut short, dropped\n");
    // With the option off the server still gets an answer, a rejection carrying the guild number,
    // and no box opens.
    if (m_App.GetOption(kGuildInviteOption) == 0)
    {
        IMRequests::Send(m_pIMSocketManager, IMRequests::GuildRejectInvite(guild));
        return;
    }
    char text[160];
    std::snprintf(text, sizeof(text), "'%s'要加入'%s'飞行军团吗?", inviter, guildName);
    // The guild number travels with the box, so whoever handles the player's answer can tell which
    // invitation it belongs to.
    AddGameBox(text, kGuildInviteBox, static_cast<int32_t>(guild));
}

void CGuildHandlers::IMSocketGuildAcceptInviteOK(MessageBody body)
{
    GUILD_MEMBER_RECORD member{};
    if (!ReadRecord(body, member, "IMSocketGuildAcceptInviteOK")) return;
    char name[21];
    // A 20-byte name may fill its field without a terminator, so its length is bounded before it
    // is copied into the 21-byte buffer.
    CopyGbkText(name, sizeof(name), {member.CharacterName, strnlen(member.CharacterName, 20)});
    char line[64];
    std::snprintf(line, sizeof(line), "'%s'已加入飞行军团", name);
    AddGuildLine(*this, line);
    // The line is printed for everybody who joins, but only other characters are added to the list
    // here.
    if (member.CharacterUniqueNumber != OwnCharacterUniqueNumber())
        if (IGuildWindow* window = GuildWindow()) window->AddMember(member, OwnCharacterUniqueNumber());
}

void CGuildHandlers::IMSocketGuildRejectInviteOK(MessageBody body)
{
    orv::ByteReader reader(body);
    char name[21];
    ReadName(reader, 20, name, sizeof(name));
    if (!reader.ok()) return DbgOut("IMSocketGuildRejectInviteOK: body cut short, dropped\n");
    char line[64];
    std::snprintf(line, sizeof(line), "'%s'拒绝加入飞行军团", name);
    AddGuildLine(*this, line);
}

namespace
{
// The member's name, empty when the list does not hold it.
std::string GuildMemberName(uint32_t characterNumber)
{
    IGuildWindow* window = GuildWindow();
    const GUILD_MEMBER_RECORD* member = window ? window->FindMember(characterNumber) : nullptr;
    return member ? std::string(member->CharacterName, strnlen(member->CharacterName, 20)) : std::string();
}
} // namespace

// Splits on who was banned. For the own character the whole guild record goes; for another member
// only that entry is removed, and only if the page knows the member.
void CGuildHandlers::IMSocketGuildBanMemberOK(MessageBody body)
{
    uint32_t number = 0;
    if (!ReadRecord(body, number, "IMSocketGuildBanMemberOK")) return;
    if (number == OwnCharacterUniqueNumber())
    {
        AddGuildLine(*this, "已被飞行军团逐出");
        DropGuildRecord();
        return;
    }
    // The name comes from the member list, so it has to be fetched before RemoveMember takes the
    // entry out.
    const std::string name = GuildMemberName(number);
    if (name.empty()) return; // not a member the page knows
    char line[64];
    std::snprintf(line, sizeof(line), "'%s'已逐出飞行军团", name.c_str());
    AddGuildLine(*this, line);
    // A non-empty name can only come from an existing window, which is why the pointer is used
    // here without another test.
    GuildWindow()->RemoveMember(number);
}

void CGuildHandlers::IMSocketGuildLeaveOK(MessageBody body)
{
    uint32_t number = 0;
    if (!ReadRecord(body, number, "IMSocketGuildLeaveOK")) return;
    char line[64];
    // The name is looked up before the record or the entry is dropped. Unlike the ban handler,
    // this one prints the line for an unknown number too, with nothing between the quotes.
    std::snprintf(line, sizeof(line), "'%s'已退出飞行军团", GuildMemberName(number).c_str());
    AddGuildLine(*this, line);
    if (number == OwnCharacterUniqueNumber())
        DropGuildRecord();
    else if (IGuildWindow* window = GuildWindow())
        window->RemoveMember(number);
}

void CGuildHandlers::IMSocketGuildDismemberOK(MessageBody)
{
    AddGuildLine(*this, "已解散飞行军团");
    IGuildWindow* window = GuildWindow();
    // The line is printed in any case, but the drop happens only while the page holds a guild
    // record.
    if (window && window->GetGuildInfo()) DropGuildRecord();
}

void CGuildHandlers::IMSocketGuildSetMemberState(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t number = reader.read<uint32_t>();
    const uint8_t state = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildSetMemberState: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    // States for numbers the page does not list are ignored, so the voice step below only concerns
    // known members.
    if (!window || !window->FindMember(number)) return;
    window->SetMemberState(number, state);
    // When a member's state becomes 1 during a guild voice call, a client whose own rank is 1
    // sends that member the voice state. The other clients stay silent, so the rank test keeps
    // them from all sending it.
    if (state == 1 && window->IsVoiceCall() && window->GetOwnRank() == 1)
        window->SendVoiceMemberState(number);
}

void CGuildHandlers::IMSocketGuildCancelDismemberOK(MessageBody body)
{
    uint8_t state = 0;
    if (!ReadRecord(body, state, "IMSocketGuildCancelDismemberOK")) return;
    AddGuildLine(*this, "取消解散飞行军团");
    IGuildWindow* window = GuildWindow();
    if (!window || !window->GetGuildInfo()) return;
    // SetGuildInfo takes a whole record, so a single field is changed on a copy of the current
    // one. The window must hold a record for this, hence the test above.
    GUILD_INFO_RECORD copy = *window->GetGuildInfo();
    copy.GuildState = state;
    window->SetGuildInfo(&copy, 0);
}

void CGuildHandlers::IMSocketGuildGetDismemberDateOK(MessageBody body)
{
    CDateTime date;
    if (!ReadRecord(body, date, "IMSocketGuildGetDismemberDateOK")) return;
    char line[96];
    // The fields are padded with zeros: month 3, day 7 and hour 9 print as 03, 07 and 09.
    std::snprintf(line, sizeof(line), "飞行军团已创建%04d-%02d-%02d %02d:%02d:%02d日", date.Year, date.Month, date.Day,
                  date.Hour, date.Minute, date.Second);
    AddGuildLine(*this, line);
}

void CGuildHandlers::IMSocketGuildChangeGuildNameOK(MessageBody body)
{
    orv::ByteReader reader(body);
    char name[kGuildNameSize + 1];
    ReadName(reader, kGuildNameSize, name, sizeof(name));
    if (!reader.ok()) return DbgOut("IMSocketGuildChangeGuildNameOK: body cut short, dropped\n");
    char line[96];
    std::snprintf(line, sizeof(line), "飞行军团名字已更名为 '%s'", name);
    AddGuildLine(*this, line);
    IGuildWindow* window = GuildWindow();
    if (!window || !window->GetGuildInfo()) return;
    GUILD_INFO_RECORD copy = *window->GetGuildInfo();
    // The field is zeroed before the copy because only strlen(name) bytes are written, without a
    // terminator; the zeros end the text and remove the rest of a longer old name.
    std::memset(copy.GuildName, 0, sizeof(copy.GuildName));
    std::memcpy(copy.GuildName, name, std::strlen(name));
    window->SetGuildInfo(&copy, 0);
}

namespace
{
// The image of a mark message: its announced size bounded by the bytes that came.
std::span<const uint8_t> ReadMarkImage(orv::ByteReader& reader, const char* handler)
{
    const uint32_t size = reader.read<uint32_t>();
    // A size larger than what is left, say 100 announced with 60 present, fails the reader, so the
    // callers drop the message instead of storing part of an image.
    if (reader.ok() && size > reader.remaining())
    {
        DbgOut("%s: mark of %u bytes announced, %zu present; dropped\n", handler, size, reader.remaining());
        reader.fail();
    }
    // The span does not own its bytes. Callers test reader.ok() first and then hand the image on
    // within the same handler.
    return reader.take(size);
}
} // namespace

void CGuildHandlers::IMSocketGuildGetGuildMarkOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t guild = reader.read<uint32_t>();
    const uint32_t version = reader.read<uint32_t>();
    // The image comes last, after the guild number, the version and its own size, so those have to
    // be read in this order.
    const std::span<const uint8_t> image = ReadMarkImage(reader, "IMSocketGuildGetGuildMarkOK");
    if (!reader.ok()) return;
    if (m_pInfoCache) m_pInfoCache->PutGuildMark(guild, version, image.data(), static_cast<uint32_t>(image.size()));
}

void CGuildHandlers::IMSocketGuildSetGuildMarkOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t version = reader.read<uint32_t>();
    const std::span<const uint8_t> image = ReadMarkImage(reader, "IMSocketGuildSetGuildMarkOK");
    if (!reader.ok()) return;
    AddGuildLine(*this, "飞行军团的标志已变更");
    IGuildWindow* window = GuildWindow();
    // This message carries no guild number, unlike the answer above; the mark is filed under the
    // guild whose record the page holds.
    if (window && window->GetGuildInfo() && m_pInfoCache)
        m_pInfoCache->PutGuildMark(window->GetGuildInfo()->GuildUniqueNumber, version, image.data(),
                                   static_cast<uint32_t>(image.size()));
}

void CGuildHandlers::IMSocketGuildSetRankOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t number = reader.read<uint32_t>();
    const uint8_t rank = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildSetRankOK: body cut short, dropped\n");
    // Ranks 0 to 12 pass and 13 is dropped, before the value reaches the window or the rank name
    // lookup.
    if (rank > 12) return DbgOut("IMSocketGuildSetRankOK: rank %u outside 0..12, ignored\n", rank);
    IGuildWindow* window = GuildWindow();
    GUILD_MEMBER_RECORD* member = window ? window->FindMember(number) : nullptr;
    if (!member) return;
    window->SetMemberRank(number, rank, OwnCharacterUniqueNumber());
    char line[128];
    std::snprintf(line, sizeof(line), "'%s'的军团阶级已变更为 '%s'", std::string(FixedFieldText(member->CharacterName)).c_str(),
                  GetGuildRankName(rank));
    AddGuildLine(*this, line);
}

void CGuildHandlers::IMSocketGuildChangeGuildState(MessageBody body)
{
    uint8_t state = 0;
    // Only state 1, waiting to be dissolved, is acted on. The way back is announced by
    // IMSocketGuildCancelDismemberOK.
    if (!ReadRecord(body, state, "IMSocketGuildChangeGuildState") || state != 1) return;
    AddGuildLine(*this, "现在所属的飞行军团等待解除状态");
    IGuildWindow* window = GuildWindow();
    if (!window || !window->GetGuildInfo()) return;
    GUILD_INFO_RECORD copy = *window->GetGuildInfo();
    copy.GuildState = 1;
    window->SetGuildInfo(&copy, 0);
    // The answer arrives in IMSocketGuildGetDismemberDateOK, which prints the date.
    IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetDismemberDate(copy.GuildUniqueNumber));
}

void CGuildHandlers::IMSocketGuildLoadingGuildDone(MessageBody)
{
    // The flag is set in every game state, before the test below can return.
    m_Handlers.GameStart().SetGuildLoaded(TRUE);
    // The guild record is requested only in the field, a shop or a city; in other states the flag
    // alone records that the guild is loaded.
    if (m_App.GetGameState() != GAME_STATE_FIELD && m_App.GetGameState() != GAME_STATE_SHOP &&
        m_App.GetGameState() != GAME_STATE_CITY)
        return;
    const uint32_t guild = OwnGuildNumber();
    IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetGuildInfo(guild));
}

void CGuildHandlers::IMSocketGuildChangeMemberCapacity(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t guild = reader.read<uint32_t>();
    const uint32_t capacity = reader.read<uint32_t>();
    const uint32_t increase = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildChangeMemberCapacity: body cut short, dropped\n");
    // A change for another guild must not touch the own page.
    if (guild != OwnGuildNumber()) return;
    if (IGuildWindow* window = GuildWindow()) window->SetMemberCapacity(capacity);
    char line[160];
    // The body has the new total before the increase, but the text names the increase first: with
    // capacity 60 and increase 10 it prints 10, then 60.
    std::snprintf(line, sizeof(line), "\\y已增加军团最大人数%u名，目前军团最大人数限制为%u名。", increase, capacity);
    AddGuildLine(*this, line, 0xFFB4FF);
}

void CGuildHandlers::IMSocketGuildGetGuildMemberListOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const uint8_t count = reader.read<uint8_t>();
    // Four skipped bytes, one count byte and three more skipped ones put the first member record
    // at offset 8. The one-byte count limits a message to 255 members.
    reader.skip(3);
    if (!reader.ok()) return DbgOut("IMSocketGuildGetGuildMemberListOK: body cut short, dropped\n");
    AddMembers(reader, count, "IMSocketGuildGetGuildMemberListOK");
}

void CGuildHandlers::IMSocketGuildMemberLevelUp(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t number = reader.read<uint32_t>();
    const int32_t level = reader.read<int32_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildMemberLevelUp: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    // Writes straight into the entry FindMember points to, without a call that tells the window of
    // the change.
    if (GUILD_MEMBER_RECORD* member = window ? window->FindMember(number) : nullptr) member->Level = level;
}

void CGuildHandlers::IMSocketGuildNoticeWriteOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string notice = reader.readFixedString(512);
    if (!reader.ok()) return DbgOut("IMSocketGuildNoticeWriteOK: body cut short, dropped\n");
    if (IGuildWindow* window = GuildWindow()) window->SetNotice(notice);
    AddGuildLine(*this, "\\y已完成军团公告。", 0xFFB4FF);
}

void CGuildHandlers::IMSocketGuildChangeFameRank(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t first = reader.read<uint32_t>();
    const uint32_t second = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildChangeFameRank: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    if (!window || !window->GetGuildInfo()) return;
    // Changed in place through the window's own record, where the name and state handlers pass an
    // edited copy to SetGuildInfo.
    window->GetGuildInfo()->FameRank[0] = first;
    window->GetGuildInfo()->FameRank[1] = second;
}

void CGuildHandlers::IMSocketGuildChangeMembership(MessageBody body)
{
    orv::ByteReader reader(body);
    uint32_t values[3];
    // All three values are read before the test, so a short body never hands the window a partly
    // filled array.
    for (uint32_t& value : values) value = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildChangeMembership: body cut short, dropped\n");
    if (IGuildWindow* window = GuildWindow()) window->SetMembership(values);
}
