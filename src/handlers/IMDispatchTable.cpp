// The IM server's dispatch table: every message type the client handles, with its handler.
#include "handlers/DispatchCalls.h"

#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ChatHandlers.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DeclarationHandlers.h"
#include "handlers/ErrorHandlers.h"
#include "handlers/FormationHandlers.h"
#include "handlers/GuildHandlers.h"
#include "handlers/GuildWarHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/OtherFieldHandlers.h"
#include "handlers/PartyRequestHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"

#include <algorithm>

namespace dispatch
{
namespace
{
// The login answer of the main IM socket goes on to the game start; the arena one to the arena
// switch.
void ConnectLoginOK(CServerHandlers& handlers, const RECEIVED_MESSAGE& message)
{
    // Both IM sockets can deliver this same type for an accepted login, so the table row cannot
    // tell them apart; the window message that OnIMSocketMessage put into the record does. A
    // message marked WM_IM_SOCKET_NOTIFY goes to the login handlers, one marked
    // WM_ARENA_IM_SOCKET_NOTIFY to the arena switch, and one with another mark does nothing.
    // Neither call is given the body. Swapping the two branches would run the game start on an
    // arena login and leave the arena switch without its answer.
    if (message.windowMessage == WM_IM_SOCKET_NOTIFY)
        handlers.Login().IMSocketConnectLoginOK();
    else if (message.windowMessage == WM_ARENA_IM_SOCKET_NOTIFY)
        handlers.ArenaSwitch().OnArenaIMLoginOK();
}

// Serves three rows of the table: T_IC_CHAT_GET_GUILD_OK, T_IC_CHAT_CHANGE_GUILD and
// T_IC_CHAT_CHANGE_PARTY. It exists because the chat handler wants the window message beside the
// body, while a handler named in a Body row, such as IMSocketString128, takes the body alone. With
// its signature of handlers and message it fits the call field of a row directly, as
// ConnectLoginOK does, and DispatchIMMessage calls it only after the length check has passed.
void GuildChatChange(CServerHandlers& handlers, const RECEIVED_MESSAGE& message)
{
    // The window message tells the chat handler whether the main or the arena IM socket brought
    // the change. The message type is not handed on, so through these arguments the three types
    // look alike to the handler; one that must be treated differently needs a function of its own
    // in its row. The body is a view into the received block and ends with this call, so whatever
    // has to last must be copied by the handler.
    handlers.Chat().IMSocketChatGetGuildOK(message.body, message.windowMessage);
}

// One row per type the client accepts. A null call marks a type that is known but ignored: for
// T_IC_GUILD_WAR_READY, DispatchIMMessage finds the row, skips both the length check and the call,
// and carries on. A type with no row is a different matter, for it ends in IMSocketUnknown, which
// closes the IM connection and the game. So a row that is no longer wanted should get nullptr
// instead of being removed. Several types may share a handler, as T_IC_STRING_128, 0x8402 and
// 0x8403 do. Rows stand in ascending order of type.
constexpr DISPATCH_ENTRY kIMTable[] = {
    {T_IC_CONNECT_CLOSE, Body<&CConnectionHandlers::IMSocketConnectClose>},
    {T_IC_CONNECT_LOGIN_OK, ConnectLoginOK},
    {T_IC_CONNECT_FM_TO_IM_OK, Plain<&CArenaSwitchHandlers::IMSocketConnectFmToImOK>},

    {T_IC_CHAT_ONLINE_EACHOTHER_FRIEND_COUNT,
     Body<&COtherFieldHandlers::IMSocketChatOnlineEachotherFriendCount>},

    {T_IC_ADMIN_GET_SERVER_STAT_OK, Body<&CFormationHandlers::IMSocketAdminGetServerStatOK>},
    {T_IC_ADMIN_CALLGM_INFO_OK, Body<&CFormationHandlers::IMSocketAdminCallgmInfoOK>},
    {T_IC_ADMIN_CALLGM_VIEW_OK, Whole<&CFormationHandlers::IMSocketAdminCallgmViewOK>},
    {T_IC_ADMIN_CALLGM_BRING_OK, Whole<&CFormationHandlers::IMSocketAdminCallgmBringOK>},

    {T_IC_CHAT_ALL, Whole<&CChatHandlers::IMSocketChatAll>},
    {T_IC_CHAT_PTOP, Body<&CChatHandlers::IMSocketChatPtop>},
    {T_IC_CHAT_PARTY, Body<&CChatHandlers::IMSocketChatParty>},
    {T_IC_CHAT_GUILD, Body<&CChatHandlers::IMSocketChatGuild>},
    {T_IC_CHAT_GET_GUILD_OK, GuildChatChange},
    {T_IC_CHAT_CHANGE_GUILD, GuildChatChange},
    {T_IC_CHAT_CHANGE_PARTY, GuildChatChange},
    {T_IC_CHAT_FRIENDLIST_LOADING_OK, Body<&CFormationHandlers::IMSocketChatFriendlistLoadingOK>},
    {T_IC_CHAT_FRIENDLIST_INSERT_OK, Body<&CFormationHandlers::IMSocketChatFriendlistInsertOK>},
    {T_IC_CHAT_FRIENDLIST_DELETE_OK, Body<&CFormationHandlers::IMSocketChatFriendlistDeleteOK>},
    {T_IC_CHAT_FRIENDLIST_REFRESH_OK, Body<&CFormationHandlers::IMSocketChatFriendlistRefreshOK>},
    {T_IC_CHAT_REJECTLIST_LOADING_OK, Body<&CFormationHandlers::IMSocketChatRejectlistLoadingOK>},
    {T_IC_CHAT_REJECTLIST_INSERT_OK, Body<&CFormationHandlers::IMSocketChatRejectlistInsertOK>},
    {T_IC_CHAT_REJECTLIST_DELETE_OK, Body<&CFormationHandlers::IMSocketChatRejectlistDeleteOK>},
    {T_IC_CHAT_FRIENDLIST_INSERT_NOTIFY, Body<&CFormationHandlers::IMSocketChatFriendlistInsertNotify>},
    {T_IC_CHAT_SELL_ALL, Body<&CChatHandlers::IMSocketChatSellAll>},
    {T_IC_CHAT_CASH_ALL, Body<&CChatHandlers::IMSocketChatCashAll>},
    {T_IC_CHAT_INFLUENCE_ALL, Whole<&CChatHandlers::IMSocketChatInfluenceAll>},
    {T_IC_CHAT_WAR, Body<&CChatHandlers::IMSocketChatWar>},
    {T_IC_CHAT_CHATROOM, Body<&CChatHandlers::IMSocketChatChatroom>},

    {T_IC_GUILD_CREATE_OK, Body<&CGuildHandlers::IMSocketGuildCreateOK>},
    {T_IC_GUILD_GET_GUILD_INFO_OK, Body<&CGuildHandlers::IMSocketGuildGetGuildInfoOK>},
    {T_IC_GUILD_GET_OTHER_GUILD_INFO_OK, Body<&CGuildHandlers::IMSocketGuildGetOtherGuildInfoOK>},
    {T_IC_GUILD_REQUEST_INVITE_QUESTION, Body<&CGuildHandlers::IMSocketGuildRequestInviteQuestion>},
    {T_IC_GUILD_ACCEPT_INVITE_OK, Body<&CGuildHandlers::IMSocketGuildAcceptInviteOK>},
    {T_IC_GUILD_REJECT_INVITE_OK, Body<&CGuildHandlers::IMSocketGuildRejectInviteOK>},
    {T_IC_GUILD_BAN_MEMBER_OK, Body<&CGuildHandlers::IMSocketGuildBanMemberOK>},
    {T_IC_GUILD_LEAVE_OK, Body<&CGuildHandlers::IMSocketGuildLeaveOK>},
    {T_IC_GUILD_DISMEMBER_OK, Body<&CGuildHandlers::IMSocketGuildDismemberOK>},
    {T_IC_GUILD_SET_MEMBER_STATE, Body<&CGuildHandlers::IMSocketGuildSetMemberState>},
    {T_IC_GUILD_CANCEL_DISMEMBER_OK, Body<&CGuildHandlers::IMSocketGuildCancelDismemberOK>},
    {T_IC_GUILD_GET_DISMEMBER_DATE_OK, Body<&CGuildHandlers::IMSocketGuildGetDismemberDateOK>},
    {T_IC_GUILD_CHANGE_GUILD_NAME_OK, Body<&CGuildHandlers::IMSocketGuildChangeGuildNameOK>},
    {T_IC_GUILD_GET_GUILD_MARK_OK, Body<&CGuildHandlers::IMSocketGuildGetGuildMarkOK>},
    {T_IC_GUILD_SET_GUILD_MARK_OK, Body<&CGuildHandlers::IMSocketGuildSetGuildMarkOK>},
    {T_IC_GUILD_SET_RANK_OK, Body<&CGuildHandlers::IMSocketGuildSetRankOK>},
    {T_IC_GUILD_CHANGE_GUILD_STATE, Body<&CGuildHandlers::IMSocketGuildChangeGuildState>},
    {T_IC_GUILD_LOADING_GUILD_DONE, Body<&CGuildHandlers::IMSocketGuildLoadingGuildDone>},
    {T_IC_GUILD_WAR_READY, nullptr},
    {T_IC_GUILD_START_WAR, Body<&CGuildWarHandlers::IMSocketGuildStartWar>},
    {T_IC_GUILD_END_WAR, Body<&CGuildWarHandlers::IMSocketGuildEndWar>},
    {T_IC_GUILD_CHANGE_MEMBER_CAPACITY, Body<&CGuildHandlers::IMSocketGuildChangeMemberCapacity>},
    {T_IC_GUILD_GET_GUILD_MEMBER_LIST_OK, Body<&CGuildHandlers::IMSocketGuildGetGuildMemberListOK>},
    {T_IC_GUILD_END_WAR_ADMIN_NOTIFY, Body<&CGuildWarHandlers::IMSocketGuildEndWarAdminNotify>},
    {T_IC_GUILD_MEMBER_LEVEL_UP, Body<&CGuildHandlers::IMSocketGuildMemberLevelUp>},
    {T_IC_GUILD_NOTICE_WRITE_OK, Body<&CGuildHandlers::IMSocketGuildNoticeWriteOK>},
    {T_IC_GUILD_GET_APPLICANT_OK_HEADER, nullptr},
    {T_IC_GUILD_GET_APPLICANT_OK, Body<&CGuildWarHandlers::IMSocketGuildGetApplicantOK>},
    {T_IC_GUILD_GET_APPLICANT_OK_DONE, Plain<&CGuildWarHandlers::IMSocketGuildGetApplicantOKDone>},
    {T_IC_GUILD_GET_INTRODUCTION_OK, Body<&CGuildWarHandlers::IMSocketGuildGetIntroductionOK>},
    {T_IC_GUILD_GET_SELF_INTRODUCTION_OK, Body<&CGuildWarHandlers::IMSocketGuildGetSelfIntroductionOK>},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK_HEADER, nullptr},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK, Body<&CGuildWarHandlers::IMSocketGuildSearchIntroductionOK>},
    {T_IC_GUILD_SEARCH_INTRODUCTION_OK_DONE,
     Plain<&CGuildWarHandlers::IMSocketGuildSearchIntroductionOKDone>},
    {T_IC_GUILD_UPDATE_INTRODUCTION_OK, Plain<&CGuildWarHandlers::IMSocketGuildUpdateIntroductionOK>},
    {T_IC_GUILD_DELETE_INTRODUCTION_OK, Plain<&CGuildWarHandlers::IMSocketGuildDeleteIntroductionOK>},
    {T_IC_GUILD_UPDATE_SELFINTRODUCTION_OK, Plain<&CGuildWarHandlers::IMSocketGuildUpdateSelfintroductionOK>},
    {T_IC_GUILD_DELETE_SELFINTRODUCTION_OK, Plain<&CGuildWarHandlers::IMSocketGuildDeleteSelfintroductionOK>},
    {T_IC_GUILD_CHANGE_FAME_RANK, Body<&CGuildHandlers::IMSocketGuildChangeFameRank>},
    {T_IC_GUILD_APPLICANT_INVITE_OK, nullptr},
    {T_IC_GUILD_APPLICANT_REJECT_INVITE_OK, nullptr},
    {T_IC_GUILD_CHANGE_MEMBERSHIP, Body<&CGuildHandlers::IMSocketGuildChangeMembership>},

