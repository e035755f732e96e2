#pragma once
// The lens flare's five textures (the pictures of ".\Res-Tex\lens" in name order) and the unit
// quad its ten elements are drawn with, additively, facing the camera.

#include "core/SceneNode.h"

class CSunObject;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;

constexpr int LENS_TEXTURE_COUNT = 5;

class CLensFlare : public CSceneNode
{
public:
    ~CLensFlare() override;
    // Loads the textures; E_FAIL when the lens archive cannot be opened (the elements are then
    // drawn untextured).
    HRESULT InitDeviceObjects() override;
    // Makes the quad; E_FAIL when it cannot be made.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // Draws the sun's ten elements with its brightness.
    void RenderElements(const CSunObject& sun);

    IDirect3DTexture9* m_pTextures[LENS_TEXTURE_COUNT] = {};
    IDirect3DVertexBuffer9* m_pQuad = nullptr;
};
