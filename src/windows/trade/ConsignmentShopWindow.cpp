/*
 * Shows consigned items in tabbed lists and turns clicks into buying, cancelling and registering.
 * Opening or changing a list empties it and requests it anew; entries arrive one by one through
 * AddItem, their enchants through PutEnchant, and Render draws whatever is there so far. Buying is
 * sent at once, while cancelling and registering only open a question that carries the item's
 * number. Each list keeps its own first row and selection under m_nListKind, which must stay a
 * valid list index because drawing, scrolling and clicks use it unchecked.
 */
#include "windows/trade/ConsignmentShopWindow.h"

#include "core/ColorText.h"
#include "core/FormatText.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/city/CityText.h"
#include "windows/trade/TradeHost.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr size_t kAuctionEntrySize = 136;
constexpr int kAuctionRowHeight = 36;
constexpr int kAuctionScrollSpan = 121;
constexpr int kAuctionRegisterBox = 24;
constexpr int kAuctionCancelBox = 25;
// The shop's sale-count question: the window waits while it or the registration question is open.
constexpr int kSaleCountBox = 22;
constexpr int kAuctionNoticeBox = 39;

std::unique_ptr<CTextureFont> AuctionFont(UINT width)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, width, 32, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    return font;
}

bool AuctionInside(POINT point, int left, int top, int right, int bottom)
{
    return left < point.x && point.x < right && top < point.y && point.y < bottom;
}
} // namespace

CConsignmentShopWindow::CConsignmentShopWindow() = default;

CConsignmentShopWindow::~CConsignmentShopWindow()
{
    CConsignmentShopWindow::DeleteDeviceObjects();
}

HRESULT CConsignmentShopWindow::InitDeviceObjects()
{
    DeleteImages();
    char name[32];
    // The digit in the name is the array index Render uses: the button's state for buy and cancel,
    // the list kind for the tabs. A button at rest, state 3, thus draws sauok3 or shmcan03.
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "sauok%d", state);
        AddImage(m_pBuyImages[state], name);
        std::snprintf(name, sizeof(name), "shmcan0%d", state);
        AddImage(m_pCancelImages[state], name);
        std::snprintf(name, sizeof(name), "sbuy%d", state);
        AddImage(m_pOptionalBuy[state], name);
        std::snprintf(name, sizeof(name), "staau%d", state);
        AddImage(m_pTabImages[state], name);
    }
    AddImage(m_pCashImage, "scash");
    AddImage(m_pSlotImage, "auslot");
    AddImage(m_pSelectedImage, "slosel");
    AddImage(m_pScrollEnd, "c_scrlbt");
    AddImage(m_pThumb, "c_scrlb");
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
    {
        m_pNameFonts[row] = AuctionFont(256);
        m_pPriceFonts[row] = AuctionFont(128);
    }
    return S_OK;
}

HRESULT CConsignmentShopWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    RestoreImages();
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
        for (CTextureFont* font : {m_pNameFonts[row].get(), m_pPriceFonts[row].get()})
            if (font) font->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CConsignmentShopWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    InvalidateImages();
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
        for (CTextureFont* font : {m_pNameFonts[row].get(), m_pPriceFonts[row].get()})
            if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CConsignmentShopWindow::DeleteDeviceObjects()
{
    // Invalidation has to come before the fonts go, since it reaches them through the same
    // pointers. A second call finds nothing restored and the font pointers null.
    InvalidateDeviceObjects();
    DeleteImages();
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
        for (auto* font : {&m_pNameFonts[row], &m_pPriceFonts[row]})
            if (*font)
            {
                (*font)->DeleteDeviceObjects();
                font->reset();
            }
    return S_OK;
}

int CConsignmentShopWindow::ListIndex(int listKind)
{
    // Anything out of range, negative included, falls into the last list, so even a kind read from
    // a message gives a valid index.
    return listKind >= 0 && listKind < CONSIGNMENT_LIST_KINDS - 1 ? listKind : CONSIGNMENT_LIST_KINDS - 1;
}

