// Landing and take-off of the own craft: the landing request, the landing point, the landing
// motion in its three modes, the take-off and the steering mode of ground craft.

#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

#include "faces/EngineServices.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/ObjectModelMap.h"
#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Marks "no object hit" and lies far down, so the std::max in BeginLanding falls back to the
// terrain height. It is compared for equality, so assign it only as this constant.
constexpr float kNoObjectSurface = -10000.0f;
constexpr float kCooldownSeconds = 2.0f;
constexpr float kHighestLandingRequest = 180.0f;
constexpr float kCircleSpeed = 100.0f;
// At kCircleSpeed this gives a circle of about 64 units radius, flown in four seconds.
constexpr float kCircleTurnRate = 1.5707964f; // a quarter turn per second
constexpr float kNear = 0.5f;
constexpr float kHoverGap = 20.0f;
constexpr float kTakeoffCameraRatio = 0.24153847f;
constexpr float kTakeoffCameraDistance = 60.0f;

bool LandableUnder(const D3DXVECTOR3& position)
{
    // A position off the map has no tile and so counts as not landable.
    const TERRAIN_TILE* tile = mygear::TileAt(mygear::TileIndexOf(std::trunc(position.x)),
                                              mygear::TileIndexOf(std::trunc(position.z)));
    return tile && tile->CraftValue16 != 0;
}

// Turns v toward the unit vector t, rotating `other` with it; the rest of a tiny angle goes at once
// unless `smooth` is set.
void TurnToward(D3DXVECTOR3& v, const D3DXVECTOR3& t, D3DXVECTOR3& other, float elapsed, bool smooth)
{
    // Both vectors must have unit length for the dot product to be a cosine. The cap at 1 catches
    // rounding, which would otherwise make acos return NaN.
    const float angle = std::acos(std::min(1.0f, Dot(v, t)));
    if (angle == 0.0f) return;
    const D3DXVECTOR3 axis = Cross(v, t);
    if (Length(axis) == 0.0f) return;
    // The step is a share of the remaining angle, so the turn slows as it closes: 0.5 rad at 0.02
    // s turns 0.01 rad. Alone it would never arrive, hence the full step at 0.01 rad or less.
    const float step = smooth || angle > 0.01f ? angle * elapsed : angle;
    v = Rotated(v, axis, step);
    other = Rotated(other, axis, step);
}

// The downward ray from the point, as the map-object tests take it.
D3DXMATRIX DownRay(const D3DXVECTOR3& from, const D3DXVECTOR3& down)
{
    // Callers pass an up vector, and subtracting it puts the aim point beneath the craft. The
    // view's up is the z axis because a vertical line of sight would be parallel to y and leave
    // the matrix undefined.
    return mygear::LookAtLH(from, from - down, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
}
} // namespace

void CMyGearLanding::RequestLanding()
{
    const int lesson = mygear::TutorialLesson();
    // While a tutorial runs, only lesson 1 accepts the command; elsewhere it returns before the
    // formation is touched as well.
    if (lesson >= 0 && lesson != 1) return;
    if (m_fLandingRequestCooldown <= 0.0f &&
        (LandableUnder(m_Gear.m_vPos) || (m_Gear.IsAGear() && m_nSteeringMode == 1)))
    {
        // Only ground craft on a map with the special flag may come down on bare terrain; the
        // others need an object beneath them.
        const int requireObject = m_Gear.IsAGear() && IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex()) ? 0 : 1;
        if (BeginLanding(requireObject) == 1)
        {
            m_fLandingHeight = m_Gear.m_vPos.y - m_vLandingPoint.y;
            // The landing point is already stored when the height is judged. From y 350 over a
            // point at 200 the height is 150 and the request goes out; from 400 it is 200 and
            // nothing is sent.
            if (m_fLandingHeight < kHighestLandingRequest)
            {
                if (g_pCamera && g_pCamera->m_nViewMode == 1)
                {
                    g_pCamera->ToggleViewMode();
                    // Remembers that the view was switched here, so TakeOff switches it back only
                    // in that case.
                    m_bViewRestore = 1;
                }
                // Drops a taxi step in progress, which would otherwise compete with the landing
                // for the craft's position.
                m_fTurnKind = 0.0f;
                m_bTaxiRunning = 0;
                m_fLandingRequestCooldown = kCooldownSeconds;
                m_Gear.SendGearMessage(T_FC_MOVE_LANDING, 0, 0);
                if (m_Gear.IsAGear()) m_Gear.m_nUnitState = UNIT_STATE_LANDING;
            }
        }
    }
    // A landing command always ends formation flight; the turn rates stay.
    if (m_Gear.m_pFormation && m_Gear.m_pFormation->IsInFormation())
    {
        m_Gear.SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
        m_Gear.m_pFormation->ClearMemberLinks();
        mygear::AddSystemLine("已离开编队飞行");
    }
}

