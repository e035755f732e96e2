#pragma once
// The sprite of the D3DX stand-in: textured screen rectangles drawn through the device with the
// texture colour modulated by an ARGB colour, alpha blended, depth off.

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x1;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x2;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 0x4;
constexpr DWORD D3DXSPRITE_BILLBOARD = 0x8;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x10;

class ID3DXSprite
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;

    // A transform applied to every sprite drawn after it (screen pixels in, screen pixels out).
    virtual HRESULT GetTransform(D3DXMATRIX* pTransform) = 0;
    virtual HRESULT SetTransform(const D3DXMATRIX* pTransform) = 0;

    // Between Begin and End the device keeps the sprite's states; End gives the caller's back
    // (unless D3DXSPRITE_DONOTSAVESTATE). A Draw outside Begin/End does both around itself.
    virtual HRESULT Begin(DWORD Flags) = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT Flush() = 0;

    // The source rectangle (null: the whole texture) drawn with its pCenter point at pPosition,
    // then moved by the sprite's transform.
    virtual HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                         const D3DXVECTOR3* pPosition, D3DCOLOR Color) = 0;
    // The older form: scaled about the rectangle's top-left corner, turned by Rotation radians about
    // pRotationCenter (in scaled pixels), then moved by pTranslation. Null vectors mean no change.
    virtual HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR2* pScaling,
                         const D3DXVECTOR2* pRotationCenter, float Rotation, const D3DXVECTOR2* pTranslation,
                         D3DCOLOR Color) = 0;

    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXSprite() = default;
};

using LPD3DXSPRITE = ID3DXSprite*;

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);