    {T_IC_PARTY_ACCEPT_INVITE_OK, Body<&CFormationHandlers::IMSocketPartyAcceptInviteOK>},
    {T_IC_PARTY_PUT_MEMBER, Body<&CFormationHandlers::IMSocketPartyPutMember>},
    {T_IC_PARTY_PUT_ALL_MEMBER, Body<&CFormationHandlers::IMSocketPartyPutAllMember>},
    {T_IC_PARTY_BAN_MEMBER_OK, Body<&CFormationHandlers::IMSocketPartyBanMemberOK>},
    {T_IC_PARTY_LEAVE_OK, Body<&CFormationHandlers::IMSocketPartyLeaveOK>},
    {T_IC_PARTY_TRANSFER_MASTER_OK, Body<&CFormationHandlers::IMSocketPartyTransferMasterOK>},
    {T_IC_PARTY_DISMEMBER_OK, Body<&CFormationHandlers::IMSocketPartyDismemberOK>},
    {T_IC_PARTY_CHANGE_FLIGHT_FORMATION_OK, Body<&CFormationHandlers::IMSocketPartyChangeFlightFormationOK>},
    {T_IC_PARTY_GET_FLIGHT_POSITION, Body<&CFormationHandlers::IMSocketPartyGetFlightPosition>},
    {T_IC_PARTY_CHANGE_FLIGHT_POSITION, Body<&CFormationHandlers::IMSocketPartyChangeFlightPosition>},
    {T_IC_PARTY_CANCEL_FLIGHT_POSITION, Body<&CFormationHandlers::IMSocketPartyCancelFlightPosition>},
    {T_IC_PARTY_PUT_LAST_PARTY_INFO, Body<&CFormationHandlers::IMSocketPartyPutLastPartyInfo>},
    {T_IC_PARTY_UPDATE_MEMBER_INFO_MAPNAME, Body<&CFormationHandlers::IMSocketPartyUpdateMemberInfoMapname>},
    {T_IC_PARTY_MEMBER_INVALIDATED, Body<&CFormationHandlers::IMSocketPartyMemberInvalidated>},
    {T_IC_PARTY_MEMBER_REJOINED, Body<&CFormationHandlers::IMSocketPartyMemberRejoined>},
    {T_IC_PARTY_UPDATE_ITEM_POS, Body<&CFormationHandlers::IMSocketPartyUpdateItemPos>},
    {T_IC_PARTY_ALL_FLIGHT_POSITION, Body<&CFormationHandlers::IMSocketPartyAllFlightPosition>},
    {T_IC_PARTY_LIST_INFO_OK, Body<&CFormationHandlers::IMSocketPartyListInfoOK>},
    {T_IC_PARTY_JOIN_FREE_OK, nullptr},
    {T_IC_PARTY_CHANGE_INFO_OK, Plain<&CFormationHandlers::IMSocketPartyChangeInfoOK>},
    {T_IC_PARTY_RECOMMENDATION_MEMBER_OK, Body<&CFormationHandlers::IMSocketPartyRecommendationMemberOK>},
    {T_IC_PARTY_INFO, Body<&CFormationHandlers::IMSocketPartyInfo>},

