#pragma once
// A short translucent line drawn at every rain and snow object of the scene's weather list.

#include "core/SceneNode.h"

class IDirect3DVertexBuffer9;

class CWeatherStreaks : public CSceneNode
{
public:
    ~CWeatherStreaks() override;
    HRESULT InitDeviceObjects() override { return S_OK; }
    // Makes the line's two vertices; E_FAIL when the buffer cannot be made.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override { return S_OK; }
    void Render() override;

    IDirect3DVertexBuffer9* m_pVB = nullptr;
};
