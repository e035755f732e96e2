// The own craft's flight, landing, take-off, going down, roll and ground movement, stepped with
// fixed frames over a flat terrain.
#include "FormationBodies.h"
#include "OwnCraftFixture.h"

#include "engine/CinemaPath.h"
#include "engine/EffectInstance.h"
#include "engine/Keyboard.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "platform/InputTranslate.h"
#include "faces/EngineServices.h"
#include "faces/SocialWindows.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"
#include "world/MyGearRoll.h"
#include "support/EffectFixture.h"
#include "support/OtherCraftEntry.h"
#include "support/ReviveQuestions.h"
#include "support/VectorExpect.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Twenty frames make one second. The frame counts and tolerances of the tests are worked out for
// this step, so a different value would break them.
constexpr float kDt = 0.05f;
constexpr uint16_t kBGear = 0x0001, kAGear = 0x0100;

D3DXVECTOR3 Unit(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVec3Dot(&a, &b);
}

// The tests step the flight parts directly instead of running the whole game loop, so a test has
// to prepare by itself whatever state the step reads, and sees just the effects of that step.
class OwnCraftFlight : public OwnCraftTest
{
protected:
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        UseTerrain(20, 20, [](float, float) { return 0.0f; });
        app->SetElapsed(kDt);
        gear->Pilot().Record().UnitKind = kBGear;
        // Fuel has to be there: with CurrentEP at 0 a single flight step already sends the craft
        // down.
        gear->Pilot().Record().CurrentEP = 100.0f;
        // Speeds are written straight into the equipment, with no engine worn. A recalculation of
        // the equipment would replace them.
        gear->Equipment().m_fCruiseSpeed = 100.0f;
        gear->Equipment().m_fMinSpeed = 40.0f;
        gear->Equipment().m_fBoostSpeed = 200.0f;
        gear->Equipment().m_fGroundSpeed = 50.0f;
        gear->Landing().m_fLandingRequestCooldown = 0.0f;
        Place(D3DXVECTOR3(400.0f, 300.0f, 400.0f));
    }
    void TearDown() override
    {
        // The key state is the application's and not the craft's, so a key left down would carry
        // over into the next test.
        orv::InjectWindowEvent(orv::WindowEventKind::FocusLost); // releases every key
        OwnCraftTest::TearDown();
    }
    // Level, heading +z, at rest, the cursor at the screen centre.
    void Place(const D3DXVECTOR3& position)
    {
        // The position and the target position are set together, so no leftover way to go pulls
        // the craft along in the first frame. Yaw rate, bank, throttle, booster timer and the
        // landing fields other than the steering mode are not reset; loops that call this set
        // those themselves.
        gear->m_vPos = gear->Flight().m_vTargetPos = position;
        gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        gear->m_vSide = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        gear->Flight().m_fSpeed = gear->Flight().m_fPitchDrag = 0.0f;
        gear->m_nUnitState = UNIT_STATE_NORMAL;
        // 1 is steering in flight; the tests of ground movement switch to 0 after this.
        gear->Landing().m_nSteeringMode = 1;
        Cursor(0, 0);
    }
    // Takes an offset from the screen centre, x to the right and y downward. The absolute point
    // and the offset are both stored and have to describe the same place.
    void Cursor(int dx, int dy)
    {
        const int w = static_cast<int>(GetAppBackBufferWidth()), h = static_cast<int>(GetAppBackBufferHeight());
        gear->Targeting().m_ptCursor = {w / 2 + dx, h / 2 + dy};
        gear->Targeting().m_ptCursorOffset = {dx, dy};
    }
    // The injected event is polled at once, so the next step already sees the key. A key stays
    // down until it is released here or in TearDown.
    void Key(const char* name, bool down)
    {
        ASSERT_TRUE(orv::InjectKey(name, down ? orv::KeyAction::Down : orv::KeyAction::Up)) << name;
        ASSERT_NE(GetAppKeyboard(), nullptr);
        GetAppKeyboard()->Poll();
    }
    enum class Move
    {
        Flight,
        Ground,
    };
    void Frames(int count, Move move = Move::Flight)
    {
        for (int i = 0; i < count; ++i)
        {
            // The caller of a step normally keeps the previous position; here the helper does it,
            // before the step moves the craft.
            gear->Flight().m_vPrevPos = gear->m_vPos;
            if (move == Move::Ground)
                gear->Flight().UpdateGroundMove(kDt);
            else
                gear->Flight().UpdateFlight(kDt);
            // Comes down by 0.05 per frame for both kinds of move. Tests that call a step directly
            // leave the cooldown without this reduction.
            gear->Landing().m_fLandingRequestCooldown -= kDt;
        }
    }
};
} // namespace

TEST_F(OwnCraftFlight, CruiseEasesTowardTheCruiseSpeedAndTheCraftMovesAlongItsNose)
{
    // speed(n) = 100 (1 - 0.95^n); each frame the craft covers (speed - pitch drag) x dt along +z,
    // the drag holding it at the minimum speed at least.
    float speed = 0.0f, z = 400.0f;
    // After the first frame the speed is just 5, so the drag has to be -35 to reach the minimum of
    // 40, and the craft covers 2 units. The speed itself passes 40 in frame 10: 100 x (1 - 0.5987)
    // = 40.1. After 40 frames it is about 87.
    for (int frame = 1; frame <= 40; ++frame)
    {
        Frames(1);
        speed += (100.0f - speed) * kDt;
        // The drag is read from the craft and not modelled again; the test checks its lower bound
        // and that the position follows from it.
        const float flown = gear->Flight().m_fSpeed - gear->Flight().m_fPitchDrag;
        z += flown * kDt;
        ASSERT_NEAR(gear->Flight().m_fSpeed, speed, 1e-3f) << frame;
        ASSERT_GE(flown, 40.0f - 1e-3f) << frame;
        ASSERT_NEAR(gear->m_vPos.z, z, 1e-2f) << frame;
    }
    EXPECT_NEAR(gear->m_vPos.x, 400.0f, 1e-3f);
    EXPECT_NEAR(gear->m_vPos.y, 300.0f, 1e-3f);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_CRUISE);
    EXPECT_EQ(gear->Landing().m_nSteeringMode, 1);
}

TEST_F(OwnCraftFlight, ClimbingSlowsTheCraftAndDivingSpeedsItUp)
{
    const struct
    {
        float noseY;
        float dragSign;
    } cases[] = {{0.8f, 1.0f}, {-0.8f, -1.0f}};
    for (const auto& c : cases)
    {
        Place(D3DXVECTOR3(400.0f, 1000.0f, 400.0f));
        gear->m_vForward = Unit(D3DXVECTOR3(0.0f, c.noseY, 0.6f));
        // The up vector stays at a right angle to the nose: 0.8 x 0.6 - 0.6 x 0.8 = 0.
        gear->m_vUp = Unit(D3DXVECTOR3(0.0f, 0.6f, -c.noseY));
        gear->Flight().m_fSpeed = 100.0f;
        gear->Input().m_bControlSuspended3 = 1; // no cursor steering: the nose stays put
        Frames(1);
        // The angle from the vertical as a part of a half turn, 0.5 being level. For a nose at 0.8
        // it is 0.6435 / pi = 0.205, so the target drag is 0.295 x 196 = 57.9 and the first frame,
        // easing from 0, reaches 2.89. A dive gives the same amount with a minus sign, and as drag
        // is subtracted, it adds speed.
        const float a = std::acos(c.noseY) / 3.14159265f;
        const float target = c.noseY > 0.0f ? (0.5f - a) * 196.0f : (a - 0.5f) * -196.0f;
        EXPECT_NEAR(gear->Flight().m_fPitchDrag, target * kDt, 1e-3f) << c.noseY;
        EXPECT_GT(gear->Flight().m_fPitchDrag * c.dragSign, 0.0f);
        // Long enough for the drag to settle, where a climb would otherwise eat up the speed below
        // the minimum.
        Frames(200);
        EXPECT_GE(gear->Flight().m_fSpeed - gear->Flight().m_fPitchDrag,
                  gear->Equipment().m_fMinSpeed - 1e-3f)
            << "never below the minimum";
    }
}

