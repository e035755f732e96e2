#pragma once
// Glyphs of one face and size kept after their first rasterising, so that text drawn again (a
// changed chat line, a label that moved to another slot) costs copies instead of FreeType work.
// One cache per face, size and style for the whole run; main thread only.

#include "platform/GlyphRasterizer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace orv
{

// 32-bit pixels 0x00RRGGBB, rows top to bottom, `pitch` pixels apart.
struct PixelTarget
{
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class GlyphCache
{
public:
    // The shared cache of that font (height as GlyphRasterizer::Create takes it); null when no
    // font loads.
    static GlyphCache* Get(const char* face, int height, bool bold, bool italic);

    explicit GlyphCache(std::unique_ptr<GlyphRasterizer> rasterizer);

    int GetLineHeight() const { return m_pRasterizer->GetLineHeight(); }
    // Width of the GBK text (every byte drawn as text) and the line height.
    TextExtent MeasureText(std::string_view gbk);
    // Draws the text with the top of its line at (x, y), blending `rgb` over what is there by each
    // pixel's coverage, as anti-aliased text on a transparent background; pixels outside the
    // target are skipped. Returns the pen's advance.
    int DrawText(std::string_view gbk, const PixelTarget& target, int x, int y, uint32_t rgb);
    // Sets to `rgb` every pixel one step left, up, right or down of a glyph pixel inked at least
    // half (the text's top-left at (x, y) as above): a one-pixel border drawn under the text.
    void DrawOutline(std::string_view gbk, const PixelTarget& target, int x, int y, uint32_t rgb);

    size_t GetCachedGlyphCount() const { return m_Glyphs.size(); }

private:
    struct CachedGlyph
    {
        GlyphImage image;
        // The border mask, one pixel larger than the image on every side.
        std::vector<uint8_t> outline;
    };
    // The glyph of the GBK character at the text's start (one or two bytes).
    const CachedGlyph& Find(std::string_view character);

    std::unique_ptr<GlyphRasterizer> m_pRasterizer;
    // Keyed by the character's GBK bytes: a single byte, or lead byte * 256 + trail byte.
    std::unordered_map<uint32_t, CachedGlyph> m_Glyphs;
};

} // namespace orv
