/*
 * Shows a visitor another pilot's personal shop and lets him buy from a sell shop or sell to a buy
 * shop. The server's list records become rows, each owning a CItem built for display, with a name
 * text composed once and redrawn from then on. Mouse and key input selects a row and sets its
 * amount, and a release on the row's button starts a deal that is put as a question first and sent
 * on a second call. The server's answer, not the request, lowers the counts and removes sold-out
 * rows; the last removal closes the window. App requests are switched off while a deal is pending
 * and back on by the answer handlers, so a new path through them has to keep that pairing.
 */
#include "windows/bazaar/BazaarVisitorWindow.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/KeyDigits.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindowHost.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kVisitorTextColour = 0xFFFFFF;
constexpr DWORD kVisitorEndColour = 0xFFF6;
// Longest row text in bytes, without the terminator; VisitorFormat cuts off what goes beyond it.
constexpr size_t kVisitorRowTextMax = 140;
// Value of m_nEditField while typed digits go to the selected row's amount; a mouse press sets the
// field back to 0.
constexpr int kVisitorEditAmount = 2;

// Fills a format holding at most two %s. A format with a single %s is fine too: snprintf ignores
// the surplus argument, which is how a lone prefix name gets its colour marks.
std::string VisitorFormat(const char* format, const std::string& a, const std::string& b)
{
    char text[kVisitorRowTextMax + 1];
    std::snprintf(text, sizeof(text), format, a.c_str(), b.c_str());
    return text;
}

// Amount times price in 64 bits: two of 1,500,000,000 would overflow 32; the sum shows at most
// the personal shops' limit.
int32_t VisitorRowSum(const BAZAAR_VISITOR_ROW& row)
{
    // The limit is applied while the product is still 64 bits wide; narrowing first would wrap
    // large sums before the comparison.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{row.Amount} * row.Price, BAZAAR_MAX_VALUE));
}

// Gives an empty name when the item number has no template, so callers can format the result
// without a null check.
std::string VisitorItemName(CItem& item)
{
    const ITEM_INFO* info = item.GetItemTemplate();
    return info ? std::string(FixedFieldText(info->ItemName)) : std::string();
}

// Writes the icon's name into the caller's buffer and returns that buffer, or null when no
// template is found and no icon can be drawn. The number is padded to eight digits, so image 1234
// becomes "00001234".
const char* VisitorIconName(CItem& item, char (&name)[16])
{
    const ITEM_INFO* own = item.GetItemTemplate();
    // A shape item replaces the look of the real one; if its number is 0 or unknown, the item's
    // own template supplies the icon.
    const ITEM_INFO* shape = item.ShapeItemNum ? itemwin::ItemInfo(item.ShapeItemNum) : nullptr;
    const ITEM_INFO* icon = shape ? shape : own;
    if (!icon) return nullptr;
    std::snprintf(name, sizeof(name), "%08u", icon->ImageNum);
    return name;
}

// Measures the text and starts it that far left of the right edge: a 30 pixel wide text with its
// edge at 470 starts at 440, so numbers of different lengths line up.
void VisitorDrawRight(CTextureFont* font, int right, int y, const std::string& text)
{
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text.c_str());
    font->DrawText(static_cast<float>(right - size.cx), static_cast<float>(y), kVisitorTextColour, text.c_str());
}

// Splits the spare width evenly: a text 15 wide in a box of 45 starts 15 pixels in. A text wider
// than the box sticks out on both sides.
void VisitorDrawCentred(CTextureFont* font, int left, int width, int y, const std::string& text)
{
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text.c_str());
    font->DrawText(static_cast<float>(left + (width - size.cx) / 2), static_cast<float>(y), kVisitorTextColour,
                   text.c_str());
}
} // namespace

CBazaarVisitorWindow::CBazaarVisitorWindow(int kind, uint16_t ownerClientIndex)
    : CBazaarWindow(kind, BAZAAR_ROLE_VISITOR), m_nOwnerClientIndex(ownerClientIndex)
{
    // Row indices start at 0, so -1 stands for no selection; the methods below test for it before
    // indexing m_Rows.
    m_nSelectedRow = -1;
}

