// The pictures of the whisper windows, the system-message window, the loudspeaker banner and the
// ranking: the shared frame skin, the small frame buttons, the input strip, the banner's
// backgrounds and icons, the ranking's scope and table backgrounds and its table tabs.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace
{
std::vector<uint8_t> MessagesPanel(int width, int height, uint32_t fill, uint32_t border, uint8_t alpha = 255)
{
    Canvas canvas(width, height);
    canvas.Rect(0, 0, width, height, fill, alpha);
    canvas.Rect(0, 0, width, 1, border, alpha);
    canvas.Rect(0, height - 1, width, height, border, alpha);
    canvas.Rect(0, 0, 1, height, border, alpha);
    canvas.Rect(width - 1, 0, width, height, border, alpha);
    return canvas.Png();
}

// The frame skin: corners 19 wide, the top row 19 high, the bottom row 5; the title row lighter.
constexpr uint32_t kMessagesTitle = 0x3A5878;
constexpr uint32_t kMessagesBody = 0x182430;
constexpr uint32_t kMessagesEdge = 0x6890B8;

struct MESSAGES_BUTTON
{
    const char* prefix;
    int width;
    int height;
    uint32_t fill;
};
const MESSAGES_BUTTON kMessagesButtons[] = {
    {"slider", 11, 11, 0x4070A0},
    {"Wvoice", 11, 11, 0x40A070},
    {"c_down0", 11, 11, 0xA09040},
};

// The ranking: a scope background per scope (its two scope tabs at the top, the lit one
// brighter), three table tabs and a table background per table with its heading strip.
void AddRankingArt(std::vector<orvpack::ArchiveEntry>& entries)
{
    for (int scope = 0; scope < 2; ++scope)
    {
        Canvas canvas(820, 630);
        canvas.Fill(0x1C2836);
        canvas.Outline(0x6080A0);
        canvas.Rect(1, 1, 819, 20, 0x34506C);
        for (int j = 0; j < 2; ++j)
            canvas.Rect(34 + 150 * j, 20, 184 + 150 * j, 60, j == scope ? 0x5A88B4 : 0x2C4058);
        canvas.Rect(300, 595, 620, 622, 0x24344A);
        entries.push_back({"wr_tbk" + std::to_string(scope), canvas.Png()});
    }
    static constexpr const char* kTabs[3] = {"wr_lv0", "wr_ho0", "wr_pvp0"};
    static constexpr uint32_t kTabColours[3] = {0x4878A8, 0x48A878, 0xA86048};
    static constexpr int kStateTints[4] = {70, 130, 45, 100}; // normal, pressed, disabled, pointed
    for (int t = 0; t < 3; ++t)
        for (int state = 0; state < 4; ++state)
            entries.push_back({kTabs[t] + std::to_string(state),
                               MessagesPanel(92, 24, Scale(kTabColours[t], kStateTints[state]), 0xC0C8D0)});
    for (int t = 0; t < 3; ++t)
    {
        Canvas canvas(740, 440);
        canvas.Fill(0x202C3A);
        canvas.Outline(0x50708C);
        canvas.Rect(1, 1, 739, 24, Scale(kTabColours[t], 60));
        for (int row = 1; row < 10; ++row) canvas.Rect(1, 32 + 41 * row - 4, 739, 32 + 41 * row - 3, 0x2C3C4E);
        entries.push_back({"wr_bk" + std::to_string(t), canvas.Png()});
    }
}
// The player menu: a 77 x 18 row per entry and state (normal, pointed, pressed, unused), each
// entry marked by its own colour at the left, and the square target marker around the craft.
void AddPlayerMenuArt(std::vector<orvpack::ArchiveEntry>& entries)
{
    static constexpr uint32_t kEntryMarks[8] = {0x60C060, 0xC0A040, 0x40A0C0, 0xC04040,
                                                0xC0C040, 0x8080E0, 0x40C0A0, 0xC060C0};
    static constexpr uint32_t kRowFills[4] = {0x1C2836, 0x34506C, 0x5A88B4, 0x1C2836};
    for (int entry = 0; entry < 8; ++entry)
        for (int state = 0; state < 4; ++state)
        {
            Canvas canvas(77, 18);
            canvas.Fill(kRowFills[state]);
            canvas.Outline(0x6080A0);
            canvas.Rect(4, 4, 14, 14, kEntryMarks[entry]);
            canvas.Rect(18, 8, 18 + 6 * (entry + 3), 10, 0xD0D8E0);
            char name[32];
            std::snprintf(name, sizeof(name), "me_li%d%d", entry, state);
            entries.push_back({name, canvas.Png()});
        }
    Canvas marker(84, 84);
    marker.Fill(0xF0C040);
    marker.Rect(3, 3, 81, 81, 0, 0);
    entries.push_back({"t_ototar", marker.Png()});
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildSocialMessagesArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    const int widths[3] = {19, 8, 19};
    const int heights[3] = {19, 8, 5};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The stretched middle is the item window's backdrop texture.
            if (row == 1 && column == 1) continue;
            Canvas canvas(widths[column], heights[row]);
            canvas.Fill(row == 0 ? kMessagesTitle : kMessagesBody);
            if (row == 0) canvas.Rect(0, 0, widths[column], 1, kMessagesEdge);
            if (row == 2) canvas.Rect(0, heights[row] - 1, widths[column], heights[row], kMessagesEdge);
            if (column == 0) canvas.Rect(0, 0, 1, heights[row], kMessagesEdge);
            if (column == 2) canvas.Rect(widths[column] - 1, 0, widths[column], heights[row], kMessagesEdge);
            char name[32];
            std::snprintf(name, sizeof(name), "w_w%d%d", row, column);
            entries.push_back({name, canvas.Png()});
        }
    static constexpr int kStateTints[4] = {130, 70, 45, 100}; // pointed, pressed, disabled, normal
    for (const MESSAGES_BUTTON& button : kMessagesButtons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.prefix + std::to_string(state),
                               MessagesPanel(button.width, button.height, Scale(button.fill, kStateTints[state]), 0xD0D0D0)});
    entries.push_back({"wcharin00", MessagesPanel(4, 16, 0x283848, 0x7090B0)});
    Canvas strip(8, 16);
    strip.Fill(0x0C1218);
    strip.Rect(0, 0, 8, 1, 0x7090B0);
    strip.Rect(0, 15, 8, 16, 0x7090B0);
    entries.push_back({"wcharin01", strip.Png()});
    entries.push_back({"wcharin02", MessagesPanel(4, 16, 0x283848, 0x7090B0)});
    entries.push_back({"w_wMin", MessagesPanel(9, 9, 0x4070A0, 0xD0D0D0)});
    entries.push_back({"sysbar", MessagesPanel(60, 11, 0x587898, 0x587898)});
    // The whisper list's header: collapsed (0) and expanded (1), each plain and pointed at.
    entries.push_back({"wispbar00", MessagesPanel(160, 21, 0x2A3E54, 0x6890B8)});
    entries.push_back({"wispbar01", MessagesPanel(160, 21, 0x3A5474, 0x88B0D8)});
    entries.push_back({"wispbar10", MessagesPanel(160, 21, 0x2A5440, 0x68B890)});
    entries.push_back({"wispbar11", MessagesPanel(160, 21, 0x3A7458, 0x88D8B0)});
    // The loudspeaker banner: the players' and the system's background and their two icon frames.
    entries.push_back({"sp_bk", MessagesPanel(520, 32, 0x283C28, 0x80C080, 220)});
    entries.push_back({"sp_gmbk", MessagesPanel(520, 32, 0x3C2828, 0xC08080, 220)});
    entries.push_back({"sp_icon1", MessagesPanel(28, 28, 0x60C060, 0xE0E0E0)});
    entries.push_back({"sp_icon2", MessagesPanel(28, 28, 0x408040, 0xE0E0E0)});
    entries.push_back({"sp_gmicon0", MessagesPanel(28, 28, 0xE06040, 0xE0E0E0)});
    entries.push_back({"sp_gmicon1", MessagesPanel(28, 28, 0x804030, 0xE0E0E0)});
    // The user information panel and its guild-mark frame.
    entries.push_back({"userinfo", MessagesPanel(268, 130, 0x1C2836, 0x6080A0)});
    entries.push_back({"GuilCase", MessagesPanel(26, 14, 0x101820, 0xA0A0A0)});
    AddRankingArt(entries);
    AddPlayerMenuArt(entries);
    return entries;
}

} // namespace uiart
