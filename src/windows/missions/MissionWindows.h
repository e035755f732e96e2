#pragma once
// The mission family: the tutorial controller and its companion, which live as long as the
// application, the announcer that hosts the tutorial's guide, the mission window and the mission
// help of the game screen, made and unmade with the game main's windows and registered at their
// places in the window list, and the city quest window it makes for the city screen. Bound while
// it exists.

#include "faces/MissionWindows.h"

#include <cstdint>
#include <memory>

class CGameData;
class CMissionHelpWindow;
class CMissionWindow;
class COperatorWindow;
class CSceneNode;
class CTutorial;
class CWindowList;

class CMissionWindows : public IMissionWindows
{
public:
    CMissionWindows();
    ~CMissionWindows() override;

    ITutorial* Tutorial() override;
    IMissionWindow* MissionWindow() override;
    IOperatorWindow* OperatorWindow() override;
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override;

    // Missions as the game screen shows them (MissionWindowsServices.cpp).
    void SetMissionStartPrompt(int on) override;
    void SetPendingMission(const CQuestInfo* quest) override;
    void SetMissionRefresh(int on) override;
    void SetMissionActive(int on, uint32_t a, uint32_t b) override;
    int IsMissionActive() const override { return m_bMissionActive; }
    void RefreshAvailableMissions(int32_t level, int32_t quest) override;
    void UpdateMissionList(int32_t withSound) override;
    // Refused on the maps without sorties; shown, the master ends the tutorial's hold.
    void ShowMissionMaster(int32_t show, int32_t withSound) override;
    void ToggleMissionMaster() override;
    int IsMissionMasterShown() const;
    void SelectMissionOnMap(int32_t quest) override;
    // The quest list's handler calls this last, but no step of the mission windows gives it work.
    void RefreshMissionState() override {}
    int32_t GetMissionQuestMap() const override;
    void OnMissionStarted(int32_t quest) override;
    int IsMissionHelpOpen() const override;
    void ResetMissionSelection() override;
    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderMissionWindow() override;
    void RenderQuestProgress() override;

    void StartCountdown(int32_t minutes, int32_t elapsed, const char*) override;
    void StopCountdown() override { m_bCountdownShown = 0; }
    float GetCountdownSeconds() const override { return m_fCountdownSeconds; }
    int IsCountdownRunning() const override { return m_bCountdownShown; }
    void SetCountdownSeconds(float seconds) override { m_fCountdownSeconds = seconds; }

    void TutorialNextPhase() override;
    void TutorialRestartPhase() override;
    void TutorialLessonMenu() override;

    CGameDataEntry* FindOperatorImage(std::string_view name) const override;
    void ShowFirstOperatorMessage() override;
    bool IsOperatorMap(uint16_t map) const override;

    // The holder bound as the mission family; null while none is.
    static CMissionWindows* Bound();

    // Null outside the game.
    CMissionWindow* GetMissionWindow() const { return m_pMissionWindow.get(); }
    CMissionHelpWindow* GetMissionHelpWindow() const { return m_pMissionHelpWindow.get(); }

    // Made after the game main's windows into the list given (none in a test without an interface
    // manager), the help under the game main given, and deleted with them. The announcer, which the
    // interface reaches through the face at its places in the list, is made first.
    void CreateGameWindows(CGameData* archive, CWindowList* list, CSceneNode* gameMain);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CTutorial> m_pTutorial;
    std::unique_ptr<COperatorWindow> m_pOperatorWindow;
    std::unique_ptr<CMissionWindow> m_pMissionWindow;
    std::unique_ptr<CMissionHelpWindow> m_pMissionHelpWindow;
    CWindowList* m_pWindowList = nullptr;
    // Invalidated once after a restore, as the game main's own windows.
    int m_bRestored = 0;
    // Set by the nation-choice mission; each game screen starts without it.
    int m_bMissionActive = 0;
    // The running quest's time limit; each game screen starts without one.
    int m_bCountdownShown = 0;
    float m_fCountdownSeconds = 0.0f;
};
