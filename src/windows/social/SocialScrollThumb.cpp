/*
 * Turns a scroll position into the thumb's place on its track and a dragged thumb back into a
 * position; Press records where the thumb was taken, and Follow uses that until Release or leaving
 * the grab area ends the hold.
 */
#include "windows/social/SocialScrollThumb.h"

#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cmath>

int SOCIAL_SCROLL_THUMB::TopAt(int position, int steps) const
{
    if (steps < 1) return top;
    // The cast drops the fraction: with top 202, travel 110 and 3 steps, position 1 gives 202 + 36
    // = 238.
    return top + static_cast<int>(static_cast<float>(travel) * static_cast<float>(std::clamp(position, 0, steps)) /
                                  static_cast<float>(steps));
}

void SOCIAL_SCROLL_THUMB::Draw(CSocialImages& pictures, int position, int steps) const
{
    pictures.Draw(PICTURE, static_cast<float>(x), static_cast<float>(TopAt(position, steps)));
}

bool SOCIAL_SCROLL_THUMB::Press(CSocialImages& pictures, int px, int py, int position, int steps)
{
    const int thumbTop = TopAt(position, steps);
    if (px < x || px > x + pictures.Width(PICTURE) || py < thumbTop || py > thumbTop + pictures.Height(PICTURE))
        return false;
    held = true;
    heldOffset = py - thumbTop;
    return true;
}

bool SOCIAL_SCROLL_THUMB::Follow(int px, int py, int steps, int& position)
{
    if (!held) return false;
    if (px < grab[0] || px > grab[2] || py < grab[1] || py > grab[3])
    {
        held = false;
        return false;
    }
    // Without steps (or a track) there is nowhere to go, but the held thumb still takes the move.
    if (steps < 1 || travel <= 0) return true;
    const float along = static_cast<float>(py - heldOffset - top) / static_cast<float>(travel);
    // Rounding picks the nearest step: 60 pixels along 110 with 3 steps is 1.64, so position 2.
    position = std::clamp(static_cast<int>(std::lround(along * static_cast<float>(steps))), 0, steps);
    return true;
}

bool SOCIAL_SCROLL_THUMB::Release()
{
    const bool was = held;
    held = false;
    return was;
}
