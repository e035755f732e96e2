#pragma once
// The game-rule tables: stat table (302 rows by stat value), experience table (101 rows by
// level) and the gear stat table. The first two come with the content as
// ".\Res-Tex\stattable.tbl" and ".\Res-Tex\exptable.tbl", each exactly its rows, in order.

#include <cstddef>
#include <cstdint>
#include <span>

#pragma pack(push, 1)
struct STAT_TABLE_ROW
{
    int32_t Stat;
    int32_t Spare;
    double Place[7]; // the row's 8-byte places 1 to 7 (place 0 holds the stat value)
};

struct EXPERIENCE_TABLE_ROW
{
    double Experience;
    uint8_t Carried8[32];
};

struct GEAR_STAT_RECORD
{
    uint16_t Mask;
    int16_t Stats[6];
};
#pragma pack(pop)

static_assert(sizeof(STAT_TABLE_ROW) == 64 && offsetof(STAT_TABLE_ROW, Place) == 8);
static_assert(sizeof(EXPERIENCE_TABLE_ROW) == 40);
static_assert(sizeof(GEAR_STAT_RECORD) == 14);

constexpr int STAT_TABLE_ROWS = 302;
constexpr int EXPERIENCE_TABLE_ROWS = 101;

// Reads both tables from the content. False when either is missing or not exactly its rows:
// the caller ends the program with the resource fatal text, as for the cache file, because
// every attack, defence and level value would be wrong without them.
bool LoadGameRuleTables();
// The same from bytes already read (tests, tools); false leaves the table as it was.
bool SetStatTable(std::span<const uint8_t> bytes);
bool SetExperienceTable(std::span<const uint8_t> bytes);

// Row of the stat: a negative stat reads row 0, one above 301 a default row equal to row 301.
const STAT_TABLE_ROW& GetStatTableRow(int stat);
// The double in that place of the row of the stat capped at 300.
double GetStatColumn1(int stat);
double GetStatColumn2(int stat);
double GetStatColumn4(int stat);
double GetStatColumn6(int stat);
// Experience of a level 1 to 100; 1.7e308 outside.
double GetExperienceForLevel(int level);

// The first gear stat row whose mask shares a gear nibble with the unit kind; null when none.
const GEAR_STAT_RECORD* FindGearStatRecord(uint16_t unitKind, int* indexOut);
