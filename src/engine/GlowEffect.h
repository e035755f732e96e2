#pragma once
// The glow and blur post-process over the finished frame.
// Least form until the glow pass is built: both passes stay off.

#include "engine/SceneNode.h"
#include "platform/D3DXMath.h"
#include "platform/Types.h"

struct XMODEL_MESH;

class CGlowEffect : public CSceneNode
{
public:
    BOOL m_bGlowEnabled = FALSE;
    BOOL m_bBlurEnabled = FALSE;

    // The glow: a reduced copy of the frame whose bright parts are added back onto it.
    void CaptureBackBuffer() { ++m_nCaptures; }
    void DrawOverlay() { ++m_nOverlays; }
    // The blur: the frame blurred in two passes and laid over itself.
    void ApplyBlur() { ++m_nBlurs; }
    void DrawResult() { ++m_nResults; }

    // The two optional mesh-shading effects models draw their subsets through (the first when
    // loaded, else the second); neither is loaded here. Each draws subset i of the mesh's drawable
    // mesh, shaded for mode 1 and plainly for any other mode.
    bool HasMeshEffectA() const { return false; }
    bool HasMeshEffectB() const { return false; }
    HRESULT DrawMeshSubsetA(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i, DWORD);
    HRESULT DrawMeshSubsetB(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i, DWORD);

    // Calls of each pass; nothing is drawn.
    int m_nCaptures = 0;
    int m_nOverlays = 0;
    int m_nBlurs = 0;
    int m_nResults = 0;
};
