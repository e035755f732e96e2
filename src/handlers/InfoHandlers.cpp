// The information, ranking, mail and secondary-password message handlers.
// Least form until the information, ranking, mail and secondary-password handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketChatLetterRequestTitleOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatLetterRequestTitleOK", body);
}

void CClientApplication::FieldSocketChatLetterRequestTitleOKDone()
{
    NoteHandlerCall("FieldSocketChatLetterRequestTitleOKDone");
}

void CClientApplication::FieldSocketChatLetterReadOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatLetterReadOK", body);
}

void CClientApplication::FieldSocketChatLetterDeleteOK()
{
    NoteHandlerCall("FieldSocketChatLetterDeleteOK");
}

void CClientApplication::FieldSocketChatLetterSendOK()
{
    NoteHandlerCall("FieldSocketChatLetterSendOK");
}

void CClientApplication::FieldSocketChatLetterReceive(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatLetterReceive", body);
}

void CClientApplication::FieldSocketChatAllletterRequestTitleOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatAllletterRequestTitleOK", body);
}

void CClientApplication::FieldSocketChatAllletterRequestTitleOKDone()
{
    NoteHandlerCall("FieldSocketChatAllletterRequestTitleOKDone");
}

void CClientApplication::FieldSocketChatAllletterReadOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatAllletterReadOK", body);
}

void CClientApplication::FieldSocketInfoGetMonsterInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetMonsterInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetMapobjectInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetMapobjectInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetItemInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetItemInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetRareItemInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetRareItemInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetBuildingnpcInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetBuildingnpcInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetSimpleItemInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetSimpleItemInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetEnchantCostOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetEnchantCostOK", body);
}

void CClientApplication::FieldSocketInfoGetCurrentMapInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetCurrentMapInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetHappyHourEventInfoOK(int, MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetHappyHourEventInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetGameEventInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetGameEventInfoOK", body);
}

void CClientApplication::FieldSocketInfoGetServerDateTimeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetServerDateTimeOK", body);
}

void CClientApplication::FieldSocketInfoNoticeRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoNoticeRequestOK", body);
}

void CClientApplication::FieldSocketInfoExpediencyfundRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoExpediencyfundRequestOK", body);
}

void CClientApplication::FieldSocketInfoExpediencyfundPaybackOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoExpediencyfundPaybackOK", body);
}

void CClientApplication::FieldSocketInfoSecondarypasswordUpdatePasswordOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoSecondarypasswordUpdatePasswordOK", body);
}

void CClientApplication::FieldSocketInfoSecondarypasswordLockOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoSecondarypasswordLockOK", body);
}

void CClientApplication::FieldSocketInfoWrkGetServiceInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetServiceInfoOK", body);
}

void CClientApplication::FieldSocketInfoWrkGetServiceInfoOKImage(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetServiceInfoOKImage", body);
}

void CClientApplication::FieldSocketInfoWrkGetServiceInfoOKDone()
{
    NoteHandlerCall("FieldSocketInfoWrkGetServiceInfoOKDone");
}

void CClientApplication::FieldSocketInfoWrkGetLevelRankerListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetLevelRankerListOK", body);
}

void CClientApplication::FieldSocketInfoWrkGetFameRankerListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetFameRankerListOK", body);
}

void CClientApplication::FieldSocketInfoWrkGetPvpRankerListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetPvpRankerListOK", body);
}

void CClientApplication::FieldSocketInfoWrkGetSelfRankingOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoWrkGetSelfRankingOK", body);
}
