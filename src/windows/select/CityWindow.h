#pragma once
// The city window with its building windows.
// Least form until the city windows are built: the arena building's team list and a count of
// button refreshes.

#include "windows/war/ArenaTeamListWindow.h"

#include <memory>

constexpr int CITY_BUILDING_ARENA = 18;

class CCityWindow
{
public:
    virtual ~CCityWindow() = default;
    void RefreshBuildingButtons() { ++m_nButtonRefreshes; }
    // Closes the open building screen (least form: keeps the argument).
    void CloseBuilding(int how) { m_nLastCloseBuilding = how; }
    int m_nLastCloseBuilding = 0;
    // The arena building's window while it is the open building; null otherwise.
    CArenaTeamListWindow* GetArenaTeamListWindow() const { return m_pArenaTeamList.get(); }

    std::unique_ptr<CArenaTeamListWindow> m_pArenaTeamList;
    int m_nButtonRefreshes = 0;
};
