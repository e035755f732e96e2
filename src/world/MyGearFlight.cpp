// Flight model of the own craft: one frame of flight in each unit state, the speed step, the
// levelling step, and the bank and world matrix.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"

#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/CinemaPath.h"
#include "engine/ObjectModelMap.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/EffectNode.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>

namespace
{
// Advances the own craft by one frame. UpdateFlight settles formation or cursor steering, lets the
// handler of the current unit state move the craft, then applies limits, collisions and the tile
// bounce, and rebuilds the world matrix and weapon points last. UpdateSpeed does not move the
// craft: it sets a target one second of travel ahead, and EaseToTarget then covers this frame's
// share, so the two run in that order. The forward, up and side vectors are shared by steering,
// levelling and the matrix. When the energy is gone, OnDead changes the state, and FlyFalling or
// LieDead takes over.
constexpr float kMaxBank = 1.2566371f; // 72 degrees
// Stands for "nothing below" in the landing code, which compares the distance with the craft's
// height offset.
constexpr float kNoObjectUnderCraft = 100.0f;
constexpr float kFormationReach = 1000.0f;
constexpr float kBoosterSeconds = 10.0f;
constexpr float kTakeoffClimb = 30.0f, kTakeoffClimbAGear = 60.0f;
constexpr float kSinkRate = 15.0f, kSinkRateAGear = 45.0f;
constexpr int kUnitTypeOtherGear = 2;

bool AutoLevelOn()
{
    return g_pSystemOption && g_pSystemOption->nAutoLevel == 1;
}

bool CameraOrbits()
{
    return g_pCamera && g_pCamera->m_bMouseLook;
}

// Moves the value toward the limit by the step without passing it.
float Approach(float value, float limit, float step)
{
    // The step must not be negative. From 0.3 toward 0 with a step of 0.5 the result is 0, not
    // -0.2.
    return value < limit ? std::min(value + step, limit) : std::max(value - step, limit);
}
} // namespace

float CMyGearFlight::ObjectSurfaceDistance() const
{
    if (!m_Gear.Landing().m_bObjectBelow || !g_pScene || !g_pScene->m_pObjectModelMap)
        return kNoObjectUnderCraft;
    // The ray runs from the craft against the ground's up vector. The Z axis serves as the up hint
    // because Y would be parallel to a ray pointing straight down and give no valid matrix.
    const D3DXMATRIX ray =
        mygear::LookAtLH(m_Gear.m_vPos, m_Gear.m_vPos - m_vGroundUp, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    return g_pScene->m_pObjectModelMap->IntersectRayWithMargin(ray, m_Gear.m_vPos, 0.0f).fDistance;
}

// The target lies one second of travel ahead, so the elapsed share of the gap is one frame's move:
// a gap of 40 at 0.05 seconds moves the craft by 2. With no energy left it moves half as far.
void CMyGearFlight::EaseToTarget(float elapsed)
{
    D3DXVECTOR3 difference = m_vTargetPos - m_Gear.m_vPos;
    if (m_Gear.Pilot().Record().CurrentEP == 0.0f) difference *= 0.5f;
    m_Gear.m_vPos += difference * elapsed;
}

// The cargo ratio must stay below 0.8; exactly 0.8 already refuses the booster.
bool CMyGearFlight::CanStartBooster() const
{
    return m_Gear.Pilot().Record().CurrentEP != 0.0f && m_bBoosterReady && m_bBoosterUsable &&
           mygear::CargoRatio(m_Gear.Pilot().Record()) < 0.8f;
}

// The option window sends the game end: the items' window places go first.
void CMyGear::EndGame()
{
    StoreSelectSlot();
    if (IOptionWindow* options = faces::Window<&ICityWindows::OptionWindow>()) options->SendGameEnd();
}

void CMyGearFlight::ClearStop()
{
    m_Gear.Input().m_bStopped = 0;
    mygear::CraftFlags().bStoppedSkill = 0;
}

// The side vector is not set here. UpdateBankAndMatrix derives it again from the copied up and
// forward vectors later in the frame.
void CMyGearFlight::CopyCinemaPoint(const CCinemaPath& path)
{
    const CINEMA_POINT point = path.GetCurrentPoint();
    m_Gear.m_vPos = point.vPosition;
    m_Gear.m_vForward = point.vDirection;
    m_Gear.m_vUp = point.vUp;
    m_Gear.Cinema().m_vLookAtTarget = point.vTarget;
}

// Returns 0 when no landing cinema runs; otherwise the result of the path's Tick, which
// FlyScripted takes as the sign that the path has ended.
int CMyGearFlight::FollowLandingCinema(float elapsed)
{
    if (m_Gear.Cinema().m_bLandingCinema != 1 || !m_Gear.Cinema().m_pLandingCinema) return 0;
    const int finished = m_Gear.Cinema().m_pLandingCinema->Tick(elapsed);
    const CINEMA_POINT point = m_Gear.Cinema().m_pLandingCinema->GetCurrentPoint();
    // The camera stands on the path's point but looks at the craft, whatever target the point
    // itself carries.
    if (g_pCamera)
        g_pCamera->SetEyeAndLookAt({point.vPosition, Normalized(m_Gear.m_vPos - point.vPosition), point.vUp});
    return finished;
}

// The state handlers rely on the formation or steering part having run first, and the matrix step
// needs the final position and vectors. Skill mode 2 outside a formation leaves early, so the
// state switch, collisions and matrix step below do not run for it.
void CMyGearFlight::UpdateFlight(float elapsed)
{
    m_Gear.Roll().UpdateRollInput(elapsed);
    if (m_Gear.Input().IsHidden() && m_Gear.Input().IsObserving())
    {
        m_Gear.Input().CaptureObservedPose();
        m_Gear.Input().ApplyObservedPose();
    }
    CFormation* formation = m_Gear.m_pFormation.get();
    if (formation && formation->IsInFormation())
    {
        formation->UpdateLeaderFrame();
        formation->UpdateFlightFormation();
        formation->PlaceMembers();
        UpdateFormationSteering();
        FORMATION_FLIGHT_POSITION position;
        // Either a target more than 1000 units away or a position not marked as held ends the
        // formation flight.
        if (Length(m_vTargetPos - m_Gear.m_vPos) > kFormationReach ||
            GetFormationPosition(position).byInPosition == 0)
            LeaveFormationFlight();
    }
    else if (m_bySkillMode == 2)
    {
        m_Gear.UpdateHeldMovement(elapsed);
        // The return below skips FlyScripted, which would otherwise end the game at the end of its
        // path, so a held craft must do it here.
        if (m_Gear.m_nUnitState == UNIT_STATE_CINEMA && m_Gear.Cinema().m_nCinemaEndAction == CINEMA_END_GAME)
            m_Gear.EndGame();
        return;
    }
    else
    {
        m_Gear.m_vForward = Normalized(m_Gear.m_vForward);
        m_Gear.m_vUp = Normalized(m_Gear.m_vUp);
        m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
        if (!m_Gear.Input().m_bControlSuspended3) SteerByCursor(elapsed);
        // Steering has turned the forward vector. The side is taken from it again, then the up
        // vector from the new pair, which brings the three back to right angles.
        m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
        m_Gear.m_vUp = Cross(m_Gear.m_vForward, m_Gear.m_vSide);
        if (formation && formation->LeadsFlightFormation())
        {
            formation->UpdateLeaderFrame();
            formation->PlaceMembers();
        }
    }

    switch (m_Gear.m_nUnitState)
    {
    case UNIT_STATE_NORMAL: FlyNormal(elapsed); break;
    case UNIT_STATE_CINEMA: FlyScripted(elapsed); break;
    case UNIT_STATE_DYING: FlyFalling(elapsed); break;
    case UNIT_STATE_DEAD: LieDead(); break;
    case UNIT_STATE_LANDING: FlyLanding(elapsed); break;
    case UNIT_STATE_LANDED: FlyLanded(elapsed); break;
    case UNIT_STATE_TAKING_OFF: FlyTakingOff(elapsed); break;
    case UNIT_STATE_EXPLODING:
        m_Gear.Targeting().m_PrimaryTarget.Clear();
        // The exploding state lasts a single pass; from the next frame on only the removal case
        // runs.
        m_Gear.m_nUnitState = UNIT_STATE_REMOVE;
        break;
    case UNIT_STATE_REMOVE:
        m_Gear.Targeting().m_PrimaryTarget.Clear();
        break;
    default: break;
    }

    m_Gear.ClampPosition();
    // The state is read again because the handler above may have changed it. A craft that has just
    // begun to fall or died gets no collision pass here.
    if (!IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex()) && m_Gear.m_nUnitState == UNIT_STATE_NORMAL)
    {
        // Replaces the direction UpdateSpeed planned with the way actually covered since the
        // previous position, before the objects are tested.
        m_vMoveDir = m_Gear.m_vPos - m_vPrevPos;
        m_Gear.Collision().CollideObjects(elapsed);
    }
    BounceOffTile(elapsed);
    // With both inputs at zero just before the matrix step, a leaning craft eases back to level.
    if (m_Gear.m_nUnitState == UNIT_STATE_DEAD || m_Gear.m_nUnitState == UNIT_STATE_REMOVE ||
        m_Gear.Landing().m_bLandingActive || m_Gear.Input().m_bFreeCursor || mygear::CraftFlags().bFreeCursor)
        m_fSlide = m_fYawInput = 0.0f;
    UpdateBankAndMatrix(elapsed);
}

