// The per-frame work of the application: the frame update by game state, the turn of the delayed
// item operations, and the idle tick while the device is lost.
#include "app/ClientApplication.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ServerHandlers.h"

#include "app/Screenshot.h"

#include "engine/EffectManager.h"
#include "engine/Frustum.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <algorithm>

float g_fScreenshotCooldown = -1.0f;

namespace
{
// A stall must not make the world jump: a frame counts at most this long.
constexpr float kMaxFrameElapsed = 0.2f;
constexpr float kScreenshotCooldownSeconds = 0.5f;
// An item move answered by the server lets the next item operation wait this long, so that the
// two do not cross.

bool MayTakeScreenshot(int state)
{
    switch (state)
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_LOADING:
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
    case GAME_STATE_CITY:
        return true;
    default:
        return false;
    }
}

void SaveScreenshot(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer, CMessageList* messages)
{
    const int number = FindScreenshotNumber();
    if (number < 0) return;
    // No chat window yet: the picture and its stamp, without text records.
    TakeScreenshot(device, GetScreenshotFileName(number), backBuffer.Width, backBuffer.Height, nullptr,
                   [messages](const std::string& text, uint32_t colour, int kind)
                   {
                       if (messages) messages->AddMessage(text.c_str(), colour, kind);
                   });
}
} // namespace

void CClientApplication::TickMenuWorld(float elapsed)
{
    if (m_pWorldEffectNode) m_pWorldEffectNode->Tick();
    if (m_pUnitModelSet) m_pUnitModelSet->LoadPendingModels(elapsed);
    if (m_pEffectManager) m_pEffectManager->ReleaseUnused(elapsed);
}

void CClientApplication::TickCityWorld(float elapsed)
{
    if (g_pScene && g_pScene->m_pFrustum) g_pScene->m_pFrustum->Build(m_pd3dDevice, 0);
    if (g_pMyGear) g_pMyGear->FrameMove(elapsed);
    if (g_pScene) g_pScene->UpdateVisibleObjects();
    if (g_pTerrainMap) g_pTerrainMap->TickObjects(elapsed);
    if (m_pWorldEffectNode) m_pWorldEffectNode->Tick();
    if (m_pEffectManager) m_pEffectManager->ReleaseUnused(elapsed);
    if (m_pUnitModelSet) m_pUnitModelSet->LoadPendingModels(elapsed);
    if (m_pMessageList) m_pMessageList->Tick();
}

void CClientApplication::TickInterface()
{
    // A running lesson holds the interface still; its first mode keeps the radar going.
    if (ITutorial* tutorial = GetTutorial();
        m_nGameState == GAME_STATE_FIELD && tutorial && tutorial->IsRunning())
    {
        IRadarWindow* radar = faces::Window<&IHudWindows::RadarWindow>();
        if (tutorial->IsLessonRunning() && radar) radar->Tick();
        return;
    }
    if (m_pInterface) m_pInterface->Tick();
}

HRESULT CClientApplication::FrameMove()
{
    if (g_fScreenshotCooldown >= 0.0f) g_fScreenshotCooldown -= m_fElapsedTime;
    UpdateFrameTime();
    const float clamped = std::min(m_fElapsedTime, kMaxFrameElapsed);
    m_fElapsedTime = (m_fPrevClampedElapsed + clamped) * 0.5f;
    m_fPrevClampedElapsed = clamped;

    if (!CheckConnections(m_fElapsedTime)) return E_FAIL;
    if (m_pSoundManager) m_pSoundManager->UpdateBgm();
    UpdateVoiceOver();
    if (m_pKeyboard && FAILED(m_pKeyboard->Poll())) return E_FAIL;
    SwitchKeyboardLayoutWhenAsked();
    UpdateJoystick();
    m_pHandlers->GetItemOperationQueues().RunDelayedItemOperations();
    if (m_bHasFocus && g_fScreenshotCooldown < 0.0f && m_pKeyboard && m_pKeyboard->IsKeyDown(DIK_F12) &&
        MayTakeScreenshot(m_nGameState))
    {
        SaveScreenshot(m_pd3dDevice, m_d3dsdBackBuffer, m_pMessageList);
        g_fScreenshotCooldown = kScreenshotCooldownSeconds;
    }
    TickInterface();
    ReportMemoryWhenAsked();

    switch (m_nGameState)
    {
    case GAME_STATE_INTRO:
        if (m_pFadingOverlay)
        {
            m_pFadingOverlay->TickElapsed(m_fElapsedTime);
            if (m_pFadingOverlay->IsFinished())
            {
                DeleteFadingOverlay();
                ChangeGameState(GAME_STATE_SELECT);
                if (m_pInterface) m_pInterface->RestoreSelectWindow();
            }
        }
        break;
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        TickMenuWorld(m_fElapsedTime);
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        UpdateField(m_fElapsedTime);
        break;
    case GAME_STATE_CITY:
        TickCityWorld(m_fElapsedTime);
        break;
    case GAME_STATE_QUIT:
        if (m_bClosingSequence && m_pFadingOverlay)
        {
            m_pFadingOverlay->TickElapsed(m_fElapsedTime);
            if (m_pFadingOverlay->IsFinished())
            {
                DeleteFadingOverlay();
                ChangeGameState(GAME_STATE_CLOSE);
            }
        }
        break;
    case GAME_STATE_FINALE:
    {
        if (!g_pMyGear) return E_FAIL;
        m_bClosingSequence = TRUE;
        // As if the field server had confirmed the game end of the own craft.
        const uint16_t index = g_pMyGear->Pilot().ClientIndex();
        const uint8_t body[2] = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
        m_pHandlers->GameStart().FieldSocketCharacterGameendOK(WM_FIELD_SOCKET_NOTIFY, body);
        break;
    }
    case GAME_STATE_CLOSE:
        return E_FAIL;
    default:
        break;
    }
    TickScreenFade(m_fElapsedTime);
    m_pHandlers->TickRequestWaitMark(m_fElapsedTime);
    return S_OK;
}

void CClientApplication::OnIdleTick()
{
    FrameTimer(TIMER_GETAPPTIME);
    const float elapsed = FrameTimer(TIMER_GETELAPSEDTIME);
    if (elapsed == 0.0f && m_bFrameMoving) return;
    // Timed effects keep running while the device is lost.
    if ((m_nGameState == GAME_STATE_FIELD || m_nGameState == GAME_STATE_SHOP) && g_pMyGear)
        g_pMyGear->GetTimerList().Tick(elapsed);
}

void CClientApplication::OnDeviceLost()
{
    if (m_pKeyboard) m_pKeyboard->SetBlocked(TRUE);
    if (m_bServerShutdownCountdown) FatalExit("结束服务器连接,游戏即将终止");
}

void CClientApplication::OnDeviceUsable()
{
    if (m_pKeyboard) m_pKeyboard->SetBlocked(FALSE);
}
