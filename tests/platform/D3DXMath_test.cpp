/*
 * Checks the D3DX math functions against results worked out by hand. Small helpers build rotation
 * matrices, transform points and compare element by element within a tolerance. The tests fix the
 * conventions that callers depend on: row vectors, the left factor applied first, both
 * handednesses and depth from 0 to 1. They also cover degenerate input such as zero vectors and
 * singular matrices, and output written over an input.
 */
#include "platform/D3DXMath.h"

#include <gtest/gtest.h>

namespace
{

// An absolute tolerance, suited to the small values used here.
constexpr float kTolerance = 1e-5f;
constexpr float kHalfPi = D3DX_PI / 2;

// Prints row and column counted from 1, so a mismatch in m[3][0] reads "element 41", like the
// member _41.
void expectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], kTolerance)
                << what << " element " << i + 1 << j + 1;
}

void expectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Turns the pointer-style builders into a value, so that a rotation can be used directly in a
// table or a product.
D3DXMATRIX make(D3DXMATRIX* (*build)(D3DXMATRIX*, float), float angle)
{
    D3DXMATRIX m;
    build(&m, angle);
    return m;
}

// The vector is a row on the left of the matrix, taken with w = 1, and the result is divided by w.
D3DXVECTOR3 transformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

} // namespace

TEST(D3DXMath, MultiplyAppliesTheLeftMatrixFirst)
{
    D3DXMATRIX a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX b(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX ab, ba;
    D3DXMatrixMultiply(&ab, &a, &b);
    D3DXMatrixMultiply(&ba, &b, &a);
    // The first row of a times b is (1*1 + 2*3, 1*0 + 2*1) = (7, 2). Swapping the factors moves
    // the 7 to the second row, so a reversed multiplication cannot pass.
    expectMatrixNear(ab, D3DXMATRIX(7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), "a*b");
    expectMatrixNear(ba, D3DXMATRIX(1, 2, 0, 0, 3, 7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), "b*a");
    expectMatrixNear(a * b, ab, "operator*");

    // Translate then scale, and the other way round, on the point (1, 1, 1).
    D3DXMATRIX t, s;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixScaling(&s, 2, 2, 2);
    // Moved first, (1, 1, 1) becomes (2, 3, 4) and doubles to (4, 6, 8). Scaled first, it becomes
    // (2, 2, 2) and moves to (3, 4, 5).
    expectVectorNear(transformCoord({1, 1, 1}, t * s), {4, 6, 8}, "T*S");
    expectVectorNear(transformCoord({1, 1, 1}, s * t), {3, 4, 5}, "S*T");

    // The output may be one of the inputs.
    D3DXMatrixMultiply(&a, &a, &b);
    expectMatrixNear(a, ab, "in place");
}

TEST(D3DXMath, InverseAndDeterminant)
{
    D3DXMATRIX t, s, m, inverse;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixScaling(&s, 2, 4, 8);
    D3DXMatrixMultiply(&m, &t, &s);
    float det = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &det, &m), &inverse);
    // 2 * 4 * 8 = 64; the translation adds nothing to the determinant.
    EXPECT_NEAR(det, 64.0f, kTolerance);
    // The inverse undoes the scale first and the move second, so its last row is the plain negated
    // translation, not one divided by the scale.
    expectMatrixNear(inverse, D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -1, -2, -3, 1),
                     "inverse");

    // A general matrix times its inverse is the identity.
    D3DXMATRIX r, general, product, identity;
    D3DXVECTOR3 axis(1, -2, 0.5f);
    D3DXMatrixRotationAxis(&r, &axis, 0.7f);
    general = r * m;
    // A non-zero value in the last column makes the matrix non-affine. An inverse that took that
    // column to be (0, 0, 0, 1) would fail here.
    general._14 = 0.25f;
    // The determinant pointer is optional.
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &general), nullptr);
    D3DXMatrixMultiply(&product, &general, &inverse);
    expectMatrixNear(product, *D3DXMatrixIdentity(&identity), "M * inverse(M)");

    // A singular matrix gives null, determinant 0 and leaves the output alone.
    D3DXMATRIX flat, untouched = t;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    // Starts at a value other than 0, so the check below shows that the function wrote it.
    det = 5;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(untouched, t);
    EXPECT_NEAR(D3DXMatrixDeterminant(&m), 64.0f, kTolerance);
}

