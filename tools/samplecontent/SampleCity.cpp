#include "samplecontent/SampleCity.h"

#include "mapwriter/TerrainDataWriter.h"
#include "modelwriter/CityModels.h"
#include "modelwriter/ModelArchive.h"

#include <cmath>
#include <iterator>

namespace
{
using namespace modelwriter;

constexpr int16_t kCityTiles = 128;
// The landing spot (2400, 19, 2400) stands on the square's top: the pilot walks 1 above it.
constexpr float kSquareCentre = 2400.0f;
// The pilot on foot walks on tiles of this type.
constexpr uint8_t kWalkTile = 3;
// A map object of this event kind is a building a pilot on foot enters.
constexpr uint8_t kBuildingEventKind = 9;
// The city is lit alike by day and by night, and so looks the same at any hour.
constexpr float kCityDiffuse = 0.85f, kCityAmbient = 0.55f;

// A building on a ring round the square's middle, its front towards the middle.
struct CITY_RING
{
    float radius, firstAngle, height;
    std::vector<int32_t> models; // one building each, evenly round the ring
};
// Inside the square's rim, clear of the exit and the lifts, which lie within 500 of the middle, and
// near enough that the pilot who lands in the middle sees three of them ahead and reaches a front in
// ten seconds; a hall's corners clear its neighbours' by some 25. Then taller ones on the lawn
// beyond, seen over the first.
const CITY_RING kCityRings[] = {
    {SAMPLE_CITY_SQUARE_RING_RADIUS,
     SAMPLE_CITY_SQUARE_RING_FIRST_ANGLE,
     SAMPLE_CITY_SQUARE_TOP,
     {SAMPLE_CITY_HOUSE, SAMPLE_CITY_OFFICE, SAMPLE_CITY_HOUSE, SAMPLE_CITY_HALL, SAMPLE_CITY_HOUSE,
      SAMPLE_CITY_OFFICE, SAMPLE_CITY_HOUSE, SAMPLE_CITY_HALL, SAMPLE_CITY_HOUSE, SAMPLE_CITY_OFFICE,
      SAMPLE_CITY_HOUSE, SAMPLE_CITY_HALL}},
    {1300.0f,
     22.5f,
     0.0f,
     {SAMPLE_CITY_TOWER, SAMPLE_CITY_OFFICE, SAMPLE_CITY_TOWER, SAMPLE_CITY_OFFICE, SAMPLE_CITY_TOWER,
      SAMPLE_CITY_OFFICE, SAMPLE_CITY_TOWER, SAMPLE_CITY_OFFICE}},
};
// Clouds over the city: x and z from the square's middle, height.
constexpr float kCityClouds[][3] = {{-1500, -1700, 560}, {-2200, -500, 620}, {-300, -2300, 600},
                                    {1800, 900, 580},    {-600, 2100, 640},  {1500, -1600, 600}};

std::vector<MAP_OBJECT_RECORD> CityBuildings()
{
    std::vector<MAP_OBJECT_RECORD> records;
    for (const CITY_RING& ring : kCityRings)
        for (size_t i = 0; i < ring.models.size(); ++i)
        {
            const float angle =
                (ring.firstAngle + 360.0f * static_cast<float>(i) / static_cast<float>(ring.models.size())) *
                3.14159265f / 180.0f;
            const float dx = std::cos(angle), dz = std::sin(angle);
            MAP_OBJECT_RECORD record = MakeMapObjectRecord(ring.models[i], kSquareCentre + ring.radius * dx,
                                                           kSquareCentre + ring.radius * dz);
            record.Position.y = ring.height;
            record.Facing = {-dx, 0.0f, -dz};
            if (&ring == &kCityRings[0] && i < std::size(SAMPLE_CITY_SQUARE_BUILDINGS))
            {
                record.EventKind = kBuildingEventKind;
                record.Word70 = SAMPLE_CITY_SQUARE_BUILDINGS[i];
            }
            records.push_back(record);
        }
    for (const auto& cloud : kCityClouds)
    {
        MAP_OBJECT_RECORD record =
            MakeMapObjectRecord(SAMPLE_CITY_CLOUDS, kSquareCentre + cloud[0], kSquareCentre + cloud[1]);
        record.Position.y = cloud[2];
        records.push_back(record);
    }
    return records;
}

// An event object; it borrows a house as its model, which event objects never draw.
MAP_OBJECT_RECORD EventObject(const SAMPLE_CITY_EVENT_OBJECT& object)
{
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(SAMPLE_CITY_HOUSE, object.x, object.z,
                                                   static_cast<int32_t>(object.number), object.kind);
    record.Position.y = object.y;
    record.EventIndex = object.index;
    record.Word68 = object.link;
    return record;
}

// The town's lawn and square stand turned by 45 degrees: their corners point along the map's axes
// and their sides face the start line, which crosses the town's middle at 45 degrees, so that
// neither reaches the field's landing pad ahead of the start.
constexpr float kTownGround = 1.0f, kTownLawnHeight = 2.0f;
constexpr float kTownBlend = 300.0f;
constexpr D3DVECTOR kTownFacing{0.70710678f, 0.0f, 0.70710678f};

// The inner ring's places off the start line, and towers along the map's axes.
struct TOWN_BUILDING
{
    int32_t model;
    float radius, angle, height;
};
const TOWN_BUILDING kTownBuildings[] = {
    {SAMPLE_CITY_HOUSE, 760.0f, 105.0f, SAMPLE_CITY_SQUARE_TOP}, {SAMPLE_CITY_HALL, 760.0f, 135.0f, SAMPLE_CITY_SQUARE_TOP},
    {SAMPLE_CITY_OFFICE, 760.0f, 165.0f, SAMPLE_CITY_SQUARE_TOP}, {SAMPLE_CITY_HOUSE, 760.0f, 285.0f, SAMPLE_CITY_SQUARE_TOP},
    {SAMPLE_CITY_HALL, 760.0f, 315.0f, SAMPLE_CITY_SQUARE_TOP},  {SAMPLE_CITY_OFFICE, 760.0f, 345.0f, SAMPLE_CITY_SQUARE_TOP},
    {SAMPLE_CITY_TOWER, 1100.0f, 0.0f, kTownLawnHeight},          {SAMPLE_CITY_TOWER, 1100.0f, 90.0f, kTownLawnHeight},
    {SAMPLE_CITY_TOWER, 1100.0f, 180.0f, kTownLawnHeight},        {SAMPLE_CITY_TOWER, 1100.0f, 270.0f, kTownLawnHeight},
};

MAP_OBJECT_RECORD RingBuilding(int32_t model, float radius, float angleDegrees, float height)
{
    const float angle = angleDegrees * 3.14159265f / 180.0f;
    const float dx = std::cos(angle), dz = std::sin(angle);
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(model, kSquareCentre + radius * dx, kSquareCentre + radius * dz);
    record.Position.y = height;
    record.Facing = {-dx, 0.0f, -dz};
    return record;
}

bool WriteCity(int map, const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
               std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error)
{
    MAP_LIST_RECORD listed = MakeMapListRecord(map, kCityTiles, kCityTiles, -10.0f);
    for (int i = 0; i < 3; ++i)
    {
        listed.DayDiffuse[i] = listed.NightDiffuse[i] = kCityDiffuse;
        listed.DayAmbient[i] = listed.NightAmbient[i] = kCityAmbient;
    }
    records.push_back(listed);
    MAP_FILES files;
    files.MapNumber = files.TerrainArchive = files.TextureArchive = map;
    files.Width = files.Depth = kCityTiles;
    files.Terrain = MakeTerrainData(kCityTiles, kCityTiles, [](float, float) { return 0.0f; });
    for (TERRAIN_TILE& tile : files.Terrain.Tiles) tile.TileType14 = kWalkTile;
    ComputeTerrainNormals(files.Terrain, kCityTiles, kCityTiles);
    OBJECT_MODEL_ENTRY& models = modelLists[map];
    const float lawnCentre = SAMPLE_CITY_LAWN_WIDTH / 2;
    files.Terrain.Objects.push_back(MakeMapObjectRecord(SAMPLE_CITY_LAWN, lawnCentre, lawnCentre));
    files.Terrain.Objects.push_back(MakeMapObjectRecord(SAMPLE_CITY_SQUARE, kSquareCentre, kSquareCentre));
    for (const MAP_OBJECT_RECORD& record : CityBuildings()) files.Terrain.Objects.push_back(record);
    for (const SAMPLE_CITY_OBJECT& object : SAMPLE_CITY_OBJECTS) models.Objects.push_back(object.number);
    for (const SAMPLE_CITY_EVENT_OBJECT& object :
         {SAMPLE_CITY_EXIT, SAMPLE_CITY_WARP_POINT, SAMPLE_CITY_LIFT, SAMPLE_CITY_LIFT_EXIT})
        files.Terrain.Objects.push_back(EventObject(object));
    files.WaterArchive = "water.tex";
    // The city rule of 2003 and 2004 reads its plan far from this square, which stands round the
    // landing spot: without a city picture the radar shows the city from its map picture, the
    // buildings round the pilot where the field rule finds them.
    files.CityMapPicture = false;
    return WriteMapFiles((root / "Res-Map").string(), files, error);
}
} // namespace

