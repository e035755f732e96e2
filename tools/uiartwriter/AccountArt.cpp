// The account family's plain pictures: the secondary-password windows, the music player, the
// nation choice with its popup (all part of "interface.tex"), and the full-screen start pictures
// of "steff.tex".
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>

namespace uiart
{
namespace
{
constexpr uint32_t kAccountPanel = 0x283848;
constexpr uint32_t kAccountButton = 0x4A6A88;
constexpr uint32_t kAccountFrame = 0x8098B0;

void AddAccountPicture(std::vector<orvpack::ArchiveEntry>& out, const std::string& name, int width, int height,
                       uint32_t rgb, bool framed = true)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    if (framed && width > 2 && height > 2) canvas.Bevel(kAccountFrame, 0x101820);
    out.push_back({name, canvas.Png()});
}

// States 0 over, 1 pressed, 2 disabled, 3 normal: the tint tells them apart.
void AddAccountButton(std::vector<orvpack::ArchiveEntry>& out, const char* prefix, int width, int height,
                      uint32_t rgb, int firstState = 0, int stateCount = 4)
{
    static const int kPercent[4] = {130, 70, 45, 100};
    for (int state = firstState; state < firstState + stateCount; ++state)
    {
        Canvas canvas(width, height);
        canvas.Fill(Scale(rgb, kPercent[state % 4]));
        canvas.Bevel(0xD0D8E0, 0x181C20);
        // A light mark in the middle, so that a button reads as one at any size.
        canvas.Rect(width / 3, height / 2 - 1, width - width / 3, height / 2 + 1, 0xE8E8E8);
        out.push_back({prefix + std::to_string(state), canvas.Png()});
    }
}

// One full-screen start picture: a ground colour with a lighter band across its middle.
std::vector<uint8_t> StartPicture(uint32_t ground, uint32_t band)
{
    Canvas canvas(1024, 768);
    canvas.Fill(ground);
    canvas.Rect(0, 320, 1024, 448, band);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildAccountArt()
{
    std::vector<orvpack::ArchiveEntry> out;
    // The secondary-password windows: the lock panel, the set and change windows, the input
    // window's nine frame pieces and the four panel buttons.
    AddAccountPicture(out, "se_lbk", 220, 80, kAccountPanel);
    AddAccountPicture(out, "se_pinbk", 240, 190, kAccountPanel);
    AddAccountPicture(out, "se_pchbk", 240, 205, kAccountPanel);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "box%d%d", row, column);
            // Corners are 19 pixels square; edges and centre are one pixel wide where they stretch.
            const int width = column == 1 ? 1 : 19, height = row == 1 ? 1 : 19;
            Canvas canvas(width, height);
            canvas.Fill(kAccountPanel);
            if (row == 0) canvas.Rect(0, 0, width, 1, kAccountFrame);
            if (row == 2) canvas.Rect(0, height - 1, width, height, kAccountFrame);
            if (column == 0) canvas.Rect(0, 0, 1, height, kAccountFrame);
            if (column == 2) canvas.Rect(width - 1, 0, width, height, kAccountFrame);
            out.push_back({name, canvas.Png()});
        }
    AddAccountButton(out, "se_lbtn", 80, 24, 0x7A5040);
    AddAccountButton(out, "se_ulbtn", 80, 24, 0x407A50);
    AddAccountButton(out, "se_pbtn", 80, 24, kAccountButton);
    AddAccountButton(out, "sel_pcbtn", 80, 24, 0x6A5A88);

    // The music player: the bar, the minimized tab, the six buttons by state 0..2, the list
    // panel, the mode strips, the selection bar and the volume thumb.
    AddAccountPicture(out, "mp_bas", 247, 13, 0x303840);
    AddAccountPicture(out, "mp_min", 47, 13, 0x405060);
    for (const char* prefix : {"mp_pr", "mp_pl", "mp_ne", "mp_st", "mp_sh", "mp_hi", "mp_mi"})
        AddAccountButton(out, prefix, 9, 13, 0x6A8AA8, 0, 3);
    AddAccountPicture(out, "mp_lis", 248, 151, 0xC8CCD0);
    for (int mode = 0; mode < 4; ++mode)
    {
        Canvas canvas(244, 17);
        canvas.Fill(0x485868);
        canvas.Rect(61 * mode + 1, 1, 61 * mode + 60, 16, 0x90B0D0);
        out.push_back({"mp_tab" + std::to_string(mode), canvas.Png()});
    }
    AddAccountPicture(out, "mp_sel", 228, 12, 0x60A0E0, false);
    AddAccountPicture(out, "mp_vol", 6, 8, 0xE0E0E0, false);

    // The nation choice: its background, the nation buttons, the scroll thumb and the popup.
    AddAccountPicture(out, "mfrc_bk", 780, 540, 0x202C3C);
    AddAccountPicture(out, "frc_nr", 120, 32, 0x506C90);
    AddAccountPicture(out, "frc_ov", 120, 32, 0x7090C0);
    AddAccountPicture(out, "frc_psh", 120, 32, 0x304868);
    AddAccountPicture(out, "inftex", 340, 170, 0x303848);
    return out;
}

std::vector<orvpack::ArchiveEntry> BuildStartPictureArt()
{
    // The closing picture only: without an opening one the client skips its four-second intro
    // and a local run reaches the select screen at once.
    return {{"00000003", StartPicture(0x301818, 0xA05040)}};
}

} // namespace uiart
