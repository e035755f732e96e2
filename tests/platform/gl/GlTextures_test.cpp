// The GL backend's texture stages, texture formats, render targets and lost context, read back
// pixel by pixel offscreen.

#include "platform/GlDevice.h"
#include "platform/gl/DxtDecode.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"

#include <cstdlib>
#include <cstring>
#include <thread>

using namespace orv;
using namespace orv::test;

namespace
{
constexpr uint32_t kTexel = 0x80C86432;   // a 128, r 200, g 100, b 50
constexpr uint32_t kDiffuse = 0xFF6496C8; // r 100, g 150, b 200
// As channels: a 64, r 32, g 64, b 96.
constexpr uint32_t kFactor = 0x40204060;

// A managed texture of one level, every texel given by `texel(x, y)`.
template <class Texel>
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                               Texel texel)
{
    IDirect3DTexture9* texture = nullptr;
    // On failure the caller gets null and has nothing to release; otherwise it owns the one
    // reference returned.
    if (FAILED(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
        {
            // The type that the callback returns sets the bytes written per texel, so it must
            // match the format: uint32_t for the 32-bit formats, uint16_t for V8U8.
            const auto value = texel(x, y);
            // Rows are stepped by the pitch of the lock, which may be larger than width times
            // texel size.
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * sizeof(value),
                        &value, sizeof(value));
        }
    texture->UnlockRect(0);
    return texture;
}

// An A8R8G8B8 lockable render target the scene draws into, so that alpha can be read back too.
struct AlphaTarget
{
    // Creates the surface and makes it render target 0 at once. If creation fails, surface stays
    // null, which a test can check before drawing. The TRUE makes it lockable, which PixelAt
    // relies on.
    explicit AlphaTarget(IDirect3DDevice9* d) : device(d)
    {
        device->CreateRenderTarget(64, 64, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &surface, nullptr);
        device->SetRenderTarget(0, surface);
    }
    ~AlphaTarget()
    {
        // Gives up this object's own reference; the device keeps its own for as long as the
        // surface is bound. Declare the target after the scene, so that it goes first, while the
        // device still exists.
        if (surface) surface->Release();
    }
    // Copies the four bytes out as one little-endian word, which for this format reads as
    // 0xAARRGGBB and compares directly with the constants above.
    uint32_t PixelAt(int x, int y)
    {
        D3DLOCKED_RECT locked{};
        surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        uint32_t value;
        std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, 4);
        surface->UnlockRect();
        return value;
    }
    // Borrowed, with no reference added.
    IDirect3DDevice9* device;
    IDirect3DSurface9* surface = nullptr;
};

// One row of the table below. In the field names the first digit is the stage and the second the
// argument. Alpha needs one argument in stage 0, because the cases either select it or disable the
// stage, and the test fixes alpha in stage 1.
struct StageCase
{
    // Becomes the suffix of the test's name, so it must be unique in its table and hold no spaces
    // or punctuation.
    const char* name;
    DWORD colorOp0, colorArg01, colorArg02;
    DWORD alphaOp0, alphaArg01;
    DWORD colorOp1, colorArg11, colorArg12;
    uint32_t expected; // ARGB from kTexel, kDiffuse and kFactor
};
} // namespace

class GlStages : public testing::TestWithParam<StageCase>
{
};

// Sets up two stages from the table row, covers the target with one quad and checks a single
// pixel. The texture has one colour throughout, so neither coordinates nor filtering can influence
// the result.
TEST_P(GlStages, CombineTextureDiffuseAndFactor)
{
    const StageCase& c = GetParam();
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    IDirect3DTexture9* texture =
        MakeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kTexel; });
    ASSERT_NE(texture, nullptr);
    AlphaTarget target(device);
    ASSERT_NE(target.surface, nullptr);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp0);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg01);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg02);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp0);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg01);
    device->SetTextureStageState(1, D3DTSS_COLOROP, c.colorOp1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, c.colorArg11);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, c.colorArg12);
    // Stage 1 passes alpha through, so the expected alpha is that of stage 0 even where stage 1
    // works on the colour. Where its colour operation is DISABLE, the whole stage is off.
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    // Cleared to zero, which is no case's expected value, so a quad that fails to draw cannot
    // pass.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
    device->BeginScene();
    DrawScreenQuad(device, 0, 0, 64, 64, kDiffuse);
    device->EndScene();
    // The tolerance of 3 per channel leaves room for rounding in the shader and in the target.
    EXPECT_TRUE(ColorNear(target.PixelAt(32, 32), c.expected, 3));
    texture->Release();
}

