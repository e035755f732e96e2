// The item use, pick-up and change message handlers.
// Least form until the item use, pick-up and change handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketItemShowItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemShowItem", body);
}

void CClientApplication::FieldSocketItemHideItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemHideItem", body);
}

void CClientApplication::FieldSocketItemGetItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemGetItemOK", body);
}

void CClientApplication::FieldSocketItemGetItemFail(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemGetItemFail", body);
}

void CClientApplication::FieldSocketItemThrowAwayItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemThrowAwayItemOK", body);
}

void CClientApplication::FieldSocketItemUseEnergyOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseEnergyOK", body);
}

void CClientApplication::FieldSocketItemReloadItemInfo()
{
    NoteHandlerCall("FieldSocketItemReloadItemInfo");
}

void CClientApplication::FieldSocketItemUseEnchantOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseEnchantOK", body);
}

void CClientApplication::FieldSocketItemPutEnchant(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemPutEnchant", body);
}

void CClientApplication::FieldSocketItemUpdateItemPos(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUpdateItemPos", body);
}

void CClientApplication::FieldSocketItemMixItemsResult(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemMixItemsResult", body);
}

void CClientApplication::FieldSocketItemUseCarditemRestoreNotify(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseCarditemRestoreNotify", body);
}

void CClientApplication::FieldSocketItemUseCarditemChangecharacternameNotify(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseCarditemChangecharacternameNotify", body);
}

void CClientApplication::FieldSocketItemUseCarditemChangepilotfaceNotify(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseCarditemChangepilotfaceNotify", body);
}

void CClientApplication::FieldSocketItemUseInfluenceBuffOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseInfluenceBuffOK", body);
}

void CClientApplication::FieldSocketItemUseInfluenceGameeventOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseInfluenceGameeventOK", body);
}

void CClientApplication::FieldSocketItemUseRandomboxOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseRandomboxOK", body);
}

void CClientApplication::FieldSocketItemUseSkillSupportItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseSkillSupportItemOK", body);
}

void CClientApplication::FieldSocketItemUseLuckyItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemUseLuckyItemOK", body);
}

void CClientApplication::FieldSocketItemChangedShapeitemnum(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemChangedShapeitemnum", body);
}

void CClientApplication::FieldSocketItemChangedEffectitemnum(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemChangedEffectitemnum", body);
}
