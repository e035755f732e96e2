#pragma once
// The window size of a local run: the largest of the sizes the client lists for a display that
// the display's usable area (its desktop less panels and docks) holds whole.

#include "platform/D3D9.h"
#include "platform/D3D9Control.h"

#include <cstdint>
#include <vector>

struct SCREEN_SIZE
{
    UINT width = 0, height = 0; // 0 x 0: no listed size fits
};

// Largest by area, the first listed of equal areas.
SCREEN_SIZE LargestListedSizeWithin(const std::vector<D3DDISPLAYMODE>& listed, UINT usableWidth, UINT usableHeight);
// Whether the client finds a display mode of that size for its window: one some display lists,
// of at least 800 x 600 (the client leaves smaller modes out of its device list).
bool ClientListsSize(const std::vector<orv::DisplayAdapter>& adapters, UINT width, UINT height);
