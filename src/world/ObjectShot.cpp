// The object shot: an effect at the target, or a blast around the firing unit that marks every
// craft within the weapon's range.

#include "world/Shots.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/ConditionEffectSet.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr uint32_t kBlastCondition = 0x20000;

bool IsUnitType(int32_t type)
{
    return type >= UNIT_TYPE_GAME_MASTER && type <= UNIT_TYPE_MONSTER;
}
} // namespace

// A call with no target and the condition pair 0x20000 and 0 is a blast: besides its own effect it
// spawns one hit shot for each craft in range. Those shots carry a target, so the blast branch
// cannot run again inside them.
CObjectShot::CObjectShot(CUnit* owner, CUnit* target, uint32_t low, uint32_t high, uint32_t itemNumber,
                         const ITEM_INFO* appearance)
    : m_pAppearance(appearance)
{
    SetOwner(owner);
    SetTarget(target);
    m_pItemInfo = g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)) : nullptr;
    // A null owner ends here too, because the code below reads its position and forward vector
    // without another test.
    if (!m_pItemInfo || !owner)
    {
        // The server named an item this client does not know: the shot is left out.
        DbgOut("Object shot: no item %u\n", itemNumber);
        m_bAlive = 0;
        return;
    }
    const uint32_t effect = appearance ? appearance->ImageNum : m_pItemInfo->ImageNum;
    char name[16];
    std::snprintf(name, sizeof(name), "%08u", effect);
    SetEffect(name);
    if (!m_pEffectSet) return;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    SetCondition(low, high);
    if (!target && low == kBlastCondition && high == 0)
    {
        const float range = static_cast<float>(m_pItemInfo->Range);
        auto near = [&](const CUnit& unit)
        {
            // The distance runs from centre to centre and the limit is inclusive: with a range of
            // 500, a craft exactly 500 units away is hit.
            const D3DXVECTOR3 d = unit.m_vPos - owner->m_vPos;
            return D3DXVec3Length(&d) <= range;
        };
        if (g_pMyGear && near(*g_pMyGear)) SpawnHit(g_pMyGear);
        if (g_pScene)
            for (const auto& [index, gear] : g_pScene->m_OtherGears)
                if (gear && near(*gear)) SpawnHit(gear);
    }
    if (target && IsUnitType(target->m_nType))
    {
        // This points from the target back to the shooter. A shielded target shows the effect 15
        // units out on that side. Otherwise each axis draws its own factor from 0 to 9, so hits
        // scatter over the facing side instead of sharing one point.
        const D3DXVECTOR3 away = Normalized(owner->m_vPos - target->m_vPos);
        m_vForward = Normalized(target->m_vPos - owner->m_vPos);
        if (target->m_bShieldOn)
        {
            m_vPos = target->m_vPos + away * 15.0f;
            target->CreatePointEffect(owner->m_vPos.x, owner->m_vPos.y, owner->m_vPos.z);
        }
        else
            m_vPos = target->m_vPos + D3DXVECTOR3(static_cast<float>(std::rand() % 10) * away.x,
                                                  static_cast<float>(std::rand() % 10) * away.y,
                                                  static_cast<float>(std::rand() % 10) * away.z);
    }
    else
    {
        m_vForward = owner->m_vForward;
        m_vPos = owner->m_vPos;
    }
    m_vUp = D3DXVECTOR3(0, 1, 0);
    UpdateWorldMatrix();
}

void CObjectShot::SpawnHit(CUnit* target)
{
    if (!g_pScene || !g_pScene->m_pWeaponObjects) return;
    g_pScene->m_pWeaponObjects->AddChild(new CObjectShot(GetOwner(), target, SHOT_CONDITION_HIT, 0,
                                                         m_pItemInfo->ItemNum, m_pAppearance));
}

void CObjectShot::Tick()
{
    if (!m_pEffectSet) return;
    // The constructor handed over the matrix before the shot had its place, so passing it again
    // here brings the final position to the effect.
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->Tick(GetAppFrameElapsedTime());
    // The shot has no timer of its own; it lives as long as one effect group still runs.
    if (!m_pEffectSet->IsAnyGroupRunning()) m_bAlive = 0;
}
