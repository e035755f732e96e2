/*
 * Gives handlers short ways to the own craft, the main HUD and the application's craft flags, with
 * null, false or no write when the object behind them is absent.
 */
#include "handlers/HandlerCommon.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "world/MyGear.h"

CFormation* OwnCraftFormation()
{
    return g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
}

bool IsOwnPilotPrivileged()
{
    return g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED);
}

IMainHud* GameMainHud()
{
    return faces::Window<&IHudWindows::MainHud>();
}

void SetPersonalShopMap(bool cityMap)
{
    if (APP_CRAFT_FLAGS* flags = GetAppCraftFlags()) flags->bPersonalShopMap = cityMap ? 1 : 0;
}
