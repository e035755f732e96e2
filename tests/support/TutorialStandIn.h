/*
 * Puts a test's object in the place of the bound mission family by remembering the family bound
 * before, unbinding it and binding itself. Calls then pass to the remembered family, or give null,
 * zero or no effect when there was none. The tutorial calls are the exception: they go to the
 * tutorial the test supplied. The destructor undoes the swap, so nested objects must end in the
 * reverse order of their creation, and both the tutorial and the earlier family must outlive this
 * object.
 */
#pragma once
// A tutorial whose running mode and world release a test sets, handed out by the mission family in
// place of the application's own while the rest of that family stays the application's; the
// family's mission help panel reads as shown when the test says so (no step of the game shows it).

#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"
#include "windows/tutorial/Tutorial.h"

// Mode 0 is off, 1 runs a lesson, 2 runs without a lesson; the world is ticked while the release is 1.
class CTutorialStandIn : public CTutorial
{
public:
    int mode = 0;
    int worldRelease = 1;

    // Any nonzero mode reads as running, but the lesson and the world release are compared with
    // exactly 1, so a release of 2 reads as not released.
    bool IsRunning() const override { return mode != 0; }
    bool IsLessonRunning() const override { return mode == 1; }
    bool IsWorldReleased() const override { return worldRelease == 1; }
    // Begin and End only set the mode and do not call the base class, so none of its own starting
    // or ending work runs.
    void Begin() override { mode = 1; }
    void End() override { mode = 0; }
};

class ScopedTutorial : public IMissionWindows
{
public:
    // The earlier family is read in the initialiser list, before the unbinding and binding change
    // what is bound. It may be null.
    explicit ScopedTutorial(ITutorial& tutorial) : m_Tutorial(tutorial), m_pBefore(faces::Missions())
    {
        if (m_pBefore) faces::Unbind(*m_pBefore);
        faces::Bind(*this);
    }
    ~ScopedTutorial() override
    {
        // This object leaves before the earlier family returns, the reverse of the constructor.
        // With no earlier family nothing is bound afterwards.
        faces::Unbind(*this);
        if (m_pBefore) faces::Bind(*m_pBefore);
    }
    ScopedTutorial(const ScopedTutorial&) = delete;
    ScopedTutorial& operator=(const ScopedTutorial&) = delete;

    // Nonzero makes the help panel read as open; at 0 the earlier family's own answer stands.
    int missionHelpShown = 0;

    ITutorial* Tutorial() override { return &m_Tutorial; }
    IMissionWindow* MissionWindow() override { return m_pBefore ? m_pBefore->MissionWindow() : nullptr; }
    IOperatorWindow* OperatorWindow() override { return m_pBefore ? m_pBefore->OperatorWindow() : nullptr; }
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override
    {
        // The caller owns the window it gets, and gets an empty pointer when there is no earlier
        // family to make one.
        return m_pBefore ? m_pBefore->CreateCityQuestWindow(owner, archive) : nullptr;
    }
    void SetMissionStartPrompt(int on) override { Forward(&IMissionWindows::SetMissionStartPrompt, on); }
    void SetPendingMission(const CQuestInfo* quest) override
    {
        Forward(&IMissionWindows::SetPendingMission, quest);
    }
    void SetMissionRefresh(int on) override { Forward(&IMissionWindows::SetMissionRefresh, on); }
    void SetMissionActive(int on, uint32_t a, uint32_t b) override
    {
        Forward(&IMissionWindows::SetMissionActive, on, a, b);
    }
    int IsMissionActive() const override { return m_pBefore ? m_pBefore->IsMissionActive() : 0; }
    void RefreshAvailableMissions(int32_t level, int32_t quest) override
    {
        Forward(&IMissionWindows::RefreshAvailableMissions, level, quest);
    }
    void UpdateMissionList(int32_t flag) override { Forward(&IMissionWindows::UpdateMissionList, flag); }
    void ShowMissionMaster(int32_t a, int32_t b) override
    {
        Forward(&IMissionWindows::ShowMissionMaster, a, b);
    }
    void ToggleMissionMaster() override { Forward(&IMissionWindows::ToggleMissionMaster); }
    void SelectMissionOnMap(int32_t index) override { Forward(&IMissionWindows::SelectMissionOnMap, index); }
    void RefreshMissionState() override { Forward(&IMissionWindows::RefreshMissionState); }
    int32_t GetMissionQuestMap() const override { return m_pBefore ? m_pBefore->GetMissionQuestMap() : 0; }
    void OnMissionStarted(int32_t quest) override { Forward(&IMissionWindows::OnMissionStarted, quest); }
    int IsMissionHelpOpen() const override
    {
        // The condition covers the whole "or", so the result is exactly 0 or 1: a flag of 2 still
        // gives 1. The flag can add an open panel but cannot hide one that is open.
        return missionHelpShown || (m_pBefore && m_pBefore->IsMissionHelpOpen()) ? 1 : 0;
    }
    void ResetMissionSelection() override { Forward(&IMissionWindows::ResetMissionSelection); }
    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // With no earlier family the message is reported as not consumed, so the caller does not
        // take it as handled.
        return m_pBefore ? m_pBefore->MissionWindowProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    }
    void RenderMissionWindow() override { Forward(&IMissionWindows::RenderMissionWindow); }
    void RenderQuestProgress() override { Forward(&IMissionWindows::RenderQuestProgress); }
    void StartCountdown(int32_t minutes, int32_t elapsed, const char* questName) override
    {
        Forward(&IMissionWindows::StartCountdown, minutes, elapsed, questName);
    }
    void StopCountdown() override { Forward(&IMissionWindows::StopCountdown); }
    float GetCountdownSeconds() const override { return m_pBefore ? m_pBefore->GetCountdownSeconds() : 0.0f; }
    int IsCountdownRunning() const override { return m_pBefore ? m_pBefore->IsCountdownRunning() : 0; }
    void SetCountdownSeconds(float seconds) override
    {
        Forward(&IMissionWindows::SetCountdownSeconds, seconds);
    }
    // The guide's buttons act on the tutorial the family hands out: this one.
    void TutorialNextPhase() override { m_Tutorial.NextPhase(); }
    void TutorialRestartPhase() override { m_Tutorial.RestartPhase(); }
    void TutorialLessonMenu() override { m_Tutorial.StartLesson(0, 1); }
    CGameDataEntry* FindOperatorImage(std::string_view name) const override
    {
        return m_pBefore ? m_pBefore->FindOperatorImage(name) : nullptr;
    }
    void ShowFirstOperatorMessage() override { Forward(&IMissionWindows::ShowFirstOperatorMessage); }
    bool IsOperatorMap(uint16_t map) const override { return m_pBefore && m_pBefore->IsOperatorMap(map); }

private:
    // Calls the given method on the earlier family, or does nothing without one. The call through
    // the member pointer is virtual, so it reaches that family's override. Parameter and argument
    // types are deduced apart, so an argument need only convert to its parameter. It fits only
    // non-const methods that return nothing; those with a result test the pointer themselves and
    // choose their own fallback.
    template <class... Params, class... Args>
    void Forward(void (IMissionWindows::*call)(Params...), Args... args)
    {
        if (m_pBefore) (m_pBefore->*call)(args...);
    }

    ITutorial& m_Tutorial;
    // Not owned; null when nothing was bound at construction.
    IMissionWindows* m_pBefore;
};
