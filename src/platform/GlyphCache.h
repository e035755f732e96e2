#pragma once
// Glyphs of one face and size kept after their first rasterising, so that text drawn again (a
// changed chat line, a label that moved to another slot) costs copies instead of FreeType work.
// The glyphs keep their ink and border as row spans, so that copying skips the empty pixels.
// One cache per face, size and style for the whole run; main thread only.

#include "platform/GlyphRasterizer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv
{

// One run of pixels of a glyph row, columns [begin, end) from the glyph's left edge.
struct GlyphSpan
{
    int16_t row;
    int16_t begin;
    int16_t end;
};

// A glyph laid out on a line: its coverage at (left, top), the columns of each row that hold ink,
// and the spans of its one-pixel border (every pixel one step left, up, right or down of a pixel
// inked at least half), relative to the same corner.
struct PlacedGlyph
{
    const GlyphImage* image;
    const std::vector<GlyphSpan>* inkSpans;
    const std::vector<GlyphSpan>* outlineSpans;
    int left;
    int top;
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
    // Appends the glyphs of the text with the top of its line at (x, y): callers copy them into
    // pixels of their own format. Returns the pen's advance.
    int LayoutText(std::string_view gbk, int x, int y, std::vector<PlacedGlyph>& out);

    size_t GetCachedGlyphCount() const { return m_Glyphs.size(); }

private:
    struct CachedGlyph
    {
        GlyphImage image;
        std::vector<GlyphSpan> inkSpans;
        std::vector<GlyphSpan> outlineSpans;
    };
    // The glyph of the GBK character at the text's start (one or two bytes).
    const CachedGlyph& Find(std::string_view character);

    std::unique_ptr<GlyphRasterizer> m_pRasterizer;
    // Keyed by the character's GBK bytes: a single byte, or lead byte * 256 + trail byte. Single
    // bytes are also found without hashing; the map's nodes never move.
    std::unordered_map<uint32_t, CachedGlyph> m_Glyphs;
    const CachedGlyph* m_SingleByte[256] = {};
};

} // namespace orv
