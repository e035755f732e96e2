#include "platform/GlyphCache.h"

#include "platform/TextCodec.h"

#include <map>
#include <string>
#include <tuple>

namespace orv
{
namespace
{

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

// dst * (1 - a) + colour * a per channel, a = coverage / 256 (coverage 255 counts as whole);
// red and blue share one multiply, green takes another.
uint32_t Blend(uint32_t dst, uint32_t rgb, uint32_t coverage)
{
    if (coverage == 255) return rgb & 0x00FFFFFF;
    const uint32_t a = coverage + (coverage >> 7);
    const uint32_t inverse = 256 - a;
    const uint32_t redBlue = (((rgb & 0xFF00FF) * a + (dst & 0xFF00FF) * inverse) >> 8) & 0xFF00FF;
    const uint32_t green = (((rgb & 0x00FF00) * a + (dst & 0x00FF00) * inverse) >> 8) & 0x00FF00;
    return redBlue | green;
}

// Pixels inked at least half, spread one step in each of the four directions.
std::vector<uint8_t> BuildOutline(const GlyphImage& glyph)
{
    const int width = glyph.width + 2;
    std::vector<uint8_t> outline(static_cast<size_t>(width) * (glyph.height + 2), 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
        {
            if (glyph.coverage[static_cast<size_t>(y) * glyph.width + x] < 128) continue;
            const int cx = x + 1, cy = y + 1;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                outline[static_cast<size_t>(cy + dy) * width + (cx + dx)] = 1;
        }
    return outline;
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
    if (!rasterizer) return nullptr;
    auto& slot = caches[key];
    slot = std::make_unique<GlyphCache>(std::move(rasterizer));
    return slot.get();
}

GlyphCache::GlyphCache(std::unique_ptr<GlyphRasterizer> rasterizer) : m_pRasterizer(std::move(rasterizer)) {}

const GlyphCache::CachedGlyph& GlyphCache::Find(std::string_view character)
{
    const uint32_t key = character.size() == 2
                             ? (static_cast<uint32_t>(static_cast<unsigned char>(character[0])) << 8) |
                                   static_cast<unsigned char>(character[1])
                             : static_cast<unsigned char>(character[0]);
    auto found = m_Glyphs.find(key);
    if (found != m_Glyphs.end()) return found->second;
    CachedGlyph glyph;
    glyph.image = m_pRasterizer->RasterizeGlyph(ToCodePoint(character));
    glyph.outline = BuildOutline(glyph.image);
    return m_Glyphs.emplace(key, std::move(glyph)).first->second;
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

int GlyphCache::DrawText(std::string_view gbk, const PixelTarget& target, int x, int y, uint32_t rgb)
{
    const int baseline = y + m_pRasterizer->GetAscent();
    int penX = x;
    for (size_t pos = 0; pos < gbk.size();)
    {
        const size_t size = CharacterSize(gbk.substr(pos));
        const GlyphImage& glyph = Find(gbk.substr(pos, size)).image;
        pos += size;
        const int left = penX + glyph.left;
        const int top = baseline - glyph.top;
        penX += glyph.advance;
        for (int row = 0; row < glyph.height; ++row)
        {
            const int ty = top + row;
            if (ty < 0 || ty >= target.height) continue;
            const uint8_t* from = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
            uint32_t* to = target.pixels + static_cast<ptrdiff_t>(ty) * target.pitch;
            for (int column = 0; column < glyph.width; ++column)
            {
                const int tx = left + column;
                if (from[column] == 0 || tx < 0 || tx >= target.width) continue;
                to[tx] = Blend(to[tx], rgb, from[column]);
            }
        }
    }
    return penX - x;
}

void GlyphCache::DrawOutline(std::string_view gbk, const PixelTarget& target, int x, int y, uint32_t rgb)
{
    const int baseline = y + m_pRasterizer->GetAscent();
    int penX = x;
    for (size_t pos = 0; pos < gbk.size();)
    {
        const size_t size = CharacterSize(gbk.substr(pos));
        const CachedGlyph& glyph = Find(gbk.substr(pos, size));
        pos += size;
        const int width = glyph.image.width + 2;
        const int height = glyph.image.height + 2;
        const int left = penX + glyph.image.left - 1;
        const int top = baseline - glyph.image.top - 1;
        penX += glyph.image.advance;
        for (int row = 0; row < height; ++row)
        {
            const int ty = top + row;
            if (ty < 0 || ty >= target.height) continue;
            const uint8_t* from = glyph.outline.data() + static_cast<size_t>(row) * width;
            uint32_t* to = target.pixels + static_cast<ptrdiff_t>(ty) * target.pitch;
            for (int column = 0; column < width; ++column)
            {
                const int tx = left + column;
                if (from[column] != 0 && tx >= 0 && tx < target.width) to[tx] = rgb;
            }
        }
    }
}

} // namespace orv
