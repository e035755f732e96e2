// The formation, friend, reject-list, chat-room and call-GM message handlers.
// Least form until the formation, friend, reject-list, chat-room and call-GM handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::IMSocketAdminGetServerStatOK(MessageBody body)
{
    NoteHandlerCall("IMSocketAdminGetServerStatOK", body);
}

void CClientApplication::IMSocketAdminCallgmInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketAdminCallgmInfoOK", body);
}

void CClientApplication::IMSocketAdminCallgmViewOK(MessageBody message)
{
    NoteHandlerCall("IMSocketAdminCallgmViewOK", message);
}

void CClientApplication::IMSocketAdminCallgmBringOK(MessageBody message)
{
    NoteHandlerCall("IMSocketAdminCallgmBringOK", message);
}

void CClientApplication::IMSocketChatFriendlistLoadingOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatFriendlistLoadingOK", body);
}

void CClientApplication::IMSocketChatFriendlistInsertOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatFriendlistInsertOK", body);
}

void CClientApplication::IMSocketChatFriendlistDeleteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatFriendlistDeleteOK", body);
}

void CClientApplication::IMSocketChatFriendlistRefreshOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatFriendlistRefreshOK", body);
}

void CClientApplication::IMSocketChatRejectlistLoadingOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatRejectlistLoadingOK", body);
}

void CClientApplication::IMSocketChatRejectlistInsertOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatRejectlistInsertOK", body);
}

void CClientApplication::IMSocketChatRejectlistDeleteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatRejectlistDeleteOK", body);
}

void CClientApplication::IMSocketChatFriendlistInsertNotify(MessageBody body)
{
    NoteHandlerCall("IMSocketChatFriendlistInsertNotify", body);
}

void CClientApplication::IMSocketPartyAcceptInviteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyAcceptInviteOK", body);
}

void CClientApplication::IMSocketPartyPutMember(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyPutMember", body);
}

void CClientApplication::IMSocketPartyPutAllMember(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyPutAllMember", body);
}

void CClientApplication::IMSocketPartyBanMemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyBanMemberOK", body);
}

void CClientApplication::IMSocketPartyLeaveOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyLeaveOK", body);
}

void CClientApplication::IMSocketPartyTransferMasterOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyTransferMasterOK", body);
}

void CClientApplication::IMSocketPartyDismemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyDismemberOK", body);
}

void CClientApplication::IMSocketPartyChangeFlightFormationOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyChangeFlightFormationOK", body);
}

void CClientApplication::IMSocketPartyGetFlightPosition(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyGetFlightPosition", body);
}

void CClientApplication::IMSocketPartyChangeFlightPosition(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyChangeFlightPosition", body);
}

void CClientApplication::IMSocketPartyCancelFlightPosition(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyCancelFlightPosition", body);
}

void CClientApplication::IMSocketPartyPutLastPartyInfo(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyPutLastPartyInfo", body);
}

void CClientApplication::IMSocketPartyUpdateMemberInfoMapname(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyUpdateMemberInfoMapname", body);
}

void CClientApplication::IMSocketPartyMemberInvalidated(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyMemberInvalidated", body);
}

void CClientApplication::IMSocketPartyMemberRejoined(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyMemberRejoined", body);
}

void CClientApplication::IMSocketPartyUpdateItemPos(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyUpdateItemPos", body);
}

void CClientApplication::IMSocketPartyAllFlightPosition(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyAllFlightPosition", body);
}

void CClientApplication::IMSocketPartyListInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyListInfoOK", body);
}

void CClientApplication::IMSocketPartyChangeInfoOK()
{
    NoteHandlerCall("IMSocketPartyChangeInfoOK");
}

void CClientApplication::IMSocketPartyRecommendationMemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyRecommendationMemberOK", body);
}

void CClientApplication::IMSocketPartyInfo(MessageBody body)
{
    NoteHandlerCall("IMSocketPartyInfo", body);
}

void CClientApplication::IMSocketChatroomCreateOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomCreateOK", body);
}

void CClientApplication::IMSocketChatroomListInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomListInfoOK", body);
}

void CClientApplication::IMSocketChatroomRequestInviteQuestion(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomRequestInviteQuestion", body);
}

void CClientApplication::IMSocketChatroomAcceptInviteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomAcceptInviteOK", body);
}

void CClientApplication::IMSocketChatroomLeaveOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomLeaveOK", body);
}

void CClientApplication::IMSocketChatroomBanOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomBanOK", body);
}

void CClientApplication::IMSocketChatroomChangeNameOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomChangeNameOK", body);
}

void CClientApplication::IMSocketChatroomChangeMasterOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomChangeMasterOK", body);
}

void CClientApplication::IMSocketChatroomChangeLockPwOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomChangeLockPwOK", body);
}

void CClientApplication::IMSocketChatroomChangeMaxMemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomChangeMaxMemberOK", body);
}

void CClientApplication::IMSocketChatroomMemberInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomMemberInfoOK", body);
}

void CClientApplication::IMSocketChatroomOtherMemberInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketChatroomOtherMemberInfoOK", body);
}
