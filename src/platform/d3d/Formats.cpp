/*
 * Answers size questions about Direct3D pixel formats, vertices and primitives from constant
 * tables, and keeps no state. FindFormat looks up the table entry that RowPitch, RowCount and
 * ImageBytes take, so a caller checks it for null before passing it on. FullMipCount, FvfStride
 * and PrimitiveVertexCount work from their arguments alone.
 */
#include "platform/d3d/Formats.h"

#include "platform/D3D9Constants.h"

#include <algorithm>
#include <iterator>

namespace orv
{
namespace
{
// Values follow the field order of FormatInfo: format, bytes, compressed, depth, renderTarget.
// DXT1 takes 8 bytes per 4x4 block, the other DXT formats 16.
constexpr FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, false, false, true}, {D3DFMT_X8R8G8B8, 4, false, false, true},
    {D3DFMT_R8G8B8, 3, false, false, false},  {D3DFMT_R5G6B5, 2, false, false, true},
    {D3DFMT_X1R5G5B5, 2, false, false, true}, {D3DFMT_A1R5G5B5, 2, false, false, true},
    {D3DFMT_A4R4G4B4, 2, false, false, true}, {D3DFMT_A8, 1, false, false, false},
    {D3DFMT_L8, 1, false, false, false},      {D3DFMT_V8U8, 2, false, false, false},
    {D3DFMT_DXT1, 8, true, false, false},     {D3DFMT_DXT2, 16, true, false, false},
    {D3DFMT_DXT3, 16, true, false, false},    {D3DFMT_DXT4, 16, true, false, false},
    {D3DFMT_DXT5, 16, true, false, false},    {D3DFMT_D32, 4, false, true, false},
    {D3DFMT_D24S8, 4, false, true, false},    {D3DFMT_D24X8, 4, false, true, false},
    {D3DFMT_D24X4S4, 4, false, true, false},  {D3DFMT_D16, 2, false, true, false},
    {D3DFMT_D15S1, 2, false, true, false},
};
} // namespace

const FormatInfo* FindFormat(D3DFORMAT format)
{
    // The result points into the constant table, so it stays valid for the whole run and nobody
    // frees it.
    auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                           [format](const FormatInfo& info) { return info.format == format; });
    return it == std::end(kFormats) ? nullptr : &*it;
}

uint32_t RowPitch(const FormatInfo& info, uint32_t width)
{
    // Partial blocks round up: a DXT1 row 5 pixels wide has (5 + 3) / 4 = 2 blocks, so 16 bytes.
    // Uncompressed rows get no padding.
    return info.compressed ? std::max(1u, (width + 3) / 4) * info.blockBytes : width * info.blockBytes;
}

uint32_t RowCount(const FormatInfo& info, uint32_t height)
{
    return info.compressed ? std::max(1u, (height + 3) / 4) : height;
}

size_t ImageBytes(const FormatInfo& info, uint32_t width, uint32_t height)
{
    return size_t(RowPitch(info, width)) * RowCount(info, height);
}

uint32_t FullMipCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    // Only the larger side counts: 256x64 halves eight times to reach 1, giving 9 levels.
    for (uint32_t size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

UINT FvfStride(DWORD fvf)
{
    // Indexed by the position bits themselves; a zero marks a value that names no position layout.
    static constexpr UINT kPositionBytes[] = {0, 0, 12, 0, 16, 0, 16, 0, 20, 0, 24, 0, 28, 0, 32};
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZW) return 0; // needs a vertex shader
    if (position > 0xE || kPositionBytes[position] == 0) return 0;
    UINT stride = kPositionBytes[position];
    if (fvf & D3DFVF_NORMAL) stride += 12;
    if (fvf & D3DFVF_PSIZE) stride += 4;
    if (fvf & D3DFVF_DIFFUSE) stride += 4;
    if (fvf & D3DFVF_SPECULAR) stride += 4;
    const UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8) return 0;
    for (UINT i = 0; i < texCount; ++i)
    {
        static constexpr UINT kCoordBytes[] = {8, 12, 16, 4}; // indexed by D3DFVF_TEXTUREFORMATn
        // Each coordinate set has a two-bit size code from bit 16 up, and code 0 means two floats.
        // Position, normal and one default set give 12 + 12 + 8 = 32 bytes.
        stride += kCoordBytes[(fvf >> (16 + i * 2)) & 3];
    }
    return stride;
}

uint32_t PrimitiveVertexCount(uint32_t primitiveType, uint32_t primitives)
{
    switch (primitiveType)
    {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return primitives * 2;
    case D3DPT_LINESTRIP:
        return primitives + 1;
    case D3DPT_TRIANGLELIST:
        return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitives + 2;
    }
    return 0;
}

} // namespace orv
