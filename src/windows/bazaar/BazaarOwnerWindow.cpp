/*
 * Runs the owner's side of a personal shop, as either a selling or a buying shop, around one list
 * of rows. A row starts unregistered, takes a count and a price from typed digits, and becomes
 * registered when the server answers the put request. In a selling shop the goods leave the item
 * store at that answer and come back on a cancel or when the shop is torn down; a buying row is a
 * wish and holds no stock. The put, cancel and start requests switch further requests off, and
 * their answers switch them on again. Sales reported by the server shrink the rows, refresh the
 * totals and add lines to the shop log.
 */
#include "windows/bazaar/BazaarOwnerWindow.h"

#include "core/ColorText.h"
#include "core/DateTime.h"
#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/KeyDigits.h"
#include "ui/ScrollTextList.h"
#include "ui/TextLabel.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindowHost.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kOwnerWhite = 0xFFFFFF;
// A selling shop uses this colour for its sale lines in the log and for the sign in the city; a
// buying shop uses the next one for both.
constexpr DWORD kOwnerSoldColour = 0xFF00;
constexpr DWORD kOwnerBoughtColour = 0xA8FF;
// An item template must carry this bit to be put on sale and also to appear in the list of items a
// buyer can ask for.
constexpr uint32_t kOwnerListableFlag = 0x2000;
constexpr int kOwnerLogWidth = 282;
constexpr const char* kOwnerSpiNotice = "超过SPI的最大有效数量.(最大有效数量 20亿)";
// The chooser lists: 8 rows of 15 pixels, 204 wide, a 9 x 30 thumb centred on x 218 along a
// 119-pixel column from y 5.
constexpr int kOwnerChooserRows = 8;
constexpr int kOwnerChooserRowWidth = 204;
constexpr int kOwnerChooserRowHeight = 15;

// The list starts with zero entries; OwnerFillList calls SetRows again with the real count and the
// same geometry.
std::unique_ptr<CScrollTextList> OwnerChooser(CUIWindow* owner)
{
    auto list = std::make_unique<CScrollTextList>(owner, nullptr);
    list->SetImageNames("Name", "SelName", "Sm-Scroll");
    list->SetThumbTrack(218, 5, 119, 9, 30);
    list->SetRows(0, kOwnerChooserRows, kOwnerChooserRowWidth, kOwnerChooserRowHeight);
    return list;
}

// A refilled list has nothing chosen; the owner places it (and so scrolls it to the top) on opening.
void OwnerFillList(CScrollTextList* list, const std::vector<BAZAAR_CHOICE>& choices)
{
    if (!list) return;
    list->ClearEntries();
    for (const BAZAAR_CHOICE& choice : choices) list->AddEntry(choice.Key, choice.Text.c_str());
    // The entry count is passed anew after each refill, while the number of visible rows stays at
    // eight.
    list->SetRows(static_cast<int>(choices.size()), kOwnerChooserRows, kOwnerChooserRowWidth, kOwnerChooserRowHeight);
    list->SetClickedRow(-1);
}

// Kinds 0 to 15 keep their own count value (not a stack count), which a row copy replaces by 1.
bool OwnerKeepsOwnCount(int kind)
{
    return kind >= 0 && kind <= 15;
}

std::string OwnerItemName(CItem* item)
{
    const ITEM_INFO* info = item ? item->GetItemTemplate() : nullptr;
    return info ? std::string(FixedFieldText(info->ItemName)) : std::string();
}

// The factors are multiplied in 64 bits and only then capped, so a large product cannot wrap to a
// negative number: 100,000 x 30,000 is 3,000,000,000, too big for int32_t, and comes back as
// BAZAAR_MAX_VALUE.
int32_t OwnerProduct(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::min<int64_t>(int64_t{a} * b, BAZAAR_MAX_VALUE));
}

// The format must take exactly one int, and the finished name must fit 23 characters or snprintf
// cuts it and another name is looked up.
std::unique_ptr<CUIImage> OwnerImage(const CUIWindow& window, const char* format, int value)
{
    char name[24];
    std::snprintf(name, sizeof(name), format, value);
    return MakeImage(window.FindImage(name));
}
} // namespace

CBazaarOwnerWindow::CBazaarOwnerWindow(int kind) : CBazaarWindow(kind, BAZAAR_ROLE_OWNER)
{
    m_nSelectedRow = -1;
    // A selling shop takes its items from the inventory and has no choosers, so both pointers stay
    // null there; this is why the device methods and KindSelection test them.
    if (kind == BAZAAR_TYPE_SELL) return;
    m_pKindChooser = OwnerChooser(this);
    m_pItemChooser = OwnerChooser(this);
}

CBazaarOwnerWindow::~CBazaarOwnerWindow() = default;

