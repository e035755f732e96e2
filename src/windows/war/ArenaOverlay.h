#pragma once
// The arena overlay of the in-game screen: it owns the four match windows (team panel, countdown
// and banner, score board, result table), and its flag word says which of them shows as the match
// moves from team building to the room, the countdown, the fight and the result. For a pilot who
// watches a match it shows the two nations' participants at the screen edges with their HP and DP
// bars, a click on one choosing whom to watch.

#include "faces/WarWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <memory>
#include <vector>

class CTextureFont;
class CUIImage;

// One watched participant.
struct ARENA_WATCH_MEMBER
{
    int16_t nMaxHP = 0;
    float fHP = 0.0f;
    int16_t nMaxDP = 0;
    float fDP = 0.0f;
    uint8_t byInfluence = 0;
    uint16_t nClientIndex = 0;
    char szName[20] = {};
};

class CArenaOverlay : public CUIWindow, public IArenaOverlay, public IArenaCountdownOwner
{
public:
    enum FLAG
    {
        ARENA_FLAG_TEAM = 1,
        ARENA_FLAG_COUNTDOWN = 2,
        ARENA_FLAG_SCOREBOARD = 3,
        ARENA_FLAG_RESULT = 4,
        ARENA_FLAG_ROOM = 5,
    };
    // The lists' rows: the first row's top, the row height and the list's lowest pick.
    static constexpr int WATCH_TOP = 224, WATCH_ROW = 33, WATCH_BOTTOM = 620, WATCH_WIDTH = 122;

    CArenaOverlay();
    ~CArenaOverlay() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // IArenaOverlay
    void ShowReadyTime(std::span<const uint8_t> body) override;
    void SetTeamMembers(std::span<const uint8_t> body) override;
    int IsTeamReady() const override;
    void SetTeamState(int searchState) override;
    void Reset() override;
    void OnTeamReady() override;
    void OnTeamMatching() override;
    void OnEnterRoom(const CDateTime& gate, uint8_t minutes) override;
    void SetWarStarted(int started) override { m_bWarStarted = started; }
    void OnWarStart() override;
    int IsWarStarted() const override { return m_bWarStarted; }
    void RecomputeRemainingTime() override;
    void ShowTeamCountdown(uint8_t influence) override;
    void OnWarInfo(std::span<const uint8_t> body) override;
    IArenaScoreBoard* GetScoreBoard() override { return m_pScoreBoard.get(); }
    void OnWarFinishHeader() override;
    void AddResultRow(std::span<const uint8_t> body) override;
    void OnWarFinishDone(std::span<const uint8_t> body) override;
    void OnWarFinishDraw(std::span<const uint8_t> body) override;
    void OnWatchStart(std::span<const uint8_t> body) override;
    void RemoveWatchMember(uint16_t clientIndex) override;
    void ClearWatchLists() override;
    int UpdateWatchMember(std::span<const uint8_t> body) override;
    void ToggleDisplay() override { m_bShowWatchLists = !m_bShowWatchLists; }
    void RequestLeaveTeam(uint8_t teamMode) override;
    int32_t GetTeamNumber() const override { return m_nTeamNumber; }
    uint8_t GetTeamMode() const override { return m_byTeamMode; }
    int IsFlagSet(int bit) const override { return (m_dwFlags >> bit) & 1; }
    void SetFlag(int bit, int clearOthers) override;

    // IArenaCountdownOwner: the countdown window's displays ended.
    void OnCountdownEnd() override;
    void OnOutcomeEnd() override { ShowResult(); }
    void OnTeamLogoEnd() override { SetRoomState(); }

    void ShowResult();
    void SetRoomState() { SetFlag(ARENA_FLAG_ROOM, 1); }
    void CheckGateWarnings();
    void RequestObserve(uint16_t clientIndex);
    const std::vector<ARENA_WATCH_MEMBER>& GetBcuMembers() const { return m_vecBcuMembers; }
    const std::vector<ARENA_WATCH_MEMBER>& GetAniMembers() const { return m_vecAniMembers; }
    int IsShowingWatchLists() const { return m_bShowWatchLists; }
    float GetRemainingTime() const { return m_fRemainingTime; }
    uint32_t GetFlags() const { return m_dwFlags; }
    // The match windows, null until InitDeviceObjects made them.
    IArenaCountdownWindow* GetCountdownWindow() { return m_pCountdownWindow.get(); }
    IArenaResultWindow* GetResultWindow() { return m_pResultWindow.get(); }
    IArenaInfoWindow* GetTeamInfoWindow() { return m_pTeamInfoWindow.get(); }
    std::vector<uint16_t> GetTeamClientIndexes() const override;

private:
    void RenderWatchLists();
    void RenderWatchMember(const ARENA_WATCH_MEMBER& member, int x, int y);
    void OnObserverMouse(UINT msg, LPARAM lParam);
    // The match windows in the overlay's order: countdown, score board, result, team info.
    std::array<IArenaMatchWindow*, 4> MatchWindows() const;

    std::unique_ptr<IArenaCountdownWindow> m_pCountdownWindow;
    std::unique_ptr<IArenaScoreBoard> m_pScoreBoard;
    std::unique_ptr<IArenaResultWindow> m_pResultWindow;
    std::unique_ptr<IArenaInfoWindow> m_pTeamInfoWindow;
    uint8_t m_byTeamMode = 0;
    int32_t m_nTeamNumber = -1;
    uint32_t m_dwFlags = 0;
    int m_bGateWarning30 = 0, m_bGateWarning60 = 0;
    CDateTime m_GateTime;
    float m_fRemainingTime = 0.0f;
    uint8_t m_byMatchMinutes = 0;
    int m_bShowWatchLists = 0;
    // opernor, operdie, opersel, operbcu, operani, hp_bar, dp_bar
    std::array<std::unique_ptr<CUIImage>, 7> m_pImages;
    std::unique_ptr<CTextureFont> m_pFont;
    std::vector<ARENA_WATCH_MEMBER> m_vecBcuMembers, m_vecAniMembers;
    int m_bWarStarted = 0;
};
