/*
 * Runs the counter of a shop building: goods are spread over gear tabs, given counts, priced with
 * tax and bought, and an inventory item can be offered for sale. Goods arrive as records through
 * AddShopItem until FinishShopItems makes the counts, or BuildColorList derives them from the
 * character's armour. m_Counts runs parallel to m_Tabs, and m_bHasCounts tells when a tab's rows
 * may be drawn and edited. Mouse and key handlers change the counts, selection and scroll state of
 * the current tab; Render reads the same state, and the Buy button turns it into server requests.
 */
#include "windows/shops/ShopWindow.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kShopRowPitch = 36;
// Pixels the thumb can move. With the 38-pixel thumb of OnLButtonDown it fills the track from
// height - 399 to height - 249, so a change here must be matched by the coordinates in the mouse
// code.
constexpr int kShopThumbTravel = 112;
// The reciprocal of the 112-pixel travel (1 / 112); it has to change together with
// kShopThumbTravel.
constexpr float kShopThumbToSteps = 0.008928572f;
// The lParam of a key-down message with repeat count 1 and scan code 0x0E, the backspace key. The
// whole value is compared, so the automatic repeats of a held key, which carry the previous-state
// bit, do not match.
constexpr LPARAM kShopBackspace = 0x000E0001;
constexpr int kShopPlainKindLimit = 40;
constexpr int32_t kShopPlainPieceLimit = 10;
constexpr int kShopArmourPosition = 5;
// Definitions with this bit in Flags are left out of the dye list.
constexpr uint32_t kShopCashColourFlag = 0x10000;
} // namespace

// The record is copied, so SetBuildingNumber changes this window's own copy and not the caller's.
CShopWindow::CShopWindow(const std::array<uint8_t, 1100>& building) : m_Building(building) {}

CShopWindow::~CShopWindow()
{
    // The class is named because a destructor cannot reach a derived override: the derived part is
    // already gone by then.
    CShopWindow::DeleteDeviceObjects();
}

HRESULT CShopWindow::InitDeviceObjects()
{
    // Images of an earlier create are dropped first, so a second call does not add them twice. The
    // fonts are handled differently: ShopFont is given the pointer already held, which is how a
    // font outlives a delete.
    DeleteImages();
    AddNumberedImages(m_pBuyButton, "sauok%d");
    AddNumberedImages(m_pCancelButton, "shmcan0%d");
    AddNumberedImages(m_pTabStrip, "stab%d");
    AddImage(m_pTotalBox, GetBuildingKind() == 19 ? "wcash" : "scash");
    AddImage(m_pRow, "auslot");
    AddImage(m_pSelectedRow, "slosel");
    AddImage(m_pArrow, "c_scrlbt");
    AddImage(m_pThumbImage, "c_scrlb");
    for (int row = 0; row < SHOP_VISIBLE_ROWS; ++row)
    {
        m_pNameFont[row] = ShopFont(m_pNameFont[row], 256);
        m_pPriceFont[row] = ShopFont(m_pPriceFont[row], 128);
        m_pCountFont[row] = ShopFont(m_pCountFont[row], 128);
    }
    m_pTotalFont = ShopFont(m_pTotalFont, 128);
    m_pTaxFont = ShopFont(m_pTaxFont, 256);
    return S_OK;
}

HRESULT CShopWindow::DeleteDeviceObjects()
{
    // Besides the device objects this drops the goods, counts and selection of all tabs, so the
    // list must be requested or built again before the shop has anything to show.
    CBuildingShopWindow::DeleteDeviceObjects();
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        ClearTab(tab);
    return S_OK;
}

// Lists

void CShopWindow::ClearTab(int tab)
{
    // Goods, counts and flag are cleared together so that no count outlives its row. A selection
    // of -1 means no row; the current tab is left as it is.
    m_Counts[tab].clear();
    m_bHasCounts[tab] = 0;
    m_nScrollPos[tab] = 0;
    m_nThumb[tab] = 0;
    m_nSelected[tab] = -1;
    m_Tabs[tab].clear();
}

void CShopWindow::ResetTabs()
{
    // The shop opens on the tab that fits the character's own unit. If there is no character or no
    // matching tab (a negative result), the last tab shown stays current.
    if (const CHARACTER_INFO* own = shopwin::OwnCharacter())
        if (const int tab = shop::OwnTabOfMask(own->UnitKind); tab >= 0) m_nCurrentTab = tab;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        ClearTab(tab);
}

