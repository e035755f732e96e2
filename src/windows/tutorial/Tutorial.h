#pragma once
// The flight school on the tutorial map: eleven lessons (0 the lesson menu), each a run of steps
// that go through the same phases (1 setup, 2 play, 3 complete, 4 result, 5 next, 6 failed). It
// holds or frees the own craft, opens gates and summons training targets through the field
// server, draws its screens over the 3D view and speaks through the operator guide.

#include "faces/MissionWindows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameData;
class CMapObject;
class CUIImage;

class CTutorial : public ITutorial
{
public:
    static constexpr int TUTORIAL_MAP = 8001;
    static constexpr int LESSON_COUNT = 10; // lessons 1 to 10; 0 is the menu
    enum HINT
    {
        HINT_LBUTTON,
        HINT_RBUTTON,
        HINT_MOUSE,
        HINT_SPACE,
        HINT_SHIFT,
        HINT_W,
        HINT_A,
        HINT_S,
        HINT_D,
        HINT_C,
        HINT_B,
        HINT_COUNT
    };
    enum PHASE
    {
        PHASE_SETUP = 1,
        PHASE_PLAY,
        PHASE_COMPLETE,
        PHASE_RESULT,
        PHASE_NEXT,
        PHASE_FAILED
    };
    // The step images of lessons 1 to 10, by lesson: how many steps each has.
    static constexpr int kStepCount[LESSON_COUNT + 1] = {0, 7, 3, 2, 1, 2, 1, 1, 1, 1, 4};

    CTutorial();
    ~CTutorial() override;
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Device objects: the archive "tutorial.tex" and the screens' images (TutorialScreens.cpp).
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Tick(float elapsed) override;
    void Render() override;

    bool IsRunning() const override { return m_bActive != 0; }
    bool IsLessonRunning() const override { return m_bActive != 0; }
    void Begin() override;
    void End() override;
    void MarkLeft() override
    {
        m_bActive = 0;
        m_bLeftTutorial = 1;
    }
    // No lesson hides the in-game interface, so the interface's draw pass never stops for one.
    bool IsInterfaceShown() const override { return true; }
    int GetPhase() const override { return m_nPhase; }
    bool IsWorldReleased() const override { return m_bFlightControl != 0; }
    int GetPlayPrologue() const override { return m_bPlayPrologue; }
    void SetPlayPrologue(int play) override { m_bPlayPrologue = play; }
    int GetJustEnded() const override { return m_bLeftTutorial; }
    void ClearJustEnded() override { m_bLeftTutorial = 0; }

    int GetLesson() const override { return m_nLesson; }
    int GetHelpTickerX() const { return m_nTickerX; }
    int GetStepWord(int index) const override { return index == 0 ? m_nStep : m_nPhase; }
    int GetLessonStepState() const override { return m_bFlightControl; }
    bool IsTaxiLocked() const override { return m_bActive && !m_bFlightControl; }
    int GetHold() const override { return m_bActive && !m_bFlightControl ? 1 : 0; }
    // The training area does not hurt: the own craft's hits are not reported while it runs.
    bool IsProtecting() const override { return m_bActive != 0; }
    void MarkSideKeyUsed(bool left) override;
    // The lessons judge the resume, the final gate and the light weapon by the craft's own state.
    void MarkResumed() override {}
    void MarkRollDone(bool left) override;
    void MarkGatePassed() override {}
    void MarkPrimaryUsed() override {}
    void CountSecondaryShot() override { ++m_nHeavyWeaponShots; }

    void PassGate(const D3DVECTOR& position) override { PassGate(position.x, position.y, position.z); }
    int IsGateActive(float x, float y, float z) const override;
    // Gates are drawn and collided with in lesson 1 only.
    int GetGateDrawing() const override { return m_nLesson == 1 ? 1 : 0; }
    int GetGateCollision() const override { return m_nLesson == 1 ? 1 : 0; }
    int HasActiveGate() const override { return GetActiveGateObjectIndex() >= 0 ? 1 : 0; }
    D3DVECTOR GetActiveGatePosition() const override;
    int IsAimingEnabled() const override { return m_bTargetHudAllowed; }
    void SetTargetArrowPoint(int x, int y) override { SetAimPoint(x, y); }
    void OnTutorialMonsterDead(uint16_t) override { ++m_nTargetsDestroyed; }
    bool SetLessonResult(int32_t lesson, uint8_t result) override;

    // Gates of the tutorial map (the map loader registers them).
    void AddGate(const D3DVECTOR& position, CMapObject* object) override;
    void PassGate(float x, float y, float z);
    void ActivateGate(float x, float y, float z);
    void DeactivateAllGates();
    void ClearGates();
    CMapObject* GetActiveGateObject() const;
    size_t GetGateCount() const { return m_Gates.size(); }

    // The operator guide's buttons.
    void NextPhase() override;
    void RestartPhase() override;
    // Lesson 10 is refused until lessons 1 to 9 are done.
    int StartLesson(int lesson, int phase) override;
    void StartSelectedLesson();
    void ReturnToLessonMenu();
    void Finish();
    void TogglePausePanel();
    void ClosePausePanel() { m_bPausePanelOpen = 0; }
    void SetAimPoint(int x, int y)
    {
        m_nAimX = x;
        m_nAimY = y;
    }

