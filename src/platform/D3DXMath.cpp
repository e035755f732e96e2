/*
 * Does the heavier vector, matrix, quaternion, plane and ray arithmetic, with no state kept
 * between calls. The matrix builders each fill a whole matrix, and D3DXMatrixMultiply chains them
 * so that the left factor acts first on a row vector. Determinant and inverse both come from one
 * Cofactors expansion, and both look-at functions meet in viewFromAxes. Results are formed in
 * locals or a temporary before they are assigned to *out, so out may also be an input of the same
 * type. Degenerate input is mostly answered with zeros, a null pointer or FALSE rather than an
 * error code.
 */
#include "platform/D3DXMath.h"

#include <algorithm>
#include <cstring>

// Reads sixteen floats, row by row, so f[12], f[13] and f[14] become the translation.
D3DXMATRIX::D3DXMATRIX(const float* f)
{
    std::memcpy(m, f, sizeof(m));
}

// The digits of each name are row then column; f41, f42 and f43 are therefore the translation.
D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44)
{
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

// The product is this * other, so other's transform is applied after the one already held. Passing
// this as both result and operand works because D3DXMatrixMultiply finishes its local result
// first; m *= m is fine for the same reason.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other)
{
    D3DXMatrixMultiply(this, this, &other);
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& other)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += other.m[i][j];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& other)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= other.m[i][j];
    return *this;
}

// Scales all sixteen elements, including _44. The result is thus not a scaling transform:
// D3DXVec3TransformCoord would divide the factor out again through w.
D3DXMATRIX& D3DXMATRIX::operator*=(float f)
{
    for (auto& row : m)
        for (float& value : row) value *= f;
    return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const
{
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, this, &other);
    return result;
}

// Compares exactly, without tolerance: matrices that differ by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != other.m[i][j]) return false;
    return true;
}

D3DXCOLOR::operator D3DCOLOR() const
{
    // Clamping comes before the cast because a negative or oversized float would not fit a channel
    // byte. Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
    // 255.5, cut to 255.
    auto channel = [](float value)
    { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return D3DCOLOR_ARGB(channel(a), channel(r), channel(g), channel(b));
}

// --- vectors ---------------------------------------------------------------------------------

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    float x = v->x, y = v->y, z = v->z;
    // For a matrix whose fourth column is (0, 0, 0, 1) w is 1 and the divide changes nothing; a
    // perspective matrix puts the view depth here, so a point at depth zero has no finite image.
    float w = x * m->_14 + y * m->_24 + z * m->_34 + m->_44;
    *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31 + m->_41,
                       x * m->_12 + y * m->_22 + z * m->_32 + m->_42,
                       x * m->_13 + y * m->_23 + z * m->_33 + m->_43) /
           w;
    return out;
}

// Uses the upper 3x3 as it stands and does not renormalise. Under a scaling matrix the result
// changes length, and under a non-uniform one a surface normal no longer stays perpendicular to
// its surface.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    float x = v->x, y = v->y, z = v->z;
    *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                       x * m->_13 + y * m->_23 + z * m->_33);
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // w = 1 makes the translation row count in full; the result keeps its w so that the caller can
    // clip or divide later.
    D3DXVECTOR4 v4(*v, 1.0f);
    return D3DXVec4Transform(out, &v4, m);
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    // Collected apart from *out because each component needs all four inputs, and out may be v.
    D3DXVECTOR4 r;
    for (int j = 0; j < 4; ++j)
        r[j] = v->x * m->m[0][j] + v->y * m->m[1][j] + v->z * m->m[2][j] + v->w * m->m[3][j];
    *out = r;
    return out;
}

// Shared loop of the two array functions: it steps through raw bytes by each stride and hands one
// vector at a time to transform. Only the twelve bytes of each vector are written, so other data
// in a larger output vertex survives. A count of zero touches nothing.
template <typename Transform>
static D3DXVECTOR3* transformArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v, UINT vStride,
                                   const D3DXMATRIX* m, UINT count, Transform transform)
{
    auto* dst = reinterpret_cast<uint8_t*>(out);
    const auto* src = reinterpret_cast<const uint8_t*>(v);
    for (UINT i = 0; i < count; ++i)
    {
        D3DXVECTOR3 in, result;
        // Copying in and out with memcpy puts no alignment demand on the strides, and reading an
        // element before writing it allows out == v with equal strides.
        std::memcpy(&in, src + size_t(i) * vStride, sizeof(in));
        transform(&result, &in, m);
        std::memcpy(dst + size_t(i) * outStride, &result, sizeof(result));
    }
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v, UINT vStride,
                                         const D3DXMATRIX* m, UINT count)
{
    return transformArray(out, outStride, v, vStride, m, count, D3DXVec3TransformCoord);
}

