#pragma once
// Item use, pick-up and change messages: items lying on the field appear, are picked up or
// vanish; energy items play their recovery; cards, random boxes, enchantments, mixing and the
// lucky machine report their results.

#include "handlers/HandlerGroup.h"

class CItemUseHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketItemShowItem(MessageBody body);
    void FieldSocketItemHideItem(MessageBody body);
    void FieldSocketItemGetItemOK(MessageBody body);
    void FieldSocketItemGetItemFail(MessageBody body);
    void FieldSocketItemThrowAwayItemOK(MessageBody body);
    void FieldSocketItemUseEnergyOK(MessageBody body);
    void FieldSocketItemReloadItemInfo();
    void FieldSocketItemUseEnchantOK(MessageBody body);
    void FieldSocketItemPutEnchant(MessageBody body);
    void FieldSocketItemUpdateItemPos(MessageBody body);
    void FieldSocketItemMixItemsResult(MessageBody body);
    void FieldSocketItemUseCarditemRestoreNotify(MessageBody body);
    void FieldSocketItemUseCarditemChangecharacternameNotify(MessageBody body);
    void FieldSocketItemUseCarditemChangepilotfaceNotify(MessageBody body);
    void FieldSocketItemUseInfluenceBuffOK(MessageBody body);
    void FieldSocketItemUseInfluenceGameeventOK(MessageBody body);
    void FieldSocketItemUseRandomboxOK(MessageBody body);
    void FieldSocketItemUseSkillSupportItemOK(MessageBody body);
    void FieldSocketItemUseLuckyItemOK(MessageBody body);
    void FieldSocketItemChangedShapeitemnum(MessageBody body);
    void FieldSocketItemChangedEffectitemnum(MessageBody body);
};
