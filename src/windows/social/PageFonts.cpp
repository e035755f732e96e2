/*
 * Keeps one font object per text line, creates it when that line is first drawn, and passes device
 * events on to those that exist. Drawing goes through Font, which returns null without a device,
 * and the text is then skipped.
 */
#include "windows/social/PageFonts.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/TextureFont.h"

CPageFonts::CPageFonts(int pointSize, UINT textureWidth, UINT textureHeight)
    : m_nPointSize(pointSize), m_nTextureWidth(textureWidth), m_nTextureHeight(textureHeight)
{
}

CPageFonts::~CPageFonts()
{
    Delete();
}

void CPageFonts::Restore()
{
    m_bRestored = true;
    for (auto& font : m_Fonts)
        if (font) font->RestoreDeviceObjects();
}

void CPageFonts::Invalidate()
{
    m_bRestored = false;
    for (auto& font : m_Fonts)
        if (font) font->InvalidateDeviceObjects();
}

void CPageFonts::Delete()
{
    for (auto& font : m_Fonts)
        if (font) font->DeleteDeviceObjects();
    // Dropping the objects too makes the next Font call build new ones on the device of that
    // moment.
    m_Fonts.clear();
    m_bRestored = false;
}

CTextureFont* CPageFonts::Font(size_t line)
{
    // The slot is added before the device is checked, so it can stay null; the loops above test
    // for that. Growing the vector moves only the owning pointers, so font pointers already handed
    // out stay valid.
    if (line >= m_Fonts.size()) m_Fonts.resize(line + 1);
    if (!m_Fonts[line])
    {
        IDirect3DDevice9* device = GetAppDevice();
        if (!device) return nullptr;
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), m_nPointSize, 0, 0, m_nTextureWidth,
                                                   m_nTextureHeight, 0, 0);
        font->InitDeviceObjects(device);
        font->RestoreDeviceObjects();
        m_Fonts[line] = std::move(font);
    }
    return m_Fonts[line].get();
}

void CPageFonts::Draw(size_t line, int x, int y, DWORD colour, const char* text)
{
    if (CTextureFont* font = Font(line))
        font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text);
}

void CPageFonts::DrawCentred(size_t line, int centreX, int y, DWORD colour, const char* text)
{
    CTextureFont* font = Font(line);
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text);
    // Halving is in whole pixels: centre 100 and width 31 start at 85.
    font->DrawText(static_cast<float>(centreX - size.cx / 2), static_cast<float>(y), colour, text);
}
