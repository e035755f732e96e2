/*
 * Declares fakes for five item window interfaces and a family object that holds one of each by
 * value and returns them through interface pointers. Code under test gets the family as
 * IItemWindows, asks it for a window and calls that window. The family's own methods don't forward
 * to its windows, so a call appears under the interface it was made on. The fakes' own data is
 * small: a position for the equipment view, the five pointers and the source of the picked item.
 */
#pragma once
// Fakes of the item windows, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "faces/ItemWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <memory>
#include <span>

// Notes commands and answers questions for the inventory side. Its one piece of data is
// equipPosition, which a test sets directly to give GetEquipWindowPosition a result.
class CFakeItemWindow : public IItemWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RebuildInventory() override;
    void RefreshInventory() override;
    void ShowItemWindows() override;
    void ShowItemWindows(const POINT* inventoryAt, const POINT* equipAt, int remember, int buildingLayout) override;
    void ClearPendingEnchant(std::span<const uint8_t> body) override;
    void ClearPopupState() override;
    void ThrowAwayItem(int count) override;
    void ClearPendingValues() override;
    int UseItem(uint64_t uniqueNumber) override;
    CItem* GetPickedInventoryItem() const override;
    void EndItemDrag() override;
    void DrawItemIcon(CItem& item, int x, int y) override;
    // Gives an empty name for any item, with no note and no way to set another answer. It is
    // defined here because it needs neither the record nor the CItem definition.
    std::string IconNameOf(CItem&) const override { return {}; }
    void ShowItemToolTip(CItem* item, int x, int y) override;
    void ShowBothAtCurrentPosition(int show) override;
    CItem* GetPickedStoreItem(int& source) const override;
    void PickUpForeignItem(CItem* item, int grabX, int grabY, int source) override;
    int GetEquipWindowPosition(POINT& out) const override;
    int IsItemShown(uint32_t itemNumber) const override;

    // The initial value makes GetEquipWindowPosition return 0. Setting {200, 50}, for instance,
    // makes it return 1 and copy out that point; y is not tested.
    POINT equipPosition{-1, -1}; // where the equipment view stands; x below 0: no view
};

// Holds no entries: adding, removing and marker calls are separate notes, so what is "in" the
// window has to be worked out from the record.
class CFakeTimedItemWindow : public ITimedItemWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddEntry(int32_t number, int32_t ownerKey) override;
    void RemoveEntry(int32_t number, int32_t key) override;
    void AddUsingItem(std::span<const uint8_t> record) override;
    void RemoveUsingItem(std::span<const uint8_t> record) override;
    void ReapplyParams() override;
    void RenderMarker() override;
    void SetMarkerFlat(const D3DXVECTOR3& point) override;
    void SetMarkerFacing(const D3DXVECTOR3& point) override;
};

// AddDamage receives raw bytes and hands them on undecoded, so a test compares the bytes that the
// caller sent.
class CFakeDamageNumberWindow : public IDamageNumberWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddDamage(std::span<const uint8_t> shown) override;
};

// A channel list arrives as one BeginChannelList, some number of AddChannel calls and one
// EndChannelList. The class keeps nothing between them, and their order can be seen only in the
// record.
class CFakeChannelWindow : public IChannelWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void BeginChannelList(uint32_t map, uint32_t value) override;
    void AddChannel(std::span<const uint8_t> entry) override;
    void EndChannelList() override;
};

// Open and IsOpen aren't linked, so a test that needs an open window sets the IsOpen answer.
class CFakeFaceChangeWindow : public IFaceChangeWindow
{
public:
    void Open(int open, uint64_t cardUniqueNumber) override;
    int IsOpen() const override;
};

// Owns the five fake windows for as long as it lives, so pointers it hands out to them must not
// outlast it. Most of its methods go through the record; the window getters, GetPickSource and
// GetPreviewItem reply from members or a constant instead.
class CFakeItemWindows : public IItemWindows
{
public:
    IItemWindow* ItemWindow() override;
    ITimedItemWindow* TimedItemWindow() override;
    IDamageNumberWindow* DamageNumberWindow() override;
    IChannelWindow* ChannelWindow() override;
    IFaceChangeWindow* FaceChangeWindow() override;
    // The family makes no information popups here: the game main goes without them.
    std::unique_ptr<IItemInfoWindow> CreateItemInfoWindow(CSceneNode* parent) override;
    int64_t GetMoney() const override;
    void SetMoney(int64_t money) override;
    uint64_t GetMoneyUniqueNumber() const override;
    void SetMoneyUniqueNumber(uint64_t uniqueNumber) override;
    int GetFreeInventorySlots() const override;
    void ClearItemToolTip() override;
    // Stores what GetPickSource returns next. Grab offsets don't reach the record.
    int SetPickedItem(const SLOT_RECORD* record, int grabX, int grabY, int source) override;
    // Reads the member directly instead of asking FaceAnswer, so it follows SetPickedItem without
    // any set-up in the test.
    int GetPickSource() const override { return pickSource; }
    int SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count,
                       int compare) override;
    void ShowInventoryItemToolTip(CItem* item, int x, int y, int compare) override;
    void RefreshCompareToolTip() override;
    void OpenSpecialItemWindow(int refresh) override;
    void ClearQueuedLists() override;
    void ClearItemMarks() override;
    void PlaceTargetMarker(float x, float y, float z, bool along) override;
    int QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime) override;
    void TickItemUseQueues() override;
    void RefreshEquipCache() override;
    void ShowItemPreviewAt(int x, int y) override;
    int32_t PreviewCashItem(uint32_t itemNumber, int32_t value) override;
    int IsEquipCacheValid() const override;
    int32_t GetEquipItemNumber(int position) const override;
    void InvalidateEquipCache() override;
    // Null for any position, so callers take their path for no previewed item, even after
    // PreviewCashItem.
    const CItem* GetPreviewItem(int) const override { return nullptr; }
    void ClearPreviewItems(int position) override;
    int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderInventory() override;
    void RenderPickedItem() override;
    void RenderItemInfoWindows() override;
    void ShowItemWindowsAt(int buildingKind, int flag) override;
    void AskSellSelected() override;
    void AskRetrieveSelected() override;
    CFakeItemWindow itemWindow;
    // Points at the sibling member by default and owns nothing: a window that a test puts here
    // must outlive its use and is not deleted. The other pointers below follow the same rule.
    // Copying the family would copy the addresses, leaving the copy with pointers to the first
    // object's windows, so share it by reference.
    IItemWindow* itemWindowFace = &itemWindow;
    CFakeTimedItemWindow timedItemWindow;
    ITimedItemWindow* timedItemWindowFace = &timedItemWindow;
    CFakeDamageNumberWindow damageNumberWindow;
    IDamageNumberWindow* damageNumberWindowFace = &damageNumberWindow;
    CFakeChannelWindow channelWindow;
    IChannelWindow* channelWindowFace = &channelWindow;
    CFakeFaceChangeWindow faceChangeWindow;
    IFaceChangeWindow* faceChangeWindowFace = &faceChangeWindow;
    // The source of what the pointer holds, as the last SetPickedItem left it.
    int pickSource = 0;
};
