/*
 * Defines small value types over plain floats and free functions that work on them through
 * pointers. The functions with an out parameter of one of these types also return it, so calls can
 * be nested inside one another. Several types extend Direct3D's own structs without adding data,
 * which lets them pass where those are expected, and the size checks after the types hold the
 * layout in place. Default construction sets nothing, so a value must be filled before it is read.
 * Pointers are used without null checks unless a declaration's comment or code makes one optional.
 */
#pragma once
// Vector, matrix, quaternion, plane and colour math with the D3DX conventions: vectors are rows
// (v * M), matrices are row-major with the translation in the fourth row, angles are radians and
// a positive rotation turns clockwise when looking along the axis towards the origin.
// Small operations are inline; the rest lives in D3DXMath.cpp.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cmath>

// The conversions below are constexpr and can form constants: 90 degrees becomes about 1.5708.
constexpr float D3DX_PI = 3.141592654f;
constexpr float D3DXToRadian(float degree)
{
    return degree * (D3DX_PI / 180.0f);
}
constexpr float D3DXToDegree(float radian)
{
    return radian * (180.0f / D3DX_PI);
}

// Two packed floats. The defaulted constructor leaves them unset, as in the other types here, so
// arrays of them cost nothing to create.
struct D3DXVECTOR2
{
    float x, y;

    D3DXVECTOR2() = default;
    D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}
    // Explicit, so that a bare float pointer does not turn into a vector unnoticed; it reads two
    // floats from f.
    explicit D3DXVECTOR2(const float* f) : x(f[0]), y(f[1]) {}

    // Relies on y following x directly in memory. The conversion also gives v[0] and v[1], with no
    // check on the index.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR2& operator+=(const D3DXVECTOR2& v)
    {
        x += v.x, y += v.y;
        return *this;
    }
    D3DXVECTOR2& operator-=(const D3DXVECTOR2& v)
    {
        x -= v.x, y -= v.y;
        return *this;
    }
    D3DXVECTOR2& operator*=(float f)
    {
        x *= f, y *= f;
        return *this;
    }
    // One reciprocal and then multiplications, so the last bit may differ from a true division.
    // Dividing by zero yields infinities or NaN and no error.
    D3DXVECTOR2& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR2 operator+() const { return *this; }
    D3DXVECTOR2 operator-() const { return {-x, -y}; }
    D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return {x + v.x, y + v.y}; }
    D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return {x - v.x, y - v.y}; }
    D3DXVECTOR2 operator*(float f) const { return {x * f, y * f}; }
    D3DXVECTOR2 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR2 operator*(float f, const D3DXVECTOR2& v) { return v * f; }

    // Exact comparison of components: 0.0 equals -0.0, a NaN equals nothing, and rounding
    // differences count.
    bool operator==(const D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
};

// Adds only operations to D3DVECTOR, no data, so the two have the same size and a vertex buffer
// position can be copied straight into it.
struct D3DXVECTOR3 : D3DVECTOR
{
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}
    // Deliberately implicit: a plain D3DVECTOR can be used wherever this type is expected by value
    // or const reference.
    D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
    explicit D3DXVECTOR3(const float* f) : D3DVECTOR{f[0], f[1], f[2]} {}

    // Makes v[0] to v[2] work and lets the vector be passed as a float array; the index is not
    // checked.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v)
    {
        x += v.x, y += v.y, z += v.z;
        return *this;
    }
    D3DXVECTOR3& operator-=(const D3DXVECTOR3& v)
    {
        x -= v.x, y -= v.y, z -= v.z;
        return *this;
    }
    D3DXVECTOR3& operator*=(float f)
    {
        x *= f, y *= f, z *= f;
        return *this;
    }
    D3DXVECTOR3& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR3 operator+() const { return *this; }
    D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    // Operators return new values and leave the operands alone, which is why functions such as
    // D3DXVec3Add can take out equal to an input.
    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    D3DXVECTOR3 operator*(float f) const { return {x * f, y * f, z * f}; }
    D3DXVECTOR3 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR3 operator*(float f, const D3DXVECTOR3& v) { return v * f; }

    bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
};

// A homogeneous vector. The arithmetic treats w like any other component: adding two points with w
// = 1 gives w = 2.
struct D3DXVECTOR4
{
    float x, y, z, w;

    D3DXVECTOR4() = default;
    D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
    // Lifts a 3-vector: fw = 1 makes it a point that translation moves, fw = 0 a direction that it
    // does not.
    D3DXVECTOR4(const D3DVECTOR& v, float fw) : x(v.x), y(v.y), z(v.z), w(fw) {}
    explicit D3DXVECTOR4(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}

