/*
 * Runs the inventory and equipment windows as one unit: it creates them, draws and ticks them from
 * back to front, offers messages from front to back and remembers where they stood.
 * RebuildInventory turns the item store's list into slots for the visible page and the craft.
 * These slots borrow their item pointers, so a rebuild has to follow changes in the store. The
 * picked item and the tooltip are kept here and mirrored to the item window family, through which
 * other windows see them. The sub-windows exist only between InitDeviceObjects and
 * DeleteDeviceObjects, so the methods test them for null.
 */
#include "windows/items/ItemWindow.h"

#include "core/ColorText.h"
#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The hot key's places of the two sub-windows.
constexpr POINT kItemWinHotKeyInventoryAt{0, 241};
constexpr POINT kItemWinHotKeyEquipAt{429, 241};
// The base number of places with and without the premium card. GetFreeInventorySlots takes one
// off, so the base of 61 leaves 60 to fill.
constexpr int kItemWinMemberInventoryPlaces = 101;
constexpr int kItemWinInventoryPlaces = 61;

// The shape item gives the icon of weapons, armour, radars and marks.
bool ItemWinIconFromShape(const CItem& item)
{
    return item.ShapeItemNum != 0 && (item.Kind <= ITEMKIND_DEFENSE || item.Kind == ITEMKIND_RADAR ||
                                      item.Kind == ITEMKIND_MARK);
}

int64_t ItemWinItemWindowMoney()
{
    const IItemWindows* family = faces::Items();
    return family ? family->GetMoney() : 0;
}
} // namespace

// Adds the character's extra places to the base number; without a character there are no extras.
int GetInventoryCapacity()
{
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    const int extra = own ? GetCappedLevelByte(*own, 0) : 0;
    return (GetAppPremiumCardWord() != 0 ? kItemWinMemberInventoryPlaces : kItemWinInventoryPlaces) + extra;
}

// With 61 places and 10 stored items the result is 50. It is not limited at 0, so a store holding
// more than the capacity gives a negative number.
int GetFreeInventorySlots()
{
    const int count = g_pItemStore ? static_cast<int>(g_pItemStore->GetItemCount()) : 0;
    return GetInventoryCapacity() - 1 - count;
}

CItemWindow::CItemWindow() = default;

CItemWindow::~CItemWindow() = default;

// Fonts and the selection image are made anew on each call, while existing sub-windows are kept. A
// new sub-window gets the game data before its own device objects are set up.
HRESULT CItemWindow::InitDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    for (size_t i = 0; i < m_pFonts.size(); ++i)
    {
        // The first four fonts are the larger ones; DrawMoneyAt draws with font 0.
        const bool money = i < 4;
        m_pFonts[i] = std::make_unique<CTextureFont>(GetAppFontFaceName(), money ? 9 : 8, 4, money ? 0 : 1, 256, 32, 0, 0);
        m_pFonts[i]->InitDeviceObjects(device);
    }
    m_pSelectImage = MakeImage(FindImage("itemsl"));
    if (!m_pEquip)
    {
        m_pEquip = std::make_unique<CEquipWindow>(*this);
        m_pEquip->SetGameData(m_pGameData);
        m_pEquip->InitDeviceObjects();
    }
    if (!m_pInventory)
    {
        m_pInventory = std::make_unique<CInventoryWindow>(*this);
        m_pInventory->SetGameData(m_pGameData);
        m_pInventory->InitDeviceObjects();
    }
    return S_OK;
}

// The flag makes repeated calls harmless: the parts are restored once, and again only after
// InvalidateDeviceObjects has cleared it.
HRESULT CItemWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    if (m_pSelectImage) m_pSelectImage->RestoreDeviceObjects();
    if (m_pEquip) m_pEquip->RestoreDeviceObjects();
    if (m_pInventory) m_pInventory->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CItemWindow::InvalidateDeviceObjects()
{
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    if (m_pSelectImage) m_pSelectImage->InvalidateDeviceObjects();
    if (m_pEquip) m_pEquip->InvalidateDeviceObjects();
    if (m_pInventory) m_pInventory->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

// Goes through the stages in order: invalidate, delete the device objects, then destroy the
// owners. Afterwards the sub-window pointers are null, so a later InitDeviceObjects builds new
// ones.
HRESULT CItemWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->DeleteDeviceObjects();
    for (auto& font : m_pFonts) font.reset();
    m_pSelectImage.reset();
    if (m_pEquip) m_pEquip->DeleteDeviceObjects();
    if (m_pInventory) m_pInventory->DeleteDeviceObjects();
    m_pEquip.reset();
    m_pInventory.reset();
    return S_OK;
}

