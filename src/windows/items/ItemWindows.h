#pragma once
// The item, shop and trade windows as the item, shop and error handlers reach them: the inventory
// and its money, the open building's window (shops, warehouse, laboratories, lucky machine,
// consignment shop), the timed-item window, the trade window's offers and the personal shops.
// Least form until those windows are built: the few values the handlers read; the handlers note
// each operation of these windows as a call (NoteHandlerCall("CLabWindow::ReturnItems", ...)).

#include "data/Item.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CItemWindows
{
public:
    // The open building's kind (-1: none) and index; whether its window exists.
    bool IsBuildingOpen(int kind) const { return m_nBuildingKind == kind && m_BuildingWindows.count(kind); }
    bool HasBuildingWindow(int kind) const { return m_BuildingWindows.count(kind) != 0; }
    int m_nBuildingKind = -1;
    int32_t m_nBuildingIndex = 0;
    std::set<int> m_BuildingWindows; // kinds whose window exists
    // The warehouse window exists (kind 13 open) and shows this page.
    bool HasWarehouse() const { return m_BuildingWindows.count(13) != 0; }
    int m_nWarehousePage = 0;
    // The warehouse list; the community window's guild page lets the pilot draw from its page 3 on.
    std::vector<std::unique_ptr<CItem>> m_WarehouseItems;
    bool m_bGuildDrawAllowed = false;
    CItem* FindWarehouseItem(uint64_t uniqueNumber) const
    {
        for (const auto& item : m_WarehouseItems)
            if (item->UniqueNumber == uniqueNumber) return item.get();
        return nullptr;
    }
    bool HasWarehouseItemNumber(uint32_t itemNumber) const
    {
        for (const auto& item : m_WarehouseItems)
            if (item->ItemNum == itemNumber) return true;
        return false;
    }
    int64_t m_nWarehouseMoney = 0;
    uint64_t m_uWarehouseMoneyUniqueNumber = 0;
    // The item window's money record.
    int64_t m_nMoney = 0;
    uint64_t m_uMoneyUniqueNumber = 0;
    // The open personal-shop window: 1 sell shop, 2 buy shop, 0 none; the counts its owner
    // window lists by unique number.
    int m_nPersonalShopKind = 0;
    std::vector<std::pair<uint64_t, int32_t>> m_PersonalShopListed;
    // The chat window's trade-acceptance word ("/拒绝交易" clears it).
    int m_nTradeAcceptance = 1;
    // The trade window's copies of the offered items: side 1 the own, 0 the partner's.
    std::vector<std::pair<int, ITEM_INSTANCE>> m_TradeItems;
    // The quick-slot record of the character environment: item numbers by row and slot, unique
    // numbers by slot index 1 to 30.
    int32_t m_QuickSlotItems[3][10] = {};
    uint64_t m_QuickSlotUniques[31] = {};
    // The gift target's name that the game main keeps for the cash shop.
    std::string m_strGiftTarget;
};

inline CItemWindows g_ItemWindows;
