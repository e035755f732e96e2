/*
 * Encodes raw pixels into complete PNG or JPEG files in memory through libpng and libjpeg. In both
 * cases an outer function owns the library structs and the output, and an inner one does the
 * encoding behind setjmp. An error in the library jumps back into the inner function, which
 * returns false, and the outer one then releases everything and returns an empty vector. This
 * split keeps objects with destructors out of the frame that is jumped into.
 */
#include "platform/ImageFixtureWriters.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

#include "platform/JpegErrorJump.h"

namespace orv
{

namespace
{

void appendToVector(png_structp png, png_bytep data, size_t n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void flushNothing(png_structp) {}
void onPngError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler does not return, so it jumps to the setjmp in
    // writePng.
    png_longjmp(png, 1);
}

int pngColorType(PngFixtureKind kind)
{
    switch (kind)
    {
    case PngFixtureKind::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case PngFixtureKind::Rgb:
        return PNG_COLOR_TYPE_RGB;
    case PngFixtureKind::Palette:
        return PNG_COLOR_TYPE_PALETTE;
    default:
        return PNG_COLOR_TYPE_RGBA;
    }
}

size_t pngChannels(PngFixtureKind kind)
{
    return kind == PngFixtureKind::Rgb ? 3 : kind == PngFixtureKind::Rgba ? 4 : 1;
}

bool writePng(png_structp png, png_infop info, const PngFixture& f, std::vector<uint8_t>& out)
{
    // Has to come before the other libpng calls here, since an error in one of them lands on this
    // line.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    png_set_IHDR(png, info, f.width, f.height, 8, pngColorType(f.kind),
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (f.kind == PngFixtureKind::Palette)
    {
        png_color entries[256];
        int count = static_cast<int>(f.paletteRgb.size() / 3);
        for (int i = 0; i < count && i < 256; ++i)
            entries[i] = {f.paletteRgb[i * 3], f.paletteRgb[i * 3 + 1], f.paletteRgb[i * 3 + 2]};
        // The palette and its alpha are set before png_write_info, which writes them out ahead of
        // the pixels.
        png_set_PLTE(png, info, entries, count);
        if (!f.paletteAlpha.empty())
            png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    int passes = png_set_interlace_handling(png);
    size_t rowBytes = f.width * pngChannels(f.kind);
    // Adam7 takes 7 passes, a plain picture one. Every pass is given all the full rows, and libpng
    // picks the pixels that belong to it.
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < f.height; ++y) png_write_row(png, f.pixels.data() + y * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

bool writeJpeg(jpeg_compress_struct& info, JpegErrors& errors, uint32_t width, uint32_t height,
               int components, const uint8_t* pixels, int quality, unsigned char*& buffer,
               unsigned long& size)
{
    // Set before jpeg_create_compress, which can itself report an error.
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    // libjpeg allocates the output and updates buffer and size; both are the caller's variables,
    // so WriteJpegFixture can read and free them afterwards.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < height)
    {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::vector<uint8_t> WritePngFixture(const PngFixture& fixture)
{
    // writePng passes bare row pointers to libpng, so the pixel count must be exact: a 2x2 Rgb
    // picture needs 12 bytes.
    if (fixture.pixels.size() != size_t(fixture.width) * fixture.height * pngChannels(fixture.kind))
        return {};
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    bool ok = info && writePng(png, info, fixture, out);
    // Runs on success and failure alike; info is passed only if it was created.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok ? out : std::vector<uint8_t>{};
}

std::vector<uint8_t> WriteJpegFixture(uint32_t width, uint32_t height, int components, const uint8_t* pixels,
                                      int quality)
{
    if (components != 1 && components != 3) return {};
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = writeJpeg(info, errors, width, height, components, pixels, quality, buffer, size);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    // jpeg_mem_dest allocates with malloc, so the buffer is released with free, after its contents
    // were copied out.
    free(buffer);
    return out;
}

} // namespace orv
