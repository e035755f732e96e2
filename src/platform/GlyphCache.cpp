/*
 * Keeps rasterized glyphs per font and lays GBK text out as a list of references to them.
 * Measuring and layout both cut the text into one- or two-byte characters and fetch each through
 * Find, which rasterizes a character on first use and stores its image with its ink and border
 * spans. Nothing is evicted, so the pointers handed out in PlacedGlyph stay valid for as long as
 * the cache lives.
 */
#include "platform/GlyphCache.h"

#include "platform/TextCodec.h"

#include <map>
#include <string>
#include <tuple>

namespace orv
{
namespace
{

// A lead byte with nothing after it counts as a single character. The result is at least 1, so the
// loops over a text always move forward.
size_t CharacterSize(std::string_view text)
{
    return text.size() >= 2 && IsGbkLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1;
}

// The code point of one GBK character; '?' for bytes that name none.
char32_t ToCodePoint(std::string_view character)
{
    const std::u16string utf16 = GbkToUtf16(character);
    if (utf16.empty()) return U'?';
    return utf16[0];
}

// Runs of nonzero bytes of a w x h mask, one span list for the whole mask; `shift` moves the
// columns and rows back to the glyph image's corner.
std::vector<GlyphSpan> SpansOf(const std::vector<uint8_t>& mask, int width, int height, int shift)
{
    // For example, a row 0 0 9 9 0 gives columns [2, 4) with shift 0, or [1, 3) one row higher
    // with shift 1. Blank rows add nothing.
    std::vector<GlyphSpan> spans;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;)
        {
            if (row[x] == 0)
            {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < width && row[x] != 0) ++x;
            spans.push_back({static_cast<int16_t>(y - shift), static_cast<int16_t>(begin - shift),
                             static_cast<int16_t>(x - shift)});
        }
    }
    return spans;
}

// Pixels inked at least half, spread one step in each of the four directions, as spans relative
// to the glyph image's corner (so they start at -1).
std::vector<GlyphSpan> BuildOutline(const GlyphImage& glyph)
{
    // The mask has a one-pixel frame around the glyph, so spreading from an edge pixel needs no
    // bounds check.
    const int width = glyph.width + 2;
    const int height = glyph.height + 2;
    std::vector<uint8_t> outline(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
        {
            if (glyph.coverage[static_cast<size_t>(y) * glyph.width + x] < 128) continue;
            const int cx = x + 1, cy = y + 1;
            // The pixel itself is not marked, only its neighbours: a lone pixel at (0, 0) gives
            // row -1 [0, 1), row 0 [-1, 0) and [1, 2), and row 1 [0, 1). In thicker strokes
            // neighbours mark one another, so the border spans also cover ink.
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                outline[static_cast<size_t>(cy + dy) * width + (cx + dx)] = 1;
        }
    return SpansOf(outline, width, height, 1);
}

} // namespace

GlyphCache* GlyphCache::Get(const char* face, int height, bool bold, bool italic)
{
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, std::unique_ptr<GlyphCache>> caches;
    Key key{face ? face : "", height, bold, italic};
    auto found = caches.find(key);
    if (found != caches.end()) return found->second.get();
    std::unique_ptr<GlyphRasterizer> rasterizer = GlyphRasterizer::Create(face, height, bold, italic);
    // A failure is not stored, so the next request for this font tries to load it again.
    if (!rasterizer) return nullptr;
    auto& slot = caches[key];
    slot = std::make_unique<GlyphCache>(std::move(rasterizer));
    return slot.get();
}

GlyphCache::GlyphCache(std::unique_ptr<GlyphRasterizer> rasterizer) : m_pRasterizer(std::move(rasterizer)) {}

// Needs a character of one or two bytes, since the first byte is read unchecked. Single bytes try
// the direct table first, then everything goes through the map.
const GlyphCache::CachedGlyph& GlyphCache::Find(std::string_view character)
{
    const bool single = character.size() == 1;
    const auto byte = static_cast<unsigned char>(character[0]);
    if (single && m_SingleByte[byte]) return *m_SingleByte[byte];
    // The bytes B0 A1 give the key 0xB0A1. A lead byte is never zero, so two-byte keys start above
    // 255 and cannot meet a single-byte one.
    const uint32_t key = single ? byte : (static_cast<uint32_t>(byte) << 8) | static_cast<unsigned char>(character[1]);
    auto found = m_Glyphs.find(key);
    if (found != m_Glyphs.end()) return found->second;
    CachedGlyph glyph;
    glyph.image = m_pRasterizer->RasterizeGlyph(ToCodePoint(character));
    glyph.inkSpans = SpansOf(glyph.image.coverage, glyph.image.width, glyph.image.height, 0);
    glyph.outlineSpans = BuildOutline(glyph.image);
    const CachedGlyph& cached = m_Glyphs.emplace(key, std::move(glyph)).first->second;
    if (single) m_SingleByte[byte] = &cached;
    return cached;
}

TextExtent GlyphCache::MeasureText(std::string_view gbk)
{
    TextExtent extent{0, GetLineHeight()};
    for (size_t pos = 0; pos < gbk.size();)
    {
        const size_t size = CharacterSize(gbk.substr(pos));
        extent.width += Find(gbk.substr(pos, size)).image.advance;
        pos += size;
    }
    return extent;
}

// Adds to `out` without clearing it, so several texts can be gathered in one list. The return
// value equals the width MeasureText gives for the same text.
int GlyphCache::LayoutText(std::string_view gbk, int x, int y, std::vector<PlacedGlyph>& out)
{
    const int baseline = y + m_pRasterizer->GetAscent();
    int penX = x;
    for (size_t pos = 0; pos < gbk.size();)
    {
        const size_t size = CharacterSize(gbk.substr(pos));
        const CachedGlyph& glyph = Find(gbk.substr(pos, size));
        pos += size;
        // The image's offsets apply to this glyph alone and do not move the pen. With y 100, an
        // ascent of 12 and an image top of 9, the glyph's first row lands at 103.
        out.push_back({&glyph.image, &glyph.inkSpans, &glyph.outlineSpans, penX + glyph.image.left,
                       baseline - glyph.image.top});
        penX += glyph.image.advance;
    }
    return penX - x;
}

} // namespace orv