HRESULT CBazaarOwnerWindow::InitDeviceObjects()
{
    UpdateButtonStates();
    // The image names count from 0 and the kinds from 1, so kind 1 loads BackTab_0, BackItem_0 and
    // SelItem_0.
    const int k = m_nKind - 1;
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    m_pBack = MakeImage(FindImage("sellback"));
    m_pBar = MakeImage(FindImage("selbar"));
    m_pName = MakeImage(FindImage("BackName"));
    m_pTotal = MakeImage(FindImage("BackTotal"));
    m_pThumb = MakeImage(FindImage("c_scrlb"));
    m_pTabHeader = OwnerImage(*this, "BackTab_%d", k);
    m_pRowBack = OwnerImage(*this, "BackItem_%d", k);
    m_pRowSelected = OwnerImage(*this, "SelItem_%d", k);
    m_pLogTab = MakeImage(FindImage(sell ? "sellLogTab" : "buyLogTab"));
    m_pList = MakeImage(FindImage(sell ? "BackList_0" : "BackList"));
    for (int state = 0; state < 4; ++state)
    {
        const auto s = static_cast<size_t>(state);
        m_pPut[s] = OwnerImage(*this, "putBtn_%d", state);
        m_pCancel[s] = OwnerImage(*this, "canBtn_%d", state);
        m_pStart[s] = OwnerImage(*this, "startBtn_%d", state);
        m_pStop[s] = OwnerImage(*this, "stopBtn_%d", state);
        m_pCollapse[s] = OwnerImage(*this, "c_down0%d", state);
        m_pExpand[s] = OwnerImage(*this, "c_up0%d", state);
    }
    // The fonts are laid out as four for each visible row, then three single ones of width 256,
    // 128 and 512. AddLogLine measures with the last of these, at index rowFonts + 2, so a change
    // of this order must be made there too.
    const size_t rowFonts = BAZAAR_VISIBLE_ROWS * 4;
    for (size_t i = 0; i < m_pFonts.size(); ++i)
    {
        const UINT width = i < rowFonts ? 128 : i == rowFonts ? 256 : i == rowFonts + 1 ? 128 : 512;
        m_pFonts[i] = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, width, 32, 0, 0);
        m_pFonts[i]->InitDeviceObjects(g_pD3DDevice);
    }
    if (!sell)
    {
        m_pChooserHover = MakeImage(FindImage("mnQdn00"));
        m_pChooserPressed = MakeImage(FindImage("mnQdn01"));
        for (CScrollTextList* list : {m_pKindChooser.get(), m_pItemChooser.get()})
        {
            list->SetGameData(GetGameData());
            list->InitDeviceObjects();
        }
    }
    // A buying shop needs a blank last row for the next wish to be chosen into. The test for empty
    // rows keeps a repeated call from adding a second blank one.
    if (!sell && m_Rows.empty()) AddBuyRow();
    return S_OK;
}

HRESULT CBazaarOwnerWindow::RestoreDeviceObjects()
{
    // The flag makes a second restore do nothing; InvalidateDeviceObjects clears it so that the
    // next restore runs in full.
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pBack.get(), m_pBar.get(), m_pName.get(), m_pTotal.get(), m_pThumb.get(),
                            m_pTabHeader.get(), m_pRowBack.get(), m_pRowSelected.get(), m_pLogTab.get(), m_pList.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto* set : {&m_pPut, &m_pCancel, &m_pStart, &m_pStop, &m_pCollapse, &m_pExpand})
        for (auto& image : *set)
            if (image) image->RestoreDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    for (CUIImage* image : {m_pChooserHover.get(), m_pChooserPressed.get()})
        if (image) image->RestoreDeviceObjects();
    for (CScrollTextList* list : {m_pKindChooser.get(), m_pItemChooser.get()})
        if (list) list->RestoreList();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CBazaarOwnerWindow::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBack.get(), m_pBar.get(), m_pName.get(), m_pTotal.get(), m_pThumb.get(),
                            m_pTabHeader.get(), m_pRowBack.get(), m_pRowSelected.get(), m_pLogTab.get(), m_pList.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto* set : {&m_pPut, &m_pCancel, &m_pStart, &m_pStop, &m_pCollapse, &m_pExpand})
        for (auto& image : *set)
            if (image) image->InvalidateDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    for (CUIImage* image : {m_pChooserHover.get(), m_pChooserPressed.get()})
        if (image) image->InvalidateDeviceObjects();
    for (CScrollTextList* list : {m_pKindChooser.get(), m_pItemChooser.get()})
        if (list) list->InvalidateList();
    m_bRestored = 0;
    return S_OK;
}

