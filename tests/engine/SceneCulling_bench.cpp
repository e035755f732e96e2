// One frame of the world's culling and collision on a 256 x 256-tile map holding 2,000 map
// objects: the quadtree's ground blocks, the candidate and visible objects of the blocks around
// the own craft, and the own craft's six collision rays against the near objects. The reference,
// measured in the same run, tests every ground block and every object instead. The frame's time,
// the reference's and their ratio are printed; a ratio under 10 fails the run.

#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "engine/TerrainQuadTree.h"
#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "platform/D3D9.h"
#include "support/FakeAppServices.h"
#include "support/FakeViewSource.h"
#include "support/InfoCacheFixture.h"
#include "support/MapObjectFixtures.h"
#include "support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace
{
// Generates a map, loads it through the scene's terrain class and times two ways of culling and
// picking over the same objects. CullingWorld holds the loaded world; its constructor sets the
// craft, camera, frustum and rays that both frames then use. Seconds times one call of a frame and
// adds its result to a running sum, and the benchmark alternates the two frames and compares their
// total times. The services, option record and static data have to be in place before the scene
// and its terrain are loaded.
constexpr uint16_t kCullingMap = 1;
constexpr int kCullingTiles = 256;
constexpr int kCullingObjects = 2000;
constexpr int32_t kPlain = 3000000, kBuilding = 3000200;
// The middle of the map: 256 tiles of 40 units make 10240, and half of that is 5120. The height of
// 100 clears the ground, which swings between -30 and 30.
const D3DXVECTOR3 kCullingOwn(5120, 100, 5120);

class CullingWorld
{
public:
    CullingWorld()
    {
        app.SetDevice(device.device);
        g_pSystemOption = &option;
        option.nViewDistance = 9;
        MAP_INFO map = MakeMapInfo(kCullingMap);
        map.SpecialMapFlag = 1;
        map.TerrainArchive = kCullingMap;
        std::vector<MAPOBJECT_INFO> infos;
        for (auto [number, kind] : {std::pair{kPlain, 0}, std::pair{kBuilding, 2}})
        {
            MAPOBJECT_INFO info = MakeMapObjectInfo(number);
            // Solid, since the collision rays pass over objects that are not.
            info.Values[1] = 1;
            info.Values[3] = static_cast<uint8_t>(kind);
            infos.push_back(info);
            WriteModelArchive(cache.ContentPath(""), number, BoxModelText({-10, -10, -10}, {10, 10, 10}));
        }
        COmiWriter omi;
        omi.AddBlock(OMI_MAPOBJECT_INFO, infos);
        omi.AddBlock(OMI_MAP_INFO, std::vector{map});
        cache.Load(omi);
        view.record.nMapIndex = kCullingMap;
        view.record.vPos = kCullingOwn;
        scene.InitDeviceObjects();

        // Nine in ten objects are filed by block; every tenth is a building of the wide list.
        std::mt19937 random(7);
        // The generator's fixed seed gives the same layout from run to run of one build, so their
        // times can be compared.
        std::uniform_real_distribution<float> place(0.0f, kCullingTiles * 40.0f);
        MAP_FILES files;
        files.MapNumber = files.TerrainArchive = kCullingMap;
        files.Width = files.Depth = kCullingTiles;
        files.Terrain = MakeTerrainData(kCullingTiles, kCullingTiles, [](float x, float z) { return 30.0f * std::sin(x / 500.0f + z / 700.0f); });
        // i % 10 is 0 for 0, 10, 20 and so on, which makes 200 buildings and 1800 plain objects.
        for (int i = 0; i < kCullingObjects; ++i)
            files.Terrain.Objects.push_back(MakeMapObjectRecord(i % 10 ? kPlain : kBuilding, place(random), place(random)));
        std::string error;
        WriteMapFiles(cache.ContentPath("../Res-Map"), files, error);
        scene.m_pTerrain = std::make_unique<CTerrainMap>(MakeMapListRecord(kCullingMap, kCullingTiles, kCullingTiles, -100.0f));
        scene.m_pTerrain->InitDeviceObjects();
        scene.m_pTerrain->RestoreDeviceObjects();
        for (const CSceneNode* list : AllLists())
            for (CSceneNode* node = list->m_pChild; node; node = node->m_pNext)
                every.push_back(static_cast<CMapObject*>(node));

        const D3DXVECTOR3 eye = kCullingOwn + D3DXVECTOR3(0, 200, -300), at = kCullingOwn;
        const D3DXVECTOR3 up(0, 1, 0);
        camera.m_D3DCamera.SetViewParams(eye, at, up);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3.0f, 4.0f / 3.0f, 1.0f, 5000.0f);
        device.device->SetTransform(D3DTS_VIEW, &view);
        device.device->SetTransform(D3DTS_PROJECTION, &projection);
        // Build takes the view and projection from the device, so both transforms must be set
        // before it.
        scene.m_pFrustum->Build(device.device, 0.0f);
        const D3DXVECTOR3 directions[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int i = 0; i < 6; ++i)
        {
            const D3DXVECTOR3 to = kCullingOwn + directions[i];
            // A look-at matrix needs an up vector that is not parallel to its direction. The last
            // two rays run along y, so x takes its place for them.
            const D3DXVECTOR3 rayUp = i >= 4 ? D3DXVECTOR3(1, 0, 0) : up;
            D3DXMatrixLookAtLH(&rays[i], &kCullingOwn, &to, &rayUp);
            lengths[i] = 40.0f;
        }
    }
    ~CullingWorld()
    {
        // The terrain goes first, while the device and the option record it was loaded with are
        // still set.
        scene.m_pTerrain.reset();
        g_pSystemOption = nullptr;
        app.SetDevice(nullptr);
    }

    // The scene's own path: the tree's walk, the lists derived from the blocks around the craft,
    // the collision rays against the near objects.
    int SceneFrame()
    {
        scene.m_pTerrain->m_pQuadTree->Tick();
        scene.m_pTerrain->TickObjects(0.0f);
        scene.UpdateVisibleObjects();
        const PICK_RESULT hit = scene.m_pObjectModelMap->CollideBox(rays, lengths);
        // The sum has no meaning of its own, and the index in it is -1 on a miss; it gives the
        // timed work a result that is used.
        return static_cast<int>(scene.m_VisibleObjects.size()) + hit.nIndex;
    }

    // Every ground block and every object, each tested as the scene's rules would.
    int BruteFrame()
    {
        const CFrustum& frustum = *scene.m_pFrustum;
        const D3DXVECTOR3 eye = camera.m_D3DCamera.GetEyePt();
        int blocks = 0;
        const CTerrainMap& terrain = *scene.m_pTerrain;
        for (int x = 0; x < kCullingTiles; x += 8)
            for (int z = 0; z < kCullingTiles; z += 8)
            {
                // A row along z has 257 vertices, so the corner at tile (x, z) is entry x * 257 +
                // z. The last block starts at 248 and its far corner is at 256, the last vertex of
                // the row.
                const D3DVECTOR& a = terrain.m_pVertices[x * (kCullingTiles + 1) + z].Position;
                const D3DVECTOR& b = terrain.m_pVertices[(x + 8) * (kCullingTiles + 1) + z + 8].Position;
                const D3DXVECTOR3 mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
                const D3DXVECTOR3 toEye = mid - eye;
                // 226.3 is half the diagonal of a block of 8 x 8 tiles: 320 x 1.4142 / 2 = 226.27,
                // rounded up. Taking it off the distance measures the range to the near side of
                // the block's sphere, not to its middle.
                if (frustum.IsInside(mid.x, mid.y, mid.z, 226.3f) && D3DXVec3Length(&toEye) - 226.3f < scene.m_fViewRange)
                    ++blocks;
            }
        std::vector<CMapObject*> visible;
        for (CMapObject* object : every)
        {
            object->Tick();
            const D3DXVECTOR3 toEye = object->m_vCenter - eye;
            const float r = object->GetModelRadius();
            if (frustum.IsInside(object->m_vCenter.x, object->m_vCenter.y, object->m_vCenter.z, r) &&
                D3DXVec3Length(&toEye) - r < scene.m_fViewRange)
                visible.push_back(object);
        }
        std::sort(visible.begin(), visible.end(),
                  [](const CMapObject* a, const CMapObject* b) { return a->m_fCameraDistance > b->m_fCameraDistance; });
        float nearest = 10000.0f;
        for (CMapObject* object : every)
        {
            CXModel& model = *object->m_pModel;
            // Objects of one number can share a model, so its animation time and world matrix are
            // set from this object before the rays are tested against it.
            model.SetAnimationTime(object->m_fAnimTime);
            model.m_mWorld = object->m_matWorld;
            for (int i = 0; i < 6; ++i)
                nearest = std::min(nearest, model.Pick(rays[i], kCullingOwn, lengths[i], TRUE, FALSE).fDistance);
        }
        return blocks + static_cast<int>(visible.size()) + static_cast<int>(nearest);
    }

    size_t ObjectCount() const { return every.size(); }

private:
    std::vector<const CSceneNode*> AllLists() const
    {
        const CTerrainMap& terrain = *scene.m_pTerrain;
        std::vector<const CSceneNode*> lists{terrain.m_pWideObjects.get(), terrain.m_pWaterPassObjects.get(),
                                             terrain.m_pEventObjects.get()};
        for (int x = 0; x < terrain.m_nBlocksX; ++x)
            for (int z = 0; z < terrain.m_nBlocksZ; ++z) lists.push_back(terrain.GetBlock(x, z));
        return lists;
    }

    // Members are destroyed in reverse order, so the scene goes before the camera, view, services,
    // device and cache it was set up with.
    CInfoCacheFixture cache;
    orv::test::NullDevice device;
    CFakeAppServices app;
    SYSTEM_OPTION option{};
    FakeViewSource view;
    CCamera camera;
    CMapScene scene;
    // Borrowed from the terrain's lists, so the pointers hold until the terrain is reset.
    std::vector<CMapObject*> every;
    D3DXMATRIX rays[6];
    float lengths[6];
};

