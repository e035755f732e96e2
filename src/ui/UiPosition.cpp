/*
 * Converts message and cursor positions into the coordinates the windows use, and holds two
 * helpers that depend on the screen size. UiPointOf and UiCursorPoint both end in
 * AdjustUiPosition, so the two sources agree on mirroring.
 */
#include "ui/UiPosition.h"

#include "data/OptionRecords.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/UiServices.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"

void AdjustUiPosition(POINT* point)
{
    if (!point || GetAppGameState() != GAME_STATE_FIELD || !g_pSystemOption) return;
    if (const ITargetHud* targets = faces::Window<&IHudWindows::TargetHud>();
        targets && targets->GetCursorMode() == 0)
        return;
    // On a screen 1024 wide, x 100 becomes 924.
    if (g_pSystemOption->nMirrorMouseX == 1) point->x = static_cast<LONG>(GetAppBackBufferWidth()) - point->x;
    if (g_pSystemOption->nMirrorMouseY == 1) point->y = static_cast<LONG>(GetAppBackBufferHeight()) - point->y;
}

int GetUiBaseOffset()
{
    switch (GetAppBackBufferHeight())
    {
    case 720:
    case 768:
    case 800:
        return 255;
    case 900:
    case 960:
    case 1024:
    case 1050:
    case 1080:
    case 1200:
        return 388;
    default:
        return 0;
    }
}

void ScaleToScreen(float& x, float& y)
{
    // The test also keeps zero out of the divisions. An 800 by 600 layout on a 1024 by 768 screen
    // gives 1.28 for both.
    if (!(x * y > 0.0f)) return;
    x = static_cast<float>(GetAppBackBufferWidth()) / x;
    y = static_cast<float>(GetAppBackBufferHeight()) / y;
}

POINT UiPointOf(LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    AdjustUiPosition(&point);
    return point;
}

POINT UiCursorPoint()
{
    POINT point{};
    GetCursorPos(&point);
    // Mirroring measures from the back buffer's size, so the point has to be in client coordinates
    // first.
    ScreenToClient(GetAppWindow(), &point);
    AdjustUiPosition(&point);
    return point;
}
