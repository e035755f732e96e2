#pragma once
// A map scene with lit maps whose fog and light a test drives: the null device receives the
// lights and fog states, the day clock is frozen, and the own craft is a view record the test
// sets. The world's tests take the same fixture over the world's scene.

#include "SceneFixture.h"

#include "platform/Clock.h"

#include <cstring>
#include <memory>

namespace lighting
{
constexpr uint16_t kLitMap = 4;      // fog on, day and night fog and light directions
constexpr uint16_t kFixedMap = 3003; // a map whose fog is fixed whatever the weather
constexpr D3DCOLOR kDayFog = 0x00A0B0C0, kNightFog = 0x00102030;

inline float FloatOf(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline MAP_INFO LitMap(uint16_t number)
{
    MAP_INFO map = MakeMapInfo(number);
    map.FogOn = 1;
    map.FogColor[0] = kDayFog;
    map.FogColor[1] = kNightFog;
    map.FogRange[0][0] = 1000;
    map.FogRange[0][1] = 3000;
    map.LightDir[0][0] = 3; // day: along +x, tilted down
    map.LightDir[0][1] = -4;
    map.LightDir[1][2] = 2; // night: along +z
    return map;
}
} // namespace lighting

template <class Scene, class App = CSceneTestApp>
class LightingFixtureOf : public testing::Test
{
protected:
    LightingFixtureOf()
    {
        orv::FreezeClock(true);
        app.SetDevice(device.device);
        app.SetFrame(0.0f);
        g_pSystemOption = &option;
        COmiWriter omi;
        omi.AddBlock(OMI_MAP_INFO,
                     std::vector{lighting::LitMap(lighting::kLitMap), lighting::LitMap(lighting::kFixedMap)});
        cache.Load(omi);
        view.record.nMapIndex = lighting::kLitMap;
        app.LendCamera(&camera);
        camera.m_D3DCamera.SetViewParams({0, 100, 0}, {0, 100, 1}, {0, 1, 0});
        scene.InitDeviceObjects();
        scene.SetFog(0, 1000.0f, 3000.0f);
        MAP_LIST_RECORD record = MakeMapListRecord(lighting::kLitMap, 64, 64, 0.0f);
        const float day[3] = {0.8f, 0.6f, 0.4f}, night[3] = {0.2f, 0.2f, 0.4f};
        std::memcpy(record.DayDiffuse, day, sizeof day);
        std::memcpy(record.NightDiffuse, night, sizeof night);
        std::memcpy(record.DayAmbient, day, sizeof day);
        std::memcpy(record.NightAmbient, night, sizeof night);
        terrain = std::make_unique<CTerrainMap>(record);
    }
    ~LightingFixtureOf() override
    {
        g_pSystemOption = nullptr;
        app.LendCamera(nullptr);
        app.SetDevice(nullptr);
        orv::FreezeClock(false);
    }

    // The day clock set to t seconds into the day.
    void DayAt(uint32_t t)
    {
        scene.m_dwClockBase = timeGetTime();
        scene.m_dwClockSeconds = t;
        scene.UpdateDayLight();
    }
    D3DLIGHT9 DeviceLight(DWORD index)
    {
        D3DLIGHT9 light{};
        EXPECT_EQ(device.device->GetLight(index, &light), D3D_OK);
        return light;
    }
    DWORD State(D3DRENDERSTATETYPE which)
    {
        DWORD value = 0;
        device.device->GetRenderState(which, &value);
        return value;
    }
    // One fog update after dt seconds.
    void FogStep(float dt)
    {
        app.SetFrame(dt);
        scene.UpdateFog();
    }

    CInfoCacheFixture cache;
    orv::test::NullDevice device;
    App app;
    SYSTEM_OPTION option{};
    FakeViewSource view;
    CCamera camera;
    Scene scene;
    std::unique_ptr<CTerrainMap> terrain;
};
