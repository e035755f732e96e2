// The item store message handlers.
// Least form until the item store handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketItemChangeWindowPositionOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketItemChangeWindowPositionOK", body);
}

void CClientApplication::FieldSocketStorePutItemHeader(MessageBody body)
{
    NoteHandlerCall("FieldSocketStorePutItemHeader", body);
}

void CClientApplication::FieldSocketStorePutItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStorePutItem", body);
}

void CClientApplication::FieldSocketStorePutItemDone(MessageBody body)
{
    NoteHandlerCall("FieldSocketStorePutItemDone", body);
}

void CClientApplication::FieldSocketStoreInsertItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreInsertItem", body);
}

void CClientApplication::FieldSocketStoreDeleteItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreDeleteItem", body);
}

void CClientApplication::FieldSocketStoreUpdateItemCount(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdateItemCount", body);
}

void CClientApplication::FieldSocketStoreUpdatePossess(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdatePossess", body);
}

void CClientApplication::FieldSocketStoreUpdateRareFix(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdateRareFix", body);
}

void CClientApplication::FieldSocketStoreInsertUsingitem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreInsertUsingitem", body);
}

void CClientApplication::FieldSocketStoreDeleteUsingitem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreDeleteUsingitem", body);
}

void CClientApplication::FieldSocketStoreUpdateUsingitem(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdateUsingitem", body);
}

void CClientApplication::FieldSocketStoreUpdateItemstorage(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdateItemstorage", body);
}

void CClientApplication::FieldSocketStoreUpdateItemnum(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreUpdateItemnum", body);
}

void CClientApplication::FieldSocketStoreRequestQuickslotOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreRequestQuickslotOK", body);
}

void CClientApplication::FieldSocketStoreLogGuildItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketStoreLogGuildItemOK", body);
}

void CClientApplication::FieldSocketStoreLogGuildItemOKHeader()
{
    NoteHandlerCall("FieldSocketStoreLogGuildItemOKHeader");
}

void CClientApplication::FieldSocketStoreLogGuildItemOKDone()
{
    NoteHandlerCall("FieldSocketStoreLogGuildItemOKDone");
}
