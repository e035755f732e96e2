#pragma once
// A waypoint path that a unit or a shot follows.
// Least form until the cinema paths are built: a path of a given length in seconds that stays at
// the point it was placed at.

#include "platform/D3DXMath.h"

// One waypoint: position, direction and up first (56 bytes).
struct CINEMA_POINT
{
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vDir;
    D3DXVECTOR3 vUp;
    D3DXVECTOR3 vTarget;
    float fSpeed;
    float fSpeed2;
};
static_assert(sizeof(CINEMA_POINT) == 56);

class CCinemaPath
{
public:
    virtual ~CCinemaPath() = default;
    // Places the path at the point.
    void Transform(const CINEMA_POINT& placement, int) { m_Current = placement; }
    // Non-zero once the path has ended.
    int Tick(float elapsed)
    {
        m_fTime += elapsed;
        return m_fTime >= m_fLength ? 1 : 0;
    }
    void GetCurrentPoint(CINEMA_POINT& out) const { out = m_Current; }

    CINEMA_POINT m_Current{};
    float m_fTime = 0.0f;
    float m_fLength = 1.0f;
};
