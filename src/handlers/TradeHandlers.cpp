// Player-to-player trade, the consignment shop and the personal shops: requests and their
// refusals, the offered items of both sides, the consignment lists and the personal-shop lists.
#include "handlers/TradeHandlers.h"

#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearUnits.h"

#include <strings.h>

namespace
{
// Option index the trade request handler asks for; a value of 0 there has requests refused at
// once.
constexpr int kTradeOption = 6;

// Turns a fixed-width name field into a string. A name as long as the field carries no terminator,
// so the bytes pass through a sized string, which supplies one, and the buffer is one byte longer
// than the field.
std::string PeerName(std::span<const uint8_t> bytes)
{
    char name[SIZE_MAX_CHARACTER_NAME + 1] = {};
    CopyGbkText(name, sizeof(name), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()).c_str());
    return name;
}

// Without the social windows there is no list to ask, and the name counts as not rejected.
bool IsRejected(const std::string& name)
{
    const ISocialWindows* social = faces::Social();
    return social && social->IsRejectedName(name.c_str());
}

// Null while there is no trade window, so callers test the result before use. A window alone does
// not mean that a trade is running.
ITradeWindow* Trade()
{
    return faces::Window<&IShopWindows::TradeWindow>();
}

// The consignment shop's window while its building is open, or null.
IConsignmentShopWindow* ConsignmentShop()
{
    // An answer that arrives after the building was closed gets null here and leaves the shop's
    // lists alone.
    return handler_windows::IsBuildingOpen(CITY_BUILDING_CONSIGNMENT)
               ? faces::Window<&IShopWindows::ConsignmentShopWindow>()
               : nullptr;
}

// The open personal-shop window, or null.
IBazaarWindow* PersonalShop()
{
    // A window object is not enough: a shop kind of 0 also gives null. The two item list answers
    // go past this test, because they open the visitor window themselves.
    const IShopWindows* shops = faces::Shops();
    return shops && shops->GetPersonalShopKind() != 0 ? faces::Window<&IShopWindows::BazaarWindow>()
                                                      : nullptr;
}

// Trade requests are taken unless the chat command switched them off.
int TradeAcceptance()
{
    // The request handler compares with 1, so a missing chat window leaves requests allowed.
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    return chat ? chat->GetTradeAcceptance() : 1;
}

// A trade's end closes the inventory and the equipment view it opened beside the trade window.
void HideItemWindows()
{
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
        items->ShowItemWindows(nullptr, nullptr, 0, 0);
}
} // namespace

// A request ends in one of three ways: the trade window takes it, the window refuses it because
// the sender's name is on the rejected list, or, with trades switched off, the refusal goes
// straight to the server. The body is the name field followed by a 4-byte number.
void CTradeHandlers::FieldSocketTradeRequestTradeOK(MessageBody body)
{
    orv::ByteReader reader(body);
    std::span<const uint8_t> nameBytes = reader.take(SIZE_MAX_CHARACTER_NAME);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const std::string name = PeerName(nameBytes);
    // Both switches must allow the trade: an acceptance of 1 with the option at 0 still leads to
    // the refusal below.
    if (TradeAcceptance() == 1 && m_App.GetOption(kTradeOption) != 0)
    {
        if (ITradeWindow* trade = Trade())
        {
            if (IsRejected(name))
            {
                // SendRejectTrade takes no argument, so the window is given the sender's number
                // before the call.
                trade->SetPeerNumber(number);
                trade->SendRejectTrade();
            }
            else
                trade->OnRequestTrade(body);
        }
        return;
    }
    // This refusal does without the trade window: the number from the body goes directly into the
    // request.
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::TradeRejectTrade(number));
    AddSystemLine(*this, orv::Format("\\y拒绝交易状态 \\y已拒绝和%s的交易", name.c_str()).c_str(),
                  item_handlers::COLOR_PERSONAL_SHOP);
}

void CTradeHandlers::FieldSocketTradeAcceptTradeOK(MessageBody body)
{
    // The name field and the 4-byte number behind it must both be there before the player is told
    // anything.
    if (body.size() < SIZE_MAX_CHARACTER_NAME + 4) return;
    AddSystemLine(*this, "接受对方的交易", item_handlers::COLOR_TRADE);
    if (ITradeWindow* trade = Trade()) trade->OnAcceptTrade(body);
}

void CTradeHandlers::FieldSocketTradeRejectTradeOK(MessageBody body)
{
    if (body.size() < SIZE_MAX_CHARACTER_NAME + 4) return;
    AddSystemLine(*this, "拒绝对方的交易", item_handlers::COLOR_TRADE);
}

