/*
 * Checks the camera class without a device: its default projection, then the vectors and matrices
 * it derives from one set of view parameters. The view test feeds an eye, a look-at point and an
 * up vector through SetViewParams and reads everything else back, so that call must come first.
 */
#include "engine/D3DCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
} // namespace

TEST(D3DCamera, DefaultsAreSixtyDegreesAndAspectOnePointThreeThreeThree)
{
    CD3DCamera camera;
    EXPECT_FLOAT_EQ(camera.GetFOV(), 1.0471976f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.333f);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetFarPlane(), 1000.0f);
    // tan 30° is 0.57735, so _22 is 1.73205 and _11 is that over 1.333, about 1.2994.
    const float yScale = 1.0f / std::tan(1.0471976f / 2);
    EXPECT_NEAR(camera.GetProjMatrix()._22, yScale, 1e-5f);
    EXPECT_NEAR(camera.GetProjMatrix()._11, yScale / 1.333f, 1e-5f);
    EXPECT_NEAR(camera.GetProjMatrix()._34, 1.0f, 1e-6f);
}

TEST(D3DCamera, ViewDirectionsAndBillboardFollowTheViewParams)
{
    CD3DCamera camera;
    // The up vector has length 2, so the unit vectors below also prove normalising.
    camera.SetViewParams(D3DXVECTOR3(10, 5, 0), D3DXVECTOR3(10, 5, -20), D3DXVECTOR3(0, 2, 0));
    ExpectVector(camera.GetViewDir(), 0, 0, -1);
    ExpectVector(camera.GetCross(), -1, 0, 0);
    ExpectVector(camera.GetTrueUp(), 0, 1, 0);

    // The eye sits at the origin of view space.
    const D3DXMATRIX& view = camera.GetViewMatrix();
    const D3DXVECTOR3 eye = camera.GetEyePt();
    EXPECT_NEAR(eye.x * view._11 + eye.y * view._21 + eye.z * view._31 + view._41, 0.0f, 1e-4f);
    EXPECT_NEAR(eye.x * view._13 + eye.y * view._23 + eye.z * view._33 + view._43, 0.0f, 1e-4f);

    // The billboard turns view space back to world space and carries no translation.
    const D3DXMATRIX& billboard = camera.GetBillboardMatrix();
    EXPECT_FLOAT_EQ(billboard._41, 0.0f);
    EXPECT_FLOAT_EQ(billboard._42, 0.0f);
    EXPECT_FLOAT_EQ(billboard._43, 0.0f);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &view, &billboard);
    // Only the 3x3 part is compared, because the product's fourth row still carries the view's
    // translation.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR(product.m[row][col], row == col ? 1.0f : 0.0f, 1e-5f);
}
