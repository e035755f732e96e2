#pragma once
// What the effect manager's render list holds: an object effect, a sprite, one particle or one
// trace segment. The pass reads only the kind; the drawing casts by it.

#include <cstdint>

class CEffectEntry;

class CEffectPart
{
public:
    explicit CEffectPart(int32_t kind) : m_nPartKind(kind) {}
    // A part deleted between its collection and its drawing leaves the render list first.
    virtual ~CEffectPart();
    CEffectPart(const CEffectPart&) = default;
    CEffectPart& operator=(const CEffectPart&) = default;

    int32_t m_nPartKind; // EFFECT_KIND_*
    float m_fDistance = 0.0f; // culling radius kept by the owner
};
