// The city family's plain pictures: the city strips, building bar buttons and building panel, the
// warehouse tabs, the option, joystick, FAQ and coupon windows, the select screen's graphics
// options, and a picture for each sample building NPC.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <cstdio>
#include <iterator>

namespace uiart
{
namespace
{
constexpr uint32_t kCityPanel = 0x2A3440;
constexpr uint32_t kCityButton = 0x4A6A50;
constexpr uint32_t kCityFrame = 0x7890A8;
constexpr uint32_t kCityCombo = 0x405468;
} // namespace

// Also the pictures other families share: the close cross, the leave button and the arena combos.
const ART kCityInterfaceArt[] = {
    // The city screen: its top and bottom strips, the panel frame, the leave and arena buttons,
    // the bar buttons of every building kind and the shop backdrop.
    {"sh_up0", 1, 1, 8, 1, Style::Flat, kCityFrame},
    {"sh_up1", 1, 1, 8, 28, Style::Flat, 0x1C242C},
    {"sh_base0", 1, 1, 8, 1, Style::Flat, kCityFrame},
    {"sh_base1", 1, 1, 8, 60, Style::Flat, 0x1C242C},
    {"sh_npc%d%d", 3, 3, 6, 6, Style::Flat, kCityFrame},
    // The leave button, also the joystick setup's and the war declaration's close button.
    {"shnpc06%d", 4, 1, 65, 19, Style::Button, 0x805040, -1, "离开"},
    // Also the community windows' create button, laid out beside their 65 x 19 close buttons.
    {"createb%d", 4, 1, 65, 19, Style::Button, kCityButton, -1, "创建"},
    {"appb%d", 4, 1, 65, 19, Style::Button, kCityButton, -1, "加入"},
    {"hurrytm%d", 4, 1, 134, 26, Style::Button, kCityButton, -1, "快速加入"},
    {"canb%d", 4, 1, 65, 19, Style::Button, kCityButton, -1, "取消"},
    {"renewsh", 1, 1, 294, 225, Style::Panel, kCityPanel},
    // The warehouse: the tab bars by page, the SPI field and the mark.
    {"store0%d", 5, 1, 260, 210, Style::Panel, 0x2E3A48},
    {"store_n%d", 4, 1, 260, 210, Style::Panel, 0x2E3A48},
    {"scash", 1, 1, 104, 16, Style::Flat, 0x101418},
    {"stespi", 1, 1, 50, 16, Style::Panel, 0x5A4A30},
    {"stslot", 1, 1, 30, 30, Style::Flat, 0x202830},
    {"stselect", 1, 1, 30, 30, Style::Flat, 0x6080A0},
    // The option window's controls (its background with the settings' labels is drawn below).
    {"optionapp%d", 4, 1, 70, 22, Style::Button, kCityButton, -1, "应用"},
    {"optioninit%d", 4, 1, 70, 22, Style::Button, kCityButton, -1, "默认值"},
    {"optionoff%d", 4, 1, 70, 22, Style::Button, kCityButton, -1, "登出"},
    {"optionend%d", 4, 1, 70, 22, Style::Button, 0x884040, -1, "结束游戏"},
    // The joystick setup's button, also the character window's nickname button. It takes the
    // row of the hidden check box between its two neighbours, 16 apart.
    {"op_j%d", 4, 1, 90, 16, Style::Button, kCityButton, -1, "设置"},
    {"radio_b", 1, 1, 12, 12, Style::Panel, 0x303840},
    {"radio_a", 1, 1, 12, 12, Style::Panel, 0xE0C040},
    {"radio_17b", 1, 1, 12, 12, Style::Panel, 0x303840},
    {"radio_17a", 1, 1, 12, 12, Style::Panel, 0x40C0E0},
    // A list's button: the option window stacks its lists 16 apart and puts the low-detail box 14
    // below the last of a stack, so the picture is no taller than that gap.
    {"cbopa%d", 4, 1, 70, 14, Style::Button, kCityCombo},
    {"s_combo", 1, 1, 70, 13, Style::Flat, 0x202830},
    {"xclose", 1, 1, 14, 14, Style::Panel, 0xA04040},
    // The joystick setup.
    {"jobk", 1, 1, 850, 470, Style::Panel, kCityPanel},
    {"joblk", 1, 1, 70, 15, Style::Flat, 0x4060A0},
    {"josbtn%d", 4, 1, 62, 22, Style::Button, kCityButton},
    {"jonsbtn%d", 4, 1, 62, 22, Style::Button, kCityButton},
    {"cbarena%d", 4, 1, 110, 17, Style::Button, kCityCombo},
    {"cbarenab", 1, 1, 110, 13, Style::Flat, 0x202830},
    // The action cells: the arrow, the ten-row list background and the pointed row's bar.
    {"jcar%d", 4, 1, 16, 15, Style::Button, kCityCombo},
    {"jcbk", 1, 1, 132, 150, Style::Flat, 0x202830},
    {"jcsel", 1, 1, 132, 15, Style::Flat, 0x486080},
    // The FAQ.
    {"Faq_b", 1, 1, 418, 512, Style::Panel, kCityPanel},
    {"Faq_oper%d", 3, 1, 380, 60, Style::Panel, 0x384C60},
    {"Faq_ser", 1, 1, 392, 56, Style::Panel, 0x303C48},
    {"Faq_res", 1, 1, 392, 320, Style::Panel, 0x303C48},
    {"Faq_HL", 1, 1, 355, 15, Style::Flat, 0xC0D0E0},
    {"Faq_df%d", 4, 1, 38, 17, Style::Button, kCityButton},
    // The coupon window.
    {"couponW", 1, 1, 307, 183, Style::Panel, kCityPanel},
};
const size_t kCityInterfaceArtCount = std::size(kCityInterfaceArt);

namespace
{
// The city bar's words by building kind: what a player finds inside. Kinds 7 and 8 are no
// building; their buttons stay without words.
constexpr const char* kBuildingKindWords[26] = {
    "道具商店", "零件商店", "配件商店", "商店",     "商店",     "传送站",   "任务中心", nullptr,  nullptr,
    "补给站",   "锻造研究所", "组合研究所", "任务中心", "仓库",   "技能商店", "寄卖商店", "城市战",   "涂装店",
    "竞技场",   "战争点商店", "任务指挥部", "新手指南", "国家议会", "前哨站",   "幸运机器", "排行榜",
};

// A label of the option window: its words at (x, y), the top of their line.
struct OPTION_LABEL
{
    const char* text;
    int x, y;
};

// The labels beside the controls the option window places: the two boxes of each game option
// (on and off) from y 51 every 16, the resolution at 284, the nine lists, the low-detail box, the
// single boxes from y 496 every 18 (the fifth is never shown) and the joystick button.
const OPTION_LABEL kOptionLabels[] = {
    {"游戏", 30, 32},           {"开", 306, 32},           {"关", 376, 32},
    {"决斗邀请", 30, 50},       {"编队战邀请", 30, 66},     {"军团战邀请", 30, 82},     {"悄悄话", 30, 98},
    {"编队邀请", 30, 114},      {"军团邀请", 30, 130},      {"交易邀请", 30, 146},      {"保存窗口位置", 30, 162},
    {"隐藏界面", 30, 178},      {"隐藏本国战机", 30, 194},  {"隐藏他国战机", 30, 210},  {"锁定鼠标", 30, 226},
    {"过滤脏话", 30, 242},
    {"画面", 30, 264},          {"分辨率", 30, 283},
    {"视野距离", 30, 302},      {"单位细节距离", 30, 318},  {"单位效果距离", 30, 334},  {"画面细节", 30, 350},
    {"亮度", 30, 366},          {"滤镜效果", 30, 382},      {"光晕效果", 30, 398},      {"低配置模式", 30, 412},
    {"视角与声音", 30, 440},    {"视角", 30, 459},          {"效果音量", 30, 477},
    {"关闭鼠标飞行", 30, 495},  {"显示帮助", 30, 513},      {"显示操作员", 30, 531},    {"自动水平", 30, 549},
    {"鼠标上下反转", 30, 567},  {"摇杆", 30, 587},          {"飞行辅助", 30, 603},      {"显示音乐播放器", 30, 621},
};

std::vector<uint8_t> OptionBackground()
{
    Canvas canvas(450, 680);
    canvas.Fill(kCityPanel);
    canvas.Bevel(Scale(kCityPanel, 160), Scale(kCityPanel, 50));
    DrawCaptionCentred(canvas, 0, 4, 450, 20, "选项", TITLE_CAPTION);
    for (const OPTION_LABEL& entry : kOptionLabels) DrawCaption(canvas, entry.x, entry.y, entry.text, LABEL_CAPTION);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildCityInterfaceArt()
{
    std::vector<orvpack::ArchiveEntry> entries = ExpandArt(kCityInterfaceArt, kCityInterfaceArtCount);
    entries.push_back({"optionbk", OptionBackground()});
    for (int kind = 0; kind < 26; ++kind)
        for (int state = 0; state < 4; ++state)
        {
            const ART bar{"", 1, 1, 65, 19, Style::Button, 0x506A88, state, kBuildingKindWords[kind]};
            char name[32];
            std::snprintf(name, sizeof(name), "shbtn%02d%d", kind, state);
            entries.push_back({name, DrawArt(bar, state)});
        }
    return entries;
}

// The select screen's graphics options.
const ART kCitySelectArt[] = {
    {"SelOptBG", 1, 1, 397, 258, Style::Panel, kCityPanel},
    {"SelOptRS%d", 4, 1, 60, 24, Style::Button, kCityButton},
    {"SelOptOK%d", 4, 1, 60, 24, Style::Button, kCityButton},
    {"SelOptClo%d", 4, 1, 60, 24, Style::Button, 0x805040},
    {"radio_b", 1, 1, 12, 12, Style::Panel, 0x303840},
    {"radio_a", 1, 1, 12, 12, Style::Panel, 0xE0C040},
    {"cbopa%d", 4, 1, 70, 17, Style::Button, kCityCombo},
    {"s_combo", 1, 1, 70, 13, Style::Flat, 0x202830},
};
const size_t kCitySelectArtCount = std::size(kCitySelectArt);

// One picture for each NPC number of the sample city's buildings.
const ART kShopNpcArt[] = {
    {"%04d", 8, 1, 120, 160, Style::Panel, 0x6A5A48},
};
const size_t kShopNpcArtCount = std::size(kShopNpcArt);

} // namespace uiart
