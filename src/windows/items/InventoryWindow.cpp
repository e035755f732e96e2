/*
 * Shows the carried items as a scrollable grid and turns clicks and drags on them into wearing,
 * using, moving, selling, storing or throwing away. The item window that owns this one holds the
 * visible slots, the picked-up item, the selection and the tooltip; this class maps points to
 * cells and tells the owner what to do. HandleMessage sends each mouse message to its handler: a
 * press picks an item up, and the release passes it to DropItem or RetrieveFromWarehouse by its
 * source. After the scroll position or the order of items changes, RebuildInventory must run so
 * that the slots match the view. The open building, a running trade and message boxes already on
 * screen decide which actions are allowed.
 */
#include "windows/items/InventoryWindow.h"

#include "core/ColorText.h"
#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int kInventoryTitleHeight = 20;
constexpr int kInventoryCellSize = 32;
// The hit grid starts here, while RenderGrid draws icons from 52 and 31, one pixel inside each
// cell. Moving the grid means changing both.
constexpr int kInventoryGridLeft = 51;
constexpr int kInventoryGridTop = 30;
constexpr DWORD kInventoryAmountColour = 0xFFBEB2;
constexpr DWORD kInventoryCountColour = 0xFFFFFF;
constexpr int kInventoryWarehouse = 13;
constexpr int kInventoryLuckyMachine = 24;
constexpr int kInventoryEnchantLab = 10;
constexpr int kInventoryMixingLab = 11;
constexpr int32_t kInventoryWarehouseFee = 30;

// The shops whose windows take items for sale.
bool InventoryIsSaleShop(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == 9 || kind == 17;
}

// The buildings whose windows keep a queue of marked items.
bool InventoryIsQueueBuilding(int kind)
{
    // A superset of the sale shops. Only in these buildings does a press with an item operation
    // pending mark an item instead of picking it up.
    return InventoryIsSaleShop(kind) || kind == kInventoryWarehouse || kind == 19;
}

int64_t InventoryMoney()
{
    // Without the item window family the amount reads as 0, which also keeps the money boxes in
    // OnLButtonDown from opening.
    const IItemWindows* family = faces::Items();
    return family ? family->GetMoney() : 0;
}

std::string InventorySeparated(int64_t value)
{
    // Groups the digits in threes: 1234567 becomes "1,234,567".
    return InsertThousandsSeparators(std::to_string(value), 3, ',');
}

const ITEM_INFO* InventoryDefinition(const CItem& item)
{
    return itemwin::ItemInfo(static_cast<int32_t>(item.ItemNum));
}

void InventoryDrawRightAligned(CTextureFont* font, int right, int y, DWORD colour, const char* text)
{
    if (!font) return;
    SIZE size{};
    // The text is measured first so that its end stays at the right edge while its length changes:
    // a text 50 pixels wide ending at 243 starts at 193.
    font->GetTextExtent(&size, text);
    font->DrawText(static_cast<float>(right - size.cx), static_cast<float>(y), colour, text);
}
} // namespace

CInventoryWindow::CInventoryWindow(CItemWindow& owner) : m_Owner(owner) {}

CInventoryWindow::~CInventoryWindow() = default;

HRESULT CInventoryWindow::InitDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    m_pBackground = MakeImage(FindImage("w_wi12"));
    m_pSelectMark = MakeImage(FindImage("selicon"));
    m_pCountFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 8, 4, 1, 256, 32, 0, 0);
    m_pCountFont->InitDeviceObjects(device);
    for (auto& font : m_pTextFonts)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(device);
    }
    m_pScrollBar = std::make_unique<CStepScrollBar>();
    m_pScrollBar->SetGameData(m_pGameData);
    m_pScrollBar->Create(INVENTORY_VISIBLE_ROWS, "c_scrlb");
    // The bar starts with no rows; the real range comes later through SetScrollRange or
    // KeepScrollRange.
    m_pScrollBar->SetRange(0);
    m_pEquipButton = std::make_unique<CUIImageButton>();
    m_pEquipButton->SetGameData(m_pGameData);
    m_pEquipButton->SetImages("ieg3", "ieg1", "ieg0", "ieg2");
    m_pCloseButton = std::make_unique<CUIImageButton>();
    m_pCloseButton->SetGameData(m_pGameData);
    m_pCloseButton->SetImages("xclose", "xclose", "xclose", "xclose");
    return S_OK;
}

HRESULT CInventoryWindow::RestoreDeviceObjects()
{
    if (m_pBackground) m_pBackground->RestoreDeviceObjects();
    if (m_pSelectMark) m_pSelectMark->RestoreDeviceObjects();
    if (m_pCountFont) m_pCountFont->RestoreDeviceObjects();
    for (auto& font : m_pTextFonts)
        if (font) font->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    if (m_pEquipButton) m_pEquipButton->RestoreDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->RestoreDeviceObjects();
    // Puts the bar and the buttons at the current corner again. Layout reads the background's
    // width, so it runs after the background is restored.
    Layout();
    return S_OK;
}