TEST_F(OwnCraftFlight, ACursorRightOfCentreTurnsRightAndBanksUpToTheLimit)
{
    // A quarter of the screen width is half the way from the centre to the right edge.
    Cursor(static_cast<int>(GetAppBackBufferWidth() / 4), 0);
    gear->Flight().m_fSpeed = 100.0f;
    gear->Flight().m_fYawRate = 0.35f; // without an engine the rate holds where it is
    Frames(1);
    EXPECT_NEAR(gear->Flight().m_fYawInput, 0.35f, 1e-4f);
    EXPECT_GT(gear->m_vForward.x, 0.0f) << "turns toward +x, the right wing";
    EXPECT_NEAR(std::atan2(gear->m_vForward.x, gear->m_vForward.z), gear->Flight().m_fTurnRate * 0.35f * kDt,
                1e-4f);
    // The target is -2 x 2 x 0.35 = -1.4 and one frame covers a twentieth of it, -0.07. Since -1.4
    // lies beyond the limit, the long run below stops at -1.2566371, which is 0.4 pi or 72
    // degrees.
    EXPECT_NEAR(gear->Flight().m_fBankAngle, -1.4f * kDt, 1e-4f) << "bank target -2 x factor 2 x input";
    Frames(200);
    EXPECT_NEAR(gear->Flight().m_fBankAngle, -1.2566371f, 1e-4f);

    Cursor(2, 0); // inside the dead zone: no turn, the rate keeps its value
    // Compared with the heading after the long turn, so a turn carried on inside the dead zone
    // would show.
    const D3DXVECTOR3 before = gear->m_vForward;
    Frames(1);
    EXPECT_NEAR(gear->m_vForward.x, before.x, 1e-5f);
    EXPECT_NEAR(gear->Flight().m_fYawRate, 0.35f, 1e-6f);
}

TEST_F(OwnCraftFlight, SBrakesTowardTheMinimumSpeedUnlessSpaceIsHeld)
{
    gear->Flight().m_fSpeed = 100.0f;
    Key("S", true);
    Frames(1);
    // The gap to the minimum, 100 - 40 = 60, closes at four times its size per second: 60 x 4 x
    // 0.05 = 12, so the speed drops to 88. Each further frame leaves 0.8 of the gap, which is next
    // to nothing after 100 frames.
    EXPECT_NEAR(gear->Flight().m_fSpeed, 100.0f - 60.0f * 4.0f * kDt, 1e-3f);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_BRAKE);
    Frames(100);
    EXPECT_NEAR(gear->Flight().m_fSpeed, 40.0f, 1e-2f);

    // S is still down from above; Space is added to it and not pressed in its place.
    Key("Space", true);
    gear->Flight().m_fSpeed = 100.0f;
    Frames(1);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_BOOSTER);
    EXPECT_EQ(gear->Flight().m_fBoosterTimer, 10.0f);
    EXPECT_GT(gear->Flight().m_fSpeed, 100.0f) << "S and SPACE together do not brake; the booster pulls";
}

TEST_F(OwnCraftFlight, AStoppedCraftRegainsControlOnceItIsBackAtCruiseSpeed)
{
    gear->Input().m_bStopped = 1;
    gear->Input().m_bControlSuspended2 = 1;
    GetAppCraftFlags()->bStoppedSkill = 1;
    // By the formula of the cruise test the speed is about 64 after 20 frames and 92 after 50. The
    // stop therefore has to end somewhere between these, not exactly at 100, which the easing
    // merely approaches.
    Frames(20);
    EXPECT_EQ(gear->Input().m_bStopped, 1) << "still accelerating out of the stop";
    EXPECT_EQ(GetAppCraftFlags()->bStoppedSkill, 1);
    Frames(30);
    EXPECT_EQ(gear->Input().m_bControlSuspended2, 0);
    EXPECT_EQ(gear->Input().m_bStopped, 0);
    EXPECT_EQ(GetAppCraftFlags()->bStoppedSkill, 0);
}

TEST_F(OwnCraftFlight, TheBoosterNeedsFuelReadinessAndALightLoad)
{
    Key("Space", true);
    const struct
    {
        const char* name;
        float fuel;
        int ready;
        int usable;
        int throttle;
    } cases[] = {{"all there", 100.0f, 1, 1, THROTTLE_BOOSTER},
                 {"not ready", 100.0f, 0, 1, THROTTLE_CRUISE},
                 {"not usable", 100.0f, 1, 0, THROTTLE_CRUISE}};
    for (const auto& c : cases)
    {
        // Place leaves the booster fields and the throttle alone, so they are set again below;
        // otherwise the booster lit in the first case would reach into the next.
        Place(D3DXVECTOR3(400.0f, 300.0f, 400.0f));
        gear->Pilot().Record().CurrentEP = c.fuel;
        gear->Flight().m_bBoosterReady = c.ready;
        gear->Flight().m_bBoosterUsable = c.usable;
        // A landing is marked active so that each case shows whether the booster cancels it.
        gear->Landing().m_bLandingActive = 1;
        gear->Flight().m_fBoosterTimer = 0.0f;
        gear->Flight().m_nThrottle = THROTTLE_CRUISE;
        Frames(1);
        // Any throttle other than the booster counts as cruise here; the case decides just whether
        // the booster came on.
        EXPECT_EQ(gear->Flight().m_nThrottle == THROTTLE_BOOSTER ? THROTTLE_BOOSTER : THROTTLE_CRUISE,
                  c.throttle)
            << c.name;
        EXPECT_EQ(gear->Landing().m_bLandingActive, c.throttle == THROTTLE_BOOSTER ? 0 : 1)
            << c.name << ": the booster breaks off a landing";
    }
}

TEST_F(OwnCraftFlight, WithoutFuelTheCraftGoesDown)
{
    gear->Pilot().Record().CurrentEP = 0.0f;
    Frames(1);
    // Both states are accepted, because they depend on whether a fall path can be loaded: with one
    // the craft is dying, without one it is dead at once.
    EXPECT_TRUE(gear->m_nUnitState == UNIT_STATE_DYING || gear->m_nUnitState == UNIT_STATE_DEAD) << gear->m_nUnitState;
    EXPECT_EQ(gear->Flight().m_fSpeed, 0.0f);
}

