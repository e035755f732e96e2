// What the engine is handed of the own craft: the view record it reads the craft through, filled
// from the craft as it stands at each read, and the pose the camera follows.
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "engine/Camera.h"
#include "engine/ViewRecord.h"
#include "world/CityPilot.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct WetGear : CMyGear
{
    int TestGroundAt(float x, float, float) override { return x > 100.0f ? 1 : 0; }
};
} // namespace

TEST(OwnCraftView, TheEngineReadsTheCraftAsItStandsAtEachRead)
{
    auto craft = std::make_unique<WetGear>();
    craft->Pilot().Record().MapIndex = 3001;
    craft->m_vPos = D3DXVECTOR3(10.0f, 20.0f, 30.0f);
    craft->m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&craft->m_matWorld, 10.0f, 20.0f, 30.0f);
    craft->m_nScreenX = 412;
    craft->m_nScreenY = 288;
    VIEW_RECORD view = GetViewRecord();
    EXPECT_EQ(view.pOwnCraft, craft.get());
    EXPECT_EQ(view.nMapIndex, 3001);
    EXPECT_EQ(view.vPos, D3DXVECTOR3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(view.vForward, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(view.mWorld._43, 30.0f);
    EXPECT_EQ(view.nScreenX, 412) << "the point the craft kept at its last placement";
    EXPECT_EQ(view.nScreenY, 288);
    EXPECT_FALSE(view.bPilot);

    // A handler moves the craft to another map between two frames: the next read sees it.
    craft->Pilot().Record().MapIndex = 3002;
    craft->m_vPos.x = 500.0f;
    EXPECT_EQ(GetViewMapIndex(), 3002);
    EXPECT_EQ(GetViewRecord().vPos.x, 500.0f);
    // The ground test is the craft's own.
    EXPECT_EQ(TestOwnGroundAt(50.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(TestOwnGroundAt(150.0f, 0.0f, 0.0f), 1);

    // The camera keeps the outside view while the craft locks it.
    CCamera camera;
    craft->m_bViewLock = 1;
    camera.SetViewMode(1);
    EXPECT_EQ(camera.m_nViewMode, 0);
    craft->m_bViewLock = 0;
    camera.SetViewMode(1);
    EXPECT_EQ(camera.m_nViewMode, 1);

    {
        CCityPilot pilot;
        pilot.m_nPilotModel = 20000100;
        pilot.m_vForward = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
        view = GetViewRecord();
        EXPECT_TRUE(view.bPilot);
        EXPECT_EQ(view.nPilotModel, 20000100);
        EXPECT_EQ(view.vPilotForward, D3DXVECTOR3(0.0f, 0.0f, -1.0f));
    }
    EXPECT_FALSE(GetViewRecord().bPilot);

    // Once the craft is gone the engine sees none.
    craft.reset();
    view = GetViewRecord();
    EXPECT_EQ(view.pOwnCraft, nullptr);
    EXPECT_EQ(view.nMapIndex, 0);
    EXPECT_EQ(TestOwnGroundAt(150.0f, 0.0f, 0.0f), 0);
}

TEST(OwnCraftView, TheCameraTargetCarriesThePoseAndTheStatesTheViewReads)
{
    CMyGear craft;
    craft.m_vPos = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    craft.m_vUp = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    craft.Input().m_ObservedPose.vForward = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&craft.Targeting().m_mWeaponMount, 0.0f, 4.0f, 0.0f);
    craft.Targeting().m_vAimDir = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    craft.Flight().m_nThrottle = THROTTLE_BOOSTER;
    craft.Flight().m_fSpeed = 120.0f;
    craft.m_nUnitState = 5;
    craft.Flight().m_bySkillMode = 2;
    craft.Targeting().m_ptCursor.y = 250;
    craft.Input().m_bRearView = 1;
    craft.Landing().m_bLanded = 1;
    CAMERA_TARGET target = craft.GetCameraTarget();
    EXPECT_EQ(target.vPos, craft.m_vPos);
    EXPECT_EQ(target.vUp, craft.m_vUp);
    EXPECT_EQ(target.vObservedForward, D3DXVECTOR3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(target.mWeaponMount._42, 4.0f);
    EXPECT_EQ(target.vAimDir, craft.Targeting().m_vAimDir);
    EXPECT_EQ(target.nThrottle, THROTTLE_BOOSTER);
    EXPECT_EQ(target.fSpeed, 120.0f);
    EXPECT_EQ(target.nUnitState, 5);
    EXPECT_EQ(target.bySkillMode, 2);
    EXPECT_EQ(target.nCursorY, 250);
    EXPECT_TRUE(target.bRearView);
    EXPECT_TRUE(target.bLanded);

    // Only an A gear steered on the ground raises the look-at with the cursor.
    const struct
    {
        uint16_t unitKind;
        int32_t steering;
        bool ground;
    } cases[] = {{UNITKIND_AGEAR_MASK, 0, true}, {UNITKIND_AGEAR_MASK, 1, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        craft.Pilot().Record().UnitKind = c.unitKind;
        craft.Landing().m_nSteeringMode = c.steering;
        EXPECT_EQ(craft.GetCameraTarget().bGroundSteering, c.ground) << c.unitKind << " " << c.steering;
    }
}
