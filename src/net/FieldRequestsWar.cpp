// The field requests of the nation windows, the war boards and the arena.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Builds the requests for nation notices, leader elections, war information and arena teams.
// Queries without arguments go through Empty with only a message type, single values go to Build
// as they are, and the rest fill a byte-packed struct first. Text is placed with PutText into
// zeroed fixed-size fields. The arena functions share an eight-byte password field but treat it
// differently when creating and when entering a team.
constexpr size_t kNationTextSize = 512;
constexpr size_t kArenaPasswordField = 8;
// The server compares four characters of an entry password.
constexpr size_t kArenaEnterPasswordChars = 4;

#pragma pack(push, 1)
struct MSG_FC_INFO_NOTICE_REQUEST
{
    uint8_t Kind;
    // Explicit padding, as packing is 1: it moves MapIndex from offset 1 to offset 4.
    uint8_t Pad[3];
    uint32_t MapIndex;
};
static_assert(sizeof(MSG_FC_INFO_NOTICE_REQUEST) == 8);

struct MSG_FC_INFO_NOTICE_REG
{
    uint32_t GuildUniqueNumber;
    char Notice[kNationTextSize];
};
static_assert(sizeof(MSG_FC_INFO_NOTICE_REG) == 516);

struct MSG_FC_CITY_POLL_REG_LEADER_CANDIDATE
{
    uint32_t CharacterUniqueNumber;
    uint32_t GuildUniqueNumber;
    char Pledge[kNationTextSize];
};
static_assert(sizeof(MSG_FC_CITY_POLL_REG_LEADER_CANDIDATE) == 520);

// The two pads are named after their offsets: Options takes bytes 0 and 1, Pad2 starts at 2, the
// character number fills 4 to 7, ClientIndex 8 and 9, and Pad10 starts at 10.
struct MSG_FC_INFO_MSWARINFO_DISPLAY_OPTION
{
    uint16_t Options;
    uint8_t Pad2[2];
    uint32_t CharacterUniqueNumber;
    uint16_t ClientIndex;
    uint8_t Pad10[2];
};
static_assert(sizeof(MSG_FC_INFO_MSWARINFO_DISPLAY_OPTION) == 12);

struct MSG_FC_ARENA_CREATE_TEAM
{
    // 1 when a password was given, 0 when it was empty. ArenaCreateTeam derives it, so callers
    // cannot set it apart from the password.
    uint32_t Locked;
    uint8_t Mode;
    uint8_t Size;
    uint16_t ClientIndex;
    char Password[kArenaPasswordField];
};
static_assert(sizeof(MSG_FC_ARENA_CREATE_TEAM) == 16);

struct MSG_FC_ARENA_REQUEST_TEAM
{
    uint8_t Mode;
    uint8_t Kind;
    uint16_t ClientIndex;
    int32_t StartTeam;
};
static_assert(sizeof(MSG_FC_ARENA_REQUEST_TEAM) == 8);

// Mode and ClientIndex sit at other offsets here than in MSG_FC_ARENA_CREATE_TEAM (0 and 2 instead
// of 4 and 6), although both bodies are 16 bytes. The two are not interchangeable.
struct MSG_FC_ARENA_ENTER_TEAM
{
    uint8_t Mode;
    uint8_t Pad1;
    uint16_t ClientIndex;
    char Password[kArenaPasswordField];
    int32_t TeamNumber;
};
static_assert(sizeof(MSG_FC_ARENA_ENTER_TEAM) == 16);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest InfoNoticeRequest(uint8_t kind, uint32_t map)
{
    return Build(T_FC_INFO_NOTICE_REQUEST, MSG_FC_INFO_NOTICE_REQUEST{kind, {}, map});
}

CRequest InfoNoticeReg(uint32_t guild, std::string_view notice)
{
    // The zeroed body leaves the rest of the 512-byte notice empty when the text is shorter.
    MSG_FC_INFO_NOTICE_REG body{};
    body.GuildUniqueNumber = guild;
    PutText(body.Notice, notice);
    return Build(T_FC_INFO_NOTICE_REG, body);
}

CRequest InfoExpediencyFundRequest(uint32_t map)
{
    return Build(T_FC_INFO_EXPEDIENCYFUND_REQUEST, map);
}

CRequest CityPollRequestPollDate()
{
    return Empty(T_FC_CITY_POLL_REQUEST_POLL_DATE);
}

CRequest CityPollRequestLeaderCandidateList()
{
    return Empty(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST);
}

