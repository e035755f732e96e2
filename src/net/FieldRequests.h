#pragma once
// Every request the client sends to the field server, one builder each, so that each body layout
// is written once; the senders hand a built request to the field connection manager by the route
// the caller needs (nothing is sent without one). The builders live in FieldRequests*.cpp by family.

#include "net/Request.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CDateTime;
class CFieldSocketManager;
struct CHARACTER_CREATE_RECORD;
struct CHARACTER_INFO;
struct SHOT_HIT_REPORT;
struct MSG_FC_QUEST_REQUEST_START;
struct MSG_FC_QUEST_REQUEST_SUCCESS;

namespace FieldRequests
{
// Through the manager's routing rule (main or arena server by type); 0 when not sent.
int Send(CFieldSocketManager* sockets, const CRequest& request);
// As a message the caller built: on the arena socket in the arena, else on the main socket.
int Write(CFieldSocketManager* sockets, const CRequest& request);
// As Write, but in the arena without an arena connection it reports 1 without sending.
int WriteChecked(CFieldSocketManager* sockets, const CRequest& request);
// A request without body, routed as WriteChecked.
int SendTypeOnly(CFieldSocketManager* sockets, const CRequest& request);
// On the arena connection itself, whatever the routing: the arena server's login, under the
// request lock as every send; 0 without one.
int SendOnArenaSocket(CFieldSocketManager* sockets, const CRequest& request);

// Requests that each carry one value (a client index, an item or monster number) leave packed
// into packets, as many as fit in one packet body, so that a crowded map does not cost one packet
// per object: the packet bodies for one (type, value) message per value, in order.
std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<uint16_t>& values);
std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<int32_t>& values);
// Writes the batches of the list's requests; empties the list.
void SendBatches(CFieldSocketManager* sockets, uint16_t messageType, std::vector<uint16_t>& pendingList);
void SendBatches(CFieldSocketManager* sockets, uint16_t messageType, std::vector<int32_t>& pendingList);

// Connection, login and game start (FieldRequestsConnect.cpp).
CRequest ConnectAlive();
CRequest ConnectLogin(std::string_view accountName, std::string_view loginString, std::string_view address);
CRequest ConnectNetworkCheck(uint32_t received);
CRequest ConnectArenaServerLogin(uint32_t account, uint32_t characterNumber, uint16_t clientIndex, uint16_t serverId);
CRequest ConnectArenaServerToIMServer();
CRequest CharacterGetCharacter(uint32_t account, uint32_t characterNumber);
CRequest CharacterCreate(const CHARACTER_CREATE_RECORD& record);
// The deletion carries the secondary password's digest (33 bytes of hex text).
CRequest CharacterDelete(uint32_t account, uint32_t characterNumber, std::string_view digest);
CRequest CharacterTutorialSkip(uint32_t characterNumber);
CRequest CharacterGameEnd(uint16_t clientIndex);
CRequest CharacterGetCashMoneyCount();
// The secondary password: lock or unlock with its digest; an update with the current and the new
// digest, either missing (null) as all zeros. Both are wiped from everywhere but the request.
CRequest SecondaryPasswordLock(bool unlock, const char* digest);
CRequest SecondaryPasswordUpdate(const char* currentDigest, const char* newDigest);
CRequest CharacterGameStart(uint16_t clientIndex, uint32_t characterNumber);
CRequest CharacterGameStartFromArenaToMainServer(uint16_t clientIndex);
CRequest CharacterReadyGameStartFromArenaToMainServer(uint16_t clientIndex);
CRequest ArenaCharacterGameStart();
CRequest ArenaFinishWarp();
CRequest ArenaEnterRoomWarp(int32_t command);
CRequest InfoGetServerDateTime();
// The size and SHA-256 digest of a content file, so that the server can refuse altered ones: the
// owner, the file name (cut to 29 characters), 2 bytes of padding, the size and the digest.
// `owner` is the armour's item number for its model, 0 for other files.
CRequest InfoCheckResObjChecksum(uint32_t owner, std::string_view fileName, uint32_t size, const uint8_t digest[32]);
// The definition of an item, monster or map object the cache does not know: its number.
CRequest InfoGetRecord(uint16_t type, int32_t number);
CRequest InfoWrkGetServiceInfo();
CRequest InfoWrkGetSelfRanking();
CRequest InfoWrkGetRankerList(uint8_t kind, uint16_t groupMask, uint8_t scope, uint8_t firstRank, uint8_t count);
// The nickname cut to 10 bytes.
CRequest CharacterChangeNickname(const char* name, int32_t value);
CRequest InfoGetHappyHourEventInfo();
CRequest EventNotifyMsgGet();
CRequest EventNotifyMsgDelete(uint32_t id, uint32_t second);
CRequest EventWarpSameMapDone();
CRequest EventWarpSameFieldServerDone();
// The map file's report: map number, channel, size and SHA-256 digest.
CRequest InfoGetCurrentMapInfo(uint16_t mapIndex, uint16_t channelIndex, uint32_t size, const uint8_t digest[32]);
CRequest InfoSpWarInfoResult();
CRequest InfoMsWarInfoResult();
CRequest TutorialWarp();
CRequest TutorialEnd();
CRequest TutorialStart();
CRequest TutorialComplete(int32_t lessonId);
// A training target before the own craft, at whole-number coordinates.
CRequest MonsterSummonMonster(uint16_t ownIndex, int32_t monster, const D3DXVECTOR3& at);
CRequest MonsterTutorialMonsterDelete(uint16_t clientIndex);

