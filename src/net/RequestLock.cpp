/*
 * Holds back requests while an earlier one still waits for its replies. The send gate looks a type
 * up in a fixed table: a listed request takes the lock, or uses the one its sender took just
 * before, and is refused if another lock is held; an unlisted one passes. Arriving messages strike
 * off the awaited types until the lock falls free. The lock and a separate permission flag decide
 * whether requests may be sent, and that drives the wait mark's phase.
 */
#include "net/RequestLock.h"

#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstring>

namespace
{
// A reply of the request's own type (a T_ERROR for it) releases the lock too.
MULTI_LOCK_INFO FirstOf(int32_t socketId, uint16_t type, uint16_t reply)
{
    return {socketId, type, {type, reply}, LOCK_RELEASE_FIRST};
}

const std::vector<MULTI_LOCK_INFO>& LockTable()
{
    // Built on the first call and constant from then on, so the pointers FindRequestLock hands out
    // stay valid.
    static const std::vector<MULTI_LOCK_INFO> table = {
        {LOCK_SOCKET_FIELD, T_FC_CHARACTER_GAMESTART,
         {T_FC_SKILL_SETUP_SKILL_OK_DONE, T_FC_QUEST_PUT_ALL_QUEST_DONE, T_FC_QUEST_PUT_ALL_QUEST_MONSTER_COUNT_DONE,
          T_FC_ITEM_PUT_ENCHANT_DONE},
         LOCK_RELEASE_ALL},
        {LOCK_SOCKET_FIELD, T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER,
         {T_FC_SKILL_SETUP_SKILL_OK_DONE, T_FC_QUEST_PUT_ALL_QUEST_DONE, T_FC_QUEST_PUT_ALL_QUEST_MONSTER_COUNT_DONE,
          T_FC_ITEM_PUT_ENCHANT_DONE},
         LOCK_RELEASE_ALL},
        {LOCK_SOCKET_FIELD, T_FC_ARENA_CHARACTER_GAMESTART, {T_FC_SKILL_SETUP_SKILL_OK_DONE, T_FC_ITEM_PUT_ENCHANT_DONE},
         LOCK_RELEASE_ALL},
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CONNECT_ARENASERVER_LOGIN, T_FC_CONNECT_ARENASERVER_LOGIN_OK),
        {LOCK_SOCKET_IM, T_FC_CONNECT_ARENASERVER_TO_IMSERVER, {T_IC_CONNECT_FM_TO_IM_OK}, LOCK_RELEASE_FIRST},
        FirstOf(LOCK_SOCKET_IM, T_IC_CONNECT_LOGIN, T_IC_CONNECT_LOGIN_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHARACTER_CHANGE_NICKNAME, T_FC_CHARACTER_CHANGE_NICKNAME_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHARACTER_GET_USER_INFO, T_FC_CHARACTER_GET_USER_INFO_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET, T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_ARENA_REQUEST_TEAM, T_FC_ARENA_REQUEST_TEAM_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_INFO_DECLARATION_MSWAR_INFO, T_FC_INFO_DECLARATION_MSWAR_INFO_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_LETTER_REQUEST_TITLE, T_FC_CHAT_LETTER_REQUEST_TITLE_OK_DONE),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_ALLLETTER_REQUEST_TITLE, T_FC_CHAT_ALLLETTER_REQUEST_TITLE_OK_DONE),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_LETTER_READ, T_FC_CHAT_LETTER_READ_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_ALLLETTER_READ, T_FC_CHAT_ALLLETTER_READ_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_LETTER_DELETE, T_FC_CHAT_LETTER_DELETE_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_ALLLETTER_DELETE, T_FC_CHAT_ALLLETTER_DELETE_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_LETTER_SEND, T_FC_CHAT_LETTER_SEND_OK),
        FirstOf(LOCK_SOCKET_FIELD, T_FC_CHAT_ALLLETTER_SEND, T_FC_CHAT_ALLLETTER_SEND_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_PARTY_JOIN_FREE, T_IC_PARTY_ACCEPT_INVITE_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_PARTY_LIST_INFO, T_IC_PARTY_LIST_INFO_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_PARTY_CHANGE_INFO, T_IC_PARTY_CHANGE_INFO_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_PARTY_RECOMMENDATION_MEMBER, T_IC_PARTY_RECOMMENDATION_MEMBER_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_GET_SELF_INTRODUCTION, T_IC_GUILD_GET_SELF_INTRODUCTION_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_UPDATE_SELFINTRODUCTION, T_IC_GUILD_UPDATE_SELFINTRODUCTION_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_DELETE_SELFINTRODUCTION, T_IC_GUILD_DELETE_SELFINTRODUCTION_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_NOTICE_WRITE, T_IC_GUILD_NOTICE_WRITE_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_GET_APPLICANT, T_IC_GUILD_GET_APPLICANT_OK_DONE),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_GET_INTRODUCTION, T_IC_GUILD_GET_INTRODUCTION_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_SEARCH_INTRODUCTION, T_IC_GUILD_SEARCH_INTRODUCTION_OK_DONE),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_UPDATE_INTRODUCTION, T_IC_GUILD_UPDATE_INTRODUCTION_OK),
        FirstOf(LOCK_SOCKET_IM, T_IC_GUILD_DELETE_INTRODUCTION, T_IC_GUILD_DELETE_INTRODUCTION_OK),
    };
    return table;
}
} // namespace

