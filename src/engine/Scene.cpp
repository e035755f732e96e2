// The scene's life cycle and its once-per-frame tick.
#include "engine/Scene.h"

#include "app/AppServices.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "engine/EffectWorld.h"
#include "engine/Frustum.h"
#include "engine/LensFlare.h"
#include "engine/MapObject.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/OwnCraft.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/TerrainQuadTree.h"
#include "engine/WeatherStreaks.h"
#include "platform/D3D9.h"
#include "windows/war/Tutorial.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

#include <algorithm>

namespace
{
// The values must stay adjacent: IsMapState tests only the two ends, so 6 to 9 pass as map states
// and 5 or 10 do not.
constexpr int kStateLoading = 6, kStateField = 7, kStateShop = 8, kStateCity = 9;

bool IsMapState(int state)
{
    return state >= kStateLoading && state <= kStateCity;
}

// While a lesson holds the world still, nothing around the player moves.
bool TutorialHoldsWorld()
{
    return g_pTutorial && g_pTutorial->IsRunning() && g_pTutorial->m_nWorldRelease != 1;
}
} // namespace

CScene::CScene() : m_pDropItems(new CSceneNode), m_pWeaponObjects(new CSceneNode)
{
    g_pScene = this;
    InstallEffectSources();
    InstallEffectOwners();
}

CScene::~CScene()
{
    ReleaseBumpTexture();
    for (CDropItem* object : m_EffectObjects) delete object;
    m_EffectObjects.clear();
    // The object lists point into the terrain's objects, so they are emptied before the terrain is
    // freed below.
    ClearObjectLists();
    for (auto& [index, monster] : m_Monsters) delete monster;
    for (auto& [index, gear] : m_OtherGears) delete gear;
    m_Monsters.clear();
    m_OtherGears.clear();
    delete m_pDropItems;
    delete m_pWeaponObjects;
    m_pTerrain.reset();
    // Only the scene still registered clears the global and the effect hooks; if a newer scene has
    // taken over g_pScene, its hooks stay in place.
    if (g_pScene == this)
    {
        g_pScene = nullptr;
        SetEffectSourceWalker(nullptr);
        SetEffectOwnerQuery(nullptr);
    }
}

HRESULT CScene::InitDeviceObjects()
{
    // The parts are only constructed here. The model maps, flare and streaks get their device step
    // in PrepareFirstMap, the sky in ChangeMap.
    m_pObjectModelMap = std::make_unique<CObjectModelMap>();
    m_pMonsterModelMap = std::make_unique<CMonsterModelMap>();
    m_pLensFlare = std::make_unique<CLensFlare>();
    m_pWeatherStreaks = std::make_unique<CWeatherStreaks>();
    m_pSky = std::make_unique<CSkyObject>();
    m_pFrustum = std::make_unique<CFrustum>();
    OpenCinemaArchive();
    return S_OK;
}

HRESULT CScene::RestoreDeviceObjects()
{
    const int state = GetAppGameState();
    if (IsMapState(state))
    {
        if (m_pTerrain) m_pTerrain->RestoreDeviceObjects();
        if (m_pSky) m_pSky->RestoreDeviceObjects();
        RestoreMapResources();
        // While loading or in the city only the map's own resources are restored; the units are
        // skipped.
        if (state == kStateField || state == kStateShop)
        {
            for (auto& [index, monster] : m_Monsters) monster->RestoreDeviceObjects();
            for (auto& [index, gear] : m_OtherGears) gear->RestoreDeviceObjects();
            m_bFogTransition = 1;
        }
    }
    return CreateBumpTexture();
}

HRESULT CScene::InvalidateDeviceObjects()
{
    // Outside the map states only the per-frame lists, the effect objects and the bump texture
    // below are dropped.
    if (IsMapState(GetAppGameState())) InvalidateForMapChange();
    m_FadePairs.clear();
    m_DeferredUnits.clear();
    for (CDropItem* object : m_EffectObjects) delete object;
    m_EffectObjects.clear();
    ReleaseBumpTexture();
    return S_OK;
}

HRESULT CScene::DeleteDeviceObjects()
{
    // Both lists are nulled as well as deleted: Tick tests for null, and PrepareFirstMap makes a
    // new list only where the pointer is null. DeleteAllUnits sets m_bFirstMap, so the next
    // ChangeMap gets there.
    delete m_pDropItems;
    m_pDropItems = nullptr;
    delete m_pWeaponObjects;
    m_pWeaponObjects = nullptr;
    CloseCinemaArchive();
    DeleteAllUnits();
    // The terrain itself stays until the next map change replaces it.
    if (m_pTerrain) m_pTerrain->DeleteDeviceObjects();
    ReleaseBumpTexture();
    return S_OK;
}

