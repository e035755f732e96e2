#pragma once
// The six planes of the current view volume, so that the scene, the map objects, the effects,
// the units and the models can skip what the camera cannot see. One exists, made by the scene
// and published as g_pFrustum.

#include "platform/D3DXMath.h"

class IDirect3DDevice9;

class CFrustum;
inline CFrustum* g_pFrustum = nullptr;

class CFrustum
{
public:
    CFrustum();
    virtual ~CFrustum();
    CFrustum(const CFrustum&) = delete;
    CFrustum& operator=(const CFrustum&) = delete;

    // Recomputes the planes from the device's view and projection transforms: 0 without a
    // device, else 1. A non-zero farPlane moves the far plane to that distance for the test (the
    // device keeps its own projection); callers pass 0. Virtual so that tests can watch the builds.
    virtual int Build(IDirect3DDevice9* pDevice, float farPlane);
    // 1 when the sphere is not wholly outside any of the six planes, else 0.
    int IsInside(float x, float y, float z, float radius) const;

    enum
    {
        PLANE_NEAR,
        PLANE_FAR,
        PLANE_LEFT,
        PLANE_RIGHT,
        PLANE_TOP,
        PLANE_BOTTOM,
        PLANE_COUNT
    };
    // Normalised, facing into the volume.
    D3DXPLANE m_Planes[PLANE_COUNT] = {};
};
