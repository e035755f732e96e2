/*
 * Decodes small pictures of each supported file type and compares the pixels with bytes worked out
 * by hand. One table of fixtures serves three tests: exact decoding, JPEG with a tolerance, and
 * refusal of shortened files. A second table holds files with one damaged or unsupported property,
 * which must fail without leaving pixel levels behind. Reading only the information is checked
 * beside full decoding, since both must describe a good file alike. The BMP writer is tested last
 * by decoding what it wrote.
 */
#include "platform/ByteReader.h"
#include "platform/Image.h"
#include "platform/ImageFixtureWriters.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using orv::Image;
using orv::ImageFileFormat;
using orv::ImageInfo;
using orv::test::writeBmp;
using orv::test::writeDds;
using orv::test::writeTga;

namespace
{

using Bytes = std::vector<uint8_t>;

// Gives rising byte values, so a swapped or shifted byte is noticed: sequence(4, 90) is 90, 91,
// 92, 93. Values wrap after 255.
Bytes sequence(size_t n, uint8_t start)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(start + i);
    return bytes;
}

// Joins the mip levels of a picture into the one data block that a DDS file stores.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// --- the fixtures with what they must decode to -------------------------------------------------

struct Fixture
{
    // The name is printed with each failure, because the tests loop over the whole table.
    std::string name;
    Bytes file;
    // The values stand in the order width, height, mip levels, pixel format and file format.
    ImageInfo info;
    std::vector<Bytes> levels; // empty when the pixels are checked by a dedicated test
};

