/*
 * Turns a time into white with a varying alpha in the top byte, the mode choosing the curve.
 */
#include "ui/BlinkColor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr DWORD kBlinkWhite = 0x00FFFFFF;

DWORD BlinkWhiteWithAlpha(float alpha)
{
    // Clamping first keeps the conversion in range; the fraction is cut, so 127.5 gives 127.
    return (static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | kBlinkWhite;
}
} // namespace

DWORD BlinkColor(float time, int mode, float period, float hold)
{
    switch (mode)
    {
    case 0:
    {
        if (period <= 0.0f) return BlinkWhiteWithAlpha(255.0f);
        // With period 2, time 0.5 gives t 0.25 and alpha 127, and time 1 gives the peak of 255.
        const float t = std::fmod(time, period) / period;
        return BlinkWhiteWithAlpha(t < 0.5f ? 2.0f * t * 255.0f : (2.0f - 2.0f * t) * 255.0f);
    }
    case 1:
    {
        // With period 10 and hold 2, fade is 4: opaque from 4 to 6, and time 9 gives 1 / 4 * 255,
        // cut to 63.
        const float fade = (period - hold) / 2.0f;
        if (fade <= 0.0f || (time >= fade && time <= fade + hold)) return 0xFFFFFFFF;
        if (time < fade) return BlinkWhiteWithAlpha(time / fade * 255.0f);
        return BlinkWhiteWithAlpha((period - time) / fade * 255.0f);
    }
    case 2:
        if (time < 0.0f) return BlinkWhiteWithAlpha(0.0f);
        return BlinkWhiteWithAlpha(period > 0.0f && time < period ? time / period * 255.0f : 255.0f);
    case 3:
        if (time < 0.0f) return BlinkWhiteWithAlpha(255.0f);
        return BlinkWhiteWithAlpha(period > 0.0f && time < period ? (1.0f - time / period) * 255.0f : 0.0f);
    default:
        return kBlinkWhite;
    }
}
