#pragma once
// A free-standing effect of one effect number, attached to an owner or standing at a world point;
// the instances are the children of the application's world-effect node.
// Least form until the effects are built: it keeps what it was given and draws nothing.

#include "engine/SceneNode.h"

#include <cstdint>

inline constexpr int32_t UNIT_TYPE_EFFECT_INSTANCE = 100;

class CEffectInstance : public CSceneNode
{
public:
    // Attached to an owner world object, which it follows.
    CEffectInstance(CSceneNode* owner, int32_t effectNumber)
        : CSceneNode(owner), m_nEffectNumber(effectNumber)
    {
        m_nType = UNIT_TYPE_EFFECT_INSTANCE;
    }
    // At a world point, moving along the direction.
    CEffectInstance(int32_t effectNumber, float x, float y, float z, float speed, float dirX, float dirY,
                    float dirZ)
        : m_nEffectNumber(effectNumber), m_fPos{x, y, z}, m_fSpeed(speed), m_fDir{dirX, dirY, dirZ}
    {
        m_nType = UNIT_TYPE_EFFECT_INSTANCE;
    }

    // Whether the effect number was found; the real one looks it up in the effect archives.
    bool IsValid() const { return m_nEffectNumber > 0; }
    void SetPosition(float x, float y, float z)
    {
        m_fPos[0] = x;
        m_fPos[1] = y;
        m_fPos[2] = z;
    }
    // The six tuning values of the instance (its placement and motion on the real effect).
    void SetEffectValues(const float values[6])
    {
        for (int i = 0; i < 6; ++i) m_fValues[i] = values[i];
    }

    int32_t m_nEffectNumber = 0;
    float m_fPos[3] = {};
    float m_fSpeed = 0.0f;
    float m_fDir[3] = {};
    float m_fValues[6] = {};
};
