#pragma once
// The application's side of the quest manager: the own craft, the item store, the HUD countdown,
// the system message list, the city window's quest page and the fatal end.

#include "data/QuestServices.h"

class CClientApplication;

class CClientQuestServices final : public CQuestServices
{
public:
    explicit CClientQuestServices(CClientApplication& app) : m_App(app) {}

    const CHARACTER_INFO* GetCharacter() const override;
    void GetPosition(float& x, float& y, float& z) const override;
    bool HasEnoughItems(const QUEST_ITEM_COUNT& item) const override;
    float GetCountdownSeconds() const override;
    void AddMessage(const char* text, uint32_t colour, int32_t kind) override;

    bool HasCityWindow() const override;
    void ClearQuestList() override;
    void AddQuest(const CQuestInfo& quest) override;
    void ShowMissionGoal(const char* text) override;
    void FatalExit(const char* text) override;

private:
    CClientApplication& m_App;
};
