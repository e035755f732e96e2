// Target selection of the own craft's weapons: the units in the aim circle (primary) or in the
// radar's range and the weapon's cone (secondary), with the current target kept in the list.

#include "world/AttackManager.h"

#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/MapInfoHelpers.h"
#include "data/ParamFactor.h"
#include "engine/Camera.h"
#include "engine/SoundManager.h"
#include "faces/InterfaceManager.h"
#include "faces/HudWindows.h"
#include "world/AttackCountdown.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearInternal.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kSelectionLockSound = 76;
constexpr float kSafeZoneReach = 500.0f;

float TargetingParam(const PARAM_FACTOR& block, int kind)
{
    return static_cast<float>(GetDesParamValue(block, kind));
}
} // namespace

const ITEM_INFO* GetOwnRadar()
{
    CItemStore* store = g_pMyGear ? g_pMyGear->m_pItemStore.get() : nullptr;
    CItem* radar = store ? store->GetItemAtPosition(0) : nullptr;
    return radar ? radar->GetItemRecord() : nullptr;
}

// The parameter is a fraction on top of 1: a factor of 0.2 with an ability of 1000 gives 1200.
// g_pMyGear needs no test here, because GetOwnRadar returns null without it.
float GetOwnRadarRange(bool secondary)
{
    const ITEM_INFO* radar = GetOwnRadar();
    if (!radar) return 0.0f;
    const float factor = TargetingParam(g_pMyGear->m_ParamFactor, secondary ? 130 : 129);
    return (factor + 1.0f) * (secondary ? radar->AbilityMax : radar->AbilityMin);
}

// Only values 10 to 29 are tied to a side, by parity; a monster without a record counts as 0 and
// passes. Influence 2 refuses 12 and accepts 13, influence 4 does the reverse, and influence 1
// refuses both, since its bit is in both masks.
bool PassesNationRule(const CMonsterUnit& monster)
{
    const uint8_t belligerence = monster.m_pMonsterInfo ? monster.m_pMonsterInfo->Carried53 : 0;
    if (belligerence < 10 || belligerence > 29 || !g_pMyGear) return true;
    const uint8_t influence = g_pMyGear->Pilot().InfluenceType();
    const bool even = belligerence % 2 == 0;
    if ((influence & 3) && even) return false;
    if ((influence & 5) && !even) return false;
    return true;
}

// Another craft with flags of zero or exactly UNIT_FLAG_MONSTER qualifies only while it is already
// the primary target and CanAttackOtherGear accepts its index; presenceTest also requires the
// scene to list it.
bool MayAimAt(const CUnit& unit, bool presenceTest)
{
    if (unit.m_nType != UNIT_TYPE_OTHER_GEAR) return true;
    if (unit.m_nStateFlags != 0 && unit.m_nStateFlags != UNIT_FLAG_MONSTER) return true;
    const CMyGear* own = g_pMyGear;
    if (!own || !own->Targeting().m_PrimaryTarget.Is(&unit)) return false;
    const uint16_t index = unit.GetClientIndex();
    if (!own->Targeting().CanAttackOtherGear(index)) return false;
    return !presenceTest || (g_pScene && g_pScene->m_OtherGears.count(index) != 0);
}

// Returns the world distance to the own craft, or -1 for a unit that cannot be aimed at. Distances
// are not negative, so callers may compare with -1.0f exactly.
float GetAimDistance(const CUnit& unit, int isCurrent)
{
    const CMyGear* own = g_pMyGear;
    if (!own) return -1.0f;
    const ITargetHud* hud = mygear::TargetHud();
    if (hud && hud->IsSuppressed() && own->Targeting().m_PrimaryTarget.Get() &&
        !own->Targeting().m_PrimaryTarget.Is(&unit))
        return -1.0f;
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    const bool aGear = (own->Pilot().UnitKind() & UNITKIND_AGEAR_MASK) != 0;
    bool inside;
    if (aGear && own->Landing().m_nSteeringMode != 1)
    {
        const float dx = static_cast<float>(own->Targeting().m_ptCursor.x - unit.m_nScreenX);
        const float dy = static_cast<float>(own->Targeting().m_ptCursor.y - unit.m_nScreenY);
        // The radius grows with the picture width: 25 pixels at 800 wide, 50 at 1600. The other
        // branch measures from the screen centre instead of the cursor, with 30 and 60.
        inside = std::sqrt(dx * dx + dy * dy) <= width * 0.00125f * 25.0f;
        if (!inside && own->Targeting().m_bTargetTracking && own->Targeting().m_PrimaryTarget.Is(&unit))
            inside = true;
    }
    else
    {
        if (g_pCamera)
        {
            const D3DXMATRIX& view = g_pCamera->m_D3DCamera.GetViewMatrix();
            const D3DXVECTOR3 facing(view._13, view._23, view._33);
            const D3DXVECTOR3 toUnit = unit.m_vPos - own->m_vPos;
            // Screen x and y do not tell on which side of the camera a unit lies, so its offset
            // along the camera's z axis is tested before the circle.
            if (D3DXVec3Dot(&toUnit, &facing) < 0.0f) return -1.0f;
        }
        const float dx = static_cast<float>(unit.m_nScreenX) - width / 2.0f;
        const float dy = static_cast<float>(unit.m_nScreenY) - height / 2.0f;
        inside = std::sqrt(dx * dx + dy * dy) <= width * 0.00125f * 30.0f;
        if (!inside && isCurrent == 1 && aGear && own->Targeting().m_bTargetTracking &&
            own->Targeting().m_PrimaryTarget.Is(&unit))
            inside = true;
    }
    return inside ? Distance(unit.m_vPos, own->m_vPos) : -1.0f;
}

