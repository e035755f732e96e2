#include "app/AppServices.h"

#include "app/ClientApplication.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/SoundManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/GuildWarHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "ui/MessageList.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstring>
#include <vector>

IDirect3DDevice9* GetAppDevice()
{
    return g_pApp ? g_pApp->GetDevice() : nullptr;
}

HWND GetAppWindow()
{
    return g_pApp ? g_pApp->GetWindow() : nullptr;
}

uint32_t GetAppBackBufferWidth()
{
    return g_pApp ? g_pApp->GetBackBufferDesc().Width : 0;
}

uint32_t GetAppBackBufferHeight()
{
    return g_pApp ? g_pApp->GetBackBufferDesc().Height : 0;
}

float GetAppFrameElapsedTime()
{
    return g_pApp ? g_pApp->GetFrameElapsedTime() : 0.0f;
}

float GetAppElapsedTime()
{
    return g_pApp ? g_pApp->GetElapsedTime() : 0.0f;
}

DWORD GetAppLastFrameTime()
{
    return g_pApp ? g_pApp->GetLastFrameTime() : 0;
}

CTextInput* GetAppTextInput()
{
    return g_pApp ? &g_pApp->GetTextInput() : nullptr;
}

void AppClearChatInput()
{
    if (g_pApp) g_pApp->ClearChatInput();
}

void AppSetImeMode(int mode, BOOL apply)
{
    if (g_pApp) g_pApp->SetTextInputActive(mode != 0, apply);
}

const char* GetAppFontFaceName()
{
    return g_pApp && !g_pApp->GetFontFaceName().empty() ? g_pApp->GetFontFaceName().c_str() : "Tahoma";
}

ID3DXSprite* GetAppSprite()
{
    return g_pApp ? g_pApp->GetSprite() : nullptr;
}

int GetAppGameState()
{
    return g_pApp ? g_pApp->GetGameState() : 0;
}

bool IsAppTextInputActive()
{
    return g_pApp && g_pApp->IsTextInputActive();
}

bool IsAppObserverStarting()
{
    return g_pApp && g_pApp->IsObserverStarting();
}

bool IsAppClosingSequence()
{
    return g_pApp && g_pApp->IsClosingSequence();
}

CMessageList* GetAppMessageList()
{
    return g_pApp ? g_pApp->GetMessageList() : nullptr;
}

bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_pApp && g_pApp->HandleDumpKey(msg, wParam, lParam);
}

void SetAppQuickSlotsSaved()
{
    if (g_pApp) g_pApp->SetQuickSlotsSaved();
}

void SetAppTextInputActive(bool on)
{
    if (g_pApp) g_pApp->SetTextInputActive(on ? TRUE : FALSE, FALSE);
}

void ChangeAppGameState(int state)
{
    if (g_pApp) g_pApp->ChangeGameState(state);
}

bool IsAppShutdownCountdownRunning()
{
    return g_pApp && g_pApp->IsShutdownCountdownRunning();
}

float GetAppShutdownSeconds()
{
    return g_pApp ? g_pApp->GetShutdownSeconds() : 0.0f;
}

void SetAppShutdownCountdown(bool running, float seconds)
{
    if (g_pApp) g_pApp->SetShutdownCountdown(running, seconds);
}

void SetAppEndAfterLanding()
{
    if (g_pApp) g_pApp->SetEndAfterLanding();
}

void InitAppViewObject(int a, int b, int c)
{
    if (g_pApp) g_pApp->InitViewObject(a, b, c);
}

int GetAppGraphicsClass()
{
    return g_pApp ? g_pApp->GetLauncherFields().nGraphicsClass : LAUNCHER_FIELDS{}.nGraphicsClass;
}

void GetAppDefaultGameOptions(int32_t* table)
{
    if (g_pApp)
        g_pApp->GetDefaultOptions(table);
    else
        SetDefaultGameOptions(table, 0.0f, 0.0f);
}

bool IsAppWindowed()
{
    return g_pApp && g_pApp->IsWindowed();
}

void SetAppRequestWaitMark(float phase)
{
    if (g_pApp) g_pApp->GetHandlers().Requests().SetWaitMarkPhase(phase);
}

void SetAppQuitAfterGameEnd()
{
    if (g_pApp) g_pApp->GetHandlers().GameStart().SetQuitAfterGameEnd(TRUE);
}

int CanAppSendRequest()
{
    return g_pApp ? g_pApp->GetHandlers().CanSendRequest() : 1;
}

bool AppLockRequest(const MULTI_LOCK_INFO& lock)
{
    return g_pApp && g_pApp->GetHandlers().Requests().LockRequest(lock);
}

uint16_t GetAppArenaClientIndex()
{
    const CHARACTER_INFO* arena = g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaCharacter() : nullptr;
    return arena ? arena->ClientIndex : 0;
}

