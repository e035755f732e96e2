// The worn items remembered when a shop is entered, and the items tried on the own craft there.
#include "windows/items/ItemWindows.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "windows/items/ItemWindow.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearPreview.h"

#include <algorithm>

namespace
{
// The equipment positions the cache keeps, and the engine's.
constexpr int kEquipPositions = 9;
constexpr int kEnginePosition = 5;
// Kinds 0 to 15 are weapons, 16 the armour; from 17 on a try-on only paints.
constexpr uint8_t kArmourKind = 16;
constexpr uint8_t kFirstColourKind = 17;
} // namespace

void CItemWindows::RefreshEquipCache()
{
    const CItemStore* store = g_pItemStore;
    for (int position = 0; position < kEquipPositions; ++position)
    {
        const CItem* item = store ? store->GetItemAtPosition(position) : nullptr;
        m_nEquipItemNum[position] = item ? static_cast<int32_t>(item->ItemNum) : 0;
    }
    // The engine's grade is the last two digits of its item number; no engine, no grade.
    const int32_t engine = m_nEquipItemNum[kEnginePosition];
    m_nEngineValue = engine != 0 ? std::max(engine % 100, 1) : 0;
    m_bEquipCacheValid = 1;
}

void CItemWindows::ShowItemPreviewAt(int x, int y)
{
    const POINT at{x, y};
    if (m_pItemWindow) m_pItemWindow->RenderCraftPreviewAt(&at);
}

int32_t CItemWindows::PreviewCashItem(uint32_t itemNumber, int32_t value)
{
    const ITEM_INFO* info =
        g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)) : nullptr;
    if (!info || !g_pMyGear) return 0;
    if (info->Kind >= kFirstColourKind)
    {
        if (value != -1) g_pMyGear->Preview().SetPreviewColour(value);
        return g_pMyGear->Preview().GetPreviewColour();
    }
    ITEM_INSTANCE record{};
    record.Kind = info->Kind;
    record.ItemNum = info->ItemNum;
    record.Wear = 1;
    record.CurrentCount = info->Kind == kArmourKind ? 1 : info->Charging;
    record.ItemWindowIndex = POS_INVENTORY_START;
    const int position = info->Kind < 8             ? POS_PRIMARY_WEAPON
                         : info->Kind < kArmourKind ? POS_SECONDARY_WEAPON
                                                    : POS_DEFENSE;
    auto tried = std::make_unique<CItem>(record);
    // The craft wears the try-on before the older one goes: its weapon never points at a deleted item.
    if (g_pItemStore) g_pItemStore->UpdateEquipment(tried.get(), true);
    m_pPreviewItems[position] = std::move(tried);
    // A new armour shows its own paint until a colour is tried on it.
    if (info->Kind == kArmourKind) g_pMyGear->Preview().SetPreviewColour(0);
    return g_pMyGear->Preview().GetPreviewColour();
}

const CItem* CItemWindows::GetPreviewItem(int position) const
{
    return position >= 0 && position < kEquipPositions ? m_pPreviewItems[position].get() : nullptr;
}

int32_t CItemWindows::GetEquipItemNumber(int position) const
{
    return position >= 0 && position < kEquipPositions ? m_nEquipItemNum[position] : 0;
}

bool CItemWindows::CraftHoldsPreview(int position) const
{
    const CItem* tried = m_pPreviewItems[position].get();
    if (!tried || !g_pMyGear) return false;
    const CAttackManager* weapon = position == POS_PRIMARY_WEAPON     ? g_pMyGear->GetPrimaryAttack()
                                   : position == POS_SECONDARY_WEAPON ? g_pMyGear->GetSecondaryAttack()
                                                                      : nullptr;
    return weapon && weapon->GetItem() == tried;
}

void CItemWindows::ClearPreviewItems(int position)
{
    for (int p = 0; p < kEquipPositions; ++p)
        if (position == -1 || position == p)
        {
            // A weapon still tried on goes back to the worn one (or none) before its item is deleted.
            if (CraftHoldsPreview(p) && g_pItemStore)
                g_pItemStore->UpdateEquipment(g_pItemStore->GetItemAtPosition(p), true);
            m_pPreviewItems[p].reset();
            m_nEquipItemNum[p] = 0;
        }
    m_nEngineValue = 0;
}
