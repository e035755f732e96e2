/*
 * Sells cash items in tabbed lists, for the player or as a gift. AddShopItem sorts incoming
 * records into lists, and FinishShopItems then adds the colour list, maps tab slots to filled
 * lists and sizes the scroll bar. The selected item is the scroll position plus the selected row,
 * and preview, gift button, questions and purchase all read it through GetSelectedRecord. A buy or
 * gift click opens a question box and raises a waiting flag in the shop family, during which
 * WndProc takes no messages. The purchase itself is sent from Render once the family hands it
 * over.
 */
#include "windows/shops/CashShopWindow.h"

#include "core/ColorText.h"
#include "core/FixedField.h"
#include "data/GameData.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"
#include "windows/shops/ShopWindows.h"
#include "world/MyGear.h"
#include "world/MyGearPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kCashRowPitch = 64;
constexpr int32_t kCashBuildingNumber = 9999;
// CashShopIndex holds a list number in its low four bits and flags above them; this one puts the
// item into list 0 as well, and 0x20 draws the new mark.
constexpr uint8_t kCashAlsoListZero = 0x10;
constexpr uint8_t kCashNewMark = 0x20;
constexpr uint32_t kCashColourFlag = 0x10000;
constexpr uint32_t kCashNoGiftFlag = 0x20000;
constexpr int kCashArmourPosition = 5;
constexpr int kCashBuyBox = 71;
constexpr int kCashGiftNameBox = 112;
constexpr int kCashGiftConfirmBox = 113;
constexpr DWORD kCashPriceColour = 0xA8FF;
constexpr DWORD kCashNameColour = 0xFFFFFF;
constexpr DWORD kCashUnitColour = 0xFFBEB2;
constexpr int kCashDescriptionWidth = 175;
// Both offsets count bytes from the start of a message body: the receiver in the gift check's
// answer and the stock in the remaining-count message.
constexpr size_t kCashGiftReceiverOffset = 20;
constexpr size_t kCashStockOffset = 32;

// The rotation pad's buttons, relative to (left, mid): 0 and 1 turn the yaw, 2 and 3 the pitch,
// 4 sets both back.
constexpr std::array<RECT, CRotationPad::kButtonCount> kCashPadButtons = {{
    {475, 63, 487, 85}, {509, 63, 521, 85}, {488, 55, 508, 65}, {488, 81, 508, 93}, {488, 68, 508, 80},
}};

// All four edges are outside, so neighbouring areas that share an edge leave that line of pixels
// to neither of them.
bool CashInside(int x, int y, int left, int top, int right, int bottom)
{
    return left < x && x < right && top < y && y < bottom;
}

std::unique_ptr<CTextureFont> CashFont(int weight)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, weight, 1, 512, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

std::string CashName(const ITEM_INFO& info)
{
    return std::string(FixedFieldText(info.ItemName));
}

// Gives null when the registered shops are absent or of another class, so callers test the result
// before using it.
CShopWindows* CashFamily()
{
    return dynamic_cast<CShopWindows*>(faces::Shops());
}

// "[Level 30]" or "[Level 30~40]", in the colour code the pilot's level calls for.
std::string CashLevelTag(const ITEM_INFO& info, bool fits)
{
    // A Value73 of 0 means there is no upper level. The format pads to two places and prints a
    // zero as blanks: level 5 becomes "[Level  5]".
    char text[48];
    const char* code = fits ? "\\q" : "\\r";
    if (info.Value73)
        std::snprintf(text, sizeof(text), "%s[Level %2.d~%2.d]", code, info.Value72, info.Value73);
    else
        std::snprintf(text, sizeof(text), "%s[Level %2.d]", code, info.Value72);
    return text;
}
} // namespace

CCashShopWindow::CCashShopWindow(const std::array<uint8_t, 1100>& building)
    : m_Building(building), m_Pad(kCashPadButtons, CRotationPad::LATCH_RELEASE::ReleaseOverButton)
{
}

CCashShopWindow::~CCashShopWindow()
{
    // Virtual calls in a destructor reach no further than this class; the qualified name says so
    // openly.
    CCashShopWindow::DeleteDeviceObjects();
}

// Centres a panel 591 wide: on a screen 1024 wide the left edge is (1024 - 591) / 2 = 216. It is
// worked out on each call, so drawing and hit tests follow a change of screen size together.
int CCashShopWindow::Left()
{
    return (shopwin::ScreenWidth() - 591) / 2;
}

int CCashShopWindow::Mid()
{
    return shopwin::ScreenHeight() / 2;
}

