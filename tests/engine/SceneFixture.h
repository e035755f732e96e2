#pragma once
// A map scene on a 64 x 64-tile map (2560 units, 4 x 4 blocks) with what it reads: the
// application's services with a null device and a glow effect, static data for map objects of
// every kind, box models for them, the own craft as a view record the test sets, a camera whose
// view and projection set the frustum, and the option record. The world's tests take the same
// fixture over the world's scene.
//
// Objects are cubes of half-size 10 about their position (model radius 10 x sqrt 3 = 17.3205),
// numbered by kind: kObject + 100 x kind solid, + 1 not solid.

#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/GlowEffect.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "platform/D3D9.h"
#include "support/FakeAppServices.h"
#include "support/FakeViewSource.h"
#include "support/InfoCacheFixture.h"
#include "support/MapObjectFixtures.h"
#include "support/NullDevice.h"
#include "support/WorldEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The application's services with the glow post-process the application makes at its start.
class CSceneTestApp : public CFakeAppServices
{
public:
    CSceneTestApp() { LendGlowEffect(&m_Glow); }

private:
    CGlowEffect m_Glow;
};

template <class Scene, class App = CSceneTestApp>
class SceneFixtureOf : public testing::Test
{
protected:
    static constexpr uint16_t kMap = 1;
    static constexpr uint16_t kFoggedMap = 31; // kMap with its fog switched on
    static constexpr int kTiles = 64;
    static constexpr int32_t kObject = 3000000;
    static constexpr float kHalf = 10.0f;
    static constexpr float kRadius = 17.320508f;
    static constexpr int32_t kNoInfo = 3900000; // a model without static data
    static constexpr int32_t kTwinMonster = 2010100;
    static constexpr int32_t kTwin = MAP_OBJECT_TWIN_BASE + kTwinMonster; // solid, with a model

    static int32_t Solid(int kind) { return kObject + 100 * kind; }
    static int32_t Soft(int kind) { return kObject + 100 * kind + 1; }

