// Warp gates and warps of the own craft.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"

#include "data/MapInfoHelpers.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/MapObject.h"
#include "engine/SoundBufferSet.h"
#include "engine/SoundManager.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cstring>

namespace
{
constexpr int32_t kGateCamera = 8000003, kSpecialGateCamera = 8000004;
constexpr int32_t kWarpEffect = 1100011;
constexpr int32_t kGateObjectB = 3151300;
constexpr int32_t kGateOpenSoundB = 2006023, kGateOpenSound = 82;
constexpr int32_t kWarningLoopSound = 97;
constexpr int32_t kSkillKeepsWeaponsOff = 7803030;
constexpr uint32_t kBoostHigh = 0x100000;
// The craft must be within 10 units of a gate to use it, while the special object that opens with
// it is looked for within 1000.
constexpr float kWarpReach = 10.0f, kSpecialObjectReach = 1000.0f;

// The special map object near the craft opens with its sound, and the server is told.
void OpenSpecialObject(const D3DXVECTOR3& from)
{
    CMapObject* object = g_pScene ? g_pScene->FindNearestSpecialObject(from.x, from.y, from.z, kSpecialObjectReach)
                                  : nullptr;
    // Having no special object in reach is normal: the warp goes on without the opening.
    if (!object) return;
    mygear::PlaySoundAt(object->m_nObjectNumber == kGateObjectB ? kGateOpenSoundB : kGateOpenSound,
                        object->m_vPos);
    // The object changes here at once, and the request below carries the same bits (8, 0) to the
    // server, so the two must be kept alike.
    object->SetBodyCondition(8, 0);
    mygear::SendRequest(
        FieldRequests::ObjectChangeBodyCondition(static_cast<uint32_t>(object->m_nObjectNumber), object->m_vPos, 8, 0));
}

bool IsPartySkillMap(uint16_t map)
{
    return IsCityMap(map);
}
} // namespace

// Starts the gate scene if a warp object is in reach and its linked destination exists. The boost
// switch and the speed at the end are applied whether or not a gate was found.
void CMyGearCinema::ActivateNearbyWarpObject(int switchBoost)
{
    CMapObject* warp = nullptr;
    if (g_pScene)
    {
        // An event object of type 1 is preferred; type 2 is searched only when none is near, even
        // if it is the closer one.
        warp =
            g_pScene->FindEventObjectNear(1, m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z, kWarpReach);
        if (!warp)
            warp = g_pScene->FindEventObjectNear(2, m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z,
                                                 kWarpReach);
    }
    if (warp)
    {
        const EVENT_OBJECT_VIEW view = ViewEventObject(*warp);
        // The gate's link index selects the destination, and the one nearest to the craft is
        // taken. The scene cannot be null here, since the gate was found in it.
        CMapObject* destination = g_pScene->FindNearestEventObject(m_Gear.m_vPos.x, m_Gear.m_vPos.y,
                                                                   m_Gear.m_vPos.z, view.LinkIndex);
        if (destination)
        {
            if (CSceneNode* effects = GetAppWorldEffectNode())
            {
                // An effect follows only a unit: a map object as its owner would be taken for a game
                // master's craft. The gate stands still, so the effect is placed once where one
                // following it would stand: at the gate, along its facing and its up.
                auto* effect = new CEffectInstance(static_cast<CSceneNode*>(nullptr), kWarpEffect);
                effect->SetPlacement(warp->m_vPos, warp->m_vFacing, warp->m_vUp);
                effects->AddChild(effect);
            }
            const EVENT_OBJECT_VIEW target = ViewEventObject(*destination);
            // Points from the destination to the craft. With the destination at the origin and the
            // craft at (0, 0, 50), the radius is 50, v becomes (0, 0, 1) and the camera gets the
            // point (0, 0, 40). The radius must be taken before v is normalised.
            D3DXVECTOR3 v = m_Gear.m_vPos - target.vPos;
            m_fGateRadius = Length(v);
            m_vGateCentre = target.vPos;
            v = Normalized(v);
            // A line along the destination's own direction would give no placement.
            if (v == target.vDirection) v = Normalized(v + D3DXVECTOR3(0.001f, -0.002f, 0.001f));
            // In the world matrix row 3 is the position, row 2 the forward and row 1 the up
            // direction; the destination's direction serves as up here.
            mygear::SetRow(m_Gear.m_matWorld, 3, m_Gear.m_vPos);
            mygear::SetRow(m_Gear.m_matWorld, 2, v);
            mygear::SetRow(m_Gear.m_matWorld, 1, target.vDirection);
            if (g_pCamera) g_pCamera->SetTarget(m_Gear.m_vPos - v * 10.0f, v, 0.24153847f, 60.0f);
            if (StartWarpCinema(mygear::kGateCinema, 1))
            {
                // The object opens and the cinema state is set only once the warp cinema has
                // started, so a refusal leaves both untouched.
                OpenSpecialObject(m_Gear.m_vPos);
                m_bCinema = 1;
                m_nEventCinema = mygear::kGateCinema;
                StartLandingCinema(kGateCamera);
            }
        }
    }
    if (switchBoost)
    {
        // The shift binds before the mask, so this tests the bit in the high word of the
        // condition.
        if (m_Gear.GetBodyCondition() >> 32 & kBoostHigh) AppSendChangeBodyCondition(0, kBoostHigh, 0);
        // The throttle stands at booster while the two condition changes are applied, and drops to
        // cruise only afterwards; the order of these four lines matters.
        m_Gear.Flight().m_nThrottle = THROTTLE_BOOSTER;
        m_Gear.ChangeBodyCondition(0x100, 0);
        m_Gear.Revive().OnBodyConditionChange(0x200, 0);
        m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
    }
    m_Gear.Flight().m_fSpeed = m_Gear.Equipment().m_fEngineBoostBase;
}

