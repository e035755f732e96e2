#pragma once
// A free-standing effect of one effect number, attached to an owner or standing at a world point;
// the instances are the children of the application's world-effect node.
// Least form until the effects are built: it keeps what it was given, loads its set through the
// least-form set and draws nothing.

#include "engine/ConditionEffectSet.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <cstdio>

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
    // Attached to an owner unit at offsets (x, y, z); the tag goes to the set's listener of the
    // own craft (its mount index). Dead at once when the set does not load.
    CEffectInstance(CSceneNode* owner, int32_t effectNumber, float x, float y, float z, int tag)
        : CSceneNode(owner), m_nEffectNumber(effectNumber), m_fPos{x, y, z}, m_nTag(tag)
    {
        m_nType = UNIT_TYPE_EFFECT_INSTANCE;
        LoadSet();
        if (m_pEffectSet) m_pEffectSet->SetCondition(m_nCondition);
    }
    // Following a matrix kept by someone else; the caller applies its own condition.
    CEffectInstance(const void* followedMatrix, int32_t effectNumber)
        : m_nEffectNumber(effectNumber), m_pFollowed(followedMatrix)
    {
        m_nType = UNIT_TYPE_EFFECT_INSTANCE;
        m_nCondition = 0;
        LoadSet();
    }
    // Standing at a world point.
    CEffectInstance(int32_t effectNumber, float x, float y, float z)
        : CEffectInstance(effectNumber, x, y, z, 0.0f, 0.0f, 0.0f, 0.0f)
    {
    }
    // At a world point, moving along the direction.
    CEffectInstance(int32_t effectNumber, float x, float y, float z, float speed, float dirX, float dirY,
                    float dirZ)
        : m_nEffectNumber(effectNumber), m_fPos{x, y, z}, m_fSpeed(speed), m_fDir{dirX, dirY, dirZ}
    {
        m_nType = UNIT_TYPE_EFFECT_INSTANCE;
    }
    ~CEffectInstance() override
    {
        // The holder that keeps this effect must not keep it past its end.
        if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
        delete m_pEffectSet;
    }

    int32_t GetEffectNumber() const { return m_nEffectNumber; }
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
    void SetBodyCondition(uint64_t mask)
    {
        m_nCondition = mask;
        if (m_pEffectSet) m_pEffectSet->SetCondition(mask);
    }
    void SetBodyConditionRestart(uint64_t mask)
    {
        m_nCondition = mask;
        if (m_pEffectSet) m_pEffectSet->SetConditionRestart(mask);
    }

    int32_t m_nEffectNumber = 0;
    float m_fPos[3] = {};
    float m_fSpeed = 0.0f;
    float m_fDir[3] = {};
    float m_fValues[6] = {};
    int m_nTag = 0;
    const void* m_pFollowed = nullptr;
    CConditionEffectSet* m_pEffectSet = nullptr; // owned
    uint64_t m_nCondition = 2;
    int32_t m_bEnabled = 1; // the weapon holders' visibility
    // The owner's slot that holds this effect, cleared when the effect ends.
    CEffectInstance** m_ppHolder = nullptr;

private:
    void LoadSet()
    {
        char name[16];
        std::snprintf(name, sizeof(name), "%08d", m_nEffectNumber);
        m_pEffectSet = new CConditionEffectSet;
        if (!m_pEffectSet->Load(name))
        {
            delete m_pEffectSet;
            m_pEffectSet = nullptr;
            m_bAlive = 0;
        }
    }
};
