#pragma once
// The game's windows as the interface manager's passes reach them: through their families, so
// that the windows a test binds are the ones the passes drive. Internal to the interface manager.

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "ui/UIWindow.h"

namespace interface_faces
{
inline ITutorial* Tutorial()
{
    return faces::Window<&IMissionWindows::Tutorial>();
}

inline bool TutorialRuns()
{
    const ITutorial* tutorial = Tutorial();
    return tutorial && tutorial->IsRunning();
}

// Passes a message to a window that may not exist.
inline int Pass(IWindow* window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return window ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

inline void TickIf(IWindow* window)
{
    if (window) window->Tick();
}

inline void RenderIf(IWindow* window)
{
    if (window) window->Render();
}
} // namespace interface_faces
