#pragma once
// The white of fading and blinking pictures: its alpha follows the time alone, so a window can fade
// whether or not the in-game main interface exists yet.

#include "platform/Types.h"

// 0x00FFFFFF with an alpha of 0..255: mode 0 a triangle over the period; mode 1 a fade in over
// (period - hold) / 2, opaque for the hold, a fade out; mode 2 transparent before 0, rising over the
// period, then opaque; mode 3 opaque before 0, falling over the period, then transparent.
DWORD BlinkColor(float time, int mode, float period, float hold);