// Defaulted here rather than in the class because unique_ptr needs the complete image and font
// types to delete them.
CBazaarVisitorWindow::~CBazaarVisitorWindow() = default;

HRESULT CBazaarVisitorWindow::InitDeviceObjects()
{
    // The image names count the shop kinds from 0 while m_nKind counts from 1, so kind 1 loads
    // "BackTabV_0".
    const int k = m_nKind - 1;
    char name[24];
    m_pBack = MakeImage(FindImage("sellback"));
    m_pList = MakeImage(FindImage("BackList"));
    m_pSumBox = MakeImage(FindImage("BackSum"));
    m_pThumb = MakeImage(FindImage("c_scrlb"));
    std::snprintf(name, sizeof(name), "BackTabV_%d", k);
    m_pHeader = MakeImage(FindImage(name));
    std::snprintf(name, sizeof(name), "BackItemV_%d", k);
    m_pRowBack = MakeImage(FindImage(name));
    std::snprintf(name, sizeof(name), "SelItemV_%d", k);
    m_pRowSelected = MakeImage(FindImage(name));
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "exitBtn_%d", state);
        m_pExit[static_cast<size_t>(state)] = MakeImage(FindImage(name));
        // The button names the visitor's side of the deal, the reverse of the shop's: a sell shop
        // shows buy buttons.
        std::snprintf(name, sizeof(name), m_nKind == BAZAAR_TYPE_SELL ? "buyBtn_%d" : "sellBtn_%d", state);
        m_pRowButton[static_cast<size_t>(state)] = MakeImage(FindImage(name));
        std::snprintf(name, sizeof(name), "canBtn_%d", state);
        m_pCancel[static_cast<size_t>(state)] = MakeImage(FindImage(name));
    }
    for (size_t i = 0; i < m_pFonts.size(); ++i)
    {
        // Fonts come in fours per screen row: name, count, price, amount, so screen row 2 uses 8
        // to 11. Name fonts get 256 instead of 128 for their longer text. The second test keeps a
        // font behind the row block, such as the sum's, from counting as a name font because its
        // index divides by 4.
        const bool text = i % 4 == 0 && i < BAZAAR_VISIBLE_ROWS * 4;
        m_pFonts[i] = std::make_unique<CTextureFont>(GetAppFontFaceName(), i % 4 == 1 ? 8 : 9, 0, 0, text ? 256 : 128,
                                                     32, 0, 0);
        m_pFonts[i]->InitDeviceObjects(g_pD3DDevice);
    }
    return S_OK;
}

HRESULT CBazaarVisitorWindow::RestoreDeviceObjects()
{
    // A repeated call does nothing until InvalidateDeviceObjects has cleared the flag.
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pBack.get(), m_pList.get(), m_pSumBox.get(), m_pThumb.get(), m_pHeader.get(),
                            m_pRowBack.get(), m_pRowSelected.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto* set : {&m_pExit, &m_pRowButton, &m_pCancel})
        for (auto& image : *set)
            if (image) image->RestoreDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

// Runs without testing m_bRestored, so DeleteDeviceObjects can call it whatever the state, and
// clears the flag so that a later restore does its work again.
HRESULT CBazaarVisitorWindow::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBack.get(), m_pList.get(), m_pSumBox.get(), m_pThumb.get(), m_pHeader.get(),
                            m_pRowBack.get(), m_pRowSelected.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto* set : {&m_pExit, &m_pRowButton, &m_pCancel})
        for (auto& image : *set)
            if (image) image->InvalidateDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

