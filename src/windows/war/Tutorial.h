#pragma once
// The flight tutorial and its companion.
// Stand-ins until the tutorial is built: it runs once the terrain begins it on the tutorial map,
// but holds no lesson, activates no gate and only keeps the lesson results the server sends.

#include "faces/MissionWindows.h"

#include <cstdint>
#include <vector>

class CTutorial : public ITutorial
{
public:
    HRESULT InitDeviceObjects() override { return S_OK; }
    HRESULT RestoreDeviceObjects() override { return S_OK; }
    HRESULT InvalidateDeviceObjects() override { return S_OK; }
    HRESULT DeleteDeviceObjects() override { return S_OK; }
    int WndProc(UINT, WPARAM, LPARAM) override { return 1; }
    void Tick(float) override {}
    void Render() override {}

    bool IsRunning() const override { return m_nMode != 0; }
    bool IsLessonRunning() const override { return m_nMode == 1; }
    void Begin() override { m_nMode = 1; }
    void End() override { m_nMode = 0; }
    bool IsInterfaceShown() const override { return true; }
    int GetPhase() const override { return 0; }
    bool IsWorldReleased() const override { return true; }
    int GetPlayPrologue() const override { return m_bPlayPrologue; }
    void SetPlayPrologue(int play) override { m_bPlayPrologue = play; }
    int GetJustEnded() const override { return 0; }
    void ClearJustEnded() override {}

    int GetLesson() const override { return 0; }
    int GetStepWord(int) const override { return 0; }
    int GetLessonStepState() const override { return 0; }
    bool IsTaxiLocked() const override { return false; }
    int GetHold() const override { return 0; }
    bool IsProtecting() const override { return false; }
    void MarkSideKeyUsed(bool) override {}
    void MarkResumed() override {}
    void MarkRollDone(bool) override {}
    void MarkGatePassed() override {}
    void MarkPrimaryUsed() override {}
    void CountSecondaryShot() override {}

    void PassGate(const D3DVECTOR&) override {}
    void AddGate(const D3DVECTOR&) override {}
    // No lesson activates a gate before the lessons are built.
    int IsGateActive(float, float, float) const override { return 0; }
    int GetGateDrawing() const override { return 0; }
    int GetGateCollision() const override { return 0; }
    int HasActiveGate() const override { return 0; }
    D3DVECTOR GetActiveGatePosition() const override { return {0.0f, 0.0f, 0.0f}; }
    int IsAimingEnabled() const override { return 0; }
    void SetTargetArrowPoint(int, int) override {}
    void OnTutorialMonsterDead(uint16_t) override {}
    bool SetLessonResult(int32_t lesson, uint8_t result) override;

private:
    int m_nMode = 0; // 0 off, 1 the lessons run
    int m_bPlayPrologue = 0;
    struct LESSON_RESULT
    {
        int32_t nLesson;
        uint8_t byResult;
    };
    std::vector<LESSON_RESULT> m_LessonResults;
};

class CTutorialStub
{
};
