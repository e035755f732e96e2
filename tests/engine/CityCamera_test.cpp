// The city view behind the walking pilot's head with the obstacle distance, its pitch and yaw,
// the swing back behind a standing pilot, and the select scene's view with its wheel and turn.
// The pilot model 20000200 is 16.215 high; with a back distance of 30 the obstacle ray reaches
// L = 30 x 16.215 / 13.215 = 36.810.
#include "CameraFixture.h"

#include <cmath>

namespace
{
constexpr int32_t kPilotModel = 20000200;
constexpr float kPilotHeight = 16.215f;
constexpr float kRayReach = 36.8104f;
// Elevation of (0, 0.1, -1), the placing offset behind the pilot.
constexpr float kPlacedElevation = 0.0996687f;

class CityCamera : public CameraFixture
{
protected:
    CityCamera()
    {
        gear.record.nPilotModel = kPilotModel;
        gear.target.vPos = D3DVECTOR{100.0f, 0.0f, 100.0f};
        camera.m_fBack = 30.0f;
    }
    D3DXVECTOR3 Head() const { return D3DXVECTOR3(100.0f, kPilotHeight, 100.0f); }
    void Place() { camera.PlaceBehindTarget(Head(), D3DXVECTOR3(0.0f, 0.0f, 1.0f)); }
    // A wall across the ray from the head toward the eye, at the placing elevation unless given.
    void SetObstacleAt(float distance, float elevation = kPlacedElevation) { SetWallAt(Head(), elevation, distance); }
    float Elevation() const { return std::asin(camera.m_vOffsetDir.y); }
    const CD3DCamera& View() const { return camera.m_D3DCamera; }
};
} // namespace

TEST_F(CityCamera, PlaceBehindTargetHangsTheEyeBehindTheHead)
{
    camera.m_bMouseLook = TRUE;
    camera.m_fCityPitch = 0.4f;
    Place();
    // Behind along (0, 0.1, -1) / 1.005 at 30.
    const D3DXVECTOR3 eye(100.0f, 19.2001f, 70.1489f);
    ExpectNear(camera.m_vEye, eye);
    ExpectNear(View().GetEyePt(), eye);
    ExpectNear(View().GetLookatPt(), Head());
    EXPECT_NEAR(camera.m_fCityPitchBase, kPlacedElevation, 1e-5f);
    EXPECT_EQ(camera.m_fCityPitch, 0.0f);
    EXPECT_EQ(camera.m_fRestBack, 30.0f);
    EXPECT_EQ(camera.m_bMouseLook, FALSE);

    SetObstacleAt(20.0f); // the eye stops at 13.215 x 20 / 16.215 = 16.300
    Place();
    ExpectNear(View().GetEyePt(), Head() + camera.m_vOffsetDir * 16.2997f);
    ExpectNear(camera.m_vDesiredEye, eye);
}

TEST_F(CityCamera, ObstacleDistanceStopsTheEyeShortOfAHit)
{
    struct Case
    {
        const char* name;
        int32_t model;
        float hit;
        float distance;
    } cases[] = {
        {"free way", kPilotModel, 10000.0f, 0.0f},
        {"object at the head", kPilotModel, 0.0f, 0.0f},
        {"hit before the eye", kPilotModel, 20.0f, 16.2997f},
        {"hit at the ray's end", kPilotModel, kRayReach - 0.0005f, 30.0f},
        {"hit beyond the ray", kPilotModel, 37.0f, 0.0f},
        {"pilot without a height", 12345, 20.0f, 0.0f},
    };
    const D3DXVECTOR3 from = Head(), to(100.0f, kPilotHeight, 50.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gear.record.nPilotModel = c.model;
        SetObstacleAt(c.hit, 0.0f); // the ray looks straight back along -z
        EXPECT_NEAR(camera.GetObstacleDistance(from, to), c.distance, 1e-3f);
    }
}