// Builds the files anew on each call, so a test can use them without affecting another. A fixture
// added here is also cut at each length by the truncation test, so its last byte must be one the
// decoder requires.
std::vector<Fixture> makeFixtures()
{
    std::vector<Fixture> f;

    // 24-bit bottom-up 2x2: the first stored row is the bottom one; rows are padded to 4 bytes.
    f.push_back({"bmp24 bottom-up",
                 writeBmp({.width = 2,
                           .height = 2,
                           .bitCount = 24,
                           .fileRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}}),
                 {2, 2, 1, D3DFMT_R8G8B8, ImageFileFormat::Bmp},
                 {{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}}});
    // A negative height marks rows stored from the top, so they keep their order and the reported
    // height is 2.
    f.push_back(
        {"bmp32 top-down",
         writeBmp({.width = 1, .height = -2, .bitCount = 32, .fileRows = {{1, 2, 3, 4}, {5, 6, 7, 8}}}),
         {1, 2, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Bmp},
         {{1, 2, 3, 4, 5, 6, 7, 8}}});
    // Three entries of four bytes: blue, green, red and a reserved 0, which decodes to an opaque
    // 255.
    Bytes palette = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    // Indices 2, 0, 1 pick the entries out of order, so a decoder that ignored the indices would
    // fail.
    f.push_back(
        {"bmp8 palette",
         writeBmp({.width = 3, .height = 1, .bitCount = 8, .palette = palette, .fileRows = {{2, 0, 1}}}),
         {3, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Bmp},
         {{70, 80, 90, 255, 10, 20, 30, 255, 40, 50, 60, 255}}});
    // Index 200 lies beyond the three entries. The texel becomes four zero bytes, so its last byte
    // is 0 here and not 255.
    f.push_back({"bmp8 index past the palette reads black",
                 writeBmp({.width = 1, .height = 1, .bitCount = 8, .palette = palette, .fileRows = {{200}}}),
                 {1, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Bmp},
                 {{0, 0, 0, 0}}});
    // The high half of a byte comes first: 0x21 gives indices 2 and 1, and the next byte gives 0.
    f.push_back(
        {"bmp4 palette",
         writeBmp({.width = 3, .height = 1, .bitCount = 4, .palette = palette, .fileRows = {{0x21, 0x00}}}),
         {3, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Bmp},
         {{70, 80, 90, 255, 40, 50, 60, 255, 10, 20, 30, 255}}});
    // 0xA0 is 10100000 in binary. Bits are read from the top, so the indices are 1, 0, 1, and only
    // two palette entries are needed.
    f.push_back({"bmp1 palette",
                 writeBmp({.width = 3,
                           .height = 1,
                           .bitCount = 1,
                           .palette = Bytes(palette.begin(), palette.begin() + 8),
                           .fileRows = {{0xA0}}}),
                 {3, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Bmp},
                 {{40, 50, 60, 255, 10, 20, 30, 255, 40, 50, 60, 255}}});
    // Compression 3 means that the channel masks are stored in the file. These masks are those of
    // R5G6B5, so the two bytes pass through unchanged.
    f.push_back({"bmp16 565 bit fields",
                 writeBmp({.width = 1,
                           .height = 1,
                           .bitCount = 16,
                           .compression = 3,
                           .masks = {0xF800, 0x07E0, 0x001F},
                           .fileRows = {{0x34, 0x12}}}),
                 {1, 1, 1, D3DFMT_R5G6B5, ImageFileFormat::Bmp},
                 {{0x34, 0x12}}});

    // TGA: bottom-up by default, top-down with descriptor bit 5, mirrored with bit 4.
    f.push_back({"tga24 bottom-up",
                 writeTga({.type = 2,
                           .width = 1,
                           .height = 2,
                           .pixelBits = 24,
                           .id = {'x', 'y'},
                           .data = {1, 2, 3, 4, 5, 6}}),
                 {1, 2, 1, D3DFMT_R8G8B8, ImageFileFormat::Tga},
                 {{4, 5, 6, 1, 2, 3}}});
    // 0x81 has its top bit set, so it repeats one texel 0x01 + 1 = 2 times; 0x00 introduces a
    // single literal texel. Descriptor 0x28 combines the top-down bit 0x20 with 8 alpha bits.
    f.push_back({"tga32 rle top-down",
                 writeTga({.type = 10,
                           .width = 3,
                           .height = 1,
                           .pixelBits = 32,
                           .descriptor = 0x28,
                           .data = {0x81, 1, 2, 3, 4, 0x00, 9, 9, 9, 9}}),
                 {3, 1, 1, D3DFMT_A8R8G8B8, ImageFileFormat::Tga},
                 {{1, 2, 3, 4, 1, 2, 3, 4, 9, 9, 9, 9}}});
    // 0x82 repeats the value 7 three times, but a row has two texels, so the run must continue
    // into the second row.
    f.push_back({"tga rle run across rows",
                 writeTga({.type = 11,
                           .width = 2,
                           .height = 2,
                           .pixelBits = 8,
                           .descriptor = 0x20,
                           .data = {0x82, 7, 0x00, 8}}),
                 {2, 2, 1, D3DFMT_L8, ImageFileFormat::Tga},
                 {{7, 7, 7, 8}}});
    // 0x30 sets both bit 5 and bit 4, so the single row is mirrored.
    f.push_back(
        {"tga right-to-left",
         writeTga(
             {.type = 3, .width = 3, .height = 1, .pixelBits = 8, .descriptor = 0x30, .data = {1, 2, 3}}),
         {3, 1, 1, D3DFMT_L8, ImageFileFormat::Tga},
         {{3, 2, 1}}});
    // The map starts at index 4, so index 5 is its second entry and 4 its first. Index 0 lies
    // before the map and gives four zero bytes.
    f.push_back({"tga colour-mapped",
                 writeTga({.type = 1,
                           .width = 3,
                           .height = 1,
                           .pixelBits = 8,
                           .descriptor = 0x20,
                           .mapFirst = 4,
                           .mapEntryBits = 24,
                           .map = {10, 20, 30, 40, 50, 60},
                           .data = {5, 4, 0}}),
                 {3, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Tga},
                 {{40, 50, 60, 255, 10, 20, 30, 255, 0, 0, 0, 0}}});

    // DDS: a DXT1 8x8 chain of 4 levels and an A8R8G8B8 4x2 chain whose count exceeds the full chain.
    f.push_back(
        {"dds dxt1 mips",
         writeDds({.width = 8,
                   .height = 8,
                   .mipCount = 4,
                   .pfFlags = 4,
                   .fourCC = D3DFMT_DXT1,
                   .data = concat({sequence(32, 0), sequence(8, 100), sequence(8, 150), sequence(8, 200)})}),
         {8, 8, 4, D3DFMT_DXT1, ImageFileFormat::Dds},
         {sequence(32, 0), sequence(8, 100), sequence(8, 150), sequence(8, 200)}});
    // A DXT5 block takes 16 bytes. The mip count is not given, and the picture still has one
    // level.
    f.push_back(
        {"dds dxt5 one level",
         writeDds({.width = 4, .height = 4, .pfFlags = 4, .fourCC = D3DFMT_DXT5, .data = sequence(16, 1)}),
         {4, 4, 1, D3DFMT_DXT5, ImageFileFormat::Dds},
         {sequence(16, 1)}});
    // 4x2 shrinks to 2x1 and 1x1, so only three of the nine claimed levels can exist: 32, 8 and 4
    // bytes.
    f.push_back({"dds argb chain clipped",
                 writeDds({.width = 4,
                           .height = 2,
                           .mipCount = 9,
                           .pfFlags = 0x41,
                           .bits = 32,
                           .r = 0xFF0000,
                           .g = 0xFF00,
                           .b = 0xFF,
                           .a = 0xFF000000,
                           .data = concat({sequence(32, 0), sequence(8, 50), sequence(4, 90)})}),
                 {4, 2, 3, D3DFMT_A8R8G8B8, ImageFileFormat::Dds},
                 {sequence(32, 0), sequence(8, 50), sequence(4, 90)}});
    // Flag 0x40 says RGB but lacks the 0x01 for alpha pixels, so the alpha mask counts for nothing
    // and the format has no alpha.
    f.push_back({"dds x8r8g8b8 ignores the alpha mask without alpha pixels",
                 writeDds({.width = 1,
                           .height = 1,
                           .pfFlags = 0x40,
                           .bits = 32,
                           .r = 0xFF0000,
                           .g = 0xFF00,
                           .b = 0xFF,
                           .a = 0xFF000000,
                           .data = sequence(4, 7)}),
                 {1, 1, 1, D3DFMT_X8R8G8B8, ImageFileFormat::Dds},
                 {sequence(4, 7)}});

    // PNG through libpng: channels come out as B, G, R(, A); palettes with tRNS gain alpha.
    orv::PngFixture rgba{.width = 2,
                         .height = 1,
                         .kind = orv::PngFixtureKind::Rgba,
                         .pixels = {255, 0, 0, 128, 0, 255, 0, 255}};
    // The writer takes R, G, B, A: red with alpha 128 goes in as 255, 0, 0, 128 and comes out as
    // 0, 0, 255, 128.
    f.push_back({"png rgba",
                 orv::WritePngFixture(rgba),
                 {2, 1, 1, D3DFMT_A8R8G8B8, ImageFileFormat::Png},
                 {{0, 0, 255, 128, 0, 255, 0, 255}}});
    orv::PngFixture rgb{
        .width = 1, .height = 2, .kind = orv::PngFixtureKind::Rgb, .pixels = {1, 2, 3, 4, 5, 6}};
    // Two rows of three bytes lie directly after each other, so decoded levels have no row
    // padding, unlike a BMP file.
    f.push_back({"png rgb",
                 orv::WritePngFixture(rgb),
                 {1, 2, 1, D3DFMT_R8G8B8, ImageFileFormat::Png},
                 {{3, 2, 1, 6, 5, 4}}});
    orv::PngFixture grey{.width = 3, .height = 1, .kind = orv::PngFixtureKind::Grey, .pixels = {0, 128, 255}};
    f.push_back({"png grey",
                 orv::WritePngFixture(grey),
                 {3, 1, 1, D3DFMT_L8, ImageFileFormat::Png},
                 {{0, 128, 255}}});
    orv::PngFixture indexed{.width = 2,
                            .height = 1,
                            .kind = orv::PngFixtureKind::Palette,
                            .pixels = {1, 0},
                            .paletteRgb = {10, 20, 30, 40, 50, 60},
                            .paletteAlpha = {0}};
    // Only entry 0 has an alpha value, 0. Index 1 lies past the alpha list and is therefore
    // opaque.
    f.push_back({"png palette with transparency",
                 orv::WritePngFixture(indexed),
                 {2, 1, 1, D3DFMT_A8R8G8B8, ImageFileFormat::Png},
                 {{60, 50, 40, 255, 30, 20, 10, 0}}});
    // An interlaced PNG stores its pixels in several passes; nine different values show whether
    // each landed in its place.
    orv::PngFixture interlaced{.width = 3,
                               .height = 3,
                               .kind = orv::PngFixtureKind::Grey,
                               .pixels = sequence(9, 10),
                               .interlaced = true};
    f.push_back({"png interlaced",
                 orv::WritePngFixture(interlaced),
                 {3, 3, 1, D3DFMT_L8, ImageFileFormat::Png},
                 {sequence(9, 10)}});

    // JPEG is lossy: its pixels are checked with a tolerance below.
    Bytes orange(16 * 8 * 3);
    // Filled in R, G, B order as the writer takes it; the decoded bytes are expected as 10, 120,
    // 250.
    for (size_t i = 0; i < orange.size(); i += 3) orange[i] = 250, orange[i + 1] = 120, orange[i + 2] = 10;
    f.push_back({"jpeg colour",
                 orv::WriteJpegFixture(16, 8, 3, orange.data(), 100),
                 {16, 8, 1, D3DFMT_R8G8B8, ImageFileFormat::Jpg},
                 {}});
    Bytes greyJpeg(8 * 8, 77);
    f.push_back({"jpeg grey",
                 orv::WriteJpegFixture(8, 8, 1, greyJpeg.data(), 100),
                 {8, 8, 1, D3DFMT_L8, ImageFileFormat::Jpg},
                 {}});
    return f;
}

