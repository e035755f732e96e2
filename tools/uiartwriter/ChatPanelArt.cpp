// The chat bar's menu list and panels (the voice row and the filter rows with their check mark,
// the trade macro panel with its slot toggle, the shop button at the lower right) and the
// formation page's own pieces (sub-page tabs, buttons, member highlight, member frames).
#include "uiartwriter/Canvas.h"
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
    // The formation page: the sub-page tabs (the chosen half lit), its buttons, the member
    // highlight and the frames at the left of the field with their HP (red) and DP (blue) bars.
    for (int page = 0; page < 2; ++page)
    {
        Canvas tabs(240, 44);
        tabs.Fill(0x34485C);
        tabs.Rect(page * 120, 0, page * 120 + 120, 44, 0x6080A0);
        tabs.Outline(0x202830);
        entries.push_back({"commu0_" + std::to_string(page), tabs.Png()});
    }
    static constexpr int kButtonTints[4] = {130, 70, 45, 100}; // hovered, pressed, disabled, normal
    const struct
    {
        const char* prefix;
        uint32_t fill;
    } buttons[] = {{"c_sbt1", 0x784A3C}, {"p_pwar", 0x783C5A}, {"c_pj", 0x3C785A}};
    for (const auto& button : buttons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.prefix + std::to_string(state),
                               ChatPanelPicture(54, 22, Scale(button.fill, kButtonTints[state]), Scale(button.fill, 170))});
    // The guild page: its further buttons, the column headers and the member menu's items.
    const struct
    {
        const char* prefix;
        int width;
        uint32_t fill;
    } guildButtons[] = {{"p_sup", 60, 0x3C5A78}, {"p_bt4", 54, 0x3C785A}, {"p_tbt0", 70, 0x5A5A3C},
                        {"p_tbt1", 70, 0x3C5A78}, {"p_gwar", 70, 0x783C3C}};
    for (const auto& button : guildButtons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.prefix + std::to_string(state),
                               ChatPanelPicture(button.width, 22, Scale(button.fill, kButtonTints[state]), Scale(button.fill, 170))});
    const int headerWidths[6] = {84, 44, 44, 44, 42, 44};
    for (int column = 0; column < 6; ++column)
        for (int state : {1, 3})
            entries.push_back({"p_li" + std::to_string(column) + std::to_string(state),
                               ChatPanelPicture(headerWidths[column], 20, state == 1 ? 0x506880 : 0x34485C, 0x6080A0)});
    for (int item = 0; item < 5; ++item)
        for (int state = 0; state < 4; ++state)
            entries.push_back({"p_inf" + std::to_string(item) + std::to_string(state),
                               ChatPanelPicture(80, 18, Scale(0x4A6A8A, kButtonTints[state]), 0x90A8C0)});
    entries.push_back({"c_ps1", ChatPanelPicture(236, 16, 0x4060A0, 0x4060A0)});
    entries.push_back({"pframe", ChatPanelPicture(120, 32, 0x203040, 0x6080A0)});
    entries.push_back({"pframe_h", ChatPanelPicture(100, 4, 0xE03030, 0xE03030)});
    entries.push_back({"pframe_f", ChatPanelPicture(100, 4, 0x3060E0, 0x3060E0)});
    entries.push_back({"gtalkma", ChatPanelPicture(12, 12, 0x40E0E0, 0x208080)});
    return entries;
}

} // namespace uiart
