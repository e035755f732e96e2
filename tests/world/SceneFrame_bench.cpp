// A whole world frame at 800 x 600 on the GL backend (Mesa's software rasteriser offscreen): a
// generated 64 x 64-tile map with ground, water and 200 map objects in view, the sky's domes and
// clouds, the sun's flare, fog, and the glow's overlay and blur. The frame runs as the field
// state's render does: the scene's tick and visibility, the sky, the ground, the world passes, the
// glow. The field frame at 1024 x 768 adds 200 other craft in view and the flight screen's HUD
// (gauges, weapon panels, quick slots, status icon, hit arcs) over the world. Printed per frame:
// the time in our layer (scene, HUD, device front, backend), the time inside GL's calls (each
// present waits for GL), and our share of the frame; with ORV_BENCH_GATE=1, 10% or more fails the run.
// The field frame runs at 200 and at 50 craft and prints our layer's time per craft; the second point
// also prints what each craft between the two adds (growth_us_per_craft), which the gate holds to 15 us.

#include "app/ClientApplication.h"
#include "data/GameData.h"
#include "data/OptionRecords.h"
#include "effectwriter/BlurEffectWriter.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/GlowEffect.h"
#include "engine/LensFlare.h"
#include "engine/ModelSet.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/TerrainMap.h"
#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "modelwriter/SampleModels.h"
#include "modelwriter/SkyModels.h"
#include "platform/D3D9.h"
#include "platform/GlDevice.h"
#include "support/GlScene.h"
#include "support/InfoCacheFixture.h"
#include "support/MapObjectFixtures.h"
#include "support/OtherCraftEntry.h"
#include "uiartwriter/UiArt.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <utility>

namespace
{
constexpr uint16_t kFrameMap = 1;
constexpr int kFrameTiles = 64;
constexpr int kFrameObjects = 200;
constexpr int32_t kTower = 3000000, kHall = 3000200;
constexpr UINT kWidth = 800, kHeight = 600;
constexpr UINT kFieldWidth = 1024, kFieldHeight = 768;
const D3DXVECTOR3 kFrameOwn(1280, 150, 700);

class FrameApp : public CClientApplication
{
public:
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = g_pD3DDevice = device; }
    void SetFrame(float elapsed, UINT width, UINT height)
    {
        m_fElapsedTime = elapsed;
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
};

// Rolling ground around a shallow lake in the middle.
float Ground(float x, float z)
{
    const float dx = x - 1280.0f, dz = z - 1280.0f;
    return 60.0f * std::sin(x / 300.0f) * std::cos(z / 410.0f) + (dx * dx + dz * dz < 250000.0f ? -160.0f : 0.0f);
}

class FrameWorld
{
public:
    explicit FrameWorld(bool field = false, int craft = 0)
        : gl(field ? kFieldWidth : kWidth, field ? kFieldHeight : kHeight), m_bField(field), m_nCraft(craft)
    {
        if (!gl.device) return;
        app.SetDevice(gl.device);
        app.SetFrame(1.0f / 60.0f, gl.width, gl.height);
        g_pSystemOption = &option;
        option.nViewDistance = 9;
        option.nGlowLevel = 3;
        option.nBlurLevel = 3;
        WriteContent();
        gear.Pilot().Record().MapIndex = kFrameMap;
        gear.m_vPos = kFrameOwn;
        app.LendCamera(&camera);

        // As the first map change does: the scene's resources, the sun, the ground, the sky.
        scene.InitDeviceObjects();
        scene.PrepareFirstMap();
        scene.RestoreMapResources();
        scene.RestoreDeviceObjects();
        scene.m_pTerrain = std::make_unique<CTerrainMap>(MakeMapListRecord(kFrameMap, kFrameTiles, kFrameTiles, -100.0f));
        scene.m_pTerrain->InitDeviceObjects();
        scene.m_pTerrain->RestoreDeviceObjects();
        scene.m_pSky->InitDeviceObjects();
        scene.m_pSky->RestoreDeviceObjects();
        scene.SetupLight();
        scene.m_bFogTransition = 1;
        scene.m_nWeather = 1;
        glow().InitDeviceObjects();
        glow().RestoreDeviceObjects();

        // Looking across the lake from the south, the sun low ahead.
        const D3DXVECTOR3 eye = kFrameOwn + D3DXVECTOR3(0, 60, -200), at = kFrameOwn + D3DXVECTOR3(0, 0, 400), up(0, 1, 0);
        camera.m_D3DCamera.SetViewParams(eye, at, up);
        camera.m_D3DCamera.SetProjParams(D3DX_PI / 3.0f, 4.0f / 3.0f, 1.0f, 5000.0f);
        gl.device->SetTransform(D3DTS_VIEW, &camera.m_D3DCamera.GetViewMatrix());
        gl.device->SetTransform(D3DTS_PROJECTION, &camera.m_D3DCamera.GetProjMatrix());
        scene.m_pFrustum->Build(gl.device, 0.0f);
        if (m_bField) EnterField();
    }
    ~FrameWorld()
    {
        if (!gl.device) return;
        if (m_bField) LeaveField();
        glow().InvalidateDeviceObjects();
        glow().DeleteDeviceObjects();
        scene.m_pTerrain.reset();
        scene.InvalidateForMapChange();
        scene.InvalidateDeviceObjects();
        scene.DeleteDeviceObjects();
        scene.m_pSky->DeleteDeviceObjects();
        scene.m_pLensFlare->DeleteDeviceObjects();
        g_pSystemOption = nullptr;
        app.LendCamera(nullptr);
        app.SetDevice(nullptr);
    }

