#pragma once
// The sample city's own models: the paved square the pilot lands on and the lawn around it, the
// buildings standing round the square, and clouds over it. Their faces are tiled, so that the small
// pictures repeat (paving stones, grass, rows of windows) instead of stretching over a whole wall.

#include "modelwriter/SampleModels.h"

#include <cstdint>
#include <vector>

namespace modelwriter
{

// The square: 1800 across, its top 18 above the ground, the city's landing spot on it.
constexpr int32_t SAMPLE_CITY_SQUARE = 3000400;
// The lawn around it, over the whole city map, its middle the model's.
constexpr int32_t SAMPLE_CITY_LAWN = 3000500;
constexpr int32_t SAMPLE_CITY_TOWER = 3000600;
constexpr int32_t SAMPLE_CITY_OFFICE = 3000700;
constexpr int32_t SAMPLE_CITY_HALL = 3000800;
constexpr int32_t SAMPLE_CITY_HOUSE = 3000900;
constexpr int32_t SAMPLE_CITY_CLOUDS = 3001000;
// The lawn of the town on the first field map, as wide as the ground flattened for it.
constexpr int32_t SAMPLE_TOWN_LAWN = 3001100;

// The city's sky: its fog colour, which the city's screen is cleared to and its far buildings fade
// into, by day and by night alike.
constexpr uint32_t SAMPLE_CITY_SKY_COLOUR = 0x9CC0E0;
constexpr float SAMPLE_CITY_FOG_START = 700.0f, SAMPLE_CITY_FOG_END = 4200.0f;

constexpr float SAMPLE_CITY_SQUARE_HALF_WIDTH = 900.0f;
constexpr float SAMPLE_CITY_SQUARE_TOP = 18.0f;
constexpr float SAMPLE_CITY_LAWN_WIDTH = 5120.0f;
constexpr float SAMPLE_TOWN_LAWN_WIDTH = 2000.0f;

// What the data cache says of each city object: whether it is solid. All are of the drawing kind
// shown wherever they are in view (1): the city's weather holds the view range at 640, which would
// cut off the buildings beyond the square.
struct SAMPLE_CITY_OBJECT
{
    int32_t number;
    bool solid;
};
constexpr SAMPLE_CITY_OBJECT SAMPLE_CITY_OBJECTS[] = {
    {SAMPLE_CITY_SQUARE, true},  {SAMPLE_CITY_LAWN, true}, {SAMPLE_CITY_TOWER, true},
    {SAMPLE_CITY_OFFICE, true},  {SAMPLE_CITY_HALL, true}, {SAMPLE_CITY_HOUSE, true},
    {SAMPLE_CITY_CLOUDS, false}, {SAMPLE_TOWN_LAWN, true},
};
constexpr uint8_t SAMPLE_CITY_OBJECT_KIND = 1;

std::vector<SampleModel> BuildSampleCityModels();

} // namespace modelwriter
