/*
 * Advances the colour and spin values that its callers own; nothing is kept between calls except
 * through the references passed in.
 */
#include "engine/effects/EffectColor.h"

#include <algorithm>
#include <cmath>

// Rounds to the nearest step: 0.5 gives 128, and 0.001 already gives 0.
uint8_t EffectColorByte(float channel)
{
    if (channel >= 1.0f) return 255;
    if (channel > 0.0f) return static_cast<uint8_t>(std::trunc(channel * 255.0f + 0.5f));
    return 0;
}

bool StepEffectColor(float color[4], float change[4], float& delay, int32_t& rebound, float elapsed,
                     bool onlyWhileChanging)
{
    delay -= elapsed;
    const bool changing = change[0] != 0.0f || change[1] != 0.0f || change[2] != 0.0f || change[3] != 0.0f;
    // A change of -0.02 over 0.5 seconds moves a channel by -0.5, so 1.0 becomes 0.5.
    if (delay <= 0.0f && changing)
        for (int i = 0; i < 4; ++i) color[i] = std::clamp(color[i] + elapsed * change[i] * 50.0f, 0.0f, 1.0f);
    if (onlyWhileChanging && !changing) return true;

    bool allClear = true, allFull = true;
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t byte = EffectColorByte(color[i]);
        allClear = allClear && byte == 0;
        allFull = allFull && byte == 255;
    }
    auto reverse = [change]
    {
        for (int i = 0; i < 4; ++i) change[i] = -change[i];
    };
    if (allClear)
    {
        // Only turning at full uses up a rebound. With 1 left, a rising colour turns at full,
        // falls to clear and ends there.
        if (rebound == 0) return false;
        if (rebound == -1 || rebound >= 1) reverse();
    }
    else if (allFull && rebound != 0)
    {
        reverse();
        if (rebound > 0) --rebound;
    }
    return true;
}

void StepEffectSpin(float& angle, float& timer, float step, float interval, float elapsed)
{
    timer += elapsed;
    if (timer > interval)
    {
        // Excess time is dropped, so a long frame still gives one step.
        timer = 0.0f;
        angle += step;
    }
}
