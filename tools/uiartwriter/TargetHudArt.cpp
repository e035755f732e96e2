// The target HUD's and the radar's pictures: reticles, cursors, brackets, edge arrows, the monster
// bar, the radar disc with its contact icons and buttons, and the minimap archive ("mini.tex")
// with its frame, the map icons and the rim mask.

#include "uiartwriter/UiArt.h"

#include "platform/ImageFixtureWriters.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace uiart
{
namespace
{
// RGBA pixels from a function of the pixel; a zero alpha leaves the pixel clear.
struct TARGET_ART
{
    std::string name;
    int width;
    int height;
    std::function<uint32_t(int x, int y)> argb; // 0xAARRGGBB
};

std::vector<uint8_t> PaintTargetArt(const TARGET_ART& art)
{
    orv::PngFixture png;
    png.width = static_cast<uint32_t>(art.width);
    png.height = static_cast<uint32_t>(art.height);
    png.pixels.resize(static_cast<size_t>(art.width * art.height) * 4);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
        {
            const uint32_t c = art.argb(x, y);
            uint8_t* p = &png.pixels[static_cast<size_t>(y * art.width + x) * 4];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(c >> 24);
        }
    return orv::WritePngFixture(png);
}

constexpr uint32_t Opaque(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

// A ring of the given width about the picture's centre, with four ticks on the axes.
auto Reticle(int size, uint32_t rgb)
{
    return [size, rgb](int x, int y) -> uint32_t {
        const float c = (size - 1) / 2.0f;
        const float r = std::hypot(x - c, y - c);
        const bool ring = r > c - 3.0f && r <= c;
        const bool tick = (std::abs(x - c) < 1.0f || std::abs(y - c) < 1.0f) && r > c - 9.0f && r <= c;
        return ring || tick ? Opaque(rgb) : 0;
    };
}

// Corner brackets of a square frame.
auto Corners(int size, uint32_t rgb)
{
    return [size, rgb](int x, int y) -> uint32_t {
        const int arm = size / 4;
        const bool nearX = x < 3 || x >= size - 3;
        const bool nearY = y < 3 || y >= size - 3;
        const bool inArmX = x < arm || x >= size - arm;
        const bool inArmY = y < arm || y >= size - arm;
        return (nearX && inArmY) || (nearY && inArmX) ? Opaque(rgb) : 0;
    };
}

// An arrow pointing up, its tip at the top centre.
auto UpArrow(int width, int height, uint32_t rgb)
{
    return [width, height, rgb](int x, int y) -> uint32_t {
        const float c = (width - 1) / 2.0f;
        const int head = height / 2;
        if (y < head) return std::abs(x - c) <= y * c / head ? Opaque(rgb) : 0;
        return std::abs(x - c) <= width / 6.0f ? Opaque(rgb) : 0;
    };
}

auto Fill(uint32_t rgb)
{
    return [rgb](int, int) { return Opaque(rgb); };
}

// A filled box with a darker one-pixel border.
auto Boxed(int width, int height, uint32_t rgb, uint32_t border)
{
    return [=](int x, int y) {
        return x == 0 || y == 0 || x == width - 1 || y == height - 1 ? Opaque(border) : Opaque(rgb);
    };
}

// One lock bracket in a 60 x 56 frame: left, right, top or bottom side.
auto LockBracket(int side)
{
    return [side](int x, int y) -> uint32_t {
        const bool on = side == 0 ? x < 3 : side == 1 ? x >= 57 : side == 2 ? y < 3 : y >= 53;
        const bool middle = side < 2 ? (y > 12 && y < 44) : (x > 14 && x < 46);
        return on && middle ? Opaque(0xF04040) : 0;
    };
}

// The radar disc's rim and rings; clear inside so that the minimap under it shows. The rim keeps a
// few pixels inside the picture, which the radar draws 2 pixels from the screen's right edge.
auto RadarDisc()
{
    return [](int x, int y) -> uint32_t {
        const float r = std::hypot(x - 68.5f, y - 68.5f);
        if (r > 66.0f) return 0;
        if (r > 61.0f) return Opaque(0x306030);
        if (std::abs(r - 44.0f) < 0.6f || std::abs(r - 22.0f) < 0.6f) return 0x8040A040;
        return 0;
    };
}

// A contact mark: level a square, above an upward and below a downward triangle.
auto Contact(int height, uint32_t rgb)
{
    return [height, rgb](int x, int y) -> uint32_t {
        if (height == 1) return Opaque(rgb);
        const int row = height == 2 ? y : 4 - y;
        return std::abs(x - 2) <= row / 2 ? Opaque(rgb) : 0;
    };
}

std::vector<TARGET_ART> TargetHudPictures()
{
    std::vector<TARGET_ART> art = {
        {"t_o_red", 50, 50, Reticle(50, 0xF03030)},
        {"t_o_blue", 50, 50, Reticle(50, 0x3080F0)},
        {"t_n_red", 50, 50, Reticle(50, 0xF06030)},
        {"t_n_blue", 50, 50, Reticle(50, 0x30B0F0)},
        {"t_m_whi", 28, 40, UpArrow(28, 40, 0xF0F0F0)},
        {"skTarget", 50, 50, Reticle(50, 0xF0D040)},
        {"t_hpbox", 63, 7, [](int x, int y) { return x == 0 || y == 0 || x == 62 || y == 6 ? Opaque(0x202020) : 0u; }},
        {"t_hp", 61, 5, Fill(0xE03030)},
        {"arrow1", 20, 24, UpArrow(20, 24, 0xF0F0F0)},
        {"t_angle", 90, 90, Corners(90, 0x40E040)},
        {"t_angle1", 90, 90, Corners(90, 0xF04040)},
        {"t_mon", 6, 6, Fill(0xF09020)},
        {"attmonr", 12, 24, [](int x, int y) { return x >= 9 || y < 3 || y >= 21 ? Opaque(0xF0F040) : 0u; }},
        {"attmonl", 12, 24, [](int x, int y) { return x < 3 || y < 3 || y >= 21 ? Opaque(0xF0F040) : 0u; }},
        {"tgarrow1", 34, 58, UpArrow(34, 58, 0xF03030)},
        {"tgarrow2", 20, 34, UpArrow(20, 34, 0xF09020)},
        {"tgarrow3", 38, 76, UpArrow(38, 76, 0x40E040)},
        {"mondi", 16, 16, Boxed(16, 16, 0x405060, 0x202830)},
        {"mest", 180, 16, Boxed(180, 16, 0x405060, 0x202830)},
        {"mesp", 120, 16, Boxed(120, 16, 0x405060, 0x202830)},
        {"1st_R", 13, 13, Fill(0xF03030)},
        {"1st_L", 13, 13, Fill(0xF03030)},
        {"p1st_R", 13, 13, Fill(0x3080F0)},
        {"p1st_L", 13, 13, Fill(0x3080F0)},
        {"Minfba", 154, 20, Boxed(154, 20, 0x283848, 0x506070)},
        {"Monbar", 125, 9, Fill(0xD02828)},
        {"mmback", 138, 138, RadarDisc()},
        {"mmsite", 40, 46, [](int x, int y) { return std::abs(x - 19.5f) < 1.0f && y < 40 ? 0xA0C0F0C0u : 0u; }},
        {"mmaxis", 7, 7, Fill(0xF0F0F0)},
        {"mlockon", 7, 7, [](int x, int y) { return x == 0 || y == 0 || x == 6 || y == 6 ? Opaque(0xFFFFFF) : 0u; }},
        {"mwarning", 60, 16, Boxed(60, 16, 0xE02020, 0x600000)},
        {"qtarget", 16, 16, [](int x, int y) { return std::abs(x - y) < 2 || std::abs(x + y - 15) < 2 ? Opaque(0xF0E040) : 0u; }},
    };
    char name[32];
    for (int i = 1; i <= 5; ++i)
    {
        std::snprintf(name, sizeof(name), "arrow_w%d", i);
        art.push_back({name, 20, 20, UpArrow(20, 20, 0x40C0F0 + 0x200000u * static_cast<uint32_t>(i))});
    }
    for (int i = 0; i < 4; ++i)
    {
        std::snprintf(name, sizeof(name), "attani%d", i);
        art.push_back({name, 60, 56, LockBracket(i)});
    }
    const struct
    {
        const char* prefix;
        uint32_t rgb;
    } contacts[] = {{"muser", 0x40E040}, {"mparty", 0x40A0F0}, {"mmon", 0xF04040}, {"iuser", 0xF0D040}};
    for (const auto& contact : contacts)
        for (int height = 1; height <= 3; ++height)
        {
            std::snprintf(name, sizeof(name), "%s%d", contact.prefix, height);
            art.push_back({name, 5, 5, Contact(height, contact.rgb)});
        }
    // The buttons' looks: 00 over, 01 down, 02 disabled, 03 normal.
    const uint32_t looks[4] = {0x6090C0, 0x304868, 0x303030, 0x4870A0};
    for (const char* prefix : {"mmzhide", "mmzin", "mmzout"})
        for (int look = 0; look < 4; ++look)
        {
            std::snprintf(name, sizeof(name), "%s%02d", prefix, look);
            art.push_back({name, 33, 11, Boxed(33, 11, looks[look], 0x101820)});
        }
    for (int look = 0; look < 4; ++look)
    {
        std::snprintf(name, sizeof(name), "mmhide%02d", look);
        art.push_back({name, 14, 10, Boxed(14, 10, looks[look], 0x101820)});
    }
    return art;
}

// The rim mask of the minimap: opaque inside the disc, fading out over its last pixels. Stored as
// an uncompressed 32-bit picture: an 18-byte header, then blue, green, red and alpha per pixel.
std::vector<uint8_t> BuildMinimapMask()
{
    constexpr int kSize = 118;
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = kSize;
    bytes[14] = kSize;
    bytes[16] = 32;
    bytes[17] = 0x28; // eight alpha bits, rows from the top
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            const float d = std::hypot(r - 58.5f, c - 58.5f);
            const float alpha = d < 52.0f ? 255.0f : d < 59.0f ? 255.0f * (59.0f - d) / 7.0f : 0.0f;
            bytes.insert(bytes.end(), {0, 0, 0, static_cast<uint8_t>(alpha)});
        }
    return bytes;
}

std::vector<TARGET_ART> MinimapPictures()
{
    return {
        // The frame around the 512-pixel map: its inside is clear.
        {"minmap", 532, 540,
         [](int x, int y) { return x < 10 || x >= 522 || y < 16 || y >= 529 ? Opaque(0x304050) : 0u; }},
        {"gear1", 30, 40, UpArrow(30, 40, 0xF0F0F0)},
        {"gear2", 30, 40, UpArrow(30, 40, 0x40A0F0)},
        {"gear3", 30, 40, UpArrow(30, 40, 0x40E040)},
    };
}
} // namespace

std::vector<orvpack::ArchiveEntry> BuildTargetHudArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const TARGET_ART& art : TargetHudPictures()) entries.push_back({art.name, PaintTargetArt(art)});
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildMinimapArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const TARGET_ART& art : MinimapPictures()) entries.push_back({art.name, PaintTargetArt(art)});
    entries.push_back({"alpha", BuildMinimapMask()});
    return entries;
}

} // namespace uiart
