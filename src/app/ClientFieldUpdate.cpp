// The frame update's own clock measure and the world's update in the field states.
#include "app/ClientFrame.h"

#include "app/ClientConnections.h"
#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/Frustum.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "faces/MissionWindows.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"

namespace
{
// Measures the time between frames and advances the world by it while the player is in a field
// state. The order within a frame matters: the player moves first, the camera follows, the view
// planes are built from that camera, and then the scene is updated. The movement report comes last
// and so carries the position reached in this frame. The stall test reads the mark that each
// measured frame leaves behind.
constexpr float kServerStatSeconds = 15.0f;
constexpr float kShakeKeyCooldownSeconds = 1.0f;

bool IsOperator()
{
    return g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED) != 0;
}
} // namespace

// The first call has no earlier clock and measures 0; after that a clock difference of 16 gives
// 0.016 seconds.
void CClientFrame::UpdateFrameTime()
{
    const DWORD clock = timeGetTime();
    m_dwLastFrameMark = clock;
    // A wrapped clock gives no measure for this frame rather than a huge one.
    m_fAppElapsed = m_dwLastClock != 0 && clock >= m_dwLastClock ? (clock - m_dwLastClock) * 0.001f : 0.0f;
    m_dwLastClock = clock;
}

// Before the first mark, or after the clock has wrapped below it, the answer is false, so neither
// case can look like a stall. The limit itself is still allowed: with 30000, only 30001 and more
// counts.
bool CClientFrame::IsFrameStalled(DWORD ms) const
{
    const DWORD now = timeGetTime();
    return m_dwLastFrameMark != 0 && now >= m_dwLastFrameMark && now - m_dwLastFrameMark > ms;
}

// Moves only the stall mark. m_dwLastClock stays, so the next UpdateFrameTime still measures the
// whole pause.
void CClientFrame::RestartFrameClock()
{
    m_dwLastFrameMark = timeGetTime();
}

void CClientFrame::UpdateField(float elapsed)
{
    if (IsOperator())
    {
        m_fServerStatCountdown -= elapsed;
        // The countdown runs only for operators; each expiry asks both servers and starts another
        // 15 seconds.
        if (m_fServerStatCountdown <= 0.0f)
        {
            FieldRequests::Send(m_App.m_pFieldSocketManager, FieldRequests::AdminGetServerStat());
            IMRequests::Send(m_App.m_pIMSocketManager, IMRequests::AdminGetServerStat());
            m_fServerStatCountdown = kServerStatSeconds;
        }
    }
    const CKeyboard* keyboard = m_App.GetKeyboard();
    // The cooldown must be below zero, so holding the keys does not restart the shake every frame.
    if (IsOperator() && g_fScreenshotCooldown < 0.0f && keyboard && keyboard->IsKeyDown(DIK_LCONTROL) &&
        keyboard->IsKeyDown(DIK_LMENU) && m_App.IsKeyDown(DIK_C))
    {
        if (g_pCamera) g_pCamera->StartShake();
        g_fScreenshotCooldown = kShakeKeyCooldownSeconds;
    }
    // The lessons move the player while they run.
    ITutorial* tutorial = m_App.GetTutorial();
    if (tutorial && tutorial->IsLessonRunning())
        tutorial->Tick(elapsed);
    else if (m_App.IsCityMode())
    {
        if (g_pCityPilot) g_pCityPilot->FrameMove(elapsed);
    }
    else if (g_pMyGear)
        g_pMyGear->FrameMove(elapsed);

    if (m_App.IsCityMode())
    {
        if (g_pCamera) g_pCamera->ApplyPendingTurn();
    }
    else if (g_pCamera && g_pMyGear && !g_pMyGear->Cinema().IsInCinema())
    {
        if (g_pMyGear->Input().IsObserving())
            g_pCamera->FrameMoveObserve(g_pMyGear->GetCameraTarget());
        else
            g_pCamera->FrameMove(g_pMyGear->GetCameraTarget());
    }
    // The planes follow this frame's view.
    if (g_pScene && g_pScene->m_pFrustum) g_pScene->m_pFrustum->Build(Device(), 0);

    // A tutorial lesson may hold the world still around the player.
    const bool worldRuns = !tutorial || !tutorial->IsRunning() || tutorial->IsWorldReleased();
    // The scene ticks even when a lesson holds the world; only the world effect node and the
    // release of unused effects wait for worldRuns.
    if (g_pScene)
    {
        g_pScene->Tick();
        g_pScene->UpdateVisibleObjects();
    }
    if (CUnitModelSet* units = m_App.GetUnitModelSet()) units->LoadPendingModels(elapsed);
    if (CPilotModelSet* pilots = m_App.GetPilotModelSet()) pilots->LoadPendingModels(elapsed);
    if (CSceneNode* node = m_App.GetWorldEffectNode(); worldRuns && node) node->Tick();
    if (CMessageList* messages = m_App.GetMessageList()) messages->Tick();
    if (CEffectManager* effects = m_App.GetEffectManager(); worldRuns && effects)
        effects->ReleaseUnused(elapsed);

    m_App.m_pConnections->ReportMoveWhenDue(elapsed);
}

// The application's own names for its frame clock.

void CClientApplication::UpdateFrameTime()
{
    m_pFrame->UpdateFrameTime();
}

float CClientApplication::GetElapsedTime() const
{
    return m_pFrame->GetElapsedTime();
}

DWORD CClientApplication::GetLastFrameTime() const
{
    return m_pFrame->GetLastFrameTime();
}

bool CClientApplication::IsFrameStalled(DWORD ms) const
{
    return m_pFrame->IsFrameStalled(ms);
}

void CClientApplication::RestartFrameClock()
{
    m_pFrame->RestartFrameClock();
}