void CTradeHandlers::FieldSocketTradeRejectTrading(MessageBody body)
{
    // This message needs the name alone, with no number behind it. The check comes first because
    // first() may not ask for more bytes than the body has.
    if (body.size() < SIZE_MAX_CHARACTER_NAME) return;
    AddSystemLine(*this,
                  orv::Format("%s正在交易", PeerName(body.first(SIZE_MAX_CHARACTER_NAME)).c_str()).c_str(),
                  item_handlers::COLOR_TRADE);
}

void CTradeHandlers::FieldSocketTradeShowTradeWindow(MessageBody)
{
    IHudWindows* hud = faces::Hud();
    // A panel layout that is already 2 is left as it is, so a repeated message does not open the
    // inventory again.
    if (hud && hud->PanelLayout().nLayout != 2) hud->OpenInventory(1, 2);
}

// Shows an offered item with its enchantments, then asks the server about that item with the
// number that came with it. The reader is checked once, after the last read, so a body that is
// short at some point changes nothing in the window and sends nothing.
void CTradeHandlers::FieldSocketTradeTransItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    reader.skip(4);
    ITEM_INSTANCE record{};
    reader.readBytes(&record, item_handlers::ITEM_RECORD_SIZE);
    const auto enchantCount = reader.read<int32_t>();
    reader.skip(4);
    // The count comes from the message and says how many 4-byte enchantments follow: a count of 3
    // takes 12 bytes, which the loop below hands on from offsets 0, 4 and 8.
    std::span<const uint8_t> enchants = item_handlers::TakeRecords(reader, enchantCount, 4);
    if (!reader.ok())
    {
        DbgOut("T_FC_TRADE_TRANS_ITEM_OK of %zu bytes dropped: its enchantments do not fit\n", body.size());
        return;
    }
    // Offers count as they come, a trade running or not: the server decides whose they are.
    if (ITradeWindow* trade = Trade())
    {
        // The item goes in before its enchantments. The 0 is the counterpart of the 1 that the
        // see-item answer passes for items found in the own store.
        trade->AddTradeItem(record, 0);
        for (size_t offset = 0; offset < enchants.size(); offset += 4)
            trade->AddItemEnchant(enchants.subspan(offset, 4));
    }
    FieldRequests::Write(g_pFieldSocketManager,
                         FieldRequests::TradeSeeItem(number, record.UniqueNumber, record.ItemNum, record.CurrentCount));
}

void CTradeHandlers::FieldSocketTradeSeeItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    ITEM_INSTANCE record{};
    if (!reader.readBytes(&record, item_handlers::ITEM_RECORD_SIZE)) return;
    // Money is shown without a lookup. Another item must be in the item store under its unique
    // number, or the answer is dropped; the window still gets the record from the message, not the
    // stored one.
    if (record.ItemNum != MONEY_ITEM_NUM)
    {
        const CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(record.UniqueNumber) : nullptr;
        if (!stored) return;
    }
    if (ITradeWindow* trade = Trade()) trade->AddTradeItem(record, 1);
}

void CTradeHandlers::FieldSocketTradeOKTradeOK(MessageBody)
{
    AddSystemLine(*this, "交易完成", item_handlers::COLOR_TRADE);
    // The trade window finishes its part before the item windows beside it close.
    if (ITradeWindow* trade = Trade()) trade->OnTradeOk();
    HideItemWindows();
}

void CTradeHandlers::FieldSocketTradeCancelTradeOK(MessageBody)
{
    // The items are returned while the item windows are still open; closing them comes last.
    if (ITradeWindow* trade = Trade()) trade->ReturnItems();
    AddSystemLine(*this, "交易取消", item_handlers::COLOR_TRADE);
    HideItemWindows();
}

void CTradeHandlers::FieldSocketAuctionRegisterItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto low = reader.read<uint32_t>();
    const auto high = reader.read<uint32_t>();
    IConsignmentShopWindow* shop = ConsignmentShop();
    if (!reader.ok() || !shop) return;
    shop->SendGetItemList();
    // The unique number arrives as two halves, low first. The high half is widened before the
    // shift, since a 32-bit value cannot be shifted by 32: low 5 and high 1 give 4294967301.
    if (g_pItemStore) g_pItemStore->DeleteItem(uint64_t{high} << 32 | low);
    AddSystemLine(*this, "已登录道具拍卖目录", item_handlers::COLOR_PERSONAL_SHOP);
}