// Also plays the lock sound for a newly found unit, so it is no mere query: UpdateTargets calls it
// only where a true result puts the unit in the list.
bool CAttackManager::IsSecondaryTarget(const CUnit& unit)
{
    const CMyGear* own = g_pMyGear;
    const ITEM_INFO* record = Record();
    if (!own || !record) return false;
    const float d = Distance(unit.m_vPos, own->m_vPos);
    if (d > GetOwnRadarRange(true)) return false;
    const D3DXVECTOR3 toUnit = Normalized(unit.m_vPos - own->m_vPos);
    const float cone = record->Angle + TargetingParam(own->m_ParamFactor, 38);
    // Rounding can lift the dot product slightly above 1, where acos gives NaN; the cap turns that
    // into an angle of 0. The cone is in radians, like the result of acos.
    if (std::acos(std::min(D3DXVec3Dot(&own->m_vWeaponAim, &toUnit), 1.0f)) > cone) return false;
    const uint32_t index = unit.GetClientIndex();
    // m_PreviousTargets holds the list of the last secondary pass, so a unit that stays in the
    // cone sounds once, and again only after a pass without it.
    if (std::find(m_PreviousTargets.begin(), m_PreviousTargets.end(), index) == m_PreviousTargets.end())
        if (CSoundManager* sounds = GetAppSoundManager()) sounds->PlayEffectSound(kSelectionLockSound, own->m_vPos, TRUE);
    return true;
}

// Without a countdown, or with both the map flag and m_bFreeAttack off, every position counts as
// outside. Otherwise a special object found within kSafeZoneReach puts it inside.
bool CAttackManager::IsOutsideSafeZone(float x, float y, float z) const
{
    const CMyGear* own = g_pMyGear;
    if (!own || !own->m_pAttackCountdown) return true;
    if (!GetMapInfoFlag(own->Pilot().MapIndex()) && !own->m_pAttackCountdown->m_bFreeAttack) return true;
    return !g_pScene || !g_pScene->FindNearestSpecialObject(x, y, z, kSafeZoneReach);
}

void CAttackManager::KeepCurrentTarget(int, uint16_t clientIndex)
{
    if (std::find(m_Targets.begin(), m_Targets.end(), clientIndex) == m_Targets.end()) m_Targets.push_back(clientIndex);
}