TEST(D3DXMath, RotationsTurnTheBaseVectors)
{
    // The Y axis has length 2 and the diagonal has length sqrt(3), so the rotation functions must
    // normalise the axis themselves.
    D3DXVECTOR3 axisY(0, 2, 0), axisDiagonal(1, 1, 1), axisZ(0, 0, 1);
    D3DXMATRIX aroundY, aroundDiagonal, fromQuaternion;
    D3DXMatrixRotationAxis(&aroundY, &axisY, kHalfPi);
    // A third of a turn about the diagonal carries x to y, y to z and z to x.
    D3DXMatrixRotationAxis(&aroundDiagonal, &axisDiagonal, 2 * D3DX_PI / 3);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axisZ, kHalfPi);
    D3DXMatrixRotationQuaternion(&fromQuaternion, &q);

    // Each case turns one base vector and names where it must land. A positive quarter turn takes
    // y to z about X, z to x about Y and x to y about Z.
    struct Case
    {
        const char* name;
        D3DXMATRIX m;
        D3DXVECTOR3 in, out;
    } cases[] = {
        {"X", make(D3DXMatrixRotationX, kHalfPi), {0, 1, 0}, {0, 0, 1}},
        {"X z", make(D3DXMatrixRotationX, kHalfPi), {0, 0, 1}, {0, -1, 0}},
        {"Y", make(D3DXMatrixRotationY, kHalfPi), {1, 0, 0}, {0, 0, -1}},
        {"Y z", make(D3DXMatrixRotationY, kHalfPi), {0, 0, 1}, {1, 0, 0}},
        {"Z", make(D3DXMatrixRotationZ, kHalfPi), {1, 0, 0}, {0, 1, 0}},
        {"Z -angle", make(D3DXMatrixRotationZ, -kHalfPi), {1, 0, 0}, {0, -1, 0}},
        {"axis not unit", aroundY, {1, 0, 0}, {0, 0, -1}},
        {"axis diagonal", aroundDiagonal, {1, 0, 0}, {0, 1, 0}},
        {"quaternion", fromQuaternion, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) expectVectorNear(transformCoord(c.in, c.m), c.out, c.name);
    // Compares whole matrices, which the single vector in the table would not cover.
    expectMatrixNear(aroundY, make(D3DXMatrixRotationY, kHalfPi), "axis = RotationY");
}

TEST(D3DXMath, LookAtInBothHandednesses)
{
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX lh, rh;
    D3DXMatrixLookAtLH(&lh, &eye, &at, &up);
    D3DXMatrixLookAtRH(&rh, &eye, &at, &up);
    // The eye is 5 in front of the origin and looks along +z, so the left-handed view only shifts
    // z by 5.
    expectMatrixNear(lh, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1), "LH");
    // The right-handed view looks down its own -z, which turns both the x and the z axis round.
    expectMatrixNear(rh, D3DXMATRIX(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -5, 1), "RH");

    // A point in front of the camera is at +z in left-handed view space and at -z in right-handed.
    expectVectorNear(transformCoord({1, 0, 0}, lh), {1, 0, 5}, "LH point");
    expectVectorNear(transformCoord({1, 0, 0}, rh), {-1, 0, -5}, "RH point");

    // The inverse of a look-at matrix places the camera: translation = eye, third row = -forward (RH).
    D3DXVECTOR3 eye2(3, 4, 5), at2(3, 4, 15);
    D3DXMATRIX world;
    D3DXMatrixLookAtRH(&rh, &eye2, &at2, &up);
    ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &rh), nullptr);
    expectVectorNear({world._41, world._42, world._43}, eye2, "RH world translation");
    // The camera looks from z = 5 towards z = 15, so forward is (0, 0, 1) and the right-handed row
    // is its negative.
    expectVectorNear({world._31, world._32, world._33}, {0, 0, -1}, "RH world z row");
    D3DXMatrixLookAtLH(&lh, &eye2, &at2, &up);
    ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &lh), nullptr);
    expectVectorNear({world._31, world._32, world._33}, {0, 0, 1}, "LH world z row");
}