    // D3DXVec4Transform fills its result by index through this conversion.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR4& operator+=(const D3DXVECTOR4& v)
    {
        x += v.x, y += v.y, z += v.z, w += v.w;
        return *this;
    }
    D3DXVECTOR4& operator-=(const D3DXVECTOR4& v)
    {
        x -= v.x, y -= v.y, z -= v.z, w -= v.w;
        return *this;
    }
    D3DXVECTOR4& operator*=(float f)
    {
        x *= f, y *= f, z *= f, w *= f;
        return *this;
    }
    D3DXVECTOR4& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR4 operator+() const { return *this; }
    D3DXVECTOR4 operator-() const { return {-x, -y, -z, -w}; }
    D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    D3DXVECTOR4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    D3DXVECTOR4 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR4 operator*(float f, const D3DXVECTOR4& v) { return v * f; }

    // All four components must match exactly, so (1, 0, 0, 1) and (2, 0, 0, 2) differ although
    // they project to the same point.
    bool operator==(const D3DXVECTOR4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
};

// Sixteen floats reachable as m[row][col] or by the names _11 to _44. The indices start at 0 and
// the names at 1, so m[3][0] is _41, the x translation. A default-constructed matrix is unset, not
// the identity.
struct D3DXMATRIX : D3DMATRIX
{
    D3DXMATRIX() = default;
    D3DXMATRIX(const D3DMATRIX& m) : D3DMATRIX(m) {}
    // Expects sixteen floats in row order. Column-major data has to be transposed afterwards.
    explicit D3DXMATRIX(const float* f);
    D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
               float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44);

    // Takes zero-based row and column without a range check: (3, 1) is _42.
    float& operator()(UINT row, UINT col) { return m[row][col]; }
    float operator()(UINT row, UINT col) const { return m[row][col]; }

    // The float pointer runs through the rows in order, so element 4 is _21.
    operator float*() { return &_11; }
    operator const float*() const { return &_11; }

    // Appends other's transform after the current one; unlike scalar multiplication, the order
    // matters.
    D3DXMATRIX& operator*=(const D3DXMATRIX& other);
    D3DXMATRIX& operator+=(const D3DXMATRIX& other);
    D3DXMATRIX& operator-=(const D3DXMATRIX& other);
    D3DXMATRIX& operator*=(float f);
    // Multiplies by the reciprocal, so f must not be zero.
    D3DXMATRIX& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXMATRIX operator*(const D3DXMATRIX& other) const;
    // The copy of *this takes the change, so neither operand is altered; the compound operator's
    // reference is copied into the return value before that temporary ends. The next three
    // operators work the same way.
    D3DXMATRIX operator+(const D3DXMATRIX& other) const { return D3DXMATRIX(*this) += other; }
    D3DXMATRIX operator-(const D3DXMATRIX& other) const { return D3DXMATRIX(*this) -= other; }
    D3DXMATRIX operator*(float f) const { return D3DXMATRIX(*this) *= f; }
    D3DXMATRIX operator/(float f) const { return D3DXMATRIX(*this) /= f; }
    // Negates all sixteen elements, _44 included.
    D3DXMATRIX operator-() const { return *this * -1.0f; }
    friend D3DXMATRIX operator*(float f, const D3DXMATRIX& m) { return m * f; }

    bool operator==(const D3DXMATRIX& other) const;
};

// For a rotation, x, y and z hold the unit axis times the sine of half the angle, and w the
// cosine. There is no operator for the product of two quaternions: that goes through
// D3DXQuaternionMultiply, where the order of the rotations is spelled out.
struct D3DXQUATERNION
{
    float x, y, z, w;

