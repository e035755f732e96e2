#pragma once
// Where the pointer is as the windows see it.

#include "platform/Types.h"

// The pointer as the windows of the field see it: mirrored as the option record says, except
// while the target HUD steers with a free pointer.
void AdjustUiPosition(POINT* point);
// The mouse point of a window message's lParam, and the cursor's client point, as the windows
// see them.
POINT UiPointOf(LPARAM lParam);
POINT UiCursorPoint();
// The height the lower windows keep for themselves at the common screen heights; 0 at others.
int GetUiBaseOffset();
// x and y become the screen's width over x and its height over y (the screen's scale against a
// layout of x by y), when x times y is positive; otherwise they stay.
void ScaleToScreen(float& x, float& y);
