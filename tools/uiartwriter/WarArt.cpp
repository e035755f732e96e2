// The war family's pictures: the arena windows, the nation window and the war declaration, as
// plain panels, buttons and digit plates under the names the windows look up.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace uiart
{
namespace
{
struct WAR_ART
{
    const char* pattern; // with one "%d" expanded over first..last
    int first, last;
    int width, height;
    uint32_t rgb;
    bool button; // tinted by the state digit: 0 over, 1 pressed, 2 disabled, 3 normal
    const char* caption = nullptr; // a button's words, or a title's
};

constexpr uint32_t kWarPanel = 0x283848, kWarButton = 0x3C5A78, kWarBlue = 0x3060C0, kWarRed = 0xC04030;

const WAR_ART kWarArt[] = {
    // Arena team list and creation.
    // "lock0" and "lock1", the team list's open and locked marks, are the community family's.
    // The team list's column heads are drawn on "matchtab" below.
    {"searchb%d", 0, 3, 47, 17, kWarButton, true, "搜索"},
    {"amode%d", 0, 1, 40, 12, 0x6080A0, false},
    {"arenafont", 0, 0, 120, 20, 0x405870, false, "阿雷纳"}, {"selectteam", 0, 0, 490, 18, 0x486080, false},
    {"scre%d", 0, 3, 38, 17, kWarButton, true, "创建"},
    {"cbcount", 0, 0, 32, 15, 0x283038, false},     {"cbamode", 0, 0, 102, 15, 0x283038, false},
    // Waiting room, countdown, score board and result table.
    {"ainfob%d0", 0, 2, 177, 25, 0x405870, false}, {"ainfob%d1", 0, 2, 177, 25, 0x405870, false},
    {"areinfo", 0, 0, 177, 240, kWarPanel, false}, {"areready", 0, 0, 8, 12, 0x40C040, false},
    {"startare%d", 0, 3, 64, 19, kWarButton, true}, {"ustaare%d", 0, 3, 64, 19, kWarButton, true},
    {"appcencel%d", 0, 3, 64, 19, kWarButton, true}, {"ainfo0%d", 0, 3, 18, 17, kWarButton, true},
    {"ainfo1%d", 0, 3, 18, 17, kWarButton, true},  {"arecnt%d", 0, 5, 96, 128, 0xE0C040, false},
    {"issue%d", 1, 3, 320, 96, 0xE0A040, false},   {"bluelogo", 0, 0, 256, 64, kWarBlue, false},
    {"redlogo", 0, 0, 256, 64, kWarRed, false},    {"atarbg%d", 0, 1, 280, 80, kWarPanel, false},
    {"pointb%d", 0, 9, 16, 18, kWarBlue, false},   {"pointa%d", 0, 9, 16, 18, kWarRed, false},
    {"logob", 0, 0, 20, 16, kWarBlue, false},      {"logoa", 0, 0, 20, 16, kWarRed, false},
    {"timer%d", 0, 9, 8, 12, 0xE0E0E0, false},     {"rtimer%d", 0, 9, 8, 12, 0xE04040, false},
    {"arer%d", 0, 1, 800, 540, kWarPanel, false},  {"bcu", 0, 0, 96, 64, kWarBlue, false},
    {"ani", 0, 0, 96, 64, kWarRed, false},         {"smallwin", 0, 0, 48, 20, 0x40C040, false},
    {"smalllose", 0, 0, 48, 20, 0xC04040, false},  {"citymove%d", 1, 4, 96, 24, kWarButton, false},
    {"arescroll", 0, 0, 11, 241, 0x303840, false},
    // The war maps' sign boards: the two nations' boards and the ranking board.
    {"SignBoard02", 0, 0, 256, 128, 0x183868, false}, {"SignBoard04", 0, 0, 256, 128, 0x585818, false},
    {"WBoard", 0, 0, 256, 128, 0x282830, false},
    // Nation window.
    {"aleader", 0, 0, 160, 22, 0x405870, false},   {"outpostB", 0, 0, 160, 220, kWarPanel, false},
    {"inflnotb%d", 0, 3, 124, 29, kWarButton, true}, {"Oexpence%d", 0, 3, 124, 29, kWarButton, true},
    {"inflnotB", 0, 0, 330, 210, 0x2C3C4C, false}, {"lexpenB", 0, 0, 330, 210, 0x2C3C4C, false},
    {"laniBG", 0, 0, 330, 210, 0x3C2C2C, false},   {"lvniBG", 0, 0, 330, 210, 0x2C2C4C, false},
    {"pledgeBG", 0, 0, 300, 160, 0x303848, false}, {"pinfoBG", 0, 0, 300, 160, 0x303848, false},
    {"llistBG", 0, 0, 300, 160, 0x303848, false},  {"lselect", 0, 0, 258, 16, 0x486080, false},
    {"pdateaBG", 0, 0, 330, 210, 0x3C2C2C, false}, {"pdatevBG", 0, 0, 330, 210, 0x2C2C4C, false},
    {"warfield%d", 0, 4, 500, 210, 0x2C3C4C, false}, {"inflAbg", 0, 0, 200, 24, kWarRed, false},
    {"inflBbg", 0, 0, 200, 24, kWarBlue, false},   {"lselectB0%d", 0, 1, 76, 21, kWarButton, false},
    {"lselectB1%d", 0, 1, 76, 21, kWarButton, false},
    // Outpost window: its header, tabs and pages.
    {"outpost", 0, 0, 160, 22, 0x405870, false},   {"Onotice%d", 0, 3, 124, 29, kWarButton, true},
    {"Owartime%d", 0, 3, 124, 29, kWarButton, true}, {"OnoticeB", 0, 0, 330, 210, 0x2C3C4C, false},
    {"OexpenB", 0, 0, 330, 210, 0x2C3C4C, false},  {"wartimeB", 0, 0, 330, 210, 0x2C3C4C, false},
    // War declaration.
    {"wdbg", 0, 0, 395, 420, kWarPanel, false},    {"calrect", 0, 0, 26, 24, 0x405060, false},
    {"calc", 0, 0, 16, 14, 0xE0C040, false},       {"aniwf", 0, 0, 120, 80, kWarRed, false},
    {"bcuwf", 0, 0, 120, 80, kWarBlue, false},     {"anicf", 0, 0, 120, 80, 0xE06040, false},
    {"bcucf", 0, 0, 120, 80, 0x4080E0, false},
    // War information: the option panel and the map icons' pieces.
    {"mopt", 0, 0, 234, 251, kWarPanel, false},    {"HPbar", 0, 0, 32, 4, 0x40D040, false},
    {"BHP", 0, 0, 32, 4, 0x202020, false},         {"RTel", 0, 0, 12, 12, 0xE04040, false},
    {"STel", 0, 0, 12, 12, 0x40A0E0, false},       {"attW", 0, 0, 50, 50, 0xE02020, false},
    {"mactO%d", 0, 10, 56, 56, 0xE0C040, false},   {"coolT%d", 0, 17, 56, 56, 0x8090A0, false},
};

// The map icons of the war information rows: three backgrounds per map (neutral, own, enemy).
constexpr uint16_t kWarIconMaps[] = {3067, 3004, 3005, 3006, 3063, 3029, 4010, 3028, 3025,
                                     3014, 3013, 4006, 3009, 3007, 3031, 3015, 3045, 3022};
constexpr uint32_t kWarIconColours[3] = {0x607080, kWarBlue, kWarRed};

// The nation window's and the declaration's buttons (and the friend list's add button), four
// states each under one prefix, with their words.
const struct
{
    const char* prefix;
    const char* caption;
} kWarButtons[] = {
    {"LpollaB", "选举"},   {"LpollvB", "投票"},     {"LdateB", "选举日程"}, {"warfieldB", "战场"}, {"pleappB", "提交誓言"},
    {"pappB", "登记"},     {"punappB", "撤销"},     {"pinfoB", "候选人"},   {"pollB", "投票"},      {"Owrite", "写"},
    {"Oapp", "添加"},      {"Oreveb", "回击"},      {"minfobtn", "选项"},   {"wdbtn", "宣战"},      {"call", "<"},
    {"calr", ">"},         {"wdgbtn", "放弃"},      {"wdsbtn", "保存"},     {"Ook", "确定"},
};

uint32_t WarTinted(uint32_t rgb, int state)
{
    static constexpr int kPercent[4] = {130, 70, 50, 100};
    return Scale(rgb, kPercent[state & 3]);
}

// A piece's canvas: its colour with a one-pixel lighter border.
Canvas WarCanvas(int width, int height, uint32_t rgb)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    canvas.Outline(WarTinted(rgb, 0));
    return canvas;
}

// A captioned piece: a button's words in the look of its state, a title's centred.
std::vector<uint8_t> WarCaptioned(const WAR_ART& art, int state)
{
    Canvas canvas = WarCanvas(art.width, art.height, art.button ? WarTinted(art.rgb, state) : art.rgb);
    if (art.button)
        DrawButtonCaption(canvas, art.caption, state);
    else
        DrawCaptionCentred(canvas, 0, 0, art.width, art.height, art.caption, TITLE_CAPTION);
    return canvas.Png();
}

// The team list's frame with its column heads over the rows (the lists and the search button lie
// along its top): team number, leader, mode, levels, members, lock and state, centred where the
// rows' texts stand (the frame is drawn 9 right of the list's left edge).
std::vector<uint8_t> MatchTable()
{
    Canvas canvas = WarCanvas(530, 240, kWarPanel);
    canvas.Rect(1, 46, 529, 64, 0x34485C);
    const struct
    {
        const char* words;
        int centre;
    } heads[] = {{"编号", 48}, {"队长", 147}, {"模式", 277}, {"等级", 348}, {"人数", 392}, {"密码", 432}, {"状态", 480}};
    CAPTION_STYLE style;
    style.rgb = 0xD0DCE8;
    for (const auto& head : heads) DrawCaptionCentred(canvas, head.centre - 9 - 20, 46, 40, 18, head.words, style);
    return canvas.Png();
}

// The team creation dialog: its title and the labels left of the team size (its list at x 100,
// y 54), the arena mode (y 82) and the password (y 110).
std::vector<uint8_t> ArenaCreateBackground()
{
    Canvas canvas = WarCanvas(230, 200, kWarPanel);
    canvas.Rect(1, 1, 229, 22, 0x405870);
    DrawCaptionCentred(canvas, 0, 2, 230, 20, "创建队伍", TITLE_CAPTION);
    for (const auto& [words, y] : {std::pair{"人数", 54}, {"模式", 82}, {"密码", 110}})
        DrawCaption(canvas, 30, y, words, LABEL_CAPTION);
    return canvas.Png();
}

// A panel with a one-pixel lighter border, so that neighbouring pieces are told apart.
std::vector<uint8_t> WarPanel(int width, int height, uint32_t rgb)
{
    if (width > 4 && height > 4) return WarCanvas(width, height, rgb).Png();
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildWarArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const WAR_ART& art : kWarArt)
        for (int i = art.first; i <= art.last; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof(name), art.pattern, i);
            entries.push_back({name, art.caption ? WarCaptioned(art, i)
                                                 : WarPanel(art.width, art.height, art.button ? WarTinted(art.rgb, i) : art.rgb)});
        }
    entries.push_back({"matchtab", MatchTable()});
    entries.push_back({"arecreate", ArenaCreateBackground()});
    for (uint16_t map : kWarIconMaps)
        for (int i = 0; i < 3; ++i)
            entries.push_back({std::to_string(map) + std::to_string(i), WarPanel(50, 50, kWarIconColours[i])});
    // The war information's list buttons: four states under one prefix.
    for (const char* state : {"00", "01", "11", "10"})
        entries.push_back({std::string("infoMB") + state, WarPanel(18, 50, WarTinted(kWarButton, state[1] - '0'))});
    for (const auto& button : kWarButtons)
        for (int state = 0; state < 4; ++state)
        {
            Canvas canvas(64, 20);
            canvas.Fill(WarTinted(kWarButton, state));
            canvas.Outline(WarTinted(WarTinted(kWarButton, state), 0));
            DrawButtonCaption(canvas, button.caption, state);
            entries.push_back({std::string(button.prefix) + std::to_string(state), canvas.Png()});
        }
    // The declaration's morning and afternoon switches sit 11 pixels apart, left of the hour box.
    for (const char* prefix : {"ts", "tsb"})
        for (int state = 0; state < 4; ++state)
            entries.push_back({std::string(prefix) + std::to_string(state), WarPanel(12, 10, WarTinted(kWarButton, state))});
    return entries;
}

} // namespace uiart