    D3DXQUATERNION() = default;
    D3DXQUATERNION(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
    explicit D3DXQUATERNION(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}

    operator float*() { return &x; }
    operator const float*() const { return &x; }

    // Negates all four parts, which leaves the rotation the same. To undo a rotation, negate x, y
    // and z only.
    D3DXQUATERNION operator-() const { return {-x, -y, -z, -w}; }
    D3DXQUATERNION operator+(const D3DXQUATERNION& q) const { return {x + q.x, y + q.y, z + q.z, w + q.w}; }
    D3DXQUATERNION operator-(const D3DXQUATERNION& q) const { return {x - q.x, y - q.y, z - q.z, w - q.w}; }
    D3DXQUATERNION operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    friend D3DXQUATERNION operator*(float f, const D3DXQUATERNION& q) { return q * f; }

    // Compares numbers, not rotations: q and -q are unequal here.
    bool operator==(const D3DXQUATERNION& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
};

// The plane a*x + b*y + c*z + d = 0.
struct D3DXPLANE
{
    // a, b and c form the normal, which need not have unit length; d is the negated dot product of
    // the normal with a point on the plane.
    float a, b, c, d;

    D3DXPLANE() = default;
    D3DXPLANE(float fa, float fb, float fc, float fd) : a(fa), b(fb), c(fc), d(fd) {}
    explicit D3DXPLANE(const float* f) : a(f[0]), b(f[1]), c(f[2]), d(f[3]) {}

    operator float*() { return &a; }
    operator const float*() const { return &a; }

    // Compares coefficients, so (0, 0, 1, -3) and (0, 0, 2, -6) are unequal although they describe
    // the same plane. Normalise both first to compare the geometry up to scale.
    bool operator==(const D3DXPLANE& p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
};

// Float channels in the order r, g, b, a, whereas the packed D3DCOLOR has alpha in its top byte.
// Both conversions are implicit, so the two forms mix freely in calls.
struct D3DXCOLOR : D3DCOLORVALUE
{
    D3DXCOLOR() = default;
    D3DXCOLOR(float fr, float fg, float fb, float fa) : D3DCOLORVALUE{fr, fg, fb, fa} {}
    D3DXCOLOR(const D3DCOLORVALUE& c) : D3DCOLORVALUE(c) {}
    // Unpacks each byte to 0..1: 0xFFFF8000 gives r = 1, g = 128 / 255, about 0.502, b = 0 and a =
    // 1. Alpha needs no mask, as the shift leaves only its byte. Converting back rounds to the
    // same bytes.
    D3DXCOLOR(D3DCOLOR argb)
        : D3DCOLORVALUE{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                        (argb >> 24) / 255.0f}
    {
    }

    // Channels are clamped to 0..1 and rounded, as the device takes them.
    operator D3DCOLOR() const;

    // Sums, differences and products are not clamped and treat alpha like the colours, so
    // intermediate values may leave 0..1; the limit comes with the conversion to D3DCOLOR.
    D3DXCOLOR operator+(const D3DXCOLOR& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    D3DXCOLOR operator-(const D3DXCOLOR& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    D3DXCOLOR operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    friend D3DXCOLOR operator*(float f, const D3DXCOLOR& c) { return c * f; }

    bool operator==(const D3DXCOLOR& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Code that copies these types as raw bytes depends on the sizes: the array transforms move twelve
// bytes per vector, and the matrix constructor copies sixteen floats. An added member or padding
// stops the build here.
static_assert(sizeof(D3DXVECTOR2) == 8 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16);
static_assert(sizeof(D3DXMATRIX) == 64 && sizeof(D3DXQUATERNION) == 16 && sizeof(D3DXPLANE) == 16);
static_assert(sizeof(D3DXCOLOR) == 16);

// --- 2-vectors -------------------------------------------------------------------------------

inline float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b)
{
    return a->x * b->x + a->y * b->y;
}
// Enough for comparing lengths, and saves the square root: (3, 4) gives 25.
inline float D3DXVec2LengthSq(const D3DXVECTOR2* v)
{
    return D3DXVec2Dot(v, v);
}
inline float D3DXVec2Length(const D3DXVECTOR2* v)
{
    return std::sqrt(D3DXVec2LengthSq(v));
}

// A zero vector stays zero instead of becoming NaN.
inline D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v)
{
    // Testing the length before dividing keeps a zero vector away from 1 / 0.
    float length = D3DXVec2Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR2(0.0f, 0.0f);
    return out;
}

// --- 3-vectors -------------------------------------------------------------------------------

inline float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    // Zero for perpendicular vectors; for unit vectors, the cosine of the angle between them.
    return a->x * b->x + a->y * b->y + a->z * b->z;
}
inline float D3DXVec3LengthSq(const D3DXVECTOR3* v)
{
    return D3DXVec3Dot(v, v);
}
inline float D3DXVec3Length(const D3DXVECTOR3* v)
{
    return std::sqrt(D3DXVec3LengthSq(v));
}

// The order decides the sign: x cross y is z, and y cross x is -z. Parallel or zero inputs give a
// zero vector. out may be a or b, because the whole result is formed before it is stored.
inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

inline D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a + *b;
    return out;
}
inline D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a - *b;
    return out;
}
inline D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s)
{
    *out = *v * s;
    return out;
}

// a + s * (b - a)
inline D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

// A zero vector stays zero instead of becoming NaN.
inline D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    // (3, 0, 4) has length 5 and becomes about (0.6, 0, 0.8). out may be v, as the length is taken
    // first.
    float length = D3DXVec3Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return out;
}

