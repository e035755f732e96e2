// The effect sets of the world that the effect pass walks each frame, in its order, with what the
// world decides itself: the map objects' reach and the tutorial's gates, the on-foot craft, the
// shown flags, the own craft's hidden weapons, the weather's sun.
#include "world/Scene.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "core/VectorMath.h"
#include "data/InfoRecords.h"
#include "data/MapInfoHelpers.h"
#include "engine/EffectWorld.h"
#include "engine/ItemEffectList.h"
#include "engine/MapObject.h"
#include "engine/ViewRecord.h"
#include "engine/SunObject.h"
#include "engine/effects/EffectDrawing.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "world/CityPilot.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

namespace
{

// Writes straight into the caller's vector, held by reference, so entries keep the order of the
// Add calls and the newest can still be changed through out.back().
struct SOURCE_LIST
{
    std::vector<EFFECT_SOURCE>& out;
    void Add(CConditionEffectSet* set, EFFECT_SOURCE_KIND kind, int32_t alpha = 255, int32_t far = 0)
    {
        // A null set adds nothing, so callers may pass set pointers unchecked. After such a call
        // out.back() is still an earlier entry, or there is none.
        if (set) out.push_back({set, kind, alpha, far, nullptr});
    }
    void AddItems(const CItemEffectList* items, EFFECT_SOURCE_KIND kind, int32_t alpha = 255)
    {
        if (!items) return;
        // Each set of the list becomes its own entry with the same kind and alpha; far stays 0.
        for (const auto& [number, set] : items->GetPairs()) Add(set.get(), kind, alpha);
    }
    // The effect objects the unit carries with it (its dummies).
    void AddAttached(const CUnit& unit, EFFECT_SOURCE_KIND kind, int32_t alpha = 255)
    {
        for (const CDropItem* object : unit.m_Dummies) Add(object->m_pEffectSet, kind, alpha);
    }
};

// Both bounds are inclusive: kinds 8 and 15 are hidden, 7 and 16 are not.
constexpr uint8_t kFirstHiddenWeaponKind = 8, kLastHiddenWeaponKind = 15;

// The own craft may hide its own shots and mines of the secondary kinds.
bool IsHiddenOwnWeapon(const CEffectNode& object)
{
    // The item info is tested before its Kind is read; an object without one is never hidden.
    if (!g_pMyGear || !g_pMyGear->m_bHideOwnWeaponObjects || !object.m_pItemInfo) return false;
    const uint8_t kind = object.m_pItemInfo->Kind;
    return kind >= kFirstHiddenWeaponKind && kind <= kLastHiddenWeaponKind && object.m_Owner.Is(g_pMyGear);
}

// While the tutorial runs its gate shows only while the tutorial has it active.
bool GateShown(const CMapObject& object)
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    // The position is asked about only for a gate in a running tutorial; everything else passes
    // here.
    if (!tutorial || !tutorial->IsRunning() || object.m_nObjectNumber != MAP_OBJECT_TUTORIAL_GATE) return true;
    return tutorial->IsGateActive(object.m_vPos.x, object.m_vPos.y, object.m_vPos.z) != 0;
}

