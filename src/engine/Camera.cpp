/*
 * Works out the field view once a frame and hands it to m_D3DCamera. MoveFieldView first eases the
 * kept eye and look-at toward their desired places behind the craft, then picks this frame's eye,
 * look-at and up by view mode, rear view and skill stance. Shake comes next, followed by the
 * landed, orbit or follow rules and the cockpit override. The yaw and distances are saved at the
 * end as the base for the next mouse drag.
 */
#include "engine/Camera.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/OptionRecords.h"
#include "engine/CameraMath.h"
#include "engine/ViewRecord.h"

#include <cmath>

using camera::FrameElapsed;
using camera::kStanceView;
using camera::kThrottleBooster;
using camera::kWorldUp;

namespace
{
constexpr float kAttachAngle = 0.24153847f;
constexpr float kAttachDistance = 30.0f;
constexpr float kForwardReach = 10000.0f; // the forward point the follow view looks at
constexpr float kFollowLimit = 3.0f;
constexpr float kBoosterFollowLimit = 4.0f;
constexpr int kUnitStateOrbit = 5; // a state the camera orbits in as if the mouse held it
constexpr float kYawRest = 0.011f;
constexpr float kYawDecay = 0.8f;
constexpr float kFollowReach = 60.0f; // the follow eye stays this close to the craft

// Moves a distance toward its rest value: in steps of the gap times the frame, onto it once the
// gap is below one whole unit.
float ReturnToRest(float value, float rest, float elapsed)
{
    const float gap = rest - value;
    // A value of 20 with rest 30 and a frame of 0.1 moves to 21; a gap of 0.9 truncates to 0 and
    // lands. The exact landing lets MoveFieldView compare the distances with ==.
    return std::trunc(gap) != 0.0f ? value + gap * elapsed : rest;
}
} // namespace

float camera::FrameElapsed()
{
    return GetAppFrameElapsedTime();
}

CCamera::CCamera()
{
    ClaimGlobal(g_pCamera, this, "g_pCamera");
}

CCamera::~CCamera()
{
    ReleaseGlobal(g_pCamera, this);
}

void CCamera::SetTarget(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float angle,
                        float distance)
{
    // Current, base and rest distances are set together, so the view neither drifts afterwards nor
    // drags from old values.
    m_fBack = m_fBaseBack = m_fRestBack = distance;
    m_fYaw = m_fBaseYaw = 0.0f;
    m_bMouseLook = FALSE;
    // With the attach values this is tan(0.2415) * 30, about 7.4 units above the target.
    m_fUp = m_fRestUp = m_fBaseUp = std::tan(angle) * distance;
    m_vDesiredEye = m_vEye = position - direction * distance + D3DXVECTOR3(0.0f, m_fUp, 0.0f);
    m_vDesiredLookAt = m_vLookAt = position + direction * kForwardReach;
    m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, kWorldUp);
}

void CCamera::AttachToMyGear()
{
    const VIEW_RECORD view = GetViewRecord();
    if (!view.pOwnCraft) return;
    SetTarget(view.vPos, view.vForward, kAttachAngle, kAttachDistance);
}

void CCamera::FrameMove(const CAMERA_TARGET& target)
{
    MoveFieldView(target, false);
}

void CCamera::FrameMoveObserve(const CAMERA_TARGET& target)
{
    MoveFieldView(target, true);
}