// The own craft, moves and battle (FieldRequestsWorld.cpp).
// Mode 0 in flight, 1 in a city; position and forward vector as whole numbers.
CRequest CharacterChangeCharacterMode(uint8_t mode, const D3DXVECTOR3& position, const D3DXVECTOR3& forward);
CRequest CharacterShowEffect(int32_t effect);
CRequest CharacterUseBonusStat(uint16_t clientIndex, uint8_t statKind);
CRequest CharacterObserverStart(uint16_t clientIndex);
CRequest ArenaLeaveTeam(uint8_t teamMode, uint16_t clientIndex, int32_t teamNumber);
CRequest EventClickTeleport(uint16_t mapIndex, uint16_t clientIndex);
CRequest OutpostResetStart(uint16_t clientIndex);
// A record of the effect shown on the map, as the item that shows it carries it.
CRequest CharacterShowMapEffect(const uint8_t (&record)[28]);
// The own craft's movement report (net/MoveReport.h).
CRequest Move(uint16_t clientIndex, uint16_t milliseconds, const D3DVECTOR& position, const D3DVECTOR& forward,
              const D3DVECTOR& up);
CRequest AdminGetServerStat();
CRequest MoveLandingDone(const uint16_t (&position)[3]);
CRequest MoveLockOn(uint16_t target, uint16_t locking);
CRequest BattleRejectRequestP2PPK(uint16_t requester);
CRequest BattleRejectSurrenderP2PPK(uint16_t requester);
CRequest CharacterWarpByAGearLandingFuelAllIn();
// `accepted` 1 when the member agreed, 0 when refused or unasked.
CRequest SkillConfirmUseAck(uint32_t accepted, uint32_t user, uint32_t member, uint32_t skill, uint32_t word);
// The skill's own number, its kind number and a zero word: prepare and cancel-prepare.
CRequest SkillRequest(uint16_t type, uint64_t skillUniqueNumber, int32_t skillNumber);
CRequest SkillUseSkill(uint64_t skillUniqueNumber, int32_t skillNumber, uint16_t user, uint16_t target,
                       uint32_t targetCharacter);
CRequest SkillCancelSkill(uint64_t skillUniqueNumber, int32_t skillNumber, int32_t argument);
// Asks a formation member to agree to a skill; the own name is cut to 19 bytes.
CRequest SkillConfirmUse(const CHARACTER_INFO& own, uint32_t memberNumber, int32_t skillNumber);
// T_FC_BATTLE_ATTACK_FIND or T_FC_BATTLE_ATTACK_EVASION.
CRequest BattleAttackReport(uint16_t type, const SHOT_HIT_REPORT& report);
// A mine's attack or find: the mine, the target's position and index, the dummy key.
CRequest BattleMine(uint16_t type, int32_t mineId, const D3DXVECTOR3& target, uint16_t targetIndex, int32_t dummyKey);
// Mines dropped at whole-number points, at most 255.
CRequest BattleDropMine(uint16_t targetIndex, const std::vector<D3DXVECTOR3>& points);
CRequest MonsterSkillEndSkill(uint16_t clientIndex, const D3DXVECTOR3& position, const D3DXVECTOR3& forward);
CRequest CharacterGetOtherParamFactor(uint16_t clientIndex);
// The 64-byte timer record the server started, sent back when it runs out.
CRequest TimerTimeout(const void* timerEvent, size_t size);
CRequest RequestRejectRequest(uint16_t clientIndex, uint8_t kind);

