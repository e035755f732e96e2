#pragma once
// The window size of a local run: the largest of the sizes the client lists for a display that
// the display's usable area (its desktop less panels and docks) holds whole.

#include "platform/D3D9.h"

#include <cstdint>
#include <vector>

struct SCREEN_SIZE
{
    UINT width = 0, height = 0; // 0 x 0: no listed size fits
};

// Largest by area, the first listed of equal areas.
SCREEN_SIZE LargestListedSizeWithin(const std::vector<D3DDISPLAYMODE>& listed, UINT usableWidth, UINT usableHeight);