// Only tile type 2 acts on the craft: a speed of 40 becomes -20 and a slide of 0.5 becomes 0.4.
// Outside the terrain the type is 0 and nothing happens.
void CMyGearFlight::BounceOffTile(float elapsed)
{
    const TERRAIN_TILE* tile = mygear::TileUnder(m_Gear.m_vPos.x, m_Gear.m_vPos.z);
    m_Gear.Landing().m_byTileType = tile ? tile->TileType14 : 0;
    if (m_Gear.Landing().m_byTileType != 2) return;
    m_fSpeed *= -0.5f;
    m_fSlide *= 0.8f;
    // A component of exactly -1 marks the previous position as not set, so no displacement is
    // calculated from it.
    if (m_vPrevPos.x != -1.0f && m_vPrevPos.y != -1.0f && m_vPrevPos.z != -1.0f)
        m_Gear.m_vPos += (m_Gear.m_vPos - m_vPrevPos) * (20.0f * elapsed);
}

// Turns the forward vector toward the cursor. The pitch and yaw rates are kept between frames:
// they grow with the engine's acceleration and are capped by how far the cursor is from the
// centre. Without an engine record the acceleration is 0 and the rates cannot grow.
void CMyGearFlight::SteerByCursor(float elapsed)
{
    float acceleration = 0.0f;
    if (CItem* engine = g_pItemStore ? g_pItemStore->GetItemAtPosition(6) : nullptr)
        if (const ITEM_INFO* record = engine->GetItemRecord())
            acceleration = CalcParamScaledD(*record, m_Gear.m_ParamFactor);
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    // Without a screen there is no cursor to steer by.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    const bool cursorFree =
        m_Gear.Input().m_bFreeCursor || m_Gear.Landing().m_bLandingActive || mygear::CraftFlags().bFreeCursor;

    // The offset is scaled to half the screen height: at a height of 1080, an offset of 540 gives
    // 0.5 and one of 270 gives 0.25.
    const float pitch = std::clamp(
        static_cast<float>(m_Gear.Targeting().m_ptCursorOffset.y) * 0.5f / (height / 2.0f), -0.5f, 0.5f);
    // Leaves a dead zone of 0.5 percent of the height around the centre, 5.4 pixels at 1080, so a
    // resting cursor does not pitch the craft.
    if (std::fabs(height / 2.0f - static_cast<float>(m_Gear.Targeting().m_ptCursor.y)) >
            height * 0.0016666667f * 3.0f &&
        m_Gear.m_nUnitState == UNIT_STATE_NORMAL && m_nThrottle != THROTTLE_STOPPED && !cursorFree)
    {
        m_fPitchRate += acceleration * pitch * elapsed * 0.1f;
        // Only the side the cursor is on gets capped. A rate of -0.3 left from the other side is
        // not thrown to the new limit but climbs through zero.
        if (pitch > 0.0f) m_fPitchRate = std::min(m_fPitchRate, pitch);
        if (pitch < 0.0f) m_fPitchRate = std::max(m_fPitchRate, pitch);
        m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vSide, m_fTurnRate * m_fPitchRate * elapsed);
    }

    // Set even inside the dead zone and while the cursor is free, because UpdateBankAndMatrix
    // leans the craft by it. At a width of 1920, an offset of 480 gives 0.35.
    m_fYawInput = std::clamp(
        static_cast<float>(m_Gear.Targeting().m_ptCursorOffset.x) * 0.7f / (width / 2.0f), -0.7f, 0.7f);
    // The dead zone here is 0.375 percent of the width, 7.2 pixels at 1920. Unlike pitch, yaw also
    // works during a landing, but not while the camera orbits.
    if (std::fabs(width / 2.0f - static_cast<float>(m_Gear.Targeting().m_ptCursor.x)) >
            width * 0.00125f * 3.0f &&
        (m_Gear.m_nUnitState == UNIT_STATE_NORMAL || m_Gear.m_nUnitState == UNIT_STATE_LANDING) &&
        !CameraOrbits() && !cursorFree)
    {
        m_fYawRate += acceleration * m_fYawInput * elapsed * 0.1f;
        if (m_fYawInput > 0.0f) m_fYawRate = std::min(m_fYawRate, m_fYawInput);
        if (m_fYawInput < 0.0f) m_fYawRate = std::max(m_fYawRate, m_fYawInput);
        m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vUp, m_fTurnRate * m_fYawRate * elapsed);
    }
    else if (!AutoLevelOn())
        LevelAttitude(elapsed, 0);
    // With the option on, the wings level on every call that gets this far; with it off, only when
    // the craft is not yawing. The two opposite tests keep it to one levelling step per call.
    if (AutoLevelOn()) LevelAttitude(elapsed, 0);
}

