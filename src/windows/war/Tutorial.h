#pragma once
// The flight tutorial and its companion.
// Least forms until the tutorial is built: it never runs.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CTutorial;
class CTutorialStub;
inline CTutorial* g_pTutorial = nullptr;
inline CTutorialStub* g_pTutorialStub = nullptr;

class CTutorial
{
public:
    CTutorial() { g_pTutorial = this; }
    virtual ~CTutorial()
    {
        if (g_pTutorial == this) g_pTutorial = nullptr;
    }
    HRESULT InitDeviceObjects() { return S_OK; }
    HRESULT RestoreDeviceObjects() { return S_OK; }
    HRESULT InvalidateDeviceObjects() { return S_OK; }
    HRESULT DeleteDeviceObjects() { return S_OK; }
    bool IsRunning() const { return m_nMode != 0; }
    // 2 when consumed, 1 when not.
    virtual int WndProc(UINT, WPARAM, LPARAM) { return 1; }
    // Runs the lessons in place of the own craft's frame.
    virtual void Tick(float) {}
    // The prologue's operator message is still to be shown.
    int GetPlayPrologue() const { return m_bPlayPrologue; }
    void SetPlayPrologue(int play) { m_bPlayPrologue = play; }

    int m_nMode = 0;         // 0 off, 1 the lessons run
    int m_bInterfaceShown = 1; // 0 hides the whole in-game interface during a lesson
    int m_nPhase = 0;          // the interface takes input during a lesson only in phase 2
    // Draws the lesson over the interface.
    void Render() { ++m_nRenders; }
    int m_nRenders = 0;
    int m_nWorldRelease = 1; // the world is ticked only while this is 1
    int m_bPlayPrologue = 0;

    // A lesson runs while the lessons run; camera shakes advance only outside a lesson or while
    // the running lesson's step state is 1.
    bool IsLessonRunning() const { return m_nMode == 1; }
    int m_nLessonStepState = 0;

    // Starts the lessons on the tutorial map; the terrain's loading calls it.
    void Begin() { m_nMode = 1; }
    // Ends a running tutorial and marks it finished.
    void End() { m_nMode = 0; }
    // The lesson that runs and what the own craft reads of it.
    int m_nLesson = 0;
    int m_nStepWords[2] = {}; // the lesson's step and phase
    int m_bTaxiLock = 0;      // the landed craft may not taxi
    int m_nHold = 0;          // 1 while a lesson holds the craft in place
    int m_bAUsed = 0, m_bDUsed = 0; // the own craft used the side keys
    int m_nResume = 0;        // 2 once the own craft accelerated out of a stop
    int m_bLeftRollDone = 0, m_bRightRollDone = 0;
    int m_bGatePassed = 0;
    int m_bPrimaryUsed = 0;   // the primary weapon fired in its lesson
    int m_nSecondaryShots = 0; // secondary fires in their lesson
    int m_bProtect = 0;       // hits on the own craft are not reported
    // The gate of the first lesson at that point is passed (least form: counts).
    void PassGate(const D3DVECTOR&) { ++m_nGatesPassed; }
    int m_nGatesPassed = 0;
    // Registers a gate object with an active word of 0.
    void AddGate(const D3DVECTOR& position)
    {
        m_Gates.push_back(position);
        m_GateActive.push_back(0);
    }
    // The active word of the gate at exactly that position; 0 when there is none.
    int IsGateActive(float x, float y, float z) const
    {
        for (size_t i = 0; i < m_Gates.size(); ++i)
            if (m_Gates[i].x == x && m_Gates[i].y == y && m_Gates[i].z == z) return m_GateActive[i];
        return 0;
    }
    std::vector<D3DVECTOR> m_Gates;
    std::vector<int> m_GateActive;
    int m_nGateDrawing = 0;   // 1: the active gates are drawn
    int m_nGateCollision = 0; // 1: the active gates are collided with
    // A lesson's target monster was destroyed (least form: keeps the indexes).
    void OnTutorialMonsterDead(uint16_t clientIndex) { m_DeadMonsters.push_back(clientIndex); }
    std::vector<uint16_t> m_DeadMonsters;
    // The tutorial has just ended: 1 until the next map or building takes the pilot on.
    int m_bJustEnded = 0;
    // The server's result of each lesson; at most MAX_LESSON_RESULTS lessons are kept.
    static constexpr size_t MAX_LESSON_RESULTS = 64;
    struct LESSON_RESULT
    {
        int32_t nLesson;
        uint8_t byResult;
    };
    std::vector<LESSON_RESULT> m_LessonResults;
    // False when the lesson is new and the list is full.
    bool SetLessonResult(int32_t lesson, uint8_t result)
    {
        for (LESSON_RESULT& known : m_LessonResults)
            if (known.nLesson == lesson)
            {
                known.byResult = result;
                return true;
            }
        if (m_LessonResults.size() >= MAX_LESSON_RESULTS) return false;
        m_LessonResults.push_back({lesson, result});
        return true;
    }
};

class CTutorialStub
{
public:
    CTutorialStub() { g_pTutorialStub = this; }
    virtual ~CTutorialStub()
    {
        if (g_pTutorialStub == this) g_pTutorialStub = nullptr;
    }
};
