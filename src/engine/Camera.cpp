#include "engine/Camera.h"

#include "app/ClientApplication.h"
#include "app/MapInfoHelpers.h"
#include "app/OptionRecords.h"
#include "engine/CameraMath.h"
#include "engine/TerrainMap.h"
#include "windows/war/Tutorial.h"
#include "world/MyGear.h"

#include <cmath>
#include <cstdlib>

using camera::Cross;
using camera::Length;
using camera::Normalized;
using camera::RotatedAbout;

namespace
{
constexpr float kAttachAngle = 0.24153847f;
constexpr float kAttachDistance = 30.0f;
constexpr float kForwardReach = 10000.0f; // the forward point the follow view looks at
constexpr float kFollowLimit = 3.0f;
constexpr float kBoosterFollowLimit = 4.0f;
constexpr int kThrottleBooster = 2;
constexpr int kUnitStateOrbit = 5; // a state the camera orbits in as if the mouse held it
constexpr uint8_t kStanceView = 2;
constexpr float kYawRest = 0.011f;
constexpr float kYawDecay = 0.8f;
constexpr float kSmoothTurnSeconds = 3.0f;
constexpr float kShakeStart = 7.0f;
constexpr float kShakeEnd = 0.25f;
constexpr float kSwayRestart = 10.75f;
constexpr float kFollowReach = 60.0f; // the follow eye stays this close to the craft
constexpr float kPi = 3.1415927f;
constexpr float kPitchLimit = 1.5707964f;
constexpr float kZoomNear = 10.0f;
constexpr float kZoomFar = 1000.0f;
constexpr float kGroundClearance = 10.0f;
constexpr float kProbeStart = 100.0f; // the terrain query casts down from this height
constexpr float kTileScale = 0.025f;  // 1 / 40, tiles of 40 units

const D3DXVECTOR3 kWorldUp(0.0f, 1.0f, 0.0f);

float FrameElapsed()
{
    return g_pApp ? g_pApp->GetFrameElapsedTime() : 0.0f;
}

bool HasAGearGroundSteering(const CMyGear& gear)
{
    return (gear.m_Character.UnitKind & UNITKIND_AGEAR_MASK) != 0 && gear.m_nSteeringMode == 0;
}

// A lesson whose step state is not 1 holds the shakes still.
bool ShakesAdvance()
{
    return !g_pTutorial || !g_pTutorial->IsLessonRunning() || g_pTutorial->m_nLessonStepState == 1;
}

// Triangle wave between -0.25 and 0.25 over each whole unit of the phase.
float Wave(float phase, float shift)
{
    const float k = std::trunc(phase);
    return std::fabs(phase - shift - k - 0.5f) - 0.25f;
}

// Moves a distance toward its rest value: in steps of the gap times the frame, onto it once the
// gap is below one whole unit.
float ReturnToRest(float value, float rest, float elapsed)
{
    const float gap = rest - value;
    return std::trunc(gap) != 0.0f ? value + gap * elapsed : rest;
}
} // namespace

CCamera::CCamera()
{
    g_pCamera = this;
}

CCamera::~CCamera()
{
    if (g_pCamera == this) g_pCamera = nullptr;
}

void CCamera::SetTarget(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float angle,
                        float distance)
{
    m_fBack = m_fBaseBack = m_fRestBack = distance;
    m_fYaw = m_fBaseYaw = 0.0f;
    m_bMouseLook = FALSE;
    m_fUp = m_fRestUp = m_fBaseUp = std::tan(angle) * distance;
    m_vDesiredEye = m_vEye = position - direction * distance + D3DXVECTOR3(0.0f, m_fUp, 0.0f);
    m_vDesiredLookAt = m_vLookAt = position + direction * kForwardReach;
    m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, kWorldUp);
}

void CCamera::AttachToMyGear()
{
    if (!g_pMyGear) return;
    SetTarget(g_pMyGear->m_vPos, g_pMyGear->m_vForward, kAttachAngle, kAttachDistance);
}

