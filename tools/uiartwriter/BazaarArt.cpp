// The personal shop's pictures (part of "interface.tex"): the panel, the tab headers, the list and
// its rows, the title, total and sum boxes, the row, start, stop and exit buttons, the collapsed bar
// and the chooser buttons and lists.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <algorithm>
#include <string>

namespace uiart
{
namespace
{
struct BAZAAR_ART
{
    const char* name;
    int width;
    int height;
    uint32_t fill;
    uint32_t edge;
};

// Sell shops green, buy shops amber: a picture shows which kind of shop it is.
const BAZAAR_ART kBazaarArt[] = {
    {"sellback", 339, 275, 0x1C2A36, 0x7090B0},  {"BackList", 290, 180, 0x0E161E, 0x405868},
    {"BackList_0", 290, 180, 0x0E161E, 0x405868}, {"BackSum", 230, 19, 0x101820, 0x90A0B0},
    {"BackName", 231, 19, 0x101820, 0x90A0B0},    {"BackTotal", 132, 14, 0x101820, 0x90A0B0},
    {"selbar", 210, 18, 0x2A3A4A, 0x90A0B0},      {"sellLogTab", 316, 21, 0x2C5A3C, 0x80C090},
    {"buyLogTab", 316, 21, 0x6A5020, 0xD0B070},   {"BackTab_0", 316, 21, 0x2C5A3C, 0x80C090},
    {"BackTab_1", 316, 21, 0x6A5020, 0xD0B070},   {"BackTabV_0", 316, 21, 0x2C5A3C, 0x80C090},
    {"BackTabV_1", 316, 21, 0x6A5020, 0xD0B070},  {"BackItem_0", 290, 36, 0x18301E, 0x305840},
    {"BackItem_1", 290, 36, 0x302812, 0x584820},  {"SelItem_0", 290, 36, 0x2E6A40, 0x80C090},
    {"SelItem_1", 290, 36, 0x6A5420, 0xD0B070},   {"BackItemV_0", 290, 36, 0x18301E, 0x305840},
    {"BackItemV_1", 290, 36, 0x302812, 0x584820}, {"SelItemV_0", 290, 36, 0x2E6A40, 0x80C090},
    {"SelItemV_1", 290, 36, 0x6A5420, 0xD0B070},
    // The chooser button's pictures are the quick slot bar's page buttons.
    // The buy shop's chooser lists: eight rows of 15 pixels and a thumb column at x 214.
    {"Name", 226, 130, 0x0A1018, 0x90A0B0},      {"SelName", 204, 15, 0x3A5A7A, 0x3A5A7A},
    {"Sm-Scroll", 9, 30, 0x8CA0B4, 0xC0D0E0},
};

// Four looks of a button: hovered (0), pressed (1), disabled (2), normal (3).
struct BAZAAR_BUTTON_ART
{
    const char* prefix;
    int width;
    int height;
    uint32_t fill;
};

const BAZAAR_BUTTON_ART kBazaarButtons[] = {
    {"putBtn_", 36, 19, 0x3C78C8}, {"canBtn_", 36, 19, 0xC85A3C}, {"buyBtn_", 36, 19, 0x3CC85A},
    {"sellBtn_", 36, 19, 0xC8A03C}, {"startBtn_", 36, 19, 0x3CC8C8}, {"stopBtn_", 36, 19, 0xC83C78},
    {"exitBtn_", 48, 19, 0x8C8CA0}, {"c_up0", 10, 12, 0x8CA0B4},
};

uint32_t BazaarScaled(uint32_t rgb, int percent)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
    {
        const uint32_t channel = std::min<uint32_t>(255, ((rgb >> shift) & 0xFF) * static_cast<uint32_t>(percent) / 100);
        out |= channel << shift;
    }
    return out;
}

std::vector<uint8_t> BazaarPicture(int width, int height, uint32_t fill, uint32_t edge)
{
    Canvas canvas(width, height);
    canvas.Fill(fill);
    canvas.Outline(edge);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildBazaarArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const BAZAAR_ART& art : kBazaarArt)
        entries.push_back({art.name, BazaarPicture(art.width, art.height, art.fill, art.edge)});
    static constexpr int kBazaarTints[4] = {130, 70, 45, 100};
    for (const BAZAAR_BUTTON_ART& button : kBazaarButtons)
        for (int state = 0; state < 4; ++state)
        {
            const uint32_t face = BazaarScaled(button.fill, kBazaarTints[state]);
            entries.push_back({button.prefix + std::to_string(state),
                               BazaarPicture(button.width, button.height, face, BazaarScaled(face, 170))});
        }
    return entries;
}
} // namespace uiart
