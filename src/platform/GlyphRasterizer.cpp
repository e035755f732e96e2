/*
 * Finds font files through fontconfig and draws characters from them with FreeType, as single
 * glyph images or whole lines of text. Create opens a primary face for the requested family and,
 * where it is a different file, a CJK fallback, then hands both to one rasterizer object that owns
 * them. Text goes from GBK through UTF-8 to code points, and each passes through loadGlyph, which
 * picks the face and applies the bold and italic styling. The loaded glyph sits in a slot of its
 * face that the next load overwrites, so it is used up before another is loaded. For the same
 * reason the const drawing methods still change shared state and must not run at the same time on
 * one object.
 */
#include "platform/GlyphRasterizer.h"

#include "platform/DebugOut.h"
#include "platform/TextCodec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv
{
namespace
{

// Serves as the fallback for characters the requested face lacks, and as the primary family when
// the caller names none.
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

// Where a matched font lives: `index` selects the face within a file that holds several, and an
// empty path means nothing was found.
struct FontFile
{
    std::string path;
    int index = 0;
    bool bold = false; // the file itself is bold; otherwise bold is drawn by emboldening
};

// The file fontconfig picks for a family; empty when fontconfig has nothing at all.
FontFile MatchFont(const char* family, bool bold, const char* lang)
{
    FontFile found;
    // Runs once, on the first call; a failed start is remembered too, and every later match then
    // comes back empty.
    static const bool initialised = [] {
        if (!FcInit()) return false;
        // Fontconfig keeps its configuration until FcFini; nothing uses it once the program ends.
        std::atexit(FcFini);
        return true;
    }();
    if (!initialised) return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions complete the pattern with the configured rules and defaults, and
    // fontconfig expects them before a match is asked for. The match is the nearest font
    // available, so an unknown family usually still yields a file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match)
    {
        FcChar8* file = nullptr;
        int weight = FC_WEIGHT_REGULAR;
        // The string belongs to the match pattern, so it is copied into `path` before the pattern
        // is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found.path = reinterpret_cast<char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        found.bold = weight >= FC_WEIGHT_DEMIBOLD;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// The converter's output is valid UTF-8; a truncated sequence still only becomes '?'.
std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();)
    {
        auto byte = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes that the lead byte announces; 4 marks a byte that
        // cannot start a sequence.
        size_t extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 4;
        // The sequence needs `extra` bytes after this one. With two bytes left and two more
        // announced it is cut short, so one '?' is written and decoding resumes at the next byte.
        if (extra == 4 || (extra != 0 && extra >= text.size() - i))
        {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three
        // continuation bytes. For E4 B8 AD the code goes from 4 to 0x138 to 0x4E2D.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// Owns the library and up to two faces. Either face may be null, but not both, because the
// constructor takes its line metrics from one of them.
class FreeTypeRasterizer final : public GlyphRasterizer
{
public:
    FreeTypeRasterizer(FT_Library library, FT_Face primary, FT_Face fallback, bool embolden, bool italic)
        : m_library(library), m_primary(primary), m_fallback(fallback), m_embolden(embolden), m_italic(italic)
    {
        FT_Face metrics = m_primary ? m_primary : m_fallback;
        // FreeType measures in 64ths of a pixel, and adding 63 rounds up so that no part of a row
        // is lost: 650 becomes 11. The descender is negative below the baseline, hence the sign
        // change, and -130 becomes 3.
        m_ascent = static_cast<int>((metrics->size->metrics.ascender + 63) >> 6);
        m_descent = static_cast<int>((-metrics->size->metrics.descender + 63) >> 6);
    }

    ~FreeTypeRasterizer() override
    {
        // The faces belong to the library, so they go first.
        if (m_primary) FT_Done_Face(m_primary);
        if (m_fallback) FT_Done_Face(m_fallback);
        FT_Done_FreeType(m_library);
    }

    int GetAscent() const override { return m_ascent; }
    int GetLineHeight() const override { return m_ascent + m_descent; }

    // A glyph that cannot be loaded gives an empty image with no advance; one that loads but does
    // not render keeps its advance, so the text after it stays in place.
    GlyphImage RasterizeGlyph(char32_t code) const override
    {
        GlyphImage glyph;
        FT_Face face = loadGlyph(code);
        if (!face) return glyph;
        // Advances are rounded to the nearest whole pixel: 480 64ths, or 7.5 pixels, become 8.
        // Emboldening has already been applied, so its effect on the advance is included.
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
        const FT_Bitmap& source = face->glyph->bitmap;
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(source.width);
        glyph.height = static_cast<int>(source.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        // Rows are copied one at a time because FreeType's pitch may be larger than the width,
        // while the coverage is packed without padding.
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(source.buffer + static_cast<ptrdiff_t>(row) * source.pitch, glyph.width,
                        glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
        return glyph;
    }

    TextExtent MeasureText(std::string_view gbk) const override
    {
        TextExtent extent{0, m_ascent + m_descent};
        for (char32_t code : DecodeUtf8(GbkToUtf8(gbk)))
            if (FT_Face face = loadGlyph(code))
                extent.width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
        return extent;
    }

    GlyphBitmap RenderText(std::string_view gbk) const override
    {
        GlyphBitmap bitmap;
        // A first pass over the text sizes the bitmap and a second draws into it. Ink reaching
        // outside the summed advances or the line height is cut off by blit.
        TextExtent extent = MeasureText(gbk);
        bitmap.width = extent.width;
        bitmap.height = extent.height;
        bitmap.baseline = m_ascent;
        bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
        int penX = 0;
        for (char32_t code : DecodeUtf8(GbkToUtf8(gbk)))
        {
            FT_Face face = loadGlyph(code);
            if (!face || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
            blit(face->glyph, penX, bitmap);
            penX += static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        return bitmap;
    }

    std::vector<uint32_t> RenderTextArgb(std::string_view gbk, uint32_t rgb,
                                         TextExtent* extent) const override
    {
        GlyphBitmap bitmap = RenderText(gbk);
        if (extent) *extent = {bitmap.width, bitmap.height};
        std::vector<uint32_t> pixels(bitmap.coverage.size());
        // Coverage 128 with the colour 0xFF0000 gives 0x80FF0000. The colour is not multiplied by
        // the coverage, so blending has to apply the alpha.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (static_cast<uint32_t>(bitmap.coverage[i]) << 24) | (rgb & 0x00FFFFFF);
        return pixels;
    }

private:
    // Loads the glyph into its face's slot; the face that has the character, else the primary
    // face's missing-glyph box.
    FT_Face loadGlyph(char32_t code) const
    {
        FT_Face face = m_primary;
        // Index 0 is FreeType's answer for a character the face does not have.
        FT_UInt index = face ? FT_Get_Char_Index(face, code) : 0;
        if (index == 0 && m_fallback)
        {
            FT_UInt fallbackIndex = FT_Get_Char_Index(m_fallback, code);
            // The fallback takes over only if it has the character, or if there is no primary face
            // at all, in which case its own missing-glyph box is used.
            if (fallbackIndex != 0 || !face)
            {
                face = m_fallback;
                index = fallbackIndex;
            }
        }
        // Embedded bitmaps are refused so that the glyph arrives as an outline, which the slant
        // below needs.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return nullptr;
        if (m_embolden) FT_GlyphSlot_Embolden(face->glyph);
        if (m_italic) FT_GlyphSlot_Oblique(face->glyph);
        return face;
    }

    void blit(FT_GlyphSlot slot, int penX, GlyphBitmap& target) const
    {
        const FT_Bitmap& source = slot->bitmap;
        int left = penX + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards: with a baseline
        // of 12 and a top of 9, drawing starts at row 3.
        int top = target.baseline - slot->bitmap_top;
        for (unsigned row = 0; row < source.rows; ++row)
        {
            int y = top + static_cast<int>(row);
            if (y < 0 || y >= target.height) continue;
            const uint8_t* from = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
            for (unsigned column = 0; column < source.width; ++column)
            {
                int x = left + static_cast<int>(column);
                if (x < 0 || x >= target.width) continue;
                uint8_t& to = target.coverage[static_cast<size_t>(y) * target.width + x];
                // Neighbouring glyphs can overlap, as slanted ones do. Taking the larger coverage
                // stops the empty pixels of one glyph from erasing the ink of the one before.
                to = std::max(to, from[column]);
            }
        }
    }

    FT_Library m_library;
    FT_Face m_primary;
    FT_Face m_fallback;
    bool m_embolden;
    bool m_italic;
    int m_ascent = 0;
    int m_descent = 0;
};

// Opens the file and sets its size; the caller owns the returned face. Null covers an empty path,
// an unreadable file and a refused size alike.
FT_Face OpenFace(FT_Library library, const FontFile& file, int height)
{
    if (file.path.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    // A negative GDI height asks for the character height, which is the em size.
    FT_Size_RequestRec request{};
    request.type = height < 0 ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_CELL;
    // The size is given in 64ths of a pixel: height -12 asks for an em of 768, and 16 for a cell
    // of 1024.
    request.height = static_cast<FT_Long>(height < 0 ? -height : height) << 6;
    if (FT_Request_Size(face, &request) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

} // namespace

std::unique_ptr<GlyphRasterizer> GlyphRasterizer::Create(const char* face, int height, bool bold, bool italic)
{
    // Zero names no size in either of the two height conventions, so it is turned down before
    // anything is allocated.
    if (height == 0) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FontFile primaryFile = MatchFont(face ? face : kCjkFamily, bold, nullptr);
    FontFile fallbackFile = MatchFont(kCjkFamily, bold, "zh-cn");
    FT_Face primary = OpenFace(library, primaryFile, height);
    // If both matches lead to the same file, a second copy of the face would add no characters, so
    // none is opened.
    FT_Face fallback =
        fallbackFile.path == primaryFile.path ? nullptr : OpenFace(library, fallbackFile, height);
    if (!primary && !fallback)
    {
        DbgOut("GlyphRasterizer: no font for \"%s\"", face ? face : "");
        FT_Done_FreeType(library);
        return nullptr;
    }
    // Bold is drawn artificially only when the file is not bold already; otherwise the strokes
    // would be thickened twice. The flag follows the primary face when there is one, and applies
    // to fallback glyphs too.
    bool embolden = bold && !(primary ? primaryFile.bold : fallbackFile.bold);
    return std::make_unique<FreeTypeRasterizer>(library, primary, fallback, embolden, italic);
}

} // namespace orv
