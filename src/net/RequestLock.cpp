#include "net/RequestLock.h"

#include "net/ProtocolNames.h"
#include "platform/DebugOut.h"

#include <algorithm>

bool CRequestLock::LockRequest(const MULTI_LOCK_INFO& lock)
{
    if (m_RequestLock.lockedType != 0)
    {
        DbgOut("Pre[%s] Lock[%s] refused\n", GetProtocolTypeString(m_RequestLock.lockedType),
               GetProtocolTypeString(lock.lockedType));
        return false;
    }
    m_RequestLock = lock;
    return true;
}

uint16_t CRequestLock::OnLockedReply(int32_t socketId, uint16_t type)
{
    if (m_RequestLock.lockedType == 0 || m_RequestLock.socketId != socketId) return 0;
    std::vector<uint16_t>& awaited = m_RequestLock.awaitedTypes;
    auto it = std::find(awaited.begin(), awaited.end(), type);
    if (it != awaited.end())
    {
        if (m_RequestLock.releaseMode == LOCK_RELEASE_FIRST)
            awaited.clear();
        else
            awaited.erase(it);
    }
    // A lock whose list is empty goes with the next message of any type on its server.
    if (!awaited.empty()) return 0;
    const uint16_t lockedType = m_RequestLock.lockedType;
    ClearRequestLock();
    return lockedType;
}

void CRequestLock::ClearRequestLock()
{
    m_RequestLock = MULTI_LOCK_INFO{};
    m_RequestLock.socketId = 0;
}

int CRequestLock::CanSendRequest(bool lockCounts) const
{
    if (lockCounts) return m_bRequestEnable && m_RequestLock.lockedType == 0 ? 1 : 0;
    return m_bRequestEnable;
}

void CRequestLock::TickRequestWaitMark(float elapsed, bool lockCounts)
{
    if (CanSendRequest(lockCounts))
    {
        m_fWaitMarkPhase = WAIT_MARK_IDLE;
        return;
    }
    m_fWaitMarkPhase += elapsed;
    if (m_fWaitMarkPhase > 1.0f) m_fWaitMarkPhase -= 1.0f;
}
