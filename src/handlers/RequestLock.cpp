// The request lock and the request permission with its wait mark.
#include "app/ClientApplication.h"

#include "net/ProtocolNames.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "handlers/HandlerWindows.h"
#include "windows/select/CharacterSelectWindow.h"

#include <algorithm>

namespace
{
// The phase climbs from here by the elapsed time, so a wait shorter than 4 never reaches zero;
// after that it cycles up to 1.
constexpr float kWaitMarkIdle = -4.0f;
}

bool CClientApplication::LockRequest(const MULTI_LOCK_INFO& lock)
{
    if (m_RequestLock.lockedType != 0)
    {
        // A double click must not end the game: the second request is refused, the held one stays.
        DbgOut("Pre[%s] Lock[%s] refused\n", GetProtocolTypeString(m_RequestLock.lockedType),
               GetProtocolTypeString(lock.lockedType));
        return false;
    }
    m_RequestLock = lock;
    return true;
}

// Strikes an arriving type off the held lock and releases the lock once nothing is awaited.
// Awaiting two types under LOCK_RELEASE_ALL, the first reply leaves one and the second releases;
// under LOCK_RELEASE_FIRST either one releases at once.
void CClientApplication::OnLockedReply(int32_t socketId, uint16_t type)
{
    if (m_RequestLock.lockedType == 0 || m_RequestLock.socketId != socketId) return;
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
    if (!awaited.empty()) return;
    // Kept aside because clearing the lock resets the type. The lock is free before the follow-up
    // runs, so that step may send a request of its own.
    const uint16_t lockedType = m_RequestLock.lockedType;
    ClearRequestLock();
    OnRequestLockReleased(lockedType);
}

void CClientApplication::ClearRequestLock()
{
    // A default record names the field socket, hence the separate reset to 0. What marks the lock
    // as free is lockedType 0.
    m_RequestLock = MULTI_LOCK_INFO{};
    m_RequestLock.socketId = 0;
}

void CClientApplication::OnRequestLockReleased(uint16_t lockedType)
{
    if (lockedType != T_FC_CHARACTER_GAMESTART) return;
    if (IMailWindow* mail = faces::Window<&ISocialWindows::MailWindow>()) mail->SendLetterRequestTitle(1);
}

int CClientApplication::CanSendRequest() const
{
    // In the field and the shop a held lock blocks requests too; in other states the permission
    // flag alone decides.
    if (m_nGameState == GAME_STATE_FIELD || m_nGameState == GAME_STATE_SHOP)
        return m_bRequestEnable && m_RequestLock.lockedType == 0 ? 1 : 0;
    return m_bRequestEnable;
}

void CClientApplication::TickRequestWaitMark(float elapsed)
{
    if (CanSendRequest())
    {
        m_fWaitMarkPhase = kWaitMarkIdle;
        return;
    }
    m_fWaitMarkPhase += elapsed;
    // Keeps the fraction, so the cycle runs on evenly: 1.25 becomes 0.25.
    if (m_fWaitMarkPhase > 1.0f) m_fWaitMarkPhase -= 1.0f;
}

void CClientApplication::RenderRequestWaitMark()
{
    if (CanSendRequest() == 1) return;
    if (m_nGameState == GAME_STATE_SELECT)
    {
        if (g_pCharacterSelectWindow) g_pCharacterSelectWindow->RenderWaitMark(m_fWaitMarkPhase);
    }
    else if (IHudWindows* main = faces::Hud())
    {
        main->RenderWaitMark(m_fWaitMarkPhase);
    }
}
