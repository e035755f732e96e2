/*
 * Feeds pictures built in memory or written to a scratch folder through the D3DX texture calls on
 * a null device, then checks what comes back. The expected texels follow from the formula or byte
 * list that built the picture, so a wrong channel order, row order or pitch shows as a wrong
 * number. Textures are read by locking a level, while saved surfaces are read back from disk with
 * the image decoder. Textures and surfaces are reference counted, so a test releases one before
 * its pointer is used for the next.
 */
#include "platform/ContentPath.h"
#include "platform/D3DXTexture.h"
#include "platform/Image.h"
#include "platform/ImageFixtureWriters.h"
#include "support/ImageFixtures.h"
#include "support/NullDevice.h"
#include "support/ScopedContentPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace
{

// A 5x3 picture whose texel (x, y) is 0xFF000000 | x << 16 | y << 8 | 7, as a 24-bit BMP.
Bytes fiveByThreeBmp()
{
    std::vector<uint32_t> argb;
    // Rows form the outer loop, so the texels lie row by row from the top: texel (x, y) is element
    // y * 5 + x.
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) argb.push_back(0xFF000000u | x << 16 | y << 8 | 7);
    // The stride of 20 is 5 texels of 4 bytes. Writing 24 bits drops the alpha byte, so the 0xFF
    // seen later in the texture is supplied when it is loaded.
    return orv::EncodeBmp(reinterpret_cast<const uint8_t*>(argb.data()), 5, 3, 20, 24);
}

// Reads one texel through a read-only lock of its level. It copies four bytes, so it suits only
// 32-bit formats, and x and y must lie inside that level.
uint32_t texel(IDirect3DTexture9* texture, UINT level, UINT x, UINT y)
{
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t value = 0;
    // A row may be longer than its texels, so rows are stepped by the lock's pitch and not by
    // width * 4.
    std::memcpy(&value, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    texture->UnlockRect(level);
    return value;
}

} // namespace

TEST(D3DXTexture, InterfaceImageArgumentsKeepThePicturesSizeAndInformation)
{
    orv::test::NullDevice d;
    ASSERT_EQ(d.created, D3D_OK);
    Bytes file = fiveByThreeBmp();
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    // D3DX_DEFAULT leaves size and mip count to the picture, D3DFMT_UNKNOWN leaves the format to
    // it, and a colour key of 0 turns keying off.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(d.device, file.data(), UINT(file.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info,
                                                  nullptr, &texture),
              D3D_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(info.Height, 3u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    // The information describes the file, so it stays 24-bit although the texture made from it is
    // 32-bit.
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);

    // The texture: the picture's own size, a full mip chain, 24-bit widened to X8R8G8B8, managed.
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 5u);
    EXPECT_EQ(desc.Height, 3u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, uint32_t(D3DPOOL_MANAGED));
    // 5x3 halves to 2x1 and then 1x1, rounding down but not below 1, which makes three levels.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    EXPECT_EQ(texel(texture, 0, 0, 0), 0xFF000007u);
    // x = 4 gives red 04, y = 2 gives green 02, and blue is the constant 07.
    EXPECT_EQ(texel(texture, 0, 4, 2), 0xFF040207u);
    // Level 1 (2x1) averages texels (0..1, 0..1) and (2..3, 0..1).
    EXPECT_EQ(texel(texture, 1, 0, 0), 0xFF010107u);
    // Halves round up: red is the mean of 2, 3, 2, 3, or 2.5, stored as 3, and green the mean of
    // 0, 0, 1, 1, or 0.5, stored as 1.
    EXPECT_EQ(texel(texture, 1, 1, 0), 0xFF030107u);
    texture->Release();
}

