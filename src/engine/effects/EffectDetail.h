#pragma once
// How much effect the machine can take: the launcher's graphics class, the effect-reduction
// option and the frame rate decide whether particles burst in full, trail, and lay traces.

#include <cstdint>

struct EFFECT_DETAIL
{
    int32_t nGraphicsClass; // 0 to 2
    int32_t nReduction;     // the option record's reduction word; non-zero: reduced
    float fFPS;
};

// The application's detail, unless one is pinned.
EFFECT_DETAIL GetEffectDetail();
// Fixes the detail for a tool or a test that runs without the application; null follows the
// application again.
void PinEffectDetail(const EFFECT_DETAIL* detail);

// Reduced: one particle per burst and no trails.
bool AreEffectsReduced();
// Traces need more than full detail: a graphics class above 0 as well.
bool AreTracesAllowed();
