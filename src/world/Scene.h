#pragma once
// The world of the current map: the map scene with the other players' craft and the monsters on
// it, a grid that files them by position, and the objects lying or flying in the field. One scene
// lives for the whole run; the map-loading job changes its map.

#include "engine/MapScene.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDropItem;
class CEffectInstance;
class CMonsterUnit;
class COtherGear;
class CUnit;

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

class CScene : public CMapScene
{
public:
    CScene();
    ~CScene() override;

    // The map scene's device objects, and in the field and shop states the units'.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Deletes the field objects and every unit, then the map scene's device objects.
    HRESULT DeleteDeviceObjects() override;
    // The world passes, in order (SceneRender.cpp).
    void Render() override;
    // Once per frame: field objects, the terrain's objects, the units and their per-frame lists.
    void Tick() override;

    // Map change of the units (SceneMapChange.cpp).
    // Kills the field objects and invalidates everything that holds device objects of the map.
    void InvalidateForMapChange();
    // Deletes every unit and empties every per-frame list and grid cell; the next map change
    // prepares the map resources again.
    void DeleteAllUnits();

    // Units (SceneUnits.cpp).
    // The own craft for the own index, else an other craft (0 to 9999) or a monster (10000 to
    // 19999); null otherwise.
    CUnit* FindUnit(int index) const;
    int GetUnitIndex(const CUnit* unit) const;
    // The first other craft in index order with exactly that name; its index, or 0 when none.
    bool FindOtherGearByName(const char* name, int& outIndex) const;
    void NotifyOtherGearsByKey(int32_t key, int value);
    // Every other craft shows its mark equipment again after the influence marks changed.
    void RefreshInfluenceMarks();
    void SetAllOtherGearsFlag(uint8_t flag);
    // The other craft in front of the camera drawn nearest the screen point, less than 50 pixels
    // from it; null when none. A hidden craft is never picked. Every pick of a craft by a click in
    // the world takes this one; the name boxes' picks take only a craft drawn on the screen.
    COtherGear* FindNearestOtherGear(POINT screenPoint, bool onScreenOnly = false) const;
    // The living monster nearest to (x, z) in the horizontal plane, closer than 50; null when none.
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

    // The reduced world pass of the city view (SceneRender.cpp): map objects and the own shadow.
    void RenderMapObjects();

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
    // First object of the field-object list (dropped items, dummies, fixers) of that type and owner.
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

    CSceneNode* m_pDropItems = nullptr;      // dropped items, dummies and fixers; owned
    std::vector<CDropItem*> m_EffectObjects; // scene effect objects, owned
    CSceneNode* m_pWeaponObjects = nullptr;  // shots, mines and weapon effects of all units; owned
    // The units' own code files them here; the scene deletes them.
    std::map<int32_t, CMonsterUnit*> m_Monsters; // 10000 to 19999, owned
    std::vector<CUnit*> m_VisibleMonsters;       // filled by the monsters' Tick
    std::vector<CUnit*> m_ShadowMonsters;
    std::map<int32_t, COtherGear*> m_OtherGears; // 0 to 9999, owned
    std::vector<CUnit*> m_VisibleGears;
    std::vector<CUnit*> m_GearShadows;
    std::vector<CUnit*> m_RenderUnits; // drawn this frame, the own craft included
    // Unit grids, m_nGridX x m_nGridZ cells, cell (i, j) at i * m_nGridZ + j.
    std::unique_ptr<std::vector<CUnit*>[]> m_pGearGrid;
    std::unique_ptr<std::vector<CUnit*>[]> m_pMonsterGrid;
    int32_t m_nGridX = 0;
    int32_t m_nGridZ = 0;
    // Translucent units of this frame, drawn by the application after the effects.
    std::vector<CSceneNode*> m_DeferredUnits;
    float m_fPickupTimer = 0.0f;
    float m_fInventoryFullCooldown = -1.0f;

protected:
    void OnMapChanging(const MAP_LIST_RECORD& record) override;
    void PrepareFieldObjectLists() override;
    void SetOwnNightCondition(bool night) override;

private:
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
    // The field objects die and the units let go of their device objects.
    void InvalidateFieldObjects();
};
