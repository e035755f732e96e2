// The field party, request, timer and tutorial message handlers.
// Least form until the field party, request, timer and tutorial handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketCharacterTutorialSkipOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterTutorialSkipOK", body);
}

void CClientApplication::FieldSocketPartyCreateOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyCreateOK", body);
}

void CClientApplication::FieldSocketPartyRequestInviteQuestion(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyRequestInviteQuestion", body);
}

void CClientApplication::FieldSocketPartyRejectInviteOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyRejectInviteOK", body);
}

void CClientApplication::FieldSocketPartyPutMember(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyPutMember", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoAll(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoAll", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoLevel(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoLevel", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoHp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoHp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoCurrentHp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoCurrentHp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoDp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoDp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoCurrentDp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoCurrentDp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoSp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoSp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoCurrentSp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoCurrentSp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoEp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoEp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoCurrentEp(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoCurrentEp", body);
}

void CClientApplication::FieldSocketPartyUpdateMemberInfoBodycondition(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyUpdateMemberInfoBodycondition", body);
}

void CClientApplication::FieldSocketPartyBattleStart(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyBattleStart", body);
}

void CClientApplication::FieldSocketPartyBattleEnd(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyBattleEnd", body);
}

void CClientApplication::FieldSocketPartyPutItemOther(MessageBody body)
{
    NoteHandlerCall("FieldSocketPartyPutItemOther", body);
}

void CClientApplication::FieldSocketRequestRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketRequestRequestOK", body);
}

void CClientApplication::FieldSocketRequestAcceptRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketRequestAcceptRequestOK", body);
}

void CClientApplication::FieldSocketRequestRejectRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketRequestRejectRequestOK", body);
}

void CClientApplication::FieldSocketRequestCancelRequest(MessageBody body)
{
    NoteHandlerCall("FieldSocketRequestCancelRequest", body);
}

void CClientApplication::FieldSocketTimerStartTimer(MessageBody body)
{
    NoteHandlerCall("FieldSocketTimerStartTimer", body);
}

void CClientApplication::FieldSocketTimerStopTimer(MessageBody body)
{
    NoteHandlerCall("FieldSocketTimerStopTimer", body);
}

void CClientApplication::FieldSocketTimerUpdateTimer(MessageBody body)
{
    NoteHandlerCall("FieldSocketTimerUpdateTimer", body);
}

void CClientApplication::FieldSocketTimerPauseTimer(MessageBody body)
{
    NoteHandlerCall("FieldSocketTimerPauseTimer", body);
}

void CClientApplication::FieldSocketTimerContinueTimer(MessageBody body)
{
    NoteHandlerCall("FieldSocketTimerContinueTimer", body);
}

void CClientApplication::FieldSocketCountdownStart(MessageBody body)
{
    NoteHandlerCall("FieldSocketCountdownStart", body);
}

void CClientApplication::FieldSocketTutorialStartOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTutorialStartOK", body);
}

void CClientApplication::FieldSocketTutorialCompleteOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketTutorialCompleteOK", body);
}
