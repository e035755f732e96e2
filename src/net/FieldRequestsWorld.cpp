// The field requests of the own craft: its mode, moves, battle and skills.

#include "net/FieldRequests.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "net/MoveReport.h"
#include "net/ShotReport.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
#pragma pack(push, 1)
// Builds the requests the player's own craft makes: mode changes, movement, mines, skills, effects
// and a few arena, duel and timer messages. Most functions fill a byte-packed struct and pass it
// to Build, while bodies of raw bytes or variable length are assembled in an orv::ByteWriter.
// World coordinates shrink from float to 16-bit whole numbers on the way, either by a plain cast
// or through Wrap16. SkillRequest, BattleAttackReport and BattleMine take the message type from
// the caller, who must pick one that matches the body.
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
    uint32_t Accepted;
    uint32_t User;
    uint32_t Member;
    uint32_t Skill;
    uint32_t Word;
};
static_assert(sizeof(MSG_FC_SKILL_CONFIRM_USE_ACK) == 20);

// Has the same layout as MSG_FC_REQUEST_REQUEST: index, twenty bytes, kind, pad. Where that body
// holds a name, this one sends zeros. The second assert holds Kind at 2 + 20 = 22, which a check
// of the total size alone would not guarantee.
struct MSG_FC_REQUEST_REJECT_REQUEST
{
    uint16_t ClientIndex;
    uint8_t Zero[20];
    uint8_t Kind;
    uint8_t Pad;
};
static_assert(sizeof(MSG_FC_REQUEST_REJECT_REQUEST) == 24);
static_assert(offsetof(MSG_FC_REQUEST_REJECT_REQUEST, Kind) == 22);
struct MSG_FC_SKILL_REQUEST
{
    uint64_t SkillUniqueNumber;
    int32_t SkillNumber;
    uint32_t Zero;
};
static_assert(sizeof(MSG_FC_SKILL_REQUEST) == 16);

struct MSG_FC_SKILL_USE_SKILL
{
    uint64_t SkillUniqueNumber;
    int32_t SkillNumber;
    uint32_t Zero;
    uint16_t User;
    uint16_t Target;
    uint32_t TargetCharacter;
};
static_assert(sizeof(MSG_FC_SKILL_USE_SKILL) == 24);

// Zero12 and Zero20 are named after their offsets: 8 + 4 = 12 for the first, and Argument at 16
// pushes the second to 20. SkillCancelSkill writes 0 to both.
struct MSG_FC_SKILL_CANCEL_SKILL
{
    uint64_t SkillUniqueNumber;
    int32_t SkillNumber;
    uint32_t Zero12;
    int32_t Argument;
    uint32_t Zero20;
};
static_assert(sizeof(MSG_FC_SKILL_CANCEL_SKILL) == 24);

struct MSG_FC_SKILL_CONFIRM_USE
{
    char CharacterName[20];
    uint32_t CharacterUniqueNumber;
    uint32_t MemberNumber;
    int32_t SkillNumber;
    uint16_t MapIndex;
    uint16_t ChannelIndex;
    uint32_t Zero;
};
static_assert(sizeof(MSG_FC_SKILL_CONFIRM_USE) == 40);

struct MSG_FC_BATTLE_MINE
{
    int32_t MineId;
    int16_t Position[3];
    uint16_t TargetIndex;
    int32_t DummyKey;
};
static_assert(sizeof(MSG_FC_BATTLE_MINE) == 16);

// Only the fixed start of the message. BattleDropMine appends Count points of three int16_t each,
// six bytes per point.
struct MSG_FC_BATTLE_DROP_MINE_HEAD
{
    uint8_t Count;
    uint8_t Zero;
    uint16_t TargetIndex;
};
static_assert(sizeof(MSG_FC_BATTLE_DROP_MINE_HEAD) == 4);

struct MSG_FC_MONSTER_SKILL_END_SKILL
{
    int16_t ClientIndex;
    int16_t Position[3];
    int16_t Forward[3]; // unit vector x 1000
};
static_assert(sizeof(MSG_FC_MONSTER_SKILL_END_SKILL) == 14);

struct MSG_FC_CHARACTER_GET_OTHER_PARAMFACTOR
{
    uint16_t ClientIndex;
    uint8_t Kind;
    uint8_t Zero;
};
static_assert(sizeof(MSG_FC_CHARACTER_GET_OTHER_PARAMFACTOR) == 4);

// BattleDropMine varies in length, but a timer event does not: TimerTimeout cuts or pads its input
// to this size.
constexpr size_t kTimerEventSize = 64;

struct MSG_FC_CHARACTER_USE_BONUSSTAT
{
    uint16_t ClientIndex;
    uint8_t StatKind;
    uint8_t Zero;
};
static_assert(sizeof(MSG_FC_CHARACTER_USE_BONUSSTAT) == 4);

