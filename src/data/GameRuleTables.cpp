/*
 * Holds the stat, experience and gear stat tables and answers lookups from them. File bytes go
 * through LoadTableFile into a setter, which parses them into a local array and replaces the
 * shared table only when every row was read. Until then both loaded tables are all zeros, so
 * loading has to come before any lookup whose value matters.
 */
#include "data/GameRuleTables.h"

#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

std::array<STAT_TABLE_ROW, STAT_TABLE_ROWS> g_statTable{};
STAT_TABLE_ROW g_statDefaultRow{};
std::array<EXPERIENCE_TABLE_ROW, EXPERIENCE_TABLE_ROWS> g_experienceTable{};

// Each mask sits in a nibble of its own, and FindGearStatRecord compares nibbles rather than exact
// bits.
constexpr GEAR_STAT_RECORD kGearStats[] = {
    {0x0001, {3, 3, 3, 3, 3, 3}},
    {0x0010, {2, 4, 3, 4, 3, 2}},
    {0x0100, {4, 3, 3, 3, 4, 1}},
    {0x1000, {4, 2, 3, 3, 2, 4}},
};

template <typename Row, size_t N>
bool ReadRows(std::span<const uint8_t> bytes, std::array<Row, N>& table)
{
    // The size must match exactly: 302 rows of 64 bytes are 19328, 101 rows of 40 are 4040.
    if (bytes.size() != sizeof(Row) * N) return false;
    orv::ByteReader reader(bytes);
    for (Row& row : table) reader.read(row);
    return reader.ok();
}

bool LoadTableFile(const char* name, bool (*set)(std::span<const uint8_t>))
{
    std::ifstream file(orv::ResolveContentPath(name), std::ios::binary);
    // A file that did not open gives an empty vector, which the setter refuses by its size.
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    if (file.bad() || !set(bytes))
    {
        DbgOut("game rules: %s is missing or not a whole table (%zu bytes)", name, bytes.size());
        return false;
    }
    return true;
}

double Place(int stat, int place)
{
    // The cap keeps row 301 and the default row out of reach here; places count from 1.
    return GetStatTableRow(std::min(stat, 300)).Place[place - 1];
}

} // namespace

bool SetStatTable(std::span<const uint8_t> bytes)
{
    std::array<STAT_TABLE_ROW, STAT_TABLE_ROWS> rows;
    if (!ReadRows(bytes, rows)) return false;
    g_statTable = rows;
    g_statDefaultRow = rows.back();
    return true;
}

bool SetExperienceTable(std::span<const uint8_t> bytes)
{
    std::array<EXPERIENCE_TABLE_ROW, EXPERIENCE_TABLE_ROWS> rows;
    if (!ReadRows(bytes, rows)) return false;
    g_experienceTable = rows;
    return true;
}

bool LoadGameRuleTables()
{
    // Both loads run before the results are combined, so each bad table gets its own diagnostic
    // line.
    bool stat = LoadTableFile(".\\Res-Tex\\stattable.tbl", SetStatTable);
    bool experience = LoadTableFile(".\\Res-Tex\\exptable.tbl", SetExperienceTable);
    return stat && experience;
}

const STAT_TABLE_ROW& GetStatTableRow(int stat)
{
    if (stat < 0) return g_statTable[0];
    if (stat >= STAT_TABLE_ROWS) return g_statDefaultRow;
    return g_statTable[stat];
}

double GetStatColumn1(int stat)
{
    return Place(stat, 1);
}

double GetStatColumn2(int stat)
{
    return Place(stat, 2);
}

double GetStatColumn4(int stat)
{
    return Place(stat, 4);
}

double GetStatColumn6(int stat)
{
    return Place(stat, 6);
}

double GetExperienceForLevel(int level)
{
    if (level < 1 || level >= EXPERIENCE_TABLE_ROWS) return 1.7e308;
    return g_experienceTable[level].Experience;
}

const GEAR_STAT_RECORD* FindGearStatRecord(uint16_t unitKind, int* indexOut)
{
    // Unit kind 0x0020 shares nibble 0x00F0 with mask 0x0010 and gives index 1. On a miss indexOut
    // is not written.
    for (int i = 0; i < static_cast<int>(std::size(kGearStats)); ++i)
        for (uint16_t nibble : {0x000F, 0x00F0, 0x0F00, 0xF000})
            if ((kGearStats[i].Mask & nibble) && (unitKind & nibble))
            {
                if (indexOut) *indexOut = i;
                return &kGearStats[i];
            }
    return nullptr;
}