// (x, y, z, 1) * M divided by its w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 0) * M: a direction, unaffected by the translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 1) * M without the divide.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Strides are in bytes, so the vectors may sit inside larger vertices.
D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v, UINT vStride,
                                         const D3DXMATRIX* m, UINT count);
// As the coordinate version, but for directions: no translation, no divide by w, and no
// renormalising.
D3DXVECTOR3* D3DXVec3TransformNormalArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v,
                                          UINT vStride, const D3DXMATRIX* m, UINT count);

// --- 4-vectors -------------------------------------------------------------------------------

inline float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
inline float D3DXVec4Length(const D3DXVECTOR4* v)
{
    return std::sqrt(D3DXVec4Dot(v, v));
}
// Uses all four components, with no divide; out may be v.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);

// --- matrices --------------------------------------------------------------------------------

inline D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}
// True only for an exact match, with no tolerance for rounding.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m);

// The offsets stand in the fourth row, where a row vector's w = 1 picks them up; a direction with
// w = 0 is unaffected.
inline D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}
// Scales about the origin. A factor of zero flattens that axis and makes the matrix singular, so
// D3DXMatrixInverse returns null for it.
inline D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// a * b: transforming by the result is transforming by a, then by b. out may be a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// Undoes a pure rotation, whose transpose is its inverse, and turns row-major data into
// column-major. out may be m.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// Computed in double and then narrowed to float. A negative value means that the transform
// mirrors.
float D3DXMatrixDeterminant(const D3DXMATRIX* m);
// Null (and out untouched) for a singular matrix; the determinant is written when asked for.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);

// These three replace *out completely; to add a turn to an existing matrix, build it apart and
// multiply.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// The axis need not be unit length.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
// q should have unit length, as no normalising takes place; otherwise the result also distorts
// sizes.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);

// In the x-y plane: scaling about pScalingCenter along axes turned by ScalingRotation, then
// rotation by Rotation about pRotationCenter, then translation. Null vectors mean none.
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                       float scalingRotation, const D3DXVECTOR2* scaling,
                                       const D3DXVECTOR2* rotationCenter, float rotation,
                                       const D3DXVECTOR2* translation);

// eye and at must differ, and up must not run parallel to the line between them, or the axes
// collapse to zero. up need not be unit length or perpendicular.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// The same camera with view z reversed: what lies ahead has negative z. Pair it with an RH
// projection.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// fovY is the full vertical angle in radians and aspect is width over height. zNear must not be
// zero, and must differ from zFar; depth comes out as 0 at zNear and 1 at zFar.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
// A box centred on the view axis: with width 800, x = 400 lands at 1 and x = -400 at -1. Size on
// screen does not depend on depth.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height, float zNear, float zFar);
// Takes the edges of the box one by one; opposite edges must differ, since their differences are
// divisors. Passing bottom greater than top turns y downwards, as pixel coordinates run.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar);

// --- quaternions -----------------------------------------------------------------------------

inline D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}
// For unit quaternions the absolute value is the cosine of half the angle between the two
// rotations; a negative value tells D3DXQuaternionSlerp to flip one of them.
inline float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
inline float D3DXQuaternionLength(const D3DXQUATERNION* q)
{
    return std::sqrt(D3DXQuaternionDot(q, q));
}

// Useful after long chains of products, where rounding lets the length drift from 1. A zero
// quaternion stays zero.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The rotation by a followed by the rotation by b.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b);
// The axis is normalised inside, so its length does not matter, but a zero axis gives no usable
// rotation.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle);
// Spherical interpolation along the shorter arc; t = 0 gives a, t = 1 gives b (or -b).
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t);

// --- planes ----------------------------------------------------------------------------------

inline float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    // Positive on the side the normal points to, zero on the plane. It is a true distance only for
    // a unit normal: the plane (0, 0, 1, -3) and the point (0, 0, 5) give 2.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
inline float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    // Leaves d out because a direction has no position: the result says whether v heads along the
    // normal, against it or parallel to the plane.
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

// Scales the plane so that its normal has unit length; a plane without a normal becomes all zeros.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p);
// Keeps the normal's length as given; normalise it beforehand if D3DXPlaneDotCoord is to return
// real distances.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal);
// Normal = normalise((p2 - p1) x (p3 - p1)).
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3);

// --- colours ---------------------------------------------------------------------------------

inline D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

// --- intersection ----------------------------------------------------------------------------

// The ray pos + t * dir against the triangle p0 p1 p2, from either side. On a hit (t >= 0) writes
// the barycentrics (hit = p0 + u (p1 - p0) + v (p2 - p0)) and the distance t in units of dir.
BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, float* u, float* v,
                      float* distance);
