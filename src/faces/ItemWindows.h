#pragma once
// The item windows as the lower folders reach them: the item window (inventory and equipment) and
// its money record, the timed-item window, the item information, the damage numbers, the channel
// choice and the face change.

#include "core/SceneNode.h"
#include "faces/SlotRecord.h"
#include "faces/Window.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CGameData;
class CItem;
struct D3DXMATRIX;
struct D3DXVECTOR3;
struct ITEM_INFO;

// The remembered places of the item window's two sub-windows per layout (field and building),
// which the switch to and from the arena server keeps across the windows' rebuilding.
struct ITEM_POPUP_POSITIONS
{
    int32_t InventoryX = 0, InventoryY = 0;
    int32_t FieldEquipX = 0, FieldEquipY = 0;
    int32_t InventoryRemembered = 0;
    int32_t FieldEquipRemembered = 0;
    int32_t FieldEquipWanted = 1;
    int32_t BuildingEquipWanted = 1;
    int32_t BuildingEquipX = 0, BuildingEquipY = 0;
    int32_t BuildingEquipRemembered = 0;
};
static_assert(sizeof(ITEM_POPUP_POSITIONS) == 11 * sizeof(int32_t));

class IItemWindow : public IWindow
{
public:
    // Rebuilds the inventory slots from the item store.
    virtual void RebuildInventory() = 0;
    // Scrolls the inventory to its last page, where returned items go, and rebuilds it.
    virtual void RefreshInventory() = 0;
    // Opens the inventory and equipment sub-windows where they stand and brings them to the front.
    virtual void ShowItemWindows() = 0;
    // Opens the inventory and the equipment view at their points (null closes that one); with
    // `remember` a sub-window opens where it was last and keeps its place when it closes.
    virtual void ShowItemWindows(const POINT* inventoryAt, const POINT* equipAt, int remember,
                                 int buildingLayout) = 0;
    // Clears the pending-enchant word (the answer's body as sent).
    virtual void ClearPendingEnchant(std::span<const uint8_t> body) = 0;
    // Box answers of the item windows.
    virtual void ClearPopupState() = 0;
    virtual void ThrowAwayItem(int count) = 0;
    virtual void ClearPendingValues() = 0;
    // Uses the owned item (a quick slot's key or double click); 1 when it was handed over.
    virtual int UseItem(uint64_t uniqueNumber) = 0;
    // The inventory item at the pointer, or null (nothing held, or held from elsewhere).
    virtual CItem* GetPickedInventoryItem() const = 0;
    // Another window took the dragged item: the popup hides, the selection empties, the pointer
    // lets the item go.
    virtual void EndItemDrag() = 0;
    // Draws an item's icon (its shape item's when that is known) with its top left at the point.
    virtual void DrawItemIcon(CItem& item, int x, int y) = 0;
    // The name of that icon in the item icon cache ("%08d"); empty for an unknown item.
    virtual std::string IconNameOf(CItem& item) const = 0;
    // Shows the information of an item another window lists (trade, laboratory, consignment,
    // personal shops), with the equipped comparison under Shift; null hides it. The item must stay
    // alive while shown: the caller hides it before the item goes.
    virtual void ShowItemToolTip(CItem* item, int x, int y) = 0;
    // Lets the pointer's item go, nothing else.
    virtual void DropPickedItem() {}
    // 1 when one of the inventory slots shown holds an item of that number.
    virtual int IsItemShown(uint32_t) const { return 0; }
    // The pilot's SPI amount drawn for a point of another window (the skill shop's).
    virtual void DrawMoneyAt(int, int) {}
    // Draws an item icon ("%08d" of its image number) from the item icon cache, scaled.
    virtual void DrawItemIconByName(const char*, int, int, float) {}
    // Shows (1) or hides (0) both item sub-windows where they stand.
    virtual void ShowBothAtCurrentPosition(int show) = 0;
    // The store item hanging at the pointer and where it came from (source 0: none).
    virtual CItem* GetPickedStoreItem(int& source) const = 0;
    // Hangs another window's item at the pointer with that grab offset and source; null detaches
    // whatever hangs there.
    virtual void PickUpForeignItem(CItem* item, int grabX, int grabY, int source) = 0;
    // Whether the equipment view shows the own craft's preview, and that preview's last world
    // matrix (null without the view); the effect pass draws the craft's weapon effects into it.
    virtual int IsEquipmentPreviewShown() const { return 0; }
    // Where the equipment view stands on the screen; 0 without it.
    virtual int GetEquipWindowPosition(POINT&) const { return 0; }
    virtual const D3DXMATRIX* GetEquipmentPreviewMatrix() const { return nullptr; }
    virtual void GetPopupPositions(ITEM_POPUP_POSITIONS&) const {}
    virtual void SetPopupPositions(const ITEM_POPUP_POSITIONS&) {}
};