size_t CConsignmentShopWindow::GetEntryCount(int listKind) const
{
    return m_vecList[ListIndex(listKind)].size();
}

const AUCTION_ENTRY* CConsignmentShopWindow::GetEntry(int listKind, size_t index) const
{
    const std::vector<AUCTION_ENTRY>& list = m_vecList[ListIndex(listKind)];
    // The pointer leads into the vector, so it holds only until an entry is added or the list is
    // emptied.
    return index < list.size() ? &list[index] : nullptr;
}

int CConsignmentShopWindow::ScrollStep() const
{
    // Pixels of thumb travel per row: 10 entries give 121 / 10 = 12, while 200 entries give 0,
    // raised to 1. Counting an empty list as one entry and keeping the step at 1 or more protects
    // this division and those in Scroll and OnMouseMove from a zero divisor.
    const int count = std::max<int>(1, static_cast<int>(m_vecList[m_nListKind].size()));
    return std::max(1, kAuctionScrollSpan / count);
}

void CConsignmentShopWindow::EmptyList(int listKind)
{
    const int index = ListIndex(listKind);
    m_vecList[index].clear();
    // The selection is an index into the list just cleared and would point at an unrelated entry
    // after a refill. The first row is left to the caller.
    m_nSelected[index] = -1;
}

void CConsignmentShopWindow::ResetLists()
{
    for (int kind = 0; kind < CONSIGNMENT_LIST_KINDS; ++kind)
    {
        m_nFirstRow[kind] = 0;
        EmptyList(kind);
    }
    // The tooltip was given a bare pointer to a listed item, and those items are now destroyed.
    if (IItemWindow* items = tradewin::ItemWindow()) items->ShowItemToolTip(nullptr, 0, 0);
}

void CConsignmentShopWindow::SendGetItemList(int listKind)
{
    // List 0 holds the player's own items and is asked for by character number; the other lists
    // send 0 instead.
    tradewin::SendField(FieldRequests::AuctionGetItemList(listKind == 0 ? tradewin::OwnCharacterNumber() : 0u,
                                                          int32_t{ListIndex(listKind)}));
}

void CConsignmentShopWindow::OpenOwnList()
{
    ResetLists();
    m_nListKind = 0;
    SendGetItemList(0);
}

void CConsignmentShopWindow::SendGetItemList()
{
    // After a registration, a cancellation or a purchase the list comes back from its top.
    m_nFirstRow[m_nListKind] = 0;
    // AddItem appends, so without emptying first the entries would be listed twice.
    EmptyList(m_nListKind);
    SendGetItemList(m_nListKind);
}

void CConsignmentShopWindow::SelectListKind(int listKind)
{
    listKind = ListIndex(listKind);
    if (listKind == m_nListKind) return;
    m_nListKind = listKind;
    // Only the entries and the selection are dropped; the list's first row stays where it was
    // scrolled.
    EmptyList(listKind);
    SendGetItemList(listKind);
}

void CConsignmentShopWindow::AddItem(std::span<const uint8_t> entry)
{
    orv::ByteReader reader(entry);
    const auto kind = reader.read<uint8_t>();
    const std::span<const uint8_t> text = reader.take(20);
    reader.skip(3);
    ITEM_INSTANCE record{};
    reader.readBytes(&record, ITEM_INSTANCE_WIRE_SIZE);
    AUCTION_ENTRY added;
    added.Price = reader.read<int32_t>();
    added.Value124 = reader.read<int32_t>();
    added.Value128 = reader.read<int32_t>();
    // Checked once after all the reads and before their results are used, so a short entry leaves
    // the lists untouched.
    if (!reader.ok() || entry.size() < kAuctionEntrySize) return;
    added.ListKind = static_cast<uint8_t>(ListIndex(kind));
    added.Text = CityFieldText(text.data(), text.size());
    added.Item = std::make_unique<CItem>(record);
    m_vecList[added.ListKind].push_back(std::move(added));
}

