#pragma once
// The effect groups of one world object, started and stopped by its condition bits.
// Least form until the effects are built: an empty set.

class CConditionEffectSet
{
public:
    virtual ~CConditionEffectSet() = default;
};
