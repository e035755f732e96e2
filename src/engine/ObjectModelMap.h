#pragma once
// The models of the current map's objects and the ray tests against them.
// Least form until the map objects and their ray tests are built: a test hits what a test sets.

#include "platform/D3DXMath.h"

#include <cstdint>

// The answer of every model ray test.
struct PICK_RESULT
{
    int32_t nIndex = -1;        // the hit, -1 when nothing was hit
    float fDistance = 10000.0f; // 10000 when nothing was hit
    uint8_t HitData[24] = {};
};
static_assert(sizeof(PICK_RESULT) == 32);

class CObjectModelMap
{
public:
    // Nearest hit of the ray (a look-at matrix from the origin) among the solid map objects near
    // the own craft that lie within twice their radius plus the margin of the origin, picked no
    // farther than the margin. Here it answers m_NextHit and keeps what it was asked.
    PICK_RESULT IntersectRayWithMargin(const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float margin)
    {
        m_LastRay = ray;
        m_vLastOrigin = origin;
        m_fLastMargin = margin;
        ++m_nRayTests;
        return m_NextHit;
    }

    // Distance to the nearest map-object mesh along the ray from the point, within the length;
    // 10000 when nothing is hit. Here it answers m_NextHit's distance.
    float IntersectRayNearest(const D3DXVECTOR3&, const D3DXVECTOR3&, float)
    {
        ++m_nRayTests;
        return m_NextHit.fDistance;
    }

    PICK_RESULT m_NextHit;
    D3DXMATRIX m_LastRay{};
    D3DXVECTOR3 m_vLastOrigin{};
    float m_fLastMargin = 0.0f;
    int m_nRayTests = 0;
};
