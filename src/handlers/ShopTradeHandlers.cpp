// The shop, trade, consignment and personal-shop message handlers.
// Least form until the shop, trade, consignment and personal-shop handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

// Receives the shop, trade, auction and bazaar messages on the application class and passes each
// one to NoteHandlerCall with the handler's name. The body goes on undecoded, so no length is
// checked here and no item, money or window changes. The handlers share no state and need no order
// among themselves. The shop names also exist in CShopHandlers, but those are separate methods of
// another class, and a change to one set does not reach the other. The name is a plain string the
// compiler does not compare with the method, so a rename must change both.
void CClientApplication::FieldSocketShopPutItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopPutItem", body);
}

void CClientApplication::FieldSocketShopPutItemDone(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopPutItemDone", body);
}

void CClientApplication::FieldSocketShopBuyItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopBuyItemOK", body);
}

void CClientApplication::FieldSocketShopSellItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopSellItemOK", body);
}

void CClientApplication::FieldSocketShopRequestRepairOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopRequestRepairOK", body);
}

void CClientApplication::FieldSocketShopBuyCashItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopBuyCashItemOK", body);
}

void CClientApplication::FieldSocketShopBuyColorItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopBuyColorItemOK", body);
}

void CClientApplication::FieldSocketShopBuyWarpointItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopBuyWarpointItemOK", body);
}

void CClientApplication::FieldSocketShopCheckGiveTargetOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketShopCheckGiveTargetOK", body);
}

// The trade handlers keep no record of a trade's progress: a request, its acceptance and its
// cancelling are noted independently, whatever order they arrive in.
void CClientApplication::FieldSocketTradeRequestTradeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeRequestTradeOK", body);
}

void CClientApplication::FieldSocketTradeAcceptTradeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeAcceptTradeOK", body);
}

void CClientApplication::FieldSocketTradeRejectTradeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeRejectTradeOK", body);
}

// Differs from FieldSocketTradeRejectTradeOK above in its ending alone, so the string is what
// keeps the two apart in the recorded calls.
void CClientApplication::FieldSocketTradeRejectTrading(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeRejectTrading", body);
}

void CClientApplication::FieldSocketTradeShowTradeWindow(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeShowTradeWindow", body);
}

void CClientApplication::FieldSocketTradeTransItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeTransItemOK", body);
}

void CClientApplication::FieldSocketTradeSeeItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeSeeItemOK", body);
}

void CClientApplication::FieldSocketTradeOKTradeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeOKTradeOK", body);
}

void CClientApplication::FieldSocketTradeCancelTradeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTradeCancelTradeOK", body);
}

// The auction handlers take the body as it came, so an empty or short one is recorded like a
// complete one.
void CClientApplication::FieldSocketAuctionRegisterItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketAuctionRegisterItemOK", body);
}

void CClientApplication::FieldSocketAuctionCancelRegisterOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketAuctionCancelRegisterOK", body);
}

void CClientApplication::FieldSocketAuctionInsertItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketAuctionInsertItem", body);
}

void CClientApplication::FieldSocketAuctionPutEnchant(MessageBody body)
{
    NoteHandlerCall("FieldSocketAuctionPutEnchant", body);
}

void CClientApplication::FieldSocketBazaarCustomerInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarCustomerInfoOK", body);
}

void CClientApplication::FieldSocketBazaarInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarInfoOK", body);
}

void CClientApplication::FieldSocketBazaarSellRequestItemlistOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarSellRequestItemlistOK", body);
}

void CClientApplication::FieldSocketBazaarSellItemEnchantlistOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarSellItemEnchantlistOK", body);
}

// SellBuyItemOK and BuySellItemOK below mirror each other; swapping their strings would still
// compile and would record the call under the wrong side of the bazaar.
void CClientApplication::FieldSocketBazaarSellBuyItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarSellBuyItemOK", body);
}

void CClientApplication::FieldSocketBazaarBuyRequestItemlistOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarBuyRequestItemlistOK", body);
}

void CClientApplication::FieldSocketBazaarBuySellItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarBuySellItemOK", body);
}