// Creates pictures, fonts and scroll bar. A picture may come out null and is tested before later
// use, but RestoreDeviceObjects uses the fonts untested, so this has to run first.
HRESULT CCashShopWindow::InitDeviceObjects()
{
    char name[32];
    m_pBackground = MakeImage(FindImage("ca_bas"));
    m_pSelection = MakeImage(FindImage("casel"));
    for (int list = 0; list < CASH_LIST_COUNT; ++list)
    {
        std::snprintf(name, sizeof(name), "ca1_ad%d", list);
        m_pTabStrips[list] = MakeImage(FindImage(name));
    }
    for (int state = 0; state < 3; ++state)
    {
        std::snprintf(name, sizeof(name), "canob%d", state);
        m_pBuyButton[state] = MakeImage(FindImage(name));
        // The gift button is this project's own: normal, hovered, disabled.
        std::snprintf(name, sizeof(name), "cagift%d", state);
        m_pGiftButton[state] = MakeImage(FindImage(name));
    }
    for (int arrow = 0; arrow < 4; ++arrow)
    {
        std::snprintf(name, sizeof(name), "more_s%d", arrow);
        m_pArrows[arrow] = MakeImage(FindImage(name));
    }
    for (int mark = 0; mark < 2; ++mark)
    {
        std::snprintf(name, sizeof(name), "ca_n%d", mark);
        m_pNewMarks[mark] = MakeImage(FindImage(name));
        std::snprintf(name, sizeof(name), "limited%d", mark);
        m_pStock[mark] = MakeImage(FindImage(name));
    }
    m_pPadIdle = MakeImage(FindImage("innom"));
    for (int state = 0; state < 2; ++state)
        for (int button = 0; button < 5; ++button)
        {
            // The first digit is the pad's state and the second its button: "inven13" is button 3
            // in state 1. RenderColourPreview indexes the array in the same order.
            std::snprintf(name, sizeof(name), "inven%d%d", state, button);
            m_pPad[state][button] = MakeImage(FindImage(name));
        }
    m_pSoldOutRow = MakeImage(FindImage("soldouts"));
    m_pSoldOutDetail = MakeImage(FindImage("soldoutl"));
    for (auto& row : m_pRowFonts)
        for (int i = 0; i < 3; ++i)
            row[i] = CashFont(i == 0 ? 1 : 0);
    // Font 0 draws the item's name, 1 the price line, 2 the stock, and 3 to 12 the lines of the
    // description, which limits it to ten lines.
    for (int i = 0; i < 13; ++i)
        m_pDetailFonts[i] = CashFont(i == 0 ? 1 : 0);
    for (auto& font : m_pCashFonts)
        font = CashFont(0);
    m_pScrollBar = std::make_unique<CScrollBar>(0, Left() + 441, Mid() - 137, 297, CASH_VISIBLE_ROWS, 11, 38, nullptr, 0);
    m_pScrollBar->SetGameData(GetGameData());
    m_pScrollBar->InitDeviceObjects();
    return S_OK;
}

HRESULT CCashShopWindow::RestoreDeviceObjects()
{
    // Repeated calls end here. Pictures added to the lists after this point are therefore restored
    // by LoadBigPicture itself.
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pBackground.get(), m_pSelection.get(), m_pSoldOutRow.get(), m_pSoldOutDetail.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto& image : m_pTabStrips)
        if (image) image->RestoreDeviceObjects();
    for (auto* images : {&m_pBuyButton, &m_pGiftButton})
        for (auto& image : *images)
            if (image) image->RestoreDeviceObjects();
    for (auto& image : m_pArrows)
        if (image) image->RestoreDeviceObjects();
    if (m_pPadIdle) m_pPadIdle->RestoreDeviceObjects();
    for (auto& row : m_pPad)
        for (auto& image : row)
            if (image) image->RestoreDeviceObjects();
    for (auto* images : {&m_pNewMarks, &m_pStock})
        for (auto& image : *images)
            if (image) image->RestoreDeviceObjects();
    for (auto& row : m_pRowFonts)
        for (auto& font : row)
            font->RestoreDeviceObjects();
    for (auto& font : m_pDetailFonts)
        font->RestoreDeviceObjects();
    for (auto& font : m_pCashFonts)
        font->RestoreDeviceObjects();
    for (auto& list : m_Lists)
        for (auto& entry : list)
            if (entry.pPicture) entry.pPicture->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CCashShopWindow::InvalidateDeviceObjects()
{
    // Returning early when nothing is restored lets DeleteDeviceObjects call this at any time,
    // even after the fonts and pictures are gone.
    if (!m_bRestored) return S_OK;
    for (CUIImage* image : {m_pBackground.get(), m_pSelection.get(), m_pSoldOutRow.get(), m_pSoldOutDetail.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto& image : m_pTabStrips)
        if (image) image->InvalidateDeviceObjects();
    for (auto* images : {&m_pBuyButton, &m_pGiftButton})
        for (auto& image : *images)
            if (image) image->InvalidateDeviceObjects();
    for (auto& image : m_pArrows)
        if (image) image->InvalidateDeviceObjects();
    if (m_pPadIdle) m_pPadIdle->InvalidateDeviceObjects();
    for (auto& row : m_pPad)
        for (auto& image : row)
            if (image) image->InvalidateDeviceObjects();
    for (auto* images : {&m_pNewMarks, &m_pStock})
        for (auto& image : *images)
            if (image) image->InvalidateDeviceObjects();
    for (auto& row : m_pRowFonts)
        for (auto& font : row)
            font->InvalidateDeviceObjects();
    for (auto& font : m_pDetailFonts)
        font->InvalidateDeviceObjects();
    for (auto& font : m_pCashFonts)
        font->InvalidateDeviceObjects();
    for (auto& list : m_Lists)
        for (auto& entry : list)
            if (entry.pPicture) entry.pPicture->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CCashShopWindow::DeleteDeviceObjects()
{
    // Invalidating comes first, while the objects still exist, and also lowers the restored flag
    // so that a later create and restore start afresh.
    InvalidateDeviceObjects();
    for (auto* image : {&m_pBackground, &m_pSelection, &m_pSoldOutRow, &m_pSoldOutDetail})
        image->reset();
    for (auto& image : m_pTabStrips)
        image.reset();
    for (auto* images : {&m_pBuyButton, &m_pGiftButton})
        for (auto& image : *images)
            image.reset();
    for (auto& image : m_pArrows)
        image.reset();
    m_pPadIdle.reset();
    for (auto& row : m_pPad)
        for (auto& image : row)
            image.reset();
    for (auto* images : {&m_pNewMarks, &m_pStock})
        for (auto& image : *images)
            image.reset();
    for (auto& row : m_pRowFonts)
        for (auto& font : row)
            if (font)
            {
                font->DeleteDeviceObjects();
                font.reset();
            }
    for (auto* fonts : {&m_pDetailFonts})
        for (auto& font : *fonts)
            if (font)
            {
                font->DeleteDeviceObjects();
                font.reset();
            }
    for (auto& font : m_pCashFonts)
        if (font)
        {
            font->DeleteDeviceObjects();
            font.reset();
        }
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    // The entries own their pictures, so the lists go too; the goods have to be added again before
    // the window can show any.
    for (auto& list : m_Lists)
        list.clear();
    return S_OK;
}

// Lists

int CCashShopWindow::FindShopItem(int list, uint32_t itemNumber) const
{
    const auto& entries = m_Lists[list];
    for (size_t row = 0; row < entries.size(); ++row)
        if (entries[row].Record.ItemNum == itemNumber) return static_cast<int>(row);
    return -1;
}

std::unique_ptr<CUIImage> CCashShopWindow::LoadBigPicture(uint32_t imageNumber) const
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "bigitem.tex");
    CGameData archive;
    archive.SetFile(path.c_str(), 0, nullptr, 0, 0);
    char name[16];
    // Entries are named by the image number padded to eight digits: 7001 becomes "00007001".
    std::snprintf(name, sizeof(name), "%08u", imageNumber);
    std::unique_ptr<CGameDataEntry> entry = archive.ReadEntry(name);
    std::unique_ptr<CUIImage> picture = MakeImage(entry.get());
    // Goods can arrive while the window is already restored, when RestoreDeviceObjects would
    // return at once, so a new picture is restored here.
    if (picture && m_bRestored) picture->RestoreDeviceObjects();
    return picture;
}

