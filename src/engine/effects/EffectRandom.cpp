#include "engine/effects/EffectRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t g_nEffectRandomState = 1;
}

void SeedEffectRandom(uint32_t seed)
{
    g_nEffectRandomState = seed;
}

int32_t EffectRand()
{
    g_nEffectRandomState = g_nEffectRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((g_nEffectRandomState >> 16) & 0x7FFFu);
}

float EffectRandomBetween(float a, float b)
{
    if (a == b) return a;
    const float low = std::min(a, b);
    const float distance = std::abs(a - b);
    // A distance that is no number or beyond any sensible range gives the lower bound rather
    // than an overflowing step count.
    if (!(distance < 1.0e6f)) return low;
    const int32_t steps = static_cast<int32_t>(std::trunc(distance)) * 100;
    if (steps <= 0) return low;
    return low + static_cast<float>(EffectRand() % steps) * 0.01f;
}
