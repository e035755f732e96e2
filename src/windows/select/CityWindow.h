#pragma once
// The city screen: its building buttons and the window of the building entered.
// Least form until the city windows are built: the arena building's team list, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"
#include "windows/war/ArenaTeamListWindow.h"

#include <memory>
#include <string>
#include <vector>

constexpr int CITY_BUILDING_ARENA = 18;
// Mission buildings show the quest page.
constexpr bool IsQuestBuilding(int kind) { return kind == 6 || kind == 12; }

class CCityWindow : public CRecordedWindow
{
public:
    // The kind of the building whose window is open; 0 while none is.
    int GetCurrentBuildingKind() const { return m_nBuildingKind; }
    void RefreshBuildingButtons() { ++m_nButtonRefreshes; }
    // Closes the open building screen (least form: keeps the argument).
    void CloseBuilding(int how) { m_nLastCloseBuilding = how; }
    int m_nLastCloseBuilding = 0;
    // The building buttons and their second pass, drawn under the city's windows.
    void RenderBuildingButtons() { ++m_nButtonRenders; }
    // The arena building's window while it is the open building; null otherwise.
    CArenaTeamListWindow* GetArenaTeamListWindow() const { return m_pArenaTeamList.get(); }

    // The quest page of a mission building: the quests listed and the talk shown, as given.
    void ResetCityQuestList() { m_CityQuests.clear(); }
    void AddCityQuest(int32_t questNumber) { m_CityQuests.push_back(questNumber); }
    void ShowMissionGoal(const char* text) { m_strMissionGoal = text; }
    std::vector<int32_t> m_CityQuests;
    std::string m_strMissionGoal;
    // The NPC number of the building entered.
    int32_t GetBuildingNpc() const { return m_nBuildingNpc; }
    int32_t m_nBuildingNpc = 0;

    std::unique_ptr<CArenaTeamListWindow> m_pArenaTeamList;
    int m_nBuildingKind = 0;
    int m_nButtonRefreshes = 0, m_nButtonRenders = 0;
};