// Each entry loads its own picture, so an item that goes into two lists has it loaded twice.
void CCashShopWindow::Append(int list, const SHOP_ITEM& record, uint32_t imageNumber)
{
    CASH_SHOP_ENTRY entry;
    entry.Record = record;
    entry.pPicture = LoadBigPicture(imageNumber);
    m_Lists[list].push_back(std::move(entry));
}

// Records that can't be read, or whose item has no info, are dropped. A repeated item keeps the
// record that came first.
void CCashShopWindow::AddShopItem(std::span<const uint8_t> bytes)
{
    std::optional<SHOP_ITEM> record = shop::ReadShopItem(bytes);
    if (!record) return;
    const ITEM_INFO* info = shop::ItemInfo(record->ItemNum);
    if (!info) return;
    // An index of 0x13 puts the item into list 3 and, through the 0x10 flag, into list 0. With
    // 0x10 alone both steps aim at list 0, and the second finds the item already there.
    const int list = record->CashShopIndex & 0x0F;
    // Four bits reach 15, so numbers past the colour list are refused here before they can index
    // m_Lists.
    if (list < CASH_COLOUR_LIST + 1 && FindShopItem(list, record->ItemNum) < 0) Append(list, *record, info->ImageNum);
    if ((record->CashShopIndex & kCashAlsoListZero) && FindShopItem(0, record->ItemNum) < 0)
        Append(0, *record, info->ImageNum);
}

// Builds the colour goods from the item table, based on the armour now worn. It starts by emptying
// the list, so without armour there is no colour tab.
void CCashShopWindow::RebuildColorList()
{
    m_Lists[CASH_COLOUR_LIST].clear();
    const CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kCashArmourPosition) : nullptr;
    if (!armour) return;
    const ITEM_INFO* armourInfo = shop::ItemInfo(armour->ItemNum);
    // Drops the last two digits of the armour's image number: 7001234 becomes 7001200, and the
    // loop tries item numbers 7001201, 7001202 and so on.
    const uint32_t base = (armourInfo ? armourInfo->ImageNum : 0) / 100 * 100;
    for (int b = 1; b < GetAppOwnCraftColourCount(); ++b)
    {
        const ITEM_INFO* info = shop::ItemInfo(base + static_cast<uint32_t>(b));
        // Numbers in the range that have no item, or an item without the colour flag, are skipped,
        // so gaps between colours do no harm.
        if (!info || !(info->Flags & kCashColourFlag)) continue;
        // Starts from zeros, which leaves CashShopIndex at 0 and so draws no new mark on a colour
        // row.
        SHOP_ITEM record{};
        record.ItemNum = info->ItemNum;
        std::snprintf(record.ItemName, sizeof(record.ItemName), "%s", CashName(*info).c_str());
        record.MinTradeQuantity = info->PiecesPerUnit;
        record.Price = shop::SpecialPrice(*info);
        record.Kind = info->Kind;
        // A negative count means no stock limit: the rows then show neither a remaining number nor
        // a sold-out picture.
        record.RemainCount = -1;
        Append(CASH_COLOUR_LIST, record, info->ImageNum);
    }
}

