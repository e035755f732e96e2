#pragma once
// The falling weather object (a rain streak) and the view helpers it shares with the world's
// objects.

#include "core/SceneNode.h"
#include "platform/D3DXMath.h"

// A weather object that falls, faces the camera and bursts on the ground.
class CSceneEffect : public CSceneNode
{
public:
    CSceneEffect(float x, float y, float z, float speed, float dirX, float dirY, float dirZ);
    void Tick() override;

    D3DXMATRIX m_matWorld{};
    D3DXVECTOR3 m_vPos;
    D3DXVECTOR3 m_vDir;
    D3DXVECTOR3 m_vUp;
    float m_fSpeed;
};

// The inverse of the right-handed look-at: the world matrix of an object at eye facing at.
D3DXMATRIX WorldFromLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up);
// The eye and up vector of the view shown; zeros and (0, 1, 0) without a camera.
D3DXVECTOR3 GetCameraEye();
D3DXVECTOR3 GetCameraUp();
