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

    // Wheel values of WM_MOUSEWHEEL: the flight camera's distance, the select scene's eye.
    virtual void Zoom(int) {}
    virtual void MoveSelectScreenCamera(int) {}
    // Pointer steps since the previous message turn and raise the select scene's eye.
    virtual void RotateSelectScreenCamera(int, int) {}
    // Starts a shake of a random pattern; counted here.
    virtual void StartShake() { ++m_nShakeStarts; }
    int m_nShakeStarts = 0;

    // The frame update's views: the field view of the own craft, the same while it observes
    // another player, and the city view's turn by the pending amounts.
    virtual void FrameMove() {}
    virtual void FrameMoveObserve() {}
    virtual void ApplyPendingTurn() {}

    CD3DCamera m_D3DCamera;
    BOOL m_bMouseLook = FALSE; // the right button orbits the camera around the craft
};
