// The scene's field items (dropped items, dummies, fixers), its short-lived effect objects and its
// lookups in the application's effect instances.

#include "world/Scene.h"

#include "data/InfoCache.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/EffectInstance.h"
#include "engine/effects/EffectRandom.h"
#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "world/DropItem.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
// Time above the 1 second a pick-up needs is not saved up, since a pick-up sets the timer back to
// 0.
constexpr float kPickupTimerLimit = 2.0f;
constexpr float kInventoryFullRepeatSeconds = 30.0f;
constexpr uint32_t kSystemMessageColour = 0xFFF6;
constexpr int kSystemMessageKind = 10;
constexpr int kPickupTries = 2;
constexpr const char* kInventoryFullText = "道具栏空间不足";
constexpr float kAdminDeleteReach = 30.0f;

// Kinds that stack: picked up into a full inventory when an item of the same number is held.
bool IsStackingKind(uint8_t kind)
{
    static constexpr uint8_t kKinds[] = {ITEMKIND_ENERGY,  ITEMKIND_INGOT,          ITEMKIND_CARD,
                                         ITEMKIND_ENCHANT, ITEMKIND_BULLET,         ITEMKIND_QUEST,
                                         ITEMKIND_GAMBLE,  ITEMKIND_PREVENTION_DELETE_ITEM,
                                         ITEMKIND_INFLUENCE_BUFF, ITEMKIND_INFLUENCE_GAMEEVENT};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// Walks the children in list order and stops at the first match; a null list gives null. Each
// child is cast without a type test, so the list must hold only CDropItem objects.
template <class Visit>
CDropItem* FirstItem(const CSceneNode* list, Visit matches)
{
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (matches(*static_cast<CDropItem*>(node))) return static_cast<CDropItem*>(node);
    return nullptr;
}

// Unlike FirstItem it tests the node type before the cast, so the list may hold other nodes and
// the predicate never sees them.
template <class Visit>
CEffectInstance* FirstInstance(Visit matches)
{
    CSceneNode* list = GetAppWorldEffectNode();
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE && matches(*static_cast<CEffectInstance*>(node)))
            return static_cast<CEffectInstance*>(node);
    return nullptr;
}
} // namespace

void CScene::AddDropItem(const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, length);
    int32_t key = 0;
    // Only the key is read here; the constructor gets the whole body again. The key check covers
    // dummies and fixers in the same list, and a killed item that has not been removed yet still
    // blocks its key.
    if (!m_pDropItems || !reader.read(key) || FindDropItem(key)) return;
    m_pDropItems->AddChild(new CDropItem(body, length));
}

void CScene::AddFixer(CUnit* owner, CUnit* placing, const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, length);
    uint16_t ownerIndex = 0;
    int32_t key = 0;
    int32_t itemNumber = 0;
    // The body starts with two skipped bytes, the owner's index at 2, the key at 4 and the item
    // number at 8, so fewer than 12 bytes add nothing.
    if (!m_pDropItems || !reader.skip(2) || !reader.read(ownerIndex) || !reader.read(key) || !reader.read(itemNumber))
        return;
    // Must come before the parameters are applied, or a repeated message would apply the factors a
    // second time.
    if (FindDropItem(key)) return;
    m_pDropItems->AddChild(new CDropItem(owner, placing, body, length));
    // The fixer is listed whoever owns it. The index in the body, not the owner pointer, decides
    // whether the own craft gains its parameters.
    if (!g_pMyGear || ownerIndex != g_pMyGear->Pilot().ClientIndex()) return;
    if (const ITEM_INFO* info = FindItemInfo(itemNumber))
        for (size_t i = 0; i < std::size(info->ParamKind); ++i)
            g_pMyGear->Equipment().ApplyParamFactor(g_pMyGear->m_ParamFactor, info->ParamKind[i],
                                                    info->ParamValue[i]);
}

