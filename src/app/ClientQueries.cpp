// Small queries of the application about frame timing, input permission and option defaults.
#include "app/ClientApplication.h"

#include "data/OptionRecords.h"
#include "handlers/HandlerWindows.h"
#include "interface/Interface.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

namespace
{
constexpr float kPrivilegedFps = 30.0f;
}

// Privileged pilots get a fixed 30 whatever the real rate is, so code that needs the measured rate
// must ask CD3DAppFrame.
float CClientApplication::GetFPS() const
{
    if (g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED)) return kPrivilegedFps;
    return CD3DAppFrame::GetFPS();
}

// Outside the field, in the city, without a craft or without a steering mode the player counts as
// idle. Only past those tests does suspended control decide.
bool CClientApplication::IsPlayerIdle() const
{
    if (m_nGameState != GAME_STATE_FIELD || m_bCityMode || !g_pMyGear ||
        !g_pMyGear->Landing().GetSteeringMode())
        return true;
    return g_pMyGear->Input().IsControlSuspended() != 0;
}

// A missing HUD or interface blocks nothing; only a centre notice whose image is 0, or a blocked
// takeoff, does.
int CClientApplication::IsWorldInputAllowed() const
{
    if (const IHudWindows* main = faces::Hud(); main && main->GetCenterNoticeImage() == 0) return 0;
    return m_pInterface && m_pInterface->IsTakeoffBlocked() ? 0 : 1;
}

int CClientApplication::IsAnyInfoPanelOpen() const
{
    if (!m_pInterface || !faces::Window<&IHudWindows::MainHud>()) return 0;
    const IOperatorWindow* announcer = m_pInterface->GetOperatorWindow();
    const IWarWindows* war = faces::War();
    return (announcer && announcer->HasQueuedMessages()) || (war && war->IsWarInfoVisible()) ? 1 : 0;
}
