#pragma once
// The game's windows as the handlers reach them: through the faces of their families, null while
// a window does not exist (internal to handlers/).

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"

namespace handler_windows
{
// The in-game message boxes; null outside the game.
inline IMessageBoxes* GameBoxes()
{
    return faces::Window<&IHudWindows::MessageBoxes>();
}

inline ITutorial* Tutorial()
{
    return faces::Window<&IMissionWindows::Tutorial>();
}

// The open building's kind (-1: none) and whether that building's window exists.
inline int OpenBuildingKind()
{
    const ICityWindows* city = faces::City();
    return city ? city->GetOpenBuildingKind() : -1;
}

inline bool HasBuildingWindow(int kind)
{
    const ICityWindows* city = faces::City();
    return city && city->HasBuildingWindow(kind);
}

inline int32_t OpenBuildingIndex()
{
    const ICityWindows* city = faces::City();
    return city ? city->GetOpenBuildingIndex() : 0;
}

inline IWarehouseWindow* Warehouse()
{
    return faces::Window<&ICityWindows::WarehouseWindow>();
}

// The item window's money record; 0 while no item family is bound.
inline int64_t Money()
{
    const IItemWindows* items = faces::Items();
    return items ? items->GetMoney() : 0;
}

inline bool IsBuildingOpen(int kind)
{
    const ICityWindows* city = faces::City();
    return city && city->IsBuildingOpen(kind);
}

// The model the war windows draw from; null while no war family is bound.
inline WAR_WINDOWS_MODEL* WarModel()
{
    IWarWindows* war = faces::War();
    return war ? &war->Model() : nullptr;
}

// The nation (22) or outpost (23) building's window; null while it does not exist.
inline INationWindow* NationWindow(int kind)
{
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    return city ? city->GetNationWindow(kind) : nullptr;
}
} // namespace handler_windows