// Items, stores, shops and trade (FieldRequestsItems.cpp).
// One T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST body per packet: the count, then the entries.
struct WINDOW_ITEM_ENTRY
{
    uint64_t UniqueNumber;
    uint8_t Kind;
    uint8_t Wear;
    int32_t Position;
};
std::vector<std::vector<uint8_t>> ItemUpdateWindowItemLists(const std::vector<WINDOW_ITEM_ENTRY>& entries);
CRequest ItemUpdateWindowItemList(std::vector<uint8_t> body);
CRequest ItemChangeWindowPosition(uint32_t characterNumber, uint64_t fromItem, int32_t fromWindowIndex,
                                  uint64_t toItem, int32_t toWindowIndex);
CRequest ItemGetItem(uint16_t ownIndex, int32_t itemKey);
CRequest ItemDeleteDropItem(int32_t itemKey, const D3DXVECTOR3& position);
CRequest ItemDeleteItemAdmin(int32_t itemKey, const D3DXVECTOR3& position);
// The plain use of an item from the inventory.
CRequest ItemUseItem(uint16_t ownIndex, uint64_t item);
CRequest ItemUseSkillSupportItem(uint16_t ownIndex, uint64_t item);
// An energy item; `attribute` the code of the attribute it gives (0 for a plain one).
CRequest ItemUseEnergy(uint16_t ownIndex, uint64_t item, uint32_t attribute);
// The card uses whose body is the card alone (influence buff and game event, random box, guild
// and monster summon cards), and the 32-byte ones of the guild summons and restore cards.
CRequest ItemUseCard(uint16_t type, uint64_t item);
CRequest ItemUseSummonCard(uint16_t type, uint64_t item);
CRequest ItemUseCardItemChangePilotFace(uint64_t card, uint8_t face);
CRequest StoreExpireUsingItem(uint64_t item);
CRequest EventSelectChannel(uint16_t clientIndex, int32_t value, uint16_t mapIndex, uint16_t channelNumber);
// A personal shop: the owner's items and wishes, their cancels and the opening with its title
// (at most 31 bytes); a visitor's deals with the owner's client index.
CRequest BazaarSellPutItem(uint64_t item, int32_t count, int32_t price);
CRequest BazaarBuyPutItem(int32_t itemNumber, int32_t count, int32_t price);
CRequest BazaarSellCancelItem(uint64_t item);
CRequest BazaarBuyCancelItem(int32_t entry);
CRequest BazaarSellStart(std::string_view title);
CRequest BazaarBuyStart(std::string_view title);
CRequest BazaarSellBuyItem(uint16_t ownerIndex, uint64_t item, int32_t amount);
CRequest BazaarBuySellItem(uint16_t ownerIndex, uint32_t entry, uint64_t item, int32_t amount);
// One of the item (or skill) throw away: own index, the item and the count.
CRequest ItemThrowAwayItem(uint16_t ownIndex, uint64_t item, uint32_t count);
CRequest StoreMoveItem(uint64_t item, uint8_t fromStorage, uint8_t toStorage, int32_t count);
CRequest ShopSellItem(int32_t buildingIndex, uint64_t item, uint8_t kind, int32_t count);
CRequest TradeRejectTrade(uint32_t peerNumber);
CRequest StoreRequestQuickSlot();
// Three rows: a cleared mark, then ten item numbers.
CRequest StoreSaveQuickSlot(const int32_t (&rows)[3][11]);
// A personal shop's list, asked of its owner's client index.
CRequest BazaarSellRequestItemList(uint16_t clientIndex);
CRequest BazaarBuyRequestItemList(uint16_t clientIndex);
CRequest TradeSeeItem(uint32_t peerNumber, uint64_t item, uint32_t itemNumber, int32_t count);
// An item (or money) offered: the own character's number, the item, its kind number and count.
CRequest TradeTransItem(uint32_t ownNumber, uint64_t item, uint32_t itemNumber, int32_t count);

