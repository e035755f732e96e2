// The field requests of the connection, the login and the game start.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
#pragma pack(push, 1)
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

struct MSG_FC_CHARACTER_GET_CHARACTER
{
    uint32_t AccountUniqueNumber;
    uint32_t CharacterUniqueNumber;
};
static_assert(sizeof(MSG_FC_CHARACTER_GET_CHARACTER) == 8);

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
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest ConnectAlive()
{
    return Empty(T_FC_CONNECT_ALIVE);
}

CRequest ConnectLogin(std::string_view accountName, std::string_view loginString, std::string_view address)
{
    MSG_FC_CONNECT_LOGIN body{};
    PutText(body.AccountName, accountName);
    PutText(body.LoginString, loginString);
    PutText(body.ClientAddress, address);
    CRequest request = Build(T_FC_CONNECT_LOGIN, body);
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

CRequest CharacterGameStart(uint16_t clientIndex, uint32_t characterNumber)
{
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

CRequest EventWarpSameMapDone()
{
    return Empty(T_FC_EVENT_WARP_SAME_MAP_DONE);
}
} // namespace FieldRequests