    {T_IC_STRING_128, Body<&CConnectionHandlers::IMSocketString128>},
    {0x8402, Body<&CConnectionHandlers::IMSocketString128>},
    {0x8403, Body<&CConnectionHandlers::IMSocketString128>},

    {T_IC_COUNTDOWN_START, Body<&CPartyRequestHandlers::FieldSocketCountdownStart>},

    {T_IC_VOIP_SET_OK, Body<&CVoiceHandlers::IMSocketVoipSetOK>},

    {T_IC_CHATROOM_CREATE_OK, Body<&CFormationHandlers::IMSocketChatroomCreateOK>},
    {T_IC_CHATROOM_LIST_INFO_OK, Body<&CFormationHandlers::IMSocketChatroomListInfoOK>},
    {T_IC_CHATROOM_REQUEST_INVITE_QUESTION, Body<&CFormationHandlers::IMSocketChatroomRequestInviteQuestion>},
    {T_IC_CHATROOM_JOIN_OK, nullptr},
    {T_IC_CHATROOM_ACCEPT_INVITE_OK, Body<&CFormationHandlers::IMSocketChatroomAcceptInviteOK>},
    {T_IC_CHATROOM_REJECT_INVITE_OK, nullptr},
    {T_IC_CHATROOM_LEAVE_OK, Body<&CFormationHandlers::IMSocketChatroomLeaveOK>},
    {T_IC_CHATROOM_BAN_OK, Body<&CFormationHandlers::IMSocketChatroomBanOK>},
    {T_IC_CHATROOM_CHANGE_NAME_OK, Body<&CFormationHandlers::IMSocketChatroomChangeNameOK>},
    {T_IC_CHATROOM_CHANGE_MASTER_OK, Body<&CFormationHandlers::IMSocketChatroomChangeMasterOK>},
    {T_IC_CHATROOM_CHANGE_LOCK_PW_OK, Body<&CFormationHandlers::IMSocketChatroomChangeLockPwOK>},
    {T_IC_CHATROOM_CHANGE_MAX_MEMBER_OK, Body<&CFormationHandlers::IMSocketChatroomChangeMaxMemberOK>},
    {T_IC_CHATROOM_MEMBER_INFO_OK, Body<&CFormationHandlers::IMSocketChatroomMemberInfoOK>},
    {T_IC_CHATROOM_OTHER_MEMBER_INFO_OK, Body<&CFormationHandlers::IMSocketChatroomOtherMemberInfoOK>},

