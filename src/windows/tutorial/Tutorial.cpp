/*
 * Holds the state of the flight lessons and moves it on. Begin loads the images and resets
 * everything, Tick runs the craft and the current lesson each frame, and End tears it all down
 * again. The lesson, step and phase numbers are the shared state: StartLesson, NextPhase and
 * RestartPhase change them, and the per-frame lesson code acts on them. Gates are kept in one list
 * and found by their exact position. Text and results go to the pilot through the operator window,
 * whose guide buttons lead back to the phase methods.
 */
#include "windows/tutorial/Tutorial.h"

#include "data/GameData.h"
#include "data/ItemStore.h"
#include "engine/SoundManager.h"
#include "net/FieldRequests.h"
#include "platform/Messages.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/InterfaceManager.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "ui/UIImage.h"
#include "windows/tutorial/TutorialInternal.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kTutorialGateSound = 8;
constexpr int kTutorialPhaseSound = 75;
// Tested against the pilot's race value in WndProc; only pilots with this bit can skip a phase
// from the keyboard.
constexpr int kTutorialPrivilegedBit = 0x80;
constexpr WPARAM kTutorialEscape = 27;
constexpr WPARAM kTutorialNumpadPlus = 107;
// Messages do not reach the tutorial while the screen is still this dark.
constexpr float kTutorialInputFadeLimit = 0.3f;
} // namespace

namespace tutorial
{
void ShowGuidePage(int on, int page, const char* text)
{
    if (IOperatorWindow* announcer = faces::Window<&IMissionWindows::OperatorWindow>())
        announcer->ShowOperatorText(on, page, text);
}

void PlayEffectSound(int number, const D3DVECTOR& at)
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, at, TRUE);
}

// Without a craft this gives the origin, so callers need no null check of their own.
D3DVECTOR CraftPosition()
{
    if (!g_pMyGear) return {0.0f, 0.0f, 0.0f};
    return {g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z};
}
} // namespace tutorial

CTutorial::CTutorial() = default;

// Inside a destructor virtual calls stop at this class anyway; the qualified names make that
// plain.
CTutorial::~CTutorial()
{
    CTutorial::InvalidateDeviceObjects();
    CTutorial::DeleteDeviceObjects();
}

// Gates and lesson results recorded before this call are lost, so the map must register its gates
// and the results must arrive after it.
void CTutorial::Begin()
{
    m_bActive = 1;
    AppDropDeferredItemMessages();
    InitDeviceObjects();
    RestoreDeviceObjects();
    ResetLessonState();
    ClearGates();
    m_bStartSent = 0;
}

// The guide page is closed while the tutorial still counts as active. Afterwards m_bLeftTutorial
// stays set until ClearJustEnded, so other code can notice the end later.
void CTutorial::End()
{
    tutorial::ShowGuidePage(0, 0, nullptr);
    m_bActive = 0;
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    ClearGates();
    m_bLeftTutorial = 1;
    if (g_pItemStore) g_pItemStore->EndTutorialLoan();
}

// Puts the lesson menu (lesson 0) in its setup phase with nothing selected. The step number and
// key hints are not touched here; StartLesson sets them whenever a lesson is entered.
void CTutorial::ResetLessonState()
{
    m_nLesson = 0;
    m_nPhase = PHASE_SETUP;
    m_fPhaseTimer = 0.0f;
    m_fCountdown = 0.0f;
    m_nImageMode = 0;
    LayoutScreens();
    m_nSelectedLesson = 0;
    m_bPausePanelOpen = 0;
    std::fill(std::begin(m_anResult), std::end(m_anResult), 0);
    // 3 is the normal look of a row or button, so nothing starts out highlighted, pressed or
    // disabled.
    std::fill(std::begin(m_anPauseRowState), std::end(m_anPauseRowState), 3);
    m_nMenuStartState = m_nMenuEndState = 3;
    m_bLeftRollDone = m_bRightRollDone = m_bLeftSidestepDone = m_bRightSidestepDone = 0;
    m_bTargetHudAllowed = 0;
    m_bInputDiagramShown = 1;
    m_bHelpWindowRequest = 1;
    if (g_pMyGear)
    {
        g_pMyGear->ResetForNewMap();
        g_pMyGear->Input().SetCursorSteeringSuspended(0);
        g_pMyGear->Cinema().StopCinema();
    }
}

bool CTutorial::SetLessonResult(int32_t lesson, uint8_t result)
{
    // Integer division: ids 100 to 1099 name lessons 1 to 10; anything else is ignored.
    if (lesson < 100) return false;
    // For example 250 / 100 - 1 = 1, the slot of lesson 2, while 1100 gives slot 10 and is refused
    // below.
    const int32_t slot = lesson / 100 - 1;
    if (slot >= LESSON_COUNT) return false;
    m_anResult[slot] = result;
    return true;
}

int CTutorial::AreLessonsDone() const
{
    // Looks at slots 0 to 8 only, which are lessons 1 to 9. Lesson 10 is left out because this
    // test is what unlocks it.
    return std::all_of(m_anResult, m_anResult + 9, [](int result) { return result != 0; }) ? 1 : 0;
}

