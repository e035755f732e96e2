#pragma once
// Captions: the game's own words drawn into the art when the sample content is written, with the
// CJK font the client draws its texts with, at the sizes of the windows' interface fonts.

#include <cstdint>

namespace uiart
{
class Canvas;

// The interface fonts' point size (9 points at 96 dots an inch: 12-pixel characters).
constexpr int CAPTION_POINTS = 9;

enum class Align
{
    Left,
    Centre,
    Right,
};

struct CAPTION_STYLE
{
    uint32_t rgb = 0xE8E8E8;
    int points = CAPTION_POINTS;
    bool bold = false;
    // A dark copy one pixel down and right, so that light words read on a light ground too.
    bool shadow = true;
};

// A window's title, and the labels beside its fields.
constexpr CAPTION_STYLE TITLE_CAPTION{0xF0F0F0, CAPTION_POINTS, true, true};
constexpr CAPTION_STYLE LABEL_CAPTION{0xB0C4D8, CAPTION_POINTS, false, true};

// Width in pixels of the GBK text; 0 when no font loads.
int CaptionWidth(const char* gbk, const CAPTION_STYLE& style);
// Height of a line of that style.
int CaptionHeight(const CAPTION_STYLE& style);
// Draws the text with the top of its line at y; x is its left edge, centre or right edge by
// `align`.
void DrawCaption(Canvas& canvas, int x, int y, const char* gbk, const CAPTION_STYLE& style, Align align = Align::Left);
// Draws the text centred in the rectangle.
void DrawCaptionCentred(Canvas& canvas, int left, int top, int width, int height, const char* gbk,
                        const CAPTION_STYLE& style);

// A button's caption centred on the whole picture, in the look of the state digit the art tables
// use (0 over, 1 pressed, 2 disabled, 3 normal): brighter when pointed at, one pixel down and right
// when pressed, grey when disabled.
void DrawButtonCaption(Canvas& canvas, const char* gbk, int state, int points = CAPTION_POINTS);

} // namespace uiart
