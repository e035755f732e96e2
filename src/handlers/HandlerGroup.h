#pragma once
// The base of every handler group: what a handler is given to work with. The application's steps
// come through its face, its objects as it holds them now, the other groups and what the
// handlers keep between messages through the server handlers that own every group.

#include "handlers/HandlerHost.h"

#include <cstdint>
#include <span>

class CArenaManager;
class CServerHandlers;
struct MULTI_LOCK_INFO;

// The bytes of a received message after its type (or, for the few handlers that want it, the
// whole message); valid only while the handler runs.
using MessageBody = std::span<const uint8_t>;

class CHandlerGroup
{
public:
    CHandlerGroup(HandlerHost& host, const APP_OBJECTS& objects, CServerHandlers& handlers);
    virtual ~CHandlerGroup() = default;
    CHandlerGroup(const CHandlerGroup&) = delete;
    CHandlerGroup& operator=(const CHandlerGroup&) = delete;

    HandlerHost& App() const { return m_App; }
    const APP_OBJECTS& Objects() const { return m_Objects; }
    CServerHandlers& Handlers() const { return m_Handlers; }

protected:
    // The request lock and permission, which every group may take or give back.
    // The lock the request of that type takes by the lock table (false while another holds it).
    bool TakeRequestLock(uint16_t lockedType);
    int CanSendRequest() const;
    void SetRequestEnable(BOOL enable);
    // The arena switch's manager (null outside the application's run) and its state word; 4 and 5
    // while the pilot plays on an arena server.
    CArenaManager* ArenaManager() const;
    int GetArenaState() const;

    HandlerHost& m_App;
    const APP_OBJECTS& m_Objects;
    CServerHandlers& m_Handlers;
    CInterface* const& m_pInterface;
    CMessageList* const& m_pMessageList;
    CFieldSocketManager* const& m_pFieldSocketManager;
    CIMSocketManager* const& m_pIMSocketManager;
    CQuestManager* const& m_pQuestManager;
    CInfoCache* const& m_pInfoCache;
    CInfoDumper* const& m_pInfoDumper;
    CWorldRankManager* const& m_pWorldRankManager;
    CSoundManager* const& m_pSoundManager;
    CCityPilot* const& m_pCityPilot;
    CSceneNode* const& m_pWorldEffectNode;
    const std::unique_ptr<IFadingOverlay>& m_pFadingOverlay;
    CCamera* const& m_pCamera;
    CJoystick* const& m_pJoystick;
};
