#pragma once
// What the scene's parts ask of the own craft, answered as "none yet" before it exists.

#include "platform/D3DXMath.h"

#include <cstdint>

// The map the own craft is on; 0 before there is one.
uint16_t OwnCraftMapNumber();
// Where the own craft is; the origin before there is one.
D3DXVECTOR3 OwnCraftPosition();
