#pragma once
// The world of the current map: its terrain, sky and map-object models, the other players' craft
// and the monsters with a grid that files them by position, the objects lying or flying in the
// field, and the fog and light state. One scene lives for the whole run; the map-loading job
// changes its map.

#include "engine/SceneNode.h"
#include "engine/TerrainMap.h"
#include "platform/D3D9Constants.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <utility>
#include <vector>

class CCinemaPath;
class CConditionEffectSet;
class CDropItem;
class CEffectInstance;
class CFrustum;
class CGameData;
class CLensFlare;
class CMapObject;
class CMonsterModelMap;
class CMapObject;
class CMonsterUnit;
class CObjectModelMap;
class COtherGear;
class CSkyObject;
class CSunObject;
class CUnit;
class CWeatherStreaks;
class IDirect3DTexture9;

class CScene;
inline CScene* g_pScene = nullptr;

// Cells of the unit grids are 3 x 3 tiles.
constexpr float SCENE_GRID_CELL_SIZE = 120.0f;

// Client indices of the units: other craft 0 to 9999, monsters 10000 to 19999.
constexpr int SCENE_LAST_OTHER_GEAR_INDEX = 9999;
constexpr int SCENE_FIRST_MONSTER_INDEX = 10000;
constexpr int SCENE_LAST_MONSTER_INDEX = 19999;

#pragma pack(push, 1)
// The body of a craft's pilot-mode change: where the pilot now stands and looks.
struct OTHER_PILOT_POSITION
{
    uint16_t ClientIndex;
    uint8_t OnFoot;
    uint8_t Unused3;
    int16_t Position[3];
    int16_t Facing[3];
};
#pragma pack(pop)
static_assert(sizeof(OTHER_PILOT_POSITION) == 16 && offsetof(OTHER_PILOT_POSITION, Position) == 4);
static_assert(offsetof(OTHER_PILOT_POSITION, Facing) == 10);

class CScene : public CSceneNode
{
public:
    CScene();
    ~CScene() override;

    // Creates the model maps, lens flare, streaks, sky and frustum, and opens the cinema archive.
    HRESULT InitDeviceObjects() override;
    // In the map states restores the terrain, sky and map resources (and in the field and shop
    // states the units); then makes the water's bump texture: E_FAIL when it cannot be made.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // The world passes, in order (SceneRender.cpp).
    void Render() override;
    // Once per frame: field objects, the terrain's objects, the units and their per-frame lists.
    void Tick() override;

    // Map change (SceneMapChange.cpp), run by the map-loading job: 1, or 0 when the map list has
    // no record of the own craft's map (a terrain that fails to load is not a failure: the scene
    // then runs without one).
    BOOL ChangeMap();
    void PrepareFirstMap();
    void RestoreMapResources();
    // Kills the field objects and invalidates everything that holds device objects of the map.
    void InvalidateForMapChange();
    // Deletes every unit and empties every per-frame list and grid cell; the next map change
    // prepares the map resources again.
    void DeleteAllUnits();
    // The current map is loaded and may be played on.
    BOOL IsMapReady() const { return m_bMapReady; }

    // Units (SceneUnits.cpp).
    // The own craft for the own index, else an other craft (0 to 9999) or a monster (10000 to
    // 19999); null otherwise.
    CUnit* FindUnit(int index) const;
    int GetUnitIndex(const CUnit* unit) const;
    // The first other craft in index order with exactly that name; its index, or 0 when none.
    bool FindOtherGearByName(const char* name, int& outIndex) const;
    void NotifyOtherGearsByKey(int32_t key, int value);
    void SetAllOtherGearsFlag(uint8_t flag);
    // The living unit nearest to (x, z) in the horizontal plane, closer than 50; null when none.
    COtherGear* FindNearestOtherGear(float x, float z) const;
    CMonsterUnit* FindNearestMonster(float x, float z) const;
    void SetOtherPilotPosition(const OTHER_PILOT_POSITION& record);
    void RemoveVisibleGearByIndex(int index);
    // Files a craft or monster into the cell it reports; cells outside the grid file nothing.
    void AddUnitToGrid(CUnit* unit);
    void MoveUnitInGrid(CUnit* unit);
    // Clears every reference to a unit that leaves the world.
    void DetachUnit(CUnit* unit);
    // The units filed in a cell; null outside the grid.
    const std::vector<CUnit*>* GetGearCell(int i, int j) const;
    const std::vector<CUnit*>* GetMonsterCell(int i, int j) const;