void CCamera::MoveFieldView(const CAMERA_TARGET& gear, bool observing)
{
    const float elapsed = FrameElapsed();
    const D3DXVECTOR3 P = gear.vPos;

    if (!observing)
    {
        const float limit = gear.nThrottle == kThrottleBooster ? kBoosterFollowLimit : kFollowLimit;
        // The follow speed grows by one per second up to the limit. A speed already above the
        // limit is not lowered here.
        if (m_fFollowSpeed < limit)
        {
            m_fFollowSpeed += elapsed;
            if (m_fFollowSpeed > limit) m_fFollowSpeed = limit;
        }
    }

    D3DXVECTOR3 F = observing ? gear.vObservedForward : gear.vForward;
    D3DXVECTOR3 U = observing ? gear.vObservedUp : gear.vUp;
    // A zero up vector would leave the yaw rotation without an axis and the eye without height.
    if (U.x == 0.0f && U.y == 0.0f && U.z == 0.0f) U = kWorldUp;
    F = Normalized(F);

    const bool orbiting = m_bMouseLook || gear.nUnitState == kUnitStateOrbit;
    // Once the orbit ends, the yaw shrinks by a fifth per frame, whatever the frame's length. From
    // 0.1 it is about 0.0107 after ten frames, and the next frame sets it to 0.
    if (!orbiting) m_fYaw = (m_fYaw > kYawRest || m_fYaw < -kYawRest) ? m_fYaw * kYawDecay : 0.0f;
    F = Rotated(F, U, m_fYaw);

    m_vDesiredEye = P - F * m_fBack + U * m_fUp;
    m_vDesiredLookAt = P + F * kForwardReach;
    if (gear.bGroundSteering)
    {
        const float height = static_cast<float>(GetAppBackBufferHeight());
        // The look-at rises as the cursor goes up. Cursor 300 with a back buffer height of 1200
        // gives 300 * 1200 / 600 = 600 units along the up axis; cursor 600 gives none.
        m_vDesiredLookAt += U * ((600.0f - static_cast<float>(gear.nCursorY)) * height / 600.0f);
    }

    if (IsAppTextInputActive() || IsAppObserverStarting()) StartSmoothTurn();

    // Eye smoothing: a step that passes the desired eye lands on it.
    const D3DXVECTOR3 toDesired = m_vDesiredEye - m_vEye;
    const D3DXVECTOR3 candidate = m_vEye + toDesired * m_fFollowSpeed * elapsed;
    // The two unit vectors add up to length 2 while the eye still has way to go and to about 0
    // once it has passed the goal, so 1.5 separates the cases.
    m_vEye = Length(Normalized(toDesired) + Normalized(m_vDesiredEye - candidate)) <= 1.5f ? m_vDesiredEye
                                                                                           : candidate;

    if (m_nViewMode == 0)
    {
        if (elapsed > 0.5f) m_vEye = m_vDesiredEye;
        if (!m_bSmoothTurn)
            m_vLookAt = m_vDesiredLookAt;
        else
        {
            const float angle =
                camera::AngleOfCosine(Dot(Normalized(m_vLookAt), Normalized(m_vDesiredLookAt)));
            // The turn ends when this frame's step covers the remaining angle or its time has run
            // out. Otherwise an angle of 0.5 in a frame of 0.02 closes 0.5 * 0.02 * 4 = 4% of the
            // gap.
            if (elapsed * 4.0f >= angle || angle >= D3DX_PI || m_fSmoothTurnTime <= 0.0f)
            {
                m_bSmoothTurn = FALSE;
                m_vLookAt = m_vDesiredLookAt;
            }
            else
            {
                m_fSmoothTurnTime -= elapsed;
                const float t = std::min(angle * elapsed * 4.0f, 1.0f);
                m_vLookAt += (m_vDesiredLookAt - m_vLookAt) * t;
            }
        }
    }
    else
    {
        m_vEye = P + F + U * 5.0f;
        m_vLookAt = m_vDesiredLookAt + F + U * 5.0f;
    }

    // The eye, look-at and up of this frame's view.
    D3DXVECTOR3 E, L, V = U;
    // The most specific case has to come first, since the two rear-view branches below would also
    // accept it.
    if (gear.bRearView && m_nViewMode == 1 && gear.bySkillMode == kStanceView)
    {
        E = P;
        L = P + D3DXVECTOR3(gear.vAimDir) * 7.0f;
        V = gear.vAimUp;
    }
    else if (gear.bRearView && m_nViewMode == 1)
    {
        E = P - F * Length(P - m_vEye);
        L = P - F * 60.0f;
    }
    else if (gear.bRearView)
    {
        // Puts the eye in front of the craft, as far away as the follow eye is behind it, looking
        // back.
        E = P + F * Length(P - m_vEye);
        L = P - F * 20.0f;
    }
    else if (gear.bySkillMode == kStanceView)
    {
        const D3DXMATRIX mount = gear.mWeaponMount * gear.mWorld;
        const D3DXVECTOR3 aim = gear.vAimDir;
        // Row 4 of the combined matrix is the mount's place in the world.
        E = D3DXVECTOR3(mount._41, mount._42, mount._43) + aim * 5.0f;
        L = E + aim * 7.0f;
    }
    else
    {
        E = candidate;
        L = m_vLookAt;
    }

    // The landed and orbit branches below replace all three vectors, so a shake does not show in
    // them.
    ShakeView(gear, E, L, V, elapsed);

    if (gear.bLanded)
    {
        const D3DXVECTOR3 shown = m_D3DCamera.GetEyePt();
        // Starts from the eye last shown and closes a share of the gap equal to the frame time, 2%
        // for 0.02 seconds.
        E = shown + (P - F * m_fBack + U * m_fUp - shown) * elapsed;
        L = P;
        V = U;
        m_fLookBlend = 0.0f;
    }
    else if (orbiting)
    {
        V = U;
        L = P;
        const D3DXVECTOR3 turned = Rotated(Normalized(gear.vForward), U, m_fYaw);
        E = P - turned * m_fBack + U * m_fUp;
        m_fLookBlend = 0.0f;
        // The camera stops rather than enter the ground.
        if (CollidesWithGround(E))
        {
            // Returns before the base values and last eye are saved, so the next drag counts from
            // the last accepted view, not the one that hit the ground.
            m_D3DCamera.SetViewParams(m_vLastEye, L, V);
            return;
        }
    }
    else if (gear.bySkillMode != kStanceView)
    {
        m_fBack = ReturnToRest(m_fBack, m_fRestBack, elapsed);
        m_fUp = ReturnToRest(m_fUp, m_fRestUp, elapsed);
        if (Length(E - P) > kFollowReach) E = P + Normalized(E - P) * kFollowReach;
        // At rest the look-at moves from the craft to the forward point in five seconds. While the
        // distances still change it hardly moves, at 0.005 per second.
        if (m_fBack == m_fRestBack && m_fUp == m_fRestUp)
            m_fLookBlend += elapsed * 0.2f;
        else
        {
            m_fLookBlend += elapsed * 0.005f;
            V = U;
        }
        m_fLookBlend = std::min(m_fLookBlend, 1.0f);
        L = P + (L - P) * m_fLookBlend;
    }

    if (m_nViewMode == 1 && !gear.bGroundSteering)
    {
        // Replaces the eye and up chosen above, rear view included, with the world matrix's
        // position and up row; the look-at stays.
        E = D3DXVECTOR3(gear.mWorld._41, gear.mWorld._42, gear.mWorld._43);
        V = D3DXVECTOR3(gear.mWorld._21, gear.mWorld._22, gear.mWorld._23);
    }

    m_fBaseUp = m_fUp;
    m_fBaseBack = m_fBack;
    m_vLastEye = E;
    m_fBaseYaw = m_fYaw;
    m_D3DCamera.SetViewParams(E, L, V);
}

void CCamera::SetEyeAndLookAt(const CAMERA_VIEW_RECORD& view)
{
    m_vEye = view.vEye;
    // The kept eye and look-at change too, so the next field frame eases on from this view.
    m_vLookAt = view.vEye + view.vDirection;
    m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, view.vUp);
}

void CCamera::ToggleViewMode()
{
    if (m_nViewMode == 1)
        m_nViewMode = 0;
    else if (m_nViewMode == 0)
        m_nViewMode = 1;
    // Written even when a mode other than 0 or 1 was left as it is.
    if (g_pSystemOption) g_pSystemOption->nViewMode = m_nViewMode;
}

void CCamera::SetViewMode(uint8_t mode)
{
    const VIEW_RECORD view = GetViewRecord();
    // Without an own craft every mode is accepted. Unlike ToggleViewMode, this leaves the option
    // record alone.
    if (mode == 0 || !view.pOwnCraft || !view.bViewLock) m_nViewMode = mode;
}
