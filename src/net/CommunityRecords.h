#pragma once
// Records of the IM server's guild, formation, friend, reject-list and call-GM messages, as they
// travel.

#include "core/DateTime.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The own guild with its notice, fame and membership (before the member records).
struct GUILD_INFO_RECORD
{
    char GuildName[30];
    uint8_t Unused30[2];
    uint32_t GuildUniqueNumber;
    uint32_t CommanderNumber; // the character number of the rank-1 member
    uint32_t MaxMemberCount;
    uint8_t MemberCount; // member records that follow
    uint8_t GuildState;  // 1: dismemberment pending
    uint8_t Unused46[2];
    uint32_t GuildMarkVersion;
    uint32_t WarVictories;
    uint32_t WarDefeats;
    char Notice[512];
    uint16_t MapNumber; // the map whose name the info panel shows; 0 none
    uint8_t Unused574[2];
    int32_t TotalFame;
    int32_t MonthlyFame;
    uint32_t FameRank[2]; // total, monthly
    uint32_t Membership[3];
};
static_assert(sizeof(GUILD_INFO_RECORD) == 604);
static_assert(offsetof(GUILD_INFO_RECORD, GuildUniqueNumber) == 32 && offsetof(GUILD_INFO_RECORD, CommanderNumber) == 36 &&
              offsetof(GUILD_INFO_RECORD, MaxMemberCount) == 40);
static_assert(offsetof(GUILD_INFO_RECORD, MemberCount) == 44 && offsetof(GUILD_INFO_RECORD, GuildMarkVersion) == 48);
static_assert(offsetof(GUILD_INFO_RECORD, Notice) == 60 && offsetof(GUILD_INFO_RECORD, FameRank) == 584);
static_assert(offsetof(GUILD_INFO_RECORD, Membership) == 592 && offsetof(GUILD_INFO_RECORD, MapNumber) == 572);
static_assert(offsetof(GUILD_INFO_RECORD, TotalFame) == 576 && offsetof(GUILD_INFO_RECORD, MonthlyFame) == 580);

constexpr uint32_t GUILD_VOICE_NONE = 201; // the member is in no guild call

struct GUILD_MEMBER_RECORD
{
    char CharacterName[20];
    uint32_t CharacterUniqueNumber;
    uint8_t GuildRank; // 1 guild master, 2 vice master
    uint8_t State;     // 1 online
    uint8_t Unused26[2];
    uint16_t UnitKind;
    uint8_t Unused30[2];
    int32_t Level;
    uint32_t VoiceCode;
};
static_assert(sizeof(GUILD_MEMBER_RECORD) == 40 && offsetof(GUILD_MEMBER_RECORD, GuildRank) == 24);
static_assert(offsetof(GUILD_MEMBER_RECORD, UnitKind) == 28 && offsetof(GUILD_MEMBER_RECORD, VoiceCode) == 36);

// A friend or a reject entry of the list messages.
struct FRIEND_ENTRY_RECORD
{
    char Name[20];
    uint8_t State; // 1 online
    uint8_t Unused21[9];
};
static_assert(sizeof(FRIEND_ENTRY_RECORD) == 30);

struct REJECT_ENTRY_RECORD
{
    char Name[20];
    uint8_t Unused20[2];
    CDateTime Date;
};
static_assert(sizeof(REJECT_ENTRY_RECORD) == 30 && offsetof(REJECT_ENTRY_RECORD, Date) == 22);

struct CALLGM_RECORD
{
    uint8_t Unused0[4];
    uint8_t Influence;
    char CharacterName[20];
    uint8_t Unused25;
    CDateTime Date;
    char Question[100];
    uint8_t Unused134[2];
};
static_assert(sizeof(CALLGM_RECORD) == 136 && offsetof(CALLGM_RECORD, CharacterName) == 5);
static_assert(offsetof(CALLGM_RECORD, Date) == 26 && offsetof(CALLGM_RECORD, Question) == 34);
#pragma pack(pop)

// The formation settings, the same 60 bytes on the wire and in memory.
#pragma pack(push, 1)
struct PARTY_INFO
{
    uint8_t Influence;
    char Title[32];
    uint8_t JoinMode; // 0 open, 1 password
    uint8_t ExperienceDistribution;
    uint8_t ItemDistribution;
    uint8_t PasswordPresent;
    uint8_t Reserved37[3];
    char Password[8];
    int32_t MinLevel;
    int32_t MaxLevel;
    int32_t Shape; // 0..8
};
#pragma pack(pop)
static_assert(sizeof(PARTY_INFO) == 60);
static_assert(offsetof(PARTY_INFO, JoinMode) == 33 && offsetof(PARTY_INFO, Password) == 40);
static_assert(offsetof(PARTY_INFO, MinLevel) == 48 && offsetof(PARTY_INFO, Shape) == 56);