    // State the other windows and tests read.
    int GetStep() const { return m_nStep; }
    int IsActive() const { return m_bActive; }
    int GetFlightControl() const { return m_bFlightControl; }
    float GetPhaseTimer() const { return m_fPhaseTimer; }
    float GetCountdown() const { return m_fCountdown; }
    int GetImageMode() const { return m_nImageMode; }
    int GetHint(int hint) const { return m_abHint[hint]; }
    int GetLessonResult(int lesson) const { return lesson >= 1 && lesson <= LESSON_COUNT ? m_anResult[lesson - 1] : 0; }
    int GetSelectedLesson() const { return m_nSelectedLesson; }
    int IsPausePanelOpen() const { return m_bPausePanelOpen; }
    int GetPauseRowState(int row) const { return m_anPauseRowState[row - 1]; }
    int GetMenuStartState() const { return m_nMenuStartState; }
    int GetMenuEndState() const { return m_nMenuEndState; }
    int GetTargetsDestroyed() const { return m_nTargetsDestroyed; }
    int GetHelpWindowRequest() const override { return m_bHelpWindowRequest; }
    void ClearHelpWindowRequest() override { m_bHelpWindowRequest = 0; }
    int IsStartSent() const { return m_bStartSent; }
    int AreLessonsDone() const;
    POINT GetMenuPosition() const { return {static_cast<int>(m_fMenuX), static_cast<int>(m_fMenuY)}; }
    POINT GetPausePanelPosition() const { return {static_cast<int>(m_fPauseX), static_cast<int>(m_fPauseY)}; }
    POINT GetDiagramPosition() const { return {m_nDiagramX, m_nDiagramY}; }
    // The digits the countdown shows, the point as '.'.
    static std::string CountdownText(float seconds);

    // The screens' pictures (TutorialInternal.h).
    struct TUTORIAL_IMAGES;

private:
    struct TUTORIAL_GATE
    {
        float x, y, z;
        int32_t active;
        CMapObject* object; // the map's; not owned
    };

    int GetActiveGateObjectIndex() const;
    void ResetLessonState();
    void SetPhase(int phase);
    void ShowInstructionImage(CUIImage* image);
    void ShowSuccessImage(CUIImage* image);
    void ShowLessonText();
    void ShowStepResult();
    // Lessons (TutorialLessons.cpp).
    void RunLesson(float t);
    void RunLesson0(float t);
    void RunStep(float t);
    void SetupStep(float t);
    void StartPlay(float t);
    bool TestStepGoal(float t, bool& failed);
    void AfterStepSuccess();
    void NextStep();
    void GetLessonText(char* text, size_t textSize, char* key, size_t keySize) const;
    void ResetCraftToStart(float t);
    void StepCraft(float t);
    void SummonTarget(int32_t monster, float forward, float side, bool groundLevel, float shiftX = 0.0f);
    void DeleteTutorialMonsters();
    void TickMonsters();
    // The interface manager's frame update, which the application skips while a lesson runs.
    void TickInterface();
    void SendLessonComplete();
    // Screens (TutorialScreens.cpp).
    void OpenArchive();
    void LayoutScreens();
    void StartHelpTicker();
    void UpdateHelpTicker(float t);
    void RenderLessonMenu();
    void RenderInputDiagram();
    void RenderGaugeHints();
    void RenderCountdown();
    int OnLessonMenuMessage(UINT msg, LPARAM lParam);
    int OnPausePanelMessage(UINT msg, LPARAM lParam);
    CUIImage* StepImage(bool success) const;

    std::unique_ptr<CGameData> m_pArchive;
    std::unique_ptr<TUTORIAL_IMAGES> m_pImages;
    int m_bActive = 0;
    int m_bFlightControl = 0;
    int m_nLesson = 0;
    int m_nStep = 1;
    int m_nPhase = PHASE_SETUP;
    float m_fPhaseTimer = 0.0f;
    float m_fCountdown = 0.0f;
    int m_nImageMode = 0; // 0 none, 2 instruction, 3 success
    int m_abHint[HINT_COUNT] = {};
    int m_bLeftButtonHeld = 0;
    int m_bRightButtonHeld = 0;
    float m_fMenuX = 0.0f, m_fMenuY = 0.0f;
    int m_anResult[LESSON_COUNT] = {};
    int m_nMenuStartState = 3, m_nMenuEndState = 3; // 3 normal, 0 over, 1 pressed
    int m_nSelectedLesson = 0;
    int m_bPausePanelOpen = 0;
    float m_fPauseX = 0.0f, m_fPauseY = 0.0f;
    int m_anPauseRowState[4] = {3, 3, 3, 3}; // 2 disabled (row 3 only)
    int m_nInstructionX = 0, m_nInstructionY = 0, m_nSuccessX = 0, m_nSuccessY = 0;
    int m_nDiagramX = 0, m_nDiagramY = 0;
    int m_nAimX = 0, m_nAimY = 0;
    int m_bStepSucceeded = 0;
    int m_bStartSent = 0;
    int m_nTickerX = 0;
    int m_bTickerVisible = 0;
    float m_fTickerTime = 0.0f;
    int m_bTargetHudAllowed = 0;
    int m_bInputDiagramShown = 1;
    int m_bHelpWindowRequest = 0;
    CUIImage* m_pCurrentImage = nullptr;
    std::vector<TUTORIAL_GATE> m_Gates;
    int m_bLeftTutorial = 0;
    int m_bPlayPrologue = 0;
    float m_fHoldTime = 0.0f;
    int m_bLeftRollDone = 0, m_bRightRollDone = 0, m_bLeftSidestepDone = 0, m_bRightSidestepDone = 0;
    int m_nHeavyWeaponShots = 0;
    int m_nTargetsDestroyed = 0;
};
