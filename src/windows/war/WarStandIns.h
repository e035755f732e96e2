#pragma once
// The war information window and the battle countdown of the game main.
// Stand-ins until the war windows are built: they show nothing.

#include "faces/WarWindows.h"
#include "windows/StandInWindow.h"

class CWarInfoWindow : public CStandInWindow<IWarInfoWindow>
{
public:
    void UpdateTeleportEntry(std::span<const uint8_t>) override {}
    void RenderStatus() override {}
};

class CBattleCountdown : public CStandInWindow<IBattleCountdown>
{
public:
    void Start(std::span<const uint8_t>) override {}
};
