// screensize
// Prints "width height": the largest of the sizes the client lists for the first display that
// fits in that display's usable area, for scripts/run.sh to open the client's window with. Exits
// 1 when no size fits.
#include "platform/D3D9Control.h"
#include "screensize/ScreenSize.h"

#include <cstdio>

int main()
{
    const std::vector<orv::DisplayAdapter> adapters = orv::QueryDisplayAdapters();
    const orv::DisplayAdapter& first = adapters.front(); // never empty: without video, an assumed one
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
