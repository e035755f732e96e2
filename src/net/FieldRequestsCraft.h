#pragma once
// The field requests the own craft, its weapons and its formation send, one builder each, next to
// those of net/FieldRequests.h (which holds the senders). Positions go as whole parts and unit
// vectors times 1000, each cut to its low 16 bits.

#include "net/Request.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <vector>

namespace FieldRequests
{
// The own craft's state (sent by type).
CRequest CharacterChangeBodyCondition(uint16_t clientIndex, uint32_t low, uint32_t high);
CRequest CharacterObserverEnd(uint16_t clientIndex);
CRequest CharacterSendParamFactorInRange(uint8_t weapon);
CRequest CharacterFallingByFuelAllIn();
CRequest MoveUnlockOn(uint16_t ownIndex, uint16_t targetIndex);
CRequest MoveWeaponVel(const D3DXVECTOR3& direction);
// The effect shown on the map around the craft: its number, the up and forward unit vectors, the
// place and how long it stays.
CRequest CharacterShowMapEffect(int32_t effectNumber, const D3DXVECTOR3& up, const D3DXVECTOR3& forward,
                                const D3DXVECTOR3& position, int32_t remainingMs);

// The own craft's moves (written as whole messages).
CRequest MoveLanding(uint16_t clientIndex, const D3DXVECTOR3& position);
CRequest MoveTakeoff(uint16_t clientIndex, const D3DXVECTOR3& position);
// `left` 1 rolls to the left, 0 to the right.
CRequest MoveRolling(const D3DXVECTOR3& position, const D3DXVECTOR3& forward, const D3DXVECTOR3& up, uint8_t left);
// `detail` names the monster touched (0 for the ground); the speed goes as a whole number.
CRequest CharacterApplyCollisionDamage(uint16_t detail, float speed, uint8_t kind);

// Map objects, events and warps.
CRequest EventRequestObjectEvent(uint32_t eventId, const D3DXVECTOR3& position);
// A map object switched to that body condition at its place.
CRequest ObjectChangeBodyCondition(uint32_t objectKey, const D3DXVECTOR3& position, uint32_t low, uint32_t high);
CRequest EventCharacterModeEnterBuilding(int32_t building);
CRequest QuestMoveQuestMap(int32_t map);

// The weapons.
// The aim point, the target, the dummy key, the side offset, the fire slot and the skill.
CRequest BattleAttack(const D3DXVECTOR3& aim, uint16_t targetIndex, uint32_t dummyKey, int16_t offsetX,
                      uint8_t fireMode, uint32_t skillNumber);
CRequest BattleToggleShield();
CRequest BattleToggleDecoy();
CRequest BattleDropDummy(uint64_t item);
CRequest BattleDropFixer(uint64_t item, uint16_t targetIndex);

// The formation.
CRequest PartyGetMember(uint32_t characterNumber);
CRequest PartyAcceptInvite(uint64_t formationNumber);
CRequest PartyRejectInvite(uint64_t formationNumber);
// Each of these carries the character numbers of the members flying along.
CRequest PartyRequestPartyWarp(const std::vector<uint32_t>& members);
CRequest PartyRequestPartyObjectEvent(uint32_t eventNumber, const D3DXVECTOR3& position,
                                      const std::vector<uint32_t>& members);
CRequest EventSelectChannelWithParty(uint16_t ownIndex, uint32_t listValue, uint32_t mapAndChannel,
                                     const std::vector<uint32_t>& members);
CRequest PartyRequestPartyWarpWithMapName(uint16_t map, const std::vector<uint32_t>& members);
} // namespace FieldRequests
