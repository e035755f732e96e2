// The scene's life cycle and its once-per-frame tick.
#include "world/Scene.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/WorldServices.h"
#include "data/MapInfoHelpers.h"
#include "engine/EffectWorld.h"
#include "engine/MapObject.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/TerrainQuadTree.h"
#include "engine/ViewRecord.h"
#include "platform/D3D9.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/OtherGear.h"

#include <algorithm>

namespace
{
constexpr uint32_t kNightBodyCondition = 0x800;

// While a lesson holds the world still, nothing around the player moves.
bool TutorialHoldsWorld()
{
    // Without a tutorial window the world is not held.
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning() && !tutorial->IsWorldReleased();
}
} // namespace

CScene::CScene() : m_pDropItems(new CSceneNode), m_pWeaponObjects(new CSceneNode)
{
    ClaimGlobal(g_pScene, this, "g_pScene");
    InstallEffectSources();
    InstallEffectOwners();
}

// The maps and the effect list own their units through plain pointers, so each is deleted before
// its container is cleared.
CScene::~CScene()
{
    for (CDropItem* object : m_EffectObjects) delete object;
    m_EffectObjects.clear();
    for (auto& [index, monster] : m_Monsters) delete monster;
    for (auto& [index, gear] : m_OtherGears) delete gear;
    m_Monsters.clear();
    m_OtherGears.clear();
    // Both holders may already be null after DeleteDeviceObjects, which delete accepts.
    delete m_pDropItems;
    delete m_pWeaponObjects;
    // The map scene lets go of the terrain and its lists once the units are gone.
    if (g_pScene == this)
    {
        // Guarded by the test above, so the global and the two hooks are taken back only while
        // this scene is the registered one.
        g_pScene = nullptr;
        SetEffectSourceWalker(nullptr);
        SetEffectOwnerQuery(nullptr);
    }
}

HRESULT CScene::RestoreDeviceObjects()
{
    // The base result is what the caller gets; the units' own results are not passed on.
    const HRESULT result = CMapScene::RestoreDeviceObjects();
    const int state = GetAppGameState();
    if (state == GAME_STATE_FIELD || state == GAME_STATE_SHOP)
    {
        for (auto& [index, monster] : m_Monsters) monster->RestoreDeviceObjects();
        for (auto& [index, gear] : m_OtherGears) gear->RestoreDeviceObjects();
    }
    return result;
}

HRESULT CScene::InvalidateDeviceObjects()
{
    if (IsMapGameState(GetAppGameState())) InvalidateFieldObjects();
    CMapScene::InvalidateDeviceObjects();
    m_DeferredUnits.clear();
    // Effect objects are dropped here rather than restored later.
    for (CDropItem* object : m_EffectObjects) delete object;
    m_EffectObjects.clear();
    return S_OK;
}

HRESULT CScene::DeleteDeviceObjects()
{
    delete m_pDropItems;
    // Tick tests both holders for null, so they must be cleared after the delete.
    m_pDropItems = nullptr;
    delete m_pWeaponObjects;
    m_pWeaponObjects = nullptr;
    DeleteAllUnits();
    return CMapScene::DeleteDeviceObjects();
}

void CScene::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    UpdateFieldTimers(dt);

    // Read once so both blocks below agree. While the world is held, the unit lists keep the
    // contents of the last frame that ran.
    const bool worldHeld = TutorialHoldsWorld();
    if (!worldHeld)
    {
        if (m_pDropItems) m_pDropItems->Tick();
        if (m_pWeaponObjects) m_pWeaponObjects->Tick();
    }
    if (m_pTerrain)
    {
        m_pTerrain->TickObjects(dt);
        if (m_pTerrain->m_pQuadTree && IsMapSpecialFlagSet(GetViewMapIndex()))
            m_pTerrain->m_pQuadTree->Tick();
    }
    UpdateDayLight();
    UpdateFog();
    if (m_pSun && GetMapSkyFlag(GetViewMapIndex()) && WeatherShowsSun()) m_pSun->Tick();
    if (m_pWeatherObjects) m_pWeatherObjects->Tick();

    const bool cityMode = IsAppCityMode();
    if (!worldHeld)
    {
        // The units add themselves to these lists during their own Tick, so the clearing must come
        // first.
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
            // Sorts from far to near with the own craft included; units at equal distance keep
            // their order.
            std::stable_sort(m_RenderUnits.begin(), m_RenderUnits.end(), [](const CUnit* a, const CUnit* b)
                             { return a->m_fCameraDistance > b->m_fCameraDistance; });
        }
        TickEffectObjects();
    }
    // Covers a held world whose list is still empty; the test for empty keeps the own craft from
    // being entered twice.
    if (!cityMode && g_pMyGear && m_RenderUnits.empty()) m_RenderUnits.push_back(g_pMyGear);
}

// Only sends requests; the local condition is not changed here. Switching on needs some other
// condition bit to be set already, and a request that would change nothing is not sent.
void CScene::SetOwnNightCondition(bool on)
{
    if (!g_pMyGear) return;
    const uint64_t condition = g_pMyGear->GetBodyCondition();
    const bool set = (condition & kNightBodyCondition) != 0;
    if (on && !set && (condition & ~uint64_t{kNightBodyCondition}) != 0)
        AppSendChangeBodyCondition(kNightBodyCondition, 0, 1);
    if (!on && set) AppSendChangeBodyCondition(kNightBodyCondition, 0, 0);
}

// Erases at most one unit per call, after the loop, so the iterator stays valid. If several have
// died, the last one found goes first and the others follow in later frames.
template <typename Unit>
void CScene::TickUnits(std::map<int32_t, Unit*>& units)
{
    auto dead = units.end();
    for (auto it = units.begin(); it != units.end(); ++it)
    {
        it->second->Tick();
        if (it->second->m_bAlive) continue;
        dead = it;
        if constexpr (std::is_same_v<Unit, COtherGear>)
        {
            // The observed craft is gone: the own craft looks through its own eyes again.
            if (g_pMyGear && g_pMyGear->Input().IsObserving() &&
                g_pMyGear->Input().m_nObservedIndex == it->second->GetClientIndex())
            {
                g_pMyGear->Input().RestoreSavedStats();
                g_pMyGear->Input().EndObserve();
            }
        }
    }
    if (dead != units.end()) EraseUnit(units, dead);
}

// The unit's objects and links are released while it still exists. The pointer is copied first
// because erasing the entry invalidates the iterator, and the memory goes last.
template <typename Unit>
void CScene::EraseUnit(std::map<int32_t, Unit*>& units, typename std::map<int32_t, Unit*>::iterator it)
{
    Unit* unit = it->second;
    KillObjectsOfUnit(unit);
    DetachUnit(unit);
    units.erase(it);
    delete unit;
}

// The template body lives in this source file, so these two instantiations let other sources link
// against it.
template void CScene::EraseUnit(std::map<int32_t, COtherGear*>&, std::map<int32_t, COtherGear*>::iterator);
template void CScene::EraseUnit(std::map<int32_t, CMonsterUnit*>&, std::map<int32_t, CMonsterUnit*>::iterator);