// Short names that keep each case of the table readable as a row of operations and arguments.
constexpr DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, F = D3DTA_TFACTOR, C = D3DTA_CURRENT;
INSTANTIATE_TEST_SUITE_P(
    Operations, GlStages,
    testing::Values(
        StageCase{"Disable", D3DTOP_DISABLE, T, D, D3DTOP_DISABLE, T, D3DTOP_DISABLE, C, D, kDiffuse},
        StageCase{"SelectTexture", D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D,
                  kTexel},
        StageCase{"SelectDiffuse", D3DTOP_SELECTARG2, T, D, D3DTOP_SELECTARG1, D, D3DTOP_DISABLE, C, D,
                  kDiffuse},
        StageCase{"Modulate", D3DTOP_MODULATE, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D, 0x804E3B27},
        StageCase{"Modulate2x", D3DTOP_MODULATE2X, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D,
                  0x809D764E},
        StageCase{"Add", D3DTOP_ADD, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D, 0x80FFFAFA},
        StageCase{"AddSigned", D3DTOP_ADDSIGNED, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D,
                  0x80AC7A7A},
        StageCase{"Subtract", D3DTOP_SUBTRACT, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D, 0x80640000},
        StageCase{"TextureFactor", D3DTOP_SELECTARG1, F, D, D3DTOP_SELECTARG1, F, D3DTOP_DISABLE, C, D,
                  kFactor},
        StageCase{"ModulateFactor", D3DTOP_MODULATE, T, F, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE, C, D,
                  0x80191913},
        StageCase{"BlendTextureAlpha", D3DTOP_BLENDTEXTUREALPHA, T, D, D3DTOP_SELECTARG1, T, D3DTOP_DISABLE,
                  C, D, 0x80967D7D},
        StageCase{"SecondStageModulatesFactor", D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T,
                  D3DTOP_MODULATE, C, F, 0x80191913},
        StageCase{"SecondStageAddsDiffuse", D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D3DTOP_ADD, C, D,
                  0x80FFFAFA}),
    [](const auto& info) { return std::string(info.param.name); });

// Draws the same quad twice, with a bump map that pushes by nothing and then by a fixed amount, so
// the first pass shows what the second one changes.
TEST(GlTextures, BumpMapOffsetsTheNextStagesLookup)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    // Left half red, right half green; the bump map pushes u by half a texture width times 0.5.
    IDirect3DTexture9* base = MakeTexture(device, 4, 4, D3DFMT_X8R8G8B8,
                                          [](UINT x, UINT) { return x < 2 ? 0xFFFF0000u : 0xFF00FF00u; });
    // In V8U8 the low byte is du and the high byte dv, both signed with 127 standing for 1. The
    // cast through uint8_t below keeps the sign out of the dv byte, which stays 0.
    for (int8_t du : {int8_t(0), int8_t(64)})
    {
        IDirect3DTexture9* bump =
            MakeTexture(device, 4, 4, D3DFMT_V8U8, [du](UINT, UINT) { return uint16_t(uint8_t(du)); });
        ASSERT_NE(bump, nullptr);
        device->SetTexture(0, bump);
        // The bump stage alters the lookup of the stage right after it, so the base texture has to
        // sit in stage 1.
        device->SetTexture(1, base);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
        device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        // Direct3D takes float stage states as the bits of the float in a DWORD, so the value is
        // copied, not converted.
        const float half = 0.5f;
        DWORD bits;
        std::memcpy(&bits, &half, 4);
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, bits);
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, bits);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Stage 1 would read coordinate set 1 by default, but the quad has just one set.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
        device->BeginScene();
        DrawScreenQuad(device, 0, 0, 64, 64, 0xFFFFFFFF);
        device->EndScene();
        // u = 0.37 here: red, or green once pushed by 64 / 127 * 0.5.
        EXPECT_TRUE(RgbNear(scene.PixelAt(23, 32), du ? 0xFF00FF00 : 0xFFFF0000, 0)) << int(du);
        // This pixel starts at u = 0.63 and is pushed to 0.89, which is still in the right half,
        // so it is green in both passes.
        EXPECT_TRUE(RgbNear(scene.PixelAt(40, 32), 0xFF00FF00, 0)) << int(du);
        device->SetTexture(0, nullptr);
        bump->Release();
    }
    base->Release();
}

