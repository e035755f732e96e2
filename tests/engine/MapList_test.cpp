/*
 * Checks the search of a map list held in memory as bytes, and the small rules that hang on a map
 * record. Records are built, serialised with BuildMapList and then looked up by number, so the
 * lookup runs against the real layout. The cases separate a map that is absent from a file whose
 * size and count disagree. The last test covers the terrain, which takes over a record such as the
 * lookup returns.
 */
#include "engine/MapList.h"

#include "engine/TerrainMap.h"
#include "mapwriter/MapListWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Map 2001 comes last on purpose: finding it means stepping over both other records, and a count
// of 2 leaves it out.
std::vector<MAP_LIST_RECORD> ThreeMaps()
{
    return {MakeMapListRecord(100, 64, 64, 0.0f), MakeMapListRecord(1, 16, 16, 1.0f),
            MakeMapListRecord(2001, 100, 34, 12.5f)};
}

MAP_LIST_LOOKUP Find(const std::vector<uint8_t>& file, int map, MAP_LIST_RECORD& out)
{
    return FindMapListRecord(file, map, out);
}
} // namespace

TEST(MapList, FindsTheRecordWhoseTextIsTheFourDigitNumber)
{
    std::vector<MAP_LIST_RECORD> records = ThreeMaps();
    // A record whose text is "1" is not map 1's: the lookup compares with "0001" exactly.
    MAP_LIST_RECORD bare = MakeMapListRecord(0, 8, 8, 0.0f);
    std::strcpy(bare.MapNumberText, "1");
    // Placed in front, the "1" record would be met first by a looser comparison, and map 1 would
    // then come back with width 8 instead of 16.
    records.insert(records.begin(), bare);
    const std::vector<uint8_t> file = BuildMapList(records);

    MAP_LIST_RECORD found{};
    ASSERT_EQ(Find(file, 2001, found), MAP_LIST_LOOKUP::FOUND); // the last record
    EXPECT_EQ(found.Width, 100);
    EXPECT_EQ(found.Depth, 34);
    EXPECT_FLOAT_EQ(found.WaterLevel, 12.5f);
    EXPECT_EQ(std::memcmp(&found, &records.back(), sizeof(found)), 0);

    ASSERT_EQ(Find(file, 1, found), MAP_LIST_LOOKUP::FOUND);
    EXPECT_STREQ(found.MapNumberText, "0001");
    EXPECT_EQ(found.Width, 16);

    EXPECT_EQ(Find(file, 2002, found), MAP_LIST_LOOKUP::NOT_FOUND);
    EXPECT_EQ(Find(file, 10, found), MAP_LIST_LOOKUP::NOT_FOUND);
}

TEST(MapList, MapKindIsZeroOnlyOnMap0100)
{
    const struct
    {
        int map;
        uint8_t kind;
    } cases[] = {{100, 0}, {101, 3}, {2001, 3}, {1, 3}};
    for (const auto& c : cases) EXPECT_EQ(GetMapKind(MakeMapListRecord(c.map, 1, 1, 0.0f)), c.kind) << c.map;
}

TEST(MapList, AFileCutAnywhereIsMalformedAndNeverReadPastItsEnd)
{
    // Map 100 is the first record and lies whole in many of the cuts, yet all of them are
    // malformed: the size is checked against the count before a match is accepted.
    const std::vector<uint8_t> file = BuildMapList(ThreeMaps());
    MAP_LIST_RECORD found{};
    for (size_t length = 0; length < file.size(); ++length)
    {
        // A copy of exactly that length, so that a read past it shows under the sanitizer.
        const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Find(cut, 100, found), MAP_LIST_LOOKUP::MALFORMED) << length;
    }
    EXPECT_EQ(Find(file, 100, found), MAP_LIST_LOOKUP::FOUND);
}

TEST(MapList, CountsThatAreNotPositiveFindNothingAndImpossibleOnesAreMalformed)
{
    const std::vector<MAP_LIST_RECORD> records = ThreeMaps();
    MAP_LIST_RECORD found{};
    // The file holds three records. A count of 4 promises more than there is, and the largest
    // count must not wrap round to a small size when multiplied by the record size.
    const struct
    {
        int32_t count;
        MAP_LIST_LOOKUP result;
    } cases[] = {{0, MAP_LIST_LOOKUP::NOT_FOUND},
                 {-1, MAP_LIST_LOOKUP::NOT_FOUND},
                 {std::numeric_limits<int32_t>::min(), MAP_LIST_LOOKUP::NOT_FOUND},
                 {4, MAP_LIST_LOOKUP::MALFORMED},
                 {std::numeric_limits<int32_t>::max(), MAP_LIST_LOOKUP::MALFORMED},
                 // Fewer records than the file holds: only those are searched.
                 {2, MAP_LIST_LOOKUP::NOT_FOUND}};
    for (const auto& c : cases)
        EXPECT_EQ(Find(BuildMapList(records, c.count), 2001, found), c.result) << c.count;
}

TEST(MapList, ANumberTextWithoutItsNulMatchesNothing)
{
    MAP_LIST_RECORD full = MakeMapListRecord(0, 1, 1, 0.0f);
    // Map 0 is looked up as "0000". The field begins with those digits but has no NUL after them,
    // so the comparison must include the terminator and stay inside the field.
    std::memset(full.MapNumberText, '0', sizeof(full.MapNumberText));
    const std::vector<uint8_t> file = BuildMapList({full});
    MAP_LIST_RECORD found{};
    EXPECT_EQ(Find(file, 0, found), MAP_LIST_LOOKUP::NOT_FOUND);
    EXPECT_EQ(GetMapKind(full), 3);
}

TEST(TerrainMap, KeepsItsOwnCopyOfTheMapRecord)
{
    MAP_LIST_RECORD record = MakeMapListRecord(2001, 100, 50, 7.0f);
    CTerrainMap terrain(record);
    // Changing the source after construction must not reach the terrain, which still reports a
    // width of 100.
    record.Width = 1;
    EXPECT_EQ(g_pTerrainMap, &terrain);
    EXPECT_EQ(terrain.m_MapRecord.Width, 100);
    EXPECT_FLOAT_EQ(terrain.m_MapRecord.WaterLevel, 7.0f);
}