// The front of m_Stacking is the front window, which is why this loop runs backwards.
void CItemWindow::Render()
{
    // The front window is drawn last.
    for (auto id = m_Stacking.rbegin(); id != m_Stacking.rend(); ++id)
    {
        if (*id == SUBWINDOW_INVENTORY && m_pInventory && m_pInventory->IsShown()) m_pInventory->Render();
        if (*id == SUBWINDOW_EQUIP && m_pEquip && m_pEquip->IsShown()) m_pEquip->Render();
    }
    // The lucky machine's jackpot banner lies over the item windows beside it.
    if (itemwin::IsLuckyMachineOpen())
        if (ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>()) lucky->RenderJackpotNotice();
}

void CItemWindow::Tick()
{
    for (auto id = m_Stacking.rbegin(); id != m_Stacking.rend(); ++id)
    {
        if (*id == SUBWINDOW_INVENTORY && m_pInventory && m_pInventory->IsShown()) m_pInventory->Tick();
        if (*id == SUBWINDOW_EQUIP && m_pEquip && m_pEquip->IsShown()) m_pEquip->Tick();
    }
}

// The front window is asked first, and the first one to consume the message ends the round.
// Visibility is not tested here, so a hidden sub-window also receives the message.
int CItemWindow::ItemWndProc(UINT msg, WPARAM wParam, LPARAM lParam, int direct)
{
    // A sub-window may reorder the queue while it handles the message.
    const std::deque<int> order = m_Stacking;
    for (int id : order)
    {
        int result = UI_MESSAGE_NOT_CONSUMED;
        if (id == SUBWINDOW_INVENTORY && m_pInventory) result = m_pInventory->HandleMessage(msg, wParam, lParam, direct);
        if (id == SUBWINDOW_EQUIP && m_pEquip) result = m_pEquip->HandleMessage(msg, wParam, lParam, direct);
        if (result == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// Uses the field layout and remembers places: hiding stores where the windows stood, and showing
// prefers the stored place to the hot key's.
void CItemWindow::SetShown(BOOL shown)
{
    if (shown)
        ShowItemWindows(&kItemWinHotKeyInventoryAt, &kItemWinHotKeyEquipAt, 1, 0);
    else
        ShowItemWindows(nullptr, nullptr, 1, 0);
}

// Destroys the slots, not the items they point to. m_pTooltipSlot points into these slots, so it
// has to be cleared along with them.
void CItemWindow::FreeSlots()
{
    for (auto& slot : m_pInventorySlots) slot.reset();
    for (auto& slot : m_pEquipSlots) slot.reset();
    // The popup may show an item the rebuild no longer lists.
    if (m_pTooltipSlot) SetTooltipItem(nullptr, 0, 0, 0);
}

// Writes icon name, item name and item pointer. Without a definition both texts keep what the slot
// already held, so callers pass a fresh or emptied slot.
void CItemWindow::FillSlot(ITEM_SLOT& slot, CItem& item) const
{
    const ITEM_INFO* own = itemwin::ItemInfo(static_cast<int32_t>(item.ItemNum));
    const ITEM_INFO* icon = ItemWinIconFromShape(item) ? itemwin::ItemInfo(item.ShapeItemNum) : own;
    // A shape item without a definition falls back to the item's own icon.
    if (!icon) icon = own;
    // The icon name is the image number padded with zeros to eight digits: 1234 gives 00001234.
    if (icon) std::snprintf(slot.IconName, sizeof(slot.IconName), "%08u", icon->ImageNum);
    if (own)
    {
        // The definition's name field need not end in a terminator.
        CopyGbkText(slot.ItemName, sizeof(slot.ItemName), FixedFieldText(own->ItemName));
    }
    // The slot only borrows the item; the store may delete it, after which the slot must not be
    // used.
    slot.pItem = &item;
}

int CItemWindow::ScrollRow() const
{
    return m_pInventory ? m_pInventory->GetScrollRow() : 0;
}

// Rebuilds both slot arrays from the store. The order matters: old slots go first, then a vanished
// pick is released, then the scroll range is corrected, and only then is the visible page read
// from the scroll row.
void CItemWindow::RebuildInventory()
{
    FreeSlots();
    if (!g_pItemStore) return;
    const std::vector<CItem*> items = g_pItemStore->GetItemsByPosition();
    // An item the store let go cannot hang at the pointer: its copy would point at freed memory.
    if (m_Picked.Source == PICKED_FROM_INVENTORY && std::find(items.begin(), items.end(), m_Picked.Slot.pItem) == items.end())
        ReleasePickedItem();
    // Worn items are counted from the list because the equipment slots were just emptied and
    // GetEquippedCount would return 0. With 23 items and 4 worn, 19 remain, which round up to 2
    // rows.
    int worn = 0;
    for (const CItem* item : items)
        if (item->Wear && IsEquipmentPosition(item->ItemWindowIndex)) ++worn;
    // The page follows the store: a row that no longer exists is not kept.
    if (m_pInventory) m_pInventory->KeepScrollRange(std::max(0, (static_cast<int>(items.size()) - worn + 9) / 10));
    // The first position on the visible page; each scrolled row moves it on by INVENTORY_COLUMNS.
    // It is read after the range was corrected, so a row that is gone does not leave the page
    // empty.
    const int first = POS_INVENTORY_START + INVENTORY_COLUMNS * ScrollRow();
    for (CItem* item : items)
    {
        const int position = item->ItemWindowIndex;
        if (item->Wear)
        {
            // Only the nine places of the craft have a slot; worn items elsewhere are not shown.
            if (IsEquipmentPosition(position))
            {
                m_pEquipSlots[position] = std::make_unique<ITEM_SLOT>();
                FillSlot(*m_pEquipSlots[position], *item);
            }
            continue;
        }
        // Items above or below the visible page get no slot, which makes the slot index below stay
        // within the array.
        if (position < first || position >= first + INVENTORY_SLOT_COUNT) continue;
        // A countable item with a count of 0 or less leaves its place on the page empty.
        if (!(IsCountableItemKind(item->Kind) && item->CurrentCount < 1))
        {
            auto& slot = m_pInventorySlots[position - first];
            slot = std::make_unique<ITEM_SLOT>();
            FillSlot(*slot, *item);
        }
        // Reached only for unworn items on the visible page, so a negative count elsewhere in the
        // inventory is not reported until it is scrolled into view.
        if (item->CurrentCount < 0)
        {
            char line[64];
            std::snprintf(line, sizeof(line), "DB ERROR : item(%u) count = %d", item->ItemNum, item->CurrentCount);
            itemwin::SystemLine(line, itemwin::kRefusalColour);
        }
    }
}

// Takes the worn items off the store's count and rounds up, so a partly filled last row still
// counts as a row. The worn number comes from the slots and is therefore that of the last rebuild.
int CItemWindow::GetInventoryRowCount() const
{
    const int count = g_pItemStore ? static_cast<int>(g_pItemStore->GetItemCount()) : 0;
    return std::max(0, (count - GetEquippedCount() + INVENTORY_COLUMNS - 1) / INVENTORY_COLUMNS);
}

int CItemWindow::GetEquippedCount() const
{
    return static_cast<int>(std::count_if(m_pEquipSlots.begin(), m_pEquipSlots.end(), [](const auto& s) { return s != nullptr; }));
}

void CItemWindow::SetScrollRange(int rows)
{
    if (m_pInventory) m_pInventory->SetScrollRange(rows);
}

// Scrolling comes first, because RebuildInventory fills the slots for the row the scroll bar
// stands on.
void CItemWindow::RefreshInventory()
{
    if (m_pInventory) m_pInventory->ScrollToEnd();
    RebuildInventory();
}

// Sets the range from the current slots before the rebuild replaces them; the rebuild then
// corrects it from the store's fresh list.
void CItemWindow::UpdateInventoryRange()
{
    SetScrollRange(GetInventoryRowCount());
    RebuildInventory();
}

// Moves only the scroll bar. The slots still show the old page until a rebuild, which
// ResetAndRebuild adds.
void CItemWindow::ResetInventoryScroll()
{
    SetScrollRange(GetInventoryRowCount());
    if (m_pInventory) m_pInventory->ScrollToEnd();
}

void CItemWindow::ResetAndRebuild()
{
    ResetInventoryScroll();
    RebuildInventory();
}

// The index counts from the top of the visible page, not from the inventory start. Null means an
// empty place or an index outside the page.
ITEM_SLOT* CItemWindow::GetInventorySlot(int index) const
{
    return index >= 0 && index < INVENTORY_SLOT_COUNT ? m_pInventorySlots[index].get() : nullptr;
}

ITEM_SLOT* CItemWindow::GetEquipSlot(int position) const
{
    return IsEquipmentPosition(position) ? m_pEquipSlots[position].get() : nullptr;
}

// Looks at the visible page only: an item that is scrolled away or worn gives 0.
int CItemWindow::IsItemShown(uint32_t itemNumber) const
{
    for (const auto& slot : m_pInventorySlots)
        if (slot && slot->pItem && slot->pItem->ItemNum == itemNumber) return 1;
    return 0;
}

// Finishes the throw prepared by SetPopupState. The item is looked up again by its number, since
// it may have left the store while the question was open. The pending state is cleared afterwards
// whether or not a request went out.
void CItemWindow::ThrowAwayItem(int count)
{
    if (m_uPendingThrowUID == 0) return;
    CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(m_uPendingThrowUID) : nullptr;
    if (!item)
        itemwin::SystemLine("没有相关道具", itemwin::kRefusalColour);
    else if (!(IsCountableItemKind(item->Kind) && item->CurrentCount < count))
    {
        const CHARACTER_INFO* own = itemwin::OwnCharacter();
        itemwin::WriteField(FieldRequests::ItemThrowAwayItem(own ? own->ClientIndex : uint16_t{0},
                                                             item->UniqueNumber,
                                                             static_cast<uint32_t>(count)),
                            false);
    }
    ClearPopupState();
}

// Keeps the unique number instead of the pointer, so that an item deleted in the meantime is
// simply not found. Null clears the pending throw.
void CItemWindow::SetPopupState(CItem* item)
{
    m_uPendingThrowUID = item ? item->UniqueNumber : 0;
    m_nPendingThrowCount = item ? item->CurrentCount : 0;
}

void CItemWindow::ClearPopupState()
{
    m_uPendingThrowUID = 0;
    m_nPendingThrowCount = 0;
}

CItemIconCache* CItemWindow::GetIconCache() const
{
    return g_pItemIconCache;
}

void CItemWindow::DrawItemIconByName(const char* name, int x, int y, float scale)
{
    CItemIconCache* icons = GetIconCache();
    if (!icons) return;
    icons->SetIcon(name, x, y, scale);
    icons->Render();
}

// A null slot lets go of the held item. The slot is copied, so the pick outlives a rebuild that
// destroys the original; its item pointer is still borrowed, which is why RebuildInventory
// compares it with the store.
void CItemWindow::PickUpItem(const ITEM_SLOT* slot, const POINT* offset)
{
    if (!slot)
    {
        ReleasePickedItem();
        return;
    }
    // An item already at the pointer stays there, and the new one is ignored.
    if (m_Picked.Source) return;
    m_Picked.Slot = *slot;
    m_Picked.Offset = offset ? *offset : POINT{0, 0};
    m_Picked.Source = PICKED_FROM_INVENTORY;
    AttachPickToPointer();
}

// The game main holds what the pointer carries, so that the other windows (the quick slots) take
// the drop and a closing window lets go of it.
void CItemWindow::AttachPickToPointer()
{
    IItemWindows* family = faces::Items();
    const CItem* item = m_Picked.Slot.pItem;
    // Without the family or an item nothing is passed on, while m_Picked stays as the caller set
    // it.
    if (!family || !item) return;
    SLOT_RECORD record;
    // The copy length is that of the record's field, so the slot's name fields must be at least as
    // long as those of SLOT_RECORD.
    std::memcpy(record.szIconName, m_Picked.Slot.IconName, sizeof(record.szIconName));
    std::memcpy(record.szItemName, m_Picked.Slot.ItemName, sizeof(record.szItemName));
    record.Item = SLOT_ITEM_REF{static_cast<uint8_t>(item->Kind), item->UniqueNumber, static_cast<int32_t>(item->ItemNum),
                                itemwin::ItemInfo(static_cast<int32_t>(item->ItemNum))};
    family->SetPickedItem(&record, m_Picked.Offset.x, m_Picked.Offset.y, m_Picked.Source);
}

void CItemWindow::ReleasePickedItem()
{
    // Remembered before the reset, so the family is told only when something was really held.
    // m_Picked is emptied before that call, because CItemWindows::SetPickedItem calls back into
    // the item window through DropPickedItem.
    const bool held = m_Picked.Source != 0;
    m_Picked = PICKED_ITEM{};
    if (!held) return;
    if (IItemWindows* family = faces::Items()) family->SetPickedItem(nullptr, 0, 0, 0);
}

void CItemWindow::ToggleItemSelection(ITEM_SLOT* slot)
{
    // The queue takes no item while one hangs at the pointer.
    if (slot && m_Picked.Source) return;
    // A null slot passes even while an item is held and sends a null item on;
    // CancelSelectionIfPending and EndItemDrag rely on this to drop the selection.
    itemwin::RequestItemMove(slot ? slot->pItem : nullptr, slot ? slot->IconName : nullptr);
}

void CItemWindow::CancelSelectionIfPending()
{
    if (itemwin::PendingItemCount() > 0) ToggleItemSelection(nullptr);
}

void CItemWindow::SetTooltipItem(const ITEM_SLOT* slot, int x, int y, int mode)
{
    // Asking again for the same slot does nothing, so a call on each mouse move does not refill
    // the popup. It also means that new coordinates for the same slot are not taken over.
    if (slot == m_pTooltipSlot) return;
    m_pTooltipSlot = slot;
    // The popup belongs either to a slot or to a listed item from ShowItemToolTip; setting one
    // forgets the other.
    m_pListedToolTipItem = nullptr;
    IItemWindows* family = faces::Items();
    if (!family) return;
    // The caller's mode is passed as the comparison permission. A null or empty slot takes the
    // other branch, which clears the popup.
    if (slot && slot->pItem)
        family->SetItemToolTip(slot->pItem->UniqueNumber, static_cast<int32_t>(slot->pItem->ItemNum), x, y, 0,
                               mode);
    else
        family->SetItemToolTip(0, 0, 0, 0, 0, 1);
}

// Answers only for items picked from the inventory; GetPickedStoreItem also returns those from
// other sources, together with the source.
CItem* CItemWindow::GetPickedInventoryItem() const
{
    return m_Picked.Source == PICKED_FROM_INVENTORY ? m_Picked.Slot.pItem : nullptr;
}

// Clears the one-line tip, the item popup, the move selection and the held item together, so that
// no part of a drag is left over.
void CItemWindow::EndItemDrag()
{
    itemwin::SetToolTip(0, 0, nullptr);
    SetTooltipItem(nullptr, 0, 0, 0);
    ToggleItemSelection(nullptr);
    PickUpItem(nullptr, nullptr);
}

void CItemWindow::DrawItemIcon(CItem& item, int x, int y)
{
    const std::string name = IconNameOf(item);
    if (!name.empty()) DrawItemIconByName(name.c_str(), x, y, 1.0f);
}

// Fills a temporary slot to get the same icon choice as the inventory shows, including the shape
// item.
std::string CItemWindow::IconNameOf(CItem& item) const
{
    ITEM_SLOT slot;
    FillSlot(slot, item);
    return slot.IconName;
}

void CItemWindow::ShowItemToolTip(CItem* item, int x, int y)
{
    // The same item again keeps the popup as it stands, at its old place.
    if (item && item == m_pListedToolTipItem) return;
    // Hiding what the item windows did not show would clear another window's popup.
    if (!item && !m_pListedToolTipItem && !m_pTooltipSlot) return;
    m_pTooltipSlot = nullptr;
    m_pListedToolTipItem = item;
    if (IItemWindows* family = faces::Items()) family->ShowInventoryItemToolTip(item, x, y, 1);
}

CItem* CItemWindow::GetPickedStoreItem(int& source) const
{
    source = m_Picked.Source;
    return m_Picked.Source ? m_Picked.Slot.pItem : nullptr;
}

// Unlike PickUpItem it replaces a held item. The release must come first, because the family
// refuses a new item while it still has one.
void CItemWindow::PickUpForeignItem(CItem* item, int grabX, int grabY, int source)
{
    ReleasePickedItem();
    if (!item) return;
    FillSlot(m_Picked.Slot, *item);
    m_Picked.Offset = {grabX, grabY};
    // The source must not be 0, since 0 is read everywhere here as nothing held.
    m_Picked.Source = source;
    AttachPickToPointer();
}

int CItemWindow::IsInventoryOpen() const
{
    return m_pInventory && m_pInventory->IsShown();
}

int CItemWindow::IsEquipOpen() const
{
    return m_pEquip && m_pEquip->IsShown();
}

void CItemWindow::ShowInventory(int show, const POINT* at)
{
    if (m_pInventory) m_pInventory->Show(show, at);
}

void CItemWindow::ShowEquip(int show, const POINT* at)
{
    if (m_pEquip) m_pEquip->Show(show, at);
}

// A null point hides the window it belongs to. Field and building layouts keep separate equipment
// places and wishes, while the inventory has one place for both.
void CItemWindow::ShowItemWindows(const POINT* inventoryAt, const POINT* equipAt, int remember, int buildingLayout)
{
    // These references select the layout once, so the code below reads and writes the matching set
    // of fields.
    int32_t& wanted = buildingLayout ? m_Positions.BuildingEquipWanted : m_Positions.FieldEquipWanted;
    int32_t& remembered = buildingLayout ? m_Positions.BuildingEquipRemembered : m_Positions.FieldEquipRemembered;
    int32_t& rememberedX = buildingLayout ? m_Positions.BuildingEquipX : m_Positions.FieldEquipX;
    int32_t& rememberedY = buildingLayout ? m_Positions.BuildingEquipY : m_Positions.FieldEquipY;
    if (equipAt && wanted)
    {
        POINT at = *equipAt;
        // The remembered place wins over the given one when the caller asks for it, and in the
        // building layout even without asking.
        if ((remember || buildingLayout) && remembered) at = {rememberedX, rememberedY};
        ShowEquip(1, &at);
        itemwin::BringToFront(itemwin::kItemWindowLayer);
    }
    else
    {
        // No block is raised ahead of this hiding: the sub-windows count only changes of their own
        // shown state, so a view that is not wanted here takes back just the block it held.
        if (IsEquipOpen() && (remember || buildingLayout))
        {
            // The place is read before the window is hidden, and only while it is open, so hiding
            // it twice does not overwrite the stored place.
            const POINT now = m_pEquip->GetPosition();
            rememberedX = now.x;
            rememberedY = now.y;
            remembered = 1;
        }
        ShowEquip(0, nullptr);
    }
    if (inventoryAt)
    {
        POINT at = *inventoryAt;
        // Here only the remember argument counts; the building layout alone uses the given place.
        if (remember && m_Positions.InventoryRemembered) at = {m_Positions.InventoryX, m_Positions.InventoryY};
        ShowInventory(1, &at);
    }
    else
    {
        if (remember && IsInventoryOpen())
        {
            const POINT now = m_pInventory->GetPosition();
            m_Positions.InventoryX = now.x;
            m_Positions.InventoryY = now.y;
            m_Positions.InventoryRemembered = 1;
        }
        ShowInventory(0, nullptr);
    }
}

void CItemWindow::ShowSubWindows(int showInventory, int showEquip)
{
    ShowInventory(showInventory, nullptr);
    ShowEquip(showEquip, nullptr);
    // Raising the layer depends on the inventory only: showing just the equipment window leaves
    // the layer where it is.
    if (showInventory) itemwin::BringToFront(itemwin::kItemWindowLayer);
}

void CItemWindow::ShowBothAtCurrentPosition(int show)
{
    ShowInventory(show, nullptr);
    ShowEquip(show, nullptr);
    if (show) itemwin::BringToFront(itemwin::kItemWindowLayer);
}

// Flips the equipment window and stores the wish for the current layout, which ShowItemWindows
// consults the next time it opens the windows.
void CItemWindow::ToggleEquipWindow()
{
    if (!m_pEquip) return;
    const bool building = itemwin::IsBuildingOpen();
    const bool shown = m_pEquip->IsShown() != 0;
    (building ? m_Positions.BuildingEquipWanted : m_Positions.FieldEquipWanted) = shown ? 0 : 1;
    if (shown)
    {
        const POINT now = m_pEquip->GetPosition();
        if (building)
            m_Positions.BuildingEquipX = now.x, m_Positions.BuildingEquipY = now.y, m_Positions.BuildingEquipRemembered = 1;
        else
            m_Positions.FieldEquipX = now.x, m_Positions.FieldEquipY = now.y, m_Positions.FieldEquipRemembered = 1;
        m_pEquip->Show(0, nullptr);
        return;
    }
    // The current place is the fallback in the field. In a building without a remembered place it
    // is computed from the screen: 1024 by 768 gives x = 152 + 426 = 578 and y = 38.
    POINT at = m_pEquip->GetPosition();
    if (building)
        at = m_Positions.BuildingEquipRemembered
                 ? POINT{m_Positions.BuildingEquipX, m_Positions.BuildingEquipY}
                 : POINT{(itemwin::ScreenWidth() - 720) / 2 + 426, itemwin::ScreenHeight() - 730};
    else if (m_Positions.FieldEquipRemembered)
        at = {m_Positions.FieldEquipX, m_Positions.FieldEquipY};
    m_pEquip->Show(1, &at);
    itemwin::BringToFront(itemwin::kItemWindowLayer);
}

void CItemWindow::BringSubWindowToFront(int id)
{
    // While a building is open the order of the two windows is left unchanged.
    if (itemwin::IsBuildingOpen()) return;
    // The new order starts with the chosen window and keeps the others in their sequence: choosing
    // B in A, B gives B, A. Render then draws it last and ItemWndProc asks it first.
    std::deque<int> order{id};
    for (int other : m_Stacking)
        if (other != id) order.push_back(other);
    m_Stacking = order;
    itemwin::BringToFront(itemwin::kItemWindowLayer);
}

int CItemWindow::GetEquipWindowPosition(POINT& out) const
{
    if (!m_pEquip) return 0;
    out = m_pEquip->GetPosition();
    return 1;
}

void CItemWindow::RenderCraftPreviewAt(const POINT* at)
{
    if (m_pEquip) m_pEquip->RenderPreview(at);
}

// Copies the matrix and gives the identity without an equipment window; GetEquipmentPreviewMatrix
// returns null in that case, and its pointer lasts only as long as that window.
void CItemWindow::GetPreviewMatrix(D3DXMATRIX& out) const
{
    if (m_pEquip)
        out = m_pEquip->GetPreviewMatrix();
    else
        D3DXMatrixIdentity(&out);
}

const D3DXMATRIX* CItemWindow::GetEquipmentPreviewMatrix() const
{
    return m_pEquip ? &m_pEquip->GetPreviewMatrix() : nullptr;
}

int CItemWindow::SetEquipHint(int position)
{
    if (!m_pEquip) return 0;
    m_pEquip->SetHint(position);
    return 1;
}

// The index is shifted by one: 0 gives the second font, and font 0 cannot be reached this way. An
// index past the last font gives null.
CTextureFont* CItemWindow::GetFont(int index) const
{
    return index >= 0 && index + 1 < static_cast<int>(m_pFonts.size()) ? m_pFonts[index + 1].get() : nullptr;
}

// The amount is grouped by threes, so 1234567 is drawn as 1,234,567. The text starts 68 to the
// right of and 3 below the given point, with a fixed left edge whatever its length.
void CItemWindow::DrawMoneyAt(int x, int y)
{
    if (!m_pFonts[0]) return;
    const std::string money = InsertThousandsSeparators(std::to_string(ItemWinItemWindowMoney()), 3, ',');
    m_pFonts[0]->DrawText(static_cast<float>(x + 68), static_cast<float>(y + 3), itemwin::kWindowTextColour, money.c_str());
}
