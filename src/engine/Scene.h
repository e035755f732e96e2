#pragma once
// The world scene: terrain, sky, map objects and the units of the current map.
// Least form until the scene is built: no map is loaded.

#include "engine/Frustum.h"
#include "engine/ObjectModelMap.h"
#include "engine/SceneNode.h"
#include "engine/SkyObject.h"
#include "engine/TerrainMap.h"
#include "platform/D3D9Constants.h"
#include "platform/D3DTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <vector>

class CConditionEffectSet;
class CCinemaPath;
class CDropItem;
class CEffectInstance;
class CGameData;
class CMonsterModelMap;
class CMapObject;
class CMonsterUnit;
class COtherGear;
class CUnit;

class CScene;
inline CScene* g_pScene = nullptr;

class CScene : public CSceneNode
{
public:
    CScene();
    ~CScene() override;
    // Picks up the dropped items within the own craft's reach (least form: counts).
    void PickUpItemsInReach() { ++m_nItemPickUps; }
    int m_nItemPickUps = 0;
    // Sets up the sun light for the device after a restore.
    void SetupLight() {}
    // The current map is loaded and may be played on.
    BOOL IsMapReady() const { return m_bMapReady; }

    BOOL m_bMapReady = FALSE;

    // Asks the field server to delete the first dropped item closer than 30 to (x, z)
    // (T_FC_ITEM_DELETE_ITEM_ADMIN); nothing without such an item (SceneFieldItems.cpp).
    void SendAdminDeleteItemAt(float x, float z);
    D3DCOLOR m_dwFogColor = 0; // the background colour of the frame
    float m_fViewRange = 2500.0f; // the current fog end: nothing farther is drawn

