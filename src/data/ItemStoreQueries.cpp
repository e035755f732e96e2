// Lookups over the stored items.
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"

#include <algorithm>

// Null means that nothing occupies the position.
CItem* CItemStore::GetItemAtPosition(int position) const
{
    auto found = m_mapItemWindowPosition.find(position);
    return found == m_mapItemWindowPosition.end() ? nullptr : found->second;
}

std::vector<CItem*> CItemStore::GetItemsByPosition() const
{
    std::vector<CItem*> items;
    items.reserve(m_mapItemWindowPosition.size());
    for (const auto& [position, item] : m_mapItemWindowPosition) items.push_back(item);
    return items;
}

// A null item is ignored. The old entry is removed while the item still carries its old
// ItemWindowIndex; only then does the index change and the item get entered again, so the three
// steps must stay in this order.
void CItemStore::SetItemPosition(CItem* item, int position)
{
    if (!item) return;
    RemovePosition(item);
    item->ItemWindowIndex = position;
    EnterPosition(item);
}

CItem* CItemStore::FindItemByUID(uint64_t uniqueNumber) const
{
    auto found = m_mapItemUniqueNumber.find(uniqueNumber);
    return found == m_mapItemUniqueNumber.end() ? nullptr : found->second.get();
}

CItem* CItemStore::FindItemByItemNumber(uint32_t itemNumber) const
{
    for (const auto& [number, item] : m_mapItemUniqueNumber)
        if (item->ItemNum == itemNumber) return item.get();
    return nullptr;
}

// Adds up the stacks in 64 bits and clamps at the end: two stacks of 2000000000 give 2147483647
// instead of a wrapped negative number.
int32_t CItemStore::GetItemCountOfNumber(uint32_t itemNumber) const
{
    int64_t count = 0;
    for (const auto& [number, item] : m_mapItemUniqueNumber)
        if (item->ItemNum == itemNumber) count += item->CurrentCount;
    return static_cast<int32_t>(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
}

// Only equipment positions count, so a matching item that merely lies in the inventory gives
// false.
bool CItemStore::HasItemOfKindClass(char kindClass) const
{
    for (auto [position, item] : m_mapItemWindowPosition)
        if (IsEquipmentPosition(position) && IsItemKindInClass(kindClass, item->Kind)) return true;
    return false;
}

bool CItemStore::HasBothWeapons() const
{
    return IsPositionOccupied(POS_PRIMARY_WEAPON) && IsPositionOccupied(POS_SECONDARY_WEAPON);
}

CItem* CItemStore::FindBulletOfCaliber(uint8_t caliber) const
{
    for (const auto& [number, item] : m_mapItemUniqueNumber)
    {
        const ITEM_INFO* info = item->Kind == ITEMKIND_BULLET ? item->GetItemTemplate() : nullptr;
        if (info && info->AmmoType == caliber) return item.get();
    }
    return nullptr;
}

// Unlike FindBulletOfCaliber, this accepts an item of whatever kind whose AmmoType matches, and
// answers with the template of that item's ReqItemNum. The first match decides, even when the
// cache is absent and the result is null.
const ITEM_INFO* CItemStore::GetBulletInfoOfCaliber(uint8_t caliber) const
{
    for (const auto& [number, item] : m_mapItemUniqueNumber)
    {
        const ITEM_INFO* info = item->GetItemTemplate();
        if (info && info->AmmoType == caliber)
            return g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(info->ReqItemNum)) : nullptr;
    }
    return nullptr;
}

// Only items whose first parameter kind is 112 or 113 compete; null when there are none.
CItem* CItemStore::FindItemWithHighestValue() const
{
    CItem* best = nullptr;
    float bestValue = 0;
    for (const auto& [number, item] : m_mapItemUniqueNumber)
    {
        const ITEM_INFO* info = item->GetItemTemplate();
        if (!info || (info->ParamKind[0] != 112 && info->ParamKind[0] != 113)) continue;
        // The test for no best yet lets a first candidate of zero or negative value win. Equal
        // values keep the earlier item: 0.5, 0.8, 0.8 gives the second.
        if (!best || info->ParamValue[0] > bestValue)
        {
            best = item.get();
            bestValue = info->ParamValue[0];
        }
    }
    return best;
}

// Counts the occupied inventory positions instead of searching for a hole, so the result is free
// only while they run without gaps: items at start + 0, + 1 and + 2 give start + 3.
int CItemStore::GetFirstFreeInventoryPosition() const
{
    int above = 0;
    for (auto [position, item] : m_mapItemWindowPosition)
        if (position >= POS_INVENTORY_START) ++above;
    return POS_INVENTORY_START + above;
}
