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
};

// The display's adapters: SDL's displays and their modes on a real display; with SDL's offscreen
// driver, or no video at all, one adapter with a fixed list of common modes.
std::vector<DisplayAdapter> QueryDisplayAdapters();

// The Direct3D object over these adapters; every device it creates draws with a backend from
// `makeBackend`.
IDirect3D9* CreateDirect3D(std::vector<DisplayAdapter> adapters, RenderBackendFactory makeBackend);

// The screen was taken away: the device reports itself lost and drops its drawing.
void LoseDevice(IDirect3DDevice9* device);
// The screen is back: the device reports that it needs a reset.
void AllowDeviceReset(IDirect3DDevice9* device);

} // namespace orv
