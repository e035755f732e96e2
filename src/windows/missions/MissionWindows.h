#pragma once
// The mission family: the tutorial controller and its companion, which live as long as the
// application, the mission window the game main owns, and the city quest window it makes for the
// city screen. Bound while it exists.

#include "faces/MissionWindows.h"

#include <memory>

class CTutorial;

class CMissionWindows : public IMissionWindows
{
public:
    CMissionWindows();
    ~CMissionWindows() override;

    ITutorial* Tutorial() override;
    IMissionWindow* MissionWindow() override;
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override;

private:
    std::unique_ptr<CTutorial> m_pTutorial;
};
