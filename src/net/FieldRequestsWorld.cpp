// The field requests of the own craft: its mode, moves, battle and skills.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/MoveReport.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
#pragma pack(push, 1)
struct MSG_FC_CHARACTER_CHANGE_CHARACTER_MODE
{
    uint8_t Mode;
    uint8_t Zero;
    int16_t Position[3];
    int16_t Forward[3];
};
static_assert(sizeof(MSG_FC_CHARACTER_CHANGE_CHARACTER_MODE) == 14);

struct MSG_FC_MOVE_LOCKON
{
    uint16_t Target;
    uint16_t Locking;
};
static_assert(sizeof(MSG_FC_MOVE_LOCKON) == 4);

struct MSG_FC_SKILL_CONFIRM_USE_ACK
{
    uint32_t Zero;
    uint32_t User;
    uint32_t Member;
    uint32_t Skill;
    uint32_t Word;
};
static_assert(sizeof(MSG_FC_SKILL_CONFIRM_USE_ACK) == 20);

struct MSG_FC_REQUEST_REJECT_REQUEST
{
    uint16_t ClientIndex;
    uint8_t Zero[20];
    uint8_t Kind;
    uint8_t Pad;
};
static_assert(sizeof(MSG_FC_REQUEST_REJECT_REQUEST) == 24);
static_assert(offsetof(MSG_FC_REQUEST_REJECT_REQUEST, Kind) == 22);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest CharacterChangeCharacterMode(uint8_t mode, const D3DXVECTOR3& position, const D3DXVECTOR3& forward)
{
    MSG_FC_CHARACTER_CHANGE_CHARACTER_MODE body{};
    body.Mode = mode;
    body.Position[0] = static_cast<int16_t>(position.x);
    body.Position[1] = static_cast<int16_t>(position.y);
    body.Position[2] = static_cast<int16_t>(position.z);
    body.Forward[0] = static_cast<int16_t>(forward.x);
    body.Forward[1] = static_cast<int16_t>(forward.y);
    body.Forward[2] = static_cast<int16_t>(forward.z);
    return Build(T_FC_CHARACTER_CHANGE_CHARACTER_MODE, body);
}

CRequest CharacterShowEffect(int32_t effect)
{
    return Build(T_FC_CHARACTER_SHOW_EFFECT, effect);
}

CRequest CharacterShowMapEffect(const uint8_t (&record)[28])
{
    orv::ByteWriter writer;
    writer.writeBytes(record, sizeof(record));
    return Build(T_FC_CHARACTER_SHOW_MAP_EFFECT, writer);
}

CRequest Move(uint16_t clientIndex, uint16_t milliseconds, const D3DVECTOR& position, const D3DVECTOR& forward,
              const D3DVECTOR& up)
{
    return Build(T_FC_MOVE, MakeMoveReport(clientIndex, milliseconds, position, forward, up));
}

CRequest AdminGetServerStat()
{
    return Empty(T_FC_ADMIN_GET_SERVER_STAT);
}

CRequest MoveLandingDone(const uint16_t (&position)[3])
{
    orv::ByteWriter writer;
    for (uint16_t value : position) writer.write(value);
    return Build(T_FC_MOVE_LANDING_DONE, writer);
}

CRequest MoveLockOn(uint16_t target, uint16_t locking)
{
    return Build(T_FC_MOVE_LOCKON, MSG_FC_MOVE_LOCKON{target, locking});
}

CRequest BattleRejectRequestP2PPK(uint16_t requester)
{
    return Build(T_FC_BATTLE_REJECT_REQUEST_P2P_PK, requester);
}

CRequest BattleRejectSurrenderP2PPK(uint16_t requester)
{
    return Build(T_FC_BATTLE_REJECT_SURRENDER_P2P_PK, requester);
}

CRequest CharacterWarpByAGearLandingFuelAllIn()
{
    return Empty(T_FC_CHARACTER_WARP_BY_AGEAR_LANDING_FUEL_ALLIN);
}

CRequest SkillConfirmUseAck(uint32_t user, uint32_t member, uint32_t skill, uint32_t word)
{
    return Build(T_FC_SKILL_CONFIRM_USE_ACK, MSG_FC_SKILL_CONFIRM_USE_ACK{0, user, member, skill, word});
}

CRequest RequestRejectRequest(uint16_t clientIndex, uint8_t kind)
{
    MSG_FC_REQUEST_REJECT_REQUEST body{};
    body.ClientIndex = clientIndex;
    body.Kind = kind;
    return Build(T_FC_REQUEST_REJECT_REQUEST, body);
}
} // namespace FieldRequests