TEST(D3DXMath, Projections)
{
    // One matrix serves all the table rows. Each row copies the result through the returned
    // pointer before the next call overwrites it, and a braced list is evaluated from left to
    // right.
    D3DXMATRIX m;
    // Perspective: a 90 degree field of view gives a y scale of 1, aspect 2 halves x, and depth
    // scales by 11 / (11 - 1) = 1.1. Orthographic: 2/4 = 0.5, 2/2 = 1 and 1 / (3 - 1) = 0.5.
    // Off-centre: 2/800 = 0.0025 and 2 / (0 - 600) = -1/300, where passing 600 as the bottom flips
    // y.
    struct Case
    {
        const char* name;
        D3DXMATRIX actual;
        D3DXMATRIX expected;
    } cases[] = {
        {"perspective LH", *D3DXMatrixPerspectiveFovLH(&m, kHalfPi, 2, 1, 11),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0)},
        {"perspective RH", *D3DXMatrixPerspectiveFovRH(&m, kHalfPi, 2, 1, 11),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.1f, -1, 0, 0, -1.1f, 0)},
        {"ortho LH", *D3DXMatrixOrthoLH(&m, 4, 2, 1, 3),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, -0.5f, 1)},
        {"ortho RH", *D3DXMatrixOrthoRH(&m, 4, 2, 1, 3),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, 0, 0, 0, -0.5f, 1)},
        {"off-centre LH", *D3DXMatrixOrthoOffCenterLH(&m, 0, 800, 600, 0, 0, 1),
         D3DXMATRIX(0.0025f, 0, 0, 0, 0, -1.0f / 300, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1)},
        {"off-centre RH", *D3DXMatrixOrthoOffCenterRH(&m, 0, 800, 600, 0, 0, 1),
         D3DXMATRIX(0.0025f, 0, 0, 0, 0, -1.0f / 300, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1)},
    };
    for (const Case& c : cases) expectMatrixNear(c.actual, c.expected, c.name);

    // Near and far planes land on depth 0 and 1; TransformCoord divides by w.
    D3DXMatrixPerspectiveFovLH(&m, kHalfPi, 2, 1, 11);
    expectVectorNear(transformCoord({0, 0, 1}, m), {0, 0, 0}, "near");
    expectVectorNear(transformCoord({0, 0, 11}, m), {0, 0, 1}, "far");
    // w takes the value of z, 6 here. Before the division the point is (0.5, 1, 1.1 * 6 - 1.1 =
    // 5.5).
    expectVectorNear(transformCoord({1, 1, 6}, m), {0.5f / 6, 1.0f / 6, 5.5f / 6}, "divide");
    D3DXMatrixOrthoOffCenterLH(&m, 0, 800, 600, 0, 0, 1);
    // 800 * 0.0025 - 1 = 1 and 600 * -1/300 + 1 = -1, the lower right corner.
    expectVectorNear(transformCoord({800, 600, 0}, m), {1, -1, 0}, "screen corner");
}

