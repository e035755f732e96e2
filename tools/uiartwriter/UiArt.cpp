#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace uiart
{
namespace
{

constexpr uint32_t kPanel = ART_PANEL;
constexpr uint32_t kButton = ART_BUTTON;
constexpr uint32_t kFrame = ART_FRAME;

// The shared controls of every window: the edit caret, scroll bars, tooltip background and
// drop-down list entries.
const ART kInterfaceArt[] = {
    {"e_sel", 1, 1, 2, 14, Style::Flat, 0xF0F0F0},
    {"c_scrlb", 1, 1, 12, 20, Style::Button, kButton, 3},
    {"scrline0", 1, 1, 8, 3, Style::Flat, kFrame},
    {"scrline1", 1, 1, 8, 1, Style::Flat, 0x303840},
    {"scrline2", 1, 1, 8, 3, Style::Flat, kFrame},
    {"stbk", 1, 1, 16, 16, Style::Flat, 0x181C20},
    {"combobak", 1, 1, 16, 16, Style::Flat, 0x283038},
    {"combosel", 1, 1, 16, 16, Style::Flat, 0x486080},
    // The message boxes' confirm and cancel buttons in their four looks (the trade window shares them).
    {"sok%d", 4, 1, 36, 16, Style::Button, ART_CONFIRM_BUTTON, -1, "确定"},
    {"glcan0%d", 4, 1, 36, 16, Style::Button, ART_CANCEL_BUTTON, -1, "取消"},
    // The in-game main interface: menu bar buttons in their four looks, the FAQ and coupon
    // buttons, the tooltip frame, the F1 help pictures, the request-wait mark and the altitude gauge.
    {"mnbtn0%d", 4, 1, 47, 18, Style::Button, kButton, -1, "道具"},
    {"mnbtn1%d", 4, 1, 47, 18, Style::Button, kButton, -1, "角色"},
    {"mnbtn2%d", 4, 1, 47, 18, Style::Button, kButton, -1, "社区"},
    {"mnbtn3%d", 4, 1, 47, 18, Style::Button, kButton, -1, "技能"},
    {"mnbtn4%d", 4, 1, 47, 18, Style::Button, kButton, -1, "系统"},
    {"op_faq%d", 4, 1, 30, 18, Style::Button, kButton},
    {"couponB%d", 4, 1, 30, 18, Style::Button, kButton},
    {"boxtip0", 1, 1, 7, 18, Style::Flat, kFrame},
    {"boxtip1", 1, 1, 1, 18, Style::Flat, kFrame},
    {"boxtip2", 1, 1, 7, 18, Style::Flat, kFrame},
    {"help%02d", 2, 1, 359, 300, Style::Panel, kPanel},
    {"rq_enb", 1, 1, 255, 35, Style::Panel, 0x202830},
    {"rq_ent", 1, 1, 255, 35, Style::Panel, 0x6080A0},
    {"altig", 1, 1, 12, 160, Style::Gauge, 0x3060C0},
    {"altip", 1, 1, 16, 8, Style::Flat, 0xF0D040},
};

int ButtonTint(int state)
{
    switch (state)
    {
    case 0: return 130; // over
    case 1: return 70;  // pressed
    case 2: return 45;  // disabled
    default: return 100;
    }
}

} // namespace

std::vector<uint8_t> DrawArt(const ART& art, int state)
{
    Canvas canvas(art.width, art.height);
    switch (art.style)
    {
    case Style::Panel:
        canvas.Fill(art.rgb);
        canvas.Bevel(Scale(art.rgb, 160), Scale(art.rgb, 50));
        if (art.caption) DrawCaptionCentred(canvas, 0, 0, art.width, art.height, art.caption, {});
        break;
    case Style::Button:
    {
        const uint32_t face = Scale(art.rgb, ButtonTint(state));
        canvas.Fill(face);
        // Pressed buttons are lit from below.
        if (state == 1)
            canvas.Bevel(Scale(face, 50), Scale(face, 170));
        else
            canvas.Bevel(Scale(face, 170), Scale(face, 50));
        if (art.caption) DrawButtonCaption(canvas, art.caption, state);
        break;
    }
    case Style::Flat:
        canvas.Fill(art.rgb);
        break;
    case Style::Gauge:
        canvas.Fill(art.rgb);
        for (int x = 0; x < art.width; ++x) canvas.Set(x, 0, Scale(art.rgb, 160));
        break;
    case Style::Frame:
        canvas.Outline(art.rgb);
        canvas.Rect(1, 1, art.width - 1, 2, art.rgb);
        canvas.Rect(1, art.height - 2, art.width - 1, art.height - 1, art.rgb);
        canvas.Rect(1, 1, 2, art.height - 1, art.rgb);
        canvas.Rect(art.width - 2, 1, art.width - 1, art.height - 1, art.rgb);
        break;
    case Style::Cursor:
        // A filled arrow with a dark outline, its tip at the top-left pixel (the hot spot).
        for (int y = 0; y < art.height * 3 / 4; ++y)
            for (int x = 0; x <= y / 2 + y / 4 && x < art.width; ++x)
            {
                const bool edge = x == 0 || x == y / 2 + y / 4 || y == art.height * 3 / 4 - 1;
                canvas.Set(x, y, edge ? 0x101010 : art.rgb);
            }
        break;
    }
    return canvas.Png();
}

namespace
{
// The map-name banner: a plate for each sample map and the three labels drawn over it (free
// attack, the map's info flag, and neither) as a thin bar along the plate's top.
const ART kMapNameArt[] = {
    {"2001", 1, 1, 304, 40, Style::Panel, 0x304860},
    {"2002", 1, 1, 304, 40, Style::Panel, 0x483060},
    {"1111", 1, 1, 304, 4, Style::Flat, 0xD0A040},
    {"5555", 1, 1, 304, 4, Style::Flat, 0xC03030},
    {"9999", 1, 1, 304, 4, Style::Flat, 0x8090A0},
};

// The pilots' faces, keyed by face number: the five of each pilot kind the creation screen offers.
const ART kFaceArt[] = {
    {"000%d", 5, 1, 60, 72, Style::Panel, 0x8A6A50},
    {"010%d", 5, 1, 60, 72, Style::Panel, 0x50708A},
};

} // namespace

std::vector<orvpack::ArchiveEntry> ExpandArt(const ART* table, size_t count)
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (size_t i = 0; i < count; ++i)
    {
        const ART& art = table[i];
        for (int outer = 0; outer < art.outer; ++outer)
            for (int inner = 0; inner < art.inner; ++inner)
            {
                char name[32];
                std::snprintf(name, sizeof(name), art.pattern, outer, inner);
                const int state = art.state >= 0 ? art.state : name[std::char_traits<char>::length(name) - 1] - '0';
                entries.push_back({name, DrawArt(art, art.style == Style::Button ? state : 3)});
            }
    }
    return entries;
}

