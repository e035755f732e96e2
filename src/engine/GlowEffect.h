#pragma once
// The glow and blur post-process over the finished frame: the overlay adds the squared bright
// parts of a reduced copy of the frame back onto it; the blur runs a 256 x 256 copy through the two
// passes of the effect "Res-Eff/gb.obj" and lays it over the frame. A device without the stretch
// filters gets neither; one without shaders or the effect file gets the overlay alone.

#include "platform/D3DXMath.h"
#include "platform/Types.h"

#include <cstdint>

struct XMODEL_MESH;
class ID3DXEffect;
class IDirect3DSurface9;
class IDirect3DTexture9;

class CGlowEffect
{
public:
    CGlowEffect();
    virtual ~CGlowEffect();
    CGlowEffect(const CGlowEffect&) = delete;
    CGlowEffect& operator=(const CGlowEffect&) = delete;

    // Decides, once per device, which passes the device can run, and loads the blur effect.
    HRESULT InitDeviceObjects();
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();

    // The glow: a 512 x 512 copy of the frame whose bright parts are added back onto it.
    void CaptureBackBuffer();
    void DrawOverlay();
    // The blur: the frame blurred in two passes and laid over itself.
    void ApplyBlur();
    void DrawResult();
    // The diffuse value the last overlay subtracted; the scene dims its fog by it.
    uint8_t GetOverlayThreshold() const { return m_nOverlayThreshold; }

    // The two optional mesh-shading effects models draw their subsets through (the first when
    // loaded, else the second); neither is loaded here. Each draws subset i of the mesh's drawable
    // mesh, shaded for mode 1 and plainly for any other mode.
    bool HasMeshEffectA() const { return false; }
    bool HasMeshEffectB() const { return false; }
    HRESULT DrawMeshSubsetA(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i, DWORD);
    HRESULT DrawMeshSubsetB(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i, DWORD);

    IDirect3DTexture9* m_pCaptureTexture = nullptr;
    IDirect3DSurface9* m_pCaptureSurface = nullptr;
    uint8_t m_nOverlayThreshold = 0;
    BOOL m_bGlowEnabled = TRUE; // the frame can be captured (the overlay runs)
    IDirect3DTexture9* m_pBlurTextureA = nullptr;
    IDirect3DSurface9* m_pBlurSurfaceA = nullptr;
    IDirect3DTexture9* m_pBlurTextureB = nullptr;
    IDirect3DSurface9* m_pBlurSurfaceB = nullptr;
    ID3DXEffect* m_pEffect = nullptr;
    const char* m_hTechnique = nullptr;
    const char* m_hWeight = nullptr;
    const char* m_hSrcMap = nullptr;
    BOOL m_bBlurEnabled = TRUE; // the blur shader runs
    int32_t m_nShaderMode = 0;  // 2: pixel shader 2.0, 1: 1.1, 0: no blur

private:
    void LoadEffect();
    void ReleaseTargets();
};