void CScene::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    UpdateFieldTimers(dt);

    // Read once, so both blocks below agree for the whole frame. Terrain objects, daylight, fog,
    // sun and weather keep ticking while the world is held.
    const bool worldHeld = TutorialHoldsWorld();
    if (!worldHeld)
    {
        if (m_pDropItems) m_pDropItems->Tick();
        if (m_pWeaponObjects) m_pWeaponObjects->Tick();
    }
    if (m_pTerrain)
    {
        m_pTerrain->TickObjects(dt);
        if (m_pTerrain->m_pQuadTree && IsMapSpecialFlagSet(OwnCraftMapNumber()))
            m_pTerrain->m_pQuadTree->Tick();
    }
    UpdateDayLight();
    UpdateFog();
    if (m_pSun && GetMapSkyFlag(OwnCraftMapNumber()) && WeatherShowsSun()) m_pSun->Tick();
    if (m_pWeatherObjects) m_pWeatherObjects->Tick();

    const bool cityMode = IsAppCityMode();
    if (!worldHeld)
    {
        // Each group's lists are emptied just before its units tick, because the units file
        // themselves again while ticking. When the world is held this is skipped and the previous
        // frame's lists stay in use.
        m_RenderUnits.clear();
        m_VisibleGears.clear();
        m_GearShadows.clear();
        TickUnits(m_OtherGears);
        m_VisibleMonsters.clear();
        m_ShadowMonsters.clear();
        TickUnits(m_Monsters);
        if (!cityMode && g_pMyGear)
        {
            m_RenderUnits.push_back(g_pMyGear);
            // Farthest first: distances 50, 300 and 120 end up as 300, 120, 50. The stable sort
            // keeps units at equal distance in the same relative order, so their draw order does
            // not depend on the sort.
            std::stable_sort(m_RenderUnits.begin(), m_RenderUnits.end(), [](const CUnit* a, const CUnit* b)
                             { return a->m_fCameraDistance > b->m_fCameraDistance; });
        }
        TickEffectObjects();
    }
    // Covers a held world whose list was emptied, for instance by DeleteAllUnits; otherwise the
    // own craft is already listed and is not added twice.
    if (!cityMode && g_pMyGear && m_RenderUnits.empty()) m_RenderUnits.push_back(g_pMyGear);
}

template <typename Unit>
void CScene::TickUnits(std::map<int32_t, Unit*>& units)
{
    // Erasing inside the loop would invalidate the iterator that the loop still has to advance, so
    // the dead unit is only remembered. If craft 12 and 40 die in one frame, 40 is erased now; 12
    // stays in the map, is ticked again next frame and can go then.
    auto dead = units.end();
    for (auto it = units.begin(); it != units.end(); ++it)
    {
        it->second->Tick();
        if (it->second->m_bAlive) continue;
        dead = it;
        // Done for each dead craft found, before EraseUnit deletes it, since the test reads its
        // client index.
        if constexpr (std::is_same_v<Unit, COtherGear>)
        {
            // The observed craft is gone: the own craft looks through its own eyes again.
            if (g_pMyGear && g_pMyGear->IsObserving() && g_pMyGear->m_nObservedIndex == it->second->GetClientIndex())
            {
                g_pMyGear->RestoreSavedStats();
                g_pMyGear->EndObserve();
            }
        }
    }
    if (dead != units.end()) EraseUnit(units, dead);
}

template <typename Unit>
void CScene::EraseUnit(std::map<int32_t, Unit*>& units, typename std::map<int32_t, Unit*>::iterator it)
{
    // The pointer is kept because erase invalidates the iterator. Field objects and references are
    // released while the unit still exists, and the delete comes last.
    Unit* unit = it->second;
    KillObjectsOfUnit(unit);
    DetachUnit(unit);
    units.erase(it);
    delete unit;
}

// The template's body is in this source file, so these two instantiations let other source files
// link against it.
template void CScene::EraseUnit(std::map<int32_t, COtherGear*>&, std::map<int32_t, COtherGear*>::iterator);
template void CScene::EraseUnit(std::map<int32_t, CMonsterUnit*>&, std::map<int32_t, CMonsterUnit*>::iterator);
