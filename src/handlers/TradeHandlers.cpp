// Player-to-player trade, the consignment shop and the personal shops: requests and their
// refusals, the offered items of both sides, the consignment lists and the personal-shop lists.
#include "handlers/TradeHandlers.h"

#include "core/ByteReader.h"
#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/HandlerCalls.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "net/FieldSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"

#include <strings.h>

namespace
{
constexpr int kConsignmentShop = 15;
constexpr int kTradeOption = 6;

std::string PeerName(std::span<const uint8_t> bytes)
{
    char name[SIZE_MAX_CHARACTER_NAME + 1] = {};
    CopyGbkText(name, sizeof(name), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()).c_str());
    return name;
}

bool IsRejected(const std::string& name)
{
    return g_pGameMain && g_pGameMain->IsRejectedName(name.c_str());
}

bool ConsignmentShopOpen()
{
    return g_ItemWindows.IsBuildingOpen(kConsignmentShop);
}

// The open personal-shop window, or null.
bool PersonalShopOpen()
{
    return g_ItemWindows.m_nPersonalShopKind != 0;
}
} // namespace

void CTradeHandlers::FieldSocketTradeRequestTradeOK(MessageBody body)
{
    orv::ByteReader reader(body);
    std::span<const uint8_t> nameBytes = reader.take(SIZE_MAX_CHARACTER_NAME);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const std::string name = PeerName(nameBytes);
    if (g_ItemWindows.m_nTradeAcceptance == 1 && m_App.GetOption(kTradeOption) != 0)
    {
        if (IsRejected(name))
            NoteHandlerCall("CTradeWindow::SendRejectTrade");
        else
            NoteHandlerCall("CTradeWindow::OnRequestTrade", body);
        return;
    }
    orv::ByteWriter refusal;
    refusal.write(uint16_t{T_FC_TRADE_REJECT_TRADE}).write(number);
    if (g_pFieldSocketManager) g_pFieldSocketManager->Write(refusal.bytes().data(), static_cast<int>(refusal.size()));
    AddSystemLine(*this, orv::Format("\\y拒绝交易状态 \\y已拒绝和%s的交易", name.c_str()).c_str(),
                  item_handlers::COLOR_PERSONAL_SHOP);
}

void CTradeHandlers::FieldSocketTradeAcceptTradeOK(MessageBody body)
{
    if (body.size() < SIZE_MAX_CHARACTER_NAME + 4) return;
    AddSystemLine(*this, "接受对方的交易", item_handlers::COLOR_TRADE);
    g_ItemWindows.m_TradeItems.clear();
    NoteHandlerCall("CTradeWindow::OnAcceptTrade", body);
}

void CTradeHandlers::FieldSocketTradeRejectTradeOK(MessageBody body)
{
    if (body.size() < SIZE_MAX_CHARACTER_NAME + 4) return;
    AddSystemLine(*this, "拒绝对方的交易", item_handlers::COLOR_TRADE);
}

void CTradeHandlers::FieldSocketTradeRejectTrading(MessageBody body)
{
    if (body.size() < SIZE_MAX_CHARACTER_NAME) return;
    AddSystemLine(*this,
                  orv::Format("%s正在交易", PeerName(body.first(SIZE_MAX_CHARACTER_NAME)).c_str()).c_str(),
                  item_handlers::COLOR_TRADE);
}

void CTradeHandlers::FieldSocketTradeShowTradeWindow(MessageBody)
{
    if (g_pGameMain) NoteHandlerCall("CGameMain::OpenInventory");
}

void CTradeHandlers::FieldSocketTradeTransItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    reader.skip(4);
    ITEM_INSTANCE record{};
    reader.readBytes(&record, item_handlers::ITEM_RECORD_SIZE);
    const auto enchantCount = reader.read<int32_t>();
    reader.skip(4);
    std::span<const uint8_t> enchants = item_handlers::TakeRecords(reader, enchantCount, 4);
    if (!reader.ok())
    {
        DbgOut("T_FC_TRADE_TRANS_ITEM_OK of %zu bytes dropped: its enchantments do not fit\n", body.size());
        return;
    }
    g_ItemWindows.m_TradeItems.push_back({0, record});
    NoteHandlerCall("CTradeWindow::AddTradeItem");
    for (size_t offset = 0; offset < enchants.size(); offset += 4)
        NoteHandlerCall("CTradeWindow::AddItemEnchant", enchants.subspan(offset, 4));
    orv::ByteWriter see;
    see.write(uint16_t{T_FC_TRADE_SEE_ITEM}).write(number).pad(4).write(record.UniqueNumber);
    see.write(record.ItemNum).write(record.CurrentCount);
    if (g_pFieldSocketManager) g_pFieldSocketManager->Write(see.bytes().data(), static_cast<int>(see.size()));
}

void CTradeHandlers::FieldSocketTradeSeeItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    ITEM_INSTANCE record{};
    if (!reader.readBytes(&record, item_handlers::ITEM_RECORD_SIZE)) return;
    if (record.ItemNum != MONEY_ITEM_NUM)
    {
        const CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(record.UniqueNumber) : nullptr;
        if (!stored) return;
    }
    g_ItemWindows.m_TradeItems.push_back({1, record});
    NoteHandlerCall("CTradeWindow::AddTradeItem");
}

