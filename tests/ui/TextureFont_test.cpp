// Texture fonts: colour escapes split the text into runs of one colour, the texture is drawn again
// only when text, colour or device objects change, and the quad shows the text's part of the
// texture (its end in scroll-to-end mode). One pixel test draws through the GL backend.
#include "ui/TextureFont.h"

#include "core/SceneNode.h"
#include "faces/UiServices.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kYellow = 0x00FFFF; // red and green full
constexpr COLORREF kRed = 0x0000FF;

// The texture's A4R4G4B4 value of a fully inked pixel of that colour.
uint16_t Texel(COLORREF colour)
{
    return static_cast<uint16_t>(0xF000 | ((colour & 0xF0) << 4) | ((colour >> 8) & 0xF0) | ((colour >> 20) & 0x0F));
}

class TextureFontTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(device.created, D3D_OK); }
    void TearDown() override { g_pD3DDevice = nullptr; }

    std::unique_ptr<CTextureFont> MakeFont(int outline = 0, int scrollToEnd = 0, UINT width = 256)
    {
        auto font = std::make_unique<CTextureFont>("Tahoma", 9, 4, outline, width, 32, scrollToEnd, 0);
        font->InitDeviceObjects(device.device);
        EXPECT_EQ(font->RestoreDeviceObjects(), S_OK);
        return font;
    }

    static std::vector<uint16_t> Texels(const CTextureFont& font)
    {
        D3DLOCKED_RECT locked{};
        std::vector<uint16_t> texels;
        if (FAILED(font.GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return texels;
        for (UINT y = 0; y < font.GetTextureHeight(); ++y)
        {
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
            texels.insert(texels.end(), row, row + font.GetTextureWidth());
        }
        font.GetTexture()->UnlockRect(0);
        return texels;
    }

    // Texels of that value in the columns [x0, x1).
    static int Count(const CTextureFont& font, const std::vector<uint16_t>& texels, int x0, int x1, uint16_t value)
    {
        int count = 0;
        for (UINT y = 0; y < font.GetTextureHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                count += texels[y * font.GetTextureWidth() + x] == value;
        return count;
    }

    static int Width(CTextureFont& font, const char* text)
    {
        SIZE size{};
        return font.GetTextExtent(&size, text)->cx;
    }

    orv::test::NullDevice device;
};

TEST_F(TextureFontTest, EscapesSwitchTheRunColourAndTheSameEscapeReturnsToTheBase)
{
    struct CASE
    {
        const char* text;
        COLORREF first, second;
    } cases[] = {
        {"\\yAA\\yBB", kYellow, kWhite}, // a text that begins with an escape starts in its colour
        {"\\yAA\\wBB", kYellow, kWhite},
        {"\\rAA\\yBB", kRed, kYellow},
        {"AA\\rBB", kWhite, kRed},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto font = MakeFont();
        ASSERT_EQ(font->DrawText(0, 0, kWhite, c.text), S_OK);
        const std::vector<uint16_t> texels = Texels(*font);
        const int split = 1 + Width(*font, "AA");
        const int end = 1 + Width(*font, "AABB") + 2;
        EXPECT_GT(Count(*font, texels, 0, split, Texel(c.first)), 5);
        EXPECT_GT(Count(*font, texels, split, end, Texel(c.second)), 5);
        if (c.first != c.second)
        {
            EXPECT_EQ(Count(*font, texels, 0, split - 1, Texel(c.second)), 0) << "no second colour in the first run";
            EXPECT_EQ(Count(*font, texels, split + 1, end, Texel(c.first)), 0) << "no first colour in the second run";
        }
    }
}

TEST_F(TextureFontTest, MeasuringSkipsColourEscapesButNotOtherBackslashes)
{
    auto font = MakeFont();
    EXPECT_EQ(Width(*font, "\\yAB\\y"), Width(*font, "AB"));
    EXPECT_GT(Width(*font, "\\xAB"), Width(*font, "AB")) << "a backslash before another letter is text";
    EXPECT_GT(Width(*font, "战机"), Width(*font, "AB"));
    SIZE size{};
    EXPECT_GT(font->GetTextExtent(&size, "A")->cy, 8);

    // A double-byte character whose second byte is a backslash (0x5C) is not an escape.
    const char tricky[] = {static_cast<char>(0x81), '\\', 'y', 'A', 0};
    EXPECT_GT(Width(*font, tricky), Width(*font, "A"));
}

TEST_F(TextureFontTest, TextureIsDrawnAgainOnlyForANewTextColourOrSelection)
{
    auto font = MakeFont();
    ASSERT_EQ(font->DrawText(10, 20, kWhite, "hello"), S_OK);
    const int renders = font->GetTextureRenderCount();
    EXPECT_EQ(font->DrawText(10, 20, kWhite, "hello"), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders);

    ASSERT_EQ(font->DrawText(30, 40, kWhite, "hello"), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders) << "a new position only moves the quad";
    EXPECT_EQ(font->GetLastX(), 30);
    EXPECT_EQ(font->GetLastY(), 40);

    ASSERT_EQ(font->DrawText(30, 40, kRed, "hello"), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders + 1);
    ASSERT_EQ(font->DrawText(30, 40, kRed, "world"), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders + 2);
    // A selection over the same text (the chat line's select-all) shows at once.
    const TEXTFONT_SELECTION all{0, 0, 5};
    ASSERT_EQ(font->DrawText(30, 40, kRed, "world", 0, &all), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders + 3);
    ASSERT_EQ(font->DrawText(30, 40, kRed, "world", 0, &all), S_OK);
    EXPECT_EQ(font->GetTextureRenderCount(), renders + 3);

    // An empty text draws nothing and leaves texture and quad alone.
    device.backend->ClearRecords();
    EXPECT_EQ(font->DrawText(99, 99, kWhite, ""), S_OK);
    EXPECT_TRUE(device.backend->draws.empty());
    EXPECT_STREQ(font->GetText(), "world");
    EXPECT_EQ(font->GetLastX(), 30);

    CTextureFont unattached("Tahoma", 9, 4, 0, 128, 32, 0, 0);
    EXPECT_EQ(unattached.DrawText(0, 0, kWhite, "x"), E_FAIL);
}

TEST_F(TextureFontTest, RestoreDrawsTheKeptTextWithItsLastColour)
{
    auto font = MakeFont();
    ASSERT_EQ(font->DrawText(0, 0, kRed, "abc"), S_OK);
    font->InvalidateDeviceObjects();
    EXPECT_EQ(font->GetTexture(), nullptr);
    ASSERT_EQ(font->RestoreDeviceObjects(), S_OK);
    const std::vector<uint16_t> texels = Texels(*font);
    EXPECT_GT(Count(*font, texels, 0, 40, Texel(kRed)), 5) << "before any new DrawText";
    EXPECT_STREQ(font->GetText(), "abc");

    font->DeleteDeviceObjects();
    EXPECT_STREQ(font->GetText(), "");
    EXPECT_EQ(font->DrawText(0, 0, kWhite, "abc"), E_FAIL) << "no device after delete";
}

// A window keeps its fonts as children across a delete: the next create through the node's
// forwarding gives the font the frame's device and its own face back.
TEST_F(TextureFontTest, FontKeptAsAChildDrawsWithItsFaceAfterDeleteAndCreate)
{
    const char* face = "DejaVu Sans Mono"; // wider thin letters than the default face
    CSceneNode window;
    auto* font = window.AddNewChild<CTextureFont>(face, 9, 4, 0, 256, 32, 0, 0);
    g_pD3DDevice = device.device;
    window.InitDeviceObjects();
    ASSERT_EQ(font->RestoreDeviceObjects(), S_OK);
    const int width = Width(*font, "iiii");

    window.DeleteDeviceObjects();
    EXPECT_EQ(font->DrawText(0, 0, kWhite, "iiii"), E_FAIL) << "no device after delete";
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
    ASSERT_EQ(font->DrawText(0, 0, kWhite, "iiii"), S_OK);
    EXPECT_EQ(Width(*font, "iiii"), width);
    CTextureFont fresh(face, 9, 4, 0, 256, 32, 0, 0);
    fresh.InitDeviceObjects(device.device);
    ASSERT_EQ(fresh.RestoreDeviceObjects(), S_OK);
    ASSERT_EQ(fresh.DrawText(0, 0, kWhite, "iiii"), S_OK);
    EXPECT_EQ(Texels(*font), Texels(fresh));
}

TEST_F(TextureFontTest, QuadShowsThePaddedTextOrItsEndWhenScrolled)
{
    auto font = MakeFont(0, 1, 512);
    font->m_fVisibleWidth = 60;
    ASSERT_EQ(font->DrawText(5, 7, kWhite, "ab"), S_OK);
    const int narrow = Width(*font, "ab");
    SIZE line{};
    font->GetTextExtent(&line, "ab");
    EXPECT_EQ(font->GetTexCoords()[0], 0.0f) << "a narrow text shows from its start";
    EXPECT_FLOAT_EQ(font->GetTexCoords()[2], (narrow + 10) / 512.0f);
    EXPECT_FLOAT_EQ(font->GetTexCoords()[3], (line.cy + 10) / 32.0f);
    // The padded extent measures the escapes too, though only "ab" is drawn.
    ASSERT_EQ(font->DrawText(5, 7, kWhite, "\\yab"), S_OK);
    EXPECT_EQ(font->GetTexCoords()[0], 0.0f);
    EXPECT_FLOAT_EQ(font->GetTexCoords()[2], (Width(*font, "y\\") + narrow + 10) / 512.0f);

    const char* wide = "abcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(font->DrawText(5, 7, kWhite, wide), S_OK);
    const int width = Width(*font, wide);
    ASSERT_GT(width, 60);
    EXPECT_FLOAT_EQ(font->GetTexCoords()[0], (width - 60) / 512.0f);

    // The quad: two triangles from (x - 0.5, y - 0.5), as wide as the part of the texture shown.
    device.backend->ClearRecords();
    ASSERT_EQ(font->DrawText(5, 7, kWhite, wide), S_OK);
    ASSERT_EQ(device.backend->draws.size(), 1u);
    const orv::NullBackend::DrawRecord& draw = device.backend->draws[0];
    EXPECT_EQ(draw.call.fvf, 0x144u);
    EXPECT_EQ(draw.call.primitiveCount, 2u);
    const std::vector<uint8_t>& bytes = device.backend->buffers.at(draw.call.vertexBuffer);
    float topLeft[2], bottomRight[2];
    std::memcpy(topLeft, bytes.data() + 28, sizeof(topLeft));
    std::memcpy(bottomRight, bytes.data() + 56, sizeof(bottomRight));
    EXPECT_FLOAT_EQ(topLeft[0], 4.5f);
    EXPECT_FLOAT_EQ(topLeft[1], 6.5f);
    EXPECT_NEAR(bottomRight[0] - topLeft[0], width + 10 - (width - 60), 0.01f);
}

TEST_F(TextureFontTest, OutlineDarkensTheGlyphBordersAndLongTextsAreCutOnWholeCharacters)
{
    auto plain = MakeFont(0);
    auto outlined = MakeFont(1);
    ASSERT_EQ(plain->DrawText(0, 0, kWhite, "HH"), S_OK);
    ASSERT_EQ(outlined->DrawText(0, 0, kWhite, "HH"), S_OK);
    EXPECT_EQ(Count(*plain, Texels(*plain), 0, 40, 0xF000), 0);
    EXPECT_GT(Count(*outlined, Texels(*outlined), 0, 40, 0xF000), 10) << "opaque black border pixels";
    EXPECT_GT(Count(*outlined, Texels(*outlined), 0, 40, Texel(kWhite)), 5);

    const std::string text = "A" + std::string(600, '\xB0');
    ASSERT_EQ(outlined->DrawText(0, 0, kWhite, text.c_str()), S_OK);
    EXPECT_EQ(std::strlen(outlined->GetText()), 255u);
}

TEST_F(TextureFontTest, ChangedTextLeavesNothingOfTheLastAndEqualTextsDrawEqualTexels)
{
    auto font = MakeFont(1);
    ASSERT_EQ(font->DrawText(0, 0, kWhite, "\\y战机\\y WWWWWWWWWW"), S_OK);
    const int longWidth = std::min(Width(*font, "战机 WWWWWWWWWW"), 256);
    ASSERT_LT(Count(*font, Texels(*font), 60, longWidth, 0), 32 * (longWidth - 60)) << "ink far to the right";
    ASSERT_EQ(font->DrawText(0, 0, kRed, "HH"), S_OK);
    const std::vector<uint16_t> texels = Texels(*font);
    const int shortWidth = Width(*font, "HH") + 4; // the outline and the pen's first pixel
    EXPECT_EQ(Count(*font, texels, shortWidth, 256, 0), 32 * (256 - shortWidth)) << "the long text is gone";
    EXPECT_GT(Count(*font, texels, 0, shortWidth, Texel(kRed)), 3);

    // The same text drawn into a fresh font gives the same texels: nothing depends on what was
    // there before.
    auto fresh = MakeFont(1);
    ASSERT_EQ(fresh->DrawText(0, 0, kRed, "HH"), S_OK);
    EXPECT_EQ(Texels(*fresh), texels);
}

TEST_F(TextureFontTest, TextureWiderThanTheDeviceAllowsIsNarrowedAndTheFontScaled)
{
    D3DCAPS9 caps{};
    device.device->GetDeviceCaps(&caps);
    auto font = std::make_unique<CTextureFont>("Tahoma", 9, 4, 0, caps.MaxTextureWidth * 2, 32, 0, 0);
    font->InitDeviceObjects(device.device);
    for (const char* pass : {"first restore", "restore after a lost device"})
    {
        ASSERT_EQ(font->RestoreDeviceObjects(), S_OK) << pass;
        EXPECT_EQ(font->GetTextureWidth(), caps.MaxTextureWidth) << pass;
        EXPECT_EQ(font->GetTextureHeight(), caps.MaxTextureWidth) << pass;
        EXPECT_FLOAT_EQ(font->GetScale(), 0.5f) << pass;
        font->InvalidateDeviceObjects();
    }
}

// The GL backend draws the line: runs in their colours, the outline around them, nothing past the
// padded extent.
TEST(TextureFontGl, MixedLineWithEscapesAndOutlineReachesTheScreen)
{
    orv::test::GlScene scene(128, 32);
    ORV_REQUIRE_GL(scene);
    CTextureFont font("Tahoma", 9, 4, 1, 256, 32, 0, 0);
    font.InitDeviceObjects(scene.device);
    ASSERT_EQ(font.RestoreDeviceObjects(), S_OK);
    const uint32_t background = 0xFF204080;
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
    scene.device->BeginScene();
    ASSERT_EQ(font.DrawText(0, 0, kWhite, "Hi\\r中国\\rOK"), S_OK);
    scene.device->EndScene();
    const std::vector<uint32_t> pixels = scene.ReadBack();

    SIZE size{};
    const int hiEnd = 1 + font.GetTextExtent(&size, "Hi")->cx;
    const int chineseEnd = hiEnd + font.GetTextExtent(&size, "中国")->cx;
    const int okEnd = chineseEnd + font.GetTextExtent(&size, "OK")->cx;
    // Pixels close to that colour (the texture keeps four bits a channel).
    auto count = [&](int x0, int x1, uint32_t rgb)
    {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = x0; x < x1 && x < 128; ++x)
                n += orv::test::RgbNear(pixels[size_t(y) * 128 + size_t(x)], rgb, 24) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(0, hiEnd, 0xFFFFFF), 5) << "ASCII run in the base colour";
    EXPECT_GT(count(hiEnd, chineseEnd, 0xFF0000), 20) << "Chinese run in red";
    EXPECT_EQ(count(0, hiEnd - 1, 0xFF0000), 0);
    EXPECT_GT(count(chineseEnd, okEnd, 0xFFFFFF), 5) << "the second escape returns to white";
    EXPECT_GT(count(0, okEnd, 0x000000), 20) << "outline";
    // Past the padded extent the quad ends: the background shows.
    const int padded = 1 + font.GetTextExtent(&size, "Hi\\r中国\\rOK")->cx + 10;
    for (int x = padded + 1; x < 128; x += 7)
        EXPECT_EQ(pixels[size_t(5) * 128 + size_t(x)] & 0xFFFFFF, background & 0xFFFFFF) << x;
    EXPECT_FLOAT_EQ(font.GetTexCoords()[0], 0.0f);
    font.InvalidateDeviceObjects();
}

} // namespace
