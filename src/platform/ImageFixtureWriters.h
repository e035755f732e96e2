#pragma once
// Writers of small PNG and JPEG files for tests and sample content; the game itself never writes
// these formats. Pixels are given in the file's own channel order (R, G, B, A; grey; or indices).

#include <cstdint>
#include <vector>

namespace orv
{

enum class PngFixtureKind
{
    Grey,    // one byte per pixel
    Rgb,     // three
    Rgba,    // four
    Palette, // one index per pixel into paletteRgb (with optional per-entry alpha)
};

struct PngFixture
{
    uint32_t width = 0;
    uint32_t height = 0;
    PngFixtureKind kind = PngFixtureKind::Rgba;
    std::vector<uint8_t> pixels{};
    std::vector<uint8_t> paletteRgb{};   // 3 bytes an entry
    std::vector<uint8_t> paletteAlpha{}; // the tRNS entries, may be shorter than the palette
    bool interlaced = false;
};

// Empty on failure.
std::vector<uint8_t> WritePngFixture(const PngFixture& fixture);
// components 1 (grey) or 3 (R, G, B).
std::vector<uint8_t> WriteJpegFixture(uint32_t width, uint32_t height, int components, const uint8_t* pixels,
                                      int quality);

} // namespace orv