TEST_F(OwnCraftFlight, AFallingCraftStrikingTheGroundLiesDeadOrCrashesForLackOfFuel)
{
    const struct
    {
        const char* name;
        float fuel;
        float height;
        bool besideObject; // a map object 5 ahead of the nose
        int state;
        int dialogs;
    } cases[] = {{"with fuel", 50.0f, 1.5f, false, UNIT_STATE_DEAD, 1}, // within 2 of the ground
                 {"fuel exhausted", 0.0f, 1.5f, false, UNIT_STATE_FUEL_FALLEN, 0},
                 {"high up against a map object", 50.0f, 100.0f, true, UNIT_STATE_DEAD, 1}};
    for (const auto& c : cases)
    {
        Place(D3DXVECTOR3(400.0f, c.height, 400.0f));
        // The block reaches 10 to each side of its centre, so with the centre 15 ahead its near
        // face is 5 in front of the craft. At a height of 100 the terrain can't be what stops the
        // fall.
        if (c.besideObject) PlaceCube(D3DXVECTOR3(400.0f, c.height, 415.0f));
        // With no fall path running, the step itself has to notice the impact from the craft's
        // surroundings.
        gear->Cinema().m_pWarpCinema.reset();
        gear->Pilot().Record().CurrentEP = c.fuel;
        gear->m_nUnitState = UNIT_STATE_DYING;
        // Questions left open by the case before would be counted again below.
        orv::test::CloseReviveQuestions(boxes);
        Frames(1);
        EXPECT_EQ(gear->m_nUnitState, c.state) << c.name;
        EXPECT_EQ(orv::test::OpenReviveQuestions(boxes), c.dialogs) << c.name;
        EXPECT_GE(g_fBattleCooldown, 5.0f) << c.name;
        // Takes the block away, as the craft placed in mid-air next would strike it and not stay
        // dying.
        g_pScene->m_NearObjects.clear();
    }
    Place(D3DXVECTOR3(400.0f, 100.0f, 400.0f));
    gear->m_nUnitState = UNIT_STATE_DYING;
    Frames(1);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DYING) << "still in the air";

    // Going down ends formation flight; the turn rates the formation steering left stay.
    JoinTestFormation(*gear->m_pFormation, 601, gear->Pilot().MapIndex(), gear->Pilot().ChannelIndex(), 1);
    gear->m_pFormation->RequestFlightPosition();
    ASSERT_TRUE(gear->m_pFormation->IsInFormation());
    Cursor(200, -150);
    // The craft is still in the dying state from the step above. The cursor lies right of and
    // above the centre, which is why the yaw rate ends up positive and the pitch rate negative.
    Frames(1);
    EXPECT_FALSE(gear->m_pFormation->IsInFormation());
    EXPECT_GT(gear->Flight().m_fYawRate, 0.0f);
    EXPECT_LT(gear->Flight().m_fPitchRate, 0.0f);
}

// Going down turns only the movement bits into the wreck: the take-off bit and the damage smoke stay.
TEST_F(OwnCraftFlight, GoingDownKeepsTheBitsOutsideTheMovementGroup)
{
    auto* set = new CConditionEffectSet;
    gear->m_pEffectSet = set; // the craft owns it
    // The two conditions differ in one bit, cruise against explosion. 0x2000 in the first argument
    // and 0x800 in the second are the ones that have to survive.
    const uint64_t before = MakeCondition(BODYCON_CRUISE | 0x2000, 0x800);
    const uint64_t wreck = MakeCondition(BODYCON_EXPLOSION | 0x2000, 0x800);
    // Both ways into the dead state are covered: OnDead called with no path to follow, and a dying
    // craft that touches the ground in a flight step. The condition is set anew in each pass
    // because the first one turns it into the wreck.
    for (const bool impact : {false, true})
    {
        SCOPED_TRACE(impact ? "the fall strikes the ground" : "no fall path");
        set->SetCondition(before);
        orv::test::CloseReviveQuestions(boxes);
        if (impact)
        {
            Place(D3DXVECTOR3(400.0f, 1.5f, 400.0f));
            gear->Cinema().m_pWarpCinema.reset();
            gear->Pilot().Record().CurrentEP = 50.0f;
            gear->m_nUnitState = UNIT_STATE_DYING;
            Frames(1);
        }
        else
            gear->Revive().OnDead();
        ASSERT_EQ(gear->m_nUnitState, UNIT_STATE_DEAD);
        EXPECT_EQ(set->GetCondition(), wreck);
    }
}

TEST_F(OwnCraftFlight, TakingOffClimbsForTheTakeoffTimeThenFlies)
{
    const struct
    {
        uint16_t kind;
        float climb;
        int frames;
    } cases[] = {{kBGear, 30.0f, 20}, {kAGear, 60.0f, 8}};
    // The B-gear climbs 30 a second for 20 frames, one second; the A-gear climbs 60 a second for 8
    // frames, 0.4 seconds. One frame before the end that makes 19 x 1.5 = 28.5 and 7 x 3 = 21,
    // upward and forward alike.
    for (const auto& c : cases)
    {
        Place(D3DXVECTOR3(400.0f, 100.0f, 400.0f));
        gear->Pilot().Record().UnitKind = c.kind;
        gear->m_nUnitState = UNIT_STATE_LANDED;
        ASSERT_EQ(gear->Landing().TakeOff(), 1);
        EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_TAKING_OFF);
        EXPECT_EQ(gear->Landing().m_fLandingRequestCooldown, 2.0f);
        // Stopping one frame short and then stepping once more pins the end of the take-off to an
        // exact frame.
        Frames(c.frames - 1);
        EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_TAKING_OFF) << c.kind;
        EXPECT_NEAR(gear->m_vPos.y, 100.0f + c.climb * kDt * static_cast<float>(c.frames - 1), 1e-2f) << c.kind;
        EXPECT_NEAR(gear->m_vPos.z, 400.0f + c.climb * kDt * static_cast<float>(c.frames - 1), 1e-2f) << c.kind;
        Frames(1);
        EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_NORMAL) << c.kind;
    }
}

TEST_F(OwnCraftFlight, TheLowLandingSettlesGroundCraftAndSendsOthersBackUp)
{
    const struct
    {
        uint16_t kind;
        int state;
    } cases[] = {{kAGear, UNIT_STATE_LANDED}, {kBGear, UNIT_STATE_TAKING_OFF}};
    for (const auto& c : cases)
    {
        Place(D3DXVECTOR3(400.0f, 40.0f, 400.0f));
        gear->Pilot().Record().UnitKind = c.kind;
        // No object below means the terrain is the surface to land on, not a roof or platform.
        gear->Landing().m_bObjectBelow = 0;
        gear->m_nUnitState = UNIT_STATE_LANDING;
        gear->Landing().m_bLandingActive = 1;
        gear->Landing().m_byLandingMode = 1;
        gear->Landing().m_fFallTime = 0.0f;
        int frames = 0;
        // The frame limit turns a landing that never ends into a failed check and not an endless
        // loop.
        while (gear->Landing().m_bLandingActive && frames < 200)
        {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(gear->m_nUnitState, c.state) << c.kind;
        // Just the craft that settles has a resting height to check; the other one has already
        // begun to climb again.
        if (c.state == UNIT_STATE_LANDED)
        {
            EXPECT_NEAR(gear->m_vPos.y, gear->Flight().m_fHeightOffset, 1e-3f);
        }
    }
}

TEST_F(OwnCraftFlight, AFreeSinkLandsOnTheGroundAndALandedCraftRestsOnIt)
{
    Place(D3DXVECTOR3(400.0f, 10.0f, 400.0f));
    gear->Landing().m_bObjectBelow = 0;
    gear->m_nUnitState = UNIT_STATE_LANDING;
    Frames(1); // 10 - 15 x 0.05 = 9.25: still above 7.087
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_LANDING);
    EXPECT_NEAR(gear->m_vPos.y, 9.25f, 1e-3f);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_BRAKE);
    // 9.25 goes to 8.5, 7.75 and then 7.0, which is below 7.087, so the third of these frames
    // lands the craft and sets it on the height offset.
    Frames(3);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_LANDED);
    EXPECT_NEAR(gear->m_vPos.y, gear->Flight().m_fHeightOffset, 1e-3f);
    // Further frames must not let a landed craft sink or drift; they also bring the throttle to
    // its landed value.
    Frames(5);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_LANDED);
    EXPECT_EQ(gear->Flight().m_fBankAngle, 0.0f);
    EXPECT_NEAR(gear->m_vPos.y, gear->Flight().m_fHeightOffset, 1e-3f);
}