double Seconds(const std::function<int()>& frame, int& sink)
{
    // A steady clock never runs backwards, so a change of the system time cannot distort a
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    sink += frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

static void CullAndRayTest2000Objects(benchmark::State& state)
{
    // Built before the loop, which keeps writing and loading the map out of the measured time.
    CullingWorld world;
    // A failed write or load shows here as a wrong count; without the check, a nearly empty map
    // could be timed.
    if (world.ObjectCount() != kCullingObjects)
    {
        state.SkipWithError("the map did not load its 2000 objects");
        return;
    }
    double sceneSeconds = 0, bruteSeconds = 0;
    int sink = 0;
    for (auto _ : state)
    {
        // Both frames run in each iteration, so the benchmark's own time covers the pair, and the
        // counters below give them separately.
        sceneSeconds += Seconds([&] { return world.SceneFrame(); }, sink);
        bruteSeconds += Seconds([&] { return world.BruteFrame(); }, sink);
    }
    benchmark::DoNotOptimize(sink);
    const double frames = double(state.iterations());
    // Taken from the totals, not averaged over iterations: 30 ms against 2 ms gives 15 and passes.
    const double ratio = bruteSeconds / sceneSeconds;
    state.counters["frame_ms"] = sceneSeconds * 1000 / frames;
    state.counters["every_object_ms"] = bruteSeconds * 1000 / frames;
    state.counters["ratio"] = ratio;
    if (ratio < 10.0) state.SkipWithError("the grid and quadtree path is less than 10 times faster than testing every object");
}
BENCHMARK(CullAndRayTest2000Objects)->Unit(benchmark::kMillisecond);
