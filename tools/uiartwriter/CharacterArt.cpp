// The character window's pictures and those of the screen pieces around it (centre notices, the
// arena observer's lists): plain bevelled panels and buttons of our own, the window's with the
// captions of its title, fields, page tabs and buttons, the notices with their words.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include "platform/ImageFixtureWriters.h"

#include <vector>

namespace uiart
{
namespace
{
struct CHARACTER_ART
{
    const char* name;
    int width, height;
    uint32_t rgb;
    bool bevel;       // a light top-left and dark bottom-right edge
    bool hollow = false; // only the border, the inside transparent
};

// The colours the picture tests look for.
const CHARACTER_ART kCharacterArt[] = {
    // The nickname button's "op_j" pictures are the option window's joystick button.
    // The observer's lists: a participant's frame, fallen frame and watched mark, the nation labels
    // and the two gauges.
    {"opernor", 122, 32, ARENA_ART_FRAME, true},
    {"operdie", 122, 32, ARENA_ART_FALLEN, true},
    {"opersel", 122, 32, 0xF0D040, false, true},
    {"operbcu", 80, 36, 0x3050A0, true},
    {"operani", 80, 36, 0xA03050, true},
    {"hp_bar", 118, 6, ARENA_ART_HP, false},
    {"dp_bar", 118, 6, ARENA_ART_DP, false},
};

// A caption at (x, y) of the window: left-aligned, or right-aligned at x.
struct WINDOW_LABEL
{
    const char* text;
    int x, y;
    Align align = Align::Left;
};

constexpr uint32_t kCharacterLabel = 0xB0C4D8;
// The page tabs: the status page's at x 24..104, the skill page's at 104..184, y 155..178 of
// the window; a page picture lies at (22, 153) and shows its own tab lit.
constexpr int kPageLeft = 22, kPageTop = 153;
constexpr int kFrameWidth = 512, kFrameHeight = 590;

// The header, right-aligned values at 248 and 486: level, guild, rank and nickname below the
// name; propensity, PK record and guild war record in the right column.
const WINDOW_LABEL kHeaderLabels[] = {
    {"等级", 100, 74}, {"军团", 100, 92}, {"军衔", 100, 110}, {"昵称", 100, 128},
    {"声望", 300, 56}, {"PK战绩", 300, 74}, {"军团战", 300, 92},
};

// The status page (window positions): the stat rows whose descriptions answer at x 175 and 410,
// the weapons' columns right-aligned at 248 and 488, armour, arena, war points, inventory, load.
const WINDOW_LABEL kStatusLabels[] = {
    {"攻击", 178, 196}, {"防御", 178, 215}, {"回避", 178, 233}, {"燃料", 413, 196}, {"精神", 413, 215},
    {"护盾", 413, 233}, {"属性点", 40, 251},
    {"轻型武器", 36, 289}, {"重型武器", 276, 289},
    {"命中率", 36, 309}, {"穿透率", 36, 327}, {"攻击力", 36, 345}, {"每秒攻击力", 36, 363},
    {"命中率", 276, 309}, {"穿透率", 276, 327}, {"攻击力", 276, 345}, {"每秒攻击力", 276, 363},
    {"轻型武器防御", 36, 405}, {"重型武器防御", 36, 423}, {"轻型武器回避", 276, 405}, {"重型武器回避", 276, 423},
    {"阿雷纳战绩", 36, 463}, {"胜率", 36, 481}, {"次数", 36, 499}, {"战争点", 36, 540}, {"累计战争点", 36, 558},
    {"道具栏", 276, 464}, {"重量", 276, 482}, {"燃料消耗", 276, 500}, {"推进器", 276, 518}, {"移动速度", 276, 536},
};

void DrawLabels(Canvas& canvas, const WINDOW_LABEL* labels, size_t count, int dx, int dy)
{
    CAPTION_STYLE style;
    style.rgb = kCharacterLabel;
    for (size_t i = 0; i < count; ++i)
        DrawCaption(canvas, labels[i].x - dx, labels[i].y - dy, labels[i].text, style, labels[i].align);
}

void Bevel(Canvas& canvas, uint32_t rgb)
{
    canvas.Fill(rgb);
    canvas.Bevel((rgb >> 1 & 0x7F7F7F) + 0x606060, rgb >> 1 & 0x7F7F7F);
}

std::vector<uint8_t> DrawCharacterFrame()
{
    Canvas canvas(kFrameWidth, kFrameHeight);
    Bevel(canvas, CHARACTER_ART_FRAME);
    // The title bar the window is dragged by.
    canvas.Rect(1, 1, kFrameWidth - 1, 20, Scale(CHARACTER_ART_FRAME, 70));
    CAPTION_STYLE title;
    title.rgb = 0xF0F0F0;
    title.bold = true;
    DrawCaptionCentred(canvas, 0, 1, kFrameWidth, 19, "角色信息", title);
    DrawLabels(canvas, kHeaderLabels, std::size(kHeaderLabels), 0, 0);
    return canvas.Png();
}

// A page with both tabs, its own lit; the status page carries the captions of its fields. It
// reaches down to 5 pixels above the frame's bottom, below the last row's words (y 558).
constexpr int kPageWidth = 470, kPageHeight = kFrameHeight - 5 - kPageTop;

std::vector<uint8_t> DrawCharacterPage(uint32_t rgb, int litTab, bool statusCaptions)
{
    Canvas canvas(kPageWidth, kPageHeight);
    Bevel(canvas, rgb);
    // Right of the tabs the frame shows through, with the info-open button the header draws
    // before the page.
    canvas.Rect(24 - kPageLeft + 160, 0, kPageWidth, 155 - kPageTop + 23, 0x000000, 0);
    const char* tabs[] = {"状态", "技能"};
    for (int tab = 0; tab < 2; ++tab)
    {
        const int left = 24 - kPageLeft + 80 * tab, top = 155 - kPageTop;
        const bool lit = tab == litTab;
        const uint32_t face = lit ? Scale(rgb, 150) : Scale(rgb, 65);
        canvas.Rect(left, top, left + 80, top + 23, face);
        canvas.Rect(left, top, left + 80, top + 1, Scale(face, 160));
        canvas.Rect(left + 79, top, left + 80, top + 23, Scale(face, 50));
        CAPTION_STYLE caption;
        caption.rgb = lit ? 0xFFFFFF : 0x98A0A8;
        caption.bold = lit;
        DrawCaptionCentred(canvas, left, top, 80, 23, tabs[tab], caption);
    }
    if (statusCaptions) DrawLabels(canvas, kStatusLabels, std::size(kStatusLabels), kPageLeft, kPageTop);
    return canvas.Png();
}

// The info-open button by its state digit, and the bonus-stat buttons: a plus on the face, lit
// while pointed at or pressed, dark while disabled.
void AddCharacterButtons(std::vector<orvpack::ArchiveEntry>& entries)
{
    for (int state = 0; state < 4; ++state)
    {
        Canvas button(60, 18);
        const int tint[] = {130, 70, 45, 100};
        Bevel(button, Scale(0x3C5A78, tint[state]));
        DrawButtonCaption(button, "信息公开", state);
        entries.push_back({"uopbtn" + std::to_string(state), button.Png()});
    }
    const struct
    {
        const char* name;
        uint32_t rgb, plus;
    } stats[] = {{"stat02", CHARACTER_ART_STAT_BUTTON, 0xF0F0F0}, {"stat03", 0x80C060, 0xFFFFFF}, {"stat01", 0x304020, 0x708060}};
    for (const auto& stat : stats)
    {
        Canvas button(12, 12);
        Bevel(button, stat.rgb);
        button.Rect(3, 5, 9, 7, stat.plus);
        button.Rect(5, 3, 7, 9, stat.plus);
        entries.push_back({stat.name, button.Png()});
    }
}

// The centre notices: quest start, quest given up, outside the mission's area, the map's edge.
void AddCentreNotices(std::vector<orvpack::ArchiveEntry>& entries)
{
    const struct
    {
        const char* name;
        uint32_t rgb;
        const char* words;
    } notices[] = {{"toimg0", 0x2A5890, "任务开始"},
                   {"toimg1", 0x905428, "放弃任务"},
                   {"outmiss", 0x902828, "已离开任务区域"},
                   {"outfly", 0x806818, "已到达地图边界,请返回"}};
    CAPTION_STYLE words;
    words.rgb = 0xFFF8E8;
    words.points = 14;
    words.bold = true;
    for (const auto& notice : notices)
    {
        Canvas banner(300, 60);
        Bevel(banner, notice.rgb);
        DrawCaptionCentred(banner, 0, 0, 300, 60, notice.words, words);
        entries.push_back({notice.name, banner.Png()});
    }
}

std::vector<uint8_t> DrawCharacterArt(const CHARACTER_ART& art)
{
    orv::PngFixture png;
    png.width = static_cast<uint32_t>(art.width);
    png.height = static_cast<uint32_t>(art.height);
    png.pixels.resize(png.width * png.height * 4);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
        {
            uint32_t rgb = art.rgb;
            if (art.bevel && (x == 0 || y == 0)) rgb = (rgb >> 1 & 0x7F7F7F) + 0x606060;
            if (art.bevel && (x == art.width - 1 || y == art.height - 1)) rgb = rgb >> 1 & 0x7F7F7F;
            uint8_t* pixel = &png.pixels[(static_cast<size_t>(y) * art.width + x) * 4];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            const bool border = x == 0 || y == 0 || x == art.width - 1 || y == art.height - 1;
            pixel[3] = art.hollow && !border ? 0 : 255;
        }
    return orv::WritePngFixture(png);
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildCharacterArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    entries.push_back({"in_bk0", DrawCharacterFrame()});
    entries.push_back({"in_bk1", DrawCharacterPage(CHARACTER_ART_STATUS_PAGE, 0, true)});
    entries.push_back({"in_bk2", DrawCharacterPage(CHARACTER_ART_SKILL_PAGE, 1, false)});
    AddCharacterButtons(entries);
    AddCentreNotices(entries);
    for (const CHARACTER_ART& art : kCharacterArt) entries.push_back({art.name, DrawCharacterArt(art)});
    return entries;
}

} // namespace uiart