// Fixes the landing point and heading for UpdateLandingMove and returns 1, or 0 when there is
// nothing to land on. The second refusal comes after the point and heading are overwritten, so on
// 0 neither may be relied on.
int CMyGearLanding::BeginLanding(int requireObject)
{
    if (!IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex()) && !m_bObjectBelow) return 0;
    m_vLandingPoint = m_Gear.m_vPos;
    m_vLandingHeading = Normalized(D3DXVECTOR3(m_Gear.m_vForward.x, 0.0f, m_Gear.m_vForward.z));
    float objectSurface = kNoObjectSurface;
    // Water objects (kind 9) are no surface to land on.
    if (CObjectModelMap* models = mygear::ObjectModels())
    {
        const float distance =
            models->IntersectRayNonGround(DownRay(m_Gear.m_vPos, m_Gear.Flight().m_vGroundUp), m_Gear.m_vPos)
                .fDistance;
        if (distance != mygear::kNoHit) objectSurface = m_Gear.m_vPos.y - distance;
    }
    if (objectSurface == kNoObjectSurface && requireObject == 1) return 0;
    const float ground = m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z);
    // The higher surface wins, so a craft over a platform does not aim at the ground below it:
    // ground 100, platform 130 and offset 5 give 135.
    m_vLandingPoint.y = std::max(ground, objectSurface) + m_Gear.Flight().m_fHeightOffset;
    // The sink rate of mode 1 builds up from this time, so each landing starts its fall gently.
    m_fFallTime = 0.0f;
    return 1;
}

// Ends a landing in mode 1; the caller must have put the craft at its resting height first.
void CMyGearLanding::SitDown()
{
    m_Gear.SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
    m_Gear.m_nUnitState = UNIT_STATE_LANDED;
    if (m_Gear.IsAGear()) m_Gear.Input().LeaveFreeCursorMode();
}

void CMyGearLanding::LevelWings(float elapsed)
{
    const D3DXVECTOR3 side = Normalized(Cross(m_Gear.Flight().m_vGroundUp, m_Gear.m_vForward));
    // The up vector at right angles to the nose that is nearest to the ground's up. Turning toward
    // it is a pure roll about the nose, so the heading is kept.
    const D3DXVECTOR3 levelUp = Normalized(Cross(m_Gear.m_vForward, side));
    TurnToward(m_Gear.m_vUp, levelUp, m_Gear.m_vForward, elapsed, false);
}

