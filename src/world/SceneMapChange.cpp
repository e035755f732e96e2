// The units' side of the map change: the grids laid out for the new map, the unit lists made for
// the first one, and the release of every unit and of the map's device objects around it.
#include "world/Scene.h"

#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "engine/LensFlare.h"
#include "engine/MapList.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/SkyObject.h"
#include "engine/WeatherStreaks.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"

namespace
{
int32_t CellsFor(int16_t tiles)
{
    return tiles > 0 ? (tiles + 2) / 3 : 0;
}
} // namespace

void CScene::ResetGrids(int32_t cellsX, int32_t cellsZ)
{
    m_nGridX = cellsX;
    m_nGridZ = cellsZ;
    const size_t cells = static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ);
    m_pGearGrid = std::make_unique<std::vector<CUnit*>[]>(cells);
    m_pMonsterGrid = std::make_unique<std::vector<CUnit*>[]>(cells);
}

void CScene::OnMapChanging(const MAP_LIST_RECORD& record)
{
    ResetGrids(CellsFor(record.Width), CellsFor(record.Depth));
}

void CScene::PrepareFieldObjectLists()
{
    if (!m_pWeaponObjects) m_pWeaponObjects = new CSceneNode;
    if (!m_pDropItems) m_pDropItems = new CSceneNode;
}

void CScene::InvalidateForMapChange()
{
    InvalidateFieldObjects();
    InvalidateMapResources();
}

void CScene::InvalidateFieldObjects()
{
    // Marked dead and ticked: the lists delete them at once.
    for (CSceneNode* list : {m_pDropItems, m_pWeaponObjects})
    {
        if (!list) continue;
        for (CSceneNode* node = list->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
        list->Tick();
    }
    for (auto& [index, monster] : m_Monsters) monster->InvalidateDeviceObjects();
    for (auto& [index, gear] : m_OtherGears) gear->InvalidateDeviceObjects();
}

void CScene::DeleteAllUnits()
{
    // Shots and field items may still point at the units: they let go first.
    for (auto& [index, monster] : m_Monsters) DetachUnit(monster);
    for (auto& [index, gear] : m_OtherGears) DetachUnit(gear);
    for (auto& [index, monster] : m_Monsters) delete monster;
    for (auto& [index, gear] : m_OtherGears) delete gear;
    m_Monsters.clear();
    m_OtherGears.clear();
    m_RenderUnits.clear();
    m_VisibleGears.clear();
    m_GearShadows.clear();
    m_VisibleMonsters.clear();
    m_ShadowMonsters.clear();
    // Answers about the units of the map left behind would bring them back.
    AppDropAllPlayerRequests();
    const size_t cells = static_cast<size_t>(m_nGridX) * static_cast<size_t>(m_nGridZ);
    for (size_t i = 0; i < cells; ++i)
    {
        if (m_pGearGrid) m_pGearGrid[i].clear();
        if (m_pMonsterGrid) m_pMonsterGrid[i].clear();
    }
    ClearObjectLists();
    if (m_pObjectModelMap) m_pObjectModelMap->DeleteDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->DeleteDeviceObjects();
    if (m_pLensFlare) m_pLensFlare->DeleteDeviceObjects();
    if (CSceneNode* effects = GetAppWorldEffectNode())
    {
        for (CSceneNode* node = effects->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
        effects->Tick();
    }
    if (m_pSky) m_pSky->DeleteDeviceObjects();
    if (m_pWeatherObjects)
    {
        for (CSceneNode* node = m_pWeatherObjects->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
        m_pWeatherObjects.reset();
    }
    if (m_pWeatherStreaks) m_pWeatherStreaks->DeleteDeviceObjects();
    m_bFirstMap = 1;
}