float FieldTownGround(float x, float z, float natural)
{
    // The lawn's corners lie on the axes: inside it the sum of the distances along the axes is
    // below half its diagonal.
    const float lawnReach = SAMPLE_TOWN_LAWN_WIDTH * 0.70710678f;
    const float reach = std::fabs(x - kSquareCentre) + std::fabs(z - kSquareCentre);
    if (reach <= lawnReach) return kTownGround;
    if (reach >= lawnReach + kTownBlend) return natural;
    const float t = (reach - lawnReach) / kTownBlend, smooth = t * t * (3.0f - 2.0f * t);
    return kTownGround + (natural - kTownGround) * smooth;
}

std::vector<MAP_OBJECT_RECORD> FieldTownObjects()
{
    std::vector<MAP_OBJECT_RECORD> records;
    MAP_OBJECT_RECORD lawn = MakeMapObjectRecord(SAMPLE_TOWN_LAWN, kSquareCentre, kSquareCentre);
    lawn.Position.y = kTownLawnHeight;
    lawn.Facing = kTownFacing;
    records.push_back(lawn);
    MAP_OBJECT_RECORD square = MakeMapObjectRecord(SAMPLE_CITY_SQUARE, kSquareCentre, kSquareCentre);
    square.Facing = kTownFacing;
    records.push_back(square);
    for (const TOWN_BUILDING& building : kTownBuildings)
        records.push_back(RingBuilding(building.model, building.radius, building.angle, building.height));
    return records;
}

bool WriteSampleCity(const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
                     std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error)
{
    for (int map : {SAMPLE_CITY_MAP, SAMPLE_SERVER_SORTIE_CITY_MAP})
        if (!WriteCity(map, root, records, modelLists, error)) return false;
    for (const SampleModel& model : BuildSampleCityModels())
        if (!WriteModelArchive((root / "Res-Obj").string(), model.number,
                               WriteXFile(model.model, XFormat::Text), model.textures, error))
            return false;
    return true;
}