// Leaves through the event object already stored in m_pEventObject. The destination is the linked
// one nearest to that object, not to the craft; without one the scene is skipped, but speed,
// condition and throttle are still set.
void CMyGearCinema::DepartThroughEventObject()
{
    const CMapObject* current = m_pEventObject;
    CMapObject* destination = nullptr;
    if (current && g_pScene)
    {
        const EVENT_OBJECT_VIEW view = ViewEventObject(*current);
        destination = g_pScene->FindNearestEventObject(view.vPos.x, view.vPos.y, view.vPos.z, view.LinkIndex);
    }
    if (destination)
    {
        const D3DXVECTOR3 d = m_Gear.m_vPos - ViewEventObject(*destination).vPos;
        // An up row equal to the new forward row would span no plane, so it is nudged slightly
        // before the forward row is written.
        if (mygear::Row(m_Gear.m_matWorld, 1) == d)
            mygear::SetRow(m_Gear.m_matWorld, 1,
                           mygear::Row(m_Gear.m_matWorld, 1) + D3DXVECTOR3(0.001f, -0.001f, 0.002f));
        mygear::SetRow(m_Gear.m_matWorld, 2, d);
        if (StartWarpCinema(mygear::kSpecialGateCinema, 1))
        {
            OpenSpecialObject(m_Gear.m_vPos);
            m_bCinema = 1;
            m_nEventCinema = mygear::kSpecialGateCinema;
            StartLandingCinema(kSpecialGateCamera);
        }
    }
    m_Gear.Flight().m_fSpeed = m_Gear.Equipment().m_fEngineBoostBase;
    // Applied only when the bit is not yet set, so a craft already in this condition does not go
    // through the change twice.
    if (!(m_Gear.GetBodyCondition() & 0x200)) m_Gear.Revive().OnBodyConditionChange(0x200, 0);
    m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
}

// A warp to a city map also cancels the party skills, before the clean-up that it shares with a
// warp inside the same map.
void CMyGearCinema::OnWarpKind(uint16_t destinationMap)
{
    if (IsPartySkillMap(destinationMap) && m_Gear.m_pSkillManager)
        m_Gear.m_pSkillManager->CancelPartySkills();
    OnWarpSameMap();
}

// The common clean-up after a warp: it ends the cinema state that the gate methods set and resets
// skills, effects, weapons, rear view and roll.
void CMyGearCinema::OnWarpSameMap()
{
    if (m_Gear.m_pSkillManager) m_Gear.m_pSkillManager->CancelTakeoffSkills();
    m_Gear.KillAttachedEffects();
    m_bCinema = 0;
    // Weapons come back on unless this one skill is in use; without a skill manager no skill can
    // hold them off. If it is in use, the flag keeps its present value.
    if (!m_Gear.m_pSkillManager || !m_Gear.m_pSkillManager->IsSkillBaseInUse(kSkillKeepsWeaponsOff))
        m_Gear.Targeting().m_bWeaponsEnabled = 1;
    ClearSoundFlags();
    m_Gear.Input().SetRearView(0);
    m_Gear.Roll().ResetRollState();
}

// Clears both warning flags and returns 1 if the warning loop is playing at that moment. The loop
// itself is not stopped here, and a missing sound manager or sound set gives 0.
int CMyGearCinema::ClearSoundFlags()
{
    m_Gear.Revive().m_bWarningSound[0] = m_Gear.Revive().m_bWarningSound[1] = 0;
    CSoundManager* sounds = GetAppSoundManager();
    CSoundBufferSet* loop = sounds ? sounds->FindSoundSet(kWarningLoopSound) : nullptr;
    return loop && loop->IsPlaying() ? 1 : 0;
}
