// The straight shot of guns and beams: it flies at 3000 units a second toward its aim point,
// stops at the target or at the first obstacle, and shows its hit there.

#include "world/Shots.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ObjectModelMap.h"
#include "engine/XModel.h"
#include "platform/DebugOut.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kGunSpeed = 3000.0f;
// Seconds until the shot is removed. At 3000 units a second that covers 6000 units, more than
// kAimReach, so a shot without a target can arrive before its time runs out.
constexpr float kGunLife = 2.0f;
constexpr float kAimReach = 5000.0f;
constexpr uint32_t kFlyCondition = 0x40000;
constexpr uint8_t kSiegeFlightMode = 2;

// Counts the own craft too, unlike the similar test for guided shots.
bool IsCraftType(int32_t type)
{
    return type == UNIT_TYPE_MY_GEAR || type == UNIT_TYPE_OTHER_GEAR || type == UNIT_TYPE_GAME_MASTER;
}

// The muzzle flash, placed at the weapon point by the effect itself.
void AddMuzzleEffect(CUnit& owner, int32_t number, int side, bool mounted)
{
    CSceneNode* list = GetAppWorldEffectNode();
    CSceneNode* added = nullptr;
    if (list)
    {
        auto* effect = new CEffectInstance(static_cast<CSceneNode*>(&owner), number);
        // Side 0 selects mount 1 and any other side mount 2.
        if (mounted) effect->m_nMountSelector = side == 0 ? 1 : 2;
        added = list->AddChild(effect);
    }
    if (!added && mounted) DbgOut("Effect Error : RC_EFF_ROBOTAMOR_FIRE_EFFECT\t\t1100084\n");
}
} // namespace

// Sorts the shooter's direction into eight sectors of 45 degrees: 0 is up, 1 to 3 run down the
// left, 4 is down, and 5 to 7 come back up the right. A shooter ahead of the camera or exactly
// level with it gives -1.
int HitDirectionArc(const D3DXVECTOR3& toShooter, const D3DXVECTOR3& cameraView, const D3DXVECTOR3& cameraUp,
                    const D3DXVECTOR3& cameraRight)
{
    if (!(D3DXVec3Dot(&toShooter, &cameraView) < 0.0f)) return -1;
    const D3DXVECTOR3 flatShooter = Normalized(D3DXVECTOR3(toShooter.x, toShooter.y, 0.0f));
    const D3DXVECTOR3 flatUp = Normalized(D3DXVECTOR3(cameraUp.x, cameraUp.y, 0.0f));
    // Rounding can push the dot product of two unit vectors just above 1, where acos has no
    // result, hence the cap.
    const float a = std::acos(std::min(D3DXVec3Dot(&flatShooter, &flatUp), 1.0f));
    const bool left = D3DXVec3Dot(&toShooter, &cameraRight) < 0.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    // Limits lie half a sector off the axes, at 22.5, 67.5, 112.5 and 157.5 degrees. A shooter 90
    // degrees to the right passes the first two and returns 6.
    if (a <= pi / 8.0f) return 0;
    if (a <= 3.0f * pi / 8.0f) return left ? 1 : 7;
    if (a <= 5.0f * pi / 8.0f) return left ? 2 : 6;
    if (a <= 7.0f * pi / 8.0f) return left ? 3 : 5;
    return 4;
}