// Packs the filled lists into the slots from the left. If lists 0 and 2 and the colour list hold
// goods, slots 0, 1 and 2 show them in that order and the others stay at -1.
void CCashShopWindow::BuildTabOrder()
{
    std::fill(std::begin(m_nSlotList), std::end(m_nSlotList), -1);
    int slot = 0;
    for (int list = 0; list <= CASH_COLOUR_LIST; ++list)
        if (!m_Lists[list].empty()) m_nSlotList[slot++] = list;
    // An empty colour list is marked -2, not -1, because GetListOfSlot answers -1 for an unused
    // slot, and the two must not compare equal where code asks whether the colour tab is open.
    m_nColourList = m_Lists[CASH_COLOUR_LIST].empty() ? -2 : CASH_COLOUR_LIST;
}

// Starts at 1 because the caller has already found list 0 empty. When nothing is filled it returns
// 0, whose size of 0 is then the right count for the scroll bar.
int CCashShopWindow::NextNonEmptyList() const
{
    for (int list = 1; list <= CASH_COLOUR_LIST; ++list)
        if (!m_Lists[list].empty()) return list;
    return 0;
}

int CCashShopWindow::GetListOfSlot(int slot) const
{
    // Out-of-range slots give the same -1 as unused ones, so callers need a single test before
    // indexing m_Lists.
    return slot >= 0 && slot < CASH_LIST_COUNT ? m_nSlotList[slot] : -1;
}

int CCashShopWindow::GetScrollPosition() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

// Called once the records are in. The colour list must be rebuilt before the tab order, which
// looks at which lists are filled.
void CCashShopWindow::FinishShopItems()
{
    RebuildColorList();
    BuildTabOrder();
    if (m_pScrollBar)
    {
        m_pScrollBar->Reset();
        // Sizes the bar for the first filled list, which is the one slot 0 shows after
        // BuildTabOrder.
        const int list = m_Lists[0].empty() ? NextNonEmptyList() : 0;
        m_pScrollBar->SetItemCount(static_cast<int>(m_Lists[list].size()));
    }
    if (GetListOfSlot(m_nCurrentSlot) >= 0) UpdateGiftButton();
}

// Empties the shop for a new set of goods. The waiting flag is lowered as well, since WndProc
// would otherwise go on ignoring input.
void CCashShopWindow::ResetTabs()
{
    m_bGiftEnabled = 0;
    for (auto& list : m_Lists)
        list.clear();
    std::fill(std::begin(m_nSlotList), std::end(m_nSlotList), -1);
    m_nCurrentSlot = 0;
    m_nSelectedRow = 0;
    if (CShopWindows* family = CashFamily()) family->SetCashShopWaiting(0);
}

void CCashShopWindow::RequestGoods()
{
    shopwin::SendField(FieldRequests::ShopGetShopItemList(shop::BuildingNumber(m_Building)));
}

// Turns requests on again; CarryOutPurchase turns them off just before it sends a purchase.
void CCashShopWindow::SetShopOpenFlag()
{
    SetAppRequestEnable(true);
}

void CCashShopWindow::SetRemainCount(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto itemNumber = reader.read<uint32_t>();
    // The item number took the first 4 bytes, so 28 more are skipped to reach the stock at byte
    // 32.
    reader.skip(kCashStockOffset - sizeof(uint32_t));
    const auto stock = reader.read<int32_t>();
    // A body that is too short is dropped before anything changes.
    if (!reader.ok()) return;
    // The search goes on after a match, because the same item may stand in its own list and in
    // list 0.
    for (auto& list : m_Lists)
        for (auto& entry : list)
            if (entry.Record.ItemNum == itemNumber) entry.Record.RemainCount = stock;
}

void CCashShopWindow::SetMoney(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto a = reader.read<uint32_t>();
    const auto b = reader.read<uint32_t>();
    // Both amounts are read before either is stored, so a short message can't leave one new and
    // one old.
    if (!reader.ok()) return;
    m_nCashA = a;
    m_nCashB = b;
}

// Gives null for an unused tab or a row past the end. The pointer leads into the list's own
// storage, so it holds only until that list is changed or cleared.
const SHOP_ITEM* CCashShopWindow::GetSelectedRecord() const
{
    const int list = GetListOfSlot(m_nCurrentSlot);
    if (list < 0) return nullptr;
    // m_nSelectedRow counts from the top visible row: with the list scrolled to 3, row 2 means
    // entry 5.
    const size_t index = static_cast<size_t>(GetScrollPosition() + m_nSelectedRow);
    return index < m_Lists[list].size() ? &m_Lists[list][index].Record : nullptr;
}

// Has to run after each change of tab, row or scroll position, since the answer belongs to the
// selected item. Colours can't be given; an item without info counts as giftable because no flag
// forbids it.
void CCashShopWindow::UpdateGiftButton()
{
    const int list = GetListOfSlot(m_nCurrentSlot);
    const SHOP_ITEM* record = GetSelectedRecord();
    const ITEM_INFO* info = record ? shop::ItemInfo(record->ItemNum) : nullptr;
    m_bGiftEnabled = list >= 0 && list <= CASH_COLOUR_LIST && list != m_nColourList && record &&
                     (!info || !(info->Flags & kCashNoGiftFlag));
}

void CCashShopWindow::SelectSlot(int slot)
{
    const int list = GetListOfSlot(slot);
    if (list < 0) return;
    m_nCurrentSlot = slot;
    m_nSelectedRow = 0;
    if (m_pScrollBar)
    {
        // Selection and scroll both go back to the top before the new count is set, so the old
        // tab's position is not carried into a shorter list.
        m_pScrollBar->Reset();
        m_pScrollBar->SetItemCount(static_cast<int>(m_Lists[list].size()));
    }
    // Opening the colour tab shows its first colour on the craft at once.
    if (list == m_nColourList) PreviewSelected();
    UpdateGiftButton();
}

