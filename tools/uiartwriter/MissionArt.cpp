// The mission family's pictures: the master window, the popup, the mentor invitation, the sortie
// buttons, the mission NPC sheets, the reward icons and the city quest counter, as plain panels and
// buttons of our own under the names the windows look up.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace
{
constexpr uint32_t kMissionPanel = 0x22303C, kMissionButton = 0x3C6A58, kMissionBcu = 0x3060C0,
                   kMissionAni = 0xC04030;

struct MISSION_ART
{
    const char* name;
    int width, height;
    uint32_t rgb;
};

const MISSION_ART kMissionArt[] = {
    {"m_pop", 680, 180, kMissionPanel},  {"MMregW", 517, 245, kMissionPanel},  {"m_plus", 12, 12, 0x60A060},
    {"m_minus", 12, 12, 0xA06060},       {"misradn", 8, 8, 0xE0C040},          {"07011210", 27, 27, 0x40A0E0},
    {"07011220", 27, 27, 0xE0E040},      {"07011240", 27, 27, 0xE080C0},      {"07011230", 27, 27, 0x80E080},
};

// The mission list's header rows, each naming what opens under it: the two episodes, then the
// three kinds of quest of an episode.
const struct
{
    const char* name;
    int width, height;
    uint32_t rgb;
    const char* caption;
} kMissionListHeaders[] = {
    {"m_ep2bk", 180, 18, 0x3C5A78, "第二章"},  {"m_ep3bk", 180, 18, 0x5A3C78, "第三章"},
    {"m_scen", 150, 16, 0x2E4A5E, "剧情任务"}, {"m_nomal", 150, 16, 0x2E5E4A, "普通任务"},
    {"m_out", 150, 16, 0x5E4A2E, "外传任务"},
};

// Buttons named state by state: normal, pressed, over, disabled, with the words they carry.
struct MISSION_BUTTON
{
    const char* names[4];
    int width, height;
    const char* caption;
};

// The sortie and mission buttons stand 75 pixels above the screen's bottom, the city's bar 54: at
// 21 pixels high they end where the bar begins, so that no click on a bar button reaches them.
const MISSION_BUTTON kMissionButtons[] = {
    {{"mmistarn", "mmistars", "mmistaro", "mmistanot"}, 80, 24, "开始任务"},
    {{"mmgdflt", "mmgpsh", "mmgov", "mmgdis"}, 80, 24, "出发"},
    {{"mmisg_c", "mmisg_s", "mmisg_o", "mmisgnot"}, 80, 24, "放弃任务"},
    {{"m_clo_c", "m_clo_s", "m_clo_o", "m_clonot"}, 44, 20, "关闭"},
    {{"mistarn", "mistars", "mistaro", "mistanot"}, 60, 20, "开始"},
    {{"goshn", "goshs", "gosho", "goshnot"}, 105, 21, "出击"},
    {{"migon", "migos", "migoo", "migonot"}, 100, 21, "任务出击"},
};
// The caption look of each state in the table's order (normal, pressed, over, disabled).
constexpr int kCaptionState[4] = {3, 1, 0, 2};

// Button sets loaded by prefix, with their words: digits 3 normal, 1 pressed, 0 over, 2 disabled.
struct MISSION_BUTTON_SET
{
    const char* prefix;
    const char* caption;
};
const MISSION_BUTTON_SET kMissionButtonSets[] = {
    {"MMH", "帮助"}, {"MMPH", "编队"}, {"MMregB", "登记"}, {"MMregBU", "取消登记"}, {"lr_can", "取消"}};

std::vector<uint8_t> MissionPanel(int width, int height, uint32_t rgb)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    canvas.Bevel(Scale(rgb, 160), Scale(rgb, 60));
    return canvas.Png();
}

// A button of one state: the panel's look with its words in that state's look.
std::vector<uint8_t> CaptionedButton(int width, int height, uint32_t rgb, const char* caption, int captionState)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    canvas.Bevel(Scale(rgb, 160), Scale(rgb, 60));
    DrawButtonCaption(canvas, caption, captionState);
    return canvas.Png();
}

// The master window's background: its title, the wells of the quest list, the quest's text, its
// rewards and its map, and the words beside the three filter boxes, where the window places them.
std::vector<uint8_t> MissionMasterBackground()
{
    constexpr uint32_t kWell = 0x18222C;
    Canvas canvas(MISSION_MASTER_WIDTH, MISSION_MASTER_HEIGHT);
    canvas.Fill(kMissionPanel);
    canvas.Bevel(Scale(kMissionPanel, 160), Scale(kMissionPanel, 60));
    canvas.Rect(1, 1, MISSION_MASTER_WIDTH - 1, 32, Scale(kMissionPanel, 130));
    DrawCaptionCentred(canvas, 0, 6, MISSION_MASTER_WIDTH, 20, MISSION_MASTER_TITLE, TITLE_CAPTION);
    canvas.Rect(26, 212, 272, 612, kWell);  // the quest list and its scroll bar
    canvas.Rect(292, 44, 806, 392, kWell);  // the quest's title, talk and goals
    canvas.Rect(292, 440, 806, 480, kWell); // its rewards
    canvas.Rect(292, 514, 806, 616, kWell); // its map
    DrawCaption(canvas, 30, 192, "任务目录", LABEL_CAPTION);
    DrawCaption(canvas, 296, 420, "奖励", LABEL_CAPTION);
    DrawCaption(canvas, 296, 494, "地图", LABEL_CAPTION);
    // The filter boxes at x 26, 89 and 177 on the row 614, their words right of the 12-pixel box.
    const struct
    {
        int x;
        const char* words;
    } filters[] = {{26, "全部"}, {89, "解决"}, {177, "未解决"}};
    for (const auto& filter : filters) DrawCaption(canvas, filter.x + 16, 614, filter.words, LABEL_CAPTION);
    return canvas.Png();
}

