/*
 * Runs one mine from the server message that creates it to the end of its explosion. The
 * constructor reads the body, places the mine at its owner or at the drop point, and loads the
 * effect named after its item. Tick then works by state: a lying mine flies and waits, a chasing
 * one is handed to Chase, and an exploding one lasts until its effect set has no running group.
 * For a mine of the own craft, Tick and Search send attack requests spaced by m_fCooldown and
 * Chase reports the hit; sending an attack request leaves the state as it is. SendAttackFind and
 * SendDelete set m_nMineId to -1, after which FindMine no longer matches the old id.
 */
#include "world/Mine.h"

#include "core/VectorMath.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "engine/ConditionEffectSet.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kOwnerReach = 1000.0f;
// Loaded into m_fCooldown after an attack request, so Search stays quiet until it has run below
// zero.
constexpr float kAttackWait = 2.0f;
constexpr float kShieldDistance = 15.0f;

// Units in other states are passed over as targets by Tick and Search. CMonsterUnit::StartMove
// accepts moves in the same four states.
bool IsMovingState(int32_t state)
{
    return state == 0 || state == 4 || state == 5 || state == 6;
}

// Gives 0 without an own craft, which is also the m_nOwnerIndex of a mine somebody else laid, so a
// bare comparison of the two is not enough.
uint16_t OwnCraftIndex()
{
    return g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
}
} // namespace

// Both layouts end in the same three 16-bit drop coordinates. Before them come 2 + 2 + 4 + 4 bytes
// for a laid mine, or 4 + 4 + 8 for a shown item.
CMine::CMine(const uint8_t* body, size_t length, bool showItem)
{
    m_nType = UNIT_TYPE_MINE;
    orv::ByteReader reader(body, length);
    int32_t itemNumber = 0;
    int16_t drop[3] = {};
    if (showItem)
    {
        reader.read(m_nMineId);
        reader.read(itemNumber);
        reader.skip(8);
    }
    else
    {
        uint16_t owner = 0, target = 0;
        reader.read(owner);
        reader.read(target);
        reader.read(m_nMineId);
        reader.read(itemNumber);
        if (reader.ok() && g_pScene)
        {
            CUnit* found = nullptr;
            if (owner > 9999)
                found = g_pScene->FindUnit(owner);
            else if (g_pMyGear && owner == OwnCraftIndex())
            {
                found = g_pMyGear;
                // No other branch sets m_nOwnerIndex or m_nTargetIndex, so IsLaidByOwnCraft stays
                // false for mines of others and their Tick sends no request.
                m_nOwnerIndex = owner;
                if (target)
                {
                    m_nTargetIndex = target;
                    SetTarget(g_pScene->FindUnit(target));
                }
            }
            else
                found = g_pScene->FindUnit(owner);
            if (found)
            {
                SetOwner(found);
                m_vPos = found->m_vPos;
            }
        }
    }
    reader.readBytes(drop, sizeof(drop));
    if (!reader.ok())
    {
        m_bAlive = 0;
        return;
    }
    const D3DXVECTOR3 dropPoint(drop[0], drop[1], drop[2]);
    // A laid mine with a known owner keeps the owner's position as its start and flies from there;
    // otherwise it appears at the drop point and the drop distance is 0.
    if (showItem || !GetOwner()) m_vPos = dropPoint;
    m_vStart = m_vPos;
    m_vDest = dropPoint;
    m_fDropDistance = Distance(m_vDest, m_vPos);
    // A zero distance has no direction to normalize, so the mine then faces along +Z.
    m_vForward = m_fDropDistance > 0.0f ? Normalized(m_vDest - m_vPos) : D3DXVECTOR3(0, 0, 1);
    if (showItem)
    {
        m_vForward = D3DXVECTOR3(0, 0, 1);
        m_bArrived = 1;
        m_fLifetime = 0.0f;
    }
    m_vUp = D3DXVECTOR3(0, 1, 0);
    UpdateWorldMatrix();
    m_fSpeed = 100.0f;

    m_pItemInfo = g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    if (m_pItemInfo)
    {
        char name[16];
        // The effect name is the image number padded to eight digits: 1234 gives "00001234".
        std::snprintf(name, sizeof(name), "%08d", static_cast<int32_t>(m_pItemInfo->ImageNum));
        SetEffect(name);
    }
    m_nCondLow = MINE_CONDITION_LYING;
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->SetCondition(m_nCondLow);
    }
    m_nGridX = static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE);
    m_nGridZ = static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE);
    // Without item info or an own craft the range keeps its default of 100.
    if (m_pItemInfo && g_pMyGear) m_fDetectRange = CalcMineValue(*m_pItemInfo, g_pMyGear->m_ParamFactor);
    LockOwnerAsTarget();
}

