#pragma once
// Text into bitmaps, in place of GDI fonts: a requested face ("Tahoma") resolves through
// fontconfig; characters the face lacks come from the CJK font. Text is GBK.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orv
{

struct TextExtent
{
    int width = 0;
    int height = 0; // one line: ascent plus descent
};

// 8-bit coverage, one byte a pixel, rows top to bottom without padding.
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int baseline = 0; // rows from the top to the baseline
    std::vector<uint8_t> coverage;
};

// One character's coverage and where it sits: `left` columns right of the pen and `top` rows
// above the baseline; the pen then moves on by `advance`.
struct GlyphImage
{
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class GlyphRasterizer
{
public:
    // height as a GDI font height: positive, the cell height in pixels (ascent plus descent);
    // negative, the character (em) height. Italic slants the outlines. Null when neither the face
    // nor the CJK fallback can be loaded.
    static std::unique_ptr<GlyphRasterizer> Create(const char* face, int height, bool bold,
                                                   bool italic = false);
    virtual ~GlyphRasterizer() = default;

    // Rows from the top of a line to its baseline, and the line's height.
    virtual int GetAscent() const = 0;
    virtual int GetLineHeight() const = 0;
    // One character (a Unicode code point); the missing-glyph box for one no face has.
    virtual GlyphImage RasterizeGlyph(char32_t code) const = 0;

    virtual TextExtent MeasureText(std::string_view gbk) const = 0;
    virtual GlyphBitmap RenderText(std::string_view gbk) const = 0;
    // 32-bit ARGB pixels of one colour (its alpha ignored) with the coverage as alpha.
    virtual std::vector<uint32_t> RenderTextArgb(std::string_view gbk, uint32_t rgb,
                                                 TextExtent* extent) const = 0;
};

} // namespace orv