void AppRequestReturnFromArena(int closeOnReturn)
{
    if (g_pApp) g_pApp->GetHandlers().ArenaSwitch().RequestReturnFromArena(closeOnReturn);
}

void SetAppRequestEnable(bool enable)
{
    if (g_pApp) g_pApp->GetHandlers().Requests().SetRequestEnable(enable ? TRUE : FALSE);
}

int GetAppJoystickDeviceCount()
{
    return g_pApp ? g_pApp->GetJoystickDeviceCount() : 0;
}

const char* GetAppJoystickDeviceName(int index)
{
    const char* name = g_pApp ? g_pApp->GetJoystickDeviceName(index) : nullptr;
    return name ? name : "";
}

int AppRequestItemMove(CItem* item)
{
    return g_pApp ? g_pApp->GetHandlers().GetItemOperationQueues().RequestItemMove(item, ITEM_QUEUE_OPEN_WINDOW, 0, 0, 0)
                  : 0;
}

bool IsAppEventBonusOn()
{
    return g_pApp && g_pApp->IsEventBonusOn();
}

bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber)
{
    return g_pApp && g_pApp->GetHandlers().GetItemOperationQueues().IsItemInOpenWindowQueue(uniqueNumber);
}

size_t AppGetPendingItemCount()
{
    return g_pApp ? g_pApp->GetHandlers().GetItemOperationQueues().GetPendingItemCount() : 0;
}

int AppIsItemOperationPending()
{
    return g_pApp ? g_pApp->GetHandlers().GetItemOperationQueues().IsItemOperationPending() : 0;
}

void AppSetItemOperationPending(int value)
{
    if (g_pApp) g_pApp->GetHandlers().GetItemOperationQueues().SetItemOperationPending(value);
}

CJoystick* GetAppJoystickDevice()
{
    return g_pApp ? g_pApp->GetJoystickDevice() : nullptr;
}

void SetAppForceFeedbackEnabled(int on)
{
    if (g_pApp) g_pApp->SetForceFeedbackEnabled(on);
}

void ReloadAppJoystick(const char* deviceName)
{
    if (g_pApp) g_pApp->LoadJoystickConfig(TRUE, TRUE, deviceName);
}

void SetAppImeLanguageName(const char* name, int length)
{
    if (g_pApp) g_pApp->SetImeLanguageName(name, length);
}

int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName)
{
    return CClientApplication::GetResourcePath(out, folderId, fileName);
}

std::recursive_mutex* GetAppLock()
{
    return g_pApp ? &g_pApp->GetLock() : nullptr;
}

void AppFatalExit(const char* text)
{
    if (g_pApp) g_pApp->FatalExit(text);
}

void AppReportResourceError(int kind)
{
    if (g_pApp) g_pApp->ReportResourceError(kind);
}

bool AppHasFatalMessage()
{
    return g_pApp && g_pApp->HasFatalMessage();
}

void OnAppVoiceOverEnded()
{
    if (g_pApp) g_pApp->OnVoiceOverEnded();
}

uint8_t IsMapSpecialFlagSet(uint16_t map)
{
    if (g_pD3DAppFrame && g_pD3DAppFrame->IsDeviceLost()) return 0;
    return GetMapSpecialFlag(map);
}

float GetAppFPS()
{
    return g_pApp ? g_pApp->GetFPS() : 30.0f;
}

void SetAppSpecialMap(int32_t special)
{
    if (g_pApp) g_pApp->SetSpecialMap(special);
}

CWorldRankManager* GetAppWorldRankManager()
{
    return g_pApp ? g_pApp->GetWorldRankManager() : nullptr;
}

CSoundManager* GetAppSoundManager()
{
    return g_pApp ? g_pApp->GetSoundManager() : nullptr;
}

bool IsAppSecondaryPasswordLocked()
{
    return g_pApp && g_pApp->GetHandlers().Login().IsSecondaryPasswordLocked();
}

bool IsAppCityMode()
{
    return g_pApp && g_pApp->IsCityMode();
}

uint32_t GetAppEnemyGuild()
{
    return g_pApp ? g_pApp->GetHandlers().GuildWar().GetEnemyGuild() : 0;
}

CSceneNode* GetAppWorldEffectNode()
{
    return g_pApp ? g_pApp->GetWorldEffectNode() : nullptr;
}

CGlowEffect* GetAppGlowEffect()
{
    return g_pApp ? g_pApp->GetGlowEffect() : nullptr;
}

int AppReportObjectDigest(int objectNumber)
{
    return g_pApp ? g_pApp->ReportObjectDigest(objectNumber) : 0;
}

void AppSetAlphaBlendStates(DWORD alpha)
{
    if (g_pApp) g_pApp->SetAlphaBlendStates(alpha);
}

