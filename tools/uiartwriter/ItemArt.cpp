// The item windows' own pictures: the inventory and equipment panels, their buttons, gauges and
// marks, the damage digits, the channel and face-change panels, the item tooltip frame, and the
// item icons of "item.tex".
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include "platform/ImageFixtureWriters.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace itemart
{
// An RGBA raster for the simpler pictures, those without captions; pictures with words are drawn
// on Canvas instead. Colours come in as 0xRRGGBB with a separate alpha, and every drawing method
// ends in Set, so clipping and byte order are settled in one place.
class Picture
{
public:
    Picture(int width, int height, uint32_t rgb, uint8_t alpha = 255)
        : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width * height) * 4)
    {
        // The vector starts zeroed, so this fill gives the picture its background; an alpha of 0
        // leaves it fully transparent until something is drawn.
        Box(0, 0, width, height, rgb, alpha);
    }
    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255)
    {
        // Clipping happens here pixel by pixel, so Box and Frame may reach past the edges without
        // writing outside m_Pixels.
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
        // Rows run from the top down without padding: in a 30-pixel-wide picture, (5, 13) is pixel
        // 13 * 30 + 5 = 395 and starts at byte 1580.
        uint8_t* pixel = &m_Pixels[static_cast<size_t>(y * m_Width + x) * 4];
        pixel[0] = static_cast<uint8_t>(rgb >> 16);
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb);
        // Alpha is stored, not blended, so a later shape replaces whatever lies under it.
        pixel[3] = alpha;
    }
    // Takes a size, where Canvas::Rect takes the right and bottom edges. A width or height of zero
    // or less draws nothing.
    void Box(int x, int y, int width, int height, uint32_t rgb, uint8_t alpha = 255)
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) Set(column, row, rgb, alpha);
    }
    // Draws a one-pixel border just inside the given rectangle, opaque whatever the background's
    // alpha. The corners are written twice with the same colour, which changes nothing.
    void Frame(int x, int y, int width, int height, uint32_t rgb)
    {
        Box(x, y, width, 1, rgb);
        Box(x, y + height - 1, width, 1, rgb);
        Box(x, y, 1, height, rgb);
        Box(x + width - 1, y, 1, height, rgb);
    }
    std::vector<uint8_t> Png() const
    {
        orv::PngFixture png;
        png.width = static_cast<uint32_t>(m_Width);
        png.height = static_cast<uint32_t>(m_Height);
        png.pixels = m_Pixels;
        return orv::WritePngFixture(png);
    }

private:
    int m_Width, m_Height;
    // Four bytes a pixel in the order red, green, blue, alpha; the size must stay m_Width *
    // m_Height * 4, since Set indexes by it.
    std::vector<uint8_t> m_Pixels;
};

constexpr uint32_t kPanelColour = 0x203040;
constexpr uint32_t kEdgeColour = 0x7090B0;
constexpr uint32_t kCellColour = 0x101820;
constexpr uint32_t kButtonColour = 0x3C5A78;

// A panel with a title strip along its top, the title's words in it.
std::vector<uint8_t> Panel(int width, int height, const char* title = nullptr)
{
    Canvas canvas(width, height);
    canvas.Fill(kPanelColour);
    canvas.Rect(0, 0, width, 20, 0x344C64);
    // The outline comes after the strip, which would otherwise cover the panel's top edge and the
    // upper part of its sides.
    canvas.Outline(kEdgeColour);
    // The title's box covers rows 1 to 19, the strip without its outline row. A null title leaves
    // the strip empty.
    if (title) DrawCaptionCentred(canvas, 0, 1, width, 19, title, TITLE_CAPTION);
    return canvas.Png();
}

// Seven-segment digits, one glyph cell each, in a strip of ten.
std::vector<uint8_t> DigitStrip(int glyphWidth, int glyphHeight, uint32_t rgb)
{
    // Segments a..g as bits 0..6.
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The background has alpha 0, so only the strokes show when a digit is laid over the scene.
    Picture p(glyphWidth * 10, glyphHeight, 0, 0);
    // A stroke is t pixels thick, w is a digit's width and h the step between its horizontal
    // strokes. An 18 x 15 cell gives w = 12 and h = 6: the strokes start at rows 1, 7 and 13, and
    // the last ends on row 14, the cell's bottom row.
    const int w = glyphWidth - 6, h = (glyphHeight - 3) / 2, t = 2;
    for (int d = 0; d < 10; ++d)
    {
        // The margin of 3 on each side, taken off in w, keeps neighbouring digits 6 pixels apart.
        const int x = d * glyphWidth + 3, y = 1;
        const uint8_t s = kSegments[d];
        if (s & 0x01) p.Box(x, y, w, t, rgb);
        // Upright strokes are h + 1 long, so the upper one runs into the first row of the middle
        // stroke, where the lower one begins, and no gap opens between them.
        if (s & 0x02) p.Box(x + w - t, y, t, h + 1, rgb);
        if (s & 0x04) p.Box(x + w - t, y + h, t, h + 1, rgb);
        if (s & 0x08) p.Box(x, y + 2 * h, w, t, rgb);
        if (s & 0x10) p.Box(x, y + h, t, h + 1, rgb);
        if (s & 0x20) p.Box(x, y, t, h + 1, rgb);
        if (s & 0x40) p.Box(x, y + h, w, t, rgb);
    }
    return p.Png();
}

