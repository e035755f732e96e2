// The glow post-process: what the device lets it run, the overlay's threshold and the blur's passes,
// on the null device (no shaders: the overlay alone) and in pixels on the GL backend.
#include "engine/GlowEffect.h"

#include "faces/UiServices.h"
#include "data/OptionRecords.h"
#include "effectwriter/BlurEffectWriter.h"
#include "platform/MessageBox.h"
#include "platform/d3d/NullBackend.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <cstring>

namespace
{
class GlowEffect : public testing::Test
{
protected:
    GlowEffect() : content(scratch.path())
    {
        std::filesystem::create_directories(scratch.path() / "Res-Eff");
        g_pSystemOption = &option;
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view caption, UINT)
            {
                boxes.push_back(std::string(caption) + ": " + std::string(text));
                return IDOK;
            });
    }
    ~GlowEffect() override
    {
        orv::SetMessageBoxHook({});
        g_pSystemOption = nullptr;
        g_pD3DDevice = nullptr;
    }
    void WriteEffect(const std::string& text)
    {
        std::ofstream(scratch.path() / "Res-Eff" / "gb.obj", std::ios::binary) << text;
    }

    ScratchDir scratch;
    ScopedContentDir content;
    SYSTEM_OPTION option{};
    std::vector<std::string> boxes;
};

TEST_F(GlowEffect, TheNullDeviceGetsTheOverlayWithItsThresholdButNoBlur)
{
    orv::test::NullDevice device;
    g_pD3DDevice = device.device;
    WriteEffect(effectwriter::BuildBlurEffect());
    CGlowEffect glow;
    ASSERT_EQ(glow.InitDeviceObjects(), S_OK);
    EXPECT_TRUE(glow.m_bGlowEnabled);
    EXPECT_FALSE(glow.m_bBlurEnabled);
    EXPECT_EQ(glow.m_nShaderMode, 0);
    EXPECT_TRUE(boxes.empty()) << "a device without shaders is no error";
    ASSERT_EQ(glow.RestoreDeviceObjects(), S_OK);
    ASSERT_NE(glow.m_pCaptureSurface, nullptr);
    EXPECT_EQ(glow.m_pBlurTextureA, nullptr);

    // Threshold 255 - 28 x level, in 8 bits; the overlay's vertices carry it in every byte.
    for (auto [level, threshold] : {std::pair{1, 227}, {9, 3}, {10, 255 - 280 + 256}})
    {
        option.nGlowLevel = level;
        device.backend->draws.clear();
        glow.CaptureBackBuffer();
        glow.DrawOverlay();
        EXPECT_EQ(glow.GetOverlayThreshold(), threshold) << level;
        ASSERT_EQ(device.backend->draws.size(), 1u);
        const auto& draw = device.backend->draws[0];
        EXPECT_EQ(draw.call.type, D3DPT_TRIANGLEFAN);
        uint32_t colour = 0;
        std::memcpy(&colour, draw.vertices.data() + 16, 4);
        EXPECT_EQ(colour, uint32_t(threshold) * 0x01010101u);
    }
    // Without the blur's targets its passes draw nothing.
    device.backend->draws.clear();
    glow.ApplyBlur();
    glow.DrawResult();
    EXPECT_TRUE(device.backend->draws.empty());
    glow.InvalidateDeviceObjects();
    EXPECT_EQ(glow.m_pCaptureTexture, nullptr);
    // Without its capture target the overlay is skipped too, instead of adding an untextured quad.
    device.backend->draws.clear();
    glow.CaptureBackBuffer();
    glow.DrawOverlay();
    EXPECT_TRUE(device.backend->draws.empty());
    glow.DeleteDeviceObjects();
}

// A frame of one grey, put through one post-process step.
uint32_t GreyThrough(orv::test::GlScene& scene, CGlowEffect& glow, bool blur)
{
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
    scene.device->BeginScene();
    if (blur)
    {
        glow.ApplyBlur();
        glow.DrawResult();
    }
    else
    {
        glow.CaptureBackBuffer();
        glow.DrawOverlay();
    }
    scene.device->EndScene();
    return scene.PixelAt(int(scene.width / 2), int(scene.height / 2));
}

