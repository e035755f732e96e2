// The chat bar's menu list and panels (the voice row and the filter rows with their check mark,
// the trade macro panel with its slot toggle, the shop button at the lower right) and the
// formation page's own pieces (sub-page tabs, buttons, member highlight, member frames).
#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"
#include "uiartwriter/UiArt.h"

#include <string>

namespace uiart
{
namespace
{
std::vector<uint8_t> ChatPanelPicture(int width, int height, uint32_t fill, uint32_t border)
{
    Canvas canvas(width, height);
    canvas.Fill(fill);
    canvas.Outline(border);
    return canvas.Png();
}

// A button in the look of its state digit, with its words.
std::vector<uint8_t> ChatPanelButton(int width, uint32_t fill, int state, const char* caption)
{
    static constexpr int kButtonTints[4] = {130, 70, 45, 100}; // hovered, pressed, disabled, normal
    Canvas canvas(width, 22);
    canvas.Fill(Scale(fill, kButtonTints[state]));
    canvas.Outline(Scale(fill, 170));
    DrawButtonCaption(canvas, caption, state);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildChatPanelArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    // Menu rows: the voice row (normal, hovered, pressed), then the filter rows, each a shade of
    // its own so that a picture shows which row is where.
    for (int look = 0; look < 3; ++look)
        entries.push_back({"c_von" + std::to_string(look), ChatPanelPicture(150, 18, Scale(0x3C6A58, 100 + 20 * look), 0x90C0A8)});
    for (int row = 0; row < 12; ++row)
        entries.push_back({"chat_li" + std::to_string(row), ChatPanelPicture(150, 18, 0x243444 + 0x040404 * static_cast<uint32_t>(row), 0x607890)});
    {
        Canvas check(10, 10);
        check.Fill(0x40E040);
        check.Outline(0x106010);
        entries.push_back({"c_nchk", check.Png()});
    }
    // The macro panel: a title strip over a dark body with three text rows.
    {
        Canvas panel(305, 223);
        panel.Fill(0x283848);
        panel.Rect(0, 0, 305, 27, 0x405870);
        for (int i = 0; i < 3; ++i) panel.Rect(22, 68 + 29 * i, 220, 90 + 29 * i, 0x182430);
        panel.Outline(0x6080A0);
        entries.push_back({"chatmacro", panel.Png()});
    }
    entries.push_back({"macroappl", ChatPanelPicture(40, 20, 0xE0C040, 0x806020)});
    // The shop button: hovered-normal (0), pressed (1), disabled (2), away (3).
    static constexpr int kShopTints[4] = {130, 70, 45, 100};
    for (int state = 0; state < 4; ++state)
        entries.push_back({"shbtn100" + std::to_string(state), ChatPanelPicture(65, 19, Scale(0xC06020, kShopTints[state]), 0xF0C080)});
    // The formation page: the sub-page tabs (the chosen half lit, the words in the upper rows), its
    // buttons, the member highlight and the frames at the left of the field with their HP (red) and
    // DP (blue) bars.
    for (int page = 0; page < 2; ++page)
    {
        Canvas tabs(240, 44);
        tabs.Fill(0x34485C);
        tabs.Rect(page * 120, 0, page * 120 + 120, 44, 0x6080A0);
        tabs.Outline(0x202830);
        const char* words[] = {"我的编队", "编队列表"};
        for (int half = 0; half < 2; ++half)
        {
            CAPTION_STYLE style;
            style.rgb = half == page ? 0xFFFFFF : 0xA8B4C0;
            style.bold = half == page;
            DrawCaptionCentred(tabs, half * 120, 2, 120, 18, words[half], style);
        }
        entries.push_back({"commu0_" + std::to_string(page), tabs.Png()});
    }
    const struct
    {
        const char* prefix;
        uint32_t fill;
        const char* caption;
    } buttons[] = {{"c_sbt1", 0x784A3C, "退出"}, {"p_pwar", 0x783C5A, "编队战"}, {"c_pj", 0x3C785A, "加入"}};
    for (const auto& button : buttons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.prefix + std::to_string(state), ChatPanelButton(54, button.fill, state, button.caption)});
    // The guild page: its further buttons, the column headers, the member menu's items and the rank box.
    const struct
    {
        const char* prefix;
        int width;
        uint32_t fill;
        const char* caption;
    } guildButtons[] = {{"p_sup", 60, 0x3C5A78, "申请者"}, {"p_bt4", 54, 0x3C785A, "通话"}, {"p_tbt0", 70, 0x5A5A3C, "军团搜索"},
                        {"p_tbt1", 70, 0x3C5A78, "信息公开"}, {"p_gwar", 70, 0x783C3C, "军团战"}};
    for (const auto& button : guildButtons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.prefix + std::to_string(state), ChatPanelButton(button.width, button.fill, state, button.caption)});
    // The column heads sort the members by name, gear, level, rank, call and presence.
    const int headerWidths[6] = {84, 44, 44, 44, 42, 44};
    const char* headerWords[6] = {"名字", "机型", "等级", "阶级", "通话", "在线"};
    for (int column = 0; column < 6; ++column)
        for (int state : {1, 3})
        {
            Canvas head(headerWidths[column], 20);
            head.Fill(state == 1 ? 0x506880 : 0x34485C);
            head.Outline(0x6080A0);
            DrawButtonCaption(head, headerWords[column], state);
            entries.push_back({"p_li" + std::to_string(column) + std::to_string(state), head.Png()});
        }
    // The member menu's items, their words at the left as a menu's: information, mail, change of
    // rank, appointing the commander, banning.
    static constexpr int kItemTints[4] = {130, 70, 45, 100};
    const char* itemWords[5] = {"信息", "邮件", "变更阶级", "委任军团长", "驱逐"};
    for (int item = 0; item < 5; ++item)
        for (int state = 0; state < 4; ++state)
        {
            Canvas row(80, 18);
            row.Fill(Scale(0x4A6A8A, kItemTints[state]));
            row.Outline(0x90A8C0);
            CAPTION_STYLE words;
            words.rgb = state == 2 ? 0x8C8C8C : 0xF0F0F0;
            words.shadow = state != 2;
            DrawCaption(row, 6, (18 - CaptionHeight(words)) / 2, itemWords[item], words);
            entries.push_back({"p_inf" + std::to_string(item) + std::to_string(state), row.Png()});
        }
    entries.push_back({"c_rkbox", ChatPanelPicture(100, 15, 0x182430, 0x506070)});
    entries.push_back({"c_ps1", ChatPanelPicture(236, 16, 0x4060A0, 0x4060A0)});
    entries.push_back({"pframe", ChatPanelPicture(120, 32, 0x203040, 0x6080A0)});
    entries.push_back({"pframe_h", ChatPanelPicture(100, 4, 0xE03030, 0xE03030)});
    entries.push_back({"pframe_f", ChatPanelPicture(100, 4, 0x3060E0, 0x3060E0)});
    entries.push_back({"gtalkma", ChatPanelPicture(12, 12, 0x40E0E0, 0x208080)});
    return entries;
}

} // namespace uiart
