// The chat and community windows' pictures: the chat bar and its tabs, the history frame, the
// community pages' backgrounds, row highlights and buttons, and the balloon frame.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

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

// Each tab its own colour, so that a picture shows which tab is which, and its words: the
// channel whose lines it shows.
constexpr uint32_t kTabColours[9] = {0xC0C0C0, 0xE0E0E0, 0xE04040, 0x40A0E0, 0x60E040,
                                     0xE040E0, 0x80E080, 0xE0A0A0, 0xA0A0E0};
constexpr const char* kTabWords[9] = {"全部", "周边", "战争", "交易", "地图", "军团", "编队", "阿雷纳", "聊天室"};

// A tab's look by the image button's state digit: 0 hovered, 1 pressed (the chosen tab), 2
// disabled, 3 normal. A dark face under a band of the tab's colour, its words light, small enough
// for three characters; the chosen tab shows its colour whole, the others dimmed, a disabled one
// grey.
std::vector<uint8_t> ChatTab(int tab, int state)
{
    static constexpr int kBandPercent[4] = {85, 100, 0, 63};
    const uint32_t band = state == 2 ? 0x585858 : Scale(kTabColours[tab], kBandPercent[state]);
    Canvas canvas(35, 17);
    canvas.Fill(state == 2 ? 0x282828 : Scale(kTabColours[tab], state == 1 ? 40 : 25));
    canvas.Rect(0, 0, 35, 3, band);
    canvas.Outline(0x202020);
    CAPTION_STYLE words;
    words.rgb = state == 2 ? 0x808080 : state == 3 ? 0xC0C0C0 : 0xFFFFFF;
    words.points = 8;
    DrawCaptionCentred(canvas, 0, 2, 35, 15, kTabWords[tab], words);
    return canvas.Png();
}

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
    const char* caption = nullptr;
};
const SOCIAL_BUTTON_ART kSocialButtons[] = {
    {"xclose", 16, 16, 0x803030}, {"ocancel", 60, 22, 0x784A3C, "删除"},
    {"c_ssbt0", 60, 22, 0x3C6A58, "邀请"}, {"p_bt1", 60, 22, 0x3C5A78, "军团标志"},  {"c_bt1", 60, 22, 0x5A5A3C, "退出"},
    {"p_bt3", 60, 22, 0x783C3C, "解散"},  {"p_bt5", 60, 22, 0x3C783C, "取消解散"},
    // "createb", the formation and chat room create buttons, is the city family's.
    {"c_cc", 110, 17, 0x405870},
};

// The community window's title and its tabs, in the order of its pages.
constexpr const char* kCommunityTitle = "社区";
constexpr const char* kCommunityTabs[6] = {"编队", "好友", "军团", "聊天室", "邮件", "黑名单"};

} // namespace

std::vector<orvpack::ArchiveEntry> BuildSocialArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const SOCIAL_ART& art : kSocialArt)
        entries.push_back({art.name, SocialPicture(art.width, art.height, art.fill, art.border, art.alpha)});
    for (int tab = 1; tab <= 9; ++tab)
        for (int state = 0; state < 4; ++state)
            entries.push_back({"cicon_li" + std::to_string(tab) + std::to_string(state), ChatTab(tab - 1, state)});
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
            Canvas canvas(button.width, button.height);
            canvas.Fill(face);
            canvas.Outline(Scale(face, 170));
            if (button.caption) DrawButtonCaption(canvas, button.caption, state);
            entries.push_back({button.prefix + std::to_string(state), canvas.Png()});
        }
    // The community pages' backgrounds: a title strip and the six tabs, the page's own one lit.
    // The community pages' backgrounds: the title strip and the six tabs, the page's own one lit.
    // The tabs' words keep to the middle rows, clear of the tabs' corners.
    for (int page : {0, 1, 2, 3, 4, 5})
    {
        Canvas canvas(518, 404);
        canvas.Fill(0x283848);
        canvas.Rect(1, 1, 517, 20, 0x405870);
        canvas.Outline(0x6080A0);
        CAPTION_STYLE title;
        title.rgb = 0xF0F0F0;
        title.bold = true;
        DrawCaptionCentred(canvas, 0, 1, 518, 19, kCommunityTitle, title);
        for (int tab = 0; tab < 6; ++tab)
        {
            const int left = 20 + 59 * tab;
            canvas.Rect(left, 26, left + 59, 44, tab == page ? 0x6080A0 : 0x34485C);
            canvas.Rect(left, 26, left + 1, 44, 0x202830);
            CAPTION_STYLE words;
            words.rgb = tab == page ? 0xFFFFFF : 0xA8B4C0;
            words.bold = tab == page;
            DrawCaptionCentred(canvas, left, 26, 59, 18, kCommunityTabs[tab], words);
        }
        entries.push_back({"commubk" + std::to_string(page), canvas.Png()});
    }
    // The balloon's nine frame pieces.
    for (int piece = 0; piece < 9; ++piece)
        entries.push_back({"c_bal" + std::to_string(piece), SocialPicture(8, 6, 0xE8E8E0, 0xE8E8E0, 200)});
    return entries;
}

} // namespace uiart