// Releasing the graphics also empties the shop: registered goods return to the store and the rows
// are cleared, so a buying shop that is initialised again starts with one fresh blank row.
HRESULT CBazaarOwnerWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    // Before the rows go: the item information window must not keep a row's freed item.
    ShowItemTooltip(nullptr, 0, 0);
    ReturnShopItems();
    if (g_pCityPilot) g_pCityPilot->RemoveShopSign();
    for (auto& font : m_pFonts)
        if (font) font->DeleteDeviceObjects();
    for (auto* image : {&m_pBack, &m_pBar, &m_pName, &m_pTotal, &m_pThumb, &m_pTabHeader, &m_pRowBack, &m_pRowSelected,
                        &m_pLogTab, &m_pList})
        image->reset();
    for (auto* set : {&m_pPut, &m_pCancel, &m_pStart, &m_pStop, &m_pCollapse, &m_pExpand})
        for (auto& image : *set) image.reset();
    for (auto& font : m_pFonts) font.reset();
    m_pChooserHover.reset();
    m_pChooserPressed.reset();
    for (CScrollTextList* list : {m_pKindChooser.get(), m_pItemChooser.get()})
        if (list) list->DeleteList();
    return S_OK;
}

// Rows.

int CBazaarOwnerWindow::CanAddSellItem(const CItem& item) const
{
    const char* refusal = nullptr;
    const ITEM_INFO* info = itemwin::ItemInfo(static_cast<int32_t>(item.ItemNum));
    if (item.Wear)
        refusal = "安装的道具无法出售";
    else if (std::any_of(m_Rows.begin(), m_Rows.end(),
                         [&](const BAZAAR_OWNER_ROW& row) { return row.Item && row.Item->UniqueNumber == item.UniqueNumber; }))
        refusal = "等记录在目录";
    else if (m_Rows.size() >= BAZAAR_MAX_ROWS)
        refusal = "无法再记录";
    else if (!info || !(info->Flags & kOwnerListableFlag))
        refusal = "无法记录的道具";
    else if (!m_Rows.empty() && !m_Rows.back().Registered)
        refusal = "请完成道具记录";
    if (refusal) itemwin::OpenBox(refusal, 39);
    return refusal ? 0 : 1;
}

void CBazaarOwnerWindow::AddSellItem(const CItem& item)
{
    if (m_bRunning || !CanAddSellItem(item)) return;
    // The row's copy is the item whole (its dates and running time too): a withdrawn row or a
    // closed shop gives this copy back to the store.
    BAZAAR_OWNER_ROW row;
    row.Item = std::make_unique<CItem>(item.GetRecord());
    row.Item->Value68 = item.Value68;
    row.Item->SetPrefixSuffix(item.PrefixCodeNum, item.SuffixCodeNum);
    row.Item->SetEnchantBlock(item.GetEnchantBlock(), item.GetEnchantCount());
    // The next line overwrites the count with 1. For these kinds the value is kept aside here, and
    // OnSellPutItemOK puts it back once the row is registered.
    if (OwnerKeepsOwnCount(item.Kind)) row.SavedCount = row.Item->CurrentCount;
    row.Item->CurrentCount = 1;
    m_Rows.push_back(std::move(row));
    FollowAppendedRow(static_cast<int>(m_Rows.size()));
}

// The copy taken out of the row is destroyed and does not go back to the store, unlike in
// OnSellCancelItemOK.
void CBazaarOwnerWindow::RemoveSellRow(uint64_t uniqueNumber)
{
    // Counting down keeps the remaining indices valid while TakeRow erases entries.
    for (size_t i = m_Rows.size(); i-- > 0;)
        if (m_Rows[i].Item && m_Rows[i].Item->UniqueNumber == uniqueNumber) TakeRow(i);
    UpdateTotal();
}

// Removes a row and hands its item to the caller, who frees it by ignoring the result; the item
// may be null for a blank buying row. The index must be valid. Rows behind it move down by one, so
// references into m_Rows and later indices are stale afterwards.
std::unique_ptr<CItem> CBazaarOwnerWindow::TakeRow(size_t index)
{
    // The item information window reads the item it shows every frame.
    if (m_Rows[index].Item && m_pTooltipItem == m_Rows[index].Item.get()) ShowItemTooltip(nullptr, 0, 0);
    std::unique_ptr<CItem> item = std::move(m_Rows[index].Item);
    m_Rows.erase(m_Rows.begin() + static_cast<std::ptrdiff_t>(index));
    // A selection beyond the new end is dropped: with three rows and row 2 selected, a removal
    // leaves two rows, 2 >= 2 holds and the selection becomes -1.
    if (m_nSelectedRow >= static_cast<int>(m_Rows.size())) m_nSelectedRow = -1;
    return item;
}

void CBazaarOwnerWindow::AddBuyRow()
{
    if (m_Rows.size() >= BAZAAR_MAX_ROWS)
    {
        itemwin::OpenBox("无法再记录", 39);
        return;
    }
    m_Rows.emplace_back();
    FollowAppendedRow(static_cast<int>(m_Rows.size()));
}

