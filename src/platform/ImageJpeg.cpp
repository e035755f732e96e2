// JPEG through libjpeg, read from memory. libjpeg reports errors through error_exit, which
// longjmps back into the reading function; that function keeps no object with a destructor.

#include "platform/ImageCodecs.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/JpegErrorJump.h"

namespace orv
{

namespace
{

// A truncated file only warns and decodes grey; it is refused instead.
void onMessage(j_common_ptr info, int level)
{
    int code = info->err->msg_code;
    // Negative levels are warnings, the others trace messages. The two codes jump to the same
    // setjmp as a real error; other warnings are dropped and decoding goes on.
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

bool readJpeg(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const uint8_t> file, Image& out,
              bool infoOnly)
{
    // Set before jpeg_create_decompress, which can already fail. The image and the library structs
    // belong to the caller, so nothing here needs unwinding.
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    // The memory manager exists only once jpeg_create_decompress has run, so the limit cannot be
    // set earlier.
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);

    D3DFORMAT format = D3DFMT_UNKNOWN;
    switch (info.jpeg_color_space)
    {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        format = D3DFMT_L8;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        // Blue first is the byte order of R8G8B8 in memory. The output colour space must be chosen
        // after the header is read and before decompression starts.
        info.out_color_space = JCS_EXT_BGR;
        format = D3DFMT_R8G8B8;
        break;
    default:
        return false; // CMYK pictures are not textures
    }
    if (!ImageSizeAcceptable(info.image_width, info.image_height)) return false;
    out.info = {info.image_width, info.image_height, 1, format, ImageFileFormat::Jpg};
    if (infoOnly) return true;

    jpeg_start_decompress(&info);
    size_t rowBytes = ImageRowBytes(format, info.output_width);
    // The buffer is sized from the format, so libjpeg's row must match it exactly: 100 pixels are
    // 100 bytes in grey and 300 in colour.
    if (info.output_width != out.info.width || info.output_height != out.info.height ||
        size_t(info.output_width) * info.output_components != rowBytes)
        return false;
    out.levels.resize(1);
    out.levels[0].resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        // output_scanline moves on with each row read, so the target row follows it.
        JSAMPROW row = out.levels[0].data() + size_t(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(std::span<const uint8_t> file, Image& out, bool infoOnly)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnJpegError;
    errors.manager.emit_message = onMessage;
    bool ok = readJpeg(info, errors, file, out, infoOnly);
    jpeg_destroy_decompress(&info);
    // An error halfway leaves a partly filled level, which must not reach the caller.
    if (!ok) out.levels.clear();
    return ok;
}

} // namespace orv