std::vector<uint8_t> Plain(int width, int height, uint32_t rgb, uint8_t alpha = 255)
{
    return Picture(width, height, rgb, alpha).Png();
}

// States are 0 pointed at, 1 pressed, 2 disabled, 3 normal, the numbering DrawButtonCaption takes
// too. The mask guards only the tint lookup; the outline and the caption use the state as given.
std::vector<uint8_t> Button(int width, int height, int state, const char* caption = nullptr)
{
    static const int kTint[4] = {130, 70, 45, 100};
    const int tint = kTint[state & 3];
    // Each channel is scaled and divided before it is shifted back, so no remainder spills into
    // its neighbour. At 130 percent 0x3C5A78 becomes 0x4E759C; a base channel above 196 would pass
    // 255 and corrupt the colour.
    const uint32_t face = ((kButtonColour >> 16 & 0xFF) * tint / 100) << 16 | ((kButtonColour >> 8 & 0xFF) * tint / 100) << 8 |
                          (kButtonColour & 0xFF) * tint / 100;
    Canvas canvas(width, height);
    canvas.Fill(face);
    canvas.Outline(state == 1 ? 0x202020 : 0xA0B8D0);
    if (caption) DrawButtonCaption(canvas, caption, state);
    return canvas.Png();
}

// The load gauge at 0..10 tenths.
std::vector<uint8_t> Gauge(int tenths)
{
    Picture p(104, 12, 0x101010);
    // Ten pixels a tenth: 7 fills 70 of the 100 inner pixels, 0 draws no bar, and 10 ends two
    // pixels short of the right edge. The bar turns red from 9.
    p.Box(2, 2, tenths * 10, 8, tenths > 8 ? 0xC03030 : 0x30A050);
    p.Frame(0, 0, 104, 12, kEdgeColour);
    return p.Png();
}

std::vector<uint8_t> Face(int number)
{
    // The number only picks the background, one colour below 100 and another from there on; faces
    // of the same group look alike.
    Picture p(64, 64, number < 100 ? 0x8A6A50 : 0x50708A);
    p.Box(20, 14, 24, 28, 0xE0C0A0);
    p.Frame(0, 0, 64, 64, kEdgeColour);
    return p.Png();
}

// An item icon: a tinted square with a mark by the kind of item.
std::vector<uint8_t> Icon(uint32_t rgb, int mark)
{
    Picture p(30, 30, rgb);
    p.Frame(0, 0, 30, 30, 0xE0E0E0);
    // The marks are centred in the 30 x 30 square; any number other than 0, 1 or 2 gets the dot.
    switch (mark)
    {
    case 0: p.Box(5, 13, 20, 4, 0xF0F0F0); break;               // a barrel
    case 1: p.Box(8, 8, 14, 14, 0xF0F0F0); break;               // a plate
    case 2: p.Box(13, 5, 4, 20, 0xF0F0F0); p.Box(5, 13, 20, 4, 0xF0F0F0); break; // a cross
    default: p.Box(11, 11, 8, 8, 0xF0F0F0); break;              // a dot
    }
    return p.Png();
}
} // namespace itemart