bool CMine::IsLaidByOwnCraft() const
{
    // The test for 0 keeps a mine without a recorded owner from matching a client index of 0.
    return g_pMyGear && m_nOwnerIndex != 0 && m_nOwnerIndex == OwnCraftIndex();
}

void CMine::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    if (!GetOwner())
    {
        m_bAlive = 0;
        return;
    }
    if (m_nState == MINE_LYING)
    {
        // Stops falling once it is below zero, which is what Search waits for. It starts at 0, so
        // the first frame with elapsed time already opens the search.
        if (m_fCooldown >= 0.0f) m_fCooldown -= dt;
        if (!(m_nCondLow & MINE_CONDITION_LYING)) SetCondition(MINE_CONDITION_LYING, 0);
        if (!m_bArrived)
        {
            Move(1);
            // Arrival is measured from the start, not by nearness to the goal, so a long frame
            // that overshoots the drop point still counts.
            if (Distance(m_vPos, m_vStart) >= m_fDropDistance) m_bArrived = 1;
        }
        m_nGridX = static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE);
        m_nGridZ = static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE);
        if (IsLaidByOwnCraft())
        {
            if (Distance(g_pMyGear->m_vPos, m_vPos) > kOwnerReach || m_fLifetime < 0.0f)
            {
                m_bAlive = 0;
                SendDelete();
                return;
            }
            m_fLifetime -= dt;
            CUnit* target = GetTarget();
            // A mine laid at a target watches that target alone while it flies. Once it has
            // arrived, or if it has no target, it takes the general search instead.
            if (target && !m_bArrived)
            {
                if (IsMovingState(target->m_nUnitState) && Distance(target->m_vPos, m_vPos) < m_fDetectRange)
                {
                    m_bArrived = 1;
                    SendAttack(static_cast<uint16_t>(m_nTargetIndex), target->m_vPos, 0);
                    m_fCooldown = kAttackWait;
                    return;
                }
            }
            else if (m_fCooldown < 0.0f)
                Search();
        }
    }
    else if (m_nState == MINE_CHASING)
        Chase(dt);
    else if (m_nState == MINE_EXPLODING)
    {
        // Without an effect set there is nothing to wait for, and the mine ends at once.
        if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning()) m_bAlive = 0;
    }

    UpdateWorldMatrix();
    AppWorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, m_nScreenX, m_nScreenY, m_nScreenDepth);
    const float m = m_fScreenMargin;
    const float width = static_cast<float>(GetAppBackBufferWidth()), height = static_cast<float>(GetAppBackBufferHeight());
    m_bOnScreen = -m < m_nScreenX && m_nScreenX < width + m && -m < m_nScreenY && m_nScreenY < height + m &&
                  m_nScreenDepth > -m && g_pMyGear && Distance(g_pMyGear->m_vPos, m_vPos) < 250.0f;
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(dt);
    }
}

void CMine::Search()
{
    CMyGear* own = g_pMyGear;
    // Other crafts are considered only while the own craft has some state flag set; the monster
    // loop below runs regardless.
    if (own->m_nStateFlags != 0)
    {
        float nearest = 1000.0f;
        for (auto& [index, gear] : g_pScene->m_OtherGears)
        {
            if (!IsMovingState(gear->m_nUnitState)) continue;
            // A craft with no flag, or with just the monster flag, is skipped unless it is the own
            // secondary target and either its countdown allows an attack or the own craft may
            // attack freely.
            if ((gear->m_nStateFlags == 0 || gear->m_nStateFlags == UNIT_FLAG_MONSTER) &&
                !(own->Targeting().m_SecondaryTarget.Is(gear) &&
                  (gear->m_pAttackCountdown->CanAttack() || own->m_pAttackCountdown->m_bFreeAttack)))
                continue;
            const float d = Distance(gear->m_vPos, m_vPos);
            if (!(d < nearest)) continue;
            nearest = d;
            // The first craft in map order that is in range ends the search. With a range of 100,
            // one at 90 met before one at 40 is the one attacked.
            if (!(d < m_fDetectRange)) continue;
            m_bArrived = 1;
            // The craft's dummies ride in its own list, never among the scene's field objects, so
            // a search of those would find none; the first of its list is taken (the earliest of its
            // last dummy message still flying), as guided shots and the weapons take it.
            if (!gear->m_Dummies.empty())
            {
                const CDropItem* dummy = gear->m_Dummies.front();
                SendAttack(static_cast<uint16_t>(index), dummy->m_vPos, dummy->m_nItemKey);
            }
            else
                SendAttack(static_cast<uint16_t>(index), gear->m_vPos, 0);
            m_fCooldown = kAttackWait;
            return;
        }
    }
    // Reached only when no craft was chosen, so crafts take precedence over monsters; the distance
    // limit starts afresh.
    float nearest = 1000.0f;
    for (auto& [index, monster] : g_pScene->m_Monsters)
    {
        if (!IsMovingState(monster->m_nUnitState)) continue;
        const float d = Distance(monster->m_vPos, m_vPos);
        if (!(d < nearest)) continue;
        nearest = d;
        if (!(d < m_fDetectRange)) continue;
        SendAttack(static_cast<uint16_t>(index), monster->m_vPos, 0);
        m_fCooldown = kAttackWait;
        return;
    }
}