void CCashShopWindow::PreviewSelected()
{
    const SHOP_ITEM* record = GetSelectedRecord();
    const ITEM_INFO* info = record ? shop::ItemInfo(record->ItemNum) : nullptr;
    const CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kCashArmourPosition) : nullptr;
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    // Nothing is previewed without a known item, worn armour and the player's own record, or when
    // the item is not meant for the player's unit kind.
    if (!info || !armour || !own || !IsFlagAllowed(info->ReqUnitKind, own->UnitKind)) return;
    const ITEM_INFO* armourInfo = shop::ItemInfo(armour->ItemNum);
    // Uses the armour's image number as the base, or its item number when the image is unknown or
    // 0.
    const uint32_t base = armourInfo && armourInfo->ImageNum ? armourInfo->ImageNum : armour->ItemNum;
    if (IItemWindows* items = faces::Items())
        items->PreviewCashItem(info->ItemNum,
                               static_cast<int32_t>(static_cast<int64_t>(info->ItemNum) - base));
}

// Purchase and gift

bool CCashShopWindow::IsPromptOpen() const
{
    const CShopWindows* family = CashFamily();
    return family && family->IsCashShopWaiting();
}

void CCashShopWindow::AskBuy()
{
    const SHOP_ITEM* record = GetSelectedRecord();
    const ITEM_INFO* info = record ? shop::ItemInfo(record->ItemNum) : nullptr;
    if (!info) return;
    // Clears a receiver left over from an earlier gift, which would otherwise be sent along with
    // this purchase.
    m_nGiftReceiver = 0;
    char text[128];
    std::snprintf(text, sizeof(text), "要购买%s道具吗?", CashName(*info).c_str());
    if (IMessageBoxes* boxes = shopwin::Boxes()) boxes->AddMessageBox(text, kCashBuyBox);
}

void CCashShopWindow::AskGiftReceiver()
{
    const SHOP_ITEM* record = GetSelectedRecord();
    if (!record) return;
    // The flag goes up before the box is added, so the shop already ignores input while the name
    // is being typed.
    if (CShopWindows* family = CashFamily()) family->SetCashShopWaiting(1);
    if (IMessageBoxes* boxes = shopwin::Boxes())
        boxes->AddMessageBox("请输入要赠送的角色名称。", kCashGiftNameBox, 0, 0, 0, record->ItemNum);
}

// Takes the receiver's number from the answer and asks for confirmation. A body too short to hold
// it opens no box and leaves the old receiver in place.
void CCashShopWindow::OnGiftTargetChecked(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    reader.skip(kCashGiftReceiverOffset);
    const auto receiver = reader.read<uint32_t>();
    if (!reader.ok()) return;
    m_nGiftReceiver = receiver;
    const SHOP_ITEM* record = GetSelectedRecord();
    const ITEM_INFO* info = record ? shop::ItemInfo(record->ItemNum) : nullptr;
    char text[128];
    std::snprintf(text, sizeof(text), "确定赠送%s道具吗？", info ? CashName(*info).c_str() : "");
    if (IMessageBoxes* boxes = shopwin::Boxes()) boxes->AddMessageBox(text, kCashGiftConfirmBox);
}

// Looks the selected item up again and compares its price with the money held before sending. The
// stored receiver goes along, and 0 stands for an ordinary purchase.
void CCashShopWindow::CarryOutPurchase()
{
    const SHOP_ITEM* record = GetSelectedRecord();
    const ITEM_INFO* info = record ? shop::ItemInfo(record->ItemNum) : nullptr;
    if (!info) return;
    // One amount is widened before adding, so the sum can't wrap: 3,000,000,000 and 2,000,000,000
    // make 5,000,000,000 and not 705,032,704.
    if (static_cast<uint64_t>(m_nCashA) + m_nCashB < shop::SpecialPrice(*info))
    {
        shopwin::SystemLine("E元不足", shopwin::kRefusalColour);
        return;
    }
    // Requests are switched off until SetShopOpenFlag switches them on again.
    SetAppRequestEnable(false);
    shopwin::SendField(FieldRequests::ShopBuyCashItem(
        kCashBuildingNumber, info->ItemNum, static_cast<int32_t>(info->PiecesPerUnit), m_nGiftReceiver));
    // The receiver has been used for this request; clearing it keeps the next purchase from going
    // to the same pilot.
    m_nGiftReceiver = 0;
}

// Input