// With 1 it fills the list of kinds, with any other value the list of items belonging to the
// chosen kind. The rows of each list stand in the same order as its choice vector, so a clicked
// row is also an index into that vector.
void CBazaarOwnerWindow::FillChooserList(int which)
{
    const auto byText = [](const BAZAAR_CHOICE& a, const BAZAAR_CHOICE& b) { return a.Text < b.Text; };
    if (which == 1)
    {
        // The kinds are collected once; later calls leave the list and its selection alone.
        if (!m_KindChoices.empty()) return;
        for (const ITEMKIND_INFO& kind : GetItemKindTable())
        {
            // The unknown kind ends the table, so entries after it are not read.
            if (kind.byKind == ITEMKIND_UNKNOWN) break;
            if (kind.nSearchable) m_KindChoices.push_back({kind.byKind, kind.szDisplayName});
        }
        std::sort(m_KindChoices.begin(), m_KindChoices.end(), byText);
        // OwnerFillList resets the clicked row to -1, so the selection is read before it and set
        // again after it.
        const int selected = KindSelection();
        OwnerFillList(m_pKindChooser.get(), m_KindChoices);
        SelectKind(selected);
        return;
    }
    // The last row is the one being chosen for. Its earlier item is dropped, because the item list
    // is about to be rebuilt and the old choice may not be in it.
    if (!m_Rows.empty()) m_Rows.back().Item.reset();
    m_ItemChoices.clear();
    OwnerFillList(m_pItemChooser.get(), m_ItemChoices);
    const int kind = KindSelection();
    // The old items are already cleared at this point, so without a chosen kind the list simply
    // stays empty.
    if (kind < 0 || kind >= static_cast<int>(m_KindChoices.size()) || !g_pInfoCache) return;
    std::vector<const ITEM_INFO*> infos;
    g_pInfoCache->CollectItemInfosOfKind(infos, static_cast<uint8_t>(m_KindChoices[static_cast<size_t>(kind)].Key));
    for (const ITEM_INFO* info : infos)
        if (info && (info->Flags & kOwnerListableFlag))
            m_ItemChoices.push_back({static_cast<int32_t>(info->ItemNum),
                                     std::string(FixedFieldText(info->ItemName))});
    std::sort(m_ItemChoices.begin(), m_ItemChoices.end(), byText);
    OwnerFillList(m_pItemChooser.get(), m_ItemChoices);
}

int CBazaarOwnerWindow::KindSelection() const
{
    return m_pKindChooser ? m_pKindChooser->GetClickedRow() : -1;
}

void CBazaarOwnerWindow::SelectKind(int index)
{
    if (m_pKindChooser) m_pKindChooser->SetClickedRow(index);
}

// Kinds that do not stack may fill several rows. A stackable item gets a single row whose count
// says how many are wanted.
int CBazaarOwnerWindow::CanChooseBuyItem(int32_t itemNumber, int kind)
{
    // A refusal further down also clears the click in the item list, so that the list does not
    // show a choice the row did not take.
    if (!IsCountableItemKind(kind)) return 1;
    // The last row is the one being chosen for: choosing its own item again is no repeat.
    for (size_t i = 0; i + 1 < m_Rows.size(); ++i)
        if (const CItem* item = m_Rows[i].Item.get(); item && static_cast<int32_t>(item->ItemNum) == itemNumber)
        {
            itemwin::OpenBox("数量道具无法重复记录", 39);
            if (m_pItemChooser) m_pItemChooser->SetClickedRow(-1);
            return 0;
        }
    return 1;
}

void CBazaarOwnerWindow::SetBuyRowItem(int32_t itemNumber, int kind)
{
    if (m_Rows.empty() || !CanChooseBuyItem(itemNumber, kind)) return;
    // The record is zeroed apart from number and kind, because a wish names a type of item and no
    // particular piece.
    ITEM_INSTANCE record{};
    record.ItemNum = static_cast<uint32_t>(itemNumber);
    record.Kind = static_cast<uint8_t>(kind);
    m_Rows.back().Item = std::make_unique<CItem>(record);
}

// Keeps the selected row from offering more than the store holds: with 40 in the stack, a typed 45
// becomes 40. If the store does not know the item, the count stays as typed.
void CBazaarOwnerWindow::ClampCountToStore()
{
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return;
    BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    const CItem* stored = row.Item && g_pItemStore ? g_pItemStore->FindItemByUID(row.Item->UniqueNumber) : nullptr;
    if (stored && row.Count > stored->CurrentCount) row.Count = stored->CurrentCount;
}

void CBazaarOwnerWindow::SetTitle(const char* title)
{
    std::snprintf(m_szTitle, sizeof(m_szTitle), "%s", title ? title : "");
}

