/*
 * Runs the client side of an item trade between two pilots. Requests go to the field server, and
 * the handlers turn its messages into the offer lists, amounts and agreement flags that Render
 * draws. Either accept path sets m_bTrading. Dropping an item or entering an amount only sends a
 * request; the goods leave the inventory when AddTradeItem gets the answer. From then on
 * m_vecOwnItems and m_nOwnMoney hold them, until OnTradeOk discards them or ReturnItems puts them
 * back. Mouse input comes through WndProc, which passes converted coordinates to the three mouse
 * handlers.
 */
#include "windows/trade/TradeWindow.h"

#include "core/ColorText.h"
#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr DWORD kTradeTextColour = 0xDEDEDE;
constexpr DWORD kTradeRefusalColour = 0xFFF6;
constexpr DWORD kTradeNoticeColour = 0xFFB4FF;
constexpr int kTradeMessageType = 10;
constexpr int kTradeLayer = 17;
constexpr int kTradeBoxLayer = 1;
constexpr int kTradeRequestBox = 18;
constexpr int kTradeCompleteBox = 19;
constexpr int kTradeCancelBox = 20;
// This one box serves both a stack's count and a money amount. m_pPendingItem, null for money,
// tells SendTransItem which was asked.
constexpr int kTradeAmountBox = 28;
constexpr int kTradeRequestSeconds = 30;
// Six columns times the two rows TradeCellAt accepts give the twelve of TRADE_GRID_CELLS. DrawGrid
// and TradeCellAt share these sizes, but the cell ends 472 and 30 in TradeCellAt and the drop
// bounds in DropPickedItem are literals that have to change with them.
constexpr int kTradeColumns = 6;
constexpr int kTradeCell = 31;
constexpr int kTradeRow = 32;
constexpr int kTradeLeft = 443;

// The top of the window: 7/12 of the screen height less 115, cut toward zero.
int TradeTop()
{
    // A height of 1024 gives 597.33 - 115 = 482.33, so 482. Drawing and mouse tests both offset
    // from this value, which keeps them aligned at any height.
    return static_cast<int>(static_cast<float>(GetAppBackBufferHeight()) * 0.5833333f - 115.0f);
}

uint32_t TradeOwnNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterUniqueNumber() : 0u;
}

IMessageBoxes* TradeBoxes()
{
    IHudWindows* main = faces::Hud();
    return main ? main->MessageBoxes() : nullptr;
}

IItemWindow* TradeItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

int64_t TradeInventoryMoney()
{
    // The money reads as 0 while the item windows are missing, so the amount box for money does
    // not open and SendTransItem sends no money.
    return faces::Items() ? faces::Items()->GetMoney() : 0;
}

void TradeSetInventoryMoney(int64_t money)
{
    if (faces::Items()) faces::Items()->SetMoney(money);
}

void TradeSend(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

bool TradeIsMoney(const CItem& item)
{
    // Kind and number must both match. Such an item is kept as an amount and takes no grid cell.
    return item.Kind == ITEMKIND_ENERGY && item.ItemNum == TRADE_MONEY_ITEM;
}

void TradeHideToolTip()
{
    if (IItemWindow* items = TradeItemWindow()) items->ShowItemToolTip(nullptr, 0, 0);
}

// The inventory leaves its trade layout for the plain one.
void TradeCloseLayout()
{
    IHudWindows* main = faces::Hud();
    const IShopWindows* shops = faces::Shops();
    // Outside the trade layout nothing is opened, so a layout the player has since changed to
    // stays as it is.
    if (main && shops && shops->IsTradeLayout()) main->OpenInventory(1, 0);
}

std::unique_ptr<CTextureFont> TradeFont(int size)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), size, 4, 1, 256, 32, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    return font;
}

std::string TradeName(std::span<const uint8_t> field)
{
    char name[SIZE_MAX_CHARACTER_NAME + 1] = {};
    // The field has a fixed width and may lack a terminating zero. The std::string supplies one,
    // and c_str() ends the name at the first zero, so padding after a short name is ignored.
    CopyGbkText(name, sizeof(name), std::string(reinterpret_cast<const char*>(field.data()), field.size()).c_str());
    return name;
}

