#pragma once
// The map list "ms.wok": one record per map with its size in tiles, water level and light
// colours. The scene reads it on every map change and hands the current map's record to the
// new terrain.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

#pragma pack(push, 1)

struct MAP_LIST_RECORD
{
    uint8_t Unused0[4];
    char MapNumberText[80]; // "%04d" of the map number, NUL-terminated
    int16_t Width;          // tiles along x
    int16_t Depth;          // tiles along z
    float CraftHeight;      // read by the own craft
    uint8_t Unused92[4];
    float WaterLevel; // world y of the water surface
    float DayDiffuse[3];
    float DayAmbient[3];
    float NightDiffuse[3];
    float NightAmbient[3];
};

#pragma pack(pop)

static_assert(sizeof(MAP_LIST_RECORD) == 148);
static_assert(offsetof(MAP_LIST_RECORD, MapNumberText) == 4 && offsetof(MAP_LIST_RECORD, Width) == 84);
static_assert(offsetof(MAP_LIST_RECORD, Depth) == 86 && offsetof(MAP_LIST_RECORD, CraftHeight) == 88);
static_assert(offsetof(MAP_LIST_RECORD, WaterLevel) == 96 && offsetof(MAP_LIST_RECORD, DayDiffuse) == 100);
static_assert(offsetof(MAP_LIST_RECORD, DayAmbient) == 112 && offsetof(MAP_LIST_RECORD, NightDiffuse) == 124);
static_assert(offsetof(MAP_LIST_RECORD, NightAmbient) == 136);

// The file: a prefix and a header of which only the record count is read, then the records.
constexpr size_t MAP_LIST_PREFIX_SIZE = 20;
constexpr size_t MAP_LIST_HEADER_SIZE = 44;
constexpr size_t MAP_LIST_COUNT_OFFSET = 40; // in the header
constexpr size_t MAP_LIST_RECORDS_OFFSET = MAP_LIST_PREFIX_SIZE + MAP_LIST_HEADER_SIZE;
constexpr const char* MAP_LIST_FILE_NAME = "ms.wok";
constexpr const char* MAP_LOAD_FAILED_TEXT = "载入地图失败,正在结束客户端";

enum class MAP_LIST_LOOKUP
{
    FOUND,
    NOT_FOUND,  // no record of that map, or no record at all
    NO_PATH,    // the map folder has no path: the change fails without a message
    UNREADABLE, // the file cannot be opened
    MALFORMED,  // shorter than its header or than its record count says
};

// The record whose number text is the map number as "%04d" (exactly, so map 1 is "0001").
// Nothing beyond the bytes given is read: a count the bytes cannot hold is MALFORMED.
MAP_LIST_LOOKUP FindMapListRecord(std::span<const uint8_t> file, int mapNumber, MAP_LIST_RECORD& out);

// The scene's map-kind byte: 0 on map "0100", 3 on every other map.
uint8_t GetMapKind(const MAP_LIST_RECORD& record);

// Reads "ms.wok" of the map folder and finds the map's record. Every failure but an empty path
// stores the fatal message "载入地图失败,正在结束客户端"; a damaged file also gets a diagnostic line.
MAP_LIST_LOOKUP LoadMapListRecord(int mapNumber, MAP_LIST_RECORD& out);