void CCamera::FrameMove()
{
    MoveFieldView(false);
}

void CCamera::FrameMoveObserve()
{
    MoveFieldView(true);
}

void CCamera::MoveFieldView(bool observing)
{
    if (!g_pMyGear) return;
    const CMyGear& gear = *g_pMyGear;
    const float elapsed = FrameElapsed();
    const D3DXVECTOR3 P = gear.m_vPos;

    if (!observing)
    {
        const float limit = gear.m_nThrottleMode == kThrottleBooster ? kBoosterFollowLimit : kFollowLimit;
        if (m_fFollowSpeed < limit)
        {
            m_fFollowSpeed += elapsed;
            if (m_fFollowSpeed > limit) m_fFollowSpeed = limit;
        }
    }

    D3DXVECTOR3 F = observing ? gear.m_vObservedForward : gear.m_vForward;
    D3DXVECTOR3 U = observing ? gear.m_vObservedUp : gear.m_vUp;
    if (U.x == 0.0f && U.y == 0.0f && U.z == 0.0f) U = kWorldUp;
    F = Normalized(F);

    const bool orbiting = m_bMouseLook || gear.m_nUnitState == kUnitStateOrbit;
    if (!orbiting) m_fYaw = (m_fYaw > kYawRest || m_fYaw < -kYawRest) ? m_fYaw * kYawDecay : 0.0f;
    F = RotatedAbout(F, U, m_fYaw);

    m_vDesiredEye = P - F * m_fBack + U * m_fUp;
    m_vDesiredLookAt = P + F * kForwardReach;
    if (HasAGearGroundSteering(gear))
    {
        const float height = g_pApp ? static_cast<float>(g_pApp->GetBackBufferDesc().Height) : 0.0f;
        m_vDesiredLookAt += U * ((600.0f - static_cast<float>(gear.m_nCursorY)) * height / 600.0f);
    }

    if (g_pApp && (g_pApp->IsTextInputActive() || g_pApp->IsObserverStarting())) StartSmoothTurn();

    // Eye smoothing: a step that passes the desired eye lands on it.
    const D3DXVECTOR3 toDesired = m_vDesiredEye - m_vEye;
    const D3DXVECTOR3 candidate = m_vEye + toDesired * m_fFollowSpeed * elapsed;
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
                camera::AngleOfCosine(camera::Dot(Normalized(m_vLookAt), Normalized(m_vDesiredLookAt)));
            if (elapsed * 4.0f >= angle || angle >= kPi || m_fSmoothTurnTime <= 0.0f)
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
    if (gear.m_bRearView && m_nViewMode == 1 && gear.m_bySkillStance == kStanceView)
    {
        E = P;
        L = P + D3DXVECTOR3(gear.m_vAimDir) * 7.0f;
        V = gear.m_vAimUp;
    }
    else if (gear.m_bRearView && m_nViewMode == 1)
    {
        E = P - F * Length(P - m_vEye);
        L = P - F * 60.0f;
    }
    else if (gear.m_bRearView)
    {
        E = P + F * Length(P - m_vEye);
        L = P - F * 20.0f;
    }
    else if (gear.m_bySkillStance == kStanceView)
    {
        const D3DXMATRIX mount = gear.m_mWeaponMount * gear.m_mMatrix;
        const D3DXVECTOR3 aim = gear.m_vAimDir;
        E = D3DXVECTOR3(mount._41, mount._42, mount._43) + aim * 5.0f;
        L = E + aim * 7.0f;
    }
    else
    {
        E = candidate;
        L = m_vLookAt;
    }

    if (ShakesAdvance())
    {
        // Once the phase is down, a shake ends; without one the phase starts its next sway cycle.
        if (m_fShakePhase > kShakeEnd) m_fShakePhase -= elapsed * 10.0f;
        if (m_fShakePhase <= kShakeEnd)
        {
            m_fShakePhase = kShakeEnd;
            if (m_nShakeKind != 0)
            {
                m_nShakeKind = 0;
                m_bSmoothTurn = FALSE;
            }
            else
                m_fShakePhase = kSwayRestart;
        }
        const float w1 = Wave(m_fShakePhase, 0.0f);
        const float w2 = Wave(m_fShakePhase, 0.16f);
        const float w3 = Wave(m_fShakePhase, 0.8f);
        const float A = gear.m_bySkillStance == kStanceView ? 0.1f : 1.0f;
        const D3DXVECTOR3 view = Normalized(L - E);
        const D3DXVECTOR3 R = Normalized(Cross(V, view));
        const D3DXVECTOR3 W = Cross(view, R);
        switch (m_nShakeKind)
        {
        case 1:
            V = RotatedAbout(V, view, A * w1 * 0.1f);
            break;
        case 2:
            E += R * (5.0f * A * w1);
            break;
        case 3:
            E += W * (5.0f * A * w1);
            break;
        case 4:
            E += R * (5.0f * A * w1);
            L += R * (2.0f * A * w1);
            break;
        case 5:
            E += W * (5.0f * A * w1);
            L += V * (2.0f * A * w1);
            break;
        case 6:
        case 7:
            E += R * (5.0f * A * w1);
            E += V * (5.0f * A * w2);
            if (m_nShakeKind == 7) V = RotatedAbout(V, view, A * w3 * 0.1f);
            break;
        default:
            // The booster sways the view while it burns.
            if (gear.m_nThrottleMode == kThrottleBooster)
            {
                const float b = gear.m_fSpeed * 0.02f;
                E += R * (0.5f * b * w1);
                L += R * (0.5f * b * w1);
                E += V * (0.2f * b * w2);
                L += V * (0.2f * b * w3);
            }
            break;
        }
    }

    if (gear.m_bLanded)
    {
        const D3DXVECTOR3 shown = m_D3DCamera.GetEyePt();
        E = shown + (P - F * m_fBack + U * m_fUp - shown) * elapsed;
        L = P;
        V = U;
        m_fLookBlend = 0.0f;
    }
    else if (orbiting)
    {
        V = U;
        L = P;
        const D3DXVECTOR3 turned = RotatedAbout(Normalized(gear.m_vForward), U, m_fYaw);
        E = P - turned * m_fBack + U * m_fUp;
        m_fLookBlend = 0.0f;
        // The camera stops rather than enter the ground.
        if (CollidesWithGround(E))
        {
            m_D3DCamera.SetViewParams(m_vLastEye, L, V);
            return;
        }
    }
    else if (gear.m_bySkillStance != kStanceView)
    {
        m_fBack = ReturnToRest(m_fBack, m_fRestBack, elapsed);
        m_fUp = ReturnToRest(m_fUp, m_fRestUp, elapsed);
        if (Length(E - P) > kFollowReach) E = P + Normalized(E - P) * kFollowReach;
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

    if (m_nViewMode == 1 && !HasAGearGroundSteering(gear))
    {
        E = D3DXVECTOR3(gear.m_mMatrix._41, gear.m_mMatrix._42, gear.m_mMatrix._43);
        V = D3DXVECTOR3(gear.m_mMatrix._21, gear.m_mMatrix._22, gear.m_mMatrix._23);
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
    m_vLookAt = view.vEye + view.vDirection;
    m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, view.vUp);
}

void CCamera::DragYaw(int16_t step)
{
    m_fYaw = m_fBaseYaw + step * 0.01f;
}

void CCamera::DragPitch(int16_t step)
{
    const float r = std::sqrt(m_fBaseUp * m_fBaseUp + m_fBaseBack * m_fBaseBack);
    const float a = std::atan(m_fBaseUp / m_fBaseBack);
    float b = a + step * 0.01f;
    if (b >= kPitchLimit || b <= -kPitchLimit) b = a;
    m_fUp = std::sin(b) * r;
    m_fBack = std::cos(b) * r;
}

void CCamera::Zoom(int32_t wheel)
{
    const float sign = wheel > 0 ? 1.0f : -1.0f;
    const float step = sign * FrameElapsed() * 300.0f;
    // The larger of the two distances moves and the other keeps their ratio.
    float& larger = m_fBack >= m_fUp ? m_fBack : m_fUp;
    float& other = &larger == &m_fBack ? m_fUp : m_fBack;
    const float old = larger;
    const float changed = old + step;
    if ((sign < 0.0f && changed >= kZoomNear) || (sign > 0.0f && changed <= kZoomFar)) larger = changed;
    other *= larger / old;
}

void CCamera::StartShake()
{
    m_nShakeKind = static_cast<uint8_t>(rand() % 7 + 1);
    m_fShakePhase = kShakeStart;
}

void CCamera::StartSmoothTurn()
{
    m_bSmoothTurn = TRUE;
    m_fSmoothTurnTime = kSmoothTurnSeconds;
}

float CCamera::GetTerrainHeight(const D3DXVECTOR3& point) const
{
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!terrain || !terrain->m_pVertices) return 0.0f;
    // Compared as floats first: a point far off the map must not overflow the tile number.
    const float column = std::trunc(point.x * kTileScale);
    const float row = std::trunc(point.z * kTileScale);
    if (!(column >= 0.0f && column < static_cast<float>(terrain->GetWidth()) && row >= 0.0f &&
          row < static_cast<float>(terrain->GetDepth())))
        return 0.0f;
    const int i = static_cast<int>(column);
    const int j = static_cast<int>(row);
    const int stride = terrain->GetDepth() + 1;
    const auto corner = [&](int x, int z) -> const D3DVECTOR&
    { return terrain->m_pVertices[x * stride + z].Position; };
    const D3DVECTOR origin{point.x, kProbeStart, point.z};
    const D3DVECTOR down{0.0f, -1.0f, 0.0f};
    float distance = 0.0f;
    if (CTerrainMap::IntersectTriangle(origin, down, corner(i, j), corner(i, j + 1), corner(i + 1, j),
                                       &distance) ||
        CTerrainMap::IntersectTriangle(origin, down, corner(i, j + 1), corner(i + 1, j), corner(i + 1, j + 1),
                                       &distance))
        return kProbeStart - distance;
    return 0.0f;
}

