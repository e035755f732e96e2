// Windows bitmaps: the reader of 1-, 4-, 8-bit palette, 16-, 24- and 32-bit pictures (bottom-up
// or top-down, plain or with bit-field masks) and the writer of screenshots.

#include "platform/ByteReader.h"
#include "platform/ImageCodecs.h"

#include <cstring>

namespace orv
{

namespace
{

#pragma pack(push, 1)
// The packed structs are read and written as raw bytes, so their layout has to be the file's own.
// With default alignment, size would move from offset 2 to offset 4 and the fields after it would
// shift too.
struct BmpFileHeader
{
    uint16_t type; // "BM"
    uint32_t size;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t offBits;
};

struct BmpInfoHeader
{
    uint32_t size;
    int32_t width;
    int32_t height; // negative: top-down
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};

// The old OS/2 form: 16-bit sizes and 3-byte palette entries.
struct BmpCoreHeader
{
    uint32_t size;
    uint16_t width;
    uint16_t height;
    uint16_t planes;
    uint16_t bitCount;
};
#pragma pack(pop)

static_assert(sizeof(BmpFileHeader) == 14 && sizeof(BmpInfoHeader) == 40 && sizeof(BmpCoreHeader) == 12);
static_assert(offsetof(BmpFileHeader, offBits) == 10 && offsetof(BmpInfoHeader, bitCount) == 14);

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

// Bit masks within one little-endian pixel. An alpha of 0 means that the pixel has no usable
// alpha.
struct Masks
{
    uint32_t red, green, blue, alpha;
};

struct MaskedFormat
{
    uint32_t bitCount;
    Masks masks;
    D3DFORMAT format;
};

// The bit-field layouts that map straight onto a device format.
constexpr MaskedFormat kMaskedFormats[] = {
    {16, {0x7C00, 0x03E0, 0x001F, 0}, D3DFMT_X1R5G5B5},
    {16, {0x7C00, 0x03E0, 0x001F, 0x8000}, D3DFMT_A1R5G5B5},
    {16, {0xF800, 0x07E0, 0x001F, 0}, D3DFMT_R5G6B5},
    {16, {0x0F00, 0x00F0, 0x000F, 0xF000}, D3DFMT_A4R4G4B4},
    {32, {0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_X8R8G8B8},
    {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, D3DFMT_A8R8G8B8},
};

// Compares all four masks exactly, so a layout that would need its channels moved gives
// D3DFMT_UNKNOWN, which readHeader turns into a refusal. For example, 16 bits with red 0x7C00 and
// alpha 0x8000 gives A1R5G5B5, and the same colour masks with alpha 0 give X1R5G5B5.
D3DFORMAT formatOfMasks(uint32_t bitCount, const Masks& m)
{
    for (const MaskedFormat& f : kMaskedFormats)
        if (f.bitCount == bitCount && f.masks.red == m.red && f.masks.green == m.green &&
            f.masks.blue == m.blue && f.masks.alpha == m.alpha)
            return f.format;
    return D3DFMT_UNKNOWN;
}

// The 40-byte header and its longer successors, which begin with the same fields.
bool isKnownInfoHeaderSize(uint32_t size)
{
    for (uint32_t known : {40u, 52u, 56u, 64u, 108u, 124u})
        if (size == known) return true;
    return false;
}

// What DecodeBmp needs, in one form for both header families. The height is positive here, with
// the direction kept in topDown. A non-zero paletteEntries marks a palette picture, and
// paletteOffset is set only for those.
struct Header
{
    uint32_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t paletteEntries = 0;
    uint32_t paletteEntrySize = 4;
    size_t paletteOffset = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

bool readHeader(std::span<const uint8_t> bytes, Header& h, uint32_t& pixelOffset)
{
    ByteReader in(bytes);
    BmpFileHeader file = in.read<BmpFileHeader>();
    // Peeks at the size through a second reader, so that in stays at the start of the info header
    // and the whole struct, size field included, can be read from there.
    uint32_t infoSize = ByteReader(in.current(), in.remaining()).read<uint32_t>();
    if (!in.ok() || file.type != 0x4D42) return false;

    uint32_t compression = kBiRgb;
    uint32_t clrUsed = 0;
    if (infoSize == kCoreHeaderSize)
    {
        BmpCoreHeader core = in.read<BmpCoreHeader>();
        h.width = core.width;
        h.height = core.height;
        h.bitCount = core.bitCount;
        h.paletteEntrySize = 3;
    }
    else if (isKnownInfoHeaderSize(infoSize))
    {
        BmpInfoHeader info = in.read<BmpInfoHeader>();
        // INT32_MIN has no positive counterpart, so the negation below would overflow.
        if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN) return false;
        h.width = uint32_t(info.width);
        h.topDown = info.height < 0;
        // A stored height of -600 becomes 600 rows with topDown set.
        h.height = uint32_t(h.topDown ? -info.height : info.height);
        h.bitCount = info.bitCount;
        compression = info.compression;
        clrUsed = info.clrUsed;
    }
    else
    {
        return false;
    }
    if (!in.ok() || !ImageSizeAcceptable(h.width, h.height)) return false;

    Masks masks{};
    if (compression == kBiBitfields)
    {
        // The masks follow a 40-byte header; longer headers hold them (and alpha) themselves.
        if (infoSize == kCoreHeaderSize || (h.bitCount != 16 && h.bitCount != 32)) return false;
        // After the 40 bytes read above, the reader stands at file offset 54, where the masks lie
        // in both layouts, so the same reads serve for either.
        masks.red = in.read<uint32_t>();
        masks.green = in.read<uint32_t>();
        masks.blue = in.read<uint32_t>();
        // A 52-byte header ends after three masks, as 40 + 12 = 52. For it and the 40-byte one,
        // alpha stays 0.
        if (infoSize > kInfoHeaderSize + 12) masks.alpha = in.read<uint32_t>();
        if (!in.ok()) return false;
    }
    else if (compression != kBiRgb)
    {
        return false; // run-length and embedded JPEG/PNG bitmaps are not read
    }
    else if (h.bitCount == 16)
    {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    }
    else if (h.bitCount == 32)
    {
        masks = {0xFF0000, 0xFF00, 0xFF, 0};
    }

    switch (h.bitCount)
    {
    case 1:
    case 4:
    case 8:
        // A count of zero means a full palette, for example 1 << 4 = 16 entries at 4 bits. The
        // 12-byte header has no count, so it comes here with zero as well.
        h.paletteEntries = clrUsed ? clrUsed : 1u << h.bitCount;
        // Keeps the entries within the 256 slots of the table that DecodeBmp fills.
        if (h.paletteEntries > 256) return false;
        // Counted from the start of the file, because DecodeBmp reads the palette with a fresh
        // reader: 14 + 40 = 54 for the common header.
        h.paletteOffset = sizeof(BmpFileHeader) + infoSize;
        h.format = D3DFMT_X8R8G8B8;
        break;
    case 16:
    case 32:
        h.format = formatOfMasks(h.bitCount, masks);
        break;
    case 24:
        h.format = D3DFMT_R8G8B8;
        break;
    default:
        return false;
    }
    if (h.format == D3DFMT_UNKNOWN) return false;

    // Passed on as stored; DecodeBmp finds out whether it lies inside the file when it skips to
    // it.
    pixelOffset = file.offBits;
    return true;
}

// Takes one index out of a packed row, where the leftmost pixel sits in the highest bits. At 4
// bits, x = 3 starts at bit 12, which is byte 1 with a shift of 8 - 4 - 4 = 0, the low half. It
// works for 1, 2, 4 and 8 bits, where no index crosses a byte.
uint32_t pixelIndex(const uint8_t* row, uint32_t x, uint32_t bitCount)
{
    uint32_t bit = x * bitCount;
    uint32_t shift = 8 - bitCount - (bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << bitCount) - 1);
}

} // namespace

bool DecodeBmp(std::span<const uint8_t> file, Image& out, bool infoOnly)
{
    Header h;
    uint32_t pixelOffset = 0;
    if (!readHeader(file, h, pixelOffset)) return false;
    out.info = {h.width, h.height, 1, h.format, ImageFileFormat::Bmp};

    ByteReader in(file);
    // Rows in the file are padded to four bytes. A 24-bit row of 5 pixels has 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes, of which 15 are pixels.
    size_t fileRowBytes = ((size_t(h.width) * h.bitCount + 31) / 32) * 4;
    // Checks that all rows are present before anything is allocated; the row loop below relies on
    // it and does not test each take. It also runs for infoOnly, so a truncated picture gives no
    // info.
    if (!in.skip(pixelOffset) || !in.needRecords(h.height, fileRowBytes)) return false;
    if (infoOnly) return true;

    // Sized for 256 entries whatever the file holds, so that an 8-bit index cannot reach past the
    // end.
    std::vector<uint8_t> palette(256 * 4, 0);
    if (h.paletteEntries)
    {
        ByteReader pal(file);
        if (!pal.skip(h.paletteOffset) || !pal.needRecords(h.paletteEntries, h.paletteEntrySize))
            return false;
        for (uint32_t i = 0; i < h.paletteEntries; ++i)
        {
            std::span<const uint8_t> entry = pal.take(h.paletteEntrySize);
            // Entries are stored blue, green, red, the byte order of X8R8G8B8 in memory. A fourth
            // byte in the file is ignored and replaced by 0xFF.
            std::memcpy(&palette[i * 4], entry.data(), 3);
            palette[i * 4 + 3] = 0xFF;
        }
    }

    // Decoded rows carry no padding: the 5-pixel row above takes 15 bytes here, not 16.
    size_t rowBytes = ImageRowBytes(h.format, h.width);
    std::vector<uint8_t> pixels(rowBytes * h.height);
    for (uint32_t y = 0; y < h.height; ++y)
    {
        const uint8_t* src = in.take(fileRowBytes).data();
        // In a bottom-up picture of 4 rows, the first stored row goes to row 3 and the last to row
        // 0.
        uint8_t* dst = &pixels[(h.topDown ? y : h.height - 1 - y) * rowBytes];
        if (h.paletteEntries)
        {
            // Indices past a short palette read as black, like unset entries.
            for (uint32_t x = 0; x < h.width; ++x)
                std::memcpy(dst + x * 4, &palette[pixelIndex(src, x, h.bitCount) * 4], 4);
        }
        else
        {
            std::memcpy(dst, src, rowBytes);
        }
    }
    out.levels.push_back(std::move(pixels));
    return true;
}

// Builds the whole file in memory from rows of four-byte pixels that begin pitch bytes apart. An
// empty result means an unsupported depth or an empty picture.
std::vector<uint8_t> EncodeBmp(const uint8_t* argbRows, uint32_t width, uint32_t height, size_t pitch,
                               uint32_t bitsPerPixel)
{
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0) return {};
    uint32_t bytesPerPixel = bitsPerPixel / 8;
    size_t rowBytes = ((size_t(width) * bytesPerPixel + 3) / 4) * 4;
    size_t imageBytes = rowBytes * height;

