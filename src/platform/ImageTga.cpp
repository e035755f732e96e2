// Truevision TGA: true-colour, grey and colour-mapped pictures, plain or run-length encoded.

#include "platform/ByteReader.h"
#include "platform/ImageCodecs.h"

#include <algorithm>
#include <cstring>

namespace orv
{

namespace
{

#pragma pack(push, 1)
// Read as raw bytes. Packing matters because colorMapFirst lies at the odd offset 3.
struct TgaHeader
{
    uint8_t idLength;
    uint8_t colorMapType;
    uint8_t imageType;
    uint16_t colorMapFirst;
    uint16_t colorMapLength;
    uint8_t colorMapEntryBits;
    uint16_t xOrigin;
    uint16_t yOrigin;
    uint16_t width;
    uint16_t height;
    uint8_t pixelBits;
    uint8_t descriptor; // bits 0-3 alpha bits, bit 4 right-to-left, bit 5 top-down
};
#pragma pack(pop)
static_assert(sizeof(TgaHeader) == 18 && offsetof(TgaHeader, width) == 12 &&
              offsetof(TgaHeader, descriptor) == 17);

// The run-length flag is combined with a base type: image type 10 is 8 + 2, run-length encoded
// true colour.
enum TgaType : uint8_t
{
    kColorMapped = 1,
    kTrueColor = 2,
    kGrey = 3,
    kRleFlag = 8,
};

// By this bound, a run-length picture of 100x100 pixels needs at least 157 bytes after the colour
// map, since 156 * 64 = 9984 falls short of 10000.
constexpr uint32_t kMaxRlePixelsPerByte = 64; // a 2-byte packet (8-bit pixel) yields at most 128 pixels

// Serves both true-colour pixels and colour-map entries. The alpha bits of the descriptor decide
// whether the top bit or byte counts as alpha.
D3DFORMAT formatOfEntry(uint32_t bits, uint32_t alphaBits)
{
    switch (bits)
    {
    case 15:
        return D3DFMT_X1R5G5B5;
    case 16:
        return alphaBits ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    case 24:
        return D3DFMT_R8G8B8;
    case 32:
        return alphaBits ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

struct Layout
{
    TgaHeader header;
    uint32_t filePixelBytes = 0;       // bytes of one stored pixel (or index)
    uint32_t mapEntryBytes = 0;        // bytes of one colour-map entry
    D3DFORMAT format = D3DFMT_UNKNOWN; // of the decoded pixels
};

// Checks the header and derives the sizes and the output format from it, without touching the
// pixels. LooksLikeTga and DecodeTga share it, so both apply the same header rules.
bool readLayout(const TgaHeader& h, Layout& layout)
{
    layout.header = h;
    uint8_t baseType = h.imageType & ~kRleFlag;
    uint32_t alphaBits = h.descriptor & 0x0F;
    // A colour map must be present exactly when the picture is colour-mapped; a true-colour file
    // that carries an extra map is refused.
    if (h.colorMapType > 1 || (baseType == kColorMapped) != (h.colorMapType == 1)) return false;
    if (!ImageSizeAcceptable(h.width, h.height)) return false;
    switch (baseType)
    {
    case kTrueColor:
        layout.format = formatOfEntry(h.pixelBits, alphaBits);
        break;
    case kGrey:
        // Another depth leaves the format unknown, which the final return refuses.
        if (h.pixelBits == 8) layout.format = D3DFMT_L8;
        break;
    case kColorMapped:
        if (h.pixelBits != 8 || h.colorMapLength == 0) return false;
        // Rounded up to whole bytes, so a 15-bit entry takes 2.
        layout.mapEntryBytes = (h.colorMapEntryBits + 7) / 8;
        // Mapped pictures are expanded to 32 bits whatever the entry size; the entry's own format
        // only decides whether the result has alpha.
        switch (formatOfEntry(h.colorMapEntryBits, alphaBits))
        {
        case D3DFMT_UNKNOWN:
            return false;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A1R5G5B5:
            layout.format = D3DFMT_A8R8G8B8;
            break;
        default:
            layout.format = D3DFMT_X8R8G8B8;
            break;
        }
        break;
    default:
        return false;
    }
    layout.filePixelBytes = (h.pixelBits + 7) / 8;
    return layout.format != D3DFMT_UNKNOWN;
}

// A 15/16/24/32-bit map entry as an A8R8G8B8 pixel.
void mapEntryToArgb(const uint8_t* entry, uint32_t bytes, bool alpha, uint8_t* out)
{
    if (bytes == 2)
    {
        uint32_t v = entry[0] | (entry[1] << 8);
        // Repeats the top three bits at the bottom so that the full range is reached: 31 gives 248
        // | 7 = 255, and 16 gives 128 | 4 = 132.
        auto five = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
        out[0] = five(v & 0x1F);
        out[1] = five((v >> 5) & 0x1F);
        out[2] = five((v >> 10) & 0x1F);
        // The single alpha bit becomes fully opaque or fully clear; without alpha in the format
        // the pixel is opaque.
        out[3] = (!alpha || (v & 0x8000)) ? 0xFF : 0;
    }
    else
    {
        std::memcpy(out, entry, 3);
        out[3] = (bytes == 4 && alpha) ? entry[3] : 0xFF;
    }
}

// Unpacks the stored pixels (plain or run-length) into `count` pixels of `pixelBytes` each.
bool readStoredPixels(ByteReader& in, bool rle, uint32_t pixelBytes, size_t count, std::vector<uint8_t>& out)
{
    // DecodeTga has checked count against the bytes left in the file before this allocation.
    out.resize(count * pixelBytes);
    if (!rle) return in.readBytes(out.data(), out.size());
    size_t done = 0;
    while (done < count)
    {
        uint8_t packet = in.read<uint8_t>();
        // The low seven bits hold the pixel count less one, so 0x85 is a run of 6. The count is
        // cut to what the picture still needs, which keeps the writes inside out.
        size_t n = std::min<size_t>((packet & 0x7F) + 1, count - done);
        uint8_t* dst = &out[done * pixelBytes];
        if (packet & 0x80)
        {
            std::span<const uint8_t> pixel = in.take(pixelBytes);
            // Checked before the bytes are used, as a truncated file has no pixel to repeat.
            if (!in.ok()) return false;
            for (size_t i = 0; i < n; ++i) std::memcpy(dst + i * pixelBytes, pixel.data(), pixelBytes);
        }
        else
        {
            // A raw packet running past the picture keeps only what fits.
            std::span<const uint8_t> pixels = in.take(((packet & 0x7F) + 1) * size_t(pixelBytes));
            if (!in.ok()) return false;
            std::memcpy(dst, pixels.data(), n * pixelBytes);
        }
        done += n;
    }
    return in.ok();
}

} // namespace

// Judges by the header alone, so a file that passes can still be refused by DecodeTga when its
// pixels are missing.
bool LooksLikeTga(std::span<const uint8_t> file)
{
    ByteReader in(file);
    TgaHeader h = in.read<TgaHeader>();
    Layout layout;
    return in.ok() && readLayout(h, layout);
}

bool DecodeTga(std::span<const uint8_t> file, Image& out, bool infoOnly)
{
    ByteReader in(file);
    Layout layout;
    if (!in.read(layout.header) || !readLayout(layout.header, layout)) return false;
    const TgaHeader& h = layout.header;
    out.info = {h.width, h.height, 1, layout.format, ImageFileFormat::Tga};

    std::span<const uint8_t> map;
    // The identification field lies between the header and the colour map and has to be passed
    // over first.
    if (!in.skip(h.idLength)) return false;
    // A view into the file's bytes, not a copy; the entries are converted one by one below.
    if (h.colorMapType == 1) map = in.take(size_t(h.colorMapLength) * ((h.colorMapEntryBits + 7) / 8));
    size_t count = size_t(h.width) * h.height;
    bool rle = (h.imageType & kRleFlag) != 0;
    // Bounds the allocation by the bytes that arrived, before anything is unpacked.
    if (!in.ok() ||
        (rle ? in.remaining() * kMaxRlePixelsPerByte < count : !in.needRecords(count, layout.filePixelBytes)))
        return false;
    if (infoOnly) return true;

    std::vector<uint8_t> stored;
    // For a mapped picture these are one-byte indices, otherwise finished pixels.
    if (!readStoredPixels(in, rle, layout.filePixelBytes, count, stored)) return false;

    std::vector<uint8_t> pixels;
    if (h.colorMapType == 1)
    {
        // Indices outside the map read as transparent black.
        bool alpha = layout.format == D3DFMT_A8R8G8B8;
        pixels.assign(count * 4, 0);
        for (size_t i = 0; i < count; ++i)
        {
            // Indices count from colorMapFirst: with a first of 16, a stored 20 is entry 4. A
            // smaller index wraps around in the subtraction, so the test below compares the stored
            // value too.
            uint32_t entry = stored[i] - uint32_t(h.colorMapFirst);
            if (stored[i] >= h.colorMapFirst && entry < h.colorMapLength)
                mapEntryToArgb(&map[entry * layout.mapEntryBytes], layout.mapEntryBytes, alpha,
                               &pixels[i * 4]);
        }
    }
    else
    {
        // True-colour and grey pixels already have the byte order of the device format, so they
        // are taken over unchanged.
        pixels = std::move(stored);
    }

    uint32_t bpp = FormatBytesPerPixel(layout.format);
    size_t rowBytes = size_t(h.width) * bpp;
    // Rows stored right to left are mirrored pixel by pixel, moving bpp bytes at a time. In a row
    // of 5, pixels 0 and 4 and then 1 and 3 change places.
    if (h.descriptor & 0x10)
    {
        for (uint32_t y = 0; y < h.height; ++y)
        {
            uint8_t* row = &pixels[y * rowBytes];
            for (uint32_t l = 0, r = h.width - 1; l < r; ++l, --r)
                std::swap_ranges(row + l * bpp, row + (l + 1) * bpp, row + r * bpp);
        }
    }
    // Without bit 5 the first stored row is the bottom one. Both reorderings work on the unpacked
    // picture, because readStoredPixels pays no heed to row ends and a run may cross them.
    if (!(h.descriptor & 0x20)) FlipRows(pixels, rowBytes, h.height);
    out.levels.push_back(std::move(pixels));
    return true;
}

} // namespace orv
