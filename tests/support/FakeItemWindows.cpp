/*
 * Stands in for the item windows in tests. Actions hand their name and arguments to NoteFaceCall,
 * and questions are put to FaceAnswer under an "Interface::Method" key, so a test can inspect the
 * calls and choose the replies. No window logic runs here: SetShown, for example, stores nothing
 * for IsShown to return. A few values do persist: the money setters store the answer their getters
 * ask for, SetPickedItem fills pickSource, and GetEquipWindowPosition reads the plain member
 * equipPosition. The keys are bare strings, so renaming one means changing its users too.
 */
#include "support/FakeItemWindows.h"

#include "data/Item.h"
#include "platform/D3DXMath.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

#include <string>

// The message is noted first and the reply is asked for second, with the same three arguments
// given to both calls. UI_MESSAGE_NOT_CONSUMED is passed as the default, so the fake doesn't claim
// messages by itself. The other windows' WndProc methods below follow the same pattern.
int CFakeItemWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IItemWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IItemWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeItemWindow::Render()
{
    NoteFaceCall("IItemWindow::Render");
}

void CFakeItemWindow::Tick()
{
    NoteFaceCall("IItemWindow::Tick");
}

// This asks for an answer and adds no note of its own, so polling it from a frame loop makes no
// NoteFaceCall entries. The default {} is FALSE.
BOOL CFakeItemWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IItemWindow::IsShown", {});
}

// Only a note is made. A test that needs IsShown to follow must set that answer itself.
void CFakeItemWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IItemWindow::SetShown", shown);
}

void CFakeItemWindow::RebuildInventory()
{
    NoteFaceCall("IItemWindow::RebuildInventory");
}

void CFakeItemWindow::RefreshInventory()
{
    NoteFaceCall("IItemWindow::RefreshInventory");
}

// Uses the same key as the overload with positions below. The two are told apart in the record by
// their arguments: this one passes none, the other four.
void CFakeItemWindow::ShowItemWindows()
{
    NoteFaceCall("IItemWindow::ShowItemWindows");
}

namespace
{
// Turns an optional point into text so that a missing point stays distinct from a real one: {10,
// 20} gives "10,20", {0, 0} gives "0,0" and null gives "none".
std::string PointText(const POINT* point)
{
    return point ? std::to_string(point->x) + "," + std::to_string(point->y) : "none";
}
} // namespace

void CFakeItemWindow::ShowItemWindows(const POINT* inventoryAt, const POINT* equipAt, int remember, int buildingLayout)
{
    // The texts are named locals because c_str() points into them; they must live until
    // NoteFaceCall returns. The points are read here, so nothing refers to the caller's POINTs
    // afterwards.
    const std::string inventory = PointText(inventoryAt), equip = PointText(equipAt);
    NoteFaceCall("IItemWindow::ShowItemWindows", inventory.c_str(), equip.c_str(), remember, buildingLayout);
}

// The span itself is handed on without a look at its length or contents, so an empty or short body
// takes the same path as a full one.
void CFakeItemWindow::ClearPendingEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("IItemWindow::ClearPendingEnchant", body);
}

void CFakeItemWindow::ClearPopupState()
{
    NoteFaceCall("IItemWindow::ClearPopupState");
}

void CFakeItemWindow::ThrowAwayItem(int count)
{
    NoteFaceCall("IItemWindow::ThrowAwayItem", count);
}

void CFakeItemWindow::ClearPendingValues()
{
    NoteFaceCall("IItemWindow::ClearPendingValues");
}

// Reports 1 for any number, zero included, without asking FaceAnswer. A test can't make this call
// fail by setting an answer.
int CFakeItemWindow::UseItem(uint64_t uniqueNumber)
{
    NoteFaceCall("IItemWindow::UseItem", uniqueNumber);
    return 1;
}

// The default {} is a null pointer, meaning no item is picked. An item supplied as the answer
// stays owned by whoever made it; nothing here frees it.
CItem* CFakeItemWindow::GetPickedInventoryItem() const
{
    return FaceAnswer<CItem*>("IItemWindow::GetPickedInventoryItem", {});
}

void CFakeItemWindow::EndItemDrag()
{
    NoteFaceCall("IItemWindow::EndItemDrag");
}

// The item is left unnamed and out of the note, so a test sees where an icon was drawn but not
// which item it was for.
void CFakeItemWindow::DrawItemIcon(CItem&, int x, int y)
{
    NoteFaceCall("IItemWindow::DrawItemIcon", x, y);
}