// Uses EXPECT and not ASSERT, so one run reports each field that differs.
void expectInfo(const ImageInfo& actual, const ImageInfo& expected, const std::string& name)
{
    EXPECT_EQ(actual.width, expected.width) << name;
    EXPECT_EQ(actual.height, expected.height) << name;
    EXPECT_EQ(actual.mipLevels, expected.mipLevels) << name;
    EXPECT_EQ(actual.format, expected.format) << name;
    EXPECT_EQ(actual.fileFormat, expected.fileFormat) << name;
}

} // namespace

TEST(Image, EachFormatDecodesToTheRightPixels)
{
    for (const Fixture& f : makeFixtures())
    {
        ASSERT_FALSE(f.file.empty()) << f.name;
        Image image;
        ASSERT_TRUE(orv::DecodeImage(f.file, image)) << f.name;
        expectInfo(image.info, f.info, f.name);
        // Runs for the JPEG fixtures too, which have no pixel list but must still produce one
        // level.
        ASSERT_EQ(image.levels.size(), f.info.mipLevels) << f.name;
        if (!f.levels.empty())
        {
            EXPECT_EQ(image.levels, f.levels) << f.name;
        }

        ImageInfo info;
        // Reading the information alone must agree with the full decode, although it yields no
        // pixels.
        ASSERT_TRUE(orv::ReadImageInfo(f.file, info)) << f.name;
        expectInfo(info, f.info, f.name);
    }
}