// A landed craft takes the landing key, like Space, for the take-off key outside the cities: still
// held once the craft sits, it closes the windows (a building's with them) and lifts off as soon as
// the request cooldown has run out. On a city map the key does nothing.
TEST_F(OwnCraftFlight, TheLandingKeyHeldOnTheGroundTakesOffOutsideTheCities)
{
    // The cooldown holds back the take-off but not the closing of the windows, as the second row
    // shows. Maps 2001 and 1002 refuse both, while 2007 behaves like the ground map in spite of
    // its similar number.
    const struct
    {
        uint16_t map;
        float cooldown;
        int closes;
        int32_t state;
    } cases[] = {{kGroundMap, 0.0f, 1, UNIT_STATE_TAKING_OFF},
                 {kGroundMap, 1.0f, 1, UNIT_STATE_LANDED},
                 {2001, 0.0f, 0, UNIT_STATE_LANDED},
                 {1002, 0.0f, 0, UNIT_STATE_LANDED},
                 {2007, 0.0f, 1, UNIT_STATE_TAKING_OFF}};
    Key("C", true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "map " << c.map << ", cooldown " << c.cooldown);
        Place(D3DXVECTOR3(400.0f, gear->Flight().m_fHeightOffset, 400.0f));
        gear->Pilot().Record().MapIndex = c.map;
        gear->m_nUnitState = UNIT_STATE_LANDED;
        gear->Landing().m_fLandingRequestCooldown = c.cooldown;
        // The result is dropped on purpose: it clears the calls recorded so far, so the count
        // below belongs to this one step.
        TakeFaceCallNames();
        gear->Flight().UpdateFlight(kDt);
        EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IHudWindows::CloseAllWindows"), c.closes);
        EXPECT_EQ(gear->m_nUnitState, c.state);
    }
    Key("C", false);
}

TEST_F(OwnCraftFlight, ALandingRequestNeedsACooldownRunOutAndAlwaysLeavesFormationFlight)
{
    JoinTestFormation(*gear->m_pFormation, 601, gear->Pilot().MapIndex(), gear->Pilot().ChannelIndex(), 1);
    gear->m_pFormation->RequestFlightPosition();
    ASSERT_TRUE(gear->m_pFormation->IsInFormation());
    // A request that goes out sets the cooldown to 2, so a value still at 1 proves that nothing
    // was sent. Formation flight ends regardless, with the yaw rate left as it was.
    gear->Landing().m_fLandingRequestCooldown = 1.0f;
    gear->Flight().m_fYawRate = 0.3f;
    gear->Landing().RequestLanding();
    EXPECT_EQ(gear->Landing().m_fLandingRequestCooldown, 1.0f) << "nothing sent";
    EXPECT_FALSE(gear->m_pFormation->IsInFormation());
    EXPECT_EQ(gear->Flight().m_fYawRate, 0.3f);

    // On a map without the special flag and no object below, no landing begins.
    gear->Pilot().Record().MapIndex = kWaterMap;
    gear->Landing().m_bObjectBelow = 0;
    EXPECT_EQ(gear->Landing().BeginLanding(0), 0);
    gear->Pilot().Record().MapIndex = kGroundMap;
    EXPECT_EQ(gear->Landing().BeginLanding(0), 1);
    // The terrain lies at 0, so the landing point is the height offset alone.
    EXPECT_NEAR(gear->Landing().m_vLandingPoint.y, gear->Flight().m_fHeightOffset, 1e-4f);
    EXPECT_EQ(gear->Landing().BeginLanding(1), 0) << "an object surface is required";
}

TEST_F(OwnCraftFlight, ARollTurnsOnceInOneSecondAndEnds)
{
    gear->Roll().StartRoll(1);
    EXPECT_EQ(gear->Roll().m_bRolling, 1);
    float last = 0.0f;
    int frames = 0;
    // UpdateRoll returns the current angle, and 0 is its sign that the roll is over. The angle has
    // to grow from frame to frame until then.
    float angle;
    while ((angle = gear->Roll().UpdateRoll(kDt)) != 0.0f)
    {
        EXPECT_GT(angle, last);
        last = angle;
        ++frames;
    }
    // One second is 20 steps of 0.05. The last step may already return 0, and rounding may shift
    // the end, hence 19 or 20 frames with an angle.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(gear->Roll().m_bRolling, 0);
    EXPECT_EQ(gear->Roll().m_bRollLeft, 0);

    gear->Roll().StartRoll(0);
    EXPECT_LT(gear->Roll().UpdateRoll(kDt), 0.0f) << "a right roll turns the other way";
}

TEST_F(OwnCraftFlight, ADoubleTapRequestsARollThatIsSentOncePerTwoSeconds)
{
    // Index 0 with key 30 is the left side, index 1 with key 32 the right. The timer holds the
    // time since the last tap, and 1 second is too long for a pair, so this tap counts as a first
    // one.
    gear->Roll().m_fRollTapTimer[0] = 1.0f;
    gear->Roll().RollTap(30);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 0) << "the first tap of a pair resets the timer";
    // Lets 0.2 seconds pass, short enough for the next tap to complete the pair.
    gear->Roll().UpdateRollInput(0.2f);
    gear->Roll().RollTap(30);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 1);

    // The request is turned into a sent roll here and cleared; from now on the craft waits for an
    // answer.
    gear->Roll().UpdateRollInput(kDt);
    EXPECT_EQ(gear->Roll().m_bRollLeftSent, 1);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 0);
    // A timer at 0 would make the tap a valid second one, so the roll still waiting is the sole
    // reason for the refusal.
    gear->Roll().m_fRollTapTimer[0] = 0.0f;
    gear->Roll().RollTap(30);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 0) << "no tap while a roll was sent";
    // 40 x 0.05 is just 2 seconds, which doesn't yet exceed the limit; the one step after the loop
    // does.
    for (int i = 0; i < 40; ++i) gear->Roll().UpdateRollInput(kDt);
    EXPECT_EQ(gear->Roll().m_bRollLeftSent, 1);
    gear->Roll().UpdateRollInput(kDt);
    EXPECT_EQ(gear->Roll().m_bRollLeftSent, 0) << "given up after 2 seconds without an answer";

    gear->Flight().m_nThrottle = THROTTLE_BOOSTER;
    // Again a time that would pass as a double tap, so that the booster alone explains the missing
    // request.
    gear->Roll().m_fRollTapTimer[1] = 0.1f;
    gear->Roll().RollTap(32);
    EXPECT_EQ(gear->Roll().m_bRollRightRequest, 0) << "no roll with the booster on";
}

