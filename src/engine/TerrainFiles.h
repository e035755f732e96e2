#pragma once
// Records of a map's data archive and their readers: the terrain data entry (height field, tiles,
// placed objects) and the "mon" entry (area records). Both come from the content folder, so every
// count is checked against the bytes present and against the map's size.

#include "platform/D3DTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#pragma pack(push, 1)

// One corner of the height field: position, then normal; y is the height.
struct TERRAIN_VERTEX
{
    D3DVECTOR Position;
    D3DVECTOR Normal;
};

struct TERRAIN_TILE
{
    int32_t Value0;
    uint32_t WaterFlag; // 1: the tile may hold water
    uint8_t Unused8[6];
    uint8_t TileType14; // read by the own craft: 2 makes it bounce back
    uint8_t Unused15;
    int32_t CraftValue16; // read by the own craft
    uint8_t CraftByte20;  // read by the own craft
    uint8_t Unused21[3];
};

struct MAP_OBJECT_RECORD
{
    int32_t ObjectNum; // also the model number
    int32_t Word4;
    D3DVECTOR Position;
    D3DVECTOR Facing;
    D3DVECTOR Up;
    int32_t LinkedMonsterNum; // a monster model number
    uint8_t Byte48;
    uint8_t Unused49[3];
    int32_t Word52;
    int32_t ConditionBit;
    int32_t EventFlag; // non-zero for event objects
    uint8_t EventKind;
    uint8_t Unused65;
    int16_t EventIndex;
    int16_t Word68;
    int16_t Word70;
    char Name[40];
};

// Head of the terrain data entry after its 20-byte prefix.
struct TERRAIN_DATA_HEADER
{
    uint8_t Prefix[20];
    int32_t Value20; // kept, not interpreted
    int32_t VertexCount;
    int32_t TileCount;
    int32_t ObjectCount;
};

#pragma pack(pop)

static_assert(sizeof(TERRAIN_VERTEX) == 24 && offsetof(TERRAIN_VERTEX, Normal) == 12);
static_assert(sizeof(TERRAIN_TILE) == 24 && offsetof(TERRAIN_TILE, WaterFlag) == 4);
static_assert(offsetof(TERRAIN_TILE, TileType14) == 14 && offsetof(TERRAIN_TILE, CraftValue16) == 16 && offsetof(TERRAIN_TILE, CraftByte20) == 20);
static_assert(sizeof(MAP_OBJECT_RECORD) == 112 && offsetof(MAP_OBJECT_RECORD, Position) == 8);
static_assert(offsetof(MAP_OBJECT_RECORD, Facing) == 20 && offsetof(MAP_OBJECT_RECORD, Up) == 32);
static_assert(offsetof(MAP_OBJECT_RECORD, LinkedMonsterNum) == 44 &&
              offsetof(MAP_OBJECT_RECORD, Word52) == 52);
static_assert(offsetof(MAP_OBJECT_RECORD, EventFlag) == 60 && offsetof(MAP_OBJECT_RECORD, EventKind) == 64);
static_assert(offsetof(MAP_OBJECT_RECORD, EventIndex) == 66 && offsetof(MAP_OBJECT_RECORD, Name) == 72);
static_assert(sizeof(TERRAIN_DATA_HEADER) == 36 && offsetof(TERRAIN_DATA_HEADER, VertexCount) == 24);

constexpr size_t TERRAIN_AREA_PREFIX_SIZE = 20;
constexpr size_t TERRAIN_AREA_TILE_RECORD_SIZE = 76; // one per tile, not read
constexpr size_t TERRAIN_AREA_RECORD_SIZE = 60;
constexpr const char* TERRAIN_AREA_ENTRY_NAME = "mon";

using TERRAIN_AREA_RECORD = std::array<uint8_t, TERRAIN_AREA_RECORD_SIZE>;

struct TERRAIN_DATA
{
    int32_t Value20 = 0;
    std::vector<TERRAIN_VERTEX> Vertices; // in index order, at most (width + 1) x (depth + 1)
    std::vector<TERRAIN_TILE> Tiles;      // in index order, at most width x depth
    std::vector<MAP_OBJECT_RECORD> Objects;
};

enum class TERRAIN_FILE_RESULT
{
    OK,
    TRUNCATED, // shorter than its header or than its counts say
    BAD_COUNT, // a negative count, or more vertices or tiles than the map has
};

// The terrain data entry of a map of width x depth tiles. Nothing is read past the bytes given.
TERRAIN_FILE_RESULT ReadTerrainData(std::span<const uint8_t> entry, int width, int depth, TERRAIN_DATA& out);

// The "mon" entry: the per-tile records are skipped, the area records copied in file order.
TERRAIN_FILE_RESULT ReadTerrainAreaRecords(std::span<const uint8_t> entry, int width, int depth,
                                           std::vector<TERRAIN_AREA_RECORD>& out);

const char* GetTerrainFileResultName(TERRAIN_FILE_RESULT result);