void CConsignmentShopWindow::PutEnchant(std::span<const uint8_t> body)
{
    // The list kind is at offset 0, the item's number at 8 and the enchant at 20, 24 bytes in all.
    orv::ByteReader reader(body);
    const auto kind = reader.read<uint8_t>();
    reader.skip(7);
    const auto unique = reader.read<uint64_t>();
    reader.skip(4);
    const auto enchant = reader.read<int32_t>();
    if (!reader.ok()) return;
    // The item must already be listed: an enchant without a match is dropped, and only the first
    // match receives it.
    for (AUCTION_ENTRY& listed : m_vecList[ListIndex(kind)])
        if (listed.Item->UniqueNumber == unique)
        {
            listed.Item->AddEnchant(enchant);
            return;
        }
}

void CConsignmentShopWindow::BuySelected()
{
    const int selected = m_nSelected[m_nListKind];
    const AUCTION_ENTRY* entry = selected >= 0 ? GetEntry(m_nListKind, static_cast<size_t>(selected)) : nullptr;
    if (m_nListKind == 0)
    {
        if (selected >= 0) tradewin::SystemLine("现在的位置不能出售道具", tradewin::kNoticeColour);
        return;
    }
    if (!entry) return;
    tradewin::SendField(FieldRequests::AuctionBuyItem(static_cast<uint32_t>(entry->Item->UniqueNumber)));
}

void CConsignmentShopWindow::CancelSelected()
{
    if (m_nListKind != 0)
    {
        tradewin::SystemLine("现在的位置不能删除拍卖的道具", tradewin::kNoticeColour);
        return;
    }
    const int selected = m_nSelected[0];
    const AUCTION_ENTRY* entry = selected >= 0 ? GetEntry(0, static_cast<size_t>(selected)) : nullptr;
    IMessageBoxes* boxes = tradewin::Boxes();
    if (!entry || !boxes) return;
    const std::string text = orv::Format("%s要取消登录寄卖商店吗?", tradewin::ItemName(*entry->Item).c_str());
    // Nothing is cancelled here. The box gets the item's number, cut to 32 bits, as its signed
    // value; going through uint32_t keeps the bit pattern, so 0xFFFFFFFF travels as -1.
    boxes->AddMessageBox(text.c_str(), kAuctionCancelBox, static_cast<int32_t>(static_cast<uint32_t>(entry->Item->UniqueNumber)));
}

void CConsignmentShopWindow::Scroll(int rows)
{
    // With 10 entries the step is 12 and the furthest first row 121 / 12 = 10, which puts the
    // thumb 120 pixels down, within its span.
    const int last = kAuctionScrollSpan / ScrollStep();
    m_nFirstRow[m_nListKind] = std::clamp(m_nFirstRow[m_nListKind] + rows, 0, last);
}

void CConsignmentShopWindow::OnRegisterDrop(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    IItemWindow* items = tradewin::ItemWindow();
    CItem* picked = items ? items->GetPickedInventoryItem() : nullptr;
    if (!picked || !AuctionInside(point, x0 + 255, height - 404, x0 + 411, height - 227)) return;
    IMessageBoxes* boxes = tradewin::Boxes();
    // The first refusal that applies is the one shown: worn, countable, wrong list, template not
    // there yet. Only an item past all of these brings up the question, and no request is sent
    // from here.
    if (picked->Wear)
    {
        if (boxes) boxes->AddMessageBox("已经安装的道具不能出售", kAuctionNoticeBox);
    }
    else if (IsCountableItemKind(picked->Kind))
        tradewin::SystemLine("对不起，这个道具不能寄卖", tradewin::kNoticeColour);
    else if (m_nListKind != 0)
        tradewin::SystemLine("只能在登录到寄卖商店后才能出售道具", tradewin::kNoticeColour);
    else if (!picked->GetItemTemplate())
        tradewin::SystemLine("正在从服务器接收信息…请重试", tradewin::kNoticeColour);
    else if (boxes)
    {
        const std::string text = orv::Format("%s请问要放到寄卖商店吗?", tradewin::ItemName(*picked).c_str());
        boxes->AddMessageBox(text.c_str(), kAuctionRegisterBox, static_cast<int32_t>(static_cast<uint32_t>(picked->UniqueNumber)));
    }
    // The registration steps leave the drag open; it ends after every drop, as the laboratory's
    // drop ends it, so that the item does not hang on the pointer under its question.
    items->EndItemDrag();
}

