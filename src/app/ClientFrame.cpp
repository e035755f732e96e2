// The per-frame work of the application: the game-state switch, the frame update, the frame
// render and the idle tick while the device is lost.
#include "app/ClientApplication.h"

#include "engine/Keyboard.h"
#include "ui/Interface.h"
#include "windows/hud/FadingImageOverlay.h"

#include <algorithm>
#include <mutex>

namespace
{
// A stall must not make the world jump: a frame counts at most this long.
constexpr float kMaxFrameElapsed = 0.2f;
} // namespace

void CClientApplication::ChangeGameState(int state, BOOL)
{
    m_nGameState = state;
}

HRESULT CClientApplication::FrameMove()
{
    UpdateFrameTime();
    const float clamped = std::min(m_fElapsedTime, kMaxFrameElapsed);
    m_fElapsedTime = (m_fPrevClampedElapsed + clamped) * 0.5f;
    m_fPrevClampedElapsed = clamped;

    if (!CheckConnections(m_fElapsedTime)) return E_FAIL;
    if (m_pKeyboard && FAILED(m_pKeyboard->Poll())) return E_FAIL;
    if (m_pInterface) m_pInterface->Tick();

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
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        UpdateField(m_fElapsedTime);
        break;
    case GAME_STATE_CLOSE:
        return E_FAIL;
    default:
        break;
    }
    return S_OK;
}

HRESULT CClientApplication::Render()
{
    if (!m_bDeviceObjectsRestored) return S_OK;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);

    m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (SUCCEEDED(m_pd3dDevice->BeginScene()))
    {
        if (m_nGameState == GAME_STATE_INTRO)
        {
            if (m_pFadingOverlay) m_pFadingOverlay->Render();
        }
        else if (m_pInterface)
        {
            m_pInterface->Render();
        }
        m_pd3dDevice->EndScene();
    }
    return S_OK;
}

void CClientApplication::OnIdleTick()
{
    FrameTimer(TIMER_GETAPPTIME);
    FrameTimer(TIMER_GETELAPSEDTIME);
}

bool CClientApplication::IsPlayerIdle() const
{
    return true;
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