void CTutorial::MarkSideKeyUsed(bool left)
{
    (left ? m_bLeftSidestepDone : m_bRightSidestepDone) = 1;
}

void CTutorial::MarkRollDone(bool left)
{
    (left ? m_bLeftRollDone : m_bRightRollDone) = 1;
}

void CTutorial::AddGate(const D3DVECTOR& position, CMapObject* object)
{
    m_Gates.push_back({position.x, position.y, position.z, 0, object});
}

// Positions are compared as exact floats, so callers must pass the very values given to AddGate; a
// recomputed or rounded position finds no gate and reads as inactive.
int CTutorial::IsGateActive(float x, float y, float z) const
{
    for (const TUTORIAL_GATE& gate : m_Gates)
        if (gate.x == x && gate.y == y && gate.z == z) return gate.active;
    return 0;
}

// Only an active gate can be passed. It is switched off before the sound plays, so touching the
// same gate again on later frames stays silent.
void CTutorial::PassGate(float x, float y, float z)
{
    for (TUTORIAL_GATE& gate : m_Gates)
        if (gate.x == x && gate.y == y && gate.z == z && gate.active == 1)
        {
            gate.active = 0;
            tutorial::PlayEffectSound(kTutorialGateSound, {x, y, z});
            return;
        }
}

void CTutorial::ActivateGate(float x, float y, float z)
{
    for (TUTORIAL_GATE& gate : m_Gates)
        if (gate.x == x && gate.y == y && gate.z == z) gate.active = 1;
}

void CTutorial::DeactivateAllGates()
{
    for (TUTORIAL_GATE& gate : m_Gates) gate.active = 0;
}

void CTutorial::ClearGates()
{
    m_Gates.clear();
}

// Returns the first active gate in the order of registration, or -1 when none is active or the
// list is empty.
int CTutorial::GetActiveGateObjectIndex() const
{
    for (size_t i = 0; i < m_Gates.size(); ++i)
        if (m_Gates[i].active) return static_cast<int>(i);
    return -1;
}

// The origin stands for "no active gate", which a caller can't tell from a gate at that point;
// HasActiveGate gives the clear answer.
D3DVECTOR CTutorial::GetActiveGatePosition() const
{
    const int index = GetActiveGateObjectIndex();
    if (index < 0) return {0.0f, 0.0f, 0.0f};
    return {m_Gates[index].x, m_Gates[index].y, m_Gates[index].z};
}

CMapObject* CTutorial::GetActiveGateObject() const
{
    const int index = GetActiveGateObjectIndex();
    return index < 0 ? nullptr : m_Gates[index].object;
}

// Every phase change goes through here so that the phase timer starts from zero with it.
void CTutorial::SetPhase(int phase)
{
    m_nPhase = phase;
    m_fPhaseTimer = 0.0f;
}

void CTutorial::NextPhase()
{
    tutorial::PlayEffectSound(kTutorialPhaseSound, tutorial::CraftPosition());
    // The cap keeps this from running into PHASE_FAILED, which is the next number up: 4 goes to 5,
    // 5 stays at 5, and 6 comes back to 5.
    SetPhase(std::min(m_nPhase + 1, static_cast<int>(PHASE_NEXT)));
    m_nImageMode = 0;
}

// Lesson and step are kept, so only the current step is played again.
void CTutorial::RestartPhase()
{
    SetPhase(PHASE_SETUP);
    m_bPausePanelOpen = 0;
}

// Returns the lesson that was current before the call. A refused lesson 10 returns the same value,
// so the result doesn't tell whether the switch took place; GetLesson does.
int CTutorial::StartLesson(int lesson, int phase)
{
    const int previous = m_nLesson;
    m_anPauseRowState[2] = 3;
    // The refusal comes before gates, cursor mode and step are touched, so the running lesson
    // carries on undisturbed.
    if (lesson == LESSON_COUNT && !AreLessonsDone()) return previous;
    DeactivateAllGates();
    if (g_pMyGear) g_pMyGear->Input().LeaveFreeCursorMode();
    m_nLesson = lesson;
    SetPhase(phase);
    m_nStep = 1;
    std::fill(std::begin(m_abHint), std::end(m_abHint), 0);
    return previous;
}

void CTutorial::StartSelectedLesson()
{
    if (m_nSelectedLesson == 0) return;
    m_nMenuStartState = m_nMenuEndState = 3;
    StartLesson(m_nSelectedLesson, 1);
}

void CTutorial::ReturnToLessonMenu()
{
    tutorial::ShowGuidePage(0, 0, nullptr);
    StartLesson(0, 1);
    m_bPausePanelOpen = 0;
    m_nMenuStartState = m_nMenuEndState = 3;
}

// The end is sent directly when no prologue is wanted, when there is no interface manager, or when
// the sequence could not be started. Otherwise the early return prevents it from being sent twice.
void CTutorial::Finish()
{
    m_bPausePanelOpen = 0;
    IInterfaceManager* manager = faces::InterfaceManager();
    // The sequence's end sends the tutorial's end itself (its follow-up action 4).
    if (m_bPlayPrologue && manager && manager->PlayImageSequence("Prolog.tex", 4)) return;
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TutorialEnd());
}

