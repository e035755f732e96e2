// Cursor targeting and lock-on of the own craft.

#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "net/MessageTypes.h"
#include "faces/InterfaceManager.h"
#include "ui/UiPosition.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "net/FieldRequests.h"
#include "net/FieldRequestsCraft.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cmath>

namespace
{
constexpr int32_t kLockOnSound = 36;

bool IsOtherCraft(const CUnit* unit)
{
    return unit && unit->m_nType == UNIT_TYPE_OTHER_GEAR;
}

void SetAim(int state)
{
    if (ITargetHud* hud = mygear::TargetHud()) hud->SetSuppressed(state);
}

// The radius grows with the screen width: 20 pixels at 800, 48 at 1920.
float HoverRadius()
{
    return static_cast<float>(GetAppBackBufferWidth()) * 0.00125f * 20.0f;
}
// The wider circle about the screen centre: 30 pixels at a width of 800, 72 at 1920.
float CentreRadius()
{
    return static_cast<float>(GetAppBackBufferWidth()) * 0.00125f * 30.0f;
}
bool Within(int dx, int dy, float radius)
{
    return std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy) < radius;
}
} // namespace

// Stores the cursor and its offset from the screen centre, then turns the cursor into a world
// direction by undoing the projection and the view.
void CMyGearTargeting::UpdateCursorRay()
{
    const POINT cursor = UiCursorPoint();
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    m_ptCursor = cursor;
    // Written before the camera test, so formation steering gets a fresh offset even when no ray
    // can be made.
    m_ptCursorOffset = {cursor.x - width / 2, cursor.y - height / 2};
    if (!g_pCamera || width <= 0 || height <= 0) return;
    const D3DXMATRIX& projection = g_pCamera->m_D3DCamera.GetProjMatrix();
    // Maps the pixel to the range -1 to 1 and divides by the projection scale: x = 600 at width
    // 800 gives 0.5 before the division. Screen y grows downward, hence the minus in the next
    // line.
    const float sx = (2.0f * cursor.x / width - 1.0f) / projection._11;
    const float sy = -((2.0f * cursor.y / height - 1.0f) / projection._22);
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &g_pCamera->m_D3DCamera.GetViewMatrix());
    // Multiplies the view-space direction (sx, sy, 1) by the first three rows of the inverse view.
    // The fourth row, the camera position, stays out because a direction has no place.
    const D3DXVECTOR3 ray(sx * inverse._11 + sy * inverse._21 + inverse._31,
                          sx * inverse._12 + sy * inverse._22 + inverse._32,
                          sx * inverse._13 + sy * inverse._23 + inverse._33);
    m_vCursorRay = Normalized(ray);
    if (m_Gear.Input().m_bRearView) m_vCursorRay = -m_vCursorRay;
}