// Picks the throttle from keys and stops, moves the craft, and only then tests collisions, landing
// and energy. Later throttle assignments win over earlier ones, so their order is their priority.
void CMyGearFlight::FlyNormal(float elapsed)
{
    m_fBoosterTimer = std::max(m_fBoosterTimer - elapsed, 0.0f);
    m_Gear.Landing().m_bTaxiMode = 0;
    m_Gear.Landing().m_nSteeringMode = 1;
    int slide = 0;
    const bool typing = IsAppTextInputActive();
    const int lesson = mygear::TutorialLesson();
    const bool tutorial = lesson >= 0;
    const bool rolling = m_Gear.Roll().m_bRollLeft || m_Gear.Roll().m_bRollRight;
    CFormation* formation = m_Gear.m_pFormation.get();
    // The tutorial opens the controls in steps: the throttle from lesson 2, the side keys from 3
    // and the booster from 4.
    if (!typing && !m_bGameWindowActive && !mygear::CraftFlags().bFreeCursor &&
        !m_Gear.Input().m_bControlSuspended && (!tutorial || lesson >= 2))
    {
        // Cruise is the default of each frame. Brake and then booster may overwrite it, so the
        // booster's throttle wins when S and Space are both held.
        m_nThrottle = THROTTLE_CRUISE;
        bool keyFree = true;
        if (!tutorial || lesson >= 3)
        {
            if (mygear::KeyHeld(mygear::kKeyD) || m_Gear.Roll().m_bRollRight || m_Gear.Input().m_bKeyRight)
            {
                slide = 1;
                keyFree = false;
                if (ITutorial* lessons = faces::Window<&IMissionWindows::Tutorial>())
                    lessons->MarkSideKeyUsed(false);
            }
            if (mygear::KeyHeld(mygear::kKeyA) || m_Gear.Roll().m_bRollLeft || m_Gear.Input().m_bKeyLeft)
            {
                // Left and right together cancel out, 1 - 1 = 0, but still count as a used key and
                // so end a formation flight.
                slide -= 1;
                keyFree = false;
                if (ITutorial* lessons = faces::Window<&IMissionWindows::Tutorial>())
                    lessons->MarkSideKeyUsed(true);
            }
        }
        if (mygear::KeyHeld(mygear::kKeyS) || m_Gear.Input().m_bKeyDown)
        {
            m_nThrottle = THROTTLE_BRAKE;
            keyFree = false;
        }
        if (mygear::KeyHeld(mygear::kKeySpace) && !m_Gear.Roll().m_bRollLeft && !m_Gear.Roll().m_bRollRight &&
            !m_Gear.Input().m_bControlSuspended2 && (!tutorial || lesson >= 4) && CanStartBooster())
        {
            m_nThrottle = THROTTLE_BOOSTER;
            keyFree = false;
            m_fBoosterTimer = kBoosterSeconds;
        }
        if (rolling) keyFree = false;
        if (!keyFree && formation && formation->IsInFormation()) LeaveFormationFlight();
    }
    else if (m_nThrottle != THROTTLE_STOPPED && !m_Gear.Input().m_bControlSuspended2)
        m_nThrottle = THROTTLE_BRAKE;

    const bool mayResume = mygear::KeyHeld(mygear::kKeyW) && !typing && GetAppGameState() != GAME_STATE_SHOP &&
                           (!tutorial || (lesson != 6 && mygear::RunningTutorial()->GetHold() != 1));
    if (mayResume)
    {
        // Only a stopped craft that can move reacts to W here. The resume swaps one flag for
        // another: m_bControlSuspended2 stays 1 during the run-up, when the booster is locked and
        // UpdateSpeed raises the speed toward the resume value.
        if (m_Gear.Input().m_bControlSuspended == 1 && m_bCanMove)
        {
            if (ICityWindows* city = faces::City()) city->CloseCommunityAndOptionWindows();
            m_Gear.Input().m_bControlSuspended = m_Gear.Input().m_bControlSuspended3 = 0;
            m_Gear.Input().m_bControlSuspended2 = 1;
            m_nThrottle = THROTTLE_CRUISE;
            if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
        }
    }
    else if (m_Gear.Input().m_bControlSuspended == 1)
        m_nThrottle = THROTTLE_STOPPED;
    // Comes after the key handling, so an open mission help stops the craft even when W or Space
    // is held.
    if (faces::Missions() && faces::Missions()->IsMissionHelpOpen()) m_nThrottle = THROTTLE_STOPPED;
    if (m_Gear.Landing().m_bLandingActive && m_nThrottle == THROTTLE_BOOSTER)
        m_Gear.Landing().m_bLandingActive = 0;

    // Formation membership is asked again because a key above may have ended it. In a formation or
    // a landing move the position is set elsewhere, and easing toward this target as well would
    // move the craft twice.
    if (!(formation && formation->IsInFormation()) && !m_Gear.Landing().m_bLandingActive)
    {
        if (!m_Gear.Input().IsObserving()) UpdateSpeed(elapsed, slide);
        EaseToTarget(elapsed);
    }

    if (CameraOrbits())
        m_fBankFactor = 0.0f;
    else if (m_nThrottle == THROTTLE_STOPPED)
    {
        // Stopping does not cut the lean at once: from 2.0 the factor falls by 0.5 a second and
        // reaches its floor of 0.5 after three seconds.
        if (m_fBankFactor > 0.5f) m_fBankFactor -= 0.5f * elapsed;
        m_fBankFactor = std::max(m_fBankFactor, 0.5f);
    }
    else
        m_fBankFactor = 2.0f;

    m_Gear.Collision().CollideTerrain();
    m_Gear.Collision().CollideObjects(elapsed);
    // The C key is refused during a roll; the other two landing keys are not. While the booster
    // throttle is set, none of them asks for a landing.
    if (!typing && m_nThrottle != THROTTLE_BOOSTER &&
        ((mygear::KeyHeld(mygear::kKeyC) && !m_Gear.Roll().m_bRolling) ||
         mygear::KeyboardHeld(mygear::kKeyNumpad0) || mygear::KeyboardHeld(mygear::kKeyBackslash)))
        if (GetAppGameState() != GAME_STATE_SHOP && m_bCanMove) m_Gear.Landing().RequestLanding();
    if (mygear::CraftFlags().bFreeCursor) LevelAttitude(elapsed, 1);
    if (m_Gear.Pilot().Record().CurrentEP <= 0.0f)
    {
        m_nThrottle = THROTTLE_STOPPED;
        // OnDead leaves the craft in the dying or dead state, so the tests after the switch in
        // UpdateFlight already see the new state.
        m_Gear.Revive().OnDead();
    }
    if (!m_Gear.Roll().m_bRollLeft && !m_Gear.Roll().m_bRollRight) UpdateThrustCondition();
}

