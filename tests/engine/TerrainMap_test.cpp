/*
 * Checks the terrain map against results worked out by hand: ground height and normals, water, how
 * placed objects are filed into blocks and lists, loading from bytes and from archives, tutorial
 * calls and water vertex buffers. The fixture fills an info cache with map and object records, and
 * its Load helper turns in-memory terrain data into a loaded map. The current map index in the
 * fake view is shared state: tests set it before they load or query, because the same data behaves
 * differently on a special, a plain and a tutorial map.
 */
#include "engine/MapObject.h"
#include "engine/TerrainMap.h"

#include "data/GameData.h"
#include "engine/MapScene.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/D3D9.h"
#include "support/FakeAppServices.h"
#include "support/FakeViewSource.h"
#include "support/FakeWindows.h"
#include "support/InfoCacheFixture.h"
#include "support/MapObjectFixtures.h"
#include "support/NullDevice.h"
#include "support/SceneNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr uint16_t kSpecialMap = 1001;
constexpr uint16_t kPlainMap = 7;

using DeviceApp = CFakeAppServices;

// Slot 3 of the values carries the kind, which decides the list an object lands in when the
// terrain loads. The filing test depends on that mapping.
MAPOBJECT_INFO ObjectInfo(uint32_t number, uint8_t kind)
{
    MAPOBJECT_INFO info = MakeMapObjectInfo(number);
    info.Values[3] = kind;
    return info;
}

// A 2 x 2 tile map whose only raised corner is (40, 40) at height 40: in each tile the first
// triangle (the corners nearest the origin) and the second one are different planes.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes)
{
    // The vector is taken by value, so the caller's bytes stay whole. It must not be empty, since
    // pop_back on an empty vector is undefined.
    bytes.pop_back();
    return bytes;
}

float Peak(float x, float z)
{
    // Exact float comparison works here because tile corners lie on multiples of 40, which floats
    // hold exactly. Of the nine vertices of a 2 x 2 map this raises the middle one, index 1 * 3 +
    // 1 = 4.
    return x == 40.0f && z == 40.0f ? 40.0f : 0.0f;
}

class TerrainTest : public testing::Test
{
protected:
    TerrainTest()
    {
        MAP_INFO special = MakeMapInfo(kSpecialMap);
        special.SpecialMapFlag = 1;
        COmiWriter omi;
        MAP_INFO plain = MakeMapInfo(kPlainMap);
        // An unusual value on purpose: the archive test reads 2500 back from the scene to show
        // that the limit came from this record.
        plain.HeightLimit = 2500;
        omi.AddBlock(OMI_MAP_INFO, std::vector{special, plain, MakeMapInfo(8001)});
        // Object 999 is left out here but gets a model below, which gives the filing test an
        // object with a model and no static info.
        omi.AddBlock(OMI_MAPOBJECT_INFO,
                     std::vector{ObjectInfo(101, 1), ObjectInfo(109, 9), ObjectInfo(105, 5),
                                 ObjectInfo(107, 7), ObjectInfo(110, 10), ObjectInfo(3107400, 2),
                                 ObjectInfo(3107500, 2)});
        cache.Load(omi);
        // Tests start on the special map. Those that need another one overwrite the index before
        // they load or query.
        view.record.nMapIndex = kSpecialMap;
        scene.InitDeviceObjects();
        // Every placed object needs its model, with static data or without.
        for (int32_t number : {101, 105, 107, 109, 110, 999, 3107400, 3107500})
            WriteModelArchive(cache.ContentPath(""), number, BoxModelText({-5, 0, -5}, {5, 10, 5}));
    }

    // Builds a square map for whatever index the view holds at the moment of the call, so set the
    // index first. The null second argument means there is no area entry, and the load must still
    // succeed. The check is an EXPECT because ASSERT macros need a function that returns void.
    std::unique_ptr<CTerrainMap> Load(int tiles, float waterLevel, const TERRAIN_DATA& data)
    {
        auto terrain = std::make_unique<CTerrainMap>(MakeMapListRecord(
            view.record.nMapIndex, static_cast<int16_t>(tiles), static_cast<int16_t>(tiles), waterLevel));
        const std::vector<uint8_t> bytes = BuildTerrainData(data);
        const std::span<const uint8_t> entry(bytes);
        EXPECT_EQ(terrain->LoadData(&entry, nullptr), S_OK);
        return terrain;
    }

