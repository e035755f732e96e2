// The map change of the scene. Least form until the scene is built: the map list lookup and the
// terrain swap under the application lock.
#include "engine/Scene.h"

#include "app/AppServices.h"
#include "engine/MapList.h"
#include "world/MyGear.h"

#include <mutex>

BOOL CScene::ChangeMap()
{
    ++m_nMapChanges;
    m_MapChangeThread = std::this_thread::get_id();

    const int mapNumber = g_pMyGear ? g_pMyGear->m_Character.MapIndex : 0;
    MAP_LIST_RECORD record{};
    if (LoadMapListRecord(mapNumber, record) != MAP_LIST_LOOKUP::FOUND) return FALSE;
    m_nMapKind = GetMapKind(record);

    // The frame render draws the terrain under the same lock.
    std::unique_lock<std::recursive_mutex> lock;
    if (std::recursive_mutex* appLock = GetAppLock()) lock = std::unique_lock(*appLock);
    if (m_pTerrain)
    {
        m_pTerrain->DeleteDeviceObjects();
        m_pTerrain.reset();
    }
    m_pTerrain = std::make_unique<CTerrainMap>(record);
    return TRUE;
}
