// The own craft against the ground, map objects and monsters: probes after each movement step
// push the craft back out, bend its nose away, set its speed, shake the camera, show a spark and
// report the collision to the field server at most once per cooldown.

#include "world/MyGear.h"
#include "world/MyGearCollision.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

#include "faces/EngineServices.h"
#include "data/MapInfoHelpers.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/ObjectModelMap.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int32_t kSparkEffect = 1100001;
constexpr int kKindTerrain = 0, kKindObject = 1, kKindMonster = 3;
constexpr float kTerrainCooldown = 0.5f, kObjectCooldown = 1.0f;
constexpr int kReportLevel = 6;

// Ground hits only shake the camera; hits on objects and monsters also start the smooth turn.
void Shake(bool quake)
{
    if (!g_pCamera) return;
    g_pCamera->StartShake();
    if (quake) g_pCamera->StartSmoothTurn();
}
} // namespace

// Shows one spark at a time: while the scene still finds one under this key, further calls add
// nothing.
void CMyGearCollision::Spark(const D3DXVECTOR3& point) const
{
    CSceneNode* list = GetAppWorldEffectNode();
    if (!list || (g_pScene && g_pScene->FindObjectByKey(kSparkEffect))) return;
    list->AddChild(new CEffectInstance(kSparkEffect, point.x, point.y, point.z));
}

void CMyGearCollision::ReportCollision(int kind, float cooldown)
{
    // The cooldown must have dropped below zero; exactly 0 still blocks. Message and force
    // feedback share this limit.
    if (!(m_fCollisionCooldown < 0.0f)) return;
    m_Gear.SendGearMessage(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, kind, 0);
    m_fCollisionCooldown = cooldown;
    AppStartForceFeedback(1, 0);
}

// The cancel message goes out before the member links are cleared. Outside a formation nothing
// happens, so repeated hits do not repeat the message.
void CMyGearCollision::LeaveFormationAfterCollision()
{
    if (!m_Gear.m_pFormation || !m_Gear.m_pFormation->IsInFormation()) return;
    m_Gear.SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
    m_Gear.m_pFormation->ClearMemberLinks();
    mygear::AddSystemLine("发生冲突,脱离编队飞行");
}

float CMyGearCollision::SpeedAfterHit() const
{
    // In steering mode 1 the craft keeps at least 60: a minimum speed of 80 gives 80, one of 40
    // gives 60. In other modes it drops to 20.
    return m_Gear.Landing().m_nSteeringMode == 1 ? std::max(m_Gear.Equipment().m_fMinSpeed, 60.0f) : 20.0f;
}

void CMyGearCollision::CollideTerrain()
{
    // Maps without the flag have no ground collision. The ground flag is cleared so that
    // CollideObjects does not act on an old touch.
    if (!GetMapSpecialFlag(m_Gear.Pilot().MapIndex()))
    {
        m_Gear.Landing().m_bOnGround = 0;
        return;
    }
    const float dt = mygear::FrameTime();
    const D3DXVECTOR3 side(m_Gear.m_matWorld._11, m_Gear.m_matWorld._12, m_Gear.m_matWorld._13);
    // All six points are fixed before the loop, so a push from one probe does not move the points
    // still to be tested, while the pushes themselves add up.
    const D3DXVECTOR3 probes[6] = {m_Gear.m_vPos + m_Gear.m_vForward * 8.0f,
                                   m_Gear.m_vPos - m_Gear.m_vForward * 3.0f,
                                   m_Gear.m_vPos + side * 7.0f,
                                   m_Gear.m_vPos - side * 7.0f,
                                   m_Gear.m_vPos - m_Gear.m_vUp * m_Gear.Flight().m_fHeightOffset,
                                   m_Gear.m_vPos + m_Gear.m_vUp * m_Gear.Flight().m_fHeightOffset};
    bool touched = false;
    for (int i = 0; i < 6; ++i)
    {
        const D3DXVECTOR3& probe = probes[i];
        // GetGroundHeight is called for its side effects, the ground flag and the normal, and its
        // result is dropped. Without this reset a touch by one probe would count for the next.
        m_Gear.Landing().m_bOnGround = 0;
        m_Gear.GetGroundHeight(probe.x, probe.y, probe.z);
        if (!m_Gear.Landing().m_bOnGround) continue;
        touched = true;
        Spark(probe);
        if (i == 0)
        {
            // The nose bounces off the plain way while upright, the other way when inverted.
            m_Gear.m_vPos += m_Gear.Landing().m_vGroundNormal * (m_Gear.Flight().m_fSpeed * 0.5f * dt);
            ReflectVector(m_Gear.m_vForward, m_Gear.m_vForward, m_Gear.Landing().m_vGroundNormal,
                          m_Gear.m_vUp.y > 0.0f);
        }
        else
        {
            // A gentle push of 5 units a second, against half the speed for the nose: at speed 120
            // and a frame of 0.02 seconds that is 0.1 against 1.2 units.
            m_Gear.m_vPos += m_Gear.Landing().m_vGroundNormal * (5.0f * dt);
            ReflectVector(m_Gear.m_vForward, m_Gear.m_vForward, m_Gear.Landing().m_vGroundNormal, true);
        }
    }
    if (!touched) return;
    // A gear that is taking off is still pushed out and turned, but keeps its speed and formation
    // and reports nothing.
    if (m_Gear.IsAGear() && (ConditionHigh(m_Gear.GetBodyCondition()) & BODYCON_TAKING_OFF_HIGH)) return;
    // Tested before the speed is overwritten below, which would make a standing craft look like a
    // moving one.
    if (m_Gear.Pilot().Record().CurrentHP > 0.0f && m_Gear.Pilot().Level() >= kReportLevel &&
        m_Gear.Flight().m_fSpeed != 0.0f)
        ReportCollision(kKindTerrain, kTerrainCooldown);
    m_Gear.Flight().m_fSpeed = std::max(m_Gear.Equipment().m_fMinSpeed, 60.0f);
    Shake(false);
    LeaveFormationAfterCollision();
}

