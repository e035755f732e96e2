// The community pages' pictures: the chat room and mail pages' backgrounds, lists and marks, the
// guild recruiting, search and join-request windows, the party recommendation page and the user
// card, with their buttons.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"
#include "uiartwriter/UiArt.h"

#include <string>

namespace uiart
{
namespace
{
struct COMMUNITY_ART
{
    const char* name;
    int width;
    int height;
    uint32_t fill;
    uint32_t border;
};

// Panels and list pieces; the marks read apart by colour (unread letters orange, read grey).
const COMMUNITY_ART kCommunityArt[] = {
    {"lr_list", 420, 280, 0x1E2C3A, 0x506070},  {"lr_bk", 410, 300, 0x1E2C3A, 0x506070},
    {"c_lesel", 390, 24, 0x4060A0, 0x4060A0},   {"c_lenr", 16, 14, 0xF0A020, 0x805010},
    {"c_ler", 16, 14, 0x808080, 0x404040},      {"RlistBG", 478, 300, 0x1E2C3A, 0x506070},
    {"RMinfoBG", 478, 280, 0x1E2C3A, 0x506070}, {"lock0", 14, 14, 0x40A040, 0x206020},
    {"lock1", 14, 14, 0xC04040, 0x602020},      {"c_ps", 452, 21, 0x4060A0, 0x4060A0},
    {"sel_CU", 202, 21, 0x4060A0, 0x4060A0},    {"roomchief", 14, 14, 0xE0C040, 0x806020},
    {"Rcreate", 238, 258, 0x283848, 0x6080A0},  {"RinfoBG", 225, 282, 0x283848, 0x6080A0},
    {"scrl_b", 10, 10, 0x607080, 0xA0B0C0},
    {"c_mabk", 485, 280, 0x283848, 0x6080A0},   {"c_mabk2", 245, 392, 0x283848, 0x6080A0},
    {"c_sebk", 348, 392, 0x283848, 0x6080A0},   {"c_sesel", 312, 17, 0x4060A0, 0x4060A0},
    {"c_masel", 202, 15, 0x4060A0, 0x4060A0},   {"p_bk1", 290, 278, 0x283848, 0x6080A0},
    {"c_ubk", 274, 179, 0x283848, 0x6080A0},
};

struct COMMUNITY_BUTTON_ART
{
    const char* prefix;
    int width;
    int height;
    uint32_t fill;
    const char* caption;
};
// Four looks each: hovered (0), pressed (1), disabled (2), normal (3).
const COMMUNITY_BUTTON_ART kCommunityButtons[] = {
    {"c_lebtn", 60, 22, 0x3C5A78, "阅读"},   {"lr_del", 60, 22, 0x784A3C, "删除"},   {"lr_rp", 60, 22, 0x3C785A, "回复"},
    {"lr_ok", 60, 22, 0x3C5A78, "确定"},     {"c_sbtn", 90, 22, 0x3C5A78, "发送"},
    {"c_asbtn", 90, 22, 0x785A3C, "全体发送"}, {"roominfo", 60, 22, 0x3C5A78, "信息"}, {"rooment", 60, 22, 0x3C785A, "进入"},
    {"RlistUpd", 60, 22, 0x5A5A3C, "刷新"},  {"c_sbt3", 54, 22, 0x3C6A58, "委任"},   {"p_bt0", 54, 22, 0x3C5A78, "邀请"},
    {"p_bt2", 54, 22, 0x783C3C, "驱逐"},     {"Rexit", 54, 22, 0x784A3C, "退出"},    {"c_jrq", 80, 22, 0x3C5A78, "申请"},
    {"c_jrqc", 80, 22, 0x784A3C, "撤回"},    {"c_acc", 60, 22, 0x3C785A, "接受"},    {"c_ref", 60, 22, 0x784A3C, "拒绝"},
    {"c_sbt0", 60, 22, 0x3C5A78, "邀请"},    {"c_pr", 60, 22, 0x5A5A3C, "刷新"},
};

std::vector<uint8_t> CommunityPicture(int width, int height, uint32_t fill, uint32_t border)
{
    Canvas canvas(width, height);
    canvas.Fill(fill);
    canvas.Outline(border);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildCommunityArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    // The mail page's two tabs, letters and writing: each picture lights its own half.
    const struct
    {
        const char* name;
        uint32_t fill;
    } mailTabs[] = {{"commu4_1", 0x4A6A8A}, {"commu4_2", 0x3A5A4A}};
    for (int lit = 0; lit < 2; ++lit)
    {
        Canvas canvas(236, 25);
        const char* words[] = {"收件箱", "写信"};
        for (int half = 0; half < 2; ++half)
        {
            const uint32_t face = half == lit ? mailTabs[lit].fill : Scale(mailTabs[lit].fill, 60);
            canvas.Rect(half * 118, 0, half * 118 + 118, 25, face);
            CAPTION_STYLE style;
            style.rgb = half == lit ? 0xFFFFFF : 0xA8B4C0;
            style.bold = half == lit;
            DrawCaptionCentred(canvas, half * 118, 0, 118, 25, words[half], style);
        }
        canvas.Outline(0x90A8C0);
        entries.push_back({mailTabs[lit].name, canvas.Png()});
    }
    for (const COMMUNITY_ART& art : kCommunityArt)
        entries.push_back({art.name, CommunityPicture(art.width, art.height, art.fill, art.border)});
    // The eight flight formation shapes of the formation page, each its own colour.
    for (int shape = 0; shape < 8; ++shape)
        entries.push_back({"c_pf" + std::to_string(shape),
                           CommunityPicture(96, 72, 0x203040 + 0x141008 * static_cast<uint32_t>(shape), 0x90A8C0)});
    static constexpr int kCommunityStateTints[4] = {130, 70, 45, 100};
    for (const COMMUNITY_BUTTON_ART& button : kCommunityButtons)
        for (int state = 0; state < 4; ++state)
        {
            const uint32_t face = Scale(button.fill, kCommunityStateTints[state]);
            Canvas canvas(button.width, button.height);
            canvas.Fill(face);
            canvas.Outline(Scale(face, 170));
            DrawButtonCaption(canvas, button.caption, state);
            entries.push_back({button.prefix + std::to_string(state), canvas.Png()});
        }
    return entries;
}

} // namespace uiart
