// The flight screen's HUD pictures: the gauge panel and its gauge frames (each frame a bar whose
// length follows its number), the speed digits, the quick-slot bar, the status icons, the hit arc,
// the respawn notices, the event and gift icons, and the weapon panel's own archive.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

namespace uiart
{
namespace
{
// Seven-segment digits: bits a..g of each digit.
constexpr uint8_t kHudSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawHudDigit(Canvas& canvas, int left, int width, int height, int digit, uint32_t rgb)
{
    const uint8_t segments = kHudSegments[digit];
    const int right = left + width - 2, middle = height / 2, bottom = height - 2;
    const auto bar = [&](int x0, int y0, int x1, int y1) { canvas.Rect(x0, y0, x1 + 2, y1 + 2, rgb); };
    if (segments & 0x01) bar(left + 1, 0, right - 1, 0);
    if (segments & 0x02) bar(right, 1, right, middle - 1);
    if (segments & 0x04) bar(right, middle + 1, right, bottom - 1);
    if (segments & 0x08) bar(left + 1, bottom, right - 1, bottom);
    if (segments & 0x10) bar(left, middle + 1, left, bottom - 1);
    if (segments & 0x20) bar(left, 1, left, middle - 1);
    if (segments & 0x40) bar(left + 1, middle, right - 1, middle);
}

std::string HudName(const char* pattern, int number)
{
    char name[16];
    std::snprintf(name, sizeof(name), pattern, number);
    return name;
}

void AddPanel(std::vector<orvpack::ArchiveEntry>& out, const char* name, int width, int height, uint32_t rgb)
{
    Canvas canvas(width, height);
    canvas.Rect(0, 0, width, height, rgb);
    // One-pixel strips are stretched by the windows: no frame.
    if (width > 2 && height > 2) canvas.Outline(0x90A0B0);
    out.push_back({name, canvas.Png()});
}

// Frames of a gauge: frame i fills (i + 1) / count of the bar, from the left or from the bottom.
void AddGaugeFrames(std::vector<orvpack::ArchiveEntry>& out, const char* pattern, int count, int width, int height,
                    bool vertical, uint32_t rgb)
{
    for (int i = 0; i < count; ++i)
    {
        Canvas canvas(width, height);
        if (vertical)
            canvas.Rect(0, height - height * (i + 1) / count, width, height, rgb);
        else
            canvas.Rect(0, 0, width * (i + 1) / count, height, rgb);
        out.push_back({HudName(pattern, i), canvas.Png()});
    }
}

// The SP bar's width within its 34-pixel place at (120, 22) of the gauge panel.
constexpr int kSpStripWidth = 8;

// The gauge panel: dark wells where the energy, shield and SP bars fill and where the fuel bar
// runs, and the SP read-out's caption and well beside its strip (the HUD writes the value and the
// maximum on two lines at (130, 50) and (135, 62)).
std::vector<uint8_t> GaugePanel()
{
    constexpr uint32_t kPanel = 0x283848, kWell = 0x141C26;
    Canvas canvas(179, 120);
    canvas.Fill(kPanel);
    canvas.Outline(0x90A0B0);
    canvas.Rect(6, 5, 174, 15, kWell);
    canvas.Rect(15, 29, 71, 73, kWell);
    canvas.Rect(83, 29, 113, 73, kWell);
    canvas.Rect(120, 22, 120 + kSpStripWidth, 72, kWell);
    canvas.Rect(127, 48, 176, 76, kWell);
    CAPTION_STYLE caption;
    caption.rgb = 0xDEDEDE;
    DrawCaption(canvas, 130, 27, "技能点", caption);
    return canvas.Png();
}

// The hit arc: a band of the circle of radius 230 about (96, 250), the point the arcs turn about.
std::vector<uint8_t> HitArc()
{
    Canvas canvas(192, 40);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const double distance = std::hypot(x - 96.0, y - 250.0);
            if (distance > 222.0 && distance < 238.0) canvas.Set(x, y, 0xE03020);
        }
    return canvas.Png();
}

void AddMainHudArt(std::vector<orvpack::ArchiveEntry>& out)
{
    AddPanel(out, "mnupbkpx", 1, 1, 0x203040);
    AddPanel(out, "mndnbkpx", 1, 1, 0x203040);
    // Under the radar: the disc, 138 across at (W - 140, 34), reaches 169 from the top with its
    // rim; the panel holds it.
    AddPanel(out, "mnMinibk", 145, 176, 0x18283A);
    out.push_back({"MainGB", GaugePanel()});
    AddPanel(out, "expbac", 234, 15, 0x101820);
    AddGaugeFrames(out, "expbar%d", 1, 219, 9, false, 0xE0C040);
    out.back().name = "expbar";
    AddGaugeFrames(out, "ene%02d", 20, 56, 44, true, 0xD03030);
    AddGaugeFrames(out, "she%02d", 20, 30, 44, true, 0x3070D0);
    // The SP and fuel numbers are drawn over their bars in light grey: the bars are dark enough
    // for them to read. The SP bar is a strip at the left of its place, so that its two-line
    // read-out stands beside it in the panel's well.
    AddGaugeFrames(out, "skil%02d", 20, kSpStripWidth, 50, true, HUD_ART_SP);
    AddGaugeFrames(out, "Bost%02d", 18, 96, 5, false, 0xF0A020);
    AddGaugeFrames(out, "fue%02d", 17, 168, 10, false, HUD_ART_FUEL);
    for (int i = 0; i < 2; ++i)
    {
        Canvas outline(170, 12);
        outline.Outline(i == 0 ? 0xA0A0A0 : 0xFF3020);
        out.push_back({HudName("fuelG%02d", i), outline.Png()});
    }
    Canvas digits(190, 17);
    for (int d = 0; d < 10; ++d) DrawHudDigit(digits, 19 * d + 3, 13, 17, d, 0xF0F0F0);
    out.push_back({"speedm", digits.Png()});
    Canvas minus(6, 3);
    minus.Rect(0, 0, 6, 3, 0xF0F0F0);
    out.push_back({"sMin", minus.Png()});
    Canvas warning(56, 44);
    warning.Outline(0xFFE000);
    out.push_back({"warn", warning.Png()});
    AddPanel(out, "voiceicon", 26, 26, 0x4080C0);
    AddPanel(out, "spkicon", 26, 26, 0x40C080);
    AddPanel(out, "capri", 48, 24, 0xC0A030);
    AddPanel(out, "ehapp_h", 120, 14, 0xC04080);
    AddPanel(out, "epchapp", 48, 24, 0x4090A0);
    for (int i = 1; i <= 5; ++i) AddPanel(out, HudName("growth%d", i).c_str(), 44, 20, 0x30A030 + 0x200000 * i);
    AddPanel(out, "gift00", 40, 32, 0xA03030);
    AddPanel(out, "gift01", 40, 32, 0xE06060);
}

// The status icons' words, by icon: the condition, and the beginner's caption that explains it.
struct STATUS_ICON_WORDS
{
    const char* icon;
    const char* caption;
};
const STATUS_ICON_WORDS kStatusIconWords[14] = {
    {"能量不足", "能量不足,请小心"},
    {"推进器耗尽", "推进器充能中,暂时无法使用"},
    {"燃料不足", "燃料不足.请补充燃料"},
    {"警告", "请注意"},
    {"高度限制", "已接近最高飞行高度"},
    {"护盾耗尽", "护盾已耗尽"},
    {"超重 70%", "燃料消耗量增加2倍"},
    {"超重 80%", "无法使用推进器,燃料消耗增加"},
    {"超重 90%", "最低速度移动"},
    {"起飞", "正在起飞"},
    {"停止", "机体已停止"},
    {"警告", "请注意"},
    {"编队飞行", "正在编队飞行"},
    {"着陆", "已着陆"},
};

void AddHudWindowArt(std::vector<orvpack::ArchiveEntry>& out)
{
    AddPanel(out, "mnQSlot", 320, 32, 0x202C38);
    Canvas overlay(320, 32);
    for (int slot = 0; slot <= 10; ++slot) overlay.Rect(32 * slot, 0, 32 * slot + 1, 32, 0x8090A0);
    out.push_back({"mnQSlotN", overlay.Png()});
    Canvas disabled(32, 32);
    disabled.Rect(0, 0, 32, 32, 0x000000, 140);
    out.push_back({"diskill", disabled.Png()});
    const uint32_t looks[4] = {0x80C0F0, 0x305070, 0x404040, 0x5080A0};
    for (int look = 0; look < 4; ++look)
    {
        AddPanel(out, HudName("mnQup%02d", look).c_str(), 8, 8, looks[look]);
        AddPanel(out, HudName("mnQdn%02d", look).c_str(), 8, 8, looks[look]);
    }
    // The status icons carry the condition's name; a beginner's caption, drawn over the icon,
    // explains it on a band below.
    for (int i = 0; i < 14; ++i)
    {
        Canvas icon(311, 24);
        icon.Fill(i < 9 ? 0xC06020 + 0x000800 * i : 0x2060C0 + 0x080000 * (i - 9));
        icon.Outline(0x90A0B0);
        CAPTION_STYLE word;
        word.rgb = 0xFFFFFF;
        word.bold = true;
        DrawCaptionCentred(icon, 0, 0, 311, 24, kStatusIconWords[i].icon, word);
        out.push_back({HudName("us%02d", i), icon.Png()});
        Canvas caption(311, HUD_ART_CAPTION_HEIGHT);
        caption.Rect(0, 25, 311, HUD_ART_CAPTION_HEIGHT, HUD_ART_CAPTION_BAND, 200);
        CAPTION_STYLE line;
        line.rgb = 0xF0F0C0;
        DrawCaptionCentred(caption, 0, 25, 311, HUD_ART_CAPTION_HEIGHT - 25, kStatusIconWords[i].caption, line);
        out.push_back({HudName("us_str%02d", i), caption.Png()});
    }
    out.push_back({"UA", HitArc()});
    for (const auto& [name, rgb, words] : {std::tuple{"ustelsuc", 0x30A050u, "传送门建设完成"},
                                           std::tuple{"usteldes", 0xB03030u, "传送门已被摧毁"}})
    {
        Canvas notice(300, 60);
        notice.Fill(rgb);
        notice.Outline(0x90A0B0);
        CAPTION_STYLE style;
        style.rgb = 0xFFF8E8;
        style.points = 14;
        style.bold = true;
        DrawCaptionCentred(notice, 0, 0, 300, 60, words, style);
        out.push_back({name, notice.Png()});
    }
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildHudArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    AddMainHudArt(entries);
    AddHudWindowArt(entries);
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildWeaponArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    AddGaugeFrames(entries, "1stgage%d", 1, 90, 4, false, 0xF0D040);
    entries.back().name = "1stgage";
    for (int d = 0; d < 10; ++d)
    {
        Canvas digit(10, 12);
        DrawHudDigit(digit, 1, 8, 12, d, 0xF0F0F0);
        entries.push_back({HudName("B%d", d), digit.Png()});
    }
    AddPanel(entries, "weover", 60, 20, 0xE04020);
    AddPanel(entries, "weempty", 60, 20, 0x606060);
    AddPanel(entries, "welow", 60, 20, 0xE0C020);
    return entries;
}

} // namespace uiart
