// The display's adapters and modes, as SDL reports them.

#include "platform/D3D9Control.h"

#include "platform/DebugOut.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv
{
namespace
{
D3DFORMAT DisplayFormatOf(Uint32 sdlFormat)
{
    switch (SDL_BITSPERPIXEL(sdlFormat))
    {
    case 15:
        return D3DFMT_X1R5G5B5;
    case 16:
        return SDL_PIXELTYPE(sdlFormat) == SDL_PIXELTYPE_PACKED16 &&
                       SDL_PIXELLAYOUT(sdlFormat) == SDL_PACKEDLAYOUT_1555
                   ? D3DFMT_X1R5G5B5
                   : D3DFMT_R5G6B5;
    default:
        return D3DFMT_X8R8G8B8;
    }
}

void Describe(DisplayAdapter& adapter, const char* description, int index)
{
    std::snprintf(adapter.identifier.Driver, sizeof(adapter.identifier.Driver), "orv-opengl");
    std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description), "%s", description);
    std::snprintf(adapter.identifier.DeviceName, sizeof(adapter.identifier.DeviceName), "\\\\.\\DISPLAY%d",
                  index + 1);
    adapter.identifier.WHQLLevel = 1;
}

// With no real display (SDL's offscreen driver, or no video at all) the device offers the sizes a
// player may pick in the launcher, in 32 and 16 bits.
DisplayAdapter FixedAdapter()
{
    static constexpr UINT kSizes[][2] = {{640, 480},  {800, 600},   {1024, 768}, {1152, 864},
                                         {1280, 960}, {1280, 1024}, {1600, 1200}};
    DisplayAdapter adapter;
    Describe(adapter, "Offscreen display", 0);
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (const auto& size : kSizes) adapter.modes.push_back({size[0], size[1], 60, format});
    adapter.desktopMode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    return adapter;
}
} // namespace

std::vector<DisplayAdapter> QueryDisplayAdapters()
{
    // The Direct3D object is made before the window, so video may not be running yet: hold it
    // for the query (SDL counts the holds, the window layer's included).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DbgOut("Display modes: %s; using the fixed list", SDL_GetError());
        return {FixedAdapter()};
    }
    std::vector<DisplayAdapter> adapters;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool realDisplay =
        driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    for (int display = 0; realDisplay && display < SDL_GetNumVideoDisplays(); ++display)
    {
        DisplayAdapter adapter;
        const char* name = SDL_GetDisplayName(display);
        Describe(adapter, name ? name : "Display", display);
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display, &mode) != 0) continue;
        adapter.desktopMode = {UINT(mode.w), UINT(mode.h), UINT(mode.refresh_rate),
                               DisplayFormatOf(mode.format)};
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i)
        {
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            adapter.modes.push_back(
                {UINT(mode.w), UINT(mode.h), UINT(mode.refresh_rate), DisplayFormatOf(mode.format)});
        }
        adapters.push_back(std::move(adapter));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (adapters.empty()) adapters.push_back(FixedAdapter());
    return adapters;
}

} // namespace orv
