// The two help pictures F1 lays side by side over the screen: the keys of flight, and under them the
// walk of a pilot on foot in a city, on the first; the keys of the windows and the game's other
// functions on the second; each key with what it does.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <cstdio>
#include <iterator>

namespace uiart
{
namespace
{
// A key, or two that do the same, and what it does, as the client binds them.
struct HELP_KEY
{
    const char* keys;
    const char* action;
};

const HELP_KEY kFlightKeys[] = {
    {"鼠标", "操纵战机的方向"},      {"A / D", "向左 / 向右平移"},     {"S", "减速"},
    {"空格键", "加力"},              {"W", "停止后继续飞行"},          {"鼠标左键", "主武器射击"},
    {"鼠标右键 / E", "副武器射击"},  {"Shift", "解除锁定"},            {"R / 鼠标中键", "后视"},
    {"C", "在着陆区上空按住: 着陆"}, {"B", "停止, 鼠标离开操纵"},
};

// On foot in a city there are no walking keys: the mouse walks, turns the view and enters.
const HELP_KEY kWalkKeys[] = {
    {"鼠标左键", "走到点击处; 点亮的正门: 进入"},
    {"鼠标右键拖动", "转动视角"},
    {"鼠标滚轮", "视角拉近 / 拉远"},
    {"出击按钮", "驾驶战机出击"},
};

const HELP_KEY kWindowKeys[] = {
    {"F1", "操作说明"},      {"F2", "编队飞行"},     {"F3", "1:1战斗申请"},   {"I / F5", "道具窗口"},
    {"V / F6", "角色信息"},  {"F7", "社区"},         {"F8", "交易申请"},      {"F9", "选项"},
    {"P", "任务"},           {"Enter", "聊天"},      {"F12", "截图"},         {"Esc", "关闭窗口"},
};

static_assert(std::size(kFlightKeys) == HELP_WALK_TITLE_ROW &&
              HELP_WALK_TITLE_ROW + 1 + std::size(kWalkKeys) == HELP_PICTURE_ROWS[0] &&
              std::size(kWindowKeys) == HELP_PICTURE_ROWS[1]);

constexpr CAPTION_STYLE kHelpKeyCaption{0xF8F0D0, CAPTION_POINTS, true, true};
constexpr CAPTION_STYLE kHelpActionCaption{0xE8E8E8, CAPTION_POINTS, false, true};

int RowTop(size_t row)
{
    return HELP_FIRST_ROW_TOP + static_cast<int>(row) * HELP_ROW_HEIGHT;
}

void DrawHelpRows(Canvas& canvas, size_t firstRow, const HELP_KEY* keys, size_t count)
{
    for (size_t row = 0; row < count; ++row)
    {
        DrawCaption(canvas, HELP_KEY_LEFT, RowTop(firstRow + row), keys[row].keys, kHelpKeyCaption);
        DrawCaption(canvas, HELP_ACTION_LEFT, RowTop(firstRow + row), keys[row].action, kHelpActionCaption);
    }
}

Canvas HelpCanvas(const char* title)
{
    Canvas canvas(HELP_PICTURE_WIDTH, HELP_PICTURE_HEIGHT);
    canvas.Fill(ART_PANEL);
    canvas.Bevel(Scale(ART_PANEL, 160), Scale(ART_PANEL, 50));
    DrawCaptionCentred(canvas, 0, 4, HELP_PICTURE_WIDTH, 22, title, TITLE_CAPTION);
    canvas.Rect(12, 28, HELP_PICTURE_WIDTH - 12, 29, ART_FRAME);
    return canvas;
}

std::vector<uint8_t> DrawControlsPicture()
{
    Canvas canvas = HelpCanvas("飞行操作");
    DrawHelpRows(canvas, 0, kFlightKeys, std::size(kFlightKeys));
    const int walkTop = RowTop(HELP_WALK_TITLE_ROW);
    canvas.Rect(12, walkTop, HELP_PICTURE_WIDTH - 12, walkTop + 1, ART_FRAME);
    DrawCaptionCentred(canvas, 0, walkTop + 2, HELP_PICTURE_WIDTH, HELP_ROW_HEIGHT - 2, "城市中步行", TITLE_CAPTION);
    DrawHelpRows(canvas, HELP_WALK_TITLE_ROW + 1, kWalkKeys, std::size(kWalkKeys));
    return canvas.Png();
}

std::vector<uint8_t> DrawWindowKeysPicture()
{
    Canvas canvas = HelpCanvas("窗口与功能键");
    DrawHelpRows(canvas, 0, kWindowKeys, std::size(kWindowKeys));
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildHelpArt()
{
    return {{"help00", DrawControlsPicture()}, {"help01", DrawWindowKeysPicture()}};
}

} // namespace uiart
