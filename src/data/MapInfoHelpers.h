#pragma once
// Readers of a map's definition: water, flags, fog, light, music, warp and revive rules. A map
// without a record reads as a zeroed one.

#include <cstdint>
#include <string>

struct D3DVECTOR;

// "water.tex" for tile kind 1, "black.tex" for 2 and 3, null otherwise.
const char* GetMapWaterTexture(uint16_t map);
// The map's name, empty without a record.
std::string GetMapName(uint16_t map);
uint8_t GetMapSpecialFlag(uint16_t map);
uint8_t GetMapInfoFlag(uint16_t map);
uint8_t GetMapOtherFlag(uint16_t map);
uint8_t GetMapSkyFlag(uint16_t map);
uint8_t IsMapFogEnabled(uint16_t map);
uint16_t GetMapMusicNumber(uint16_t map);
int32_t GetMapWarpValue(uint16_t map);

// The fog of the first or the second set.
struct MAP_FOG
{
    uint32_t Color;
    float Start;
    float End;
};
MAP_FOG GetMapFog(uint16_t map, bool firstSet);
void GetMapLightDirection(D3DVECTOR& out, uint16_t map, bool firstSet);

// The cities: 1001, 1002 and 2001 to 2006. Several rules name these maps.
bool IsCityMap(uint16_t map);

bool IsReviveAllowed(int kind, uint16_t map);
bool IsReviveAllowedByRange(int kind, uint16_t map);