struct MSG_FC_ARENA_REAVE_TEAM
{
    uint8_t TeamMode;
    uint8_t Zero;
    uint16_t ClientIndex;
    int32_t TeamNumber;
};
static_assert(sizeof(MSG_FC_ARENA_REAVE_TEAM) == 8);

// The reserved fields carry their offsets in their names and are sent as 0.
struct MSG_FC_EVENT_CLICK_TELEPORT
{
    uint16_t MapIndex;
    uint16_t Reserved2;
    uint16_t ClientIndex;
    uint16_t Reserved6;
};
static_assert(sizeof(MSG_FC_EVENT_CLICK_TELEPORT) == 8);
#pragma pack(pop)

// Drops the fraction toward zero, so 12.9 becomes 12 and -12.9 becomes -12. Each truncated
// component must fit into -32768 to 32767, because C++ does not define a direct float-to-int16_t
// cast outside that range.
void PutWhole(int16_t (&out)[3], const D3DXVECTOR3& value)
{
    out[0] = static_cast<int16_t>(value.x);
    out[1] = static_cast<int16_t>(value.y);
    out[2] = static_cast<int16_t>(value.z);
}

// Truncated toward zero, then its low 16 bits: a point far off the map wraps rather than overflows.
int16_t Wrap16(float value)
{
    // The detour through int64_t gives the float a wide integer to land in before bits are
    // dropped. For example, 40000.7 becomes 40000 and then 40000 - 65536 = -25536. Casting the
    // float straight to int16_t would be undefined for such a value.
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<int64_t>(value)));
}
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

// The record is already in wire form and is copied byte for byte. The array reference fixes its
// length at 28, so sizeof gives the real size and not that of a pointer.
CRequest CharacterShowMapEffect(const uint8_t (&record)[28])
{
    orv::ByteWriter writer;
    writer.writeBytes(record, sizeof(record));
    return Build(T_FC_CHARACTER_SHOW_MAP_EFFECT, writer);
}

// Does no packing of its own: MakeMoveReport turns the vectors into the body, so the format of a
// move is changed there.
CRequest Move(uint16_t clientIndex, uint16_t milliseconds, const D3DVECTOR& position, const D3DVECTOR& forward,
              const D3DVECTOR& up)
{
    return Build(T_FC_MOVE, MakeMoveReport(clientIndex, milliseconds, position, forward, up));
}

CRequest AdminGetServerStat()
{
    return Empty(T_FC_ADMIN_GET_SERVER_STAT);
}

CRequest CharacterUseBonusStat(uint16_t clientIndex, uint8_t statKind)
{
    return Build(T_FC_CHARACTER_USE_BONUSSTAT, MSG_FC_CHARACTER_USE_BONUSSTAT{clientIndex, statKind, 0});
}

CRequest CharacterObserverStart(uint16_t clientIndex)
{
    return Build(T_FC_CHARACTER_OBSERVER_START, clientIndex);
}

// The message constant is spelled REAVE, which a search for LEAVE will not find.
CRequest ArenaLeaveTeam(uint8_t teamMode, uint16_t clientIndex, int32_t teamNumber)
{
    return Build(T_FC_ARENA_REAVE_TEAM, MSG_FC_ARENA_REAVE_TEAM{teamMode, 0, clientIndex, teamNumber});
}

CRequest EventClickTeleport(uint16_t mapIndex, uint16_t clientIndex)
{
    return Build(T_FC_EVENT_CLICK_TELEPORT, MSG_FC_EVENT_CLICK_TELEPORT{mapIndex, 0, clientIndex, 0});
}

CRequest OutpostResetStart(uint16_t clientIndex)
{
    return Build(T_FC_OUTPOST_RESET_START, clientIndex);
}

// The position arrives as 16-bit values, so unlike the other position messages nothing is
// truncated here. The three are written one after another, x slot first.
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

// All five arguments are uint32_t and go out in parameter order, so a swapped pair at the call
// would compile unnoticed.
CRequest SkillConfirmUseAck(uint32_t accepted, uint32_t user, uint32_t member, uint32_t skill, uint32_t word)
{
    return Build(T_FC_SKILL_CONFIRM_USE_ACK, MSG_FC_SKILL_CONFIRM_USE_ACK{accepted, user, member, skill, word});
}

// The same 16-byte body serves whichever message type the caller names.
CRequest SkillRequest(uint16_t type, uint64_t skillUniqueNumber, int32_t skillNumber)
{
    return Build(type, MSG_FC_SKILL_REQUEST{skillUniqueNumber, skillNumber, 0});
}

CRequest SkillUseSkill(uint64_t skillUniqueNumber, int32_t skillNumber, uint16_t user, uint16_t target,
                       uint32_t targetCharacter)
{
    return Build(T_FC_SKILL_USE_SKILL,
                 MSG_FC_SKILL_USE_SKILL{skillUniqueNumber, skillNumber, 0, user, target, targetCharacter});
}