// The grid cell under the point: column c and row r of a grid whose first row starts below `top`.
int TradeCellAt(POINT point, int top)
{
    // Points on x 442 or on `top` itself are outside, so callers pass one pixel less than the
    // drawn top. For x 480 and y top + 40 the column is 38 / 31 = 1 and the row 40 / 32 = 1, which
    // gives cell 1 + 6 * 1 = 7.
    if (point.x <= kTradeLeft - 1 || point.y <= top) return -1;
    const int column = (point.x - (kTradeLeft - 1)) / kTradeCell;
    const int row = (point.y - top) / kTradeRow;
    // The gaps between cells belong to no cell: x 472 still divides to column 0 but is refused,
    // and x 473 starts column 1. The column and row limits refuse points right of the grid and
    // below it.
    if (column >= kTradeColumns || point.x >= kTradeCell * column + 472 || row >= 2 ||
        point.y >= kTradeRow * row + top + 30)
        return -1;
    return column + kTradeColumns * row;
}
} // namespace

// Defined here and not in the header, because the unique_ptr members need CUIImage and
// CTextureFont as complete types.
CTradeWindow::CTradeWindow() = default;

CTradeWindow::~CTradeWindow()
{
    // The qualified name states which version runs; inside a destructor virtual dispatch would not
    // reach a derived class either.
    CTradeWindow::DeleteDeviceObjects();
}

HRESULT CTradeWindow::InitDeviceObjects()
{
    char name[32];
    for (int state = 0; state < 3; ++state)
    {
        std::snprintf(name, sizeof(name), "sok%d", state);
        m_pOkImages[state] = MakeImage(FindImage(name));
        std::snprintf(name, sizeof(name), "glcan0%d", state);
        m_pCancelImages[state] = MakeImage(FindImage(name));
    }
    m_pOwnArea = MakeImage(FindImage("tra_me"));
    m_pOwnAreaAgreed = MakeImage(FindImage("tra_me1"));
    m_pPeerArea = MakeImage(FindImage("tra_you"));
    m_pPeerAreaAgreed = MakeImage(FindImage("tra_you1"));
    m_pLogImage = MakeImage(FindImage("tra_log"));
    m_pPeerNameFont = TradeFont(9);
    m_pOwnNameFont = TradeFont(9);
    m_pPeerMoneyFont = TradeFont(9);
    m_pOwnMoneyFont = TradeFont(9);
    m_pPeerCountFont = TradeFont(8);
    m_pOwnCountFont = TradeFont(8);
    return S_OK;
}

HRESULT CTradeWindow::RestoreDeviceObjects()
{
    // The flag pairs this with InvalidateDeviceObjects, so a repeated call does nothing. An image
    // or font that was never created is skipped.
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pOkImages[0].get(), m_pOkImages[1].get(), m_pOkImages[2].get(), m_pCancelImages[0].get(),
                            m_pCancelImages[1].get(), m_pCancelImages[2].get(), m_pOwnArea.get(), m_pOwnAreaAgreed.get(),
                            m_pPeerArea.get(), m_pPeerAreaAgreed.get(), m_pLogImage.get()})
        if (image) image->RestoreDeviceObjects();
    for (CTextureFont* font : {m_pPeerNameFont.get(), m_pOwnNameFont.get(), m_pPeerMoneyFont.get(),
                               m_pOwnMoneyFont.get(), m_pPeerCountFont.get(), m_pOwnCountFont.get()})
        if (font) font->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CTradeWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    for (CUIImage* image : {m_pOkImages[0].get(), m_pOkImages[1].get(), m_pOkImages[2].get(), m_pCancelImages[0].get(),
                            m_pCancelImages[1].get(), m_pCancelImages[2].get(), m_pOwnArea.get(), m_pOwnAreaAgreed.get(),
                            m_pPeerArea.get(), m_pPeerAreaAgreed.get(), m_pLogImage.get()})
        if (image) image->InvalidateDeviceObjects();
    for (CTextureFont* font : {m_pPeerNameFont.get(), m_pOwnNameFont.get(), m_pPeerMoneyFont.get(),
                               m_pOwnMoneyFont.get(), m_pPeerCountFont.get(), m_pOwnCountFont.get()})
        if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CTradeWindow::DeleteDeviceObjects()
{
    // Invalidation has to run while the objects still exist. It also clears m_bRestored, so a
    // later InitDeviceObjects and RestoreDeviceObjects reach the new objects. A second call finds
    // only null pointers and changes nothing.
    InvalidateDeviceObjects();
    for (auto* image : {&m_pOkImages[0], &m_pOkImages[1], &m_pOkImages[2], &m_pCancelImages[0], &m_pCancelImages[1],
                        &m_pCancelImages[2], &m_pOwnArea, &m_pOwnAreaAgreed, &m_pPeerArea, &m_pPeerAreaAgreed,
                        &m_pLogImage})
        image->reset();
    for (auto* font : {&m_pPeerNameFont, &m_pOwnNameFont, &m_pPeerMoneyFont, &m_pOwnMoneyFont, &m_pPeerCountFont,
                       &m_pOwnCountFont})
        if (*font)
        {
            (*font)->DeleteDeviceObjects();
            font->reset();
        }
    return S_OK;
}