void CTradeHandlers::FieldSocketAuctionCancelRegisterOK(MessageBody)
{
    // The answer's body is not read; the whole list is asked for again instead of one entry being
    // taken out.
    if (IConsignmentShopWindow* shop = ConsignmentShop()) shop->SendGetItemList();
}

void CTradeHandlers::FieldSocketAuctionInsertItem(MessageBody body)
{
    IConsignmentShopWindow* shop = ConsignmentShop();
    // The window gets exactly 136 bytes; a longer body is accepted and its tail ignored.
    if (body.size() >= 136 && shop) shop->AddItem(body.first(136));
}

void CTradeHandlers::FieldSocketAuctionPutEnchant(MessageBody body)
{
    IConsignmentShopWindow* shop = ConsignmentShop();
    if (body.size() >= 24 && shop) shop->PutEnchant(body.first(24));
}

void CTradeHandlers::FieldSocketBazaarCustomerInfoOK(MessageBody body)
{
    IBazaarWindow* shop = PersonalShop();
    if (body.size() >= 2 && shop) shop->OnCustomerInfo(body.first(2));
}

void CTradeHandlers::FieldSocketBazaarInfoOK(MessageBody body)
{
    // No length is checked here: the size travels with the pointer to the units part.
    if (g_pMyGear) g_pMyGear->Units().OnBazaarInfo(body.data(), body.size());
}

void CTradeHandlers::FieldSocketBazaarSellRequestItemlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto count = reader.read<int32_t>();
    // The records start 8 bytes into the body, after the skipped 4 and the count. A count of 3
    // needs 120 bytes, handed on from offsets 0, 40 and 80.
    std::span<const uint8_t> records = item_handlers::TakeRecords(reader, count, 40);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_SELL_REQUEST_ITEMLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    // The visitor window is opened before it is looked up, so that the lines below have a window
    // to go to.
    if (m_pInterface) m_pInterface->OpenBazaarVisitorWindow();
    if (IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>())
        for (size_t offset = 0; offset < records.size(); offset += 40)
            shop->AddSellListItem(records.subspan(offset, 40));
    // An empty list reaches this too: it adds no lines but still switches requests on.
    SetRequestEnable(TRUE);
}

void CTradeHandlers::FieldSocketBazaarBuyRequestItemlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto count = reader.read<int32_t>();
    // Same layout as the sell list, but with records of 16 bytes: a count of 3 needs 48.
    std::span<const uint8_t> records = item_handlers::TakeRecords(reader, count, 16);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_BUY_REQUEST_ITEMLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    if (m_pInterface) m_pInterface->OpenBazaarVisitorWindow();
    if (IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>())
        for (size_t offset = 0; offset < records.size(); offset += 16)
            shop->AddBuyListItem(records.subspan(offset, 16));
    SetRequestEnable(TRUE);
}

void CTradeHandlers::FieldSocketBazaarSellItemEnchantlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    reader.skip(4);
    std::span<const uint8_t> enchants = item_handlers::TakeRecords(reader, count, 4);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_SELL_ITEM_ENCHANTLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    // The enchantments belong to an item of the sell list, named by its unique number, so they
    // matter only while a personal shop is open.
    if (IBazaarWindow* shop = PersonalShop())
        for (size_t offset = 0; offset < enchants.size(); offset += 4)
        {
            orv::ByteReader enchant(enchants.subspan(offset, 4));
            shop->AddSellListEnchant(unique, enchant.read<int32_t>());
        }
}

void CTradeHandlers::FieldSocketBazaarSellBuyItemOK(MessageBody body)
{
    IBazaarWindow* shop = PersonalShop();
    // Both purchase answers hand on exactly their first 24 bytes; a shorter body is dropped.
    if (body.size() >= 24 && shop) shop->OnSellBuyItemOK(body.first(24));
}

void CTradeHandlers::FieldSocketBazaarBuySellItemOK(MessageBody body)
{
    IBazaarWindow* shop = PersonalShop();
    if (body.size() >= 24 && shop) shop->OnBuySellItemOK(body.first(24));
}

void CTradeHandlers::FieldSocketTradeOkTradeNotify(uint16_t, const uint8_t* body, int length)
{
    ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
    // The length is signed here, and a negative one would turn into a huge size in the cast below.
    if (!body || length < 0 || !trade) return;
    orv::ByteReader reader(body, static_cast<size_t>(length));
    uint32_t characterNumber = 0;
    if (!reader.read(characterNumber)) return;
    trade->OnTradeConfirmed(characterNumber);
}
