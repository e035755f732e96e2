// The scene's units: lookups by index and name, the unit grids, and what a departing unit leaves.
#include "world/Scene.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "data/InfoCache.h"
#include "data/GameData.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float kNearestUnitLimit = 50.0f;
constexpr int32_t kKeyNoticeBits = 4;

// Other craft keep their own type until a game master's label makes them type 0; both are craft.
bool IsOtherGear(const CUnit* unit)
{
    return unit->m_nType == UNIT_TYPE_OTHER_GEAR || unit->m_nType == UNIT_TYPE_GAME_MASTER;
}

// The current or previous grid cell a craft or monster reports; false for other units.
template <typename Unit>
void ReadCell(const Unit& unit, bool previous, int& i, int& j)
{
    i = previous ? unit.m_nPrevGridX : unit.m_nGridX;
    j = previous ? unit.m_nPrevGridZ : unit.m_nGridZ;
}

bool CellOfUnit(const CUnit* unit, bool previous, int& i, int& j)
{
    if (IsOtherGear(unit))
        ReadCell(*static_cast<const COtherGear*>(unit), previous, i, j);
    else if (unit->m_nType == UNIT_TYPE_MONSTER)
        ReadCell(*static_cast<const CMonsterUnit*>(unit), previous, i, j);
    else
        return false;
    return true;
}

template <typename Unit>
Unit* FindNearestLiving(const std::map<int32_t, Unit*>& units, float x, float z)
{
    Unit* nearest = nullptr;
    float best = kNearestUnitLimit;
    for (const auto& [index, unit] : units)
    {
        if (!(unit->m_Record.CurrentHP > 0)) continue;
        const float distance = std::hypot(unit->m_vPos.x - x, unit->m_vPos.z - z);
        if (distance < best)
        {
            best = distance;
            nearest = unit;
        }
    }
    return nearest;
}

void EraseFirst(std::vector<CUnit*>& cell, const CUnit* unit)
{
    const auto it = std::find(cell.begin(), cell.end(), unit);
    if (it != cell.end()) cell.erase(it);
}
} // namespace

CUnit* CScene::FindUnit(int index) const
{
    if (g_pMyGear && index == g_pMyGear->Pilot().ClientIndex()) return g_pMyGear;
    if (index >= 0 && index <= SCENE_LAST_OTHER_GEAR_INDEX)
    {
        const auto it = m_OtherGears.find(index);
        return it != m_OtherGears.end() ? it->second : nullptr;
    }
    if (index >= SCENE_FIRST_MONSTER_INDEX && index <= SCENE_LAST_MONSTER_INDEX)
    {
        const auto it = m_Monsters.find(index);
        return it != m_Monsters.end() ? it->second : nullptr;
    }
    return nullptr;
}

int CScene::GetUnitIndex(const CUnit* unit) const
{
    switch (unit->m_nType)
    {
    case UNIT_TYPE_GAME_MASTER:
    case UNIT_TYPE_OTHER_GEAR:
    case UNIT_TYPE_MONSTER:
        return unit->GetClientIndex();
    case UNIT_TYPE_MY_GEAR:
        return g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
    default:
        return 0;
    }
}

bool CScene::FindOtherGearByName(const char* name, int& outIndex) const
{
    outIndex = 0;
    for (const auto& [index, gear] : m_OtherGears)
    {
        // A name of the full 20 bytes has no terminator: the text must end there too.
        const size_t nameSize = sizeof(gear->m_Record.CharacterName);
        if (std::strncmp(gear->m_Record.CharacterName, name, nameSize) != 0 || std::strlen(name) > nameSize)
            continue;
        outIndex = index;
        return true;
    }
    return false;
}

void CScene::RefreshInfluenceMarks()
{
    for (auto& [index, gear] : m_OtherGears) gear->RestoreMarkItem();
}

void CScene::NotifyOtherGearsByKey(int32_t key, int value)
{
    for (auto& [index, gear] : m_OtherGears)
        if (static_cast<int32_t>(gear->m_Record.GuildUniqueNumber) == key) gear->SetStateFlag(kKeyNoticeBits, value);
}

void CScene::SetAllOtherGearsFlag(uint8_t flag)
{
    for (auto& [index, gear] : m_OtherGears) gear->m_byDisplayFlag = flag;
}

// By the point on the screen, as the scene's lookup for the windows gives it and as its three
// callers (the city's click on a pilot, the name boxes and the personal-shop visit) hand it over;
// the scene's own list has a place on the ground within 50 units, which no caller has to give.
COtherGear* CScene::FindNearestOtherGear(POINT screenPoint, bool onScreenOnly) const
{
    COtherGear* best = nullptr;
    float bestDistance = kNearestUnitLimit;
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    for (const auto& [index, gear] : m_OtherGears)
    {
        if (!gear->m_bShown) continue;
        int x = 0, y = 0, depth = 0;
        AppWorldToScreen(gear->m_vPos.x, gear->m_vPos.y, gear->m_vPos.z, x, y, depth);
        if (depth <= 0) continue;
        if (onScreenOnly && (x < 0 || y < 0 || x >= width || y >= height)) continue;
        const float distance = std::hypot(static_cast<float>(x - screenPoint.x), static_cast<float>(y - screenPoint.y));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = gear;
        }
    }
    return best;
}