TEST(D3DXMath, TransformsOfPointsDirectionsAndArrays)
{
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 5, 6, 7);
    D3DXVECTOR3 v(1, 0, 0), out;
    // Directions count as w = 0, so the translation row drops out.
    D3DXVec3TransformNormal(&out, &v, &t);
    expectVectorNear(out, {1, 0, 0}, "normal ignores translation");
    D3DXVECTOR4 v4;
    D3DXVec3Transform(&v4, &v, &t);
    // The four-component form keeps w and does not divide.
    EXPECT_EQ(v4, D3DXVECTOR4(6, 6, 7, 1));

    // Vectors inside 16-byte vertices, written into a packed array.
    float vertices[3][4] = {{1, 1, 1, 9}, {2, 2, 2, 9}, {0, 0, 0, 9}};
    D3DXVECTOR3 points[3], normals[3];
    // Strides are in bytes and separate for output and input: 12 for the packed array, 16 for the
    // vertices. With the wrong input stride the 9s would be read as coordinates.
    D3DXVec3TransformCoordArray(points, sizeof(D3DXVECTOR3), reinterpret_cast<D3DXVECTOR3*>(vertices), 16, &t,
                                3);
    D3DXVec3TransformNormalArray(normals, sizeof(D3DXVECTOR3), reinterpret_cast<D3DXVECTOR3*>(vertices), 16,
                                 &t, 3);
    expectVectorNear(points[1], {7, 8, 9}, "array point");
    expectVectorNear(points[2], {5, 6, 7}, "array origin");
    expectVectorNear(normals[1], {2, 2, 2}, "array normal");
    // The fourth float of a vertex belongs to the caller and must stay as it was.
    EXPECT_EQ(vertices[0][3], 9.0f);
}

TEST(D3DXMath, VectorOperations)
{
    D3DXVECTOR3 a(3, 4, 0), zero(0, 0, 0), out;
    expectVectorNear(*D3DXVec3Normalize(&out, &a), {0.6f, 0.8f, 0}, "normalise");
    // A zero vector has no direction; the result must be zero and not the NaN of a division by
    // zero.
    expectVectorNear(*D3DXVec3Normalize(&out, &zero), {0, 0, 0}, "normalise zero");
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    expectVectorNear(*D3DXVec3Cross(&out, &x, &y), {0, 0, 1}, "x cross y");
    expectVectorNear(*D3DXVec3Cross(&out, &y, &x), {0, 0, -1}, "y cross x");
    D3DXVECTOR3 b(2, 3, 6), c(10, 20, 30);
    // sqrt(4 + 9 + 36) = 7, which keeps the expected length a whole number.
    EXPECT_FLOAT_EQ(D3DXVec3Length(&b), 7);
    EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&b), 49);
    // 20 + 60 + 180 = 260.
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&b, &c), 260);
    expectVectorNear(*D3DXVec3Lerp(&out, &zero, &c, 0.25f), {2.5f, 5, 7.5f}, "lerp");

    D3DXVECTOR2 v2(3, 4), zero2(0, 0), out2;
    D3DXVec2Normalize(&out2, &v2);
    EXPECT_NEAR(out2.x, 0.6f, kTolerance);
    EXPECT_NEAR(out2.y, 0.8f, kTolerance);
    EXPECT_EQ(*D3DXVec2Normalize(&out2, &zero2), zero2);
    EXPECT_FLOAT_EQ(D3DXVec2Length(&v2), 5);
}

