#pragma once
// Writers of small BMP, TGA and DDS files for the picture-reader and texture tests.

#include <cstdint>
#include <vector>

namespace orv::test
{

struct BmpSpec
{
    int32_t width = 0, height = 0; // negative height: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint8_t> palette{};               // 4 bytes an entry (B, G, R, 0)
    std::vector<uint32_t> masks{};                // written after the 40-byte header
    std::vector<std::vector<uint8_t>> fileRows{}; // in file order, unpadded
};

std::vector<uint8_t> writeBmp(const BmpSpec& s);

struct TgaSpec
{
    uint8_t type = 2;
    uint16_t width = 0, height = 0;
    uint8_t pixelBits = 24;
    uint8_t descriptor = 0;
    uint16_t mapFirst = 0;
    uint8_t mapEntryBits = 0;
    std::vector<uint8_t> map{};
    std::vector<uint8_t> id{};
    std::vector<uint8_t> data{}; // as stored (already run-length encoded for types 9 to 11)
};

std::vector<uint8_t> writeTga(const TgaSpec& s);

struct DdsSpec
{
    uint32_t width = 0, height = 0, mipCount = 0;
    uint32_t pfFlags = 0, fourCC = 0, bits = 0, r = 0, g = 0, b = 0, a = 0;
    uint32_t caps2 = 0;
    std::vector<uint8_t> data{};
};

std::vector<uint8_t> writeDds(const DdsSpec& s);

} // namespace orv::test
