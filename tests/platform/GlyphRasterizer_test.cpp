/*
 * Draws short texts and checks their size, their amount of ink and their colour. Font metrics can
 * differ between machines, so sizes are compared with ranges or with each other and not with exact
 * numbers. Measuring and rendering must agree, because the bitmap is expected to be exactly as
 * large as the measured extent.
 */
#include "platform/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace
{

// Counts faint edge pixels as well as solid ones, since coverage above 0 is enough.
int InkedPixels(const orv::GlyphBitmap& bitmap)
{
    return static_cast<int>(
        std::count_if(bitmap.coverage.begin(), bitmap.coverage.end(), [](uint8_t c) { return c > 0; }));
}

TEST(GlyphRasterizer, MeasuresAndDrawsAsciiAndChineseText)
{
    auto font = orv::GlyphRasterizer::Create("Tahoma", 15, true);
    ASSERT_NE(font, nullptr);

    struct Case
    {
        const char* text;
        int minWidth;
        int maxWidth;
    };
    // "2026/12/13 21:05" and two Chinese words; the CJK characters come from the fallback font.
    const Case cases[] = {{"2026/12/13 21:05", 60, 160}, {"文件截图", 40, 80}, {"A战机B", 25, 70}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        orv::TextExtent extent = font->MeasureText(c.text);
        EXPECT_GE(extent.width, c.minWidth);
        EXPECT_LE(extent.width, c.maxWidth);
        EXPECT_GE(extent.height, 13);
        EXPECT_LE(extent.height, 19);

        orv::GlyphBitmap bitmap = font->RenderText(c.text);
        // A caller may reserve space from MeasureText alone, so the drawn bitmap must match it.
        EXPECT_EQ(bitmap.width, extent.width);
        EXPECT_EQ(bitmap.height, extent.height);
        ASSERT_EQ(bitmap.coverage.size(), static_cast<size_t>(bitmap.width * bitmap.height));
        // Two loose bounds catch a blank result and a solid block without fixing the glyph shapes.
        EXPECT_GT(InkedPixels(bitmap), bitmap.width) << "glyphs drawn";
        EXPECT_LT(InkedPixels(bitmap), bitmap.width * bitmap.height) << "not a filled box";
    }
}

TEST(GlyphRasterizer, WiderTextIsWiderAndBoldInksMore)
{
    auto regular = orv::GlyphRasterizer::Create("Tahoma", 15, false);
    auto bold = orv::GlyphRasterizer::Create("Tahoma", 15, true);
    ASSERT_TRUE(regular && bold);
    EXPECT_LT(regular->MeasureText("ab").width, regular->MeasureText("abab").width);
    // Empty text is valid and has no width; it is not an error.
    EXPECT_EQ(regular->MeasureText("").width, 0);
    EXPECT_GT(InkedPixels(bold->RenderText("Orvonline")), InkedPixels(regular->RenderText("Orvonline")));
}

TEST(GlyphRasterizer, ArgbCarriesColourWithCoverageAsAlpha)
{
    auto font = orv::GlyphRasterizer::Create("Tahoma", 15, false);
    ASSERT_NE(font, nullptr);
    orv::TextExtent extent;
    std::vector<uint32_t> pixels = font->RenderTextArgb("H", 0x00FFFF, &extent);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(extent.width * extent.height));
    uint32_t maxAlpha = 0;
    for (uint32_t p : pixels)
    {
        // The colour is checked on transparent pixels too: it is not scaled by coverage, which
        // appears only in the top byte.
        EXPECT_EQ(p & 0x00FFFFFF, 0x00FFFFu);
        maxAlpha = std::max(maxAlpha, p >> 24);
    }
    // A stem of the H must cover at least one pixel fully, so alpha reaches its maximum.
    EXPECT_EQ(maxAlpha, 255u);
}

TEST(GlyphRasterizer, RefusesEmptySize)
{
    EXPECT_EQ(orv::GlyphRasterizer::Create("Tahoma", 0, false), nullptr);
}

} // namespace
