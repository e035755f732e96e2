#pragma once
// Effects in full, whatever the machine: every particle of a burst, trails and traces.

#include "engine/effects/EffectDetail.h"

inline constexpr EFFECT_DETAIL kFullEffectDetail{2, 0, 60.0f};
