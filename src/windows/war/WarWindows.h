#pragma once
// The war family: the arena overlay, which outlives the game main across an arena server switch,
// the war windows the game main owns, and the model the war windows draw from.
// The model is kept as the handlers fill it until the windows that draw from it are built.

#include "faces/WarWindows.h"

#include <memory>

class CArenaOverlay;
class CWarSignBoard;
class CGameData;

class CWarWindows : public IWarWindows
{
public:
    CWarWindows();
    ~CWarWindows() override;

    IArenaOverlay* ArenaOverlay() override;
    IWarSignBoard* WarSignBoard() override;
    IWarInfoWindow* WarInfoWindow() override;
    IWarDeclarationWindow* WarDeclarationWindow() override;
    IBattleCountdown* BattleCountdown() override;
    WAR_WINDOWS_MODEL& Model() override { return m_Model; }
    std::unique_ptr<CUIWindow> CreateBuildingWindow(int kind, const void* building, CGameData* archive) override;
    ARENA_MATCH_WINDOWS CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner) override;

    // The arena overlay is made with the game windows unless one was kept, and kept on request
    // when they go.
    void CreateArenaOverlay(CGameData* archive);
    void RestoreArenaOverlay();
    void InvalidateArenaOverlay();
    void DeleteArenaOverlay(int keep);

private:
    std::unique_ptr<CArenaOverlay> m_pArenaOverlay;
    // The war maps' boards, kept for the run: their strings outlive a map change.
    std::unique_ptr<CWarSignBoard> m_pSignBoard;
    WAR_WINDOWS_MODEL m_Model;
};