TEST_F(OwnCraftFlight, TheAGearHoversTenAboveTheGroundAndTurnsOneRadianPerSecond)
{
    gear->Pilot().Record().UnitKind = kAGear;
    // On the ground the steering mode is 0, which Place doesn't choose.
    gear->Landing().m_nSteeringMode = 0;
    gear->m_nUnitState = UNIT_STATE_LANDED;
    gear->m_vPos = gear->Flight().m_vTargetPos = D3DXVECTOR3(400.0f, 15.0f, 400.0f);
    Frames(1, Move::Ground);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_NORMAL) << "a landed A-gear drives";
    // The sinking speed is five times the height left above the hover: (15 - 10) x 5 = 25 a
    // second, or 1.25 in this frame. It shrinks as the craft nears 10, so the later check allows a
    // small tolerance.
    EXPECT_NEAR(gear->m_vPos.y, 15.0f - 5.0f * 5.0f * kDt, 1e-3f) << "sinks at 25 per second at first";
    Frames(100, Move::Ground);
    EXPECT_NEAR(gear->m_vPos.y, 10.0f, 0.2f);
    EXPECT_NEAR(gear->m_vUp.y, 1.0f, 1e-3f);

    gear->Input().m_bKeyRight = 1;
    // 20 x 0.05 is one second, which at one radian per second is a heading of 1.0.
    Frames(20, Move::Ground);
    gear->Input().m_bKeyRight = 0;
    EXPECT_NEAR(std::atan2(gear->m_vForward.x, gear->m_vForward.z), 1.0f, 1e-3f);

    // Puts the craft into the ground. One frame lifts it to the height offset, not straight to the
    // hover height of 10.
    gear->m_vPos.y = -5.0f;
    Frames(1, Move::Ground);
    EXPECT_NEAR(gear->m_vPos.y, gear->Flight().m_fHeightOffset, 1e-3f) << "never below the height offset";

    // Each probe in the ground leaves a spark standing upright where it touched.
    int sparks = 0;
    // Walks the direct children of the world's effect node. The type is tested before the cast,
    // since other kinds of node can hang there too.
    for (const CSceneNode* node = g_pApp->GetWorldEffectNode()->m_pChild; node; node = node->m_pNext)
    {
        if (node->m_nType != UNIT_TYPE_EFFECT_INSTANCE) continue;
        const auto* spark = static_cast<const CEffectInstance*>(node);
        if (spark->GetEffectNumber() != 1100001) continue;
        ++sparks;
        EXPECT_NEAR(spark->GetWorldMatrix()._22, 1.0f, 1e-5f) << "its up axis";
        EXPECT_EQ(node->m_pParent, nullptr) << "it follows nobody";
    }
    EXPECT_EQ(sparks, 4);
}

TEST_F(OwnCraftFlight, TheAGearRollsOutWhileItsDriveKeysAreShut)
{
    gear->Pilot().Record().UnitKind = kAGear;
    gear->Landing().m_nSteeringMode = 0;
    const struct
    {
        bool w, typing, eventFlight;
        float speed;
    } cases[] = {{true, false, false, 30.0f + 20.0f * kDt},
                 {true, true, false, 30.0f * (1.0f - kDt)},
                 {true, false, true, 30.0f * (1.0f - kDt)},
                 {false, false, false, 30.0f * (1.0f - kDt)}};
    // Just the first row drives: a twentieth of the gap to the ground speed of 50 is added, 30 +
    // 20 x 0.05 = 31. In the others the speed loses a twentieth, 30 x 0.95 = 28.5, whether the key
    // is up, a text is being typed or an event flight runs.
    for (const auto& c : cases)
    {
        Key("W", c.w);
        app->SetTextInputActive(c.typing ? TRUE : FALSE, FALSE);
        gear->Cinema().m_bEventFlight = c.eventFlight ? 1 : 0;
        gear->Flight().m_fSpeed = 30.0f;
        // UpdateSpeed is called on its own, so no movement or terrain takes part in the result.
        gear->Flight().UpdateSpeed(kDt, 0);
        EXPECT_NEAR(gear->Flight().m_fSpeed, c.speed, 1e-4f) << c.w << c.typing << c.eventFlight;
    }
    // TearDown in this fixture lets go of keys but doesn't touch the text input, so it is switched
    // off here.
    app->SetTextInputActive(FALSE, FALSE);
    Key("W", false);
}

TEST_F(OwnCraftFlight, TheAGearReportsALandingTileOnceAndStopsWithoutFuel)
{
    gear->Pilot().Record().UnitKind = kAGear;
    gear->Landing().m_nSteeringMode = 0;
    gear->m_vPos = gear->Flight().m_vTargetPos = D3DXVECTOR3(400.0f, 10.0f, 400.0f);
    // A tile is 40 units wide, so the position 400, 400 lies in tile 10, 10. Storing that tile
    // beforehand makes the first frame look like staying on it.
    gear->m_nTileX = gear->m_nTileZ = 10;
    Tile(10, 10).CraftByte20 = 3;
    Frames(1, Move::Ground);
    EXPECT_LE(gear->Landing().m_fLandingZoneTimer, 0.0f) << "the kept tile has the same event";
    // Pretends the craft came from the neighbouring tile. The same position now counts as an
    // entry, which starts the timer.
    gear->m_nTileX = 9;
    Frames(1, Move::Ground);
    EXPECT_EQ(gear->Landing().m_fLandingZoneTimer, 0.01f);

    // Speed and state are set as for a driving craft, so the stop comes from the missing fuel
    // alone. On the ground it leads to a state of its own with a message box, not to the fall.
    gear->Pilot().Record().CurrentEP = 0.0f;
    gear->Flight().m_fSpeed = 30.0f;
    gear->m_nUnitState = UNIT_STATE_NORMAL;
    Frames(1, Move::Ground);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_FUEL_OUT_GROUND);
    EXPECT_TRUE(main->MessageBoxes()->HasBox(84));
}

TEST_F(OwnCraftFlight, TheGroundAimStaysInsideItsConeAboutTheUpVector)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    const struct
    {
        D3DXVECTOR3 ray;
        float settles;
    } cases[] = {{D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.266f}, {D3DXVECTOR3(0.0f, -1.0f, 0.0f), 2.0943f}};
    // The aim starts level, inside the cone, and is pulled toward the ray until it meets an edge:
    // 0.266 radians from the up vector for a ray straight up, 2.0943, or 120 degrees, for one
    // straight down.
    for (const auto& c : cases)
    {
        gear->Targeting().m_vCursorRay = c.ray;
        // Both vectors are passed in and changed in place, so each call carries on from the result
        // of the one before.
        D3DXVECTOR3 aim(0.0f, 0.0f, 1.0f), u = up;
        for (int i = 0; i < 200; ++i) gear->Targeting().LimitAimGround(aim, u);
        EXPECT_NEAR(std::acos(Dot(aim, up)), c.settles, 2e-3f);
        EXPECT_EQ(u, up) << "the ground aim never moves the up vector";
    }
    // This aim starts just 0.1 from the up vector, closer than the inner edge. Such an aim isn't
    // eased out but set to the edge at once.
    D3DXVECTOR3 aim(0.0f, std::cos(0.1f), std::sin(0.1f)), u = up;
    gear->Targeting().m_vCursorRay = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    gear->Targeting().LimitAimGround(aim, u);
    EXPECT_NEAR(std::acos(Dot(aim, up)), 0.267f, 1e-3f) << "pushed out in one step";
}

