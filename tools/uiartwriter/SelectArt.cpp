// The select screen's pictures ("select.tex"): the pilot panel and the creation panel with the
// captions of their fields and of their buttons' normal look (the windows draw a button's own
// picture only while it is pointed at or pressed), the buttons, the tutorial choice, the deletion
// dialog, the message boxes' buttons, the guide's balloon and the cursors.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <iterator>

namespace uiart
{
namespace
{
constexpr uint32_t kPanel = ART_PANEL;
constexpr uint32_t kButton = ART_BUTTON;
constexpr uint32_t kFrame = ART_FRAME;
constexpr uint32_t kTitle = 0x405870;
constexpr uint32_t kField = 0x141C24;
constexpr uint32_t kLabel = 0xB8C8D8;

// The buttons of the two panels and of the tutorial choice, by state: 0 pointed at, 1 pressed.
const ART kSelectButtonArt[] = {
    {"selbtn0%d", 2, 1, 54, 23, Style::Button, kButton, -1, "新建"},
    {"selbtn1%d", 2, 1, 54, 23, Style::Button, kButton, -1, "退出"},
    {"selbtn2%d", 2, 1, 52, 36, Style::Button, kButton, -1, "开始"},
    {"selbtn3%d", 2, 1, 54, 23, Style::Button, kButton, -1, "选项"},
    {"selbtn4%d", 2, 1, 54, 23, Style::Button, kButton, -1, "删除"},
    {"crebtn0%d", 2, 1, 77, 36, Style::Button, kButton, -1, "创建"},
    {"crebtn1%d", 2, 1, 77, 36, Style::Button, kButton, -1, "取消"},
    {"crebtn2%d", 2, 1, 28, 36, Style::Button, kButton, -1, "<"},
    {"crebtn3%d", 2, 1, 28, 36, Style::Button, kButton, -1, ">"},
    {"st_dflt", 1, 1, 62, 36, Style::Button, kButton, 3, "开始"},
    {"st_ov", 1, 1, 62, 36, Style::Button, kButton, 0, "开始"},
    {"st_psh", 1, 1, 62, 36, Style::Button, kButton, 1, "开始"},
    {"skip_dft", 1, 1, 62, 36, Style::Button, kButton, 3, "跳过"},
    {"skip_ov", 1, 1, 62, 36, Style::Button, kButton, 0, "跳过"},
    {"skip_psh", 1, 1, 62, 36, Style::Button, kButton, 1, "跳过"},
    // The message boxes' confirm and cancel buttons, in the states 0 to 3.
    {"Appover", 1, 1, 36, 16, Style::Button, ART_CONFIRM_BUTTON, 0, "确定"},
    {"Apppush", 1, 1, 36, 16, Style::Button, ART_CONFIRM_BUTTON, 1, "确定"},
    {"Appdis", 1, 1, 36, 16, Style::Button, ART_CONFIRM_BUTTON, 2, "确定"},
    {"Appnor", 1, 1, 36, 16, Style::Button, ART_CONFIRM_BUTTON, 3, "确定"},
    {"Canover", 1, 1, 36, 16, Style::Button, ART_CANCEL_BUTTON, 0, "取消"},
    {"Canpush", 1, 1, 36, 16, Style::Button, ART_CANCEL_BUTTON, 1, "取消"},
    {"Candis", 1, 1, 36, 16, Style::Button, ART_CANCEL_BUTTON, 2, "取消"},
    {"Cannor", 1, 1, 36, 16, Style::Button, ART_CANCEL_BUTTON, 3, "取消"},
    // The deletion dialog's buttons, numbered as it loads them: 0 normal, 1 pressed, 2 disabled,
    // 3 pointed at.
    {"shlaok00", 1, 1, 35, 16, Style::Button, ART_CONFIRM_BUTTON, 3, "确定"},
    {"shlaok01", 1, 1, 35, 16, Style::Button, ART_CONFIRM_BUTTON, 1, "确定"},
    {"shlaok02", 1, 1, 35, 16, Style::Button, ART_CONFIRM_BUTTON, 2, "确定"},
    {"shlaok03", 1, 1, 35, 16, Style::Button, ART_CONFIRM_BUTTON, 0, "确定"},
    {"shmcan00", 1, 1, 35, 16, Style::Button, ART_CANCEL_BUTTON, 3, "取消"},
    {"shmcan01", 1, 1, 35, 16, Style::Button, ART_CANCEL_BUTTON, 1, "取消"},
    {"shmcan02", 1, 1, 35, 16, Style::Button, ART_CANCEL_BUTTON, 2, "取消"},
    {"shmcan03", 1, 1, 35, 16, Style::Button, ART_CANCEL_BUTTON, 0, "取消"},
    // The screen titles and the creation tips (empty name, unused, refused name, name taken),
    // centred where the windows put them.
    {"seltitle", 1, 1, 294, 26, Style::Panel, kTitle, -1, "战机选择"},
    {"cretitle", 1, 1, 294, 26, Style::Panel, kTitle, -1, "创建战机"},
    {"selfocn", 1, 1, 176, 18, Style::Panel, 0x584030, -1, "请输入名字"},
    {"selfocs", 1, 1, 176, 18, Style::Panel, 0x584030, -1, "请确认名字"},
    {"selfoc1", 1, 1, 176, 18, Style::Panel, 0x584030, -1, "不正确的名字"},
    {"selfoc2", 1, 1, 176, 18, Style::Panel, 0x584030, -1, "名字已被使用"},
};

// The rest of the screen: gauges, the creation's unused pictures, the tip frame, the wait mark,
// the cursors, the guide and its balloon, the message boxes' frame and the gear-type pictures.
const ART kSelectPlainArt[] = {
    {"selHP", 1, 1, 126, 11, Style::Gauge, 0x902828},
    {"selSP", 1, 1, 126, 11, Style::Gauge, 0x284C98},
    {"selDP", 1, 1, 126, 11, Style::Gauge, 0x24804A},
    {"toimg%d", 9, 1, 32, 32, Style::Panel, 0x304050},
    {"boxtip0", 1, 1, 7, 18, Style::Flat, kFrame},
    {"boxtip1", 1, 1, 1, 18, Style::Flat, kFrame},
    {"boxtip2", 1, 1, 7, 18, Style::Flat, kFrame},
    {"rq_enb", 1, 1, 255, 35, Style::Panel, 0x202830},
    {"rq_ent", 1, 1, 255, 35, Style::Panel, 0x6080A0},
    {"arrow1", 1, 1, 32, 32, Style::Cursor, 0xF0F0F0},
    {"arrow2", 1, 1, 32, 32, Style::Cursor, 0xF0D040},
    {"npcsel", 1, 1, 200, 260, Style::Panel, 0x405060},
    // The balloon's corners and its tail; the edges and centre are stretched from one pixel.
    {"sel_bal0", 1, 1, 8, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal1", 1, 1, 1, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal2", 1, 1, 8, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal3", 1, 1, 8, 1, Style::Flat, 0xE8E8E0},
    {"sel_bal4", 1, 1, 1, 1, Style::Flat, 0xF4F4EC},
    {"sel_bal5", 1, 1, 8, 1, Style::Flat, 0xE8E8E0},
    {"sel_bal6", 1, 1, 8, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal7", 1, 1, 1, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal8", 1, 1, 8, 6, Style::Flat, 0xE8E8E0},
    {"sel_bal9", 1, 1, 14, 12, Style::Flat, 0xE8E8E0},
    // The message boxes of the select screen: nine frame pieces (19-pixel corners, one-pixel edges
    // and centre that stretch) and the close cross.
    {"box00", 1, 1, 19, 19, Style::Flat, kFrame},
    {"box01", 1, 1, 1, 19, Style::Flat, kFrame},
    {"box02", 1, 1, 19, 19, Style::Flat, kFrame},
    {"box10", 1, 1, 19, 1, Style::Flat, kFrame},
    {"box11", 1, 1, 1, 1, Style::Flat, kPanel},
    {"box12", 1, 1, 19, 1, Style::Flat, kFrame},
    {"box20", 1, 1, 19, 19, Style::Flat, kFrame},
    {"box21", 1, 1, 1, 19, Style::Flat, kFrame},
    {"box22", 1, 1, 19, 19, Style::Flat, kFrame},
    {"xclose", 1, 1, 14, 14, Style::Panel, 0xA04040},
    // The large pictures of the four gear types.
    {"A", 1, 1, 256, 256, Style::Panel, 0x603050},
    {"B", 1, 1, 256, 256, Style::Panel, 0x604030},
    {"I", 1, 1, 256, 256, Style::Panel, 0x306040},
    {"M", 1, 1, 256, 256, Style::Panel, 0x304060},
};

struct PANEL_LABEL
{
    const char* text;
    int x, y;
    Align align = Align::Right;
};

struct PANEL_BUTTON
{
    const char* caption;
    int x, y, width, height;
};

// A bevelled panel with its field captions and the normal look of the buttons the window draws
// over it only while they are pointed at or pressed.
struct SELECT_PANEL
{
    const char* name;
    int width, height;
    uint32_t rgb;
    std::vector<PANEL_LABEL> labels;
    std::vector<PANEL_BUTTON> buttons;
    std::vector<PANEL_BUTTON> fields; // dark boxes where the player types, captioned above
};

// Positions are the windows' own, from the panel's top-left corner. The pilot panel stands at
// (W/2 - 375, H - 148): its stat values start at x 210 and 298 (a capped value 30 further left),
// its gauges at x 387.
const SELECT_PANEL kSelectPanels[] = {
    {"selback",
     750,
     148,
     kPanel,
     {{"等级", 181, 28}, {"回避", 176, 65}, {"攻击", 264, 65}, {"精神", 176, 83}, {"燃料", 264, 83},
      {"护盾", 176, 101}, {"防御", 264, 101}, {"能量", 382, 56}, {"技能点", 382, 77}, {"护盾", 382, 98}},
     {{"新建", 612, 58, 54, 23}, {"退出", 666, 81, 54, 23}, {"开始", 548, 62, 52, 36}, {"选项", 612, 81, 54, 23},
      {"删除", 666, 58, 54, 23}},
     {}},
    // The creation panel at (W/2 - 320, H - 148): the name typed at x 243, the stats at 256 and
    // 344, the buttons' pictures 37 right of their places.
    {"creback",
     640,
     148,
     kPanel,
     {{"名字", 238, 28}, {"回避", 222, 65}, {"攻击", 310, 65}, {"精神", 222, 83}, {"燃料", 310, 83},
      {"护盾", 222, 101}, {"防御", 310, 101}},
     {{"创建", 448, 67, 77, 36}, {"取消", 525, 67, 77, 36}, {"<", 16, 61, 28, 36}, {">", 145, 61, 28, 36}},
     {{nullptr, 240, 25, 132, 18}}},
    // The tutorial choice at (W/2 - 248, H/3 - 59); its buttons are drawn at y 119.
    {"INTRO", 496, 170, kPanel, {{"要开始新手指南吗 ?", 248, 56, Align::Centre}}, {}, {}},
    // The deletion dialog: dragged by its top 20 pixels, the name and password typed at (60, 55)
    // and (60, 105).
    {"se_chdelbk",
     320,
     160,
     kPanel,
     {{"删除战机", 160, 3, Align::Centre}, {"战机名", 60, 37, Align::Left}, {"安全密码", 60, 87, Align::Left}},
     {},
     {{nullptr, 56, 52, 208, 20}, {nullptr, 56, 102, 208, 20}}},
};

// The gear types' captions, drawn at the screen's left while the creation carousel faces them.
struct GEAR_CAPTION
{
    const char* name;
    const char* caption;
    uint32_t rgb;
};
const GEAR_CAPTION kGearCaptions[] = {
    {"selb", "B型战机", 0x604030},
    {"seli", "I型战机", 0x306040},
    {"selm", "M型战机", 0x304060},
    {"sela", "A型战机", 0x603050},
};

void Bevelled(Canvas& canvas, int left, int top, int width, int height, uint32_t rgb)
{
    canvas.Rect(left, top, left + width, top + height, rgb);
    canvas.Rect(left, top, left + width, top + 1, Scale(rgb, 170));
    canvas.Rect(left, top, left + 1, top + height, Scale(rgb, 170));
    canvas.Rect(left, top + height - 1, left + width, top + height, Scale(rgb, 50));
    canvas.Rect(left + width - 1, top, left + width, top + height, Scale(rgb, 50));
}

std::vector<uint8_t> DrawPanel(const SELECT_PANEL& panel)
{
    Canvas canvas(panel.width, panel.height);
    canvas.Fill(panel.rgb);
    canvas.Bevel(Scale(panel.rgb, 160), Scale(panel.rgb, 50));
    CAPTION_STYLE label;
    label.rgb = kLabel;
    for (const PANEL_LABEL& text : panel.labels) DrawCaption(canvas, text.x, text.y, text.text, label, text.align);
    for (const PANEL_BUTTON& button : panel.buttons)
    {
        Canvas face(button.width, button.height);
        Bevelled(face, 0, 0, button.width, button.height, kButton);
        DrawButtonCaption(face, button.caption, 3);
        for (int y = 0; y < button.height; ++y)
            for (int x = 0; x < button.width; ++x) canvas.Set(button.x + x, button.y + y, face.At(x, y));
    }
    for (const PANEL_BUTTON& field : panel.fields)
    {
        canvas.Rect(field.x, field.y, field.x + field.width, field.y + field.height, kField);
        canvas.Rect(field.x, field.y, field.x + field.width, field.y + 1, Scale(panel.rgb, 50));
    }
    return canvas.Png();
}

std::vector<uint8_t> DrawGearCaption(const GEAR_CAPTION& gear)
{
    Canvas canvas(200, 40);
    canvas.Fill(gear.rgb);
    canvas.Bevel(Scale(gear.rgb, 160), Scale(gear.rgb, 50));
    CAPTION_STYLE style;
    style.rgb = 0xF4F0E0;
    style.points = 14;
    style.bold = true;
    DrawCaptionCentred(canvas, 0, 0, canvas.Width(), canvas.Height(), gear.caption, style);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildSelectArt()
{
    std::vector<orvpack::ArchiveEntry> entries = ExpandArt(kSelectButtonArt, std::size(kSelectButtonArt));
    for (auto& entry : ExpandArt(kSelectPlainArt, std::size(kSelectPlainArt))) entries.push_back(std::move(entry));
    for (const SELECT_PANEL& panel : kSelectPanels) entries.push_back({panel.name, DrawPanel(panel)});
    for (const GEAR_CAPTION& gear : kGearCaptions) entries.push_back({gear.name, DrawGearCaption(gear)});
    for (auto& entry : ExpandArt(kCitySelectArt, kCitySelectArtCount)) entries.push_back(std::move(entry));
    return entries;
}

} // namespace uiart