// Digits enter from the right: 12 followed by 3 gives 12 * 10 + 3 = 123, and backspace divides by
// ten, giving 12 again. Nothing happens without a valid selected row or when neither count nor
// price is being edited.
void CBazaarOwnerWindow::TypeDigit(LPARAM lParam)
{
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return;
    if (m_nEditField != BAZAAR_EDIT_COUNT && m_nEditField != BAZAAR_EDIT_PRICE) return;
    BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    const bool price = m_nEditField == BAZAAR_EDIT_PRICE;
    int32_t& field = price ? row.Price : row.Count;
    if (lParam == BAZAAR_BACKSPACE_LPARAM)
        field /= 10;
    else
    {
        const int digit = DigitOfKeyMessage(lParam);
        if (digit < 0) return;
        // 64-bit arithmetic lets the limits be tested before anything is stored. In the second
        // test both factors are at most BAZAAR_MAX_VALUE, so their product still fits.
        const int64_t value = int64_t{field} * 10 + digit;
        const int32_t other = price ? row.Count : row.Price;
        if (value > BAZAAR_MAX_VALUE)
        {
            itemwin::OpenBox(price ? kOwnerSpiNotice : "超过有效数量(最大有限数量 20亿个)", 39);
            field = static_cast<int32_t>(BAZAAR_MAX_VALUE);
        }
        else if (value * other > BAZAAR_MAX_VALUE)
            itemwin::OpenBox(kOwnerSpiNotice, 39);
        else
            field = static_cast<int32_t>(value);
        // Only a selling shop is bound by the stock; a buyer may ask for more than is in the
        // store.
        if (!price && m_nKind == BAZAAR_TYPE_SELL) ClampCountToStore();
    }
    // Only this row's total follows the key press; m_nRunningTotal changes when UpdateTotal runs.
    row.Total = OwnerProduct(row.Price, row.Count);
}

// Recomputes the row totals from price and count and sums them in 64 bits, so that many capped
// rows cannot overflow before the final cap.
void CBazaarOwnerWindow::UpdateTotal()
{
    int64_t sum = 0;
    for (BAZAAR_OWNER_ROW& row : m_Rows)
    {
        row.Total = OwnerProduct(row.Price, row.Count);
        sum += row.Total;
    }
    m_nRunningTotal = static_cast<int32_t>(std::min<int64_t>(sum, BAZAAR_MAX_VALUE));
}

// Must run after each change of m_bRunning, since the states are stored and not derived when
// drawn. The second button stays usable in both states.
void CBazaarOwnerWindow::UpdateButtonStates()
{
    const int state = m_bRunning ? BAZAAR_BUTTON_DISABLED : BAZAAR_BUTTON_NORMAL;
    m_nButtonStates[0] = state;
    for (int& row : m_nRowButtonStates) row = state;
    m_nButtonStates[1] = BAZAAR_BUTTON_NORMAL;
}

// Requests.

void CBazaarOwnerWindow::OnButton(int button)
{
    switch (button)
    {
    case 1: SendStart(); break;
    case 2: RequestStop(); break;
    case 3: SendPutItem(); break;
    case 4: SendCancelItem(); break;
    default: break;
    }
}

// Checks the selected row and sends it to the server. The row itself is not changed here; it
// becomes registered only in OnSellPutItemOK or OnBuyPutItemOK.
void CBazaarOwnerWindow::SendPutItem()
{
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return;
    const BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    if (row.Price <= 0)
    {
        itemwin::OpenBox("请输入价格", 39);
        return;
    }
    if (row.Count <= 0)
    {
        itemwin::OpenBox("请输入数量", 39);
        return;
    }
    const IItemWindows* items = faces::Items();
    // Without the item windows the money counts as 0, and since price and count are positive by
    // now, a buying request is then refused.
    const int64_t money = items ? items->GetMoney() : 0;
    if (m_nKind == BAZAAR_TYPE_SELL)
    {
        if (money + m_nRunningTotal > BAZAAR_MAX_VALUE)
        {
            itemwin::OpenBox(kOwnerSpiNotice, 39);
            return;
        }
        itemwin::SendField(FieldRequests::BazaarSellPutItem(row.Item->UniqueNumber, row.Count, row.Price));
    }
    else
    {
        // AddSellItem gives a sell row its item from the start, but the last buying row may still
        // be blank.
        if (!row.Item)
        {
            itemwin::OpenBox("请选择道具", 39);
            return;
        }
        // The owner must be able to pay for this wish on top of the running total: with 1,000 in
        // hand and a running total of 700, a row of 4 x 100 is refused, since 1,100 is more than
        // 1,000.
        if (int64_t{row.Price} * row.Count + m_nRunningTotal > money)
        {
            itemwin::OpenBox("购买者SPI不足", 39);
            return;
        }
        itemwin::SendField(
            FieldRequests::BazaarBuyPutItem(static_cast<int32_t>(row.Item->ItemNum), row.Count, row.Price));
    }
    // The early returns above leave requests switched on; only a request that was really sent
    // waits for its answer.
    SetAppRequestEnable(false);
}