// A craft a skill holds in the air aims inside a cone about its up vector: while the aim lies
// outside it, the up vector tilts a tenth of the way toward the cursor ray every frame.
TEST_F(OwnCraftFlight, AHeldCraftInTheAirTiltsItsUpTowardTheCursorRayWhileItsAimLiesOutsideTheCone)
{
    const D3DXVECTOR3 ray = Unit(D3DXVECTOR3(1.0f, 0.0f, 1.0f)), up(0.0f, 1.0f, 0.0f);
    // One frame's tilt worked out by hand: nine tenths of up plus one tenth of the ray, about
    // (0.071, 0.9, 0.071), brought back to length one.
    const D3DXVECTOR3 tilted = Unit(up + (ray - up) * 0.1f);
    enum class Aim
    {
        Kept,         // beyond the cone the aim stays where it was
        ToConeEdge,   // too near the up vector it goes out to 0.267 from the tilted one
        TenthToRay,   // in the cone it moves a tenth toward the ray
    };
    const struct
    {
        const char* name;
        D3DXVECTOR3 aim;
        bool tilts;
        Aim then;
    } cases[] = {
        {"aim straight down, beyond the cone", {0.0f, -1.0f, 0.0f}, true, Aim::Kept},
        {"aim by the up vector", {0.0f, std::cos(0.1f), std::sin(0.1f)}, true, Aim::ToConeEdge},
        {"aim level, in the cone", {0.0f, 0.0f, 1.0f}, false, Aim::TenthToRay},
    };
    // Places the craft anew each time, which sets the up vector straight again; without that the
    // tilt of one case would add to the next.
    const auto hold = [&](const D3DXVECTOR3& aim)
    {
        Place(D3DXVECTOR3(400.0f, 300.0f, 400.0f));
        gear->Flight().m_bySkillMode = 2;
        gear->Targeting().m_vCursorRay = ray;
        gear->Targeting().m_vAimDir = aim;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        hold(c.aim);
        // The straight-down aim is pi from the up vector and beyond the outer edge, the second is
        // 0.1 and inside the inner one. Both tilt the craft. The level aim at pi / 2 lies in the
        // cone, so there the aim moves and the up vector rests.
        Frames(1);
        EXPECT_EQ(gear->Targeting().m_bAimSnapped, 0);
        ExpectNear(gear->m_vUp, c.tilts ? tilted : up, 1e-5f, "the up vector");
        const D3DXVECTOR3 aim = gear->Targeting().m_vAimDir;
        // The edge case is measured from the tilted up vector, as the tilt comes before the aim is
        // pushed out. The cosine is capped at 1 there, since rounding above it would make acos
        // return no number.
        if (c.then == Aim::Kept)
            ExpectNear(aim, c.aim, 1e-6f, "the aim");
        else if (c.then == Aim::ToConeEdge)
            EXPECT_NEAR(std::acos(std::min(Dot(aim, tilted), 1.0f)), 0.267f, 1e-3f);
        else
            ExpectNear(aim, Unit(c.aim + (ray - c.aim) * 0.1f), 1e-5f, "the aim");
    }
    // The second frame tilts the up vector on from where the first left it.
    hold(D3DXVECTOR3(0.0f, -1.0f, 0.0f));
    Frames(2);
    ExpectNear(gear->m_vUp, Unit(tilted + (ray - tilted) * 0.1f), 1e-4f, "two tenths on");
    gear->Flight().m_bySkillMode = 0;
}

TEST_F(OwnCraftFlight, OnTheGroundTheAGearsTurretMountsFollowTheAimEachFrame)
{
    gear->Pilot().Record().UnitKind = kAGear;
    gear->m_PrimaryFire.vWeaponOffset = D3DXVECTOR3(4.0f, 2.0f, 6.0f);
    gear->m_PrimaryFire.vMuzzleOffset = D3DXVECTOR3(1.0f, 0.0f, 1.0f);
    gear->m_SecondaryFire.vWeaponOffset = D3DXVECTOR3(3.0f, -1.0f, 0.0f);
    // Places the mounts once from the body, giving the reference points that the later comparisons
    // use.
    gear->Flight().UpdateBankAndMatrix(kDt);
    const D3DXVECTOR3 nose = gear->m_vWeaponPoint[0], secondary = gear->m_vWeaponPoint[3];
    // The 3 and 5 equal the x and z of the weapon offset less the muzzle offset, 4 - 1 and 6 - 1.
    // The height of 2 doesn't enter the length.
    const float length = std::sqrt(3.0f * 3.0f + 5.0f * 5.0f);
    // Deliberately not of length one (about 4.24), so the check below can tell whether the
    // placement normalises it.
    const D3DXVECTOR3 aim(3.0f, 0.0f, 3.0f);
    // Flight comes first, while the mounts are still at the reference points; the ground pass
    // moves the primary one away.
    for (int steering : {1, 0})
    {
        gear->Landing().m_nSteeringMode = steering;
        gear->Targeting().m_vAimDir = aim;
        gear->Flight().UpdatePlacement(kDt);
        if (steering == 1)
        {
            EXPECT_EQ(gear->m_vWeaponPoint[0], nose) << "in flight the flight model places the mounts";
            continue;
        }
        // Measured from the turret point: the distance is fixed and the direction is that of the
        // aim.
        const D3DXVECTOR3 along = gear->m_vWeaponPoint[0] - gear->Flight().m_vTurretPoint;
        EXPECT_NEAR(D3DXVec3Length(&along), length, 1e-3f);
        EXPECT_NEAR(Dot(Unit(along), Unit(aim)), 1.0f, 1e-5f);
        EXPECT_NEAR(D3DXVec3Length(&gear->Targeting().m_vAimDir), 1.0f, 1e-5f)
            << "the aim is normalised first";
        EXPECT_EQ(gear->m_vWeaponPoint[3], secondary) << "the secondary mounts stay on the body";
    }
}

namespace
{
class OwnCraftAccessors : public OwnCraftFlight
{
protected:
    // The last system line, in the chat window when one is reachable.
    std::string LastLine()
    {
        // Lines go to the chat window when there is an interface with one, otherwise they wait in
        // the message list. An empty list yields an empty string, so a comparison fails and
        // doesn't read past the end.
        if (const IChatWindow* chat = g_pInterface ? faces::Window<&ISocialWindows::ChatWindow>() : nullptr)
            return chat->GetLineCount() == 0 ? std::string() : chat->GetLine(chat->GetLineCount() - 1).text;
        const auto& lines = app->GetMessageList()->GetPendingLines();
        return lines.empty() ? std::string() : std::string(lines.back().szText);
    }
    // The own pilot with no formation (role 0), leading one (role 1) or a member (role 2) of one
    // whose leader flies at that distance; the shape chosen, the own position asked for or not.
    void Formation(int role, uint8_t shape, bool positionAsked, float leaderDistance, int leaderState)
    {
        // A fresh formation for every call, so no role or flight position is left over from the
        // case before.
        gear->m_pFormation = std::make_unique<CFormation>();
        // Found again by its client index, as the game finds it: a frame may replace the craft.
        const auto found = g_pScene->m_OtherGears.find(kLeaderIndex);
        // The leader's craft is entered into the scene at the first call and reused later;
        // position and state are then written anew for each case.
        COtherGear* leader = found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
        if (!leader)
        {
            // Zeroed except for the two identities: the unique number that formations refer to and
            // the client index that keys the scene's map.
            OTHER_GEAR_RECORD record{};
            record.CharacterUniqueNumber = kLeader;
            record.ClientIndex = kLeaderIndex;
            leader = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), OTHER_INFO_RECORD_SIZE);
        }
        ASSERT_NE(leader, nullptr);
        // Offset along x alone, so the distance between the two craft is exactly the number given.
        leader->m_vPos = gear->m_vPos + D3DXVECTOR3(leaderDistance, 0.0f, 0.0f);
        leader->m_nUnitState = leaderState;
        CFormation& formation = *gear->m_pFormation;
        if (role == 1)
        {
            LeadTestFormation(formation);
            // A leader sets the shape through the server's answer: the formation's number, the
            // shape, then seven bytes the test leaves as padding.
            formation.OnChangeFlightFormationOk(orv::ByteWriter().write(kTestFormation).write(shape).pad(7).bytes());
        }
        else if (role == 2)
            JoinTestFormation(formation, kLeader, gear->Pilot().MapIndex(), gear->Pilot().ChannelIndex(), shape);
        // Comes last because the request needs the membership and shape set up above.
        if (positionAsked) formation.RequestFlightPosition();
    }
    static constexpr uint32_t kLeader = 601;
    static constexpr uint16_t kLeaderIndex = 0x160;
};
} // namespace

