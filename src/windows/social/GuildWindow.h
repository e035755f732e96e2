#pragma once
// The guild page of the community window: the held guild record, its members, the own rank and
// the guild call flag; with the applicant and search pages of the guild's recruiting.
// Least form until the community windows are built: the state the guild handlers keep in step,
// and the page operations that would send or draw recorded by name.

#include "net/CommunityRecords.h"
#include "ui/RecordedWindow.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

class CGuildWindow : public CRecordedWindow
{
public:
    // A record, or none (null) to drop the held one; isNew marks a guild taken for the first time.
    void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew)
    {
        Record(isNew ? "SetGuildInfo(new)" : "SetGuildInfo");
        if (!info)
        {
            m_pGuildInfo.reset();
            m_Members.clear();
            m_nOwnRank = 0;
            return;
        }
        m_pGuildInfo = std::make_unique<GUILD_INFO_RECORD>(*info);
        if (isNew) m_Members.clear();
        m_strNotice.assign(info->Notice, strnlen(info->Notice, sizeof(info->Notice)));
    }
    const GUILD_INFO_RECORD* GetGuildInfo() const { return m_pGuildInfo.get(); }
    // The guild the pilot just founded: the page asks for its record.
    void OnGuildCreated(uint32_t guildNumber) { m_nCreatedGuild = guildNumber; }

    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber)
    {
        if (GUILD_MEMBER_RECORD* known = FindMember(member.CharacterUniqueNumber))
            *known = member;
        else
            m_Members.push_back(member);
        if (member.CharacterUniqueNumber == ownNumber) m_nOwnRank = member.GuildRank;
    }
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber)
    {
        for (GUILD_MEMBER_RECORD& member : m_Members)
            if (member.CharacterUniqueNumber == characterNumber) return &member;
        return nullptr;
    }
    GUILD_MEMBER_RECORD* FindMemberByName(const char* name)
    {
        for (GUILD_MEMBER_RECORD& member : m_Members)
            if (strncasecmp(member.CharacterName, name, sizeof(member.CharacterName)) == 0) return &member;
        return nullptr;
    }
    void RemoveMember(uint32_t characterNumber)
    {
        std::erase_if(m_Members, [&](const GUILD_MEMBER_RECORD& member)
                      { return member.CharacterUniqueNumber == characterNumber; });
    }
    void SetNotice(const std::string& notice) { m_strNotice = notice; }
    void SetMemberCapacity(uint32_t capacity)
    {
        if (m_pGuildInfo) m_pGuildInfo->MaxMemberCount = capacity;
    }
    void SetMembership(const uint32_t (&values)[3])
    {
        if (m_pGuildInfo) std::memcpy(m_pGuildInfo->Membership, values, sizeof(values));
    }
    // Voice marks by name (talk right) and by number (another pilot's call kind).
    void SetMemberVoiceByName(const char* name, int talkRight)
    {
        if (GUILD_MEMBER_RECORD* member = FindMemberByName(name)) member->VoiceCode = talkRight ? 1 : 0;
    }
    void ClearMemberVoiceByName(const char* name)
    {
        if (GUILD_MEMBER_RECORD* member = FindMemberByName(name)) member->VoiceCode = GUILD_VOICE_NONE;
    }
    void SetMemberVoice(uint32_t characterNumber, uint32_t code)
    {
        if (GUILD_MEMBER_RECORD* member = FindMember(characterNumber)) member->VoiceCode = code;
    }
    void SetVoiceCall(int on) { m_bVoiceCall = on; }
    int IsVoiceCall() const { return m_bVoiceCall; }

    std::unique_ptr<GUILD_INFO_RECORD> m_pGuildInfo;
    std::vector<GUILD_MEMBER_RECORD> m_Members;
    std::string m_strNotice; // the shown notice
    int m_nOwnRank = 0;
    int m_bVoiceCall = 0;
    uint32_t m_nCreatedGuild = 0;
};

// The applicants and the guild's introduction; the search page lists other guilds' introductions.
class CGuildRecruitPages : public CRecordedWindow
{
public:
    struct APPLICANT
    {
        uint32_t CharacterNumber;
        std::string Name;
        uint8_t UnitKind;
        uint32_t Level;
    };
    struct INTRODUCTION
    {
        uint32_t GuildNumber;
        std::string GuildName;
        std::string Name;
        uint32_t Values[2];
        std::string Text;
    };
    std::vector<APPLICANT> m_Applicants;
    std::string m_strIntroduction;
    std::vector<uint8_t> m_SelfIntroduction;
    std::vector<INTRODUCTION> m_Introductions;
};
