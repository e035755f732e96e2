#pragma once
// The gauges and event lines of the in-game screen.
// Stand-in until the in-game interface is built: it shows nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CMainHud : public CStandInWindow<IMainHud>
{
public:
    void LayoutGauges() override {}
    void UpdateGauges() override {}
    void SetExp(float) override {}
    void ClearEventLines() override {}
    void SetEventArea(int, int, std::span<const uint8_t>) override {}
    void SetInternetCafeBonus(int) override {}
    void SetEnergy(float, float) override {}
    void SetShield(float, float) override {}
    void SetSp(float, float) override {}
    void SetFuel(float, float) override {}
    void SetExpRatio(float, float) override {}
    void SetSpeedRatio(float, float, float) override {}
    void AddGiftNotice(std::span<const uint8_t>) override {}
    void RenderReduced() override {}
    void RenderCity() override {}
    void RemoveFirstNotice() override {}
};