// The target survives when the state flag is 1 or 2, when it is of unit type 2, or when the own
// craft is an A-gear.
void CMyGearFlight::DropLandingTarget()
{
    CUnit* target = m_Gear.Targeting().m_PrimaryTarget.Get();
    if (!target || m_Gear.m_nStateFlags == 1 || m_Gear.m_nStateFlags == 2 ||
        target->m_nType == kUnitTypeOtherGear || m_Gear.IsAGear())
        return;
    m_Gear.Targeting().m_PrimaryTarget.Clear();
}

bool CMyGearFlight::MayUseTakeoffKeys() const
{
    return !m_Gear.Cinema().m_nWalkRequest && !IsAppTextInputActive() && !m_bGameWindowActive;
}

// Goes down in one of two ways: UpdateLandingMove guides the craft while a landing move is active,
// otherwise it levels out and sinks until terrain or an object carries it. Only the second way can
// switch the state to landed.
void CMyGearFlight::FlyLanding(float elapsed)
{
    DropLandingTarget();
    m_nThrottle = THROTTLE_BRAKE;
    m_Gear.Input().m_bControlSuspended3 = 1;
    if (g_pCamera && g_pCamera->m_nViewMode == 1)
    {
        g_pCamera->SetViewMode(0);
        // Remembers that the view was changed from mode 1, since the view mode itself no longer
        // tells.
        m_Gear.Landing().m_bViewRestore = 1;
    }
    // Testing the bit first keeps the condition from being changed again in each frame of the
    // descent.
    if (!(ConditionLow(m_Gear.GetBodyCondition()) & BODYCON_LANDING))
        m_Gear.ChangeBodyCondition(BODYCON_LANDING, 0);
    bool landed = false;
    if (m_Gear.Landing().m_bLandingActive)
    {
        const D3DXVECTOR3 before = m_Gear.m_vPos;
        if (m_Gear.Landing().UpdateLandingMove(m_Gear.Landing().m_byLandingMode) == 1)
            m_Gear.Landing().m_bLandingActive = 0;
        m_vMoveDir = Normalized(m_Gear.m_vPos - before);
    }
    else
    {
        m_fBankFactor = std::max(m_fBankFactor - 0.5f * elapsed, 0.0f);
        LevelAttitude(elapsed, 1);
        UpdateSpeed(elapsed, 0);
        EaseToTarget(elapsed);
        m_Gear.m_vPos.y -= (m_Gear.IsAGear() ? kSinkRateAGear : kSinkRate) * elapsed;
        const float objectDistance = ObjectSurfaceDistance();
        const float rest =
            m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z) + m_fHeightOffset;
        // Contact is judged against two surfaces: the terrain height plus the craft's offset, and
        // an object whose distance is no greater than that offset.
        if (rest >= m_Gear.m_vPos.y || m_fHeightOffset >= objectDistance)
        {
            // Rests the craft on the higher surface. At height 50, with an offset of 3 and an
            // object 1 below, the object puts it at 52 unless the terrain asks for more.
            m_Gear.m_vPos.y = std::max(rest, m_Gear.m_vPos.y + m_fHeightOffset - objectDistance);
            m_Gear.SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
            // The state change also makes the message above a single one, because the next frame
            // runs FlyLanded instead.
            m_Gear.m_nUnitState = UNIT_STATE_LANDED;
            landed = true;
            m_Gear.Cinema().m_bLandingCinema = 0;
        }
        const int lesson = mygear::TutorialLesson();
        if (MayUseTakeoffKeys() && mygear::KeyHeld(mygear::kKeySpace) && (lesson < 0 || lesson >= 4) &&
            CanStartBooster())
            m_nThrottle = THROTTLE_BOOSTER;
    }
    m_Gear.Collision().CollideObjects(elapsed);
    // A takeoff may interrupt the descent, but only once the request cooldown has run out and no
    // tutorial is running.
    if (MayUseTakeoffKeys() && (m_Gear.Input().m_bKeyUp || mygear::KeyHeld(mygear::kKeySpace)) &&
        !mygear::IsTutorialRunning() && m_Gear.Landing().m_fLandingRequestCooldown <= 0.0f)
        m_Gear.Landing().TakeOff();
    FollowLandingCinema(elapsed);
    if (landed && m_Gear.IsAGear()) m_Gear.Input().LeaveFreeCursorMode();
}

