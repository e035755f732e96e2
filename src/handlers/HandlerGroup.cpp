/*
 * Passes the shared needs of the handler groups on to their owners: request permission to the lock
 * kept by the server handlers, arena questions to their arena switch group. The helpers keep no
 * state of their own.
 */
#include "handlers/HandlerGroup.h"

#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/RequestLock.h"

// Binds references only and calls nothing on them, so host, objects and handlers must outlive the
// group. Each pointer member refers to the slot in objects, so a later change or null there shows
// here at once.
CHandlerGroup::CHandlerGroup(HandlerHost& host, const APP_OBJECTS& objects, CServerHandlers& handlers)
    : m_App(host), m_Objects(objects), m_Handlers(handlers), m_pInterface(objects.m_pInterface),
      m_pMessageList(objects.m_pMessageList), m_pFieldSocketManager(objects.m_pFieldSocketManager),
      m_pIMSocketManager(objects.m_pIMSocketManager), m_pQuestManager(objects.m_pQuestManager),
      m_pInfoCache(objects.m_pInfoCache), m_pInfoDumper(objects.m_pInfoDumper),
      m_pWorldRankManager(objects.m_pWorldRankManager), m_pSoundManager(objects.m_pSoundManager),
      m_pCityPilot(objects.m_pCityPilot), m_pWorldEffectNode(objects.m_pWorldEffectNode),
      m_pFadingOverlay(objects.m_pFadingOverlay), m_pCamera(objects.m_pCamera),
      m_pJoystick(objects.m_pJoystick)
{
}

bool CHandlerGroup::TakeRequestLock(uint16_t lockedType)
{
    return m_Handlers.Requests().TakeForRequest(lockedType);
}

int CHandlerGroup::CanSendRequest() const
{
    return m_Handlers.CanSendRequest();
}

void CHandlerGroup::SetRequestEnable(BOOL enable)
{
    m_Handlers.Requests().SetRequestEnable(enable);
}

CArenaManager* CHandlerGroup::ArenaManager() const
{
    return m_Handlers.ArenaSwitch().GetArenaManager();
}

int CHandlerGroup::GetArenaState() const
{
    return m_Handlers.ArenaSwitch().GetArenaState();
}
