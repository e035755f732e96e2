// Aim direction of the own craft.
// Least form until the aim is built: on the ground the aim follows the cursor ray (the nose with
// a free cursor); a held craft keeps its aim.

#include "world/MyGear.h"

void CMyGear::UpdateGroundAim()
{
    m_bAimSnapped = 0;
    m_vAimDir = m_bFreeCursor == 1 ? m_vForward : m_vCursorRay;
}

void CMyGear::UpdateHeldAim()
{
    m_bAimSnapped = 0;
}

void CMyGear::LimitAimGround(D3DXVECTOR3&, D3DXVECTOR3&) {}

void CMyGear::LimitAimFlight(D3DXVECTOR3&, D3DXVECTOR3&) {}
