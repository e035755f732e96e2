/*
 * Recomputes everything a camera offers inside two setters, one for the view side and one for the
 * projection, so the getters merely return stored results. The constructor runs both, which leaves
 * no matrix unset.
 */
#include "engine/D3DCamera.h"

namespace
{
constexpr float kDefaultFov = 1.0471976f; // 60 degrees
constexpr float kDefaultAspect = 1.333f;
} // namespace

CD3DCamera::CD3DCamera()
{
    SetViewParams(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f),
                  D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    SetProjParams(kDefaultFov, kDefaultAspect, 1.0f, 1000.0f);
}

void CD3DCamera::SetViewParams(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up)
{
    m_vEyePt = eye;
    m_vLookatPt = lookAt;
    m_vUpVec = up;

    D3DXMatrixLookAtLH(&m_matView, &m_vEyePt, &m_vLookatPt, &m_vUpVec);
    D3DXMatrixInverse(&m_matBillboard, nullptr, &m_matView);
    // The inverse view holds the eye position in this row; clearing it leaves pure rotation, so
    // the caller supplies the quad's own position.
    m_matBillboard._41 = 0.0f;
    m_matBillboard._42 = 0.0f;
    m_matBillboard._43 = 0.0f;

    const D3DXVECTOR3 view = m_vLookatPt - m_vEyePt;
    D3DXVec3Normalize(&m_vView, &view);
    D3DXVECTOR3 right;
    // With the constructor's vectors, (0,1,0) x (0,0,1) gives right (1,0,0).
    D3DXVec3Cross(&right, &m_vUpVec, &m_vView);
    D3DXVec3Normalize(&m_vCross, &right);
    D3DXVec3Cross(&m_vTrueUp, &m_vView, &m_vCross);
}

void CD3DCamera::SetProjParams(float fov, float aspect, float nearPlane, float farPlane)
{
    m_fFOV = fov;
    m_fAspect = aspect;
    m_fNearPlane = nearPlane;
    m_fFarPlane = farPlane;
    D3DXMatrixPerspectiveFovLH(&m_matProj, fov, aspect, nearPlane, farPlane);
}
