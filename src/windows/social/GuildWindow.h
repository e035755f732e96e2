#pragma once
// The guild page of the community window, with the applicant and search pages of the guild's
// recruiting.
// Stand-ins until the community windows are built: the state the guild handlers keep in step and
// read back; the page operations that would send or draw do nothing.

#include "faces/SocialWindows.h"
#include "net/CommunityRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGuildWindow : public IGuildWindow
{
public:
    void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew) override;
    GUILD_INFO_RECORD* GetGuildInfo() override { return m_pGuildInfo.get(); }
    void OnGuildCreated(uint32_t) override {}
    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) override;
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) override;
    void RemoveMember(uint32_t characterNumber) override;
    std::span<GUILD_MEMBER_RECORD> Members() override { return m_Members; }
    int GetOwnRank() const override { return m_nOwnRank; }
    void SetOwnRank(int rank) override { m_nOwnRank = rank; }
    void SetNotice(const std::string&) override {}
    void SetMemberCapacity(uint32_t capacity) override;
    void SetMembership(const uint32_t (&values)[3]) override;
    void SetMemberVoiceByName(const char* name, int talkRight) override;
    void ClearMemberVoiceByName(const char* name) override;
    void SetMemberVoice(uint32_t characterNumber, uint32_t code) override;
    void SetVoiceCall(int on) override { m_bVoiceCall = on; }
    int IsVoiceCall() const override { return m_bVoiceCall; }
    uint32_t GetLeaderNumber() const override;
    bool IsWarehouseDrawAllowed() const override { return false; }
    void LoadGuildMark(const std::string&) override {}

private:
    GUILD_MEMBER_RECORD* FindMemberByName(const char* name);

    std::unique_ptr<GUILD_INFO_RECORD> m_pGuildInfo;
    std::vector<GUILD_MEMBER_RECORD> m_Members;
    int m_nOwnRank = 0;
    int m_bVoiceCall = 0;
};

class CGuildRecruitPages : public IGuildRecruitPages
{
public:
    void AddApplicant(GUILD_APPLICANT) override {}
    void SendGetIntroduction() override {}
    void SetIntroduction(std::string) override {}
    void SetSelfIntroduction(std::span<const uint8_t>) override {}
    void AddIntroduction(GUILD_INTRODUCTION) override {}
    void OnSearchDone() override {}
    void SendApplication() override {}
};
