// The trade window's and the trading buildings' pictures (laboratory, lucky machine, consignment
// shop) and the help window's: plain panels with a lighter border, buttons in four shades by state.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace
{
struct TRADE_ART
{
    const char* pattern; // with one %d when first < last
    int first, last;
    int width, height;
    uint32_t rgb;
    bool button; // shaded by the index as a button state
    const char* caption = nullptr; // a button's words
};

constexpr uint32_t kTradeArtButton = 0x6080A8;
constexpr uint32_t kTradeArtPanel = 0x283848;

const TRADE_ART kTradeArt[] = {
    // Trade window.
    {"tra_you", 0, 0, 222, 112, 0x304860, false},  {"tra_you1", 0, 0, 222, 112, 0x5878A0, false},
    {"tra_me", 0, 0, 222, 112, 0x305040, false},   {"tra_me1", 0, 0, 222, 112, 0x58A070, false},
    {"tra_log", 0, 0, 222, 40, kTradeArtPanel, false},
    // Laboratory.
    // The action button (enchant or mix), and the cancel and OK buttons other windows share.
    {"shlama0%d", 0, 3, 35, 16, kTradeArtButton, true, "执行"}, {"shmcan0%d", 0, 3, 35, 16, 0xA04848, true, "取消"},
    {"shlaok0%d", 0, 3, 35, 16, 0x40A060, true, "确定"},   {"shlabbk", 0, 0, 200, 200, 0x2C3C50, false},
    {"shlabbk1", 0, 0, 200, 200, 0x3C2C50, false}, {"lab-titl", 0, 0, 720, 30, 0x405870, false},
    {"shlacost", 0, 0, 180, 18, 0x202830, false},
    // Consignment shop.
    // Its buy button, total box, rows and scroll pieces are the shop family's.
    {"sbuy%d", 0, 3, 35, 16, kTradeArtButton, true}, {"staau%d", 0, 3, 188, 14, 0x405870, true},
    // Lucky machine: its buttons (start, take the prizes, back to the list), the list's pieces;
    // the machine's own pictures are drawn below.
    {"LMLBG%d", 0, 1, 720, 192, 0xC0A030, true},   {"gamble%d", 0, 3, 60, 20, 0x40A060, true, "开始"},
    {"takeB%d", 0, 3, 60, 20, kTradeArtButton, true, "领取"}, {"lpre%d", 0, 3, 60, 20, kTradeArtButton, true, "返回"},
    {"lbk1", 0, 0, 720, 200, kTradeArtPanel, false}, {"lspre%d", 0, 3, 20, 40, kTradeArtButton, true, "<"},
    {"lsnex%d", 0, 3, 20, 40, kTradeArtButton, true, ">"}, {"999", 0, 0, 110, 90, 0x303030, false},
    {"1_%d", 0, 3, 110, 90, 0x805030, true},       {"2_%d", 0, 3, 110, 90, 0x306080, true},
    // Help window: the picture beside the menu buttons and the buttons' flash.
    {"stathelp", 0, 0, 240, 160, 0x305878, false}, {"flash", 0, 0, 100, 33, 0xC0C040, false},
};

// A machine's banners: four frames side by side that the machine page shows one at a time.
constexpr int kTradeArtBannerWidth = 720;
constexpr int kTradeArtBannerHeight = 192;
constexpr int kTradeArtBannerFrames = 4;
const struct
{
    const char* name;
    uint32_t rgb;
} kTradeArtBanners[] = {{"1_5", 0x604020}, {"1_6", 0x705030}, {"2_5", 0x204060}, {"2_6", 0x305070}};

uint32_t TradeArtShade(uint32_t rgb, int state)
{
    static constexpr int kPercent[4] = {130, 70, 50, 100};
    return Scale(rgb, kPercent[state & 3]);
}

// The lucky machine's body (LMMBG three reels, LMNBG one), as its window lays it out from the
// body's corner: the reels' rows of seven 30-pixel symbols 32 apart from (39, 22), a row 52 below
// the last; the pay line round the fourth symbol; the coin slot at (135, 176). It ends above the
// take and start buttons.
constexpr int kLuckyBodyWidth = 294, kLuckyBodyHeight = 212;
constexpr uint32_t kLuckyBody = 0x483028, kLuckyWell = 0x20140C, kLuckyGold = 0xE0B040;

std::vector<uint8_t> LuckyMachineBody(bool oneReel)
{
    Canvas canvas(kLuckyBodyWidth, kLuckyBodyHeight);
    canvas.Fill(oneReel ? 0x402838 : kLuckyBody);
    canvas.Bevel(Scale(kLuckyBody, 170), Scale(kLuckyBody, 50));
    for (int row = oneReel ? 1 : 0; row <= (oneReel ? 1 : 2); ++row)
        canvas.Rect(36, 19 + 52 * row, 36 + 7 * 32 + 2, 19 + 52 * row + 36, kLuckyWell);
    // The pay line: a gold frame round the fourth symbol of every reel.
    const int payLeft = 39 + 3 * 32 - 3, payRight = payLeft + 36, payTop = 14, payBottom = 3 * 52 + 10;
    canvas.Rect(payLeft, payTop, payRight, payTop + 2, kLuckyGold);
    canvas.Rect(payLeft, payBottom - 2, payRight, payBottom, kLuckyGold);
    canvas.Rect(payLeft, payTop, payLeft + 2, payBottom, kLuckyGold);
    canvas.Rect(payRight - 2, payTop, payRight, payBottom, kLuckyGold);
    // The coin slot with the coin's name before it.
    canvas.Rect(133, 174, 167, 208, kLuckyGold);
    canvas.Rect(135, 176, 165, 206, kLuckyWell);
    canvas.Rect(147, 180, 153, 202, 0x080808);
    DrawCaption(canvas, 128, 184, "幸运币", LABEL_CAPTION, Align::Right);
    return canvas.Png();
}

// The machine's marquee above it (LMEBG, drawn at the window's top-left corner): its name and its
// prizes, in a ring of lamps whose lit ones take turns with the blink (index 0 and 1; 2 and 3 for
// a one-reel machine).
std::vector<uint8_t> LuckyMachineMarquee(int index)
{
    constexpr int kWidth = 720, kHeight = 192, kLamp = 6, kLampStep = 16;
    Canvas canvas(kWidth, kHeight);
    canvas.Fill(0x301C28);
    canvas.Bevel(Scale(0x301C28, 180), Scale(0x301C28, 50));
    int lamp = 0;
    const auto lampAt = [&](int x, int y)
    {
        const bool lit = (lamp++ + index) % 2 == 0;
        canvas.Rect(x, y, x + kLamp, y + kLamp, lit ? 0xFFE070 : 0x705828);
    };
    for (int x = 8; x + kLamp < kWidth - 8; x += kLampStep)
    {
        lampAt(x, 6);
        lampAt(x, kHeight - 6 - kLamp);
    }
    for (int y = 6 + kLampStep; y + kLamp < kHeight - 6 - kLamp; y += kLampStep)
    {
        lampAt(8, y);
        lampAt(kWidth - 8 - kLamp, y);
    }
    CAPTION_STYLE name = TITLE_CAPTION;
    name.points = 16;
    name.rgb = 0xFFE8A0;
    DrawCaptionCentred(canvas, 0, 22, kWidth, 40, LUCKY_MACHINE_NAME, name);
    std::string prizes = "奖品:";
    for (const char* prize : LUCKY_MACHINE_PRIZE_NAMES) prizes += std::string("  ") + prize;
    CAPTION_STYLE words = TITLE_CAPTION;
    words.points = 11;
    DrawCaptionCentred(canvas, 0, 78, kWidth, 28, prizes.c_str(), words);
    DrawCaptionCentred(canvas, 0, 116, kWidth, 28, "请投入幸运币。", words);
    return canvas.Png();
}

// A reel's place before the machine runs: a question mark on the symbol's ground.
std::vector<uint8_t> LuckyMachineQuestion()
{
    Canvas canvas(30, 30);
    canvas.Fill(0x706040);
    canvas.Outline(Scale(0x706040, 150));
    CAPTION_STYLE mark = TITLE_CAPTION;
    mark.points = 14;
    DrawCaptionCentred(canvas, 0, 0, 30, 30, "?", mark);
    return canvas.Png();
}

std::vector<uint8_t> TradeArtPanel(int width, int height, uint32_t rgb, const char* caption = nullptr, int state = 3)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    if (width > 4 && height > 4) canvas.Outline(TradeArtShade(rgb, 0));
    if (caption) DrawButtonCaption(canvas, caption, state);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildTradeArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const TRADE_ART& art : kTradeArt)
        for (int i = art.first; i <= art.last; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof(name), art.pattern, i);
            entries.push_back({name, TradeArtPanel(art.width, art.height, art.button ? TradeArtShade(art.rgb, i) : art.rgb,
                                                   art.caption, i)});
        }
    entries.push_back({"LMMBG", LuckyMachineBody(false)});
    entries.push_back({"LMNBG", LuckyMachineBody(true)});
    for (int index = 0; index < 4; ++index)
        entries.push_back({"LMEBG" + std::to_string(index), LuckyMachineMarquee(index)});
    entries.push_back({"question", LuckyMachineQuestion()});
    for (const auto& banner : kTradeArtBanners)
    {
        Canvas canvas(kTradeArtBannerWidth * kTradeArtBannerFrames, kTradeArtBannerHeight);
        for (int frame = 0; frame < kTradeArtBannerFrames; ++frame)
            canvas.Rect(frame * kTradeArtBannerWidth, 0, (frame + 1) * kTradeArtBannerWidth, kTradeArtBannerHeight,
                        Scale(banner.rgb, 70 + 20 * frame));
        entries.push_back({banner.name, canvas.Png()});
    }
    return entries;
}

} // namespace uiart
