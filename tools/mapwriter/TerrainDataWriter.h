#pragma once
// Writers of a map's data archive entries (terrain data, "mon"), for test fixtures and the sample
// content.

#include "engine/TerrainFiles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Counts written in place of the real ones (for damaged fixtures).
struct TERRAIN_DATA_COUNTS
{
    std::optional<int32_t> Vertices;
    std::optional<int32_t> Tiles;
    std::optional<int32_t> Objects;
};

std::vector<uint8_t> BuildTerrainData(const TERRAIN_DATA& data, const TERRAIN_DATA_COUNTS& counts = {});

// A height field of width x depth tiles of 40 units whose corner at (x, z) stands at height(x, z),
// every normal straight up; tiles with wet(tileX, tileZ) get the water flag.
TERRAIN_DATA MakeTerrainData(int width, int depth, const std::function<float(float, float)>& height,
                             const std::function<bool(int, int)>& wet = {});

MAP_OBJECT_RECORD MakeMapObjectRecord(int32_t objectNumber, float x, float z, int32_t eventFlag = 0,
                                      uint8_t eventKind = 0);

std::vector<uint8_t> BuildTerrainAreaEntry(int width, int depth,
                                           const std::vector<TERRAIN_AREA_RECORD>& records,
                                           std::optional<int32_t> count = std::nullopt);