// Holds the craft on its surface while it rolls out, and waits for a takeoff key. The height is
// corrected after EaseToTarget, so slopes and object edges met in this frame are already taken
// into account.
void CMyGearFlight::FlyLanded(float elapsed)
{
    DropLandingTarget();
    m_nThrottle = THROTTLE_LANDED;
    m_Gear.Input().m_bControlSuspended3 = 1;
    if (!(ConditionLow(m_Gear.GetBodyCondition()) & BODYCON_LANDED))
        m_Gear.ChangeBodyCondition(BODYCON_LANDED, 0);
    m_fBankFactor = std::max(m_fBankFactor - 0.5f * elapsed, 0.0f);
    LevelAttitude(elapsed, 1);
    UpdateSpeed(elapsed, 0);
    EaseToTarget(elapsed);

    const float objectDistance = ObjectSurfaceDistance();
    const float rest =
        m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z) + m_fHeightOffset;
    // Both sides are resting heights, the terrain's and the object's, and the higher one decides.
    // With no object below, the distance of 100 puts the second far down, so the terrain normally
    // wins.
    if (rest > m_Gear.m_vPos.y + m_fHeightOffset - objectDistance)
        m_Gear.m_vPos.y = rest;
    else
    {
        const float d = m_fHeightOffset - objectDistance;
        // Small gaps are closed at once: offset 3 and distance 3.5 lower the craft by 0.5. At
        // distance 10 the gap is 7, so it drops at 50 units a second and the max stops it at the
        // surface.
        if (d >= -1.0f)
            m_Gear.m_vPos.y += d;
        else
            m_Gear.m_vPos.y = std::max(m_Gear.m_vPos.y - 50.0f * elapsed,
                                       m_Gear.m_vPos.y - objectDistance + m_fHeightOffset);
    }

    const int lesson = mygear::TutorialLesson();
    if (MayUseTakeoffKeys() && mygear::KeyHeld(mygear::kKeySpace) && (lesson < 0 || lesson == 4) &&
        CanStartBooster())
        m_nThrottle = THROTTLE_BOOSTER;
    if (!mygear::IsNoTakeoffMap(m_Gear.Pilot().MapIndex()) && MayUseTakeoffKeys() &&
        (mygear::KeyHeld(mygear::kKeyC) || m_Gear.Input().m_bKeyUp || mygear::KeyHeld(mygear::kKeySpace)))
    {
        m_Gear.Landing().m_bTaxiMode = 0;
        if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
        if (!mygear::IsTutorialRunning() && m_Gear.Landing().m_fLandingRequestCooldown <= 0.0f)
            m_Gear.Landing().TakeOff();
    }
    // A taxiing craft is left out of the object collisions; UpdateSpeed turns taxi mode on once
    // the craft has come to rest.
    if (!m_Gear.Landing().m_bTaxiMode) m_Gear.Collision().CollideObjects(elapsed);
    FollowLandingCinema(elapsed);
    if (m_fSpeed <= 0.0f) m_Gear.Cinema().m_bLandingCinema = 0;
}

// Climbs without cursor speed or throttle until the countdown ends, then hands the craft to normal
// flight. The roll state is cleared in each frame, so a roll cannot run on into the climb.
void CMyGearFlight::FlyTakingOff(float elapsed)
{
    m_Gear.Roll().ResetRollState();
    m_Gear.Input().m_bControlSuspended3 = 0;
    m_Gear.Cinema().m_bLandingCinema = 0;
    if (!(ConditionHigh(m_Gear.GetBodyCondition()) & BODYCON_TAKING_OFF_HIGH))
        m_Gear.ChangeBodyCondition(0, BODYCON_TAKING_OFF_HIGH);
    if (m_Gear.Landing().m_fTakeoffSpeedFactor > 0.0f)
    {
        // The field works as a countdown in seconds here. The frame that brings it to zero still
        // makes its climb below, although the state is already normal.
        m_Gear.Landing().m_fTakeoffSpeedFactor -= elapsed;
        if (m_Gear.Landing().m_fTakeoffSpeedFactor <= 0.0f)
        {
            m_Gear.Landing().m_fTakeoffSpeedFactor = 0.0f;
            m_Gear.m_nUnitState = UNIT_STATE_NORMAL;
            m_Gear.Input().LeaveFreeCursorMode();
        }
    }
    const D3DXVECTOR3 before = m_Gear.m_vPos;
    const float climb = m_Gear.IsAGear() ? kTakeoffClimbAGear : kTakeoffClimb;
    m_Gear.m_vPos.y += climb * elapsed;
    // The same distance goes up and forward, so a level craft climbs at 45 degrees: at rate 30 and
    // 0.1 seconds, 3 units each way.
    m_Gear.m_vPos += m_Gear.m_vForward * (climb * elapsed);
    // The direction comes from the move just made and is set before the two collision tests that
    // follow.
    m_vMoveDir = Normalized(m_Gear.m_vPos - before);
    m_Gear.Collision().CollideTerrain();
    m_Gear.Collision().CollideObjects(elapsed);
}

// Follows the fall path until something is struck, then decides between a wreck with a revive
// offer and a craft out of fuel. Without a path the craft stays in place and only the impact tests
// run.
void CMyGearFlight::FlyFalling(float elapsed)
{
    const D3DXVECTOR3 before = m_Gear.m_vPos;
    EndFormationFlight();
    if (m_Gear.Cinema().m_pWarpCinema)
    {
        m_Gear.Cinema().m_pWarpCinema->Tick(elapsed);
        CopyCinemaPoint(*m_Gear.Cinema().m_pWarpCinema);
    }
    m_vMoveDir = Normalized(m_Gear.m_vPos - before);
    // The ground counts as struck from 2 units above it: with ground at 10, a craft at 11.9 has
    // hit. An object hit is tested first and makes the ground test unnecessary.
    const bool struck =
        m_Gear.Revive().TestFallCollision(elapsed) ||
        m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z) + 2.0f > m_Gear.m_vPos.y;
    if (!struck) return;
    m_Gear.m_nUnitState = UNIT_STATE_DEAD;
    g_fBattleCooldown = std::max(g_fBattleCooldown, 5.0f);
    // A dead condition or energy left over means the craft was wrecked. No dead bit and no energy
    // leads to the fuel case below, which sends a request instead of making the offer.
    if ((ConditionLow(m_Gear.GetBodyCondition()) & BODYCON_DEAD) || m_Gear.Pilot().Record().CurrentEP > 0.0f)
    {
        m_Gear.Revive().OfferRevive();
        m_Gear.SetMovementCondition(BODYCON_EXPLOSION, 0);
        return;
    }
    // Replaces the dead state set above. UpdateFlight has no case for this state, so LieDead does
    // not run for a craft out of fuel.
    m_Gear.m_nUnitState = UNIT_STATE_FUEL_FALLEN;
    mygear::SendRequest(FieldRequests::CharacterFallingByFuelAllIn());
    mygear::AddSystemLine("燃料消耗,已坠落", mygear::kColourNotice);
}

void CMyGearFlight::LieDead()
{
    // The dead bit is set on the last line of this method, so later frames stop here and the
    // damage levels are not sent again.
    if (ConditionLow(m_Gear.GetBodyCondition()) & BODYCON_DEAD) return;
    m_Gear.Targeting().m_PrimaryTarget.Clear();
    m_nThrottle = THROTTLE_LANDED;
    for (uint32_t bit : BODYCON_DAMAGE_LEVELS) AppSendChangeBodyCondition(bit, 0, 1);
    m_Gear.ChangeBodyCondition(BODYCON_DEAD, 0);
}

