// Buttons: pictures chosen by state from the interface archive, clicks that need press and
// release inside, disabled and pushed states, the four-state toggle and the check box.
#include "ui/ImageButton.h"
#include "ui/ToggleButtons.h"

#include "UiFixture.h"
#include "support/FakeWindows.h"

#include <cmath>
#include <cstring>

using orv::test::SolidPng;

namespace
{

// Each picture has its own width, so the drawn size tells which one shows.
class ButtonTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Each state picture has a different width, so a test can name the state on show by its
        // size: 12 over, 11 down, 13 disabled, 10 normal. The "half" set stops at picture 1, which
        // makes a load by that prefix fail. In the "tog" names the first digit is pushed and the
        // second hovered, so 22 is pushed without the mouse and 23 is both.
        windows.hud.interfaceArchive = OpenArchive({
            {"btn0", SolidPng(12, 10)}, // over
            {"btn1", SolidPng(11, 10)}, // down
            {"btn2", SolidPng(13, 10)}, // disabled
            {"btn3", SolidPng(10, 10)}, // normal
            {"half0", SolidPng(10, 10)},
            {"half1", SolidPng(11, 10)},
            {"tog00", SolidPng(20, 8)},
            {"tog01", SolidPng(21, 8)},
            {"tog10", SolidPng(22, 8)},
            {"tog11", SolidPng(23, 8)},
            {"chk0", SolidPng(9, 9)},
            {"chk1", SolidPng(9, 9)},
            {"strip", SolidPng(40, 10)}, // four frames of 10 x 10
        });
    }
    template <class Button>
    int Shown(Button& button)
    {
        // Starts from 0, and the height is dropped because the fixture tells states apart by width
        // alone.
        int width = 0, height = 0;
        button.GetImgSize(width, height);
        return width;
    }

    // GoogleTest builds a new fixture for each test, so no test sees an archive changed by
    // another.
    CFakeWindows windows;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseInsideTheSameButton)
{
    CUIImageButton button;
    ASSERT_EQ(button.LoadImages("btn"), 0);
    button.RestoreDeviceObjects();
    // The hit area runs from 100 to 110 and from 50 to 60 with both ends counted, which is why
    // (110, 60) below is still a hit.
    button.SetBtnPosition(100, 50); // 10 x 10, borders included
    EXPECT_EQ(Shown(button), 10) << "normal is picture 3";

    // One mouse event with the value its handler must return and the picture width that must show
    // afterwards.
    struct STEP
    {
        enum { MOVE, DOWN, UP } kind;
        int x, y, result, picture;
    };
    // The rows build on each other, so their order matters. The press in row 2 survives the trip
    // outside: moving back shows the over picture, not the down one, yet the release still returns
    // 1 as a click. The last two rows check the reverse, where a release inside counts for nothing
    // because its press was at x = 90.
    const STEP sequence[] = {
        {STEP::MOVE, 110, 60, 1, 12}, // over, on the bottom-right border
        {STEP::DOWN, 105, 55, 1, 11},
        {STEP::MOVE, 200, 55, 0, 10}, // out: normal again
        {STEP::MOVE, 105, 55, 1, 12},
        {STEP::UP, 105, 55, 1, 10}, // the click; normal until the next move inside
        {STEP::DOWN, 90, 55, 0, 10}, // a press outside...
        {STEP::UP, 105, 55, 0, 10},  // ...and a release inside: no click
    };
    for (const STEP& s : sequence)
    {
        // The kind prints as its number: 0 move, 1 down, 2 up.
        SCOPED_TRACE(testing::Message() << s.kind << " at " << s.x << "," << s.y);
        const int result = s.kind == STEP::MOVE   ? button.OnMouseMove(s.x, s.y)
                           : s.kind == STEP::DOWN ? button.OnLButtonDown(s.x, s.y)
                                                  : button.OnLButtonUp(s.x, s.y);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(Shown(button), s.picture);
    }
    button.InvalidateDeviceObjects();
}