    // What the application's frame render draws of the scene.
    void Render() override
    {
        ++m_nRenders;
        CSceneNode::Render();
    }
    // The reduced world pass of the city view: the visible map objects and the own shadow.
    void RenderMapObjects() { ++m_nMapObjectRenders; }
    // Light 0 the sun or moon, light 1 the light that follows the own craft; only their types
    // until SetupLight fills them.
    D3DLIGHT9 m_Lights[4] = {LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_SPOT),
                             LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_DIRECTIONAL)};
    // 1: the craft's light shines on special maps too.
    BOOL m_bLightMode = FALSE;
    std::unique_ptr<CTerrainMap> m_pTerrain; // null while no map is loaded
    std::unique_ptr<CSkyObject> m_pSky = std::make_unique<CSkyObject>();
    // Translucent units of this frame, drawn by the application after the effects.
    std::vector<CSceneNode*> m_DeferredUnits;
    // Effect sets of translucent owners with their alpha, drawn after those units.
    std::vector<std::pair<CConditionEffectSet*, uint8_t>> m_FadePairs;
    int m_nRenders = 0;
    int m_nMapObjectRenders = 0;

    // The height the own craft may not exceed above the water level; the terrain sets the map's.
    void SetHeightLimit(int32_t limit) { m_nHeightLimit = limit; }
    int32_t m_nHeightLimit = 1600;

    // Frame update and game states; the least form counts the calls.
    HRESULT InitDeviceObjects() override
    {
        if (!m_pFrustum) m_pFrustum = std::make_unique<CFrustum>();
        OpenCinemaArchive();
        return CSceneNode::InitDeviceObjects();
    }
    HRESULT DeleteDeviceObjects() override
    {
        CloseCinemaArchive();
        return CSceneNode::DeleteDeviceObjects();
    }
    // Gathers the map objects near the own craft when the game enters the world.
    void CollectNearbyObjects() { ++m_nNearbyCollections; }
    // Derives this frame's candidate, visible and near map objects.
    void UpdateVisibleObjects() { ++m_nVisibleUpdates; }

    std::unique_ptr<CFrustum> m_pFrustum; // made by InitDeviceObjects
    int m_nNearbyCollections = 0;
    int m_nVisibleUpdates = 0;

    // Map change, run by the map-loading job: finds the own craft's map in the map list and sets
    // the map kind, then under the application lock replaces the terrain with one made from the
    // record. 1 on success, 0 when the map list failed. The least form builds no grids, sky,
    // model maps and no map-loaded step; it keeps the count and thread of its calls.
    BOOL ChangeMap();
    uint8_t m_nMapKind = 0; // 0 on map "0100", 3 elsewhere
    // The game end and the server change clear the world (least forms: they count).
    void InvalidateForMapChange() { ++m_nMapChangeClears; }
    void DeleteAllUnits() { ++m_nUnitClears; }
    // A pilot or monster that left: its pending requests go, and the unit with them.
    void RemovePendingByIndex(uint16_t index) { m_LastRemovedPending = index; }
    void RemoveOtherGear(uint16_t index) { m_LastRemovedGear = index; }
    void RemoveMonster(uint16_t index) { m_LastRemovedMonster = index; }
    // Another player's craft rolls; the whole roll notice goes to it when the scene knows it.
    void StartOtherGearRoll(uint16_t index, std::span<const uint8_t> notice)
    {
        m_LastRolledGear = index;
        m_nLastRollNoticeSize = notice.size();
    }
    // Dropped items and mines lying on the field, by field key (least form: their keys only).
    std::set<uint32_t> m_DropItemKeys;
    std::set<uint32_t> m_MineKeys;
    int32_t m_LastRolledGear = -1;
    size_t m_nLastRollNoticeSize = 0;
    int m_nMapChangeClears = 0;
    int m_nUnitClears = 0;
    int32_t m_LastRemovedPending = -1;
    int32_t m_LastRemovedGear = -1;
    int32_t m_LastRemovedMonster = -1;
    // The map-loaded step reads and sets these.
    uint8_t m_bCityMap = 0;       // the current map is a city
    uint8_t m_byEntryVariant = 0; // the map variant the entry word names
    uint8_t m_bArrived = 0;       // the pilot arrived by a map entry rather than a reconnect
    int m_nMapChanges = 0;
    std::thread::id m_MapChangeThread;

    // The camera's view of the scene: the models of the map's objects (made per map) and whether
    // the character-select scene is shown.
    std::unique_ptr<CObjectModelMap> m_pObjectModelMap;
    BOOL IsSelectScreenView() const { return m_bSelectScreenView; }
    BOOL m_bSelectScreenView = FALSE;

    // Units and field objects (least form: the lists, the lookups and the grid calls).
    std::map<int32_t, COtherGear*> m_OtherGears; // indices 0..9999, owned
    std::map<int32_t, CMonsterUnit*> m_Monsters; // indices 10000..19999, owned
    std::vector<CUnit*> m_VisibleGears, m_GearShadows, m_VisibleMonsters, m_ShadowMonsters, m_RenderUnits;
    CSceneNode* m_pDropItems = nullptr;     // dropped items and fixers, owned
    CSceneNode* m_pWeaponObjects = nullptr; // shots, mines and unit effects, owned
    std::vector<CDropItem*> m_EffectObjects; // scene effect objects, owned
    CMonsterModelMap* m_pMonsterModelMap = nullptr;
    std::vector<CMapObject*> m_Candidates; // the map objects of the ray tests, not owned

    // The own craft for its own index, then other craft (0..9999) and monsters (10000..19999).
    CUnit* FindUnit(int32_t index) const;
    void AddUnitToGrid(CUnit*) { ++m_nGridAdds; }
    // Clears every reference of the scene's lists to a unit that leaves the world.
    void DetachUnit(CUnit* unit);
    void MoveUnitInGrid(CUnit*) { ++m_nGridMoves; }
    int m_nGridAdds = 0;
    int m_nGridMoves = 0;
    // Field items (SceneFieldItems.cpp). Bodies are the server's records, read within their bytes.
    // A dropped item from T_FC_ITEM_SHOW_ITEM, once per item key.
    void AddDropItem(const uint8_t* body, size_t length);
    // A fixer from T_FC_BATTLE_DROP_FIXER_OK, once per key; the own craft's fixer lends it its item
    // parameters.
    void AddFixer(CUnit* owner, CUnit* placing, const uint8_t* body, size_t length);
    // Takes back the parameters of the own craft's fixer with that key.
    void RemoveFixerParams(int32_t key);
    CDropItem* FindDropItem(int32_t key) const;
    // The first item whose ground point is closer than the limit in the horizontal plane.
    CDropItem* FindDropItemNear(float x, float z, float limit) const;
    // First field object (dropped items, fixers, then scene effect objects) of that type and owner.
    CSceneNode* FindFieldObject(int32_t type, const CSceneNode* owner) const;
    // The item with the key is removed at the next tick; null when none has it.
    CDropItem* KillDropItem(int32_t key);
    // The item with the key is being picked up.
    CDropItem* MarkDropItem(int32_t key);
    // Every item owned by or flying to the unit goes.
    void KillObjectsOfUnit(const CUnit* unit);
    // At most one pair of pick-up tries a second, at random items of the list.
    void PickUpNearbyItems();
    // "道具栏空间不足" at most once in 30 seconds.
    void ShowInventoryFullOnce();
    // The pick-up timer grows to 2 s, the full-inventory cooldown runs out.
    void UpdateFieldTimers(float dt);
    float m_fPickupTimer = 0.0f;
    float m_fInventoryFullCooldown = -1.0f;

    // A scene effect object bound to the owner (none without one), appended to the effect objects.
    void AddEffectObject(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType,
                         const D3DXVECTOR3& forward, const D3DXVECTOR3& up, const D3DXVECTOR3* position);
    // Ticks the live effect objects and deletes the spent ones, keeping the order of the rest.
    void TickEffectObjects();

    // The application's effect instances.
    CEffectInstance* FindObjectByKey(int32_t effectNumber) const;
    CEffectInstance* FindEffectOfOwner(int32_t effectNumber, const CSceneNode* owner) const;
    void KillEffectsOfOwner(const CSceneNode* owner);

    // The cinema archive ".\Res-Tex\cinema.tex" (SceneCinema.cpp).
    void OpenCinemaArchive();
    void CloseCinemaArchive();
    // A path loaded from the archive entry of the name (fromArchive non-zero; null when the entry
    // is missing), or an empty path.
    CCinemaPath* CreateCinemaPath(const char* name, int32_t fromArchive);
    std::unique_ptr<CGameData> m_pCinemaArchive;

    // Segment tests of the sight checks; the least form sees through everything.
    bool IsLineBlockedByObjects(const D3DXVECTOR3&, const D3DXVECTOR3&, const D3DXVECTOR3&) const
    {
        return m_bLinesBlocked;
    }
    bool IsLineBlockedByTerrain(const D3DXVECTOR3&, const D3DXVECTOR3&) const { return false; }
    bool m_bLinesBlocked = false;
    // Ticks the other craft and monsters, removing one dead of each per frame.
    void TickUnits();
    void Tick() override
    {
        CSceneNode::Tick();
        m_pDropItems->Tick();
        m_pWeaponObjects->Tick();
        TickUnits();
    }

    // Searches of the terrain's event objects and special objects (SceneQueries.cpp); null when
    // nothing matches, "closer than" is strict.
    CMapObject* FindNearestSpecialObject(float x, float y, float z, float limit) const;
    CMapObject* FindNearestEventObject(float x, float y, float z, int index) const;
    CMapObject* FindLastEventObjectOfKind1() const;
    CMapObject* FindEventObject(int index) const;
    CMapObject* FindEventObjectOfKind(int kind, bool pickRandom) const;
    CMapObject* FindEventObjectNear(int kind, float x, float y, float z, float limit) const;

    // Weather and the server clock as the field server reports them.
    uint8_t m_nWeather = 0;
    BOOL m_bWeatherChanged = FALSE; // the weather objects follow m_nWeather on the next frame
    uint32_t m_dwClockBase = 0;     // the local millisecond clock at the last time report
    uint32_t m_dwClockSeconds = 0;  // the server's time then

private:
    static D3DLIGHT9 LightOfType(uint32_t type)
    {
        D3DLIGHT9 light{};
        light.Type = type;
        return light;
    }
};
