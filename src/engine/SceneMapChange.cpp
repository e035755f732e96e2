// The map change on the map-loading job, and what the application calls around it: the first
// map's preparation, the device steps of the map's resources and the release of every unit.
#include "engine/Scene.h"

#include "app/AppServices.h"
#include "engine/LensFlare.h"
#include "engine/MapList.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/WeatherStreaks.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

#include <mutex>

namespace
{
// The application lock, when there is an application.
std::unique_lock<std::recursive_mutex> LockApp()
{
    std::recursive_mutex* appLock = GetAppLock();
    return appLock ? std::unique_lock(*appLock) : std::unique_lock<std::recursive_mutex>();
}

int32_t CellsFor(int16_t tiles)
{
    return tiles > 0 ? (tiles + 2) / 3 : 0;
}
} // namespace

BOOL CScene::ChangeMap()
{
    if (m_bFirstMap)
    {
        PrepareFirstMap();
        RestoreMapResources();
        m_bFirstMap = 0;
    }

    const int mapNumber = g_pMyGear ? g_pMyGear->m_Character.MapIndex : 0;
    MAP_LIST_RECORD record{};
    if (LoadMapListRecord(mapNumber, record) != MAP_LIST_LOOKUP::FOUND) return FALSE;
    m_nMapKind = GetMapKind(record);

    // While the job runs the main thread neither ticks the world nor dispatches server messages,
    // so the grids are rebuilt before the lock is taken.
    ResetGrids(CellsFor(record.Width), CellsFor(record.Depth));

    auto lock = LockApp();
    if (m_pTerrain)
    {
        m_pTerrain->DeleteDeviceObjects();
        m_pTerrain.reset();
    }
    // The lists point into the objects of the terrain just deleted.
    ClearObjectLists();
    if (m_pSky) m_pSky->DeleteDeviceObjects();

    m_pTerrain = std::make_unique<CTerrainMap>(record);
    if (FAILED(m_pTerrain->InitDeviceObjects()))
    {
        m_pTerrain.reset();
        m_bMapReady = FALSE;
        return TRUE;
    }
    m_pTerrain->RestoreDeviceObjects();
    if (m_pSky)
    {
        m_pSky->InitDeviceObjects();
        m_pSky->RestoreDeviceObjects();
    }
    // The field dispatcher runs the map-loaded step on the main thread once the job has ended.
    m_bMapReady = TRUE;
    return TRUE;
}

void CScene::ResetGrids(int32_t cellsX, int32_t cellsZ)
{
    m_nGridX = cellsX;
    m_nGridZ = cellsZ;
    const size_t cells = static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ);
    m_pGearGrid = std::make_unique<std::vector<CUnit*>[]>(cells);
    m_pMonsterGrid = std::make_unique<std::vector<CUnit*>[]>(cells);
}

void CScene::ClearObjectLists()
{
    m_Candidates.clear();
    m_VisibleObjects.clear();
    m_NearObjects.clear();
}

void CScene::PrepareFirstMap()
{
    auto lock = LockApp();
    if (m_pObjectModelMap) m_pObjectModelMap->InitDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->InitDeviceObjects();
    if (!m_pWeaponObjects) m_pWeaponObjects = new CSceneNode;
    if (!m_pDropItems) m_pDropItems = new CSceneNode;
    if (m_pLensFlare) m_pLensFlare->InitDeviceObjects();
    if (!m_pSun) m_pSun = std::make_unique<CSunObject>();
    if (m_pWeatherStreaks) m_pWeatherStreaks->InitDeviceObjects();
    if (!m_pWeatherObjects) m_pWeatherObjects = std::make_unique<CSceneNode>();
}

void CScene::RestoreMapResources()
{
    auto lock = LockApp();
    if (m_pObjectModelMap) m_pObjectModelMap->RestoreDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->RestoreDeviceObjects();
    if (m_pLensFlare) m_pLensFlare->RestoreDeviceObjects();
    if (m_pWeatherStreaks) m_pWeatherStreaks->RestoreDeviceObjects();
}

void CScene::InvalidateForMapChange()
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
    if (m_pObjectModelMap) m_pObjectModelMap->InvalidateDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->InvalidateDeviceObjects();
    if (m_pLensFlare) m_pLensFlare->InvalidateDeviceObjects();
    if (m_pWeatherStreaks) m_pWeatherStreaks->InvalidateDeviceObjects();
    if (m_pTerrain) m_pTerrain->InvalidateDeviceObjects();
    if (m_pSky) m_pSky->InvalidateDeviceObjects();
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
