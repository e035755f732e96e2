#pragma once
// Short-lived world objects that show one condition effect set: the base of shots and mines
// (CEffectNode) and the effect that a unit aims at a point (CUnitEffect).

#include "engine/SceneEffect.h"
#include "core/SceneNode.h"
#include "platform/D3DXMath.h"
#include "world/Unit.h"

#include <cstdint>

class CConditionEffectSet;
struct ITEM_INFO;

class CEffectNode : public CSceneNode
{
public:
    CEffectNode() { D3DXMatrixIdentity(&m_matWorld); }
    ~CEffectNode() override;

    // Replaces the set by the one of that objectInfo entry; none when it does not load.
    void SetEffect(const char* name);
    void SetCondition(uint32_t low, uint32_t high);
    // Kind 0: along forward at the speed; kind 1: at twice the speed.
    void Move(int kind);
    // A weapon object aimed at the own craft makes its owner the own secondary target.
    void LockOwnerAsTarget();
    void SetOwnerItemMatrix(uint64_t key, const D3DXMATRIX& matrix);
    void SetOwnerItemCondition(int32_t itemNumber, uint32_t low, uint32_t high);
    void RemoveOwnerItemEffect(int32_t itemNumber);

    // The units are named by client index and looked up each time: the scene may delete them.
    CUnit* GetOwner() const { return m_Owner.Get(); }
    CUnit* GetTarget() const { return m_Target.Get(); }
    void SetOwner(const CUnit* unit) { m_Owner.Set(unit); }
    void SetTarget(const CUnit* unit) { m_Target.Set(unit); }

    UNIT_LINK m_Owner;
    UNIT_LINK m_Target;
    D3DXVECTOR3 m_vPos{0, 0, 0};
    D3DXVECTOR3 m_vForward{0, 0, 0};
    D3DXVECTOR3 m_vUp{0, 0, 0};
    D3DXMATRIX m_matWorld{};
    D3DXVECTOR3 m_vDest{0, 0, 0};
    D3DXVECTOR3 m_vStart{0, 0, 0};
    int32_t m_nState = 0;
    float m_fTime = 0.0f;
    float m_fSpeed = 0.0f;
    const ITEM_INFO* m_pItemInfo = nullptr;
    uint32_t m_nCondLow = 0;
    uint32_t m_nCondHigh = 0;
    CConditionEffectSet* m_pEffectSet = nullptr; // owned

protected:
    void UpdateWorldMatrix();
};

// An effect from a unit toward a point, following the unit until its groups end.
class CUnitEffect : public CEffectNode
{
public:
    CUnitEffect(CUnit* owner, int32_t effectNumber, float x, float y, float z);
    void Tick() override;

private:
    void Place(const CUnit& owner);
};

// Every weapon object of the scene aimed at the unit forgets it (only the guided shots with
// guidedOnly); a mine chasing it lies down again.
void ForgetAsTarget(const CUnit* unit, bool guidedOnly);

D3DXVECTOR3* Vec3Scale(D3DXVECTOR3* out, float s, const D3DXVECTOR3* v);
D3DXVECTOR3* Vec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);

// Height where a ray straight down from (x, 100, z) meets the terrain; 0 off the map or
// without a hit.
float GetTerrainHeightByRay(float x, float y, float z);