    BmpFileHeader file{};
    file.type = 0x4D42;
    file.offBits = sizeof(BmpFileHeader) + sizeof(BmpInfoHeader);
    file.size = static_cast<uint32_t>(file.offBits + imageBytes);
    BmpInfoHeader info{};
    info.size = sizeof(BmpInfoHeader);
    info.width = static_cast<int32_t>(width);
    // A positive height declares a bottom-up picture, so the loop below has to write the last row
    // first.
    info.height = static_cast<int32_t>(height);
    info.planes = 1;
    info.bitCount = static_cast<uint16_t>(bitsPerPixel);
    info.compression = kBiRgb;
    info.sizeImage = static_cast<uint32_t>(imageBytes);

    ByteWriter writer;
    writer.write(file).write(info);
    // One buffer serves all rows. The pixel copies never reach the padding at its end, so that
    // stays zero.
    std::vector<uint8_t> row(rowBytes, 0);
    // Testing before the decrement lets the unsigned counter run from height - 1 down to 0 and
    // stop there.
    for (uint32_t y = height; y-- > 0;)
    {
        const uint8_t* src = argbRows + y * pitch;
        // At 24 bits only the first three bytes of a source pixel are copied, which drops its
        // alpha.
        for (uint32_t x = 0; x < width; ++x) std::memcpy(&row[x * bytesPerPixel], src + x * 4, bytesPerPixel);
        writer.writeBytes(row.data(), row.size());
    }
    return writer.release();
}

} // namespace orv
