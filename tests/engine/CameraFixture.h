#pragma once
// A camera with what it reads of the world: the application's services, whose frame time and back
// buffer a test sets, the own craft as the engine is handed it (its ground test answered by the
// test) with a walking pilot, a scene with an object model map, and a terrain of a test's heights.

#include "engine/Camera.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "support/FakeAppServices.h"
#include "support/FakeViewSource.h"
#include "support/InfoCacheFixture.h"
#include "support/MapObjectFixtures.h"
#include "support/NullDevice.h"
#include "support/VectorExpect.h"

#include <cmath>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The own craft as the camera reads it: the target the field's frame hands it, and the bound view
// source, whose record carries the target's pose as the craft's own source does.
struct CFakeOwnCraft : FakeViewSource
{
    void FillViewRecord(VIEW_RECORD& out) const override
    {
        FakeViewSource::FillViewRecord(out);
        out.vPos = target.vPos;
        out.vForward = target.vForward;
        out.vUp = target.vUp;
        out.mWorld = target.mWorld;
    }

    CAMERA_TARGET target;
};

class CameraFixture : public testing::Test
{
protected:
    CameraFixture()
    {
        app.SetFrame(0.1f);
        app.SetDevice(device.device);
        gear.target.vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f); // the views below face +z
        gear.record.bPilot = true;
        g_pTerrainMap = &terrain;
        scene.m_pObjectModelMap = std::make_unique<CObjectModelMap>();
        MAPOBJECT_INFO wall = MakeMapObjectInfo(kWallNumber);
        wall.Values[1] = 1; // solid
        COmiWriter omi;
        omi.AddBlock(OMI_MAPOBJECT_INFO, std::vector{wall});
        cache.Load(omi);
    }
    ~CameraFixture() override
    {
        scene.m_NearObjects.clear();
        wall.reset();
        scene.m_pObjectModelMap.reset();
        g_pTerrainMap = nullptr;
        app.SetDevice(nullptr);
    }

    // A solid wall across the ray from `from` that leaves at the given elevation behind it (the
    // direction (0, sin e, -cos e)), its near face `distance` along the ray; none for 10000.
    void SetWallAt(const D3DXVECTOR3& from, float elevation, float distance)
    {
        scene.m_NearObjects.clear();
        wall.reset();
        scene.m_pObjectModelMap->ReleaseModel(kWallNumber);
        if (distance >= 10000.0f) return;
        WriteModelArchive(cache.ContentPath(""), kWallNumber,
                          BoxModelText({-50.0f, -50.0f, distance}, {50.0f, 50.0f, distance + 1.0f}));
        MAP_OBJECT_RECORD record{};
        record.ObjectNum = kWallNumber;
        record.Position = from;
        record.Facing = {0.0f, std::sin(elevation), -std::cos(elevation)};
        record.Up = {0.0f, 1.0f, 0.0f};
        wall = std::make_unique<CMapObject>(record);
        scene.m_NearObjects = {wall.get()};
    }

    // A square terrain of `tiles` tiles whose corner at (x, z) stands at height(x, z).
    void MakeTerrain(int tiles, const std::function<float(float, float)>& height)
    {
        vertices.clear();
        for (int i = 0; i <= tiles; ++i)
            for (int j = 0; j <= tiles; ++j)
            {
                const float x = i * 40.0f, z = j * 40.0f;
                vertices.push_back(TERRAIN_VERTEX{{x, height(x, z), z}, {0.0f, 1.0f, 0.0f}});
            }
        terrain.m_pVertices = vertices.data();
        terrain.m_MapRecord.Width = terrain.m_MapRecord.Depth = static_cast<int16_t>(tiles);
    }

    static constexpr int32_t kWallNumber = 4000001;
    CInfoCacheFixture cache;
    orv::test::NullDevice device;
    CFakeAppServices app;
    CFakeOwnCraft gear;
    CMapScene scene;
    CTerrainMap terrain;
    std::vector<TERRAIN_VERTEX> vertices;
    CCamera camera;
    std::unique_ptr<CMapObject> wall;
};
