#pragma once
// The in-game owner of the mission interface: the master window, the mission popup and the
// quest-mentor popup, the
// sortie and mission buttons shown while the pilot walks in a city, the take-off checks, the
// start of missions and quests, the quest time limit, the completion check, the goal progress
// over the game view and the text builders of the mission windows.

#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"
#include "windows/account/InfluenceSelectWindow.h"

#include <memory>
#include <string>
#include <vector>

class CMissionMasterWindow;
class CMissionMentorWindow;
class CMissionPopupWindow;
class CMissionTextBox;
class CTextureFont;
class CUIImageButton;

class CMissionWindow : public CUIWindow, public IMissionWindow, public INationShares
{
public:
    CMissionWindow();
    ~CMissionWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    void RefreshMissionMaster() override;
    void PlaceMentorWindow(int32_t open) override;
    int StartMission(int32_t quest) override;
    void ShowMissionMaster(int show, int withSound) override;
    int IsMasterShown() const override { return m_nShownChildren & kMasterShown; }
    void OpenMissionMaster(int withSound, int32_t quest) override;
    void SelectMissionOnMap(int32_t quest) override;
    int32_t GetMasterSelection() const override;
    void ShowMissionPopup(int show, int32_t quest) override;
    void ShowNationChoice(int show, float secondShare, float firstShare) override;
    void SetStartPrompt(int on) override { m_bStartPrompt = on; }
    void SetPendingQuest(const CQuestInfo* quest) override { m_pPendingQuest = quest; }
    void SetCompletionCheck(int on) override { m_bCompletionCheck = on; }
    void SendQuestSuccess(int32_t quest) override;
    int FindNextMission(int level, int32_t keyQuest, int32_t& quest) override;
    void SetPendingPopupQuest(int32_t quest) override { m_nPendingPopupQuest = quest; }
    int32_t GetPendingPopupQuest() const override { return m_nPendingPopupQuest; }
    void SetMissionQuest(int32_t quest) override { m_nMissionQuest = quest; }
    int32_t GetMissionQuest() const override { return m_nMissionQuest; }
    void ResetButtonCache() override { m_nCityModeCache = -1; }
    void RenderGoalProgress() override;

    float GetNationRatio1() const override { return m_fFirstShare; }
    float GetNationRatio2() const override { return m_fSecondShare; }
    CInfluenceSelectWindow* GetNationChoiceWindow() const { return m_pNationChoice.get(); }
    int IsPopupShown() const { return m_nShownChildren & kPopupShown ? 1 : 0; }
    int IsNationChoiceShown() const { return m_nShownChildren & kNationShown ? 1 : 0; }
    int GetCompletionCheck() const { return m_bCompletionCheck; }
    int GetStartPrompt() const { return m_bStartPrompt; }

    // Take-off readiness, shared by both buttons and the start of a mission.
    int CheckSortieReady();
    int CheckNationChoiceAllowed(int32_t quest);
    void OnSortie();
    void OnMissionSortie();
    // The quest indices offered to the player's nation, preceded by the completed quests of the others.
    std::vector<int32_t> CollectMissionCandidates() const;

    // The text builders of the popup and the master window.
    void BuildTitleLine(const CQuestInfo& quest, std::vector<std::string>& lines, const CMissionTextBox& box,
                        int width) const;
    void BuildTalkLines(const CQuestInfo& quest, std::vector<std::string>& lines, const CMissionTextBox& box,
                        int width) const;
    void BuildGoalLines(const CQuestInfo& quest, std::vector<std::string>& lines) const;

    CMissionMasterWindow* GetMaster() const { return m_pMaster.get(); }
    CMissionPopupWindow* GetPopup() const { return m_pPopup.get(); }
    CMissionMentorWindow* GetMentor() const { return m_pMentor.get(); }
    CUIImageButton* GetSortieButton() const { return m_pSortieButton.get(); }
    CUIImageButton* GetMissionButton() const { return m_pMissionButton.get(); }

private:
    static constexpr int kMasterShown = 1;
    static constexpr int kPopupShown = 2;
    static constexpr int kNationShown = 4;

    void UpdateMissionState();
    void UpdateSortieButtons();

    std::unique_ptr<CMissionMasterWindow> m_pMaster;
    std::unique_ptr<CMissionPopupWindow> m_pPopup;
    std::unique_ptr<CMissionMentorWindow> m_pMentor;
    std::unique_ptr<CInfluenceSelectWindow> m_pNationChoice;
    std::unique_ptr<CUIImageButton> m_pSortieButton;
    std::unique_ptr<CUIImageButton> m_pMissionButton;
    int m_nShownChildren = 0;
    // One font per goal line: a texture font redraws its texture whenever its text changes.
    std::vector<std::unique_ptr<CTextureFont>> m_GoalLineFonts;
    int m_bStartPrompt = 0;
    const CQuestInfo* m_pPendingQuest = nullptr;
    int m_bNationChoiceShown = 0;
    float m_fFirstShare = 0;
    float m_fSecondShare = 0;
    int m_bCompletionCheck = 0;
    int m_nCityModeCache = -1;
    int32_t m_nMissionQuest = 0;
    int32_t m_nPendingPopupQuest = 0;
};
