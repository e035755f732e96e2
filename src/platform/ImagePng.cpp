// PNG through libpng, read from memory. libpng reports errors by longjmp, so the reading
// function below keeps no object with a destructor of its own.

#include "platform/ByteReader.h"
#include "platform/ImageCodecs.h"

#include <png.h>

namespace orv
{

namespace
{

void readFromMemory(png_structp png, png_bytep out, size_t n)
{
    auto* source = static_cast<ByteReader*>(png_get_io_ptr(png));
    // libpng expects exactly n bytes and has no return value to check, so a short read must be
    // raised as an error, which ends in the setjmp of readPng.
    if (!source->readBytes(out, n)) png_error(png, "truncated");
}

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

bool readPng(png_structp png, png_infop info, ByteReader& source, Image& out, bool infoOnly)
{
    // Errors from the calls below come back here. The reader and the image belong to DecodePng, so
    // they survive the jump.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, readFromMemory);
    // Must precede png_read_info, so that oversized pictures are refused while the header is read.
    png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
    png_read_info(png, info);

    // Everything becomes 8-bit grey, BGR or BGRA.
    png_byte colorType = png_get_color_type(png, info);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Turns palette indices into colours, widens grey below 8 bits to a full byte and makes tRNS
    // transparency an alpha channel.
    png_set_expand(png);
    png_set_strip_16(png);
    // Grey with alpha would have two channels, for which the switch below has no format; as colour
    // it has four.
    if (!(colorType & PNG_COLOR_MASK_COLOR) && hasAlpha) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    // Makes the channel count and row size queried below describe the converted pixels, so all the
    // conversions must be requested before it.
    png_read_update_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    D3DFORMAT format = D3DFMT_UNKNOWN;
    switch (png_get_channels(png, info))
    {
    case 1:
        format = D3DFMT_L8;
        break;
    case 3:
        format = D3DFMT_R8G8B8;
        break;
    case 4:
        format = D3DFMT_A8R8G8B8;
        break;
    default:
        return false;
    }
    // Guarantees that a row written by libpng fits its place in the buffer: 5 BGR pixels must be
    // 15 bytes.
    if (!ImageSizeAcceptable(width, height) || png_get_rowbytes(png, info) != ImageRowBytes(format, width))
        return false;
    out.info = {width, height, 1, format, ImageFileFormat::Png};
    if (infoOnly) return true;

    size_t rowBytes = ImageRowBytes(format, width);
    out.levels.resize(1);
    out.levels[0].resize(rowBytes * height);
    uint8_t* pixels = out.levels[0].data();
    // An interlaced picture is completed over several passes into the same rows, so the buffer
    // must keep its contents between them.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool DecodePng(std::span<const uint8_t> file, Image& out, bool infoOnly)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    ByteReader source(file);
    bool ok = info && readPng(png, info, source, out, infoOnly);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) out.levels.clear();
    return ok;
}

} // namespace orv
