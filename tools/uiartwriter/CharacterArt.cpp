// The character window's pictures and those of the screen pieces around it (centre notices, the
// arena observer's lists): plain bevelled panels and buttons of our own.
#include "uiartwriter/UiArt.h"

#include "platform/ImageFixtureWriters.h"

namespace uiart
{
namespace
{
struct CHARACTER_ART
{
    const char* name;
    int width, height;
    uint32_t rgb;
    bool bevel;       // a light top-left and dark bottom-right edge
    bool hollow = false; // only the border, the inside transparent
};

// The colours the picture tests look for.
const CHARACTER_ART kCharacterArt[] = {
    {"in_bk0", 512, 590, CHARACTER_ART_FRAME, true},
    {"in_bk1", 470, 420, CHARACTER_ART_STATUS_PAGE, true},
    {"in_bk2", 470, 420, CHARACTER_ART_SKILL_PAGE, true},
    {"uopbtn3", 60, 18, 0x3C5A78, true},
    {"uopbtn1", 60, 18, 0x2A3E54, true},
    {"uopbtn0", 60, 18, 0x5078A0, true},
    {"uopbtn2", 60, 18, 0x1E2C3A, true},
    {"stat02", 12, 12, CHARACTER_ART_STAT_BUTTON, true},
    {"stat03", 12, 12, 0x80C060, true},
    {"stat01", 12, 12, 0x304020, true},
    // The nickname button's "op_j" pictures are the option window's joystick button.
    // Centre notices: quest start, quest given up, mission and flight warnings.
    {"toimg0", 300, 60, 0x3070C0, true},
    {"toimg1", 300, 60, 0xC07030, true},
    {"outmiss", 300, 60, 0xC03030, true},
    {"outfly", 300, 60, 0xC0A030, true},
    // The observer's lists: a participant's frame, fallen frame and watched mark, the nation labels
    // and the two gauges.
    {"opernor", 122, 32, ARENA_ART_FRAME, true},
    {"operdie", 122, 32, ARENA_ART_FALLEN, true},
    {"opersel", 122, 32, 0xF0D040, false, true},
    {"operbcu", 80, 36, 0x3050A0, true},
    {"operani", 80, 36, 0xA03050, true},
    {"hp_bar", 118, 6, ARENA_ART_HP, false},
    {"dp_bar", 118, 6, ARENA_ART_DP, false},
};

std::vector<uint8_t> DrawCharacterArt(const CHARACTER_ART& art)
{
    orv::PngFixture png;
    png.width = static_cast<uint32_t>(art.width);
    png.height = static_cast<uint32_t>(art.height);
    png.pixels.resize(png.width * png.height * 4);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
        {
            uint32_t rgb = art.rgb;
            if (art.bevel && (x == 0 || y == 0)) rgb = (rgb >> 1 & 0x7F7F7F) + 0x606060;
            if (art.bevel && (x == art.width - 1 || y == art.height - 1)) rgb = rgb >> 1 & 0x7F7F7F;
            uint8_t* pixel = &png.pixels[(static_cast<size_t>(y) * art.width + x) * 4];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            const bool border = x == 0 || y == 0 || x == art.width - 1 || y == art.height - 1;
            pixel[3] = art.hollow && !border ? 0 : 255;
        }
    return orv::WritePngFixture(png);
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildCharacterArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const CHARACTER_ART& art : kCharacterArt) entries.push_back({art.name, DrawCharacterArt(art)});
    return entries;
}

} // namespace uiart