uint32_t Scale(uint32_t rgb, int percent)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
    {
        const int channel = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        out |= static_cast<uint32_t>(std::clamp(channel, 0, 255)) << shift;
    }
    return out;
}

std::vector<std::vector<orvpack::ArchiveEntry>> BuildInterfaceArtFamilies()
{
    // One family per line.
    std::vector<std::vector<orvpack::ArchiveEntry>> families;
    families.push_back(ExpandArt(kInterfaceArt, std::size(kInterfaceArt)));
    families.push_back(BuildTargetHudArt());
    families.push_back(BuildCityInterfaceArt());
    families.push_back(BuildHudArt());
    families.push_back(BuildCharacterArt());
    families.push_back(BuildWarArt());
    families.push_back(BuildSocialArt());
    families.push_back(BuildItemArt());
    families.push_back(BuildOperatorTalkArt());
    families.push_back(BuildMissionArt());
    families.push_back(BuildAccountArt());
    families.push_back(BuildSocialMessagesArt());
    families.push_back(BuildShopInterfaceArt());
    families.push_back(BuildTradeArt());
    families.push_back(BuildBazaarArt());
    families.push_back(BuildCommunityArt());
    families.push_back(BuildGuildMarkArt());
    families.push_back(BuildVoiceArt());
    families.push_back(BuildChatPanelArt());
    return families;
}

std::vector<orvpack::ArchiveEntry> BuildInterfaceArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (std::vector<orvpack::ArchiveEntry>& family : BuildInterfaceArtFamilies())
        for (orvpack::ArchiveEntry& entry : family)
            // Families share some pictures (the close cross, the leave button): the first one made serves all.
            if (std::none_of(entries.begin(), entries.end(), [&](const auto& known) { return known.name == entry.name; }))
                entries.push_back(std::move(entry));
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildFaceArt()
{
    return ExpandArt(kFaceArt, std::size(kFaceArt));
}

std::vector<orvpack::ArchiveEntry> BuildMapNameArt()
{
    return ExpandArt(kMapNameArt, std::size(kMapNameArt));
}

bool WriteInterfaceArchives(const std::string& texDir, std::string& error)
{
    const std::filesystem::path dir(texDir);
    return orvpack::WriteArchive((dir / "select.tex").string(), BuildSelectArt(), {}, error) &&
           orvpack::WriteArchive((dir / "interface.tex").string(), BuildInterfaceArt(), {}, error) &&
           orvpack::WriteArchive((dir / "mapname.tex").string(), BuildMapNameArt(), {}, error) &&
           orvpack::WriteArchive((dir / "face.tex").string(), BuildFaceArt(), {}, error) &&
           orvpack::WriteArchive((dir / "mini.tex").string(), BuildMinimapArt(), {}, error) &&
           orvpack::WriteArchive((dir / "shopnpc.tex").string(), ExpandArt(kShopNpcArt, kShopNpcArtCount), {}, error) &&
           orvpack::WriteArchive((dir / "weapon.tex").string(), BuildWeaponArt(), {}, error) &&
           orvpack::WriteArchive((dir / "item.tex").string(), BuildItemIconArt(), {}, error) &&
           orvpack::WriteArchive((dir / "tutorial.tex").string(), BuildTutorialArt(), {}, error) &&
           orvpack::WriteArchive((dir / "operator.tex").string(), BuildOperatorArt(), {}, error);
}

bool WriteBigItemPictures(const std::string& texDir, std::string& error)
{
    return orvpack::WriteArchive((std::filesystem::path(texDir) / "bigitem.tex").string(), BuildBigItemArt(), {}, error);
}

bool WriteStartPictures(const std::string& texDir, std::string& error)
{
    return orvpack::WriteArchive((std::filesystem::path(texDir) / "steff.tex").string(), BuildStartPictureArt(), {},
                                 error);
}

} // namespace uiart
