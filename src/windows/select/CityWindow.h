#pragma once
// The city screen: its building buttons and the window of the building entered.
// Stand-in until the city windows are built: no building is open and it shows nothing.

#include "faces/CityWindows.h"
#include "windows/StandInWindow.h"

class CCityWindow : public CStandInWindow<ICityWindow>
{
public:
    int GetCurrentBuildingKind() const override { return 0; }
    int32_t GetBuildingNpc() const override { return 0; }
    void RefreshBuildingButtons() override {}
    void RenderBuildingButtons() override {}
    void CloseBuilding(int) override {}
    IArenaTeamListWindow* GetArenaTeamListWindow() override { return nullptr; }
    void ResetCityQuestList() override {}
    void AddCityQuest(int32_t) override {}
    void ShowMissionGoal(const char*) override {}
    void ClearTalkSlot() override {}
    void ClearCurrentQuestEntry() override {}
    void EnterBuilding(std::span<const uint8_t>) override {}
    void LeaveBuilding() override {}
    void SendBuildingRequest(int32_t) override {}
    void RefreshBuildingWindows() override {}
    void SetBuildingInfo(std::span<const uint8_t>) override {}
    void UpdateNpcList() override {}
    void UpdateResupplyShop(uint8_t) override {}
    void RequestShopItems(std::span<const uint8_t>) override {}
    void RefreshGuildMarks(std::span<const uint8_t>) override {}
};
