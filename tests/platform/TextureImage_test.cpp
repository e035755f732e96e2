/*
 * Checks the image code that turns file pixels into textures: conversion to and from 32-bit ARGB,
 * DXT decompression, and BuildTextureImage with its options for levels, colour key, size and
 * format. Images are built in memory by makeImage, and 32-bit results are read back through
 * argbOf. Pixel bytes are little-endian, so blue comes first: 10 20 30 40 reads as 0x40302010.
 */
#include "platform/TextureImage.h"

#include <gtest/gtest.h>

#include <cstring>

using orv::Image;
using orv::ImageFileFormat;

namespace
{

// The level count is taken from the data, so the two agree. Width, height and format are not
// checked against the level sizes; the caller must pass matching bytes.
Image makeImage(uint32_t width, uint32_t height, D3DFORMAT format, std::vector<std::vector<uint8_t>> levels)
{
    Image image;
    image.info = {width, height, uint32_t(levels.size()), format, ImageFileFormat::Bmp};
    image.levels = std::move(levels);
    return image;
}

// For levels with four bytes a texel only. Copying avoids reading the bytes through a misaligned
// pointer.
std::vector<uint32_t> argbOf(const std::vector<uint8_t>& level)
{
    std::vector<uint32_t> values(level.size() / 4);
    std::memcpy(values.data(), level.data(), values.size() * 4);
    return values;
}

} // namespace

TEST(TextureImage, PixelFormatsConvertToAndFromArgb)
{
    // A worked case: the A4R4G4B4 bytes 21 8F form 0x8F21, that is alpha 8, red F, green 2, blue
    // 1. Each digit is doubled to fill eight bits, giving 0x88FF2211.
    struct Case
    {
        D3DFORMAT format;
        std::vector<uint8_t> pixel;
        uint32_t argb;
    } cases[] = {
        {D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
        {D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0xFF}, 0xFF302010},
        {D3DFMT_R8G8B8, {0x10, 0x20, 0x30}, 0xFF302010},
        {D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF0000 | 0xFF}, // red 31, green 0, blue 31
        {D3DFMT_X1R5G5B5, {0xE0, 0x83}, 0xFF00FF00},      // green 31; the unused bit is written set
        {D3DFMT_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},      // red, alpha bit clear
        {D3DFMT_A4R4G4B4, {0x21, 0x8F}, 0x88FF2211},
        {D3DFMT_L8, {0x7F}, 0xFF7F7F7F},
        {D3DFMT_A8, {0x9A}, 0x9A000000},
    };
    for (const Case& c : cases)
    {
        uint32_t argb = 0;
        ASSERT_TRUE(orv::PixelsToArgb(c.pixel.data(), c.format, 1, &argb)) << c.format;
        EXPECT_EQ(argb, c.argb) << c.format;
        // Converting back must give the same bytes, so the samples use the bit patterns the writer
        // produces, unused bits set included.
        std::vector<uint8_t> back(c.pixel.size());
        ASSERT_TRUE(orv::ArgbToPixels(&argb, 1, c.format, back.data())) << c.format;
        EXPECT_EQ(back, c.pixel) << c.format;
    }
    uint32_t argb = 0;
    uint8_t bump[2] = {};
    // V8U8 holds signed offsets rather than a colour, so it is refused.
    EXPECT_FALSE(orv::PixelsToArgb(bump, D3DFMT_V8U8, 1, &argb));
}

TEST(TextureImage, DxtBlocksDecode)
{
    // Colour 0 red, colour 1 blue; texels 0..3 use indices 0, 1, 2, 3.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(orv::DecompressDxt(dxt1, sizeof(dxt1), D3DFMT_DXT1, 4, 4, pixels));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    // The end colours are 0xF800 and 0x001F. As the first is larger, indices 2 and 3 are blends:
    // (2 * red + blue) / 3 gives red 170 and blue 85, or 0xFFAA0055.
    EXPECT_EQ(pixels[2], 0xFFAA0055u);
    EXPECT_EQ(pixels[3], 0xFF5500AAu);
    // The second row's index byte is zero, so its texels all take colour 0.
    EXPECT_EQ(pixels[4], 0xFFFF0000u);

    // Colour 0 below colour 1: index 3 is transparent black.
    const uint8_t dxt1Alpha[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11000000, 0, 0, 0};
    ASSERT_TRUE(orv::DecompressDxt(dxt1Alpha, sizeof(dxt1Alpha), D3DFMT_DXT1, 4, 4, pixels));
    EXPECT_EQ(pixels[3], 0u);

    // DXT3: 4-bit alpha per texel; DXT5: interpolated alpha (255, 0; index 2 = 6/7 of 255).
    uint8_t dxt3[16] = {0x0F, 0x08};
    // A DXT3 block is 8 bytes of alpha followed by 8 of colour. Alpha digits are read low half
    // first: 0x0F gives texel 0 full and texel 1 none, and 0x08 gives texel 2 the value 0x88.
    std::memcpy(dxt3 + 8, dxt1, 8);
    ASSERT_TRUE(orv::DecompressDxt(dxt3, sizeof(dxt3), D3DFMT_DXT3, 4, 4, pixels));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0x000000FFu);
    EXPECT_EQ(pixels[2] >> 24, 0x88u);
    uint8_t dxt5[16] = {255, 0, 0b00010000};
    std::memcpy(dxt5 + 8, dxt1, 8);
    // The 2x2 picture still takes a whole 4x4 block, but only its own four texels come out. Alpha
    // indices have three bits, so 0b00010000 gives texel 1 index 2: 6 * 255 / 7 is 218.
    ASSERT_TRUE(orv::DecompressDxt(dxt5, sizeof(dxt5), D3DFMT_DXT5, 2, 2, pixels));
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels[0] >> 24, 255u);
    EXPECT_EQ(pixels[1] >> 24, 218u);

    // Seven bytes are less than one 8-byte DXT1 block.
    EXPECT_FALSE(orv::DecompressDxt(dxt1, 7, D3DFMT_DXT1, 4, 4, pixels));
}