// Notes whether there was an item rather than its address, which would differ from run to run.
// Null is accepted because the pointer is compared and not followed.
void CFakeItemWindow::ShowItemToolTip(CItem* item, int x, int y)
{
    NoteFaceCall("IItemWindow::ShowItemToolTip", item != nullptr, x, y);
}

void CFakeItemWindow::ShowBothAtCurrentPosition(int show)
{
    NoteFaceCall("IItemWindow::ShowBothAtCurrentPosition", show);
}

// Two separate answers make up one result, and the key for the source is "PickedSource", not the
// method's name. The source is written even when the returned item is null, so callers find 0
// there by default instead of their old value.
CItem* CFakeItemWindow::GetPickedStoreItem(int& source) const
{
    source = FaceAnswer<int>("IItemWindow::PickedSource", {});
    return FaceAnswer<CItem*>("IItemWindow::GetPickedStoreItem", {});
}

void CFakeItemWindow::PickUpForeignItem(CItem* item, int grabX, int grabY, int source)
{
    NoteFaceCall("IItemWindow::PickUpForeignItem", item != nullptr, grabX, grabY, source);
}

// The item number goes to FaceAnswer along with the key, after the default.
int CFakeItemWindow::IsItemShown(uint32_t itemNumber) const
{
    return FaceAnswer<int>("IItemWindow::IsItemShown", {}, itemNumber);
}

// Gives the position a test put in equipPosition. With the initial {-1, -1} it returns 0 and
// leaves out untouched, so a caller must check the result before using the point. Only x decides:
// {0, -5} counts as a view and returns 1.
int CFakeItemWindow::GetEquipWindowPosition(POINT& out) const
{
    if (equipPosition.x < 0) return 0;
    out = equipPosition;
    return 1;
}

int CFakeTimedItemWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ITimedItemWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ITimedItemWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeTimedItemWindow::Render()
{
    NoteFaceCall("ITimedItemWindow::Render");
}

void CFakeTimedItemWindow::Tick()
{
    NoteFaceCall("ITimedItemWindow::Tick");
}

BOOL CFakeTimedItemWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ITimedItemWindow::IsShown", {});
}

void CFakeTimedItemWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ITimedItemWindow::SetShown", shown);
}

void CFakeTimedItemWindow::AddEntry(int32_t number, int32_t ownerKey)
{
    NoteFaceCall("ITimedItemWindow::AddEntry", number, ownerKey);
}

void CFakeTimedItemWindow::RemoveEntry(int32_t number, int32_t key)
{
    NoteFaceCall("ITimedItemWindow::RemoveEntry", number, key);
}

void CFakeTimedItemWindow::AddUsingItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ITimedItemWindow::AddUsingItem", record);
}

// Notes the removal and nothing more. No entries are kept between AddUsingItem and this call, so
// removing a record that was not added is accepted as well.
void CFakeTimedItemWindow::RemoveUsingItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ITimedItemWindow::RemoveUsingItem", record);
}

void CFakeTimedItemWindow::ReapplyParams()
{
    NoteFaceCall("ITimedItemWindow::ReapplyParams");
}

void CFakeTimedItemWindow::RenderMarker()
{
    NoteFaceCall("ITimedItemWindow::RenderMarker");
}

void CFakeTimedItemWindow::SetMarkerFlat(const D3DXVECTOR3& point)
{
    // The cast picks the D3DVECTOR base of D3DXVECTOR3, the plain three-float type, so the note is
    // made with that type and not the D3DX one. SetMarkerFacing does the same under its own key.
    NoteFaceCall("ITimedItemWindow::SetMarkerFlat", static_cast<const D3DVECTOR&>(point));
}

void CFakeTimedItemWindow::SetMarkerFacing(const D3DXVECTOR3& point)
{
    NoteFaceCall("ITimedItemWindow::SetMarkerFacing", static_cast<const D3DVECTOR&>(point));
}

int CFakeDamageNumberWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IDamageNumberWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IDamageNumberWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeDamageNumberWindow::Render()
{
    NoteFaceCall("IDamageNumberWindow::Render");
}

void CFakeDamageNumberWindow::Tick()
{
    NoteFaceCall("IDamageNumberWindow::Tick");
}

BOOL CFakeDamageNumberWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IDamageNumberWindow::IsShown", {});
}

void CFakeDamageNumberWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IDamageNumberWindow::SetShown", shown);
}

void CFakeDamageNumberWindow::AddDamage(std::span<const uint8_t> shown)
{
    NoteFaceCall("IDamageNumberWindow::AddDamage", shown);
}

int CFakeChannelWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChannelWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChannelWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeChannelWindow::Render()
{
    NoteFaceCall("IChannelWindow::Render");
}

void CFakeChannelWindow::Tick()
{
    NoteFaceCall("IChannelWindow::Tick");
}

BOOL CFakeChannelWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IChannelWindow::IsShown", {});
}

void CFakeChannelWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IChannelWindow::SetShown", shown);
}

// Beginning, adding and ending a list are three independent notes. The fake doesn't enforce their
// order or count the channels, so a test has to check the sequence in the record.
void CFakeChannelWindow::BeginChannelList(uint32_t map, uint32_t value)
{
    NoteFaceCall("IChannelWindow::BeginChannelList", map, value);
}

void CFakeChannelWindow::AddChannel(std::span<const uint8_t> entry)
{
    NoteFaceCall("IChannelWindow::AddChannel", entry);
}

void CFakeChannelWindow::EndChannelList()
{
    NoteFaceCall("IChannelWindow::EndChannelList");
}

// Has no effect on IsOpen, which replies from its own answer and defaults to 0 even after Open(1,
// ...).
void CFakeFaceChangeWindow::Open(int open, uint64_t cardUniqueNumber)
{
    NoteFaceCall("IFaceChangeWindow::Open", open, cardUniqueNumber);
}

int CFakeFaceChangeWindow::IsOpen() const
{
    return FaceAnswer<int>("IFaceChangeWindow::IsOpen", {});
}

// Returns the replaceable pointer and not the address of itemWindow, so the result may be null.
// The four getters that follow work the same way, and none of them makes a note.
IItemWindow* CFakeItemWindows::ItemWindow()
{
    return itemWindowFace;
}

ITimedItemWindow* CFakeItemWindows::TimedItemWindow()
{
    return timedItemWindowFace;
}

IDamageNumberWindow* CFakeItemWindows::DamageNumberWindow()
{
    return damageNumberWindowFace;
}

IChannelWindow* CFakeItemWindows::ChannelWindow()
{
    return channelWindowFace;
}

IFaceChangeWindow* CFakeItemWindows::FaceChangeWindow()
{
    return faceChangeWindowFace;
}

// The request is noted, then an empty unique_ptr is returned, so callers must cope with having no
// window. The parent node is ignored.
std::unique_ptr<IItemInfoWindow> CFakeItemWindows::CreateItemInfoWindow(CSceneNode*)
{
    NoteFaceCall("IItemWindows::CreateItemInfoWindow");
    return nullptr;
}

int64_t CFakeItemWindows::GetMoney() const
{
    return FaceAnswer<int64_t>("IItemWindows::GetMoney", {});
}

// Besides the note, this stores the amount under the key GetMoney reads: after SetMoney(500),
// GetMoney asks for an answer that was just set to 500. It also replaces an amount the test had
// set earlier. Negative amounts pass unchanged. The key here must stay identical to the getter's.
void CFakeItemWindows::SetMoney(int64_t money)
{
    NoteFaceCall("IItemWindows::SetMoney", money);
    SetFaceAnswer("IItemWindows::GetMoney", money);
}

uint64_t CFakeItemWindows::GetMoneyUniqueNumber() const
{
    return FaceAnswer<uint64_t>("IItemWindows::GetMoneyUniqueNumber", {});
}

// Pairs with GetMoneyUniqueNumber as SetMoney does with GetMoney. The two pairs use different
// keys, so setting the amount leaves the unique number alone.
void CFakeItemWindows::SetMoneyUniqueNumber(uint64_t uniqueNumber)
{
    NoteFaceCall("IItemWindows::SetMoneyUniqueNumber", uniqueNumber);
    SetFaceAnswer("IItemWindows::GetMoneyUniqueNumber", uniqueNumber);
}

int CFakeItemWindows::GetFreeInventorySlots() const
{
    return FaceAnswer<int>("IItemWindows::GetFreeInventorySlots", {});
}

void CFakeItemWindows::ClearItemToolTip()
{
    NoteFaceCall("IItemWindows::ClearItemToolTip");
}

// A null record and a record with no Item both mean an empty pointer, and both give source 0. For
// example, source 3 with an Item sets pickSource to 3, while the same source with a null record
// sets it back to 0. The record is tested before Item is read. The grab offsets are dropped, and
// the result is 1 in either case.
int CFakeItemWindows::SetPickedItem(const SLOT_RECORD* record, int, int, int source)
{
    NoteFaceCall("IItemWindows::SetPickedItem", record && record->Item ? source : 0);
    pickSource = record && record->Item ? source : 0;
    return 1;
}

