/*
 * Declares one handler group in which each message has its own method. Apart from
 * ReportPartyOptionChanges, which sets two bodies against each other, the methods take a single
 * message body, and none returns a result, so whatever they do shows in the objects they reach.
 * CServerHandlers makes the group once, together with its sibling groups, and keeps it for its own
 * lifetime.
 */
#pragma once
// The field party, request, timer and tutorial message handlers.

#include "handlers/HandlerGroup.h"

// Inherits its constructors instead of writing one. MakeGroups builds every group from the same
// three arguments (host, objects, handlers), so a constructor here that asked for anything else
// would no longer fit that shared call. The class declares no fields, so the methods share state
// through the base class and through objects outside it.
class CPartyRequestHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketCharacterTutorialSkipOK(MessageBody body);
    void FieldSocketPartyCreateOK(MessageBody body);
    // Lines for the formation options a new formation record changes against the held one.
    void ReportPartyOptionChanges(MessageBody newInfo, MessageBody heldInfo);
    void FieldSocketPartyRequestInviteQuestion(MessageBody body);
    void FieldSocketPartyRejectInviteOK(MessageBody body);
    void FieldSocketPartyPutMember(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoAll(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoLevel(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoHp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentHp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoDp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentDp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoSp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentSp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoEp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentEp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoBodycondition(MessageBody body);
    void FieldSocketPartyBattleStart(MessageBody body);
    void FieldSocketPartyBattleEnd(MessageBody body);
    void FieldSocketPartyPutItemOther(MessageBody body);
    void FieldSocketRequestRequestOK(MessageBody body);
    void FieldSocketRequestAcceptRequestOK(MessageBody body);
    void FieldSocketRequestRejectRequestOK(MessageBody body);
    void FieldSocketRequestCancelRequest(MessageBody body);
    void FieldSocketTimerStartTimer(MessageBody body);
    void FieldSocketTimerStopTimer(MessageBody body);
    void FieldSocketTimerUpdateTimer(MessageBody body);
    void FieldSocketTimerPauseTimer(MessageBody body);
    void FieldSocketTimerContinueTimer(MessageBody body);
    void FieldSocketCountdownStart(MessageBody body);
    void FieldSocketTutorialStartOK(MessageBody body);
    void FieldSocketTutorialCompleteOK(MessageBody body);
};