    // Map-object visibility and searches (SceneVisibility.cpp, SceneQueries.cpp).
    void UpdateVisibleObjects();
    void CollectNearbyObjects();
    void CollectNearObjects(int quadrant);
    // 1 to 4: which 320-unit half of its block the own craft is in, along x and z.
    int GetOwnQuadrant() const;
    CMapObject* FindNearestSpecialObject(float x, float y, float z, float limit) const;
    CMapObject* FindNearestEventObject(float x, float y, float z, int index) const;
    CMapObject* FindLastEventObjectOfKind1() const;
    CMapObject* FindEventObject(int index) const;
    CMapObject* FindEventObjectOfKind(int kind, bool pickRandom) const;
    CMapObject* FindEventObjectNear(int kind, float x, float y, float z, float limit) const;
    CMapObject* FindMapObjectNear(int32_t number, float x, float y, float z) const;
    void SetMapObjectState(int32_t number, uint32_t low, uint32_t high);
    // Whether a solid visible map object, or the ground, lies on the line between two points.
    // The line's view is made with the up vector given (another when it lies along the line).
    bool IsLineBlockedByObjects(const D3DVECTOR& from, const D3DVECTOR& to, const D3DVECTOR& up) const;
    bool IsLineBlockedByTerrain(const D3DVECTOR& from, const D3DVECTOR& to) const;

    // The water surface (SceneWater.cpp): the map objects of the water pass, then the water cells
    // ahead of the camera. Skipped without a water texture or water buffers.
    void RenderWater();
    // du, dv of each of the 256 columns of the bump texture (all rows are equal).
    static void ComputeBumpTexels(int8_t (&texels)[256][2]);

    // Lights, fog and weather (SceneLighting.cpp).
    // Fills the four lights and sets them on the device; which lights are on is left alone.
    void SetupLight();
    // The 4-hour day: light 0's colours and direction, the fog colour, daylight and night flag.
    void UpdateDayLight();
    // While the fog is driven: moves the fog range towards the weather's, spawns rain and snow,
    // and sets the fog states.
    void UpdateFog();
    // Whether the weather lets the sun show: it is ticked and its effects drawn only then.
    bool WeatherShowsSun() const;
    void SetFog(D3DCOLOR colour, float start, float end)
    {
        m_dwFogColor = colour;
        m_fMapFogStart = start;
        m_fMapFogEnd = end;
    }
    // Adds 0.05 per step to light 0's ambient colour, each component at most 1.
    void BrightenAmbient(int steps);
    // The reduced world pass of the city view (SceneRender.cpp): map objects and the own shadow.
    void RenderMapObjects();
    void SetHeightLimit(int32_t limit) { m_nHeightLimit = limit; }

    // A pilot or monster that left (SceneUnits.cpp): the requests about its index that wait for the
    // next frame are dropped; the unit's field objects die, it lets go of everything and is deleted.
    // An index the scene does not know changes nothing.
    void RemovePendingByIndex(uint16_t index);
    void RemoveOtherGear(uint16_t index);
    void RemoveMonster(uint16_t index);
    // Field items (SceneFieldItems.cpp). Bodies are the server's records, read within their bytes.
    // A dropped item from T_FC_ITEM_SHOW_ITEM, once per item key.
    void AddDropItem(const uint8_t* body, size_t length);
    // A fixer from T_FC_BATTLE_DROP_FIXER_OK, once per key; the own craft's fixer lends it its item
    // parameters.
    void AddFixer(CUnit* owner, CUnit* placing, const uint8_t* body, size_t length);
    // Takes back the parameters of the own craft's fixer with that key.
    void RemoveFixerParams(int32_t key);
    // Asks the field server to delete the first dropped item closer than 30 to (x, z)
    // (T_FC_ITEM_DELETE_ITEM_ADMIN); nothing without such an item.
    void SendAdminDeleteItemAt(float x, float z);
    // Ticks the live effect objects and deletes the spent ones, keeping the order of the rest.
    void TickEffectObjects();

    // The application's effect instances.
    CEffectInstance* FindObjectByKey(int32_t effectNumber) const;
    CEffectInstance* FindEffectOfOwner(int32_t effectNumber, const CSceneNode* owner) const;
    void KillEffectsOfOwner(const CSceneNode* owner);
    // First dropped item with that key.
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

    // A scene effect object bound to the owner (none without one), appended to the effect objects.
    void AddEffectObject(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType,
                         const D3DXVECTOR3& forward, const D3DXVECTOR3& up, const D3DXVECTOR3* position);
    // The cinema archive ".\Res-Tex\cinema.tex" (SceneCinema.cpp).
    void OpenCinemaArchive();
    void CloseCinemaArchive();
    // A path loaded from the archive entry of the name (fromArchive non-zero; null when the entry
    // is missing), or an empty path.
    CCinemaPath* CreateCinemaPath(const char* name, int32_t fromArchive);

    // The camera's view of the scene: whether the character-select scene is shown.
    BOOL IsSelectScreenView() const { return m_bSelectScreenView; }
    BOOL m_bSelectScreenView = FALSE;

