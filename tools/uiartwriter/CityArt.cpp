// The city family's plain pictures: the city strips, building bar buttons and building panel, the
// warehouse tabs, the option, joystick, FAQ and coupon windows, the select screen's graphics
// options, and a picture for each sample building NPC.
#include "uiartwriter/UiArt.h"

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
    {"shnpc06%d", 4, 1, 65, 19, Style::Button, 0x805040},
    // Also the community windows' create button, laid out beside their 65 x 19 close buttons.
    {"createb%d", 4, 1, 65, 19, Style::Button, kCityButton, -1, "创建"},
    {"appb%d", 4, 1, 65, 19, Style::Button, kCityButton},
    {"hurrytm%d", 4, 1, 134, 26, Style::Button, kCityButton},
    {"canb%d", 4, 1, 65, 19, Style::Button, kCityButton},
    {"shbtn%02d%d", 26, 4, 65, 19, Style::Button, 0x506A88},
    {"renewsh", 1, 1, 294, 225, Style::Panel, kCityPanel},
    // The warehouse: the tab bars by page, the SPI field and the mark.
    {"store0%d", 5, 1, 260, 210, Style::Panel, 0x2E3A48},
    {"store_n%d", 4, 1, 260, 210, Style::Panel, 0x2E3A48},
    {"scash", 1, 1, 104, 16, Style::Flat, 0x101418},
    {"stespi", 1, 1, 50, 16, Style::Panel, 0x5A4A30},
    {"stslot", 1, 1, 30, 30, Style::Flat, 0x202830},
    {"stselect", 1, 1, 30, 30, Style::Flat, 0x6080A0},
    // The option window and its controls.
    {"optionbk", 1, 1, 450, 680, Style::Panel, kCityPanel},
    {"optionapp%d", 4, 1, 70, 22, Style::Button, kCityButton},
    {"optioninit%d", 4, 1, 70, 22, Style::Button, kCityButton},
    {"optionoff%d", 4, 1, 70, 22, Style::Button, kCityButton},
    {"optionend%d", 4, 1, 70, 22, Style::Button, 0x884040},
    {"op_j%d", 4, 1, 90, 22, Style::Button, kCityButton},
    {"radio_b", 1, 1, 12, 12, Style::Panel, 0x303840},
    {"radio_a", 1, 1, 12, 12, Style::Panel, 0xE0C040},
    {"radio_17b", 1, 1, 12, 12, Style::Panel, 0x303840},
    {"radio_17a", 1, 1, 12, 12, Style::Panel, 0x40C0E0},
    {"cbopa%d", 4, 1, 70, 17, Style::Button, kCityCombo},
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
