// The sky: which layers load for a map's sky and cloud numbers, and the day and night domes
// cross-faded by the daylight, in pixels on the GL backend.
#include "engine/SkyObject.h"

#include "faces/UiServices.h"
#include "data/InfoRecords.h"
#include "engine/MapScene.h"
#include "modelwriter/SkyModels.h"
#include "orvpack/ArchiveWriter.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Writes sample sky files numbered 3 into a scratch content directory and hangs a map record
// naming them on a bare terrain in the scene. The tests build CSkyObject without arguments, so it
// looks up the record and the daylight itself.
class SkyObject : public testing::Test
{
protected:
    SkyObject() : content(scratch.path())
    {
        std::filesystem::create_directories(scratch.path() / "Res-Map");
        std::string error;
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(modelwriter::WriteSkyFiles((scratch.path() / "Res-Map").string(), 3, error)) << error;
        scene.m_pTerrain = std::make_unique<CTerrainMap>();
        // The terrain points at the fixture's own record, so a test changes the numbers in info
        // and the next InitDeviceObjects reads them.
        scene.m_pTerrain->m_pMapInfo = &info;
        info.DaySkyNum = info.NightSkyNum = info.CloudNum = 3;
    }
    ~SkyObject() override
    {
        scene.m_pTerrain.reset();
        g_pD3DDevice = nullptr;
    }

    // Declared before content, which is built from its path, and so also destroyed after it.
    ScratchDir scratch;
    ScopedContentDir content;
    MAP_INFO info{};
    CMapScene scene;
};

TEST_F(SkyObject, EachLayerLoadsFromItsNumberAndAMissingOneIsLeftOut)
{
    orv::test::NullDevice device;
    g_pD3DDevice = device.device;
    info.NightSkyNum = 9; // no such file
    info.DaySkyNum = 5;   // a file without a model in it
    std::string error;
    // The archive itself is valid and can be opened; only its single entry is not a model.
    ASSERT_TRUE(orvpack::WriteArchive((scratch.path() / "Res-Map" / "5.sky").string(),
                                      {{"00000000", {'n', 'o', 'n', 'e'}}}, {}, error))
        << error;
    CSkyObject sky;
    EXPECT_EQ(sky.InitDeviceObjects(), S_OK);
    EXPECT_NE(sky.m_pDaySky, nullptr) << "only a missing or unreadable file leaves its layer out";
    EXPECT_EQ(sky.m_pNightSky, nullptr);
    EXPECT_NE(sky.m_pDayClouds, nullptr);
    // The cloud number is still 3, and these clouds load although the night sky before them is
    // missing: one failed layer does not stop the others.
    EXPECT_NE(sky.m_pNightClouds, nullptr);
    // A map change deletes them all and loads them again.
    sky.DeleteDeviceObjects();
    EXPECT_EQ(sky.m_pDaySky, nullptr);
    info.NightSkyNum = 3;
    sky.InitDeviceObjects();
    EXPECT_NE(sky.m_pNightSky, nullptr);
}

TEST_F(SkyObject, TheNightDomeCoversTheDayDomeByTheDarkness)
{
    orv::test::GlScene gl(32, 32);
    ORV_REQUIRE_GL(gl);
    g_pD3DDevice = gl.device;
    const D3DMATRIX identity = orv::test::IdentityMatrix();
    // A 90-degree view with the far plane at 5000. Even the corner of a box of half-size 1330 is
    // only about 2304 away, so the dome is not clipped.
    const D3DMATRIX projection = orv::test::PerspectiveFov(1.5708f, 1.0f, 1.0f, 5000.0f, true);
    gl.device->SetTransform(D3DTS_VIEW, &identity); // from the origin along +z
    gl.device->SetTransform(D3DTS_PROJECTION, &projection);
    scene.m_fViewRange = 1330.0f; // a dome of half-size 1330
    CSkyObject sky;
    sky.InitDeviceObjects();
    sky.RestoreDeviceObjects();
    ASSERT_NE(sky.m_pDaySky, nullptr);
    ASSERT_NE(sky.m_pNightSky, nullptr);
    struct CASE
    {
        float daylight;
        uint32_t centre;
    } cases[] = {
        {1.0f, modelwriter::SAMPLE_DAY_SKY_COLOUR},
        {0.0f, modelwriter::SAMPLE_NIGHT_SKY_COLOUR},
        {0.5f, 0x284C78}, // night x 0.502 + day x 0.498
    };
    for (const CASE& c : cases)
    {
        scene.m_fDaylight = c.daylight;
        // Cleared for each case, so that the half-covering night dome blends with this case's day
        // dome and not with the last picture.
        gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        gl.device->BeginScene();
        sky.RenderSky();
        gl.device->EndScene();
        // The middle pixel looks straight along +z. The tolerance of 4 per channel absorbs
        // rounding in the blend, where half darkness weighs 128 / 255 = 0.502.
        EXPECT_TRUE(orv::test::RgbNear(gl.PixelAt(16, 16), c.centre, 4)) << "daylight " << c.daylight;
    }
    sky.DeleteDeviceObjects();
}
} // namespace