// Shared answer to a hit by the sweep or the box. The value s is how directly the craft flies into
// the surface, and adding the normal 2s times mirrors the heading: (0.6,-0.8,0) on a floor with
// normal (0,1,0) has s 0.8 and becomes (0.6,0.8,0).
void CMyGearCollision::BounceOffSurface(const D3DXVECTOR3& normal, float s, float elapsed,
                                        const D3DXVECTOR3& from)
{
    if (m_Gear.Pilot().Level() >= kReportLevel && m_Gear.Flight().m_fSpeed != 0.0f)
        ReportCollision(kKindObject, kObjectCooldown);
    m_Gear.Flight().m_fSpeed = SpeedAfterHit();
    Shake(true);
    // Starts from the position before the move, not from inside the object, and uses the speed
    // just set: at 60 and 0.02 seconds the craft stands 0.6 units off that point.
    m_Gear.m_vPos = from + normal * (m_Gear.Flight().m_fSpeed * 0.5f * elapsed);
    const float water = g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f;
    // The height limit is counted from the water level.
    const float ceiling = static_cast<float>(g_pScene ? g_pScene->m_nHeightLimit : 0) + water;
    D3DXVECTOR3 nose;
    if (m_Gear.m_vPos.y > ceiling)
    {
        // Above the ceiling the nose turns toward the middle quarter of the map, not along the surface.
        const float columns = g_pTerrainMap ? static_cast<float>(g_pTerrainMap->GetWidth()) : 0.0f;
        const float rows = g_pTerrainMap ? static_cast<float>(g_pTerrainMap->GetDepth()) : 0.0f;
        nose = D3DXVECTOR3(columns * 20.0f + static_cast<float>(std::rand() % 100), 0.0f,
                           rows * 20.0f + static_cast<float>(std::rand() % 100));
    }
    else
        nose = m_Gear.m_vForward + normal * (2.0f * s);
    m_Gear.m_vForward = Normalized(nose);
    // The side comes from the old up vector and the new nose, then the up vector from those two.
    // In this order the roll is largely kept and up ends square to the nose.
    m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
    m_Gear.m_vUp = Cross(m_Gear.m_vForward, m_Gear.m_vSide);
    Spark(m_Gear.m_vPos + m_Gear.m_vForward * 8.0f);
    m_Gear.Input().CenterCursor();
    LeaveFormationAfterCollision();
    if (m_Gear.Input().m_bControlSuspended2 == 1) m_Gear.Input().LeaveFreeCursorMode();
}