// Returns a fixed 0, whatever item is asked for.
int CFakeItemWindows::SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count,
                                     int compare)
{
    NoteFaceCall("IItemWindows::SetItemToolTip", uniqueNumber, itemNumber, x, y, count, compare);
    return 0;
}

void CFakeItemWindows::ShowInventoryItemToolTip(CItem* item, int x, int y, int compare)
{
    NoteFaceCall("IItemWindows::ShowInventoryItemToolTip", item != nullptr, x, y, compare);
}

void CFakeItemWindows::RefreshCompareToolTip()
{
    NoteFaceCall("IItemWindows::RefreshCompareToolTip");
}

void CFakeItemWindows::OpenSpecialItemWindow(int refresh)
{
    NoteFaceCall("IItemWindows::OpenSpecialItemWindow", refresh);
}

void CFakeItemWindows::ClearQueuedLists()
{
    NoteFaceCall("IItemWindows::ClearQueuedLists");
}

void CFakeItemWindows::ClearItemMarks()
{
    NoteFaceCall("IItemWindows::ClearItemMarks");
}

void CFakeItemWindows::PlaceTargetMarker(float x, float y, float z, bool along)
{
    NoteFaceCall("IItemWindows::PlaceTargetMarker", x, y, z, along);
}

// Returns a fixed 1 and queues nothing, so TickItemUseQueues has no confirmation to work through.
int CFakeItemWindows::QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime)
{
    NoteFaceCall("IItemWindows::QueueSkillConfirm", skillNumber, memberNumber, castTime);
    return 1;
}

void CFakeItemWindows::TickItemUseQueues()
{
    NoteFaceCall("IItemWindows::TickItemUseQueues");
}

void CFakeItemWindows::RefreshEquipCache()
{
    NoteFaceCall("IItemWindows::RefreshEquipCache");
}

void CFakeItemWindows::ShowItemPreviewAt(int x, int y)
{
    NoteFaceCall("IItemWindows::ShowItemPreviewAt", x, y);
}

// Hands the caller's value straight back, so PreviewCashItem(100, 7) gives 7. GetPreviewItem still
// returns null afterwards.
int32_t CFakeItemWindows::PreviewCashItem(uint32_t itemNumber, int32_t value)
{
    NoteFaceCall("IItemWindows::PreviewCashItem", itemNumber, value);
    return value;
}

int CFakeItemWindows::IsEquipCacheValid() const
{
    return FaceAnswer<int>("IItemWindows::IsEquipCacheValid", {});
}

// The position goes along with the key and isn't range checked. The default is item number 0.
int32_t CFakeItemWindows::GetEquipItemNumber(int position) const
{
    return FaceAnswer<int32_t>("IItemWindows::GetEquipItemNumber", {}, position);
}

// IsEquipCacheValid keeps giving its own answer after this call, and likewise after
// RefreshEquipCache.
void CFakeItemWindows::InvalidateEquipCache()
{
    NoteFaceCall("IItemWindows::InvalidateEquipCache");
}

void CFakeItemWindows::ClearPreviewItems(int position)
{
    NoteFaceCall("IItemWindows::ClearPreviewItems", position);
}

// Doesn't pass the message on to the fake windows: their WndProc methods aren't called and make no
// notes. The default reply is a plain 0, where those methods name UI_MESSAGE_NOT_CONSUMED.
int CFakeItemWindows::PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IItemWindows::PassMessageToItemWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IItemWindows::PassMessageToItemWindows", {}, msg, wParam, lParam);
}

void CFakeItemWindows::RenderInventory()
{
    NoteFaceCall("IItemWindows::RenderInventory");
}

void CFakeItemWindows::RenderPickedItem()
{
    NoteFaceCall("IItemWindows::RenderPickedItem");
}

void CFakeItemWindows::RenderItemInfoWindows()
{
    NoteFaceCall("IItemWindows::RenderItemInfoWindows");
}

// Noted under the IItemWindows key alone. The family doesn't call ShowItemWindows on its window,
// so a test must look for the "ShowItemWindowsAt" entry.
void CFakeItemWindows::ShowItemWindowsAt(int buildingKind, int flag)
{
    NoteFaceCall("IItemWindows::ShowItemWindowsAt", buildingKind, flag);
}

void CFakeItemWindows::AskSellSelected()
{
    NoteFaceCall("IItemWindows::AskSellSelected");
}

void CFakeItemWindows::AskRetrieveSelected()
{
    NoteFaceCall("IItemWindows::AskRetrieveSelected");
}