// Plays the warp path, the landing cinema or both, and acts only when one has finished. An unknown
// end action leaves the state unchanged.
void CMyGearFlight::FlyScripted(float elapsed)
{
    int finished = 0;
    if (m_Gear.Cinema().m_pWarpCinema)
    {
        finished = m_Gear.Cinema().m_pWarpCinema->Tick(elapsed);
        CopyCinemaPoint(*m_Gear.Cinema().m_pWarpCinema);
    }
    // A running landing cinema decides the end: its result replaces that of the warp path.
    if (m_Gear.Cinema().m_bLandingCinema == 1) finished = FollowLandingCinema(elapsed);
    if (!finished) return;
    switch (m_Gear.Cinema().m_nCinemaEndAction)
    {
    case 0:
        if (m_Gear.Cinema().m_pEventObject)
            m_Gear.Cinema().SendObjectEventRequest(m_Gear.Cinema().m_pEventObject);
        // Cleared after the request, so that further frames in this state do not send it again.
        m_Gear.Cinema().m_pEventObject = nullptr;
        break;
    case 1:
    case 4:
        m_Gear.Cinema().m_bLandingCinema = 0;
        m_Gear.m_nUnitState = UNIT_STATE_NORMAL;
        break;
    case CINEMA_END_GAME:
        m_Gear.EndGame();
        break;
    default: break;
    }
}

void CMyGearFlight::UpdateThrottle(float elapsed, int direction)
{
    // The brake's speed is the minimum, as the S key brakes in flight; a quarter second's easing.
    m_nThrottle = direction;
    // Directions other than brake and booster aim at the cruise speed.
    const float target = direction == THROTTLE_BRAKE     ? m_Gear.Equipment().m_fMinSpeed
                         : direction == THROTTLE_BOOSTER ? m_Gear.Equipment().m_fBoostSpeed
                                                         : m_Gear.Equipment().m_fCruiseSpeed;
    // At 0.05 seconds a fifth of the gap is closed, so 40 moves to 52 on the way to 100. The limit
    // of 1 keeps a frame longer than a quarter second from overshooting.
    m_fSpeed += (target - m_fSpeed) * std::min(elapsed * 4.0f, 1.0f);
}

