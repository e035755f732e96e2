#include "windows/social/GuildWindow.h"

#include "core/GbkText.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "ui/ButtonMenu.h"
#include "ui/ComboBox.h"
#include "ui/MultiLineEditBox.h"
#include "ui/TextureFont.h"
#include "interface/MessageBoxActions.h"
#include "windows/social/ChatWindowHost.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <strings.h>

namespace
{
constexpr uint8_t kGuildVoiceGroup = 0; // the voice message's group: the guild's call
} // namespace

CGuildWindow::CGuildWindow(IChatWindowHost* host) : m_pHost(host ? host : &GetClientChatWindowHost()) {}

CGuildWindow::~CGuildWindow()
{
    DeletePage();
}

void CGuildWindow::SetGuildInfo(const GUILD_INFO_RECORD* info, int clearMembers)
{
    m_pGuildInfo.reset();
    if (clearMembers) ClearMembers();
    // The own rank stays without a record: a new guild's member record brings the next one.
    if (info)
    {
        m_pGuildInfo = std::make_unique<GUILD_INFO_RECORD>(*info);
        SetNotice(std::string(info->Notice, strnlen(info->Notice, sizeof(info->Notice))));
    }
    else
    {
        SetNotice(std::string());
    }
    m_nLastHasGuild = m_pGuildInfo ? 1 : 0;
    m_nLastOwnRank = m_nOwnRank;
    OnPageSelected();
    RefreshRankBoxes();
}

void CGuildWindow::ClearMembers()
{
    m_Members.clear();
    m_VoiceProgramFlagged.clear();
    m_nScroll = 0;
    SelectMember(-1);
}

void CGuildWindow::AddMember(const GUILD_MEMBER_RECORD& received, uint32_t ownNumber)
{
    GUILD_MEMBER_RECORD member = received;
    if (member.GuildRank > MAX_RANK)
    {
        // A rank the guild does not have is not taken: the member counts as a plain member.
        DbgOut("CGuildWindow::AddMember: rank %u outside 0..12 ignored\n", member.GuildRank);
        member.GuildRank = 0;
    }
    // Appended as the server lists it, also when a member of that number is listed already.
    m_Members.push_back(member);
    m_nScroll = 0;
    SelectMember(-1);
    RefreshRankBoxes();
    if (member.CharacterUniqueNumber == ownNumber) m_nOwnRank = member.GuildRank;
    // A leader in the guild call tells it of every other member.
    if ((m_nOwnRank == 1 || m_nOwnRank == 2) && m_bVoiceCall && member.CharacterUniqueNumber != ownNumber)
        SendVoiceMemberState(member.CharacterUniqueNumber);
}

void CGuildWindow::SendVoiceMemberState(uint32_t characterNumber)
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    if (own && own->CharacterUniqueNumber == characterNumber) return;
    Host().WriteIM(IMRequests::VoiceMemberJoined(kGuildVoiceGroup, characterNumber));
}

void CGuildWindow::SetMemberRank(uint32_t characterNumber, uint8_t rank, uint32_t ownNumber)
{
    GUILD_MEMBER_RECORD* member = FindMember(characterNumber);
    if (!member || rank > MAX_RANK) return;
    member->GuildRank = rank;
    RefreshRankBoxes();
    if (characterNumber == ownNumber) m_nOwnRank = rank;
}

void CGuildWindow::SetMemberState(uint32_t characterNumber, uint8_t online)
{
    GUILD_MEMBER_RECORD* member = FindMember(characterNumber);
    if (!member) return;
    member->State = online;
    RefreshRankBoxes();
}

void CGuildWindow::OnGuildCreated(uint32_t guildNumber)
{
    if (!m_pGuildInfo) Host().SendIM(IMRequests::GuildGetGuildInfo(guildNumber));
}

bool CGuildWindow::PickPilotNameAt(int x, int y, std::string& input)
{
    return PickOtherPilotName(x, y, input);
}

GUILD_MEMBER_RECORD* CGuildWindow::FindMember(uint32_t characterNumber)
{
    for (GUILD_MEMBER_RECORD& member : m_Members)
        if (member.CharacterUniqueNumber == characterNumber) return &member;
    return nullptr;
}

GUILD_MEMBER_RECORD* CGuildWindow::FindMemberByName(const char* name)
{
    for (GUILD_MEMBER_RECORD& member : m_Members)
        if (strncasecmp(member.CharacterName, name, sizeof(member.CharacterName)) == 0) return &member;
    return nullptr;
}

void CGuildWindow::RemoveMember(uint32_t characterNumber)
{
    for (auto member = m_Members.begin(); member != m_Members.end(); ++member)
        if (member->CharacterUniqueNumber == characterNumber)
        {
            m_Members.erase(member);
            m_VoiceProgramFlagged.erase(characterNumber);
            break;
        }
    m_nScroll = 0;
    SelectMember(-1);
    RefreshRankBoxes();
}

void CGuildWindow::SetMemberCapacity(uint32_t capacity)
{
    if (m_pGuildInfo) m_pGuildInfo->MaxMemberCount = capacity;
}

void CGuildWindow::SetMembership(const uint32_t (&values)[3])
{
    if (m_pGuildInfo) std::memcpy(m_pGuildInfo->Membership, values, sizeof(values));
}

// The voice program's report keeps its own flag: the member's voice mode from the server still
// says whether he is in the call.
void CGuildWindow::SetMemberVoiceByName(const char* name, int talkRight)
{
    GUILD_MEMBER_RECORD* member = name ? FindMemberByName(name) : nullptr;
    if (!member) return;
    if (talkRight)
        m_VoiceProgramFlagged.insert(member->CharacterUniqueNumber);
    else
        m_VoiceProgramFlagged.erase(member->CharacterUniqueNumber);
    RefreshRankBoxes();
}

void CGuildWindow::ClearMemberVoiceByName(const char* name)
{
    GUILD_MEMBER_RECORD* member = name ? FindMemberByName(name) : nullptr;
    if (!member) return;
    member->VoiceCode = GUILD_VOICE_NONE;
    m_VoiceProgramFlagged.erase(member->CharacterUniqueNumber);
    RefreshRankBoxes();
}

void CGuildWindow::ClearVoiceProgramFlags()
{
    m_VoiceProgramFlagged.clear();
    RefreshRankBoxes();
}

void CGuildWindow::SetMemberVoice(uint32_t characterNumber, uint32_t code)
{
    GUILD_MEMBER_RECORD* member = FindMember(characterNumber);
    if (!member) return;
    // The server's word alone: a member leaving the call keeps the voice program's flag, which
    // only the program's own reports change.
    member->VoiceCode = code;
}

uint32_t CGuildWindow::GetLeaderNumber() const
{
    if (!m_pGuildInfo) return 0;
    for (const GUILD_MEMBER_RECORD& member : m_Members)
        if (member.GuildRank == 1) return member.CharacterUniqueNumber;
    return 0;
}