std::vector<orvpack::ArchiveEntry> BuildItemArt()
{
    using namespace itemart;
    std::vector<orvpack::ArchiveEntry> entries = {
        {"w_wi12", Panel(436, 265, "道具")},
        {"w_wi11", Panel(294, 265, "装备")},
        {"w_w11", Plain(64, 64, 0x182430)},
        {"itemsl", Plain(32, 32, 0xF0D040, 96)},
        {"selicon", Plain(32, 32, 0x40D0F0, 96)},
        {"iFocus", Plain(30, 30, 0xF0F040, 160)},
        {"innom", Plain(48, 40, 0x283848)},
        {"grTarget", Plain(64, 64, 0xF04040, 128)},
        {"DgNormal", DigitStrip(18, 15, 0xFFFFFF)},
        {"DgCriti", DigitStrip(22, 19, 0xFFE040)},
        {"DgMiss", Plain(40, 15, 0xA0A0A0)},
        {"chbk", Panel(209, 160)},
        {"chtitle", Plain(215, 18, 0x405870)},
        {"chhlgt", Plain(160, 16, 0xD0D0D0, 160)},
        {"cchangeBG", Panel(487, 280)},
        {"csel", Plain(64, 64, 0xF0D040, 96)},
    };
    // Shared by all the loops below; the longest name, such as "cchangeB3", takes 10 bytes with
    // its terminator.
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "ieg%d", state);
        entries.push_back({name, Button(64, 18, state, "装备")});
        // The face change's arrows and its change and cancel buttons.
        const struct
        {
            const char* prefix;
            const char* words;
        } faceButtons[] = {{"crightB", ">"}, {"cleftB", "<"}, {"cchangeB", "更换"}, {"ccancel", "取消"}};
        for (const auto& button : faceButtons)
        {
            std::snprintf(name, sizeof(name), "%s%d", button.prefix, state);
            // The second letter tells the tall, narrow arrows from the wide word buttons, so a new
            // prefix with 'r' or 'l' there would get an arrow's size.
            const bool arrow = button.prefix[1] == 'r' || button.prefix[1] == 'l';
            entries.push_back({name, Button(arrow ? 24 : 96, arrow ? 64 : 24, state, button.words)});
        }
    }
    for (int state = 0; state < 2; ++state)
        for (int button = 0; button < 5; ++button)
        {
            // The state comes before the button number: "inven13" is button 3 in state 1.
            std::snprintf(name, sizeof(name), "inven%d%d", state, button);
            entries.push_back({name, Plain(48, 40, state ? 0x6080A0 : 0x405870)});
        }
    // Both ends count, so there are eleven gauges, "ig0" to "ig10".
    for (int tenths = 0; tenths <= 10; ++tenths)
    {
        std::snprintf(name, sizeof(name), "ig%d", tenths);
        entries.push_back({name, Gauge(tenths)});
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // Row first, then column: "w_whi11" is the dark centre, and the eight around it take
            // the edge colour.
            std::snprintf(name, sizeof(name), "w_whi%d%d", row, column);
            entries.push_back({name, Plain(row == 1 ? 4 : 4, 4, row == 1 && column == 1 ? 0x101820 : kEdgeColour, 230)});
        }
    // Two groups of six, "c000" to "c005" and "c100" to "c105", one on each side of the limit at
    // which Face changes colour.
    for (int base : {0, 100})
        for (int face = base; face < base + 6; ++face)
        {
            std::snprintf(name, sizeof(name), "c%03d", face);
            entries.push_back({name, Face(face)});
        }
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildItemIconArt()
{
    using namespace itemart;
    // The sample items' image numbers (the armour's and the engine's are 0, their craft model's),
    // the pilots' skill, and the fallback every unknown number shows.
    struct ICON
    {
        // Names are text with their leading zeros. Two of them, "07002000" and "07003000", also
        // occur in BuildBigItemArt with other pictures, so the two lists would clash under one set
        // of names.
        const char* name;
        uint32_t rgb;
        // Passed to Icon as its mark; 3 falls to the default there and gives the dot.
        int mark;
    };
    static const ICON kIcons[] = {
        {"07900270", 0x606060, 3}, {"07000022", 0xC0A020, 3}, {"05000004", 0x4060A0, 0},
        {"05000005", 0x6040A0, 0}, {"07002000", 0x40A060, 1}, {"07003000", 0xA04060, 2},
        {"07004000", 0x8040A0, 3}, {"07811010", 0x3080C0, 2}, {"00000000", 0x40A060, 1},
    };
    std::vector<orvpack::ArchiveEntry> entries;
    for (const ICON& icon : kIcons) entries.push_back({icon.name, Icon(icon.rgb, icon.mark)});
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildBigItemArt()
{
    using namespace itemart;
    // The big pictures of the item information and the cash shop: the sample weapons and armour,
    // and the enchant card that also stands for the lucky coin; a framed plate with a barrel or a
    // plate, 84 x 50.
    struct BIG_PICTURE
    {
        const char* name;
        uint32_t rgb;
        bool barrel;
    };
    static const BIG_PICTURE kPictures[] = {
        {"07001000", 0x506070, true},
        {"07002000", 0x40A060, false},
        {"07006000", 0x705060, true},
        {"07003000", 0xA08030, false}};
    std::vector<orvpack::ArchiveEntry> entries;
    for (const BIG_PICTURE& picture : kPictures)
    {
        Picture p(84, 50, picture.rgb);
        p.Frame(0, 0, 84, 50, 0xE0E0E0);
        // Both marks are centred: the barrel leaves 10 pixels at each end and 22 above and below,
        // the plate 27 at the sides and 10 above and below.
        if (picture.barrel)
            p.Box(10, 22, 64, 6, 0xF0F0F0);
        else
            p.Box(27, 10, 30, 30, 0xF0F0F0);
        entries.push_back({picture.name, p.Png()});
    }
    return entries;
}
} // namespace uiart
