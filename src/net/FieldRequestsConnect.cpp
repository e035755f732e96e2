// The field requests of the connection, the login and the game start.

#include "net/FieldRequests.h"
#include "net/CharacterCreateRequest.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
#pragma pack(push, 1)
// Builds the request bodies for logging in, choosing, creating and deleting characters, starting
// the game, moving to and from the arena, the secondary password, and various information,
// tutorial and warp messages. Multi-field bodies are packed structs that are zeroed or fully
// listed, filled from the arguments and passed to Build; single values go straight to Build, and
// messages without a body go through Empty. Builders that handle a login string or a password
// digest also wipe their local struct once the request exists. The builders share no state, and
// none of them sends anything itself.
struct MSG_FC_CONNECT_LOGIN
{
    char AccountName[20];
    char LoginString[33];
    char ClientAddress[16];
};
static_assert(sizeof(MSG_FC_CONNECT_LOGIN) == 69);

struct MSG_FC_CONNECT_NETWORK_CHECK
{
    uint32_t Received;
    uint32_t Zero;
};
static_assert(sizeof(MSG_FC_CONNECT_NETWORK_CHECK) == 8);

struct MSG_FC_CONNECT_ARENASERVER_LOGIN
{
    uint32_t AccountUniqueNumber;
    uint32_t CharacterUniqueNumber;
    uint16_t ClientIndex;
    uint16_t ServerId;
};
static_assert(sizeof(MSG_FC_CONNECT_ARENASERVER_LOGIN) == 12);

// The same two numbers in the same order as the first eight bytes of MSG_FC_CHARACTER_DELETE, yet
// kept as its own type so that either message can change alone.
struct MSG_FC_CHARACTER_GET_CHARACTER
{
    uint32_t AccountUniqueNumber;
    uint32_t CharacterUniqueNumber;
};
static_assert(sizeof(MSG_FC_CHARACTER_GET_CHARACTER) == 8);

// Zero fills bytes 2 and 3, which puts the character number at offset 4. Since packing is 1, the
// compiler would not add that gap by itself.
struct MSG_FC_CHARACTER_GAMESTART
{
    uint16_t ClientIndex;
    uint16_t Zero;
    uint32_t CharacterUniqueNumber;
};
static_assert(sizeof(MSG_FC_CHARACTER_GAMESTART) == 8);

struct MSG_FC_EVENT_NOTIFY_MSG_DELETE
{
    uint32_t Id;
    uint32_t Second;
};
static_assert(sizeof(MSG_FC_EVENT_NOTIFY_MSG_DELETE) == 8);
// The 30 name bytes end at offset 34, so two Pad bytes bring Size to offset 36 and Digest to 40: 4
// + 30 + 2 + 4 + 32 = 72.
struct MSG_FC_INFO_CHECK_RESOBJ_CHECKSUM
{
    uint32_t Owner;
    char FileName[30];
    uint8_t Pad[2];
    uint32_t Size;
    uint8_t Digest[32];
};
static_assert(sizeof(MSG_FC_INFO_CHECK_RESOBJ_CHECKSUM) == 72);
// The pads are named after their offsets: GroupMask sits at 4, Scope at 8, FirstRank at 9 and
// Count at 10. Taking out a pad would move the fields behind it.
struct MSG_FC_INFO_WRK_GET_RANKER_LIST
{
    uint8_t Kind;
    uint8_t Pad1[3];
    uint16_t GroupMask;
    uint8_t Pad6[2];
    uint8_t Scope;
    uint8_t FirstRank;
    uint8_t Count;
    uint8_t Pad11;
};
static_assert(sizeof(MSG_FC_INFO_WRK_GET_RANKER_LIST) == 12);

constexpr size_t kNicknameSize = 10;

struct MSG_FC_CHARACTER_CHANGE_NICKNAME
{
    int32_t Value;
    char Name[20]; // the nickname in the first 10 bytes
};
static_assert(sizeof(MSG_FC_CHARACTER_CHANGE_NICKNAME) == 24);
struct MSG_FC_INFO_GET_CURRENT_MAP_INFO
{
    uint16_t MapIndex;
    uint16_t ChannelIndex;
    uint32_t Size;
    uint8_t Digest[32];
};
static_assert(sizeof(MSG_FC_INFO_GET_CURRENT_MAP_INFO) == 40);
// The digest field is 33 bytes long, so three Pad bytes round the body up to 44, a multiple of
// four. The two password structs below have no such rounding and come to 34 and 66 bytes.
struct MSG_FC_CHARACTER_DELETE
{
    uint32_t AccountUniqueNumber;
    uint32_t CharacterUniqueNumber;
    char Digest[33];
    uint8_t Pad[3];
};
static_assert(sizeof(MSG_FC_CHARACTER_DELETE) == 44);