void CConsignmentShopWindow::OnMouseMove(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    IItemWindow* items = tradewin::ItemWindow();
    // Handled before the area check, so a drag goes on while the pointer is outside the window.
    if (m_bThumbDrag)
    {
        // The quotient drops fractions of a row, and the drag point moves on only with a whole
        // row, so slow movement adds up: at step 12, 7 pixels scroll nothing and 7 more make 14 /
        // 12 = 1.
        const int rows = (point.y - m_DragPoint.y) / ScrollStep();
        if (rows != 0)
        {
            Scroll(rows);
            m_DragPoint = point;
        }
    }
    if (!AuctionInside(point, x0, height - 455, x0 + 417, height - 180))
    {
        if (items) items->ShowItemToolTip(nullptr, 0, 0);
        return;
    }
    HoverButton(m_nBuyState, point, x0 + 361);
    HoverButton(m_nCancelState, point, x0 + 398);
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
    {
        // The icon's area is 30 pixels high and starts 2 below the top of its 36-pixel row, so row
        // 1 covers height - 366 to height - 337.
        const int top = height - 402 + kAuctionRowHeight * row;
        if (x0 + 258 < point.x && point.x < x0 + 288 && top <= point.y && point.y < top + 30)
        {
            const AUCTION_ENTRY* entry = GetEntry(m_nListKind, static_cast<size_t>(m_nFirstRow[m_nListKind] + row));
            if (entry && items) items->ShowItemToolTip(entry->Item.get(), point.x, point.y);
            return;
        }
    }
    if (point.x > x0 + 288 || (x0 + 200 < point.x && point.x < x0 + 258) || point.y < height - 407 ||
        point.y > height - 222)
        if (items) items->ShowItemToolTip(nullptr, 0, 0);
}

