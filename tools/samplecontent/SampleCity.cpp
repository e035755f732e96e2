#include "samplecontent/SampleCity.h"

#include "mapwriter/TerrainDataWriter.h"

namespace
{
constexpr int16_t kCityTiles = 128;
// The landing spot (2400, 19, 2400) stands on the floor's top: the pilot walks 1 above it.
constexpr float kFloorCentre = 2400.0f;
constexpr float kFloorHalfWidth = 900.0f;
constexpr float kFloorTop = 18.0f;
// The pilot on foot walks on tiles of this type.
constexpr uint8_t kWalkTile = 3;
// The sample's building boxes, around the square.
struct CITY_BLOCK
{
    int32_t number;
    float x, z;
};
constexpr CITY_BLOCK kCityBlocks[] = {
    {3000100, kFloorCentre - 600.0f, kFloorCentre + 650.0f},
    {3000200, kFloorCentre, kFloorCentre + 750.0f},
    {3000300, kFloorCentre + 600.0f, kFloorCentre + 650.0f},
};

// An event object; it borrows a building box as its model, which event objects never draw.
MAP_OBJECT_RECORD EventObject(const SAMPLE_CITY_EVENT_OBJECT& object)
{
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(kCityBlocks[0].number, object.x, object.z,
                                                   static_cast<int32_t>(object.number), object.kind);
    record.Position.y = object.y;
    record.EventIndex = object.index;
    record.Word68 = object.link;
    return record;
}

bool WriteCity(int map, const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
               std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error)
{
    records.push_back(MakeMapListRecord(map, kCityTiles, kCityTiles, -10.0f));
    MAP_FILES files;
    files.MapNumber = files.TerrainArchive = files.TextureArchive = map;
    files.Width = files.Depth = kCityTiles;
    files.Terrain = MakeTerrainData(kCityTiles, kCityTiles, [](float, float) { return 0.0f; });
    for (TERRAIN_TILE& tile : files.Terrain.Tiles) tile.TileType14 = kWalkTile;
    ComputeTerrainNormals(files.Terrain, kCityTiles, kCityTiles);
    OBJECT_MODEL_ENTRY& models = modelLists[map];
    files.Terrain.Objects.push_back(MakeMapObjectRecord(SAMPLE_CITY_FLOOR, kFloorCentre, kFloorCentre));
    models.Objects.push_back(SAMPLE_CITY_FLOOR);
    for (const CITY_BLOCK& block : kCityBlocks)
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(block.number, block.x, block.z);
        record.Position.y = kFloorTop;
        files.Terrain.Objects.push_back(record);
        models.Objects.push_back(block.number);
    }
    for (const SAMPLE_CITY_EVENT_OBJECT& object :
         {SAMPLE_CITY_EXIT, SAMPLE_CITY_WARP_POINT, SAMPLE_CITY_LIFT, SAMPLE_CITY_LIFT_EXIT})
        files.Terrain.Objects.push_back(EventObject(object));
    files.WaterArchive = "water.tex";
    return WriteMapFiles((root / "Res-Map").string(), files, error);
}
} // namespace

bool WriteSampleCity(const std::filesystem::path& root, std::vector<MAP_LIST_RECORD>& records,
                     std::map<int, OBJECT_MODEL_ENTRY>& modelLists, std::string& error)
{
    for (int map : {SAMPLE_CITY_MAP, SAMPLE_SERVER_SORTIE_CITY_MAP})
        if (!WriteCity(map, root, records, modelLists, error)) return false;
    return WriteBoxModel((root / "Res-Obj").string(), SAMPLE_CITY_FLOOR,
                         BuildBoxModelText(-kFloorHalfWidth, 0.0f, -kFloorHalfWidth, kFloorHalfWidth, kFloorTop,
                                           kFloorHalfWidth),
                         error);
}