// Cities, quests, guild wars (FieldRequestsCity.cpp).
CRequest CityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex);
CRequest CityCheckWarpState();
CRequest QuestRequestMissionMasterHelp(int32_t master);
CRequest QuestDiscardQuest(int32_t questIndex);
// A coupon: the event word and the code, at most 30 bytes.
CRequest EventCouponEventUseCoupon(uint32_t event, std::string_view code);
// T_FC_QUEST_REQUEST_START; the success request and its check share one body (net/QuestRequests.h).
CRequest QuestRequestStart(const MSG_FC_QUEST_REQUEST_START& body);
CRequest QuestRequestSuccess(uint16_t type, const MSG_FC_QUEST_REQUEST_SUCCESS& body);
CRequest GuildGetWarInfo(uint32_t guild);
// The answer to a guild war summons: the 14 bytes of the question, sent back.
CRequest GuildWarSummonAnswer(const uint8_t* question, size_t size);
CRequest EventEnterBuildingOk(int32_t buildingIndex, int32_t listFlag);
CRequest EventLeaveBuilding(int32_t buildingIndex);
CRequest CityRequestEnterBuilding(int32_t buildingIndex);
CRequest EventGetShopWarpTargetMapList(uint16_t mapIndex, uint16_t channelIndex);
CRequest CityWarGetOccupyInfo();
CRequest EventRequestWarp(uint16_t clientIndex);
// A warehouse's items: the own account, the possessor (own character or guild) and its storage.
CRequest StoreGetItem(uint32_t account, uint32_t possessor, int32_t storage);
CRequest StoreLogGuildItem(uint32_t account, uint32_t characterNumber);

// Nation windows, war boards and the arena (FieldRequestsWar.cpp).
// The notice kind of the nation's building and its map.
CRequest InfoNoticeRequest(uint8_t kind, uint32_t map);
// The nation's notice and a candidate's pledge: at most 511 bytes of the edit box's text.
CRequest InfoNoticeReg(uint32_t guild, std::string_view notice);
CRequest InfoExpediencyFundRequest(uint32_t map);
CRequest CityPollRequestPollDate();
CRequest CityPollRequestLeaderCandidateList();
CRequest CityPollRequestLeaderCandidateInfo(uint32_t candidate);
CRequest CityPollRegLeaderCandidate(uint32_t characterNumber, uint32_t guild, std::string_view pledge);
CRequest OutpostNextWarInfoRequest();
CRequest CityWarInfoInfluence();
CRequest CityWarInfoOutpost();
CRequest InfoDeclarationMsWarInfo();
CRequest InfoGetGuildMark(uint32_t guild);
CRequest InfoMsWarInfoDisplayOption(uint16_t options, uint32_t characterNumber, uint16_t clientIndex);
// The sign board's strings after the last one held (-1: from the first).
CRequest WarReqSignBoardStringList(int32_t lastKey);
// A duel's (0) or formation battle's (1) countdown ran out.
CRequest CountdownDone(uint8_t kind);
// A team locked when it has a password (at most 5 digits).
CRequest ArenaCreateTeam(uint8_t mode, uint8_t size, uint16_t clientIndex, std::string_view password);
// The teams after `startTeam` (-1: from the first) of a kind: all, waiting or the other side's.
CRequest ArenaRequestTeam(uint8_t mode, uint8_t kind, uint16_t clientIndex, int32_t startTeam);
CRequest ArenaRequestCreateTeamInfo();
// The password (null: none) is cut to the 4 characters the server compares.
CRequest ArenaEnterTeam(uint8_t mode, uint16_t clientIndex, const char* password, int32_t teamNumber);
CRequest ArenaQuickEnterTeam();
CRequest ArenaTeamReadyFinish(bool cancel);

// Shops, the lucky machine, trade, personal shops, consignment and lab (FieldRequestsShops.cpp).
CRequest ShopGetShopItemList(int32_t buildingIndex);
CRequest ShopBuyItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count);
CRequest ShopBuyWarPointItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count);
CRequest ShopBuyColorItem(int32_t buildingIndex, uint32_t colourItem);
// A purchase for the own pilot (giftReceiver 0) or a gift to the character of that number.
CRequest ShopBuyCashItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count, uint32_t giftReceiver);
CRequest ShopRequestRepair(int32_t paramKind, int32_t count);
CRequest EventRequestShopWarp(uint16_t mapIndex, int32_t targetIndex);
CRequest ItemUseLuckyItem(uint64_t coin, int32_t machineNumber);
// An effect shown upright at a point (whole-number coordinates) for a time.
CRequest CharacterShowMapEffectAt(int32_t effect, const D3DXVECTOR3& at, int32_t milliseconds);
// The peer's name cut to 19 bytes.
CRequest TradeRequestTrade(std::string_view peerName);
CRequest TradeAcceptTrade(uint32_t peerNumber);
CRequest TradeOkTrade(uint32_t ownNumber);
CRequest TradeCancelTrade(uint32_t peerNumber);
CRequest InfoGetEnchantCost(uint32_t itemNumber);
// The enchant card, the target, and the two protection cards (0 where none).
CRequest ItemUseEnchant(const uint64_t (&items)[4]);
struct MIX_ENTRY
{
    uint64_t UniqueNumber;
    int32_t Count;
};
CRequest ItemMixItems(int32_t quantity, const std::vector<MIX_ENTRY>& entries);
// The own list (the own character's number) or a market list (0) of a list index.
CRequest AuctionGetItemList(uint32_t characterNumber, int32_t listIndex);
// The listing's number: the low half of the item's unique number.
CRequest AuctionBuyItem(uint32_t item);

