// Placed objects come from a map's data entry: any bytes read as the entry of a small map, and
// every object record it holds, must build a map object without a read past the record, whatever
// its numbers, vectors, condition bit, event fields or name.

#include "engine/MapObject.h"
#include "engine/TerrainFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TERRAIN_DATA terrain;
    if (ReadTerrainData({data, size}, 2, 2, terrain) == TERRAIN_FILE_RESULT::OK)
        for (const MAP_OBJECT_RECORD& record : terrain.Objects)
        {
            const CMapObject object(record);
            if (std::strlen(object.m_szName) >= sizeof(object.m_szName)) __builtin_trap();
        }
    // A record taken straight from the bytes, name unterminated included.
    if (size >= sizeof(MAP_OBJECT_RECORD))
    {
        MAP_OBJECT_RECORD record;
        std::memcpy(&record, data, sizeof(record));
        const CMapObject object(record);
        if (MapObjectConditionMask(record.ConditionBit) != 0 &&
            (MapObjectConditionMask(record.ConditionBit) & (MapObjectConditionMask(record.ConditionBit) - 1)) != 0)
            __builtin_trap();
    }
    return 0;
}
