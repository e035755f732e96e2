#pragma once
// A font whose glyphs are drawn into a texture and drawn from there.
// Least form until the interface framework is built: it keeps its face and draws nothing.

#include "platform/Types.h"

#include <string>

class IDirect3DDevice9;

class CTextureFont
{
public:
    CTextureFont(const char* faceName, int size, int weight, int flags, int textureWidth, int textureHeight,
                 int, int)
        : m_strFaceName(faceName ? faceName : ""), m_nSize(size), m_nWeight(weight), m_nFlags(flags),
          m_nTextureWidth(textureWidth), m_nTextureHeight(textureHeight)
    {
    }
    virtual ~CTextureFont() = default;

    HRESULT InitDeviceObjects(IDirect3DDevice9* device)
    {
        m_pDevice = device;
        return S_OK;
    }
    HRESULT RestoreDeviceObjects() { return S_OK; }
    HRESULT InvalidateDeviceObjects() { return S_OK; }
    HRESULT DeleteDeviceObjects()
    {
        m_pDevice = nullptr;
        return S_OK;
    }

    const std::string& GetFaceName() const { return m_strFaceName; }

private:
    std::string m_strFaceName;
    int m_nSize;
    int m_nWeight;
    int m_nFlags;
    int m_nTextureWidth;
    int m_nTextureHeight;
    IDirect3DDevice9* m_pDevice = nullptr;
};