TEST(D3DXMath, QuaternionSlerpAndAxis)
{
    // The axis has length 2, so the quaternion functions have to normalise it as well.
    D3DXVECTOR3 axisZ(0, 0, 2);
    D3DXQUATERNION identity, quarter, half, out;
    D3DXQuaternionIdentity(&identity);
    D3DXQuaternionRotationAxis(&quarter, &axisZ, kHalfPi);
    D3DXQuaternionRotationAxis(&half, &axisZ, D3DX_PI);
    // A quaternion stores the sine and cosine of half the angle, so half a turn gives z = 1 and w
    // = 0.
    EXPECT_NEAR(half.z, 1, kTolerance);
    EXPECT_NEAR(half.w, 0, kTolerance);

    // Halfway to a quarter turn is 45 degrees, and half of that is pi/8.
    float s = std::sin(D3DX_PI / 8), c = std::cos(D3DX_PI / 8);
    D3DXQuaternionSlerp(&out, &identity, &quarter, 0.5f);
    EXPECT_NEAR(out.z, s, kTolerance);
    EXPECT_NEAR(out.w, c, kTolerance);

    // -q is the same rotation; slerp takes the shorter arc to it.
    D3DXQUATERNION negated = -quarter;
    D3DXQuaternionSlerp(&out, &identity, &negated, 0.5f);
    // The same values as for the unnegated end. Without the sign change the interpolation would go
    // the long way round.
    EXPECT_NEAR(out.z, s, kTolerance);
    EXPECT_NEAR(out.w, c, kTolerance);

    // Equal ends and the end points.
    EXPECT_EQ(*D3DXQuaternionSlerp(&out, &quarter, &quarter, 0.3f), quarter);
    D3DXQuaternionSlerp(&out, &identity, &quarter, 1.0f);
    EXPECT_NEAR(out.z, quarter.z, kTolerance);
    EXPECT_NEAR(out.w, quarter.w, kTolerance);

    // Multiply: the first rotation first, as with matrices.
    D3DXVECTOR3 axisX(1, 0, 0);
    D3DXQUATERNION qx, qzx;
    D3DXQuaternionRotationAxis(&qx, &axisX, kHalfPi);
    // The turn about Z stands first and is applied first. The comparison below writes the matrix
    // product in the same order, Z and then X.
    D3DXQuaternionMultiply(&qzx, &quarter, &qx);
    D3DXMATRIX fromProduct;
    D3DXMatrixRotationQuaternion(&fromProduct, &qzx);
    expectMatrixNear(fromProduct, make(D3DXMatrixRotationZ, kHalfPi) * make(D3DXMatrixRotationX, kHalfPi),
                     "quaternion product");
}

TEST(D3DXMath, Planes)
{
    D3DXVECTOR3 p0(0, 0, 5), p1(1, 0, 5), p2(0, 1, 5), above(3, 3, 7);
    D3DXPLANE plane, out;
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), and d = -5 puts the
    // points on the plane. Reversing the order of the points would flip the normal.
    D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
    EXPECT_NEAR(plane.a, 0, kTolerance);
    EXPECT_NEAR(plane.b, 0, kTolerance);
    EXPECT_NEAR(plane.c, 1, kTolerance);
    EXPECT_NEAR(plane.d, -5, kTolerance);
    // For a point d counts: 7 - 5 = 2. For a direction it is left out, which gives 7 in the next
    // check.
    EXPECT_NEAR(D3DXPlaneDotCoord(&plane, &above), 2, kTolerance);
    EXPECT_NEAR(D3DXPlaneDotNormal(&plane, &above), 7, kTolerance);

    D3DXPLANE unnormalised(0, 3, 4, 10), flat(0, 0, 0, 3);
    // The normal (0, 3, 4) has length 5, and d is divided by it too: 10 / 5 = 2.
    EXPECT_EQ(*D3DXPlaneNormalize(&out, &unnormalised), D3DXPLANE(0, 0.6f, 0.8f, 2));
    // With no normal to scale by, the whole plane becomes zero, d included.
    EXPECT_EQ(*D3DXPlaneNormalize(&out, &flat), D3DXPLANE(0, 0, 0, 0));
}