// Releases in the reverse order of setting up: device state first, then the rows, then the fonts
// and images themselves. The pointers end up null, which the restore and invalidate loops allow
// for.
HRESULT CBazaarVisitorWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    ResetList();
    // 95 and 94 are the questions RequestDeal opens for a buy and a sell shop. They are closed
    // here so that neither stays open for a list that has just been emptied.
    itemwin::CloseBox(95);
    itemwin::CloseBox(94);
    for (auto& font : m_pFonts)
        if (font) font->DeleteDeviceObjects();
    for (auto* image : {&m_pBack, &m_pList, &m_pSumBox, &m_pThumb, &m_pHeader, &m_pRowBack, &m_pRowSelected})
        image->reset();
    for (auto* set : {&m_pExit, &m_pRowButton, &m_pCancel})
        for (auto& image : *set) image.reset();
    for (auto& font : m_pFonts) font.reset();
    return S_OK;
}

// Asks the server for the owner's rows, by the request that fits the shop's kind. App requests go
// off after the send, and the methods that add rows do not turn them on again.
void CBazaarVisitorWindow::RequestItemList()
{
    itemwin::SendField(m_nKind == BAZAAR_TYPE_SELL
                           ? FieldRequests::BazaarSellRequestItemList(m_nOwnerClientIndex)
                           : FieldRequests::BazaarBuyRequestItemList(m_nOwnerClientIndex));
    SetAppRequestEnable(false);
}

// Turns one sell record into a row at the end of the list, so rows keep the order of arrival. A
// body too short for the record adds nothing.
void CBazaarVisitorWindow::AddSellListItem(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    BAZAAR_SELL_RECORD record{};
    if (!reader.read(record)) return;
    ITEM_INSTANCE instance{};
    instance.ItemNum = static_cast<uint32_t>(record.ItemNum);
    instance.UniqueNumber = record.UniqueNumber;
    instance.CurrentCount = record.Count;
    instance.PrefixCodeNum = record.PrefixCodeNum;
    instance.SuffixCodeNum = record.SuffixCodeNum;
    instance.ShapeItemNum = record.ShapeItemNum;
    instance.ColorItemNum = record.Value60;
    // An unknown item number leaves Kind at 0. The kind matters later: WndProc uses it to decide
    // whether the amount box may be edited.
    if (const ITEM_INFO* info = itemwin::ItemInfo(record.ItemNum)) instance.Kind = info->Kind;
    BAZAAR_VISITOR_ROW row;
    row.Item = std::make_unique<CItem>(instance);
    row.Item->SetPrefixSuffix(record.PrefixCodeNum, record.SuffixCodeNum);
    row.Count = record.Count;
    row.Price = record.Price;
    // A single piece is ready to buy at once, since an uncountable item never opens the amount
    // box. A stack of 50 starts at 0, and RequestDeal refuses it until the visitor types an
    // amount.
    row.Amount = record.Count <= 1 ? 1 : 0;
    BuildRowText(row);
    m_Rows.push_back(std::move(row));
}

// Turns one buy record into a row. The item is a mere template without a unique number, so the row
// is known to the server by BuyEntryNum instead.
void CBazaarVisitorWindow::AddBuyListItem(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    BAZAAR_BUY_RECORD record{};
    if (!reader.read(record)) return;
    ITEM_INSTANCE instance{};
    instance.ItemNum = static_cast<uint32_t>(record.ItemNum);
    if (const ITEM_INFO* info = itemwin::ItemInfo(record.ItemNum)) instance.Kind = info->Kind;
    BAZAAR_VISITOR_ROW row;
    // Decided once, when the row arrives; RenderRow disables the sell button from it. RequestDeal
    // does not rely on the flag but searches the store again.
    row.OwnItem = g_pItemStore && g_pItemStore->FindItemByItemNumber(instance.ItemNum) ? 1 : 0;
    row.Item = std::make_unique<CItem>(instance);
    row.Count = record.Count;
    row.Price = record.Price;
    row.BuyEntryNum = record.BuyEntryNum;
    BuildRowText(row);
    m_Rows.push_back(std::move(row));
}

