/*
 * Turns the raw bytes of two map archive entries into typed records, and result codes into text.
 * Both readers take the counts first and check them before a vector grows, so a damaged count
 * cannot cause a huge allocation. Records are copied byte for byte, so the packed structs must
 * match the file layout exactly.
 */
#include "engine/TerrainFiles.h"

#include "platform/ByteReader.h"

namespace
{

// Counts from the file are read as int32; a negative one is as impossible as an oversized one.
bool CountFits(int32_t count, int64_t limit)
{
    return count >= 0 && count <= limit;
}

template <typename T>
bool ReadRecords(orv::ByteReader& reader, int32_t count, std::vector<T>& out)
{
    // The count must not be negative here: the cast would turn -1 into an enormous size. Both
    // callers rule that out first.
    if (!reader.needRecords(static_cast<size_t>(count), sizeof(T))) return false;
    if (count == 0) return true; // an empty vector has no storage to copy into
    out.resize(static_cast<size_t>(count));
    return reader.readBytes(out.data(), out.size() * sizeof(T));
}

} // namespace

TERRAIN_FILE_RESULT ReadTerrainData(std::span<const uint8_t> entry, int width, int depth, TERRAIN_DATA& out)
{
    out = TERRAIN_DATA{};
    orv::ByteReader reader(entry);
    const auto header = reader.read<TERRAIN_DATA_HEADER>();
    if (!reader.ok()) return TERRAIN_FILE_RESULT::TRUNCATED;
    // Corners outnumber tiles by one along each side: a 2 x 3 map allows 12 vertices and 6 tiles.
    // Objects have no such limit, only the bytes present.
    const int64_t vertexLimit = static_cast<int64_t>(width + 1) * (depth + 1);
    const int64_t tileLimit = static_cast<int64_t>(width) * depth;
    if (!CountFits(header.VertexCount, vertexLimit) || !CountFits(header.TileCount, tileLimit) ||
        header.ObjectCount < 0)
        return TERRAIN_FILE_RESULT::BAD_COUNT;
    TERRAIN_DATA data;
    data.Value20 = header.Value20;
    if (!ReadRecords(reader, header.VertexCount, data.Vertices) ||
        !ReadRecords(reader, header.TileCount, data.Tiles) ||
        !ReadRecords(reader, header.ObjectCount, data.Objects))
        return TERRAIN_FILE_RESULT::TRUNCATED;
    // Moved out only when everything was read, so a failed call leaves the caller an empty result,
    // not half a map.
    out = std::move(data);
    return TERRAIN_FILE_RESULT::OK;
}

TERRAIN_FILE_RESULT ReadTerrainAreaRecords(std::span<const uint8_t> entry, int width, int depth,
                                           std::vector<TERRAIN_AREA_RECORD>& out)
{
    out.clear();
    if (width < 0 || depth < 0) return TERRAIN_FILE_RESULT::BAD_COUNT;
    orv::ByteReader reader(entry);
    reader.skip(TERRAIN_AREA_PREFIX_SIZE);
    reader.needRecords(static_cast<size_t>(width) * static_cast<size_t>(depth),
                       TERRAIN_AREA_TILE_RECORD_SIZE);
    // The area count lies behind the prefix and all tile records: for a 10 x 10 map at byte 20 +
    // 100 * 76 = 7620. A wrong map size would read it from the wrong place.
    reader.skip(static_cast<size_t>(width) * static_cast<size_t>(depth) * TERRAIN_AREA_TILE_RECORD_SIZE);
    const auto count = reader.read<int32_t>();
    if (!reader.ok()) return TERRAIN_FILE_RESULT::TRUNCATED;
    if (count < 0) return TERRAIN_FILE_RESULT::BAD_COUNT;
    std::vector<TERRAIN_AREA_RECORD> records;
    if (!ReadRecords(reader, count, records)) return TERRAIN_FILE_RESULT::TRUNCATED;
    out = std::move(records);
    return TERRAIN_FILE_RESULT::OK;
}

const char* GetTerrainFileResultName(TERRAIN_FILE_RESULT result)
{
    switch (result)
    {
    case TERRAIN_FILE_RESULT::OK:
        return "ok";
    case TERRAIN_FILE_RESULT::TRUNCATED:
        return "truncated";
    case TERRAIN_FILE_RESULT::BAD_COUNT:
        return "impossible count";
    }
    return "unknown";
}
