// The view frustum: planes from the device's transforms and the sphere test.
#include "engine/Frustum.h"

#include "platform/D3D9.h"

#include "support/NullDevice.h"

#include <gtest/gtest.h>

namespace
{

// A camera at the origin looking down +z, 90 degrees up and down, square, near 2 and far 100.
struct FrustumScene
{
    FrustumScene()
    {
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
        device.device->SetTransform(D3DTS_VIEW, D3DXMatrixLookAtLH(&view, &eye, &at, &up));
        device.device->SetTransform(D3DTS_PROJECTION, D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1, 2, 100));
    }
    orv::test::NullDevice device;
    CFrustum frustum;
};

TEST(Frustum, SpheresOutsideAnyPlaneAreCulled)
{
    FrustumScene scene;
    EXPECT_EQ(g_pFrustum, &scene.frustum);
    ASSERT_EQ(scene.frustum.Build(scene.device.device, 0), 1);
    struct SPHERE_CASE
    {
        D3DXVECTOR3 centre;
        float radius;
        int inside;
    };
    const SPHERE_CASE cases[] = {
        {{0, 0, 0}, 0.0f, 0},     // the camera itself: the near plane lies in front of it
        {{0, 0, 1.5f}, 0.0f, 1},  // past half the near distance
        {{0, 0, 50}, 0.0f, 1},
        {{0, 0, 150}, 10.0f, 0},  // beyond the far plane
        {{-11, 0, 10}, 0.5f, 0},  // left of the 45-degree side plane by 0.707
        {{-11, 0, 10}, 1.0f, 1},  // ... which a radius larger than that reaches over
        {{0, 12, 10}, 1.0f, 0},   // above
        {{0, -10.5f, 10}, 1.0f, 1},
    };
    for (const SPHERE_CASE& c : cases)
        EXPECT_EQ(scene.frustum.IsInside(c.centre.x, c.centre.y, c.centre.z, c.radius), c.inside)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(Frustum, FarOverrideMovesOnlyTheTestsFarPlane)
{
    FrustumScene scene;
    ASSERT_EQ(scene.frustum.Build(scene.device.device, 40.0f), 1);
    EXPECT_EQ(scene.frustum.IsInside(0, 0, 39, 0), 1);
    EXPECT_EQ(scene.frustum.IsInside(0, 0, 41, 0), 0);
    D3DXMATRIX projection;
    scene.device.device->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_NEAR(projection._33, 100.0f / 98.0f, 1e-5f) << "the device keeps its projection";
    EXPECT_EQ(scene.frustum.Build(nullptr, 0), 0);
}

TEST(Frustum, ClearsTheGlobalWhenDestroyed)
{
    {
        CFrustum frustum;
        EXPECT_EQ(g_pFrustum, &frustum);
    }
    EXPECT_EQ(g_pFrustum, nullptr);
}

} // namespace
