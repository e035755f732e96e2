/*
 * Extracts the six planes of the view volume from the combined view and projection matrix and
 * tests spheres against them. Before the first successful Build the planes are all zero, so a
 * sphere of non-negative radius passes.
 */
#include "engine/Frustum.h"

#include "core/GlobalClaim.h"
#include "platform/D3D9.h"

CFrustum::CFrustum()
{
    ClaimGlobal(g_pFrustum, this, "g_pFrustum");
}

CFrustum::~CFrustum()
{
    ReleaseGlobal(g_pFrustum, this);
}

int CFrustum::Build(IDirect3DDevice9* pDevice, float farPlane)
{
    if (!pDevice) return 0;
    D3DXMATRIX projection, view;
    pDevice->GetTransform(D3DTS_PROJECTION, &projection);
    if (farPlane != 0.0f && projection._33 != 0.0f)
    {
        // Inverts the left-handed projection terms _33 = f / (f - n) and _43 = -n * _33: 1.01 and
        // -1.01 give a near distance of 1. The local matrix alone is changed.
        const float zNear = -projection._43 / projection._33;
        const float r = farPlane / (farPlane - zNear);
        projection._33 = r;
        projection._43 = -zNear * r;
    }
    pDevice->GetTransform(D3DTS_VIEW, &view);
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &view, &projection);

    // Component i of a plane comes from row i of a column of the view-projection.
    auto column = [&m](int c) { return D3DXPLANE(m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]); };
    auto add = [](const D3DXPLANE& a, const D3DXPLANE& b) { return D3DXPLANE(a.a + b.a, a.b + b.b, a.c + b.c, a.d + b.d); };
    auto sub = [](const D3DXPLANE& a, const D3DXPLANE& b) { return D3DXPLANE(a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d); };
    const D3DXPLANE c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    m_Planes[PLANE_NEAR] = add(c2, c3);
    m_Planes[PLANE_FAR] = sub(c3, c2);
    m_Planes[PLANE_LEFT] = add(c0, c3);
    m_Planes[PLANE_RIGHT] = sub(c3, c0);
    m_Planes[PLANE_TOP] = sub(c3, c1);
    m_Planes[PLANE_BOTTOM] = add(c1, c3);
    // Unit normals turn a plane equation into a distance in world units, which IsInside compares
    // with the radius: at distance -3 a sphere of radius 5 stays and one of radius 2 is rejected.
    for (D3DXPLANE& plane : m_Planes) D3DXPlaneNormalize(&plane, &plane);
    return 1;
}

int CFrustum::IsInside(float x, float y, float z, float radius) const
{
    for (const D3DXPLANE& p : m_Planes)
        if (p.a * x + p.b * y + p.c * z + p.d < -radius) return 0;
    return 1;
}
