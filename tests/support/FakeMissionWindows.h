/*
 * Lets tests run code that talks to the tutorial, the announcer and the mission window without the
 * real ones. Code under test holds an IMissionWindows and asks it for the single windows;
 * CFakeMissionWindows embeds one fake of each and keeps beside it an interface pointer that starts
 * at that fake. The announcer fake has fields for strategic points and talk lines, while the
 * tutorial and mission window fakes declare none, so their getters have no field here that could
 * give back what a setter was handed.
 */
#pragma once
// Fakes of the tutorial and the missions, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "core/DateTime.h"
#include "faces/MissionWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CGameData;

// Every method is marked override, so a signature changed in ITutorial stops the build here until
// the fake follows.
class CFakeTutorial : public ITutorial
{
public:
    // The four device calls follow the usual Direct3D split: Init and Delete bracket the device's
    // life, Restore and Invalidate bracket a device reset.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Tick(float elapsed) override;
    void Render() override;
    bool IsRunning() const override;
    bool IsLessonRunning() const override;
    void Begin() override;
    void End() override;
    void MarkLeft() override;
    bool IsInterfaceShown() const override;
    int GetPhase() const override;
    bool IsWorldReleased() const override;
    int GetPlayPrologue() const override;
    void SetPlayPrologue(int play) override;
    // Being const, the getter does not clear the value it reports; a caller that wants to react
    // once follows it with ClearJustEnded. GetHelpWindowRequest and ClearHelpWindowRequest pair up
    // the same way.
    int GetJustEnded() const override;
    void ClearJustEnded() override;
    int GetHelpWindowRequest() const override;
    void ClearHelpWindowRequest() override;
    int GetLesson() const override;
    int GetStepWord(int index) const override;
    int GetLessonStepState() const override;
    bool IsTaxiLocked() const override;
    int GetHold() const override;
    bool IsProtecting() const override;
    void MarkSideKeyUsed(bool left) override;
    void MarkResumed() override;
    void MarkRollDone(bool left) override;
    void MarkGatePassed() override;
    void MarkPrimaryUsed() override;
    void CountSecondaryShot() override;
    void PassGate(const D3DVECTOR& position) override;
    void AddGate(const D3DVECTOR& position, CMapObject* object) override;
    int IsGateActive(float x, float y, float z) const override;
    int GetGateDrawing() const override;
    int GetGateCollision() const override;
    int HasActiveGate() const override;
    // The returned vector has no form that says "no gate", so HasActiveGate is the question to ask
    // first.
    D3DVECTOR GetActiveGatePosition() const override;
    int IsAimingEnabled() const override;
    void SetTargetArrowPoint(int x, int y) override;
    void OnTutorialMonsterDead(uint16_t clientIndex) override;
    void NextPhase() override;
    void RestartPhase() override;
    int StartLesson(int lesson, int phase) override;
    bool SetLessonResult(int32_t lesson, uint8_t result) override;
};

class CFakeOperatorWindow : public IOperatorWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void ShowOperator(int on, int kind, int data) override;
    void ShowOperatorText(int on, int kind, const char* text) override;
    void TickState(int state) override;
    void RenderGuide() override;
    void RenderTalk() override;
    void SetEnabled(int on) override;
    void EndVoice() override;
    int HasWarRecords() const override;
    bool HasQueuedMessages() const override;
    void ShowMothershipNotice(uint8_t side, int hours, int minutes) override;
    int GetStrategicPointCount() const override;
    // Results come back through the three references and the return type is void, so a caller gets
    // no signal about a bad index; bound it with GetStrategicPointCount.
    void GetStrategicPoint(int index, uint16_t& map, CDateTime& time, uint16_t& territory) const override;
    void ShowStrategicPointNotice(int32_t map, int32_t territory, const char* text,
                                  const CDateTime& end) override;
    void RemoveStrategicPoint(uint16_t map) override;
    void ShowText(const char* text) override;
    void ShowTextList(std::span<const std::string> texts) override;
    void ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                             std::span<const std::pair<int32_t, int32_t>> items) override;
    void ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp,
                            int remainingChanges) override;

    // What the announcer holds: the strategic points it was handed (none dropped here), and the
    // lines of its last talk as the forwarders passed them.
    struct STRATEGIC_POINT_ENTRY
    {
        // Sixteen bits, as in GetStrategicPoint and RemoveStrategicPoint, although
        // ShowStrategicPointNotice takes an int32_t; map numbers in a test must lie in 0 to 65535
        // to fit.
        uint16_t map = 0;
        // Kept as wide as the notice's argument, whereas GetStrategicPoint reports a territory
        // through a uint16_t.
        int32_t territory = 0;
        // A std::string holds its own characters, so the entry does not depend on the buffer
        // behind the notice's const char*.
        std::string text;
        CDateTime end;
    };
    std::vector<STRATEGIC_POINT_ENTRY> points;
    std::vector<std::string> talk;
};