// A sell row is named by its item's unique number, a buying row by the entry number the server
// gave it in OnBuyPutItemOK. The row stays until the answer arrives.
void CBazaarOwnerWindow::SendCancelItem()
{
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return;
    const BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    if (m_nKind == BAZAAR_TYPE_SELL)
    {
        if (!row.Item) return;
        itemwin::SendField(FieldRequests::BazaarSellCancelItem(row.Item->UniqueNumber));
    }
    else
    {
        itemwin::SendField(FieldRequests::BazaarBuyCancelItem(row.BuyEntryNum));
    }
    SetAppRequestEnable(false);
}

void CBazaarOwnerWindow::SendStart()
{
    if (std::strlen(m_szTitle) < 2)
    {
        itemwin::OpenBox("没有商店名称或者不足2个字", 39);
        return;
    }
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    // A buying shop keeps a blank row at its end, so a single row means that nothing has been
    // registered.
    if ((sell && m_Rows.empty()) || (!sell && m_Rows.size() <= 1))
    {
        itemwin::OpenBox("没有相关道具", 39);
        return;
    }
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        if (m_Rows[i].Registered) continue;
        // An open sell row, or a buying row with an item already chosen, is unfinished work and
        // stops the start. A blank buying row is just the spare one and is removed before the
        // request goes out.
        if (sell || m_Rows[i].Item)
        {
            itemwin::OpenBox("请完成道具记录", 39);
            return;
        }
        TakeRow(i);
        // TakeRow has shifted the rows, so the loop must not go on with the old index.
        break;
    }
    itemwin::SendField(sell ? FieldRequests::BazaarSellStart(m_szTitle)
                            : FieldRequests::BazaarBuyStart(m_szTitle));
    SetAppRequestEnable(false);
}

// Answers.

void CBazaarOwnerWindow::OnSellPutItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    if (!reader.ok()) return;
    for (BAZAAR_OWNER_ROW& row : m_Rows)
    {
        if (!row.Item || row.Item->UniqueNumber != unique) continue;
        row.Registered = 1;
        // Kinds 0 to 15 get back the value saved in AddSellItem; for the others the copy now
        // stands for the amount on sale.
        row.Item->CurrentCount = OwnerKeepsOwnCount(row.Item->Kind) ? row.SavedCount : row.Count;
        if (g_pItemStore)
        {
            const CItem* stored = g_pItemStore->FindItemByUID(unique);
            // A stack loses just the listed part: 100 in the store with 30 put on sale leaves 70.
            // Other items leave the store whole, and the row's copy takes their place.
            if (stored && IsCountableItemKind(row.Item->Kind))
                g_pItemStore->SetItemCount(unique, stored->CurrentCount - row.Count);
            else
                g_pItemStore->DeleteItem(unique);
        }
        AfterInventoryChange();
        UpdateTotal();
        break;
    }
    // The request has its answer even when it names no row here: a word left at 0 would refuse
    // every later request of the client.
    SetAppRequestEnable(true);
}

// Takes ownership of the item. A stackable one is merged into a stack with the same item number,
// so 30 returned to 70 makes 100 and the copy is freed; otherwise the copy itself enters the
// store. The caller must run AfterInventoryChange afterwards.
void CBazaarOwnerWindow::GiveBack(std::unique_ptr<CItem> item)
{
    if (!item || !g_pItemStore) return;
    if (IsCountableItemKind(item->Kind))
        if (CItem* stack = g_pItemStore->FindItemByItemNumber(item->ItemNum))
        {
            g_pItemStore->SetItemCount(stack->UniqueNumber, stack->CurrentCount + item->CurrentCount);
            return;
        }
    item->ItemWindowIndex = 99;
    g_pItemStore->PutItem(std::move(item));
}

// Brings the inventory numbering, the character's values and the item window in line with the
// store. One call after the last of several store changes is enough, as in ReturnShopItems.
void CBazaarOwnerWindow::AfterInventoryChange()
{
    if (g_pMyGear)
    {
        g_pMyGear->Equipment().RenumberInventory();
        g_pMyGear->Equipment().RecalcParam(5);
    }
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->RebuildInventory();
}

void CBazaarOwnerWindow::OnSellCancelItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    if (!reader.ok()) return;
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        if (!m_Rows[i].Item || m_Rows[i].Item->UniqueNumber != unique) continue;
        // TakeRow also lets go of the item information window's pointer, which matters because
        // GiveBack frees the copy when it merges stacks.
        GiveBack(TakeRow(i));
        AfterInventoryChange();
        UpdateTotal();
        break;
    }
    SetAppRequestEnable(true); // answered, whatever the row (see OnSellPutItemOK)
}

