// Ground movement of the A-gear.
// Least form until the ground movement is built: the A-gear stands where it is; its frame is
// rebuilt each frame.

#include "world/MyGear.h"

#include "world/EffectNode.h"
#include "world/MyGearInternal.h"

using namespace mygear;

void CMyGear::UpdateGroundMove(float elapsed)
{
    RebuildFrame(elapsed);
}

void CMyGear::RebuildFrame(float)
{
    m_vUp = Unit(m_vUp);
    m_vForward = Unit(m_vForward);
    m_vSide = Cross(m_vUp, m_vForward);
    m_vForward = Cross(m_vSide, m_vUp);
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
}
