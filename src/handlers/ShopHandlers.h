#pragma once
// The building shops' answers: item lists to the open shop window, purchases into the store,
// sales, repairs, dyes, war-point and cash-shop purchases.

#include "handlers/HandlerGroup.h"

class CShopHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketShopPutItem(MessageBody body);
    void FieldSocketShopPutItemDone(MessageBody body);
    void FieldSocketShopBuyItemOK(MessageBody body);
    void FieldSocketShopSellItemOK(MessageBody body);
    void FieldSocketShopRequestRepairOK(MessageBody body);
    void FieldSocketShopBuyCashItemOK(MessageBody body);
    void FieldSocketShopBuyColorItemOK(MessageBody body);
    void FieldSocketShopBuyWarpointItemOK(MessageBody body);
    void FieldSocketShopCheckGiveTargetOK(MessageBody body);
};
