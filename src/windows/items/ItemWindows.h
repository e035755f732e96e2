#pragma once
// The item family: the channel window of the select screen, the item windows of the game screen
// (the inventory and equipment window, the two item information popups, the timed items, the
// damage numbers and the face change), made and unmade with the game main's and registered at
// their places in the window list, and the item window's money record, which the item handlers
// keep and the item store reads.

#include "faces/ItemWindows.h"

#include <array>
#include <cstddef>
#include <list>
#include <memory>

class CChannelWindow;
class CItem;
class CDamageNumberWindow;
class CFaceChangeWindow;
class CGameData;
class CItemIconCache;
class CItemWindow;
class CTimedItemWindow;
class CWindowList;
struct ITEM_INFO;

class CItemWindows : public IItemWindows
{
public:
    CItemWindows();
    ~CItemWindows() override;

    IItemWindow* ItemWindow() override;
    ITimedItemWindow* TimedItemWindow() override;
    IDamageNumberWindow* DamageNumberWindow() override;
    IChannelWindow* ChannelWindow() override;
    IFaceChangeWindow* FaceChangeWindow() override;
    std::unique_ptr<IItemInfoWindow> CreateItemInfoWindow(CSceneNode* parent) override;

    int64_t GetMoney() const override { return m_nMoney; }
    void SetMoney(int64_t money) override { m_nMoney = money; }
    uint64_t GetMoneyUniqueNumber() const override { return m_uMoneyUniqueNumber; }
    void SetMoneyUniqueNumber(uint64_t uniqueNumber) override { m_uMoneyUniqueNumber = uniqueNumber; }
    int GetFreeInventorySlots() const override;

