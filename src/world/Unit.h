#pragma once
// Every moving thing of the field with a body: the own craft, other players' craft, monsters.
// Least form until the units are built: the fields and links that the scene, the camera and the
// frame use.

#include "engine/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>

// The type code of every world object (CSceneNode::m_nType).
enum UNIT_TYPE : int32_t
{
    UNIT_TYPE_GAME_MASTER = 0, // another player's craft of a game master
    UNIT_TYPE_MY_GEAR = 1,
    UNIT_TYPE_OTHER_GEAR = 2,
    UNIT_TYPE_MONSTER = 3,
};

class CUnit : public CSceneNode
{
public:
    // The client index of the unit; 0 where it has none.
    virtual uint16_t GetClientIndex() const { return 0; }
    int32_t SetStateFlag(int32_t bits, int on)
    {
        m_nStateFlags = on ? (m_nStateFlags | bits) : (m_nStateFlags & ~bits);
        return m_nStateFlags;
    }

    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vUp{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 m_vForward{1.0f, 0.0f, 1.0f};
    float m_fCameraDistance = 0.0f; // the scene draws its units farthest first by it
    int32_t m_nUnitState = 0;
    int32_t m_nStateFlags = 0;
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
