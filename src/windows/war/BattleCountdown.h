#pragma once
// The countdowns the servers start before a duel, a formation battle or a guild battle: each is
// announced in the system message list once per whole second and reported back to the server
// that started it when it runs out. Several may run at once. It draws nothing itself.

#include "faces/WarWindows.h"

#include <cstdint>
#include <string>
#include <vector>

struct BATTLE_COUNTDOWN
{
    uint8_t Kind = 0; // 0 duel, 1 formation battle, 2 guild battle
    int32_t Colour = 0;
    int32_t bChanged = 0;
    int32_t nShownSecond = 0;
    float fStartSeconds = 0.0f;
    float fRemaining = 0.0f;
    std::string Name;
};

class CBattleCountdown : public IBattleCountdown
{
public:
    // Body of T_FC_COUNTDOWN_START and T_IC_COUNTDOWN_START: seconds (int32), kind (uint8).
    void Start(std::span<const uint8_t> body) override;
    void Start(uint8_t kind, float seconds, int32_t colour);
    // Announces the seconds that changed.
    void Render() override;
    // Counts down; a countdown that ran out reports to its server and goes.
    void Tick() override;
    int WndProc(UINT, WPARAM, LPARAM) override { return 1; }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    const std::vector<BATTLE_COUNTDOWN>& GetCountdowns() const { return m_Countdowns; }

private:
    std::vector<BATTLE_COUNTDOWN> m_Countdowns;
};