HRESULT CInventoryWindow::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    if (m_pSelectMark) m_pSelectMark->InvalidateDeviceObjects();
    if (m_pCountFont) m_pCountFont->InvalidateDeviceObjects();
    for (auto& font : m_pTextFonts)
        if (font) font->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    if (m_pEquipButton) m_pEquipButton->InvalidateDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CInventoryWindow::DeleteDeviceObjects()
{
    // Invalidation works through the same pointers, so it must run before the resets below clear
    // them.
    InvalidateDeviceObjects();
    if (m_pCountFont) m_pCountFont->DeleteDeviceObjects();
    for (auto& font : m_pTextFonts)
        if (font) font->DeleteDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    if (m_pEquipButton) m_pEquipButton->DeleteDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->DeleteDeviceObjects();
    m_pBackground.reset();
    m_pSelectMark.reset();
    m_pCountFont.reset();
    for (auto& font : m_pTextFonts) font.reset();
    m_pScrollBar.reset();
    m_pEquipButton.reset();
    m_pCloseButton.reset();
    return S_OK;
}

void CInventoryWindow::Layout()
{
    if (m_pScrollBar)
    {
        // The areas are absolute positions rather than offsets, so anything that changes m_nX or
        // m_nY has to call Layout afterwards, or the bar and buttons stay behind.
        m_pScrollBar->SetTrack(static_cast<float>(m_nX + 376), static_cast<float>(m_nY + 30), 11.0f, 155.0f);
        // The wheel area reaches as far left of the bar as the window is wide, so that the wheel
        // scrolls over the whole grid, as every list's wheel area covers its list.
        const int width = m_pBackground ? static_cast<int>(m_pBackground->GetImgWidth()) : 0;
        m_pScrollBar->SetWheelArea(m_nX + 376 - width, m_nY, m_nX + 436, m_nY + 215);
        m_pScrollBar->SetThumbArea(m_nX + 365, m_nY + 30, m_nX + 397, m_nY + 225);
    }
    if (m_pEquipButton) m_pEquipButton->SetBtnPosition(static_cast<float>(m_nX + 50), static_cast<float>(m_nY + 227));
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(static_cast<float>(m_nX + 405), static_cast<float>(m_nY + 5));
}

// Only a change of the shown state moves the game main's block count: the item window also
// shows a sub-window that is already shown (a building lays them out again), and counting every
// show would leave the world blocked once they close.
void CInventoryWindow::Show(int show, const POINT* at)
{
    if (show && !m_bShown)
        itemwin::RaiseBlock();
    else if (!show && m_bShown)
        itemwin::ReleaseBlock();
    // Stored as exactly 0 or 1, after the comparison above has used the old state.
    m_bShown = show ? 1 : 0;
    // A null point keeps the window where it is, as when the close button hides it.
    if (at)
    {
        m_nX = at->x;
        m_nY = at->y;
        Layout();
    }
}

int CInventoryWindow::GetScrollRow() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

void CInventoryWindow::SetScrollRange(int rows)
{
    // m_nRange keeps the true number of rows, while the bar is told at least the visible number.
    // ScrollToEnd and KeepScrollRange need the true one to find the last view position.
    m_nRange = std::max(rows, 0);
    if (m_pScrollBar) m_pScrollBar->SetRange(std::max(m_nRange, INVENTORY_VISIBLE_ROWS));
}

void CInventoryWindow::KeepScrollRange(int rows)
{
    m_nRange = std::max(rows, 0);
    if (!m_pScrollBar) return;
    // The row is read before SetRange and set again after it, so the view survives a change in the
    // number of rows. It is cut to the last view position: at row 4 with only 2 rows left beyond
    // the visible ones, the view moves to row 2.
    const int row = std::min(m_pScrollBar->GetPosition(), std::max(0, m_nRange - INVENTORY_VISIBLE_ROWS));
    m_pScrollBar->SetRange(std::max(m_nRange, INVENTORY_VISIBLE_ROWS));
    m_pScrollBar->SetPosition(row);
}

void CInventoryWindow::ScrollToEnd()
{
    // The last view position puts the final row at the bottom. With fewer rows than fit, the
    // difference is negative and max keeps the view at row 0.
    if (m_pScrollBar) m_pScrollBar->SetPosition(std::max(0, m_nRange - INVENTORY_VISIBLE_ROWS));
}

