// The chat bar's menu list and panels: the voice row and the filter rows with their check mark,
// the trade macro panel with its slot toggle, and the shop button at the lower right.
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
    return entries;
}

} // namespace uiart
