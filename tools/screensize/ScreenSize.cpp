/*
 * Picks the biggest display mode that fits a usable area, and tests whether an exact size is
 * listed, from the caller's lists alone.
 */
#include "screensize/ScreenSize.h"

SCREEN_SIZE LargestListedSizeWithin(const std::vector<D3DDISPLAYMODE>& listed, UINT usableWidth, UINT usableHeight)
{
    SCREEN_SIZE best;
    // Widened before multiplying, as 65536 x 65536 would wrap to 0 in 32 bits.
    auto area = [](UINT width, UINT height) { return uint64_t{width} * height; };
    for (const D3DDISPLAYMODE& mode : listed)
    {
        if (mode.Width > usableWidth || mode.Height > usableHeight) continue;
        // With >= the last of equal areas would win.
        if (area(mode.Width, mode.Height) > area(best.width, best.height)) best = {mode.Width, mode.Height};
    }
    return best;
}

bool ClientListsSize(const std::vector<orv::DisplayAdapter>& adapters, UINT width, UINT height)
{
    constexpr UINT kLeastWidth = 800, kLeastHeight = 600;
    // One short side is enough to refuse: 1024 x 500 fails even when listed.
    if (width < kLeastWidth || height < kLeastHeight) return false;
    for (const orv::DisplayAdapter& adapter : adapters)
        for (const D3DDISPLAYMODE& mode : adapter.modes)
            if (mode.Width == width && mode.Height == height) return true;
    return false;
}