// Advances the landing by one frame and returns 0 while it goes on, 1 once it has ended, be it by
// sitting down, by taking off again or by reaching the point. Mode 2 circles down and then glides
// in, mode 1 sinks while flying ahead, and any other mode hovers over to the stored point.
int CMyGearLanding::UpdateLandingMove(BYTE mode)
{
    const float dt = mygear::FrameTime();
    m_Gear.Flight().LevelAttitude(dt, 1);
    if (mode == 2)
    {
        if (m_fLandingTimer > 0.0f) m_fLandingTimer -= dt;
        // Tested again after the countdown, so the frame in which the timer runs out already
        // glides.
        if (m_fLandingTimer > 0.0f)
        {
            // Circle down toward the landing point's height.
            D3DXVECTOR3 heading = Normalized(D3DXVECTOR3(m_Gear.m_vForward.x, 0.0f, m_Gear.m_vForward.z));
            const float turn = dt * kCircleTurnRate;
            heading = Rotated(heading, m_Gear.Flight().m_vGroundUp, turn);
            m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.Flight().m_vGroundUp, turn);
            m_Gear.m_vUp = Rotated(m_Gear.m_vUp, m_Gear.Flight().m_vGroundUp, turn);
            m_Gear.m_vPos += heading * (kCircleSpeed * dt);
            if (m_Gear.m_vPos.y > m_vLandingPoint.y)
            {
                // A quarter of the starting height per second brings the craft down in four
                // seconds, the time of one full circle.
                m_Gear.m_vPos.y -= m_fLandingHeight * 0.25f * dt;
                if (m_Gear.m_vPos.y < m_vLandingPoint.y)
                {
                    m_Gear.m_vPos.y = m_vLandingPoint.y;
                    // Reaching the height early ends the circling; the next frame then finds the
                    // craft within 5 units and sits it down.
                    m_fLandingTimer = 0.0f;
                }
            }
            TurnToward(m_Gear.m_vForward, heading, m_Gear.m_vUp, dt, true);
            return 0;
        }
        if (m_Gear.m_vPos.y - m_vLandingPoint.y <= 5.0f)
        {
            m_Gear.m_vPos.y = m_vLandingPoint.y;
            m_Gear.SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
            m_Gear.m_nUnitState = UNIT_STATE_LANDED;
            m_Gear.Flight().m_fSpeed = 100.0f;
            if (m_Gear.IsAGear()) m_Gear.Input().LeaveFreeCursorMode();
            return 1;
        }
        // Moves by a share of the remaining way, 0.4 units for 40 at 0.02 s. The approach keeps
        // slowing, so the 5-unit test above is what ends it.
        m_Gear.m_vPos += (m_vLandingPoint - m_Gear.m_vPos) * (0.5f * dt);
        TurnToward(m_Gear.m_vForward, m_vLandingHeading, m_Gear.m_vUp, dt, false);
        LevelWings(dt);
        return 0;
    }
    if (mode == 1)
    {
        if (m_Gear.Flight().m_fBankFactor > 0.0f) m_Gear.Flight().m_fBankFactor -= 0.5f * dt;
        m_Gear.Flight().m_fBankFactor = std::max(m_Gear.Flight().m_fBankFactor, 0.0f);
        m_Gear.Flight().m_fSpeed = std::max(m_Gear.Flight().m_fSpeed, 0.0f);
        m_Gear.Flight().UpdateSpeed(dt, 0);
        m_Gear.m_vPos += m_Gear.m_vForward * (m_Gear.Flight().m_fSpeed * dt);
        if (m_fFallTime < 1.0f) m_fFallTime += dt;
        // The sink rate grows over the first second to about 50 units per second; after half a
        // second it is 25.
        m_Gear.m_vPos.y -= dt * m_fFallTime * 50.0f;
        CObjectModelMap* models = m_bObjectBelow ? mygear::ObjectModels() : nullptr;
        const PICK_RESULT hit =
            models ? models->IntersectRayWithMargin(DownRay(m_Gear.m_vPos, m_Gear.Flight().m_vGroundUp),
                                                    m_Gear.m_vPos, 0.0f)
                   : PICK_RESULT{};
        if (hit.fDistance != mygear::kNoHit)
        {
            const float surface = m_Gear.m_vPos.y - hit.fDistance;
            if (surface + m_Gear.Flight().m_fHeightOffset < m_Gear.m_vPos.y) return 0;
            m_Gear.m_vPos.y = surface + m_Gear.Flight().m_fHeightOffset;
            // Too steep a surface sends the craft up again. During the tutorial TakeOff refuses,
            // and the craft sits down even on a slope.
            if (!IsFlatSurface(hit.vNormal) && TakeOff()) return 1;
            SitDown();
            return 1;
        }
        const float ground = m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z);
        if (ground + m_Gear.Flight().m_fHeightOffset < m_Gear.m_vPos.y) return 0;
        // Only ground craft settle on open terrain.
        if (!mygear::IsTutorialRunning() && !m_Gear.IsAGear() && TakeOff()) return 1;
        m_Gear.m_vPos.y = ground + m_Gear.Flight().m_fHeightOffset;
        SitDown();
        return 1;
    }

    if (Length(m_vLandingPoint - m_Gear.m_vPos) <= kNear &&
        AngleBetweenVectors(m_vLandingHeading, m_Gear.m_vForward) < 0.01f &&
        Cross(m_Gear.m_vUp, m_Gear.m_vForward).y < 0.01f)
    {
        // Arrived over a landable tile with an object below: a fresh landing is announced from
        // here. The move is over whether or not that succeeds.
        if (LandableUnder(m_Gear.m_vPos) && BeginLanding(1) == 1)
        {
            m_fLandingRequestCooldown = kCooldownSeconds;
            m_Gear.SendGearMessage(T_FC_MOVE_LANDING, 0, 0);
        }
        return 1;
    }
    const D3DXVECTOR3 across(m_vLandingPoint.x - m_Gear.m_vPos.x, 0.0f, m_vLandingPoint.z - m_Gear.m_vPos.z);
    const float horizontal = Length(across);
    if (horizontal > kNear)
    {
        const D3DXVECTOR3 d = Normalized(across);
        // The approach aims 20 units above the landing point and sinks onto it only once x and z
        // are reached.
        const float gap = m_vLandingPoint.y + kHoverGap - m_Gear.m_vPos.y;
        if (gap < 10.0f)
        {
            m_Gear.m_vPos.x += d.x * m_Gear.Equipment().m_fCruiseSpeed * dt;
            m_Gear.m_vPos.z += d.z * m_Gear.Equipment().m_fCruiseSpeed * dt;
        }
        m_Gear.m_vPos.y += gap * dt;
        // Stops the craft from swinging across the point. With steps of 5 units, one that starts 3
        // away ends 2 beyond, which still counts as nearer; the next ends 3 beyond, so x and z are
        // set to the point.
        if (!(Length(D3DXVECTOR3(m_vLandingPoint.x - m_Gear.m_vPos.x, 0.0f,
                                 m_vLandingPoint.z - m_Gear.m_vPos.z)) < horizontal))
        {
            m_Gear.m_vPos.x = m_vLandingPoint.x;
            m_Gear.m_vPos.z = m_vLandingPoint.z;
        }
        TurnToward(m_Gear.m_vForward, Normalized(D3DXVECTOR3(d.x, m_Gear.m_vForward.y, d.z)), m_Gear.m_vUp,
                   dt, false);
        LevelWings(dt);
        return 0;
    }
    m_Gear.m_vPos.y += (m_vLandingPoint.y - m_Gear.m_vPos.y) * dt * 0.5f;
    // Over the point the nose leaves the direction of travel and returns to the heading stored by
    // BeginLanding, which the arrival test above waits for.
    TurnToward(m_Gear.m_vForward, m_vLandingHeading, m_Gear.m_vUp, dt, false);
    LevelWings(dt);
    return 0;
}

