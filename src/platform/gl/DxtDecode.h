#pragma once
// Decoding of DXT1/3/5 blocks for GL drivers without S3TC.

#include "platform/D3DTypes.h"

namespace orv
{

// Decodes width x height pixels from 4x4 blocks, rows of blocks `blockPitch` bytes apart, into
// A8R8G8B8 values (rows of `width`). A partial block at the right or bottom edge is cut.
void DecodeDxt(D3DFORMAT format, const uint8_t* blocks, uint32_t blockPitch, uint32_t width, uint32_t height,
               uint32_t* argb);

} // namespace orv