const CItem* CTradeWindow::GetOwnItem(size_t index) const
{
    return index < m_vecOwnItems.size() ? m_vecOwnItems[index].item.get() : nullptr;
}

const CItem* CTradeWindow::GetPeerItem(size_t index) const
{
    return index < m_vecPeerItems.size() ? m_vecPeerItems[index].get() : nullptr;
}

std::vector<CItem*> CTradeWindow::OwnItems() const
{
    // The pointers are borrowed: the offers keep ownership, and FreeLists or ReturnItems ends
    // their life. Callers build the list anew for each use and do not store it.
    std::vector<CItem*> items;
    for (const TRADE_OFFER& offer : m_vecOwnItems) items.push_back(offer.item.get());
    return items;
}

std::vector<CItem*> CTradeWindow::PeerItems() const
{
    std::vector<CItem*> items;
    for (const auto& item : m_vecPeerItems) items.push_back(item.get());
    return items;
}

void CTradeWindow::ClearPeer()
{
    // This forgets the peer and both agreements but leaves offers and money alone, so the ends of
    // a trade call FreeLists as well.
    m_bTrading = 0;
    m_szPeerName.fill('\0');
    m_nPeerNumber = 0;
    m_bOwnAgreed = 0;
    m_bPeerAgreed = 0;
}

void CTradeWindow::SendRequestTrade(const std::string& name)
{
    const ISocialWindows* social = faces::Social();
    // A name the player has rejected gets a message line and no request. Asking does not set
    // m_bTrading, since the other side may still refuse.
    if (social && social->IsRejectedName(name.c_str()))
    {
        AppAddMessage("\\y已添加到黑名单的角色。", kTradeRefusalColour, kTradeMessageType);
        return;
    }
    TradeSend(FieldRequests::TradeRequestTrade(name.c_str()));
}

void CTradeWindow::OnRequestTrade(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const std::span<const uint8_t> name = reader.take(SIZE_MAX_CHARACTER_NAME);
    const auto number = reader.read<uint32_t>();
    // ok() covers both reads, so a body shorter than the name field plus the four-byte number is
    // dropped before any state changes.
    if (reader.ok()) OnRequestTrade(TradeName(name).c_str(), number);
}

void CTradeWindow::OnRequestTrade(const char* name, uint32_t number)
{
    if (m_bTrading)
    {
        // The running trade keeps its peer: the newcomer alone is refused.
        TradeSend(FieldRequests::TradeRejectTrade(number));
        return;
    }
    // The peer is stored before the player answers, because SendAcceptTrade and SendRejectTrade
    // address whatever m_nPeerNumber holds. m_bTrading stays 0 until the player accepts.
    CopyGbkText(m_szPeerName.data(), m_szPeerName.size(), name);
    m_nPeerNumber = number;
    m_bOwnAgreed = 0;
    m_bPeerAgreed = 0;
    if (IMessageBoxes* boxes = TradeBoxes())
        boxes->AddTimedMessageBox(orv::Format("要%s交易吗?", m_szPeerName.data()).c_str(), kTradeRequestBox,
                                  kTradeRequestSeconds, "\\r%d秒后消失\\w");
}

void CTradeWindow::OnAcceptTrade(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const std::span<const uint8_t> name = reader.take(SIZE_MAX_CHARACTER_NAME);
    const auto number = reader.read<uint32_t>();
    if (reader.ok()) OnAcceptTrade(TradeName(name).c_str(), number);
}

