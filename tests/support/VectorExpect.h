#pragma once
// Vectors compared component by component within a tolerance.

#include "platform/D3DXMath.h"

#include <gtest/gtest.h>

// `what` names the vector in a failure.
inline void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-3f,
                       const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
