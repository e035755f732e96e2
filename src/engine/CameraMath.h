#pragma once
// Vector steps and values the camera's views share.

#include "core/VectorMath.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace camera
{
constexpr uint8_t kStanceView = 2; // the skill stance with its own view
constexpr int kThrottleBooster = 2;

// Seconds of the application's current frame; 0 without an application.
float FrameElapsed();

inline const D3DXVECTOR3 kWorldUp(0.0f, 1.0f, 0.0f);

// The angle of a cosine; rounding can push a product of unit vectors just past +-1.
inline float AngleOfCosine(float c)
{
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}
} // namespace camera
