#pragma once
// A font whose glyphs are drawn into a texture and drawn from there.
// Least form until the interface framework is built: it keeps its face and draws nothing.

#include "platform/Types.h"

#include <deque>
#include <string>

class IDirect3DDevice9;

class CTextureFont
{
public:
    CTextureFont(const char* faceName, int /*size*/, int /*weight*/, int /*flags*/, int /*textureWidth*/,
                 int /*textureHeight*/, int, int)
        : m_strFaceName(faceName ? faceName : "")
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

    // Draws the text with its top left corner at (x, y). The least form keeps the latest calls
    // instead, so that what a frame wrote can be read back.
    struct DRAWN_TEXT
    {
        int x, y;
        DWORD colour;
        std::string text;
    };
    void DrawText(int x, int y, DWORD colour, const char* text, DWORD /*flags*/ = 0, int = 0)
    {
        if (m_DrawnTexts.size() == DRAWN_TEXT_KEPT) m_DrawnTexts.pop_front();
        m_DrawnTexts.push_back({x, y, colour, text ? text : ""});
    }
    static constexpr size_t DRAWN_TEXT_KEPT = 16;
    std::deque<DRAWN_TEXT> m_DrawnTexts;

private:
    std::string m_strFaceName;
    IDirect3DDevice9* m_pDevice = nullptr;
};
