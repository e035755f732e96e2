#pragma once
// The sample city (map 2003): a paved square round the city's landing spot on a lawn, buildings
// standing round the square and further out, clouds over it (modelwriter/CityModels.h); the sky is
// the city's fog colour, which the city's screen is cleared to.

#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

constexpr int SAMPLE_CITY_MAP = 2003;
// A second city of the same square, one of those whose sortie asks the server for the way out.
constexpr int SAMPLE_SERVER_SORTIE_CITY_MAP = 2004;

// The city's event objects: the exit on the square linked to the warp point above the field, where
// a pilot who sorties takes his craft and asks the server for the way out (an event sent on entry),
// and a lift with its exit off the square (the exit nearer).
struct SAMPLE_CITY_EVENT_OBJECT
{
    uint32_t number;
    uint8_t kind;
    int16_t index, link;
    float x, y, z;
};
constexpr SAMPLE_CITY_EVENT_OBJECT SAMPLE_CITY_EXIT = {51, 12, 1, 2, 2400.0f, 18.0f, 2100.0f};
constexpr SAMPLE_CITY_EVENT_OBJECT SAMPLE_CITY_WARP_POINT = {52, 15, 2, 0, 2400.0f, 400.0f, 900.0f};
constexpr SAMPLE_CITY_EVENT_OBJECT SAMPLE_CITY_LIFT = {53, 21, 3, 0, 1900.0f, 18.0f, 2400.0f};
constexpr SAMPLE_CITY_EVENT_OBJECT SAMPLE_CITY_LIFT_EXIT = {54, 24, 4, 0, 2700.0f, 18.0f, 2400.0f};

// The practice city, on the large field's ground: a town stands round the spot where a pilot on
// foot starts in any city, on ground flattened for it; none of its buildings stands within 500 of
// the line the pilots fly from their start on the field.
constexpr int SAMPLE_FIELD_TOWN_MAP = 2001;
// The town's ground in place of the field's `natural` height at (x, z): flat on the town's lawn,
// the field's again a little beyond it.
float FieldTownGround(float x, float z, float natural);
// The town's square, lawn and buildings, and their models for the map's model list.
std::vector<MAP_OBJECT_RECORD> FieldTownObjects();

// The test server's buildings standing round the square, from the ring's first place on: a pilot on
// foot enters one by a click on it from near by. The pilot steps out facing the item shop (101), the
// warehouse (102) on its right.
constexpr int16_t SAMPLE_CITY_SQUARE_BUILDINGS[] = {116, 103, 104, 107, 105, 115, 102, 101, 121, 111, 112, 114};
// Their ring round the square's middle: its radius, and the angle of its first place from the
// map's x axis towards its z axis, in degrees; the places follow 30 degrees apart.
constexpr float SAMPLE_CITY_SQUARE_RING_RADIUS = 560.0f, SAMPLE_CITY_SQUARE_RING_FIRST_ANGLE = 15.0f;

// Writes both cities' map files and the city's models, and adds the cities to the map list and the
// object model lists; false with `error` set.
bool WriteSampleCity(const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
                     std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error);
