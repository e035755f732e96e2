// Small queries of the application about frame timing, input permission and option defaults.
#include "app/ClientApplication.h"

#include "data/OptionRecords.h"
#include "ui/Interface.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/GameMain.h"
#include "world/MyGear.h"

namespace
{
constexpr float kPrivilegedFps = 30.0f;
}

float CClientApplication::GetFPS() const
{
    if (g_pMyGear && (g_pMyGear->m_Character.Race & RACE_PRIVILEGED)) return kPrivilegedFps;
    return CD3DAppFrame::GetFPS();
}

bool CClientApplication::IsPlayerIdle() const
{
    if (m_nGameState != GAME_STATE_FIELD || m_bCityMode || !g_pMyGear || !g_pMyGear->m_nSteeringMode)
        return true;
    return g_pMyGear->m_bControlSuspended != 0;
}

int CClientApplication::IsWorldInputAllowed() const
{
    if (g_pGameMain && g_pGameMain->m_bCenterNoticeShowing && g_pGameMain->m_nCenterNoticeImage == 0)
        return 0;
    return m_pInterface && m_pInterface->IsTakeoffBlocked() ? 0 : 1;
}

int CClientApplication::IsAnyInfoPanelOpen() const
{
    if (!m_pInterface || !g_pGameMain || !g_pGameMain->m_pMainHud) return 0;
    return (m_pInterface->GetOperatorWindow() && m_pInterface->GetOperatorWindow()->HasQueuedMessages()) ||
                   g_pGameMain->IsWarInfoVisible()
               ? 1
               : 0;
}
