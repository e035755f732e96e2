// The whole client as a player drives it: every window a player reaches, opened, drawn, clicked
// and closed through SDL's event queue alone, against the local run's server and sample content.
#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "world/MyGear.h"

namespace
{
IItemWindow* ItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

// The OK button of the open box of that type (left of the box's middle on its button row);
// {-1, -1} while none is open.
POINT BoxOkButton(int type)
{
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    POINT ok{-1, -1};
    if (boxes && boxes->HasBox(type))
        boxes->ForEachBox(type, [&](CMessageBox& box) { ok = {box.m_nX + box.m_nWidth / 2 - 23, box.m_nY + box.m_nHeight - 27}; });
    return ok;
}
} // namespace

TEST_F(WholeClient, TheItemWindowOpensByItsKeyIsDrawnAndClosesByEscape)
{
    size_t done = 0;
    FRAME_PICTURE before;
    double drawn = 0.0;
    bool opened = false, closed = false;
    const int result = Play(
        {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([&](CPictureApplication& app) { return FieldSettled(app); }),
         // B asks whether to stop; yes frees the pointer from the steering.
         Do([&](CPictureApplication&)
            {
                FreezeGameTime();
                hands.Press("B");
            }),
         Until([&](CPictureApplication&) { return BoxOkButton(kStopQuestionBox).x >= 0; }),
         Do([&](CPictureApplication&) { hands.Click(BoxOkButton(kStopQuestionBox)); }),
         Until([&](CPictureApplication&) { return g_pMyGear->IsSteeringSuspended() != 0; }),
         Frames(2),
         Do([&](CPictureApplication&) { SnapNextFrame(); }),
         Until([&](CPictureApplication&) { return Snapped(); }),
         Do([&](CPictureApplication&)
            {
                before = Snap();
                hands.Press("I");
            }),
         Frames(3),
         Do([&](CPictureApplication&)
            {
                opened = ItemWindow() && ItemWindow()->IsShown();
                SnapNextFrame();
            }),
         Until([&](CPictureApplication&) { return Snapped(); }),
         Do([&](CPictureApplication&)
            {
                drawn = ChangedShare(before, Snap(), {0, 241, 429, 241 + 336});
                hands.Press("Escape");
            }),
         Frames(3),
         Do([&](CPictureApplication&) { closed = ItemWindow() && !ItemWindow()->IsShown(); })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(opened);
    EXPECT_GT(drawn, 0.3);
    EXPECT_TRUE(closed);
}