CGunShot::CGunShot(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance)
{
    m_nType = UNIT_TYPE_GUN_SHOT;
    m_fSpeed = kGunSpeed;
    m_fTime = kGunLife;
    m_nState = SHOT_FLYING;
    SetOwner(owner);
    m_pItemInfo = weapon;
    // Everything below reads both the owner and the weapon, so the shot is marked finished before
    // that.
    if (!owner || !weapon)
    {
        m_bAlive = 0;
        return;
    }
    m_nSkillNumber = state.GetSkillNumber();
    SetTarget(g_pScene ? g_pScene->FindUnit(state.GetTargetIndex()) : nullptr);
    m_nSide = static_cast<uint8_t>(state.nSide);
    m_vStart = m_vPos = owner->m_vWeaponPoint[m_nSide == 0 ? 0 : 2];
    // A second position that starts at the owner's centre and moves in parallel with the shot;
    // Tick uses it to place the effect of the owner's item.
    m_vOwnerTrack = owner->m_vPos;

    const CUnit* target = GetTarget();
    const uint16_t kind = owner->m_nType == UNIT_TYPE_MY_GEAR ? g_pMyGear->Pilot().UnitKind() : owner->GetUnitKind();
    const bool aGear = (kind & UNITKIND_AGEAR_MASK) != 0;
    if (target)
    {
        // The path runs parallel to the line between the two centres, so the muzzle's offset is
        // kept: a muzzle 2 units to the side aims 2 units beside the target's centre.
        m_vDest = m_vStart + (target->m_vPos - owner->m_vPos);
        m_bAimed = 1;
    }
    else if (owner->m_nType == UNIT_TYPE_MY_GEAR || owner->m_nType == UNIT_TYPE_OTHER_GEAR)
    {
        // With no target a craft fires at a point 5000 units ahead. Setting m_bAimed is what makes
        // Tick call TestObstacles.
        m_vDest = m_vStart + (aGear ? owner->m_vWeaponAim : owner->m_vForward) * kAimReach;
        m_bAimed = 1;
    }
    else
    {
        int16_t aim[3];
        std::memcpy(aim, state.Request + 4, sizeof(aim));
        // Other owners without a target use the aim from the request, shifted from the owner's
        // centre to the muzzle.
        m_vDest = m_vStart + (D3DXVECTOR3(aim[0], aim[1], aim[2]) - owner->m_vPos);
    }

    const bool ownCraft = owner->m_nType == UNIT_TYPE_MY_GEAR;
    if ((ownCraft && aGear && g_pMyGear->Flight().m_bySkillMode != kSiegeFlightMode) ||
        (owner->m_nType == UNIT_TYPE_OTHER_GEAR && aGear))
        AddMuzzleEffect(*owner, EFFECT_AIM_BEAM, m_nSide, false);
    else if (!aGear && IsCraftType(owner->m_nType) && owner->HasPos5ItemAttribute())
        AddMuzzleEffect(*owner, EFFECT_MOUNT_BEAM, m_nSide, true);

    m_vForward = Normalized(m_vDest - m_vStart);
    m_fFlightLength = Length(m_vStart - m_vDest);
    // Stops the flight 5 units short of the aim point, 5000 becoming 4995. Lengths up to 5 are
    // left alone so that the result cannot drop to zero or below.
    if (m_fFlightLength > 5.0f) m_fFlightLength -= 5.0f;
    m_nEffectNumber = appearance ? appearance->ImageNum : weapon->ImageNum;
    m_vUp = D3DXVECTOR3(0, 1, 0);
    m_matWorld = WorldFromLookAt(m_vStart, m_vStart + m_vForward, m_vUp);
    if (m_nSkillNumber != 0)
        SetOwnerItemCondition(static_cast<int32_t>(m_nSkillNumber), kFlyCondition, 0);
    else
    {
        char name[16];
        // Effect names are the number padded with zeros to eight digits, so 1234 becomes 00001234.
        std::snprintf(name, sizeof(name), "%08u", m_nEffectNumber);
        SetEffect(name);
        if (m_pEffectSet)
        {
            m_pEffectSet->SetWorldMatrix(m_matWorld);
            SetCondition(kFlyCondition, 0);
        }
        else
            m_bAlive = 0;
    }
    // Even a shot that shows nothing makes its shooter the own craft's counter lock.
    LockOwnerAsTarget();
}