    {T_IC_INFO_DECLARATION_MSWAR_SET_OK,
     AllowThenBody<&CDeclarationHandlers::IMSocketInfoDeclarationMswarSetOK>},

    {0xD001, Body<&CVoiceHandlers::IMSocketTypeD001>},
    {0xD010, Body<&CVoiceHandlers::IMSocketTypeD010>},
    {0xD011, Body<&CVoiceHandlers::IMSocketTypeD011>},
    {0xD012, Body<&CVoiceHandlers::IMSocketTypeD012>},
    {0xD081, Body<&CVoiceHandlers::IMSocketTypeD081>},
    {0xD084, Body<&CVoiceHandlers::IMSocketTypeD084>},
    {0xD085, Body<&CVoiceHandlers::IMSocketTypeD085>},
    {0xD0FF, Body<&CVoiceHandlers::IMSocketTypeD0FF>},

    {T_ERROR, Body<&CErrorHandlers::IMSocketError>},
};
// Checks the order while compiling, which works because the table is constexpr. A row put in the
// wrong place, say 0xD084 before 0xD081, stops the build instead of upsetting the lookup at run
// time. The named types count by their values, so a changed value in the message type header can
// fail here although no row was moved; T_IC_STRING_128, for one, may not exceed 0x8402, and
// T_ERROR may not be below 0xD0FF. Equal neighbours still count as sorted, so a type entered twice
// is not caught and must be looked for by hand.
static_assert(std::ranges::is_sorted(kIMTable, {}, &DISPATCH_ENTRY::type));
} // namespace
} // namespace dispatch

// The way out for the table, which sits in an unnamed namespace and cannot be named from another
// source file. DispatchIMMessage asks for it on each message and gives it to FindDispatchEntry
// together with the type. The function stands outside the dispatch namespace, so callers use it
// without a prefix. The entries are const: handlers cannot be added or exchanged while the game
// runs, and a change of routing means a change of the rows above.
std::span<const DISPATCH_ENTRY> IMDispatchTable()
{
    // The array turns into a span of its address and its row count, so no row is copied and the
    // length follows the table when rows are added. The table lives for the whole run, which keeps
    // the span, and the entry pointer DispatchIMMessage takes from it, valid after the return.
    return dispatch::kIMTable;
}