// The answer repeats the item number and brings the entry number, by which later cancels and sales
// find this row.
void CBazaarOwnerWindow::OnBuyPutItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto itemNumber = reader.read<uint32_t>();
    const auto entry = reader.read<int32_t>();
    if (!reader.ok()) return;
    for (BAZAAR_OWNER_ROW& row : m_Rows)
        if (!row.Registered && row.Item && row.Item->ItemNum == itemNumber)
        {
            row.Registered = 1;
            row.BuyEntryNum = entry;
            // Appending can move the vector's storage and leave row dangling, so both of its
            // fields are set first and the loop ends without touching it again.
            AddBuyRow();
            SelectKind(-1);
            UpdateTotal();
            break;
        }
    SetAppRequestEnable(true); // answered, whatever the row (see OnSellPutItemOK)
}

void CBazaarOwnerWindow::OnBuyCancelItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto entry = reader.read<int32_t>();
    if (!reader.ok()) return;
    // Only registered rows have an entry number from the server, so open rows are passed over.
    // Nothing goes back to the store, as a wish took nothing from it.
    for (size_t i = m_Rows.size(); i-- > 0;)
        if (m_Rows[i].Registered && m_Rows[i].BuyEntryNum == entry) TakeRow(i);
    UpdateTotal();
    SetAppRequestEnable(true);
}

std::string CBazaarOwnerWindow::TimeText() const
{
    const CDateTime now = CDateTime::Now();
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", now.Year, now.Month, now.Day, now.Hour, now.Minute);
    return text;
}

// Gives an empty string when the scene or the character is not known. The name's length is bounded
// by its array, so it need not end in a zero.
std::string CBazaarOwnerWindow::OtherName(uint16_t clientIndex) const
{
    if (!g_pScene) return {};
    const auto found = g_pScene->m_OtherGears.find(clientIndex);
    if (found == g_pScene->m_OtherGears.end() || !found->second) return {};
    const char* name = found->second->m_Record.CharacterName;
    return std::string(name, strnlen(name, sizeof(found->second->m_Record.CharacterName)));
}

void CBazaarOwnerWindow::OnStartOK()
{
    m_bRunning = 1;
    UpdateButtonStates();
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    if (g_pCityPilot && itemwin::CityMode())
    {
        char sign[48];
        std::snprintf(sign, sizeof(sign), sell ? "[出售]%s" : "[购买]%s", m_szTitle);
        // The old sign has to go before the raw pointer is overwritten with the new one.
        g_pCityPilot->RemoveShopSign();
        g_pCityPilot->m_pShopSign = new CUITextLabel(*g_pCityPilot, sign, sell ? kOwnerSoldColour : kOwnerBoughtColour,
                                                     11, 256, 32, 0, 0, 0);
        // The label is created while the scene is already running, so it is given its device
        // objects here at once.
        g_pCityPilot->m_pShopSign->InitDeviceObjects();
        g_pCityPilot->m_pShopSign->RestoreDeviceObjects();
    }
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    const std::string name = own ? std::string(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName)))
                                 : std::string();
    char line[160];
    std::snprintf(line, sizeof(line), "%s已开始个人商店.(%s)", name.c_str(), TimeText().c_str());
    AddLogLine(line, kOwnerWhite);
    SetAppRequestEnable(true);
}

void CBazaarOwnerWindow::OnSellBuyItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto buyer = reader.read<uint16_t>();
    // The two-byte index and these six bytes place the item's unique number at offset 8 and the
    // amount at offset 16.
    reader.skip(6);
    const auto unique = reader.read<uint64_t>();
    const auto amount = reader.read<int32_t>();
    if (!reader.ok()) return;
    const std::string name = OtherName(buyer);
    if (name.empty())
    {
        if (g_pScene)
            for (const auto& [index, gear] : g_pScene->m_OtherGears) DbgOut("personal shop: known pilot %d\n", index);
        DbgOut("personal shop: the buyer %u is not known\n", buyer);
        return;
    }
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        BAZAAR_OWNER_ROW& row = m_Rows[i];
        if (!row.Item || row.Item->UniqueNumber != unique) continue;
        char line[256];
        std::snprintf(line, sizeof(line), "%s已购买%s%d个 . \\n获得%dSPI.(%s)", name.c_str(), OwnerItemName(row.Item.get()).c_str(),
                      amount, OwnerProduct(amount, row.Price), TimeText().c_str());
        AddLogLine(line, kOwnerSoldColour);
        row.Count -= amount;
        // The copy's count falls along with the row's, because GiveBack returns that count: a
        // stack of 10 with 3 sold gives 7 back on a cancel or at closing.
        row.Item->CurrentCount -= amount;
        row.Total = OwnerProduct(row.Price, row.Count);
        // A sold-out row goes together with its copy. After this row is a dangling reference, so
        // only UpdateTotal follows.
        if (row.Count < 1) TakeRow(i);
        UpdateTotal();
        return;
    }
}