int CCashShopWindow::OnLButtonDown(int x, int y)
{
    if (shopwin::HasBox(kCashBuyBox)) return UI_MESSAGE_NOT_CONSUMED;
    const int left = Left(), mid = Mid();
    if (m_bGiftEnabled && CashInside(x, y, left + 545, mid + 130, left + 635, mid + 159))
    {
        m_bGiftPressed = 1;
        return UI_MESSAGE_CONSUMED;
    }
    if (CashInside(x, y, left + 545, mid + 100, left + 635, mid + 129))
    {
        m_bBuyPressed = 1;
        m_nBuyState = 2;
        return UI_MESSAGE_CONSUMED;
    }
    const int list = GetListOfSlot(m_nCurrentSlot);
    for (int row = 0; row < CASH_VISIBLE_ROWS; ++row)
        if (CashInside(x, y, left + 23, mid - 145 + kCashRowPitch * row, left + 428, mid - 81 + kCashRowPitch * row))
        {
            // A click on a row without goods is still consumed but leaves the selection alone.
            if (list >= 0 && static_cast<size_t>(GetScrollPosition() + row) < m_Lists[list].size())
            {
                m_nSelectedRow = row;
                if (list == m_nColourList) PreviewSelected();
                UpdateGiftButton();
            }
            return UI_MESSAGE_CONSUMED;
        }
    if (mid - 171 < y && y < mid - 157)
        for (int slot = 0; slot < CASH_LIST_COUNT; ++slot)
        {
            const int slotList = GetListOfSlot(slot);
            if (slotList < 0 || m_Lists[slotList].empty()) continue;
            // Each test starts at the strip's left edge and only the right edge moves: left + 105
            // for slot 0, left + 180 for slot 1, left + 255 for slot 2. The slots must be tried in
            // rising order, or a wide one would take its left neighbours' clicks.
            if (left + 14 < x && x < left + 14 + 91 + 75 * slot)
            {
                SelectSlot(slot);
                return UI_MESSAGE_CONSUMED;
            }
        }
    if (CashInside(x, y, left + 700, mid - 196, left + 716, mid - 180))
    {
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->CloseBuilding(2);
        return UI_MESSAGE_CONSUMED;
    }
    // Clicks elsewhere on the panel are consumed too, and those outside it are passed on.
    return CashInside(x, y, left - 1, mid - 200, left + 592, mid + 199) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

// A button acts only when the mouse was pressed on it and is released over it with an item
// selected; sliding off before letting go cancels.
int CCashShopWindow::OnLButtonUp(int x, int y)
{
    const int left = Left(), mid = Mid();
    int result = UI_MESSAGE_NOT_CONSUMED;
    if (m_bBuyPressed && CashInside(x, y, left + 545, mid + 100, left + 635, mid + 129) && GetSelectedRecord())
    {
        if (CShopWindows* family = CashFamily()) family->SetCashShopWaiting(1);
        AskBuy();
        result = UI_MESSAGE_CONSUMED;
    }
    if (m_bGiftPressed && m_bGiftEnabled && CashInside(x, y, left + 545, mid + 130, left + 635, mid + 159))
    {
        AskGiftReceiver();
        result = UI_MESSAGE_CONSUMED;
    }
    // Both latches are cleared wherever the release happens, so a press can't be completed by a
    // later release.
    m_bBuyPressed = m_bGiftPressed = 0;
    m_nBuyState = 0;
    return result;
}

int CCashShopWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsPromptOpen()) return UI_MESSAGE_NOT_CONSUMED;
    // The scroll bar sees the message first. Its position is remembered because a scroll changes
    // which item the selected row stands for, even if the bar does not consume the message.
    const int before = GetScrollPosition();
    if (m_pScrollBar && m_pScrollBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
    {
        if (GetScrollPosition() != before) UpdateGiftButton();
        return UI_MESSAGE_CONSUMED;
    }
    if (GetScrollPosition() != before) UpdateGiftButton();
    if (msg == WM_MOUSEWHEEL)
    {
        // The row may now stand for another item, so the preview is brought up to date.
        PreviewSelected();
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if ((msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) &&
        GetListOfSlot(m_nCurrentSlot) == m_nColourList &&
        OnRotationPad(msg, shopwin::PointOf(lParam)) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT at = shopwin::PointOf(lParam);
        const int left = Left(), mid = Mid();
        if (CashInside(at.x, at.y, left + 545, mid + 100, left + 635, mid + 129))
            m_nBuyState = m_bBuyPressed ? 2 : 1;
        else
            m_nBuyState = 0;
        // Set even when gifts are disabled; Render then shows the disabled picture whatever this
        // holds.
        m_nGiftState = CashInside(at.x, at.y, left + 545, mid + 130, left + 635, mid + 159) ? 1 : 0;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT at = shopwin::PointOf(lParam);
        return OnLButtonDown(at.x, at.y);
    }
    case WM_LBUTTONUP:
    {
        const POINT at = shopwin::PointOf(lParam);
        return OnLButtonUp(at.x, at.y);
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CCashShopWindow::OnRotationPad(UINT msg, POINT at)
{
    // The pad's buttons are given relative to (left, mid), so the pointer is shifted first: a
    // point at left + 498, mid + 74 becomes (498, 74), inside the reset button.
    const ROTATION_PAD_RESULT result = m_Pad.OnMessage(msg, {at.x - Left(), at.y - Mid()});
    if (result == ROTATION_PAD_RESULT::Reset && g_pMyGear)
    {
        g_pMyGear->Preview().SetPreviewPitch(CRotationPad::kResetPitch);
        g_pMyGear->Preview().SetPreviewYaw(CRotationPad::kResetYaw);
    }
    return result == ROTATION_PAD_RESULT::Passed ? UI_MESSAGE_NOT_CONSUMED : UI_MESSAGE_CONSUMED;
}

// Frame and drawing

void CCashShopWindow::Tick()
{
    if (g_pMyGear)
    {
        float yaw = g_pMyGear->Preview().GetPreviewYaw();
        float pitch = g_pMyGear->Preview().GetPreviewPitch();
        // Reads both angles, lets the pad change them while a button is held, and writes them
        // back, so the preview itself stays the one place that keeps them.
        m_Pad.Turn(yaw, pitch);
        g_pMyGear->Preview().SetPreviewYaw(yaw);
        g_pMyGear->Preview().SetPreviewPitch(pitch);
    }
    const DWORD now = timeGetTime();
    // Unsigned subtraction stays right when the millisecond clock wraps to 0: a toggle at
    // 4294967000 and a time of 1000 give 1296.
    if (now - m_dwStockToggle > 1000)
    {
        m_bStockBlink = !m_bStockBlink;
        m_dwStockToggle = now;
    }
}

void CCashShopWindow::RenderRows(int list)
{
    const int left = Left(), mid = Mid();
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    const int level = own ? own->Level : 0;
    const int first = GetScrollPosition();
    const auto& entries = m_Lists[list];
    for (int row = 0; row < CASH_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(first + row);
        // A list shorter than the visible rows ends the drawing early; the remaining rows stay
        // blank.
        if (index >= entries.size()) break;
        const CASH_SHOP_ENTRY& entry = entries[index];
        const ITEM_INFO* info = shop::ItemInfo(entry.Record.ItemNum);
        const float y = static_cast<float>(mid + kCashRowPitch * row);
        DrawImageAt(entry.pPicture.get(), static_cast<float>(left + 25), y - 144);
        if (entry.Record.CashShopIndex & kCashNewMark)
            DrawImageAt(m_pNewMarks[m_nMarkIndex].get(), static_cast<float>(left + 25), y - 144);
        // Without item info the row keeps its picture and mark but has no text to show.
        if (!info) continue;
        const auto& fonts = m_pRowFonts[row];
        fonts[0]->DrawText(static_cast<float>(left + 124), y - 137, kCashNameColour, CashName(*info).c_str());
        char text[64];
        std::snprintf(text, sizeof(text), "%d个/1包", info->PiecesPerUnit);
        fonts[1]->DrawText(static_cast<float>(left + 124), y - 122, kCashUnitColour, text);
        const std::string price = shop::Separated(shop::SpecialPrice(*info));
        fonts[2]->DrawText(static_cast<float>(left + 124), y - 107, kCashPriceColour, price.c_str());
        fonts[2]->DrawText(static_cast<float>(left + 169), y - 107, kCashPriceColour, "E元");
        // A Value73 of 0 sets no upper limit. Without an own record the level counts as 0, so the
        // tag is coloured as unfit for goods that need a higher one.
        const bool fits = level >= info->Value72 && (!info->Value73 || level <= info->Value73);
        // The tag with a level range is longer, so it starts 18 pixels further left.
        fonts[2]->DrawText(static_cast<float>(left + (info->Value73 ? 207 : 225)), y - 107, kCashPriceColour,
                           CashLevelTag(*info, fits).c_str());
        if (entry.Record.RemainCount >= 0)
        {
            std::snprintf(text, sizeof(text), "\\y剩余数量: %d个\\y", entry.Record.RemainCount);
            fonts[2]->DrawText(static_cast<float>(left + 320), y - 107, shopwin::kTextColour, text);
        }
        if (entry.Record.RemainCount >= 0)
        {
            // Sold-out goods keep picture 0 steadily, while limited goods still in stock switch
            // between pictures 0 and 1 as Tick flips the blink flag.
            const int image = entry.Record.RemainCount == 0 ? 0 : m_bStockBlink;
            DrawImageAt(m_pStock[image].get(), static_cast<float>(left + 23), y - 147);
            if (entry.Record.RemainCount == 0) DrawImageAt(m_pSoldOutRow.get(), static_cast<float>(left + 23), y - 147);
        }
    }
    DrawImageAt(m_pSelection.get(), static_cast<float>(left + 23), static_cast<float>(mid - 147 + kCashRowPitch * m_nSelectedRow));
    // The blink variant lights over its arrow.
    if (entries.size() >= static_cast<size_t>(first) + CASH_VISIBLE_ROWS)
    {
        DrawImageAt(m_pArrows[0].get(), static_cast<float>(left + 437), static_cast<float>(mid + 161));
        if (m_bBlink) DrawImageAt(m_pArrows[3].get(), static_cast<float>(left + 437), static_cast<float>(mid + 161));
    }
    if (first > 0)
    {
        DrawImageAt(m_pArrows[2].get(), static_cast<float>(left + 437), static_cast<float>(mid - 149));
        if (m_bBlink) DrawImageAt(m_pArrows[1].get(), static_cast<float>(left + 437), static_cast<float>(mid - 149));
    }
}

void CCashShopWindow::RenderDetail(const CASH_SHOP_ENTRY& entry)
{
    const ITEM_INFO* info = shop::ItemInfo(entry.Record.ItemNum);
    if (!info) return;
    const int left = Left(), mid = Mid();
    DrawImageAt(entry.pPicture.get(), static_cast<float>(left + 540), static_cast<float>(mid - 150));
    const auto centred = [&](CTextureFont* font, int y, DWORD colour, const std::string& text) {
        SIZE size{};
        font->GetTextExtent(&size, text.c_str());
        font->DrawText(static_cast<float>(left + 582 - size.cx / 2), static_cast<float>(y), colour, text.c_str());
    };
    centred(m_pDetailFonts[0].get(), mid - 88, kCashNameColour, CashName(*info));
    char text[128];
    const std::string price = shop::Separated(shop::SpecialPrice(*info));
    if (info->Value73)
        std::snprintf(text, sizeof(text), "%3.d个/1包 \\e%s E元 \\q[Level %d~%d]", info->PiecesPerUnit, price.c_str(),
                      info->Value72, info->Value73);
    else
        std::snprintf(text, sizeof(text), "%3.d个/1包 \\e%s E元 \\q[Level %d]", info->PiecesPerUnit, price.c_str(),
                      info->Value72);
    centred(m_pDetailFonts[1].get(), mid - 73, kCashUnitColour, text);
    if (entry.Record.RemainCount >= 0)
    {
        std::snprintf(text, sizeof(text), "\\y剩余数量: %d个\\y", entry.Record.RemainCount);
        centred(m_pDetailFonts[2].get(), mid - 58, shopwin::kTextColour, text);
    }
    std::vector<std::string> lines;
    // The length is bounded by the field's size, because a description that fills the field may
    // have no terminating zero.
    const std::string description(info->Description, strnlen(info->Description, sizeof(info->Description)));
    CTextureFont* measure = m_pDetailFonts[3].get();
    // Wraps at 175 pixels, measured with font 3. The piece is copied into a string first, since a
    // string_view need not end in a zero as GetTextExtent expects.
    WrapColoredText(description, kCashDescriptionWidth, lines, [measure](std::string_view piece) {
        SIZE size{};
        measure->GetTextExtent(&size, std::string(piece).c_str());
        return static_cast<int>(size.cx);
    }, 0);
    // Each line has its own font, 3 to 12, so lines after the tenth are dropped. Lines are 15
    // apart, from mid - 35 down to mid + 100.
    for (size_t n = 0; n < lines.size() && n + 3 < 13; ++n)
        m_pDetailFonts[n + 3]->DrawText(static_cast<float>(left + 502), static_cast<float>(mid - 35 + 15 * static_cast<int>(n)),
                                        shopwin::kTextColour, lines[n].c_str());
    if (entry.Record.RemainCount == 0)
        DrawImageAt(m_pSoldOutDetail.get(), static_cast<float>(left + 467), static_cast<float>(mid - 158));
}

void CCashShopWindow::RenderColourPreview()
{
    const int left = Left(), mid = Mid();
    if (g_pMyGear)
    {
        g_pMyGear->Preview().PrepareShopPreview();
        g_pMyGear->Preview().ShowItemWindowPreviewAt(left + 495, mid - 105);
    }
    const int button = m_Pad.GetButton();
    // A negative button means none is active and takes the idle picture. Otherwise state 1 uses
    // the second row of pictures and other states the first.
    CUIImage* pad = button < 0 ? m_pPadIdle.get() : m_pPad[m_Pad.GetState() == 1 ? 1 : 0][button].get();
    DrawImageAt(pad, static_cast<float>(left + 475), static_cast<float>(mid + 55));
}

void CCashShopWindow::Render()
{
    // A confirmed purchase is taken from the family here, before drawing, and carried out in this
    // frame.
    if (CShopWindows* family = CashFamily(); family && family->TakeCashShopPurchase()) CarryOutPurchase();
    const float elapsed = GetAppFrameElapsedTime();
    m_fBlinkTimer -= elapsed;
    if (m_fBlinkTimer < 0.0f)
    {
        // The timer is set to a full half second again instead of adding to what is left, so one
        // long frame flips the arrows once and not several times.
        m_fBlinkTimer = 0.5f;
        m_bBlink = !m_bBlink;
    }
    m_fMarkTimer -= elapsed;
    if (m_fMarkTimer < 0.0f)
    {
        m_fMarkTimer = 1.0f;
        m_nMarkIndex = 1 - m_nMarkIndex;
    }
    const int left = Left(), mid = Mid();
    DrawImageAt(m_pBackground.get(), static_cast<float>(left), static_cast<float>(mid - 199));
    DrawImageAt(m_pTabStrips[m_nCurrentSlot].get(), static_cast<float>(left + 14), static_cast<float>(mid - 171));
    if (m_pScrollBar)
    {
        // The list follows the screen's size: the bar and its wheel area are placed every frame.
        m_pScrollBar->Move(left + 441, mid - 137);
        m_pScrollBar->SetWheelArea(left + 14, mid - 145, left + 440, mid - 145 + 298);
        m_pScrollBar->Render();
    }
    const int list = GetListOfSlot(m_nCurrentSlot);
    if (list >= 0)
    {
        // The list may have become shorter than the old selection, so the row falls back to the
        // top before anything is drawn from it.
        if (static_cast<size_t>(GetScrollPosition() + m_nSelectedRow) >= m_Lists[list].size()) m_nSelectedRow = 0;
        RenderRows(list);
        const size_t index = static_cast<size_t>(GetScrollPosition() + m_nSelectedRow);
        // Ordinary tabs show the item's details at the right; the colour tab uses that space for
        // the craft and the rotation pad.
        if (list != m_nColourList && index < m_Lists[list].size()) RenderDetail(m_Lists[list][index]);
        if (list == m_nColourList) RenderColourPreview();
    }
    DrawImageAt(m_pBuyButton[m_nBuyState].get(), static_cast<float>(left + 545), static_cast<float>(mid + 100));
    DrawImageAt(m_pGiftButton[m_bGiftEnabled ? m_nGiftState : 2].get(), static_cast<float>(left + 545),
                static_cast<float>(mid + 130));
    const std::string total = shop::Separated(GetCash());
    m_pCashFonts[0]->DrawText(static_cast<float>(left + 525), static_cast<float>(mid + 162), kCashPriceColour, total.c_str());
    const std::string own = shop::Separated(m_nCashB);
    m_pCashFonts[1]->DrawText(static_cast<float>(left + 525), static_cast<float>(mid + 139), kCashPriceColour, own.c_str());
}