// Derives the speed for the current state and turns it into m_vTargetPos for EaseToTarget. The
// target starts with the sideways part, the chosen branch then changes m_fSpeed, and the forward
// part is added at the end.
void CMyGearFlight::UpdateSpeed(float elapsed, int slideDirection)
{
    // A slide builds up ten times faster than it fades: it reaches the full value in a tenth of a
    // second and needs a whole second to die out.
    if (slideDirection == 0)
        m_fSlide = Approach(m_fSlide, 0.0f, elapsed);
    else
        m_fSlide = std::clamp(m_fSlide + static_cast<float>(slideDirection) * elapsed * 10.0f, -1.0f, 1.0f);
    // A full slide moves the craft sideways at half the cruise speed, so a cruise speed of 40
    // gives 20 units a second.
    m_vTargetPos = m_Gear.m_vPos + m_Gear.m_vSide * (m_fSlide * 0.5f * m_Gear.Equipment().m_fCruiseSpeed);

    const bool typing = IsAppTextInputActive();
    const float cargo = mygear::CargoRatio(m_Gear.Pilot().Record());
    if (m_Gear.m_nUnitState == UNIT_STATE_NORMAL && m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0)
    {
        if (mygear::TutorialLesson() == 0) return;
        // The drive keys act only outside an event flight and text input; without them the
        // craft rolls out.
        const bool keysAct = !m_Gear.Cinema().m_bEventFlight && !typing;
        const bool forward = keysAct && (mygear::KeyHeld(mygear::kKeyW) || mygear::KeyHeld(mygear::kKeyUp)) &&
                             !mygear::KeyHeld(mygear::kKeyS);
        const bool back = keysAct && (mygear::KeyHeld(mygear::kKeyS) || mygear::KeyHeld(mygear::kKeyDown)) &&
                          !mygear::KeyHeld(mygear::kKeyW);
        if (m_bySkillMode == 2 || m_Gear.Input().m_bControlSuspended)
            m_fSpeed = 0.0f;
        else if (forward)
            m_fSpeed += (m_Gear.Equipment().m_fGroundSpeed - m_fSpeed) * elapsed;
        else if (back)
        {
            // At a ground speed of 20, a craft rolling forward at 10 loses 20 a second, and one
            // already at -5 gains 15 backward. The line below stops it at -10.
            m_fSpeed -= (m_fSpeed > 0.0f ? m_Gear.Equipment().m_fGroundSpeed * 0.5f + m_fSpeed
                                         : m_Gear.Equipment().m_fGroundSpeed * 0.5f - m_fSpeed) *
                        elapsed;
            m_fSpeed = std::max(m_fSpeed, -0.5f * m_Gear.Equipment().m_fGroundSpeed);
        }
        else
            m_fSpeed -= m_fSpeed * elapsed;
        if (m_Gear.Input().m_bControlSuspended2 == 1 && !m_Gear.Input().m_bControlSuspended)
        {
            m_Gear.Input().m_bControlSuspended2 = m_Gear.Input().m_bFreeCursor =
                m_Gear.Input().m_bControlSuspended3 = 0;
            mygear::CraftFlags().bFreeCursor = 0;
            ClearStop();
        }
    }
    else if (m_Gear.m_nUnitState == UNIT_STATE_NORMAL)
    {
        // Climbing slows the craft, diving speeds it up.
        const float a = std::acos(std::min(m_Gear.m_vForward.y, 1.0f)) / 3.14159265f;
        // The angle is near 0 with the nose straight up, 0.5 in level flight and near 1 straight
        // down. A climb of 45 degrees gives 0.25 and a drag of 49; the same dive gives -49.
        float drag = 0.0f;
        if (a > 0.0f && a < 0.5f)
            drag = (0.5f - a) * 196.0f;
        else if (a > 0.5f && a < 1.0f)
            drag = (a - 0.5f) * -196.0f;
        m_fPitchDrag = std::clamp(m_fPitchDrag + (drag - m_fPitchDrag) * elapsed, -98.0f, 98.0f);
        // Trims the drag so that the speed left after it does not fall below the minimum: speed
        // 50, minimum 40 and drag 30 leave a drag of 10. The run-up after a stop is exempt, as it
        // starts below the minimum.
        if (m_fSpeed - m_fPitchDrag < m_Gear.Equipment().m_fMinSpeed && !m_Gear.Input().m_bControlSuspended2)
            m_fPitchDrag = m_fSpeed - m_Gear.Equipment().m_fMinSpeed;

        const bool rolling = m_Gear.Roll().m_bRollLeft || m_Gear.Roll().m_bRollRight;
        if (m_bySkillMode == 2)
            m_fSpeed = m_fPitchDrag = 0.0f;
        else if (((mygear::KeyHeld(mygear::kKeyS) && !mygear::KeyHeld(mygear::kKeySpace)) ||
                  m_Gear.Landing().m_bLandingActive || mygear::CraftFlags().bFreeCursor) &&
                 !m_Gear.Input().m_bControlSuspended && !m_Gear.Input().m_bControlSuspended2)
            m_fSpeed = std::max(m_fSpeed - (m_fSpeed - m_Gear.Equipment().m_fMinSpeed) * elapsed * 4.0f,
                                m_Gear.Equipment().m_fMinSpeed);
        else if (!rolling)
        {
            if (mygear::KeyHeld(mygear::kKeySpace) && m_fSpeed < m_Gear.Equipment().m_fBoostSpeed &&
                m_nThrottle == THROTTLE_BOOSTER && !m_Gear.Input().m_bControlSuspended2)
                m_fSpeed += (m_Gear.Equipment().m_fBoostSpeed - m_fSpeed) * elapsed;
            else if (m_Gear.Input().m_bControlSuspended == 1)
                m_fSpeed = m_fPitchDrag = 0.0f;
            else if (m_Gear.Input().m_bControlSuspended2 == 1)
            {
                // With more than 0.9 of the cargo capacity filled, the craft resumes only to its
                // minimum speed.
                const float resume =
                    cargo <= 0.9f ? m_Gear.Equipment().m_fCruiseSpeed : m_Gear.Equipment().m_fMinSpeed;
                // Adds half the final speed each second, so a start from rest takes about two
                // seconds.
                m_fSpeed += resume * 0.5f * elapsed;
                if (m_fSpeed > resume)
                {
                    // Passing the resume speed ends the stop: the cursor mode and stop flags are
                    // released, and the old yaw rate is dropped so that the craft does not swing
                    // round.
                    m_Gear.Input().LeaveFreeCursorMode();
                    ClearStop();
                    m_fYawRate = 0.0f;
                    m_fSpeed = resume;
                    if (mygear::TutorialLesson() >= 2) mygear::RunningTutorial()->MarkResumed();
                }
            }
            else
                m_fSpeed += (m_Gear.Equipment().m_fCruiseSpeed - m_fSpeed) * elapsed;
        }
        else
        {
            const float d = Length(m_Gear.Roll().m_vRollPoint - m_Gear.m_vPos);
            // A craft that has not moved from the last roll point keeps its speed; the test also
            // protects the division by d below.
            if (d != 0.0f)
            {
                // Near the start of the roll the speed drops by an amount that grows as the move
                // since the last point shrinks. With roll speed 160 and a move of 2, that is 0.5 *
                // 40 = 20. From 80 units on, the roll speed applies unchanged.
                if (Length(m_Gear.Roll().m_vRollStart - m_Gear.m_vPos) < 80.0f)
                {
                    m_Gear.Roll().m_vRollPoint = m_Gear.m_vPos;
                    m_fSpeed -= (80.0f / m_Gear.Roll().m_fRollSpeed) * (80.0f / d);
                }
                else
                    m_fSpeed = m_Gear.Roll().m_fRollSpeed;
                m_fSpeed = std::max(m_fSpeed, m_Gear.Equipment().m_fMinSpeed);
            }
        }
    }
    else
    {
        m_Gear.m_vForward = Normalized(m_Gear.m_vForward);
        const D3DXVECTOR3 ahead = m_Gear.m_vPos + m_Gear.m_vForward * 40.0f;
        if (m_Gear.m_nUnitState == UNIT_STATE_LANDING)
        {
            // Forward speed fades by 30 a second and backward speed by 5. Within 1 of zero it is
            // set to 0, so it does not hover around rest.
            if (m_fSpeed > 1.0f)
                m_fSpeed = std::max(m_fSpeed - 30.0f * elapsed, 0.0f);
            else if (m_fSpeed < -1.0f)
                m_fSpeed = std::min(m_fSpeed + 5.0f * elapsed, 0.0f);
            else
                m_fSpeed = 0.0f;
        }
        else
        {
            // A landed craft that has come to rest may taxi.
            bool rest = true;
            if (m_fSpeed > 1.0f)
            {
                m_fSpeed -= 80.0f * elapsed;
                // Overshooting zero counts as having stopped: 3 minus 80 * 0.05 is -1, so the
                // speed becomes 0 and taxiing is allowed.
                rest = m_fSpeed < 0.0f;
            }
            else if (m_fSpeed < -1.0f)
            {
                m_fSpeed += 30.0f * elapsed;
                rest = m_fSpeed > 0.0f;
            }
            if (rest)
            {
                m_Gear.Landing().m_bTaxiMode = 1;
                m_fSpeed = 0.0f;
            }
        }
        const TERRAIN_TILE* tile = mygear::TileUnder(ahead.x, ahead.z);
        // Looks 40 units ahead and stops the craft before it rolls off the terrain or onto a tile
        // whose value is not 1.
        if (!tile || static_cast<uint16_t>(tile->CraftValue16) != 1) m_fSpeed = 0.0f;
        m_fPitchDrag = 0.0f;
    }

    if (cargo > 0.9f)
    {
        // Overloaded craft are held to the minimum speed whatever the branches above chose, with
        // 10 in place of a negative minimum. The inner max also rules out rolling backward.
        const float cap = m_Gear.Equipment().m_fMinSpeed < 0.0f ? 10.0f : m_Gear.Equipment().m_fMinSpeed;
        m_fSpeed = std::min(std::max(m_fSpeed, 0.0f), cap);
    }
    // Adds to the sideways target set at the top. The pitch drag counts only in normal flight.
    m_vTargetPos +=
        m_Gear.m_vForward * (m_Gear.m_nUnitState == UNIT_STATE_NORMAL ? m_fSpeed - m_fPitchDrag : m_fSpeed);
    m_vMoveDir = Normalized(m_vTargetPos - m_Gear.m_vPos);
}

