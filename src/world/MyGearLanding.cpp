// Landing and take-off of the own craft.
// Least form until landing is built: no landing is requested or begun, a landing motion ends at
// once; the object-below test, the flatness test, the take-off and the steering mode work.

#include "world/MyGear.h"

#include "engine/ObjectModelMap.h"
#include "engine/Scene.h"
#include "net/MessageTypes.h"
#include "world/MyGearInternal.h"

#include <cmath>

using namespace mygear;

namespace
{
constexpr float kNoHit = 10000.0f;
}

void CMyGear::RequestLanding() {}

int CMyGear::BeginLanding(int)
{
    return 0;
}

int CMyGear::UpdateLandingMove(BYTE)
{
    return 1;
}

void CMyGear::UpdateObjectBelow()
{
    if (!g_pScene || !g_pScene->m_pObjectModelMap) return;
    const D3DXMATRIX ray = LookAtLH(m_vPos, m_vPos - m_vUp, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    m_bObjectBelow = g_pScene->m_pObjectModelMap->IntersectRayWithMargin(ray, m_vPos, 0.0f).fDistance != kNoHit ? 1 : 0;
}

int CMyGear::IsFlatSurface(const D3DXVECTOR3& normal)
{
    const D3DXVECTOR3 v = Unit(normal);
    const D3DXVECTOR3 h = Unit(D3DXVECTOR3(normal.x, 0.0f, normal.z));
    const float tilt = 90.0f - std::acos(std::min(Dot(v, h), 1.0f)) * 57.29578f;
    return tilt <= 10.0f ? 1 : 0;
}

int CMyGear::TakeOff()
{
    if (IsTutorialRunning()) return 0;
    SendGearMessage(T_FC_MOVE_TAKEOFF, 0, 0);
    m_fLandingRequestCooldown = 2.0f;
    m_nUnitState = UNIT_STATE_TAKING_OFF;
    m_fTakeoffSpeedFactor = GetTakeoffSpeedFactor();
    return 1;
}

float CMyGear::GetTakeoffSpeedFactor() const
{
    return IsAGear() ? 0.4f : 1.0f;
}

void CMyGear::SetSteeringMode(int mode)
{
    m_nSteeringMode = mode;
}
