/*
 * Checks the readers for terrain data and area records by feeding them bytes from the matching
 * writers. A small map of 2 by 3 tiles is built, written and read back, then read again from every
 * shorter prefix and with false counts. The readers take the map size from the caller, so it has
 * to match the one the bytes were built for. A truncated read must also empty whatever the output
 * held before.
 */
#include "engine/TerrainFiles.h"
#include "mapwriter/TerrainDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// The sides differ and the height is x + 2z, so swapping x and z anywhere shows up in the values.
// Only the last tile, (1, 2), is water.
TERRAIN_DATA SmallData()
{
    TERRAIN_DATA data = MakeTerrainData(
        2, 3, [](float x, float z) { return x + 2.0f * z; }, [](int x, int z) { return x == 1 && z == 2; });
    data.Value20 = 77;
    data.Objects = {MakeMapObjectRecord(3107400, 100.0f, 200.0f, 5, 9), MakeMapObjectRecord(12, 1.0f, 2.0f)};
    std::strcpy(data.Objects[1].Name, "gate");
    return data;
}

// Filling a whole record with one value makes a wrong order or a shifted offset visible in the
// comparison.
TERRAIN_AREA_RECORD AreaRecord(uint8_t fill)
{
    TERRAIN_AREA_RECORD record;
    record.fill(fill);
    return record;
}
} // namespace

TEST(TerrainFiles, TerrainDataReadsBackWhatTheWriterWrote)
{
    const TERRAIN_DATA written = SmallData();
    TERRAIN_DATA read;
    ASSERT_EQ(ReadTerrainData(BuildTerrainData(written), 2, 3, read), TERRAIN_FILE_RESULT::OK);
    EXPECT_EQ(read.Value20, 77);
    // Corners outnumber tiles by one along each side: 3 x 4 = 12 vertices for 2 x 3 = 6 tiles.
    ASSERT_EQ(read.Vertices.size(), 12u);
    ASSERT_EQ(read.Tiles.size(), 6u);
    ASSERT_EQ(read.Objects.size(), 2u);
    // Vertex (1, 2) is index 1 x 4 + 2 and stands at 40 + 2 x 80.
    EXPECT_FLOAT_EQ(read.Vertices[6].Position.y, 200.0f);
    EXPECT_EQ(read.Tiles[5].WaterFlag, 1u); // tile (1, 2) = 1 x 3 + 2
    EXPECT_EQ(read.Tiles[4].WaterFlag, 0u);
    EXPECT_EQ(read.Objects[0].ObjectNum, 3107400);
    EXPECT_FLOAT_EQ(read.Objects[0].Position.z, 200.0f);
    EXPECT_EQ(read.Objects[0].EventFlag, 5);
    EXPECT_EQ(read.Objects[0].EventKind, 9);
    EXPECT_STREQ(read.Objects[1].Name, "gate");
}

TEST(TerrainFiles, EveryCutOfTheTerrainDataIsTruncatedAndLeavesNothing)
{
    const std::vector<uint8_t> bytes = BuildTerrainData(SmallData());
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        TERRAIN_DATA read;
        // Set to a nonzero value first, so the 0 expected below proves that the failed read reset
        // it.
        read.Value20 = 1;
        EXPECT_EQ(ReadTerrainData({bytes.data(), length}, 2, 3, read), TERRAIN_FILE_RESULT::TRUNCATED)
            << length;
        EXPECT_TRUE(read.Vertices.empty() && read.Tiles.empty() && read.Objects.empty()) << length;
        EXPECT_EQ(read.Value20, 0) << length;
    }
}

TEST(TerrainFiles, CountsTheMapCannotHoldAreRefused)
{
    const TERRAIN_DATA data = SmallData();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The map allows 12 vertices and 6 tiles, so 13 and 7 are the first counts over the limit.
    // Objects have no such limit: a count that is too high simply runs out of bytes. With the
    // largest int32, count times record size must not wrap around and pass the length check.
    const struct
    {
        const char* name;
        TERRAIN_DATA_COUNTS counts;
        TERRAIN_FILE_RESULT result;
    } cases[] = {
        {"more vertices than corners", {13, {}, {}}, TERRAIN_FILE_RESULT::BAD_COUNT},
        {"more tiles than the map", {{}, 7, {}}, TERRAIN_FILE_RESULT::BAD_COUNT},
        {"negative vertices", {-1, {}, {}}, TERRAIN_FILE_RESULT::BAD_COUNT},
        {"negative tiles", {{}, -1, {}}, TERRAIN_FILE_RESULT::BAD_COUNT},
        {"negative objects", {{}, {}, -1}, TERRAIN_FILE_RESULT::BAD_COUNT},
        {"objects past the end", {{}, {}, kMax}, TERRAIN_FILE_RESULT::TRUNCATED},
        {"one object too many", {{}, {}, 3}, TERRAIN_FILE_RESULT::TRUNCATED},
        // Fewer records than the map has are allowed: the rest of the arrays stays zero.
        {"fewer vertices", {11, {}, {}}, TERRAIN_FILE_RESULT::OK},
    };
    for (const auto& c : cases)
    {
        TERRAIN_DATA read;
        EXPECT_EQ(ReadTerrainData(BuildTerrainData(data, c.counts), 2, 3, read), c.result) << c.name;
    }
}

TEST(TerrainFiles, AreaRecordsFollowThePerTileRecordsInFileOrder)
{
    const std::vector<uint8_t> bytes = BuildTerrainAreaEntry(2, 3, {AreaRecord(1), AreaRecord(2)});
    // 20 bytes of header, six tile records of 76, a 4-byte count and two area records of 60: 600
    // in all.
    ASSERT_EQ(bytes.size(), 20u + 6 * 76 + 4 + 2 * 60);
    std::vector<TERRAIN_AREA_RECORD> read;
    ASSERT_EQ(ReadTerrainAreaRecords(bytes, 2, 3, read), TERRAIN_FILE_RESULT::OK);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], AreaRecord(1));
    EXPECT_EQ(read[1], AreaRecord(2));

    for (size_t length = 0; length < bytes.size(); ++length)
    {
        // A leftover record goes in before each read, so an empty result shows that the failing
        // read cleared it.
        read.assign(1, AreaRecord(9));
        EXPECT_EQ(ReadTerrainAreaRecords({bytes.data(), length}, 2, 3, read), TERRAIN_FILE_RESULT::TRUNCATED)
            << length;
        EXPECT_TRUE(read.empty()) << length;
    }
    // The same bytes read for a larger map run out inside the per-tile records.
    EXPECT_EQ(ReadTerrainAreaRecords(bytes, 3, 3, read), TERRAIN_FILE_RESULT::TRUNCATED);
    // A negative count is refused as such, while a huge positive one only fails for lack of bytes.
    EXPECT_EQ(ReadTerrainAreaRecords(BuildTerrainAreaEntry(2, 3, {}, -1), 2, 3, read),
              TERRAIN_FILE_RESULT::BAD_COUNT);
    EXPECT_EQ(ReadTerrainAreaRecords(BuildTerrainAreaEntry(2, 3, {AreaRecord(1)}, 0x7fffffff), 2, 3, read),
              TERRAIN_FILE_RESULT::TRUNCATED);
}