TEST_F(ButtonTest, DisabledSwallowsPressesAndPushedKeepsTheDownPicture)
{
    CUIImageButton button;
    ASSERT_EQ(button.LoadImages("btn"), 0);
    button.RestoreDeviceObjects();
    button.SetBtnPosition(0, 0);
    button.EnableBtn(0);
    // The press returns 1 although the button is disabled, so a caller can tell it was taken; the
    // release is what reports a click, and it returns 0.
    EXPECT_EQ(button.OnLButtonDown(5, 5), 1) << "swallowed";
    EXPECT_EQ(button.OnLButtonUp(5, 5), 0) << "never a click";
    EXPECT_EQ(button.OnMouseMove(5, 5), 0);
    EXPECT_EQ(Shown(button), 13);
    button.SetPushed(1);
    EXPECT_EQ(button.GetState(), UI_BUTTON_DISABLED) << "pushing a disabled button does nothing";

    button.EnableBtn(1);
    // Pushed again because the call made while the button was disabled had no effect.
    button.SetPushed(1);
    // The point is outside, where an unpushed button would fall back to the normal picture, 10
    // wide.
    button.OnMouseMove(50, 50);
    EXPECT_EQ(Shown(button), 11) << "pushed keeps the down picture outside";
    button.ShowWindow(0);
    // The same point returned 1 on the disabled button: disabled takes the press, hidden lets it
    // through.
    EXPECT_EQ(button.OnLButtonDown(5, 5), 0) << "a hidden button takes nothing";
    button.InvalidateDeviceObjects();
}

TEST_F(ButtonTest, MissingPicturesLeaveStatesOut)
{
    CUIImageButton button;
    EXPECT_EQ(button.LoadImages("half"), 1);
    // Starting at -1 shows that GetImgSize writes 0 itself when nothing is loaded.
    int width = -1, height = -1;
    button.GetImgSize(width, height);
    EXPECT_EQ(width, 0) << "no pictures after a failed load";

    // The arguments go normal, down, over, disabled, unlike the numbering of the archive names.
    // The null leaves the disabled state without a picture, so setting that state below ends in
    // normal.
    button.SetImages("btn3", "btn1", "btn0", nullptr);
    button.RestoreDeviceObjects();
    button.SetState(UI_BUTTON_DISABLED);
    EXPECT_EQ(button.GetState(), UI_BUTTON_NORMAL) << "no disabled picture";
    button.SetState(UI_BUTTON_OVER);
    EXPECT_EQ(button.GetState(), UI_BUTTON_OVER);
    button.InvalidateDeviceObjects();
}

