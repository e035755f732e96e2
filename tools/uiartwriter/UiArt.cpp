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
    // The in-game main interface: menu bar buttons in their four looks, each named for the window
    // it opens (the inventory, the character information, the community, the mission master and
    // the options), the FAQ and coupon buttons, the tooltip frame, the request-wait mark and the
    // altitude gauge.
    {"mnbtn0%d", 4, 1, 47, 18, Style::Button, kButton, -1, "道具"},
    {"mnbtn1%d", 4, 1, 47, 18, Style::Button, kButton, -1, "角色"},
    {"mnbtn2%d", 4, 1, 47, 18, Style::Button, kButton, -1, "社区"},
    {"mnbtn3%d", 4, 1, 47, 18, Style::Button, kButton, -1, MISSION_MASTER_TITLE},
    {"mnbtn4%d", 4, 1, 47, 18, Style::Button, kButton, -1, "选项"},
    {"op_faq%d", 4, 1, 30, 18, Style::Button, kButton},
    {"couponB%d", 4, 1, 30, 18, Style::Button, kButton},
    {"boxtip0", 1, 1, 7, 18, Style::Flat, kFrame},
    {"boxtip1", 1, 1, 1, 18, Style::Flat, kFrame},
    {"boxtip2", 1, 1, 7, 18, Style::Flat, kFrame},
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
// A pilot's portrait, 60 x 72: head and shoulders in a flight suit before a plain ground, the hair,
// skin, suit and ground told apart by the face number, so that each pilot is known by his face.
std::vector<uint8_t> Portrait(int face)
{
    static constexpr uint32_t kGrounds[] = {0x3A5068, 0x4A5A3C, 0x5A4258, 0x2E5A5A, 0x5A4A34};
    static constexpr uint32_t kSkins[] = {0xE8C0A0, 0xD0A07C, 0xF0D0B8, 0xB08060, 0xE0B890};
    static constexpr uint32_t kHair[] = {0x302018, 0x8A5A2A, 0xD8B060, 0x1A1A1A, 0xA04020};
    static constexpr uint32_t kSuits[] = {0x4A6A40, 0x405880, 0x704838, 0x505860, 0x6A5A30};
    const int variant = face % 5, kind = face / 100;
    constexpr int kWidth = 60, kHeight = 72;
    Canvas canvas(kWidth, kHeight);
    canvas.Fill(kGrounds[(variant + kind * 2) % 5]);
    const uint32_t suit = kSuits[(variant + kind) % 5], skin = kSkins[variant], hair = kHair[(variant + kind * 3) % 5];
    // Shoulders, collar and neck.
    canvas.Rect(6, 56, 54, 72, suit);
    canvas.Rect(12, 52, 48, 58, suit);
    canvas.Rect(24, 46, 36, 56, Scale(skin, 85));
    canvas.Rect(22, 56, 38, 60, Scale(suit, 140));
    // The head, rounded at its corners, with ears.
    const auto ellipse = [&](int cx, int cy, int rx, int ry, uint32_t rgb)
    {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x)
                if ((x - cx) * (x - cx) * ry * ry + (y - cy) * (y - cy) * rx * rx <= rx * rx * ry * ry) canvas.Set(x, y, rgb);
    };
    ellipse(17, 34, 3, 5, Scale(skin, 90));
    ellipse(43, 34, 3, 5, Scale(skin, 90));
    ellipse(30, 32, 13, 17, skin);
    // Hair: short over the brow for one kind, long down the sides for the other.
    ellipse(30, 20, 14, 9, hair);
    canvas.Rect(16, 18, 44, 23, hair);
    if (kind == 1)
    {
        canvas.Rect(15, 20, 19, 48, hair);
        canvas.Rect(41, 20, 45, 48, hair);
    }
    // Brows, eyes, nose and mouth.
    canvas.Rect(22, 28, 28, 29, Scale(hair, 80));
    canvas.Rect(33, 28, 39, 29, Scale(hair, 80));
    canvas.Rect(23, 31, 27, 34, 0xF8F8F8);
    canvas.Rect(34, 31, 38, 34, 0xF8F8F8);
    canvas.Rect(24, 31, 26, 34, 0x283848);
    canvas.Rect(35, 31, 37, 34, 0x283848);
    canvas.Rect(29, 35, 31, 40, Scale(skin, 85));
    canvas.Rect(26, 43, 35, 45, Scale(skin, 65));
    canvas.Bevel(Scale(kGrounds[variant], 160), Scale(kGrounds[variant], 50));
    return canvas.Png();
}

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
    families.push_back(BuildHelpArt());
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
    // Keyed by face number: the five of each pilot kind the creation screen offers.
    std::vector<orvpack::ArchiveEntry> entries;
    for (int kind : {0, 100})
        for (int variant = 0; variant < 5; ++variant)
        {
            char name[8];
            std::snprintf(name, sizeof(name), "%04d", kind + variant);
            entries.push_back({name, Portrait(kind + variant)});
        }
    return entries;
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