    bool Ready() const { return gl.device != nullptr; }
    orv::RenderBackend& Backend() { return *gl.backend; }
    size_t VisibleObjects() const { return scene.m_VisibleObjects.size(); }
    // Seconds spent drawing the HUD (with the GL calls it waits for) since the last reset.
    double TakeHudSeconds() { return std::exchange(m_fHudSeconds, 0.0); }
    // Other craft whose place lies in the view.
    size_t CraftInView() const
    {
        size_t count = 0;
        for (const auto& [index, gear] : scene.m_OtherGears)
        {
            D3DXVECTOR3 screen;
            D3DXMATRIX viewProjection;
            D3DXMatrixMultiply(&viewProjection, &camera.m_D3DCamera.GetViewMatrix(), &camera.m_D3DCamera.GetProjMatrix());
            D3DXVec3TransformCoord(&screen, &gear->m_vPos, &viewProjection);
            count += std::abs(screen.x) <= 1.0f && std::abs(screen.y) <= 1.0f && screen.z > 0.0f && screen.z < 1.0f;
        }
        return count;
    }

    // The field state's frame: the scene's tick, then its render with the sky before the world and
    // the glow after it.
    void Frame()
    {
        if (m_bField)
        {
            // The HUD's pictures leave the device in screen space, as the client's frame sets the view again.
            gl.device->SetTransform(D3DTS_VIEW, &camera.m_D3DCamera.GetViewMatrix());
            gl.device->SetTransform(D3DTS_PROJECTION, &camera.m_D3DCamera.GetProjMatrix());
        }
        scene.Tick();
        scene.UpdateVisibleObjects();
        IDirect3DDevice9* device = gl.device;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene.m_dwFogColor, 1.0f, 0);
        device->BeginScene();
        SetBaseStates(device);
        device->SetLight(0, &scene.m_Lights[0]);
        scene.m_pSky->RenderSky();
        scene.m_pTerrain->Render();
        scene.Render();
        glow().CaptureBackBuffer();
        glow().DrawOverlay();
        glow().ApplyBlur();
        glow().DrawResult();
        if (m_bField)
        {
            const auto hudStart = std::chrono::steady_clock::now();
            RenderHud();
            m_fHudSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - hudStart).count();
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    CGlowEffect& glow() { return *app.GetGlowEffect(); }