constexpr size_t kSecondaryDigestField = 33;

struct MSG_FC_INFO_SECONDARYPASSWORD_LOCK
{
    uint8_t Unlock;
    char Digest[kSecondaryDigestField];
};
static_assert(sizeof(MSG_FC_INFO_SECONDARYPASSWORD_LOCK) == 34);

struct MSG_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD
{
    char CurrentDigest[kSecondaryDigestField];
    char NewDigest[kSecondaryDigestField];
};
static_assert(sizeof(MSG_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD) == 66);
// Bytes 2 and 3 place MonsterNumber at 4, and the three bytes after Flag place Param at 16, with
// the coordinates from 20. Two asserts pin offsets as well as the size, because a swap inside the
// struct could leave 28 bytes unchanged.
struct MSG_FC_MONSTER_SUMMON_MONSTER
{
    uint16_t ClientIndex;
    uint8_t Reserved1[2];
    int32_t MonsterNumber;
    int32_t Count;
    uint8_t Flag;
    uint8_t Reserved2[3];
    int32_t Param;
    int16_t X, Y, Z;
    uint8_t Reserved3[2];
};
static_assert(sizeof(MSG_FC_MONSTER_SUMMON_MONSTER) == 28);
static_assert(offsetof(MSG_FC_MONSTER_SUMMON_MONSTER, MonsterNumber) == 4);
static_assert(offsetof(MSG_FC_MONSTER_SUMMON_MONSTER, X) == 20);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest ConnectAlive()
{
    return Empty(T_FC_CONNECT_ALIVE);
}

// The three texts go into fixed fields of 20, 33 and 16 bytes, so the body is 69 bytes whatever
// the lengths of the arguments.
CRequest ConnectLogin(std::string_view accountName, std::string_view loginString, std::string_view address)
{
    MSG_FC_CONNECT_LOGIN body{};
    PutText(body.AccountName, accountName);
    PutText(body.LoginString, loginString);
    PutText(body.ClientAddress, address);
    CRequest request = Build(T_FC_CONNECT_LOGIN, body);
    // The wipe has to follow Build, which still reads the struct; done earlier, the request would
    // carry zeros. explicit_bzero is used since a plain memset on a local that is not read again
    // may be optimised away. The bytes held by the returned request are not touched by it.
    explicit_bzero(&body, sizeof(body));
    return request;
}

CRequest ConnectNetworkCheck(uint32_t received)
{
    return Build(T_FC_CONNECT_NETWORK_CHECK, MSG_FC_CONNECT_NETWORK_CHECK{received, 0});
}

CRequest ConnectArenaServerLogin(uint32_t account, uint32_t characterNumber, uint16_t clientIndex, uint16_t serverId)
{
    return Build(T_FC_CONNECT_ARENASERVER_LOGIN,
                 MSG_FC_CONNECT_ARENASERVER_LOGIN{account, characterNumber, clientIndex, serverId});
}

CRequest ConnectArenaServerToIMServer()
{
    return Empty(T_FC_CONNECT_ARENASERVER_TO_IMSERVER);
}

CRequest CharacterGetCharacter(uint32_t account, uint32_t characterNumber)
{
    return Build(T_FC_CHARACTER_GET_CHARACTER, MSG_FC_CHARACTER_GET_CHARACTER{account, characterNumber});
}

// Follows the pattern of ConnectLogin: fill the zeroed body, build the request, then clear the
// local copy of the digest before returning.
CRequest CharacterDelete(uint32_t account, uint32_t characterNumber, std::string_view digest)
{
    MSG_FC_CHARACTER_DELETE body{};
    body.AccountUniqueNumber = account;
    body.CharacterUniqueNumber = characterNumber;
    PutText(body.Digest, digest);
    CRequest request = Build(T_FC_CHARACTER_DELETE, body);
    explicit_bzero(&body, sizeof(body));
    return request;
}