TEST_F(OwnCraftAccessors, FormationFlightIsJoinedNearAFlyingLeaderAndRefusedWithTheReason)
{
    ChangeAppGameState(GAME_STATE_FIELD);
    // The column called state is the role handed to Formation: 0 for none, 1 for leader, 2 for
    // member. The last two rows fix the limit: 299 still joins, while exactly 300 is refused.
    const struct
    {
        const char* name;
        uint8_t shape;
        uint8_t inPosition;
        int32_t state;
        float distance;
        int leaderState;
        const char* line; // null: joins
    } cases[] = {{"no shape, no member", 0, 0, 0, 10.0f, UNIT_STATE_NORMAL, "编队飞行选择错误"},
                 {"position held", 1, 1, 2, 10.0f, UNIT_STATE_NORMAL, "编队飞行位置错误"},
                 {"not a member", 1, 0, 1, 10.0f, UNIT_STATE_NORMAL, "目前不是编队队员.请确认"},
                 {"landed leader", 1, 0, 2, 10.0f, UNIT_STATE_LANDED, "编队队长不能参加编队飞行"},
                 {"too far", 1, 0, 2, 300.0f, UNIT_STATE_NORMAL, "离编队长距离太远"},
                 {"near enough", 1, 0, 2, 299.0f, UNIT_STATE_NORMAL, nullptr}};
    for (const auto& c : cases)
    {
        Formation(c.state, c.shape, c.inPosition != 0, c.distance, c.leaderState);
        // Set beforehand to tell the outcomes apart: joining clears it, a refusal leaves it at 1.
        gear->Input().m_bControlSuspended = 1;
        gear->Flight().JoinFormationFlight();
        if (c.line)
        {
            EXPECT_EQ(LastLine(), c.line) << c.name;
            EXPECT_EQ(gear->Input().m_bControlSuspended, 1) << c.name;
        }
        else
        {
            EXPECT_EQ(gear->m_pFormation->IsFlightActive(), 1) << c.name << ": a flight position is asked for";
            EXPECT_EQ(gear->Input().m_bControlSuspended, 0) << c.name;
            EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_CRUISE) << c.name;
        }
    }
}

TEST_F(OwnCraftAccessors, TheOptionWordTellsTheQuestMentorChangeOrThatOptionsChanged)
{
    gear->Pilot().Record().InfoOption = 0;
    // The flags are compared with those stored by the step before, so the order counts. Bit 0x2000
    // newly set gives one line, newly cleared another. Otherwise the general line comes, even in
    // the second step, where the flags don't change at all.
    const struct
    {
        uint32_t flags;
        const char* line;
    } steps[] = {{0x1, "\\y选项已更改"}, {0x1, "\\y选项已更改"}, {0x2001, "\\y已登记任务导师\\y"}, {0x1, "\\y已解除任务导师等级。\\y"}};
    for (const auto& step : steps)
    {
        gear->SetCharacterOptionFlags(step.flags);
        EXPECT_EQ(LastLine(), step.line);
        EXPECT_EQ(gear->Pilot().Record().InfoOption, step.flags);
    }
}

// Going down cancels a trade and stops the craft; then either the fall path starts (state 2, the
// windows close, the question waits for the impact) or, without one, the craft lies dead at once
// with the question.
TEST_F(OwnCraftFlight, DyingCancelsATradeThenFallsOrWithoutAFallPathLiesDeadWithTheReviveQuestion)
{
    CFakeWindows windows;
    windows.hud.messageBoxesFace = &boxes;
    SetFaceAnswer("IShopWindows::IsTradeInProgress", BOOL{TRUE});
    const struct
    {
        bool fallPath;
        int32_t state;
        int questions, windowsClosed;
    } cases[] = {{false, UNIT_STATE_DEAD, 1, 0}, {true, UNIT_STATE_DYING, 0, 1}};
    // The case without a fall path has to run first: the second one writes the path into the
    // content folder and opens the archive, and it stays available afterwards.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fallPath ? "with the fall path" : "without a fall path");
        if (c.fallPath)
        {
            orv::test::EffectFixture effects;
            world_effects::Write(effects);
            effects.AddPath("01000001", effectwriter::CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                                      {{0, -100, 100, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}}}));
            effects.WriteInto(std::getenv("ORV_CONTENT_DIR"));
            // The scene reads paths from the archive it has open, so it has to be opened again
            // after the file is written.
            g_pScene->OpenCinemaArchive();
        }
        Place(D3DXVECTOR3(400.0f, 100.0f, 400.0f));
        gear->Flight().m_fSpeed = 80.0f;
        gear->Cinema().m_bCinema = 1;
        orv::test::CloseReviveQuestions(boxes);
        gear->m_pSkillManager->m_bAwaitingTarget = 1;
        gear->Revive().OnDead();
        EXPECT_EQ(gear->m_pSkillManager->m_bAwaitingTarget, 0) << "no target pick waits past death";
        // The recorded calls are taken once and kept, as several counts are drawn from the same
        // list.
        const std::vector<std::string> calls = TakeFaceCallTexts();
        EXPECT_EQ(FaceCallCount(calls, "ITradeWindow::ReturnItems"), 1);
        EXPECT_EQ(FaceCallCount(calls, "IShopWindows::CloseTradeWindow(0)"), 1);
        EXPECT_EQ(FaceCallCount(calls, "IItemWindows::ClearQueuedLists"), 1);
        EXPECT_EQ(gear->Flight().m_fSpeed, 0.0f);
        // The second diagonal element at 1 means the craft stands upright in its world matrix.
        EXPECT_EQ(gear->m_matWorld._22, 1.0f);
        EXPECT_EQ(gear->m_nUnitState, c.state);
        EXPECT_EQ(gear->Cinema().m_pWarpCinema != nullptr, c.fallPath);
        // With a fall path the question is left out at this point, because it belongs to the
        // impact and would otherwise appear twice.
        EXPECT_EQ(orv::test::OpenReviveQuestions(boxes), c.questions);
        EXPECT_EQ(FaceCallCount(calls, "IHudWindows::CloseAllWindows"), c.windowsClosed);
        if (c.fallPath)
        {
            EXPECT_EQ(gear->Cinema().m_bCinema, 0) << "the flight model follows the fall path";
        }
    }

    // The path from the second case could still be used, so going straight to dead is due to the
    // state the craft is in.
    gear->m_nUnitState = UNIT_STATE_FUEL_FALLEN;
    gear->Revive().OnDead();
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_DEAD) << "a crashed craft never starts the fall path";
}

TEST_F(OwnCraftFlight, TheDeadBitStartsTheDeathDelayOnce)
{
    gear->Revive().OnBodyConditionChange(BODYCON_DEAD, 0);
    EXPECT_EQ(gear->Revive().m_fDeathDelay, 1.0f);
    EXPECT_EQ(gear->Revive().m_fWreckValue, 186.0f);
    // A value other than the starting 1.0, so that a second start of the delay would be noticed.
    // The craft is marked dead, which is what keeps the delay from starting again.
    gear->Revive().m_fDeathDelay = 3.0f;
    gear->m_nUnitState = UNIT_STATE_DEAD;
    gear->Revive().m_fWreckValue = 0.0f;
    gear->Revive().OnBodyConditionChange(BODYCON_DEAD, 0);
    EXPECT_EQ(gear->Revive().m_fDeathDelay, 3.0f);
}

