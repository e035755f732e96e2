#pragma once
// Small shared steps of the world handlers (internal to handlers/): the units a message names and
// the one diagnostic line of a body that does not hold what its type needs.

#include "platform/ByteReader.h"

#include <cstdint>

class CMonsterUnit;
class COtherGear;
class CUnit;

namespace field_units
{
constexpr uint16_t FIRST_MONSTER_INDEX = 10000;

// The own craft's client index; 0 without an own craft.
uint16_t OwnIndex();
bool IsOwnIndex(uint16_t index);
// The craft of the other-craft map and the monster of the monster map; null when unknown.
COtherGear* FindOtherGear(uint16_t index);
CMonsterUnit* FindMonster(uint16_t index);
// The own craft, a craft of the other-craft map or a monster.
CUnit* FindUnit(uint16_t index);
// A free effect following the unit, kept by the application's effect list when it loaded; a
// condition other than 0 replaces the one an effect starts in.
void ShowEffectOn(CUnit& unit, int32_t effectNumber, uint64_t condition = 0);
// A skill just learned shows on the own craft, or on the pilot on foot in a city.
void ShowLearnedSkillEffect(bool cityMode);
// The effect that shows a craft's change of status, by the first gear-type nibble of its kind;
// nothing for a kind without any bit.
void ShowStatusEffect(CUnit& unit, uint16_t unitKind);
// False, with one diagnostic line naming the message, when the reader ran past the body.
bool BodyFits(const orv::ByteReader& reader, const char* type);
} // namespace field_units