CRequest CharacterTutorialSkip(uint32_t characterNumber)
{
    return Build(T_FC_CHARACTER_TUTORIAL_SKIP, characterNumber);
}

CRequest CharacterGameEnd(uint16_t clientIndex)
{
    return Build(T_FC_CHARACTER_GAMEEND, clientIndex);
}

CRequest CharacterGetCashMoneyCount()
{
    return Empty(T_FC_CHARACTER_GET_CASH_MONEY_COUNT);
}

CRequest SecondaryPasswordLock(bool unlock, const char* digest)
{
    MSG_FC_INFO_SECONDARYPASSWORD_LOCK body{};
    // The flag is written as exactly 1 or 0 in a one-byte field, so its size does not depend on
    // how bool is stored. 1 stands for unlocking, although the message is named after the lock.
    body.Unlock = unlock ? 1 : 0;
    PutRaw(body.Digest, digest);
    CRequest request = Build(T_FC_INFO_SECONDARYPASSWORD_LOCK, body);
    explicit_bzero(&body, sizeof(body));
    return request;
}

// Both digests have fields of the same size and type, so exchanged arguments would compile without
// complaint; the current one must come first.
CRequest SecondaryPasswordUpdate(const char* currentDigest, const char* newDigest)
{
    MSG_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD body{};
    PutRaw(body.CurrentDigest, currentDigest);
    PutRaw(body.NewDigest, newDigest);
    CRequest request = Build(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD, body);
    explicit_bzero(&body, sizeof(body));
    return request;
}

CRequest CharacterGameStart(uint16_t clientIndex, uint32_t characterNumber)
{
    // The middle 0 fills the two-byte gap. The list is positional, so leaving it out would put the
    // character number into a 16-bit field.
    return Build(T_FC_CHARACTER_GAMESTART, MSG_FC_CHARACTER_GAMESTART{clientIndex, 0, characterNumber});
}

CRequest CharacterGameStartFromArenaToMainServer(uint16_t clientIndex)
{
    return Build(T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER, clientIndex);
}

CRequest CharacterReadyGameStartFromArenaToMainServer(uint16_t clientIndex)
{
    return Build(T_FC_CHARACTER_READY_GAMESTART_FROM_ARENA_TO_MAINSERVER, clientIndex);
}

CRequest ArenaCharacterGameStart()
{
    return Empty(T_FC_ARENA_CHARACTER_GAMESTART);
}

CRequest ArenaFinishWarp()
{
    return Empty(T_FC_ARENA_FINISH_WARP);
}

CRequest ArenaEnterRoomWarp(int32_t command)
{
    return Build(T_FC_ARENA_ENTER_ROOM_WARP, command);
}

CRequest InfoGetServerDateTime()
{
    return Empty(T_FC_INFO_GET_SERVER_DATE_TIME);
}

// The array bound in the parameter is not enforced, as C++ treats it as a plain pointer. The
// caller must supply 32 readable bytes and a pointer that is not null, because the copy takes its
// length from the field.
CRequest InfoCheckResObjChecksum(uint32_t owner, std::string_view fileName, uint32_t size, const uint8_t digest[32])
{
    MSG_FC_INFO_CHECK_RESOBJ_CHECKSUM body{};
    body.Owner = owner;
    PutText(body.FileName, fileName);
    body.Size = size;
    std::memcpy(body.Digest, digest, sizeof(body.Digest));
    return Build(T_FC_INFO_CHECK_RESOBJ_CHECKSUM, body);
}

// One builder for the record queries that consist of a single number; the caller chooses the
// message type.
CRequest InfoGetRecord(uint16_t type, int32_t number)
{
    return Build(type, number);
}

CRequest InfoWrkGetServiceInfo()
{
    return Empty(T_FC_INFO_WRK_GET_SERVICE_INFO);
}

CRequest InfoWrkGetSelfRanking()
{
    return Empty(T_FC_INFO_WRK_GET_SELF_RANKING);
}

