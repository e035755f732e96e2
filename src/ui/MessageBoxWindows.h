#pragma once
// The windows and world objects that the message boxes' actions call.
// Least form until the formation, guild, trade, shop, item, warehouse, laboratory, cash-shop,
// voice and other in-game windows are built: each call is recorded by name
// ("Window.Operation(arguments)") in order, and the few values the boxes read are plain settings
// a test can change. Windows that exist (the trade window's cancel, the personal-shop window, the
// interface's shop services, the item store, the scene's craft) are called directly.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

void RecordMessageBoxWindowCall(const std::string& call);
std::vector<std::string>& MessageBoxWindowCalls();

// The formation window's battle-request state: 0 while a request of the player's own waits.
inline int g_nFormationRequestState = 1;

// The windows counted as blocking the game main while they are open (the trade-partner box).
inline int g_nGameMainBlockCount = 0;
// The cash shop waits for the answer of a box; the player confirmed the purchase.
inline int g_bCashShopWaiting = 0;
inline int g_bCashShopPurchaseConfirmed = 0;
// The count of the item the laboratory window holds (0: none held).
inline int32_t g_nLabHeldItemCount = 0;
// The unique numbers of the warehouse window's selected item and of the character information
// window's selected entry (0: none).
inline uint64_t g_uWarehouseSelectedItem = 0;
inline uint64_t g_uCharacterInfoSelectedItem = 0;
// The current chat room of the community window.
inline uint32_t g_nCurrentChatRoom = 0;
// The name that the friend list window keeps of the character who added the player.
inline std::string g_strFriendInserterName;
// The guild window's record: the leader's character number, 0 without a record.
inline uint32_t g_nGuildLeaderNumber = 0;
// The own PvP flag of the game-start reply and the other craft flagged for PvP, by client index
// (the handlers keep neither yet).
inline int g_bOwnPvpFlag = 0;
inline std::set<uint16_t> g_PvpClientIndexes;
// The nation window's candidate whose details it last requested and its second vote value.
inline uint32_t g_nNationCandidate = 0;
inline uint32_t g_nNationVoteValue = 0;
// The declaration that the war information window shows: its influence and its date.
inline uint8_t g_byDeclarationInfluence = 0;
inline uint8_t g_DeclarationDate[8] = {};
// The city war window's earliest war date (8-byte packed date); all 0 while the window is missing.
inline uint8_t g_CityWarEarliestDate[8] = {};