TEST_F(OwnCraftFlight, BoosterOnGivesTheLandedBrakeOnTheGroundAndOneCameraEffectInFlight)
{
    auto* set = new CConditionEffectSet;
    gear->m_pEffectSet = set; // the craft owns it
    // The set's own bits, without the one the craft reports while any engine bit is on.
    auto ownBits = [&] { return ConditionLow(gear->GetBodyCondition()) & ~BODYCON_DERIVED; };
    auto cameraEffects = []
    {
        int count = 0;
        const CSceneNode* list = GetAppWorldEffectNode();
        // Counts just living instances, so an effect that has ended but still hangs in the list
        // isn't taken for a running one.
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE && node->m_bAlive &&
                static_cast<const CEffectInstance*>(node)->GetEffectNumber() == 1100012)
                ++count;
        return count;
    };

    set->SetCondition(BODYCON_LANDED);
    // Throttle and steering are put in their landed values as well, so the change to cruise and
    // flight steering below is really caused by the booster signal.
    gear->Landing().m_nSteeringMode = 0;
    gear->Flight().m_nThrottle = THROTTLE_LANDED;
    gear->Revive().OnBodyConditionChange(BODYCON_BOOSTER, 0);
    EXPECT_EQ(ownBits(), BODYCON_BRAKE) << "landed: the brake bit, not the booster";
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_CRUISE);
    EXPECT_EQ(gear->Landing().m_nSteeringMode, 1);
    EXPECT_EQ(cameraEffects(), 0);

    // The same signal now meets a cruising craft. It sets the booster bit in place of cruise and
    // starts the camera effect.
    set->SetCondition(BODYCON_CRUISE);
    gear->Revive().OnBodyConditionChange(BODYCON_BOOSTER, 0);
    EXPECT_EQ(ownBits(), BODYCON_BOOSTER);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_BOOSTER);
    EXPECT_EQ(cameraEffects(), 1);
    gear->Revive().OnBodyConditionChange(BODYCON_BOOSTER, 0);
    EXPECT_EQ(cameraEffects(), 1) << "a second booster-on changes nothing";

    // The booster ends and starts again while the first camera effect still plays.
    gear->Revive().OnBodyConditionChange(BODYCON_CRUISE, 0);
    // Cruise after the booster doesn't restore the cruise bit at once but passes through an ending
    // bit, from which the booster can start again.
    EXPECT_EQ(ownBits(), BODYCON_BOOSTER_ENDING);
    gear->Revive().OnBodyConditionChange(BODYCON_BOOSTER, 0);
    EXPECT_EQ(ownBits(), BODYCON_BOOSTER);
    EXPECT_EQ(cameraEffects(), 1) << "the effect on the camera is never doubled";
}

TEST_F(OwnCraftFlight, TheScriptedLandingHoversInAtTopSpeedAndAsksToLandOnlyOnALandableTile)
{
    // A block whose top at 10 lies under the landing point, 40 ahead along the craft's heading.
    PlaceCube(D3DXVECTOR3(400.0f, 0.0f, 440.0f));
    // The block's top at 10 plus the height offset: the point where the craft's position rests
    // when it stands on the block.
    const D3DXVECTOR3 point(400.0f, 10.0f + gear->Flight().m_fHeightOffset, 440.0f);
    const struct
    {
        const char* name;
        int32_t landingValue;
        float cooldownAfter; // set with the landing request
    } cases[] = {{"landable tile", 1, 2.0f}, {"tile without a landing value", 0, 0.0f}};
    for (const auto& c : cases)
    {
        // With tiles 40 wide, z = 440 falls into tile 11, the one under the landing point and not
        // the one the craft starts from.
        Tile(10, 11).CraftValue16 = c.landingValue;
        Place(D3DXVECTOR3(400.0f, point.y + 20.0f, 400.0f));
        gear->Landing().m_vLandingPoint = point;
        gear->Landing().m_vLandingHeading = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        gear->Landing().m_fLandingRequestCooldown = 0.0f;
        // The first step goes 100 x 0.05 = 5 forward and keeps its height. The 40 units to the
        // point therefore take eight steps, and most of the time goes into sinking.
        ASSERT_EQ(gear->Landing().UpdateLandingMove(0), 0) << c.name;
        EXPECT_NEAR(gear->m_vPos.z, 400.0f + 100.0f * kDt, 1e-3f) << "at the maximum speed, in the hover band";
        EXPECT_NEAR(gear->m_vPos.y, point.y + 20.0f, 1e-3f);
        int frames = 1, ended = 0;
        // Each step sinks by a fortieth of the height left. From 20 down to 0.5 that takes about
        // 146 steps, so the limit of 400 leaves room and still ends a landing that hangs.
        while (!ended && frames < 400)
        {
            ended = gear->Landing().UpdateLandingMove(0);
            ++frames;
        }
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_NEAR(gear->m_vPos.z, 440.0f, 1e-3f) << c.name;
        EXPECT_LE(gear->m_vPos.y - point.y, 0.5f) << c.name;
        EXPECT_GE(frames, 100) << "half the height a second: from 20 above to 0.5 takes over seven seconds";
        // The cooldown shows whether the landing was asked for: 2 after a request, 0 without one.
        // UpdateLandingMove is called directly, so no frame has reduced it.
        EXPECT_EQ(gear->Landing().m_fLandingRequestCooldown, c.cooldownAfter) << c.name;
    }

    // A step that would carry the craft past the point puts it on the point.
    Place(D3DXVECTOR3(400.0f, point.y + 20.0f, 438.0f));
    // Just 2 units remain while a step covers 5, so the craft would end at 443 if the step weren't
    // cut off at the point.
    gear->Landing().m_vLandingPoint = point;
    gear->Landing().UpdateLandingMove(0);
    EXPECT_EQ(gear->m_vPos.z, 440.0f);
    EXPECT_EQ(gear->m_vPos.x, 400.0f);
}

TEST_F(OwnCraftFlight, TheHighLandingCirclesDownAtAHundredPerSecondThenSitsDown)
{
    // The start is exactly the landing height above the landing point: 7.087 + 300.
    Place(D3DXVECTOR3(400.0f, 307.087f, 400.0f));
    gear->Landing().m_vLandingPoint = D3DXVECTOR3(400.0f, 7.087f, 400.0f);
    gear->Landing().m_vLandingHeading = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    // Height and timer belong together: a quarter of 300 per second is 75, so four seconds bring
    // the craft all the way down. One frame sinks 3.75.
    gear->Landing().m_fLandingHeight = 300.0f;
    gear->Landing().m_fLandingTimer = 4.0f;
    gear->Landing().m_byLandingMode = 2;
    gear->Landing().m_bLandingActive = 1;
    gear->m_nUnitState = UNIT_STATE_LANDING;
    D3DXVECTOR3 before = gear->m_vPos;
    Frames(1);
    const D3DXVECTOR3 moved = gear->m_vPos - before;
    // Just the horizontal part is measured, 5 per frame; the direction changes along the circle,
    // so x and z alone say nothing.
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 100.0f * kDt, 1e-3f) << "circling";
    EXPECT_NEAR(moved.y, -300.0f * 0.25f * kDt, 1e-3f) << "a quarter of the landing height per second";
    int frames = 1;
    while (gear->Landing().m_bLandingActive && frames < 400)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_LANDED);
    EXPECT_NEAR(gear->m_vPos.y, 7.087f, 1e-3f);
    // Four seconds are 80 frames. The final approach may add more, hence a lower bound and not an
    // exact count.
    EXPECT_GE(frames, 80) << "at least the four seconds of circling";
}