void CGunShot::Impact(const D3DXVECTOR3& point)
{
    // Removing the part of up that lies along the flight leaves a vector at right angles to it, as
    // the look-at matrix needs. The matrix is kept because the hit effect must stay put while
    // fading.
    D3DXVECTOR3 up = m_vUp - m_vForward * D3DXVec3Dot(&m_vUp, &m_vForward);
    up = Normalized(up);
    const D3DXVECTOR3 at = point + m_vForward;
    D3DXMatrixLookAtRH(&m_matFrozen, &point, &at, &up);
    m_nState = SHOT_HIT;
}

// Checks target, map objects and ground in that order; the first one met calls Impact, which moves
// the state to SHOT_HIT.
void CGunShot::TestObstacles(const D3DXVECTOR3& travelled, float step)
{
    if (const CUnit* target = GetTarget())
    {
        float reach = Length(travelled);
        // A monster is struck at its hull: with a flight length of 500 and a model radius of 40
        // the shot stops after 460 units.
        if (target->m_nType == UNIT_TYPE_MONSTER)
            if (const CXModel* model = static_cast<const CMonsterUnit*>(target)->m_pModel) reach += model->m_fRadius;
        if (m_fFlightLength <= reach)
        {
            m_vPos = m_vDest;
            Impact(m_vDest);
            return;
        }
    }
    // Not there yet: a map object or the ground on the way stops the shot, target or not.
    if (!g_pScene) return;
    if (g_pScene->m_pObjectModelMap)
    {
        const float d = g_pScene->m_pObjectModelMap->IntersectRayNearest(m_vPos, m_vForward, step);
        if (d < step)
        {
            // With the target cleared, ShowHit neither moves the hit onto the unit nor warns the
            // own craft of it.
            m_Target.Clear();
            Impact(m_vPos + m_vForward * d);
            return;
        }
    }
    const CTerrainMap* terrain = g_pScene->m_pTerrain.get();
    if (!terrain || !g_pMyGear || !IsMapSpecialFlagSet(g_pMyGear->Pilot().MapIndex())) return;
    const D3DXVECTOR3 ahead = m_vPos + m_vForward * step;
    float ground = 0.0f;
    terrain->Pick(ahead.x, ahead.y, ahead.z, &ground, nullptr);
    // Compares the ground under the next position with the present height. A shot at height 10
    // stops if that ground is at 12 and flies on if it is at 8.
    if (ground < m_vPos.y) return;
    m_Target.Clear();
    Impact(D3DXVECTOR3(ahead.x, ground, ahead.z));
}

void CGunShot::ShowHit()
{
    CUnit* target = GetTarget();
    CUnit* owner = GetOwner();
    CMyGear* own = g_pMyGear;
    if (target && owner && target == own && g_pCamera)
    {
        const D3DXMATRIX& view = g_pCamera->m_D3DCamera.GetViewMatrix();
        // The columns of the view matrix hold the camera's right, up and view directions, in that
        // order.
        const int arc = HitDirectionArc(owner->m_vPos - own->m_vPos, D3DXVECTOR3(view._13, view._23, view._33),
                                        D3DXVECTOR3(view._12, view._22, view._32),
                                        D3DXVECTOR3(view._11, view._21, view._31));
        IHitDirectionHud* hits = faces::Window<&IHudWindows::HitDirectionHud>();
        if (arc >= 0 && hits) hits->SetHit(arc);
    }
    if (target && owner)
    {
        const D3DXVECTOR3 away = Normalized(owner->m_vPos - target->m_vPos);
        if (target->m_bShieldOn)
        {
            // With the shield on, the hit sits 15 units from the target's centre on the side
            // facing the shooter.
            m_vPos = m_vOwnerTrack = target->m_vPos + away * 15.0f;
            target->CreatePointEffect(owner->m_vPos.x, owner->m_vPos.y, owner->m_vPos.z);
        }
        else
            m_vPos = m_vOwnerTrack =
                target->m_vPos + D3DXVECTOR3(static_cast<float>(std::rand() % 5) * away.x,
                                             static_cast<float>(std::rand() % 5) * away.y,
                                             static_cast<float>(std::rand() % 5) * away.z);
    }
    SetCondition(SHOT_CONDITION_HIT, 0);
    if (m_nSkillNumber != 0)
        SetOwnerItemCondition(static_cast<int32_t>(m_nSkillNumber), SHOT_CONDITION_HIT, 0);
    m_nState = SHOT_FADING;
}