void CMine::Chase(float dt)
{
    CUnit* target = GetTarget();
    if (!target)
    {
        m_nState = MINE_EXPLODING;
        return;
    }
    if (!(m_nCondLow & MINE_CONDITION_CHASING)) SetCondition(MINE_CONDITION_CHASING, 0);
    // From the initial 100 the speed reaches its cap of 300 after (300 - 100) / 150, about 1.3
    // seconds.
    m_fSpeed = std::min(m_fSpeed + 150.0f * dt, 300.0f);
    D3DXVECTOR3 aim = target->m_vPos;
    if (m_nDummyKey)
    {
        const CDropItem* dummy = target->FindDummy(static_cast<uint32_t>(m_nDummyKey));
        // The dummy being chased is gone: the mine explodes where it is and reports no hit.
        if (!dummy)
        {
            SetCondition(MINE_CONDITION_EXPLODING, 0);
            m_nState = MINE_EXPLODING;
            return;
        }
        aim = dummy->m_vPos;
    }
    m_vForward = Normalized(aim - m_vPos);
    Move(0);
    const float radius = m_pItemInfo ? static_cast<float>(m_pItemInfo->Radius) : 0.0f;
    // The comparison is strict, so with a radius of 0, as without item info, the chase goes on.
    if (!(Distance(aim, m_vPos) < radius)) return;
    // Points from the target back towards where the mine started, so the blast lands on the side
    // it came from.
    const D3DXVECTOR3 away = Normalized(m_vStart - target->m_vPos);
    // Another craft's shield is the flag its toggle message sets; the own craft's is its single
    // secondary weapon effect switched on.
    const bool shield = target->m_bShieldOn ||
                        (target->m_pEquipEffect[HOLDER_SECONDARY_SINGLE] != nullptr &&
                         target->m_nType == UNIT_TYPE_MY_GEAR && g_pMyGear->m_pSecondaryAttack &&
                         g_pMyGear->m_pSecondaryAttack->m_bToggleOn);
    // Each axis gets its own factor from 0 to 4. With away at (1, 0, 0), the blast sits 0 to 4
    // units from the target along x.
    if (!shield)
        m_vPos = target->m_vPos + D3DXVECTOR3(static_cast<float>(std::rand() % 5) * away.x,
                                              static_cast<float>(std::rand() % 5) * away.y,
                                              static_cast<float>(std::rand() % 5) * away.z);
    else
    {
        m_vPos = target->m_vPos + away * kShieldDistance;
        target->CreatePointEffect(m_vStart.x, m_vStart.y, m_vStart.z);
    }
    SetCondition(MINE_CONDITION_EXPLODING, 0);
    m_nState = MINE_EXPLODING;
    // Just the client that laid the mine reports the hit, so the other clients showing it send no
    // duplicates. The own craft as target is not reported.
    if (IsLaidByOwnCraft() && (target->m_nType == UNIT_TYPE_OTHER_GEAR || target->m_nType == UNIT_TYPE_GAME_MASTER ||
                               target->m_nType == UNIT_TYPE_MONSTER))
        SendAttackFind(target->GetClientIndex(), target->m_vPos, m_nDummyKey);
}

void CMine::Write(uint16_t type, uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::BattleMine(type, m_nMineId, target, targetIndex, dummyKey));
}

void CMine::SendAttack(uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey)
{
    Write(T_FC_BATTLE_MINE_ATTACK, targetIndex, target, dummyKey);
}

void CMine::SendAttackFind(uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey)
{
    Write(T_FC_BATTLE_MINE_ATTACK_FIND, targetIndex, target, dummyKey);
    // Cleared after Write, which still needs the id for the message.
    m_nMineId = -1;
}

void CMine::SendDelete()
{
    if (!IsLaidByOwnCraft()) return;
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::ItemDeleteDropItem(m_nMineId, m_vPos));
    // The request above carries the id, so it must be built before this reset.
    m_nMineId = -1;
}

CMine::~CMine()
{
    // Done for each mine whoever laid it, so that list keeps no pointer to a deleted one.
    if (g_pMyGear && g_pMyGear->m_pSecondaryAttack) g_pMyGear->m_pSecondaryAttack->RemoveMine(this);
}

CMine* FindMine(int32_t mineId)
{
    if (!g_pScene || !g_pScene->m_pWeaponObjects) return nullptr;
    // The list can hold other kinds of node, so the type is tested before the cast.
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_MINE && static_cast<CMine*>(node)->m_nMineId == mineId)
            return static_cast<CMine*>(node);
    return nullptr;
}
