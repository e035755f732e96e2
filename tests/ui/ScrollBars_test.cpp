// Scroll bars: steps from the item count, dragging by whole steps, the clicked row, the step
// bar's snapping, wheel and thumb picture, and the owner-relative bar's drag.
#include "ui/ButtonScrollBar.h"
#include "ui/ScrollBars.h"

#include "UiFixture.h"
#include "data/OptionRecords.h"
#include "faces/GameState.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"

#include <utility>

using orv::test::SolidPng;

namespace
{

class ScrollBarTest : public orv::test::UiTest
{
};

TEST(ScrollBar, StepsFollowTheItemCount)
{
    CScrollBar bar(0, 10, 10, 100, 4, 12, 20, nullptr, 0);
    struct CASE
    {
        int items, steps;
    } cases[] = {{10, 7}, {3, 0}, {0, 0}, {4, 1}};
    for (const CASE& c : cases)
    {
        bar.SetItemCount(c.items);
        EXPECT_EQ(bar.GetSteps(), c.steps) << c.items;
    }
}

TEST(ScrollBar, DragMovesByWholeStepsFromTheLastStepPoint)
{
    // Track at (50, 0), 100 long, thumb 20 long and 12 wide drawn 4 left of the track.
    CScrollBar bar(0, 50, 0, 100, 4, 12, 20, nullptr, 0);
    bar.SetItemCount(11); // 8 steps: 10 pixels each
    EXPECT_EQ(bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 40)), 1) << "not dragging";
    EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 10)), 2);
    EXPECT_EQ(bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 35)), 2);
    EXPECT_EQ(bar.GetPosition(), 2);
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 40));
    EXPECT_EQ(bar.GetPosition(), 2) << "the 5 pixels left over are not carried";
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 500));
    EXPECT_EQ(bar.GetPosition(), 8) << "clamped to the last step";
    bar.WndProc(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 0)), 1);

    CScrollBar cramped(0, 50, 0, 20, 4, 12, 20, nullptr, 0);
    cramped.SetItemCount(11);
    cramped.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 10));
    EXPECT_EQ(cramped.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 90)), 1) << "no room to move: no division";
    EXPECT_EQ(cramped.GetPosition(), 0);
}

// In flight a press and a drag reach the bar mirrored as the option record says, as the wheel does.
TEST(ScrollBar, PressesAndDragsSeeThePointerAsTheFieldMirrorsIt)
{
    CFakeAppServices app;
    app.SetScreen(800, 600);
    app.ChangeGameState(GAME_STATE_FIELD);
    SYSTEM_OPTION option{};
    option.nMirrorMouseY = 1;
    SYSTEM_OPTION* const kept = std::exchange(g_pSystemOption, &option);
    CScrollBar bar(0, 50, 0, 100, 4, 12, 20, nullptr, 0);
    bar.SetItemCount(11); // 8 steps of 10 pixels
    EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 590)), 2) << "y 10, on the thumb";
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(50, 565));
    EXPECT_EQ(bar.GetPosition(), 2) << "25 pixels down as the field sees it";
    bar.WndProc(WM_LBUTTONUP, 0, 0);
    g_pSystemOption = kept;
}

TEST(ScrollBar, PressInTheListAreaNamesTheRowUnderIt)
{
    CScrollBar bar(0, 300, 0, 100, 4, 12, 20, nullptr, 0);
    bar.SetItemCount(20);
    bar.SetWheelArea(0, 100, 200, 200); // rows of 25 pixels
    bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 5)); // 17 steps of 4 pixels
    for (int i = 0; i < 5; ++i) bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(300, 5 + 5 * (i + 1)));
    bar.WndProc(WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(bar.GetPosition(), 5);
    EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 160)), 1) << "left to the owner too";
    EXPECT_EQ(bar.GetClickedRow(), 7);
    bar.Reset();
    EXPECT_EQ(bar.GetClickedRow(), -1);
}

