/*
 * Gives weapon objects and unit effects their shared parts: an effect set with its condition,
 * movement along a direction, and links to an owner and a target. Derived classes change position
 * and direction first, then call UpdateWorldMatrix and pass the matrix to the set. Some methods
 * act on the owner instead, through its item effect list or, for the own craft as target, its
 * targeting. CUnitEffect shows the full cycle: it is placed at its owner in each Tick and dies
 * when its effect groups have ended.
 */
#include "world/EffectNode.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "core/VectorMath.h"
#include "data/MapInfoHelpers.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "world/AttackCountdown.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kSoundLockedOn = 36;
constexpr uint32_t kUnitEffectCondition = 0x2;
} // namespace

// The product is formed before it is stored, so out and v may be the same vector.
D3DXVECTOR3* Vec3Scale(D3DXVECTOR3* out, float s, const D3DXVECTOR3* v)
{
    *out = *v * s;
    return out;
}

D3DXVECTOR3* Vec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    return D3DXVec3Cross(out, a, b);
}

void ForgetAsTarget(const CUnit* unit, bool guidedOnly)
{
    if (!g_pScene || !g_pScene->m_pWeaponObjects || !unit) return;
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
    {
        // The cast is unchecked, so the children of m_pWeaponObjects must derive from CEffectNode.
        auto* object = static_cast<CEffectNode*>(node);
        const bool guided = node->m_nType == UNIT_TYPE_GUIDED_SHOT_A || node->m_nType == UNIT_TYPE_GUIDED_SHOT_B;
        if (guidedOnly && !guided) continue;
        if (!object->m_Target.Is(unit)) continue;
        object->m_Target.Clear();
        // State 7 needs a target, so a mine that loses it goes back to state 0. With guidedOnly,
        // mines were already skipped above and keep both.
        if (node->m_nType == UNIT_TYPE_MINE && object->m_nState == 7) object->m_nState = 0;
    }
}

// Effect node.

CEffectNode::~CEffectNode()
{
    if (!m_pEffectSet) return;
    m_pEffectSet->InvalidateDeviceObjects();
    m_pEffectSet->DeleteDeviceObjects();
    delete m_pEffectSet;
}

// The old set is deleted before the load, so a failure leaves the node with no set. The new set
// does not receive the stored condition; SetCondition must follow.
void CEffectNode::SetEffect(const char* name)
{
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
        m_pEffectSet = nullptr;
    }
    auto* set = new CConditionEffectSet;
    if (!set->Load(name))
    {
        delete set;
        return;
    }
    set->InitDeviceObjects();
    set->RestoreDeviceObjects();
    m_pEffectSet = set;
}

void CEffectNode::SetCondition(uint32_t low, uint32_t high)
{
    m_nCondLow = low;
    m_nCondHigh = high;
    if (m_pEffectSet) m_pEffectSet->SetCondition(MakeCondition(low, high));
}

// Changes the position only, so UpdateWorldMatrix must follow before the matrix is used. With a
// forward of length 1, a speed of 100 and a frame of 0.02 seconds, the step is 2 units, or 4 for
// kind 1.
void CEffectNode::Move(int kind)
{
    const float dt = GetAppFrameElapsedTime();
    const float factor = kind == 1 ? 2.0f : 1.0f;
    m_vPos += m_vForward * (factor * m_fSpeed * dt);
}

void CEffectNode::UpdateWorldMatrix()
{
    // Forward and up start as zero vectors and must be set first, since a view without a direction
    // has no axes.
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
}

void CEffectNode::LockOwnerAsTarget()
{
    CMyGear* own = g_pMyGear;
    CUnit* owner = GetOwner();
    if (!own || !owner || !m_Target.Is(own)) return;
    // An existing secondary target is kept. This also makes repeated calls harmless, as the sound
    // and countdown below run only when a new lock is made.
    if (own->Targeting().m_SecondaryTarget.Get() || own->m_nAlphaMode == 1) return;
    // On a map without the flag, the owner is taken only if it has some state flag set.
    if (!GetMapInfoFlag(own->Pilot().MapIndex()) && owner->m_nStateFlags == 0) return;
    own->Targeting().m_SecondaryTarget.Set(owner);
    own->m_pAttackCountdown->Finish();
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kSoundLockedOn, own->m_vPos, TRUE);
}

void CEffectNode::SetOwnerItemMatrix(uint64_t key, const D3DXMATRIX& matrix)
{
    CUnit* owner = GetOwner();
    if (owner && owner->m_pItemEffects) owner->m_pItemEffects->SetGroupMatrix(key, matrix);
}

// The condition goes to the item's effect in the owner's list, not to this node's own set. The two
// words are remembered here only when that list exists.
void CEffectNode::SetOwnerItemCondition(int32_t itemNumber, uint32_t low, uint32_t high)
{
    CUnit* owner = GetOwner();
    if (!owner || !owner->m_pItemEffects) return;
    m_nCondLow = low;
    m_nCondHigh = high;
    owner->m_pItemEffects->SetItemCondition(itemNumber, MakeCondition(low, high));
}

void CEffectNode::RemoveOwnerItemEffect(int32_t itemNumber)
{
    CUnit* owner = GetOwner();
    if (owner && owner->m_pItemEffects) owner->m_pItemEffects->RemoveItemEffect(itemNumber);
}

// Unit effect.

CUnitEffect::CUnitEffect(CUnit* owner, int32_t effectNumber, float x, float y, float z)
{
    m_nType = UNIT_TYPE_UNIT_EFFECT;
    m_nState = -1;
    // Set before Place, which takes its direction from this point.
    m_vDest = D3DXVECTOR3(x, y, z);
    SetOwner(owner);
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", effectNumber);
    SetEffect(name);
    if (!owner || !m_pEffectSet)
    {
        m_bAlive = 0;
        return;
    }
    Place(*owner);
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    SetCondition(kUnitEffectCondition, 0);
}

// The destination stays fixed while the unit moves, so the direction is worked out again on each
// call.
void CUnitEffect::Place(const CUnit& owner)
{
    m_vForward = Normalized(m_vDest - owner.m_vPos);
    m_vPos = owner.m_vPos;
    m_vUp = owner.m_vUp;
    UpdateWorldMatrix();
}

void CUnitEffect::Tick()
{
    CUnit* owner = GetOwner();
    if (!owner)
    {
        m_bAlive = 0;
        return;
    }
    Place(*owner);
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(GetAppFrameElapsedTime());
    }
    // Tested after the set has ticked, so the effect ends in the same frame as its last group.
    if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning()) m_bAlive = 0;
}