// Chat commands, the player menu, the community window and the mail (FieldRequestsSocial.cpp).
CRequest BattleRequestP2PPK(uint16_t target);
CRequest BattleSurrenderP2PPK(uint16_t target);
// A request to another pilot, by client index or by name (cut to 19 bytes): kind 5 a formation
// battle, 6 a guild war.
CRequest RequestRequest(uint16_t clientIndex, std::string_view name, uint8_t kind);
CRequest PartyRequestInvite(std::string_view name);
CRequest CharacterGetUserInfo(uint32_t characterNumber);
CRequest CharacterChangeInfoOptionSecret(uint32_t option);
// Letters to the pilot (broadcast false) or to everyone (true).
CRequest ChatLetterRequestTitle(bool broadcast);
CRequest ChatLetterRead(bool broadcast, uint32_t keyFirst, uint32_t keySecond, uint32_t readFlag);
CRequest ChatLetterDelete(bool broadcast, uint32_t keyFirst, uint32_t keySecond);
// The receiver (at most 19 bytes), title (39) and text (999) as the boxes gave them.
CRequest ChatLetterSend(bool broadcast, uint32_t senderNumber, std::string_view receiver,
                        std::string_view title, std::string_view text);

// Answers and typed values of the message boxes (FieldRequestsAnswers.cpp).
// The answer to a formation battle (kind 5) or guild war (kind 6) request; the refusal is
// RequestRejectRequest.
CRequest RequestAcceptRequest(uint16_t clientIndex, uint8_t kind);
CRequest BattleAcceptRequestP2PPK(uint16_t requester);
CRequest BattleAcceptSurrenderP2PPK(uint16_t requester);
CRequest GuildDismember(uint32_t guild);
CRequest QuestMissionMasterHelpInvite(uint32_t requester);
CRequest QuestMissionMasterHelpReject(uint32_t requester);
CRequest QuestRequestPartyWarpAck(uint32_t event, uint16_t first, uint16_t second);
CRequest EventCallWarpEventRequestAck(uint32_t event);
// The revival: in the city (toCity) or where the craft went down.
CRequest CharacterDeadGameStart(uint16_t clientIndex, uint32_t characterNumber, bool toCity);
CRequest AuctionCancelRegister(uint32_t item);
CRequest AuctionRegisterItem(uint32_t item, uint32_t price);
// A gift's receiver, by name (cut to 19 bytes), for the item.
CRequest ShopCheckGiveTarget(std::string_view name, uint32_t item);
// An item used with a text (at most 255 bytes): `ownHead` the first four bytes of the own pilot
// record (its client index alone when the use carries no text).
CRequest ItemUseItemText(uint32_t ownHead, uint64_t item, std::string_view text);
// A card used on a pilot by name (at most 23 bytes): restore, guild summons, renaming.
CRequest ItemUseNamedCard(uint16_t type, uint64_t item, std::string_view name);
CRequest CityWarBringSumOfTex();
CRequest CityWarSetTex(float rate);
// The briefing cut to 99 bytes.
CRequest CityWarSetBriefing(std::string_view briefing);
CRequest CityWarSetSettingTime(const CDateTime& date);
CRequest CityPollDeleteLeaderCandidate(uint32_t characterNumber);
CRequest CityPollVote(uint32_t candidate, uint32_t voteKey, uint32_t characterNumber);
CRequest InfoExpediencyFundPayback(uint32_t amount);
CRequest InfoDeclarationMsWarSet(uint8_t side, const CDateTime& date, uint32_t giveUp);
// A deputy of the nation's leader: the own influence, the post and the name (cut to 19 bytes).
CRequest CharacterUpdateSubleader(uint8_t influence, uint8_t post, std::string_view name);
} // namespace FieldRequests