// Sends the request and leaves the tabs alone. Clear them first with ResetTabs: AppendToTabs skips
// item numbers already listed, so old goods would stay with their old prices.
void CShopWindow::RequestGoods()
{
    const int32_t number = GetBuildingNumber();
    shopwin::SendField(FieldRequests::ShopGetShopItemList(number));
}

// Linear search for an item number in one tab; gives the row index, or -1 when it is not listed.
int CShopWindow::FindShopItem(int tab, uint32_t itemNumber) const
{
    const auto& list = m_Tabs[tab];
    for (size_t row = 0; row < list.size(); ++row)
        if (list[row].ItemNum == itemNumber) return static_cast<int>(row);
    return -1;
}

// Puts one record into every tab whose bit is set in the definition's mask: a mask of 0b0101 lists
// it in tabs 0 and 2. A number already in a tab is skipped, so the first record received wins. The
// counts are not extended here; AllocateCounts has to follow once the list is complete.
void CShopWindow::AppendToTabs(const SHOP_ITEM& item, bool pickTab)
{
    const ITEM_INFO* info = shop::ItemInfo(item.ItemNum);
    // A definition still on its way keeps the record in tab 0 until the next list.
    const unsigned tabs = info ? shop::TabsOfMask(info->ReqUnitKind) : 1u;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
    {
        if (!(tabs & (1u << tab)) || FindShopItem(tab, item.ItemNum) >= 0) continue;
        m_Tabs[tab].push_back(item);
        // The last tab filled becomes the current one, so the dye list opens on a tab that has
        // rows.
        if (pickTab) m_nCurrentTab = tab;
    }
}

void CShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    // A record that cannot be read is dropped without a message. AdjustRecord must run before the
    // append, because the tabs store copies and a later change to this record would not reach
    // them.
    std::optional<SHOP_ITEM> item = shop::ReadShopItem(record);
    if (!item) return;
    AdjustRecord(*item);
    AppendToTabs(*item, false);
}

void CShopWindow::AllocateCounts(int tab)
{
    // Gives each row a count of 0 and sets the flag if there are rows. Render and the mouse code
    // index m_Counts by row without a size check once the flag is set, so this must run again
    // whenever a tab's length changes.
    m_Counts[tab].assign(m_Tabs[tab].size(), 0);
    m_bHasCounts[tab] = m_Tabs[tab].empty() ? 0 : 1;
}

// Closes a received list: counts are made anew for the tabs that have goods, and the rows are put
// in ascending order of the definition's Value72.
void CShopWindow::FinishShopItems()
{
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
    {
        m_Counts[tab].clear();
        m_bHasCounts[tab] = 0;
        if (m_Tabs[tab].empty()) continue;
        // Allocating before the sort does no harm, since all counts are still 0 and need not move
        // with their rows.
        AllocateCounts(tab);
        if (!SortsOnFinish()) continue;
        // A record whose definition is unknown compares equal to every other; a stable sort keeps
        // such records where they arrived instead of breaking the ordering's rules.
        std::stable_sort(m_Tabs[tab].begin(), m_Tabs[tab].end(), [](const SHOP_ITEM& a, const SHOP_ITEM& b) {
            const ITEM_INFO* infoA = shop::ItemInfo(a.ItemNum);
            const ITEM_INFO* infoB = shop::ItemInfo(b.ItemNum);
            return infoA && infoB && infoA->Value72 < infoB->Value72;
        });
    }
}

// The number from which dyes are counted: the armour's image number, or its item number when the
// definition is missing or has image 0, and 0 without armour. A dye's colour is its item number
// minus this base, so with base 2300 the dye 2304 is colour 4.
uint32_t CShopWindow::ArmourColourBase() const
{
    const CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kShopArmourPosition) : nullptr;
    if (!armour) return 0;
    const ITEM_INFO* info = shop::ItemInfo(armour->ItemNum);
    const uint32_t image = info ? info->ImageNum : 0;
    return image ? image : armour->ItemNum;
}

int CShopWindow::Colours() const
{
    // The highest colour offset BuildColorList tries. A count of 8 gives offsets 1 to 7; a count
    // of 0 or 1 gives an empty list.
    return std::max(0, GetAppOwnCraftColourCount() - 1);
}

