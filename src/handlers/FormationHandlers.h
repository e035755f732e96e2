/*
 * Declares one handler group whose public methods return nothing, so a caller learns no result
 * from them and has to look at the state they change. Each method answers one message, and all but
 * one are handed its body as their sole argument. The class declares no data member of its own:
 * what a handler has to remember between two messages must live in the base group or in the
 * objects it reaches. The declarations set no order of calls.
 */
#pragma once
// The formation, friend, reject-list, chat-room and call-GM message handlers. The formation and
// chat-room bodies go to their owners, which read them; the lists are kept here.

#include "handlers/HandlerGroup.h"

// Takes over the base class constructors, so the group is built from the same arguments as
// CHandlerGroup and has no member of its own to set up.
class CFormationHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void IMSocketAdminGetServerStatOK(MessageBody body);
    void IMSocketAdminCallgmInfoOK(MessageBody body);
    void IMSocketAdminCallgmViewOK(MessageBody message);
    void IMSocketAdminCallgmBringOK(MessageBody message);
    void IMSocketChatFriendlistLoadingOK(MessageBody body);
    void IMSocketChatFriendlistInsertOK(MessageBody body);
    void IMSocketChatFriendlistDeleteOK(MessageBody body);
    void IMSocketChatFriendlistRefreshOK(MessageBody body);
    void IMSocketChatRejectlistLoadingOK(MessageBody body);
    void IMSocketChatRejectlistInsertOK(MessageBody body);
    void IMSocketChatRejectlistDeleteOK(MessageBody body);
    void IMSocketChatFriendlistInsertNotify(MessageBody body);
    // Formation messages whose bodies the formation object reads.
    void IMSocketPartyAcceptInviteOK(MessageBody body);
    void IMSocketPartyPutMember(MessageBody body);
    void IMSocketPartyPutAllMember(MessageBody body);
    void IMSocketPartyBanMemberOK(MessageBody body);
    void IMSocketPartyTransferMasterOK(MessageBody body);
    void IMSocketPartyChangeFlightFormationOK(MessageBody body);
    void IMSocketPartyGetFlightPosition(MessageBody body);
    void IMSocketPartyCancelFlightPosition(MessageBody body);
    void IMSocketPartyPutLastPartyInfo(MessageBody body);
    void IMSocketPartyUpdateMemberInfoMapname(MessageBody body);
    void IMSocketPartyMemberInvalidated(MessageBody body);
    void IMSocketPartyMemberRejoined(MessageBody body);
    void IMSocketPartyUpdateItemPos(MessageBody body);
    void IMSocketPartyAllFlightPosition(MessageBody body);
    void IMSocketPartyLeaveOK(MessageBody body);
    void IMSocketPartyDismemberOK(MessageBody body);
    void IMSocketPartyChangeFlightPosition(MessageBody body);
    void IMSocketPartyListInfoOK(MessageBody body);
    // The one handler here without a body. Whatever it does has to rest on state the client
    // already holds, so a value needed from the message would require a changed signature and a
    // changed caller.
    void IMSocketPartyChangeInfoOK();
    void IMSocketPartyRecommendationMemberOK(MessageBody body);
    void IMSocketPartyInfo(MessageBody body);
    void IMSocketChatroomCreateOK(MessageBody body);
    void IMSocketChatroomListInfoOK(MessageBody body);
    void IMSocketChatroomRequestInviteQuestion(MessageBody body);
    void IMSocketChatroomAcceptInviteOK(MessageBody body);
    void IMSocketChatroomLeaveOK(MessageBody body);
    void IMSocketChatroomBanOK(MessageBody body);
    void IMSocketChatroomChangeNameOK(MessageBody body);
    void IMSocketChatroomChangeMasterOK(MessageBody body);
    void IMSocketChatroomChangeLockPwOK(MessageBody body);
    void IMSocketChatroomChangeMaxMemberOK(MessageBody body);
    void IMSocketChatroomMemberInfoOK(MessageBody body);
    void IMSocketChatroomOtherMemberInfoOK(MessageBody body);
};