TEST_F(GlowEffect, OnGlTheOverlaySquaresTheFrameAndTheBlurLaysItsWeightedCopyOver)
{
    // The depth surface must cover the blur's 256 x 256 targets, as the game's screens do.
    orv::test::GlScene scene(256, 256);
    ORV_REQUIRE_GL(scene);
    g_pD3DDevice = scene.device;
    WriteEffect(effectwriter::BuildBlurEffect());
    CGlowEffect glow;
    glow.InitDeviceObjects();
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(glow.m_nShaderMode, 2);
    ASSERT_TRUE(glow.m_bBlurEnabled);
    glow.RestoreDeviceObjects();
    ASSERT_NE(glow.m_pBlurSurfaceA, nullptr);

    // 0.502 + (0.502 - 3/255)^2 = 0.742.
    option.nGlowLevel = 9;
    EXPECT_TRUE(orv::test::RgbNear(GreyThrough(scene, glow, false), 0xBDBDBD, 4));

    // The 8 weights sum to 1.1155, once in each pass: 128 x 1.1155^2 laid over 128 with alpha 144 / 255.
    option.nBlurLevel = 9;
    scene.device->SetRenderState(D3DRS_ZENABLE, FALSE);
    EXPECT_TRUE(orv::test::RgbNear(GreyThrough(scene, glow, true), 0x929292, 4));

    // A reset makes the targets again and the blur still runs.
    glow.InvalidateDeviceObjects();
    glow.RestoreDeviceObjects();
    EXPECT_TRUE(orv::test::RgbNear(GreyThrough(scene, glow, true), 0x929292, 4));

    // The blur spreads a white bar (x 96 to 159) on black, sampled linearly as the frame's base
    // states set it. The taps fall between texels: the pixel beside each edge takes 0.025 + 0.0895
    // + 0.19325 and half of 0.25, times the vertical pass's 1.1155, at alpha 144 / 255: 69; the
    // next one 0.025 + 0.0895 + half of 0.19325: 34. Ten pixels away nothing arrives.
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    scene.device->BeginScene();
    scene.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    scene.device->SetRenderState(D3DRS_LIGHTING, FALSE);
    scene.device->SetTexture(0, nullptr);
    scene.device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    scene.device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    orv::test::DrawScreenQuad(scene.device, 96.0f, 0.0f, 160.0f, 256.0f, 0xFFFFFFFF);
    glow.ApplyBlur();
    glow.DrawResult();
    scene.device->EndScene();
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(128, 128), 0xFFFFFF, 3));
    for (int x : {95, 160}) EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x, 128), 0x454545, 4)) << x;
    for (int x : {94, 161}) EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x, 128), 0x222222, 4)) << x;
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(170, 128), 0x000000, 1));
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(85, 128), 0x000000, 1));
    glow.InvalidateDeviceObjects();
    glow.DeleteDeviceObjects();
}

TEST_F(GlowEffect, AnEffectThatDoesNotBuildIsReportedAndOnlyTheBlurIsLost)
{
    orv::test::GlScene scene(16, 16);
    ORV_REQUIRE_GL(scene);
    g_pD3DDevice = scene.device;
    for (const char* text : {"technique TShader\npass\nvoid main() { nonsense }\nendpass\n", "float\n"})
    {
        boxes.clear();
        WriteEffect(text);
        CGlowEffect glow;
        glow.InitDeviceObjects();
        EXPECT_TRUE(glow.m_bGlowEnabled);
        EXPECT_FALSE(glow.m_bBlurEnabled);
        EXPECT_EQ(glow.m_nShaderMode, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Error: ", 0), 0u) << boxes[0];
    }
    // A missing file is no error to report.
    std::filesystem::remove(scratch.path() / "Res-Eff" / "gb.obj");
    boxes.clear();
    CGlowEffect glow;
    glow.InitDeviceObjects();
    EXPECT_FALSE(glow.m_bBlurEnabled);
    EXPECT_TRUE(boxes.empty());
}
} // namespace
