/*
 * Picks a decoder for a picture held in memory by comparing its first bytes with known signatures,
 * with TGA as the last resort, and holds the size arithmetic that the decoders share. DecodeImage
 * returns the pixels, while ReadImageInfo runs the same decoder with infoOnly set. Row and level
 * sizes come from the device format, counted in blocks for DXT and in pixels otherwise.
 */
#include "platform/Image.h"
#include "platform/ImageCodecs.h"

#include <algorithm>
#include <cstring>

namespace orv
{

bool IsCompressedFormat(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

uint32_t FormatBytesPerPixel(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_V8U8:
        return 2;
    case D3DFMT_A8:
    case D3DFMT_L8:
        return 1;
    default:
        // Also the answer for DXT formats, which have no whole number of bytes per pixel.
        return 0;
    }
}

size_t ImageRowBytes(D3DFORMAT format, uint32_t width)
{
    // DXT stores 4x4 blocks, so partial blocks count in full: a width of 10 takes 3 blocks, 24
    // bytes in DXT1 and 48 in the others.
    if (IsCompressedFormat(format)) return size_t((width + 3) / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    return size_t(width) * FormatBytesPerPixel(format);
}

size_t ImageLevelBytes(D3DFORMAT format, uint32_t width, uint32_t height)
{
    uint32_t rows = IsCompressedFormat(format) ? (height + 3) / 4 : height;
    return ImageRowBytes(format, width) * rows;
}

void FlipRows(std::vector<uint8_t>& pixels, size_t rowBytes, uint32_t height)
{
    // Needs a height of at least 1, since height - 1 wraps at zero. An odd middle row stays in
    // place.
    for (uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                         pixels.begin() + bottom * rowBytes);
}

namespace
{

using Decoder = bool (*)(std::span<const uint8_t>, Image&, bool);

struct Signature
{
    const char* magic;
    size_t length;
    Decoder decode;
};

constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, DecodePng},
    {"\xFF\xD8\xFF", 3, DecodeJpeg},
    {"BM", 2, DecodeBmp},
    {"DDS ", 4, DecodeDds},
};

// TGA files carry no signature, so they are tried last and only when the header is plausible.
Decoder chooseDecoder(std::span<const uint8_t> file)
{
    for (const Signature& s : kSignatures)
        if (file.size() >= s.length && std::memcmp(file.data(), s.magic, s.length) == 0) return s.decode;
    return LooksLikeTga(file) ? DecodeTga : nullptr;
}

} // namespace

bool DecodeImage(std::span<const uint8_t> file, Image& out)
{
    out = Image{};
    Decoder decode = chooseDecoder(file);
    if (decode && decode(file, out, false)) return true;
    // A decoder may have filled in info before it failed, so the image is emptied again.
    out = Image{};
    return false;
}

bool ReadImageInfo(std::span<const uint8_t> file, ImageInfo& out)
{
    Image image;
    Decoder decode = chooseDecoder(file);
    if (!decode || !decode(file, image, true)) return false;
    // Assigned only on success; a failed read leaves the caller's value as it was.
    out = image.info;
    return true;
}

} // namespace orv
