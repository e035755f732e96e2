#pragma once
// The hit report of a shot: T_FC_BATTLE_ATTACK_FIND and T_FC_BATTLE_ATTACK_EVASION share this body.

#include <cstdint>

#pragma pack(push, 1)
struct SHOT_HIT_REPORT
{
    uint16_t AttackerIndex;
    uint8_t Unused2[2];
    int16_t Position[3];
    uint16_t TargetIndex; // 0 when an obstacle was hit
    uint32_t DummyKey;
    uint32_t ItemNumber;
    uint16_t ShotNumber;
    uint8_t FireSlot;
    uint8_t Unused23;
};
#pragma pack(pop)
static_assert(sizeof(SHOT_HIT_REPORT) == 24);