void CTradeWindow::OnAcceptTrade(const char* name, uint32_t number)
{
    // The side that asked starts trading here, when the acceptance arrives; the side that was
    // asked starts in SendAcceptTrade. Both agreements restart at 0, so none carries over from an
    // earlier trade.
    m_bTrading = 1;
    CopyGbkText(m_szPeerName.data(), m_szPeerName.size(), name);
    m_nPeerNumber = number;
    m_bOwnAgreed = 0;
    m_bPeerAgreed = 0;
}

void CTradeWindow::SendAcceptTrade()
{
    // The trade's amount boxes and the inventory need the game main's letter hot keys.
    if (g_pInterface && g_pInterface->IsFullInterface() == 0) g_pInterface->SetFullInterface(1);
    // m_nPeerNumber must already be set, by OnRequestTrade or SetPeerNumber.
    m_bTrading = 1;
    TradeSend(FieldRequests::TradeAcceptTrade(m_nPeerNumber));
}

void CTradeWindow::SendRejectTrade()
{
    // The message goes first, because ClearPeer sets the peer number to 0.
    TradeSend(FieldRequests::TradeRejectTrade(m_nPeerNumber));
    ClearPeer();
}

void CTradeWindow::SendOkTrade()
{
    // The own agreement is not marked here. m_bOwnAgreed changes when OnTradeConfirmed receives
    // the own number.
    TradeSend(FieldRequests::TradeOkTrade(TradeOwnNumber()));
}

void CTradeWindow::SendCancelTrade()
{
    // The offers stay in the lists after this message; ReturnItems is what puts them back.
    TradeSend(FieldRequests::TradeCancelTrade(m_nPeerNumber));
    if (IItemWindow* items = TradeItemWindow()) items->ShowItemWindows(nullptr, nullptr, 0, 0);
}

void CTradeWindow::OnTradeConfirmed(uint32_t characterNumber)
{
    // A number that is neither the own one nor the peer's changes neither flag.
    if (characterNumber == TradeOwnNumber())
        m_bOwnAgreed = 1;
    else if (characterNumber == m_nPeerNumber)
        m_bPeerAgreed = 1;
}

void CTradeWindow::SendTransItem(int32_t count)
{
    // The exchange empties m_pPendingItem on every path, so an answer of zero or less also ends
    // the pending offer.
    CItem* pending = std::exchange(m_pPendingItem, nullptr);
    if (count <= 0) return;
    if (pending)
    {
        // The pending item belongs to the store; it may have gone while the box was open.
        CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(pending->UniqueNumber) : nullptr;
        if (stored != pending || pending->CurrentCount < count) return;
        TradeSend(
            FieldRequests::TradeTransItem(TradeOwnNumber(), pending->UniqueNumber, pending->ItemNum, count));
        return;
    }
    // Without a pending item the count is a money amount, refused if it exceeds what the inventory
    // holds. Nothing is deducted at this point; AddOwnOffer does that once the offer comes back.
    if (TradeInventoryMoney() < count) return;
    const uint64_t money = faces::Items() ? faces::Items()->GetMoneyUniqueNumber() : 0;
    TradeSend(FieldRequests::TradeTransItem(TradeOwnNumber(), money, TRADE_MONEY_ITEM, count));
}

void CTradeWindow::AddTradeItem(const ITEM_INSTANCE& record, int side)
{
    if (side == 0)
    {
        // An enchantment message carries no item number, so AddItemEnchant finds its item through
        // the number remembered here.
        m_nLastPeerOffer = record.UniqueNumber;
        AddPeerOffer(std::make_unique<CItem>(record));
        return;
    }
    if (record.ItemNum == TRADE_MONEY_ITEM)
    {
        AddOwnOffer(std::make_unique<CItem>(record), record);
        return;
    }
    // An uncountable item already on offer has left the store, so a repeated message for it ends
    // at the null check.
    CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(record.UniqueNumber) : nullptr;
    if (!stored) return;
    // The offer is the store's item whole (a cancelled trade gives this copy back), at the count
    // the server confirmed.
    ITEM_INSTANCE copy = stored->GetRecord();
    copy.CurrentCount = record.CurrentCount;
    auto item = std::make_unique<CItem>(copy);
    // The new item is built from the record alone. Value68 and the enchant block are carried over
    // separately, so that ReturnItems can put back an item that has them.
    item->Value68 = stored->Value68;
    item->SetEnchantBlock(stored->GetEnchantBlock(), stored->GetEnchantCount());
    AddOwnOffer(std::move(item), copy);
}