// The selected row's mark: a frame round the row's words, which are drawn before it.
std::vector<uint8_t> SelectionFrame(int width, int height)
{
    Canvas canvas(width, height);
    canvas.Rect(0, 0, width, 1, 0xE0C040);
    canvas.Rect(0, height - 1, width, height, 0xE0C040);
    canvas.Rect(0, 0, 1, height, 0xE0C040);
    canvas.Rect(width - 1, 0, width, height, 0xE0C040);
    return canvas.Png();
}

// A sprite sheet of columns x rows cells, each a figure that grows frame by frame.
std::vector<uint8_t> MissionNpcSheet(int cells, int cellSize, uint32_t rgb)
{
    Canvas canvas(cells * cellSize, cells * cellSize);
    for (int cell = 0; cell < cells * cells; ++cell)
    {
        const int left = cell % cells * cellSize, top = cell / cells * cellSize;
        canvas.Rect(left, top, left + cellSize, top + cellSize, Scale(rgb, 40));
        const int head = cellSize / 4 + cell % 3;
        canvas.Rect(left + cellSize / 2 - head / 2, top + 6, left + cellSize / 2 + head / 2, top + 6 + head, rgb);
        canvas.Rect(left + 8, top + cellSize / 2, left + cellSize - 8, top + cellSize - 4, Scale(rgb, 80));
    }
    return canvas.Png();
}
// The city quest counter: its title strip, a background with the quest list's well on the left and
// the details' well on the right, the pointed row's bar, and the accept and finish buttons by state
// (0 pointed, 1 pressed, 2 unused, 3 idle). The abandon button is the city's "shmcan".
void AddCityQuestArt(std::vector<orvpack::ArchiveEntry>& entries)
{
    constexpr uint32_t kCityQuestTitle = 0x3A4E66, kCityQuestWell = 0x141C24;
    entries.push_back({"shmtitle", MissionPanel(448, 20, kCityQuestTitle)});
    Canvas back(444, 236);
    back.Fill(kMissionPanel);
    back.Bevel(Scale(kMissionPanel, 160), Scale(kMissionPanel, 60));
    back.Rect(18, 38, 192, 228, kCityQuestWell);
    back.Rect(220, 45, 420, 234, kCityQuestWell);
    entries.push_back({"shmback", back.Png()});
    entries.push_back({"shmline", MissionPanel(170, 16, 0xC8D8E8)});
    static constexpr int kCityQuestStatePercent[4] = {130, 70, 50, 100};
    for (int state = 0; state < 4; ++state)
    {
        entries.push_back({"shmjoi0" + std::to_string(state), MissionPanel(64, 17, Scale(0x3C8A58, kCityQuestStatePercent[state]))});
        entries.push_back({"shmend0" + std::to_string(state), MissionPanel(64, 17, Scale(0x8A7A3C, kCityQuestStatePercent[state]))});
    }
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildMissionArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const MISSION_ART& art : kMissionArt)
        entries.push_back({art.name, MissionPanel(art.width, art.height, art.rgb)});
    entries.push_back({"m_bak", MissionMasterBackground()});
    entries.push_back({"m_selbox", SelectionFrame(200, 14)});
    for (const auto& header : kMissionListHeaders)
    {
        Canvas canvas(header.width, header.height);
        canvas.Fill(header.rgb);
        canvas.Bevel(Scale(header.rgb, 160), Scale(header.rgb, 60));
        DrawCaption(canvas, 6, (header.height - CaptionHeight(LABEL_CAPTION)) / 2, header.caption, TITLE_CAPTION);
        entries.push_back({header.name, canvas.Png()});
    }
    static constexpr int kStatePercent[4] = {100, 70, 130, 50};
    for (const MISSION_BUTTON& button : kMissionButtons)
        for (int state = 0; state < 4; ++state)
            entries.push_back({button.names[state],
                               CaptionedButton(button.width, button.height, Scale(kMissionButton, kStatePercent[state]),
                                               button.caption, kCaptionState[state])});
    static constexpr int kDigitPercent[4] = {130, 70, 50, 100};
    for (const MISSION_BUTTON_SET& set : kMissionButtonSets)
        for (int digit = 0; digit < 4; ++digit)
            entries.push_back({std::string(set.prefix) + std::to_string(digit),
                               CaptionedButton(60, 22, Scale(kMissionButton, kDigitPercent[digit]), set.caption, digit)});
    constexpr int kCell = 48;
    for (int animation = 0; animation < 3; ++animation)
    {
        const int cells = animation == 0 ? 4 : 5;
        entries.push_back({"ani_bcu_" + std::to_string(animation), MissionNpcSheet(cells, kCell, kMissionBcu)});
        entries.push_back({"ani_ani_" + std::to_string(animation), MissionNpcSheet(cells, kCell, kMissionAni)});
    }
    // The interference overlay: faint lines over the NPC, three frames.
    Canvas overlay(3 * kCell, kCell);
    for (int frame = 0; frame < 3; ++frame)
        for (int y = frame; y < kCell; y += 3)
            overlay.Rect(frame * kCell, y, (frame + 1) * kCell, y + 1, 0xC0C0C0, 48);
    entries.push_back({"grrr", overlay.Png()});
    AddCityQuestArt(entries);
    return entries;
}

} // namespace uiart
