#pragma once
// A camera with the world it reads: an application whose frame time and back buffer a test sets,
// an own craft whose ground test a test answers, a walking pilot, a scene with an object model map,
// and a terrain of a test's heights.

#include "app/ClientApplication.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/TerrainMap.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class CFrameClockApp : public CClientApplication
{
public:
    void SetFrame(float elapsed, UINT width = 800, UINT height = 600)
    {
        m_fElapsedTime = elapsed;
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
};

struct CGroundGear : CMyGear
{
    std::function<bool(float, float, float)> ground;
    int TestGroundAt(float x, float y, float z) override { return ground && ground(x, y, z) ? 1 : 0; }
};

class CameraFixture : public testing::Test
{
protected:
    CameraFixture()
    {
        app.SetFrame(0.1f);
        gear.m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f); // the views below face +z
        g_pScene = &scene;
        g_pTerrainMap = &terrain;
        scene.m_pObjectModelMap = std::make_unique<CObjectModelMap>();
    }
    ~CameraFixture() override
    {
        g_pScene = nullptr;
        g_pTerrainMap = nullptr;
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

    CFrameClockApp app;
    CGroundGear gear;
    CCityPilot pilot;
    CScene scene;
    CTerrainMap terrain;
    std::vector<TERRAIN_VERTEX> vertices;
    CCamera camera;
};

inline void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
