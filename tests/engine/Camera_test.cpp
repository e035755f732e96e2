// The field view of the own craft: placement, smoothing and rest, the cockpit, rear and stance
// views, the orbit with its zoom and ground test, the return to rest and the shakes. Expected
// values are worked out from the view's rules: the attach angle gives an up offset of
// tan(0.24153847) x 30 = 7.3904 for a back distance of 30.
#include "CameraFixture.h"

#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "omiwriter/OmiWriter.h"
#include "support/FakeWindows.h"
#include "support/FreedGlobal.h"
#include "support/InfoCacheFixture.h"

#include <cmath>

namespace
{
constexpr float kAttachUp = 7.3904f;

class FieldCamera : public CameraFixture
{
protected:
    // The craft at P facing +z, the camera attached and settled (the eye on the desired eye).
    void Attach(const D3DXVECTOR3& position)
    {
        gear.target.vPos = position;
        camera.AttachToMyGear();
    }
    const CD3DCamera& View() const { return camera.m_D3DCamera; }
};
} // namespace

TEST_F(FieldCamera, SetTargetPlacesTheViewBehindAndAboveTheTarget)
{
    camera.m_bMouseLook = TRUE;
    camera.m_fYaw = 1.0f;
    camera.SetTarget(D3DXVECTOR3(100.0f, 50.0f, 200.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0.24153847f, 30.0f);
    EXPECT_FLOAT_EQ(camera.m_fBack, 30.0f);
    EXPECT_FLOAT_EQ(camera.m_fRestBack, 30.0f);
    EXPECT_NEAR(camera.m_fUp, kAttachUp, 1e-3f);
    EXPECT_NEAR(camera.m_fRestUp, kAttachUp, 1e-3f);
    EXPECT_EQ(camera.m_fYaw, 0.0f);
    EXPECT_EQ(camera.m_bMouseLook, FALSE);
    ExpectNear(camera.m_vEye, D3DXVECTOR3(100.0f, 50.0f + kAttachUp, 170.0f));
    ExpectNear(View().GetEyePt(), camera.m_vEye);
    ExpectNear(View().GetLookatPt(), D3DXVECTOR3(100.0f, 50.0f, 10200.0f));
    ExpectNear(View().GetUpVec(), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
}

TEST_F(FieldCamera, FollowViewSmoothsTheEyeAndClampsTheViewTo60)
{
    struct Case
    {
        const char* name;
        D3DVECTOR up;
        float followSpeed;
        float elapsed;
        float craftZ; // the craft moves from z 0 to here after attaching
        D3DXVECTOR3 smoothedEye;
        D3DXVECTOR3 viewEye;
        D3DXVECTOR3 viewLookAt;
    } cases[] = {
        // Settled: the view stays; the look-at blends from the craft toward the forward point by
        // 0.1 x 0.2 of the way.
        {"settled", {0, 1, 0}, 0.0f, 0.1f, 0.0f, {0, kAttachUp, -30}, {0, kAttachUp, -30}, {0, 0, 200}},
        {"zero up vector",
         {0, 0, 0},
         0.0f,
         0.1f,
         0.0f,
         {0, kAttachUp, -30},
         {0, kAttachUp, -30},
         {0, 0, 200}},
        // 100 ahead: the eye closes 0.1 x 0.1 of the gap; the view eye, 129.21 behind, is pulled
        // in to 60 from the craft: z = 100 - 129 x 60 / 129.21.
        {"craft moved",
         {0, 1, 0},
         0.0f,
         0.1f,
         100.0f,
         {0, kAttachUp, -29},
         {0, 3.4318f, 40.0982f},
         {0, 0, 300}},
        // A frame over 0.5 s puts the smoothed eye on the desired eye; the view keeps the step.
        {"long frame",
         {0, 1, 0},
         0.0f,
         0.6f,
         100.0f,
         {0, kAttachUp, 70},
         {0, 4.7026f, 40.1846f},
         {0, 0, 1300}},
        // A step past the desired eye stores it; the view shows the step itself.
        {"step passes", {0, 1, 0}, 3.0f, 0.4f, 100.0f, {0, kAttachUp, 70}, {0, kAttachUp, 90}, {0, 0, 900}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        gear.target.vUp = c.up;
        gear.target.vPos = D3DVECTOR{0.0f, 0.0f, c.craftZ};
        camera.m_fFollowSpeed = c.followSpeed;
        camera.m_fLookBlend = 0.0f;
        app.SetFrame(c.elapsed);
        camera.FrameMove(gear.target);
        ExpectNear(camera.m_vEye, c.smoothedEye);
        ExpectNear(View().GetEyePt(), c.viewEye);
        ExpectNear(View().GetLookatPt(), c.viewLookAt, 0.05f);
        ExpectNear(View().GetUpVec(), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        ExpectNear(camera.m_vLastEye, c.viewEye);
    }
}

TEST_F(FieldCamera, FollowSpeedGrowsToItsLimitFasterUnderTheBooster)
{
    struct Case
    {
        int throttle;
        float before, after;
    } cases[] = {{0, 0.0f, 0.1f}, {0, 2.95f, 3.0f}, {0, 3.5f, 3.5f}, {2, 3.0f, 3.1f}, {2, 3.95f, 4.0f}};
    for (const Case& c : cases)
    {
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        gear.target.nThrottle = c.throttle;
        camera.m_fFollowSpeed = c.before;
        camera.FrameMove(gear.target);
        EXPECT_NEAR(camera.m_fFollowSpeed, c.after, 1e-5f) << c.throttle << " " << c.before;
    }
    camera.m_fFollowSpeed = 0.0f;
    camera.FrameMoveObserve(gear.target);
    EXPECT_EQ(camera.m_fFollowSpeed, 0.0f) << "the observing view keeps the follow speed";
}

TEST_F(FieldCamera, ObservingFollowsTheObservedPlayersVectors)
{
    Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    gear.target.vObservedForward = D3DVECTOR{2.0f, 0.0f, 0.0f};
    camera.FrameMoveObserve(gear.target);
    ExpectNear(camera.m_vDesiredEye, D3DXVECTOR3(-30.0f, kAttachUp, 0.0f));
    ExpectNear(camera.m_vDesiredLookAt, D3DXVECTOR3(10000.0f, 0.0f, 0.0f));
}

TEST_F(FieldCamera, CockpitRearAndStanceViews)
{
    struct Case
    {
        const char* name;
        uint8_t viewMode;
        BOOL rear;
        uint8_t stance;
        bool groundSteering; // an A-gear steered on the ground
        D3DXVECTOR3 eye, lookAt, up;
    } cases[] = {
        // The cockpit shows from the craft's matrix; its look-at ahead of the nose blends in by 0.02.
        {"cockpit", 1, FALSE, 0, false, {1, 2, 3}, {0, 0.1f, 200.02f}, {0, 0, -1}},
        // An A-gear steering on the ground keeps the follow eye and raises the look-at by
        // (600 - 300) x 600 / 600.
        {"cockpit of a grounded A-gear",
         1,
         FALSE,
         0,
         true,
         {0, kAttachUp, -30},
         {0, 6.1f, 200.02f},
         {0, 1, 0}},
        // The outside rear view stands ahead at the eye's distance and looks back past the craft.
        {"rear outside", 0, TRUE, 0, false, {0, 0, 30.8969f}, {0, 0, -0.4f}, {0, 1, 0}},
        {"rear in the cockpit", 1, TRUE, 0, false, {1, 2, 3}, {0, 0, -1.2f}, {0, 0, -1}},
        {"rear in the stance", 1, TRUE, 2, false, {1, 2, 3}, {7, 0, 0}, {0, 0, -1}},
        // Weapon mount (0, 1, 0) on the craft's matrix at (1, 2, 3), then 5 and 12 along the aim.
        {"stance", 0, FALSE, 2, false, {6, 3, 3}, {13, 3, 3}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        camera.m_nViewMode = c.viewMode;
        camera.m_fLookBlend = 0.0f;
        gear.target.bRearView = c.rear;
        gear.target.bySkillMode = c.stance;
        gear.target.bGroundSteering = c.groundSteering;
        gear.target.nCursorY = 300;
        gear.target.vAimDir = D3DVECTOR{1.0f, 0.0f, 0.0f};
        gear.target.vAimUp = D3DVECTOR{0.0f, 0.0f, 1.0f};
        gear.target.mWorld =
            D3DXMATRIX(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 1, 2, 3, 1); // nose up, up row (0, 0, -1)
        D3DXMatrixTranslation(&gear.target.mWeaponMount, 0.0f, 1.0f, 0.0f);
        if (c.stance == 2 && !c.rear) D3DXMatrixTranslation(&gear.target.mWorld, 1.0f, 2.0f, 3.0f);
        camera.FrameMove(gear.target);
        ExpectNear(View().GetEyePt(), c.eye);
        ExpectNear(View().GetLookatPt(), c.lookAt, 0.01f);
        ExpectNear(View().GetUpVec(), c.up);
    }
}

TEST_F(FieldCamera, DragTurnsAndPitchesFromTheLastFrame)
{
    Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    camera.DragYaw(50);
    camera.DragYaw(50);
    EXPECT_NEAR(camera.m_fYaw, 0.5f, 1e-6f) << "two steps in one frame do not add up";

    // The offset (30, 7.3904) lies at 0.24153847 rad and 30.8969 from the craft.
    camera.DragPitch(20);
    camera.DragPitch(20);
    EXPECT_NEAR(camera.m_fUp, 30.8969f * std::sin(0.44153847f), 1e-3f);
    EXPECT_NEAR(camera.m_fBack, 30.8969f * std::cos(0.44153847f), 1e-3f);
    camera.DragPitch(133); // would reach 1.5715 rad
    EXPECT_NEAR(camera.m_fUp, kAttachUp, 1e-3f);
    EXPECT_NEAR(camera.m_fBack, 30.0f, 1e-3f);
}

TEST_F(FieldCamera, ZoomMovesTheLargerDistanceWithinTenToAThousand)
{
    struct Case
    {
        float back, up;
        int32_t wheel;
        float elapsed;
        float expectedBack, expectedUp;
    } cases[] = {
        {30, 7.5f, 120 << 16, 0.1f, 60, 15},        // away: + 0.1 x 300, the ratio kept
        {30, 7.5f, -(120 << 16), 0.05f, 15, 3.75f}, // toward the user comes closer
        {10, 5, -(120 << 16), 0.01f, 10, 5},        // not below 10
        {1000, 5, 120 << 16, 0.01f, 1000, 5},       // not beyond 1000
        {5, 40, 120 << 16, 0.1f, 8.75f, 70},        // the up offset is the larger one
    };
    for (const Case& c : cases)
    {
        camera.m_fBack = c.back;
        camera.m_fUp = c.up;
        app.SetFrame(c.elapsed);
        camera.Zoom(c.wheel);
        EXPECT_NEAR(camera.m_fBack, c.expectedBack, 1e-3f) << c.back << " " << c.up << " " << c.wheel;
        EXPECT_NEAR(camera.m_fUp, c.expectedUp, 1e-3f) << c.back << " " << c.up << " " << c.wheel;
    }
}

TEST_F(FieldCamera, TerrainHeightUnderAPoint)
{
    MakeTerrain(2, [](float x, float) { return x * 0.5f; });
    struct Case
    {
        float x, z, height;
    } cases[] = {
        {50, 10, 25},  // first triangle of tile (1, 0)
        {70, 35, 35},  // second triangle
        {10, 79, 5},   // tile (0, 1)
        {-50, 10, 0},  // off the map
        {100, 10, 0},  // column 2 of a 2-tile map
        {10, 90, 0},   // row 2
        {1e30f, 10, 0} // far off, no overflow
    };
    for (const Case& c : cases)
        EXPECT_NEAR(camera.GetTerrainHeight(D3DXVECTOR3(c.x, 500.0f, c.z)), c.height, 1e-3f)
            << c.x << " " << c.z;
    terrain.m_pVertices = nullptr;
    EXPECT_EQ(camera.GetTerrainHeight(D3DXVECTOR3(50.0f, 0.0f, 10.0f)), 0.0f);
}

TEST_F(FieldCamera, OrbitIsNeverClampedAndStopsBeforeTheGround)
{
    const CFreedGlobal freed(g_pInfoCache); // this test's cache stands in for the fixture's
    CInfoCacheFixture cache;
    MAP_INFO special = MakeMapInfo(1001);
    special.SpecialMapFlag = 1;
    COmiWriter omi;
    omi.AddBlock(OMI_MAP_INFO, std::vector{special});
    cache.Load(omi);

    // The craft at (200, 20, 200); the orbit at 100 back and yaw 0.5 puts the eye at
    // (152.06, 27.39, 112.24), 100.27 from the craft. The probes 10 toward and away from the craft
    // stand 10 x 7.39 / 100.27 = 0.737 lower and higher: ground above 16.653 is too close.
    struct Case
    {
        const char* name;
        uint16_t map;
        float ground;
        bool water; // the craft's test reports ground, at the water level
        bool stops;
    } cases[] = {
        {"ground below", 1001, 16.0f, false, false},
        {"ground too close", 1001, 17.0f, false, true},
        {"water too close", 1001, 0.0f, true, true},
        {"no test on ordinary maps", 7, 17.0f, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeTerrain(10, [&](float, float) { return c.ground; });
        terrain.m_MapRecord.WaterLevel = 17.0f;
        gear.ground = [&](float, float, float) { return c.water; };
        gear.record.nMapIndex = c.map;
        camera.m_bMouseLook = FALSE;
        Attach(D3DXVECTOR3(200.0f, 20.0f, 200.0f));
        camera.FrameMove(gear.target);
        const D3DXVECTOR3 settled = camera.m_vLastEye;

        camera.m_bMouseLook = TRUE;
        camera.m_fBack = 100.0f;
        camera.DragYaw(50);
        camera.FrameMove(gear.target);
        // Yaw 0.5 turns the forward (0, 0, 1) to (sin 0.5, 0, cos 0.5).
        const D3DXVECTOR3 orbit(200.0f - 100.0f * std::sin(0.5f), 20.0f + kAttachUp,
                                200.0f - 100.0f * std::cos(0.5f));
        ExpectNear(View().GetEyePt(), c.stops ? settled : orbit);
        ExpectNear(View().GetLookatPt(), D3DXVECTOR3(200.0f, 20.0f, 200.0f));
        EXPECT_NEAR(camera.m_fYaw, 0.5f, 1e-6f) << "the orbit holds the yaw";
        EXPECT_EQ(camera.m_fBaseBack, c.stops ? 30.0f : 100.0f) << "a stopped frame stores nothing";
    }
}

TEST_F(FieldCamera, AfterTheOrbitTheViewReturnsToRest)
{
    struct Case
    {
        float back, up, yaw;
        float expectedBack, expectedUp, expectedYaw, blendStep;
    } cases[] = {
        // Gaps of whole units close by gap x 0.1 a frame; the look-at then blends slowly.
        {60, 14.78f, 0.5f, 57, 14.0410f, 0.4f, 0.1f * 0.005f},
        // Gaps below one unit snap to rest; the look-at blends fast.
        {30.9f, 7.9f, -0.02f, 30, kAttachUp, -0.016f, 0.1f * 0.2f},
        {30, kAttachUp, 0.011f, 30, kAttachUp, 0.0f, 0.1f * 0.2f},
    };
    for (const Case& c : cases)
    {
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        camera.m_fBack = c.back;
        camera.m_fUp = c.up;
        camera.m_fYaw = c.yaw;
        camera.m_fLookBlend = 0.5f;
        camera.FrameMove(gear.target);
        EXPECT_NEAR(camera.m_fBack, c.expectedBack, 1e-3f) << c.back;
        EXPECT_NEAR(camera.m_fUp, c.expectedUp, 1e-3f) << c.back;
        EXPECT_NEAR(camera.m_fYaw, c.expectedYaw, 1e-6f) << c.back;
        EXPECT_NEAR(camera.m_fLookBlend, 0.5f + c.blendStep, 1e-6f) << c.back;
    }
    camera.m_fLookBlend = 0.99f;
    camera.FrameMove(gear.target);
    EXPECT_EQ(camera.m_fLookBlend, 1.0f);
}

TEST_F(FieldCamera, ShakeRunsForSevenFramesOfATenthAndEndsTheSmoothTurn)
{
    Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    camera.StartShake();
    EXPECT_GE(camera.m_nShakeKind, 1);
    EXPECT_LE(camera.m_nShakeKind, 7);
    EXPECT_EQ(camera.m_fShakePhase, 7.0f);
    camera.StartSmoothTurn();
    for (int frame = 1; frame <= 6; ++frame) camera.FrameMove(gear.target);
    EXPECT_NEAR(camera.m_fShakePhase, 1.0f, 1e-4f);
    EXPECT_NE(camera.m_nShakeKind, 0);
    camera.FrameMove(gear.target);
    EXPECT_EQ(camera.m_nShakeKind, 0);
    EXPECT_EQ(camera.m_fShakePhase, 0.25f);
    EXPECT_EQ(camera.m_bSmoothTurn, FALSE);
    camera.FrameMove(gear.target);
    EXPECT_EQ(camera.m_fShakePhase, 10.75f) << "without a shake the phase cycles for the booster sway";
}

TEST_F(FieldCamera, ShakesHoldStillDuringALessonStep)
{
    CFakeWindows windows;
    struct Case
    {
        int mode, step;
        float phase;
    } cases[] = {{0, 0, 6.0f}, {1, 0, 7.0f}, {1, 1, 6.0f}};
    for (const Case& c : cases)
    {
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        SetFaceAnswer("ITutorial::IsLessonRunning", c.mode == 1);
        SetFaceAnswer("ITutorial::GetLessonStepState", c.step);
        camera.StartShake();
        camera.FrameMove(gear.target);
        EXPECT_NEAR(camera.m_fShakePhase, c.phase, 1e-4f) << c.mode << " " << c.step;
    }
}

TEST_F(FieldCamera, ShakePatternsAndTheBoosterSway)
{
    // Frames of no time hold the phase at 5.0: w1 = 0.25, w2 = 0.41, w3 = 1.05. The settled view
    // looks along +z (right (1, 0, 0), up (0, 1, 0)); the look-at blend is complete.
    struct Case
    {
        const char* name;
        uint8_t kind;
        int throttle;
        uint8_t stance;
        D3DXVECTOR3 eye, lookAt;
    } cases[] = {
        {"sideways", 2, 0, 0, {1.25f, kAttachUp, -30}, {0, 0, 10000}},
        {"upward", 3, 0, 0, {0, kAttachUp + 1.25f, -30}, {0, 0, 10000}},
        {"sideways with the look-at", 4, 0, 0, {1.25f, kAttachUp, -30}, {0.5f, 0, 10000}},
        {"stance tenth", 2, 0, 2, {0.125f, 0, 5}, {0, 0, 12}},
        {"booster sway", 0, 2, 0, {0.25f, kAttachUp + 0.164f, -30}, {0.25f, 0.42f, 10000}},
        {"no sway without the booster", 0, 0, 0, {0, kAttachUp, -30}, {0, 0, 10000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        app.SetFrame(0.0f);
        camera.m_fLookBlend = 1.0f;
        camera.m_nShakeKind = c.kind;
        camera.m_fShakePhase = 5.0f;
        gear.target.nThrottle = c.throttle;
        gear.target.fSpeed = 100.0f;
        gear.target.bySkillMode = c.stance;
        gear.target.vAimDir = D3DVECTOR{0.0f, 0.0f, 1.0f};
        camera.FrameMove(gear.target);
        ExpectNear(View().GetEyePt(), c.eye, 2e-3f);
        ExpectNear(View().GetLookatPt(), c.lookAt, 2e-3f);
    }
}

TEST_F(FieldCamera, SmoothTurnFollowsTheTurnPartWayAndTextInputStartsIt)
{
    Attach(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    camera.m_fLookBlend = 1.0f;
    gear.target.vForward = D3DVECTOR{1.0f, 0.0f, 0.0f};
    app.SetTextInputActive(TRUE, FALSE);
    camera.FrameMove(gear.target);
    EXPECT_EQ(camera.m_bSmoothTurn, TRUE);
    // A quarter turn at 0.1 s: t = (pi / 2) x 0.4.
    const float t = 1.5707964f * 0.4f;
    ExpectNear(camera.m_vLookAt, D3DXVECTOR3(10000.0f * t, 0.0f, 10000.0f * (1.0f - t)), 0.5f);
    EXPECT_NEAR(camera.m_fSmoothTurnTime, 2.9f, 1e-5f);

    app.SetTextInputActive(FALSE, FALSE);
    camera.m_fSmoothTurnTime = 0.0f;
    camera.FrameMove(gear.target);
    EXPECT_EQ(camera.m_bSmoothTurn, FALSE);
    ExpectNear(camera.m_vLookAt, D3DXVECTOR3(10000.0f, 0.0f, 0.0f));
}

TEST_F(FieldCamera, ViewModeTogglesIntoTheOptionRecordAndHonoursTheLock)
{
    SYSTEM_OPTION options{};
    SYSTEM_OPTION* saved = g_pSystemOption;
    g_pSystemOption = &options;
    struct Case
    {
        uint8_t before, after;
    } toggles[] = {{0, 1}, {1, 0}, {2, 2}};
    for (const Case& c : toggles)
    {
        camera.m_nViewMode = c.before;
        options.nViewMode = -1;
        camera.ToggleViewMode();
        EXPECT_EQ(camera.m_nViewMode, c.after);
        EXPECT_EQ(options.nViewMode, c.after);
    }
    g_pSystemOption = saved;

    gear.record.bViewLock = TRUE;
    camera.m_nViewMode = 0;
    camera.SetViewMode(1);
    EXPECT_EQ(camera.m_nViewMode, 0) << "the lock keeps the outside view";
    camera.m_nViewMode = 1;
    camera.SetViewMode(0);
    EXPECT_EQ(camera.m_nViewMode, 0);
    gear.record.bViewLock = FALSE;
    camera.SetViewMode(1);
    EXPECT_EQ(camera.m_nViewMode, 1);
}

TEST_F(FieldCamera, TheFieldViewFollowsTheTargetItIsGivenNotTheCraft)
{
    D3DXMatrixTranslation(&gear.target.mWorld, 1.0f, 2.0f, 3.0f);
    CAMERA_TARGET target = gear.target;
    target.vPos = D3DXVECTOR3(500.0f, 60.0f, 700.0f);
    D3DXMatrixTranslation(&target.mWorld, 500.0f, 60.0f, 700.0f);
    camera.m_nViewMode = 1; // the cockpit: the eye sits at the target's own place
    camera.FrameMove(target);
    ExpectNear(View().GetEyePt(), D3DXVECTOR3(500.0f, 60.0f, 700.0f));
}