    SceneFixtureOf()
    {
        app.SetDevice(device.device);
        app.SetFrame(0.0f);
        g_pSystemOption = &option;
        option.nViewDistance = 9;
        MAP_INFO map = MakeMapInfo(kMap);
        map.SpecialMapFlag = 1;
        map.TerrainArchive = map.TerrainTextureArchive = kMap;
        map.TileKind = 1; // water from "water.tex"
        std::vector<MAPOBJECT_INFO> objects;
        for (int kind = 0; kind <= 11; ++kind)
            for (int solid = 1; solid >= 0; --solid)
            {
                MAPOBJECT_INFO info = MakeMapObjectInfo(kObject + 100 * kind + (1 - solid));
                info.Values[1] = static_cast<uint8_t>(solid);
                info.Values[3] = static_cast<uint8_t>(kind);
                objects.push_back(info);
                WriteModelArchive(cache.ContentPath(""), static_cast<int32_t>(info.ObjectNum), Cube());
            }
        WriteModelArchive(cache.ContentPath(""), kNoInfo, Cube());
        for (int32_t gate : {MAP_OBJECT_WARP_GATES[0], MAP_OBJECT_WARP_GATES[1], kTwin})
        {
            MAPOBJECT_INFO info = MakeMapObjectInfo(static_cast<uint32_t>(gate));
            info.Values[1] = 1;
            info.Values[3] = 2;
            objects.push_back(info);
            WriteModelArchive(cache.ContentPath(""), gate, Cube());
        }
        // Every object's effect set but that of Soft(0), so that one object shows life without one.
        world_effects::Write(effectFiles);
        for (const MAPOBJECT_INFO& info : objects)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "%08u", info.ObjectNum);
            if (info.ObjectNum != static_cast<uint32_t>(Soft(0))) effectFiles.AddRawSet(name, world_effects::WorldSet(name));
        }
        effectFiles.WriteInto(cache.ContentPath(".."));
        effects = std::make_unique<CEffectManager>(device.device);
        effects->InitDeviceObjects();
        effects->RestoreDeviceObjects();
        COmiWriter omi;
        omi.AddBlock(OMI_MAPOBJECT_INFO, objects);
        MAP_INFO fogged = map;
        fogged.MapNum = kFoggedMap;
        fogged.FogOn = 1;
        omi.AddBlock(OMI_MAP_INFO, std::vector{map, fogged});
        cache.Load(omi);
        view.record.nMapIndex = kMap;
        app.LendCamera(&camera);
        scene.InitDeviceObjects();
        LookFrom({1280.0f, 100.0f, 1280.0f}, {0.0f, 0.0f, 1.0f});
    }
    ~SceneFixtureOf() override
    {
        objects.clear();
        scene.m_pTerrain.reset();
        g_pSystemOption = nullptr;
        app.LendCamera(nullptr);
        app.SetDevice(nullptr);
    }

    // New application services in place of the fixture's, without what the old ones kept (a fatal
    // message): the faces are bound to one at a time.
    void RenewApp()
    {
        app.LendCamera(nullptr);
        app.SetDevice(nullptr);
        app.~App();
        new (&app) App();
        app.SetDevice(device.device);
        app.SetFrame(0.0f);
        app.LendCamera(&camera);
    }

    static std::string Cube() { return BoxModelText({-kHalf, -kHalf, -kHalf}, {kHalf, kHalf, kHalf}); }

    // The camera at the eye looking along the direction with a 90-degree view up to 5000 unless
    // given, on the application's device; the frustum follows.
    void LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, float fov = D3DX_PI / 2.0f,
                  float farPlane = 5000.0f)
    {
        const D3DXVECTOR3 at = eye + direction;
        const D3DXVECTOR3 up = std::fabs(direction.y) > 0.99f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
        camera.m_D3DCamera.SetViewParams(eye, at, up);
        camera.m_D3DCamera.SetProjParams(fov, 1.0f, 1.0f, farPlane);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, fov, 1.0f, 1.0f, farPlane);
        g_pD3DDevice->SetTransform(D3DTS_VIEW, &view);
        g_pD3DDevice->SetTransform(D3DTS_PROJECTION, &projection);
        scene.m_pFrustum->Build(g_pD3DDevice, 0.0f);
    }

    // The map's archives in the map folder: ground, detail and map pictures, water, and terrain
    // data of these heights and wet tiles.
    void WriteMap(int tiles, const std::function<float(float, float)>& height, const std::function<bool(int, int)>& wet,
                  const char* water = "water.tex")
    {
        MAP_FILES files;
        files.MapNumber = files.TerrainArchive = files.TextureArchive = kMap;
        files.Width = files.Depth = tiles;
        files.Terrain = MakeTerrainData(tiles, tiles, height, wet);
        ComputeTerrainNormals(files.Terrain, tiles, tiles);
        files.WaterArchive = water;
        std::string error;
        ASSERT_TRUE(WriteMapFiles(cache.ContentPath("../Res-Map"), files, error)) << error;
    }

    // The terrain of the written map, loaded and restored as the map change does.
    CTerrainMap& LoadWritten(int tiles, float waterLevel)
    {
        scene.m_pTerrain.reset(); // the old terrain holds the terrain's global until it goes
        scene.m_pTerrain = std::make_unique<CTerrainMap>(MakeMapListRecord(kMap, tiles, tiles, waterLevel));
        EXPECT_EQ(scene.m_pTerrain->InitDeviceObjects(), S_OK);
        EXPECT_EQ(scene.m_pTerrain->RestoreDeviceObjects(), S_OK);
        return *scene.m_pTerrain;
    }

    // The terrain of the map, flat at height 0 unless given, holding these objects.
    CTerrainMap& LoadMap(const std::vector<MAP_OBJECT_RECORD>& records,
                         const std::function<float(float, float)>& height = [](float, float) { return 0.0f; })
    {
        scene.m_pTerrain.reset();
        scene.m_pTerrain = std::make_unique<CTerrainMap>(MakeMapListRecord(kMap, kTiles, kTiles, -100.0f));
        TERRAIN_DATA data = MakeTerrainData(kTiles, kTiles, height);
        data.Objects = records;
        const std::vector<uint8_t> bytes = BuildTerrainData(data);
        const std::span<const uint8_t> entry(bytes);
        EXPECT_EQ(scene.m_pTerrain->LoadData(&entry, nullptr), S_OK);
        return *scene.m_pTerrain;
    }

    // A map object standing alone (not filed by a terrain), facing +z, so that its model space is
    // the world shifted to its position.
    CMapObject* Make(int32_t number, float x, float y, float z, uint8_t eventKind = 0, int32_t eventFlag = 0)
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(number, x, z, eventFlag, eventKind);
        record.Position.y = y;
        objects.push_back(std::make_unique<CMapObject>(record));
        return objects.back().get();
    }

    // The ray matrix of a line from a point along a direction.
    static D3DXMATRIX Ray(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction)
    {
        D3DXMATRIX ray;
        const D3DXVECTOR3 at = origin + direction;
        const D3DXVECTOR3 up = std::fabs(direction.y) > 0.99f ? D3DXVECTOR3(1, 0, 0) : D3DXVECTOR3(0, 1, 0);
        D3DXMatrixLookAtLH(&ray, &origin, &at, &up);
        return ray;
    }

    CInfoCacheFixture cache;
    orv::test::NullDevice device;
    orv::test::EffectFixture effectFiles;
    std::unique_ptr<CEffectManager> effects;
    App app;
    SYSTEM_OPTION option{};
    FakeViewSource view;
    CCamera camera;
    Scene scene;
    std::vector<std::unique_ptr<CMapObject>> objects;
};

using SceneFixture = SceneFixtureOf<CMapScene>;
