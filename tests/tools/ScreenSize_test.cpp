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
        // The desktop size decides which modes are listed, and the usable size then limits the
        // choice. With 1050 usable lines, 1920 x 1080 is too tall and 1680 x 1050 is chosen, so a
        // size that exactly equals the limit still fits. A result of 0 x 0 means that no size
        // fits.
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

// run.sh asks before the start whether the client will find a mode of the size ORV_SCREEN names.
TEST(ScreenSize, TheClientFindsAModeOfASizeSomeDisplayListsFrom800x600Up)
{
    // The adapter's modes come from the same listing function as in the test above, so both tests
    // judge the same list of sizes.
    const auto display = [](UINT width, UINT height)
    {
        orv::DisplayAdapter adapter;
        adapter.desktopMode = {width, height, 60, D3DFMT_X8R8G8B8};
        adapter.modes = orv::ListedDisplayModes(adapter.desktopMode, {});
        return adapter;
    };
    // In the second set only the second display is large enough for 1920 x 1080, so the search has
    // to go past the first adapter.
    const std::vector<orv::DisplayAdapter> one{display(1280, 1024)}, two{display(1280, 1024), display(1920, 1080)};
    struct Case
    {
        const char* name;
        const std::vector<orv::DisplayAdapter>* adapters;
        UINT width, height;
        bool found;
    } const cases[] = {
        {"the display's own size", &one, 1280, 1024, true},
        {"a standard size within it", &one, 1024, 768, true},
        {"larger than the display", &one, 1600, 1200, false},
        {"listed, but below 800 x 600", &one, 640, 480, false},
        {"no size a display lists", &one, 1000, 700, false},
        {"the second display's size", &two, 1920, 1080, true},
    };
    // 640 x 480 checks the lower limit by itself: the display lists it, yet the answer must be no.
    for (const Case& c : cases) EXPECT_EQ(ClientListsSize(*c.adapters, c.width, c.height), c.found) << c.name;
}
