#pragma once
// The pilot record as the servers send it (384 bytes); the own craft keeps the player's copy.
// Fields not named here are carried as they arrived.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CHARACTER_INFO
{
    uint16_t ClientIndex;           // 0
    uint8_t Reserved2[26];          // 2
    char CharacterName[20];         // 28
    uint32_t CharacterUniqueNumber; // 48
    uint8_t Reserved52[4];          // 52
    uint16_t Race;                  // 56: the account-type bits
    uint16_t UnitKind;              // 58: one nibble per gear type
    uint8_t InfluenceType;          // 60
    uint8_t Reserved61[15];         // 61
    int16_t AttackPart;             // 76: the six stats
    int16_t DefensePart;
    int16_t FuelPart;
    int16_t SoulPart;
    int16_t ShieldPart;
    int16_t DodgePart;
    uint8_t Reserved88[32];     // 88
    uint32_t GuildUniqueNumber; // 120
    uint8_t Level;              // 124
    uint8_t Reserved125[107];   // 125
    uint16_t MapIndex;          // 232
    uint16_t ChannelIndex;      // 234
    uint8_t Reserved236[52];    // 236
    uint16_t ExtensionCounts;   // 288: inventory (low byte) and warehouse (high byte) extensions
    uint8_t Reserved290[94];    // 290
};
#pragma pack(pop)

static_assert(sizeof(CHARACTER_INFO) == 384);
static_assert(offsetof(CHARACTER_INFO, CharacterName) == 28 &&
              offsetof(CHARACTER_INFO, CharacterUniqueNumber) == 48);
static_assert(offsetof(CHARACTER_INFO, Race) == 56 && offsetof(CHARACTER_INFO, UnitKind) == 58);
static_assert(offsetof(CHARACTER_INFO, InfluenceType) == 60 && offsetof(CHARACTER_INFO, AttackPart) == 76);
static_assert(offsetof(CHARACTER_INFO, FuelPart) == 80 && offsetof(CHARACTER_INFO, DodgePart) == 86);
static_assert(offsetof(CHARACTER_INFO, GuildUniqueNumber) == 120 && offsetof(CHARACTER_INFO, Level) == 124);
static_assert(offsetof(CHARACTER_INFO, MapIndex) == 232 && offsetof(CHARACTER_INFO, ExtensionCounts) == 288);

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
inline uint8_t GetCappedLevelByte(const CHARACTER_INFO& record, uint8_t selector)
{
    if (selector > 1) return 0;
    const uint8_t count = static_cast<uint8_t>(selector == 0 ? record.ExtensionCounts & 0xFF : record.ExtensionCounts >> 8);
    return count < 50 ? count : 50;
}
