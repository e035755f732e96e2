#pragma once
// Helpers the part drawings share: render states remembered and put back, the camera's values.

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

class CEffectEntry;

// The source and destination blend and the stage-0 colour operation, put back on leaving.
class CRememberedBlend
{
public:
    explicit CRememberedBlend(IDirect3DDevice9* device);
    ~CRememberedBlend();
    CRememberedBlend(const CRememberedBlend&) = delete;
    CRememberedBlend& operator=(const CRememberedBlend&) = delete;

private:
    IDirect3DDevice9* m_pDevice;
    DWORD m_dwSrc = 0, m_dwDest = 0, m_dwColorOp = 0;
};

struct EFFECT_CAMERA
{
    D3DXVECTOR3 vEye{0, 0, 0};
    D3DXVECTOR3 vUp{0, 1, 0};
    D3DXVECTOR3 vView{0, 0, 1};
    D3DXMATRIX mBillboard{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// The game camera's view this frame; looking along +z from the origin without a camera.
EFFECT_CAMERA GetEffectCamera();

// The entry's offset placed by its group's matrix.
D3DXVECTOR3 EntryWorldPosition(const CEffectEntry& entry);
// Scaling, then the camera-facing turn, then a turn about the view direction, at the position.
D3DXMATRIX BillboardMatrix(const EFFECT_CAMERA& camera, float size, float angle, bool turn,
                           const D3DXVECTOR3& position);
