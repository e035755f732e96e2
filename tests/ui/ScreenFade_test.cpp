// The full-screen fade: its alpha over time, the stall rule, and the quad it draws.
#include "ui/ScreenFade.h"

#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Steps a fade through time and checks its alpha, then renders it on a null device and inspects
// the vertices and states of the draw. SetFade starts a fade, Tick advances it and Render draws
// from the alpha reached, so the calls come in that order. The struct mirrors one vertex as the
// fade sends it, a transformed position and a colour, so that the raw bytes of a draw can be
// copied into it.
struct FadeVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};
} // namespace

TEST(ScreenFade, AlphaRunsDownOverTheDurationButNotThroughAStall)
{
    CScreenFade fade;
    EXPECT_EQ(fade.GetAlpha(), 0.0f);
    fade.SetFade(1, 2.0f, 0);
    EXPECT_EQ(fade.GetAlpha(), 1.0f);
    // Alpha falls by tick / duration: 0.25 / 2 = 0.125.
    fade.Tick(0.25f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.875f);
    fade.Tick(0.3f); // a stalled frame
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.875f);
    // Just short of the tick that was dropped whole, 0.29 still counts: 0.875 - 0.29 / 2 = 0.73.
    fade.Tick(0.29f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.73f);
    // Four seconds in all, well past the end, so alpha has to stop at 0 and not turn negative.
    for (int i = 0; i < 20; ++i) fade.Tick(0.2f);
    EXPECT_EQ(fade.GetAlpha(), 0.0f) << "the fade ends at 0";

    fade.SetFade(1, 0.0f, 0);
    fade.Tick(0.0f);
    EXPECT_EQ(fade.GetAlpha(), 0.0f) << "a fade of no length is over at once";
}

class ScreenFadeDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(d.created, D3D_OK);
        // Blending off and depth on are the opposite of what the fade draws with, and the vertex
        // format differs too, so a state not given back shows up.
        d.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        d.device->SetRenderState(D3DRS_ZENABLE, TRUE);
        d.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d.device->SetFVF(D3DFVF_XYZ);
        d.backend->ClearRecords();
    }
    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        d.device->GetRenderState(state, &value);
        return value;
    }

    orv::test::NullDevice d{orv::test::WindowedParams(640, 480)};
    CScreenFade fade;
};

TEST_F(ScreenFadeDrawing, DrawsOneBlendedQuadOverTheScreenAndGivesTheStatesBack)
{
    struct Case
    {
        int mode;
        float tick;
        D3DCOLOR drawn; // 0: nothing drawn
    };
    // The alpha byte is cut, not rounded: 0.75 * 255 = 191.25 gives 0xBF and 0.25 * 255 = 63.75
    // gives 0x3F.
    const Case cases[] = {
        {1, 0.0f, 0xFF123456},  // fade-in just started: all colour
        {1, 0.25f, 0xBF123456}, // alpha 0.75
        {0, 0.25f, 0x3F123456}, // fade-out: 1 - alpha
        {0, 0.0f, 0},           // fade-out just started: nothing yet
        {1, 1.0f, 0},           // fade-in over
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.tick);
        d.backend->ClearRecords();
        // The colour's own alpha, 0xAA, must not reach the draw; the fade's alpha takes its place.
        fade.SetFade(c.mode, 1.0f, 0xAA123456);
        // Time goes in by quarters because one long tick would be dropped as a stall. 0.25 is
        // exact in binary, so 1.0 makes exactly four ticks.
        for (float left = c.tick; left > 0.0f; left -= 0.25f) fade.Tick(0.25f);
        fade.Render(d.device);
        if (c.drawn == 0)
        {
            EXPECT_TRUE(d.backend->draws.empty());
            continue;
        }
        ASSERT_EQ(d.backend->draws.size(), 1u);
        const auto& draw = d.backend->draws[0];
        EXPECT_EQ(draw.call.type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(draw.call.primitiveCount, 2u);
        EXPECT_EQ(draw.call.fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        // Fatal, since the loop below copies four whole vertices out of these bytes.
        ASSERT_EQ(draw.vertices.size(), 4 * sizeof(FadeVertex));
        const float corners[4][2] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};
        for (int i = 0; i < 4; ++i)
        {
            FadeVertex v;
            std::memcpy(&v, &draw.vertices[i * sizeof(FadeVertex)], sizeof(v));
            EXPECT_EQ(v.x, corners[i][0]);
            EXPECT_EQ(v.y, corners[i][1]);
            EXPECT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.colour, c.drawn);
        }
        // Drawn blended by its own alpha over everything...
        EXPECT_EQ(d.backend->state.blend.blendEnable, 1);
        // The backend still holds the states the quad was drawn with, while RenderState asks the
        // device, where they are already restored.
        EXPECT_EQ(d.backend->state.blend.srcBlend, D3DBLEND_SRCALPHA);
        EXPECT_EQ(d.backend->state.blend.destBlend, D3DBLEND_INVSRCALPHA);
        EXPECT_EQ(d.backend->state.depthKey.zEnable, 0);
        // ...and the frame's own states are back for what it draws next.
        EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), FALSE);
        EXPECT_EQ(RenderState(D3DRS_ZENABLE), TRUE);
        DWORD colourOp = 0, fvf = 0;
        d.device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
        d.device->GetFVF(&fvf);
        EXPECT_EQ(colourOp, D3DTOP_MODULATE);
        EXPECT_EQ(fvf, D3DFVF_XYZ);
    }
}

TEST_F(ScreenFadeDrawing, ClearedFadeDrawsNothing)
{
    // Mode 0 draws 1 - alpha, so an alpha of 0 alone would mean full cover. Nothing drawn shows
    // that Clear ends the fade itself and does not just reset its alpha.
    fade.SetFade(0, 1.0f, 0);
    fade.Tick(0.25f);
    fade.Clear();
    fade.Render(d.device);
    EXPECT_TRUE(d.backend->draws.empty());
    EXPECT_EQ(fade.GetAlpha(), 0.0f);
}
