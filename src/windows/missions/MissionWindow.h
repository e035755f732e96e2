#pragma once
// The mission window of the game main.
// Stand-in until the mission windows are built: it shows nothing.

#include "faces/MissionWindows.h"
#include "windows/StandInWindow.h"

class CMissionWindow : public CStandInWindow<IMissionWindow>
{
public:
    void RefreshMissionMaster() override {}
    void PlaceMentorWindow(int32_t) override {}
    void StartMission() override {}
};
