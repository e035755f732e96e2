#pragma once
// The item window: the one object through which the client shows and handles the pilot's own
// items. It owns the inventory grid and the equipment view, turns the item store into their slot
// records, and offers the item actions other windows and the handlers call.

#include "faces/ItemWindows.h"
#include "platform/D3DXMath.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

class CEquipWindow;
class CInventoryWindow;
class CItem;
class CItemIconCache;
class CTextureFont;
class CUIImage;
struct CRequest;
struct D3DXMATRIX;
struct GEAR_STAT;
struct ITEM_INFO;

// One shown item: its icon entry, its name and the store's item.
struct ITEM_SLOT
{
    char IconName[20] = {};
    char ItemName[52] = {};
    CItem* pItem = nullptr;
};

constexpr int INVENTORY_SLOT_COUNT = 60;
constexpr int EQUIP_SLOT_COUNT = 9;
constexpr int INVENTORY_COLUMNS = 10;
constexpr int INVENTORY_VISIBLE_ROWS = 6;
constexpr int SUBWINDOW_INVENTORY = 0;
constexpr int SUBWINDOW_EQUIP = 1;
// Where the pointer item came from.
constexpr int PICKED_FROM_INVENTORY = 1;
constexpr int PICKED_FROM_WAREHOUSE = 4;

// The item at the pointer: a copy of its slot record, the grab offset and its source.
struct PICKED_ITEM
{
    ITEM_SLOT Slot;
    POINT Offset{};
    int Source = 0;
};

class CItemWindow : public CUIWindow, public IItemWindow
{
public:
    CItemWindow();
    ~CItemWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // Offered among the game main's children: not direct.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return ItemWndProc(msg, wParam, lParam, 0); }
    int ItemWndProc(UINT msg, WPARAM wParam, LPARAM lParam, int direct);
    // Handed straight to the item window while a building or a personal shop owns the screen.
    int HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return ItemWndProc(msg, wParam, lParam, 1); }
    // The game main's inventory hot key: open at the hot key's places or close, remembering them.
    BOOL IsShown() const override { return IsInventoryOpen(); }
    void SetShown(BOOL shown) override;

    // Slot records.
    void RebuildInventory() override;
    void RefreshInventory() override;
    void UpdateInventoryRange();
    void ResetAndRebuild();
    void ResetInventoryScroll();
    ITEM_SLOT* GetInventorySlot(int index) const;
    ITEM_SLOT* GetEquipSlot(int position) const;
    int GetInventoryRowCount() const;
    int GetEquippedCount() const;
    int IsItemShown(uint32_t itemNumber) const override;

    // Item actions.
    int UseItem(CItem* item);
    int UseItem(uint64_t uniqueNumber) override;
    CItem* GetPickedInventoryItem() const override;
    void EndItemDrag() override;
    void DrawItemIcon(CItem& item, int x, int y) override;
    std::string IconNameOf(CItem& item) const override;
    void ShowItemToolTip(CItem* item, int x, int y) override;
    void MoveItem(int position);
    // A worn item dropped on the grid goes back to the inventory; false when the stats keep it on.
    bool UnequipToInventory(CItem* item);
    int CanUnequip(CItem* item, int position) const;
    int CanSwapEquip(CItem* item, CItem* target, int position) const;
    static void AddStatBonus(GEAR_STAT& stats, int kind, float value);
    static void SubtractStatBonus(GEAR_STAT& stats, int kind, float value);
    void AskCardMessage(CItem* item);
    void ThrowAwayItem(int count) override;
    void SetPopupState(CItem* item);
    void ClearPopupState() override;
    uint64_t GetPendingThrowUID() const { return m_uPendingThrowUID; }
    void ClearPendingEnchant(std::span<const uint8_t>) override {}
    void ClearPendingValues() override { ClearPopupState(); }

    // The pointer item, the building selection and the information popup.
    void PickUpItem(const ITEM_SLOT* slot, const POINT* offset);
    const PICKED_ITEM* GetPickedItem() const { return m_Picked.Source ? &m_Picked : nullptr; }
    void DropPickedItem() override { ReleasePickedItem(); }
    void DrawItemIconByName(const char* name, int x, int y, float scale) override;
    void ToggleItemSelection(ITEM_SLOT* slot);
    void CancelSelectionIfPending();
    void SetTooltipItem(const ITEM_SLOT* slot, int x, int y, int mode);
    const ITEM_SLOT* GetTooltipSlot() const { return m_pTooltipSlot; }

    // The two sub-windows.
    void ShowItemWindows(const POINT* inventoryAt, const POINT* equipAt, int remember, int buildingLayout) override;
    void ShowItemWindows() override { ShowBothAtCurrentPosition(1); }
    void ShowSubWindows(int showInventory, int showEquip);
    void ShowBothAtCurrentPosition(int show) override;
    CItem* GetPickedStoreItem(int& source) const override;
    void PickUpForeignItem(CItem* item, int grabX, int grabY, int source) override;
    void ToggleEquipWindow();
    void BringSubWindowToFront(int id);
    const std::deque<int>& GetStackingOrder() const { return m_Stacking; }
    int IsInventoryOpen() const;
    int IsEquipOpen() const;
    CInventoryWindow* GetInventoryWindow() const { return m_pInventory.get(); }
    CEquipWindow* GetEquipWindow() const { return m_pEquip.get(); }
    int GetEquipWindowPosition(POINT& out) const override;
    // The equipment view draws its craft preview at the point, or at its own place with null.
    void RenderCraftPreviewAt(const POINT* at);
    // The last preview world matrix; identity without the equipment view.
    void GetPreviewMatrix(D3DXMATRIX& out) const;
    int IsEquipmentPreviewShown() const override { return IsEquipOpen(); }
    const D3DXMATRIX* GetEquipmentPreviewMatrix() const override;
    int SetEquipHint(int position);
    void GetPopupPositions(ITEM_POPUP_POSITIONS& out) const override { out = m_Positions; }
    void SetPopupPositions(const ITEM_POPUP_POSITIONS& positions) override { m_Positions = positions; }

    CTextureFont* GetFont(int index) const;
    void DrawMoneyAt(int x, int y) override;
    // The in-game interface's one icon cache, which the item windows draw with.
    CItemIconCache* GetIconCache() const;

