// The field requests of the own craft, its weapons and its formation.

#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

#include <cstddef>

using namespace request_fields;

namespace
{
#pragma pack(push, 1)
// Builds the requests about the player's own craft: its condition and moves, its weapons, map
// objects and the formation. Floating-point vectors are first cut to 16-bit integers, positions
// through PutWholeVector and unit vectors through PutScaledVector, both relying on CraftWhole16.
// Fixed bodies are packed structs given to Build, while formation requests with a member list
// write an optional head into a ByteWriter and let WithFlyingMembers add the list and build the
// request. That writer belongs to a single call, and the head must be written before the members.
// Nothing is remembered between calls.
struct MSG_FC_CHARACTER_CHANGE_BODYCONDITION
{
    uint16_t ClientIndex;
    uint8_t Unused2[6];
    uint32_t Low; // bit 0x1 set: switch on
    uint32_t High;
};
static_assert(sizeof(MSG_FC_CHARACTER_CHANGE_BODYCONDITION) == 16);
static_assert(offsetof(MSG_FC_CHARACTER_CHANGE_BODYCONDITION, Low) == 8);

struct MSG_FC_MOVE_UNLOCKON
{
    uint16_t OwnIndex;
    uint16_t TargetIndex;
};
static_assert(sizeof(MSG_FC_MOVE_UNLOCKON) == 4);

// The three vectors take 18 bytes after the number and end at 22, so two unused bytes put
// RemainingMs at 24, as the assert demands.
struct MSG_FC_CHARACTER_SHOW_MAP_EFFECT
{
    uint32_t EffectNumber;
    int16_t Up[3];      // x 1000
    int16_t Forward[3]; // x 1000
    int16_t Position[3];
    uint8_t Unused22[2];
    int32_t RemainingMs;
};
static_assert(sizeof(MSG_FC_CHARACTER_SHOW_MAP_EFFECT) == 28);
static_assert(offsetof(MSG_FC_CHARACTER_SHOW_MAP_EFFECT, RemainingMs) == 24);

// Shared by landing and takeoff, which differ in nothing but the message type.
struct MSG_FC_MOVE_GEAR_POSITION
{
    uint16_t ClientIndex;
    int16_t Position[3];
};
static_assert(sizeof(MSG_FC_MOVE_GEAR_POSITION) == 8);

// Position comes first here and Forward before Up, whereas the map effect has Up before Forward.
// The fields have the same type, so a mix-up would not be noticed by the compiler.
struct MSG_FC_MOVE_ROLLING
{
    int16_t Position[3];
    int16_t Forward[3]; // x 1000
    int16_t Up[3];      // x 1000
    uint8_t Left;       // 1 left, 0 right
    uint8_t Unused19;
};
static_assert(sizeof(MSG_FC_MOVE_ROLLING) == 20);

struct MSG_FC_CHARACTER_APPLY_COLLISION_DAMAGE
{
    uint16_t Detail;
    int16_t Speed;
    uint8_t Kind;
    uint8_t Unused5;
};
static_assert(sizeof(MSG_FC_CHARACTER_APPLY_COLLISION_DAMAGE) == 6);

struct MSG_FC_EVENT_REQUEST_OBJECT_EVENT
{
    uint32_t EventId;
    int16_t Position[3];
    uint8_t Unused10[2];
};
static_assert(sizeof(MSG_FC_EVENT_REQUEST_OBJECT_EVENT) == 12);

// Six unused bytes follow the position, which ends at 10, so that the two condition halves start
// at 16.
struct MSG_FC_OBJECT_CHANGE_BODYCONDITION
{
    uint32_t ObjectKey;
    int16_t Position[3];
    uint8_t Unused10[6];
    uint32_t BodyConditionLow;
    uint32_t BodyConditionHigh;
};
static_assert(sizeof(MSG_FC_OBJECT_CHANGE_BODYCONDITION) == 24);
static_assert(offsetof(MSG_FC_OBJECT_CHANGE_BODYCONDITION, BodyConditionLow) == 16);

// The unused bytes hold FireMode at 18 and SkillNumber at 20. Both offsets are asserted because
// moving a field within the struct could keep the total of 24.
struct MSG_FC_BATTLE_ATTACK
{
    int16_t Aim[3];
    uint16_t TargetIndex;
    uint32_t DummyKey;
    int16_t OffsetX;
    uint8_t Unused14[4];
    uint8_t FireMode;
    uint8_t Unused19;
    uint32_t SkillNumber;
};
static_assert(sizeof(MSG_FC_BATTLE_ATTACK) == 24);
static_assert(offsetof(MSG_FC_BATTLE_ATTACK, FireMode) == 18 && offsetof(MSG_FC_BATTLE_ATTACK, SkillNumber) == 20);

struct MSG_FC_BATTLE_DROP_FIXER
{
    uint64_t Item;
    uint16_t TargetIndex;
    uint8_t Unused10[6];
};
static_assert(sizeof(MSG_FC_BATTLE_DROP_FIXER) == 16);

// The HEAD structs are only the fixed front of their messages. The member count and the numbers
// follow directly behind, so the size of the head decides where the list starts: at byte 12 for
// this one.
struct MSG_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT_HEAD
{
    uint32_t EventNumber;
    int16_t Position[3];
    uint16_t Unused10;
};
static_assert(sizeof(MSG_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT_HEAD) == 12);

struct MSG_FC_EVENT_SELECT_CHANNEL_WITH_PARTY_HEAD
{
    uint16_t OwnIndex;
    uint16_t Unused2;
    uint32_t ListValue;
    uint32_t MapAndChannel;
};
static_assert(sizeof(MSG_FC_EVENT_SELECT_CHANNEL_WITH_PARTY_HEAD) == 12);

struct MSG_FC_PARTY_REQUEST_PARTY_WARP_WITH_MAP_NAME_HEAD
{
    uint16_t Map;
    uint16_t Unused2;
};
static_assert(sizeof(MSG_FC_PARTY_REQUEST_PARTY_WARP_WITH_MAP_NAME_HEAD) == 4);
#pragma pack(pop)

// Truncated toward zero, then its low 16 bits: a point far off the map wraps rather than overflows.
int16_t CraftWhole16(float value)
{
    // The detour through 64 bits matters because converting a float straight to an integer type
    // that cannot hold it is undefined in C++, while narrowing between integers keeps the low
    // bits. So 40000.7 becomes 40000 and then 40000 - 65536 = -25536, and -1.9 becomes -1.
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<int64_t>(value)));
}