void CMyGearLanding::UpdateObjectBelow()
{
    CObjectModelMap* models = mygear::ObjectModels();
    // Without a scene the last answer stays in place.
    if (!models) return;
    // The ray follows the craft's own up vector, so a banked craft looks beneath its belly and not
    // straight down. BeginLanding and mode 1 rely on this flag being current.
    m_bObjectBelow =
        models->IntersectRayWithMargin(DownRay(m_Gear.m_vPos, m_Gear.m_vUp), m_Gear.m_vPos, 0.0f).fDistance !=
                mygear::kNoHit
            ? 1
            : 0;
}

int CMyGearLanding::IsFlatSurface(const D3DXVECTOR3& normal)
{
    const D3DXVECTOR3 v = Normalized(normal);
    const D3DXVECTOR3 h = Normalized(D3DXVECTOR3(normal.x, 0.0f, normal.z));
    // The normal's angle to its own horizontal projection, taken from 90, is the slope: 85 degrees
    // gives a tilt of 5 and passes, 60 gives 30 and fails. The sign of the normal's y makes no
    // difference.
    const float tilt = 90.0f - std::acos(std::min(Dot(v, h), 1.0f)) * 57.29578f;
    return tilt <= 10.0f ? 1 : 0;
}

// Returns 0 only while the tutorial runs, with nothing changed; UpdateLandingMove then seats the
// craft instead.
int CMyGearLanding::TakeOff()
{
    if (mygear::IsTutorialRunning()) return 0;
    if (m_bViewRestore)
    {
        if (g_pCamera) g_pCamera->ToggleViewMode();
        m_bViewRestore = 0;
    }
    m_Gear.SendGearMessage(T_FC_MOVE_TAKEOFF, 0, 0);
    if (g_pCamera)
        g_pCamera->SetTarget(m_Gear.m_vPos - m_Gear.m_vForward * 10.0f, m_Gear.m_vForward,
                             kTakeoffCameraRatio, kTakeoffCameraDistance);
    // Keeps a landing request from being accepted right after the start.
    m_fLandingRequestCooldown = kCooldownSeconds;
    m_Gear.m_nUnitState = UNIT_STATE_TAKING_OFF;
    m_fTakeoffSpeedFactor = GetTakeoffSpeedFactor();
    return 1;
}

float CMyGearLanding::GetTakeoffSpeedFactor() const
{
    return m_Gear.IsAGear() ? 0.4f : 1.0f;
}

void CMyGearLanding::SetSteeringMode(int mode)
{
    m_nSteeringMode = mode;
    // For ground craft, any mode but 0 ends the take-off skills. Mode 1 also lets RequestLanding
    // pass over tiles not marked landable.
    if (mode != 0 && m_Gear.IsAGear() && m_Gear.m_pSkillManager)
        m_Gear.m_pSkillManager->CancelTakeoffSkills();
}
