#pragma once
// The pilot record as the servers send it (384 bytes), stored as it arrived: the own craft keeps
// the player's copy, the arena manager an arena and a main-server copy, the IM socket the chat
// sender's copy and the select window one per slot. The Unused ranges are carried and copied but
// never interpreted.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The pilot's six stats, in the order of the item parameter kinds 1 to 6.
struct GEAR_STAT
{
    int16_t AttackPart;
    int16_t DefensePart;
    int16_t FuelPart;
    int16_t SoulPart;
    int16_t ShieldPart;
    int16_t DodgePart;
};

struct CHARACTER_INFO
{
    uint16_t ClientIndex; // 0: the pilot's index on the current field server, 0..9999
    uint8_t Unused2[22];
    uint32_t AccountUniqueNumber;   // 24
    char CharacterName[20];         // 28
    uint32_t CharacterUniqueNumber; // 48
    uint8_t PilotKind;              // 52
    uint8_t PilotFace;              // 53
    uint8_t Unused54[2];
    uint16_t Race;         // 56: the account-type and office bits (RACE_*)
    uint16_t UnitKind;     // 58: one nibble per gear type
    uint8_t InfluenceType; // 60: 1 no nation, 2 and 4 the two nations
    uint8_t Unused61[3];
    GEAR_STAT Stat;             // 64: the base stats
    GEAR_STAT TotalGearStat;    // 76: with the equipment; the own record keeps each at most 300
    char GuildName[32];         // 88
    uint32_t GuildUniqueNumber; // 120: 0 without a guild
    uint8_t Level;              // 124
    uint8_t Unused125[3];
    double Experience; // 128
    uint8_t Unused136[16];
    uint64_t BodyCondition; // 152: at game start; the running one lives in the unit
    int32_t Propensity;     // 160
    uint8_t Status;         // 164
    uint8_t Unused165;
    uint16_t PKWinPoint;       // 166
    uint16_t PKLossPoint;      // 168
    uint16_t RequirementValue; // 170
    int16_t HP;                // 172: maximum energy
    uint8_t Unused174[2];
    float CurrentHP; // 176
    int16_t DP;      // 180: maximum shield
    uint8_t Unused182[2];
    float CurrentDP; // 184
    int16_t SP;      // 188: maximum skill points
    int16_t CurrentSP; // 190: 0 or below when the pool is exhausted
    int16_t EP;        // 192: maximum fuel
    uint8_t Unused194[2];
    float CurrentEP; // 196
    uint8_t Unused200[32];
    uint16_t MapIndex;     // 232
    uint16_t ChannelIndex; // 234
    float Position[3];     // 236: as the last same-server warp set it
    uint8_t Unused248[25];
    uint8_t BonusStat; // 273: unspent bonus stat points
    uint8_t Unused274[14];
    uint32_t AddedInventoryCount; // 288: extra inventory slots (low byte), warehouse slots (next)
    uint8_t Unused292[4];
    uint32_t PlayTimeValue; // 296
    uint8_t Unused300[28];
    uint32_t WarPoint;           // 328
    uint32_t CumulativeWarPoint; // 332
    uint32_t ArenaValue1;        // 336
    uint32_t ArenaValue2;        // 340
    int32_t ArenaValue3;         // 344: the character window's third arena count
    uint8_t Unused348[12];
    uint32_t InfoOption; // 360: bit 0x2000 registered as mission master
    char Nickname[20];   // 364
};

// One pilot of the account's list (104 bytes), as the login and the creation answers give it.
struct CHARACTER_SUMMARY
{
    char CharacterName[20];         // 0
    uint32_t CharacterUniqueNumber; // 20: 0 for an empty slot
    uint16_t Race;                  // 24
    uint16_t UnitKind;              // 26
    uint8_t PilotFace;              // 28
    uint8_t PilotKind;              // 29
    uint8_t Unused30[6];
    uint8_t Appearance[68]; // 36: the equipment block the carousel shows
};
#pragma pack(pop)