TEST(TextureImage, FullMipChainOfBoxAverages)
{
    // 4x2 R8G8B8: the second level averages 2x2 texels, the third is 1x1.
    std::vector<uint8_t> rgb = {0, 0, 0, 4, 4, 4, 100, 0,   0, 100, 0,   0, //
                                0, 0, 0, 4, 4, 4, 0,   100, 0, 0,   100, 0};
    Image texture;
    // With no options set, the chain runs down to 1x1: 4x2, 2x1, 1x1. Three-byte texels are
    // widened to four.
    ASSERT_TRUE(orv::BuildTextureImage(makeImage(4, 2, D3DFMT_R8G8B8, {rgb}), {}, texture));
    EXPECT_EQ(texture.info.format, D3DFMT_X8R8G8B8);
    ASSERT_EQ(texture.info.mipLevels, 3u);
    ASSERT_EQ(texture.levels.size(), 3u);
    EXPECT_EQ(argbOf(texture.levels[0])[1], 0xFF040404u);
    // On the left, 0, 4, 0 and 4 average to 2. On the right, blue and green are each 100 in two of
    // four texels, giving 50, or 0x32. The last level then has (2 + 50) / 2 = 26, or 0x1A, and red
    // (2 + 0) / 2 = 1.
    EXPECT_EQ(argbOf(texture.levels[1]), (std::vector<uint32_t>{0xFF020202, 0xFF003232}));
    EXPECT_EQ(argbOf(texture.levels[2]), (std::vector<uint32_t>{0xFF011A1A}));

    Image single;
    ASSERT_TRUE(orv::BuildTextureImage(makeImage(4, 2, D3DFMT_R8G8B8, {rgb}), {.mipLevels = 1}, single));
    EXPECT_EQ(single.levels.size(), 1u);
}

TEST(TextureImage, ColourKeyBecomesTransparentBlack)
{
    std::vector<uint8_t> rgb = {0, 255, 0, 1, 2, 3};
    Image texture;
    ASSERT_TRUE(orv::BuildTextureImage(makeImage(2, 1, D3DFMT_R8G8B8, {rgb}),
                                       {.mipLevels = 1, .colorKey = 0xFF00FF00}, texture));
    // The source has no alpha, but a keyed texel must be able to be transparent, so the format
    // gains an alpha channel instead of an unused byte.
    EXPECT_EQ(texture.info.format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(argbOf(texture.levels[0]), (std::vector<uint32_t>{0, 0xFF030201}));
}

TEST(TextureImage, SizesAndFormats)
{
    // Each texel has its own value, so the results show where it went.
    std::vector<uint8_t> argb = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    Image source = makeImage(2, 2, D3DFMT_A8R8G8B8, {argb}), texture;

    // A larger texture without scaling keeps the picture in its top-left corner.
    ASSERT_TRUE(
        orv::BuildTextureImage(source, {.width = 3, .height = 2, .mipLevels = 1, .scale = false}, texture));
    // The third column lies outside the picture and is filled with transparent black.
    EXPECT_EQ(argbOf(texture.levels[0]),
              (std::vector<uint32_t>{0xFF010101, 0xFF020202, 0, 0xFF030303, 0xFF040404, 0}));
    // Scaling repeats the nearest texel.
    ASSERT_TRUE(orv::BuildTextureImage(source, {.width = 4, .height = 1, .mipLevels = 1}, texture));
    // Four columns over two source texels repeat each twice; one row over two takes the upper.
    EXPECT_EQ(argbOf(texture.levels[0]),
              (std::vector<uint32_t>{0xFF010101, 0xFF010101, 0xFF020202, 0xFF020202}));
    // A requested format is converted to.
    ASSERT_TRUE(orv::BuildTextureImage(source, {.mipLevels = 1, .format = D3DFMT_A4R4G4B4}, texture));
    // Four texels of two bytes each.
    EXPECT_EQ(texture.levels[0].size(), 8u);

    // DXT stays compressed with the file's levels, or is decompressed for another format.
    std::vector<uint8_t> block = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    // The levels are 4x4, 2x2 and 1x1, and each takes one whole 8-byte block.
    Image dxt = makeImage(4, 4, D3DFMT_DXT1, {block, block, block});
    ASSERT_TRUE(orv::BuildTextureImage(dxt, {}, texture));
    EXPECT_EQ(texture.info.format, D3DFMT_DXT1);
    EXPECT_EQ(texture.levels.size(), 3u);
    ASSERT_TRUE(orv::BuildTextureImage(dxt, {.mipLevels = 1, .format = D3DFMT_A8R8G8B8}, texture));
    EXPECT_EQ(argbOf(texture.levels[0])[5], 0xFFFF0000u);
    // A colour key is refused when the result would stay compressed.
    EXPECT_FALSE(orv::BuildTextureImage(dxt, {.colorKey = 0xFFFF0000}, texture));
    EXPECT_FALSE(orv::BuildTextureImage(source, {.format = D3DFMT_V8U8}, texture));
}