TEST(Image, JpegPixelsComeOutNearTheirColours)
{
    for (const Fixture& f : makeFixtures())
    {
        // The other formats are compared exactly in the test above, so only the lossy ones are
        // handled here.
        if (f.info.fileFormat != ImageFileFormat::Jpg) continue;
        Image image;
        ASSERT_TRUE(orv::DecodeImage(f.file, image));
        const Bytes& pixels = image.levels.at(0);
        // The exact size shows that there is no padding, which the modulo below relies on to keep
        // the channels in step.
        ASSERT_EQ(pixels.size(), orv::ImageLevelBytes(f.info.format, f.info.width, f.info.height));
        // Stored B, G, R for colour; the grey fixture is 77 everywhere.
        Bytes expected = f.info.format == D3DFMT_L8 ? Bytes{77} : Bytes{10, 120, 250};
        // The index modulo 3 chooses the channel of a colour picture: byte 4 is green and must lie
        // within 4 of 120. For grey the list has one value, so the modulo is 0.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_NEAR(pixels[i], expected[i % expected.size()], 4) << f.name << " byte " << i;
    }
}

TEST(Image, EveryTruncationOfEveryFixtureIsRefused)
{
    for (const Fixture& f : makeFixtures())
    {
        // Runs from an empty file up to one byte short, since the full length is the good file.
        for (size_t length = 0; length < f.file.size(); ++length)
        {
            Bytes cut(f.file.begin(), f.file.begin() + length);
            Image image;
            ImageInfo info;
            EXPECT_FALSE(orv::DecodeImage(cut, image)) << f.name << " cut to " << length;
            // A failed decode must not hand over levels it had already read.
            EXPECT_TRUE(image.levels.empty()) << f.name;
            // Headers alone may be enough for the information, never less than the header.
            if (length < 12)
            {
                EXPECT_FALSE(orv::ReadImageInfo(cut, info)) << f.name << " cut to " << length;
            }
        }
    }
}

