#pragma once
// The war information window of the game main, a stand-in until it is built: it shows nothing;
// and the battle countdown.

#include "faces/WarWindows.h"
#include "windows/StandInWindow.h"
#include "windows/war/BattleCountdown.h"

class CWarInfoWindow : public CStandInWindow<IWarInfoWindow>
{
public:
    void UpdateTeleportEntry(std::span<const uint8_t>) override {}
    void RenderStatus() override {}
};
