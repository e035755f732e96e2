// The start picture: a second to appear, its hold, a second to go; a long frame changes nothing,
// a key or a click cuts a skippable picture short from the opacity it reached; it is drawn with
// fog, lighting and depth off and leaves them so.
#include "windows/hud/FadingImageOverlay.h"

#include "platform/D3D9.h"
#include "platform/Messages.h"
#include "support/NullDevice.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "support/WindowScreenApp.h"
#include "uiartwriter/UiArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// That many frames of `seconds` each.
void FadeFrames(CFadingImageOverlay& overlay, float seconds, int frames)
{
    for (int i = 0; i < frames; ++i) overlay.TickElapsed(seconds);
}
} // namespace

// The phase runs 0 while the picture appears, 1 while it is held and 2 while it goes; the frame
// counts below add up to one running time.
TEST(FadingImageOverlay, APictureAppearsHoldsAndGoesAndAKeyCutsASkippableOneShort)
{
    CFadingImageOverlay overlay(3, 2.0f, 0);
    FadeFrames(overlay, 0.1f, 5);
    EXPECT_NEAR(overlay.GetAlpha(), 0.5f, 1e-4f);
    // The 0.2 s frame is dropped whole, not shortened, so the time stays at 0.5 s and five more
    // short frames bring it to 1.0 s.
    overlay.TickElapsed(0.2f);
    EXPECT_NEAR(overlay.GetAlpha(), 0.5f, 1e-4f) << "a long frame changes nothing";
    overlay.WndProc(WM_KEYDOWN, 0, 0);
    EXPECT_EQ(overlay.GetPhase(), 0) << "not skippable";
    FadeFrames(overlay, 0.1f, 5);
    EXPECT_EQ(overlay.GetPhase(), 1) << "fully visible after a second";
    // Nineteen frames stop at 2.9 s, just inside the hold that ends at 1 + 2 = 3 s; the next two
    // reach 3.1 s.
    FadeFrames(overlay, 0.1f, 19);
    EXPECT_EQ(overlay.GetPhase(), 1) << "held";
    FadeFrames(overlay, 0.1f, 2);
    EXPECT_EQ(overlay.GetPhase(), 2) << "fading from three seconds";
    // These end at 4.2 s, past the fade's end at 4 s, so the opacity must stop at exactly zero and
    // not go below it.
    FadeFrames(overlay, 0.1f, 11);
    EXPECT_EQ(overlay.GetAlpha(), 0.0f) << "gone a second later";

    CFadingImageOverlay skippable(3, 2.0f, 1);
    FadeFrames(skippable, 0.1f, 3);
    EXPECT_EQ(skippable.WndProc(WM_LBUTTONDOWN, 0, 0), 1);
    EXPECT_EQ(skippable.GetPhase(), 2);
    // Three frames reached 0.3, and one frame of fading takes 0.1 from that, not from full
    // opacity.
    skippable.TickElapsed(0.1f);
    EXPECT_NEAR(skippable.GetAlpha(), 0.2f, 1e-4f) << "out from the opacity it reached";
}

TEST(FadingImageOverlay, ItIsDrawnWithFogLightingAndDepthOff)
{
    ScratchDir scratch;
    // The pictures must be in place before InitDeviceObjects is called.
    const std::filesystem::path tex = scratch.path() / "Res-Tex";
    std::filesystem::create_directories(tex);
    std::string error;
    ASSERT_TRUE(uiart::WriteStartPictures(tex.string(), error)) << error;
    ScopedContentDir content(scratch.path());
    orv::test::NullDevice null;
    ASSERT_EQ(null.created, S_OK);
    CWindowScreenApp app(null.device, 1024, 768);
    CFadingImageOverlay overlay(3, 2.0f, 0);
    ASSERT_EQ(overlay.InitDeviceObjects(), S_OK);
    EXPECT_EQ(overlay.IsActive(), 1);
    overlay.RestoreDeviceObjects();
    // Switched on first, so that finding them off afterwards can only be the work of the drawing.
    for (const D3DRENDERSTATETYPE state : {D3DRS_FOGENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE})
        null.device->SetRenderState(state, TRUE);
    overlay.Render();
    for (const D3DRENDERSTATETYPE state : {D3DRS_FOGENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE})
    {
        // Starts as TRUE so that a failed read cannot pass for a state switched off.
        DWORD value = TRUE;
        null.device->GetRenderState(state, &value);
        EXPECT_EQ(value, static_cast<DWORD>(FALSE)) << state;
    }
    overlay.DeleteDeviceObjects();
    EXPECT_EQ(overlay.IsActive(), 0);
}
