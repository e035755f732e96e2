#pragma once
// The window of the arena building: the arena teams (waiting rooms) the arena server reports,
// chosen by side and state, paged in as the pilot scrolls; entering, quick entering, leaving and
// creating a team. It owns the team creation window.

#include "faces/WarWindows.h"
#include "windows/war/WarWindowBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CArenaCreateWindow;
class CDropDownList;
class CStepScrollBar;
class CWarImages;
class CWarTextLines;

#pragma pack(push, 1)
struct ARENA_TEAM_INFO
{
    int32_t bLocked;
    int32_t bEvent;
    uint8_t TeamSize;
    uint8_t MemberCount;
    uint8_t Mode;
    uint8_t TeamState;
    uint8_t MinLevel;
    uint8_t MaxLevel;
    uint8_t Padding[2];
    int32_t TeamNumber;
    char LeaderName[20];
};
#pragma pack(pop)
static_assert(sizeof(ARENA_TEAM_INFO) == 40 && offsetof(ARENA_TEAM_INFO, TeamNumber) == 16);

class CArenaTeamListWindow : public CWarFacedWindow<IArenaTeamListWindow>
{
public:
    static constexpr int kVisibleRows = 8;

    CArenaTeamListWindow(CSceneNode* owner, CGameData* archive);
    ~CArenaTeamListWindow() override;

    HRESULT InitDeviceObjects() override;
    // The lists, the scroll bar and the creation window are children, restored, invalidated and
    // deleted through the scene node's forwarding; the restore then places the scroll bar.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // What the handlers, the city screen and the password box call.
    void RefreshTeams() override;
    void SetTeams(std::span<const uint8_t> body) override;
    void ClearTeams() override;
    void SetCreateChoices(std::vector<uint16_t> choices) override;
    // Body of T_FC_ARENA_REQUEST_CREATE_TEAMINFO_OK, for the creation window.
    void SetCreateTeamInfo(std::span<const uint8_t> body);
    void ClearSelection() override;
    void EnterTeam(const char* password) override;
    int OnCreateButton() override;
    int OnEnterButton() override;
    void OnLeaveButton() override;
    void OnQuickEnterButton() override;
    void HideCreateWindow() override;

    void RequestTeams(int32_t startTeam);
    void RequestOtherTeams();
    void ApplyFilter();
    // Null without a selected row on a loaded page.
    const ARENA_TEAM_INFO* GetSelectedTeam() const;

    const std::vector<ARENA_TEAM_INFO>& GetTeams() const { return m_Teams; }
    int GetTotal() const { return m_nTotal; }
    uint8_t GetRequestKind() const { return m_nRequestKind; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    CStepScrollBar& ScrollBar() { return *m_pScroll; }
    CArenaCreateWindow& CreateWindow() { return *m_pCreate; }
    CDropDownList& SideList() { return *m_pSideList; }
    CDropDownList& FilterList() { return *m_pFilterList; }
    // The texts of the last drawing, in order.
    const std::vector<std::string>& ShownTexts() const;

private:
    int Left() const;
    // After a wheel step or a thumb drag: the next page when the view reaches the loaded end.
    void RequestMoreIfNeeded();
    // The three refusals of the commands; true when the command may go on.
    bool PassesWarAndRoomGuards();

    CWarImages* m_pImages;
    CWarTextLines* m_pText;
    CWarTextLines* m_pEventText;
    CDropDownList* m_pSideList;
    CDropDownList* m_pFilterList;
    uint8_t m_nTeamMode = 1;
    int m_nSearchState = 3;
    int m_nSelectedRow = -1;
    int m_nTotal = 0;
    uint8_t m_nRequestKind = 1;
    CArenaCreateWindow* m_pCreate;
    std::vector<ARENA_TEAM_INFO> m_Teams;
    CStepScrollBar* m_pScroll;
    int m_bDragging = 0;
};
