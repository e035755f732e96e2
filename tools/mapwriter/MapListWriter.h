#pragma once
// Writer of the map list "ms.wok", for test fixtures and the sample content.

#include "engine/MapList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A record with the number text "%04d", the size in tiles and the water level; daylight white,
// the night dimmer, the rest zero.
MAP_LIST_RECORD MakeMapListRecord(int mapNumber, int16_t width, int16_t depth, float waterLevel);

// The whole file: prefix and header (zeros but the count), then the records. `count` overrides
// the record count written in the header (for damaged fixtures).
std::vector<uint8_t> BuildMapList(const std::vector<MAP_LIST_RECORD>& records,
                                  std::optional<int32_t> count = std::nullopt);

// Creates the folders on the way; false when the file cannot be written.
bool WriteMapList(const std::string& path, const std::vector<MAP_LIST_RECORD>& records);