// By a place on the ground, as the scene's own list has it; the scene's lookup for the windows
// names a screen point instead. The Alt click on a monster picks it on the screen through the
// main window's own lookup, so neither form is reached in play.
CMonsterUnit* CScene::FindNearestMonster(float x, float z) const
{
    return FindNearestLiving(m_Monsters, x, z);
}

void CScene::SetOtherPilotPosition(const OTHER_PILOT_POSITION& record)
{
    const auto it = m_OtherGears.find(record.ClientIndex);
    if (it == m_OtherGears.end()) return;
    COtherGear& gear = *it->second;
    gear.m_bOnFoot = gear.m_Record.OnFoot = record.OnFoot;
    if (record.OnFoot) gear.m_vUp = gear.m_vUpTarget = gear.m_vUpGoal = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    // The server position too: a landed craft glides towards it each frame.
    gear.m_vPos = gear.m_vServerPos = {static_cast<float>(record.Position[0]), static_cast<float>(record.Position[1]),
                                       static_cast<float>(record.Position[2])};
    const D3DVECTOR facing{static_cast<float>(record.Facing[0]), static_cast<float>(record.Facing[1]),
                           static_cast<float>(record.Facing[2])};
    const float length = std::sqrt(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z);
    // A zero facing has no direction: the craft keeps the one it had.
    if (length > 0.0f)
        gear.m_vForward = gear.m_vForwardTarget = gear.m_vForwardGoal =
            D3DXVECTOR3(facing.x / length, facing.y / length, facing.z / length);
    // The craft turns towards its targets each frame; its world matrix follows at once.
    gear.m_matWorld = WorldFromLookAt(gear.m_vPos, gear.m_vPos + gear.m_vForward, gear.m_vUp);
    gear.m_vSide = D3DXVECTOR3(gear.m_matWorld._11, gear.m_matWorld._12, gear.m_matWorld._13);
}

void CScene::RemovePendingByIndex(uint16_t index)
{
    AppDropPlayerRequests(index);
}

void CScene::RemoveOtherGear(uint16_t index)
{
    const auto it = m_OtherGears.find(index);
    if (it != m_OtherGears.end()) EraseUnit(m_OtherGears, it);
}

void CScene::RemoveMonster(uint16_t index)
{
    const auto it = m_Monsters.find(index);
    if (it != m_Monsters.end()) EraseUnit(m_Monsters, it);
}

void CScene::RemoveVisibleGearByIndex(int index)
{
    std::erase_if(m_VisibleGears, [index](const CUnit* gear) { return gear->GetClientIndex() == index; });
}

std::vector<CUnit*>* CScene::GridCellOf(const CUnit* unit, bool previous) const
{
    int i = 0, j = 0;
    if (!CellOfUnit(unit, previous, i, j)) return nullptr;
    if (i < 0 || i >= m_nGridX || j < 0 || j >= m_nGridZ) return nullptr;
    std::vector<CUnit*>* grid = IsOtherGear(unit) ? m_pGearGrid.get() : m_pMonsterGrid.get();
    return grid ? &grid[static_cast<size_t>(i) * m_nGridZ + j] : nullptr;
}

const std::vector<CUnit*>* CScene::GetGearCell(int i, int j) const
{
    if (!m_pGearGrid || i < 0 || i >= m_nGridX || j < 0 || j >= m_nGridZ) return nullptr;
    return &m_pGearGrid[static_cast<size_t>(i) * m_nGridZ + j];
}

const std::vector<CUnit*>* CScene::GetMonsterCell(int i, int j) const
{
    if (!m_pMonsterGrid || i < 0 || i >= m_nGridX || j < 0 || j >= m_nGridZ) return nullptr;
    return &m_pMonsterGrid[static_cast<size_t>(i) * m_nGridZ + j];
}

void CScene::AddUnitToGrid(CUnit* unit)
{
    if (std::vector<CUnit*>* cell = GridCellOf(unit, false)) cell->push_back(unit);
}

void CScene::MoveUnitInGrid(CUnit* unit)
{
    if (std::vector<CUnit*>* cell = GridCellOf(unit, true)) EraseFirst(*cell, unit);
    if (std::vector<CUnit*>* cell = GridCellOf(unit, false)) cell->push_back(unit);
}

void CScene::DetachUnit(CUnit* unit)
{
    if (m_pWeaponObjects)
    {
        for (CSceneNode* node = m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
        {
            auto* object = static_cast<CEffectNode*>(node);
            if (object->m_Target.Is(unit))
                object->m_Target.Clear();
            else if (object->m_Owner.Is(unit))
            {
                object->m_Owner.Clear();
                object->m_bAlive = 0;
            }
        }
    }
    if (g_pMyGear)
    {
        if (g_pMyGear->Targeting().m_PrimaryTarget.Is(unit)) g_pMyGear->Targeting().m_PrimaryTarget.Clear();
        if (g_pMyGear->Targeting().m_SecondaryTarget.Is(unit))
            g_pMyGear->Targeting().m_SecondaryTarget.Clear();
    }
    KillEffectsOfOwner(unit);
    if (std::vector<CUnit*>* cell = GridCellOf(unit, false)) EraseFirst(*cell, unit);
    // The per-frame lists are rebuilt by the next tick; until then they must not name the unit.
    std::erase(m_RenderUnits, unit);
    std::erase(m_VisibleGears, unit);
    std::erase(m_GearShadows, unit);
    std::erase(m_VisibleMonsters, unit);
    std::erase(m_ShadowMonsters, unit);
    std::erase(m_DeferredUnits, static_cast<CSceneNode*>(unit));
}
