#pragma once
// The game camera: follows the own craft or the walking pilot and sets the view.
// Least form until the camera is built: it stands still.

#include "app/D3DCamera.h"

class CCamera;
inline CCamera* g_pCamera = nullptr;

class CCamera
{
public:
    CCamera() { g_pCamera = this; }
    virtual ~CCamera()
    {
        if (g_pCamera == this) g_pCamera = nullptr;
    }

    CD3DCamera m_D3DCamera;
};