bool CInventoryWindow::Inside(POINT point) const
{
    const int width = m_pBackground ? m_pBackground->GetImgWidth() : 0;
    const int height = m_pBackground ? m_pBackground->GetImgHeight() : 0;
    // The edges count as inside. Without a background the size is 0 and only the corner point
    // itself passes.
    return point.x >= m_nX && point.x <= m_nX + width && point.y >= m_nY && point.y <= m_nY + height;
}

int CInventoryWindow::CellAt(POINT point) const
{
    // Points in the title strip belong to no cell; a press there may start a window drag instead.
    if (!Inside(point) || point.y - m_nY < kInventoryTitleHeight) return -1;
    // The result is a cell of the visible grid, regardless of scrolling. A point 120 right of and
    // 70 below the corner gives column (120 - 51) / 32 = 2 and row (70 - 30) / 32 = 1.
    const int column = (point.x - m_nX - kInventoryGridLeft) / kInventoryCellSize;
    const int row = (point.y - m_nY - kInventoryGridTop) / kInventoryCellSize;
    if (column < 0 || column >= INVENTORY_COLUMNS || row < 0 || row >= INVENTORY_VISIBLE_ROWS) return -1;
    return column + INVENTORY_COLUMNS * row;
}

int CInventoryWindow::PlaceOfCell(int cell) const
{
    // Turns a visible cell into a place in the item store by skipping the rows scrolled past.
    // Places below POS_INVENTORY_START belong to worn items.
    return POS_INVENTORY_START + INVENTORY_COLUMNS * GetScrollRow() + cell;
}

const char* CInventoryWindow::GetLoadText() const
{
    // Reads back what Render last drew with this font. It works because the third text font draws
    // nothing but the cargo line.
    return m_pTextFonts[2] ? m_pTextFonts[2]->GetText() : "";
}

void CInventoryWindow::Render()
{
    if (!m_bShown) return;
    // Drawn from back to front: the background has to come first or it would cover the grid and
    // the texts.
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    if (m_pScrollBar) m_pScrollBar->Render();
    RenderGrid();
    InventoryDrawRightAligned(m_pTextFonts[0].get(), m_nX + 243, m_nY + 244, kInventoryAmountColour, InventorySeparated(InventoryMoney()).c_str());
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    InventoryDrawRightAligned(m_pTextFonts[1].get(), m_nX + 367, m_nY + 244, kInventoryAmountColour,
                     InventorySeparated(own ? own->WarPoint : 0).c_str());
    char cargo[64];
    // Without an item store the count shows as 0; the limit shown is one less than
    // GetInventoryCapacity returns.
    std::snprintf(cargo, sizeof(cargo), "%s %d/%d", "运载量", g_pItemStore ? static_cast<int>(g_pItemStore->GetItemCount()) : 0,
                  GetInventoryCapacity() - 1);
    InventoryDrawRightAligned(m_pTextFonts[2].get(), m_nX + 367, m_nY + 225, kInventoryAmountColour, cargo);
    if (m_pEquipButton) m_pEquipButton->Render();
    if (m_pCloseButton) m_pCloseButton->Render();
}

void CInventoryWindow::RenderGrid()
{
    CItemIconCache* icons = m_Owner.GetIconCache();
    for (int cell = 0; cell < INVENTORY_SLOT_COUNT; ++cell)
    {
        const ITEM_SLOT* slot = m_Owner.GetInventorySlot(cell);
        // Empty cells are skipped, so gaps between items stay visible as gaps.
        if (!slot || !slot->pItem) continue;
        const int x = m_nX + 52 + kInventoryCellSize * (cell % INVENTORY_COLUMNS);
        const int y = m_nY + 31 + kInventoryCellSize * (cell / INVENTORY_COLUMNS);
        if (icons)
        {
            // One shared icon object serves all cells, so it must be drawn right after it is set,
            // before the next cell sets it again.
            icons->SetIcon(slot->IconName, x, y, 1.0f);
            icons->Render();
        }
        const CItem& item = *slot->pItem;
        if (IsCountableItemKind(item.Kind) && item.CurrentCount > 1 && m_pCountFont)
        {
            // The count ends 26 pixels right of the cell's left edge.
            const std::string count = std::to_string(item.CurrentCount);
            // Allows 6 pixels a digit: "250" starts at x + 26 - 18 = x + 8, and a longer number
            // grows to the left.
            m_pCountFont->DrawText(static_cast<float>(x + 26 - 6 * static_cast<int>(count.size())),
                                   static_cast<float>(y - 2), kInventoryCountColour, count.c_str());
        }
        // Drawn after the icon so that the mark of a queued item lies on top of it.
        if (itemwin::IsItemInOpenWindowQueue(item.UniqueNumber)) DrawImageAt(m_pSelectMark.get(), static_cast<float>(x), static_cast<float>(y));
    }
}

int CInventoryWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, int direct)
{
    // A hidden window takes no input, not even the Ctrl key that switches the pending state.
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The item operation is pending just while Ctrl is held, and a press then marks items
        // instead of picking them up. The key is not consumed, so others see it too.
        if (direct && wParam == VK_CONTROL) itemwin::SetItemOperationPending(msg == WM_KEYDOWN ? 1 : 0);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE: return OnMouseMove(itemwin::PointOf(lParam));
    case WM_LBUTTONDOWN: return OnLButtonDown(itemwin::PointOf(lParam));
    case WM_LBUTTONUP: return OnLButtonUp(itemwin::PointOf(lParam));
    case WM_LBUTTONDBLCLK: return OnDoubleClick(itemwin::PointOf(lParam));
    case WM_RBUTTONDOWN: return direct ? OnRButtonDown(itemwin::PointOf(lParam)) : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL: return OnWheel(wParam);
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CInventoryWindow::OnWheel(WPARAM wParam)
{
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here, so the point
    // comes from the cursor and not from lParam.
    const POINT point = itemwin::CursorPoint();
    if (!m_pScrollBar || !m_pScrollBar->IsInWheelArea(point.x, point.y)) return UI_MESSAGE_NOT_CONSUMED;
    const int before = m_pScrollBar->GetPosition();
    // Only the sign of the delta counts: one message scrolls one step, however large its delta.
    m_pScrollBar->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam) >= 0 ? 1 : -1);
    // The slots are rebuilt only if the bar really moved; at either end the wheel changes nothing
    // but is still consumed.
    if (m_pScrollBar->GetPosition() != before) m_Owner.RebuildInventory();
    return UI_MESSAGE_CONSUMED;
}

