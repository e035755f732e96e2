#pragma once
// Turning a decoded picture into the levels of a texture: format conversion, colour key, resizing
// and the mip chain. Pure pixel work, shared by the texture loader and the surface saver.

#include "platform/Image.h"

namespace orv
{

struct TextureImageRequest
{
    uint32_t width = 0;                // 0: the picture's own
    uint32_t height = 0;               // 0: the picture's own
    uint32_t mipLevels = 0;            // 0: the full chain down to 1x1
    D3DFORMAT format = D3DFMT_UNKNOWN; // unknown: chosen from the picture (TextureFormatFor)
    uint32_t colorKey = 0;             // an A8R8G8B8 value made transparent black; 0: none
    bool scale = true;                 // false: a different size crops or pads instead of scaling
};

// The texture format for a picture of `imageFormat`: 24-bit becomes X8R8G8B8, and a colour key
// needs an alpha channel.
D3DFORMAT TextureFormatFor(D3DFORMAT imageFormat, bool colorKey);

// A8R8G8B8 values (0xAARRGGBB) from `count` pixels of a format, and back. False for formats that
// hold no colour (V8U8, compressed).
bool PixelsToArgb(const uint8_t* src, D3DFORMAT format, size_t count, uint32_t* out);
bool ArgbToPixels(const uint32_t* argb, size_t count, D3DFORMAT format, uint8_t* out);

// The A8R8G8B8 values of a whole DXT1/2/3/4/5 level.
bool DecompressDxt(const uint8_t* blocks, size_t size, D3DFORMAT format, uint32_t width, uint32_t height,
                   std::vector<uint32_t>& out);

// Builds the texture levels; the result's info holds the texture's size, format and level count.
bool BuildTextureImage(const Image& source, const TextureImageRequest& request, Image& out);

} // namespace orv