TEST_F(ScrollBarTest, StepBarPlacesSnapsAndWheelsWithinItsSteps)
{
    CFakeWindows windows;
    windows.hud.interfaceArchive = OpenArchive({{"thumb", SolidPng(8, 16)}});
    CStepScrollBar bar;
    bar.Create(4, "thumb");
    bar.RestoreDeviceObjects();
    bar.SetTrack(100, 40, 8, 120);
    bar.SetLastStep(10); // 6 steps of 20 pixels
    bar.SetPosition(3);
    EXPECT_FLOAT_EQ(bar.GetThumbY(), 100.0f);
    bar.SetPosition(6);
    EXPECT_EQ(bar.OnWheel(-120), 6) << "already the last step";
    EXPECT_EQ(bar.OnWheel(120), 5);

    bar.DragThumb(0, 40 + 20 * 2 + 9); // just above the middle between steps 2 and 3
    EXPECT_EQ(bar.GetPosition(), 2);
    bar.DragThumb(0, 40 + 20 * 2 + 11);
    EXPECT_EQ(bar.GetPosition(), 3);

    CStepScrollBar few;
    few.Create(4, "none");
    few.SetTrack(0, 0, 8, 120);
    few.SetLastStep(3); // fewer items than rows
    EXPECT_EQ(few.OnWheel(-120), 0);
    few.DragThumb(0, 500);
    EXPECT_EQ(few.GetPosition(), 0);

    bar.SetThumbLength(-1);
    EXPECT_FALSE(bar.IsThumbVisible());
    bar.SetThumbLength(10);
    Draws().clear();
    bar.Render();
    ASSERT_EQ(Draws().size(), 1u);
    const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(Draws()[0]);
    EXPECT_FLOAT_EQ(quad.bottom - quad.top, 10) << "the top 10 of the 16-pixel thumb";
    bar.InvalidateDeviceObjects();
}

TEST_F(ScrollBarTest, ButtonBarFollowsItsOwnerAndMapsTheThumbOntoTheItems)
{
    int ownerX = 100, ownerY = 200;
    // 30 items, 10 visible: first items 0..20 over a travel of 54 - 20 = 34 pixels.
    CButtonScrollBar bar(OpenArchive({{"bthumb", SolidPng(12, 20)}, {"btrack", SolidPng(12, 54)}}), &ownerX, &ownerY,
                         50, 10, 12, 20, 30, 10, 54);
    bar.SetImages("bthumb", "btrack", "nothing", nullptr);
    bar.RestoreDeviceObjects();
    ownerX = 300; // the owner moved: the bar's top-left is now (350, 210)

    EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(155, 215)), 1) << "where the bar was";
    EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(355, 215)), 2);
    struct CASE
    {
        int y, offset, first;
    } cases[] = {{215 + 17, 17, 10}, {215 + 1, 1, 0}, {215 + 34, 34, 20}, {215 + 80, 34, 20}, {100, 0, 0}};
    for (const CASE& c : cases)
    {
        bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(355, c.y));
        EXPECT_EQ(bar.GetThumbOffset(), c.offset) << c.y;
        EXPECT_EQ(bar.GetFirstItem(), c.first) << c.y;
    }
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(355, 215 + 17));
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(500, 215 + 30));
    EXPECT_EQ(bar.GetFirstItem(), 10) << "off the bar the thumb stays";
    bar.WndProc(WM_LBUTTONUP, 0, 0);
    bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(355, 215 + 30));
    EXPECT_EQ(bar.GetFirstItem(), 10) << "released";

    // Arrows of height 0 are hit on one line each: the bar's top and the line below the track.
    struct ARROW_CASE
    {
        int y, up, down;
    } arrows[] = {{210, 1, 0}, {211, 0, 0}, {210 + 54, 0, 1}, {210 + 55, 0, 0}};
    for (const ARROW_CASE& c : arrows)
    {
        bar.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(355, c.y));
        EXPECT_EQ(bar.GetUpState(), c.up) << c.y;
        EXPECT_EQ(bar.GetDownState(), c.down) << c.y;
        EXPECT_EQ(bar.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(355, c.y)), c.up || c.down ? 2 : 1) << c.y;
        EXPECT_EQ(bar.GetUpState(), c.up * 2) << c.y;
        EXPECT_EQ(bar.GetDownState(), c.down * 2) << c.y;
        bar.WndProc(WM_LBUTTONUP, 0, 0);
    }

    Draws().clear();
    bar.Render();
    ASSERT_EQ(Draws().size(), 2u) << "no arrows in the archive";
    const orv::test::SpriteQuad thumb = orv::test::ReadSpriteQuad(Draws()[1]);
    EXPECT_FLOAT_EQ(thumb.top, 210.0f + 17.0f) << "the thumb over the track";

    // A thumb as long as its track has no travel: dragging moves nothing and divides by nothing.
    CButtonScrollBar full(nullptr, &ownerX, &ownerY, 0, 0, 12, 40, 30, 10, 40);
    full.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(305, 205));
    full.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(305, 205));
    EXPECT_EQ(full.GetFirstItem(), 0);
    full.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(305, 400));
    EXPECT_EQ(full.GetFirstItem(), 20);
    bar.InvalidateDeviceObjects();
}

} // namespace