CRequest InfoWrkGetRankerList(uint8_t kind, uint16_t groupMask, uint8_t scope, uint8_t firstRank, uint8_t count)
{
    // Starting from a zeroed struct keeps the pad bytes at zero, so no leftover stack contents get
    // into the message.
    MSG_FC_INFO_WRK_GET_RANKER_LIST body{};
    body.Kind = kind;
    body.GroupMask = groupMask;
    body.Scope = scope;
    body.FirstRank = firstRank;
    body.Count = count;
    return Build(T_FC_INFO_WRK_GET_RANKER_LIST, body);
}

CRequest CharacterChangeNickname(const char* name, int32_t value)
{
    MSG_FC_CHARACTER_CHANGE_NICKNAME body{};
    body.Value = value;
    // strnlen stops at 10, so the name need not be terminated within that length and a longer one
    // is cut: "ABCDEFGHIJKL" goes out as "ABCDEFGHIJ". The limit counts bytes, not characters. The
    // last ten bytes of Name stay zero, and a null name leaves the whole field zero.
    if (name) std::memcpy(body.Name, name, strnlen(name, kNicknameSize));
    return Build(T_FC_CHARACTER_CHANGE_NICKNAME, body);
}

CRequest InfoGetHappyHourEventInfo()
{
    return Empty(T_FC_INFO_GET_HAPPY_HOUR_EVENT_INFO);
}

CRequest EventNotifyMsgGet()
{
    return Empty(T_FC_EVENT_NOTIFY_MSG_GET);
}

CRequest EventNotifyMsgDelete(uint32_t id, uint32_t second)
{
    return Build(T_FC_EVENT_NOTIFY_MSG_DELETE, MSG_FC_EVENT_NOTIFY_MSG_DELETE{id, second});
}

CRequest EventWarpSameFieldServerDone()
{
    return Empty(T_FC_EVENT_WARP_SAME_FIELD_SERVER_DONE);
}

// As with InfoCheckResObjChecksum, the digest must point to 32 readable bytes; Size and Digest are
// copied as given and not compared with each other.
CRequest InfoGetCurrentMapInfo(uint16_t mapIndex, uint16_t channelIndex, uint32_t size, const uint8_t digest[32])
{
    MSG_FC_INFO_GET_CURRENT_MAP_INFO body{};
    body.MapIndex = mapIndex;
    body.ChannelIndex = channelIndex;
    body.Size = size;
    std::memcpy(body.Digest, digest, sizeof(body.Digest));
    return Build(T_FC_INFO_GET_CURRENT_MAP_INFO, body);
}

CRequest InfoSpWarInfoResult()
{
    return Empty(T_FC_INFO_SPWARINFO_RESULT);
}

CRequest InfoMsWarInfoResult()
{
    return Empty(T_FC_INFO_MSWARINFO_RESULT);
}

CRequest TutorialWarp()
{
    return Empty(T_FC_TUTORIAL_WARP);
}

CRequest TutorialEnd()
{
    return Empty(T_FC_TUTORIAL_END);
}

CRequest TutorialStart()
{
    return Empty(T_FC_TUTORIAL_START);
}

CRequest TutorialComplete(int32_t lessonId)
{
    return Build(T_FC_TUTORIAL_COMPLETE, lessonId);
}

CRequest MonsterSummonMonster(uint16_t ownIndex, int32_t monster, const D3DXVECTOR3& at)
{
    MSG_FC_MONSTER_SUMMON_MONSTER body{};
    body.ClientIndex = ownIndex;
    body.MonsterNumber = monster;
    body.Count = 1;
    body.Flag = 1;
    body.X = static_cast<int16_t>(at.x);
    body.Y = static_cast<int16_t>(at.y);
    body.Z = static_cast<int16_t>(at.z);
    return Build(T_FC_MONSTER_SUMMON_MONSTER, body);
}

CRequest MonsterTutorialMonsterDelete(uint16_t clientIndex)
{
    return Build(T_FC_MONSTER_TUTORIAL_MONSTER_DELETE, clientIndex);
}

CRequest EventWarpSameMapDone()
{
    return Empty(T_FC_EVENT_WARP_SAME_MAP_DONE);
}

// The record is itself the body and is passed on whole, so a change to the layout of
// CHARACTER_CREATE_RECORD changes this message too.
CRequest CharacterCreate(const CHARACTER_CREATE_RECORD& record)
{
    return Build(T_FC_CHARACTER_CREATE, record);
}
} // namespace FieldRequests
