#pragma once
// The one random generator of the effects, seedable so that a test can replay what particles,
// sprites and object effects chose.

#include <cstdint>

void SeedEffectRandom(uint32_t seed);
// 0 to 32767, in the sequence of the classic C library generator.
int32_t EffectRand();
// A value between the bounds (either order) in steps of 0.01; the whole part of their distance
// sets the number of steps, so bounds less than 1 apart give the lower one.
float EffectRandomBetween(float a, float b);