// While the panel is open Tick returns at once, so craft, ticker and lesson all stand still.
void CTutorial::TogglePausePanel()
{
    if (!m_bPausePanelOpen)
    {
        m_bPausePanelOpen = 1;
        return;
    }
    m_bPausePanelOpen = 0;
    if (g_pMyGear)
    {
        g_pMyGear->GetPrimaryFire().fReload = 0.0f;
        g_pMyGear->GetSecondaryFire().fReload = 0.0f;
    }
}

void CTutorial::ShowInstructionImage(CUIImage* image)
{
    m_pCurrentImage = image;
    m_nImageMode = 2;
    // Centres the image: 400 pixels wide on a 1024 screen starts at (1024 - 400) / 2 = 312. With a
    // null image the mode still changes but the old position stays.
    if (image) m_nInstructionX = (tutorial::ScreenWidth() - image->GetImgWidth()) / 2;
}

void CTutorial::ShowSuccessImage(CUIImage* image)
{
    m_pCurrentImage = image;
    m_nImageMode = 3;
    if (!image) return;
    m_nSuccessX = (tutorial::ScreenWidth() - image->GetImgWidth()) / 2;
    m_nSuccessY = tutorial::ScreenHeight() - image->GetImgHeight();
}

// Both buffers start zeroed, so a step that fills in neither shows no page and plays no voice.
// Strings of a single character are skipped too.
void CTutorial::ShowLessonText()
{
    char text[1024] = {};
    char key[64] = {};
    GetLessonText(text, sizeof(text), key, sizeof(key));
    if (std::strlen(text) > 1) tutorial::ShowGuidePage(1, 4, text);
    if (std::strlen(key) > 1) AppQueueVoice(key, nullptr);
}

void CTutorial::ShowStepResult()
{
    m_nImageMode = 0;
    if (g_pMyGear) g_pMyGear->Input().EnterFreeCursorMode();
    m_bFlightControl = 0;
    // Page 2 offers the next step and page 3 a retry. Two successes differ: the fourth and last
    // step of lesson 10 gets the reward page 5, and lesson 9 gets page 8 while any of lessons 1 to
    // 9 is still open, since lesson 10 would be refused.
    int page = m_bStepSucceeded ? 2 : 3;
    if (m_nLesson == 10 && m_nStep == 4 && m_bStepSucceeded)
    {
        page = 5;
        AppQueueVoice("op_tuto_11", nullptr);
    }
    else if (m_nLesson == 9 && m_nStep == 1 && m_bStepSucceeded && !AreLessonsDone())
        page = 8;
    tutorial::ShowGuidePage(1, page, nullptr);
}

void CTutorial::Tick(float elapsed)
{
    if (!m_bActive || m_bPausePanelOpen) return;
    if (g_pMyGear)
    {
        // A held craft is not moved, but it is still tested against the terrain.
        if (m_bFlightControl)
            g_pMyGear->FrameMove(elapsed);
        else
            g_pMyGear->Collision().CollideTerrain();
    }
    UpdateHelpTicker(elapsed);
    RunLesson(elapsed);
}

// Returns 2 when the message has been used up and 1 when others may still have it.
int CTutorial::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bActive) return 1;
    if (const IInterfaceManager* manager = faces::InterfaceManager();
        manager && manager->GetScreenFadeAlpha() > kTutorialInputFadeLimit)
        return 1;
    if (m_nLesson == 0) OnLessonMenuMessage(msg, lParam);
    // During play in lesson 6 the HUD and then the item window get each message first; whatever
    // they use never reaches the keys and buttons below.
    if (m_nLesson == 6 && m_nPhase == PHASE_PLAY)
    {
        if (IHudWindows* main = faces::Hud(); main && main->WndProc(msg, wParam, lParam) == 2) return 2;
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
            items && items->WndProc(msg, wParam, lParam) == 2)
            return 2;
    }
    switch (msg)
    {
    case WM_KEYUP:
        // The lesson menu has no pause panel, so Escape is left to others there.
        if (wParam == kTutorialEscape && m_nLesson != 0)
        {
            TogglePausePanel();
            return 2;
        }
        if (wParam == kTutorialNumpadPlus && g_pMyGear && (g_pMyGear->Pilot().Race() & kTutorialPrivilegedBit))
            NextPhase();
        return 1;
    case WM_LBUTTONDOWN:
        m_bLeftButtonHeld = 1;
        break;
    case WM_LBUTTONUP:
        m_bLeftButtonHeld = 0;
        break;
    case WM_RBUTTONDOWN:
        m_bRightButtonHeld = 1;
        return 1;
    case WM_RBUTTONUP:
        m_bRightButtonHeld = 0;
        return 1;
    case WM_MOUSEMOVE:
        break;
    default:
        return 1;
    }
    // Only left button and mouse move messages get this far; the other cases have already
    // returned.
    if (m_bPausePanelOpen) return OnPausePanelMessage(msg, lParam);
    return 1;
}