bool CCamera::CollidesWithGround(const D3DXVECTOR3& eye) const
{
    if (!g_pMyGear || !IsMapSpecialFlagSet(g_pMyGear->m_Character.MapIndex)) return false;
    const D3DXVECTOR3 d = Normalized(eye - D3DXVECTOR3(g_pMyGear->m_vPos));
    const D3DXVECTOR3 side(d.z, 0.0f, -d.x);
    const D3DXVECTOR3 probes[] = {eye + d * 10.0f, eye - d * 10.0f, eye + side * 10.0f, eye - side * 10.0f};
    for (const D3DXVECTOR3& probe : probes)
    {
        const float ground = g_pMyGear->TestGroundAt(probe.x, probe.y, probe.z)
                                 ? (g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f)
                                 : GetTerrainHeight(probe);
        if (ground + kGroundClearance > probe.y) return true;
    }
    return false;
}

void CCamera::ToggleViewMode()
{
    if (m_nViewMode == 1)
        m_nViewMode = 0;
    else if (m_nViewMode == 0)
        m_nViewMode = 1;
    if (g_pSystemOption) g_pSystemOption->nViewMode = m_nViewMode;
}

void CCamera::SetViewMode(uint8_t mode)
{
    if (mode == 0 || !g_pMyGear || !g_pMyGear->m_bViewLock) m_nViewMode = mode;
}