void CTradeWindow::AddOwnOffer(std::unique_ptr<CItem> copy, const ITEM_INSTANCE& record)
{
    if (TradeIsMoney(*copy))
    {
        // The message carries the whole amount, not a difference, so the old offer is added back
        // before the new one is taken off. With 1000 in the inventory an offer of 300 leaves 700;
        // raising it to 500 gives 700 + 300 - 500 = 500. Inventory and offer together stay at
        // 1000.
        TradeSetInventoryMoney(TradeInventoryMoney() + m_nOwnMoney - copy->CurrentCount);
        m_nOwnMoney = copy->CurrentCount;
        return;
    }
    const auto offered = std::find_if(m_vecOwnItems.begin(), m_vecOwnItems.end(), [&](const TRADE_OFFER& offer)
                                      { return offer.item->UniqueNumber == copy->UniqueNumber; });
    // A countable stack is split between store and offer: 10 with 4 offered leaves 6, and a new
    // count of 7 leaves 6 + 4 - 7 = 3. An uncountable item moves whole.
    if (IsCountableItemKind(copy->Kind))
    {
        CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(copy->UniqueNumber) : nullptr;
        if (offered != m_vecOwnItems.end())
        {
            // A new count for an offered stack: the store gets back the old count, less the new.
            if (stored)
                g_pItemStore->SetItemCount(copy->UniqueNumber,
                                           stored->CurrentCount + offered->item->CurrentCount - copy->CurrentCount);
            offered->item->CurrentCount = copy->CurrentCount;
            offered->record.CurrentCount = copy->CurrentCount;
            return;
        }
        if (stored) g_pItemStore->SetItemCount(copy->UniqueNumber, stored->CurrentCount - copy->CurrentCount);
    }
    else
    {
        // A second entry for the same item would make ReturnItems put it back twice.
        if (offered != m_vecOwnItems.end()) return;
        if (g_pItemStore) g_pItemStore->DeleteItem(copy->UniqueNumber);
    }
    // Every offer is kept, past the twelve the grid draws: it left the store and must come back.
    TRADE_OFFER offer;
    offer.record = record;
    // The count is read before the move below, which leaves `copy` null.
    offer.record.CurrentCount = copy->CurrentCount;
    offer.item = std::move(copy);
    m_vecOwnItems.push_back(std::move(offer));
    if (IItemWindow* items = TradeItemWindow()) items->RebuildInventory();
}

void CTradeWindow::AddPeerOffer(std::unique_ptr<CItem> copy)
{
    if (TradeIsMoney(*copy))
    {
        // The new amount replaces the old one. The peer's offers are for display, so neither the
        // own money nor the item store is touched.
        m_nPeerMoney = copy->CurrentCount;
        return;
    }
    // A known unique number means a new count for an offer already shown, which keeps its cell.
    for (const auto& offered : m_vecPeerItems)
        if (offered->UniqueNumber == copy->UniqueNumber)
        {
            offered->CurrentCount = copy->CurrentCount;
            return;
        }
    m_vecPeerItems.push_back(std::move(copy));
}

void CTradeWindow::AddItemEnchant(std::span<const uint8_t> enchant)
{
    orv::ByteReader reader(enchant);
    const auto enchantNumber = reader.read<int32_t>();
    if (!reader.ok()) return;
    for (const auto& offered : m_vecPeerItems)
        if (offered->UniqueNumber == m_nLastPeerOffer)
        {
            offered->AddEnchant(enchantNumber);
            return;
        }
}

const ITEM_INSTANCE* CTradeWindow::FindOwnOffer(uint64_t uniqueNumber) const
{
    // The returned pointer leads into m_vecOwnItems. Adding an offer may move the records and
    // freeing the lists destroys them, so it must not be kept. An item that is not on offer gives
    // null.
    for (const TRADE_OFFER& offer : m_vecOwnItems)
        if (offer.item->UniqueNumber == uniqueNumber) return &offer.record;
    return nullptr;
}

void CTradeWindow::FreeLists()
{
    // OnMouseMove hands the tooltip items owned by these lists, so it is hidden before they are
    // destroyed.
    TradeHideToolTip();
    m_pPendingItem = nullptr;
    m_vecOwnItems.clear();
    m_vecPeerItems.clear();
    m_nOwnMoney = 0;
    m_nPeerMoney = 0;
    m_nLastPeerOffer = 0;
}

