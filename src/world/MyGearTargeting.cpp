// Cursor targeting and lock-on of the own craft.
// Least form until the targeting is built: the cursor is read and the ray points along the nose;
// no unit is hovered or locked by the cursor. Releasing a lock, the client indexes of targets and
// the attack test work.

#include "world/MyGear.h"

#include "engine/Scene.h"
#include "net/MessageTypes.h"
#include "world/AttackCountdown.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "ui/Interface.h"

using namespace mygear;

namespace
{
#pragma pack(push, 1)
struct LOCK_ON
{
    uint16_t OwnIndex;
    uint16_t TargetIndex;
};
#pragma pack(pop)
static_assert(sizeof(LOCK_ON) == 4);

bool IsOtherCraft(const CUnit* unit)
{
    return unit && unit->m_nType == UNIT_TYPE_OTHER_GEAR;
}
} // namespace

void CMyGear::UpdateCursorRay()
{
    const POINT cursor = UiCursorPoint();
    m_ptCursor = cursor;
    m_ptCursorOffset = {cursor.x - static_cast<int>(GetAppBackBufferWidth() / 2),
                        cursor.y - static_cast<int>(GetAppBackBufferHeight() / 2)};
    m_vCursorRay = m_bRearView ? -m_vForward : m_vForward;
}

void CMyGear::UpdateTargeting() {}

void CMyGear::Unlock()
{
    CUnit* locked = m_PrimaryTarget.Get();
    if (!locked) return;
    const bool freeAttack = m_pAttackCountdown && m_pAttackCountdown->m_bFreeAttack;
    if (IsOtherCraft(locked) && !freeAttack)
    {
        const LOCK_ON body{m_Character.ClientIndex, locked->GetClientIndex()};
        SendField(T_FC_MOVE_UNLOCKON, &body, sizeof(body));
    }
    AddSystemLine("解除锁定", kColourGreen);
    m_PrimaryTarget.Clear();
}

uint16_t CMyGear::GetLockedTargetIndex() const
{
    return GetTargetIndex(m_PrimaryTarget.Get());
}

uint16_t CMyGear::GetTargetIndex(const CUnit* unit) const
{
    if (!unit || (unit->m_nType != UNIT_TYPE_OTHER_GEAR && unit->m_nType != UNIT_TYPE_MONSTER)) return 0;
    return unit->GetClientIndex();
}

int CMyGear::IsTargetOccluded(CUnit* unit) const
{
    return unit && (unit->m_nType == UNIT_TYPE_OTHER_GEAR || unit->m_nType == UNIT_TYPE_MONSTER) ? unit->IsOccluded()
                                                                                                   : 0;
}

int CMyGear::CanAttackOtherGear(uint16_t clientIndex) const
{
    if (!g_pScene) return 0;
    auto found = g_pScene->m_OtherGears.find(clientIndex);
    if (found == g_pScene->m_OtherGears.end() || !found->second) return 0;
    const CAttackCountdown* countdown = found->second->m_pAttackCountdown.get();
    const bool ownFreeAttack = m_pAttackCountdown && m_pAttackCountdown->m_bFreeAttack;
    return (countdown && countdown->CanAttack()) || ownFreeAttack ? 1 : 0;
}