// Fills the tabs without asking the server: it looks up the definitions that follow the armour's
// base number and turns each one found into a shop record. No sort follows, so the dyes stay in
// order of their offset.
void CShopWindow::BuildColorList()
{
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        ClearTab(tab);
    const CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kShopArmourPosition) : nullptr;
    if (!armour) return;
    const ITEM_INFO* armourInfo = shop::ItemInfo(armour->ItemNum);
    // Integer division drops the last two digits: image 12345 gives base 12300, and the loop then
    // looks up 12301, 12302 and so on.
    const uint32_t base = (armourInfo ? armourInfo->ImageNum : 0) / 100 * 100;
    for (int b = 1; b <= Colours(); ++b)
    {
        const ITEM_INFO* info = shop::ItemInfo(base + static_cast<uint32_t>(b));
        // Gaps in the number range are normal here: an offset without a definition is passed over
        // and the loop goes on.
        if (!info || (info->Flags & kShopCashColourFlag)) continue;
        SHOP_ITEM item{};
        item.ItemNum = info->ItemNum;
        // The record's name field is shorter than the definition's; the name is cut to fit.
        CopyGbkText(item.ItemName, sizeof(item.ItemName), FixedFieldText(info->ItemName));
        item.MinTradeQuantity = info->PiecesPerUnit;
        item.Price = info->Price;
        item.Kind = info->Kind;
        AppendToTabs(item, true);
    }
    // Empty tabs need nothing, as ClearTab has already reset their flag and counts.
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        if (!m_Tabs[tab].empty()) AllocateCounts(tab);
}

// Prices and counts

int32_t CShopWindow::GetCount(int tab, size_t row) const
{
    // The flag and the size are tested before the index, so any row number gives a count or 0.
    return m_bHasCounts[tab] && row < m_Counts[tab].size() ? m_Counts[tab][row] : 0;
}

int64_t CShopWindow::ShownPrice(const SHOP_ITEM& item) const
{
    // Widened to 64 bits before the tax is added, so a high price plus tax does not overflow.
    return static_cast<int64_t>(item.Price) + shop::Tax(item.Price, GetTaxRate());
}

// Adds up the counted rows of all tabs, not just the one shown. Tax is worked out on each row's
// cost rather than on the sum. The loop stops at the shorter of the two lists, so it also copes
// with a tab whose counts are not made yet.
int64_t CShopWindow::GetTotalPrice() const
{
    int64_t total = 0;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        for (size_t row = 0; row < m_Counts[tab].size() && row < m_Tabs[tab].size(); ++row)
            if (const int32_t count = m_Counts[tab][row]; count > 0)
            {
                const int64_t cost = shop::RowCost(m_Tabs[tab][row], count);
                total += cost + shop::Tax(cost, GetTaxRate());
            }
    return total;
}

int64_t CShopWindow::Money() const
{
    return shopwin::Money();
}

// Sets the counts to 0 but keeps their length, so the m_bHasCounts flags stay true to the lists.
void CShopWindow::ClearCounts()
{
    for (auto& counts : m_Counts)
        std::fill(counts.begin(), counts.end(), 0);
}

// Stores a count in the current tab, clamped to 0..SHOP_COUNT_LIMIT. The clamp works on 64 bits
// before narrowing, so a large typed number ends at the limit instead of wrapping. The caller must
// have checked that the row exists and has counts.
void CShopWindow::SetCount(int row, int64_t count)
{
    m_Counts[m_nCurrentTab][static_cast<size_t>(row)] =
        static_cast<int32_t>(std::clamp<int64_t>(count, 0, SHOP_COUNT_LIMIT));
}

// Writes the new count first, because CountsAffordable totals the stored counts, and puts the old
// one back if the total is too high. With 1000 in money, a raise that would bring the total to
// 1050 leaves the row as it was. Lowering goes straight to SetCount, as it cannot break the limit.
void CShopWindow::ChangeCount(int row, int64_t count)
{
    const int32_t old = m_Counts[m_nCurrentTab][static_cast<size_t>(row)];
    SetCount(row, count);
    if (!CountsAffordable()) m_Counts[m_nCurrentTab][static_cast<size_t>(row)] = old;
}

// Kinds from 40 up and countable kinds pass with any count. Other kinds pass with 10 pieces and
// fail with 11.
bool CShopWindow::PassesPieceLimit(int32_t count, uint8_t kind)
{
    return kind >= kShopPlainKindLimit || IsCountableItemKind(kind) || count <= kShopPlainPieceLimit;
}

const char* CShopWindow::ShortOfMoneyText() const
{
    return "购买道具所需要的SPI不足";
}