void CAttackManager::SortCandidates()
{
    std::sort(m_Candidates.begin(), m_Candidates.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

// Runs after SortCandidates, as UpdateTargets takes candidates from the front until the places run
// out. Indices 7, 3, 9 by distance, with 9 as the current target, become 9, 7, 3.
void CAttackManager::MoveCurrentTargetFirst()
{
    const CUnit* target = g_pMyGear ? g_pMyGear->Targeting().m_PrimaryTarget.Get() : nullptr;
    if (!target || !IsLiveUnitState(target->m_nUnitState)) return;
    const uint16_t index = target->GetClientIndex();
    m_Scratch.clear();
    for (const auto& candidate : m_Candidates)
        if (candidate.first == index)
            m_Scratch.push_front(candidate);
        else
            m_Scratch.push_back(candidate);
    m_Candidates.assign(m_Scratch.begin(), m_Scratch.end());
}

// The next secondary pass copies m_Targets to m_PreviousTargets, so a unit removed here sounds
// again if it is picked up once more.
void CAttackManager::RemoveTarget(uint16_t clientIndex)
{
    std::erase(m_Targets, clientIndex);
}

void CAttackManager::ReleaseGuidedShots()
{
    if (!g_pScene || !g_pScene->m_pWeaponObjects || !g_pMyGear) return;
    const int32_t own = g_pMyGear->Pilot().ClientIndex();
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_GUIDED_SHOT_A || node->m_nType == UNIT_TYPE_GUIDED_SHOT_B)
        {
            auto* shot = static_cast<CEffectNode*>(node);
            if (shot->m_Owner.Index == own) shot->m_Target.Clear();
        }
}

// Shots are matched by the address of their record, so a shot with a different record of the same
// item number is left alone. Matching ones go over to the cache's record for that number.
void CAttackManager::HandOverShotsInFlight() const
{
    if (!m_pItem || !g_pScene || !g_pScene->m_pWeaponObjects || !g_pInfoCache) return;
    const ITEM_INFO* own = m_pItem->GetItemRecord();
    if (!own) return;
    const ITEM_INFO* plain = g_pInfoCache->GetItemInfo(static_cast<int32_t>(m_pItem->ItemNum));
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
        if (auto* shot = static_cast<CEffectNode*>(node); shot->m_pItemInfo == own) shot->m_pItemInfo = plain;
}

// Primary weapons gather m_Candidates, sort them by distance and take the nearest. Secondary
// weapons with more than one target take units directly in scan order, and with one target
// consider only the current one. An early return leaves the list empty.
void CAttackManager::UpdateTargets()
{
    const bool primary = IsPrimary();
    // Must precede the clearing, or IsSecondaryTarget would find no earlier targets and sound for
    // each unit on each pass.
    if (!primary) m_PreviousTargets = m_Targets;
    m_Targets.clear();
    m_Candidates.clear();
    CMyGear* own = g_pMyGear;
    if (!own || own->Targeting().m_bTargetingSuspended || !GetOwnRadar() || !g_pScene) return;
    // n counts the free places: 3 targets allowed but 2 shots left gives 2. Secondary picks use it
    // up during the scans; primary ones only after the candidates are sorted.
    int n = std::min(MaxTargets(), ShotCount());
    bool refused = false, found = false;
    const bool scanCraft =
        (own->m_nStateFlags & (UNIT_FLAG_DUEL | UNIT_FLAG_FORMATION)) || !own->Cinema().IsNearSpecialObject();
    if (scanCraft && own->m_nAlphaMode != 1)
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
        {
            if (!gear || gear->m_nStateFlags == 0) continue;
            if (!(gear->m_nStateFlags & (UNIT_FLAG_DUEL | UNIT_FLAG_FORMATION)) &&
                !IsOutsideSafeZone(gear->m_vPos.x, gear->m_vPos.y, gear->m_vPos.z))
            {
                refused = true;
                continue;
            }
            if (gear->m_bOnFoot || gear->m_nAlpha == 0)
            {
                refused = true;
                continue;
            }
            if (!IsLiveUnitState(gear->m_nUnitState)) continue;
            if (n == 0) break;
            if (primary)
            {
                const float d = GetAimDistance(*gear, own->Targeting().m_PrimaryTarget.Is(gear) ? 1 : 0);
                if (d != -1.0f)
                {
                    m_Candidates.emplace_back(gear->GetClientIndex(), d);
                    found = true;
                }
            }
            else if (MaxTargets() > 1 && IsSecondaryTarget(*gear))
            {
                m_Targets.push_back(gear->GetClientIndex());
                --n;
            }
        }
    const bool skipped = !scanCraft || own->m_nAlphaMode == 1;
    // Clearing the target key below keeps the notice from repeating on each pass. For a primary
    // weapon, a refused craft does not count once another was found.
    if (((refused && !found) || skipped) && own->Targeting().m_bTargetKey == 1 && own->m_pAttackCountdown &&
        (GetMapInfoFlag(own->Pilot().MapIndex()) || own->m_pAttackCountdown->m_bFreeAttack))
    {
        AppAddMessage("传送门附近是安全地带", mygear::kColourNotice, 10);
        own->Targeting().m_bTargetKey = 0;
    }
    if (own->m_nAlphaMode != 1)
        for (const auto& [index, monster] : g_pScene->m_Monsters)
        {
            if (n == 0) break;
            if (!monster || !IsLiveUnitState(monster->m_nUnitState) || !PassesNationRule(*monster)) continue;
            if (primary)
            {
                const float d =
                    GetAimDistance(*monster, own->Targeting().m_PrimaryTarget.Is(monster) ? 1 : 0);
                if (d != -1.0f) m_Candidates.emplace_back(monster->GetClientIndex(), d);
            }
            else if (MaxTargets() > 1 && IsSecondaryTarget(*monster))
            {
                m_Targets.push_back(monster->GetClientIndex());
                --n;
            }
        }
    SortCandidates();
    if (primary) MoveCurrentTargetFirst();
    for (const auto& candidate : m_Candidates)
    {
        if (n <= 0) break;
        m_Targets.push_back(candidate.first);
        --n;
    }
    CUnit* target = own->Targeting().m_PrimaryTarget.Get();
    if (!target || !IsLiveUnitState(target->m_nUnitState)) return;
    const uint16_t c = static_cast<uint16_t>(g_pScene->GetUnitIndex(target));
    // The scans may have passed over the current target, so it is tested once more while a place
    // is free. With 0 for isCurrent, tracking does not hold it outside the circle around the
    // screen centre.
    if (primary && n > 0 && GetAimDistance(*target, 0) != -1.0f) KeepCurrentTarget(n, c);
    if (!primary && MaxTargets() <= 1 && n > 0 && IsSecondaryTarget(*target)) KeepCurrentTarget(n, c);
}