    std::unique_ptr<CFrustum> m_pFrustum;
    CSceneNode* m_pDropItems = nullptr;     // dropped items, dummies and fixers; owned
    std::vector<CDropItem*> m_EffectObjects; // scene effect objects, owned
    CSceneNode* m_pWeaponObjects = nullptr; // shots, mines and weapon effects of all units; owned
    std::unique_ptr<CTerrainMap> m_pTerrain;    // null while no map is loaded
    std::unique_ptr<CObjectModelMap> m_pObjectModelMap;
    std::unique_ptr<CMonsterModelMap> m_pMonsterModelMap;
    std::unique_ptr<CSkyObject> m_pSky;
    // The units' own code files them here; the scene deletes them.
    std::map<int32_t, CMonsterUnit*> m_Monsters; // 10000 to 19999, owned
    std::vector<CUnit*> m_VisibleMonsters;        // filled by the monsters' Tick
    std::vector<CUnit*> m_ShadowMonsters;
    std::map<int32_t, COtherGear*> m_OtherGears; // 0 to 9999, owned
    std::vector<CUnit*> m_VisibleGears;
    std::vector<CUnit*> m_GearShadows;
    std::vector<CUnit*> m_RenderUnits; // drawn this frame, the own craft included
    D3DCOLOR m_dwFogColor = 0;         // also the frame's background colour
    float m_fMapFogStart = 1900.0f;
    float m_fMapFogEnd = 2500.0f;
    float m_fFogStart = 1900.0f;
    float m_fViewRange = 2500.0f; // the current fog end, also the range of culling and water
    float m_fFogFromStart = 0.0f;
    float m_fFogFromEnd = 0.0f;
    // Light 0 the sun or moon, light 1 the light that follows the own craft.
    D3DLIGHT9 m_Lights[4] = {LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_SPOT),
                             LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_DIRECTIONAL)};
    int32_t m_bNight = 0;
    BOOL m_bLightMode = FALSE; // 1: the craft's light shines on special maps too
    std::unique_ptr<CLensFlare> m_pLensFlare;
    std::unique_ptr<CSunObject> m_pSun; // made by the first map's preparation, kept for the run
    int32_t m_bFirstMap = 1;
    std::unique_ptr<CWeatherStreaks> m_pWeatherStreaks;
    std::unique_ptr<CSceneNode> m_pWeatherObjects;
    uint8_t m_nWeather = 0;
    uint32_t m_dwClockBase = 0;
    uint32_t m_dwClockSeconds = 0;
    uint8_t m_nMapKind = 0; // 0 on map "0100", 3 elsewhere
    // The map-loaded step reads and sets these.
    uint8_t m_bCityMap = 0;       // the current map is a city
    uint8_t m_byEntryVariant = 0; // the map variant the entry word names
    uint8_t m_bArrived = 0;       // the pilot arrived by a map entry rather than a reconnect
    // Unit grids, m_nGridX x m_nGridZ cells, cell (i, j) at i * m_nGridZ + j.
    std::unique_ptr<std::vector<CUnit*>[]> m_pGearGrid;
    std::unique_ptr<std::vector<CUnit*>[]> m_pMonsterGrid;
    std::vector<CMapObject*> m_Candidates;     // near enough to be considered; ticked every frame
    std::vector<CMapObject*> m_VisibleObjects; // drawn this frame, farthest first
    std::vector<CMapObject*> m_NearObjects;    // within 320 of the own craft
    int32_t m_nHeightLimit = 1600; // the own craft's ceiling above the water level
    int32_t m_nGridX = 0;
    int32_t m_nGridZ = 0;
    int32_t m_bFogTransition = 1;
    float m_fFogTimer = 0.0f;
    float m_fDaylight = 1.0f;
    float m_fWeatherSpawnTimer = 0.0f; // paces the rain and snow spawns
    // Translucent units of this frame, drawn by the application after the effects.
    std::vector<CSceneNode*> m_DeferredUnits;
    // Effect sets of translucent owners with their alpha, handed to the effect manager.
    std::vector<std::pair<CConditionEffectSet*, uint8_t>> m_FadePairs;
    std::unique_ptr<CGameData> m_pCinemaArchive;
    float m_fPickupTimer = 0.0f;
    float m_fInventoryFullCooldown = -1.0f;
    IDirect3DTexture9* m_pBumpTexture = nullptr;
    BOOL m_bMapReady = FALSE;

private:
    static D3DLIGHT9 LightOfType(uint32_t type)
    {
        D3DLIGHT9 light{};
        light.Type = type;
        return light;
    }
    // The effect pass walks this scene's sets (SceneEffectSources.cpp).
    static void InstallEffectSources();
    // The effects find their owner units among this scene's (SceneEffectOwners.cpp).
    static void InstallEffectOwners();
    void ResetGrids(int32_t cellsX, int32_t cellsZ);
    std::vector<CUnit*>* GridCellOf(const CUnit* unit, bool previous) const;
    // Ticks one map of units and removes the last one found dead: at most one per frame.
    template <typename Unit>
    void TickUnits(std::map<int32_t, Unit*>& units);
    // The unit's field objects die, it lets go of everything, and it leaves the map and is deleted.
    template <typename Unit>
    void EraseUnit(std::map<int32_t, Unit*>& units, typename std::map<int32_t, Unit*>::iterator it);
    HRESULT CreateBumpTexture();
    void ReleaseBumpTexture();
    void CollectCandidates(float radius);
    void ClearObjectLists();
};

// The scene's fog colour and range from the map's definition: its first (day) or second set.
void ApplyMapFog(uint16_t map, bool firstSet);
