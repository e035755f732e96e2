// The game main's small pilot panel under the pointer: its close area and its title bar.
#include "CommunityPageFixture.h"

#include "platform/Cursor.h"
#include "windows/social/UserInfoWindow.h"

namespace
{
// The panel takes its pictures from the same interface art as the community window.
class UserInfoWindowTest : public CommunityPageTest
{
protected:
    void SetUp() override
    {
        CommunityPageTest::SetUp();
        panel.SetGameData(&archive);
        panel.InitDeviceObjects();
        panel.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        panel.InvalidateDeviceObjects();
        panel.DeleteDeviceObjects();
        CommunityPageTest::TearDown();
    }
    int Press(UINT msg, int px, int py)
    {
        SetCursorPos(px, py);
        return panel.WndProc(msg, 0, 0);
    }

    CUserInfoWindow panel;
};

TEST_F(UserInfoWindowTest, TheCloseAreaHidesItAndTheTitleBarDragsIt)
{
    const int x = panel.GetX(), y = panel.GetY();
    struct CASE
    {
        int dx, dy;
        int result;
        bool shown; // after the press
    };
    // The close area is [x + 250, x + 262) by [y + 5, y + 16); the rest of the top 20 rows drags.
    const CASE cases[] = {{250, 5, UI_MESSAGE_CONSUMED, false},    {261, 15, UI_MESSAGE_CONSUMED, false},
                          {262, 5, UI_MESSAGE_CONSUMED, true},     {250, 16, UI_MESSAGE_CONSUMED, true},
                          {267, 19, UI_MESSAGE_CONSUMED, true},    {268, 10, UI_MESSAGE_NOT_CONSUMED, true},
                          {100, 20, UI_MESSAGE_NOT_CONSUMED, true}};
    for (const CASE& c : cases)
    {
        panel.SetShown(TRUE);
        EXPECT_EQ(Press(WM_LBUTTONDOWN, x + c.dx, y + c.dy), c.result) << c.dx << "," << c.dy;
        EXPECT_EQ(panel.IsShown() != FALSE, c.shown) << c.dx << "," << c.dy;
        EXPECT_EQ(Press(WM_LBUTTONUP, x + c.dx, y + c.dy), UI_MESSAGE_NOT_CONSUMED) << "a release ends a drag only";
        EXPECT_EQ(panel.GetX(), x);
    }
    // Dragged by its title bar, it follows the pointer until the release.
    Press(WM_LBUTTONDOWN, x + 10, y + 10);
    EXPECT_EQ(Press(WM_MOUSEMOVE, x - 30, y + 60), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(panel.GetX(), x - 40);
    EXPECT_EQ(panel.GetY(), y + 50);
    Press(WM_LBUTTONUP, x - 30, y + 60);
    EXPECT_EQ(Press(WM_MOUSEMOVE, x, y), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(panel.GetX(), x - 40);
}
} // namespace
