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
    // Lucky machine.
    {"question", 0, 0, 30, 30, 0x706040, false},   {"LMMBG", 0, 0, 294, 200, 0x483028, false},
    {"LMNBG", 0, 0, 294, 200, 0x402838, false},    {"LMEBG%d", 0, 3, 720, 192, kTradeArtPanel, true},
    {"LMLBG%d", 0, 1, 720, 192, 0xC0A030, true},   {"gamble%d", 0, 3, 60, 20, 0x40A060, true},
    {"takeB%d", 0, 3, 60, 20, kTradeArtButton, true}, {"lpre%d", 0, 3, 60, 20, kTradeArtButton, true},
    {"lbk1", 0, 0, 720, 200, kTradeArtPanel, false}, {"lspre%d", 0, 3, 20, 40, kTradeArtButton, true},
    {"lsnex%d", 0, 3, 20, 40, kTradeArtButton, true}, {"999", 0, 0, 110, 90, 0x303030, false},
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
