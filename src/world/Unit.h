#pragma once
// The bases of every unit: CUnitBase (position, orientation, world matrix, animation time) and
// CUnit, the armed unit (state, shadow quad, translucency, model numbers).
// Least form until the units are built: the fields and links that the scene, the camera, the
// frame and the model sets use.

#include "engine/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>

class IDirect3DVertexBuffer9;

// The type code of every world object (CSceneNode::m_nType).
enum UNIT_TYPE : int32_t
{
    UNIT_TYPE_GAME_MASTER = 0, // another player's craft of a game master
    UNIT_TYPE_MY_GEAR = 1,
    UNIT_TYPE_OTHER_GEAR = 2,
    UNIT_TYPE_MONSTER = 3,
};

class CUnitBase : public CSceneNode
{
public:
    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vUp{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 m_vForward{1.0f, 0.0f, 1.0f};
    float m_fCameraDistance = 0.0f; // the scene draws its units farthest first by it
    float m_fAnimTime = 0.0f;       // play time of the main animation
    D3DXMATRIX m_matWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class CUnit : public CUnitBase
{
public:
    // The client index of the unit; 0 where it has none.
    virtual uint16_t GetClientIndex() const { return 0; }
    int32_t SetStateFlag(int32_t bits, int on)
    {
        m_nStateFlags = on ? (m_nStateFlags | bits) : (m_nStateFlags & ~bits);
        return m_nStateFlags;
    }
    // 1 when the item at equipment position 5 has item attribute bit 0x200000.
    virtual int HasPos5ItemAttribute() { return 0; }

    int32_t m_nUnitState = 0;
    int32_t m_nStateFlags = 0;
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr; // four 24-byte vertices, a triangle strip
    int32_t m_nAlpha = 255;
    uint8_t m_nAlphaMode = 0; // non-zero: drawn translucent with m_nAlpha
    int32_t m_nModelNumber = 0;
    int32_t m_nPilotModel = 0;
    int32_t m_bInSight = 1;
};

// A unit named by its client index: the scene may delete the unit while the holder still names it.
struct UNIT_LINK
{
    int32_t Index = -1; // -1: none

    void Set(const CUnit* unit) { Index = unit ? unit->GetClientIndex() : -1; }
    void Clear() { Index = -1; }
    bool IsSet() const { return Index >= 0; }
    bool Is(const CUnit* unit) const { return unit && IsSet() && Index == unit->GetClientIndex(); }
};
