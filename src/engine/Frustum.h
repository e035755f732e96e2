#pragma once
// The view frustum: six planes from the device's view and projection transforms.
// Least form until the scene engine is built: it counts its builds and keeps no plane.

class IDirect3DDevice9;

class CFrustum
{
public:
    // Recomputes the planes from the device's current transforms; the far-plane override flag is
    // always 0 in the frame update.
    virtual void Build(IDirect3DDevice9*, int) { ++m_nBuilds; }
    virtual ~CFrustum() = default;
    // 1 when the sphere is not wholly outside any of the six planes (here every sphere is inside).
    int IsInside(float, float, float, float) const { return 1; }

    int m_nBuilds = 0;
};