void CTradeHandlers::FieldSocketTradeOKTradeOK(MessageBody)
{
    AddSystemLine(*this, "交易完成", item_handlers::COLOR_TRADE);
    g_ItemWindows.m_TradeItems.clear();
    NoteHandlerCall("CTradeWindow::OnTradeOk");
    NoteHandlerCall("CItemWindow::ShowItemWindows");
}

void CTradeHandlers::FieldSocketTradeCancelTradeOK(MessageBody)
{
    NoteHandlerCall("CTradeWindow::ReturnItems");
    g_ItemWindows.m_TradeItems.clear();
    AddSystemLine(*this, "交易取消", item_handlers::COLOR_TRADE);
    NoteHandlerCall("CItemWindow::ShowItemWindows");
}

void CTradeHandlers::FieldSocketAuctionRegisterItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto low = reader.read<uint32_t>();
    const auto high = reader.read<uint32_t>();
    if (!reader.ok() || !ConsignmentShopOpen()) return;
    NoteHandlerCall("CConsignmentShopWindow::SendGetItemList");
    if (g_pItemStore) g_pItemStore->DeleteItem(uint64_t{high} << 32 | low);
    AddSystemLine(*this, "已登录道具拍卖目录", item_handlers::COLOR_PERSONAL_SHOP);
}

void CTradeHandlers::FieldSocketAuctionCancelRegisterOK(MessageBody)
{
    if (ConsignmentShopOpen()) NoteHandlerCall("CConsignmentShopWindow::SendGetItemList");
}

void CTradeHandlers::FieldSocketAuctionInsertItem(MessageBody body)
{
    if (body.size() < 136 || !ConsignmentShopOpen()) return;
    NoteHandlerCall("CConsignmentShopWindow::AddItem", body.first(136));
}

void CTradeHandlers::FieldSocketAuctionPutEnchant(MessageBody body)
{
    if (body.size() < 24 || !ConsignmentShopOpen()) return;
    NoteHandlerCall("CConsignmentShopWindow::PutEnchant", body.first(24));
}

void CTradeHandlers::FieldSocketBazaarCustomerInfoOK(MessageBody body)
{
    if (body.size() >= 2 && PersonalShopOpen()) NoteHandlerCall("CBazaarWindow::OnCustomerInfo", body.first(2));
}

void CTradeHandlers::FieldSocketBazaarInfoOK(MessageBody body)
{
    if (g_pMyGear) g_pMyGear->OnBazaarInfo(body.data(), body.size());
}

void CTradeHandlers::FieldSocketBazaarSellRequestItemlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto count = reader.read<int32_t>();
    std::span<const uint8_t> records = item_handlers::TakeRecords(reader, count, 40);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_SELL_REQUEST_ITEMLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    NoteHandlerCall("CInterface::OpenWindow296");
    for (size_t offset = 0; offset < records.size(); offset += 40)
        NoteHandlerCall("CBazaarWindow::AddSellListItem", records.subspan(offset, 40));
    SetRequestEnable(TRUE);
}

void CTradeHandlers::FieldSocketBazaarBuyRequestItemlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto count = reader.read<int32_t>();
    std::span<const uint8_t> records = item_handlers::TakeRecords(reader, count, 16);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_BUY_REQUEST_ITEMLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    NoteHandlerCall("CInterface::OpenWindow296");
    for (size_t offset = 0; offset < records.size(); offset += 16)
        NoteHandlerCall("CBazaarWindow::AddBuyListItem", records.subspan(offset, 16));
    SetRequestEnable(TRUE);
}

void CTradeHandlers::FieldSocketBazaarSellItemEnchantlistOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto count = reader.read<int32_t>();
    reader.skip(4);
    std::span<const uint8_t> enchants = item_handlers::TakeRecords(reader, count, 4);
    if (!reader.ok())
    {
        DbgOut("T_FC_BAZAAR_SELL_ITEM_ENCHANTLIST_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    if (!PersonalShopOpen()) return;
    for (size_t offset = 0; offset < enchants.size(); offset += 4)
        NoteHandlerCall("CBazaarWindow::AddSellItemEnchant", enchants.subspan(offset, 4));
}

void CTradeHandlers::FieldSocketBazaarSellBuyItemOK(MessageBody body)
{
    if (body.size() >= 24 && PersonalShopOpen()) NoteHandlerCall("CBazaarWindow::OnSellBuyItemOK", body.first(24));
}

void CTradeHandlers::FieldSocketBazaarBuySellItemOK(MessageBody body)
{
    if (body.size() >= 24 && PersonalShopOpen()) NoteHandlerCall("CBazaarWindow::OnBuySellItemOK", body.first(24));
}

void CTradeHandlers::FieldSocketTradeOkTradeNotify(uint16_t, const uint8_t* body, int length)
{
    if (!body || length < 0 || !g_pGameMain || !g_pGameMain->m_pTradeWindow) return;
    orv::ByteReader reader(body, static_cast<size_t>(length));
    uint32_t characterNumber = 0;
    if (!reader.read(characterNumber)) return;
    g_pGameMain->m_pTradeWindow->OnTradeConfirmed(characterNumber);
}
