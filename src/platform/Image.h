#pragma once
// Decoded pictures in device memory layout, and the readers of the picture files the content
// carries (PNG, JPEG, BMP, TGA, DDS). Every reader is bounded: bad or truncated bytes give false,
// never a crash or a read past the input.

#include "platform/D3DTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv
{

// The numbering of the image-file-format field of the texture loader's image information.
enum class ImageFileFormat : uint32_t
{
    Bmp = 0,
    Jpg = 1,
    Tga = 2,
    Png = 3,
    Dds = 4,
};

struct ImageInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN; // the format the pixels are decoded into
    ImageFileFormat fileFormat = ImageFileFormat::Bmp;
};

// Pixels as the device stores them: A8R8G8B8 is the bytes B, G, R, A; R8G8B8 is B, G, R; 16-bit
// formats are little-endian words; DXT formats are rows of 4x4 blocks. Rows are tightly packed
// (ImageRowBytes), top row first; level i is max(1, width >> i) by max(1, height >> i).
struct Image
{
    ImageInfo info;
    std::vector<std::vector<uint8_t>> levels;
};

// Larger pictures are refused before anything is allocated for them.
constexpr uint32_t kMaxImageDimension = 8192;

inline bool ImageSizeAcceptable(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension;
}

// Levels of a full mipmap chain, down to 1 by 1.
inline uint32_t FullMipChainLength(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1)
    {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

bool IsCompressedFormat(D3DFORMAT format);
// Bytes per pixel of an uncompressed format the readers produce; 0 for others.
uint32_t FormatBytesPerPixel(D3DFORMAT format);
// Bytes of one row (of blocks, for DXT formats) and of a whole level; 0 for unknown formats.
size_t ImageRowBytes(D3DFORMAT format, uint32_t width);
size_t ImageLevelBytes(D3DFORMAT format, uint32_t width, uint32_t height);

// The file format is told by the bytes, not by a file name.
bool DecodeImage(std::span<const uint8_t> file, Image& out);
// The information alone, from the headers, without decoding the pixels.
bool ReadImageInfo(std::span<const uint8_t> file, ImageInfo& out);

// A bottom-up BMP (file header, 40-byte info header, pixels) of 24 or 32 bits per pixel, from
// A8R8G8B8/X8R8G8B8 rows that are `pitch` bytes apart. Empty for other bit counts.
std::vector<uint8_t> EncodeBmp(const uint8_t* argbRows, uint32_t width, uint32_t height, size_t pitch,
                               uint32_t bitsPerPixel);

} // namespace orv
