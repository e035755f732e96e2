// The other field message handlers.
// Least form until the other field handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketAdminGetServerStatOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketAdminGetServerStatOK", body);
}

void CClientApplication::FieldSocketConnectSyncTime(MessageBody body)
{
    NoteHandlerCall("FieldSocketConnectSyncTime", body);
}

void CClientApplication::FieldSocketInfoSecondarypasswordCheckPasswordOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoSecondarypasswordCheckPasswordOK", body);
}

void CClientApplication::FieldSocketType3918(MessageBody body)
{
    NoteHandlerCall("FieldSocketType3918", body);
}

void CClientApplication::FieldSocketString128(MessageBody body)
{
    NoteHandlerCall("FieldSocketString128", body);
}

void CClientApplication::FieldSocketBazaarSellPutItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarSellPutItemOK", body);
}

void CClientApplication::FieldSocketBazaarSellCancelItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarSellCancelItemOK", body);
}

void CClientApplication::FieldSocketBazaarSellStartOK()
{
    NoteHandlerCall("FieldSocketBazaarSellStartOK");
}

void CClientApplication::FieldSocketBazaarBuyPutItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarBuyPutItemOK", body);
}

void CClientApplication::FieldSocketBazaarBuyCancelItemOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBazaarBuyCancelItemOK", body);
}

void CClientApplication::IMSocketChatOnlineEachotherFriendCount(MessageBody body)
{
    NoteHandlerCall("IMSocketChatOnlineEachotherFriendCount", body);
}
