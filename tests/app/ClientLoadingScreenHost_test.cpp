// The application's side of the loading screen: where the own craft is set down at the city entry.
#include "app/ClientLoadingScreenHost.h"

#include "app/ClientApplication.h"
#include "support/ScopedContentDir.h"
#include "ui/UiFixture.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/Scene.h"

#include <filesystem>

namespace
{
// Drives the application's own loading screen host with a plain craft and scene. SetUp publishes
// both members through the globals, and TearDown takes the pointers back while the members still
// exist.
class LoadingScreenTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        std::filesystem::create_directories(dir.path() / "Res-Map");
        g_pMyGear = &gear;
        g_pScene = &scene;
    }
    void TearDown() override
    {
        g_pScene = nullptr;
        g_pMyGear = nullptr;
        UiTest::TearDown();
    }

    // Declared ahead of the application, so it is destroyed after it.
    ScopedContentDir content{dir.path()};
    CClientApplication app;
    CMyGear gear;
    CScene scene;
};
} // namespace

TEST_F(LoadingScreenTest, ApplicationHostSetsTheCraftDownAtTheCityEntryWithoutAnArrivalPath)
{
    CLoadingScreenHost& appHost = *GetAppLoadingScreenHost();
    // The start position differs from the expected one on every axis and the state is not the
    // landed one, so the checks pass only if the host changes them all.
    gear.m_vPos = D3DXVECTOR3(10.0f, 20.0f, 30.0f);
    gear.m_nUnitState = UNIT_STATE_NORMAL;
    appHost.PlaceAtCityEntry();
    EXPECT_FLOAT_EQ(gear.m_vPos.x, 2400.0f);
    EXPECT_FLOAT_EQ(gear.m_vPos.y, 19.0f);
    EXPECT_FLOAT_EQ(gear.m_vPos.z, 2400.0f);
    EXPECT_EQ(gear.m_nUnitState, UNIT_STATE_LANDED);
    EXPECT_EQ(gear.Cinema().GetWarpCinema(), nullptr);
}
