// The map change on the map-loading job, and the first map's preparation and the restore of the
// map's resources that the application calls around it.
#include "engine/MapScene.h"

#include "faces/EngineServices.h"
#include "data/MapInfoHelpers.h"
#include "engine/LensFlare.h"
#include "engine/MapList.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/ViewRecord.h"
#include "engine/WeatherStreaks.h"

#include <mutex>

namespace
{
// The application lock, when there is an application.
std::unique_lock<std::recursive_mutex> LockApp()
{
    std::recursive_mutex* appLock = GetAppLock();
    return appLock ? std::unique_lock(*appLock) : std::unique_lock<std::recursive_mutex>();
}
} // namespace

BOOL CMapScene::ChangeMap()
{
    if (m_bFirstMap)
    {
        PrepareFirstMap();
        RestoreMapResources();
        m_bFirstMap = 0;
    }

    MAP_LIST_RECORD record{};
    if (LoadMapListRecord(GetViewMapIndex(), record) != MAP_LIST_LOOKUP::FOUND) return FALSE;
    m_nMapKind = GetMapKind(record);
    // The map-loaded step enters a city by the map itself, whether the pilot arrives on foot or in
    // its craft.
    m_bCityMap = IsCityMap(GetViewMapIndex()) ? 1 : 0;

    // While the job runs the main thread neither ticks the world nor dispatches server messages,
    // so what the world files by position is laid out before the lock is taken.
    OnMapChanging(record);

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
        // The map is still entered, with no ground: the scene goes on without terrain, as its
        // failure rule says, where skipping the map-loaded step as the change's own steps do would
        // leave the pilot on the loading screen for good.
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
    // The field dispatcher runs the map-loaded step on the main thread once the job has ended:
    // it changes the windows and the game state, which the main thread changes without this lock.
    m_bMapReady = TRUE;
    return TRUE;
}

void CMapScene::ClearObjectLists()
{
    m_Candidates.clear();
    m_VisibleObjects.clear();
    m_NearObjects.clear();
}

void CMapScene::PrepareFirstMap()
{
    auto lock = LockApp();
    if (m_pObjectModelMap) m_pObjectModelMap->InitDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->InitDeviceObjects();
    PrepareFieldObjectLists();
    if (m_pLensFlare) m_pLensFlare->InitDeviceObjects();
    if (!m_pSun) m_pSun = std::make_unique<CSunObject>();
    if (m_pWeatherStreaks) m_pWeatherStreaks->InitDeviceObjects();
    if (!m_pWeatherObjects) m_pWeatherObjects = std::make_unique<CSceneNode>();
}

void CMapScene::InvalidateMapResources()
{
    if (m_pObjectModelMap) m_pObjectModelMap->InvalidateDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->InvalidateDeviceObjects();
    if (m_pLensFlare) m_pLensFlare->InvalidateDeviceObjects();
    if (m_pWeatherStreaks) m_pWeatherStreaks->InvalidateDeviceObjects();
    if (m_pTerrain) m_pTerrain->InvalidateDeviceObjects();
    if (m_pSky) m_pSky->InvalidateDeviceObjects();
}

void CMapScene::RestoreMapResources()
{
    auto lock = LockApp();
    if (m_pObjectModelMap) m_pObjectModelMap->RestoreDeviceObjects();
    if (m_pMonsterModelMap) m_pMonsterModelMap->RestoreDeviceObjects();
    if (m_pLensFlare) m_pLensFlare->RestoreDeviceObjects();
    if (m_pWeatherStreaks) m_pWeatherStreaks->RestoreDeviceObjects();
}
