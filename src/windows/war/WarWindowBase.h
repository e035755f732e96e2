#pragma once
// War windows are toolkit windows implementing their faces.

#include "windows/FacedWindow.h"

template <class Face>
using CWarFacedWindow = CFacedWindow<Face>;

// The mouse point of a window message, corrected for the mirrored interface.
POINT WarUiPoint(LPARAM lParam);
// The cursor as the windows see it, for the wheel, whose message carries a screen point.
POINT WarCursorPoint();
int WarScreenWidth();
int WarScreenHeight();
