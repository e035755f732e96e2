// Warp gates and warps of the own craft.
// Least form until the warps are built: no gate cinema starts; entering or leaving a warp object
// gives the craft the engine's boost speed, a warp ends the cinema and the warning sounds.

#include "world/MyGear.h"

void CMyGear::ActivateNearbyWarpObject(int)
{
    m_fSpeed = m_fEngineBoostBase;
}

void CMyGear::DepartThroughEventObject()
{
    m_fSpeed = m_fEngineBoostBase;
    m_nThrottle = THROTTLE_CRUISE;
}

void CMyGear::OnWarpKind(uint16_t)
{
    OnWarpSameMap();
}

void CMyGear::OnWarpSameMap()
{
    m_bCinema = 0;
    ClearSoundFlags();
}

int CMyGear::ClearSoundFlags()
{
    m_bWarningSound[0] = m_bWarningSound[1] = 0;
    return 0;
}
