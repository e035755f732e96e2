// The camera's views of the walking pilot in a city and of the character-select scene.
#include "engine/Camera.h"

#include "faces/UiServices.h"
#include "data/RuleHelpers.h"
#include "engine/CameraMath.h"
#include "engine/MapScene.h"
#include "engine/ObjectModelMap.h"
#include "engine/ViewRecord.h"

#include <algorithm>
#include <cmath>

using camera::kWorldUp;

namespace
{
constexpr float kPilotEyeDrop = 3.0f; // the eye hangs this far below the top of the pilot's head
// Pitch limits in radians, measured from m_fCityPitchBase. The narrower near limit applies while
// m_fBack is at most kNearBack.
constexpr float kPitchBelow = 1.5f;
constexpr float kPitchAboveFar = 0.9f;
constexpr float kPitchAboveNear = 0.6f;
constexpr float kNearBack = 10.0f;
constexpr float kBehindPilot = 0.999f; // cosine within which the view counts as behind the pilot

const D3DXVECTOR3 kSelectEye(2475.0f, 42.0f, 2400.0f);
const D3DXVECTOR3 kSelectCentre(2400.0f, 19.0f, 2400.0f);
constexpr float kSelectFov = 1.0471976f;
constexpr float kSelectNear = 1.0f;
constexpr float kSelectFar = 100000.0f;
constexpr float kSelectStep = 10.0f;
constexpr float kSelectMinRadius = 20.0f;
constexpr float kSelectMaxRadius = 111.57957f; // the length of (-55, -55, -80)

float PilotHeight()
{
    const VIEW_RECORD view = GetViewRecord();
    return view.bPilot ? GetPilotModelHeight(view.nPilotModel) : 0.0f;
}

// The own craft follows the walking pilot in the city; the head is its position raised by the
// pilot's height.
D3DXVECTOR3 PilotHead()
{
    D3DXVECTOR3 head = GetViewRecord().vPos;
    head.y += PilotHeight();
    return head;
}

void ClampToBox(D3DXVECTOR3& v, const D3DXVECTOR3& low, const D3DXVECTOR3& high)
{
    v.x = std::clamp(v.x, low.x, high.x);
    v.y = std::clamp(v.y, low.y, high.y);
    v.z = std::clamp(v.z, low.z, high.z);
}
} // namespace

// Restarts the city view and its pitch count. For a level unit facing, the 0.1 rise makes the base
// pitch about 0.1 radians, so the pitch, counted from 0, may later run from about -1.4 to 1.0, or
// to 0.7 when near.
void CCamera::PlaceBehindTarget(const D3DXVECTOR3& head, const D3DXVECTOR3& facing)
{
    m_fRestBack = m_fBaseBack = m_fBack;
    m_fRestUp = m_fBaseUp = m_fUp;
    m_fYaw = m_fBaseYaw = 0.0f;
    m_fCityPitch = 0.0f;
    m_bMouseLook = FALSE;

    // Behind the pilot, tilted slightly up.
    const D3DXVECTOR3 behind = Normalized(D3DXVECTOR3(-facing.x, 0.1f, -facing.z));
    m_vDesiredEye = head + behind * m_fBack;
    m_vDesiredLookAt = head;
    m_vOffsetDir = Normalized(m_vDesiredEye - head);
    m_vDesiredEye = m_vEye = head + m_vOffsetDir * m_fBack;
    m_vLookAt = head;

    const D3DXVECTOR3 level = Normalized(D3DXVECTOR3(m_vOffsetDir.x, 0.0f, m_vOffsetDir.z));
    m_fCityPitchBase = std::acos(std::min(Dot(level, m_vOffsetDir), 1.0f));

    // Zero means a free view. Only m_vEye is pulled in; m_vDesiredEye keeps the full distance.
    const float obstacle = GetObstacleDistance(head, m_vEye);
    if (obstacle != 0.0f) m_vEye = head + m_vOffsetDir * obstacle;
    m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, kWorldUp);
}

