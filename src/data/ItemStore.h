#pragma once
// The pilot's own items while in the world: every owned item by its unique number and by its
// window position (below 100 the craft's slots, from 100 on the inventory). Applies the field
// server's item messages, keeps the craft's equipment in step, watches the cargo load.

#include "data/ItemStoreHost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CItem;
struct CHARACTER_INFO;
struct ITEM_INFO;
struct ITEM_INSTANCE;

constexpr int POS_RADAR = 0;
constexpr int POS_PRIMARY_WEAPON = 2;
constexpr int POS_MARK = 3;
constexpr int POS_SECONDARY_WEAPON = 4;
constexpr int POS_DEFENSE = 5;
constexpr int POS_SUPPORT = 6;
constexpr int POS_ACCESSORY_UNLIMITED = 7;
constexpr int POS_ACCESSORY_TIMELIMIT = 8;
constexpr int POS_FIRST_FREE_INVENTORY = 99;
constexpr int POS_INVENTORY_START = 100;

// The craft's slots 0 to 8.
constexpr bool IsEquipmentPosition(int position)
{
    return position >= 0 && position <= POS_ACCESSORY_TIMELIMIT;
}

constexpr uint32_t MONEY_ITEM_NUM = 7000022;
constexpr uint32_t INFLUENCE_MARK_BCU = 7014740;
constexpr uint32_t INFLUENCE_MARK_ANI = 7014770;

constexpr uint32_t COLOR_ITEM_STORE_MESSAGE = 0xFFB4FF;
constexpr uint32_t COLOR_QUEST_ITEM_MESSAGE = 0x00FF00;
constexpr int ITEM_STORE_MESSAGE_KIND = 10;

class CItemStore
{
public:
    explicit CItemStore(ItemStoreHost& host);
    virtual ~CItemStore();
    CItemStore(const CItemStore&) = delete;
    CItemStore& operator=(const CItemStore&) = delete;

    // One item or skill record; returns the bytes it takes in a list (96 items, 48 skills).
    int AddItemFromRecord(const ITEM_INSTANCE& record, int add);
    // The records of a T_FC_STORE_PUT_ITEM body (byte count, then records back to back); a
    // record that does not fit the bytes that arrived ends the list.
    void AddItemsFromList(std::span<const uint8_t> body, int add);
    void PutItem(std::unique_ptr<CItem> item);
    void DeleteItem(uint64_t uniqueNumber);
    void SetItemCount(uint64_t uniqueNumber, int32_t count);
    int PutEnchant(std::span<const uint8_t> body);
    int UpdateRareFix(std::span<const uint8_t> body);
    void OnChangeWindowPositionOK(std::span<const uint8_t> body);
    void RefreshItemsOfInfo(uint32_t itemNumber);
    void UpdateOpenWindowItemCount(uint64_t uniqueNumber);
    void ShowItemChangeMessage(uint32_t itemNumber, int32_t oldCount, int32_t newCount);
    void SendWindowItemList() const;
    // The T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST bodies (count and entries) in position order.
    std::vector<std::vector<uint8_t>> BuildWindowItemLists() const;

    CItem* GetItemAtPosition(int position) const;
    CItem* FindItemByUID(uint64_t uniqueNumber) const;
    CItem* FindItemByItemNumber(uint32_t itemNumber) const;
    int32_t GetItemCountOfNumber(uint32_t itemNumber) const;
    bool IsPositionOccupied(int position) const { return GetItemAtPosition(position) != nullptr; }
    bool HasItemOfKindClass(char kindClass) const;
    bool HasBothWeapons() const;
    CItem* FindBulletOfCaliber(uint8_t caliber) const;
    const ITEM_INFO* GetBulletInfoOfCaliber(uint8_t caliber) const;
    CItem* FindItemWithHighestValue() const;
    int GetFirstFreeInventoryPosition() const;
    size_t GetItemCount() const { return m_mapItemUniqueNumber.size(); }
    // The items in position order.
    std::vector<CItem*> GetItemsByPosition() const;
    // Moves an item to another place of the position map (the inventory's own reordering, which
    // sends nothing).
    void SetItemPosition(CItem* item, int position);

    void UpdateEquipment(CItem* item, bool quiet);
    void EquipWeapon(uint64_t uniqueNumber);
    void CalcEquippedWeight();
    float GetEquippedWeight() const { return m_fEquippedWeight; }
    void RenumberInventory();
    void CheckCargoWeight();
    void ArmCargoWarning(bool armed) { m_bCargoWarningArmed = armed; }
    void CheckArmorModelChecksum(bool worn, int kind, uint32_t itemNumber);

    uint32_t GetInfluenceMarkItemNumber(uint8_t influence) const;
    void UpdateInfluenceMark();
    void RemoveInfluenceMark();
    void SetInfluenceMarkFlags(uint8_t flags) { m_byInfluenceMarkFlags = flags; }
    uint8_t GetInfluenceMarkFlags() const { return m_byInfluenceMarkFlags; }
    void SetInfluenceEvent(int32_t running) { m_nInfluenceEvent = running; }

    void BeginTutorialLoan();
    void EndTutorialLoan();
    bool IsTutorialLoanActive() const { return m_nTutorialLoan != 0; }
    void UnequipToInventory(int position);

private:
    using PositionMap = std::map<int32_t, CItem*>;
    using UniqueMap = std::map<uint64_t, std::unique_ptr<CItem>>;

    void EnterPosition(CItem* item);
    void RemovePosition(CItem* item);
    void ReleaseFromCraft(const CItem& item);
    void RebuildPositionMap();
    int FirstFreeInventoryPosition() const;
    void AfterItemsChanged();
    // The required-item lines of the quests in progress after an item was added.
    void ShowQuestItemProgress(uint32_t itemNumber, const std::string& name, int32_t newCount);
    uint8_t OwnInfluence() const;

    ItemStoreHost& m_host;
    PositionMap m_mapItemWindowPosition;
    UniqueMap m_mapItemUniqueNumber;
    PositionMap m_mapSavedWindowPosition;
    UniqueMap m_mapSavedUniqueNumber;
    float m_fEquippedWeight = 0;
    int m_nTutorialLoan = 0;
    uint8_t m_byInfluenceMarkFlags = 0;
    uint64_t m_uBadgeUniqueNumber = 0;
    uint32_t m_uBadgePrevItemNum = 0;
    uint32_t m_uBadgeMarkItemNum = 0;
    int32_t m_nInfluenceEvent = 0;
    float m_fLastCargoLevel = -1.0f;
    bool m_bCargoWarningArmed = false;
    uint64_t m_uMoneyUniqueNumber = 0;
};

// The item definition, looked up once and kept in the item; null for no item.
const ITEM_INFO* GetCachedItemInfo(CItem* item);

extern CItemStore* g_pItemStore;