void CTradeWindow::OnTradeOk()
{
    // The own offers and money are dropped here without going back to the inventory, which is the
    // difference from ReturnItems.
    TradeCloseLayout();
    ClearPeer();
    FreeLists();
    IHudWindows* main = faces::Hud();
    if (main && main->GetBlockCount() == 0) main->SetBlockingWindow(0);
}

void CTradeWindow::ReturnItems()
{
    for (TRADE_OFFER& offer : m_vecOwnItems)
    {
        // Back by the unique number: a stack of the same item number may be another stack.
        CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(offer.item->UniqueNumber) : nullptr;
        // A stack with a part still in the store takes its count back, 6 + 4 = 10 for the stack
        // above. Otherwise the copy itself is put into the store.
        if (stored && IsCountableItemKind(offer.item->Kind))
            g_pItemStore->SetItemCount(stored->UniqueNumber, stored->CurrentCount + offer.item->CurrentCount);
        else if (g_pItemStore)
        {
            // The index has to be set before the move, which leaves offer.item null.
            offer.item->ItemWindowIndex = POS_FIRST_FREE_INVENTORY;
            g_pItemStore->PutItem(std::move(offer.item));
        }
    }
    // PutItem may have taken items and left null pointers behind. The list is emptied before the
    // inventory is rebuilt, because FindOwnOffer and DrawGrid dereference each item without a
    // check.
    m_vecOwnItems.clear();
    // This has to precede FreeLists, which sets m_nOwnMoney to 0 and would lose the offered
    // amount.
    TradeSetInventoryMoney(TradeInventoryMoney() + m_nOwnMoney);
    if (g_pItemStore) g_pItemStore->RenumberInventory();
    if (g_pMyGear) g_pMyGear->Equipment().RecalcParam(5);
    if (IItemWindow* items = TradeItemWindow()) items->RebuildInventory();
    TradeCloseLayout();
    ClearPeer();
    FreeLists();
}

void CTradeWindow::AskConfirm(int cancel)
{
    IMessageBoxes* boxes = TradeBoxes();
    if (!boxes) return;
    // The two questions exclude each other: asking one closes the other, and a repeated click does
    // not add a second box.
    const int close = cancel ? kTradeCompleteBox : kTradeCancelBox;
    const int open = cancel ? kTradeCancelBox : kTradeCompleteBox;
    if (boxes->HasBox(close)) boxes->CloseBox(close);
    if (!boxes->HasBox(open)) boxes->AddMessageBox(cancel ? "要取消交易吗?" : "请再次确认.要完成交易吗?", open);
}

void CTradeWindow::DrawGrid(const std::vector<CItem*>& items, int top)
{
    IItemWindow* itemWindow = TradeItemWindow();
    // The grid is recognised by its top: the peer's lies at 48 below TradeTop and the own one at
    // 170, so 100 separates them.
    CTextureFont* font = top > TradeTop() + 100 ? m_pOwnCountFont.get() : m_pPeerCountFont.get();
    for (size_t i = 0; i < items.size() && i < TRADE_GRID_CELLS; ++i)
    {
        // Item 7 falls in column 1 of row 1, so it is drawn at x = 443 + 31 = 474 and y = top +
        // 32.
        const int x = kTradeLeft + kTradeCell * static_cast<int>(i % kTradeColumns);
        const int y = top + kTradeRow * static_cast<int>(i / kTradeColumns);
        if (itemWindow) itemWindow->DrawItemIcon(*items[i], x, y);
        if (font && IsCountableItemKind(items[i]->Kind))
        {
            char count[16];
            // The bare dot means a precision of zero: 5 prints as three spaces and the digit,
            // while 0 prints as four spaces with no digit.
            std::snprintf(count, sizeof(count), "%4.d", items[i]->CurrentCount);
            // Each count is drawn before the next replaces the font's text.
            font->DrawText(static_cast<float>(x), static_cast<float>(y), kTradeTextColour, count);
        }
    }
}