// Adds one enchant to a row already in the list, so it must follow that row's AddSellListItem; an
// unknown unique number is ignored. The text is rebuilt because an enchanted item's name takes
// different colour marks.
void CBazaarVisitorWindow::AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber)
{
    for (BAZAAR_VISITOR_ROW& row : m_Rows)
        if (row.Item && row.Item->UniqueNumber == uniqueNumber)
        {
            row.Item->AddEnchant(enchantItemNumber);
            BuildRowText(row);
            return;
        }
}

// Composes prefix, item name and suffix with colour marks around the parts. Prefix A, item B and
// suffix C give "\gA\g \gB\g \gC\g"; once enchanted, B stands between \e marks instead. Without a
// prefix the text starts with a space, as the first %s is empty. The row must already own its
// item.
void CBazaarVisitorWindow::BuildRowText(BAZAAR_VISITOR_ROW& row) const
{
    CItem& item = *row.Item;
    const std::string name = VisitorItemName(item);
    // Code 0 means no prefix. A code whose record is not found gives null as well and is treated
    // the same way below.
    const RARE_ITEM_INFO* prefix = item.PrefixCodeNum ? item.GetPrefixInfo() : nullptr;
    const RARE_ITEM_INFO* suffix = item.SuffixCodeNum ? item.GetSuffixInfo() : nullptr;
    const bool enchanted = item.GetEnchantBlock() != nullptr;
    const char* named = enchanted ? "%s \\e%s\\e" : "%s \\g%s\\g";
    std::string text;
    if (prefix)
    {
        // The length is bounded by the field's size, so a name that fills the whole array without
        // a terminator is still read within it.
        text = VisitorFormat("\\g%s\\g", std::string(prefix->Name, strnlen(prefix->Name, sizeof(prefix->Name))), {});
        text = VisitorFormat(named, text, name);
    }
    else if (suffix)
        text = VisitorFormat(named, {}, name);
    else
        text = VisitorFormat(enchanted ? "%s \\e%s\\e" : "%s %s", {}, name);
    if (suffix)
        text = VisitorFormat("%s \\g%s\\g", text, std::string(suffix->Name, strnlen(suffix->Name, sizeof(suffix->Name))));
    row.Text = text;
}

// The most the visitor can offer a buy shop for this row: the count of the one stack the store
// finds, or 1 for an uncountable item. Further stacks of the same item are not added up. An item
// he does not own also gives 1; RequestDeal is what turns that case down.
int32_t CBazaarVisitorWindow::OwnStock(const BAZAAR_VISITOR_ROW& row) const
{
    const CItem* own = g_pItemStore ? g_pItemStore->FindItemByItemNumber(row.Item->ItemNum) : nullptr;
    if (own && IsCountableItemKind(own->Kind)) return own->CurrentCount;
    return 1;
}

// Handles a deal for the selected row in two steps: flag 0 checks it and opens the yes or no
// question, any other value sends the request. Both steps repeat the checks on selection and
// amount, because the list can change while the question is open.
void CBazaarVisitorWindow::RequestDeal(int flag)
{
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return;
    BAZAAR_VISITOR_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    if (row.Amount <= 0)
    {
        itemwin::OpenBox("请输入数量", 39);
        return;
    }
    CItem* own = g_pItemStore ? g_pItemStore->FindItemByItemNumber(row.Item->ItemNum) : nullptr;
    if (m_nKind == BAZAAR_TYPE_BUY && flag == 0 && !own)
    {
        itemwin::OpenBox("没有相关道具", 39);
        return;
    }
    if (flag == 0)
    {
        char text[160];
        const std::string name = VisitorItemName(*row.Item);
        std::snprintf(text, sizeof(text), m_nKind == BAZAAR_TYPE_SELL ? "要购买%s道具吗?" : "要出售%s道具吗?", name.c_str());
        itemwin::OpenBox(text, m_nKind == BAZAAR_TYPE_SELL ? 94 : 95);
        return;
    }
    if (m_nKind == BAZAAR_TYPE_SELL)
    {
        itemwin::SendField(
            FieldRequests::BazaarSellBuyItem(m_nOwnerClientIndex, row.Item->UniqueNumber, row.Amount));
    }
    else
    {
        // The item may have left the store after the question was asked; without it there is no
        // unique number to send.
        if (!own) return;
        // The entry number tells the server which of the shop's rows is meant, the unique number
        // which of the visitor's own items he gives.
        itemwin::SendField(FieldRequests::BazaarBuySellItem(
            m_nOwnerClientIndex, static_cast<uint32_t>(row.BuyEntryNum), own->UniqueNumber, row.Amount));
    }
    SetAppRequestEnable(false);
}