void CShopWindow::SendBuyItem(uint32_t itemNumber, int32_t count, uint8_t kind)
{
    // Over the limit the player gets a line and nothing is sent; the count is not cut down to 10.
    if (!PassesPieceLimit(count, kind))
    {
        shopwin::SystemLine("相关道具一次最多购买数量为10个。", shopwin::kRefusalColour);
        return;
    }
    // This class switches requests off here and in SellItem but does not switch them on again;
    // that has to happen elsewhere.
    SetAppRequestEnable(false);
    shopwin::SendField(FieldRequests::ShopBuyItem(GetBuildingNumber(), itemNumber, count));
}

// Asks for a dye; without armour it returns silently, since there is nothing to colour.
void CShopWindow::SendBuyColorItem(uint32_t colourItem)
{
    const CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kShopArmourPosition) : nullptr;
    if (!armour) return;
    // The subtraction is done in signed 64 bits, so a dye number below the base gives a negative
    // colour that matches nothing, instead of wrapping to a huge one. The colour already on the
    // gear is refused with a message.
    if (g_pMyGear && static_cast<int64_t>(colourItem) - ArmourColourBase() == g_pMyGear->GetPaintColour())
    {
        shopwin::SystemLine("现在使用的染料", shopwin::kRefusalColour);
        return;
    }
    shopwin::SendField(FieldRequests::ShopBuyColorItem(GetBuildingNumber(), colourItem));
}

// Sends one request per row with a count, over all tabs, and leaves the counts as they are. In the
// dye shop a count only marks the row: the request carries no quantity.
void CShopWindow::BuyAllCounted()
{
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        for (size_t row = 0; row < m_Counts[tab].size() && row < m_Tabs[tab].size(); ++row)
        {
            const int32_t count = m_Counts[tab][row];
            if (count <= 0) continue;
            const SHOP_ITEM& item = m_Tabs[tab][row];
            if (IsDyeShop())
                SendBuyColorItem(item.ItemNum);
            else
                SendBuyItem(item.ItemNum, count, item.Kind);
        }
}

// Buys the selected row without a typed count. The count is set to one trade unit for the moment,
// checked against the money, sent and put back to 0: a unit of 100 goes 0, 100, request, 0.
// OnLButtonUp calls this when no row has a count, so BuyAllCounted then finds just this one.
void CShopWindow::BuySelected()
{
    const int row = m_nSelected[m_nCurrentTab];
    if (row < 0 || !m_bHasCounts[m_nCurrentTab] || static_cast<size_t>(row) >= m_Tabs[m_nCurrentTab].size()) return;
    // A reference, because CountsAffordable and BuyAllCounted read the stored count and not a
    // local copy.
    int32_t& count = m_Counts[m_nCurrentTab][static_cast<size_t>(row)];
    if (count == 0)
    {
        const SHOP_ITEM& item = m_Tabs[m_nCurrentTab][static_cast<size_t>(row)];
        // Only the price reads a unit quantity of 0 as 1: such a row is bought by typed counts.
        count = item.MinTradeQuantity;
        if (!CountsAffordable())
        {
            count = 0;
            shopwin::SystemLine(ShortOfMoneyText(), shopwin::kRefusalColour);
        }
    }
    if (count > 0) BuyAllCounted();
    count = 0;
}

// Shows the selected row on the preview, but only while its count is 0 and its definition is
// known. Item shops pass -1 where the dye shop passes the colour, which is the dye's number minus
// the armour's base.
void CShopWindow::PreviewSelected()
{
    const int tab = m_nCurrentTab;
    const int row = m_nSelected[tab];
    if (row < 0 || static_cast<size_t>(row) >= m_Tabs[tab].size() || GetCount(tab, static_cast<size_t>(row)) != 0) return;
    const uint32_t itemNumber = m_Tabs[tab][static_cast<size_t>(row)].ItemNum;
    IItemWindows* items = faces::Items();
    if (!items || !shop::ItemInfo(itemNumber)) return;
    // The dye shop paints the preview; the item shops put weapons and armour on it.
    if (!IsDyeShop())
        items->PreviewCashItem(itemNumber, -1);
    else if (g_pItemStore && g_pItemStore->GetItemAtPosition(kShopArmourPosition))
        items->PreviewCashItem(itemNumber,
                               static_cast<int32_t>(static_cast<int64_t>(itemNumber) - ArmourColourBase()));
}