static_assert(sizeof(GEAR_STAT) == 12);
static_assert(sizeof(CHARACTER_SUMMARY) == 104 && offsetof(CHARACTER_SUMMARY, Appearance) == 36);
static_assert(sizeof(CHARACTER_INFO) == 384);
static_assert(offsetof(CHARACTER_INFO, AccountUniqueNumber) == 24 && offsetof(CHARACTER_INFO, CharacterName) == 28);
static_assert(offsetof(CHARACTER_INFO, CharacterUniqueNumber) == 48 && offsetof(CHARACTER_INFO, PilotFace) == 53);
static_assert(offsetof(CHARACTER_INFO, Race) == 56 && offsetof(CHARACTER_INFO, UnitKind) == 58);
static_assert(offsetof(CHARACTER_INFO, InfluenceType) == 60 && offsetof(CHARACTER_INFO, Stat) == 64);
static_assert(offsetof(CHARACTER_INFO, TotalGearStat) == 76 && offsetof(CHARACTER_INFO, GuildName) == 88);
static_assert(offsetof(CHARACTER_INFO, GuildUniqueNumber) == 120 && offsetof(CHARACTER_INFO, Level) == 124);
static_assert(offsetof(CHARACTER_INFO, Experience) == 128 && offsetof(CHARACTER_INFO, BodyCondition) == 152);
static_assert(offsetof(CHARACTER_INFO, Propensity) == 160 && offsetof(CHARACTER_INFO, Status) == 164);
static_assert(offsetof(CHARACTER_INFO, PKWinPoint) == 166 && offsetof(CHARACTER_INFO, RequirementValue) == 170);
static_assert(offsetof(CHARACTER_INFO, HP) == 172 && offsetof(CHARACTER_INFO, CurrentHP) == 176);
static_assert(offsetof(CHARACTER_INFO, DP) == 180 && offsetof(CHARACTER_INFO, CurrentDP) == 184);
static_assert(offsetof(CHARACTER_INFO, SP) == 188 && offsetof(CHARACTER_INFO, CurrentSP) == 190);
static_assert(offsetof(CHARACTER_INFO, EP) == 192 && offsetof(CHARACTER_INFO, CurrentEP) == 196);
static_assert(offsetof(CHARACTER_INFO, MapIndex) == 232 && offsetof(CHARACTER_INFO, ChannelIndex) == 234);
static_assert(offsetof(CHARACTER_INFO, Position) == 236 && offsetof(CHARACTER_INFO, BonusStat) == 273);
static_assert(offsetof(CHARACTER_INFO, AddedInventoryCount) == 288 && offsetof(CHARACTER_INFO, PlayTimeValue) == 296);
static_assert(offsetof(CHARACTER_INFO, WarPoint) == 328 && offsetof(CHARACTER_INFO, CumulativeWarPoint) == 332);
static_assert(offsetof(CHARACTER_INFO, ArenaValue1) == 336 && offsetof(CHARACTER_INFO, ArenaValue2) == 340);
static_assert(offsetof(CHARACTER_INFO, InfoOption) == 360 && offsetof(CHARACTER_INFO, Nickname) == 364);

// Account-type bits of CHARACTER_INFO::Race.
constexpr uint16_t RACE_LEADER = 0x0010;
constexpr uint16_t RACE_LEADERSHIP = 0x0070; // the leader or one of the two offices under it
constexpr uint16_t RACE_OPERATION = 0x0080;  // administrator
constexpr uint16_t RACE_GAMEMASTER = 0x0100;
constexpr uint16_t RACE_PRIVILEGED = RACE_OPERATION | RACE_GAMEMASTER;

// Unit-kind nibbles, one per gear type.
constexpr uint16_t UNITKIND_BGEAR_MASK = 0x000F;
constexpr uint16_t UNITKIND_MGEAR_MASK = 0x00F0;
constexpr uint16_t UNITKIND_AGEAR_MASK = 0x0F00;
constexpr uint16_t UNITKIND_IGEAR_MASK = 0xF000;

// One of the two extension counts of the record (selector 0 the inventory's, 1 the warehouse's),
// at most 50; 0 for any other selector.
inline uint8_t GetCappedLevelByte(uint16_t counts, uint8_t selector)
{
    if (selector > 1) return 0;
    const uint8_t count = static_cast<uint8_t>(counts >> (8 * selector));
    return count < 50 ? count : 50;
}
inline uint8_t GetCappedLevelByte(const CHARACTER_INFO& record, uint8_t selector)
{
    return GetCappedLevelByte(static_cast<uint16_t>(record.AddedInventoryCount), selector);
}