TEST_F(CityCamera, PitchStaysWithinItsLimitsAroundThePlacingElevation)
{
    struct Case
    {
        float back, amount, pitch;
    } cases[] = {
        // The limits count from the placing elevation plus the pitch, which starts at 0.
        {30, 50, 0.5f},
        {30, 120, kPlacedElevation + 0.9f}, // above: 0.9 while the back distance is over 10
        {10, 80, kPlacedElevation + 0.6f},  // otherwise 0.6
        {30, -200, kPlacedElevation - 1.5f},
    };
    for (const Case& c : cases)
    {
        camera.m_fBack = c.back;
        Place();
        EXPECT_EQ(camera.PitchAroundPilot(c.amount), 1);
        EXPECT_NEAR(camera.m_fCityPitch, c.pitch, 1e-5f) << c.back << " " << c.amount;
        // The eye turns about the view's right axis: its elevation follows the pitch.
        EXPECT_NEAR(Elevation(), kPlacedElevation + c.pitch, 1e-4f) << c.back << " " << c.amount;
        ExpectNear(View().GetEyePt(), Head() + camera.m_vOffsetDir * c.back);
        ExpectNear(View().GetLookatPt(), Head());
    }
    SetObstacleAt(20.0f, kPlacedElevation + 0.1f); // across the ray after pitching by 10 x 0.01
    camera.m_fBack = 30.0f;
    Place();
    camera.PitchAroundPilot(10.0f);
    EXPECT_NEAR(camera.m_fObstacleDistance, 16.2997f, 1e-3f);
    ExpectNear(camera.m_vEye, Head() + camera.m_vOffsetDir * 16.2997f);
}

