#pragma once
// The bases of every unit: CUnitBase (position, orientation, world matrix, animation time) and
// CUnit, the armed unit (state, shadow quad, translucency, model numbers).
// Least form until the units are built: the fields the model sets read to draw a unit.

#include "engine/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>

class IDirect3DVertexBuffer9;

// Unit type codes, in CSceneNode::m_nType.
constexpr int32_t UNIT_TYPE_GAME_MASTER = 0;
constexpr int32_t UNIT_TYPE_MY_GEAR = 1;
constexpr int32_t UNIT_TYPE_OTHER_GEAR = 2;
constexpr int32_t UNIT_TYPE_MONSTER = 3;

class CUnitBase : public CSceneNode
{
public:
    float m_fAnimTime = 0.0f; // play time of the main animation
    D3DXMATRIX m_matWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class CUnit : public CUnitBase
{
public:
    int32_t m_nUnitState = 0;
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr; // four 24-byte vertices, a triangle strip
    int32_t m_nAlpha = 255;
    uint8_t m_nAlphaMode = 0; // non-zero: drawn translucent with m_nAlpha
    int32_t m_nModelNumber = 0;
    int32_t m_nPilotModel = 0;
    int32_t m_bInSight = 1;
    // 1 when the item at equipment position 5 has item attribute bit 0x200000.
    virtual int HasPos5ItemAttribute() { return 0; }
};
