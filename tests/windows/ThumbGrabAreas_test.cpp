// The step scroll bars whose held thumb stays held while the pointer keeps near the thumb: the grab
// area reaches a margin around the thumb at the track's top, measured by the thumb's own height,
// whatever the track's length.
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "ui/UiFixture.h"
#include "windows/missions/MissionMapWindow.h"
#include "windows/missions/MissionScenarioList.h"
#include "windows/missions/MissionTestHost.h"
#include "windows/missions/MissionTextBox.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/war/WarTestHost.h"
#include "windows/war/arena/ArenaMatchWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Lays out five windows with a step scroll bar so that each thumb rests at a known screen point,
// then presses it and moves the pointer to the limits of its grab area. The windows differ in how
// they are placed, how they take the mouse and what a followed move returns, so a table holds
// these as callables and numbers. One loop works through the table: layout first, then a fresh
// press before each move tried. The picture that gives the thumb its size comes from the fixture,
// so the drawn height and the expected limits share one constant.
constexpr int kThumbWidth = 11, kThumbHeight = 20;

LPARAM PressPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class ThumbGrabAreas : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The thumb picture is made from the same constants as the limits below, so a changed
        // height moves both together.
        windows.hud.interfaceArchive = OpenArchive({{"c_scrlb", orv::test::SolidPng(kThumbWidth, kThumbHeight)}});
    }
    void TearDown() override
    {
        operatorWindow.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    // Declared ahead of the windows, so it is built before them and destroyed after them.
    CWindowScreenApp app{device.device, 1024, 768};
    CFakeWindows windows;
    mission_test::CRecordingMissionHost missionHost;
    war_test::CRecordingWarHost warHost;
    CMissionScenarioList scenarios;
    CMissionMapWindow map;
    CMissionTextBox text;
    COperatorWindow operatorWindow;
    CArenaResultWindow result;
};
} // namespace

TEST_F(ThumbGrabAreas, AHeldThumbIsLetGoBeyondTheMarginAroundIt)
{
    struct CASE
    {
        const char* window;
        std::function<void()> layout;
        // The press and the move as the window takes them: the move's result while the thumb follows.
        std::function<int(int, int)> press, move;
        // 1 for the windows called through their own mouse methods, 2 for those driven through
        // WndProc.
        int follows;
        // Top left corner of the thumb at the track's top, in screen pixels, and how far the area
        // reaches past it; 100 is five thumb heights, the map's 30 one and a half.
        int trackX, trackY, margin;
    };
    const CASE cases[] = {
        {"scenario list",
         [&]
         {
             scenarios.Init(18);
             scenarios.RestoreDeviceObjects();
             // The thumb's place follows from these numbers: 100 + 229 = 329 across and 300 - 34 =
             // 266 down.
             scenarios.SetLayout(100, 300, 21, 5, 229, -34, 220, 360);
         },
         [&](int x, int y)
         {
             int group = 0, id = 0;
             return scenarios.OnLButtonDown(x, y, group, id);
         },
         [&](int x, int y) { return scenarios.OnMouseMove(x, y); }, 1, 329, 266, 100},
        {"mission map",
         [&]
         {
             map.InitDeviceObjects();
             map.RestoreDeviceObjects();
             map.SetPosition(100, 200, 505, 90);
         },
         [&](int x, int y) { return map.OnLButtonDown(x, y); }, [&](int x, int y) { return map.OnMouseMove(x, y); },
         1, 595, 200, 30},
        {"mission text",
         [&]
         {
             const int flags[2] = {5, 4}, sizes[2] = {17, 9};
             text.Create(2, flags, sizes);
             text.RestoreDeviceObjects();
             // Here the track is at 300 + 492 = 792 and 52 + 58 = 110.
             text.Layout(300, 52, 287, 492, 58, 460);
         },
         [&](int x, int y) { return text.OnLButtonDown(x, y); }, [&](int x, int y) { return text.OnMouseMove(x, y); },
         1, 792, 110, 100},
        {"operator talk",
         [&]
         {
             operatorWindow.InitDeviceObjects();
             operatorWindow.RestoreDeviceObjects();
         },
         [&](int x, int y) { return operatorWindow.GetTalkWindow()->WndProc(WM_LBUTTONDOWN, 0, PressPoint(x, y)); },
         [&](int x, int y) { return operatorWindow.GetTalkWindow()->WndProc(WM_MOUSEMOVE, 0, PressPoint(x, y)); }, 2,
         1024 - 20, 768 - 168, 100},
        // Without its background the table is centred on a point.
        {"arena result",
         [&]
         {
             result.InitDeviceObjects();
             result.RestoreDeviceObjects();
         },
         [&](int x, int y) { return result.WndProc(WM_LBUTTONDOWN, 0, PressPoint(x, y)); },
         [&](int x, int y) { return result.WndProc(WM_MOUSEMOVE, 0, PressPoint(x, y)); }, 2, 512 + 366, 384 + 203, 100},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.window);
        c.layout();
        // For the scenario list the area runs from 229 to 429 across and from 166 to 386 down. The
        // thumb's height is added below only, because trackY is its top; its width is not added on
        // the right.
        const int left = c.trackX - c.margin, right = c.trackX + c.margin;
        const int top = c.trackY - c.margin, bottom = c.trackY + kThumbHeight + c.margin;
        // Each corner of the area keeps the thumb; one pixel past an edge lets it go.
        for (auto [x, y] : {std::pair{left, top}, std::pair{right, bottom}})
        {
            // No round sends a button release, so each one begins with its own press, one pixel
            // inside the thumb's corner.
            ASSERT_NE(c.press(c.trackX + 1, c.trackY + 1), 0) << "a press on the thumb holds it";
            EXPECT_EQ(c.move(x, y), c.follows) << x << "," << y;
        }
        // Each of these points breaks one limit and keeps the other three, so a failure tells
        // which edge is wrong.
        for (auto [x, y] : {std::pair{left - 1, top}, std::pair{right + 1, top}, std::pair{left, top - 1},
                            std::pair{right, bottom + 1}})
        {
            ASSERT_NE(c.press(c.trackX + 1, c.trackY + 1), 0);
            EXPECT_NE(c.move(x, y), c.follows) << x << "," << y;
            // Coming back onto the thumb itself must not take hold again without a new press.
            EXPECT_NE(c.move(c.trackX, c.trackY), c.follows) << "let go, the thumb no longer follows";
        }
    }
}
