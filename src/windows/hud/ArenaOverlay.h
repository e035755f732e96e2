#pragma once
// The arena overlay of the in-game screen: the flag word that says which match screen shows, the
// own team's number, and for a pilot who watches a match the two nations' participants at the
// screen edges with their HP and DP bars, a click on one choosing whom to watch.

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

class CArenaOverlay : public CUIWindow, public IArenaOverlay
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
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // IArenaOverlay
    void Reset() override;
    int IsFlagSet(int bit) const override { return (m_dwFlags >> bit) & 1; }
    void SetFlag(int bit, int clearOthers) override;
    void ClearFlag(int bit) override { m_dwFlags &= ~(1u << bit); }
    void ClearFlags() override { m_dwFlags = 0; }
    void OnWarStart() override;
    void SetWaitingInfluence(uint8_t influence) override;
    // There is no team-info window yet to be ready.
    int IsInfoReady() const override { return 0; }
    void ToggleDisplay() override { m_bShowWatchLists = !m_bShowWatchLists; }
    void UpdateWatchEntry(std::span<const uint8_t> entry) override;
    void OnWatchStart(std::span<const uint8_t> body) override;
    void RemoveWatchMember(uint16_t clientIndex) override;
    void ClearWatchLists() override;
    void RequestLeaveTeam(int32_t teamNumber) override;
    ARENA_MATCH& Match() override { return m_Match; }

    void RequestObserve(uint16_t clientIndex);
    const std::vector<ARENA_WATCH_MEMBER>& GetBcuMembers() const { return m_vecBcuMembers; }
    const std::vector<ARENA_WATCH_MEMBER>& GetAniMembers() const { return m_vecAniMembers; }
    int IsShowingWatchLists() const { return m_bShowWatchLists; }
    float GetRemainingTime() const { return m_fRemainingTime; }
    int IsWarStarted() const { return m_bWarStarted; }

private:
    void RenderWatchLists();
    void RenderWatchMember(const ARENA_WATCH_MEMBER& member, int x, int y);
    void OnObserverMouse(UINT msg, LPARAM lParam);

    uint8_t m_byTeamMode = 0;
    int32_t m_nTeamNumber = -1;
    uint32_t m_dwFlags = 0;
    float m_fRemainingTime = 0.0f;
    int m_bShowWatchLists = 0;
    int m_bWarStarted = 0;
    // opernor, operdie, opersel, operbcu, operani, hp_bar, dp_bar
    std::array<std::unique_ptr<CUIImage>, 7> m_pImages;
    std::unique_ptr<CTextureFont> m_pFont;
    std::vector<ARENA_WATCH_MEMBER> m_vecBcuMembers, m_vecAniMembers;
    ARENA_MATCH m_Match;
};