// Reads the bought item's unique number after 8 skipped bytes, then the amount, and hands the
// matching row to OnDealAnswer.
void CBazaarVisitorWindow::OnSellBuyItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto unique = reader.read<uint64_t>();
    const auto amount = reader.read<int32_t>();
    if (!reader.ok()) return;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].Item->UniqueNumber == unique)
        {
            OnDealAnswer(static_cast<int32_t>(i), amount, true);
            return;
        }
    // The row is no longer in the list, so OnDealAnswer does not run; requests have to be switched
    // on here or they would stay off.
    SetAppRequestEnable(true);
}

// Here the row is found by its entry number, since the items of a buy shop's rows carry no unique
// number. The body holds 4 skipped bytes, the entry, 8 skipped bytes and the amount.
void CBazaarVisitorWindow::OnBuySellItemOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto entry = reader.read<int32_t>();
    reader.skip(8);
    const auto amount = reader.read<int32_t>();
    if (!reader.ok()) return;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].BuyEntryNum == entry)
        {
            OnDealAnswer(static_cast<int32_t>(i), amount, false);
            return;
        }
    SetAppRequestEnable(true);
}

// Applies a finished deal to row index, which must be valid. It lowers the count, drops a row that
// reaches 0, keeps the selection on the same row and refreshes the sum. The row reference is dead
// after the erase, so the code below it indexes m_Rows anew.
void CBazaarVisitorWindow::OnDealAnswer(int32_t index, int32_t amount, bool purchase)
{
    BAZAAR_VISITOR_ROW& row = m_Rows[static_cast<size_t>(index)];
    row.Count -= amount;
    if (!purchase) row.Item->CurrentCount = row.Count;
    if (row.Count < 1)
    {
        // The row owns the item, so the tooltip has to let go of it before the erase destroys it.
        if (m_pTooltipItem == row.Item.get()) ShowItemTooltip(nullptr, 0, 0);
        m_Rows.erase(m_Rows.begin() + index);
        // Rows behind the erased one move up by one: with row 4 selected and row 2 erased, the
        // selection becomes 3. If the selected row itself went, nothing stays selected.
        if (m_nSelectedRow == index) m_nSelectedRow = -1;
        else if (m_nSelectedRow > index) --m_nSelectedRow;
        // An empty list means the shop is over for this visitor: the owner's sign is taken down if
        // he is still in the scene, and the window asks to close.
        if (m_Rows.empty())
        {
            if (g_pScene)
                if (auto found = g_pScene->m_OtherGears.find(m_nOwnerClientIndex); found != g_pScene->m_OtherGears.end() && found->second)
                    found->second->RemoveBazaarSign();
            itemwin::SystemLine("结束个人商店", kVisitorEndColour);
            RequestClose();
        }
    }
    else if (purchase)
        row.Amount = std::min(row.Amount, row.Count);
    // After a sale the selected row's amount starts again from 0, so the next sale needs a fresh
    // entry. The selection may by now be a different row from the one sold.
    if (!purchase && m_nSelectedRow >= 0) m_Rows[static_cast<size_t>(m_nSelectedRow)].Amount = 0;
    if (m_nSelectedRow >= 0)
        m_nSum = VisitorRowSum(m_Rows[static_cast<size_t>(m_nSelectedRow)]);
    SetAppRequestEnable(true);
}

