/*
 * Answers the questions the notice handlers share: which nation a map, an influence byte or a
 * warship belongs to, and whether a points line is due. The own pilot is reached through g_pMyGear
 * and the map and monster records through g_pInfoCache; while either is null the lookups fall back
 * to null or 0. A map's nation runs from its revive map number to an influence bit and from there
 * to a name. The two point rules weigh a monster's belligerence against the own influence bits.
 */
#include "handlers/WarHandlerHelpers.h"

#include "data/InfoCache.h"
#include "data/MapInfoHelpers.h"
#include "faces/CityWindows.h"
#include "handlers/Reports.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "world/MyGear.h"

#include <cstring>

namespace war_handlers
{
namespace
{
constexpr size_t kMonsterNameWidth = sizeof(MONSTER_INFO::Name);

bool IsWarMonster(uint8_t belligerence) { return belligerence >= 10 && belligerence <= 29; }

// The pilot belongs to the warship's own nation (a neutral pilot counts for both).
bool IsOwnNationsWarship(uint8_t belligerence)
{
    const uint8_t own = OwnInfluence();
    const bool even = belligerence % 2 == 0;
    // Even belligerence goes with bit 2, odd with bit 4, and bit 1 matches both. Influence 2 owns
    // 12 but not 13; influence 0, also the answer without a craft, owns neither.
    return ((own & 0x3) && even) || ((own & 0x5) && !even);
}

void AddPointsLine(CHandlerGroup& group, int points)
{
    AddSystemLine(group, Format("已添加势力点%d分", points).c_str(), COLOR_WAR_PINK);
}
} // namespace

const char* const FIRST_NATION = "本杰明";
const char* const SECOND_NATION = "艾林顿";

CHARACTER_INFO* OwnCharacter() { return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr; }
uint8_t OwnInfluence() { return g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0; }
uint16_t OwnRace() { return g_pMyGear ? g_pMyGear->Pilot().Race() : 0; }
uint16_t OwnMapIndex() { return g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0; }

std::string MapName(uint16_t map)
{
    return GetMapName(map);
}

uint16_t MapInfluenceNumber(uint16_t map)
{
    // The revive map of a nation's map is that nation's city, whose number names the nation.
    return g_pInfoCache ? g_pInfoCache->GetMapInfo(map)->ReviveMapNum : 0;
}

const char* MapNationName(uint16_t map)
{
    const uint8_t bit = MapNationBit(map);
    return bit == 2 ? FIRST_NATION : bit == 4 ? SECOND_NATION : "";
}

uint8_t MapNationBit(uint16_t map)
{
    const uint16_t influence = MapInfluenceNumber(map);
    if (influence >= 1000 && influence <= 1999) return 2;
    if (influence >= 2000 && influence <= 2999) return 4;
    return 0;
}

const char* InfluenceNationName(uint8_t influence)
{
    // Bit 2 is tested first, so a byte with both bits set names the first nation.
    if (influence & 2) return FIRST_NATION;
    if (influence & 4) return SECOND_NATION;
    return nullptr;
}

const MONSTER_INFO* FindMonster(uint32_t monsterNumber)
{
    return g_pInfoCache ? g_pInfoCache->GetMonsterInfo(static_cast<int32_t>(monsterNumber)) : nullptr;
}

std::string MonsterName(const MONSTER_INFO& monster)
{
    // The bound covers a name that fills its field without a terminator.
    return std::string(monster.Name, strnlen(monster.Name, kMonsterNameWidth));
}

uint8_t Belligerence(const MONSTER_INFO& monster) { return monster.Carried53; }

void ApplyEnemyPointRule(CHandlerGroup& group, uint8_t belligerence, int points)
{
    // The exact opposite of the owner rule: for the same monster and pilot one of the two adds its
    // line, never both. A belligerence outside 10 to 29 lands here.
    if (!IsWarMonster(belligerence) || !IsOwnNationsWarship(belligerence)) AddPointsLine(group, points);
}

void ApplyOwnerPointRule(CHandlerGroup& group, uint8_t belligerence, int points)
{
    if (IsWarMonster(belligerence) && IsOwnNationsWarship(belligerence)) AddPointsLine(group, points);
}

int NationOrOutpostKind()
{
    const uint16_t map = OwnMapIndex();
    return map >= 2004 && map <= 2006 ? CITY_BUILDING_OUTPOST : CITY_BUILDING_NATION;
}
} // namespace war_handlers
