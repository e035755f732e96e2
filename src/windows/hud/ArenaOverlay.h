#pragma once
// The arena overlay of the in-game screen: team, score and waiting displays of a match, and the
// observer view.
// Stand-in until the arena windows are built: its flag word and what the match handlers hand it,
// which its windows will read; it draws nothing.

#include "faces/WarWindows.h"
#include "windows/StandInWindow.h"

class CArenaOverlay : public CStandInWindow<IArenaOverlay>
{
public:
    void Reset() override { m_nFlags = 0; }
    int IsFlagSet(int bit) const override { return (m_nFlags & (1 << bit)) != 0 ? 1 : 0; }
    void SetFlag(int bit, int clearOthers) override { m_nFlags = (clearOthers ? 0 : m_nFlags) | (1 << bit); }
    void ClearFlag(int bit) override { m_nFlags &= ~(1 << bit); }
    void ClearFlags() override { m_nFlags = 0; }
    void OnWarStart() override {}
    void SetWaitingInfluence(uint8_t) override {}
    int IsInfoReady() const override { return 0; }
    void ToggleDisplay() override {}
    void UpdateWatchEntry(std::span<const uint8_t>) override {}
    void RequestLeaveTeam(int32_t) override {}
    ARENA_MATCH& Match() override { return m_Match; }

private:
    int32_t m_nFlags = 0;
    ARENA_MATCH m_Match;
};