TEST(D3DXTexture, FormatsColourKeyAndCompressedChains)
{
    orv::test::NullDevice d;
    IDirect3DTexture9* texture = nullptr;

    // PNG with the colour key on its green texel: transparent black in an A8R8G8B8 texture.
    Bytes png = orv::WritePngFixture(
        {.width = 2, .height = 1, .kind = orv::PngFixtureKind::Rgb, .pixels = {0, 255, 0, 200, 100, 50}});
    // The key is opaque green in ARGB order, and it matches although the RGB picture has no alpha
    // of its own. One mip level is requested, so no chain is built.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  d.device, png.data(), UINT(png.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                  D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR,
                  D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0xFF00FF00, nullptr, nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // Keyed texels need an alpha channel, so the texture gets one although the picture is plain
    // RGB.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(texel(texture, 0, 0, 0), 0u);
    // 200, 100, 50 are C8, 64, 32 in hexadecimal; a texel that misses the key stays opaque.
    EXPECT_EQ(texel(texture, 0, 1, 0), 0xFFC86432u);
    texture->Release();

    // DDS DXT1 with its own chain of four levels, taken as the file has it.
    Bytes blocks = {0x00, 0xF8, 0x1F, 0x00, 1, 2, 3, 4};
    Bytes data;
    // Seven DXT1 blocks of 8 bytes fill the chain: four for 8x8 and one each for 4x4, 2x2 and 1x1.
    for (int i = 0; i < 7; ++i) data.insert(data.end(), blocks.begin(), blocks.end());
    Bytes dds = orv::test::writeDds(
        {.width = 8, .height = 8, .mipCount = 4, .pfFlags = 4, .fourCC = D3DFMT_DXT1, .data = data});
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(d.device, dds.data(), UINT(dds.size()), &texture), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(3, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Level 3 is 1x1 but still occupies a whole block, hence the comparison of 8 bytes.
    EXPECT_EQ(std::memcmp(locked.pBits, blocks.data(), 8), 0);
    texture->UnlockRect(3);
    texture->Release();

    // An empty texture made by the caller rather than read from a file.
    ASSERT_EQ(D3DXCreateTexture(d.device, 24, 12, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 24u);
    // The requested count of 1 holds, although a full chain from 24x12 would have five levels.
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();
}

TEST(D3DXTexture, UnreadablePicturesFailWithoutATexture)
{
    orv::test::NullDevice d;
    Bytes good = fiveByThreeBmp();
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'}},
        {"truncated bmp", Bytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases)
    {
        // The backend's image count is taken first, so a failed load that leaves an image behind
        // is noticed.
        size_t images = d.backend->images.size();
        // Starting from a non-null value proves that the failing call itself clears the pointer.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        D3DXIMAGE_INFO info{};
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
            d.device, c.bytes.data(), UINT(c.bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
            D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &texture);
        EXPECT_TRUE(FAILED(hr)) << c.name;
        EXPECT_EQ(texture, nullptr) << c.name;
        EXPECT_EQ(d.backend->images.size(), images) << c.name;
        // The information call refuses the truncated BMP too, although only its last pixel byte is
        // gone and its headers are whole.
        EXPECT_TRUE(FAILED(D3DXGetImageInfoFromFileInMemory(c.bytes.data(), UINT(c.bytes.size()), &info)))
            << c.name;
    }

    D3DXIMAGE_INFO info{};
    Bytes grey(8 * 8, 9);
    Bytes jpeg = orv::WriteJpegFixture(8, 8, 1, grey.data(), 90);
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(jpeg.data(), UINT(jpeg.size()), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Format, D3DFMT_L8);
}

TEST(D3DXTexture, FilesResolveUnderTheContentFolderAndSurfacesSaveAsBmp)
{
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    scratch.writeFile("Guild/Mark.bmp", fiveByThreeBmp());
    ScopedContentPath content(dir);

    orv::test::NullDevice d;
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    // The file was written as Guild/Mark.bmp, so this name is found only if backslashes are
    // accepted and letter case is ignored.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(d.device, ".\\guild\\mark.BMP", D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, &info, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(info.Width, 5u);
    texture->Release();
    // The pointer still holds the texture just released, so the null check below shows that the
    // failure overwrote it.
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFile(d.device, ".\\Guild\\none.bmp", &texture)));
    EXPECT_EQ(texture, nullptr);

    // A 4x2 surface saved whole and in part; the file reads back with the same pixels.
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(
        d.device->CreateOffscreenPlainSurface(4, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            uint32_t value = 0xFF000000u | (x * 50) << 16 | (y * 90) << 8 | 3;
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &value, 4);
        }
    surface->UnlockRect();
    ASSERT_EQ(D3DXSaveSurfaceToFile(".\\ScreenShot\\VRX00001.bmp", D3DXIFF_BMP, surface, nullptr, nullptr),
              E_FAIL); // the folder does not exist yet
    // Saving does not create folders; the same call that failed above succeeds once the folder is
    // there.
    fs::create_directories(dir / "ScreenShot");
    ASSERT_EQ(D3DXSaveSurfaceToFile(".\\ScreenShot\\VRX00001.bmp", D3DXIFF_BMP, surface, nullptr, nullptr),
              D3D_OK);
    // Right and bottom are exclusive: 3 - 1 = 2 texels wide and 2 - 1 = 1 high, covering (1, 1)
    // and (2, 1).
    RECT part{1, 1, 3, 2};
    ASSERT_EQ(D3DXSaveSurfaceToFile(".\\ScreenShot\\part.bmp", D3DXIFF_BMP, surface, nullptr, &part), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFile(".\\ScreenShot\\x.png", D3DXIFF_PNG, surface, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    surface->Release();

    auto readBack = [&](const char* name)
    {
        std::ifstream in(dir / "ScreenShot" / name, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        orv::Image image;
        EXPECT_TRUE(orv::DecodeImage(bytes, image)) << name;
        return image;
    };
    orv::Image whole = readBack("VRX00001.bmp");
    EXPECT_EQ(whole.info.width, 4u);
    EXPECT_EQ(whole.info.format, D3DFMT_R8G8B8);
    // Texel 7 of a 4-wide picture is (3, 1): blue 3, green 1 * 90, red 3 * 50, stored as B, G, R
    // from byte 21.
    EXPECT_EQ(Bytes(whole.levels[0].begin() + 3 * 7, whole.levels[0].begin() + 3 * 8), (Bytes{3, 90, 150}));
    orv::Image cut = readBack("part.bmp");
    EXPECT_EQ(cut.info.width, 2u);
    EXPECT_EQ(cut.info.height, 1u);
    // Red is 50 at x = 1 and 100 at x = 2, so these six bytes show that the cut began at the right
    // column and row.
    EXPECT_EQ(cut.levels[0], (Bytes{3, 90, 50, 3, 90, 100}));
}
