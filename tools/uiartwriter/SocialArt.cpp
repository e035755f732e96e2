// The chat and community windows' pictures: the chat bar and its tabs, the history frame, the
// community pages' backgrounds, row highlights and buttons, and the balloon frame.
#include "uiartwriter/UiArt.h"

#include "platform/ImageFixtureWriters.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace
{
// A filled rectangle with a one-pixel border; `alpha` for pieces drawn over the world.
std::vector<uint8_t> SocialPicture(int width, int height, uint32_t fill, uint32_t border, uint8_t alpha = 255)
{
    orv::PngFixture png;
    png.width = static_cast<uint32_t>(width);
    png.height = static_cast<uint32_t>(height);
    png.pixels.resize(static_cast<size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const uint32_t rgb = edge ? border : fill;
            uint8_t* pixel = &png.pixels[static_cast<size_t>(y * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            pixel[3] = alpha;
        }
    return orv::WritePngFixture(png);
}

struct SOCIAL_ART
{
    const char* name;
    int width;
    int height;
    uint32_t fill;
    uint32_t border;
    uint8_t alpha = 255;
};

// Each tab its own colour, so that a picture shows which tab is which.
constexpr uint32_t kTabColours[9] = {0xC0C0C0, 0xE0E0E0, 0xE04040, 0x40A0E0, 0x60E040,
                                     0xE040E0, 0x80E080, 0xE0A0A0, 0xA0A0E0};

const SOCIAL_ART kSocialArt[] = {
    {"c_nbar", 340, 20, 0x202830, 0x506070},
    {"copticon", 16, 16, 0x806040, 0xC0A080},
    {"Chatmage", 60, 12, 0x304860, 0x6080A0},
    // The quick buttons of the guild and formation tabs.
    {"Gquick", 90, 22, 0xB05020, 0xF0A060},
    {"Pquick", 90, 22, 0x2050B0, 0x60A0F0},
    // The input-language indicator's six states; the text input shows 2 (alphanumeric) and 5
    // (native input).
    {"lang_1", 18, 16, 0x405060, 0xA0B0C0},
    {"lang_2", 18, 16, 0x604050, 0xC0A0B0},
    {"lang_3", 18, 16, 0x506040, 0xB0C0A0},
    {"lang_4", 18, 16, 0x405040, 0xA0B0A0},
    {"lang_5", 18, 16, 0x30A050, 0x90E0B0},
    {"lang_6", 18, 16, 0x504030, 0xB0A090},
    {"c_hsbtn00", 14, 19, 0x405060, 0xA0B0C0},
    {"c_hsbtn01", 14, 19, 0x506070, 0xB0C0D0},
    {"c_hsbtn10", 14, 19, 0x506040, 0xB0C0A0},
    {"c_hsbtn11", 14, 19, 0x607050, 0xC0D0B0},
    {"c_nme0", 18, 16, 0x405060, 0xA0B0C0},
    {"c_nme1", 18, 16, 0x506070, 0xB0C0D0},
    {"c_nme2", 18, 16, 0x304050, 0x8090A0},
    {"c_s0", 6, 4, 0x303840, 0x303840},
    {"c_s1", 6, 4, 0x181C20, 0x181C20},
    {"c_s2", 6, 4, 0x303840, 0x303840},
    // The community pages: one background each, the row highlights, the close button.
    {"friselect", 175, 17, 0x6080C0, 0x6080C0},
    {"rejselect", 175, 17, 0x6080C0, 0x6080C0},
    {"p_sel0", 302, 18, 0x6080C0, 0x6080C0},
    {"p_sel1", 14, 14, 0x40C040, 0x208020},
    {"p_sel2", 14, 14, 0xE0E040, 0x808020},
    // The formation creation window and the entries of its open lists.
    {"p_bk2", 290, 452, 0x2C3C50, 0x6080A0},
    {"c_ccbk", 110, 13, 0x34485C, 0x34485C},
};

// Four looks of a button: normal (3), pressed (1), hovered (0), disabled (2).
struct SOCIAL_BUTTON_ART
{
    const char* prefix;
    int width;
    int height;
    uint32_t fill;
};
const SOCIAL_BUTTON_ART kSocialButtons[] = {
    {"xclose", 16, 16, 0x803030}, {"ocancel", 60, 22, 0x784A3C},
    {"c_ssbt0", 60, 22, 0x3C6A58}, {"p_bt1", 60, 22, 0x3C5A78},  {"c_bt1", 60, 22, 0x5A5A3C},
    {"p_bt3", 60, 22, 0x783C3C},  {"p_bt5", 60, 22, 0x3C783C},
    // "createb", the formation and chat room create buttons, is the city family's.
    {"c_cc", 110, 17, 0x405870},
};

} // namespace

std::vector<orvpack::ArchiveEntry> BuildSocialArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const SOCIAL_ART& art : kSocialArt)
        entries.push_back({art.name, SocialPicture(art.width, art.height, art.fill, art.border, art.alpha)});
    for (int tab = 1; tab <= 9; ++tab)
        entries.push_back({"cicon_li" + std::to_string(tab), SocialPicture(35, 17, kTabColours[tab - 1], 0x202020)});
    // The history frame: corners and edges darker than the stretched, half-transparent middle.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const bool middle = row == 1 && column == 1;
            entries.push_back({"c_c" + std::to_string(row) + std::to_string(column),
                               SocialPicture(18, 18, middle ? 0x101820 : 0x304050, middle ? 0x101820 : 0x506070,
                                             middle ? 160 : 220)});
        }
    static constexpr int kStateTints[4] = {130, 70, 45, 100}; // over, pressed, disabled, normal
    for (const SOCIAL_BUTTON_ART& button : kSocialButtons)
        for (int state = 0; state < 4; ++state)
        {
            const uint32_t face = Scale(button.fill, kStateTints[state]);
            entries.push_back({button.prefix + std::to_string(state),
                               SocialPicture(button.width, button.height, face, Scale(face, 170))});
        }
    // The community pages' backgrounds: a title strip and the six tabs, the page's own one lit.
    for (int page : {0, 1, 2, 3, 4, 5})
    {
        orv::PngFixture png;
        png.width = 518;
        png.height = 404;
        png.pixels.resize(518u * 404u * 4u);
        for (int y = 0; y < 404; ++y)
            for (int x = 0; x < 518; ++x)
            {
                uint32_t rgb = 0x283848;
                if (x == 0 || y == 0 || x == 517 || y == 403) rgb = 0x6080A0;
                else if (y < 20) rgb = 0x405870;
                else if (y > 25 && y < 44 && x >= 20 && x < 20 + 59 * 6)
                    rgb = (x - 20) % 59 == 0 ? 0x202830 : (x - 20) / 59 == page ? 0x6080A0 : 0x34485C;
                uint8_t* pixel = &png.pixels[static_cast<size_t>(y * 518 + x) * 4];
                pixel[0] = static_cast<uint8_t>(rgb >> 16);
                pixel[1] = static_cast<uint8_t>(rgb >> 8);
                pixel[2] = static_cast<uint8_t>(rgb);
                pixel[3] = 255;
            }
        entries.push_back({"commubk" + std::to_string(page), orv::WritePngFixture(png)});
    }
    // The balloon's nine frame pieces.
    for (int piece = 0; piece < 9; ++piece)
        entries.push_back({"c_bal" + std::to_string(piece), SocialPicture(8, 6, 0xE8E8E0, 0xE8E8E0, 200)});
    return entries;
}

} // namespace uiart
