#pragma once
// Player-to-player trade, the consignment shop and the personal shops: requests and their
// refusals, the offered items of both sides, the consignment lists and the personal-shop lists.

#include "handlers/HandlerGroup.h"

class CTradeHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    // T_FC_TRADE_OK_TRADE_NOTIFY: the character number at the start of the body confirmed the trade.
    void FieldSocketTradeOkTradeNotify(uint16_t type, const uint8_t* body, int length);

    void FieldSocketTradeRequestTradeOK(MessageBody body);
    void FieldSocketTradeAcceptTradeOK(MessageBody body);
    void FieldSocketTradeRejectTradeOK(MessageBody body);
    void FieldSocketTradeRejectTrading(MessageBody body);
    void FieldSocketTradeShowTradeWindow(MessageBody body);
    void FieldSocketTradeTransItemOK(MessageBody body);
    void FieldSocketTradeSeeItemOK(MessageBody body);
    void FieldSocketTradeOKTradeOK(MessageBody body);
    void FieldSocketTradeCancelTradeOK(MessageBody body);
    void FieldSocketAuctionRegisterItemOK(MessageBody body);
    void FieldSocketAuctionCancelRegisterOK(MessageBody body);
    void FieldSocketAuctionInsertItem(MessageBody body);
    void FieldSocketAuctionPutEnchant(MessageBody body);
    void FieldSocketBazaarCustomerInfoOK(MessageBody body);
    void FieldSocketBazaarInfoOK(MessageBody body);
    void FieldSocketBazaarSellRequestItemlistOK(MessageBody body);
    void FieldSocketBazaarSellItemEnchantlistOK(MessageBody body);
    void FieldSocketBazaarSellBuyItemOK(MessageBody body);
    void FieldSocketBazaarBuyRequestItemlistOK(MessageBody body);
    void FieldSocketBazaarBuySellItemOK(MessageBody body);
};
