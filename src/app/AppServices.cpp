#include "app/AppServices.h"

#include "app/ClientApplication.h"
#include "data/MapInfoHelpers.h"
#include "net/FieldSocketManager.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <algorithm>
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

void AdjustUiPosition(POINT&) {}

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

CSceneNode* GetAppEffectList()
{
    return g_pApp ? g_pApp->GetWorldEffectNode() : nullptr;
}

CSoundManager* GetAppSoundManager()
{
    return g_pApp ? g_pApp->GetSoundManager() : nullptr;
}

bool IsAppCityMode()
{
    return g_pApp && g_pApp->IsCityMode();
}

float GetAppFPS()
{
    return g_pApp ? g_pApp->GetFPS() : 30.0f;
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

uint32_t GetAppPremiumCardWord()
{
    return g_pApp ? g_pApp->GetPremiumCardWord() : 0;
}

bool AppIsMapLoadIdle()
{
    return g_pApp && !g_pApp->IsMapLoadRunning();
}

bool AppIsFieldConnected()
{
    return g_pFieldSocketManager && g_pFieldSocketManager->IsConnected();
}

void AppSendIMLogin()
{
    if (g_pApp) g_pApp->SendOwnIMLogin();
}

void AppSendGameStart()
{
    if (!g_pApp || !g_pMyGear) return;
    g_pApp->SendGameStart(g_pMyGear->m_Character.ClientIndex, g_pMyGear->m_Character.CharacterUniqueNumber);
}

uint32_t GetAppAccountUniqueNumber()
{
    return g_pApp ? g_pApp->GetAccountUniqueNumber() : 0;
}