const MULTI_LOCK_INFO* FindRequestLock(uint16_t type)
{
    // The first row of a type wins; a second row for the same type would never be reached.
    for (const MULTI_LOCK_INFO& lock : LockTable())
        if (lock.lockedType == type) return &lock;
    return nullptr;
}

namespace
{
// The IM login goes whatever lock is held: the main one is the first step of every game start and
// waits for nothing; the arena's takes its lock itself once sent.
bool TakesItsOwnLock(uint16_t type)
{
    return type == T_IC_CONNECT_LOGIN;
}
} // namespace

bool RequestMayGo(CRequestLock* lock, uint16_t type)
{
    // The order matters: MaySend can take the lock, so the login has to pass before it runs, or
    // its table row would lock here.
    return !lock || TakesItsOwnLock(type) || lock->MaySend(type);
}

bool BuiltRequestMayGo(CRequestLock* lock, const void* bytes, int length)
{
    // With no lock bound, or too few bytes to hold a type, there is nothing to check and the
    // message passes.
    if (!lock || !bytes || length < 2) return true;
    uint16_t type;
    // Copied out because the caller's bytes need not be aligned for a 16-bit read.
    std::memcpy(&type, bytes, sizeof(type));
    return RequestMayGo(lock, type);
}

bool CRequestLock::TakeForRequest(uint16_t type)
{
    // Taking the lock leaves it marked unsent; the next MaySend of this type uses the mark up.
    const MULTI_LOCK_INFO* lock = FindRequestLock(type);
    return !lock || LockRequest(*lock);
}

bool CRequestLock::MaySend(uint16_t type)
{
    // Tested before the table, or the lock a sender took for this very request would refuse it.
    // The mark serves once: after TakeForRequest, the first MaySend of that type passes and a
    // second, with the lock still held, is refused.
    if (m_bLockedRequestUnsent && m_RequestLock.lockedType == type)
    {
        m_bLockedRequestUnsent = false;
        return true;
    }
    const MULTI_LOCK_INFO* lock = FindRequestLock(type);
    if (!lock) return true;
    if (!LockRequest(*lock)) return false;
    // LockRequest has just marked the request unsent, but it leaves now; a mark left standing
    // would let a repeat through.
    m_bLockedRequestUnsent = false;
    return true;
}

bool CRequestLock::LockRequest(const MULTI_LOCK_INFO& lock)
{
    // A refusal changes nothing: the held lock keeps its awaited types and its unsent mark.
    if (m_RequestLock.lockedType != 0)
    {
        DbgOut("Pre[%s] Lock[%s]\n", GetProtocolTypeString(m_RequestLock.lockedType),
               GetProtocolTypeString(lock.lockedType));
        return false;
    }
    // A copy, so that striking off awaited types does not alter the lock table.
    m_RequestLock = lock;
    m_bLockedRequestUnsent = true;
    return true;
}

uint16_t CRequestLock::OnLockedReply(int32_t socketId, uint16_t type)
{
    if (m_RequestLock.lockedType == 0 || m_RequestLock.socketId != socketId) return 0;
    std::vector<uint16_t>& awaited = m_RequestLock.awaitedTypes;
    auto it = std::find(awaited.begin(), awaited.end(), type);
    if (it != awaited.end())
    {
        // Emptying the list releases the lock below. In the other mode one type goes at a time: of
        // the four a game start awaits, the first three return 0 and the last returns the locked
        // type, in whatever order they come.
        if (m_RequestLock.releaseMode == LOCK_RELEASE_FIRST)
            awaited.clear();
        else
            awaited.erase(it);
    }
    // A lock whose list is empty goes with the next message of any type on its server.
    if (!awaited.empty()) return 0;
    // Kept before the clearing, which sets the locked type to 0, the value that means nothing was
    // released.
    const uint16_t lockedType = m_RequestLock.lockedType;
    ClearRequestLock();
    return lockedType;
}

void CRequestLock::ClearRequestLock()
{
    m_RequestLock = MULTI_LOCK_INFO{};
    // The struct's default is the field server, 1. A cleared lock is told by its locked type of 0,
    // which OnLockedReply tests before the server.
    m_RequestLock.socketId = 0;
    m_bLockedRequestUnsent = false;
}

int CRequestLock::CanSendRequest(bool lockCounts) const
{
    if (lockCounts) return m_bRequestEnable && m_RequestLock.lockedType == 0 ? 1 : 0;
    // Passes the flag on as it was set, so the result is any nonzero value here, not necessarily
    // 1.
    return m_bRequestEnable;
}

void CRequestLock::TickRequestWaitMark(float elapsed, bool lockCounts)
{
    if (CanSendRequest(lockCounts))
    {
        m_fWaitMarkPhase = WAIT_MARK_IDLE;
        return;
    }
    // From the idle value of -4 the phase must gain 4 before it reaches 0, so a short wait stays
    // negative throughout.
    m_fWaitMarkPhase += elapsed;
    // Takes off one turn per call: 0.9 + 0.3 = 1.2 becomes 0.2, while a step of 2.5 from 0 leaves
    // 1.5 for later calls to reduce.
    if (m_fWaitMarkPhase > 1.0f) m_fWaitMarkPhase -= 1.0f;
}
