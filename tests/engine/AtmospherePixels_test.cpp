// The world's atmosphere in pixels on the GL backend: the fog the scene sets for the weather, the
// sun's flare hidden by map objects on the line to it, and the weather streaks.
#include "SceneFixture.h"

#include "engine/LensFlare.h"
#include "engine/SceneEffect.h"
#include "engine/SunObject.h"
#include "engine/WeatherStreaks.h"
#include "modelwriter/SkyModels.h"
#include "support/GlScene.h"

#include <algorithm>

namespace
{
using orv::test::GlScene;

constexpr D3DCOLOR kClear = 0xFF202020;

int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

class AtmospherePixels : public SceneFixture
{
protected:
    // Drawn unlit in one colour: a square facing the eye at this distance along +z, filling a view
    // of 0.2 radians.
    static void DrawFacingSquare(IDirect3DDevice9* device, float distance, D3DCOLOR colour)
    {
        struct VERTEX
        {
            float x, y, z;
            D3DCOLOR colour;
        };
        const float h = distance * 0.12f;
        const VERTEX square[4] = {{-h, -h, distance, colour}, {-h, h, distance, colour},
                                  {h, -h, distance, colour}, {h, h, distance, colour}};
        const D3DXMATRIX identity = orv::test::IdentityMatrix();
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTexture(0, nullptr);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(VERTEX));
    }

    // The fog colour over white by the share of the fog at that distance.
    static uint32_t Fogged(D3DCOLOR fog, float fogShare)
    {
        uint32_t out = 0;
        for (int shift : {0, 8, 16})
        {
            const float c = 255.0f * (1.0f - fogShare) + static_cast<float>(Channel(fog, shift)) * fogShare;
            out |= static_cast<uint32_t>(c + 0.5f) << shift;
        }
        return out;
    }
};
} // namespace

TEST_F(AtmospherePixels, FogCoversTheWorldBetweenTheWeathersStartAndEnd)
{
    GlScene gl(16, 16);
    ORV_REQUIRE_GL(gl);
    app.SetDevice(gl.device);
    view.record.nMapIndex = kFoggedMap;
    constexpr D3DCOLOR kFog = 0x0020A060;
    scene.SetFog(kFog, 1000.0f, 3000.0f);
    const D3DXMATRIX view = orv::test::IdentityMatrix();
    const D3DXMATRIX projection = orv::test::PerspectiveFov(0.2f, 1.0f, 10.0f, 10000.0f, true);

    // The fog moves to the weather's range over five seconds; each row is seen after `seconds`
    // more of it. Rain's range is 100 to 400, half-way from the map's 1000 to 3000 at 2.5 s.
    struct ROW
    {
        uint8_t weather;
        float seconds, distance, fogShare;
    } rows[] = {
        {1, 5.0f, 500.0f, 0.0f},   {1, 0.0f, 2000.0f, 0.5f}, {1, 0.0f, 2500.0f, 0.75f},
        {1, 0.0f, 3500.0f, 1.0f},  {2, 2.5f, 550.0f, 0.0f},  {2, 0.0f, 1125.0f, 0.5f},
        {2, 2.5f, 250.0f, 0.5f},   {2, 0.0f, 450.0f, 1.0f},
    };
    scene.m_nWeather = 0;
    for (const ROW& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "weather " << int(row.weather) << " at " << row.distance);
        if (row.weather != scene.m_nWeather)
        {
            scene.m_nWeather = row.weather;
            scene.m_bFogTransition = 1;
            scene.m_fFogTimer = 0.0f;
        }
        if (row.seconds > 0.0f)
        {
            app.SetFrame(row.seconds, 16, 16);
            scene.UpdateFog();
        }
        gl.device->SetTransform(D3DTS_VIEW, &view);
        gl.device->SetTransform(D3DTS_PROJECTION, &projection);
        gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        gl.device->BeginScene();
        DrawFacingSquare(gl.device, row.distance, 0xFFFFFFFF);
        gl.device->EndScene();
        // Range fog over a square a little wider than the view: the centre is at most 1.5% farther
        // in the fog than the distance.
        EXPECT_TRUE(orv::test::RgbNear(gl.PixelAt(8, 8), Fogged(kFog, row.fogShare), 6));
    }
    scene.m_pWeatherObjects.reset();
}

