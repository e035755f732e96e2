#include "windows/hud/GameMainInternal.h"

#include "faces/HandlerServices.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "data/OptionRecords.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "interface/Interface.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"
#include "windows/hud/GameMain.h"

#include <cstring>

namespace gamemain
{
int GameState()
{
    return GetAppGameState();
}

void SystemLine(const char* text, DWORD colour)
{
    AppAddMessage(text, colour, kSystemLineType);
}

void PlaySound(int number)
{
    windowhost::PlaySoundAtOwnCraft(number);
}

int KeyFlag()
{
    return g_pInterface ? g_pInterface->IsFullInterface() : 0;
}

void SetKeyFlag(int on)
{
    if (g_pInterface) g_pInterface->SetFullInterface(on);
}

bool IsArenaServer()
{
    return g_pInterface && g_pInterface->IsArenaServer();
}

bool IsBuildingOpen()
{
    const ICityWindows* city = faces::City();
    return city && city->IsInAnyBuilding();
}

void LeaveBuilding()
{
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->CloseBuilding(2);
}

bool TutorialLessonRuns()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsLessonRunning();
}

// A pilot on foot steers no craft: the walking pilot takes the craft's keys, and the game's
// windows open from the keys, the menu and the FAQ as when the cursor is free for windows. The
// craft's steering mode alone would say otherwise, as landing and a warp on foot put it back to
// mouse steering.
bool Steering()
{
    return g_pMyGear && !IsAppCityMode() && !g_pMyGear->Input().IsSteeringSuspended();
}

bool Observing()
{
    return g_pMyGear && g_pMyGear->Input().IsObserving();
}

bool CraftStopped()
{
    return g_pMyGear && g_pMyGear->Flight().m_nThrottle == THROTTLE_STOPPED;
}

bool FireButtonDown()
{
    return g_pMyGear && g_pMyGear->Input().IsFireButtonDown();
}

bool TextInputOn()
{
    return IsAppTextInputActive();
}

void SetTextInputMode(int mode)
{
    AppSetImeMode(mode, TRUE);
}

// The terrain sets the special-map flag at each map load.
bool RestrictedMap()
{
    return GetAppSpecialMap() != 0;
}

uint16_t OwnAccountBits()
{
    return g_pMyGear ? g_pMyGear->Pilot().Race() : 0;
}

// The pointer steers the craft in the field, outside the city, while neither side panel stands
// open, no box waits and the player menu is closed; the windows then leave the mouse alone.
bool IsFlightInputAllowed()
{
    constexpr int kLeftPanelOpen = 11, kRightPanelOpen = 15;
    if (!g_pSystemOption || g_pSystemOption->nMouseFlightOff != 0 || GameState() != GAME_STATE_FIELD) return false;
    if (CGameMain* main = g_pGameMain)
    {
        if (main->GetLeftPanel().nState == kLeftPanelOpen || main->GetRightPanel().nState == kRightPanelOpen ||
            main->IsPlayerMenuOpen())
            return false;
        const IMessageBoxes* boxes = main->MessageBoxes();
        if (boxes && boxes->HasBoxes()) return false;
    }
    return !IsAppCityMode();
}
} // namespace gamemain

namespace gamemain
{
bool PlayerIdle()
{
    return !faces::WorldServices() || IsAppPlayerIdle();
}

bool AltHeld()
{
    return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
}

int OwnUnitState()
{
    return g_pMyGear ? g_pMyGear->GetUnitState() : 0;
}

bool SiegeLocked()
{
    return g_pMyGear && g_pMyGear->IsAGear() && g_pMyGear->Flight().GetSkillMode() == 2;
}
} // namespace gamemain

namespace gamemain
{
void SendGuideCall(const char* text)
{
    if (!g_pIMSocketManager || !g_pMyGear) return;
    char name[sizeof(g_pMyGear->Pilot().Record().CharacterName) + 1] = {};
    std::memcpy(name, g_pMyGear->Pilot().Record().CharacterName, sizeof(name) - 1);
    IMRequests::SendChat(g_pIMSocketManager, T_IC_CHAT_REGION, name, text);
}

void AskName(const char* text, int boxType)
{
    IHudWindows* main = faces::Hud();
    if (IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr) boxes->AddMessageBox(text, boxType);
}

bool HasBox(int type)
{
    IHudWindows* main = faces::Hud();
    const IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr;
    return boxes && boxes->HasBox(type);
}
} // namespace gamemain

namespace gamemain
{
bool AltitudeInputs(float& terrain, float& scene, float& craft)
{
    if (!g_pMyGear || !g_pScene || !g_pScene->m_pTerrain) return false;
    const D3DXVECTOR3& at = g_pMyGear->GetPosition();
    terrain = g_pScene->m_pTerrain->GetHeight(at.x, at.y, at.z);
    scene = 0.0f;
    craft = at.y;
    return true;
}

bool OwnCraftFreeCursor()
{
    return g_pMyGear && g_pMyGear->Input().IsFreeCursor();
}
} // namespace gamemain

namespace gamemain
{
void SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value)
{
    if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>()) voice->SendVoiceCommand(command, subCode, value, nullptr, 0);
}

void SendVoipSet(uint32_t word)
{
    IMRequests::Send(g_pIMSocketManager, IMRequests::VoipSet(word));
}

bool Ctrl()
{
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool SecondaryPasswordLocked()
{
    return IsAppSecondaryPasswordLocked();
}
} // namespace gamemain