void CGunShot::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    const CUnit* owner = GetOwner();
    // Shots fired by or at the own craft stay visible even when the option hides the rest; skill
    // shots are not hidden either.
    const bool concernsOwn = g_pMyGear && (m_Owner.Is(g_pMyGear) || m_Target.Is(g_pMyGear));
    if (g_pSystemOption && g_pSystemOption->nHideObjectKind10 != 0 && m_nSkillNumber == 0 && !concernsOwn)
    {
        m_bAlive = 0;
        return;
    }
    if (!owner)
    {
        m_bAlive = 0;
        return;
    }
    if (m_nState == SHOT_FLYING)
    {
        if (m_fTime > 0.0f) m_fTime -= dt;
        // Running out of time removes the shot with no hit shown, and the skill effect on the
        // owner's item has to be taken off here as well.
        if (m_fTime <= 0.0f)
        {
            m_nState = SHOT_FADING;
            m_bAlive = 0;
            if (m_nSkillNumber != 0) RemoveOwnerItemEffect(static_cast<int32_t>(m_nSkillNumber));
        }
        else
        {
            D3DXVECTOR3 travelled = m_vStart - m_vPos;
            // The vector points back toward the shooter, so adding 15 units that way lengthens it:
            // 485 units flown count as about 500, and the shot ends at the shield.
            if (const CUnit* target = GetTarget(); target && target->m_bShieldOn)
                travelled += Normalized(owner->m_vPos - target->m_vPos) * 15.0f;
            if (m_bAimed) TestObstacles(travelled, dt * m_fSpeed);
            // The state is checked again because TestObstacles may just have ended the flight, and
            // its impact point must not be overwritten.
            if (m_nState == SHOT_FLYING && Length(travelled) >= m_fFlightLength)
            {
                m_nState = SHOT_HIT;
                m_vPos = m_vOwnerTrack = m_vDest;
                // Ending without an impact: the hit shows at the aim point.
                Impact(m_vDest);
            }
            m_vPos += m_vForward * (m_fSpeed * dt);
            m_vOwnerTrack += m_vForward * (m_fSpeed * dt);
        }
    }
    else if (m_nState == SHOT_HIT)
        ShowHit();
    else if (m_nState == SHOT_FADING && (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning()))
        m_bAlive = 0;

    // These are view matrices, like m_matFrozen, and become world matrices by inversion below.
    // While fading, both use the frozen one, so later changes to the position do not move the hit.
    D3DXMATRIX look, trackLook;
    if (m_nState == SHOT_FADING)
        look = trackLook = m_matFrozen;
    else
    {
        const D3DXVECTOR3 at = m_vPos + m_vForward, trackAt = m_vOwnerTrack + m_vForward;
        D3DXMatrixLookAtRH(&look, &m_vPos, &at, &m_vUp);
        D3DXMatrixLookAtRH(&trackLook, &m_vOwnerTrack, &trackAt, &m_vUp);
    }
    if (!D3DXMatrixInverse(&m_matWorld, nullptr, &look)) D3DXMatrixIdentity(&m_matWorld);
    D3DXMATRIX trackWorld;
    if (!D3DXMatrixInverse(&trackWorld, nullptr, &trackLook)) D3DXMatrixIdentity(&trackWorld);
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(dt);
    }
    // The owner's item gets the matrix of the parallel track, not the one of the shot itself.
    SetOwnerItemMatrix(MakeCondition(m_nCondLow, m_nCondHigh), trackWorld);
}