int CConsignmentShopWindow::OnLButtonDown(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    if (IsOnButton(point, x0 + 361)) m_nBuyState = BUTTON_PRESSED;
    if (IsOnButton(point, x0 + 398)) m_nCancelState = BUTTON_PRESSED;
    // Tab 3 stands for list 0, the player's own; tabs 0, 1 and 2 ask for lists 1, 2 and 3.
    for (int tab = 0; tab < CONSIGNMENT_LIST_KINDS; ++tab)
        if (AuctionInside(point, x0 + 249 + 47 * tab, height - 422, x0 + 296 + 47 * tab, height - 408))
            SelectListKind(tab == 3 ? 0 : tab + 1);
    // The same formula as in Render, so the thumb is caught where it is drawn. It comes after the
    // tabs because they may have changed the list.
    const int thumbTop = height - 390 + ScrollStep() * m_nFirstRow[m_nListKind];
    if (x0 + 416 <= point.x && point.x < x0 + 427 && thumbTop <= point.y && point.y < thumbTop + 20)
    {
        m_bThumbDrag = 1;
        m_DragPoint = point;
    }
    if (x0 + 255 < point.x && point.x < x0 + 412)
        for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
        {
            // The selection is a list index, not a screen row, so it stays with its entry while
            // scrolling: first row 3 and screen row 2 select entry 5.
            const int top = height - 404 + kAuctionRowHeight * row;
            // A row without an entry is selected as well: it shows the selection and holds nothing.
            if (top < point.y && point.y < top + kAuctionRowHeight) m_nSelected[m_nListKind] = m_nFirstRow[m_nListKind] + row;
        }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CConsignmentShopWindow::OnLButtonUp(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    // A click counts only when press and release fall on the same button; HoverButton drops the
    // press once it sees the pointer elsewhere. The state then goes to 0, lit, as the pointer is
    // still there.
    if (m_nBuyState == BUTTON_PRESSED && IsOnButton(point, x0 + 361))
    {
        BuySelected();
        tradewin::PlaySound(tradewin::kClickSound);
        m_nBuyState = 0;
    }
    else if (m_nCancelState == BUTTON_PRESSED && IsOnButton(point, x0 + 398))
    {
        CancelSelected();
        tradewin::PlaySound(tradewin::kClickSound);
        m_nCancelState = 0;
    }
    OnRegisterDrop(point);
    m_bThumbDrag = 0;
    if (IItemWindow* items = tradewin::ItemWindow()) items->ShowItemToolTip(nullptr, 0, 0);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CConsignmentShopWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Stopping here, ahead of the dispatch, keeps the player from switching lists or dropping
    // another item under an open question.
    if (IMessageBoxes* boxes = tradewin::Boxes(); boxes && (boxes->HasBox(kAuctionRegisterBox) || boxes->HasBox(kSaleCountBox)))
        return UI_MESSAGE_NOT_CONSUMED;
    if (msg == WM_MOUSEWHEEL)
    {
        POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        AdjustUiPosition(&point);
        const int x0 = tradewin::BuildingX0();
        const int height = tradewin::ScreenHeight();
        if (!AuctionInside(point, x0 + 255, height - 404, x0 + 412, height - 224)) return UI_MESSAGE_NOT_CONSUMED;
        Scroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
        if (IItemWindow* items = tradewin::ItemWindow()) items->ShowItemToolTip(nullptr, 0, 0);
        return UI_MESSAGE_CONSUMED;
    }
    return DispatchPointer(msg, lParam);
}

void CConsignmentShopWindow::Render()
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    DrawImageAt(m_pTabImages[m_nListKind], static_cast<float>(x0 + 249), static_cast<float>(height - 422));
    IItemWindow* items = tradewin::ItemWindow();
    const std::vector<AUCTION_ENTRY>& list = m_vecList[m_nListKind];
    for (int row = 0; row < CONSIGNMENT_ROWS; ++row)
    {
        const int y = height - 404 + kAuctionRowHeight * row;
        const int index = m_nFirstRow[m_nListKind] + row;
        const bool selected = index == m_nSelected[m_nListKind];
        DrawImageAt(selected ? m_pSelectedImage : m_pSlotImage, static_cast<float>(x0 + 255), static_cast<float>(y));
        // Slots past the end are still drawn, but empty; their icon, name and price are skipped.
        if (static_cast<size_t>(index) >= list.size()) continue;
        CItem& item = *list[static_cast<size_t>(index)].Item;
        if (items) items->DrawItemIcon(item, x0 + 258, y + 3);
        if (m_pNameFonts[row])
            m_pNameFonts[row]->DrawText(static_cast<float>(x0 + 288), static_cast<float>(y + 2), tradewin::kTextColour,
                                        tradewin::ItemName(item).c_str());
        char price[48];
        std::snprintf(price, sizeof(price), "%7s",
                      InsertThousandsSeparators(std::to_string(list[static_cast<size_t>(index)].Price), 3, ',').c_str());
        if (m_pPriceFonts[row])
            m_pPriceFonts[row]->DrawText(static_cast<float>(x0 + 288), static_cast<float>(y + 19), tradewin::kTextColour, price);
    }
    if (m_nBuyState >= 0 && m_nBuyState < 4)
        DrawImageAt(m_pBuyImages[m_nBuyState], static_cast<float>(x0 + 361), static_cast<float>(height - 215));
    if (m_nCancelState >= 0 && m_nCancelState < 4)
        DrawImageAt(m_pCancelImages[m_nCancelState], static_cast<float>(x0 + 398), static_cast<float>(height - 215));
    DrawImageAt(m_pScrollEnd, static_cast<float>(x0 + 416), static_cast<float>(height - 404));
    DrawImageAt(m_pScrollEnd, static_cast<float>(x0 + 416), static_cast<float>(height - 238));
    // The thumb's topmost place is 14 pixels below the upper end piece. With 10 entries and first
    // row 3 it lies 36 pixels lower, at height - 354.
    DrawImageAt(m_pThumb, static_cast<float>(x0 + 416),
                static_cast<float>(height - 390 + ScrollStep() * m_nFirstRow[m_nListKind]));
}
