/*
 * Turns a loaded picture into the levels of a texture in a requested size and format.
 * BuildTextureImage drives the work: the top level is unpacked to 32-bit ARGB by PixelsToArgb or
 * DecompressDxt, colour-keyed, resized, then halved level by level and packed again by
 * ArgbToPixels. A compressed target skips all of this and gets the source levels copied. Texels
 * between the steps are 0xAARRGGBB values in rows without padding.
 */
#include "platform/TextureImage.h"

#include <algorithm>
#include <cstring>

namespace orv
{

namespace
{

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7 = 255,
// where a plain shift would stop at 248.
uint32_t expand5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}
uint32_t expand6(uint32_t v)
{
    return (v << 2) | (v >> 4);
}
// Multiplying by 17 repeats the four bits: 0x8 becomes 0x88 and 0xF becomes 0xFF.
uint32_t expand4(uint32_t v)
{
    return v * 17;
}

// Nothing is masked here, so each channel must already lie in 0..255.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t from565(uint32_t v)
{
    return argb(255, expand5(v >> 11), expand6((v >> 5) & 0x3F), expand5(v & 0x1F));
}

uint16_t readWord(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void writeWord(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The four colours of a DXT colour block; with `threeColour`, the DXT1 form with transparent black.
void blockColours(const uint8_t* block, bool allowThreeColour, uint32_t colours[4])
{
    uint16_t c0 = readWord(block), c1 = readWord(block + 2);
    uint32_t a = from565(c0), b = from565(c1);
    // Weighted mean of the two end colours, channel by channel and rounded down; alpha is left out
    // of the loop and stays 255.
    auto mix = [&](uint32_t wa, uint32_t wb, uint32_t div)
    {
        uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / div) << shift;
        return out;
    };
    colours[0] = a;
    colours[1] = b;
    // The order of the two stored colours selects the form. With c0 > c1 there are two blends in
    // between, so reds of 255 and 0 give 170 and 85; otherwise there is one midpoint and a
    // transparent entry. Formats with their own alpha block take the first form whatever the
    // order.
    if (c0 > c1 || !allowThreeColour)
    {
        colours[2] = mix(2, 1, 3);
        colours[3] = mix(1, 2, 3);
    }
    else
    {
        colours[2] = mix(1, 1, 2);
        colours[3] = 0;
    }
}

void decodeBlock(const uint8_t* block, D3DFORMAT format, uint32_t pixels[16])
{
    // Outside DXT1 the first 8 bytes of a block hold alpha and the colours follow them.
    const uint8_t* colourBlock = format == D3DFMT_DXT1 ? block : block + 8;
    uint32_t colours[4];
    blockColours(colourBlock, format == D3DFMT_DXT1, colours);
    uint32_t indices =
        colourBlock[4] | (colourBlock[5] << 8) | (colourBlock[6] << 16) | (uint32_t(colourBlock[7]) << 24);
    // Two bits per texel, row by row, with the top-left texel in the lowest bits.
    for (int i = 0; i < 16; ++i) pixels[i] = colours[(indices >> (2 * i)) & 3];
    if (format == D3DFMT_DXT1) return;

    uint64_t alphaBits = 0;
    for (int i = 0; i < 8; ++i) alphaBits |= uint64_t(block[i]) << (8 * i);
    uint32_t alphas[8];
    if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5)
    {
        uint32_t a0 = block[0], a1 = block[1];
        alphas[0] = a0;
        alphas[1] = a1;
        if (a0 > a1)
        {
            // Six steps between the end values: 255 and 0 give 218 for i = 2 and 36 for i = 7.
            for (uint32_t i = 2; i < 8; ++i) alphas[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
        }
        else
        {
            // Four steps, which leaves two entries for exact 0 and 255: end values 0 and 255 give
            // 51 for i = 2 and 204 for i = 5.
            for (uint32_t i = 2; i < 6; ++i) alphas[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
            alphas[6] = 0;
            alphas[7] = 255;
        }
    }
    for (int i = 0; i < 16; ++i)
    {
        // DXT2 and DXT3 store four bits of alpha per texel. The others store a 3-bit index after
        // the two end bytes, hence the 16; texel 15 starts at bit 61 and uses up the 64 bits.
        uint32_t alpha = (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
                             ? expand4((alphaBits >> (4 * i)) & 0xF)
                             : alphas[(alphaBits >> (16 + 3 * i)) & 7];
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (alpha << 24);
    }
}

// Each channel the mean of the 2x2 texels below (fewer at a 1-texel edge).
std::vector<uint32_t> halve(const std::vector<uint32_t>& src, uint32_t width, uint32_t height)
{
    uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    std::vector<uint32_t> dst(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            // Clamping makes a 1-texel side count its texel twice, so dividing by 4 stays right.
            // With an odd width such as 5, the two result columns cover texels 0 to 3 and the last
            // column has no part.
            uint32_t x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            uint32_t y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
            uint32_t texels[4] = {src[y0 * width + x0], src[y0 * width + x1], src[y1 * width + x0],
                                  src[y1 * width + x1]};
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                uint32_t sum = 0;
                for (uint32_t t : texels) sum += (t >> shift) & 0xFF;
                // Adding 2 rounds to nearest: channel values 0, 0, 1, 1 sum to 2 and give 1, not
                // 0.
                out |= ((sum + 2) / 4) << shift;
            }
            dst[size_t(y) * w + x] = out;
        }
    return dst;
}

// Nearest texel when scaling; the top-left corner (padded with transparent black) when not.
std::vector<uint32_t> resize(const std::vector<uint32_t>& src, uint32_t sw, uint32_t sh, uint32_t dw,
                             uint32_t dh, bool scale)
{
    std::vector<uint32_t> dst(size_t(dw) * dh, 0);
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
        {
            // Rounding down keeps the index inside the source: going from 4 to 8 texels, x = 5
            // reads 5 * 4 / 8 = 2 and x = 7 reads 3.
            if (scale)
                dst[size_t(y) * dw + x] = src[size_t(uint64_t(y) * sh / dh) * sw + uint64_t(x) * sw / dw];
            else if (x < sw && y < sh)
                dst[size_t(y) * dw + x] = src[size_t(y) * sw + x];
        }
    return dst;
}

} // namespace

// A colour key needs somewhere to store transparency, so formats without alpha move to a relative
// that has it. Without a key, 24-bit pixels are still widened to 32 bits. Formats not listed,
// compressed ones included, come back unchanged.
D3DFORMAT TextureFormatFor(D3DFORMAT imageFormat, bool colorKey)
{
    switch (imageFormat)
    {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_L8:
        return colorKey ? D3DFMT_A8R8G8B8 : (imageFormat == D3DFMT_L8 ? D3DFMT_L8 : D3DFMT_X8R8G8B8);
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return colorKey ? D3DFMT_A1R5G5B5 : imageFormat;
    default:
        return imageFormat;
    }
}

// Reads tightly packed pixels, low byte first. An unsupported format fails at the first pixel, so
// a count of 0 succeeds with any format.
bool PixelsToArgb(const uint8_t* src, D3DFORMAT format, size_t count, uint32_t* out)
{
    uint32_t bpp = FormatBytesPerPixel(format);
    for (size_t i = 0; i < count; ++i, src += bpp)
    {
        switch (format)
        {
        case D3DFMT_A8R8G8B8:
            out[i] = argb(src[3], src[2], src[1], src[0]);
            break;
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R8G8B8:
            out[i] = argb(255, src[2], src[1], src[0]);
            break;
        case D3DFMT_R5G6B5:
            out[i] = from565(readWord(src));
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        {
            uint32_t v = readWord(src);
            // The top bit of X1R5G5B5 carries no alpha and is ignored; in A1R5G5B5 it decides
            // between 255 and 0.
            uint32_t alpha = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 255 : 0;
            out[i] = argb(alpha, expand5((v >> 10) & 0x1F), expand5((v >> 5) & 0x1F), expand5(v & 0x1F));
            break;
        }
        case D3DFMT_A4R4G4B4:
        {
            uint32_t v = readWord(src);
            out[i] =
                argb(expand4(v >> 12), expand4((v >> 8) & 0xF), expand4((v >> 4) & 0xF), expand4(v & 0xF));
            break;
        }
        case D3DFMT_L8:
            out[i] = argb(255, src[0], src[0], src[0]);
            break;
        case D3DFMT_A8:
            out[i] = argb(src[0], 0, 0, 0);
            break;
        default:
            return false;
        }
    }
    return true;
}

bool ArgbToPixels(const uint32_t* pixels, size_t count, D3DFORMAT format, uint8_t* out)
{
    uint32_t bpp = FormatBytesPerPixel(format);
    for (size_t i = 0; i < count; ++i, out += bpp)
    {
        uint32_t v = pixels[i];
        uint32_t a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        switch (format)
        {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            // Copying the value whole gives the order blue, green, red, alpha on a little-endian
            // machine, the same order PixelsToArgb reads.
            std::memcpy(out, &v, 4);
            if (format == D3DFMT_X8R8G8B8) out[3] = 0xFF;
            break;
        case D3DFMT_R8G8B8:
            out[0] = uint8_t(b), out[1] = uint8_t(g), out[2] = uint8_t(r);
            break;
        case D3DFMT_R5G6B5:
            writeWord(out, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        {
            // One bit of alpha remains, so averaged texels turn opaque from 128 upwards.
            uint32_t alpha = (format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000 : 0;
            writeWord(out, alpha | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            break;
        }
        case D3DFMT_A4R4G4B4:
            writeWord(out, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
            break;
        case D3DFMT_L8:
            // The weights add up to 256, so white stays 255; the 128 rounds to nearest.
            out[0] = uint8_t((r * 77 + g * 150 + b * 29 + 128) >> 8);
            break;
        case D3DFMT_A8:
            out[0] = uint8_t(a);
            break;
        default:
            return false;
        }
    }
    return true;
}

bool DecompressDxt(const uint8_t* blocks, size_t size, D3DFORMAT format, uint32_t width, uint32_t height,
                   std::vector<uint32_t>& out)
{
    if (!IsCompressedFormat(format) || size < ImageLevelBytes(format, width, height)) return false;
    size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    // Partial blocks are stored whole: a width of 5 takes 2 blocks, and the texels beyond the
    // picture are dropped below.
    uint32_t blocksWide = (width + 3) / 4;
    out.assign(size_t(width) * height, 0);
    for (uint32_t by = 0; by < (height + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < blocksWide; ++bx)
        {
            uint32_t texels[16];
            decodeBlock(blocks + (size_t(by) * blocksWide + bx) * blockBytes, format, texels);
            for (uint32_t i = 0; i < 16; ++i)
            {
                uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height) out[size_t(y) * width + x] = texels[i];
            }
        }
    return true;
}

// Use out only after true: a format that cannot be packed is noticed once out has already been
// changed.
bool BuildTextureImage(const Image& source, const TextureImageRequest& request, Image& out)
{
    const ImageInfo& in = source.info;
    if (source.levels.empty()) return false;
    uint32_t width = request.width ? request.width : in.width;
    uint32_t height = request.height ? request.height : in.height;
    if (!ImageSizeAcceptable(width, height)) return false;
    // A request of 0 levels means the full chain, and a larger number is cut to it.
    uint32_t levels =
        std::min(request.mipLevels ? request.mipLevels : UINT32_MAX, FullMipChainLength(width, height));
    D3DFORMAT format =
        request.format != D3DFMT_UNKNOWN ? request.format : TextureFormatFor(in.format, request.colorKey);

    // Compressed pictures go to a compressed texture as they are, with the levels the file has.
    if (IsCompressedFormat(format))
    {
        // Blocks are copied without being decoded, so resizing, keying or changing the format is
        // refused.
        if (format != in.format || width != in.width || height != in.height || request.colorKey) return false;
        out.info = in;
        out.info.mipLevels = std::min<uint32_t>(levels, uint32_t(source.levels.size()));
        out.levels.assign(source.levels.begin(), source.levels.begin() + out.info.mipLevels);
        return true;
    }
    if (FormatBytesPerPixel(format) == 0) return false;

    std::vector<uint32_t> pixels;
    if (IsCompressedFormat(in.format))
    {
        if (!DecompressDxt(source.levels[0].data(), source.levels[0].size(), in.format, in.width, in.height,
                           pixels))
            return false;
    }
    else
    {
        pixels.resize(size_t(in.width) * in.height);
        if (source.levels[0].size() < ImageLevelBytes(in.format, in.width, in.height) ||
            !PixelsToArgb(source.levels[0].data(), in.format, pixels.size(), pixels.data()))
            return false;
    }
    // The key is compared with alpha included, so it needs 0xFF on top to match an opaque texel.
    // Keying comes before halving, because averaged texels would no longer equal the key.
    if (request.colorKey)
        for (uint32_t& p : pixels)
            if (p == request.colorKey) p = 0;
    if (width != in.width || height != in.height)
        pixels = resize(pixels, in.width, in.height, width, height, request.scale);

    out.info = {width, height, levels, format, in.fileFormat};
    out.levels.clear();
    for (uint32_t level = 0; level < levels; ++level)
    {
        uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        // Each level is made from the ARGB texels of the one before, not from packed bytes, so the
        // losses of a 16-bit format do not add up. An 8x2 picture goes through 4x1 and 2x1 to 1x1.
        if (level > 0)
            pixels = halve(pixels, std::max(1u, width >> (level - 1)), std::max(1u, height >> (level - 1)));
        std::vector<uint8_t> bytes(ImageLevelBytes(format, w, h));
        if (!ArgbToPixels(pixels.data(), pixels.size(), format, bytes.data())) return false;
        out.levels.push_back(std::move(bytes));
    }
    return true;
}

} // namespace orv
