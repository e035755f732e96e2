// The server handlers' owner: every group made once, the request lock's rules that depend on the
// game state, and the step that runs when a lock is released.
#include "handlers/ServerHandlers.h"

#include "faces/GameState.h"
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/BattleHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ChatHandlers.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DeclarationHandlers.h"
#include "handlers/DuelHandlers.h"
#include "handlers/ErrorHandlers.h"
#include "handlers/EventHandlers.h"
#include "handlers/FormationHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/GuildHandlers.h"
#include "handlers/GuildWarHandlers.h"
#include "handlers/InfoHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ItemUseHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/NationWarHandlers.h"
#include "handlers/NetworkCheckHandlers.h"
#include "handlers/OtherFieldHandlers.h"
#include "handlers/OutpostWarHandlers.h"
#include "handlers/PartyRequestHandlers.h"
#include "handlers/QuestHandlers.h"
#include "handlers/ShopHandlers.h"
#include "handlers/SkillHandlers.h"
#include "handlers/TradeHandlers.h"
#include "handlers/UnitHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "handlers/WarpHandlers.h"
#include "net/MessageTypes.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"

namespace
{
template <class... Group>
std::tuple<std::unique_ptr<Group>...> MakeGroups(HandlerHost& host, const APP_OBJECTS& objects,
                                                 CServerHandlers& handlers)
{
    // Expands to one make_unique per type in the list, each with the same three arguments. Inside
    // braces they are evaluated from left to right, so the groups are built in the order in which
    // the constructor names them.
    return {std::make_unique<Group>(host, objects, handlers)...};
}

// The lock counts only where the pilot can ask for more while an answer is on its way.
bool LockCounts(int gameState)
{
    return gameState == GAME_STATE_FIELD || gameState == GAME_STATE_SHOP;
}
} // namespace

// Builds every group in the initialiser list. Each receives *this while the object is still under
// construction, so a group's constructor may keep the reference but must not call through it.
// Adding a group means adding its type to this list, which has to agree with the type of m_Groups.
CServerHandlers::CServerHandlers(HandlerHost& host, const APP_OBJECTS& objects)
    : m_App(host), m_Objects(objects),
      m_Groups(
          MakeGroups<CArenaMatchHandlers, CArenaSwitchHandlers, CBattleHandlers, CCharacterStatusHandlers,
                     CChatHandlers, CCityInfoHandlers, CConnectionHandlers, CDeclarationHandlers,
                     CDuelHandlers, CErrorHandlers, CEventHandlers, CFormationHandlers, CGameStartHandlers,
                     CGuildHandlers, CGuildWarHandlers, CInfoHandlers, CItemStoreHandlers, CItemUseHandlers,
                     CLoginHandlers, CNationWarHandlers, CNetworkCheckHandlers, COtherFieldHandlers,
                     COutpostWarHandlers, CPartyRequestHandlers, CQuestHandlers, CShopHandlers,
                     CSkillHandlers, CTradeHandlers, CUnitHandlers, CVoiceHandlers, CWarpHandlers>(
              host, objects, *this))
{
    // Made in the body, so the groups already exist when the queues receive the owner, but the
    // queues do not exist yet while the groups are constructed.
    m_pItemQueues = std::make_unique<CItemOperationQueues>(*this);
}

// Defined here rather than in the class, since destroying the unique_ptr members needs the
// complete group types, which the includes above provide.
CServerHandlers::~CServerHandlers() = default;

void CServerHandlers::OnLockedReply(int32_t socketId, uint16_t type)
{
    // The request object returns the type whose lock ended, or 0 when none did, so the follow-up
    // runs once per release and not once per reply.
    if (const uint16_t released = m_Requests.OnLockedReply(socketId, type)) OnRequestLockReleased(released);
}

void CServerHandlers::OnRequestLockReleased(uint16_t lockedType)
{
    // Only the game start has a follow-up: its release lets the mail window ask for the letter
    // titles.
    if (lockedType != T_FC_CHARACTER_GAMESTART) return;
    if (IMailWindow* mail = faces::Window<&ISocialWindows::MailWindow>()) mail->SendLetterRequestTitle(1);
}

int CServerHandlers::CanSendRequest() const
{
    // The game state is read anew at each call and handed over as a yes or no.
    return m_Requests.CanSendRequest(LockCounts(m_App.GetGameState()));
}

void CServerHandlers::TickRequestWaitMark(float elapsed)
{
    // Uses the same rule as CanSendRequest, so the wait mark and the permission cannot disagree on
    // whether a lock counts.
    m_Requests.TickRequestWaitMark(elapsed, LockCounts(m_App.GetGameState()));
}