CRequest SkillCancelSkill(uint64_t skillUniqueNumber, int32_t skillNumber, int32_t argument)
{
    return Build(T_FC_SKILL_CANCEL_SKILL, MSG_FC_SKILL_CANCEL_SKILL{skillUniqueNumber, skillNumber, 0, argument, 0});
}

// Takes name, character number, map and channel from the own character's record, so the caller
// supplies only the member and the skill.
CRequest SkillConfirmUse(const CHARACTER_INFO& own, uint32_t memberNumber, int32_t skillNumber)
{
    MSG_FC_SKILL_CONFIRM_USE body{};
    // A name that fills its whole array has no terminator; strnlen with the array size stops the
    // read at the end of the field.
    PutText(body.CharacterName, std::string_view(own.CharacterName, strnlen(own.CharacterName, sizeof(own.CharacterName))));
    body.CharacterUniqueNumber = own.CharacterUniqueNumber;
    body.MemberNumber = memberNumber;
    body.SkillNumber = skillNumber;
    body.MapIndex = own.MapIndex;
    body.ChannelIndex = own.ChannelIndex;
    return Build(T_FC_SKILL_CONFIRM_USE, body);
}

CRequest BattleAttackReport(uint16_t type, const SHOT_HIT_REPORT& report)
{
    return Build(type, report);
}

CRequest BattleMine(uint16_t type, int32_t mineId, const D3DXVECTOR3& target, uint16_t targetIndex, int32_t dummyKey)
{
    MSG_FC_BATTLE_MINE body{};
    body.MineId = mineId;
    PutWhole(body.Position, target);
    body.TargetIndex = targetIndex;
    body.DummyKey = dummyKey;
    return Build(type, body);
}

// Sends at most 255 points, because Count is one byte. With 300 points the first 255 go out,
// giving 4 + 255 * 6 = 1534 bytes, and the rest are dropped. Without the limit the head would say
// 300 - 256 = 44 while all 300 followed. An empty vector yields the head with Count 0.
CRequest BattleDropMine(uint16_t targetIndex, const std::vector<D3DXVECTOR3>& points)
{
    orv::ByteWriter writer;
    const size_t count = points.size() < 255 ? points.size() : 255;
    writer.write(MSG_FC_BATTLE_DROP_MINE_HEAD{static_cast<uint8_t>(count), 0, targetIndex});
    for (size_t i = 0; i < count; ++i)
    {
        // Uses Wrap16 and not PutWhole, so a point outside the 16-bit range still has a defined
        // result.
        const int16_t xyz[3] = {Wrap16(points[i].x), Wrap16(points[i].y), Wrap16(points[i].z)};
        writer.write(xyz);
    }
    return Build(T_FC_BATTLE_DROP_MINE, writer);
}

CRequest MonsterSkillEndSkill(uint16_t clientIndex, const D3DXVECTOR3& position, const D3DXVECTOR3& forward)
{
    MSG_FC_MONSTER_SKILL_END_SKILL body{};
    // Keeps the same 16 bits under a signed type: index 40000 is stored as -25536, which reads as
    // 40000 again when taken as unsigned.
    body.ClientIndex = static_cast<int16_t>(clientIndex);
    PutWhole(body.Position, position);
    // Scaled before truncation because the components of a unit vector lie between -1 and 1 and
    // would nearly all become 0. A component of 0.5 is sent as 500.
    PutWhole(body.Forward, forward * 1000.0f);
    return Build(T_FC_MONSTER_SKILL_END_SKILL, body);
}

CRequest CharacterGetOtherParamFactor(uint16_t clientIndex)
{
    // The kind is fixed at 2 here, so callers choose only whose values they ask for.
    return Build(T_FC_CHARACTER_GET_OTHER_PARAMFACTOR, MSG_FC_CHARACTER_GET_OTHER_PARAMFACTOR{clientIndex, 2, 0});
}

// Produces a body of 64 bytes from input of another length: 40 bytes are copied and 24 padded,
// while from 100 bytes only the first 64 are taken. The pointer must be readable for size bytes or
// 64, whichever is less.
CRequest TimerTimeout(const void* timerEvent, size_t size)
{
    orv::ByteWriter writer;
    writer.writeBytes(timerEvent, size < kTimerEventSize ? size : kTimerEventSize);
    // The guard matters because size is unsigned: for 100 bytes, 64 - 100 would wrap to a huge pad
    // length.
    if (size < kTimerEventSize) writer.pad(kTimerEventSize - size);
    return Build(T_FC_TIMER_TIMEOUT, writer);
}

CRequest RequestRejectRequest(uint16_t clientIndex, uint8_t kind)
{
    // Zeroing the body is what fills the twenty bytes between ClientIndex and Kind; they are not
    // set anywhere else.
    MSG_FC_REQUEST_REJECT_REQUEST body{};
    body.ClientIndex = clientIndex;
    body.Kind = kind;
    return Build(T_FC_REQUEST_REJECT_REQUEST, body);
}
} // namespace FieldRequests
