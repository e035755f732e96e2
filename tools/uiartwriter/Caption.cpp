/*
 * Turns GBK strings into blended pixels on a Canvas. A button caption gets its style from the
 * state, is centred in its box, then goes to DrawCaption, which rasterizes and blends it.
 * Measuring and drawing share one font cache. Without a font, sizes are 0 and the canvas stays
 * untouched.
 */
#include "uiartwriter/Caption.h"

#include "uiartwriter/Canvas.h"

#include "platform/GlyphRasterizer.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace uiart
{
namespace
{
// Asked for by name, so that Latin letters and digits come from it too, as the captions' Chinese
// words do.
constexpr const char* kCaptionFace = "WenQuanYi Micro Hei";

const orv::GlyphRasterizer* CaptionFont(const CAPTION_STYLE& style)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<orv::GlyphRasterizer>> fonts;
    // The added 36, half of 72, rounds the pixel height to nearest: 9 points give -900 / 72 = -12,
    // 14 give -19. A failed creation leaves the entry null, so the next call tries again.
    auto& font = fonts[{style.points, style.bold}];
    // A negative height is the character height, as the client's fonts ask for theirs.
    if (!font) font = orv::GlyphRasterizer::Create(kCaptionFace, -(style.points * 96 + 36) / 72, style.bold);
    return font.get();
}

uint32_t Darker(uint32_t rgb)
{
    // The mask drops bits shifted in from the neighbouring channel; 0xE8 becomes 0x1D.
    return rgb >> 3 & 0x1F1F1F;
}
} // namespace

int CaptionWidth(const char* gbk, const CAPTION_STYLE& style)
{
    const orv::GlyphRasterizer* font = CaptionFont(style);
    return font ? font->MeasureText(gbk).width : 0;
}

int CaptionHeight(const CAPTION_STYLE& style)
{
    const orv::GlyphRasterizer* font = CaptionFont(style);
    return font ? font->GetLineHeight() : 0;
}

void DrawCaption(Canvas& canvas, int x, int y, const char* gbk, const CAPTION_STYLE& style, Align align)
{
    const orv::GlyphRasterizer* font = CaptionFont(style);
    if (!font || !gbk || !*gbk) return;
    const orv::GlyphBitmap text = font->RenderText({gbk, std::strlen(gbk)});
    if (align == Align::Centre) x -= text.width / 2;
    if (align == Align::Right) x -= text.width;
    const auto lay = [&](int dx, int dy, uint32_t rgb)
    {
        for (int row = 0; row < text.height; ++row)
            for (int column = 0; column < text.width; ++column)
                canvas.Blend(x + column + dx, y + row + dy, rgb, text.coverage[static_cast<size_t>(row * text.width + column)]);
    };
    // The shadow goes first so that the face covers it where they overlap.
    if (style.shadow) lay(1, 1, Darker(style.rgb));
    lay(0, 0, style.rgb);
}

void DrawCaptionCentred(Canvas& canvas, int left, int top, int width, int height, const char* gbk,
                        const CAPTION_STYLE& style)
{
    // A line taller than the box starts above it; only the canvas edge clips.
    DrawCaption(canvas, left + width / 2, top + (height - CaptionHeight(style)) / 2, gbk, style, Align::Centre);
}

void DrawButtonCaption(Canvas& canvas, const char* gbk, int state, int points)
{
    CAPTION_STYLE style;
    style.points = points;
    int shift = 0;
    switch (state)
    {
    case 0: style.rgb = 0xFFF4C8; break;
    case 1:
        style.rgb = 0xFFFFFF;
        shift = 1;
        break;
    case 2:
        style.rgb = 0x8C8C8C;
        style.shadow = false;
        break;
    default: style.rgb = 0xE4E4E4; break;
    }
    // Shifting the origin but not the size moves the whole caption by one pixel.
    DrawCaptionCentred(canvas, shift, shift, canvas.Width(), canvas.Height(), gbk, style);
}

} // namespace uiart