// Only the direction of to counts; the length comes from m_fBack. With a pilot height of 18 and
// m_fBack 50 the ray reaches 50 * 18 / 15 = 60, and a hit at 30 is scaled back by the same share
// to an eye distance of 25.
float CCamera::GetObstacleDistance(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const
{
    const D3DXVECTOR3 direction = Normalized(to - from);
    const float h = PilotHeight();
    // The ray reaches past the eye by the share of the eye's drop below the head.
    const float reach = m_fBack * h / (h - kPilotEyeDrop);
    D3DXMATRIX ray;
    const D3DXVECTOR3 target = from + direction * reach;
    D3DXMatrixLookAtLH(&ray, &from, &target, &kWorldUp);
    PICK_RESULT hit;
    if (g_pMapScene && g_pMapScene->m_pObjectModelMap)
        hit = g_pMapScene->m_pObjectModelMap->IntersectRayWithMargin(ray, from, reach);
    if (hit.fDistance == 0.0f || hit.fDistance > reach) return 0.0f;
    return (h - kPilotEyeDrop) * hit.fDistance / PilotHeight();
}

// Expects m_vOffsetDir to match m_vDesiredEye already, since a blocked eye is placed along it.
// m_fObstacleDistance is written only on a hit, so callers clear it first.
void CCamera::ShowFromHead(const D3DXVECTOR3& head)
{
    const float obstacle = GetObstacleDistance(head, m_vDesiredEye);
    D3DXVECTOR3 eye = m_vDesiredEye;
    if (obstacle != 0.0f)
    {
        m_fObstacleDistance = obstacle;
        eye = head + m_vOffsetDir * obstacle;
    }
    m_vEye = eye;
    m_D3DCamera.SetViewParams(eye, head, kWorldUp);
}

int CCamera::PitchAroundPilot(float amount)
{
    m_fObstacleDistance = 0.0f;
    float delta = amount * 0.01f;
    const float pitch = m_fCityPitch + delta;
    // The limits cut the step, not just the stored pitch, so the eye turns by exactly what
    // m_fCityPitch records. With base 0.1, pitch 0.9 and amount 20 in the far view, 1.1 passes the
    // limit 1.0 and the step becomes 0.1.
    if (pitch < m_fCityPitchBase - kPitchBelow) delta = m_fCityPitchBase - kPitchBelow - m_fCityPitch;
    const float above = m_fCityPitchBase + (m_fBack > kNearBack ? kPitchAboveFar : kPitchAboveNear);
    if (pitch > above) delta = above - m_fCityPitch;
    m_fCityPitch += delta;

    const D3DXVECTOR3 head = PilotHead();
    m_vDesiredEye = head + Rotated(m_vDesiredEye - head, m_D3DCamera.GetCross(), delta);
    m_vOffsetDir = Normalized(m_vDesiredEye - head);
    ShowFromHead(head);
    return 1;
}

// Turning about the world's up axis keeps the eye's height over the head, so the pitch count needs
// no change and yaw has no limit.
int CCamera::YawAroundPilot(float amount)
{
    m_fObstacleDistance = 0.0f;
    const D3DXVECTOR3 head = PilotHead();
    m_vDesiredEye = head + Rotated(m_vDesiredEye - head, kWorldUp, amount * 0.01f);
    m_vOffsetDir = Normalized(m_vDesiredEye - head);
    ShowFromHead(head);
    return 1;
}

// The amounts are not cleared here, so another call turns by them again.
void CCamera::ApplyPendingTurn()
{
    if (m_fPendingPitch != 0.0f) PitchAroundPilot(m_fPendingPitch);
    if (m_fPendingYaw != 0.0f) YawAroundPilot(m_fPendingYaw);
}

void CCamera::FollowPilot(int32_t orbiting, int32_t state, int32_t moving)
{
    m_fObstacleDistance = 0.0f;
    const VIEW_RECORD view = GetViewRecord();
    const D3DXVECTOR3 head = PilotHead();
    // Rebuilding the eye from the stored direction lets the view travel with the head without
    // changing its angle.
    m_vDesiredEye = head + m_vOffsetDir * m_fBack;
    ShowFromHead(head);
    if (orbiting != 0 || state != 0 || moving != 0 || !view.bPilot) return;

    // A pilot standing still gets the view swung back behind it, a hundredth of the turn a frame.
    const D3DXVECTOR3 toEye = m_vEye - head;
    const D3DXVECTOR3 u = Normalized(D3DXVECTOR3(toEye.x, 0.0f, toEye.z));
    const D3DXVECTOR3& f = view.vPilotForward;
    const D3DXVECTOR3 v = Normalized(D3DXVECTOR3(-f.x, 0.0f, -f.z));
    float k = Dot(u, v);
    if (k >= kBehindPilot) return;
    // Holding the cosine down, to 0.98 at most for a frame of 0.02 s, keeps the turn from fading
    // to nothing as the view nears its place behind the pilot.
    k = std::min(k, 1.0f - camera::FrameElapsed());
    // This is the vertical part of v x u; its sign tells on which side the eye stands, and the
    // turn goes the other way.
    const float side = v.z * u.x - u.z * v.x;
    const float turn = 2.0f * camera::AngleOfCosine(k);
    m_fPendingYaw = side >= 0.0f ? -turn : turn;
}

void CCamera::SetSelectScreenView()
{
    m_vEye = kSelectEye;
    m_D3DCamera.SetViewParams(m_vEye, kSelectCentre, kWorldUp);
    float aspect = m_D3DCamera.GetAspect();
    // A zero height would divide by zero, so the camera's present aspect is kept then.
    if (GetAppBackBufferHeight() != 0)
        aspect = static_cast<float>(GetAppBackBufferWidth()) / static_cast<float>(GetAppBackBufferHeight());
    m_D3DCamera.SetProjParams(kSelectFov, aspect, kSelectNear, kSelectFar);
}

// A positive wheel value moves the eye outwards, zero or less inwards. From radius 20 an inward
// step reaches 10 and is pushed back to 20; from 105 an outward step reaches 115 and is drawn back
// to about 111.58.
void CCamera::MoveSelectScreenCamera(int32_t wheel)
{
    const D3DXVECTOR3 d = Normalized(m_vEye - kSelectCentre);
    const float sign = wheel > 0 ? 1.0f : -1.0f;
    m_vEye += d * (sign * kSelectStep);
    const float r = Length(m_vEye - kSelectCentre);
    if (r < kSelectMinRadius) m_vEye += d * (kSelectMinRadius - r);
    if (r > kSelectMaxRadius) m_vEye -= d * (r - kSelectMaxRadius);
    // The box comes last and wins over the radius limits.
    ClampToBox(m_vEye, D3DXVECTOR3(2320.0f, 14.0f, 2307.0f), D3DXVECTOR3(2480.0f, 55.0f, 2493.0f));
    m_D3DCamera.SetViewParams(m_vEye, kSelectCentre, kWorldUp);
}

void CCamera::RotateSelectScreenCamera(int32_t dx, int32_t dy)
{
    const float elapsed = camera::FrameElapsed();
    // x and z are relative to the centre but y stays a world height, which a turn about the y axis
    // leaves alone. The box below is therefore the zoom's box shifted in x and z only.
    D3DXVECTOR3 v(m_vEye.x - kSelectCentre.x, m_vEye.y, m_vEye.z - kSelectCentre.z);
    D3DXMATRIX turn;
    // Sideways motion is scaled by frame time, 50 counts in 0.02 s giving 0.2 radians, while
    // height changes by half a unit per count.
    D3DXMatrixRotationY(&turn, elapsed * static_cast<float>(dx) * 0.2f);
    D3DXVec3TransformCoord(&v, &v, &turn);
    v.y += static_cast<float>(dy) * 0.5f;
    ClampToBox(v, D3DXVECTOR3(-80.0f, 14.0f, -93.0f), D3DXVECTOR3(80.0f, 55.0f, 93.0f));
    m_vEye = D3DXVECTOR3(v.x + kSelectCentre.x, v.y, v.z + kSelectCentre.z);
    m_D3DCamera.SetViewParams(m_vEye, kSelectCentre, kWorldUp);
}
