#pragma once
// The war family: the arena overlay, which outlives the game main across an arena server switch,
// the war windows of the game screen, made and unmade with the game main's and registered at
// their places in the window list, and the model the war windows draw from.
// The model is kept as the handlers fill it until the windows that draw from it are built.

#include "faces/WarWindows.h"

#include <memory>

class CArenaOverlay;
class CBattleCountdown;
class CGameData;
class CWarInfoWindow;
class CWarSignBoard;
class CWindowList;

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
    BOOL IsWarInfoVisible() const override;
    int32_t SetWarInfoValue(int side) override;
    void NotifyMapLoaded(int mapNumber) override;
    void RefreshWarSignBoard() override;

    // The arena overlay is made with the game windows unless one was kept, and kept on request
    // when they go.
    void CreateArenaOverlay(CGameData* archive);
    void RestoreArenaOverlay();
    void InvalidateArenaOverlay();
    void DeleteArenaOverlay(int keep);

    // The game screen's war windows, made with the game main's windows into the list given (none
    // in a test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CArenaOverlay> m_pArenaOverlay;
    // The war maps' boards, kept for the run: their strings outlive a map change.
    std::unique_ptr<CWarSignBoard> m_pSignBoard;
    WAR_WINDOWS_MODEL m_Model;
    std::unique_ptr<CBattleCountdown> m_pBattleCountdown;
    std::unique_ptr<CWarInfoWindow> m_pWarInfoWindow;
    CWindowList* m_pWindowList = nullptr;
    // Restored once until invalidated, as the game main's own windows.
    int m_bRestored = 0;
};
