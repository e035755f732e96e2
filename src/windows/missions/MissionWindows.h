#pragma once
// The mission family: the tutorial controller and its companion, which live as long as the
// application, and the mission window the game main owns. Bound while it exists.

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

private:
    std::unique_ptr<CTutorial> m_pTutorial;
};