void CTradeWindow::Render()
{
    const int top = TradeTop();
    // The areas come first because icons, names and amounts are drawn over them.
    DrawImageAt(m_bPeerAgreed ? m_pPeerAreaAgreed.get() : m_pPeerArea.get(), 433.0f, static_cast<float>(top + 23));
    DrawImageAt(m_bOwnAgreed ? m_pOwnAreaAgreed.get() : m_pOwnArea.get(), 433.0f, static_cast<float>(top + 144));
    // State 0 is the pointer over the button and 1 the button held down. The idle state 3 fails
    // the range test, so no button image is drawn and the array is not read past its end.
    if (m_nOkState >= 0 && m_nOkState < 3) DrawImageAt(m_pOkImages[m_nOkState].get(), 555.0f, static_cast<float>(top + 236));
    if (m_nCancelState >= 0 && m_nCancelState < 3)
        DrawImageAt(m_pCancelImages[m_nCancelState].get(), 592.0f, static_cast<float>(top + 236));
    DrawGrid(PeerItems(), top + 48);
    DrawGrid(OwnItems(), top + 170);
    if (m_szPeerName[0] && m_pPeerNameFont)
        m_pPeerNameFont->DrawText(440.0f, static_cast<float>(top + 27), kTradeTextColour, m_szPeerName.data());
    if (g_pMyGear && m_pOwnNameFont)
    {
        // The record's name may fill its array without a terminating zero. strnlen bounds the
        // read, and the std::string adds the zero.
        char own[SIZE_MAX_CHARACTER_NAME + 1] = {};
        CopyGbkText(own, sizeof(own),
                    std::string(g_pMyGear->Pilot().Record().CharacterName,
                                strnlen(g_pMyGear->Pilot().Record().CharacterName, sizeof(g_pMyGear->Pilot().Record().CharacterName)))
                        .c_str());
        m_pOwnNameFont->DrawText(440.0f, static_cast<float>(top + 148), kTradeTextColour, own);
    }
    if (m_pPeerMoneyFont)
        m_pPeerMoneyFont->DrawText(443.0f, static_cast<float>(top + 114), kTradeTextColour,
                                   InsertThousandsSeparators(std::to_string(m_nPeerMoney), 3, ',').c_str());
    if (m_pOwnMoneyFont)
        m_pOwnMoneyFont->DrawText(443.0f, static_cast<float>(top + 236), kTradeTextColour,
                                  InsertThousandsSeparators(std::to_string(m_nOwnMoney), 3, ',').c_str());
}

int CTradeWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Shift over an offered item shows the equipped one beside it.
    if (msg == WM_KEYDOWN && wParam == VK_SHIFT)
        if (IItemWindows* items = faces::Items()) items->RefreshCompareToolTip();
    // The Shift key also ends here and is reported as not consumed, so refreshing the tooltip does
    // not keep the key from others.
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // Coordinates can be negative, and without the int16_t cast -5 would arrive as 65531.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    if (msg == WM_MOUSEMOVE) return OnMouseMove(point);
    if (msg == WM_LBUTTONDOWN) return OnLButtonDown(point);
    return OnLButtonUp(point);
}