CRequest CityPollRequestLeaderCandidateInfo(uint32_t candidate)
{
    return Build(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO, candidate);
}

// Both numbers are uint32_t, so their order matters at the call: character first, then guild.
CRequest CityPollRegLeaderCandidate(uint32_t characterNumber, uint32_t guild, std::string_view pledge)
{
    MSG_FC_CITY_POLL_REG_LEADER_CANDIDATE body{};
    body.CharacterUniqueNumber = characterNumber;
    body.GuildUniqueNumber = guild;
    PutText(body.Pledge, pledge);
    return Build(T_FC_CITY_POLL_REG_LEADER_CANDIDATE, body);
}

CRequest OutpostNextWarInfoRequest()
{
    return Empty(T_FC_OUTPOST_NEXTWAR_INFO_REQUEST);
}

CRequest CityWarInfoInfluence()
{
    return Empty(T_FC_CITY_WARINFO_INFLUENCE);
}

CRequest CityWarInfoOutpost()
{
    return Empty(T_FC_CITY_WARINFO_OUTPOST);
}

CRequest InfoDeclarationMsWarInfo()
{
    return Empty(T_FC_INFO_DECLARATION_MSWAR_INFO);
}

CRequest InfoGetGuildMark(uint32_t guild)
{
    return Build(T_FC_INFO_GET_GUILDMARK, guild);
}

CRequest InfoMsWarInfoDisplayOption(uint16_t options, uint32_t characterNumber, uint16_t clientIndex)
{
    // Each pair of empty braces zeroes one pad and must stay in place, because the initialisers
    // follow member order.
    return Build(T_FC_INFO_MSWARINFO_DISPLAY_OPTION,
                 MSG_FC_INFO_MSWARINFO_DISPLAY_OPTION{options, {}, characterNumber, clientIndex, {}});
}

CRequest WarReqSignBoardStringList(int32_t lastKey)
{
    return Build(T_FC_WAR_REQ_SIGN_BOARD_STRING_LIST, lastKey);
}

// The kind is passed as uint8_t, so the value handed to Build is a single byte; a wider parameter
// type would change the message.
CRequest CountdownDone(uint8_t kind)
{
    return Build(T_FC_COUNTDOWN_DONE, kind);
}

CRequest ArenaCreateTeam(uint8_t mode, uint8_t size, uint16_t clientIndex, std::string_view password)
{
    MSG_FC_ARENA_CREATE_TEAM body{};
    body.Locked = password.empty() ? 0 : 1;
    body.Mode = mode;
    body.Size = size;
    body.ClientIndex = clientIndex;
    // The whole password is handed over here, without the four-character cut that ArenaEnterTeam
    // makes.
    PutText(body.Password, password);
    return Build(T_FC_ARENA_CREATE_TEAM, body);
}

CRequest ArenaRequestTeam(uint8_t mode, uint8_t kind, uint16_t clientIndex, int32_t startTeam)
{
    return Build(T_FC_ARENA_REQUEST_TEAM, MSG_FC_ARENA_REQUEST_TEAM{mode, kind, clientIndex, startTeam});
}

CRequest ArenaRequestCreateTeamInfo()
{
    return Empty(T_FC_ARENA_REQUEST_CREATE_TEAMINFO);
}

// Accepts a null password, which leaves the field all zero. Otherwise strnlen looks at no more
// than four characters, so "abcdef" is sent as "abcd" and "ab" as "ab". The buffer therefore needs
// a terminator only if it is shorter than four characters.
CRequest ArenaEnterTeam(uint8_t mode, uint16_t clientIndex, const char* password, int32_t teamNumber)
{
    MSG_FC_ARENA_ENTER_TEAM body{};
    body.Mode = mode;
    body.ClientIndex = clientIndex;
    if (password)
        PutText(body.Password, std::string_view(password, strnlen(password, kArenaEnterPasswordChars)));
    body.TeamNumber = teamNumber;
    return Build(T_FC_ARENA_ENTER_TEAM, body);
}

CRequest ArenaQuickEnterTeam()
{
    return Empty(T_FC_ARENA_QUICK_ENTER_TEAM);
}

// The flag picks one of two message types; neither has a body.
CRequest ArenaTeamReadyFinish(bool cancel)
{
    return Empty(cancel ? T_FC_ARENA_TEAM_READY_FINISH_CANCEL : T_FC_ARENA_TEAM_READY_FINISH);
}
} // namespace FieldRequests
