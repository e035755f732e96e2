#pragma once
// The shot objects a weapon fire makes: gun shots, guided shots of two kinds and object shots.
// Least forms until the shots are built: each keeps what it was made with and flies nowhere.

#include "world/EffectNode.h"
#include "world/Unit.h"

#include <cstdint>

struct ITEM_INFO;

// What a shot was made from, kept by the least forms for tests.
struct SHOT_ORIGIN
{
    const ITEM_INFO* Weapon = nullptr;
    const ITEM_INFO* Appearance = nullptr;
    int32_t Side = 0;
    float Range = 0.0f;
    float Speed = 0.0f;
};

class CShotBase : public CEffectNode
{
public:
    CShotBase(CUnit* shooter, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance,
              int32_t type)
    {
        m_nType = type;
        SetOwner(shooter);
        m_Origin = {weapon, appearance, state.nSide, state.fRange, state.fSpeed};
        m_nTargetIndex = state.GetTargetIndex();
    }
    SHOT_ORIGIN m_Origin;
    uint16_t m_nTargetIndex = 0;
    // The shot's number in the server's replies (fire report +24) and the dodge they report.
    uint16_t m_nShotNumber = 0;
    int32_t m_bEvaded = 0;
};

class CGunShot : public CShotBase
{
public:
    CGunShot(CUnit* shooter, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance)
        : CShotBase(shooter, weapon, state, appearance, UNIT_TYPE_GUN_SHOT)
    {
    }
};

class CGuidedShotA : public CShotBase
{
public:
    CGuidedShotA(CUnit* shooter, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state,
                 const ITEM_INFO* appearance)
        : CShotBase(shooter, weapon, state, appearance, UNIT_TYPE_GUIDED_SHOT_A)
    {
    }
};

class CGuidedShotB : public CShotBase
{
public:
    CGuidedShotB(CUnit* shooter, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state,
                 const ITEM_INFO* appearance)
        : CShotBase(shooter, weapon, state, appearance, UNIT_TYPE_GUIDED_SHOT_B)
    {
    }
};

// A shot shown as an object: (shooter, owner object, condition, item number, appearance).
class CObjectShot : public CEffectNode
{
public:
    CObjectShot(CUnit* shooter, CSceneNode*, uint32_t low, uint32_t high, uint32_t itemNumber,
                const ITEM_INFO* appearance)
        : m_nItemNumber(itemNumber), m_pAppearance(appearance)
    {
        SetOwner(shooter);
        m_nCondLow = low;
        m_nCondHigh = high;
    }
    uint32_t m_nItemNumber;
    const ITEM_INFO* m_pAppearance;
};