// Scrolling

int CShopWindow::GetScrollSteps(int tab) const
{
    // Rows beyond the visible five: 12 goods give 7 steps, 3 goods give 0. The size is cast to int
    // first, since an unsigned 3 - 5 would wrap.
    return std::max(0, static_cast<int>(m_Tabs[tab].size()) - SHOP_VISIBLE_ROWS);
}

// Maps a row position to thumb pixels, multiplying before dividing to keep the precision: position
// 3 of 7 steps is 3 * 112 / 7 = 48. A list that fits the window has no steps and must not reach
// the division.
int CShopWindow::ScrollPosToThumb(int tab, int position) const
{
    const int steps = GetScrollSteps(tab);
    return steps > 0 ? position * kShopThumbTravel / steps : 0;
}

// The way back from pixels to a position, rounded down: with 7 steps, offset 60 is 3.75 and gives
// 3.
int CShopWindow::ThumbToScrollPos(int tab, int offset) const
{
    return static_cast<int>(static_cast<float>(GetScrollSteps(tab)) * static_cast<float>(offset) * kShopThumbToSteps);
}

// Clamps the position and derives the thumb from it, so the two agree after arrows, wheel and
// jumps to an end.
void CShopWindow::SetScrollPosition(int tab, int position)
{
    const int steps = GetScrollSteps(tab);
    m_nScrollPos[tab] = std::clamp(position, 0, steps);
    m_nThumb[tab] = ScrollPosToThumb(tab, m_nScrollPos[tab]);
}

void CShopWindow::ScrollBy(int steps)
{
    if (GetScrollSteps(m_nCurrentTab) <= 0) return;
    SetScrollPosition(m_nCurrentTab, m_nScrollPos[m_nCurrentTab] + steps);
}

// Sale

void CShopWindow::StartSale()
{
    // Turns the picked inventory item into a question box; nothing is sold here. The box gets the
    // item's unique number, by which SellItem finds the item again.
    IItemWindow* items = shopwin::ItemWindow();
    CItem* item = items ? items->GetPickedInventoryItem() : nullptr;
    if (!item) return;
    // A piece that is being worn is refused with a notice instead of a question.
    if (item->Wear && item->ItemWindowIndex < POS_INVENTORY_START)
    {
        shopwin::OpenItemBox("安装的道具无法出售", 39, 0, 0, item->UniqueNumber);
        return;
    }
    const ITEM_INFO* info = shop::ItemInfo(item->ItemNum);
    // Name and price come from the definition, so without it the player is asked to try again.
    if (!info)
    {
        shopwin::SystemLine("从服务器接收信息... 请重试", shopwin::kWaitColour);
        return;
    }
    // An own string gives snprintf a name that ends in a null character.
    const std::string nameText(FixedFieldText(info->ItemName));
    const char* name = nameText.c_str();
    const std::string price = shop::Separated(CalcSellPrice(*info));
    char text[256];
    // Countable items open box 22, which gets the held amount and asks how many to sell; other
    // items open box 23, a plain yes-or-no question.
    if (IsCountableItemKind(item->Kind))
    {
        std::snprintf(text, sizeof(text), "要出售几个%s? [价格:%d每个 %s(SPI)]", name, info->PiecesPerUnit,
                      price.c_str());
        shopwin::OpenItemBox(text, 22, 0, item->CurrentCount, item->UniqueNumber);
    }
    else
    {
        std::snprintf(text, sizeof(text), "要出售%s吗? [价格:%s(SPI)]", name, price.c_str());
        shopwin::OpenItemBox(text, 23, 0, 0, item->UniqueNumber);
    }
}

// Sends the sale. The item is looked up anew because it may have gone or shrunk since the question
// was opened; a count outside 1..CurrentCount is dropped silently. The kind sent is that of the
// item found.
void CShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    const CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
    if (!item || count < 1 || count > item->CurrentCount) return;
    (void)itemNumber;
    SetAppRequestEnable(false);
    shopwin::WriteField(
        FieldRequests::ShopSellItem(GetBuildingNumber(), uniqueNumber, item->Kind, int32_t{count}));
}

// Input

bool CShopWindow::IsBlockedByBox() const
{
    // Boxes 22 and 23 are the two sale questions StartSale opens.
    return shopwin::HasBox(22) || shopwin::HasBox(23) || shopwin::HasBox(98);
}