// Goes through the primary weapon's candidates to choose the hovered unit and the aim display,
// then locks the hovered unit if nothing is locked yet. Without a radar it changes nothing.
void CMyGearTargeting::UpdateTargeting()
{
    CItem* radar = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(POS_RADAR) : nullptr;
    if (!radar || m_Gear.Input().IsObserving()) return;
    // While a skill waits, its aim display takes over and the present lock is left alone.
    if (m_Gear.m_pSkillManager && m_Gear.m_pSkillManager->GetAwaitingSkillNumber() != 0)
    {
        SetAim(TARGET_AIM_SKILL);
        return;
    }
    const IHudWindows* main = mygear::GameMain();
    if (mygear::CraftFlags().bModal || (main && main->IsBlockingWindow()) || GetAppGameState() == 8 ||
        m_Gear.Input().m_bFreeCursor || m_Gear.m_nUnitState == UNIT_STATE_LANDED)
    {
        SetAim(TARGET_AIM_NONE);
        return;
    }
    const bool onGround = m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0;
    const bool firing = m_Gear.Input().m_bFirePrimary != 0;
    bool atCentre = Within(m_ptCursorOffset.x, m_ptCursorOffset.y, CentreRadius());
    // Without a primary weapon there are no candidates; only the aim display follows the cursor
    // and the trigger.
    if (!m_Gear.m_pPrimaryAttack)
    {
        SetAim(onGround || atCentre ? (firing ? TARGET_AIM_FIRING : TARGET_AIM_NO_LOCK) : TARGET_AIM_AWAY);
        return;
    }

    const POINT cursor = UiCursorPoint();
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    atCentre = Within(cursor.x - width / 2, cursor.y - height / 2, CentreRadius());
    const float hover = HoverRadius();
    m_HoveredUnit.Clear();
    // Tells whether a candidate settled the scan. If none did, the aim display is set after the
    // loop from the cursor and the trigger alone.
    bool stopped = false;
    for (const auto& candidate : m_Gear.m_pPrimaryAttack->m_Candidates)
    {
        CUnit* unit = g_pScene ? g_pScene->FindUnit(candidate.first) : nullptr;
        // A candidate is only an index, and its unit may no longer be in the scene.
        if (!unit) continue;
        const bool underCursor = Within(cursor.x - unit->m_nScreenX, cursor.y - unit->m_nScreenY, hover);
        if (onGround)
        {
            if (!underCursor)
            {
                SetAim(TARGET_AIM_NO_LOCK);
                continue;
            }
            m_HoveredUnit.Set(unit);
            const ITEM_INFO* record = radar->GetItemRecord();
            // Counts as in range only for the unit already locked, so a unit just found under the
            // cursor shows no lock until a later call.
            const bool inRange =
                m_PrimaryTarget.Is(unit) && record &&
                Length(unit->m_vPos - m_Gear.m_vPos) < CalcParamScaledA(*record, m_Gear.m_ParamFactor);
            if (inRange) SetAim(firing ? TARGET_AIM_FIRING : TARGET_AIM_LOCKED);
            else SetAim(firing ? TARGET_AIM_FIRING_FREE : TARGET_AIM_NO_LOCK);
            stopped = true;
            break;
        }
        if (!atCentre)
        {
            SetAim(TARGET_AIM_AWAY);
            // Away from the centre the cursor need not touch the unit: with no lock the first
            // candidate present is taken, with a lock only the locked unit itself.
            if (!m_PrimaryTarget.IsSet() || m_PrimaryTarget.Is(unit))
            {
                m_HoveredUnit.Set(unit);
                stopped = true;
                break;
            }
            continue;
        }
        // Near the screen centre the first candidate decides the scan.
        stopped = true;
        // Close to the exact centre the cursor doesn't have to be on the unit; the smaller hover
        // radius is enough.
        if (underCursor || Within(cursor.x - width / 2, cursor.y - height / 2, hover))
        {
            m_HoveredUnit.Set(unit);
            if (firing)
            {
                if (m_Gear.Input().m_bFireReleased == 1 && !m_PrimaryTarget.IsSet())
                    m_PrimaryTarget.Set(unit);
                SetAim(TARGET_AIM_FIRING);
            }
            else SetAim(TARGET_AIM_BASE);
        }
        break;
    }
    if (!stopped)
    {
        if (onGround || atCentre) SetAim(firing ? TARGET_AIM_FIRING_FREE : TARGET_AIM_BASE);
        else SetAim(TARGET_AIM_AWAY);
    }

    CUnit* hovered = m_HoveredUnit.Get();
    // A lock is not replaced by hovering over another unit; it must be cleared first. An occluded
    // unit is not locked.
    if (m_PrimaryTarget.IsSet() || !hovered || IsTargetOccluded(hovered)) return;
    m_PrimaryTarget.Set(hovered);
    const bool freeAttack = m_Gear.m_pAttackCountdown && m_Gear.m_pAttackCountdown->m_bFreeAttack;
    // The server hears of locks on other craft only, and not during free attack. Monsters are
    // locked without a request.
    if (IsOtherCraft(hovered) && !freeAttack)
    {
        mygear::SendRequest(
            FieldRequests::MoveLockOn(m_Gear.Pilot().ClientIndex(), hovered->GetClientIndex()));
    }
    mygear::PlaySoundAt(kLockOnSound, m_Gear.m_vPos);
}

// Clears the lock, and sends the unlock request under the same conditions as the lock request in
// UpdateTargeting, so that the two stay paired.
void CMyGearTargeting::Unlock()
{
    CUnit* locked = m_PrimaryTarget.Get();
    if (!locked) return;
    const bool freeAttack = m_Gear.m_pAttackCountdown && m_Gear.m_pAttackCountdown->m_bFreeAttack;
    if (IsOtherCraft(locked) && !freeAttack)
    {
        mygear::SendRequest(
            FieldRequests::MoveUnlockOn(m_Gear.Pilot().ClientIndex(), locked->GetClientIndex()));
    }
    mygear::AddSystemLine("解除锁定", mygear::kColourGreen);
    m_PrimaryTarget.Clear();
}

uint16_t CMyGearTargeting::GetLockedTargetIndex() const
{
    return GetTargetIndex(m_PrimaryTarget.Get());
}

// Gives 0 for no unit and for units that are neither another craft nor a monster, so callers must
// read 0 as no target.
uint16_t CMyGearTargeting::GetTargetIndex(const CUnit* unit) const
{
    if (!unit || (unit->m_nType != UNIT_TYPE_OTHER_GEAR && unit->m_nType != UNIT_TYPE_MONSTER)) return 0;
    return unit->GetClientIndex();
}

// Units of other types, and no unit at all, count as not occluded.
int CMyGearTargeting::IsTargetOccluded(CUnit* unit) const
{
    return unit && (unit->m_nType == UNIT_TYPE_OTHER_GEAR || unit->m_nType == UNIT_TYPE_MONSTER) ? unit->IsOccluded()
                                                                                                   : 0;
}

int IsOtherGearPresent(uint16_t clientIndex)
{
    return g_pScene && g_pScene->m_OtherGears.count(clientIndex) ? 1 : 0;
}

// Attack is allowed when the other craft's countdown permits it or when the own craft is in free
// attack. A craft that is not in the scene can't be attacked.
int CMyGearTargeting::CanAttackOtherGear(uint16_t clientIndex) const
{
    if (!IsOtherGearPresent(clientIndex)) return 0;
    auto found = g_pScene->m_OtherGears.find(clientIndex);
    // The index may be present with no craft behind it, which the count above doesn't show.
    if (found == g_pScene->m_OtherGears.end() || !found->second) return 0;
    const CAttackCountdown* countdown = found->second->m_pAttackCountdown.get();
    const bool ownFreeAttack = m_Gear.m_pAttackCountdown && m_Gear.m_pAttackCountdown->m_bFreeAttack;
    return (countdown && countdown->CanAttack()) || ownFreeAttack ? 1 : 0;
}
