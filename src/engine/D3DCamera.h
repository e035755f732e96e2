#pragma once
// The view and projection of a camera: eye, look-at and up give the left-handed view matrix, the
// view direction, the right and true-up directions and the billboard matrix, all recomputed
// together whenever the view changes; field of view, aspect and clip planes give the projection.

#include "platform/D3DXMath.h"

class CD3DCamera
{
public:
    // Eye at the origin looking along +z, field of view 60 degrees, aspect 1.333, planes 1 and 1000.
    CD3DCamera();

    void SetViewParams(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up);
    void SetProjParams(float fov, float aspect, float nearPlane, float farPlane);

    const D3DXVECTOR3& GetEyePt() const { return m_vEyePt; }
    const D3DXVECTOR3& GetLookatPt() const { return m_vLookatPt; }
    const D3DXVECTOR3& GetUpVec() const { return m_vUpVec; }
    // Normalised direction from the eye to the look-at point.
    const D3DXVECTOR3& GetViewDir() const { return m_vView; }
    // Normalised right direction: up x view.
    const D3DXVECTOR3& GetCross() const { return m_vCross; }
    // The up direction at right angles to the view: view x right.
    const D3DXVECTOR3& GetTrueUp() const { return m_vTrueUp; }
    const D3DXMATRIX& GetViewMatrix() const { return m_matView; }
    // The inverse of the view without its translation: turns a quad to face the camera.
    const D3DXMATRIX& GetBillboardMatrix() const { return m_matBillboard; }
    const D3DXMATRIX& GetProjMatrix() const { return m_matProj; }
    float GetFOV() const { return m_fFOV; }
    float GetAspect() const { return m_fAspect; }
    float GetNearPlane() const { return m_fNearPlane; }
    float GetFarPlane() const { return m_fFarPlane; }

private:
    D3DXVECTOR3 m_vEyePt;
    D3DXVECTOR3 m_vLookatPt;
    D3DXVECTOR3 m_vUpVec;
    D3DXVECTOR3 m_vView;
    D3DXVECTOR3 m_vCross;
    D3DXVECTOR3 m_vTrueUp;
    D3DXMATRIX m_matView;
    D3DXMATRIX m_matBillboard;
    float m_fFOV = 0.0f;
    float m_fAspect = 0.0f;
    float m_fNearPlane = 0.0f;
    float m_fFarPlane = 0.0f;
    D3DXMATRIX m_matProj;
};