// Empties the list and returns scrolling, selection and sum to their start. The tooltip goes first
// because clearing the rows destroys the item it may be showing.
void CBazaarVisitorWindow::ResetList()
{
    ShowItemTooltip(nullptr, 0, 0);
    m_Rows.clear();
    m_nSum = 0;
    m_nFirstRow = 0;
    m_nThumbOffset = 0;
    m_nSelectedRow = -1;
    m_nRowCount = BAZAAR_MAX_ROWS;
    m_nVisibleRows = BAZAAR_VISIBLE_ROWS;
}

// Sets a flag and destroys nothing, so OnDealAnswer and WndProc can go on using the window's
// members after calling it. The input method is switched off in case the amount box had turned it
// on.
void CBazaarVisitorWindow::RequestClose()
{
    AppSetImeMode(0, TRUE);
    m_bCloseRequested = TRUE;
}

// Edits the selected row's amount as a decimal number: 12 followed by the key 5 gives 125, and
// Backspace turns 125 back into 12. Keys that are not digits change nothing.
void CBazaarVisitorWindow::TypeDigit(LPARAM lParam)
{
    if (m_nEditField != kVisitorEditAmount || m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size()))
        return;
    BAZAAR_VISITOR_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
    if (lParam == BAZAAR_BACKSPACE_LPARAM)
        row.Amount /= 10;
    else
    {
        const int digit = DigitOfKeyMessage(lParam);
        if (digit < 0) return;
        // Worked out in 64 bits, because an amount near the limit times ten no longer fits in 32.
        int64_t value = int64_t{row.Amount} * 10 + digit;
        if (value > BAZAAR_MAX_VALUE)
        {
            itemwin::OpenBox("超过SPI的最大有效数量.(最大有效数量 20亿)", 39);
            value = BAZAAR_MAX_VALUE;
        }
        // The amount is held to what the shop has or wants, and in a buy shop also to the
        // visitor's stock: typing 125 against a count of 100 and a stock of 40 leaves 40.
        value = std::min<int64_t>(value, row.Count);
        if (m_nKind == BAZAAR_TYPE_BUY) value = std::min<int64_t>(value, OwnStock(row));
        row.Amount = static_cast<int32_t>(value);
    }
    m_nSum = VisitorRowSum(row);
}

// Draws list entry index in the slot screenRow. The two differ once the list is scrolled: fonts
// and button states belong to the slot, the contents to the entry.
void CBazaarVisitorWindow::RenderRow(int screenRow, int index)
{
    BAZAAR_VISITOR_ROW& row = m_Rows[static_cast<size_t>(index)];
    const int L = Left();
    // The list's top lies 404 above the bottom edge; WndProc uses the same figure to turn the
    // pointer into a row, so both must change together.
    const int y0 = Bottom() - 404 + BAZAAR_ROW_HEIGHT * screenRow;
    DrawImageAt(index == m_nSelectedRow ? m_pRowSelected.get() : m_pRowBack.get(), static_cast<float>(L + 441),
                static_cast<float>(y0));
    char icon[16];
    if (g_pItemIconCache && VisitorIconName(*row.Item, icon))
    {
        g_pItemIconCache->SetIcon(icon, L + 445, y0 + 4, 1.0f);
        g_pItemIconCache->Render();
    }
    CTextureFont* text = m_pFonts[static_cast<size_t>(screenRow * 4)].get();
    CTextureFont* count = m_pFonts[static_cast<size_t>(screenRow * 4 + 1)].get();
    CTextureFont* price = m_pFonts[static_cast<size_t>(screenRow * 4 + 2)].get();
    CTextureFont* amount = m_pFonts[static_cast<size_t>(screenRow * 4 + 3)].get();
    if (row.Count > 1) VisitorDrawRight(count, L + 470, y0 + 4, std::to_string(row.Count));
    if (text) text->DrawText(static_cast<float>(L + 479), static_cast<float>(y0 + 2), kVisitorTextColour, row.Text.c_str());
    const bool editing = index == m_nSelectedRow && m_nEditField == kVisitorEditAmount;
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    VisitorDrawRight(price, L + (sell ? 592 : 582), y0 + 17, BazaarGroupedNumber(row.Price));
    const int amountLeft = L + (sell ? 642 : 623);
    if (editing)
        DrawEditText(amount, amountLeft, y0 + 17, kVisitorTextColour, std::to_string(row.Amount).c_str());
    else
        VisitorDrawCentred(amount, amountLeft, sell ? 45 : 64, y0 + 17, std::to_string(row.Amount));
    // A reference, because the state set while drawing is the one WndProc goes by for the next
    // mouse message.
    int& state = m_nRowButtonStates[screenRow];
    if (!sell)
    {
        // Scrolling puts other entries into the same slot, so the disabled state is worked out at
        // each draw, and lifted again when the new entry is one the visitor owns.
        if (!row.OwnItem) state = BAZAAR_BUTTON_DISABLED;
        else if (state == BAZAAR_BUTTON_DISABLED) state = BAZAAR_BUTTON_NORMAL;
    }
    DrawImageAt(m_pRowButton[static_cast<size_t>(state)].get(), static_cast<float>(L + 691), static_cast<float>(y0 + 9));
}