private:
    void AttachPickToPointer();
    void ReleasePickedItem();
    void FreeSlots();
    void FillSlot(ITEM_SLOT& slot, CItem& item) const;
    int ScrollRow() const;
    void SetScrollRange(int rows);
    void ShowInventory(int show, const POINT* at);
    void ShowEquip(int show, const POINT* at);
    void UseEnergy(CItem& item, const ITEM_INFO& info);
    void UseCard(CItem& item, const ITEM_INFO& info);
    void Reload(CItem& item);
    void SendUseItem(const CRequest& request, int how);

    std::unique_ptr<CUIImage> m_pSelectImage;
    std::array<std::unique_ptr<CTextureFont>, 10> m_pFonts;
    std::array<std::unique_ptr<ITEM_SLOT>, INVENTORY_SLOT_COUNT> m_pInventorySlots;
    std::array<std::unique_ptr<ITEM_SLOT>, EQUIP_SLOT_COUNT> m_pEquipSlots;
    int32_t m_nPendingThrowCount = 0;
    uint64_t m_uPendingThrowUID = 0;
    const ITEM_SLOT* m_pTooltipSlot = nullptr;
    // Another window's item whose information shows.
    CItem* m_pListedToolTipItem = nullptr;
    std::unique_ptr<CEquipWindow> m_pEquip;
    std::unique_ptr<CInventoryWindow> m_pInventory;
    std::deque<int> m_Stacking{SUBWINDOW_INVENTORY, SUBWINDOW_EQUIP};
    ITEM_POPUP_POSITIONS m_Positions;
    PICKED_ITEM m_Picked;
    int m_bRestored = 0;
};

// (capacity - 1) - the store's item count.
int GetFreeInventorySlots();
// The places the inventory may hold: 61 (101 for a member account) plus the pilot's extra places.
int GetInventoryCapacity();