TEST_F(AtmospherePixels, TheFlareShinesUnlessAMapObjectLiesOnTheLineToTheSun)
{
    GlScene gl(64, 64);
    ORV_REQUIRE_GL(gl);
    // The buildings' models stay on the null device: only their shapes are asked.
    struct ROW
    {
        const char* name;
        CMapObject* object;
        bool shines;
    } rows[] = {
        {"an open sky", nullptr, true},
        {"a building ahead", Make(Solid(2), 1280.0f, 100.0f, 1500.0f), false},
        {"a building past the sun, within 10000", Make(Solid(2), 1280.0f, 100.0f, 1280.0f + 9500.0f), false},
        {"a building beside the line", Make(Solid(2), 1400.0f, 100.0f, 1500.0f), true},
    };
    std::string error;
    ASSERT_TRUE(modelwriter::WriteLensArchive(cache.ContentPath("lens"), error)) << error;
    app.SetDevice(gl.device);
    app.SetFrame(0.0f, 64, 64);
    LookFrom({1280.0f, 100.0f, 1280.0f}, {0.0f, 0.0f, 1.0f});
    CLensFlare& lens = *scene.m_pLensFlare;
    lens.InvalidateDeviceObjects();
    ASSERT_EQ(lens.InitDeviceObjects(), S_OK);
    ASSERT_NE(lens.m_pTextures[LENS_TEXTURE_COUNT - 1], nullptr);
    // The sun straight ahead behind the own craft; the flare takes its colour from the light's
    // ambient part.
    scene.m_Lights[0].Direction = {0.0f, 0.0f, -1.0f};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.0f, -1.0f, 0.0f};
    gl.device->SetLight(0, &light);
    gl.device->LightEnable(0, TRUE);
    // The own craft ahead of the camera, in the middle of the picture where it was placed.
    view.record.vPos = {1280.0f, 100.0f, 1380.0f};
    view.record.nScreenX = 32;
    view.record.nScreenY = 32;
    CSunObject sun;
    sun.Tick();
    ASSERT_EQ(sun.m_nScreenX, 32);
    ASSERT_FLOAT_EQ(sun.m_fBrightness, 0.5f);

    for (const ROW& row : rows)
    {
        SCOPED_TRACE(row.name);
        scene.m_VisibleObjects.clear();
        if (row.object) scene.m_VisibleObjects.push_back(row.object);
        gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        gl.device->BeginScene();
        sun.RenderFlare();
        gl.device->EndScene();
        // Ten glows of half the light's strength add up to white where they overlap; the largest
        // reaches 14 / 80 of the half-view (5.6 pixels) from the centre.
        EXPECT_TRUE(orv::test::RgbNear(gl.PixelAt(32, 32), row.shines ? 0xFFFFFF : kClear, 3));
        // The glows are round: the corners of their squares add nothing.
        EXPECT_TRUE(orv::test::RgbNear(gl.PixelAt(37, 37), kClear, 0));
        EXPECT_TRUE(orv::test::RgbNear(gl.PixelAt(32, 42), kClear, 0));
    }
    scene.m_VisibleObjects.clear();
    lens.InvalidateDeviceObjects();
    lens.DeleteDeviceObjects();
}

TEST_F(AtmospherePixels, AStreakFadesFromItsBluishFootToNothingAtItsTop)
{
    GlScene gl(64, 64);
    ORV_REQUIRE_GL(gl);
    app.SetDevice(gl.device);
    // A streak standing at the origin, seen from its middle height 60 away (1.875 units a pixel):
    // its foot at row 41.3, its top at row 22.7.
    scene.m_pWeatherObjects = std::make_unique<CSceneNode>();
    auto* drop = new CSceneEffect(0.0f, 0.0f, 0.0f, 300.0f, 0.0f, -1.0f, 0.0f);
    drop->m_matWorld = orv::test::IdentityMatrix();
    scene.m_pWeatherObjects->AddChild(drop);
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0.0f, 17.5f, -60.0f), at(0.0f, 17.5f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2.0f, 1.0f, 1.0f, 1000.0f);
    gl.device->SetTransform(D3DTS_VIEW, &view);
    gl.device->SetTransform(D3DTS_PROJECTION, &projection);
    CWeatherStreaks streaks;
    ASSERT_EQ(streaks.RestoreDeviceObjects(), S_OK);

    gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    gl.device->BeginScene();
    streaks.Render();
    gl.device->EndScene();
    const std::vector<uint32_t> frame = gl.ReadBack();
    // The line is one pixel wide on one of the two middle columns.
    auto brightest = [&](int row)
    {
        uint32_t best = 0;
        for (int x = 0; x < 64; ++x)
            if (Channel(frame[size_t(row) * 64 + size_t(x)], 0) > Channel(best, 0)) best = frame[size_t(row) * 64 + size_t(x)];
        return best;
    };
    // Colour and alpha blend from 0x99BBBBFF at the foot to 0x00999999 at the top: at row 40
    // (4.5% up) 0xBABAFA at alpha 0.573, at row 24 (90% up) 0x9C9CA3 at alpha 0.059.
    EXPECT_TRUE(orv::test::RgbNear(brightest(40), 0x6A6A8F, 6));
    EXPECT_TRUE(orv::test::RgbNear(brightest(24), 0x09090A, 4));
    EXPECT_TRUE(orv::test::RgbNear(brightest(12), 0, 0));
    EXPECT_TRUE(orv::test::RgbNear(brightest(50), 0, 0));
    scene.m_pWeatherObjects.reset();
}
