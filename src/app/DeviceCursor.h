#pragma once
// The program's cursor resources and the device's hardware cursor made from one of them.

#include "platform/D3D9.h"

#include <cstdint>
#include <vector>

// A cursor as the program's resources hold it. A colour cursor has its pixels (0x00RRGGBB) and a
// mask of one byte a pixel, 1 where the screen shows through. A monochrome cursor has no colour
// pixels and a mask of twice the height: the mask's rows, then the image's rows (1 white, 0 black).
struct CURSOR_IMAGE
{
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> colour;
    std::vector<uint8_t> mask;
};

// The main window class's cursor.
constexpr int IDC_MAIN_CURSOR = 101;

// The cursor resource of that id; null when the program has none.
const CURSOR_IMAGE* LoadCursorResource(int resourceId);

// Makes the cursor the device's hardware cursor: its pixels where the mask is clear, transparent
// elsewhere; with the watermark the top-left 12 x 5 pixels are brightened in a fixed pattern.
HRESULT SetDeviceCursor(IDirect3DDevice9* device, const CURSOR_IMAGE& cursor, bool watermark);