TEST(GlTextures, DxtBlocksDecodeToTheirColours)
{
    // DXT1, four-colour mode: red, blue and the two thirds between; three-colour mode: the half
    // and transparent black.
    const uint8_t four[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0}; // row 0: indices 0, 1, 2, 3
    // The order of the two endpoint colours picks the mode. Above, 0xF800 is greater than 0x001F
    // and gives four colours; here the smaller one comes first, which gives three and a
    // transparent index. Index byte 0xE4 holds 3, 2, 1, 0 from the top bits down, so the leftmost
    // pixel takes index 0.
    const uint8_t three[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    uint32_t out[16];
    DecodeDxt(D3DFMT_DXT1, four, 8, 4, 4, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    // Two thirds of red and one third of blue: 170 and 85, or 0xAA and 0x55.
    EXPECT_EQ(out[2], 0xFFAA0055u);
    EXPECT_EQ(out[3], 0xFF5500AAu);
    // The first pixel of row 1, whose index byte is 0, so it takes the first endpoint.
    EXPECT_EQ(out[4], 0xFFFF0000u);
    DecodeDxt(D3DFMT_DXT1, three, 8, 4, 4, out);
    // Half of 255 is expected rounded down, 127 or 0x7F.
    EXPECT_EQ(out[2], 0xFF7F007Fu);
    EXPECT_EQ(out[3], 0x00000000u);

    // DXT3: explicit 4-bit alpha; DXT5: interpolated alpha (index 2 is 6/7 of a0).
    uint8_t dxt3[16] = {0xF8, 0, 0, 0, 0, 0, 0, 0};
    // The alpha nibbles come first, the lowest for pixel 0, and widen by a factor of 17: 0xF8
    // gives 0x88 to pixel 0 and 0xFF to pixel 1, and the zero byte after it gives 0 to pixel 2.
    std::memcpy(dxt3 + 8, four, 8);
    DecodeDxt(D3DFMT_DXT3, dxt3, 16, 4, 4, out);
    EXPECT_EQ(out[0], 0x88FF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0x00AA0055u);
    // As 255 is greater than 0, the block has six steps between its two alphas. The 3-bit indices
    // start at the lowest bit: 0x50 is 01 010 000, which reads as 0, then 2, then 1 with its top
    // bit in the next byte.
    uint8_t dxt5[16] = {255, 0, 0x50, 0, 0, 0, 0, 0}; // pixels 0, 1, 2: indices 0, 2, 1
    std::memcpy(dxt5 + 8, four, 8);
    DecodeDxt(D3DFMT_DXT5, dxt5, 16, 4, 4, out);
    EXPECT_EQ(out[0] >> 24, 255u);
    // 6 / 7 of 255 is 218.57, expected rounded down.
    EXPECT_EQ(out[1] >> 24, 218u);
    EXPECT_EQ(out[2] >> 24, 0u);

    // A 2x2 image keeps the top-left of its block.
    uint32_t small[4];
    DecodeDxt(D3DFMT_DXT1, four, 8, 2, 2, small);
    EXPECT_EQ(small[1], 0xFF0000FFu);
    // Entry 2 is the start of the second row here, so it is red. A decoder that stepped four
    // pixels per row would leave index 2 of the first row, 0xFFAA0055, in this place.
    EXPECT_EQ(small[2], 0xFFFF0000u);
}

struct FormatCase
{
    const char* name;
    D3DFORMAT format;
    uint32_t texel; // the bytes of one texel (or a 4x4 block's first 4 bytes, the rest zero)
    uint32_t expected;
    bool decode = false; // as on a driver without S3TC
};

class GlFormats : public testing::TestWithParam<FormatCase>
{
};

TEST_P(GlFormats, SampleAsTheirPixels)
{
    const FormatCase& c = GetParam();
    // Set just while the scene is constructed, so that the following case does not inherit it.
    if (c.decode) setenv("ORV_GL_NO_S3TC", "1", 1);
    GlScene scene;
    unsetenv("ORV_GL_NO_S3TC");
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    const bool block = c.format == D3DFMT_DXT1 || c.format == D3DFMT_DXT3 || c.format == D3DFMT_DXT5;
    // The closing 4 serves the two 32-bit formats of the table. A new format of another size needs
    // its own branch, or the copy below writes the wrong number of bytes.
    const UINT texelBytes =
        c.format == D3DFMT_R5G6B5 || c.format == D3DFMT_A1R5G5B5 || c.format == D3DFMT_A4R4G4B4 ? 2
        : c.format == D3DFMT_L8 || c.format == D3DFMT_A8                                        ? 1
        : c.format == D3DFMT_R8G8B8                                                             ? 3
                                                                                                : 4;
    if (block)
    {
        // The index bytes stay zero, so all 16 pixels take the first endpoint. Texel 0x001FF800 is
        // stored as 00 F8 1F 00, which makes that endpoint 0xF800, red.
        uint8_t bytes[16]{};
        // DXT3 and DXT5 put 8 bytes of alpha before the colours. These are filled to give full
        // opacity: all nibbles 0xF for DXT3, both endpoints 255 for DXT5.
        const size_t colorAt = c.format == D3DFMT_DXT1 ? 0 : 8;
        if (c.format == D3DFMT_DXT3) std::memset(bytes, 0xFF, 8);
        if (c.format == D3DFMT_DXT5) bytes[0] = bytes[1] = 0xFF;
        std::memcpy(bytes + colorAt, &c.texel, 4);
        // A 4x4 level is a single block, so no pitch comes into it.
        std::memcpy(locked.pBits, bytes, c.format == D3DFMT_DXT1 ? 8 : 16);
    }
    else
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * texelBytes,
                            &c.texel, texelBytes);
    texture->UnlockRect(0);
    AlphaTarget target(device);
    device->SetTexture(0, texture);
    // Both operations select the first argument, by default the texture, so the sample reaches the
    // target unmixed with the quad's colour.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
    device->BeginScene();
    DrawScreenQuad(device, 0, 0, 64, 64, 0xFFFFFFFF);
    device->EndScene();
    // Narrow channels are expected to widen to the full range: in A4R4G4B4, 0x800F gives alpha
    // 0x88 and blue 0xFF. A8 is expected with black colour and L8 with full alpha.
    EXPECT_TRUE(ColorNear(target.PixelAt(8, 8), c.expected, 4));
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Formats, GlFormats,
                         testing::Values(FormatCase{"A8R8G8B8", D3DFMT_A8R8G8B8, 0x80C86432, 0x80C86432},
                                         FormatCase{"X8R8G8B8", D3DFMT_X8R8G8B8, 0x00C86432, 0xFFC86432},
                                         FormatCase{"R8G8B8", D3DFMT_R8G8B8, 0x00C86432, 0xFFC86432},
                                         FormatCase{"R5G6B5", D3DFMT_R5G6B5, 0xF800, 0xFFFF0000},
                                         FormatCase{"A1R5G5B5", D3DFMT_A1R5G5B5, 0x83E0, 0xFF00FF00},
                                         FormatCase{"A4R4G4B4", D3DFMT_A4R4G4B4, 0x800F, 0x880000FF},
                                         FormatCase{"A8", D3DFMT_A8, 0x80, 0x80000000},
                                         FormatCase{"L8", D3DFMT_L8, 0x80, 0xFF808080},
                                         FormatCase{"Dxt1", D3DFMT_DXT1, 0x001FF800, 0xFFFF0000},
                                         FormatCase{"Dxt3", D3DFMT_DXT3, 0x001FF800, 0xFFFF0000},
                                         FormatCase{"Dxt5", D3DFMT_DXT5, 0x001FF800, 0xFFFF0000},
                                         FormatCase{"Dxt1Decoded", D3DFMT_DXT1, 0x001FF800, 0xFFFF0000, true},
                                         FormatCase{"Dxt5Decoded", D3DFMT_DXT5, 0xF800001F, 0xFF0000FF,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Red in the top-left quarter alone makes a vertical flip visible: the pixel at (4, 4) would turn
// blue. The stretch and the textured draw are checked separately, as either could flip on its own.
TEST(GlTextures, RenderTargetStretchesOntoTheBackBufferTopRowFirst)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* target = nullptr;
    texture->GetSurfaceLevel(0, &target);
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);

    // Blue with a red top-left quarter, drawn into the texture.
    ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
    IDirect3DSurface9* current = nullptr;
    device->GetRenderTarget(0, &current);
    EXPECT_EQ(current, target);
    // GetRenderTarget added a reference, which has to go even though the pointer equals target.
    current->Release();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    DrawScreenQuad(device, 0, 0, 16, 16, 0xFFFF0000);
    device->EndScene();

    // The texture must stop being the render target before it is read, both by the stretch and by
    // the draw further down.
    device->SetRenderTarget(0, back);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    ASSERT_EQ(device->StretchRect(target, nullptr, back, nullptr, D3DTEXF_LINEAR), D3D_OK);
    EXPECT_TRUE(RgbNear(scene.PixelAt(4, 4), 0xFFFF0000, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(60, 60), 0xFF0000FF, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(60, 4), 0xFF0000FF, 0));
    // Linear filtering blends across the edge, where a nearest copy would not.
    const uint32_t edge = scene.PixelAt(32, 4);
    // The edge at source x = 16 lands on 32. Pixel 32 has its centre at source 16.25, so a linear
    // filter mixes a quarter of red, about 64, with three quarters of blue, about 191. A nearest
    // copy would give pure blue with red 0.
    EXPECT_GT(edge & 0xFF, 0x10u);
    EXPECT_GT((edge >> 16) & 0xFF, 0x10u);

    // The same texture drawn as a texture shows the same way up.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->BeginScene();
    DrawScreenQuad(device, 0, 0, 64, 64, 0xFFFFFFFF);
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(4, 4), 0xFFFF0000, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(60, 60), 0xFF0000FF, 0));
    device->SetTexture(0, nullptr);
    target->Release();
    back->Release();
    texture->Release();
}

