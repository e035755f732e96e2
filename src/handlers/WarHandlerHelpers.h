#pragma once
// Shared steps of the war, city, arena and information handlers (internal to handlers/): the
// nations' names, maps and monsters as the notices name them, the own pilot's record, and lines.

#include "core/FormatText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CHandlerGroup;
struct CHARACTER_INFO;
struct MONSTER_INFO;

namespace war_handlers
{
constexpr uint32_t COLOR_WAR_YELLOW = 0x00FFFF;
constexpr uint32_t COLOR_WAR_PINK = 0xFF00FF;
constexpr uint32_t COLOR_WAR_RED = 0x0000FF;
constexpr uint32_t COLOR_WAR_RESULT = 0xFFB4FF;
constexpr uint32_t COLOR_DECLARATION = 0x00FFF6;
// A guild's name in the war notices.
constexpr size_t GUILD_NAME_WIDTH = 32;

extern const char* const FIRST_NATION;  // influence 2
extern const char* const SECOND_NATION; // influence 4

// The own pilot's record; null without the own craft.
CHARACTER_INFO* OwnCharacter();
uint8_t OwnInfluence();
uint16_t OwnRace();
uint16_t OwnMapIndex();

// A map's name (at most 40 bytes of its record) and its influence number (1000..1999 the first
// nation, 2000..2999 the second); empty and 0 without the cache.
std::string MapName(uint16_t map);
uint16_t MapInfluenceNumber(uint16_t map);
// The nation text of a map, empty for a map of no nation; its influence bit, 0 for none.
const char* MapNationName(uint16_t map);
uint8_t MapNationBit(uint16_t map);
// The nation text of an influence byte by its bits 2 and 4; null for neither.
const char* InfluenceNationName(uint8_t influence);

// A record the windows keep, copied out of the body.
inline std::vector<uint8_t> CopyBytes(std::span<const uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

// The cached monster record, null while unknown; its name and its belligerence byte.
const MONSTER_INFO* FindMonster(uint32_t monsterNumber);
std::string MonsterName(const MONSTER_INFO& monster);
uint8_t Belligerence(const MONSTER_INFO& monster);

// The influence-point lines: the enemy rule when a warship was destroyed by its enemies, the
// owner rule when it left by itself.
void ApplyEnemyPointRule(CHandlerGroup& group, uint8_t belligerence, int points);
void ApplyOwnerPointRule(CHandlerGroup& group, uint8_t belligerence, int points);

// The kind of the nation building the own map answers to: the outpost building on the outpost
// maps, else the nation building.
int NationOrOutpostKind();

using orv::Format;
} // namespace war_handlers