    // The field's own part: the craft models, the other craft spread ahead of the camera, and the
    // HUD on the interface pictures.
    void EnterField()
    {
        const std::string root = cache.ContentPath("..");
        std::string error;
        for (const modelwriter::SampleModel& sample : modelwriter::BuildSampleModels())
            if (!modelwriter::WriteModelArchive(root + "/Res-Obj", sample.number,
                                                modelwriter::WriteXFile(sample.model, modelwriter::XFormat::Text),
                                                sample.textures, error))
                std::fprintf(stderr, "sample craft: %s\n", error.c_str());
        if (!uiart::WriteInterfaceArchives(cache.ContentPath(""), error)) std::fprintf(stderr, "hud art: %s\n", error.c_str());
        units.InitDeviceObjects();
        units.RestoreDeviceObjects();
        app.LendUnitModelSet(&units);
        std::mt19937 random(17);
        std::uniform_real_distribution<float> across(-250.0f, 250.0f), ahead(150.0f, 700.0f), height(-20.0f, 60.0f);
        for (int i = 1; i <= m_nCraft; ++i)
        {
            OTHER_GEAR_RECORD record{};
            record.ClientIndex = static_cast<uint16_t>(i);
            record.Position[0] = static_cast<int16_t>(kFrameOwn.x + across(random));
            record.Position[1] = static_cast<int16_t>(kFrameOwn.y + height(random));
            record.Position[2] = static_cast<int16_t>(kFrameOwn.z + ahead(random));
            record.Forward[2] = 1000;
            record.Up[1] = 1000;
            record.UnitKind = 0x0001;
            record.InfluenceType = 2;
            std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
            std::memcpy(bytes.data(), &record, OTHER_INFO_KEPT_SIZE);
            EnterOtherCraft(bytes.data(), bytes.size());
        }
        archive.SetFile(cache.ContentPath("interface.tex").c_str(), 0, nullptr, 0, 1);
        for (CUIWindow* window : std::initializer_list<CUIWindow*>{&hud, &slots, &icons, &hits})
        {
            window->SetGameData(&archive);
            window->InitDeviceObjects();
            window->RestoreDeviceObjects();
        }
        weapons.InitDeviceObjects();
        weapons.RestoreDeviceObjects();
        hud.SetWeaponHud(&weapons);
        hud.SetEnergy(210.0f, 300.0f);
        hud.SetShield(150.0f, 200.0f);
        hud.SetSpGauge(30.0f, 50.0f);
        hud.SetFuelGauge(320.0f, 400.0f);
        hud.SetBoosterRatio(3.0f, 5.0f);
        hud.SetExp(42.5f);
        icons.SetBlink(0x80000);
    }
    void LeaveField()
    {
        hud.SetWeaponHud(nullptr);
        for (CUIWindow* window : std::initializer_list<CUIWindow*>{&hud, &slots, &icons, &hits, &weapons})
        {
            window->InvalidateDeviceObjects();
            window->DeleteDeviceObjects();
        }
        for (auto& [index, gear] : scene.m_OtherGears) delete gear;
        scene.m_OtherGears.clear();
        app.LendUnitModelSet(nullptr);
        units.InvalidateDeviceObjects();
        units.DeleteDeviceObjects();
    }
    // As the game screen draws the HUD over the world: ticks, then the windows back to front.
    void RenderHud()
    {
        units.LoadPendingModels(1.0f / 60.0f);
        hits.SetHit(static_cast<int>(m_nHudFrame++ % HIT_ARC_COUNT));
        for (CUIWindow* window : std::initializer_list<CUIWindow*>{&hud, &weapons, &slots, &icons, &hits}) window->Tick();
        hits.Render();
        icons.Render();
        hud.Render();
        slots.Render();
    }

    static void SetBaseStates(IDirect3DDevice9* device)
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }

    void WriteContent()
    {
        MAP_INFO map = MakeMapInfo(kFrameMap);
        map.SpecialMapFlag = 1;
        map.OtherFlag = map.SkyFlag = map.FogOn = 1;
        map.TerrainArchive = map.TerrainTextureArchive = kFrameMap;
        map.TileKind = 1;
        map.FogColor[0] = 0x0090A8C0;
        map.FogColor[1] = 0x00101828;
        map.FogRange[0][0] = map.FogRange[1][0] = 1500;
        map.FogRange[0][1] = map.FogRange[1][1] = 2500;
        map.LightDir[0][0] = 0;
        map.LightDir[0][1] = -1;
        map.LightDir[0][2] = -4;
        map.CloudNum = map.DaySkyNum = map.NightSkyNum = 1;
        std::vector<MAPOBJECT_INFO> infos;
        const std::string objectFolder = cache.ContentPath("");
        for (auto [number, top] : {std::pair{kTower, 80.0f}, std::pair{kHall, 30.0f}})
        {
            MAPOBJECT_INFO info = MakeMapObjectInfo(number);
            info.Values[1] = 1;
            infos.push_back(info);
            WriteModelArchive(objectFolder, number, BoxModelText({-15, 0, -15}, {15, top, 15}));
        }
        COmiWriter omi;
        omi.AddBlock(OMI_MAPOBJECT_INFO, infos);
        omi.AddBlock(OMI_MAP_INFO, std::vector{map});
        cache.Load(omi);
        scene.SetFog(map.FogColor[0], 1500.0f, 2500.0f);

        // The objects stand in the half of the map ahead of the camera.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(300.0f, 2260.0f), ahead(900.0f, 2400.0f);
        MAP_FILES files;
        files.MapNumber = files.TerrainArchive = files.TextureArchive = kFrameMap;
        files.Width = files.Depth = kFrameTiles;
        files.Terrain = MakeTerrainData(kFrameTiles, kFrameTiles, Ground, [](int x, int z)
                                        { return (x - 32) * (x - 32) + (z - 32) * (z - 32) < 150; });
        ComputeTerrainNormals(files.Terrain, kFrameTiles, kFrameTiles);
        for (int i = 0; i < kFrameObjects; ++i)
            files.Terrain.Objects.push_back(MakeMapObjectRecord(i % 4 ? kHall : kTower, across(random), ahead(random)));
        files.WaterArchive = "water.tex";
        const std::string root = cache.ContentPath("..");
        std::filesystem::create_directories(root + "/Res-Eff");
        std::string error;
        if (!WriteMapFiles(root + "/Res-Map", files, error) || !modelwriter::WriteSkyFiles(root + "/Res-Map", 1, error) ||
            !modelwriter::WriteLensArchive(cache.ContentPath("lens"), error) ||
            !effectwriter::WriteBlurEffect(root + "/Res-Eff/gb.obj", error))
            std::fprintf(stderr, "sample world: %s\n", error.c_str());
    }

