// The guild rank icons drawn beside the names of the own guild's members: a small pennant per
// picture, gold for the commander, silver for the vice commander, a colour per squad with a
// lighter tip for its leader, grey for plain members.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>

namespace uiart
{
namespace
{
constexpr int kRankIconWidth = 11, kRankIconHeight = 12;

std::vector<uint8_t> RankPennant(uint32_t colour, bool leader)
{
    Canvas canvas(kRankIconWidth, kRankIconHeight);
    // A staff on the left and a flag narrowing to the right.
    canvas.Rect(0, 0, 2, kRankIconHeight, 0xC0C0C0);
    for (int x = 2; x < kRankIconWidth; ++x)
    {
        const int inset = (x - 2) / 2;
        canvas.Rect(x, inset, x + 1, 8 - inset, colour);
    }
    if (leader) canvas.Rect(2, 0, 5, 8, 0xFFFFFF);
    return canvas.Png();
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildGuildMarkArt()
{
    // Picture numbers as the guild page names them: 0 member, 1 commander, 2..11 the five squads'
    // leaders and members in turn, 12 the vice commander.
    static constexpr uint32_t kSquadColours[5] = {0xE04040, 0x40A0E0, 0x40C040, 0xE0A020, 0xA050E0};
    std::vector<orvpack::ArchiveEntry> entries;
    for (int picture = 0; picture <= 12; ++picture)
    {
        uint32_t colour = 0x909090;
        bool leader = false;
        if (picture == 1) colour = 0xFFD020;
        else if (picture == 12) colour = 0xD8D8E8;
        else if (picture >= 2)
        {
            colour = kSquadColours[(picture - 2) / 2];
            leader = picture % 2 == 0;
        }
        char name[16];
        std::snprintf(name, sizeof(name), "gr%02d", picture);
        entries.push_back({name, RankPennant(colour, leader)});
    }
    return entries;
}
} // namespace uiart