TEST_F(CityCamera, YawTurnsAboutTheVerticalAndPendingTurnsRepeat)
{
    Place();
    EXPECT_EQ(camera.YawAroundPilot(50.0f), 1);
    // 0.5 rad about +y takes the offset from -z toward -x.
    const D3DXVECTOR3 offset = camera.m_vEye - Head();
    EXPECT_NEAR(std::atan2(-offset.x, -offset.z), 0.5f, 1e-4f);
    EXPECT_NEAR(Elevation(), kPlacedElevation, 1e-5f);
    EXPECT_EQ(camera.m_fCityPitch, 0.0f);

    Place();
    camera.m_fPendingYaw = 50.0f;
    camera.ApplyPendingTurn();
    camera.ApplyPendingTurn();
    const D3DXVECTOR3 twice = camera.m_vEye - Head();
    EXPECT_NEAR(std::atan2(-twice.x, -twice.z), 1.0f, 1e-4f);
    EXPECT_EQ(camera.m_fPendingYaw, 50.0f) << "the pending amount stays for the next frame";

    // Nothing pending: no view update at all.
    camera.m_fPendingYaw = camera.m_fPendingPitch = 0.0f;
    camera.m_vEye = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    const D3DXVECTOR3 shown = View().GetEyePt();
    camera.ApplyPendingTurn();
    ExpectNear(camera.m_vEye, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    ExpectNear(View().GetEyePt(), shown);
}

TEST_F(CityCamera, FollowPilotKeepsTheViewAtTheHeadAndSwingsBehindAStandingPilot)
{
    Place();
    gear.target.vPos = D3DVECTOR{150.0f, 0.0f, 100.0f}; // the pilot walked 50 along x
    gear.record.vPilotForward = D3DVECTOR{0.0f, 0.0f, 1.0f};
    camera.m_fPendingYaw = 7.0f;
    camera.FollowPilot(0, 0, 0);
    const D3DXVECTOR3 head(150.0f, kPilotHeight, 100.0f);
    ExpectNear(View().GetEyePt(), head + camera.m_vOffsetDir * 30.0f);
    ExpectNear(View().GetLookatPt(), head);
    EXPECT_EQ(camera.m_fPendingYaw, 7.0f) << "already behind: the caller's amount stays";

    struct Case
    {
        D3DVECTOR facing;
        int32_t moving;
        float pendingYaw;
    } cases[] = {
        {{1, 0, 0}, 0, 3.1415927f},   // a quarter turn to swing: 2 x acos(0), turning toward -x
        {{-1, 0, 0}, 0, -3.1415927f}, // the other side turns the other way
        {{1, 0, 0}, 1, 7.0f},         // a moving pilot is not swung behind
    };
    for (const Case& c : cases)
    {
        Place();
        gear.record.vPilotForward = c.facing;
        camera.m_fPendingYaw = 7.0f;
        camera.FollowPilot(0, 0, c.moving);
        EXPECT_NEAR(camera.m_fPendingYaw, c.pendingYaw, 1e-4f) << c.facing.x << " " << c.moving;
    }

    // Nearly behind: k is capped at 1 - elapsed, 0.9, before the arc cosine.
    Place();
    gear.record.vPilotForward = D3DVECTOR{std::sin(0.1f), 0.0f, std::cos(0.1f)};
    camera.FollowPilot(0, 0, 0);
    EXPECT_NEAR(camera.m_fPendingYaw, 2.0f * std::acos(0.9f), 1e-4f);

    SetObstacleAt(20.0f);
    camera.FollowPilot(1, 0, 0);
    EXPECT_NEAR(camera.m_fObstacleDistance, 16.2997f, 1e-3f);
}

TEST_F(CityCamera, SelectScreenViewIsFixedWithTheWorldProjection)
{
    app.SetFrame(0.1f, 1024, 768);
    camera.m_vEye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    camera.SetSelectScreenView();
    ExpectNear(View().GetEyePt(), D3DXVECTOR3(2475.0f, 42.0f, 2400.0f));
    ExpectNear(camera.m_vEye, D3DXVECTOR3(2475.0f, 42.0f, 2400.0f));
    ExpectNear(View().GetLookatPt(), D3DXVECTOR3(2400.0f, 19.0f, 2400.0f));
    EXPECT_FLOAT_EQ(View().GetFOV(), 1.0471976f);
    EXPECT_FLOAT_EQ(View().GetAspect(), 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(View().GetNearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(View().GetFarPlane(), 100000.0f);
}

TEST_F(CityCamera, SelectScreenWheelKeepsTheEyeBetween20And111AndInItsBox)
{
    struct Case
    {
        const char* name;
        D3DXVECTOR3 eye;
        int32_t wheel;
        D3DXVECTOR3 expected;
    } cases[] = {
        // (75, 23, 0) from the centre, 78.447 long: 10 along it.
        {"toward the user comes closer", {2475, 42, 2400}, -(120 << 16), {2465.4395f, 39.0681f, 2400}},
        {"away, then the box", {2475, 42, 2400}, 120 << 16, {2480, 44.9319f, 2400}},
        {"not closer than 20", {2425, 19, 2400}, -(120 << 16), {2420, 19, 2400}},
        // (0, 31, 100) grows past 111.58 and is pulled back to it; the box then brings z in.
        {"not farther than 111.58, then the box", {2400, 50, 2500}, 120 << 16, {2400, 52.0386f, 2493}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera.m_vEye = c.eye;
        camera.MoveSelectScreenCamera(c.wheel);
        ExpectNear(camera.m_vEye, c.expected);
        ExpectNear(View().GetEyePt(), c.expected);
        ExpectNear(View().GetLookatPt(), D3DXVECTOR3(2400.0f, 19.0f, 2400.0f));
    }
}

TEST_F(CityCamera, SelectScreenTurnDependsOnTheFrameTimeAndStaysInItsBox)
{
    struct Case
    {
        const char* name;
        D3DXVECTOR3 eye;
        int32_t dx, dy;
        float elapsed;
        D3DXVECTOR3 expected;
    } cases[] = {
        {"raise", {2475, 42, 2400}, 0, 10, 0.1f, {2475, 47, 2400}},
        {"raise to the top", {2475, 42, 2400}, 0, 40, 0.1f, {2475, 55, 2400}},
        // 10 x 0.2 x 0.5 = 1 rad turns (75, 0) to (75 cos 1, -75 sin 1).
        {"turn at a slow frame", {2475, 42, 2400}, 10, 0, 0.5f, {2440.5227f, 42, 2336.8897f}},
        {"the same step at a fast frame", {2475, 42, 2400}, 10, 0, 0.1f, {2473.5050f, 42, 2385.0998f}},
        {"box", {2500, 42, 2400}, 0, 0, 0.1f, {2480, 42, 2400}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.SetFrame(c.elapsed);
        camera.m_vEye = c.eye;
        camera.RotateSelectScreenCamera(c.dx, c.dy);
        ExpectNear(camera.m_vEye, c.expected);
        ExpectNear(View().GetEyePt(), c.expected);
        ExpectNear(View().GetLookatPt(), D3DXVECTOR3(2400.0f, 19.0f, 2400.0f));
    }
}