// Turns the craft toward level by a share of the remaining angle, so it slows as it gets there. A
// levelPitch of 0 rights only the wings; otherwise the nose and the yaw input are brought back
// too.
void CMyGearFlight::LevelAttitude(float elapsed, BYTE levelPitch)
{
    if (m_Gear.Landing().m_bOnGround) return;
    if (levelPitch)
    {
        D3DXVECTOR3 level(m_Gear.m_vForward.x, 0.0f, m_Gear.m_vForward.z);
        // A nose pointing straight up or down has no horizontal part to normalise, so the X axis
        // is used as the heading.
        level = level.x == 0.0f && level.z == 0.0f ? D3DXVECTOR3(1.0f, 0.0f, 0.0f) : Normalized(level);
        // Rounding can push the dot product slightly above 1, where acos would return NaN and
        // spoil the vectors.
        const float angle = std::acos(std::min(Dot(level, m_Gear.m_vForward), 1.0f));
        m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
        const bool upright = m_Gear.m_vUp.y > 0.0f;
        const bool noseUp = m_Gear.m_vForward.y > 0.0f;
        // The side vector is reversed when the craft is upside down, so the turn that brings the
        // nose to the horizon changes sign with it.
        const float sign = upright == noseUp ? 1.0f : -1.0f;
        const float step = sign * angle * elapsed;
        const float before = m_Gear.m_vForward.y;
        // An upright craft takes this step and the one below, so it levels faster than one that is
        // upside down.
        if (upright)
        {
            m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vSide, step);
            m_Gear.m_vUp = Rotated(m_Gear.m_vUp, m_Gear.m_vSide, step);
        }
        // A nose that has crossed the horizon is put exactly on it, otherwise it would swing to
        // and fro from frame to frame.
        if ((before > 0.0f && m_Gear.m_vForward.y < 0.0f) || (before < 0.0f && m_Gear.m_vForward.y > 0.0f))
            m_Gear.m_vForward.y = 0.0f;
        m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vSide, step);
        m_Gear.m_vUp = Rotated(m_Gear.m_vUp, m_Gear.m_vSide, step);
        if (std::fabs(m_Gear.m_vForward.y) < 0.0001f) m_Gear.m_vForward.y = 0.0f;
    }
    // The height of the side vector shows which wing is up, and so which way to roll; the angle
    // between the up vector and the vertical gives the amount.
    const float wingTip = Cross(m_Gear.m_vUp, m_Gear.m_vForward).y;
    const float tilt = std::acos(std::min(m_Gear.m_vUp.y, 1.0f));
    m_Gear.m_vUp =
        Rotated(m_Gear.m_vUp, m_Gear.m_vForward, wingTip > 0.0f ? -tilt * elapsed : tilt * elapsed);
    const float after = Cross(m_Gear.m_vUp, m_Gear.m_vForward).y;
    // A changed sign means the roll went past level, so the up vector is set straight up instead
    // of swinging back next frame.
    if ((wingTip > 0.0f && after < 0.0f) || (wingTip < 0.0f && after > 0.0f))
        m_Gear.m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    if (levelPitch) m_fYawInput = Approach(m_fYawInput, 0.0f, 3.0f * elapsed);
}

// The bank goes into the matrix only. The stored up vector stays without it, so leaning into a
// turn does not alter the axes that steering uses in the next frame.
void CMyGearFlight::UpdateBankAndMatrix(float elapsed)
{
    m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
    float bank;
    if (!m_Gear.Roll().m_bRollLeft && !m_Gear.Roll().m_bRollRight)
    {
        const float slideLean = m_fSlide * 0.5f;
        // The stronger of slide and turn sets the lean when both go the same way: a full slide
        // counts as 0.5 and beats a yaw input of 0.3, but not one of 0.7.
        const bool slideLeans = (m_fSlide > 0.0f && slideLean > m_fYawInput) || (m_fSlide < 0.0f && slideLean < m_fYawInput);
        const float source = slideLeans ? slideLean : m_fYawInput;
        // The lean works against the sign of its source and closes the elapsed share of the gap. A
        // yaw input of 0.7 with factor 2 aims at -2.8, but the clamp holds the result at -72
        // degrees.
        bank = std::clamp(m_fBankAngle + (source * m_fBankFactor * -2.0f - m_fBankAngle) * elapsed, -kMaxBank, kMaxBank);
        if (m_Gear.m_nUnitState == UNIT_STATE_LANDED) bank = 0.0f;
    }
    else
    {
        // UpdateRoll must run even for a craft whose attribute keeps it flat, since it carries the
        // roll onward; only its bank is discarded.
        bank = m_Gear.Roll().UpdateRoll(elapsed);
        if (m_Gear.HasPos5ItemAttribute()) bank = 0.0f;
    }
    m_fBankAngle = bank;
    const D3DXVECTOR3 bankedUp = Rotated(m_Gear.m_vUp, m_Gear.m_vForward, bank);
    m_Gear.m_matWorld = WorldFromLookAt(m_Gear.m_vPos, m_Gear.m_vPos + m_Gear.m_vForward, bankedUp);

    // The matrix's third row points backward, so its negative is the direction the craft aims.
    m_Gear.Targeting().m_vAimDir =
        Normalized(D3DXVECTOR3(-m_Gear.m_matWorld._31, -m_Gear.m_matWorld._32, -m_Gear.m_matWorld._33));
    PlaceWeaponMounts();
}

// Needs the new matrix and aim direction, which is why it comes last. Points 0 and 2 belong to the
// two primary mounts, 3 and 4 to the secondary ones.
void CMyGearFlight::PlaceWeaponMounts()
{
    const D3DXVECTOR3& primary = m_Gear.m_PrimaryFire.vWeaponOffset;
    const D3DXVECTOR3& secondary = m_Gear.m_SecondaryFire.vWeaponOffset;
    if (m_Gear.IsAGear())
    {
        // The primary weapons sit on a turret that turns with the aim.
        const D3DXVECTOR3 pivot(m_Gear.m_PrimaryFire.vMuzzleOffset.x, primary.y,
                                m_Gear.m_PrimaryFire.vMuzzleOffset.z);
        m_vTurretPoint = m_Gear.ModelPointToWorld(pivot);
        // The pivot has the weapon's own height, so this length is purely horizontal and stays the
        // same however the turret turns.
        const float length = Length(primary - pivot);
        m_Gear.m_vWeaponPoint[0] = m_vTurretPoint + m_Gear.Targeting().m_vAimDir * length;
        m_Gear.m_vWeaponPoint[2] =
            m_Gear.ModelPointToWorld(pivot, true) + m_Gear.Targeting().m_vAimDir * length;
    }
    else
    {
        m_Gear.m_vWeaponPoint[0] = m_Gear.ModelPointToWorld(primary) + m_Gear.m_vForward * 3.0f;
        m_Gear.m_vWeaponPoint[2] = m_Gear.ModelPointToWorld(primary, true) + m_Gear.m_vForward * 3.0f;
    }
    m_Gear.m_vWeaponPoint[3] = m_Gear.ModelPointToWorld(secondary);
    m_Gear.m_vWeaponPoint[4] = m_Gear.ModelPointToWorld(secondary, true);
}
