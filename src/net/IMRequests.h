#pragma once
// Every request the client sends to the IM server, one builder each, so that each body layout is
// written once; Send and Write hand a built request to the IM connection manager (nothing is sent
// without one). Texts and names are cut to their fields here.

#include "net/Request.h"

#include <cstdint>
#include <string_view>

class CIMSocketManager;
struct CHARACTER_INFO;
struct PARTY_INFO;

namespace IMRequests
{
// Through the manager's routing rule; 0 when not sent.
int Send(CIMSocketManager* sockets, const CRequest& request);
// As a message the caller built (the manager's Write), on the main socket unless in the arena.
int Write(CIMSocketManager* sockets, const CRequest& request);
// On the arena connection itself, whatever the routing: the arena server's login, under the
// request lock as every send; 0 without one.
int SendOnArenaSocket(CIMSocketManager* sockets, const CRequest& request);
// A chat line: the manager's flood guard and routing, the body built by Chat with the name of the
// pilot signed in on that connection.
void SendChat(CIMSocketManager* sockets, uint16_t chatType, const char* targetName, const char* text);

// Connection and operators.
CRequest ConnectAlive();
// The fields are cut to keep a terminator; the body is wiped from everywhere but the request.
CRequest ConnectLogin(std::string_view accountName, std::string_view characterName, std::string_view loginString);
CRequest AdminGetServerStat();
CRequest AdminCallGuild(std::string_view text, uint32_t mapIndex, int16_t x, int16_t y, int16_t z);
CRequest AdminCallCharacter(std::string_view name, uint32_t mapIndex, int16_t x, int16_t y, int16_t z);

// Chat. `text` must be shorter than the chat line's field; the sender's name signs it.
CRequest Chat(uint16_t chatType, const char* senderName, const char* targetName, const char* text);
CRequest ChangeChatFlag(uint16_t flags);
CRequest FriendAndRejectListLoading();
CRequest FriendListInsert(const char* name);
CRequest FriendListDelete(const char* name);
CRequest FriendListRefresh();
CRequest RejectListInsert(const char* name);
CRequest RejectListDelete(const char* name);

// Chat rooms.
CRequest ChatRoomListInfo(uint32_t fromRoom);
CRequest ChatRoomCreate(std::string_view name, std::string_view password, uint8_t maxMembers);
CRequest ChatRoomJoin(uint32_t room);
CRequest ChatRoomLeave(uint32_t room, const CHARACTER_INFO* own);
CRequest ChatRoomChangeName(uint32_t room, std::string_view name);
CRequest ChatRoomChangeMaxMember(uint32_t room, uint8_t maxMembers);
CRequest ChatRoomChangeLockPassword(uint32_t room, std::string_view password);
CRequest ChatRoomOtherMemberInfo(uint32_t room);
CRequest ChatRoomChangeMaster(uint32_t room, uint32_t characterNumber);
// `name` holds the member's 20-byte name field, sent as it lies.
CRequest ChatRoomBan(uint32_t room, uint32_t characterNumber, const char* name);

// Guilds.
CRequest GuildGetGuildInfo(uint32_t guild);
CRequest GuildGetDismemberDate(uint32_t guild);
CRequest GuildGetGuildMark(uint32_t guild);
CRequest GuildGetOtherGuildInfo(uint32_t guild);
CRequest GuildRejectInvite(uint32_t guild);
CRequest GuildRequestInvite(const char* name);
CRequest GuildSurrenderGuildWar();
CRequest GuildSetRank(uint32_t characterNumber, uint8_t rank);
// The mark file's bytes, after their count.
CRequest GuildSetGuildMark(const uint8_t* file, uint32_t size);
CRequest GuildNoticeWrite(const char* notice);
CRequest GuildSearchIntroduction();
CRequest GuildGetIntroduction();
CRequest GuildUpdateIntroduction(const char* text);
CRequest GuildDeleteIntroduction();
CRequest GuildGetSelfIntroduction(uint32_t characterNumber);
CRequest GuildUpdateSelfIntroduction(uint32_t guild, const char* text);
CRequest GuildDeleteSelfIntroduction();
CRequest GuildGetApplicant();
CRequest GuildApplicantInvite(uint32_t characterNumber, const char* name, uint8_t unitKind, int32_t level);
// Signed with the own guild's name (blank without a pilot record).
CRequest GuildApplicantRejectInvite(uint32_t characterNumber, const CHARACTER_INFO* own);

// Formations.
CRequest PartyLeaveFromMainToArena();
CRequest PartyLeaveFromArenaToMain();
CRequest PartyRequestPartyInfoFromArenaToMain();
CRequest PartyRecommendationMember();
CRequest PartyListInfo(uint64_t afterFormation);
CRequest PartyChangeInfo(const PARTY_INFO& settings);
// A new formation with its settings, led by the own pilot.
CRequest PartyCreate(uint32_t ownNumber, const PARTY_INFO& settings);
CRequest PartyGetAllMember(uint64_t formation);
CRequest PartyJoinFree(uint64_t formation, const char* password);
CRequest PartyLeave(uint64_t formation);
CRequest PartyBanMember(uint64_t formation, uint32_t characterNumber);
CRequest PartyTransferMaster(uint64_t formation, uint32_t ownNumber, uint32_t characterNumber);
CRequest PartyChangeFlightFormation(uint64_t formation, uint8_t shape);
CRequest PartyGetFlightPosition(uint32_t ownNumber);
CRequest PartyAllFlightPosition(const uint32_t (&characterNumbers)[5]);
CRequest PartyCancelFlightPosition(uint32_t ownNumber);

// War.
CRequest CountdownDone(uint8_t kind);

// Voice calls.
CRequest VoipSet(uint32_t word);
CRequest VoiceCallRequest(const char* peerName);
CRequest VoiceReady(const CHARACTER_INFO* own, uint32_t callId);
CRequest VoiceHangUp(uint32_t callId);
CRequest VoiceRefuse(uint32_t reason, uint32_t callId);
CRequest VoiceGroupOpened(uint8_t kind);
CRequest VoiceGroupEnd(uint8_t kind);
CRequest VoiceMemberJoined(uint8_t kind, uint32_t characterNumber);

// Answers and typed values of the message boxes.
// A locked room's join with its password (at most 5 characters).
CRequest ChatRoomJoinLocked(uint32_t room, std::string_view password);
// An invitation to the room for a pilot by name (cut to 19 bytes).
CRequest ChatRoomRequestInvite(uint32_t room, std::string_view name);
CRequest ChatRoomAcceptInvite(uint32_t room);
CRequest ChatRoomRejectInvite(uint32_t room);
// A new guild's name, cut to 29 bytes.
CRequest GuildCreate(std::string_view name);
CRequest GuildAcceptInvite(uint32_t guild);
CRequest GuildBanMember(uint32_t characterNumber);
CRequest GuildLeave(uint32_t guild);
CRequest GuildCancelDismember(uint32_t guild);
CRequest GuildNewCommander(uint32_t characterNumber);
CRequest VoiceAccept(uint32_t callId, uint32_t account);
CRequest VoiceGroupOpen(uint8_t kind);
} // namespace IMRequests