int CInventoryWindow::OnMouseMove(POINT point)
{
    // The button tip is cleared on each move and set again at the end if the pointer is still on
    // the equipment button.
    itemwin::SetToolTip(0, 0, nullptr);
    // During a window drag the pointer may run ahead and leave the window, so the drag must go on
    // outside it.
    if (!Inside(point) && !m_bDragging)
    {
        m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (m_pEquipButton) m_pEquipButton->OnMouseMove(point.x, point.y);
    if (m_pCloseButton) m_pCloseButton->OnMouseMove(point.x, point.y);
    if (m_bDragging)
    {
        // The grab offset keeps the same spot of the title under the pointer: grabbed 30 pixels
        // in, a pointer at 500 puts the left edge at 470.
        m_nX = point.x - m_Grab.x;
        m_nY = point.y - m_Grab.y;
        Layout();
        return UI_MESSAGE_CONSUMED;
    }
    if (m_bThumbHeld && m_pScrollBar)
    {
        if (m_pScrollBar->IsInThumbArea(point.x, point.y))
        {
            const int before = m_pScrollBar->GetPosition();
            m_pScrollBar->DragThumb(0, point.y);
            if (m_pScrollBar->GetPosition() != before) m_Owner.RebuildInventory();
            return UI_MESSAGE_CONSUMED;
        }
        // Leaving the thumb area lets go of the thumb, and the move goes on as ordinary hovering.
        m_bThumbHeld = 0;
    }
    const bool onButton = m_pEquipButton && m_pEquipButton->IsInside(point.x, point.y);
    const int cell = CellAt(point);
    if (cell >= 0 && !onButton)
    {
        const PICKED_ITEM* picked = m_Owner.GetPickedItem();
        // While an inventory item hangs at the pointer, the hint and tooltip are left as they are,
        // and the move passes on.
        if (picked && picked->Source == PICKED_FROM_INVENTORY) return UI_MESSAGE_NOT_CONSUMED;
        const ITEM_SLOT* slot = m_Owner.GetInventorySlot(cell);
        if (!slot || !slot->pItem)
        {
            m_Owner.SetEquipHint(99);
            m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
            return UI_MESSAGE_CONSUMED;
        }
        const ITEM_INFO* info = InventoryDefinition(*slot->pItem);
        // The definition's first Carried88 value is the equipment slot the hint blinks on; 99
        // means no hint, also used when the definition is unknown.
        m_Owner.SetEquipHint(info ? info->Carried88[0] : 99);
        m_Owner.SetTooltipItem(slot, point.x, point.y, 1);
        return UI_MESSAGE_CONSUMED;
    }
    m_Owner.SetEquipHint(99);
    m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
    if (onButton) itemwin::SetToolTip(point.x, point.y, "开关战机道具装备窗口。");
    return UI_MESSAGE_CONSUMED;
}

int CInventoryWindow::OnLButtonDown(POINT point)
{
    // Outside presses are ignored unless a drag is still marked as running, for example after a
    // release that this window did not receive.
    if (!Inside(point) && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
    m_Owner.BringSubWindowToFront(SUBWINDOW_INVENTORY);
    if (m_pCloseButton && m_pCloseButton->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;
    const int building = itemwin::OpenBuildingKind();
    const bool buildingOpen = itemwin::IsBuildingOpen();
    // The strip's lower edge still drags.
    if (point.y - m_nY <= kInventoryTitleHeight && !buildingOpen)
    {
        m_bDragging = 1;
        m_Grab = {point.x - m_nX, point.y - m_nY};
        itemwin::SetToolTip(0, 0, nullptr);
        m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
        m_Owner.ToggleItemSelection(nullptr);
        return UI_MESSAGE_CONSUMED;
    }
    // Holding the thumb does not end the handling: the checks below still run, and OnLButtonUp
    // clears the hold first.
    if (m_pScrollBar && m_pScrollBar->HitThumb(point.x, point.y)) m_bThumbHeld = 1;
    if (m_pEquipButton && m_pEquipButton->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;

    const int relX = point.x - m_nX;
    const int relY = point.y - m_nY;
    // The money amount acts as a button. Depending on the situation it offers money to a trade or
    // puts it in the warehouse.
    if (relX > 143 && relX < 233 && relY > 244 && relY < 262)
    {
        const int64_t money = InventoryMoney();
        // HasBox keeps a second press from opening the same question twice, and with no money
        // there is nothing to offer.
        if (!buildingOpen && itemwin::IsTrading() && !itemwin::HasBox(28) && money > 0)
        {
            itemwin::OpenBox("要放多少?", 28, static_cast<int32_t>(money));
            itemwin::BringToFront(itemwin::kMessageBoxLayer);
            return UI_MESSAGE_CONSUMED;
        }
        if (building == kInventoryWarehouse && !itemwin::HasBox(56) && money > kInventoryWarehouseFee)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "要委托多少?[价格 : %dSPI]", kInventoryWarehouseFee);
            // The fee is held back from the largest amount offered: with 1000 the box allows up to
            // 970. This is why the check above wants more than the fee itself.
            itemwin::OpenBox(text, 56, static_cast<int32_t>(money - kInventoryWarehouseFee));
            return UI_MESSAGE_CONSUMED;
        }
    }
    const int cell = CellAt(point);
    ITEM_SLOT* slot = cell >= 0 ? m_Owner.GetInventorySlot(cell) : nullptr;
    if (slot && slot->pItem && !m_Owner.GetPickedItem())
    {
        const POINT corner{m_nX + kInventoryGridLeft + kInventoryCellSize * (cell % INVENTORY_COLUMNS),
                           m_nY + kInventoryGridTop + kInventoryCellSize * (cell / INVENTORY_COLUMNS)};
        // The grab offset within the cell is passed on with the item. A press at offset 120, 70
        // hits the cell with its corner at 115, 62, so the grab is 5, 8.
        const POINT grab{point.x - corner.x, point.y - corner.y};
        if (itemwin::IsItemOperationPending() && InventoryIsQueueBuilding(building))
        {
            m_Owner.ToggleItemSelection(slot);
            m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
            return UI_MESSAGE_CONSUMED;
        }
        // Picking up an unmarked item drops the selection, while picking up a marked one keeps it,
        // so a drop can act on the whole group.
        if (!itemwin::IsItemInOpenWindowQueue(slot->pItem->UniqueNumber)) m_Owner.ToggleItemSelection(nullptr);
        m_Owner.PickUpItem(slot, &grab);
        return UI_MESSAGE_CONSUMED;
    }
    // Reached when the press hit no item, or when one was already picked up.
    m_Owner.CancelSelectionIfPending();
    return UI_MESSAGE_CONSUMED;
}

int CInventoryWindow::OnLButtonUp(POINT point)
{
    // A held thumb and a window drag end before anything else, wherever the pointer is, so that
    // neither stays stuck after a release outside the window.
    if (m_bThumbHeld)
    {
        m_bThumbHeld = 0;
        return UI_MESSAGE_CONSUMED;
    }
    if (m_bDragging)
    {
        m_bDragging = 0;
        return UI_MESSAGE_CONSUMED;
    }
    // With a building open the close button does not hide the window, since the building's own
    // windows work with the inventory.
    if (m_pCloseButton && m_pCloseButton->OnLButtonUp(point.x, point.y) && !itemwin::IsBuildingOpen())
    {
        // The equipment view stays where it is.
        Show(0, nullptr);
        itemwin::PlayClick();
        return UI_MESSAGE_CONSUMED;
    }
    if (!Inside(point)) return UI_MESSAGE_NOT_CONSUMED;
    // The equipment view cannot be toggled at the lucky machine; the release then goes on as a
    // possible drop.
    if (m_pEquipButton && m_pEquipButton->OnLButtonUp(point.x, point.y) && itemwin::OpenBuildingKind() != kInventoryLuckyMachine)
    {
        m_Owner.ToggleEquipWindow();
        itemwin::PlayClick();
        return UI_MESSAGE_CONSUMED;
    }
    // A slot of the quick-slot bar hanging at the pointer, or the bar under it, takes the drop.
    if (itemwin::IsQuickSlotDragging() || itemwin::IsOverQuickSlotBar(point)) return UI_MESSAGE_NOT_CONSUMED;
    const PICKED_ITEM* picked = m_Owner.GetPickedItem();
    if (!picked) return UI_MESSAGE_NOT_CONSUMED;
    int result = UI_MESSAGE_NOT_CONSUMED;
    // Items picked up from other sources are left unconsumed for another window to handle.
    if (picked->Source == PICKED_FROM_INVENTORY)
        result = DropItem(point);
    else if (picked->Source == PICKED_FROM_WAREHOUSE)
        result = RetrieveFromWarehouse(point);
    return result;
}

void CInventoryWindow::EndDrag()
{
    // Clears all that a drag may leave behind: both tips, the selection and the picked-up item.
    itemwin::SetToolTip(0, 0, nullptr);
    m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
    m_Owner.ToggleItemSelection(nullptr);
    m_Owner.PickUpItem(nullptr, nullptr);
}

void CInventoryWindow::AskThrowAway(CItem& item)
{
    const ITEM_INFO* info = InventoryDefinition(item);
    if (!info) return;
    char text[160];
    // A place below the inventory start means the item is worn; it is refused with a notice and no
    // popup state is set.
    if (item.ItemWindowIndex < POS_INVENTORY_START)
    {
        itemwin::OpenItemBox("安装的道具不能丢弃", 39, 0, 0, item.UniqueNumber);
        return;
    }
    const std::string name(FixedFieldText(info->ItemName));
    // A stack of several asks how many, with the whole stack as the limit. A single piece or an
    // uncountable item needs only a yes or no.
    if (IsCountableItemKind(item.Kind) && item.CurrentCount > 1)
    {
        std::snprintf(text, sizeof(text), "要丢弃%s几个?", name.c_str());
        itemwin::OpenItemBox(text, 27, 0, item.CurrentCount, item.UniqueNumber);
    }
    else
    {
        std::snprintf(text, sizeof(text), "要丢弃道具 %s吗?", name.c_str());
        itemwin::OpenItemBox(text, 26, 0, 0, item.UniqueNumber);
    }
    m_Owner.SetPopupState(&item);
}

int CInventoryWindow::DropItem(POINT point)
{
    // Relies on OnLButtonUp having checked that something is picked up, and takes the pointer
    // without a test of its own.
    CItem* item = m_Owner.GetPickedItem()->Slot.pItem;
    if (!item) return UI_MESSAGE_NOT_CONSUMED;
    const int relX = point.x - m_nX;
    const int relY = point.y - m_nY;
    // The square at the lower right is where items are thrown away. It works only while neither
    // throw-away question is open, so a pending question keeps its item.
    if (relX > 373 && relX < 397 && relY > 232 && relY < 256 && !itemwin::HasBox(26) && !itemwin::HasBox(27))
    {
        if (itemwin::IsLuckyMachineOpen())
            itemwin::SystemLine("\\y运行幸运机器时无法丢弃道具。", itemwin::kRefusalColour);
        else if (IsHeldElsewhere(item->UniqueNumber))
            itemwin::SystemLine("相同的物品无法丢弃。", itemwin::kRefusalColour);
        else
            AskThrowAway(*item);
        // The item is let go after a refusal as well as after a question, since the box already
        // carries its unique number.
        m_Owner.PickUpItem(nullptr, nullptr);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    const int cell = CellAt(point);
    if (cell < 0) return UI_MESSAGE_NOT_CONSUMED;
    const int target = PlaceOfCell(cell);
    // A worn item is taken off rather than reordered; the chosen cell does not reach
    // UnequipToInventory.
    if (item->Wear && item->ItemWindowIndex < POS_INVENTORY_START)
    {
        const bool sent = m_Owner.UnequipToInventory(item);
        EndDrag();
        return sent ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    // A move that stopped at a gap only lets go of the item; the selection and tips stay.
    if (item->ItemWindowIndex != target && ReorderTo(item, target))
        m_Owner.PickUpItem(nullptr, nullptr);
    else
        EndDrag();
    return UI_MESSAGE_CONSUMED;
}

bool CInventoryWindow::ReorderTo(CItem* item, int target)
{
    if (!g_pItemStore) return false;
    const int from = item->ItemWindowIndex;
    const int step = target > from ? 1 : -1;
    // Tracks the place that is free for the next item. With 10 dragged to 13 and all places
    // filled, 11, 12 and 13 move to 10, 11 and 12 and the item lands on 13. If 12 is empty, only
    // 11 moves, and the item takes 11.
    int place = from;
    // Every item on the way moves one place toward the dragged item's old place; an empty place
    // ends the shift and the dragged item takes the place the shift freed.
    bool gap = false;
    // The end is one step beyond the target, so the item on the target itself is shifted too, in
    // either direction.
    for (int next = from + step; next != target + step; next += step)
    {
        CItem* moved = g_pItemStore->GetItemAtPosition(next);
        if (!moved || moved == item)
        {
            gap = true;
            break;
        }
        g_pItemStore->SetItemPosition(moved, place);
        place = next;
    }
    // The dragged item is placed last, once the shift has settled which place is free.
    g_pItemStore->SetItemPosition(item, place);
    m_Owner.RebuildInventory();
    // True means the shift stopped at a gap before reaching the target; DropItem uses this to
    // choose how the drag ends.
    return gap;
}

int CInventoryWindow::RetrieveFromWarehouse(POINT point)
{
    // A drop beside the cells returns before anything is let go, so the warehouse item stays
    // picked up.
    if (CellAt(point) < 0) return UI_MESSAGE_NOT_CONSUMED;
    CItem* item = m_Owner.GetPickedItem()->Slot.pItem;
    IWarehouseWindow* warehouse = faces::Window<&ICityWindows::WarehouseWindow>();
    // Marked warehouse items win over the dragged one: the question then covers the whole
    // selection.
    if (itemwin::WarehouseQueueCount() > 0)
    {
        if (IItemWindows* family = faces::Items()) family->AskRetrieveSelected();
    }
    else if (item && warehouse)
    {
        // Countable items ask for an amount first, up to the stored count; anything else is
        // requested at once as one piece.
        if (IsCountableItemKind(item->Kind))
        {
            const ITEM_INFO* info = InventoryDefinition(*item);
            char text[128];
            const std::string name(info ? FixedFieldText(info->ItemName) : std::string_view());
            std::snprintf(text, sizeof(text), "要找几个%s道具?", name.c_str());
            itemwin::OpenItemBox(text, 49, 0, item->CurrentCount, item->UniqueNumber);
        }
        else
            warehouse->SendStoreRequest(item->UniqueNumber, 1);
    }
    m_Owner.PickUpItem(nullptr, nullptr);
    return UI_MESSAGE_CONSUMED;
}

int CInventoryWindow::OnDoubleClick(POINT point)
{
    if (itemwin::IsTrading()) return UI_MESSAGE_NOT_CONSUMED;
    const int cell = CellAt(point);
    ITEM_SLOT* slot = cell >= 0 ? m_Owner.GetInventorySlot(cell) : nullptr;
    // A pending throw-away blocks the double click, so the item in question cannot be worn or used
    // meanwhile.
    if (!slot || !slot->pItem || m_Owner.GetPendingThrowUID() != 0) return UI_MESSAGE_NOT_CONSUMED;
    CItem& item = *slot->pItem;
    const ITEM_INFO* info = InventoryDefinition(item);
    if (info)
    {
        if (itemwin::IsBuildingOpen())
        {
            // The machine's window is looked up only while it is open; a null pointer then skips
            // the coin step without a message.
            ILuckyMachineWindow* lucky =
                itemwin::IsLuckyMachineOpen() ? faces::Window<&IShopWindows::LuckyMachineWindow>() : nullptr;
            if (itemwin::OpenBuildingKind() != kInventoryLuckyMachine)
                itemwin::SystemLine("\\y无法使用商店。", itemwin::kRefusalColour);
            else if (lucky && !lucky->GetCoin() && lucky->CanInsertCoin(*info))
                lucky->InsertCoin(item.GetRecord());
        }
        else
        {
            const int position = info->Carried88[0];
            // The same value that drives the equipment hint decides here: an equipment slot wears
            // the item, 99 uses it, and other values are refused with a message.
            if (position < EQUIP_SLOT_COUNT)
            {
                // MoveItem is given only the target slot, so the item has to be picked up first.
                m_Owner.PickUpItem(slot, nullptr);
                m_Owner.MoveItem(position);
            }
            else if (position == 99)
            {
                m_Owner.ToggleItemSelection(nullptr);
                // While box 46 is open, a further double click does not use the item.
                if (!itemwin::HasBox(46)) UseItem(item, *info);
            }
            else
            {
                char line[64];
                std::snprintf(line, sizeof(line), "道具[%08u]不能安装的道具", item.ItemNum);
                itemwin::SystemLine(line, itemwin::kRefusalColour);
            }
        }
    }
    // Runs for each of the outcomes above, so nothing stays at the pointer after a double click.
    m_Owner.PickUpItem(nullptr, nullptr);
    m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
    itemwin::SetToolTip(0, 0, nullptr);
    return UI_MESSAGE_CONSUMED;
}

void CInventoryWindow::UseItem(CItem& item, const ITEM_INFO& info)
{
    // An item with a use delay waits in the family's queue until the delay has passed; without the
    // game main it is used at once.
    IItemWindows* items = info.StartupTime != 0 && faces::Hud() ? faces::Items() : nullptr;
    if (items)
        items->QueueItemUse(item);
    else
        m_Owner.UseItem(&item);
}

bool CInventoryWindow::IsHeldElsewhere(uint64_t uniqueNumber) const
{
    const int building = itemwin::OpenBuildingKind();
    IShopWindows* shops = faces::Shops();
    // The lab window is looked up by building kind, so it is asked only when one of the two labs
    // is open.
    if (shops && (building == kInventoryEnchantLab || building == kInventoryMixingLab))
        if (const ILabWindow* lab = shops->LabWindow(building); lab && lab->HoldsItem(uniqueNumber)) return true;
    // Without the shop windows there is no trade to search, and the check moves on to the personal
    // shop.
    if (const ITradeWindow* trade = shops ? shops->TradeWindow() : nullptr; trade && trade->FindOwnOffer(uniqueNumber))
        return true;
    const IBazaarWindow* shop = itemwin::PersonalShopWindow();
    return shop && shop->FindShopItem(uniqueNumber) != nullptr;
}

void CInventoryWindow::AskSale(CItem& item, bool worn)
{
    // Worn items are refused before the definition is looked up, so the notice appears even if the
    // item's data is missing.
    if (worn)
    {
        itemwin::OpenItemBox("安装的道具无法出售", 39, 0, 0, item.UniqueNumber);
        return;
    }
    const ITEM_INFO* info = InventoryDefinition(item);
    const bool countable = IsCountableItemKind(item.Kind);
    if (!info)
    {
        itemwin::SystemLine(countable ? "正在从服务器接收信息... 请重试." : "从服务器接收信息... 请重试",
                            itemwin::kWaitColour);
        return;
    }
    // Closes the first of these boxes found open, so that the new sale question does not stack on
    // an earlier one.
    for (int type : {23, 22, 98, 99})
        if (itemwin::HasBox(type))
        {
            itemwin::CloseBox(type);
            break;
        }
    char text[192];
    const std::string price = InventorySeparated(CalcSellPrice(*info));
    const std::string name(FixedFieldText(info->ItemName));
    if (countable)
    {
        // The price applies to PiecesPerUnit pieces, so the text names both. Unlike throwing away,
        // a countable item asks for an amount even when only one piece is left.
        std::snprintf(text, sizeof(text), "要出售几个%s? [价格:%d每个 %s(SPI)]", name.c_str(), info->PiecesPerUnit,
                      price.c_str());
        itemwin::OpenItemBox(text, 22, 0, item.CurrentCount, item.UniqueNumber);
    }
    else
    {
        std::snprintf(text, sizeof(text), "要出售%s吗? [价格:%s(SPI)]", name.c_str(), price.c_str());
        itemwin::OpenItemBox(text, 23, 0, 0, item.UniqueNumber);
    }
}

int CInventoryWindow::OnRButtonDown(POINT point)
{
    const int cell = CellAt(point);
    ITEM_SLOT* slot = cell >= 0 ? m_Owner.GetInventorySlot(cell) : nullptr;
    if (!slot || !slot->pItem || (!Inside(point) && !m_bDragging))
    {
        m_Owner.CancelSelectionIfPending();
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // With nothing marked, a right click offers the item under the pointer for sale. It is picked
    // up only for the length of this call.
    if (itemwin::PendingItemCount() == 0)
    {
        m_Owner.ToggleItemSelection(nullptr);
        m_Owner.PickUpItem(slot, nullptr);
        const PICKED_ITEM* picked = m_Owner.GetPickedItem();
        // The pick-up is checked again, because the sale uses what the owner really holds. No
        // question opens outside a sale shop or while a personal shop is open.
        if (picked && picked->Source == PICKED_FROM_INVENTORY && picked->Slot.pItem && !itemwin::IsPersonalShopOpen() &&
            InventoryIsSaleShop(itemwin::OpenBuildingKind()))
            AskSale(*picked->Slot.pItem, picked->Slot.pItem->ItemWindowIndex < POS_INVENTORY_START);
    }
    else if (itemwin::IsItemInOpenWindowQueue(slot->pItem->UniqueNumber))
    {
        // A right click on a marked item asks about the whole selection, while one on an unmarked
        // item drops the marks.
        if (IItemWindows* family = faces::Items()) family->AskSellSelected();
    }
    else
        m_Owner.ToggleItemSelection(nullptr);
    m_Owner.PickUpItem(nullptr, nullptr);
    m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
    return UI_MESSAGE_NOT_CONSUMED;
}
