#pragma once
// The windows of an arena match that the arena overlay owns: the waiting-room panel with its
// ready button, the full-screen countdown, outcome and side-logo signals, the score board, and
// the end-of-match table. The overlay creates them, ticks, draws and feeds them.

#include "faces/WarWindows.h"
#include "windows/war/WarWindowBase.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CStepScrollBar;
class CUIImageButton;
class CWarImages;
class CWarTextLines;

// Arena influence bits of the two sides.
constexpr uint8_t ARENA_SIDE_BCU = 2;
constexpr uint8_t ARENA_SIDE_ANI = 4;

struct ARENA_MEMBER
{
    uint8_t State; // 3 ready, 2 not ready
    uint16_t ClientIndex;
    std::string Name;
};

class CArenaInfoWindow : public CWarFacedWindow<IArenaInfoWindow>
{
public:
    static constexpr int kVisibleMembers = 7;
    static constexpr float kReadySeconds = 120.0f;

    // Leaving the team goes through the overlay, which holds the team.
    explicit CArenaInfoWindow(IArenaOverlay* overlay);
    ~CArenaInfoWindow() override;

    HRESULT InitDeviceObjects() override;
    // The scroll bar is a child, restored, invalidated and deleted through the scene node's
    // forwarding; the restore then places it.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetArchive(CGameData* archive) override { SetGameData(archive); }
    void SetTeamMembers(std::span<const uint8_t> body) override;
    void SetTeamState(int searchState) override { m_nSearchState = searchState; }
    void OnTeamJoined(int teamSize) override;
    void ClearReady() override { m_bReady = 0; }
    int IsReady() const override { return m_bReady; }
    void ToggleReady();
    void LeaveTeam(bool fromButton);

    int GetSearchState() const { return m_nSearchState; }
    const std::vector<ARENA_MEMBER>& GetMembers() const { return m_Members; }
    std::vector<uint16_t> GetMemberClientIndexes() const override;
    float GetReadyCountdown() const { return m_fReadyCountdown; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int IsUnfolded() const { return m_bUnfolded; }
    CStepScrollBar& ScrollBar() { return *m_pScroll; }
    const std::vector<std::string>& ShownTexts() const;

private:
    void LayoutScrollBar();

    IArenaOverlay* m_pOverlay;
    CWarImages* m_pImages;
    CWarTextLines* m_pText;
    int m_nX, m_nY;
    int m_nDragX = 0, m_nDragY = 0, m_bDragging = 0;
    int m_nSearchState = 0;
    int m_bUnfolded = 1;
    int m_nNotReadyState = 3, m_nReadyState = 3, m_nFoldState = 3, m_nLeaveState = 3;
    int m_bReady = 0;
    float m_fCooldown = 0.0f;
    float m_fReadyCountdown = kReadySeconds;
    int m_nMemberCount = 0;
    int m_nTeamSize = 0;
    std::vector<ARENA_MEMBER> m_Members;
    CStepScrollBar* m_pScroll;
    int m_bThumbDragging = 0;
};

class CArenaCountdownWindow : public CWarFacedWindow<IArenaCountdownWindow>
{
public:
    explicit CArenaCountdownWindow(IArenaCountdownOwner* owner);
    ~CArenaCountdownWindow() override;

    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void SetArchive(CGameData* archive) override { SetGameData(archive); }
    void StartCountdown() override;
    void SetOutcome(int outcome, float startTime) override;
    void SetState(int state) override { m_nState = state; }
    void StartTeamLogo(uint8_t influence) override;

    int GetState() const { return m_nState; }
    int GetCountdownValue() const { return m_nCountdown; }
    int GetLogoPhase() const { return m_nLogoPhase; }
    DWORD GetLogoColour() const { return m_dwLogoColour; }
    int GetLogoIndex() const { return m_nLogoIndex; }

private:
    IArenaCountdownOwner* m_pOwner;
    CWarImages* m_pImages;
    int m_nOutcomeIndex = 0;
    int m_nState = DISPLAY_NONE;
    int m_nCountdown = 0;
    float m_fTimer = 0.0f;
    int m_nLogoPhase = -1;
    float m_fPhaseTimer = 0.0f;
    DWORD m_dwLogoColour = 0xFFFFFFFF;
    float m_fHoldTimer = 0.0f;
    int m_nLogoIndex = 0;
};

class CArenaScoreBoard : public CWarFacedWindow<IArenaScoreBoard>
{
public:
    CArenaScoreBoard();
    ~CArenaScoreBoard() override;

    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void SetArchive(CGameData* archive) override { SetGameData(archive); }
    void SetScores(int scoreB, int scoreA) override;
    void SetTime(float seconds) override;

    int GetScoreB() const { return m_nScoreB; }
    int GetScoreA() const { return m_nScoreA; }
    float GetRemaining() const { return m_fRemaining; }
    int GetMinutes() const { return m_nMinutes; }
    int GetSeconds() const { return m_nSeconds; }

private:
    void DrawScore(int score, const char* digits, float x) const;

    CWarImages* m_pImages;
    int m_nScoreB = 76;
    int m_nScoreA = 586;
    float m_fRemaining = 1800.0f;
    uint8_t m_nMinutes = 0;
    uint8_t m_nSeconds = 0;
};

#pragma pack(push, 1)
struct ARENA_WAR_RESULT_INFO
{
    uint8_t Side;
    uint8_t CountA;
    uint8_t CountB;
    uint8_t CountC;
    uint16_t UnitKind;
    char Text[40];
    char CharacterName[20];
};
#pragma pack(pop)
static_assert(sizeof(ARENA_WAR_RESULT_INFO) == 66 && offsetof(ARENA_WAR_RESULT_INFO, CharacterName) == 46);

class CArenaResultWindow : public CWarFacedWindow<IArenaResultWindow>
{
public:
    static constexpr int kVisibleRows = 12;
    static constexpr float kReturnSeconds = 10.0f;

    CArenaResultWindow();
    ~CArenaResultWindow() override;

    HRESULT InitDeviceObjects() override;
    // The city button and the scroll bars are children, restored, invalidated and deleted through
    // the scene node's forwarding; the restore then places them.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetArchive(CGameData* archive) override { SetGameData(archive); }
    void ClearResults() override;
    void AddResult(std::span<const uint8_t> body) override;
    void SetOutcome(int outcome) override;

    const std::vector<ARENA_WAR_RESULT_INFO>& GetList(uint8_t side) const
    {
        return side == ARENA_SIDE_BCU ? m_ListB : m_ListA;
    }
    int GetOutcome(int column) const { return m_nOutcome[column]; }
    float GetReturnTimer() const { return m_fReturnTimer; }
    CStepScrollBar& ScrollBar(int column) { return *m_pScroll[column]; }
    const std::vector<std::string>& ShownTexts() const;

    // The craft letter of a unit kind: one bit of a craft type's four, else a blank.
    static const char* CraftLetter(uint16_t unitKind);

private:
    // The list shown in a column: column 0 is the pilot's own side.
    const std::vector<ARENA_WAR_RESULT_INFO>* ColumnList(int column) const;
    int ColumnOfSide(uint8_t side) const;

    CWarImages* m_pImages;
    float m_fX = 0.0f, m_fY = 0.0f;
    CUIImageButton* m_pCityButton;
    CStepScrollBar* m_pScroll[2];
    int m_nOutcome[2] = {-1, -1};
    std::vector<ARENA_WAR_RESULT_INFO> m_ListB, m_ListA;
    CWarTextLines* m_pRowText;
    CWarTextLines* m_pTotalText;
    float m_fReturnTimer = 0.0f;
    int m_nDragging = -1;
};
