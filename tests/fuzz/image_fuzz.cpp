// Feeds arbitrary bytes to the picture readers: they must refuse or decode, never crash or read
// past the input, and a decoded picture must hold exactly the bytes its information promises.
#include "platform/Image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> file(data, size);
    orv::ImageInfo info;
    bool haveInfo = orv::ReadImageInfo(file, info);
    orv::Image image;
    if (!orv::DecodeImage(file, image)) return 0;
    if (!haveInfo || info.width != image.info.width || info.height != image.info.height) abort();
    if (image.levels.size() != image.info.mipLevels) abort();
    for (uint32_t i = 0; i < image.levels.size(); ++i)
    {
        uint32_t w = image.info.width >> i, h = image.info.height >> i;
        if (image.levels[i].size() != orv::ImageLevelBytes(image.info.format, w ? w : 1, h ? h : 1)) abort();
    }
    return 0;
}
