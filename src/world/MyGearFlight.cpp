// Flight model of the own craft.
// Least form until the flight model is built: in flight the craft keeps its heading and eases
// toward its cruise speed; the other unit states stand still. The world matrix and the aim
// follow the craft.

#include "world/MyGear.h"

#include "world/EffectNode.h"
#include "world/MyGearInternal.h"

using namespace mygear;

void CMyGear::UpdateFlight(float elapsed)
{
    UpdateRollInput(elapsed);
    if (m_nUnitState == UNIT_STATE_NORMAL)
    {
        m_nSteeringMode = 1;
        UpdateSpeed(elapsed, 0);
        const float rate = m_Character.CurrentEP == 0.0f ? elapsed * 0.5f : elapsed;
        m_vPos += (m_vTargetPos - m_vPos) * rate;
    }
    ClampPosition();
    UpdateBankAndMatrix(elapsed);
}

void CMyGear::UpdateSpeed(float elapsed, int)
{
    if (m_nUnitState == UNIT_STATE_NORMAL) m_fSpeed += (m_fCruiseSpeed - m_fSpeed) * elapsed;
    m_vTargetPos = m_vPos + m_vForward * m_fSpeed;
    m_vMoveDir = Unit(m_vTargetPos - m_vPos);
}

void CMyGear::LevelAttitude(float, BYTE) {}

void CMyGear::UpdateBankAndMatrix(float)
{
    m_vSide = Cross(m_vUp, m_vForward);
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
    m_vAimDir = m_vForward;
}
