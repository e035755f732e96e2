#pragma once
// Set-up and control of the Direct3D-shaped device beyond its own interface: the adapters it
// lists, the backend it draws with, and the screen being taken from it and given back (by the
// window layer in a full-screen switch, or by tests).

#include "platform/D3D9.h"
#include "platform/d3d/RenderBackend.h"

#include <vector>

namespace orv
{

struct DisplayAdapter
{
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DDISPLAYMODE desktopMode{};
    std::vector<D3DDISPLAYMODE> modes; // in the display's order, any format
    // The desktop less its panels and docks, where a window shows whole; the desktop's size when
    // the display does not say.
    UINT usableWidth = 0, usableHeight = 0;
};

// The display's adapters: SDL's displays (the offscreen driver's one included) with their modes as
// listed below; with no video at all, one adapter of an assumed 1024 x 768 desktop.
std::vector<DisplayAdapter> QueryDisplayAdapters();

// The modes an adapter lists: those the display reports, plus the standard sizes (640 x 480 up to
// 2560 x 1440) that fit within the desktop, in the desktop's format and refresh rate; smallest
// first. A full-screen device of a size the display cannot switch to is shown scaled on a
// full-screen window of the desktop's size.
std::vector<D3DDISPLAYMODE> ListedDisplayModes(const D3DDISPLAYMODE& desktop,
                                               std::vector<D3DDISPLAYMODE> reported);

// The Direct3D object over these adapters; every device it creates draws with a backend from
// `makeBackend`.
IDirect3D9* CreateDirect3D(std::vector<DisplayAdapter> adapters, RenderBackendFactory makeBackend);

// The device's resources: the bytes it keeps of each kind (every managed resource keeps a copy
// here, as Direct3D's managed pool does), then what its backend counts.
void CountDeviceMemory(IDirect3DDevice9* device, MemoryOwners& owners);

// The screen was taken away: the device reports itself lost and drops its drawing.
void LoseDevice(IDirect3DDevice9* device);
// The screen is back: the device reports that it needs a reset.
void AllowDeviceReset(IDirect3DDevice9* device);

} // namespace orv
