#include "handlers/HandlerCommon.h"

#include "net/CharacterInfo.h"
#include "windows/hud/GameMain.h"
#include "world/MyGear.h"

CFormation* OwnCraftFormation()
{
    return g_pMyGear ? g_pMyGear->m_pFormation.get() : nullptr;
}

bool IsOwnPilotPrivileged()
{
    return g_pMyGear && (g_pMyGear->m_Character.Race & RACE_PRIVILEGED);
}

CMainHud* GameMainHud()
{
    return g_pGameMain ? g_pGameMain->m_pMainHud.get() : nullptr;
}