TEST(D3DXMath, RayTriangleIntersection)
{
    // On this triangle u is the share of v1 and v the share of v2, so a hit has u = x and v = y.
    D3DXVECTOR3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    struct Case
    {
        const char* name;
        D3DXVECTOR3 origin, direction;
        bool hit;
        // Distance counts lengths of the direction vector: from z = -2 along (0, 0, 2) the plane
        // is reached after 1. Both faces count as hits, and so does a corner. The point (0.8, 0.8)
        // misses because u + v = 1.6 is more than 1.
        float u, v, distance;
    } cases[] = {
        {"front", {0.25f, 0.5f, -2}, {0, 0, 1}, true, 0.25f, 0.5f, 2},
        {"back side", {0.25f, 0.5f, 2}, {0, 0, -1}, true, 0.25f, 0.5f, 2},
        {"distance in direction units", {0.25f, 0.25f, -2}, {0, 0, 2}, true, 0.25f, 0.25f, 1},
        {"corner", {1, 0, -1}, {0, 0, 1}, true, 1, 0, 1},
        {"pointing away", {0.25f, 0.25f, -2}, {0, 0, -1}, false, 0, 0, 0},
        {"outside the hypotenuse", {0.8f, 0.8f, -2}, {0, 0, 1}, false, 0, 0, 0},
        {"outside left", {-0.1f, 0.5f, -2}, {0, 0, 1}, false, 0, 0, 0},
        {"parallel", {0.25f, 0.25f, -2}, {1, 0, 0}, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        float u = -1, v = -1, distance = -1;
        BOOL hit = D3DXIntersectTri(&v0, &v1, &v2, &c.origin, &c.direction, &u, &v, &distance);
        EXPECT_EQ(hit != FALSE, c.hit) << c.name;
        // The outputs are compared only for a hit. A missing hit has already been reported above,
        // and checking its values would only add noise.
        if (!c.hit || !hit) continue;
        EXPECT_NEAR(u, c.u, kTolerance) << c.name;
        EXPECT_NEAR(v, c.v, kTolerance) << c.name;
        EXPECT_NEAR(distance, c.distance, kTolerance) << c.name;
    }
}

TEST(D3DXMath, ColourConversions)
{
    // The packed form is alpha, red, green, blue from the high byte down: 0x80 is 128 and 0x40 is
    // 64.
    D3DXCOLOR colour(D3DCOLOR(0x80FF4000));
    EXPECT_NEAR(colour.a, 128 / 255.0f, kTolerance);
    EXPECT_NEAR(colour.r, 1, kTolerance);
    EXPECT_NEAR(colour.g, 64 / 255.0f, kTolerance);
    EXPECT_NEAR(colour.b, 0, kTolerance);
    EXPECT_EQ(D3DCOLOR(colour), 0x80FF4000u);
    // Components are clamped to 0..1 before packing, so 2 becomes FF and -1 becomes 00. 0.5 * 255
    // = 127.5 rounds up to 0x80.
    EXPECT_EQ(D3DCOLOR(D3DXCOLOR(2, -1, 0.5f, 1)), 0xFFFF0080u);
}

TEST(D3DXMath, Transformation2DScalesThenRotatesAboutTheCentreThenTranslates)
{
    D3DXVECTOR2 scaling(2, 3), centre(1, 0), translation(10, 20), scalingCentre(1, 1), twice(2, 2);
    D3DXMATRIX m;
    D3DXMatrixTransformation2D(&m, nullptr, 0, &scaling, &centre, kHalfPi, &translation);
    // (1, 0) scales to (2, 0), lies (1, 0) from the centre, turns to (0, 1), returns to (1, 1) and
    // moves to (11, 21).
    expectVectorNear(transformCoord({1, 0, 0}, m), {11, 21, 0}, "scale, turn, move");
    // (0, 1) scales to (0, 3), lies (-1, 3) from the centre, turns to (-3, -1), returns to (-2,
    // -1) and moves to (8, 19).
    expectVectorNear(transformCoord({0, 1, 0}, m), {8, 19, 0}, "second point");

    D3DXMatrixTransformation2D(&m, &scalingCentre, 0, &twice, nullptr, 0, nullptr);
    // Doubling about (1, 1) sends the origin to (0 - 1) * 2 + 1 = -1 on both axes.
    expectVectorNear(transformCoord({0, 0, 0}, m), {-1, -1, 0}, "scaling centre");
    D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, nullptr, 0, nullptr);
    // A null argument leaves its step out, so with none given the identity remains.
    EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
}
