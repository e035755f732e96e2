#pragma once
// The colour rule that mesh objects, sprites and plain particles share: after the colour delay,
// the colour moves by its change per second (stored divided by 50); at full transparency the
// effect ends or turns back, at full opacity it turns back while rebounds are left.

#include <cstdint>

// A channel as a byte: 255 from 1 up, rounded in between, 0 at or below 0.
uint8_t EffectColorByte(float channel);

// One update; false when the colour reached full transparency with no rebound left. With
// onlyWhileChanging the ends are tested only while some change is not 0 (mesh objects and
// sprites without a colour change run for ever).
bool StepEffectColor(float color[4], float change[4], float& delay, int32_t& rebound, float elapsed,
                     bool onlyWhileChanging);

// The spin of sprites, mesh objects and particles: the angle steps once per interval.
void StepEffectSpin(float& angle, float& timer, float step, float interval, float elapsed);
