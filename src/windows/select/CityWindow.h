#pragma once
// The city screen: its building buttons and the window of the building entered.
// Least form until the city windows are built: the arena building's team list, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"
#include "windows/war/ArenaTeamListWindow.h"

#include <memory>

constexpr int CITY_BUILDING_ARENA = 18;

class CCityWindow : public CRecordedWindow
{
public:
    // The kind of the building whose window is open; 0 while none is.
    int GetCurrentBuildingKind() const { return m_nBuildingKind; }
    void RefreshBuildingButtons() { ++m_nButtonRefreshes; }
    // The building buttons and their second pass, drawn under the city's windows.
    void RenderBuildingButtons() { ++m_nButtonRenders; }
    // The arena building's window while it is the open building; null otherwise.
    CArenaTeamListWindow* GetArenaTeamListWindow() const { return m_pArenaTeamList.get(); }

    std::unique_ptr<CArenaTeamListWindow> m_pArenaTeamList;
    int m_nBuildingKind = 0;
    int m_nButtonRefreshes = 0, m_nButtonRenders = 0;
};