void CBazaarOwnerWindow::OnBuySellItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto seller = reader.read<uint16_t>();
    // Entry number at offset 4 and amount at offset 16, with the eight bytes between them left
    // unread.
    reader.skip(2);
    const auto entry = reader.read<int32_t>();
    reader.skip(8);
    const auto amount = reader.read<int32_t>();
    if (!reader.ok()) return;
    const std::string name = OtherName(seller);
    if (name.empty()) return;
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        BAZAAR_OWNER_ROW& row = m_Rows[i];
        if (!row.Registered || row.BuyEntryNum != entry) continue;
        char line[256];
        std::snprintf(line, sizeof(line), "从%s购买%s道具%d个. \\n支付%dSPI.(%s)", name.c_str(), OwnerItemName(row.Item.get()).c_str(),
                      amount, OwnerProduct(amount, row.Price), TimeText().c_str());
        AddLogLine(line, kOwnerBoughtColour);
        // Only the wish shrinks, for instance from 10 to 7 after 3 were bought; the row's item
        // merely names the type and has no stock to adjust.
        row.Count -= amount;
        if (row.Count < 1) TakeRow(i);
        UpdateTotal();
        return;
    }
}

void CBazaarOwnerWindow::OnCustomerInfo(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto visitor = reader.read<uint16_t>();
    if (!reader.ok()) return;
    const std::string name = OtherName(visitor);
    if (name.empty()) return;
    char line[128];
    std::snprintf(line, sizeof(line), "%s进入商店(%s)", name.c_str(), TimeText().c_str());
    AddLogLine(line, kOwnerWhite);
}

// Empties the shop and hands the goods back. The rows are cleared without TakeRow, so the item
// information window must have let go of their items beforehand, as DeleteDeviceObjects sees to.
void CBazaarOwnerWindow::ReturnShopItems()
{
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    const bool had = !m_Rows.empty();
    for (BAZAAR_OWNER_ROW& row : m_Rows)
        if (sell && row.Registered) GiveBack(std::move(row.Item));
    m_Rows.clear();
    m_nSelectedRow = -1;
    if (sell && had) AfterInventoryChange();
}

// Gives the row's own count, which is what the owner typed, less what has been sold since; 0 means
// no such item or nothing entered yet.
int32_t CBazaarOwnerWindow::GetShopItemCount(uint64_t uniqueNumber) const
{
    for (const BAZAAR_OWNER_ROW& row : m_Rows)
        if (row.Item && row.Item->UniqueNumber == uniqueNumber) return row.Count;
    return 0;
}

// The row keeps ownership, so the pointer holds only until that row is taken out or the shop is
// emptied.
CItem* CBazaarOwnerWindow::FindShopItem(uint64_t uniqueNumber) const
{
    for (const BAZAAR_OWNER_ROW& row : m_Rows)
        if (row.Item && row.Item->UniqueNumber == uniqueNumber) return row.Item.get();
    return nullptr;
}

// Splits the text into lines of at most 282 pixels, measured with the log's own font, and stores
// each as a separate log line in the same colour.
void CBazaarOwnerWindow::AddLogLine(const char* text, DWORD colour)
{
    CTextureFont* font = m_pFonts[BAZAAR_VISIBLE_ROWS * 4 + 2].get();
    std::vector<std::string> lines;
    WrapColoredText(
        text, kOwnerLogWidth, lines,
        [font](std::string_view piece)
        {
            // Without a font a byte counts as 6 pixels, which gives 282 / 6 = 47 bytes to a line.
            if (!font) return static_cast<int>(piece.size()) * 6;
            SIZE size{};
            font->GetTextExtent(&size, std::string(piece).c_str());
            return static_cast<int>(size.cx);
        },
        1);
    for (const std::string& line : lines)
    {
        m_Log.AddLine(line.c_str(), static_cast<int>(colour), 0);
        // The count stops at CHAT_LINE_SLOTS - 1 however many lines are added.
        m_nLogLines = std::min(m_nLogLines + 1, CHAT_LINE_SLOTS - 1);
    }
    // The row count and the scroll position follow the log only while its tab is open, so a new
    // line does not disturb the other tab.
    if (m_nTab == 1)
    {
        m_nRowCount = m_nLogLines;
        ScrollToEnd();
    }
}

void CBazaarOwnerWindow::SetDragItem(CItem* item, int grabX, int grabY)
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    // The last argument tells the item window that the item was picked up from the shop. Without
    // an item window there is no drag.
    if (items) items->PickUpForeignItem(item, grabX, grabY, BAZAAR_PICKED_FROM_SHOP);
}
