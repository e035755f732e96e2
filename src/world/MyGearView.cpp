// What the engine is handed of the own craft: the view record it draws and hears from, and the
// pose the camera follows.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "engine/Camera.h"
#include "engine/ViewRecord.h"
#include "world/CityPilot.h"
#include "world/MyGearInternal.h"

namespace
{
// Reads the craft and the pilot as they stand, so that the engine never sees them a frame late.
class COwnCraftView final : public CViewSource
{
public:
    void FillViewRecord(VIEW_RECORD& out) const override
    {
        if (const CMyGear* gear = g_pMyGear)
        {
            out.pOwnCraft = gear;
            out.nMapIndex = gear->Pilot().MapIndex();
            out.vPos = gear->m_vPos;
            out.vForward = gear->m_vForward;
            out.vUp = gear->m_vUp;
            out.mWorld = gear->m_matWorld;
            out.bViewLock = gear->m_bViewLock;
            out.nScreenX = gear->m_nScreenX;
            out.nScreenY = gear->m_nScreenY;
        }
        if (const CCityPilot* pilot = g_pCityPilot)
        {
            out.bPilot = true;
            out.nPilotModel = pilot->m_nPilotModel;
            out.vPilotForward = pilot->m_vForward;
        }
    }

    int TestGroundAt(float x, float y, float z) const override
    {
        return g_pMyGear ? g_pMyGear->TestGroundAt(x, y, z) : 0;
    }
};
} // namespace

const CViewSource& mygear::OwnCraftViewSource()
{
    static const COwnCraftView source;
    return source;
}

CAMERA_TARGET CMyGear::GetCameraTarget() const
{
    CAMERA_TARGET target;
    target.vPos = m_vPos;
    target.vForward = m_vForward;
    target.vUp = m_vUp;
    target.vObservedForward = Input().m_ObservedPose.vForward;
    target.vObservedUp = Input().m_ObservedPose.vUp;
    target.mWorld = m_matWorld;
    target.mWeaponMount = Targeting().m_mWeaponMount;
    target.vAimDir = Targeting().m_vAimDir;
    target.vAimUp = Targeting().m_vAimUp;
    target.nThrottle = Flight().m_nThrottle;
    target.fSpeed = Flight().m_fSpeed;
    target.nUnitState = m_nUnitState;
    target.bySkillMode = Flight().m_bySkillMode;
    target.bGroundSteering = IsAGear() && Landing().m_nSteeringMode == 0;
    target.nCursorY = Targeting().m_ptCursor.y;
    target.bRearView = Input().m_bRearView != 0;
    target.bLanded = Landing().m_bLanded != 0;
    return target;
}