TEST(Image, CorruptHeadersAreRefused)
{
    // The patches below count from the start of the BMP file: 10 holds the pixel offset, 14 the
    // size of the info header, 18 the width, 22 the height, 28 the bit count and 30 the
    // compression.
    Bytes good = writeBmp({.width = 1, .height = 1, .bitCount = 24, .fileRows = {{1, 2, 3}}});
    // Takes the bytes by value, so the good file stays whole for the next case. The patch has to
    // fit inside the file, since the copy does not extend it.
    auto patched = [](Bytes bytes, size_t offset, std::initializer_list<uint8_t> values)
    {
        std::copy(values.begin(), values.end(), bytes.begin() + offset);
        return bytes;
    };
    // The PNG header checksum is at byte 29: 8 bytes of signature, 8 of chunk length and type, and
    // 13 of header data come before it.
    Bytes pngGood =
        orv::WritePngFixture({.width = 1, .height = 1, .kind = orv::PngFixtureKind::Grey, .pixels = {5}});
    Bytes jpegPixels(8 * 8, 1);
    // The first two bytes mark the start of a JPEG, so a patch at 2 keeps the signature and spoils
    // what follows.
    Bytes jpegGood = orv::WriteJpegFixture(8, 8, 1, jpegPixels.data(), 90);
    // One DXT1 block is exactly the data a 4x4 picture needs, so a patched copy fails for its
    // header alone: byte 4 is the header size and byte 16 the width.
    Bytes ddsGood =
        writeDds({.width = 4, .height = 4, .pfFlags = 4, .fourCC = D3DFMT_DXT1, .data = Bytes(8)});

    // Several cases turn on size. The large TGA claims 8000 * 8000 * 4 = 256,000,000 bytes from a
    // five-byte packet. The broken DDS chain needs 32 + 8 + 8 + 8 = 56 bytes and has 48. The cube
    // map has its full six faces of 8 bytes, so it is refused for its kind and not for missing
    // data.
    struct Case
    {
        const char* name;
        Bytes file;
        bool headerIntact = false; // only the pixel data is bad, so the information still reads
    } cases[] = {
        {"empty", {}},
        {"unknown signature", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"bmp pixels offset past the end", patched(good, 10, {0xFF, 0xFF, 0, 0})},
        {"bmp negative width", patched(good, 18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"bmp zero height", patched(good, 22, {0, 0, 0, 0})},
        {"bmp huge height", patched(good, 22, {0, 0, 0, 0x7F})},
        {"bmp odd bit count", patched(good, 28, {7, 0})},
        {"bmp run-length compression", patched(good, 30, {1, 0, 0, 0})},
        {"bmp info header of odd size", patched(good, 14, {41, 0, 0, 0})},
        {"bmp palette of 1000 entries",
         writeBmp({.width = 1, .height = 1, .bitCount = 8, .palette = Bytes(4000), .fileRows = {{0}}})},
        {"bmp unknown masks", writeBmp({.width = 1,
                                        .height = 1,
                                        .bitCount = 16,
                                        .compression = 3,
                                        .masks = {1, 2, 4},
                                        .fileRows = {{0, 0}}})},
        {"tga huge picture from few bytes",
         writeTga({.type = 10, .width = 8000, .height = 8000, .pixelBits = 32, .data = {0xFF, 1, 2, 3, 4}})},
        {"tga colour map missing",
         writeTga({.type = 1, .width = 1, .height = 1, .pixelBits = 8, .data = {0}})},
        {"tga 16-bit grey", writeTga({.type = 3, .width = 1, .height = 1, .pixelBits = 16, .data = {0, 0}})},
        {"tga zero width", writeTga({.type = 2, .width = 0, .height = 1, .pixelBits = 24, .data = {}})},
        {"dds cube map", writeDds({.width = 4,
                                   .height = 4,
                                   .pfFlags = 4,
                                   .fourCC = D3DFMT_DXT1,
                                   .caps2 = 0x200,
                                   .data = Bytes(48)})},
        {"dds unknown fourcc", writeDds({.width = 4,
                                         .height = 4,
                                         .pfFlags = 4,
                                         .fourCC = MAKEFOURCC('A', 'T', 'I', '2'),
                                         .data = Bytes(16)})},
        {"dds mip chain missing a level", writeDds({.width = 8,
                                                    .height = 8,
                                                    .mipCount = 4,
                                                    .pfFlags = 4,
                                                    .fourCC = D3DFMT_DXT1,
                                                    .data = Bytes(48)})},
        {"dds wrong header size", patched(ddsGood, 4, {100})},
        {"dds huge size", patched(ddsGood, 16, {0, 0, 0, 0x40})},
        {"png bad header checksum", patched(pngGood, 29, {0xDE, 0xAD})},
        {"png data damaged", patched(pngGood, pngGood.size() - 20, {0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"jpeg garbage after the start", patched(jpegGood, 2, {0x00, 0x11, 0x22, 0x33, 0x44})},
    };
    for (const Case& c : cases)
    {
        Image image;
        ImageInfo info;
        EXPECT_FALSE(orv::DecodeImage(c.file, image)) << c.name;
        EXPECT_TRUE(image.levels.empty()) << c.name;
        // With the flag false the information must be refused as well; only the PNG with damaged
        // data sets it, because its header can still be read.
        EXPECT_EQ(orv::ReadImageInfo(c.file, info), c.headerIntact) << c.name;
    }
}

TEST(Image, BmpWriterRoundTrips)
{
    // 3x2 A8R8G8B8 rows with a pitch wider than the row, as a locked surface gives them.
    const uint32_t width = 3, height = 2;
    // A row uses 3 * 4 = 12 bytes, so 4 bytes of padding follow each one and the encoder must skip
    // them.
    const size_t pitch = 16;
    // The filler 0xCD is 205, while the largest value written below is 40 + 20 + 3 = 63, so
    // padding that slips into the picture is noticed.
    Bytes surface(pitch * height, 0xCD);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < 4; ++c) surface[y * pitch + x * 4 + c] = uint8_t(y * 40 + x * 10 + c);

    for (uint32_t bits : {24u, 32u})
    {
        Bytes file = orv::EncodeBmp(surface.data(), width, height, pitch, bits);
        ASSERT_FALSE(file.empty());
        // Pixels follow the 14-byte file header and the 40-byte info header directly.
        uint32_t offBits;
        // Byte 10 is not aligned for a 32-bit value, so it is copied out and not read through a
        // cast pointer.
        std::memcpy(&offBits, &file[10], 4);
        EXPECT_EQ(offBits, 54u);

        Image image;
        ASSERT_TRUE(orv::DecodeImage(file, image)) << bits;
        // The writer's 32-bit output is read back as X8R8G8B8, so the alpha of the source is not
        // reported as alpha.
        EXPECT_EQ(image.info.format, bits == 24 ? D3DFMT_R8G8B8 : D3DFMT_X8R8G8B8);
        uint32_t bpp = bits / 8;
        // The decoded rows are tight while the surface has a pitch: at 24 bits, texel (1, 1)
        // starts at (3 + 1) * 3 = 12 in the picture and at 16 + 4 = 20 in the surface. Only the
        // bytes that the depth keeps are compared, so at 24 bits the fourth is left out.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t c = 0; c < bpp; ++c)
                    EXPECT_EQ(image.levels[0][(y * width + x) * bpp + c], surface[y * pitch + x * 4 + c])
                        << bits << " bits at " << x << "," << y;
    }
    // An unsupported depth is reported by an empty result, which callers have to check before
    // writing a file.
    EXPECT_TRUE(orv::EncodeBmp(surface.data(), width, height, pitch, 16).empty());
}
