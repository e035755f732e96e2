// The shop family's pictures, part of "interface.tex": the building shops' rows, tabs, buttons and
// total boxes, the resupply shop's panel, buttons and check boxes, and the cash shop's frame, tabs,
// buttons, marks and stock badges.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <cstdio>
#include <iterator>

namespace uiart
{

const ART kShopInterfaceArt[] = {
    // The building shops (item, dye and war-point shops).
    {"sauok%d", 4, 1, 35, 16, Style::Button, 0x3C7840, -1, "购买"},
    {"wcash", 1, 1, 104, 16, Style::Flat, 0x281810},
    {"auslot", 1, 1, 253, 36, Style::Panel, 0x283848},
    {"slosel", 1, 1, 253, 36, Style::Panel, 0x486078},
    {"c_scrlbt", 1, 1, 11, 12, Style::Button, 0x607080, 3},
    // The skill shop.
    {"sksk%d", 4, 1, 200, 14, Style::Panel, 0x40506C},
    {"akslot", 1, 1, 157, 36, Style::Panel, 0x283848},
    {"ssslot", 1, 1, 157, 36, Style::Panel, 0x486078},
    // The warp shop.
    {"wpbk", 1, 1, 200, 150, Style::Panel, 0x243444},
    {"wptitle", 1, 1, 200, 20, Style::Flat, 0x3C5C7C},
    {"wpmove0%d", 3, 1, 38, 17, Style::Button, 0x3C7840, -1, "传送"},
    {"wphlgt", 1, 1, 168, 17, Style::Flat, 0x90A8C0},
    // The resupply shop. Its title stops short of the tax text, which the window writes 343 to the
    // right of the title's left edge on the title's line.
    {"FS_ttl", 1, 1, 340, 18, Style::Panel, 0x3C5C7C, -1, "补给站"},
    {"Fb_%d", 4, 1, 38, 17, Style::Button, 0x3C7840, -1, "补给"},
    {"all_nor", 1, 1, 38, 17, Style::Button, 0x405060},
    {"all_over", 1, 1, 38, 17, Style::Button, 0x6080A0},
    {"all_push", 1, 1, 38, 17, Style::Button, 0x80B0E0},
    // The cash shop.
    {"ca_bas", 1, 1, 591, 398, Style::Panel, 0x2A2038},
    {"casel", 1, 1, 405, 64, Style::Frame, 0xC0A0F0},
    {"ca1_ad%d", 11, 1, 842, 14, Style::Panel, 0x503868},
    {"canob%d", 3, 1, 90, 29, Style::Button, 0x806020, 3},
    {"cagift%d", 3, 1, 90, 29, Style::Button, 0x208060, 3},
    {"more_s%d", 4, 1, 16, 12, Style::Button, 0x808890, 3},
    {"ca_n%d", 2, 1, 24, 12, Style::Flat, 0xE04040},
    {"limited%d", 2, 1, 40, 12, Style::Flat, 0xD0A020},
    {"soldouts", 1, 1, 96, 60, Style::Flat, 0x602020},
    {"soldoutl", 1, 1, 140, 120, Style::Flat, 0x602020},
};
const size_t kShopInterfaceArtCount = std::size(kShopInterfaceArt);

namespace
{
// The resupply shop's background, drawn 9 right of and 491 above the window's corner (x0, H): each
// row's name right of its icon, the track its knob slides on, the words of the all-rows toggle
// and of the money and the total.
std::vector<uint8_t> ResupplyBackground()
{
    constexpr uint32_t kGround = 0x243444, kTrack = 0x101820;
    Canvas canvas(414, 276);
    canvas.Fill(kGround);
    canvas.Bevel(Scale(kGround, 160), Scale(kGround, 50));
    for (size_t row = 0; row < std::size(RESUPPLY_ROW_NAMES); ++row)
    {
        const int top = 31 + 36 * static_cast<int>(row);
        DrawCaption(canvas, 44, top + 2, RESUPPLY_ROW_NAMES[row].name, LABEL_CAPTION);
        canvas.Rect(131, top + 9, 204, top + 11, kTrack);
    }
    DrawCaption(canvas, 372, 1, "全部", LABEL_CAPTION, Align::Right);
    DrawCaption(canvas, 12, 251, "SPI", LABEL_CAPTION);
    DrawCaption(canvas, 282, 251, "合计", LABEL_CAPTION, Align::Right);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildShopInterfaceArt()
{
    std::vector<orvpack::ArchiveEntry> entries = ExpandArt(kShopInterfaceArt, kShopInterfaceArtCount);
    entries.push_back({"FS_bk", ResupplyBackground()});
    // The building shops' tab strips: four tabs of 60 pixels by gear type (B, I, M, A), the
    // strip's own tab lit.
    constexpr const char* kGearTabs[4] = {"B型", "I型", "M型", "A型"};
    for (int lit = 0; lit < 4; ++lit)
    {
        Canvas strip(240, 14);
        for (int tab = 0; tab < 4; ++tab)
        {
            strip.Rect(60 * tab, 0, 60 * tab + 60, 14, tab == lit ? 0x5078A0 : 0x30506C);
            strip.Rect(60 * tab, 0, 60 * tab + 1, 14, 0x182430);
            CAPTION_STYLE words;
            words.rgb = tab == lit ? 0xFFFFFF : 0xA8B4C0;
            words.points = 8;
            DrawCaptionCentred(strip, 60 * tab, 0, 60, 14, kGearTabs[tab], words);
        }
        char name[16];
        std::snprintf(name, sizeof(name), "stab%d", lit);
        entries.push_back({name, strip.Png()});
    }
    return entries;
}

} // namespace uiart
