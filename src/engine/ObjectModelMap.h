#pragma once
// The models of the current map's objects and the ray tests against them.
// Least form until the map objects and their ray tests are built: a test hits what a test sets.

#include "platform/D3DXMath.h"

#include <cstdint>
#include <cstring>

class CMapObject;

// The answer of every model ray test.
struct PICK_RESULT
{
    int32_t nIndex = -1;        // the hit, -1 when nothing was hit
    float fDistance = 10000.0f; // 10000 when nothing was hit
    uint8_t HitData[24] = {};   // the hit normal first
};
static_assert(sizeof(PICK_RESULT) == 32);

inline D3DXVECTOR3 GetPickNormal(const PICK_RESULT& hit)
{
    D3DXVECTOR3 normal;
    std::memcpy(&normal, hit.HitData, sizeof(normal));
    return normal;
}
inline void SetPickNormal(PICK_RESULT& hit, const D3DXVECTOR3& normal)
{
    std::memcpy(hit.HitData, &normal, sizeof(normal));
}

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

    // The other ray tests answer the same, each counted; the ray is a look-at matrix from the origin.
    PICK_RESULT IntersectRay(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
    {
        return IntersectRayWithMargin(ray, origin, 0.0f);
    }
    PICK_RESULT IntersectRayInRadius(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
    {
        return IntersectRayWithMargin(ray, origin, 0.0f);
    }
    PICK_RESULT IntersectRayExceptKind9(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
    {
        return IntersectRayWithMargin(ray, origin, 0.0f);
    }
    // Six rays from the own craft (forward, backward, both sides, up, down), each reaching its own
    // length; here the answer is m_NextBoxHit.
    PICK_RESULT CollideBox(const D3DXMATRIX (&)[6], const float (&lengths)[6])
    {
        std::memcpy(m_fLastBoxLengths, lengths, sizeof(m_fLastBoxLengths));
        ++m_nBoxTests;
        return m_NextBoxHit;
    }
    // The same against the monsters near the own craft, with the struck monster's client index and
    // collision size; here m_NextMonsterHit with its index and size.
    PICK_RESULT CollideMonsters(const D3DXMATRIX (&)[6], const float (&)[6], float& outSize, int& outIndex)
    {
        outSize = m_fNextMonsterSize;
        outIndex = m_nNextMonsterIndex;
        ++m_nMonsterBoxTests;
        return m_NextMonsterHit;
    }
    // The map object under the position tested from that height; here m_pObjectBelow.
    CMapObject* PickAtHeight(const D3DXVECTOR3&, float) { return m_pObjectBelow; }

    PICK_RESULT m_NextHit;
    PICK_RESULT m_NextBoxHit;
    PICK_RESULT m_NextMonsterHit;
    float m_fNextMonsterSize = 0.0f;
    int m_nNextMonsterIndex = 0;
    CMapObject* m_pObjectBelow = nullptr;
    float m_fLastBoxLengths[6] = {};
    int m_nBoxTests = 0;
    int m_nMonsterBoxTests = 0;
    D3DXMATRIX m_LastRay{};
    D3DXVECTOR3 m_vLastOrigin{};
    float m_fLastMargin = 0.0f;
    int m_nRayTests = 0;
};
