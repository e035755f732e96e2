// The IM server's dispatch table: every message type the client handles, with its handler.
#include "handlers/DispatchCalls.h"

#include "net/MessageTypes.h"
#include "platform/Messages.h"

#include <algorithm>

namespace dispatch
{
namespace
{
// The login answer of the main IM socket goes on to the game start; the arena one to the arena
// switch.
void ConnectLoginOK(App& app, const RECEIVED_MESSAGE& message)
{
    if (message.windowMessage == WM_IM_SOCKET_NOTIFY)
        app.IMSocketConnectLoginOK();
    else if (message.windowMessage == WM_ARENA_IM_SOCKET_NOTIFY)
        app.OnArenaIMLoginOK();
}

void GuildChatChange(App& app, const RECEIVED_MESSAGE& message)
{
    app.IMSocketChatGetGuildOK(message.body, message.windowMessage);
}

constexpr DISPATCH_ENTRY kIMTable[] = {
    {T_IC_CONNECT_CLOSE, Body<&App::IMSocketConnectClose>},
    {T_IC_CONNECT_LOGIN_OK, ConnectLoginOK},
    {T_IC_CONNECT_FM_TO_IM_OK, Plain<&App::IMSocketConnectFmToImOK>},

    {T_IC_CHAT_ONLINE_EACHOTHER_FRIEND_COUNT, Body<&App::IMSocketChatOnlineEachotherFriendCount>},

    {T_IC_ADMIN_GET_SERVER_STAT_OK, Body<&App::IMSocketAdminGetServerStatOK>},
    {T_IC_ADMIN_CALLGM_INFO_OK, Body<&App::IMSocketAdminCallgmInfoOK>},
    {T_IC_ADMIN_CALLGM_VIEW_OK, Whole<&App::IMSocketAdminCallgmViewOK>},
    {T_IC_ADMIN_CALLGM_BRING_OK, Whole<&App::IMSocketAdminCallgmBringOK>},

    {T_IC_CHAT_ALL, Whole<&App::IMSocketChatAll>},
    {T_IC_CHAT_PTOP, Body<&App::IMSocketChatPtop>},
    {T_IC_CHAT_PARTY, Body<&App::IMSocketChatParty>},
    {T_IC_CHAT_GUILD, Body<&App::IMSocketChatGuild>},
    {T_IC_CHAT_GET_GUILD_OK, GuildChatChange},
    {T_IC_CHAT_CHANGE_GUILD, GuildChatChange},
    {T_IC_CHAT_CHANGE_PARTY, GuildChatChange},
    {T_IC_CHAT_FRIENDLIST_LOADING_OK, Body<&App::IMSocketChatFriendlistLoadingOK>},
    {T_IC_CHAT_FRIENDLIST_INSERT_OK, Body<&App::IMSocketChatFriendlistInsertOK>},
    {T_IC_CHAT_FRIENDLIST_DELETE_OK, Body<&App::IMSocketChatFriendlistDeleteOK>},
    {T_IC_CHAT_FRIENDLIST_REFRESH_OK, Body<&App::IMSocketChatFriendlistRefreshOK>},
    {T_IC_CHAT_REJECTLIST_LOADING_OK, Body<&App::IMSocketChatRejectlistLoadingOK>},
    {T_IC_CHAT_REJECTLIST_INSERT_OK, Body<&App::IMSocketChatRejectlistInsertOK>},
    {T_IC_CHAT_REJECTLIST_DELETE_OK, Body<&App::IMSocketChatRejectlistDeleteOK>},
    {T_IC_CHAT_FRIENDLIST_INSERT_NOTIFY, Body<&App::IMSocketChatFriendlistInsertNotify>},
    {T_IC_CHAT_SELL_ALL, Body<&App::IMSocketChatSellAll>},
    {T_IC_CHAT_CASH_ALL, Body<&App::IMSocketChatCashAll>},
    {T_IC_CHAT_INFLUENCE_ALL, Whole<&App::IMSocketChatInfluenceAll>},
    {T_IC_CHAT_ARENA, nullptr}, // arena chat goes to the arena socket; an echo on this one is dropped
    {T_IC_CHAT_WAR, Body<&App::IMSocketChatWar>},
    {T_IC_CHAT_CHATROOM, Body<&App::IMSocketChatChatroom>},

    {T_IC_GUILD_CREATE_OK, Body<&App::IMSocketGuildCreateOK>},
    {T_IC_GUILD_GET_GUILD_INFO_OK, Body<&App::IMSocketGuildGetGuildInfoOK>},
    {T_IC_GUILD_GET_OTHER_GUILD_INFO_OK, Body<&App::IMSocketGuildGetOtherGuildInfoOK>},
    {T_IC_GUILD_REQUEST_INVITE_QUESTION, Body<&App::IMSocketGuildRequestInviteQuestion>},
    {T_IC_GUILD_ACCEPT_INVITE_OK, Body<&App::IMSocketGuildAcceptInviteOK>},
    {T_IC_GUILD_REJECT_INVITE_OK, Body<&App::IMSocketGuildRejectInviteOK>},
    {T_IC_GUILD_BAN_MEMBER_OK, Body<&App::IMSocketGuildBanMemberOK>},
    {T_IC_GUILD_LEAVE_OK, Body<&App::IMSocketGuildLeaveOK>},
    {T_IC_GUILD_DISMEMBER_OK, Body<&App::IMSocketGuildDismemberOK>},
    {T_IC_GUILD_SET_MEMBER_STATE, Body<&App::IMSocketGuildSetMemberState>},
    {T_IC_GUILD_CANCEL_DISMEMBER_OK, Body<&App::IMSocketGuildCancelDismemberOK>},
    {T_IC_GUILD_GET_DISMEMBER_DATE_OK, Body<&App::IMSocketGuildGetDismemberDateOK>},
    {T_IC_GUILD_CHANGE_GUILD_NAME_OK, Body<&App::IMSocketGuildChangeGuildNameOK>},
    {T_IC_GUILD_GET_GUILD_MARK_OK, Body<&App::IMSocketGuildGetGuildMarkOK>},
    {T_IC_GUILD_SET_GUILD_MARK_OK, Body<&App::IMSocketGuildSetGuildMarkOK>},
    {T_IC_GUILD_SET_RANK_OK, Body<&App::IMSocketGuildSetRankOK>},
    {T_IC_GUILD_CHANGE_GUILD_STATE, Body<&App::IMSocketGuildChangeGuildState>},
    {T_IC_GUILD_LOADING_GUILD_DONE, Body<&App::IMSocketGuildLoadingGuildDone>},
    {T_IC_GUILD_WAR_READY, nullptr},
    {T_IC_GUILD_START_WAR, Body<&App::IMSocketGuildStartWar>},
    {T_IC_GUILD_END_WAR, Body<&App::IMSocketGuildEndWar>},
    {T_IC_GUILD_CHANGE_MEMBER_CAPACITY, Body<&App::IMSocketGuildChangeMemberCapacity>},
    {T_IC_GUILD_GET_GUILD_MEMBER_LIST_OK, Body<&App::IMSocketGuildGetGuildMemberListOK>},
    {T_IC_GUILD_END_WAR_ADMIN_NOTIFY, Body<&App::IMSocketGuildEndWarAdminNotify>},
    {T_IC_GUILD_MEMBER_LEVEL_UP, Body<&App::IMSocketGuildMemberLevelUp>},
    {T_IC_GUILD_NOTICE_WRITE_OK, Body<&App::IMSocketGuildNoticeWriteOK>},
    {T_IC_GUILD_GET_APPLICANT_OK_HEADER, nullptr},
    {T_IC_GUILD_GET_APPLICANT_OK, Body<&App::IMSocketGuildGetApplicantOK>},
    {T_IC_GUILD_GET_APPLICANT_OK_DONE, Plain<&App::IMSocketGuildGetApplicantOKDone>},
    {T_IC_GUILD_GET_INTRODUCTION_OK, Body<&App::IMSocketGuildGetIntroductionOK>},
    {T_IC_GUILD_GET_SELF_INTRODUCTION_OK, Body<&App::IMSocketGuildGetSelfIntroductionOK>},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK_HEADER, nullptr},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK, Body<&App::IMSocketGuildSearchIntroductionOK>},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK_DONE, Plain<&App::IMSocketGuildSearchIntroductionOKDone>},
    {T_IC_GUILD_UPDATE_INTRODUCTION_OK, Plain<&App::IMSocketGuildUpdateIntroductionOK>},
    {T_IC_GUILD_DELETE_INTRODUCTION_OK, Plain<&App::IMSocketGuildDeleteIntroductionOK>},
    {T_IC_GUILD_UPDATE_SELFINTRODUCTION_OK, Plain<&App::IMSocketGuildUpdateSelfintroductionOK>},
    {T_IC_GUILD_DELETE_SELFINTRODUCTION_OK, Plain<&App::IMSocketGuildDeleteSelfintroductionOK>},
    {T_IC_GUILD_CHANGE_FAME_RANK, Body<&App::IMSocketGuildChangeFameRank>},
    {T_IC_GUILD_APPLICANT_INVITE_OK, nullptr},
    {T_IC_GUILD_APPLICANT_REJECT_INVITE_OK, nullptr},
    {T_IC_GUILD_CHANGE_MEMBERSHIP, Body<&App::IMSocketGuildChangeMembership>},

    {T_IC_PARTY_ACCEPT_INVITE_OK, Body<&App::IMSocketPartyAcceptInviteOK>},
    {T_IC_PARTY_PUT_MEMBER, Body<&App::IMSocketPartyPutMember>},
    {T_IC_PARTY_PUT_ALL_MEMBER, Body<&App::IMSocketPartyPutAllMember>},
    {T_IC_PARTY_BAN_MEMBER_OK, Body<&App::IMSocketPartyBanMemberOK>},
    {T_IC_PARTY_LEAVE_OK, Body<&App::IMSocketPartyLeaveOK>},
    {T_IC_PARTY_TRANSFER_MASTER_OK, Body<&App::IMSocketPartyTransferMasterOK>},
    {T_IC_PARTY_DISMEMBER_OK, Body<&App::IMSocketPartyDismemberOK>},
    {T_IC_PARTY_CHANGE_FLIGHT_FORMATION_OK, Body<&App::IMSocketPartyChangeFlightFormationOK>},
    {T_IC_PARTY_GET_FLIGHT_POSITION, Body<&App::IMSocketPartyGetFlightPosition>},
    {T_IC_PARTY_CHANGE_FLIGHT_POSITION, Body<&App::IMSocketPartyChangeFlightPosition>},
    {T_IC_PARTY_CANCEL_FLIGHT_POSITION, Body<&App::IMSocketPartyCancelFlightPosition>},
    {T_IC_PARTY_PUT_LAST_PARTY_INFO, Body<&App::IMSocketPartyPutLastPartyInfo>},
    {T_IC_PARTY_UPDATE_MEMBER_INFO_MAPNAME, Body<&App::IMSocketPartyUpdateMemberInfoMapname>},
    {T_IC_PARTY_MEMBER_INVALIDATED, Body<&App::IMSocketPartyMemberInvalidated>},
    {T_IC_PARTY_MEMBER_REJOINED, Body<&App::IMSocketPartyMemberRejoined>},
    {T_IC_PARTY_UPDATE_ITEM_POS, Body<&App::IMSocketPartyUpdateItemPos>},
    {T_IC_PARTY_ALL_FLIGHT_POSITION, Body<&App::IMSocketPartyAllFlightPosition>},
    {T_IC_PARTY_LIST_INFO_OK, Body<&App::IMSocketPartyListInfoOK>},
    {T_IC_PARTY_JOIN_FREE_OK, nullptr},
    {T_IC_PARTY_CHANGE_INFO_OK, Plain<&App::IMSocketPartyChangeInfoOK>},
    {T_IC_PARTY_RECOMMENDATION_MEMBER_OK, Body<&App::IMSocketPartyRecommendationMemberOK>},
    {T_IC_PARTY_INFO, Body<&App::IMSocketPartyInfo>},

    {T_IC_STRING_128, Body<&App::IMSocketString128>},
    {0x8402, Body<&App::IMSocketString128>},
    {0x8403, Body<&App::IMSocketString128>},

    {T_IC_COUNTDOWN_START, Body<&App::FieldSocketCountdownStart>},

    {T_IC_VOIP_SET_OK, Body<&App::IMSocketVoipSetOK>},

    {T_IC_CHATROOM_CREATE_OK, Body<&App::IMSocketChatroomCreateOK>},
    {T_IC_CHATROOM_LIST_INFO_OK, Body<&App::IMSocketChatroomListInfoOK>},
    {T_IC_CHATROOM_REQUEST_INVITE_QUESTION, Body<&App::IMSocketChatroomRequestInviteQuestion>},
    {T_IC_CHATROOM_JOIN_OK, nullptr},
    {T_IC_CHATROOM_ACCEPT_INVITE_OK, Body<&App::IMSocketChatroomAcceptInviteOK>},
    {T_IC_CHATROOM_REJECT_INVITE_OK, nullptr},
    {T_IC_CHATROOM_LEAVE_OK, Body<&App::IMSocketChatroomLeaveOK>},
    {T_IC_CHATROOM_BAN_OK, Body<&App::IMSocketChatroomBanOK>},
    {T_IC_CHATROOM_CHANGE_NAME_OK, Body<&App::IMSocketChatroomChangeNameOK>},
    {T_IC_CHATROOM_CHANGE_MASTER_OK, Body<&App::IMSocketChatroomChangeMasterOK>},
    {T_IC_CHATROOM_CHANGE_LOCK_PW_OK, Body<&App::IMSocketChatroomChangeLockPwOK>},
    {T_IC_CHATROOM_CHANGE_MAX_MEMBER_OK, Body<&App::IMSocketChatroomChangeMaxMemberOK>},
    {T_IC_CHATROOM_MEMBER_INFO_OK, Body<&App::IMSocketChatroomMemberInfoOK>},
    {T_IC_CHATROOM_OTHER_MEMBER_INFO_OK, Body<&App::IMSocketChatroomOtherMemberInfoOK>},

    {T_IC_INFO_DECLARATION_MSWAR_SET_OK, AllowThenBody<&App::IMSocketInfoDeclarationMswarSetOK>},

    {0xD001, Body<&App::IMSocketTypeD001>},
    {0xD010, Body<&App::IMSocketTypeD010>},
    {0xD011, Body<&App::IMSocketTypeD011>},
    {0xD012, Body<&App::IMSocketTypeD012>},
    {0xD081, Body<&App::IMSocketTypeD081>},
    {0xD084, Body<&App::IMSocketTypeD084>},
    {0xD085, Body<&App::IMSocketTypeD085>},
    {0xD0FF, Body<&App::IMSocketTypeD0FF>},

    {T_ERROR, Body<&App::IMSocketError>},
};
static_assert(std::ranges::is_sorted(kIMTable, {}, &DISPATCH_ENTRY::type));
} // namespace
} // namespace dispatch

std::span<const DISPATCH_ENTRY> IMDispatchTable()
{
    return dispatch::kIMTable;
}
