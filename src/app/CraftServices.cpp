// The application's side of the own craft: the flags it keeps for the craft, its own body
// condition as reported, and the services the craft reaches through AppServices.h.

#include "app/AppServices.h"

#include "app/ClientApplication.h"
#include "app/ClientItemStoreHost.h"
#include "data/ItemStore.h"
#include "app/MoveReport.h"
#include "engine/Keyboard.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "world/MyGear.h"

APP_CRAFT_FLAGS* GetAppCraftFlags()
{
    return g_pApp ? &g_pApp->GetCraftFlags() : nullptr;
}

void ClearAppDeathValue()
{
    if (g_pApp) g_pApp->GetHandlers().CharacterStatus().ClearLastDeathValue();
}

void AppClipCursorToWindow()
{
    if (g_pApp) g_pApp->ClipCursorToWindow();
}

bool IsAppPlayerIdle()
{
    return g_pApp && g_pApp->IsPlayerIdle();
}

bool IsAppWorldInputAllowed()
{
    return !g_pApp || g_pApp->IsWorldInputAllowed() != 0;
}

void SetAppCityMode(bool on)
{
    if (g_pApp) g_pApp->SetCityMode(on ? TRUE : FALSE);
}

ItemStoreHost* GetAppItemStoreHost()
{
    return g_pApp ? g_pApp->GetItemStoreHost() : nullptr;
}

int AppIsKeyDown(int key)
{
    return g_pApp && g_pApp->IsKeyDown(key) ? 1 : 0;
}

CKeyboard* GetAppKeyboard()
{
    return g_pApp ? g_pApp->GetKeyboard() : nullptr;
}

bool IsAppWindowActive()
{
    return g_pApp && g_pApp->IsActive();
}

int IsAppJoystickEnabled()
{
    return g_pApp ? g_pApp->IsJoystickEnabled() : 0;
}

void AppStartForceFeedback(int on, int kind)
{
    if (g_pApp) g_pApp->StartForceFeedback(on, kind);
}

void AppSetupProjection()
{
    if (g_pApp) g_pApp->SetupProjection();
}

int AppInitViewObject(int, int, int)
{
    // The client has no scene-transition object: the pilot's walk starts without its view.
    return 0;
}

const CHARACTER_INFO* GetAppMainServerCharacter()
{
    return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetMainServerCharacter() : nullptr;
}

uint32_t GetAppLastDeathValue()
{
    return g_pApp ? g_pApp->GetHandlers().CharacterStatus().GetLastDeathValue() : 0;
}

int GetAppArenaState()
{
    return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaState() : 0;
}

const CHARACTER_INFO* GetAppArenaCharacter()
{
    return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaCharacter() : nullptr;
}

void AppSendMoveNow()
{
    if (g_pApp) g_pApp->SendMoveNow();
}

void AppSetLastSentPosition(const D3DVECTOR& position)
{
    if (g_pApp) g_pApp->SetLastSentPosition(position);
}

void AppClearOtherRequests()
{
    if (!g_pApp) return;
    g_pApp->GetPendingPlayerRequests().OtherInfo.clear();
    g_pApp->GetPendingPlayerRequests().OtherMoves.clear();
}

void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    if (g_pApp) g_pApp->SendChangeBodyCondition(low, high, on);
}

CItemStore* CClientApplication::GetItemStore() const
{
    return g_pItemStore;
}

ItemStoreHost* CClientApplication::GetItemStoreHost() const
{
    return m_pItemStoreHost;
}

void CClientApplication::SendMoveNow()
{
    if (!g_pMyGear) return;
    const MSG_FC_MOVE body =
        MakeMoveReport(g_pMyGear->m_Character.ClientIndex, static_cast<uint16_t>(m_dwMoveAccumulator & 0xFFFF),
                       g_pMyGear->m_vPos, g_pMyGear->m_vForward, g_pMyGear->m_vUp);
    if (m_pFieldSocketManager) m_pFieldSocketManager->SendMsg(T_FC_MOVE, &body, sizeof(body));
    m_vLastReportedPos = g_pMyGear->m_vPos;
    m_dwMoveAccumulator = 0;
}

void CClientApplication::SendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    const uint64_t wanted = MakeCondition(low, high);
    uint64_t& current = m_CraftFlags.nBodyCondition;
    const uint64_t changing = on ? wanted & ~current : wanted & current;
    if (changing == 0) return;
    current = on ? current | changing : current & ~changing;
    if (!g_pMyGear) return;
    g_pMyGear->SetConditionEffect(ConditionLow(changing), ConditionHigh(changing), on);
    ::SendChangeBodyCondition(g_pMyGear->m_Character.ClientIndex, ConditionLow(changing) | (on ? 1u : 0u),
                              ConditionHigh(changing));
}