D3DXVECTOR3* D3DXVec3TransformNormalArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v,
                                          UINT vStride, const D3DXMATRIX* m, UINT count)
{
    return transformArray(out, outStride, v, vStride, m, count, D3DXVec3TransformNormal);
}

// --- matrices --------------------------------------------------------------------------------

bool D3DXMatrixIsIdentity(const D3DXMATRIX* m)
{
    // The comparison is exact, so a product such as a matrix times its computed inverse can miss
    // by a rounding error and give false.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return *m == identity;
}

// Element (i, j) is row i of a times column j of b. With a translation by (1, 0, 0) as a and a
// uniform scaling by 2 as b, _41 becomes 1 * 2 = 2: the point moves first and is scaled
// afterwards. Swapping the operands would leave _41 at 1.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    // Writing straight into *out would overwrite elements still to be read when out is m.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace
{

// The cofactor expansion shared by the determinant and the inverse, in double precision so that
// nearly singular view matrices keep their accuracy.
struct Cofactors
{
    double c[4][4]; // c[i][j] = cofactor of element (i, j)
    double determinant;

    explicit Cofactors(const D3DXMATRIX& m)
    {
        double a[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) a[i][j] = m.m[i][j];
        // s0 to s5 are the 2x2 determinants of the top two rows, for the column pairs 01, 02, 03,
        // 12, 13 and 23; c0 to c5 are the same for the bottom two rows. The locals c0 to c5 are
        // not the member array c.
        double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        // Laplace expansion over the row pairs: each top minor meets the bottom minor of the two
        // remaining columns, which is why the numbers in each product add up to 5.
        determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

        // A cofactor of the top two rows takes its elements from the other top row and the minors
        // from the bottom pair; for the bottom two rows it is the reverse, with s in place of c.
        // The signs alternate like a chessboard.
        c[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
        c[1][0] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
        c[2][0] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
        c[3][0] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
        c[0][1] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
        c[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
        c[2][1] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
        c[3][1] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
        c[0][2] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
        c[1][2] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
        c[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
        c[3][2] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
        c[0][3] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
        c[1][3] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
        c[2][3] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
        c[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;
    }
};

} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m)
{
    return static_cast<float>(Cofactors(*m).determinant);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    Cofactors cof(*m);
    // Written before the singular test, so the caller receives the determinant even when the
    // return is null.
    if (determinant) *determinant = static_cast<float>(cof.determinant);
    // Only an exact zero, an infinity or a NaN is refused; a tiny determinant still yields an
    // inverse with very large elements. The test uses the double, so it can pass although the
    // float handed out has underflowed to zero.
    if (cof.determinant == 0.0 || !std::isfinite(cof.determinant)) return nullptr;
    double inv = 1.0 / cof.determinant;
    D3DXMATRIX r;
    // The inverse is the transposed cofactor matrix over the determinant, hence c[j][i]. For a
    // scaling by (2, 2, 2) the determinant is 8 and c[0][0] is 4, which gives 4 / 8 = 0.5.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(cof.c[j][i] * inv);
    *out = r;
    return out;
}

// Turns y towards z: at a quarter turn (0, 1, 0) becomes row two, (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// Turns z towards x: at a quarter turn (0, 0, 1) becomes (1, 0, 0). The minus sign therefore sits
// in the first row here, unlike in the X and Z versions.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// Turns x towards y: at a quarter turn (1, 0, 0) becomes (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Rodrigues' formula laid out for row vectors; with the z axis it reduces to D3DXMatrixRotationZ.
// A zero axis stays zero after normalising, and what remains is a uniform scale by cos(angle), not
// a rotation.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    float x = n.x, y = n.y, z = n.z;
    *out = D3DXMATRIX(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, //
                      t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0, //
                      t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, //
                      0, 0, 0, 1);
    return out;
}

// Expects a unit quaternion, since nothing is normalised here. For a quarter turn about z, (0, 0,
// 0.7071, 0.7071), the first row is 1 - 2 * 0.5 = 0, then 2 * 0.5 = 1, then 0, as
// D3DXMatrixRotationZ gives.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, //
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, //
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, //
                      0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                       float scalingRotation, const D3DXVECTOR2* scaling,
                                       const D3DXVECTOR2* rotationCenter, float rotation,
                                       const D3DXVECTOR2* translation)
{
    D3DXMATRIX m, step;
    D3DXMatrixIdentity(&m);
    // Without scaling the centre and scalingRotation have no effect, so the whole step is skipped.
    if (scaling)
    {
        D3DXVECTOR2 sc = scalingCenter ? *scalingCenter : D3DXVECTOR2(0, 0);
        D3DXMATRIX toCentre, turn, scale, turnBack, fromCentre;
        D3DXMatrixTranslation(&toCentre, -sc.x, -sc.y, 0);
        D3DXMatrixRotationZ(&turn, -scalingRotation);
        D3DXMatrixScaling(&scale, scaling->x, scaling->y, 1);
        D3DXMatrixRotationZ(&turnBack, scalingRotation);
        D3DXMatrixTranslation(&fromCentre, sc.x, sc.y, 0);
        // Reads left to right: centre to origin, scaling axes onto x and y, scale, then both
        // undone. Scaling by (2, 1) about (10, 0) with no turn takes the point (12, 0) to 2, then
        // 4, then 14.
        m = toCentre * turn * scale * turnBack * fromCentre;
    }
    if (rotation != 0.0f)
    {
        D3DXVECTOR2 rc = rotationCenter ? *rotationCenter : D3DXVECTOR2(0, 0);
        D3DXMATRIX toCentre, turn, fromCentre;
        D3DXMatrixTranslation(&toCentre, -rc.x, -rc.y, 0);
        D3DXMatrixRotationZ(&turn, rotation);
        D3DXMatrixTranslation(&fromCentre, rc.x, rc.y, 0);
        // Appended on the right so that the rotation acts on the already scaled point.
        m = m * toCentre * turn * fromCentre;
    }
    if (translation) m *= *D3DXMatrixTranslation(&step, translation->x, translation->y, 0);
    *out = m;
    return out;
}

// The view matrix whose rows hold the camera axes as columns; zAxis points forward.
static D3DXMATRIX* viewFromAxes(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& zAxis,
                                const D3DXVECTOR3* up)
{
    D3DXVECTOR3 xAxis, yAxis;
    // up need not be perpendicular to zAxis, only not parallel to it: the cross product drops the
    // parallel part, and a parallel up would leave xAxis and yAxis zero.
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    // Needs no normalising, being the cross product of two perpendicular unit vectors.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0, //
                      xAxis.y, yAxis.y, zAxis.y, 0, //
                      xAxis.z, yAxis.z, zAxis.z, 0, //
                      -D3DXVec3Dot(&xAxis, &eye), -D3DXVec3Dot(&yAxis, &eye), -D3DXVec3Dot(&zAxis, &eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    // Forward is towards the target. With eye (0, 0, -5), target at the origin and up along y, the
    // axes stay those of the world and _43 is 5, so the target lands at view depth +5.
    D3DXVECTOR3 zAxis = *at - *eye;
    D3DXVec3Normalize(&zAxis, &zAxis);
    return viewFromAxes(out, *eye, zAxis, up);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    // Points from the target back to the eye, so what the camera sees has negative view z.
    D3DXVECTOR3 zAxis = *eye - *at;
    D3DXVec3Normalize(&zAxis, &zAxis);
    return viewFromAxes(out, *eye, zAxis, up);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    // The cotangent of half the vertical angle: a 90 degree view gives 1, and an aspect of 2 then
    // halves the x scale.
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    // Chosen so that depth after the divide by w = z runs from 0 to 1. With zNear 1 and zFar 101,
    // q is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1.
    float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(yScale / aspect, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    // Here w is -z, and q is negative to match, so z = -zNear still maps to 0 and z = -zFar to 1.
    float q = zFar / (zNear - zFar);
    *out = D3DXMATRIX(yScale / aspect, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, -1, 0, 0, zNear * q, 0);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    return D3DXMatrixOrthoOffCenterLH(out, -width / 2, width / 2, -height / 2, height / 2, zNear, zFar);
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    return D3DXMatrixOrthoOffCenterRH(out, -width / 2, width / 2, -height / 2, height / 2, zNear, zFar);
}

// Maps left..right and bottom..top to -1..1 and zNear..zFar to 0..1. Bottom may exceed top: with
// left 0, right 800, bottom 600 and top 0, pixel (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar)
{
    *out = D3DXMATRIX(2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (zFar - zNear), 0,
                      (left + right) / (left - right), (top + bottom) / (bottom - top),
                      zNear / (zNear - zFar), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar)
{
    D3DXMatrixOrthoOffCenterLH(out, left, right, bottom, top, zNear, zFar);
    // Only the sign of the incoming z differs between the two hands; the depth offset in _43 is
    // the same.
    out->_33 = -out->_33;
    return out;
}

// --- quaternions -----------------------------------------------------------------------------

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    // A zero quaternion stays all zeros; it does not become the identity.
    float length = D3DXQuaternionLength(q);
    *out = length > 0.0f ? *q * (1.0f / length) : D3DXQUATERNION(0, 0, 0, 0);
    return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    // b * a in Hamilton's order, so that the rotation by a comes first under row vectors.
    const D3DXQUATERNION p = *b, q = *a;
    *out = D3DXQUATERNION(
        p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
        p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    // The half angle is what makes a quarter turn about z come out as (0, 0, 0.7071, 0.7071).
    float s = std::sin(angle * 0.5f);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t)
{
    float dot = D3DXQuaternionDot(a, b);
    float sign = 1.0f;
    // q and -q stand for the same rotation; a negative dot means b lies on the far side, and
    // flipping its sign takes the shorter arc.
    if (dot < 0.0f)
    {
        dot = -dot;
        sign = -1.0f;
    }
    // These straight-line weights remain in force when the branch below is skipped. That also
    // covers a dot rounded slightly above 1, which acos could not take.
    float wa = 1.0f - t, wb = t;
    // Nearly equal rotations: sin(theta) vanishes, and the straight blend is as good.
    if (1.0f - dot > 0.001f)
    {
        // For perpendicular quaternions theta is a quarter turn, and t = 0.5 gives both weights
        // 0.7071 / 1, which keeps the result at unit length where 0.5 each would not.
        float theta = std::acos(dot);
        float sinTheta = std::sin(theta);
        wa = std::sin(wa * theta) / sinTheta;
        wb = std::sin(wb * theta) / sinTheta;
    }
    *out = *a * wa + *b * (wb * sign);
    return out;
}

// --- planes ----------------------------------------------------------------------------------

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    // Only the normal decides the length. d is scaled along with it, so the same points stay on
    // the plane: (0, 0, 2, -6) becomes (0, 0, 1, -3).
    float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    if (length > 0.0f)
    {
        float inv = 1.0f / length;
        *out = D3DXPLANE(p->a * inv, p->b * inv, p->c * inv, p->d * inv);
    }
    else
    {
        *out = D3DXPLANE(0, 0, 0, 0);
    }
    return out;
}

// d is picked so that point itself evaluates to zero. The normal is taken as given, so plane
// distances are in units of its length.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3)
{
    // The order of the points picks the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give the normal (0,
    // 0, 1), and swapping the last two reverses it. Points on one line give a zero normal and so a
    // zero plane.
    D3DXVECTOR3 edge1 = *p2 - *p1, edge2 = *p3 - *p1, normal;
    D3DXVec3Cross(&normal, &edge1, &edge2);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, p1, &normal);
}

// --- intersection ----------------------------------------------------------------------------

BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, float* u, float* v,
                      float* distance)
{
    // Solves for u, v and distance with cross products, leaving as soon as one is out of range.
    // For the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) and a ray from (0.25, 0.25, -2) along +z,
    // det is -1, u and v are 0.25 and the distance is 2.
    D3DXVECTOR3 edge1 = *p1 - *p0, edge2 = *p2 - *p0, p, q;
    D3DXVec3Cross(&p, rayDir, &edge2);
    float det = D3DXVec3Dot(&edge1, &p);
    // A ray in the triangle's plane (or a degenerate triangle) has no single hit.
    if (std::fabs(det) < 1e-12f) return FALSE;
    // Keeps the sign of det, so the range tests below hold for front and back faces alike.
    float inv = 1.0f / det;
    D3DXVECTOR3 t = *rayPos - *p0;
    float bu = D3DXVec3Dot(&t, &p) * inv;
    if (bu < 0.0f || bu > 1.0f) return FALSE;
    D3DXVec3Cross(&q, &t, &edge1);
    float bv = D3DXVec3Dot(rayDir, &q) * inv;
    // With u already at least 0, these two tests bound all three edges; points exactly on an edge
    // count as hits.
    if (bv < 0.0f || bu + bv > 1.0f) return FALSE;
    float dist = D3DXVec3Dot(&edge2, &q) * inv;
    if (dist < 0.0f) return FALSE;
    // Each output may be null, and none is written on a miss.
    if (u) *u = bu;
    if (v) *v = bv;
    if (distance) *distance = dist;
    return TRUE;
}
