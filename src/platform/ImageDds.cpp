// DirectDraw surfaces: 2D textures in DXT1/3/5 or a plain device format, with their mip chains.

#include "platform/ByteReader.h"
#include "platform/ImageCodecs.h"

#include <algorithm>

namespace orv
{

namespace
{

#pragma pack(push, 1)
struct DdsPixelFormat
{
    uint32_t size;
    uint32_t flags;
    uint32_t fourCC;
    uint32_t rgbBitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};

// Follows the four-byte magic, which its size of 124 does not count. DecodeDds reads it as raw
// bytes, so the field order and widths are fixed.
struct DdsHeader
{
    uint32_t size;
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t pitchOrLinearSize;
    uint32_t depth;
    uint32_t mipMapCount;
    uint32_t reserved1[11];
    DdsPixelFormat pixelFormat;
    uint32_t caps;
    uint32_t caps2;
    uint32_t caps3;
    uint32_t caps4;
    uint32_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(DdsPixelFormat) == 32 && sizeof(DdsHeader) == 124);
static_assert(offsetof(DdsHeader, mipMapCount) == 24 && offsetof(DdsHeader, pixelFormat) == 72 &&
              offsetof(DdsHeader, caps2) == 108);

constexpr uint32_t kDdsMagic = MAKEFOURCC('D', 'D', 'S', ' ');
constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;
constexpr uint32_t kPfBumpDuDv = 0x80000;

// One row of the table below. All its fields except format must equal those of the file for the
// row to apply.
struct MaskFormat
{
    uint32_t kind; // kPfRgb, kPfLuminance, kPfAlpha or kPfBumpDuDv
    uint32_t bits;
    uint32_t red, green, blue, alpha;
    D3DFORMAT format;
};

// Alpha masks apply only when the file says it has alpha pixels.
constexpr MaskFormat kMaskFormats[] = {
    {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8},
    {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
    {kPfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},
    {kPfRgb, 16, 0xF800, 0x07E0, 0x1F, 0, D3DFMT_R5G6B5},
    {kPfRgb, 16, 0x7C00, 0x03E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
    {kPfRgb, 16, 0x7C00, 0x03E0, 0x1F, 0, D3DFMT_X1R5G5B5},
    {kPfRgb, 16, 0x0F00, 0x00F0, 0x0F, 0xF000, D3DFMT_A4R4G4B4},
    {kPfLuminance, 8, 0xFF, 0, 0, 0, D3DFMT_L8},
    {kPfAlpha, 8, 0, 0, 0, 0xFF, D3DFMT_A8},
    {kPfBumpDuDv, 16, 0xFF, 0xFF00, 0, 0, D3DFMT_V8U8},
};

// Maps the file's description to a device format, or to D3DFMT_UNKNOWN, which DecodeDds refuses. A
// four-character code takes precedence, and the masks are then not looked at.
D3DFORMAT formatOf(const DdsPixelFormat& pf)
{
    if (pf.flags & kPfFourCC)
    {
        switch (pf.fourCC)
        {
        case D3DFMT_DXT1:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            // The D3DFMT_DXT values are themselves the four-character codes, so the cast needs no
            // table.
            return D3DFORMAT(pf.fourCC);
        default:
            return D3DFMT_UNKNOWN;
        }
    }
    // Each table row has a single kind bit, so a file that sets two of them matches no row.
    uint32_t kind = pf.flags & (kPfRgb | kPfLuminance | kPfAlpha | kPfBumpDuDv);
    // With neither alpha flag set, a 32-bit file whose alpha mask is 0xFF000000 is compared as 0
    // and becomes X8R8G8B8.
    uint32_t alpha = (pf.flags & (kPfAlphaPixels | kPfAlpha)) ? pf.alphaMask : 0;
    for (const MaskFormat& f : kMaskFormats)
        if (f.kind == kind && f.bits == pf.rgbBitCount && f.red == pf.redMask && f.green == pf.greenMask &&
            f.blue == pf.blueMask && f.alpha == alpha)
            return f.format;
    return D3DFMT_UNKNOWN;
}

} // namespace

bool DecodeDds(std::span<const uint8_t> file, Image& out, bool infoOnly)
{
    ByteReader in(file);
    uint32_t magic = in.read<uint32_t>();
    DdsHeader h = in.read<DdsHeader>();
    if (!in.ok() || magic != kDdsMagic || h.size != sizeof(DdsHeader) ||
        h.pixelFormat.size != sizeof(DdsPixelFormat))
        return false;
    // Cube maps hold several faces and volumes several slices, which do not fit the single chain
    // of 2D levels read below.
    if (h.caps2 & (kCaps2CubeMap | kCaps2Volume)) return false;
    if (!ImageSizeAcceptable(h.width, h.height)) return false;
    D3DFORMAT format = formatOf(h.pixelFormat);
    if (format == D3DFMT_UNKNOWN) return false;

    uint32_t levels = 1;
    // Without the flag, or with a count of 0 or 1, there is just the top level. A larger count is
    // cut to the full chain length, which also keeps the shifts by i small.
    if ((h.flags & kFlagMipMapCount) && h.mipMapCount > 1)
        levels = std::min(h.mipMapCount, FullMipChainLength(h.width, h.height));
    out.info = {h.width, h.height, levels, format, ImageFileFormat::Dds};

    // Every level must be there before any is copied.
    size_t total = 0;
    // Each side halves per level but stops at 1: in a 256x64 texture, level 7 is 2x1, because 64
    // >> 7 is 0.
    for (uint32_t i = 0; i < levels; ++i)
        total += ImageLevelBytes(format, std::max(1u, h.width >> i), std::max(1u, h.height >> i));
    if (!in.need(total)) return false;
    if (infoOnly) return true;

    for (uint32_t i = 0; i < levels; ++i)
    {
        // These are the sizes summed above, so each take stays within the bytes already checked
        // and leaves the reader at the next level.
        std::span<const uint8_t> level =
            in.take(ImageLevelBytes(format, std::max(1u, h.width >> i), std::max(1u, h.height >> i)));
        // Copied, so the image does not depend on the file's memory afterwards.
        out.levels.emplace_back(level.begin(), level.end());
    }
    return true;
}

} // namespace orv