void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned)
{
    if (!g_pApp || !g_pApp->GetSoundManager()) return;
    g_pApp->GetSoundManager()->PlaySoundByName(name, D3DVECTOR{x, y, z}, positioned ? TRUE : FALSE);
}

void SetAppOwnCraftColourCount(int count)
{
    if (g_pApp) g_pApp->m_nOwnCraftColourCount = count;
}

void AppShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    if (IHudWindows* main = faces::Hud()) main->ShowPrivilegedNotice(text, colour, kind);
}

int GetAppOption(int index)
{
    return g_pApp ? g_pApp->GetOption(index) : 0;
}

void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ)
{
    screenX = screenY = screenZ = 0;
    if (!g_pApp) return;
    g_pApp->WorldToScreen(x, y, z, static_cast<int>(GetAppBackBufferWidth()),
                          static_cast<int>(GetAppBackBufferHeight()), screenX, screenY, screenZ);
}

void AppAddMessage(const char* text, uint32_t colour, int kind)
{
    if (g_pApp && g_pApp->GetMessageList()) g_pApp->GetMessageList()->AddMessage(text, colour, kind);
}

namespace
{
void AddOnce(std::vector<uint16_t>& list, uint16_t clientIndex)
{
    if (std::find(list.begin(), list.end(), clientIndex) == list.end()) list.push_back(clientIndex);
}
} // namespace

void AppRequestOtherInfo(uint16_t clientIndex)
{
    if (g_pApp) AddOnce(g_pApp->GetPendingPlayerRequests().OtherInfo, clientIndex);
}

void AppRequestOtherMove(uint16_t clientIndex)
{
    if (g_pApp) AddOnce(g_pApp->GetPendingPlayerRequests().OtherMoves, clientIndex);
}

void AppRequestOtherRenderInfo(uint16_t clientIndex)
{
    if (g_pApp) AddOnce(g_pApp->GetPendingPlayerRequests().OtherRenderInfo, clientIndex);
}

void AppRequestMoveTarget(uint16_t clientIndex)
{
    if (g_pApp) AddOnce(g_pApp->GetPendingPlayerRequests().MoveTargets, clientIndex);
}

void AppDropPlayerRequests(uint16_t clientIndex)
{
    if (!g_pApp) return;
    PLAYER_REQUEST_LISTS& lists = g_pApp->GetPendingPlayerRequests();
    for (std::vector<uint16_t>* list : {&lists.OtherInfo, &lists.OtherMoves, &lists.OtherRenderInfo, &lists.MoveTargets})
        std::erase(*list, clientIndex);
}

void AppDropAllPlayerRequests()
{
    if (g_pApp) g_pApp->GetPendingPlayerRequests() = {};
}

uint32_t GetAppPremiumCardWord()
{
    return g_pApp ? g_pApp->GetHandlers().CharacterStatus().GetPremiumCardWord() : 0;
}

CUnitModelSet* GetAppUnitModelSet()
{
    return g_pApp ? g_pApp->GetUnitModelSet() : nullptr;
}

CPilotModelSet* GetAppPilotModelSet()
{
    return g_pApp ? g_pApp->GetPilotModelSet() : nullptr;
}

bool AppIsMapLoadIdle()
{
    return g_pApp && !g_pApp->IsMapLoadRunning();
}

bool AppHasFinishedMapLoad()
{
    return g_pApp && g_pApp->GetMapLoadThread() && !g_pApp->IsMapLoadRunning();
}

bool AppIsFieldConnected()
{
    return g_pFieldSocketManager && g_pFieldSocketManager->IsConnected();
}

void AppSendIMLogin()
{
    if (g_pApp) g_pApp->GetHandlers().Login().SendOwnIMLogin();
}

void AppSendGameStart()
{
    if (!g_pApp || !g_pMyGear) return;
    g_pApp->GetHandlers().Login().SendGameStart(g_pMyGear->m_Character.ClientIndex,
                                                g_pMyGear->m_Character.CharacterUniqueNumber);
}

uint32_t GetAppAccountUniqueNumber()
{
    return g_pApp ? g_pApp->GetHandlers().Login().GetAccountUniqueNumber() : 0;
}

void SetAppMessageBoxOpen(int open)
{
    if (g_pApp) g_pApp->SetMessageBoxOpen(open);
}

int IsAppMessageBoxOpen()
{
    return g_pApp ? g_pApp->IsMessageBoxOpen() : 0;
}

int AppFilterChatText(char* text)
{
    if (!g_pApp || !text) return 0;
    int position = 0, length = 0;
    g_pApp->FilterChatText(text, position, length);
    return length > 0 ? 1 : 0;
}

std::string GetAppDisplayName(const char* name)
{
    if (!name) return "";
    if (!g_pApp) return name;
    char shown[20] = {};
    g_pApp->GetHandlers().ArenaSwitch().GetDisplayName(shown, name);
    return std::string(shown, strnlen(shown, sizeof(shown)));
}
