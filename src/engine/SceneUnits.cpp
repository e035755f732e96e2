// The scene's units: their lists and lookups.

#include "engine/Scene.h"

#include "app/AppServices.h"
#include "data/InfoCache.h"
#include "data/GameData.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

namespace
{
// Removes the last unit found dead in this frame; the others go in the next frames.
template <typename UNIT>
void TickAndRemoveOneDead(std::map<int32_t, UNIT*>& units)
{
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
    for (auto& [index, gear] : m_OtherGears) delete gear;
    for (auto& [index, monster] : m_Monsters) delete monster;
    for (CDropItem* object : m_EffectObjects) delete object;
    delete m_pDropItems;
    delete m_pWeaponObjects;
    if (g_pScene == this) g_pScene = nullptr;
}

CUnit* CScene::FindUnit(int32_t index) const
{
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
    for (std::vector<CUnit*>* list : {&m_VisibleGears, &m_GearShadows, &m_VisibleMonsters, &m_ShadowMonsters, &m_RenderUnits})
        std::erase(*list, unit);
    std::erase(m_DeferredUnits, static_cast<CSceneNode*>(unit));
}

void CScene::TickUnits()
{
    m_RenderUnits.clear();
    m_VisibleGears.clear();
    m_GearShadows.clear();
    TickAndRemoveOneDead(m_OtherGears);
    m_VisibleMonsters.clear();
    m_ShadowMonsters.clear();
    TickAndRemoveOneDead(m_Monsters);
}
