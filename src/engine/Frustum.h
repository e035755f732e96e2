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

    // Whether a sphere lies inside the six planes; the least form says what a test sets.
    virtual bool IsInside(float, float, float, float) const { return m_bAllInside; }

    int m_nBuilds = 0;
    bool m_bAllInside = true;
};
