// The community pages' pictures: the chat room and mail pages' backgrounds, lists and marks, the
// guild recruiting, search and join-request windows, the party recommendation page and the user
// card, with their buttons.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"
#include "uiartwriter/UiArt.h"

#include <string>
#include <utility>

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
    {"lr_list", 420, 280, 0x1E2C3A, 0x506070},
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

// The mail page's writing form, drawn at the page's (32, 52): the boxes stand at the page's
// (176, 98), (176, 118) and (176, 138), 200 wide, one line of 15 each, and the letter's body at
// (89, 164), 350 wide and eleven lines high, its scroll bar at (454, 164).
constexpr int kMailFormLeft = 32, kMailFormTop = 52;
constexpr int kMailFormWidth = 440, kMailFormHeight = 292;
// The opened letter's panel, drawn at the page's (54, 73): its sender and title at the page's
// (187, 110) and (187, 130), its text at (90, 156).
constexpr int kLetterPanelLeft = 54, kLetterPanelTop = 73;

void OutlineRect(Canvas& canvas, int left, int top, int right, int bottom, uint32_t rgb)
{
    canvas.Rect(left, top, right, top + 1, rgb);
    canvas.Rect(left, bottom - 1, right, bottom, rgb);
    canvas.Rect(left, top, left + 1, bottom, rgb);
    canvas.Rect(right - 1, top, right, bottom, rgb);
}

// A sunken field around a box's text at the page's (x, y), `width` by `height`, on a picture
// drawn at the page's (originX, originY).
void DrawMailField(Canvas& canvas, int x, int y, int width, int height, uint32_t fill, int originX = kMailFormLeft,
                   int originY = kMailFormTop)
{
    const int left = x - originX - 4, top = y - originY - 2;
    const int right = left + width + 8, bottom = top + height + 3;
    canvas.Rect(left, top, right, bottom, fill);
    canvas.Rect(left, top, right, top + 1, 0x101820);
    canvas.Rect(left, top, left + 1, bottom, 0x101820);
    canvas.Rect(left, bottom - 1, right, bottom, 0x6080A0);
    canvas.Rect(right - 1, top, right, bottom, 0x6080A0);
}

void DrawMailForm(Canvas& canvas)
{
    // The words the page's refusals name its boxes by; the sender's own name is not edited.
    const struct
    {
        const char* label;
        int y;
        uint32_t fill;
    } rows[] = {{"发件人", 98, 0x283440}, {"收件人", 118, 0x141C24}, {"题目", 138, 0x141C24}};
    for (const auto& row : rows)
    {
        DrawMailField(canvas, 176, row.y, 200, 15, row.fill);
        DrawCaption(canvas, 176 - kMailFormLeft - 10, row.y - kMailFormTop + 1, row.label, LABEL_CAPTION, Align::Right);
    }
    DrawMailField(canvas, 89, 164, 350, 11 * 15, 0x141C24);
    DrawCaption(canvas, 89 - kMailFormLeft - 8, 164 - kMailFormTop + 1, "内容", LABEL_CAPTION, Align::Right);
    // The body's scroll track, under the thumb the page draws.
    canvas.Rect(454 - kMailFormLeft, 164 - kMailFormTop, 454 - kMailFormLeft + 11, 164 - kMailFormTop + 135, 0x101820);
}

std::vector<uint8_t> MailLetterPanel()
{
    Canvas canvas(410, 300);
    canvas.Fill(0x1E2C3A);
    canvas.Outline(0x506070);
    const int ox = kLetterPanelLeft, oy = kLetterPanelTop;
    for (const auto& [label, y] : {std::pair{"发件人", 110}, std::pair{"题目", 130}})
    {
        DrawMailField(canvas, 187, y, 200, 15, 0x283440, ox, oy);
        DrawCaption(canvas, 187 - ox - 10, y - oy + 1, label, LABEL_CAPTION, Align::Right);
    }
    DrawMailField(canvas, 90, 156, 350, 11 * 15, 0x141C24, ox, oy);
    return canvas.Png();
}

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
        // The writing tab's picture is all the page draws under its boxes (the letters' list and
        // the letter have panels of their own): below its tabs it carries the boxes' labels and
        // frames, transparent elsewhere.
        Canvas canvas(lit == 0 ? 236 : kMailFormWidth, lit == 0 ? 25 : kMailFormHeight);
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
        OutlineRect(canvas, 0, 0, 236, 25, 0x90A8C0);
        if (lit == 1) DrawMailForm(canvas);
        entries.push_back({mailTabs[lit].name, canvas.Png()});
    }
    for (const COMMUNITY_ART& art : kCommunityArt)
        entries.push_back({art.name, CommunityPicture(art.width, art.height, art.fill, art.border)});
    entries.push_back({"lr_bk", MailLetterPanel()});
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
