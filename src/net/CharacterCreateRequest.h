#pragma once
// The body of the character creation request (T_FC_CHARACTER_CREATE): the creation window keeps
// the pilot being made in it, and FieldRequests::CharacterCreate sends it as it stands.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CHARACTER_CREATE_RECORD
{
    uint32_t AccountUniqueNumber;
    char CharacterName[20]; // at most 14 bytes of the typed name
    uint16_t UnitKind;      // the gear-type bit
    uint16_t Race;
    uint8_t Choice;
    uint8_t Unused29;
    int16_t Stats[6];
    uint8_t HighFace; // 1 for faces 100 and above
    uint8_t PilotFace;
    uint8_t Unused44[4];
};
#pragma pack(pop)
static_assert(sizeof(CHARACTER_CREATE_RECORD) == 48);
static_assert(offsetof(CHARACTER_CREATE_RECORD, UnitKind) == 24 &&
              offsetof(CHARACTER_CREATE_RECORD, Stats) == 30);
static_assert(offsetof(CHARACTER_CREATE_RECORD, HighFace) == 42 &&
              offsetof(CHARACTER_CREATE_RECORD, PilotFace) == 43);