void CScene::RemoveFixerParams(int32_t key)
{
    // The item number comes from the listed fixer, so this has to run before the fixer leaves the
    // list; afterwards nothing is found and nothing is released. Whose fixer it is goes untested
    // here, so callers pass only keys of the own craft's fixers.
    const CDropItem* item = FindDropItem(key);
    const ITEM_INFO* info = item ? FindItemInfo(item->m_nItemNum) : nullptr;
    if (!info || !g_pMyGear) return;
    // Mirrors the loop in AddFixer pair by pair; a change to one needs the same change in the
    // other, or factors would stay behind on the craft.
    for (size_t i = 0; i < std::size(info->ParamKind); ++i)
        g_pMyGear->Equipment().ReleaseParamFactor(g_pMyGear->m_ParamFactor, info->ParamKind[i],
                                                  info->ParamValue[i]);
}

CDropItem* CScene::FindDropItem(int32_t key) const
{
    return FirstItem(m_pDropItems, [key](const CDropItem& item) { return item.m_nItemKey == key; });
}

CDropItem* CScene::FindDropItemNear(float x, float z, float limit) const
{
    // List order decides, not distance: with a limit of 30, an item 25 away wins over one 10 away
    // that comes later, and one at exactly 30 does not count.
    return FirstItem(m_pDropItems, [=](const CDropItem& item)
                     { return std::hypot(item.m_vPos.x - x, item.m_vPos.z - z) < limit; });
}

CSceneNode* CScene::FindFieldObject(int32_t type, const CSceneNode* owner) const
{
    return FirstItem(m_pDropItems, [=](const CDropItem& candidate)
                     { return candidate.m_nType == type && candidate.GetOwner() == owner; });
}

CDropItem* CScene::KillDropItem(int32_t key)
{
    CDropItem* item = FindDropItem(key);
    // Only the flag is cleared. The item stays linked, so the caller can use the returned pointer
    // now, and FindDropItem keeps finding the key until the item is removed.
    if (item) item->m_bAlive = 0;
    return item;
}

CDropItem* CScene::MarkDropItem(int32_t key)
{
    CDropItem* item = FindDropItem(key);
    if (item) item->m_nState = DROP_ITEM_TAKEN;
    return item;
}

void CScene::KillObjectsOfUnit(const CUnit* unit)
{
    for (CSceneNode* node = m_pDropItems ? m_pDropItems->m_pChild : nullptr; node; node = node->m_pNext)
    {
        auto* item = static_cast<CDropItem*>(node);
        // Marking instead of unlinking keeps the walk's m_pNext valid. The effect objects in
        // m_EffectObjects are not touched here.
        if (item->GetOwner() == unit || item->m_Taker.Is(unit)) item->m_bAlive = 0;
    }
}

void CScene::SendAdminDeleteItemAt(float x, float z)
{
    const CDropItem* item = FindDropItemNear(x, z, kAdminDeleteReach);
    if (!item || !g_pFieldSocketManager) return;
    // Only the request goes out; the item stays in the local list.
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::ItemDeleteItemAdmin(item->m_nItemKey, item->m_vPos));
}

void CScene::PickUpNearbyItems()
{
    if (m_fPickupTimer < 1.0f) return;
    // Reset before the list is looked at, so a call that finds nothing to pick up also costs the
    // full second.
    m_fPickupTimer = 0.0f;
    // A copy of the pointers lets a tried item be struck out, so the second try takes a different
    // one while the scene's list stays as it is.
    std::vector<CDropItem*> items;
    for (CSceneNode* node = m_pDropItems ? m_pDropItems->m_pChild : nullptr; node; node = node->m_pNext)
        items.push_back(static_cast<CDropItem*>(node));

    bool sent = false;
    bool lastHadInfo = false;
    for (int attempt = 0; attempt < kPickupTries && !items.empty(); ++attempt)
    {
        const size_t pick = static_cast<size_t>(EffectRand()) % items.size();
        CDropItem* item = items[pick];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(pick));
        // Dummies and fixers are in the draw as well; they get no info and use up a try.
        const ITEM_INFO* info =
            item->m_nType == UNIT_TYPE_DROP_ITEM ? FindItemInfo(item->m_nItemNum) : nullptr;
        lastHadInfo = info != nullptr;
        if (!info) continue;
        const uint8_t extraSlots = g_pMyGear ? GetCappedLevelByte(g_pMyGear->Pilot().Record(), 0) : 0;
        const int slots = GetTableIndex(GetAppPremiumCardWord() != 0, extraSlots);
        const int64_t held = g_pItemStore ? static_cast<int64_t>(g_pItemStore->GetItemCount()) : 0;
        // One slot is kept back: with 60 slots, 58 held items leave room and 59 do not.
        const bool roomLeft = held < slots - 1;
        const bool stacks = IsStackingKind(info->Kind) && g_pItemStore &&
                            g_pItemStore->FindItemByItemNumber(static_cast<uint32_t>(item->m_nItemNum));
        if (!roomLeft && !stacks) continue;
        item->SendGetItem();
        sent = true;
    }
    // Needs a last try that had item info, so tries spent only on dummies or fixers bring no
    // message. This message does not use the cooldown of ShowInventoryFullOnce; the pick-up timer
    // spaces it.
    if (!sent && lastHadInfo) AppAddMessage(kInventoryFullText, kSystemMessageColour, kSystemMessageKind);
}