    // Declared first, so it is built before the cache, view and scene and destroyed after them. It
    // is optional so that the damaged-entry test can replace the application between cases.
    std::optional<DeviceApp> app{std::in_place};
    CInfoCacheFixture cache;
    FakeViewSource view;
    CMapScene scene;
};
} // namespace

TEST_F(TerrainTest, HeightAtCornersAndCentresFollowsTheTriangleUnderThePoint)
{
    // A water level of -100 lies below all corners, so water cannot raise any of the expected
    // heights.
    const auto terrain = Load(2, -100.0f, MakeTerrainData(2, 2, Peak));
    // In tile (0, 0) the raised half is the plane x + z - 40, so (30, 30) gives 20. In tile (1, 1)
    // the first triangle is 120 - x - z, so (50, 50) gives 20 and (60, 60) gives 0. The map covers
    // 0 up to but not including 80 on both axes. The 1e30 case is far too large for an int tile
    // index and must still count as off the map.
    const struct
    {
        float x, y, z, height;
    } cases[] = {
        {10, 500, 10, 0},
        {20, 500, 20, 0},
        {30, 500, 30, 20}, // tile (0, 0): flat half, diagonal, raised half
        {40, 500, 40, 40},
        {50, 500, 50, 20},
        {60, 500, 60, 0}, // tile (1, 1) falls away from the peak
        {40, 500, 0, 0},
        {0, 500, 40, 0},
        {79.9f, 500, 0, 0}, // corners and the last column
        {30, -100, 30, 20}, // from below: the test is two-sided
        {-0.1f, 500, 10, TERRAIN_NO_GROUND},
        {80, 500, 10, TERRAIN_NO_GROUND}, // off the map
        {10, 500, 80, TERRAIN_NO_GROUND},
        {1e30f, 500, 10, TERRAIN_NO_GROUND},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(terrain->GetHeight(c.x, c.y, c.z), c.height, 1e-3f) << c.x << "," << c.z;

    // The terrain stays loaded and only the index changes, so the height query looks at the
    // current map when it is called. The point gave 20 before; now it gives 0, not
    // TERRAIN_NO_GROUND.
    view.record.nMapIndex = kPlainMap; // no special flag: no ground
    EXPECT_EQ(terrain->GetHeight(30, 500, 30), 0.0f);
}

TEST_F(TerrainTest, PickGivesTheUnitNormalOfTheTriangleHit)
{
    const auto terrain = Load(2, -100.0f, MakeTerrainData(2, 2, Peak));
    float height = 0.0f;
    // The nines cannot come from a unit normal, so a normal that was not written would show up in
    // the checks below.
    D3DVECTOR normal{9, 9, 9};
    terrain->Pick(10, 500, 10, &height, &normal);
    EXPECT_NEAR(normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-5f);
    // (v(1,0) - v(0,1)) x (v(1,1) - v(0,1)) = (40, 0, -40) x (40, 40, 0) = (1600, -1600, 1600).
    const float k = 1.0f / std::sqrt(3.0f);
    terrain->Pick(30, 500, 30, &height, &normal);
    EXPECT_NEAR(height, 20.0f, 1e-3f);
    EXPECT_NEAR(normal.x, k, 1e-5f);
    // The y part is negative here although the flat half gave +1. The sign follows the order of
    // the corners in the cross product, not the upward direction. Dividing (1600, -1600, 1600) by
    // its length leaves 1 / sqrt(3), about 0.577, in each part.
    EXPECT_NEAR(normal.y, -k, 1e-5f);
    EXPECT_NEAR(normal.z, k, 1e-5f);
    normal = {9, 9, 9};
    terrain->Pick(-5, 500, 10, &height, &normal);
    EXPECT_EQ(height, TERRAIN_NO_GROUND);
    EXPECT_EQ(normal.x, 9.0f); // a miss leaves the normal
}

TEST_F(TerrainTest, WhereTheCraftFindsWaterTheGroundNeverLiesBelowTheWaterLevel)
{
    const auto terrain = Load(2, 10.0f, MakeTerrainData(2, 2, Peak));
    // With the level at 10, flat ground at 0 is lifted to 10 while the slope at 20 stays as it is.
    // Without water the 0 comes back unchanged. Off the map the answer remains TERRAIN_NO_GROUND
    // even where water is reported.
    const struct
    {
        bool water;
        float x, z, height;
    } cases[] = {
        {true, 10, 10, 10}, {true, 30, 30, 20}, {false, 10, 10, 0}, {true, 90, 10, TERRAIN_NO_GROUND}};
    for (const auto& c : cases)
    {
        // The flag is captured by value because the view keeps this function after the loop
        // variable has gone.
        view.ground = [water = c.water](float, float, float) { return water; };
        EXPECT_NEAR(terrain->GetHeight(c.x, 500, c.z), c.height, 1e-3f) << c.water << " " << c.x;
    }
}

TEST(TerrainMapStatic, RayAgainstOneTriangle)
{
    const D3DVECTOR v0{0, 0, 0}, v1{0, 0, 10}, v2{10, 0, 0};
    // The triangle has its right angle at the origin and legs of 10, so a point is inside when x
    // and z are not negative and x + z is at most 10: (6, 6) sums to 12 and misses, while (0, 5)
    // on the edge hits. The test treats the ray as a full line, so a face behind the origin is a
    // hit with a negative distance. Callers that want only what lies ahead must check the sign.
    const struct
    {
        const char* name;
        D3DVECTOR origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {"down onto the face", {2, 5, 2}, {0, -1, 0}, true, 5},
        {"up from below", {2, -3, 2}, {0, 1, 0}, true, 3},
        {"behind the origin", {2, 5, 2}, {0, 1, 0}, true, -5},
        {"on an edge", {0, 5, 5}, {0, -1, 0}, true, 5},
        {"outside the hypotenuse", {6, 5, 6}, {0, -1, 0}, false, 0},
        {"beside the triangle", {-1, 5, 2}, {0, -1, 0}, false, 0},
        {"parallel to the face", {2, 5, 2}, {1, 0, 0}, false, 0},
    };
    for (const auto& c : cases)
    {
        float distance = 1234.0f;
        EXPECT_EQ(CTerrainMap::IntersectTriangle(c.origin, c.direction, v0, v1, v2, &distance), c.hit)
            << c.name;
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST_F(TerrainTest, AWaterTileWithNoCornerBelowTheWaterLevelIsDry)
{
    // Only corner (0, 0) lies below the level of 10; (1, 1) sits exactly on it.
    TERRAIN_DATA data = MakeTerrainData(
        4, 4, [](float x, float z) { return x == 0 && z == 0     ? 5.0f
                                            : x == 40 && z == 40 ? 10.0f
                                                                 : 20.0f; },
        [](int x, int z) { return x < 2 || z == 3; });
    // The data marks tiles as water where x < 2 or z == 3, and loading then clears the flag on
    // tiles whose lowest corner is not strictly below the level.
    const auto terrain = Load(4, 10.0f, data);
    EXPECT_EQ(terrain->m_pTiles[0].WaterFlag, 1u); // tile (0, 0) touches the low corner
    // Tiles are stored with z running fastest, so index 1 is x 0, z 1. Its lowest corner is (40,
    // 40) at exactly 10, and equal does not count as below.
    EXPECT_EQ(terrain->m_pTiles[1].WaterFlag, 0u); // tile (0, 1): its lowest corner is on the level
    // This tile was marked through z == 3, but its corners all stand at 20.
    EXPECT_EQ(terrain->m_pTiles[3 * 4 + 3].WaterFlag, 0u);
    // Cells are 2 x 2 tiles: only cell (0, 0) keeps a wet tile.
    EXPECT_EQ(terrain->m_pWaterCells, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(TerrainMapStatic, SizesFollowTheMapRecord)
{
    // A block is 640 units, or 16 tiles of 40. 4000 / 640 is 6.25, and the part block is dropped.
    // The water cells are sized in the constructor, before any data is loaded.
    CTerrainMap terrain(MakeMapListRecord(2001, 100, 100, 0.0f));
    EXPECT_EQ(terrain.m_nBlocksX, 6);
    EXPECT_EQ(terrain.m_nBlocksZ, 6);
    EXPECT_EQ(terrain.m_pWaterCells.size(), 50u * 50u);
    EXPECT_FLOAT_EQ(terrain.m_fExtentX, 4000.0f);
    // Both divisions round down: 1880 / 640 gives 2 blocks and 600 / 640 gives none, while 47 and
    // 15 tiles give 23 and 7 cells. A map may therefore have no blocks at all.
    CTerrainMap odd(MakeMapListRecord(2001, 47, 15, 0.0f)); // 1880 x 600 units
    EXPECT_EQ(odd.m_nBlocksX, 2);
    EXPECT_EQ(odd.m_nBlocksZ, 0);
    EXPECT_EQ(odd.m_pWaterCells.size(), 23u * 7u);
}

TEST_F(TerrainTest, ObjectsAreFiledByEventFlagKindAndBlock)
{
    // 40 tiles: 1600 units, two whole blocks each way; the strip past 1280 has no block.
    TERRAIN_DATA data = MakeTerrainData(40, 40, [](float, float) { return 0.0f; });
    // Positions sit on both sides of each block border: 639.9 is still block 0, 640 is block 1,
    // and 1280 and -0.1 fall outside the grid. The fourth argument marks an event object.
    data.Objects = {
        MakeMapObjectRecord(105, 639.9f, 0),    MakeMapObjectRecord(105, 640, 0),
        MakeMapObjectRecord(105, 0, 1279.9f),   MakeMapObjectRecord(105, 1280, 10),
        MakeMapObjectRecord(105, -0.1f, 10),    MakeMapObjectRecord(999, 700, 700),
        MakeMapObjectRecord(101, 10, 10),       MakeMapObjectRecord(110, 10, 10),
        MakeMapObjectRecord(109, 10, 10),       MakeMapObjectRecord(101, 10, 10, 1, 9),
        MakeMapObjectRecord(107, 10, 10, 1, 9),
    };
    const auto terrain = Load(40, 0.0f, data);
    // This counts the records in the data. The extra copy made for the kind-9 event is not
    // included, though it does appear in the wide list.
    EXPECT_EQ(terrain->m_nObjectCount, 11);
    EXPECT_EQ(CountChildren(terrain->GetBlock(0, 0)), 1);
    EXPECT_EQ(CountChildren(terrain->GetBlock(1, 0)), 1);
    EXPECT_EQ(CountChildren(terrain->GetBlock(0, 1)), 1);
    EXPECT_EQ(CountChildren(terrain->GetBlock(1, 1)), 1); // object 999 has no static info
    EXPECT_EQ(terrain->GetBlock(2, 0), nullptr);
    // Kinds 1 and 10, the two objects outside the grid and the duplicate of the kind-9 event.
    EXPECT_EQ(CountChildren(terrain->m_pWideObjects.get()), 5);
    EXPECT_EQ(CountChildren(terrain->m_pWaterPassObjects.get()), 1);
    EXPECT_EQ(CountChildren(terrain->m_pEventObjects.get()), 2);
    EXPECT_EQ(CountChildren(terrain->m_pEventTwins.get()), 0); // the kind-7 twin has no model

    // The event objects tick even without candidates: they measure their distance from the eye.
    terrain->TickObjects(0.1f);
    // The cast relies on the event list holding nothing but map objects. Both stand at (10, 10),
    // so from an eye at the origin the distance is sqrt(100 + 100).
    for (const CSceneNode* node = terrain->m_pEventObjects->m_pChild; node; node = node->m_pNext)
        EXPECT_NEAR(static_cast<const CMapObject*>(node)->m_fCameraDistance, std::sqrt(200.0f), 1e-3f);
}

TEST_F(TerrainTest, BlockRangeCoversTheSquareClampedToTheGrid)
{
    const CTerrainMap terrain(MakeMapListRecord(kSpecialMap, 48, 48, 0.0f)); // 3 x 3 blocks
    // For (700, 100) with radius 100, x runs from 600 to 800 and touches blocks 0 and 1, while z
    // runs from 0 to 200 and stays in block 0. Both ends are inclusive. The range needs only the
    // map's size, so no data is loaded.
    const struct
    {
        float x, z, radius;
        TERRAIN_BLOCK_RANGE range;
    } cases[] = {
        {700, 100, 100, {0, 0, 1, 0}},
        {640, 640, 0, {1, 1, 1, 1}},
        {639.9f, 1279.9f, 0, {0, 1, 0, 1}},
        {10, 10, 5000, {0, 0, 2, 2}},
    };
    for (const auto& c : cases)
    {
        TERRAIN_BLOCK_RANGE range{};
        terrain.GetBlockRange(c.x, c.z, c.radius, range);
        EXPECT_EQ(range.MinX, c.range.MinX) << c.x;
        EXPECT_EQ(range.MinZ, c.range.MinZ) << c.x;
        EXPECT_EQ(range.MaxX, c.range.MaxX) << c.x;
        EXPECT_EQ(range.MaxZ, c.range.MaxZ) << c.x;
    }
}

TEST_F(TerrainTest, ADamagedEntryFailsTheLoadWithTheResourceMessage)
{
    TERRAIN_DATA data = MakeTerrainData(2, 2, Peak);
    // Each case damages one entry and leaves the other well formed, so the failure can be traced
    // to the damaged one. A 2 x 2 map has 4 tiles where the second case writes 5, and the third
    // announces 3 area records but holds none.
    const struct
    {
        const char* name;
        std::vector<uint8_t> terrainBytes, areaBytes;
    } cases[] = {
        {"terrain cut short", Cut(BuildTerrainData(data)), BuildTerrainAreaEntry(2, 2, {})},
        {"too many tiles", BuildTerrainData(data, {{}, 5, {}}), BuildTerrainAreaEntry(2, 2, {})},
        {"area count past the end", BuildTerrainData(data), BuildTerrainAreaEntry(2, 2, {}, 3)},
    };
    for (const auto& c : cases)
    {
        app.reset(); // a fresh application per case: none has a fatal message yet
        app.emplace();
        // Emptied per case, so the count of 1 below means that this load wrote exactly one line.
        cache.debugLines.clear();
        // Being local to the loop body, the map is destroyed before the next case drops the
        // application.
        CTerrainMap terrain(MakeMapListRecord(kSpecialMap, 2, 2, 0.0f));
        const std::span<const uint8_t> terrainEntry(c.terrainBytes), areaEntry(c.areaBytes);
        EXPECT_EQ(terrain.LoadData(&terrainEntry, &areaEntry), E_FAIL) << c.name;
        EXPECT_TRUE(app->HasFatalMessage()) << c.name;
        EXPECT_EQ(cache.debugLines.size(), 1u) << c.name;
    }
}

TEST_F(TerrainTest, InitDeviceObjectsLoadsTheMapsDataArchive)
{
    view.record.nMapIndex = kPlainMap;
    TERRAIN_DATA data = MakeTerrainData(2, 2, Peak);
    data.Objects = {MakeMapObjectRecord(101, 10, 10)};
    TERRAIN_AREA_RECORD area{};
    area[0] = 42;
    std::string error;
    std::filesystem::create_directories(cache.ContentPath("../Res-Map"));
    // The file and its terrain entry are both named after the map number, padded to four digits.
    // The area records sit beside them in the entry "mon".
    ASSERT_TRUE(orvpack::WriteArchive(
        cache.ContentPath("../Res-Map/0007.dat"),
        {{"0007", BuildTerrainData(data)}, {"mon", BuildTerrainAreaEntry(2, 2, {area})}}, {}, error))
        << error;
    CTerrainMap terrain(MakeMapListRecord(kPlainMap, 2, 2, 0.0f));
    ASSERT_EQ(terrain.InitDeviceObjects(), S_OK);
    // A map of 2 x 2 tiles has 3 x 3 corners.
    EXPECT_EQ(terrain.m_nVertexCount, 9);
    EXPECT_FLOAT_EQ(terrain.m_pVertices[4].Position.y, 40.0f);
    EXPECT_EQ(CountChildren(terrain.m_pWideObjects.get()), 1);
    ASSERT_EQ(terrain.m_AreaRecords.size(), 1u);
    EXPECT_EQ(terrain.m_AreaRecords[0][0], 42);
    EXPECT_EQ(terrain.m_nMapNumber, kPlainMap);
    EXPECT_EQ(terrain.m_nSpecialMap, 0);
    EXPECT_EQ(scene.m_nHeightLimit, 2500);
    EXPECT_EQ(terrain.DeleteDeviceObjects(), S_OK);

    // On a special map a missing terrain archive only removes the ground drawing.
    view.record.nMapIndex = kSpecialMap;
    ASSERT_TRUE(orvpack::WriteArchive(cache.ContentPath("../Res-Map/1001.dat"),
                                      {{"1001", BuildTerrainData(data)}}, {}, error));
    CTerrainMap special(MakeMapListRecord(kSpecialMap, 2, 2, 0.0f));
    ASSERT_EQ(special.InitDeviceObjects(), S_OK);
    EXPECT_EQ(special.m_pTerrainArchive, nullptr);
    EXPECT_EQ(special.m_nSpecialMap, 1);
    EXPECT_TRUE(special.m_AreaRecords.empty()); // no "mon" entry
    // This must be checked before the next block, which makes the same application report a fatal
    // message.
    EXPECT_FALSE(app->HasFatalMessage());

    view.record.nMapIndex = 8;
    CTerrainMap missing(MakeMapListRecord(8, 2, 2, 0.0f));
    EXPECT_EQ(missing.InitDeviceObjects(), E_FAIL);
    EXPECT_TRUE(app->HasFatalMessage());
}

TEST_F(TerrainTest, TheTutorialMapStartsTheTutorialAndRegistersItsGates)
{
    CFakeWindows windows;
    // Taking the calls also empties the record, so each use sees only what happened since the last
    // one.
    const auto gates = []
    {
        std::vector<std::string> positions;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "ITutorial::AddGate") positions.push_back(call.args[0]);
        return positions;
    };
    TERRAIN_DATA data = MakeTerrainData(2, 2, Peak);
    data.Objects = {MakeMapObjectRecord(3107400, 10, 20, 1), MakeMapObjectRecord(3107500, 30, 40, 1),
                    MakeMapObjectRecord(3107400, 50, 60)}; // not an event object: no gate
    view.record.nMapIndex = 8001;
    // The returned map is dropped at once, so the list checked next covers its destruction as well
    // as its load.
    Load(2, 0.0f, data);
    EXPECT_EQ(TakeFaceCallNames(), (std::vector<std::string>{"ITutorial::Begin", "ITutorial::AddGate",
                                                             "ITutorial::AddGate"}));
    Load(2, 0.0f, data);
    // The first argument is the position as text, x first and z last.
    const std::vector<std::string> positions = gates();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_TRUE(positions[1].starts_with("30,") && positions[1].ends_with(",40")) << positions[1];
    // The helper above throws away the second argument, so a third load is needed to look at it.
    Load(2, 0.0f, data);
    for (const FACE_CALL& call : TakeFaceCalls())
    {
        if (call.name != "ITutorial::AddGate") continue;
        EXPECT_EQ(call.args[1], "1") << "each gate comes with its map object";
    }

    // Leaving the tutorial map ends the running tutorial and files no gates.
    SetFaceAnswer("ITutorial::IsRunning", true);
    view.record.nMapIndex = kSpecialMap;
    // The data still holds both gate objects. They are ignored because the map index is no longer
    // the tutorial's.
    Load(2, 0.0f, data);
    EXPECT_EQ(TakeFaceCallNames(), std::vector<std::string>{"ITutorial::End"});
}

TEST_F(TerrainTest, WaterRowsHoldOneQuadPerCellAtTheWaterLevel)
{
    orv::test::NullDevice device;
    ASSERT_EQ(device.created, S_OK);
    app->SetDevice(device.device);
    // 4 x 6 tiles make 2 x 3 cells of 80 units. Each strip is one step in x and has its own
    // buffer, with 3 quads of 4 vertices along z.
    CTerrainMap wide(MakeMapListRecord(kSpecialMap, 4, 6, 7.0f));
    ASSERT_EQ(wide.RestoreDeviceObjects(), S_OK);
    ASSERT_EQ(wide.m_ppWaterRowVB.size(), 2u);
    ASSERT_NE(wide.m_pWaterVB, nullptr);
    void* data = nullptr;
    ASSERT_EQ(wide.m_ppWaterRowVB[1]->Lock(0, 0, &data, 0), S_OK);
    const auto* vertices = static_cast<const TERRAIN_WATER_VERTEX*>(data);
    // Strip 1, quad 2: x 80..160, z 160..240; its last corner is the far one with (1, 1).
    const TERRAIN_WATER_VERTEX& last = vertices[2 * 4 + 3];
    EXPECT_FLOAT_EQ(last.Position.x, 160.0f);
    EXPECT_FLOAT_EQ(last.Position.y, 7.0f);
    EXPECT_FLOAT_EQ(last.Position.z, 240.0f);
    EXPECT_FLOAT_EQ(last.Normal.y, 1.0f);
    EXPECT_EQ(last.U, 1.0f);
    EXPECT_EQ(last.V, 1.0f);
    EXPECT_FLOAT_EQ(vertices[1].Position.z, 80.0f);
    // The second vertex of a quad is the far one in z, so V grows along z.
    EXPECT_EQ(vertices[1].V, 1.0f);
    wide.m_ppWaterRowVB[1]->Unlock();

    EXPECT_EQ(wide.InvalidateDeviceObjects(), S_OK);
    EXPECT_TRUE(wide.m_ppWaterRowVB.empty());
    EXPECT_EQ(wide.m_pWaterVB, nullptr);
    ASSERT_EQ(wide.RestoreDeviceObjects(), S_OK); // the destructor releases what a restore made
    // The map is declared after the null device, so it is destroyed first and can still release
    // its buffers.
    app->SetDevice(nullptr);
}
