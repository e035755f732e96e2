/*
 * Builds the bytes of a map's terrain data and area entries, along with simple content to put in
 * them. MakeTerrainData and MakeMapObjectRecord produce values in memory; BuildTerrainData and
 * BuildTerrainAreaEntry turn such values into bytes. Both builders write a count ahead of the
 * items it counts, and an override changes that number alone, not the items written.
 */
#include "mapwriter/TerrainDataWriter.h"

#include "platform/ByteReader.h"

std::vector<uint8_t> BuildTerrainData(const TERRAIN_DATA& data, const TERRAIN_DATA_COUNTS& counts)
{
    TERRAIN_DATA_HEADER header{};
    header.Value20 = data.Value20;
    header.VertexCount = counts.Vertices.value_or(static_cast<int32_t>(data.Vertices.size()));
    header.TileCount = counts.Tiles.value_or(static_cast<int32_t>(data.Tiles.size()));
    header.ObjectCount = counts.Objects.value_or(static_cast<int32_t>(data.Objects.size()));
    orv::ByteWriter writer;
    // The header goes first, then vertices, tiles and objects, in the same order as its three
    // counts.
    writer.write(header);
    for (const TERRAIN_VERTEX& vertex : data.Vertices) writer.write(vertex);
    for (const TERRAIN_TILE& tile : data.Tiles) writer.write(tile);
    for (const MAP_OBJECT_RECORD& object : data.Objects) writer.write(object);
    return writer.release();
}

TERRAIN_DATA MakeTerrainData(int width, int depth, const std::function<float(float, float)>& height,
                             const std::function<bool(int, int)>& wet)
{
    TERRAIN_DATA data;
    // Corners outnumber tiles by one each way: 2 x 1 tiles need 3 x 2 = 6 vertices. z runs
    // fastest, so corner (x, z) sits at index x * (depth + 1) + z, and tile (x, z) below at x *
    // depth + z.
    for (int x = 0; x <= width; ++x)
        for (int z = 0; z <= depth; ++z)
        {
            const float wx = x * 40.0f, wz = z * 40.0f;
            data.Vertices.push_back(TERRAIN_VERTEX{{wx, height(wx, wz), wz}, {0.0f, 1.0f, 0.0f}});
        }
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < depth; ++z)
        {
            TERRAIN_TILE tile{};
            // An empty function must be tested first, since calling one throws; without it every
            // tile stays dry.
            tile.WaterFlag = wet && wet(x, z) ? 1u : 0u;
            data.Tiles.push_back(tile);
        }
    return data;
}

MAP_OBJECT_RECORD MakeMapObjectRecord(int32_t objectNumber, float x, float z, int32_t eventFlag,
                                      uint8_t eventKind)
{
    MAP_OBJECT_RECORD record{};
    record.ObjectNum = objectNumber;
    // The height stays 0 whatever the ground is there; the object faces +z.
    record.Position = {x, 0.0f, z};
    record.Facing = {0.0f, 0.0f, 1.0f};
    record.Up = {0.0f, 1.0f, 0.0f};
    record.EventFlag = eventFlag;
    record.EventKind = eventKind;
    return record;
}

std::vector<uint8_t> BuildTerrainAreaEntry(int width, int depth,
                                           const std::vector<TERRAIN_AREA_RECORD>& records,
                                           std::optional<int32_t> count)
{
    orv::ByteWriter writer;
    // One zeroed record per tile precedes the count, so 2 x 3 tiles give six. The cast makes the
    // product run in size_t rather than int.
    writer.pad(TERRAIN_AREA_PREFIX_SIZE + static_cast<size_t>(width) * depth * TERRAIN_AREA_TILE_RECORD_SIZE);
    writer.write<int32_t>(count.value_or(static_cast<int32_t>(records.size())));
    for (const TERRAIN_AREA_RECORD& record : records) writer.writeBytes(record.data(), record.size());
    return writer.release();
}
