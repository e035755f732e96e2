#pragma once
// The sample city (map 2003): level ground with a floor at the city's landing spot that the pilot
// walks on, the sample's building boxes standing around it.

#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

constexpr int SAMPLE_CITY_MAP = 2003;
// The floor: a flat box, its top the ground the pilot walks on.
constexpr int32_t SAMPLE_CITY_FLOOR = 3000400;

// Writes the city's map files and the floor's model, and adds the city to the map list and the
// object model lists; false with `error` set.
bool WriteSampleCity(const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
                     std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error);