// Reads the scene's lists as they stand and changes none of them, so the visible lists must be
// filled before the walk. The order of the blocks below is the order of the entries.
void WalkSceneEffectSources(int stage, std::vector<EFFECT_SOURCE>& out)
{
    const CScene* scene = g_pScene;
    if (!scene) return;
    SOURCE_LIST list{out};
    const D3DXVECTOR3 eye = GetEffectCamera().vEye;
    const bool field = GetAppGameState() == GAME_STATE_FIELD;

    // The model radius widens the reach, so an object counts while its near edge is in range: with
    // a view range of 1000 and a radius of 50 it is listed below 1050 from the eye.
    for (CMapObject* object : scene->m_VisibleObjects)
        if (Distance(eye, object->m_vPos) < object->GetModelRadius() + scene->m_fViewRange &&
            GateShown(*object))
            list.Add(object->m_pEffectSet.get(), EFFECT_SOURCE_MAP_OBJECT);
    if (scene->m_pTerrain && scene->m_pTerrain->m_pEventObjects)
        for (CSceneNode* node = scene->m_pTerrain->m_pEventObjects->m_pChild; node; node = node->m_pNext)
        {
            auto* object = static_cast<CMapObject*>(node);
            if (!GateShown(*object)) continue;
            // Event objects have no distance limit. Only stage 2 in the field drops those whose
            // sphere is out of view; the other cases list them all.
            if (stage == 2 && field && !IsEffectSphereVisible(object->m_vPos, object->GetModelRadius())) continue;
            list.Add(object->m_pEffectSet.get(), EFFECT_SOURCE_EVENT_OBJECT);
        }

    // City mode lists the pilot instead of the own craft, and then the scene's effect objects are
    // left out too, as they are listed only along with the own craft.
    if (IsAppCityMode())
    {
        if (g_pCityPilot && g_pCityPilot->m_bShown) list.Add(g_pCityPilot->m_pEffectSet, EFFECT_SOURCE_CITY_PILOT);
    }
    else if (g_pMyGear)
    {
        // Only the main set takes the craft's alpha; its item and attached sets go in at the
        // default 255. The other craft below pass their alpha to all three.
        list.Add(g_pMyGear->m_pEffectSet, EFFECT_SOURCE_OWN_MAIN, g_pMyGear->m_nAlpha);
        list.AddItems(g_pMyGear->m_pItemEffects, EFFECT_SOURCE_OWN_ITEM);
        list.AddAttached(*g_pMyGear, EFFECT_SOURCE_OWN_ATTACHED);
        for (CDropItem* object : scene->m_EffectObjects) list.Add(object->m_pEffectSet, EFFECT_SOURCE_SCENE_EFFECT);
    }

    for (CUnit* unit : scene->m_VisibleGears)
    {
        auto* gear = static_cast<COtherGear*>(unit);
        if (gear->m_bOnFoot) continue; // its pilot is shown, not the craft
        // The far flag goes with the main set only; the part sets keep far at 0.
        list.Add(gear->m_pEffectSet, EFFECT_SOURCE_OTHER_CRAFT_MAIN, gear->m_nAlpha, gear->m_bFar);
        list.AddItems(gear->m_pItemEffects, EFFECT_SOURCE_OTHER_CRAFT_PART, gear->m_nAlpha);
        list.AddAttached(*gear, EFFECT_SOURCE_OTHER_CRAFT_PART, gear->m_nAlpha);
    }
    for (CUnit* monster : scene->m_VisibleMonsters)
    {
        list.Add(monster->m_pEffectSet, EFFECT_SOURCE_MONSTER);
        list.AddItems(monster->m_pItemEffects, EFFECT_SOURCE_MONSTER);
    }
    for (CSceneNode* node = scene->m_pWeaponObjects ? scene->m_pWeaponObjects->m_pChild : nullptr; node;
         node = node->m_pNext)
    {
        // The cast is unchecked, so this list must hold nothing but CEffectNode objects.
        const auto* object = static_cast<CEffectNode*>(node);
        if (!IsHiddenOwnWeapon(*object)) list.Add(object->m_pEffectSet, EFFECT_SOURCE_WEAPON);
    }
    for (CSceneNode* node = scene->m_pDropItems ? scene->m_pDropItems->m_pChild : nullptr; node; node = node->m_pNext)
    {
        auto* item = static_cast<CDropItem*>(node);
        // The set is tested here although Add tests it too: with a null set nothing would be
        // added, and the out.back() below would change another source's entry or touch an empty
        // vector.
        if (!item->m_bShown || !item->m_pEffectSet) continue;
        list.Add(item->m_pEffectSet, EFFECT_SOURCE_DROP_ITEM);
        if (item->m_pLabel) out.back().pDrawAfter = item;
    }

    const int state = GetAppGameState();
    // The sun pointer is tested before its set is read in the call below, and the map's sky flag
    // can still keep the sun out when the weather would show it.
    if ((state == GAME_STATE_FIELD || state == GAME_STATE_SHOP) && scene->WeatherShowsSun() &&
        scene->m_pSun && GetMapSkyFlag(GetViewMapIndex()))
        list.Add(scene->m_pSun->m_pEffectSet.get(), EFFECT_SOURCE_SUN);
}
} // namespace

void CScene::InstallEffectSources()
{
    // The walker reads g_pScene at each call instead of keeping a scene, so it lists nothing while
    // there is none.
    SetEffectSourceWalker(WalkSceneEffectSources);
}