    orv::test::GlScene gl;
    CInfoCacheFixture cache;
    FrameApp app;
    SYSTEM_OPTION option{};
    CMyGear gear;
    CCamera camera;
    CScene scene;
    bool m_bField = false;
    int m_nCraft = 0;
    CUnitModelSet units;
    CGameData archive;
    CMainHud hud;
    CWeaponHud weapons;
    CQuickSlotBar slots;
    CStatusIconBar icons;
    CHitDirectionHud hits;
    unsigned m_nHudFrame = 0;
    double m_fHudSeconds = 0.0;
};
} // namespace

static void RunWorldFrame(benchmark::State& state, bool field, int craft = 0)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ORV_GL_TIMING", "1", 1); // each present waits for GL, so GL's time lands in its frame
    FrameWorld world(field, craft);
    if (!world.Ready())
    {
        state.SkipWithError("no OpenGL context on the offscreen window");
        unsetenv("ORV_GL_TIMING");
        return;
    }
    world.Frame(); // first use of every texture, buffer and program
    orv::ResetGlBackendTiming(world.Backend());
    world.TakeHudSeconds();
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        world.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    unsetenv("ORV_GL_TIMING");
    const orv::GlBackendTiming timing = orv::GetGlBackendTiming(world.Backend());
    const double frames = double(state.iterations());
    const double ours = seconds - timing.glSeconds;
    double growth = 0.0;
    state.counters["layer_ms"] = ours * 1000 / frames;
    state.counters["gl_ms"] = timing.glSeconds * 1000 / frames;
    state.counters["our_share"] = ours / seconds;
    state.counters["draws"] = double(timing.draws) / frames;
    state.counters["objects"] = double(world.VisibleObjects());
    if (world.VisibleObjects() < kFrameObjects / 2) state.SkipWithError("fewer than half the map objects are in view");
    if (field)
    {
        state.counters["craft"] = double(world.CraftInView());
        state.counters["hud_ms"] = world.TakeHudSeconds() * 1000 / frames;
        state.counters["layer_us_per_craft"] = ours * 1e6 / frames / craft;
        // The craft's own cost: the slope between this point and the other craft count measured
        // before it (the library may run a point more than once).
        static std::map<int, double> layerMsByCraft;
        const double layerMs = ours * 1000 / frames;
        for (const auto& [otherCraft, otherMs] : layerMsByCraft)
            if (otherCraft != craft)
            {
                growth = (otherMs - layerMs) * 1000 / (otherCraft - craft);
                state.counters["growth_us_per_craft"] = growth;
            }
        layerMsByCraft[craft] = layerMs;
        if (world.CraftInView() < size_t(craft)) state.SkipWithError("not every other craft is in view");
    }
    // The share counts wall time, which the machine's load stretches: the 10% gate holds only on a
    // quiet machine, where it is asked for (ORV_BENCH_GATE=1); test runs only keep the frame working.
    const char* gate = std::getenv("ORV_BENCH_GATE");
    if (gate && std::string_view(gate) == "1" && ours / seconds >= 0.10)
        state.SkipWithError("our layer takes 10% or more of the frame");
    if (gate && std::string_view(gate) == "1" && growth > 15.0)
        state.SkipWithError("each other craft adds more than 15 us to our layer");
}

static void WorldFrame800x600(benchmark::State& state)
{
    RunWorldFrame(state, false);
}
BENCHMARK(WorldFrame800x600)->Unit(benchmark::kMillisecond)->UseRealTime();

static void FieldFrameWithHud1024x768(benchmark::State& state)
{
    RunWorldFrame(state, true, int(state.range(0)));
}
BENCHMARK(FieldFrameWithHud1024x768)->Arg(200)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
