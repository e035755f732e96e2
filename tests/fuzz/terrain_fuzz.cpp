// A map's data entries come from the content folder: any bytes must give a result and never a read
// past the end, and a good read never holds more records than the map has.

#include "engine/TerrainFiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the map size so both readers meet small and odd maps.
    if (size < 1) return 0;
    const int width = data[0] & 0x0f, depth = data[0] >> 4;
    const std::span<const uint8_t> entry(data + 1, size - 1);
    TERRAIN_DATA terrain;
    if (ReadTerrainData(entry, width, depth, terrain) == TERRAIN_FILE_RESULT::OK &&
        (terrain.Vertices.size() > static_cast<size_t>(width + 1) * (depth + 1) ||
         terrain.Tiles.size() > static_cast<size_t>(width) * depth))
        __builtin_trap();
    std::vector<TERRAIN_AREA_RECORD> areas;
    if (ReadTerrainAreaRecords(entry, width, depth, areas) == TERRAIN_FILE_RESULT::OK &&
        areas.size() * TERRAIN_AREA_RECORD_SIZE > entry.size())
        __builtin_trap();
    return 0;
}
