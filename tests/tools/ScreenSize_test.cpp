// The window size a local run asks for: the largest of the client's sizes for the display that the
// display's usable area holds whole.
#include "platform/D3D9Control.h"
#include "screensize/ScreenSize.h"

#include <gtest/gtest.h>

TEST(ScreenSize, TheLargestOfTheClientsSizesThatTheUsableAreaHolds)
{
    struct Case
    {
        const char* display;
        UINT desktopWidth, desktopHeight, usableWidth, usableHeight, width, height;
    } const cases[] = {
        {"a 1280 x 1024 screen, too small for 1600 x 900, gets its own size", 1280, 1024, 1280, 1024, 1280, 1024},
        {"a panel takes 30 lines: the next listed size that fits", 1280, 1024, 1280, 994, 1280, 960},
        {"a wide screen with a panel", 1920, 1080, 1920, 1050, 1680, 1050},
        {"a usable area below every size: none", 1024, 768, 600, 400, 0, 0},
    };
    for (const Case& c : cases)
    {
        const D3DDISPLAYMODE desktop{c.desktopWidth, c.desktopHeight, 60, D3DFMT_X8R8G8B8};
        const SCREEN_SIZE size =
            LargestListedSizeWithin(orv::ListedDisplayModes(desktop, {}), c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.display;
        EXPECT_EQ(size.height, c.height) << c.display;
    }
}
