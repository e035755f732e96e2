// The per-frame work of the application: the game-state switch, the frame update and the idle
// tick while the device is lost.
#include "app/ClientApplication.h"

#include "engine/EffectManager.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "net/MessageTypes.h"
#include "ui/Interface.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"
#include "windows/hud/FadingImageOverlay.h"

#include <algorithm>

namespace
{
// A stall must not make the world jump: a frame counts at most this long.
constexpr float kMaxFrameElapsed = 0.2f;
constexpr float kClosingSequenceSeconds = 247.0f;
} // namespace

void CClientApplication::ChangeGameState(int state, BOOL)
{
    if (state == GAME_STATE_QUIT && m_bClosingSequence) CreateFadingOverlay(3, kClosingSequenceSeconds, 1);
    m_nGameState = state;
}

void CClientApplication::FieldSocketCharacterGameendOK(uint16_t, const uint8_t*, int)
{
    // Least form until the field handlers exist: the confirmed game end enters the quit state.
    ChangeGameState(GAME_STATE_QUIT);
}

void CClientApplication::TickMenuWorld(float elapsed)
{
    if (m_pWorldEffectNode) m_pWorldEffectNode->Tick();
    if (m_pUnitModelSet) m_pUnitModelSet->Advance(elapsed);
    if (m_pEffectManager) m_pEffectManager->ReleaseUnused(elapsed);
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
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        TickMenuWorld(m_fElapsedTime);
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        UpdateField(m_fElapsedTime);
        break;
    case GAME_STATE_CITY:
        TickMenuWorld(m_fElapsedTime);
        if (m_pMessageList) m_pMessageList->Tick();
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
        const uint8_t body[2] = {g_pMyGear->m_Character[0], g_pMyGear->m_Character[1]};
        FieldSocketCharacterGameendOK(T_FC_CHARACTER_GAMEEND_OK, body, sizeof(body));
        break;
    }
    case GAME_STATE_CLOSE:
        return E_FAIL;
    default:
        break;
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