void CScene::ShowInventoryFullOnce()
{
    // Negative means ready, which is why the field starts at -1 and the first call shows the text.
    // A cooldown of exactly 0 still blocks.
    if (m_fInventoryFullCooldown >= 0.0f) return;
    AppAddMessage(kInventoryFullText, kSystemMessageColour, kSystemMessageKind);
    m_fInventoryFullCooldown = kInventoryFullRepeatSeconds;
}

void CScene::UpdateFieldTimers(float dt)
{
    m_fPickupTimer = std::min(m_fPickupTimer + dt, kPickupTimerLimit);
    // Stops counting once below zero, where the message is free again.
    if (m_fInventoryFullCooldown >= 0.0f) m_fInventoryFullCooldown -= dt;
}

// The effect object's own form, as every caller speaks it (the own craft's map effects, the guard and
// cloak skills, the effects the server places by a craft): a time in milliseconds, a forward and an up
// vector and the spot, not the field-item list's life in seconds with an offset and a direction.
void CScene::AddEffectObject(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType,
                             const D3DXVECTOR3& forward, const D3DXVECTOR3& up, const D3DXVECTOR3* position)
{
    if (!owner) return;
    // The vector holds plain pointers and owns the objects; TickEffectObjects deletes them when
    // they are spent.
    m_EffectObjects.push_back(new CDropItem(owner, timeMs, effectNumber, unitType, forward, up, position));
}

void CScene::TickEffectObjects()
{
    // The predicate does the ticking and deleting itself while the vector is being compacted, so
    // an object's Tick must not add to or remove from m_EffectObjects. Life is tested before the
    // Tick: an object whose time runs out during it stays listed until the next call.
    std::erase_if(m_EffectObjects,
                  [](CDropItem* object)
                  {
                      // An object made without a time keeps its 1000 ms and stays, as the effect
                      // object's life has it; "a life at 0 or below deletes" would drop a guard or a
                      // cloak effect made with no time in its first tick.
                      if (object->m_bAlive && (object->m_bNoTimeLimit || object->m_fTimeLeftMs > 0.0f))
                      {
                          object->Tick();
                          return false;
                      }
                      // Returning true right after the delete makes erase_if drop the pointer, so
                      // no dead one stays in the vector.
                      delete object;
                      return true;
                  });
}

CEffectInstance* CScene::FindObjectByKey(int32_t effectNumber) const
{
    // Several instances can share a number; the first in list order is returned, whoever owns it.
    return FirstInstance([=](const CEffectInstance& effect) { return effect.GetEffectNumber() == effectNumber; });
}

CEffectInstance* CScene::FindEffectOfOwner(int32_t effectNumber, const CSceneNode* owner) const
{
    // The owner is compared with the instance's parent link, so a null owner finds an instance
    // without a parent.
    return FirstInstance([=](const CEffectInstance& effect)
                         { return effect.GetEffectNumber() == effectNumber && effect.m_pParent == owner; });
}

void CScene::KillEffectsOfOwner(const CSceneNode* owner)
{
    CSceneNode* list = GetAppWorldEffectNode();
    // Takes every instance of the owner, whatever its number, and only marks it, so the list keeps
    // its links during the walk.
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE && node->m_pParent == owner) node->m_bAlive = 0;
}
