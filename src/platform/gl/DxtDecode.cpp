/*
 * Turns S3TC blocks into 32-bit pixels on the CPU. DecodeDxt walks the block grid, has each block
 * expanded into a 16-texel scratch array, and copies out the texels that lie inside the image.
 * Colour is decoded first with its own alpha; formats with a separate alpha half then overwrite
 * that byte. Colours of the premultiplied formats are left premultiplied.
 */
#include "platform/gl/DxtDecode.h"

#include <cstddef>

namespace orv
{
namespace
{
// Repeats the top bits of each channel in the low ones so the full range is reached: red 31
// becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. The top byte stays 0 for the caller to
// fill.
uint32_t Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Weighted average of the three low bytes, rounded down; 255 and 0 with weights 2 and 1 of 3 give
// 170. The weights must add up to `total`, or a channel could spill into the next.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / total) << shift;
    return out;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// The colour half of a block: 16 RGB values (alpha 0xFF, or 0 for DXT1's transparent entry).
void DecodeColors(const uint8_t* block, bool threeColorMode, uint32_t out[16])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t palette[4] = {Expand565(c0) | 0xFF000000u, Expand565(c1) | 0xFF000000u, 0, 0};
    // The raw 565 values are compared, not the expanded colours. Equal endpoints fall into the
    // three-colour case.
    if (!threeColorMode || c0 > c1)
    {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xFF000000u;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xFF000000u;
    }
    else
    {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xFF000000u;
        palette[3] = 0;
    }
    // One byte per row, leftmost texel in the lowest two bits: texel 5 reads byte 5 of the block,
    // shifted by 2.
    for (int i = 0; i < 16; ++i) out[i] = palette[(block[4 + i / 4] >> (2 * (i % 4))) & 3];
}

void DecodeBlock(D3DFORMAT format, const uint8_t* block, uint32_t out[16])
{
    if (format == D3DFMT_DXT1)
    {
        DecodeColors(block, true, out);
        return;
    }
    DecodeColors(block + 8, false, out);
    uint32_t alpha[16];
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
        for (int i = 0; i < 16; ++i) alpha[i] = ((block[i / 2] >> (4 * (i % 2))) & 15) * 17;
    else
    {
        const uint32_t a0 = block[0], a1 = block[1];
        uint32_t palette[8] = {a0, a1};
        // Six steps between the endpoints; with 210 and 0 the first is 6 * 210 / 7 = 180. The
        // other order has four steps and leaves room for exact 0 and 255.
        if (a0 > a1)
            for (uint32_t i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        else
        {
            for (uint32_t i = 1; i < 5; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            palette[6] = 0;
            palette[7] = 255;
        }
        uint64_t bits = 0;
        // The 3-bit indices cross byte boundaries (texel 5 uses bits 15 to 17), so all 48 bits are
        // joined first.
        for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alpha[i] = palette[(bits >> (3 * i)) & 7];
    }
    for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFFu) | alpha[i] << 24;
}
} // namespace

void DecodeDxt(D3DFORMAT format, const uint8_t* blocks, uint32_t blockPitch, uint32_t width, uint32_t height,
               uint32_t* argb)
{
    const uint32_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    // Both block counts round up: a 5x5 image reads 2x2 blocks, and the last one writes only
    // argb[24]. A zero width or height writes nothing.
    for (uint32_t by = 0; by * 4 < height; ++by)
        for (uint32_t bx = 0; bx * 4 < width; ++bx)
        {
            uint32_t texels[16];
            DecodeBlock(format, blocks + size_t(by) * blockPitch + size_t(bx) * blockBytes, texels);
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    argb[size_t(by * 4 + y) * width + bx * 4 + x] = texels[y * 4 + x];
        }
}

} // namespace orv