class CFakeMissionWindow : public IMissionWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshMissionMaster() override;
    void PlaceMentorWindow(int32_t id) override;
    int StartMission(int32_t quest) override;
    void ShowMissionMaster(int show, int withSound) override;
    int IsMasterShown() const override;
    void OpenMissionMaster(int withSound, int32_t quest) override;
    void SelectMissionOnMap(int32_t quest) override;
    int32_t GetMasterSelection() const override;
    void ShowMissionPopup(int show, int32_t quest) override;
    void ShowNationChoice(int show, float secondShare, float firstShare) override;
    void SetStartPrompt(int on) override;
    void SetPendingQuest(const CQuestInfo* quest) override;
    void SetCompletionCheck(int on) override;
    void SendQuestSuccess(int32_t quest) override;
    // Two results: the int return value, and a quest number written through the reference, so the
    // argument must be a variable the caller can spare.
    int FindNextMission(int level, int32_t keyQuest, int32_t& quest) override;
    void SetPendingPopupQuest(int32_t quest) override;
    int32_t GetPendingPopupQuest() const override;
    void SetMissionQuest(int32_t quest) override;
    int32_t GetMissionQuest() const override;
    void ResetButtonCache() override;
    void RenderGoalProgress() override;
};

class CFakeMissionWindows : public IMissionWindows
{
public:
    ITutorial* Tutorial() override;
    IMissionWindow* MissionWindow() override;
    // Handed over as a unique_ptr, so the caller owns whatever comes back; the raw pointers from
    // Tutorial, MissionWindow and OperatorWindow carry no ownership.
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override;
    IOperatorWindow* OperatorWindow() override;
    // The pictures belong to operatorArchive, which starts null, so a test that expects one sets
    // that pointer first.
    CGameDataEntry* FindOperatorImage(std::string_view name) const override;
    void ShowFirstOperatorMessage() override;
    bool IsOperatorMap(uint16_t map) const override;
    void TutorialNextPhase() override;
    void TutorialRestartPhase() override;
    void TutorialLessonMenu() override;
    void StartCountdown(int32_t minutes, int32_t elapsed, const char* questName) override;
    void StopCountdown() override;
    float GetCountdownSeconds() const override;
    int IsCountdownRunning() const override;
    void SetCountdownSeconds(float seconds) override;
    void SetMissionStartPrompt(int on) override;
    void SetPendingMission(const CQuestInfo* quest) override;
    void SetMissionRefresh(int on) override;
    void SetMissionActive(int on, uint32_t a, uint32_t b) override;
    int IsMissionActive() const override;
    void RefreshAvailableMissions(int32_t level, int32_t quest) override;
    void UpdateMissionList(int32_t flag) override;
    void ShowMissionMaster(int32_t a, int32_t b) override;
    void SelectMissionOnMap(int32_t index) override;
    void RefreshMissionState() override;
    int32_t GetMissionQuestMap() const override;
    void OnMissionStarted(int32_t quest) override;
    int IsMissionHelpOpen() const override;
    void ResetMissionSelection() override;
    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderMissionWindow() override;
    void RenderQuestProgress() override;
    // Each fake is declared before the pointer that refers to it. Members are built in declaration
    // order, and converting the fake's address to its interface type requires that its
    // construction has already begun, so keep the pairs in this order.
    CFakeTutorial tutorial;
    // Not owned: a test that redirects it keeps the replacement alive as long as the family may
    // hand it out. A plain member-wise copy of the family would still point at the first object's
    // fakes.
    ITutorial* tutorialFace = &tutorial;
    CFakeMissionWindow missionWindow;
    IMissionWindow* missionWindowFace = &missionWindow;
    CFakeOperatorWindow operatorWindow;
    IOperatorWindow* operatorWindowFace = &operatorWindow;
    // The announcer's archive the pictures are found in, when a test hands it.
    CGameData* operatorArchive = nullptr;
};
