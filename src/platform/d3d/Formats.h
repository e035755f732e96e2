#pragma once
// Sizes and kinds of the pixel formats the device stores.

#include "platform/D3DTypes.h"

#include <cstddef>

namespace orv
{

struct FormatInfo
{
    D3DFORMAT format;
    uint32_t blockBytes; // bytes per pixel, or per 4x4 block when compressed
    bool compressed;
    bool depth;
    bool renderTarget; // can be drawn into
};

// Null for a format the device does not store.
const FormatInfo* FindFormat(D3DFORMAT format);

// Bytes per row (of pixels, or of 4x4 blocks) and number of such rows of one image.
uint32_t RowPitch(const FormatInfo& info, uint32_t width);
uint32_t RowCount(const FormatInfo& info, uint32_t height);
size_t ImageBytes(const FormatInfo& info, uint32_t width, uint32_t height);

// Number of levels of a full mip chain down to 1x1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

// Bytes per vertex of a flexible vertex format; 0 for a format the device cannot read.
uint32_t FvfStride(uint32_t fvf);

// Vertices (or indices) that a primitive count of a type reads; 0 for an unknown type.
uint32_t PrimitiveVertexCount(uint32_t primitiveType, uint32_t primitives);

} // namespace orv
