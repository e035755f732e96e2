/*
 * Answers the loading screen's questions and carries out its orders by passing each on to the
 * application, its server handlers, the field socket, the HUD or the world's craft and pilot. The
 * host keeps no state of its own: each call reads the globals afresh, so its answers follow the
 * client as objects come and go. Where a call tests for its target and finds none, a query answers
 * false or 0 and an order does nothing. The two cinema steps belong together: PlaceAtCityEntry can
 * start the arrival cinema and leave the craft landing, and ReleaseFromCinema stops the cinema and
 * wakes the warp object nearby.
 */
#include "app/ClientLoadingScreenHost.h"

#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "app/ClientApplication.h"
#include "engine/CinemaPath.h"
#include "engine/EffectInstance.h"
#include "engine/MapLoadThread.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarpHandlers.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "interface/Interface.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/Scene.h"

namespace
{
constexpr int32_t kArrivalCinema = 1000005;
constexpr int32_t kArrivalSound = 68;
constexpr int32_t kArrivalEffect = 1100014;
constexpr float kCityEntry[3] = {2400.0f, 19.0f, 2400.0f};
// All 32 bits are set, so ClearStatusIcons names every state the mask can hold.
constexpr uint32_t kAllStatusIcons = 0xFFFFFFFFu;
constexpr uint32_t kComingDownCondition = 0x40;
constexpr uint32_t kLandedCondition = 0x4;
} // namespace

bool CAppLoadingScreenHost::HasTerrain() const
{
    return g_pTerrainMap != nullptr;
}

bool CAppLoadingScreenHost::HasMapLoadJob() const
{
    return g_pApp && g_pApp->GetMapLoadThread();
}

// False both before a job exists and after it has ended; HasMapLoadJob tells the two apart.
bool CAppLoadingScreenHost::IsMapLoadRunning() const
{
    return HasMapLoadJob() && g_pApp->GetMapLoadThread()->IsRunning();
}

bool CAppLoadingScreenHost::IsFieldConnected() const
{
    return g_pFieldSocketManager && g_pFieldSocketManager->IsConnected();
}

void CAppLoadingScreenHost::SendIMLogin()
{
    AppSendIMLogin();
}

void CAppLoadingScreenHost::SendGameStart()
{
    if (!g_pApp || !g_pMyGear) return;
    g_pApp->GetHandlers().Login().SendGameStart(g_pMyGear->Pilot().ClientIndex(),
                                                g_pMyGear->Pilot().CharacterUniqueNumber());
}

bool CAppLoadingScreenHost::IsWarpPending() const
{
    return g_pApp && g_pApp->GetHandlers().Warp().IsWarpConnectPending();
}

int CAppLoadingScreenHost::GetArenaState() const
{
    return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaState() : 0;
}

int CAppLoadingScreenHost::WriteField(const CRequest& request)
{
    return FieldRequests::Write(g_pFieldSocketManager, request);
}

int CAppLoadingScreenHost::WriteFieldChecked(const CRequest& request)
{
    return FieldRequests::WriteChecked(g_pFieldSocketManager, request);
}

void CAppLoadingScreenHost::FatalExit(const char* text)
{
    if (g_pApp) g_pApp->FatalExit(text);
}

void CAppLoadingScreenHost::ReportResourceError(int kind)
{
    if (g_pApp) g_pApp->ReportResourceError(kind);
}

void CAppLoadingScreenHost::ClearMoveReportTimer()
{
    if (g_pApp) g_pApp->ClearMoveReportTimer();
}

void CAppLoadingScreenHost::ChangeGameState(int state)
{
    if (g_pApp) g_pApp->ChangeGameState(state);
}

bool CAppLoadingScreenHost::IsCityMode() const
{
    return g_pApp && g_pApp->IsCityMode();
}

void CAppLoadingScreenHost::RadarPassThrough()
{
    if (IHudWindows* main = faces::Hud()) main->RadarPassThrough();
}

