// The field party, request, timer and tutorial message handlers.
// Least form until the field party, request and timer handlers are built: each of those records its call.
#include "app/ClientApplication.h"

#include "core/ByteReader.h"
#include "handlers/HandlerCalls.h"
#include "ui/Interface.h"
#include "world/MyGear.h"

// The skipped tutorial puts the new pilot on its map; the loading screen takes over from there.
void CClientApplication::FieldSocketCharacterTutorialSkipOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const uint16_t map = reader.read<uint16_t>();
    const uint16_t channel = reader.read<uint16_t>();
    if (!reader.ok()) return;
    m_bRequestEnable = TRUE;
    if (g_pMyGear)
    {
        g_pMyGear->m_Character.MapIndex = map;
        g_pMyGear->m_Character.ChannelIndex = channel;
    }
    if (m_pInterface)
    {
        m_pInterface->InitLoadingScreen();
        m_pInterface->RestoreLoadingScreen();
    }
    // The loading screen logs the pilot in on the IM server once no map loads.
    ChangeGameState(GAME_STATE_LOADING);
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