// Walks the device through loss and recovery in the order an application sees it: Present fails,
// the cooperative level asks for a reset, and Reset is refused until the default-pool texture is
// released.
TEST(GlTextures, LostContextNeedsResetAndGetsManagedContentsBack)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    IDirect3DTexture9* texture =
        MakeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFF20C040u; });
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);

    SimulateGlContextLoss(*scene.backend);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL); // the default-pool target is still held
    target->Release();
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

    // Reset returns the device's states to their defaults, so the texture and stage are set after
    // it.
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    device->BeginScene();
    DrawScreenQuad(device, 0, 0, 64, 64, 0xFFFFFFFF);
    device->EndScene();
    // The texture was not locked again after the loss, so this colour must have been restored from
    // the managed copy.
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), 0xFF20C040, 0));
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    texture->Release();
}

// The map-load worker makes and fills resources where no GL context is current; they are drawn on
// the context's thread, and freed on the worker again.
TEST(GlTextures, ResourcesMadeOnAnotherThreadDrawOnTheContextsThread)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexBuffer9* quad = nullptr;
    // Joined at once, so the two threads never use the device at the same time; what matters is
    // which thread makes the calls. The join also makes both pointers visible to the code after
    // it.
    std::thread([&] {
        texture = MakeTexture(device, 4, 4, D3DFMT_X8R8G8B8, [](UINT, UINT) { return kTexel; });
        const ScreenVertex corners[] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                        {64, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                        {0, 64, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                        {64, 64, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
        // The return leaves just the lambda. A failure shows as a null pointer, which the
        // assertions after the join report on the test's own thread.
        if (FAILED(device->CreateVertexBuffer(sizeof(corners), 0, kScreenFvf, D3DPOOL_MANAGED, &quad, nullptr)))
            return;
        void* bytes = nullptr;
        // Offset 0 and size 0 lock the whole buffer.
        quad->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, corners, sizeof(corners));
        quad->Unlock();
    }).join();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(quad, nullptr);
    device->SetTexture(0, texture);
    device->SetFVF(kScreenFvf);
    device->SetStreamSource(0, quad, 0, sizeof(ScreenVertex));
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
    device->BeginScene();
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->EndScene();
    // The stage is left at its default, which multiplies the texel by the white vertex colour and
    // so leaves it unchanged.
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), kTexel));

    // Unbinding drops the device's references first, so that the releases on the worker are the
    // last ones and the resources really are freed there.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    std::thread([&] {
        texture->Release();
        quad->Release();
    }).join();
    // Clearing and reading once more shows that the context still works after the worker has freed
    // its resources.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0);
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), 0xFF102030));
}