// The order is that of a device reset: the old window gives up its device objects before it is
// deleted, and the new one is created before it restores its own. The window's address may change
// here, so a pointer to it must not be kept across this call.
void CAppLoadingScreenHost::RecreateCityWindow()
{
    if (!g_pInterface) return;
    g_pInterface->InvalidateCityWindow();
    g_pInterface->DeleteCityWindow();
    g_pInterface->CreateCityWindow();
    g_pInterface->RestoreCityWindow();
}

void CAppLoadingScreenHost::ClearStatusIcons()
{
    if (IStatusIconBar* icons = faces::Window<&IHudWindows::StatusIconBar>())
        icons->ClearStates(kAllStatusIcons);
}

// Without a craft the request still goes out, with channel 0.
void CAppLoadingScreenHost::SendCityGetBuildingList(uint16_t map)
{
    if (g_pApp)
        g_pApp->GetHandlers().CityInfo().SendCityGetBuildingList(
            map, g_pMyGear ? g_pMyGear->Pilot().ChannelIndex() : 0);
}

// Resets one side only. In city mode the craft is left alone even when there is no city pilot to
// reset.
void CAppLoadingScreenHost::ResetForNewMap()
{
    if (IsCityMode())
    {
        if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
    }
    else if (g_pMyGear)
        g_pMyGear->ResetForNewMap();
}

void CAppLoadingScreenHost::PlaceAtCityEntry()
{
    // A city's frames do not walk the pilot, whose first walking frame would place the camera:
    // without this the city is seen from where the flight left the camera.
    if (IsCityMode() && g_pCityPilot) g_pCityPilot->PlaceCamera();
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    gear.Equipment().RefreshEquipmentEffects();
    if (g_pScene) g_pScene->SetupLight();
    // The craft is moved before the arrival sound is played, because the sound takes its place
    // from the craft's position.
    gear.SetPosition(D3DXVECTOR3(kCityEntry[0], kCityEntry[1], kCityEntry[2]));
    gear.Cinema().DropWarpCinema();
    // Any result but 1 counts as no cinema. The craft then skips the landing and is put straight
    // into the landed state, without sound or effect.
    if (gear.Cinema().StartWarpCinema(kArrivalCinema, 1) != 1)
    {
        gear.SetUnitState(UNIT_STATE_LANDED);
        gear.ChangeBodyCondition(kLandedCondition, 0);
        return;
    }
    gear.Cinema().SetEventCinema(kArrivalCinema);
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kArrivalSound, gear.GetPosition(), TRUE);
    gear.SetUnitState(UNIT_STATE_LANDING);
    gear.ChangeBodyCondition(kComingDownCondition, 0);
    if (IHudWindows* main = faces::Hud()) main->ResetBlockCount();
    CSceneNode* effects = g_pApp ? g_pApp->GetWorldEffectNode() : nullptr;
    // Without an effect node only the visual effect is missed; the cinema, the sound and the
    // landing state are already set.
    if (!effects) return;
    auto* arrival = new CEffectInstance(kArrivalEffect, kCityEntry[0], kCityEntry[1], kCityEntry[2]);
    // Only a valid effect is handed to the node. An invalid one never enters the scene, so it has
    // to be deleted here.
    if (arrival->IsValid())
        effects->AddChild(arrival);
    else
        delete arrival;
}

void CAppLoadingScreenHost::ReleaseFromCinema()
{
    if (!g_pMyGear) return;
    g_pMyGear->Cinema().StopCinema();
    g_pMyGear->Cinema().ActivateNearbyWarpObject(1);
}

bool CAppLoadingScreenHost::IsTutorialRunning() const
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning();
}

// The host is built on the first call and lives until the program ends, so the reference can be
// kept.
CLoadingScreenHost& AppLoadingScreenHost()
{
    static CAppLoadingScreenHost host;
    return host;
}
