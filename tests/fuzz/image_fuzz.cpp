// Feeds arbitrary bytes to the picture readers: they must refuse or decode, never crash or read
// past the input, and a decoded picture must hold exactly the bytes its information promises.
// An empty corpus folder is first seeded with one small picture of each format, so that the
// mutations start inside libpng's and libjpeg's error paths rather than at the signatures.
#include "platform/Image.h"
#include "platform/ImageFixtureWriters.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

std::vector<std::vector<uint8_t>> seedPictures()
{
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37);
    seeds.push_back(orv::EncodeBmp(rgba.data(), 4, 4, 16, 24));
    seeds.push_back(orv::EncodeBmp(rgba.data(), 4, 4, 16, 32));
    seeds.push_back(
        orv::WritePngFixture({.width = 4, .height = 4, .kind = orv::PngFixtureKind::Rgba, .pixels = rgba}));
    seeds.push_back(orv::WritePngFixture({.width = 2,
                                          .height = 2,
                                          .kind = orv::PngFixtureKind::Palette,
                                          .pixels = {0, 1, 1, 0},
                                          .paletteRgb = {1, 2, 3, 4, 5, 6},
                                          .paletteAlpha = {0},
                                          .interlaced = true}));
    std::vector<uint8_t> rgb(8 * 8 * 3, 99);
    seeds.push_back(orv::WriteJpegFixture(8, 8, 3, rgb.data(), 75));
    // A run-length TGA and a DXT1 DDS, written out by hand.
    seeds.push_back({0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20, 0x83, 1, 2, 3});
    std::vector<uint8_t> dds(4 + 124 + 8, 0);
    const uint32_t header[] = {0x20534444, 124, 0x1007, 4, 4};
    std::memcpy(dds.data(), header, sizeof(header));
    const uint32_t pixelFormat[] = {32, 4, 0x31545844};
    std::memcpy(&dds[4 + 72], pixelFormat, sizeof(pixelFormat));
    seeds.push_back(dds);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    namespace fs = std::filesystem;
    for (int i = 1; i < *argc; ++i)
    {
        fs::path corpus = (*argv)[i];
        std::error_code error;
        if ((*argv)[i][0] == '-' || !fs::is_directory(corpus, error) || !fs::is_empty(corpus, error))
            continue;
        int n = 0;
        for (const std::vector<uint8_t>& seed : seedPictures())
            std::ofstream(corpus / ("seed" + std::to_string(n++)), std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        break;
    }
    return 0;
}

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
