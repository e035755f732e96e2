#pragma once
// The arena building's team list (city building kind 18).
// Least form until the arena windows are built: it counts its refreshes.

#include <cstdint>
#include <vector>

class CArenaTeamListWindow
{
public:
    virtual ~CArenaTeamListWindow() = default;
    // Empties the team list and requests it again.
    void RefreshTeams() { ++m_nRefreshes; }

    int m_nRefreshes = 0;
    // The teams as sent (their own layout) and the creation choices (2-byte entries).
    std::vector<uint8_t> m_Teams;
    std::vector<uint16_t> m_CreateChoices;
};
