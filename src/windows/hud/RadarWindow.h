#pragma once
// The radar of the in-game screen.
// Stand-in until the in-game interface is built: it shows nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CRadarWindow : public CStandInWindow<IRadarWindow>
{
public:
    void RefreshRange() override {}
};
