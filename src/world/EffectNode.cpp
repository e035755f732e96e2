#include "world/EffectNode.h"

#include "app/AppServices.h"
#include "core/VectorMath.h"
#include "data/MapInfoHelpers.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "engine/Scene.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "world/AttackCountdown.h"
#include "world/MyGear.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kSoundLockedOn = 36;
constexpr int32_t kGroundBurstEffect = 1100001;
constexpr uint32_t kUnitEffectCondition = 0x2;
} // namespace

D3DXMATRIX WorldFromLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX view, world;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    if (!D3DXMatrixInverse(&world, nullptr, &view)) D3DXMatrixIdentity(&world);
    return world;
}

D3DXVECTOR3 GetCameraEye()
{
    return g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

D3DXVECTOR3 GetCameraUp()
{
    return g_pCamera ? g_pCamera->m_D3DCamera.GetUpVec() : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
}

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
        auto* object = static_cast<CEffectNode*>(node);
        const bool guided = node->m_nType == UNIT_TYPE_GUIDED_SHOT_A || node->m_nType == UNIT_TYPE_GUIDED_SHOT_B;
        if (guidedOnly && !guided) continue;
        if (!object->m_Target.Is(unit)) continue;
        object->m_Target.Clear();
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

void CEffectNode::Move(int kind)
{
    const float dt = GetAppFrameElapsedTime();
    const float factor = kind == 1 ? 2.0f : 1.0f;
    m_vPos += m_vForward * (factor * m_fSpeed * dt);
}

void CEffectNode::UpdateWorldMatrix()
{
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
}

void CEffectNode::LockOwnerAsTarget()
{
    CMyGear* own = g_pMyGear;
    CUnit* owner = GetOwner();
    if (!own || !owner || !m_Target.Is(own)) return;
    if (own->m_SecondaryTarget.Get() || own->m_nAlphaMode == 1) return;
    if (!GetMapInfoFlag(own->m_Character.MapIndex) && owner->m_nStateFlags == 0) return;
    own->m_SecondaryTarget.Set(owner);
    own->m_pAttackCountdown->Finish();
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kSoundLockedOn, own->m_vPos, TRUE);
}

void CEffectNode::SetOwnerItemMatrix(uint64_t key, const D3DXMATRIX& matrix)
{
    CUnit* owner = GetOwner();
    if (owner && owner->m_pItemEffects) owner->m_pItemEffects->SetGroupMatrix(key, matrix);
}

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
    if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning()) m_bAlive = 0;
}

// Scene effect.

CSceneEffect::CSceneEffect(float x, float y, float z, float speed, float dirX, float dirY, float dirZ)
    : m_vPos(x, y, z), m_vDir(dirX, dirY, dirZ), m_fSpeed(speed)
{
    m_vUp = Normalized(D3DXVECTOR3(0.0f, -m_vDir.z, m_vDir.y));
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vDir, m_vUp);
}

void CSceneEffect::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    const float k = 10.0f * dt;
    m_fSpeed += k;
    m_vDir.y -= k;
    m_vDir = Normalized(m_vDir);
    m_vPos += m_vDir * (m_fSpeed * dt);
    m_matWorld = WorldFromLookAt(m_vPos, GetCameraEye(), GetCameraUp());

    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    const float tx = std::trunc(m_vPos.x * 0.025f), tz = std::trunc(m_vPos.z * 0.025f);
    if (!terrain || tx < 0.0f || tz < 0.0f || tx >= static_cast<float>(terrain->GetWidth()) ||
        tz >= static_cast<float>(terrain->GetDepth()))
    {
        m_bAlive = 0;
        return;
    }
    float ground = 0.0f;
    if (!terrain->HitGround(m_vPos.x, m_vPos.y, m_vPos.z, &ground, nullptr)) return;
    if (m_vPos.y + 10.0f > ground) return;
    m_bAlive = 0;
    if (CSceneNode* list = GetAppWorldEffectNode())
        list->AddChild(new CEffectInstance(kGroundBurstEffect, m_vPos.x, ground, m_vPos.z, 0.0f, 0.0f, 0.0f, 0.0f));
}