// Taking the array by reference keeps its length in the type, so a field that does not have
// exactly three elements fails to compile.
void PutWholeVector(int16_t (&out)[3], const D3DXVECTOR3& value)
{
    out[0] = CraftWhole16(value.x);
    out[1] = CraftWhole16(value.y);
    out[2] = CraftWhole16(value.z);
}

// A unit vector times 1000.
void PutScaledVector(int16_t (&out)[3], const D3DXVECTOR3& value)
{
    // Scaling comes before the cut; the other way round, a component such as 0.7071 would become 0
    // instead of 707. Three decimals survive, and a unit vector stays within -1000 to 1000, well
    // inside 16 bits.
    out[0] = CraftWhole16(value.x * 1000.0f);
    out[1] = CraftWhole16(value.y * 1000.0f);
    out[2] = CraftWhole16(value.z * 1000.0f);
}

// The count of the members flying along, then their character numbers.
CRequest WithFlyingMembers(uint16_t type, orv::ByteWriter& writer, const std::vector<uint32_t>& members)
{
    writer.write(static_cast<uint32_t>(members.size()));
    for (uint32_t number : members) writer.write(number);
    return Build(type, writer);
}
} // namespace

namespace FieldRequests
{
// The condition travels as two 32-bit halves, low half first, and the caller does the splitting.
CRequest CharacterChangeBodyCondition(uint16_t clientIndex, uint32_t low, uint32_t high)
{
    MSG_FC_CHARACTER_CHANGE_BODYCONDITION body{};
    body.ClientIndex = clientIndex;
    body.Low = low;
    body.High = high;
    return Build(T_FC_CHARACTER_CHANGE_BODYCONDITION, body);
}

CRequest CharacterObserverEnd(uint16_t clientIndex)
{
    return Build(T_FC_CHARACTER_OBSERVER_END, clientIndex);
}

CRequest CharacterSendParamFactorInRange(uint8_t weapon)
{
    return Build(T_FC_CHARACTER_SEND_PARAMFACTOR_IN_RANGE, weapon);
}

CRequest CharacterFallingByFuelAllIn()
{
    return Empty(T_FC_CHARACTER_FALLING_BY_FUEL_ALLIN);
}

CRequest MoveUnlockOn(uint16_t ownIndex, uint16_t targetIndex)
{
    return Build(T_FC_MOVE_UNLOCKON, MSG_FC_MOVE_UNLOCKON{ownIndex, targetIndex});
}

CRequest MoveWeaponVel(const D3DXVECTOR3& direction)
{
    // The direction goes out as three floats, neither scaled nor cut to 16 bits like the other
    // vectors here. Copying into an array fixes the order x, y, z.
    const float xyz[3] = {direction.x, direction.y, direction.z};
    return Build(T_FC_MOVE_WEAPON_VEL, xyz);
}

CRequest CharacterShowMapEffect(int32_t effectNumber, const D3DXVECTOR3& up, const D3DXVECTOR3& forward,
                                const D3DXVECTOR3& position, int32_t remainingMs)
{
    MSG_FC_CHARACTER_SHOW_MAP_EFFECT body{};
    body.EffectNumber = static_cast<uint32_t>(effectNumber);
    PutScaledVector(body.Up, up);
    PutScaledVector(body.Forward, forward);
    PutWholeVector(body.Position, position);
    body.RemainingMs = remainingMs;
    return Build(T_FC_CHARACTER_SHOW_MAP_EFFECT, body);
}

CRequest MoveLanding(uint16_t clientIndex, const D3DXVECTOR3& position)
{
    // The empty braces zero the position until PutWholeVector fills it on the next line.
    MSG_FC_MOVE_GEAR_POSITION body{clientIndex, {}};
    PutWholeVector(body.Position, position);
    return Build(T_FC_MOVE_LANDING, body);
}

CRequest MoveTakeoff(uint16_t clientIndex, const D3DXVECTOR3& position)
{
    MSG_FC_MOVE_GEAR_POSITION body{clientIndex, {}};
    PutWholeVector(body.Position, position);
    return Build(T_FC_MOVE_TAKEOFF, body);
}

CRequest MoveRolling(const D3DXVECTOR3& position, const D3DXVECTOR3& forward, const D3DXVECTOR3& up, uint8_t left)
{
    MSG_FC_MOVE_ROLLING body{};
    PutWholeVector(body.Position, position);
    PutScaledVector(body.Forward, forward);
    PutScaledVector(body.Up, up);
    body.Left = left;
    return Build(T_FC_MOVE_ROLLING, body);
}

// The speed loses its fraction, so 87.9 is sent as 87, and anything below 1 is sent as 0. The
// closing 0 fills the unused sixth byte.
CRequest CharacterApplyCollisionDamage(uint16_t detail, float speed, uint8_t kind)
{
    return Build(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE,
                 MSG_FC_CHARACTER_APPLY_COLLISION_DAMAGE{detail, CraftWhole16(speed), kind, 0});
}

CRequest EventRequestObjectEvent(uint32_t eventId, const D3DXVECTOR3& position)
{
    MSG_FC_EVENT_REQUEST_OBJECT_EVENT body{};
    body.EventId = eventId;
    PutWholeVector(body.Position, position);
    return Build(T_FC_EVENT_REQUEST_OBJECT_EVENT, body);
}

CRequest ObjectChangeBodyCondition(uint32_t objectKey, const D3DXVECTOR3& position, uint32_t low, uint32_t high)
{
    MSG_FC_OBJECT_CHANGE_BODYCONDITION body{};
    body.ObjectKey = objectKey;
    PutWholeVector(body.Position, position);
    body.BodyConditionLow = low;
    body.BodyConditionHigh = high;
    return Build(T_FC_OBJECT_CHANGE_BODYCONDITION, body);
}

CRequest EventCharacterModeEnterBuilding(int32_t building)
{
    return Build(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING, building);
}

CRequest QuestMoveQuestMap(int32_t map)
{
    return Build(T_FC_QUEST_MOVE_QUEST_MAP, map);
}

// Only the aim point is converted; the side offset arrives as a ready 16-bit value. The unused
// bytes are zero thanks to the initialisation of the body.
CRequest BattleAttack(const D3DXVECTOR3& aim, uint16_t targetIndex, uint32_t dummyKey, int16_t offsetX,
                      uint8_t fireMode, uint32_t skillNumber)
{
    MSG_FC_BATTLE_ATTACK body{};
    PutWholeVector(body.Aim, aim);
    body.TargetIndex = targetIndex;
    body.DummyKey = dummyKey;
    body.OffsetX = offsetX;
    body.FireMode = fireMode;
    body.SkillNumber = skillNumber;
    return Build(T_FC_BATTLE_ATTACK, body);
}

CRequest BattleToggleShield()
{
    return Empty(T_FC_BATTLE_TOGGLE_SHIELD);
}

CRequest BattleToggleDecoy()
{
    return Empty(T_FC_BATTLE_TOGGLE_DECOY);
}

CRequest BattleDropDummy(uint64_t item)
{
    return Build(T_FC_BATTLE_DROP_DUMMY, item);
}

// The item number is 64 bits wide and comes first; the empty braces zero the six bytes that bring
// the body to 16.
CRequest BattleDropFixer(uint64_t item, uint16_t targetIndex)
{
    return Build(T_FC_BATTLE_DROP_FIXER, MSG_FC_BATTLE_DROP_FIXER{item, targetIndex, {}});
}

CRequest PartyGetMember(uint32_t characterNumber)
{
    return Build(T_FC_PARTY_GET_MEMBER, characterNumber);
}

CRequest PartyAcceptInvite(uint64_t formationNumber)
{
    return Build(T_FC_PARTY_ACCEPT_INVITE, formationNumber);
}

CRequest PartyRejectInvite(uint64_t formationNumber)
{
    return Build(T_FC_PARTY_REJECT_INVITE, formationNumber);
}

// This message has no head, so the writer starts empty and the body is just the count and the
// numbers. Three members make 4 + 3 * 4 = 16 bytes.
CRequest PartyRequestPartyWarp(const std::vector<uint32_t>& members)
{
    orv::ByteWriter writer;
    return WithFlyingMembers(T_FC_PARTY_REQUEST_PARTY_WARP, writer, members);
}

CRequest PartyRequestPartyObjectEvent(uint32_t eventNumber, const D3DXVECTOR3& position,
                                      const std::vector<uint32_t>& members)
{
    // Cut as the formation always cut it: straight to 16 bits.
    MSG_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT_HEAD head{eventNumber,
                                                      {static_cast<int16_t>(position.x), static_cast<int16_t>(position.y),
                                                       static_cast<int16_t>(position.z)},
                                                      0};
    orv::ByteWriter writer;
    // The head must go in before WithFlyingMembers, which only appends. With two members the body
    // is 12 + 4 + 8 = 24 bytes.
    writer.write(head);
    return WithFlyingMembers(T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT, writer, members);
}

// mapAndChannel is one 32-bit value already put together by the caller; it is passed through
// without being split or checked.
CRequest EventSelectChannelWithParty(uint16_t ownIndex, uint32_t listValue, uint32_t mapAndChannel,
                                     const std::vector<uint32_t>& members)
{
    orv::ByteWriter writer;
    writer.write(MSG_FC_EVENT_SELECT_CHANNEL_WITH_PARTY_HEAD{ownIndex, 0, listValue, mapAndChannel});
    return WithFlyingMembers(T_FC_EVENT_SELECT_CHANNEL_WITH_PARTY, writer, members);
}

CRequest PartyRequestPartyWarpWithMapName(uint16_t map, const std::vector<uint32_t>& members)
{
    orv::ByteWriter writer;
    // The 0 fills the two bytes behind the map, so the member count begins at byte 4.
    writer.write(MSG_FC_PARTY_REQUEST_PARTY_WARP_WITH_MAP_NAME_HEAD{map, 0});
    return WithFlyingMembers(T_FC_PARTY_REQUEST_PARTY_WARP_WITH_MAP_NAME, writer, members);
}
} // namespace FieldRequests