void CBazaarVisitorWindow::Render()
{
    const int L = Left();
    const int H = Bottom();
    // Drawn before the shop's own images, so that these come out on top where the two overlap.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->Render();
    DrawImageAt(m_pBack.get(), static_cast<float>(L + 424), static_cast<float>(H - 455));
    DrawImageAt(m_pHeader.get(), static_cast<float>(L + 435), static_cast<float>(H - 425));
    DrawImageAt(m_pList.get(), static_cast<float>(L + 441), static_cast<float>(H - 404));
    DrawImageAt(m_pSumBox.get(), static_cast<float>(L + 435), static_cast<float>(H - 212));
    VisitorDrawRight(m_pFonts.back().get(), L + 665, H - 212, BazaarGroupedNumber(m_nSum));
    DrawImageAt(m_pExit[static_cast<size_t>(m_nButtonStates[0])].get(), static_cast<float>(L + 703), static_cast<float>(H - 212));
    DrawImageAt(m_pThumb.get(), static_cast<float>(L + 735), static_cast<float>(H - 403 + m_nThumbOffset));
    for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
    {
        const int index = m_nFirstRow + r;
        // Slots past the end of the list stay bare and show the list's background.
        if (index >= static_cast<int>(m_Rows.size())) break;
        RenderRow(r, index);
    }
}