// The popup with everything known of one item: an owned item or a bare definition. The game main
// owns two, the second beside the first as the equipped item to compare with.
class IItemInfoWindow : public CSceneNode
{
public:
    explicit IItemInfoWindow(CSceneNode* parent) : CSceneNode(parent) {}

    // Before InitDeviceObjects: the interface archive of the frame pieces.
    virtual void SetImageArchive(CGameData* archive) = 0;
    // The comparison popup's footer line.
    virtual void SetCompareFooter(int flag) = 0;
    // An owned item with the box's top left at (x, y); null hides.
    virtual void SetItemInfo(CItem* item, int x, int y) = 0;
    // A definition; mode 0 an owned view (price and trade lines), 1 a shop view; null hides.
    virtual void SetItemDefInfo(const ITEM_INFO* definition, int x, int y, int mode, int count) = 0;
    virtual int GetWidth() const = 0;
    // The box's top left.
    virtual void GetTextPosition(int& x, int& y) const = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void GetSize(int& width, int& height) const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual int IsVisible() const = 0;
    virtual void SetVisible(int visible) = 0;
    // The owned item shown; null for a definition or nothing.
    virtual CItem* GetItem() const = 0;
};

// The items and skills in use with their remaining time.
class ITimedItemWindow : public IWindow
{
public:
    // An entry for a skill in use.
    virtual void AddEntry(int32_t number, int32_t ownerKey) = 0;
    // The entries of the same group of ten numbers and, unless the key is -1, of that owner key.
    virtual void RemoveEntry(int32_t number, int32_t key) = 0;
    // The server's timed item (its record as sent), and its end.
    virtual void AddUsingItem(std::span<const uint8_t> record) = 0;
    virtual void RemoveUsingItem(std::span<const uint8_t> record) = 0;
    // The radar ranges (parameter kinds 129 and 130) of the items in use, added to the own craft
    // again after its radar ranges were set anew.
    virtual void ReapplyParams() = 0;
    // The ground-target marker of a multi-aim secondary weapon, drawn with the world.
    virtual void RenderMarker() = 0;
    // The marker's point: lying flat on the ground, or standing facing the craft.
    virtual void SetMarkerFlat(const D3DXVECTOR3& point) = 0;
    virtual void SetMarkerFacing(const D3DXVECTOR3& point) = 0;
};

class IDamageNumberWindow : public IWindow
{
public:
    // The damage shown over a unit (index, damage and kind as the answer gave them).
    virtual void AddDamage(std::span<const uint8_t> shown) = 0;
};

// The choice of a channel that the server suggests.
class IChannelWindow : public IWindow
{
public:
    virtual void BeginChannelList(uint32_t map, uint32_t value) = 0;
    // An 8-byte channel entry.
    virtual void AddChannel(std::span<const uint8_t> entry) = 0;
    virtual void EndChannelList() = 0;
};

class IFaceChangeWindow
{
public:
    virtual ~IFaceChangeWindow() = default;
    // Opens (1) the window for the card of that unique number, or closes it (0).
    virtual void Open(int open, uint64_t cardUniqueNumber) = 0;
    virtual int IsOpen() const = 0;
};

class IItemWindows
{
public:
    virtual ~IItemWindows() = default;

    // The windows it hands out; null where the window does not exist.
    virtual IItemWindow* ItemWindow() = 0;
    virtual ITimedItemWindow* TimedItemWindow() = 0;
    virtual IDamageNumberWindow* DamageNumberWindow() = 0;
    virtual IChannelWindow* ChannelWindow() = 0;
    virtual IFaceChangeWindow* FaceChangeWindow() = 0;
    // A new item information popup under that owner node; null where the family makes none.
    virtual std::unique_ptr<IItemInfoWindow> CreateItemInfoWindow(CSceneNode* parent) = 0;

