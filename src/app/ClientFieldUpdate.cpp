// The frame update's own clock measure, the world's update in the field states, and what it sends
// while the pilot flies: the movement report every 200 ms and the batched requests, with the
// movement fallback of timer 1252.
#include "app/ClientApplication.h"

#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/Frustum.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "handlers/ServerHandlers.h"
#include "faces/MissionWindows.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
constexpr uint32_t kMoveIntervalMs = 200;
constexpr float kBattleCooldownPerReport = 0.2f;
constexpr uint8_t kWeaponAimBits = 0x0F;

// Unit states in which the own craft reports its position even outside combat.
bool MayReportInState(int unitState)
{
    switch (unitState)
    {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
        return true;
    default:
        return false;
    }
}

constexpr float kServerStatSeconds = 15.0f;
constexpr float kShakeKeyCooldownSeconds = 1.0f;

uint16_t OwnClientIndex()
{
    return g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
}

bool IsOperator()
{
    return g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED) != 0;
}
} // namespace

void CClientApplication::UpdateFrameTime()
{
    const DWORD clock = timeGetTime();
    m_dwLastFrameMark = clock;
    // A wrapped clock gives no measure for this frame rather than a huge one.
    m_fAppElapsed = m_dwLastClock != 0 && clock >= m_dwLastClock ? (clock - m_dwLastClock) * 0.001f : 0.0f;
    m_dwLastClock = clock;
}

void CClientApplication::FlushPendingRequests()
{
    // The static-data cache appends to its lists under the application lock.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    FlushPlayerRequestLists(m_PendingPlayerRequests);
    FlushInfoRequestLists(m_PendingInfoRequests);
}

void CClientApplication::SendMove(int accumulated)
{
    g_fBattleCooldown -= kBattleCooldownPerReport;
    uint16_t milliseconds = static_cast<uint16_t>(kMoveIntervalMs);
    if (accumulated == 1)
        milliseconds = static_cast<uint16_t>(m_dwMoveAccumulator & 0xFFFF);
    else
        m_dwMoveAccumulator = 0;
    if (!g_pMyGear || !m_pHandlers->CanSendRequest()) return;
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::Move(OwnClientIndex(), milliseconds, g_pMyGear->GetPosition(),
                                                                   g_pMyGear->GetForward(), g_pMyGear->GetUp()));
    m_vLastReportedPos = g_pMyGear->GetPosition();
    if ((g_pMyGear->GetWeaponStatus() & kWeaponAimBits) != 0 && m_pHandlers->CanSendRequest())
        g_pMyGear->SendWeaponVelocity();
}

void CClientApplication::UpdateField(float elapsed)
{
    if (IsOperator())
    {
        m_fServerStatCountdown -= elapsed;
        if (m_fServerStatCountdown <= 0.0f)
        {
            FieldRequests::Send(m_pFieldSocketManager, FieldRequests::AdminGetServerStat());
            IMRequests::Send(m_pIMSocketManager, IMRequests::AdminGetServerStat());
            m_fServerStatCountdown = kServerStatSeconds;
        }
    }
    if (IsOperator() && g_fScreenshotCooldown < 0.0f && m_pKeyboard && m_pKeyboard->IsKeyDown(DIK_LCONTROL) &&
        m_pKeyboard->IsKeyDown(DIK_LMENU) && IsKeyDown(DIK_C))
    {
        if (g_pCamera) g_pCamera->StartShake();
        g_fScreenshotCooldown = kShakeKeyCooldownSeconds;
    }
    // The lessons move the player while they run.
    ITutorial* tutorial = GetTutorial();
    if (tutorial && tutorial->IsLessonRunning())
        tutorial->Tick(elapsed);
    else if (m_bCityMode)
    {
        if (g_pCityPilot) g_pCityPilot->FrameMove(elapsed);
    }
    else if (g_pMyGear)
        g_pMyGear->FrameMove(elapsed);

    if (m_bCityMode)
    {
        if (g_pCamera) g_pCamera->ApplyPendingTurn();
    }
    else if (g_pCamera && g_pMyGear && !g_pMyGear->IsInCinema())
    {
        if (g_pMyGear->IsObserving())
            g_pCamera->FrameMoveObserve(g_pMyGear->GetCameraTarget());
        else
            g_pCamera->FrameMove(g_pMyGear->GetCameraTarget());
    }
    // The planes follow this frame's view.
    if (g_pScene && g_pScene->m_pFrustum) g_pScene->m_pFrustum->Build(m_pd3dDevice, 0);

    // A tutorial lesson may hold the world still around the player.
    const bool worldRuns = !tutorial || !tutorial->IsRunning() || tutorial->IsWorldReleased();
    if (g_pScene)
    {
        g_pScene->Tick();
        g_pScene->UpdateVisibleObjects();
    }
    if (m_pUnitModelSet) m_pUnitModelSet->LoadPendingModels(elapsed);
    if (m_pPilotModelSet) m_pPilotModelSet->LoadPendingModels(elapsed);
    if (worldRuns && m_pWorldEffectNode) m_pWorldEffectNode->Tick();
    if (m_pMessageList) m_pMessageList->Tick();
    if (worldRuns && m_pEffectManager) m_pEffectManager->ReleaseUnused(elapsed);

    // Frames shorter than a millisecond still count: the fraction waits for the next frame.
    m_fMoveFractionMs += elapsed * 1000.0f;
    const uint32_t wholeMs = static_cast<uint32_t>(m_fMoveFractionMs);
    m_fMoveFractionMs -= static_cast<float>(wholeMs);
    m_dwMoveAccumulator += wholeMs;
    if (m_dwMoveAccumulator > kMoveIntervalMs) FlushPendingRequests();
    const bool mapReady = g_pScene && g_pScene->IsMapReady();
    if (g_pMyGear && m_dwMoveAccumulator > kMoveIntervalMs && mapReady &&
        (m_bCityMode || MayReportInState(g_pMyGear->GetUnitState()) || g_fBattleCooldown > 0.0f))
    {
        SendMove(1);
        m_dwMoveAccumulator -= kMoveIntervalMs;
        if (m_dwMoveAccumulator > kMoveIntervalMs) m_dwMoveAccumulator = 0;
    }
}
