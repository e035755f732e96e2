// The display's adapters and modes, as SDL reports them, completed with the standard sizes.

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
// The sizes every adapter lists on the system the game was made for, whatever the monitor says.
// X servers without RandR modes (Xvfb, many virtual machines), Wayland and single-mode monitors
// report only the desktop, and a windowed game of another size could not start.
constexpr UINT kStandardSizes[][2] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 768},
    {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},
    {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440},
};

// Without any video at all the window cannot open either; the list only has to be plausible.
constexpr D3DDISPLAYMODE kAssumedDesktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
// SDL's offscreen driver reports a 1024 x 768 desktop but draws its windows into memory, where no
// monitor limits their size: it lists every standard size.
constexpr UINT kOffscreenLimit[2] = {2560, 1440};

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

D3DDISPLAYMODE ModeOf(const SDL_DisplayMode& mode)
{
    return {UINT(mode.w), UINT(mode.h), UINT(mode.refresh_rate), DisplayFormatOf(mode.format)};
}

void Describe(DisplayAdapter& adapter, const char* description, int index)
{
    std::snprintf(adapter.identifier.Driver, sizeof(adapter.identifier.Driver), "orv-opengl");
    std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description), "%s", description);
    std::snprintf(adapter.identifier.DeviceName, sizeof(adapter.identifier.DeviceName), "\\\\.\\DISPLAY%d",
                  index + 1);
    adapter.identifier.WHQLLevel = 1;
}

DisplayAdapter AssumedAdapter()
{
    DisplayAdapter adapter;
    Describe(adapter, "Display", 0);
    adapter.desktopMode = kAssumedDesktop;
    adapter.usableWidth = kAssumedDesktop.Width;
    adapter.usableHeight = kAssumedDesktop.Height;
    adapter.modes = ListedDisplayModes(kAssumedDesktop, {});
    return adapter;
}
} // namespace

std::vector<D3DDISPLAYMODE> ListedDisplayModes(const D3DDISPLAYMODE& desktop,
                                               std::vector<D3DDISPLAYMODE> reported)
{
    // SDL's offscreen driver reports a mode of no size beside its desktop.
    std::erase_if(reported, [](const D3DDISPLAYMODE& m) { return m.Width == 0 || m.Height == 0; });
    auto sameSize = [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
    { return a.Width == b.Width && a.Height == b.Height && a.Format == b.Format; };
    std::vector<D3DDISPLAYMODE> modes;
    for (const D3DDISPLAYMODE& mode : reported)
        if (std::none_of(modes.begin(), modes.end(),
                         [&](const D3DDISPLAYMODE& m)
                         { return sameSize(m, mode) && m.RefreshRate == mode.RefreshRate; }))
            modes.push_back(mode);
    // A size the display reported keeps its own refresh rates; an added one gets the desktop's.
    auto add = [&](UINT width, UINT height)
    {
        const D3DDISPLAYMODE mode{width, height, desktop.RefreshRate, desktop.Format};
        if (std::none_of(modes.begin(), modes.end(),
                         [&](const D3DDISPLAYMODE& m) { return sameSize(m, mode); }))
            modes.push_back(mode);
    };
    if (desktop.Width > 0 && desktop.Height > 0) add(desktop.Width, desktop.Height);
    for (const auto& [width, height] : kStandardSizes)
        if (width <= desktop.Width && height <= desktop.Height) add(width, height);
    // Smallest first, as the system lists them.
    std::stable_sort(modes.begin(), modes.end(),
                     [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
                     {
                         if (a.Width != b.Width) return a.Width < b.Width;
                         if (a.Height != b.Height) return a.Height < b.Height;
                         return a.RefreshRate < b.RefreshRate;
                     });
    return modes;
}

std::vector<DisplayAdapter> QueryDisplayAdapters()
{
    // The Direct3D object is made before the window, so video may not be running yet: hold it
    // for the query (SDL counts the holds, the window layer's included).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DbgOut("Display modes: %s; assuming a desktop of %ux%u", SDL_GetError(), kAssumedDesktop.Width,
               kAssumedDesktop.Height);
        return {AssumedAdapter()};
    }
    std::vector<DisplayAdapter> adapters;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display, &mode) != 0) continue;
        DisplayAdapter adapter;
        const char* name = SDL_GetDisplayName(display);
        Describe(adapter, name ? name : "Display", display);
        adapter.desktopMode = ModeOf(mode);
        SDL_Rect usable{};
        const bool haveUsable = SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0;
        adapter.usableWidth = haveUsable ? UINT(usable.w) : adapter.desktopMode.Width;
        adapter.usableHeight = haveUsable ? UINT(usable.h) : adapter.desktopMode.Height;
        std::vector<D3DDISPLAYMODE> reported;
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i)
            if (SDL_GetDisplayMode(display, i, &mode) == 0) reported.push_back(ModeOf(mode));
        D3DDISPLAYMODE limit = adapter.desktopMode;
        if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0)
        {
            reported.push_back(adapter.desktopMode);
            limit.Width = kOffscreenLimit[0];
            limit.Height = kOffscreenLimit[1];
        }
        adapter.modes = ListedDisplayModes(limit, std::move(reported));
        adapters.push_back(std::move(adapter));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (adapters.empty()) adapters.push_back(AssumedAdapter());
    return adapters;
}

} // namespace orv