    // The item window's money record: the amount and the money item's unique number.
    virtual int64_t GetMoney() const = 0;
    virtual void SetMoney(int64_t money) = 0;
    virtual uint64_t GetMoneyUniqueNumber() const = 0;
    virtual void SetMoneyUniqueNumber(uint64_t uniqueNumber) = 0;
    // Inventory places still free (the capacity less one, less the items held).
    virtual int GetFreeInventorySlots() const = 0;

    // Hides the item tooltip (the pointer is over a message box).
    virtual void ClearItemToolTip() = 0;
    // What the pointer carries for drag and drop: a slot record (an item or a quick slot's
    // content) with the pointer's offset in its icon and the kind of place it came from. A second
    // is refused (0) while one is held; null lets go of it.
    virtual int SetPickedItem(const SLOT_RECORD* record, int grabX, int grabY, int source) = 0;
    // The kind of place the held pick came from (PICK_SOURCE_...); 0 while nothing is held.
    virtual int GetPickSource() const = 0;
    // The item information popups: the store's item of that unique number, or the definition of
    // the item number (skills always as their definition, with the count given); under Shift and
    // with compare set the equipped item of the same slot beside it. Item number 0 hides both.
    virtual int SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count,
                               int compare) = 0;
    // An owned item the store need not hold (another window's copy); null hides both popups.
    virtual void ShowInventoryItemToolTip(CItem* item, int x, int y, int compare) = 0;
    // Shift pressed: the comparison popup beside the item popup is shown or cleared again.
    virtual void RefreshCompareToolTip() = 0;

    // An owned item whose definition asks for a use delay: used once the delay has passed (at once
    // on a city map); 1 when it was queued or used.
    virtual int QueueItemUse(CItem&) { return 0; }
    // A member-summon skill's confirmation for the member, sent once the skill's cast time (ms) has
    // passed; 0 and "\y正在使用。\y" while one of that skill already waits.
    virtual int QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime) = 0;
    // Empties the two queued lists.
    virtual void ClearQueuedLists() = 0;
    // Both queues' entries whose time has come, once a frame.
    virtual void TickItemUseQueues() = 0;
    // The character window shows the shop item of the skill list; 1 also refreshes the visited shop.
    virtual void OpenSpecialItemWindow(int refresh) = 0;
    // The marked items' icons at the pointer go (the queues of marked items were emptied, or the
    // warehouse's button-up ended the drag); the dragged item stays.
    virtual void ClearItemMarks() = 0;
    // The ground-target marker of the timed-item window: at the point facing away from the craft,
    // or along the line from it.
    virtual void PlaceTargetMarker(float x, float y, float z, bool along) = 0;

    // The items worn at positions 0 to 8, remembered when a shop is entered so that leaving it can
    // put them back on the craft after its try-ons: whether they are remembered, and their numbers.
    virtual void RefreshEquipCache() = 0;
    virtual int IsEquipCacheValid() const = 0;
    virtual int32_t GetEquipItemNumber(int position) const = 0;
    virtual void InvalidateEquipCache() = 0;
    // The item window draws its item preview at the screen point.
    virtual void ShowItemPreviewAt(int x, int y) = 0;
    // Tries an item on the own craft: a weapon or an armour becomes the preview's item of its
    // position and the craft wears it until the try-ons are cleared, its equipment record left as it
    // is; a colour (kind 17 and up) becomes the preview's colour unless `value` is -1. Returns the
    // preview's colour.
    virtual int32_t PreviewCashItem(uint32_t itemNumber, int32_t value) = 0;
    // The item the preview wears at an equipment position in place of the worn one; null for none.
    virtual const CItem* GetPreviewItem(int position) const = 0;
    // Takes the preview's item of a position off, or all with -1.
    virtual void ClearPreviewItems(int position) = 0;

    // The interface's passes over the item windows: a message handed straight to them, the
    // inventory drawn with its panel, the information popups, and the item the pointer holds,
    // drawn at the pointer last of all.
    virtual int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void RenderInventory() = 0;
    virtual void RenderItemInfoWindows() = 0;
    virtual void RenderPickedItem() = 0;

    // Opens the item windows beside the building window of that kind; the flag says whether the
    // lucky machine is prepared (its own placing then).
    virtual void ShowItemWindowsAt(int buildingKind, int flag) = 0;
    // The one question for all marked items of the open shop or warehouse: sell or deposit them,
    // or take the warehouse's marked items back.
    virtual void AskSellSelected() = 0;
    virtual void AskRetrieveSelected() = 0;
};
