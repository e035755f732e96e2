#pragma once
// The arena building's team list (city building kind 18).
// Least form until the arena windows are built: it counts its refreshes.

class CArenaTeamListWindow
{
public:
    virtual ~CArenaTeamListWindow() = default;
    // Empties the team list and requests it again.
    void RefreshTeams() { ++m_nRefreshes; }

    int m_nRefreshes = 0;
};
