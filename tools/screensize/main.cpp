// screensize
// Prints "width height": the largest of the sizes the client lists for the first display that
// fits in that display's usable area, for scripts/run.sh to open the client's window with. Exits
// 1 when no size fits.
// screensize WIDTH HEIGHT: exits 0 when the client finds a display mode of that size; otherwise
// prints the first display's size, "width x height", and exits 2.
#include "platform/D3D9Control.h"
#include "screensize/ScreenSize.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const std::vector<orv::DisplayAdapter> adapters = orv::QueryDisplayAdapters();
    const orv::DisplayAdapter& first = adapters.front(); // never empty: without video, an assumed one
    if (argc == 3)
    {
        const auto width = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
        const auto height = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
        if (ClientListsSize(adapters, width, height)) return 0;
        std::printf("%u x %u\n", first.desktopMode.Width, first.desktopMode.Height);
        return 2;
    }
    const SCREEN_SIZE size = LargestListedSizeWithin(first.modes, first.usableWidth, first.usableHeight);
    if (size.width == 0)
    {
        std::fprintf(stderr, "screensize: no size of the client fits in %u x %u\n", first.usableWidth,
                     first.usableHeight);
        return 1;
    }
    std::printf("%u %u\n", size.width, size.height);
    return 0;
}