// Routes mouse and keys to the rows, the exit button and the scroll bar. Escape, a handled scroll
// and a release that starts a deal count as consumed; other messages are passed on as not consumed
// even when they changed something here.
int CBazaarVisitorWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT p = itemwin::PointOf(lParam);
    const int rows = static_cast<int>(m_Rows.size());
    int& exit = m_nButtonStates[0];
    // While an item hangs at the pointer, tooltips stay as they are and a press selects no row.
    const bool pointerItem = faces::Hud() && faces::Hud()->HasItemAtCursor();
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
        {
            RequestClose();
            exit = BAZAAR_BUTTON_NORMAL;
            return UI_MESSAGE_CONSUMED;
        }
        // Digits typed into the chat line must not change the amount as well.
        if (!BazaarChatLineTakesInput()) TypeDigit(lParam);
        break;
    case WM_MOUSEMOVE:
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
        {
            int& state = m_nRowButtonStates[r];
            if (state == BAZAAR_BUTTON_DISABLED) continue;
            if (!HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r)) state = BAZAAR_BUTTON_NORMAL;
            else if (state != BAZAAR_BUTTON_PRESSED) state = BAZAAR_BUTTON_HOVER;
        }
        if (!HitTest(p.x, p.y, BAZAAR_HIT_EXIT, 0)) exit = BAZAAR_BUTTON_NORMAL;
        else if (exit != BAZAAR_BUTTON_PRESSED) exit = BAZAAR_BUTTON_HOVER;
        HandleScroll(msg, wParam, p, 730, 751);
        if (!pointerItem)
        {
            const int row = HitTest(p.x, p.y, BAZAAR_HIT_ICONS, 0) ? RowAtY(p.y, rows) : -1;
            ShowItemTooltip(row >= 0 ? m_Rows[static_cast<size_t>(row)].Item.get() : nullptr, p.x, p.y);
        }
        break;
    case WM_LBUTTONDOWN:
    {
        // Each press first switches the input method off; it comes back on below when the press
        // lands in an editable amount box.
        AppSetImeMode(0, TRUE);
        if (HitTest(p.x, p.y, BAZAAR_HIT_EXIT, 0)) exit = BAZAAR_BUTTON_PRESSED;
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
            if (m_nRowButtonStates[r] != BAZAAR_BUTTON_DISABLED && HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r))
                m_nRowButtonStates[r] = BAZAAR_BUTTON_PRESSED;
        // The quotient is the slot under the pointer, counted from the list's top: a point one row
        // height and 5 pixels down gives 1. RowAtY then yields the list entry.
        const int row = !pointerItem && HitTest(p.x, p.y, BAZAAR_HIT_ROW, (p.y - Bottom() + 404) / BAZAAR_ROW_HEIGHT)
                            ? RowAtY(p.y, rows)
                            : -1;
        // Set on the press, because the release on a row's button compares against it. A press
        // anywhere off the rows clears the selection.
        m_nSelectedRow = row;
        // A press off the rows leaves the last sum shown.
        if (row >= 0) m_nSum = VisitorRowSum(m_Rows[static_cast<size_t>(row)]);
        if (HandleScroll(msg, wParam, p, 730, 751)) return UI_MESSAGE_CONSUMED;
        m_nEditField = 0;
        const int screenRow = m_nSelectedRow - m_nFirstRow;
        if (m_nSelectedRow >= 0 && screenRow >= 0 && screenRow < BAZAAR_VISIBLE_ROWS)
        {
            const BAZAAR_VISITOR_ROW& selected = m_Rows[static_cast<size_t>(m_nSelectedRow)];
            const bool sell = m_nKind == BAZAAR_TYPE_SELL;
            const bool box = HitTest(p.x, p.y, sell ? BAZAAR_HIT_SELL_AMOUNT : BAZAAR_HIT_BUY_AMOUNT, screenRow);
            // In a sell shop an uncountable item keeps its amount of 1, so its box does not open.
            // A buy shop's box opens for any kind, and TypeDigit limits the entry by OwnStock.
            if (box && (!sell || IsCountableItemKind(selected.Item->Kind)))
            {
                m_nEditField = kVisitorEditAmount;
                AppSetImeMode(1, TRUE);
            }
        }
        break;
    }
    case WM_LBUTTONUP:
        // The result is ignored on purpose of order: the exit and row buttons below still have to
        // see this release.
        HandleScroll(msg, wParam, p, 730, 751);
        if (HitTest(p.x, p.y, BAZAAR_HIT_EXIT, 0))
        {
            RequestClose();
            exit = BAZAAR_BUTTON_NORMAL;
        }
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
        {
            if (m_nRowButtonStates[r] == BAZAAR_BUTTON_DISABLED || !HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r)) continue;
            m_nRowButtonStates[r] = BAZAAR_BUTTON_NORMAL;
            // The deal starts when the slot's entry is the one selected by the press, so a press
            // on one row and a release on another's button does nothing.
            if (m_nSelectedRow >= 0 && m_nSelectedRow == m_nFirstRow + r)
            {
                RequestDeal(0);
                return UI_MESSAGE_CONSUMED;
            }
        }
        break;
    case WM_MOUSEWHEEL:
        if (HandleScroll(msg, wParam, p, 730, 751)) return UI_MESSAGE_CONSUMED;
        break;
    default: break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}
