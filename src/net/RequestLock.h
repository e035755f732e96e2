#pragma once
// The request lock and the request permission. A request that awaits specific replies holds the
// lock until they came; a request that awaits any answer clears the permission until its answer
// gives it back. The wait mark's phase runs while requests wait.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

constexpr int32_t LOCK_SOCKET_IM = 0;
constexpr int32_t LOCK_SOCKET_FIELD = 1;
constexpr int32_t LOCK_RELEASE_ALL = 0;   // each awaited type is struck off; released when none is left
constexpr int32_t LOCK_RELEASE_FIRST = 1; // released by the first awaited type

struct MULTI_LOCK_INFO
{
    int32_t socketId = LOCK_SOCKET_FIELD; // replies on the other server never touch the lock
    uint16_t lockedType = 0;              // 0: no lock held
    std::vector<uint16_t> awaitedTypes;
    int32_t releaseMode = LOCK_RELEASE_ALL;
};

// The lock that a request of the lock table takes, or null for requests sent without one.
const MULTI_LOCK_INFO* FindRequestLock(uint16_t type);

class CRequestLock;
// The socket managers' gate: whether a message of that type may go out under the lock (a request of
// the lock table takes the lock on its way, or goes under the lock its sender took for it). Without
// a lock bound everything goes.
bool RequestMayGo(CRequestLock* lock, uint16_t type);
// The same for a message the caller built, its type in its first two bytes.
bool BuiltRequestMayGo(CRequestLock* lock, const void* bytes, int length);

class CRequestLock
{
public:
    static constexpr float WAIT_MARK_IDLE = -4.0f;

    // A second lock while one is held, of whatever type, is refused (false) with a diagnostic line:
    // a double click must not end the game, nor send its request twice. The lock taken covers the
    // one request its sender sends next.
    bool LockRequest(const MULTI_LOCK_INFO& lock);
    // A sender takes the lock of the lock table for the request it is about to send; true for a
    // request outside the table.
    bool TakeForRequest(uint16_t type);
    // Every send passes here: a request of the lock table goes under the lock its sender took for it,
    // or takes the lock with its awaited replies; false (nothing may be sent) while a lock is held.
    bool MaySend(uint16_t type);
    // A message of that type arrived on that server: the type of the lock it released, else 0.
    uint16_t OnLockedReply(int32_t socketId, uint16_t type);
    void ClearRequestLock();
    const MULTI_LOCK_INFO& GetRequestLock() const { return m_RequestLock; }

    void SetRequestEnable(BOOL enable) { m_bRequestEnable = enable; }
    BOOL GetRequestEnable() const { return m_bRequestEnable; }
    // 1 when requests may be sent; where the lock counts (the field and shop states) only while no
    // lock is held.
    int CanSendRequest(bool lockCounts) const;

    // The pulsing mark drawn while requests wait; its phase is negative while none waits.
    void TickRequestWaitMark(float elapsed, bool lockCounts);
    float GetWaitMarkPhase() const { return m_fWaitMarkPhase; }
    void SetWaitMarkPhase(float phase) { m_fWaitMarkPhase = phase; }

private:
    MULTI_LOCK_INFO m_RequestLock;
    bool m_bLockedRequestUnsent = false; // the lock was taken before its request went out
    BOOL m_bRequestEnable = TRUE;
    float m_fWaitMarkPhase = WAIT_MARK_IDLE;
};
