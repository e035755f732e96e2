#pragma once
// The body of T_FC_MOVE, the own craft's movement report sent every 200 ms of play.

#include "platform/D3DTypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MSG_FC_MOVE
{
    uint16_t ClientIndex;
    uint16_t Milliseconds; // time the report covers
    uint16_t Reserved;
    int16_t Position[3]; // truncated toward zero
    int16_t Forward[3];  // unit vector x 1000
    int16_t Up[3];       // unit vector x 1000
};
#pragma pack(pop)
static_assert(sizeof(MSG_FC_MOVE) == 24);
static_assert(offsetof(MSG_FC_MOVE, Position) == 6 && offsetof(MSG_FC_MOVE, Forward) == 12 &&
              offsetof(MSG_FC_MOVE, Up) == 18);

// The report of a craft at `position` heading along `forward` with `up` as its up direction.
MSG_FC_MOVE MakeMoveReport(uint16_t clientIndex, uint16_t milliseconds, const D3DVECTOR& position,
                           const D3DVECTOR& forward, const D3DVECTOR& up);
