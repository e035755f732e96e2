#pragma once
// Vector steps and values the camera's views share.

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

inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

inline float Length(const D3DXVECTOR3& v)
{
    return D3DXVec3Length(&v);
}

inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVec3Dot(&a, &b);
}

inline D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

// v turned about the axis as a point is by the rotation matrix.
inline D3DXVECTOR3 RotatedAbout(const D3DXVECTOR3& v, const D3DXVECTOR3& axis, float angle)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, angle);
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &rotation);
    return out;
}

// The angle of a cosine; rounding can push a product of unit vectors just past +-1.
inline float AngleOfCosine(float c)
{
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}
} // namespace camera