// Works in three stages: the path flown since the previous position, then a box of six rays around
// the craft, then monsters. A hit in one stage ends the call, so a craft is not bounced twice in a
// frame.
void CMyGearCollision::CollideObjects(float elapsed)
{
    if (m_Gear.Input().IsObserving()) return;
    // Has to come first, as the box is cast from the present position and would miss an object the
    // craft passed right through.
    if (CollideSweep(elapsed, m_Gear.m_vPos, m_Gear.Flight().m_vPrevPos)) return;
    const D3DXVECTOR3 directions[6] = {m_Gear.m_vForward, -m_Gear.m_vForward, -m_Gear.m_vSide,
                                       m_Gear.m_vSide,    m_Gear.m_vUp,       -m_Gear.m_vUp};
    D3DXMATRIX rays[6];
    for (int i = 0; i < 6; ++i)
        rays[i] = mygear::LookAtLH(m_Gear.m_vPos, m_Gear.m_vPos + directions[i],
                                   i < 4 ? m_Gear.m_vUp : m_Gear.m_vForward);
    const float travel = elapsed * m_Gear.Flight().m_fSpeed;
    // The reach moves forward with the flight: at speed 100 and 0.02 seconds it is 12 ahead and 8
    // behind.
    const float lengths[6] = {10.0f + travel, 10.0f - travel, 10.0f, 10.0f, 5.0f, 5.0f};
    CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr;
    if (!models) return;
    const PICK_RESULT hit = models->CollideBox(rays, lengths);
    if (hit.nIndex != -1)
    {
        const D3DXVECTOR3 normal = hit.vNormal;
        // Positive when the craft moves against the surface normal, that is into the surface.
        const float s = -Dot(normal, m_Gear.Flight().m_vMoveDir);
        // Moving away from the surface is no collision.
        if (s > 0.0f) BounceOffSurface(normal, s, elapsed, m_Gear.Flight().m_vPrevPos);
        // Returns for a surface the craft is leaving too, so monsters are not tested while an
        // object is within reach.
        return;
    }
    // The monster test copies a draw record of every monster, so it is skipped when none is
    // counted as touching. The scene is known to exist here because the models came from it.
    if (m_Gear.Landing().m_bOnGround || m_nTouchingMonsters == 0) return;
    float size = 0.0f;
    int index = 0;
    std::vector<MONSTER_DRAW> monsters;
    for (const auto& [key, unit] : g_pScene->m_Monsters) monsters.push_back(unit->GetDrawRecord());
    // Fills in size and index. The index is matched against the draw records to find the monster;
    // the result's own nIndex only tells whether anything was hit.
    const PICK_RESULT monster = models->CollideMonsters(rays, lengths, monsters, size, index);
    if (monster.nIndex != -1)
        for (const MONSTER_DRAW& touched : monsters)
            if (touched.nIndex == index) m_vCollisionPoint = touched.vPos;
    // The collision point above is updated even during the cooldown, but everything from here on
    // waits for it, the bounce included.
    if (monster.nIndex == -1 || !(m_fCollisionCooldown < 0.0f)) return;
    // Sent before the speed is cut below, so the report carries the speed of the impact less the
    // pitch drag.
    mygear::WriteRequest(FieldRequests::CharacterApplyCollisionDamage(
        static_cast<uint16_t>(index), m_Gear.Flight().m_fSpeed - m_Gear.Flight().m_fPitchDrag, kKindMonster));
    AppStartForceFeedback(1, 0);
    m_fCollisionCooldown = kObjectCooldown;
    m_Gear.Flight().m_fSpeed = std::max(m_Gear.Equipment().m_fMinSpeed, 30.0f);
    Shake(true);
    const D3DXVECTOR3 normal = monster.vNormal;
    // Larger monsters turn the nose more: size 10 is raised to 0.2, size 50 gives 0.5 and anything
    // from 100 up gives 1.
    const float weight = std::clamp(size * 0.01f, 0.2f, 1.0f);
    // Only a monster larger than 100 also throws the craft back to its previous position; a
    // smaller one just bends its course.
    if (size > 100.0f)
        m_Gear.m_vPos = m_Gear.Flight().m_vPrevPos + normal * (m_Gear.Flight().m_fSpeed * 0.5f * elapsed);
    m_Gear.m_vForward = Normalized(m_Gear.m_vForward + normal * weight);
    m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
    m_Gear.m_vUp = Cross(m_Gear.m_vForward, m_Gear.m_vSide);
    Spark(m_Gear.m_vPos);
    m_Gear.Input().CenterCursor();
    if (m_Gear.Input().m_bControlSuspended2 == 1) m_Gear.Input().LeaveFreeCursorMode();
}

// Casts a ray from the previous position to the current one and returns 1 when it bounced the
// craft. Both positions are passed by value, so the bounce can change the craft's position without
// disturbing them.
int CMyGearCollision::CollideSweep(float elapsed, D3DXVECTOR3 current, D3DXVECTOR3 previous)
{
    if (m_Gear.IsAGear() && m_Gear.m_nUnitState == UNIT_STATE_LANDING) return 0;
    const D3DXVECTOR3 moved = current - previous;
    const float length = Length(moved);
    CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr;
    // A craft that did not move passed into nothing.
    if (!models || length == 0.0f) return 0;
    // The division relies on the zero length test above.
    const D3DXVECTOR3 d = moved / length;
    const PICK_RESULT hit =
        models->IntersectRay(mygear::LookAtLH(previous, previous + d, m_Gear.m_vUp), previous);
    // A surface at or beyond the distance flown was not reached this frame. In city mode a hit is
    // ignored.
    if (!(hit.fDistance < length) || IsAppCityMode()) return 0;
    const D3DXVECTOR3 normal = hit.vNormal;
    BounceOffSurface(normal, -Dot(normal, d), elapsed, previous);
    return 1;
}
