// The scene's units and field objects: their lists and lookups.

#include "engine/Scene.h"

#include "app/AppServices.h"
#include "data/InfoCache.h"
#include "engine/CinemaPath.h"
#include "engine/EffectInstance.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

namespace
{
constexpr float kInventoryFullRepeatSeconds = 30.0f;

// Removes the last unit found dead in this frame; the others go in the next frames.
template <typename UNIT>
void TickAndRemoveOneDead(std::map<int32_t, UNIT*>& units)
{
    // The end iterator means nobody died. Erasing waits until the loop is over, so the loop's
    // iterator stays valid. If units 3 and 9 of 3, 7 and 9 are dead, 9 is deleted now, and 3 stays
    // in the map and ticks again next frame.
    auto dead = units.end();
    for (auto it = units.begin(); it != units.end(); ++it)
    {
        it->second->Tick();
        if (!it->second->m_bAlive) dead = it;
    }
    if (dead == units.end()) return;
    delete dead->second;
    units.erase(dead);
}
} // namespace

CScene::CScene() : m_pDropItems(new CSceneNode), m_pWeaponObjects(new CSceneNode)
{
    g_pScene = this;
}

CScene::~CScene()
{
    // The maps and the effect object list hold owning raw pointers. g_pScene is cleared last, and
    // only if no other scene has taken its place.
    for (auto& [index, gear] : m_OtherGears) delete gear;
    for (auto& [index, monster] : m_Monsters) delete monster;
    for (CDropItem* object : m_EffectObjects) delete object;
    delete m_pDropItems;
    delete m_pWeaponObjects;
    if (g_pScene == this) g_pScene = nullptr;
}

CUnit* CScene::FindUnit(int32_t index) const
{
    // The player's own gear is not looked up in the maps, so it is compared first. After that the
    // index range picks the map: 42 is sought among the other gears, 10042 among the monsters.
    if (g_pMyGear && index == g_pMyGear->m_Character.ClientIndex) return g_pMyGear;
    if (index >= 0 && index < 10000)
    {
        auto found = m_OtherGears.find(index);
        return found == m_OtherGears.end() ? nullptr : found->second;
    }
    if (index >= 10000 && index < 20000)
    {
        auto found = m_Monsters.find(index);
        return found == m_Monsters.end() ? nullptr : found->second;
    }
    return nullptr;
}

void CScene::DetachUnit(CUnit* unit)
{
    // These lists only borrow units, so a pointer left in one would dangle once its unit is
    // deleted.
    for (std::vector<CUnit*>* list : {&m_VisibleGears, &m_GearShadows, &m_VisibleMonsters, &m_ShadowMonsters, &m_RenderUnits})
        std::erase(*list, unit);
    std::erase(m_DeferredUnits, static_cast<CSceneNode*>(unit));
}

void CScene::TickUnits()
{
    // The render list is emptied once, before both passes; emptying it again before the monsters
    // would lose entries made during the gears' pass.
    m_RenderUnits.clear();
    m_VisibleGears.clear();
    m_GearShadows.clear();
    TickAndRemoveOneDead(m_OtherGears);
    m_VisibleMonsters.clear();
    m_ShadowMonsters.clear();
    TickAndRemoveOneDead(m_Monsters);
}

CEffectInstance* CScene::FindObjectByKey(int32_t effectNumber) const
{
    CSceneNode* list = GetAppEffectList();
    // The list can hold other node types, so the type is tested before the cast.
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE &&
            static_cast<CEffectInstance*>(node)->m_nEffectNumber == effectNumber)
            return static_cast<CEffectInstance*>(node);
    return nullptr;
}

CSceneNode* CScene::FindFieldObject(int32_t type, const CSceneNode* owner) const
{
    // Drop items are searched before effect objects. A null owner matches objects that have no
    // owner.
    for (CSceneNode* node = m_pDropItems->m_pChild; node; node = node->m_pNext)
        if (node->m_nType == type && static_cast<CDropItem*>(node)->GetOwner() == owner) return node;
    for (CDropItem* object : m_EffectObjects)
        if (object->m_nType == type && object->GetOwner() == owner) return object;
    return nullptr;
}

CDropItem* CScene::FindDropItem(int32_t key) const
{
    for (CSceneNode* node = m_pDropItems->m_pChild; node; node = node->m_pNext)
        if (static_cast<CDropItem*>(node)->m_nItemKey == key) return static_cast<CDropItem*>(node);
    return nullptr;
}

void CScene::AddEffectObject(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType,
                             const D3DXVECTOR3& forward, const D3DXVECTOR3& up, const D3DXVECTOR3* position)
{
    // The scene owns the new object and deletes it in its destructor.
    m_EffectObjects.push_back(new CDropItem(owner, timeMs, effectNumber, unitType, forward, up, position));
}

void CScene::ShowInventoryFull()
{
    // While the cooldown is above zero the call does nothing, so repeated calls do not flood the
    // message list.
    if (m_fInventoryFullCooldown > 0.0f) return;
    AppAddMessage("道具栏空间不足", 0x00FFF6, 10);
    m_fInventoryFullCooldown = kInventoryFullRepeatSeconds;
}

CCinemaPath* CScene::CreateCinemaPath(const char* name, int32_t)
{
    // A null name matches no entry and still gets a path. The scene keeps no pointer to the new
    // path, so it belongs to the caller.
    for (const std::string& missing : m_MissingCinemaPaths)
        if (name && missing == name) return nullptr;
    return new CCinemaPath;
}