void CShopWindow::UpdateToolTip(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    if (!Inside(x, y, x0 + 230, height - 464, x0 + 647, height - 189))
    {
        shopwin::SetItemToolTip(0, 0, 0);
        return;
    }
    // Clears the tip on the parts of the panel without icons. The area left of x0 + 430 is not in
    // this test and matches no row below, so a tip shown there is left alone.
    if (x > x0 + 470 || (x0 + 430 < x && x < x0 + 440) || y < height - 416 || y > height - 231)
    {
        shopwin::SetItemToolTip(0, 0, 0);
        return;
    }
    const auto& list = m_Tabs[m_nCurrentTab];
    for (int row = 0; row < SHOP_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(m_nScrollPos[m_nCurrentTab] + row);
        if (index >= list.size()) break;
        // Icons are 30 pixels high in a row pitch of 36. Row 2 spans height - 339 to height - 309;
        // in the 6-pixel gap between two icons the last tip stays.
        if (Inside(x, y, x0 + 440, height - 411 + kShopRowPitch * row, x0 + 470, height - 381 + kShopRowPitch * row))
        {
            shopwin::SetItemToolTip(list[index].ItemNum, x, y);
            return;
        }
    }
}

int CShopWindow::OnMouseMove(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const bool overBuy = Inside(x, y, x0 + 640, height - 224, x0 + 675, height - 208);
    const bool overCancel = Inside(x, y, x0 + 677, height - 224, x0 + 712, height - 208);
    m_Buttons.Hover(overBuy, overCancel);
    UpdateToolTip(x, y);
    // The drag follows the cursor only within the scroll bar's column. Outside it m_nDragLastY
    // stands still, so on the way back the whole distance moved is applied at once.
    if (m_bThumbDrag && x0 + 691 < x && x < x0 + 711)
    {
        const int tab = m_nCurrentTab;
        const int steps = GetScrollSteps(tab);
        if (y <= height - 399)
            SetScrollPosition(tab, 0);
        else if (y >= height - 249)
            SetScrollPosition(tab, steps);
        else
        {
            // Moves by the distance since the last event, so the thumb keeps the point at which it
            // was grabbed.
            const int offset = m_nThumb[tab] + (y - m_nDragLastY);
            if (offset <= 0)
                SetScrollPosition(tab, 0);
            else if (offset > kShopThumbTravel - 1)
            {
                m_nScrollPos[tab] = steps;
                m_nThumb[tab] = kShopThumbTravel;
            }
            else
            {
                // The thumb takes the raw offset and the position is derived from it, the reverse
                // of SetScrollPosition. With 2 steps, offset 30 still means position 0; setting
                // the thumb from that position would throw it back to 0 and a slow drag would
                // never get anywhere.
                m_nThumb[tab] = offset;
                m_nScrollPos[tab] = std::clamp(ThumbToScrollPos(tab, offset), 0, steps);
            }
        }
        m_nDragLastY = y;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CShopWindow::OnLButtonDown(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const int tab = m_nCurrentTab;
    m_Buttons.Press(Inside(x, y, x0 + 640, height - 224, x0 + 675, height - 208),
                    Inside(x, y, x0 + 677, height - 224, x0 + 712, height - 208));
    // Each tab is 60 pixels wide. Changing it zeroes all counts and returns at once, since the
    // code below still works with the old tab.
    for (int i = 0; i < SHOP_TAB_COUNT; ++i)
        if (Inside(x, y, x0 + 435 + 60 * i, height - 431, x0 + 495 + 60 * i, height - 417))
        {
            ClearCounts();
            m_nCurrentTab = i;
            return UI_MESSAGE_NOT_CONSUMED;
        }
    const int steps = GetScrollSteps(tab);
    if (steps > 0 && x0 + 695 < x && x < x0 + 706)
    {
        if (height - 413 < y && y < height - 401) ScrollBy(-1);
        if (height - 247 < y && y < height - 235) ScrollBy(1);
        if (height - 399 + m_nThumb[tab] < y && y < height - 361 + m_nThumb[tab])
        {
            m_bThumbDrag = 1;
            m_nDragLastY = y;
        }
    }
    // Without counts the rows take no clicks, which also protects the indexing of m_Counts below.
    if (!m_bHasCounts[tab]) return UI_MESSAGE_NOT_CONSUMED;
    const auto& list = m_Tabs[tab];
    for (int row = 0; row < SHOP_VISIBLE_ROWS; ++row)
    {
        const int index = m_nScrollPos[tab] + row;
        if (static_cast<size_t>(index) >= list.size()) break;
        const int top = height - 413 + kShopRowPitch * row;
        if (x0 + 677 < x && x < x0 + 685)
        {
            const SHOP_ITEM& item = list[static_cast<size_t>(index)];
            const int unit = item.MinTradeQuantity;
            const int32_t count = m_Counts[tab][static_cast<size_t>(index)];
            // The upper arrow adds one trade unit, subject to the money check. A dye that already
            // has a count is set to 1 instead of growing.
            if (height - 406 + kShopRowPitch * row < y && y < height - 399 + kShopRowPitch * row)
                ChangeCount(index, IsDyeShop() && count > 0 ? 1 : static_cast<int64_t>(count) + unit);
            else if (height - 393 + kShopRowPitch * row < y && y < height - 386 + kShopRowPitch * row)
                SetCount(index, std::max<int64_t>(0, static_cast<int64_t>(count) - unit));
        }
        if (Inside(x, y, x0 + 437, top, x0 + 690, top + kShopRowPitch))
        {
            if (m_nSelected[tab] != index)
            {
                // Counts are cleared before the preview, because PreviewSelected does nothing for
                // a row with a count.
                ClearCounts();
                m_nSelected[tab] = index;
                PreviewSelected();
            }
            break;
        }
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CShopWindow::OnLButtonUp(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    // Ends the drag wherever the button is released, even outside the scroll bar.
    m_bThumbDrag = 0;
    const bool overBuy = Inside(x, y, x0 + 640, height - 224, x0 + 675, height - 208);
    const bool overCancel = Inside(x, y, x0 + 677, height - 224, x0 + 712, height - 208);
    const BUY_CANCEL_BUTTONS::CLICKS clicks = m_Buttons.Release(overBuy, overCancel);
    if (clicks.buy)
    {
        // Typed or clicked counts take precedence; without any, Buy means one unit of the selected
        // row.
        bool counted = false;
        for (const auto& counts : m_Counts)
            counted = counted || std::any_of(counts.begin(), counts.end(), [](int32_t c) { return c > 0; });
        if (counted)
            BuyAllCounted();
        else
            BuySelected();
    }
    if (clicks.cancel) ClearCounts();
    // The second half handles an inventory item dropped on the goods list.
    IItemWindow* items = shopwin::ItemWindow();
    const CItem* picked = items ? items->GetPickedInventoryItem() : nullptr;
    if (picked && Inside(x, y, x0 + 485, height - 413, x0 + 641, height - 236))
    {
        // With items marked in the inventory the drop sells all of them in one question.
        const bool worn = picked->Wear && picked->ItemWindowIndex < POS_INVENTORY_START;
        IItemWindows* family = faces::Items();
        if (!worn && family && AppGetPendingItemCount() > 0)
        {
            family->AskSellSelected();
            shopwin::SetItemToolTip(0, 0, 0);
            items->DropPickedItem();
            return UI_MESSAGE_CONSUMED;
        }
        // StartSale reads the picked item, so it has to run before the item is dropped.
        StartSale();
        items->DropPickedItem();
    }
    shopwin::SetItemToolTip(0, 0, 0);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CShopWindow::OnKeyDown(WPARAM, LPARAM lParam)
{
    const int tab = m_nCurrentTab;
    const int row = m_nSelected[tab];
    // Typed counts need a selected row with counts; the dye shop takes none, and keys are left
    // alone while a text input is active.
    if (!m_bHasCounts[tab] || IsAppTextInputActive() || IsDyeShop() || row < 0 ||
        static_cast<size_t>(row) >= m_Counts[tab].size())
        return UI_MESSAGE_NOT_CONSUMED;
    const int32_t count = m_Counts[tab][static_cast<size_t>(row)];
    // A digit is appended in decimal: 12 and the key 5 make 125. If that is too dear, ChangeCount
    // keeps 12. Backspace divides by 10, so 125 becomes 12.
    if (const int digit = shopwin::DigitOfKey(lParam); digit >= 0)
        ChangeCount(row, static_cast<int64_t>(count) * 10 + digit);
    else if (lParam == kShopBackspace && count > 0)
        SetCount(row, count / 10);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CShopWindow::OnWheel(WPARAM wParam)
{
    const POINT at = shopwin::CursorPoint();
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    if (!Inside(at.x, at.y, x0 + 437, height - 413, x0 + 690, height - 233)) return UI_MESSAGE_NOT_CONSUMED;
    if (GetScrollSteps(m_nCurrentTab) <= 0) return UI_MESSAGE_NOT_CONSUMED;
    // The high word is the signed wheel delta, positive when turned away from the user, which
    // scrolls up. Each message moves one row, whatever the size of the delta.
    ScrollBy(static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1);
    return UI_MESSAGE_CONSUMED;
}

int CShopWindow::OnRButtonDown()
{
    StartSale();
    return UI_MESSAGE_NOT_CONSUMED;
}

// Drawing

void CShopWindow::DrawTotal(int x0, int height)
{
    DrawImageAt(m_pTotalBox, static_cast<float>(x0 + 530), static_cast<float>(height - 225));
    char total[32];
    std::snprintf(total, sizeof(total), "%s", shop::Separated(GetTotalPrice()).c_str());
    m_pTotalFont->DrawText(static_cast<float>(x0 + 531), static_cast<float>(height - 224), shopwin::kTextColour, total);
}

void CShopWindow::DrawTax(int x0, int height)
{
    char tax[32];
    // The rate is rounded for display only, so 7.6 shows as 8%; the prices are worked out with the
    // unrounded rate.
    std::snprintf(tax, sizeof(tax), "税金: %.0f%%", static_cast<double>(GetTaxRate()));
    m_pTaxFont->DrawText(static_cast<float>(x0 + 650), static_cast<float>(height - 452), shopwin::kTextColour, tax);
}

void CShopWindow::Render()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const int tab = m_nCurrentTab;
    DrawImageAt(m_pTabStrip[tab], static_cast<float>(x0 + 435), static_cast<float>(height - 431));
    DrawImageAt(m_pBuyButton[m_Buttons.buyState], static_cast<float>(x0 + 640), static_cast<float>(height - 224));
    DrawImageAt(m_pCancelButton[m_Buttons.cancelState], static_cast<float>(x0 + 677), static_cast<float>(height - 224));
    DrawImageAt(m_pArrow, static_cast<float>(x0 + 695), static_cast<float>(height - 413));
    DrawImageAt(m_pArrow, static_cast<float>(x0 + 695), static_cast<float>(height - 247));
    DrawImageAt(m_pThumbImage, static_cast<float>(x0 + 695), static_cast<float>(height - 399 + m_nThumb[tab]));
    DrawTax(x0, height);
    // Until the counts exist, neither the goods nor the total are drawn, only the frame, the
    // buttons and the tax.
    if (!m_bHasCounts[tab]) return;
    IItemWindow* items = shopwin::ItemWindow();
    const auto& list = m_Tabs[tab];
    for (int row = 0; row < SHOP_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(m_nScrollPos[tab] + row);
        if (index >= list.size()) break;
        const SHOP_ITEM& item = list[index];
        const int top = height - 413 + kShopRowPitch * row;
        DrawImageAt(static_cast<int>(index) == m_nSelected[tab] ? m_pSelectedRow : m_pRow,
                    static_cast<float>(x0 + 437), static_cast<float>(top));
        // A row whose definition is not known yet is still drawn with name and price, just without
        // its icon.
        if (const ITEM_INFO* info = shop::ItemInfo(item.ItemNum); info && items)
        {
            char icon[16];
            // Icons are named by the image number padded to eight digits: 1234 becomes "00001234".
            std::snprintf(icon, sizeof(icon), "%08u", info->ImageNum);
            items->DrawItemIconByName(icon, x0 + 440, top + 3, 1.0f);
        }
        // Fonts belong to the visible lines and not to the goods, so they are indexed by row while
        // the data is indexed by row plus scroll position.
        m_pNameFont[row]->DrawText(static_cast<float>(x0 + 481), static_cast<float>(top), shopwin::kTextColour,
                                   item.ItemName);
        char text[40];
        std::snprintf(text, sizeof(text), "%7s", shop::Separated(ShownPrice(item)).c_str());
        m_pPriceFont[row]->DrawText(static_cast<float>(x0 + 481), static_cast<float>(top + 17), shopwin::kTextColour,
                                    text);
        std::snprintf(text, sizeof(text), "%3d", m_Counts[tab][index]);
        m_pCountFont[row]->DrawText(static_cast<float>(x0 + 645), static_cast<float>(top + 16), shopwin::kTextColour,
                                    text);
    }
    DrawTotal(x0, height);
}
