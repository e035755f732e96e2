// The projection set-up places the camera for the view that begins: the select scene's fixed
// view, behind the walking pilot's head in city mode, or behind the own craft at the attach angle
// (an up offset of tan(0.24153847) x 30 = 7.3904), always with the world's projection.
#include "ClientTestSupport.h"

#include "engine/Camera.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "support/VectorExpect.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ClientProjection, SetupProjectionPlacesTheCameraForTheView)
{
    ClientEnvironment environment;
    auto app = std::make_unique<CTestApplication>();
    ASSERT_EQ(app->Create(), S_OK);
    const D3DSURFACE_DESC& buffer = app->GetBackBufferDesc();
    ASSERT_GT(buffer.Height, 0u);
    const CD3DCamera& view = g_pCamera->m_D3DCamera;

    g_pMyGear->SetPosition(D3DVECTOR{10.0f, 20.0f, 30.0f});
    g_pMyGear->SetForward(D3DVECTOR{1.0f, 0.0f, 0.0f});
    app->SetupProjection();
    ExpectNear(view.GetEyePt(), D3DXVECTOR3(-20.0f, 27.3904f, 30.0f));
    ExpectNear(view.GetLookatPt(), D3DXVECTOR3(10010.0f, 20.0f, 30.0f));
    EXPECT_FLOAT_EQ(g_pCamera->m_fBack, 30.0f);
    EXPECT_FLOAT_EQ(view.GetFOV(), 1.0471976f);
    EXPECT_FLOAT_EQ(view.GetAspect(), static_cast<float>(buffer.Width) / static_cast<float>(buffer.Height));
    EXPECT_FLOAT_EQ(view.GetNearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetFarPlane(), 100000.0f);

    // The head of pilot model 20000200 is 16.215 up; the eye hangs 30 back along (0, 0.1, -1).
    app->SetCityMode(TRUE);
    g_pCityPilot->m_vPos = D3DVECTOR{100.0f, 0.0f, 100.0f};
    g_pCityPilot->m_vForward = D3DVECTOR{0.0f, 0.0f, 1.0f};
    g_pCityPilot->m_nPilotModel = 20000200;
    app->SetupProjection();
    ExpectNear(view.GetLookatPt(), D3DXVECTOR3(100.0f, 16.215f, 100.0f));
    ExpectNear(view.GetEyePt(), D3DXVECTOR3(100.0f, 19.2001f, 70.1489f));
    EXPECT_FLOAT_EQ(view.GetFarPlane(), 100000.0f);

    g_pScene->m_bSelectScreenView = TRUE;
    app->SetupProjection();
    ExpectNear(view.GetEyePt(), D3DXVECTOR3(2475.0f, 42.0f, 2400.0f));
    ExpectNear(view.GetLookatPt(), D3DXVECTOR3(2400.0f, 19.0f, 2400.0f));

    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}
