/*
 * Answers questions about a map by number, reading its record afresh from the static-data cache on
 * each call. The readers go through one lookup that falls back to a zeroed record while the cache
 * does not exist, so they need no check of their own. The city test is the exception: it looks at
 * the number alone.
 */
#include "data/MapInfoHelpers.h"

#include "data/InfoCache.h"
#include "platform/ByteReader.h"
#include "platform/D3DTypes.h"

namespace
{

// The fallback is static, so the returned reference stays valid after the call.
const MAP_INFO& Map(uint16_t map)
{
    static const MAP_INFO kNone{};
    return g_pInfoCache ? *g_pInfoCache->GetMapInfo(map) : kNone;
}

} // namespace

std::string GetMapName(uint16_t map)
{
    // The name is a fixed field of 40 bytes at offset 6, ended early by a zero.
    constexpr size_t kNameOffset = 6, kNameWidth = 40;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&Map(map)) + kNameOffset;
    return orv::ByteReader(std::span(bytes, kNameWidth)).readFixedString(kNameWidth);
}

// A zeroed record has tile kind 0 and gives null, so callers must be ready for no texture.
const char* GetMapWaterTexture(uint16_t map)
{
    switch (Map(map).TileKind)
    {
    case 1:
        return "water.tex";
    case 2:
    case 3:
        return "black.tex";
    default:
        return nullptr;
    }
}

uint8_t GetMapSpecialFlag(uint16_t map)
{
    return Map(map).SpecialMapFlag;
}

uint8_t GetMapInfoFlag(uint16_t map)
{
    return Map(map).MapFlag;
}

uint8_t GetMapOtherFlag(uint16_t map)
{
    return Map(map).OtherFlag;
}

uint8_t GetMapSkyFlag(uint16_t map)
{
    return Map(map).SkyFlag;
}

uint8_t IsMapFogEnabled(uint16_t map)
{
    return Map(map).FogOn;
}

uint16_t GetMapMusicNumber(uint16_t map)
{
    return Map(map).MusicNum;
}

int32_t GetMapWarpValue(uint16_t map)
{
    return Map(map).WarpValue;
}

MAP_FOG GetMapFog(uint16_t map, bool firstSet)
{
    const MAP_INFO& info = Map(map);
    int set = firstSet ? 0 : 1;
    return MAP_FOG{info.FogColor[set], static_cast<float>(info.FogRange[set][0]),
                   static_cast<float>(info.FogRange[set][1])};
}

// The 16-bit components are converted as they stand, without normalising: (0, -100, 50) stays that
// long, and a zeroed record gives a zero vector.
void GetMapLightDirection(D3DVECTOR& out, uint16_t map, bool firstSet)
{
    const int16_t* direction = Map(map).LightDir[firstSet ? 0 : 1];
    out = D3DVECTOR{float(direction[0]), float(direction[1]), float(direction[2])};
}

// Compares with one exact revive map: 2001 refuses kinds 1 and 2, 1001 refuses kind 4. Kinds other
// than these three are refused everywhere.
bool IsReviveAllowed(int kind, uint16_t map)
{
    uint16_t revive = Map(map).ReviveMapNum;
    if (kind == 1 || kind == 2) return revive != 2001;
    if (kind == 4) return revive != 1001;
    return false;
}

bool IsCityMap(uint16_t map)
{
    return map == 1001 || map == 1002 || (map >= 2001 && map <= 2006);
}

// Refuses a whole range of revive maps and allows kinds it does not name. With revive map 2005,
// kind 2 is refused here but allowed by IsReviveAllowed.
bool IsReviveAllowedByRange(int kind, uint16_t map)
{
    uint16_t revive = Map(map).ReviveMapNum;
    if (kind == 2 && revive >= 2000 && revive <= 2999) return false;
    if (kind == 4 && revive >= 1000 && revive <= 1999) return false;
    return true;
}
