// The voice windows' pictures and the information-open dialog's: the voice chat menu's frame with
// its title strip, close box and name line, its tab row once per chosen tab, the voice options
// panel with its toggles and invitation button, and the information-open dialog's frame with its
// two groups of five rows. The radio buttons ("radio_17a", "radio_17b") are the city family's.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <string>

namespace uiart
{
namespace
{
constexpr uint32_t kVoiceArtBody = 0x1E2A38;
constexpr uint32_t kVoiceArtTitle = 0x3A5878;
constexpr uint32_t kVoiceArtEdge = 0x7090B0;
constexpr uint32_t kVoiceArtClose = 0xA04040;

// A dialog frame: body, title strip of 20 rows, the close box at the top right, an outline.
Canvas VoiceDialog(int width, int height, int closeLeft)
{
    Canvas canvas(width, height);
    canvas.Fill(kVoiceArtBody);
    canvas.Rect(0, 0, width, 20, kVoiceArtTitle);
    canvas.Rect(closeLeft, 2, closeLeft + 16, 18, kVoiceArtClose);
    canvas.Outline(kVoiceArtEdge);
    return canvas;
}

// The tab row: three 80-pixel tabs, the chosen one lit.
std::vector<uint8_t> VoiceMenuTabs(int chosen)
{
    Canvas canvas(240, 14);
    for (int tab = 0; tab < 3; ++tab)
        canvas.Rect(tab * 80 + 1, 0, tab * 80 + 79, 14, tab == chosen ? VOICE_ART_TAB_LIT : VOICE_ART_TAB);
    return canvas.Png();
}

std::vector<uint8_t> VoicePlain(int width, int height, uint32_t fill, uint32_t edge)
{
    Canvas canvas(width, height);
    canvas.Fill(fill);
    canvas.Outline(edge);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildVoiceArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    {
        Canvas menu = VoiceDialog(306, 182, 284);
        // The unlit tab row, the name line and the two option rows' strips.
        for (int tab = 0; tab < 3; ++tab) menu.Rect(14 + tab * 80 + 1, 28, 14 + tab * 80 + 79, 42, VOICE_ART_TAB);
        menu.Rect(38, 88, 260, 106, VOICE_ART_NAME_LINE);
        entries.push_back({"VC_back", menu.Png()});
    }
    entries.push_back({"1vs1", VoiceMenuTabs(0)});
    entries.push_back({"squadc", VoiceMenuTabs(1)});
    entries.push_back({"regic", VoiceMenuTabs(2)});

    {
        Canvas open = VoiceDialog(472, 239, 458);
        // One strip per item row, each group's radio columns a little darker.
        for (int item = 0; item < 5; ++item)
            open.Rect(12, 64 + 25 * item, 460, 84 + 25 * item, 0x26364A);
        entries.push_back({"openbk", open.Png()});
    }

    {
        Canvas panel = VoiceDialog(305, 240, 284);
        // The volume track under the thumb's row.
        panel.Rect(62, 192, 137, 194, 0x8090A0);
        entries.push_back({"voptBG", panel.Png()});
    }
    // The call toggles by pushed and pointed digit: pushed (1) is the call's "off" look, dark;
    // not pushed lit green; pointed a little brighter.
    for (int pushed = 0; pushed < 2; ++pushed)
        for (int pointed = 0; pointed < 2; ++pointed)
        {
            const uint32_t fill = pushed ? VOICE_ART_TOGGLE_OFF : VOICE_ART_TOGGLE_ON;
            entries.push_back({"onoff" + std::to_string(pushed) + std::to_string(pointed),
                               VoicePlain(40, 16, pointed ? Scale(fill, 120) : fill, 0xA0B0C0)});
        }
    // The invitation button: hovered, pressed, disabled, normal.
    for (int state = 0; state < 4; ++state)
        entries.push_back({"voiceinv" + std::to_string(state),
                           VoicePlain(100, 22, Scale(0x3C5A78, state == 1 ? 130 : state == 2 ? 60 : 100), 0x90A8C0)});
    return entries;
}

} // namespace uiart