    // The item information popups and the comparison with the equipped item (ItemToolTips.cpp).
    void ClearItemToolTip() override;
    int SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count,
                       int compare) override;
    void ShowInventoryItemToolTip(CItem* item, int x, int y, int compare) override;
    void ShowItemDefToolTip(const ITEM_INFO* definition, int x, int y, int mode, int count, int compare);
    void RefreshCompareToolTip() override;
    void SetTooltipFlags(int visible);

    // What the pointer carries: a slot record with the pointer's offset inside its icon and its
    // source (PICK_SOURCE_...), or nothing.
    int SetPickedItem(const SLOT_RECORD* record, int grabX, int grabY, int source) override;
    void ClearPickedItem() { SetPickedItem(nullptr, 0, 0, 0); }
    const SLOT_RECORD* GetPickedItem() const { return m_PickedItem.Item ? &m_PickedItem : nullptr; }
    int GetPickSource() const override { return m_PickedItem.Item ? m_nPickSource : 0; }
    POINT GetPickedGrabOffset() const { return {m_nPickedGrabX, m_nPickedGrabY}; }
    // The marked items' icons that follow the pointer in place of the one dragged: at most three,
    // from the queue of marked items of the kind of place the item came from (ItemWindows.cpp).
    void SetDragIcons(int source);
    void AddDragIcon(int x, int y, const char* iconName);
    void ClearDragIcons();
    size_t GetDragIconCount() const { return m_nDragIconCount; }

    // Items whose record asks for a use delay, and the member-summon confirmations, wait here until
    // their time has passed; nothing is queued outside the game (ItemUseQueues.cpp).
    int QueueItemUse(CItem& item) override;
    int QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime) override;
    void ClearQueuedLists() override;
    void TickItemUseQueues() override;
    size_t GetItemUseQueueLength() const { return m_ItemUseQueue.size(); }
    // Called when the visited shop's owner leaves the view; no step of the item windows says what
    // the character window shows then, so nothing changes here.
    void OpenSpecialItemWindow(int) override {}
    // The queues of marked items were emptied, or a drop ended the drag: their icons leave the pointer.
    void ClearItemMarks() override { ClearDragIcons(); }
    void PlaceTargetMarker(float x, float y, float z, bool along) override;

    // The worn items remembered for a shop's try-ons, and the try-ons themselves (ItemPreview.cpp).
    void RefreshEquipCache() override;
    int IsEquipCacheValid() const override { return m_bEquipCacheValid; }
    int32_t GetEquipItemNumber(int position) const override;
    void InvalidateEquipCache() override { m_bEquipCacheValid = 0; }
    // The item numbers worn at positions 0..8 and the engine's grade, once the cache is filled.
    const std::array<int32_t, 9>& GetEquipItemNumbers() const { return m_nEquipItemNum; }
    int GetEngineValue() const { return m_nEngineValue; }
    void ShowItemPreviewAt(int x, int y) override;
    int32_t PreviewCashItem(uint32_t itemNumber, int32_t value) override;
    const CItem* GetPreviewItem(int position) const override;
    void ClearPreviewItems(int position) override;

    int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderInventory() override;
    void RenderItemInfoWindows() override;
    // Left to the quick-slot bar while its own dragged slot is drawn at the pointer.
    void RenderPickedItem() override;

    // The item windows beside a building window, and the marked items' question (ItemBuildingPlaces.cpp).
    void ShowItemWindowsAt(int buildingKind, int flag) override;
    void AskSellSelected() override;
    void AskRetrieveSelected() override;

    void CreateChannelWindow(CGameData* archive);
    void RestoreChannelWindow();
    void InvalidateChannelWindow();
    void DeleteChannelWindow();

    // The holder bound as the item family; null while none is.
    static CItemWindows* Bound();

    // The game screen's item window and item information popups (0 the item's, 1 the equipped
    // one's to compare with); null outside the game.
    CItemWindow* GetItemWindow() const { return m_pItemWindow.get(); }
    IItemInfoWindow* GetItemInfoWindow(size_t index) const
    {
        return index < m_pItemInfoWindow.size() ? m_pItemInfoWindow[index].get() : nullptr;
    }

    // The game screen's item windows, made with the game main's windows into the list given (none
    // in a test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    // The owned item worn where an item of the definition's kind goes; null for kinds not worn.
    CItem* FindEquippedForKind(const ITEM_INFO* definition) const;
    void AlignCompareToolTips();
    void ProcessItemUseQueue();
    // The craft's weapon at the position is the try-on kept there.
    bool CraftHoldsPreview(int position) const;
    // The first queued confirmation whose cast time has passed goes out, when its skill still waits.
    void ProcessSkillConfirmQueue();
    void RenderDragIcons();

    std::unique_ptr<CChannelWindow> m_pChannelWindow;
    int64_t m_nMoney = 0;
    uint64_t m_uMoneyUniqueNumber = 0;
    // One icon cache for all the windows that list items, made before the first of them.
    std::unique_ptr<CItemIconCache> m_pIconCache;
    std::unique_ptr<CItemWindow> m_pItemWindow;
    std::array<std::unique_ptr<IItemInfoWindow>, 2> m_pItemInfoWindow;
    std::unique_ptr<CTimedItemWindow> m_pTimedItemWindow;
    std::unique_ptr<CDamageNumberWindow> m_pDamageNumberWindow;
    std::unique_ptr<CFaceChangeWindow> m_pFaceChangeWindow;
    CWindowList* m_pWindowList = nullptr;
    // Restored once until invalidated, as the game main's own windows.
    int m_bRestored = 0;
    int m_bCompareAllowed = 0;
    SLOT_RECORD m_PickedItem;
    int m_nPickSource = 0;
    int m_nPickedGrabX = 0;
    int m_nPickedGrabY = 0;
    struct DRAG_ICON
    {
        char IconName[20];
        int32_t OffsetX;
        int32_t OffsetY;
    };
    std::array<DRAG_ICON, 3> m_DragIcons{};
    size_t m_nDragIconCount = 0;
    struct ITEM_USE_ENTRY
    {
        uint64_t uniqueNumber;
        DWORD startTime; // ms
        DWORD delay;     // ms
    };
    std::list<ITEM_USE_ENTRY> m_ItemUseQueue;
    struct SKILL_CONFIRM_ENTRY
    {
        int32_t skillNumber;
        uint32_t memberNumber;
        DWORD startTime; // ms
        DWORD delay;     // ms, the skill's cast time
    };
    std::list<SKILL_CONFIRM_ENTRY> m_SkillConfirmQueue;
    std::array<int32_t, 9> m_nEquipItemNum{};
    // The items tried on the own craft's preview, one per equipment position.
    std::array<std::unique_ptr<CItem>, 9> m_pPreviewItems;
    int m_bEquipCacheValid = 0;
    int m_nEngineValue = 0;
};