int CTradeWindow::OnMouseMove(POINT point)
{
    const int top = TradeTop();
    // 169 here and 47 below are one less than the drawn tops 170 and 48, because TradeCellAt
    // leaves out `top` itself. The peer's grid is tried only if the own one is missed.
    int cell = TradeCellAt(point, top + 169);
    const std::vector<CItem*> own = OwnItems();
    const std::vector<CItem*> peer = PeerItems();
    const std::vector<CItem*>* list = &own;
    if (cell < 0)
    {
        cell = TradeCellAt(point, top + 47);
        list = &peer;
    }
    if (cell >= 0)
    {
        if (static_cast<size_t>(cell) < list->size())
        {
            if (IItemWindow* items = TradeItemWindow()) items->ShowItemToolTip((*list)[cell], point.x, point.y);
            return UI_MESSAGE_CONSUMED;
        }
        // An empty cell hides the tooltip; a point outside both grids leaves it as it is.
        TradeHideToolTip();
    }
    const bool band = top + 236 < point.y && point.y < top + 252;
    // Over its button a held state 1 stays 1 and others become 0; elsewhere the state becomes 3.
    // Pressing OK at x 560, moving to 600 and coming back therefore gives 0, and releasing there
    // asks nothing.
    const auto hover = [&](int& state, int left, int right)
    {
        if (band && left <= point.x && point.x <= right)
            state = state == 1 ? 1 : 0;
        else
            state = 3;
    };
    hover(m_nOkState, 556, 589);
    hover(m_nCancelState, 593, 626);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CTradeWindow::OnLButtonDown(POINT point)
{
    const int top = TradeTop();
    // This area is wider than the one consumed at the end, so a click beside the window can raise
    // it and still be passed on.
    if (2 <= point.x && point.x <= 675 && top < point.y && point.y < top + 275 && g_pInterface)
        g_pInterface->BringToFront(kTradeLayer);
    if (top + 236 < point.y && point.y < top + 252)
    {
        const bool ok = 556 <= point.x && point.x <= 589;
        const bool cancel = 593 <= point.x && point.x <= 626;
        if (ok || cancel)
        {
            // Pressing one button idles the other, so at most one is in state 1. The question
            // itself waits for the release.
            m_nOkState = ok ? 1 : 3;
            m_nCancelState = cancel ? 1 : 3;
        }
    }
    IMessageBoxes* boxes = TradeBoxes();
    const int64_t money = TradeInventoryMoney();
    // This area lies left of the range consumed below, so it returns for itself. It opens no
    // second amount box and does nothing without money.
    if (327 < point.x && point.x < 417 && top + 223 < point.y && point.y < top + 241 && boxes &&
        !boxes->HasBox(kTradeAmountBox) && money > 0)
    {
        // Null marks the amount as money for SendTransItem, whatever was pending before.
        m_pPendingItem = nullptr;
        // The box takes a 32-bit amount, so 3000000000 is offered as 2147483647.
        boxes->AddMessageBox("要放多少?", kTradeAmountBox, static_cast<int32_t>(std::min<int64_t>(money, INT32_MAX)));
        if (g_pInterface) g_pInterface->BringToFront(kTradeBoxLayer);
        return UI_MESSAGE_CONSUMED;
    }
    return top < point.y && point.y < top + 275 && 425 < point.x && point.x < 653 ? UI_MESSAGE_CONSUMED
                                                                                 : UI_MESSAGE_NOT_CONSUMED;
}

int CTradeWindow::OnLButtonUp(POINT point)
{
    const int top = TradeTop();
    if (top + 236 < point.y && point.y < top + 252)
    {
        const bool ok = 556 <= point.x && point.x <= 589;
        const bool cancel = 593 <= point.x && point.x <= 626;
        // The states are tested before the lines below overwrite them. Only a button pressed and
        // released in place asks its question.
        if (ok && m_nOkState == 1) AskConfirm(0);
        if (cancel && m_nCancelState == 1) AskConfirm(1);
        m_nOkState = ok ? 0 : 3;
        m_nCancelState = cancel ? 0 : 3;
    }
    // The same release may end an inventory drag, so it is offered to the grid even after a button
    // was handled.
    if (DropPickedItem(point) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    TradeHideToolTip();
    return UI_MESSAGE_NOT_CONSUMED;
}

int CTradeWindow::DropPickedItem(POINT point)
{
    const int top = TradeTop();
    IItemWindow* items = TradeItemWindow();
    CItem* picked = items ? items->GetPickedInventoryItem() : nullptr;
    // The drop area is x 443 to 628, six columns of 31, and y top + 170 to top + 230. A drop on
    // any cell or gap counts, since the offer is appended and not placed. With twelve offers
    // listed the drop is not taken.
    if (!picked || m_vecOwnItems.size() >= TRADE_GRID_CELLS || point.x <= 442 || point.x >= 629 ||
        point.y <= top + 169 || point.y >= top + 231)
        return UI_MESSAGE_NOT_CONSUMED;
    IMessageBoxes* boxes = TradeBoxes();
    // A stack of two or more asks for a count first; a single piece or an uncountable item is sent
    // at once.
    if (IsCountableItemKind(picked->Kind) && picked->CurrentCount > 1)
    {
        if (boxes && !boxes->HasBox(kTradeAmountBox))
        {
            // The item is only remembered here, and SendTransItem reads it when the box is
            // answered.
            m_pPendingItem = picked;
            boxes->AddMessageBox("要放几个?", kTradeAmountBox, picked->CurrentCount);
        }
    }
    else
        TradeSend(FieldRequests::TradeTransItem(TradeOwnNumber(), picked->UniqueNumber, picked->ItemNum,
                                                picked->CurrentCount));
    if (IHudWindows* main = faces::Hud()) main->SetToolTipText(0, 0, nullptr);
    // The drag ends even if an amount box was already open and nothing was sent. The item stays in
    // the inventory until AddTradeItem takes it out.
    items->EndItemDrag();
    return UI_MESSAGE_CONSUMED;
}