// The frame a sprite draw shows of a strip: its left texture coordinate over its frame's width.
int ButtonStripFrame(const orv::NullBackend::DrawRecord& draw)
{
    // Must match the sprite vertex byte for byte: position, rhw, colour, then texture coordinates,
    // 28 bytes in all. A change to that layout would make the copies below read the wrong fields.
    struct Vertex
    {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    Vertex first{}, last{};
    std::memcpy(&first, draw.vertices.data(), sizeof(Vertex));
    // Vertex 3 lies on the right edge, so its u less the first vertex's u is one frame's width in
    // the texture.
    std::memcpy(&last, draw.vertices.data() + 3 * sizeof(Vertex), sizeof(Vertex));
    // With four frames, frame 2 spans u from 0.5 to 0.75, and 0.5 / 0.25 = 2. Rounding takes up
    // float error.
    return static_cast<int>(std::lround(first.u / (last.u - first.u)));
}

TEST_F(ButtonTest, SmallButtonStepsThroughItsFramesAndHitsOneFrameWide)
{
    orv::test::FrameClock clock;
    CUISmallButton strip(4, 1000);
    strip.SetImages("strip", nullptr, nullptr, nullptr);
    strip.RestoreDeviceObjects();
    strip.SetBtnPosition(100, 50);
    // The last change counts from 0: the first drawing already shows frame 1.
    const struct
    {
        // Time added since the previous row, not a total. The totals are 0, 999, 1000, 2000 and
        // 3000 ms, so the frame changes exactly on the full second and wraps from 3 to 0.
        DWORD stepMs;
        int frame;
    } frames[] = {{0, 1}, {999, 1}, {1, 2}, {1000, 3}, {1000, 0}};
    for (const auto& f : frames)
    {
        clock.Step(f.stepMs);
        // Cleared for each step so that record 0 is the drawing just made.
        Draws().clear();
        strip.Render();
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(ButtonStripFrame(Draws()[0]), f.frame) << "after " << f.stepMs << " ms";
        const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(Draws()[0]);
        EXPECT_FLOAT_EQ(quad.right - quad.left, 10.0f) << "one frame drawn";
    }
    EXPECT_EQ(strip.IsInside(110, 60), 1) << "borders included";
    EXPECT_EQ(strip.IsInside(111, 55), 0) << "one frame wide, not the strip's 40";
    strip.InvalidateDeviceObjects();
}

TEST_F(ButtonTest, FourStateToggleFlipsOnEachReleaseInside)
{
    CFourStateButton button;
    // A failed Create leaves the object usable: the next call succeeds on the same button.
    EXPECT_EQ(button.Create("none"), 1);
    ASSERT_EQ(button.Create("tog"), 0);
    button.RestoreDeviceObjects();
    button.SetPosition(0, 0);
    button.m_nFlags = FOUR_STATE_BUTTON_TOGGLE;
    EXPECT_EQ(Shown(button), 20);
    EXPECT_EQ(button.OnMouseMove(20, 8), 1) << "borders included";
    EXPECT_EQ(Shown(button), 21);
    // No press comes first: for this button a release inside is enough to flip it.
    EXPECT_EQ(button.OnMouseUp(5, 5), 1);
    EXPECT_EQ(Shown(button), 23) << "pushed and hovered";
    EXPECT_EQ(button.OnMouseUp(5, 5), 1);
    EXPECT_EQ(Shown(button), 21);
    EXPECT_EQ(button.OnMouseUp(50, 5), 0);
    // Takes the hover away, so the 22 below means pushed only.
    button.OnMouseMove(50, 5);
    button.OnClick(1);
    EXPECT_EQ(Shown(button), 22);
    // 7 is neither of the toggle's two values, 0 and 1.
    button.OnClick(7);
    EXPECT_EQ(button.OnClick(-1), 0) << "an odd stored value is left alone";
    button.InvalidateDeviceObjects();
}

TEST_F(ButtonTest, FourStatePicturesGoWithALostDeviceAndComeBackWithTheReset)
{
    CFourStateButton button;
    ASSERT_EQ(button.Create("tog"), 0);
    button.RestoreDeviceObjects();
    button.InvalidateDeviceObjects();
    Draws().clear();
    button.Render();
    EXPECT_TRUE(Draws().empty());
    button.RestoreDeviceObjects();
    // Draws() was still empty after the render without pictures, so the single record counted next
    // comes from this call. No second Create is needed, only the restore.
    button.Render();
    EXPECT_EQ(Draws().size(), 1u);
    button.InvalidateDeviceObjects();
}

TEST_F(ButtonTest, CheckBoxHitIncludesBordersAndDrawsItsValue)
{
    CCheckBox box;
    box.Create("chk0", "chk1");
    box.RestoreDeviceObjects();
    // The third value is the width of the hit area, 10 to 50. Its height comes from the 9-pixel
    // picture, 10 to 19, so y = 20 misses.
    box.SetPosition(10, 10, 40);
    EXPECT_EQ(box.HitTest(50, 19), 1);
    EXPECT_EQ(box.HitTest(51, 19), 0);
    EXPECT_EQ(box.HitTest(30, 20), 0);
    // A value other than 0 reads back as 1.
    box.SetChecked(5);
    EXPECT_EQ(box.IsChecked(), 1);
    Draws().clear();
    box.Render();
    EXPECT_EQ(Draws().size(), 1u);
    box.InvalidateDeviceObjects();
}

} // namespace
