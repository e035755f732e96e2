#pragma once
// The fonts of a community page: one per line it shows, made on first use, so that a line's
// texture is drawn again only when its own text changes.

#include "platform/Types.h"

#include <memory>
#include <vector>

class CTextureFont;

class CPageFonts
{
public:
    CPageFonts(int pointSize, UINT textureWidth, UINT textureHeight);
    ~CPageFonts();

    void Restore();
    void Invalidate();
    void Delete();

    // The font of that line; null without a device.
    CTextureFont* Font(size_t line);
    void Draw(size_t line, int x, int y, DWORD colour, const char* text);
    // Centred on centreX.
    void DrawCentred(size_t line, int centreX, int y, DWORD colour, const char* text);

private:
    int m_nPointSize;
    UINT m_nTextureWidth;
    UINT m_nTextureHeight;
    bool m_bRestored = false;
    std::vector<std::unique_ptr<CTextureFont>> m_Fonts;
};
