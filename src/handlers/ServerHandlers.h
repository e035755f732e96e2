#pragma once
// The server side of the client: every handler group, the dispatchers of the field and IM sockets
// among them, and what all handlers share between messages (the request lock and the item
// operation queues). The application makes one for its whole run.

#include "handlers/HandlerHost.h"
#include "net/RequestLock.h"

#include <cstdint>
#include <memory>
#include <tuple>

class CArenaMatchHandlers;
class CArenaSwitchHandlers;
class CBattleHandlers;
class CCharacterStatusHandlers;
class CChatHandlers;
class CCityInfoHandlers;
class CConnectionHandlers;
class CDeclarationHandlers;
class CDuelHandlers;
class CErrorHandlers;
class CEventHandlers;
class CFormationHandlers;
class CGameStartHandlers;
class CGuildHandlers;
class CGuildWarHandlers;
class CInfoHandlers;
class CItemOperationQueues;
class CItemStoreHandlers;
class CItemUseHandlers;
class CLoginHandlers;
class CNationWarHandlers;
class CNetworkCheckHandlers;
class COtherFieldHandlers;
class COutpostWarHandlers;
class CPartyRequestHandlers;
class CQuestHandlers;
class CShopHandlers;
class CSkillHandlers;
class CTradeHandlers;
class CUnitHandlers;
class CVoiceHandlers;
class CWarpHandlers;

class CServerHandlers
{
public:
    CServerHandlers(HandlerHost& host, const APP_OBJECTS& objects);
    ~CServerHandlers();
    CServerHandlers(const CServerHandlers&) = delete;
    CServerHandlers& operator=(const CServerHandlers&) = delete;

    const APP_OBJECTS& Objects() const { return m_Objects; }

    CRequestLock& Requests() { return m_Requests; }
    const CRequestLock& Requests() const { return m_Requests; }
    // A message of that type arrived on that server; a lock it releases ends with its release
    // step. The dispatchers call it before the message's handler, so a handler may lock anew.
    void OnLockedReply(int32_t socketId, uint16_t type);
    // 1 when requests may be sent: in the field and shop states only while no lock is held.
    int CanSendRequest() const;
    void TickRequestWaitMark(float elapsed);

    // The queues of marked items sold, deposited or drawn one at a time.
    CItemOperationQueues& GetItemOperationQueues() { return *m_pItemQueues; }

    template <class Group>
    Group& Get() const
    {
        return *std::get<std::unique_ptr<Group>>(m_Groups);
    }
    CArenaMatchHandlers& ArenaMatch() const { return Get<CArenaMatchHandlers>(); }
    CArenaSwitchHandlers& ArenaSwitch() const { return Get<CArenaSwitchHandlers>(); }
    CBattleHandlers& Battle() const { return Get<CBattleHandlers>(); }
    CCharacterStatusHandlers& CharacterStatus() const { return Get<CCharacterStatusHandlers>(); }
    CChatHandlers& Chat() const { return Get<CChatHandlers>(); }
    CCityInfoHandlers& CityInfo() const { return Get<CCityInfoHandlers>(); }
    CConnectionHandlers& Connection() const { return Get<CConnectionHandlers>(); }
    CDeclarationHandlers& Declaration() const { return Get<CDeclarationHandlers>(); }
    CDuelHandlers& Duel() const { return Get<CDuelHandlers>(); }
    CErrorHandlers& Errors() const { return Get<CErrorHandlers>(); }
    CEventHandlers& Events() const { return Get<CEventHandlers>(); }
    CFormationHandlers& Formation() const { return Get<CFormationHandlers>(); }
    CGameStartHandlers& GameStart() const { return Get<CGameStartHandlers>(); }
    CGuildHandlers& Guild() const { return Get<CGuildHandlers>(); }
    CGuildWarHandlers& GuildWar() const { return Get<CGuildWarHandlers>(); }
    CInfoHandlers& Info() const { return Get<CInfoHandlers>(); }
    CItemStoreHandlers& ItemStore() const { return Get<CItemStoreHandlers>(); }
    CItemUseHandlers& ItemUse() const { return Get<CItemUseHandlers>(); }
    CLoginHandlers& Login() const { return Get<CLoginHandlers>(); }
    CNationWarHandlers& NationWar() const { return Get<CNationWarHandlers>(); }
    CNetworkCheckHandlers& NetworkCheck() const { return Get<CNetworkCheckHandlers>(); }
    COtherFieldHandlers& OtherField() const { return Get<COtherFieldHandlers>(); }
    COutpostWarHandlers& OutpostWar() const { return Get<COutpostWarHandlers>(); }
    CPartyRequestHandlers& PartyRequest() const { return Get<CPartyRequestHandlers>(); }
    CQuestHandlers& Quest() const { return Get<CQuestHandlers>(); }
    CShopHandlers& Shop() const { return Get<CShopHandlers>(); }
    CSkillHandlers& Skill() const { return Get<CSkillHandlers>(); }
    CTradeHandlers& Trade() const { return Get<CTradeHandlers>(); }
    CUnitHandlers& Units() const { return Get<CUnitHandlers>(); }
    CVoiceHandlers& Voice() const { return Get<CVoiceHandlers>(); }
    CWarpHandlers& Warp() const { return Get<CWarpHandlers>(); }

private:
    // The lock of that type was released by its last reply.
    void OnRequestLockReleased(uint16_t lockedType);

    HandlerHost& m_App;
    const APP_OBJECTS& m_Objects;
    CRequestLock m_Requests;
    std::unique_ptr<CItemOperationQueues> m_pItemQueues;
    std::tuple<
        std::unique_ptr<CArenaMatchHandlers>, std::unique_ptr<CArenaSwitchHandlers>,
        std::unique_ptr<CBattleHandlers>, std::unique_ptr<CCharacterStatusHandlers>,
        std::unique_ptr<CChatHandlers>, std::unique_ptr<CCityInfoHandlers>,
        std::unique_ptr<CConnectionHandlers>, std::unique_ptr<CDeclarationHandlers>,
        std::unique_ptr<CDuelHandlers>, std::unique_ptr<CErrorHandlers>, std::unique_ptr<CEventHandlers>,
        std::unique_ptr<CFormationHandlers>, std::unique_ptr<CGameStartHandlers>,
        std::unique_ptr<CGuildHandlers>, std::unique_ptr<CGuildWarHandlers>, std::unique_ptr<CInfoHandlers>,
        std::unique_ptr<CItemStoreHandlers>, std::unique_ptr<CItemUseHandlers>,
        std::unique_ptr<CLoginHandlers>, std::unique_ptr<CNationWarHandlers>,
        std::unique_ptr<CNetworkCheckHandlers>, std::unique_ptr<COtherFieldHandlers>,
        std::unique_ptr<COutpostWarHandlers>, std::unique_ptr<CPartyRequestHandlers>,
        std::unique_ptr<CQuestHandlers>, std::unique_ptr<CShopHandlers>, std::unique_ptr<CSkillHandlers>,
        std::unique_ptr<CTradeHandlers>, std::unique_ptr<CUnitHandlers>, std::unique_ptr<CVoiceHandlers>,
        std::unique_ptr<CWarpHandlers>>
        m_Groups;
};
