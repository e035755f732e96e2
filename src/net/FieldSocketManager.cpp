/*
 * Routes outgoing field messages to the main or the arena connection and hands socket events back
 * to the one they belong to. SendMsg chooses by message type and arena state, the other senders by
 * arena state alone, and the request lock can refuse a message before it is written. The main
 * socket exists from construction, the arena socket only from the first ConnectArena, so arena
 * access tests for null. ConnectArena and CloseArena also keep the flag that marks a close as
 * requested.
 */
#include "net/FieldSocketManager.h"

#include "core/GlobalClaim.h"
#include "net/ConnectionServices.h"
#include "net/FieldWinSocket.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "net/RequestLock.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"

#include <algorithm>
#include <iterator>

CFieldSocketManager* g_pFieldSocketManager = nullptr;

namespace
{
// They leave the arena or fetch the main-server character, so they always reach the main server.
constexpr uint16_t kMainServerTypes[] = {
    T_FC_CHARACTER_GET_CHARACTER,
    T_FC_CHARACTER_GAMEEND,
    T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER,
};

// The arena lobby and match messages never reach the main server.
constexpr uint16_t kArenaServerTypes[] = {
    T_FC_CONNECT_ARENASERVER_LOGIN,
    T_FC_CONNECT_ARENASERVER_TO_IMSERVER,
    T_FC_ARENA_REQUEST_TEAM,
    T_FC_ARENA_CREATE_TEAM,
    T_FC_ARENA_ENTER_TEAM,
    T_FC_ARENA_REAVE_TEAM,
    T_FC_ARENA_TEAM_READY_FINISH,
    T_FC_ARENA_TEAM_READY_FINISH_CANCEL,
    T_FC_ARENA_ENTER_ROOM_WARP,
    T_FC_ARENA_FINISH_WARP,
    T_FC_ARENA_REQUEST_CREATE_TEAMINFO,
    T_FC_ARENA_QUICK_ENTER_TEAM,
    T_FC_ARENA_CHARACTER_GAMESTART,
};

template <size_t N>
bool Contains(const uint16_t (&types)[N], uint16_t type)
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}
} // namespace

// The socket is built from the parameter, not from m_hWnd, because m_pMainSocket is declared
// earlier and so is initialized before m_hWnd has a value.
CFieldSocketManager::CFieldSocketManager(HWND window)
    : m_pMainSocket(std::make_unique<CFieldWinSocket>(window, WM_FIELD_SOCKET_EVENT, WM_FIELD_SOCKET_NOTIFY)),
      m_hWnd(window)
{
    ClaimGlobal(g_pFieldSocketManager, this, "g_pFieldSocketManager");
}

CFieldSocketManager::~CFieldSocketManager()
{
    ReleaseGlobal(g_pFieldSocketManager, this);
    // Explicit resets fix the order: main first, then arena. Member destruction alone would run
    // the other way round.
    m_pMainSocket.reset();
    m_pArenaSocket.reset();
}

int CFieldSocketManager::Connect(const char* address, int port)
{
    return m_pMainSocket->Connect(address, port);
}

int CFieldSocketManager::Close()
{
    if (IsArenaConnected()) CloseArena();
    return m_pMainSocket->Close();
}

int CFieldSocketManager::ConnectArena(const char* address, int port, int& alreadyConnected)
{
    // CloseArena keeps the object, so a later visit reuses it and pointers from GetArenaSocket
    // hold until the manager is destroyed.
    if (!m_pArenaSocket)
        m_pArenaSocket = std::make_unique<CFieldWinSocket>(m_hWnd, WM_ARENA_FIELD_SOCKET_EVENT,
                                                           WM_ARENA_FIELD_SOCKET_NOTIFY);
    alreadyConnected = 0;
    if (m_pArenaSocket->IsConnected())
    {
        alreadyConnected = 1;
        return 1;
    }
    // Cleared before connecting, so that losing the new connection is not taken for the close
    // requested on the previous one.
    m_bCloseRequested = 0;
    return m_pArenaSocket->Connect(address, port);
}

int CFieldSocketManager::CloseArena()
{
    // Set before the socket closes, so whoever handles the close already finds it, and set even
    // when nothing is connected.
    m_bCloseRequested = 1;
    if (IsArenaConnected()) return m_pArenaSocket->Close();
    return 1;
}

int CFieldSocketManager::IsConnected() const
{
    return m_pMainSocket->IsConnected();
}

int CFieldSocketManager::IsArenaConnected() const
{
    return m_pArenaSocket && m_pArenaSocket->IsConnected() ? 1 : 0;
}

CWinSocket* CFieldSocketManager::GetArenaSocket() const
{
    return m_pArenaSocket.get();
}

CWinSocket* CFieldSocketManager::GetSocketForMessage(UINT message) const
{
    if (message == WM_ARENA_FIELD_SOCKET_NOTIFY) return m_pArenaSocket.get();
    return m_pMainSocket.get();
}

int CFieldSocketManager::OnAsyncSelect(LPARAM lParam)
{
    return m_pMainSocket->OnAsyncSelect(lParam);
}

int CFieldSocketManager::OnArenaAsyncSelect(LPARAM lParam)
{
    return m_pArenaSocket ? m_pArenaSocket->OnAsyncSelect(lParam) : 0;
}

int CFieldSocketManager::SendMsg(uint16_t type, const void* body, int length)
{
    if (!RequestMayGo(m_pRequestLock, type)) return 0;
    if (type == T_FC_CONNECT_ALIVE)
    {
        // The keep-alive goes to both servers, but only the main socket's result is reported; a
        // failed arena write goes unseen here.
        if (IsArenaConnected()) m_pArenaSocket->WriteMessage(type, body, length);
        return m_pMainSocket->WriteMessage(type, body, length);
    }
    // Tested before the arena state: T_FC_CHARACTER_GAMEEND sent from inside the arena still goes
    // to the main server.
    if (Contains(kMainServerTypes, type)) return m_pMainSocket->WriteMessage(type, body, length);
    // Arena types go this way even before the arena state is set. Without an arena connection the
    // result is 0, with no fallback to the main socket.
    if (Contains(kArenaServerTypes, type) || IsInArena())
        return IsArenaConnected() ? m_pArenaSocket->WriteMessage(type, body, length) : 0;
    return m_pMainSocket->WriteMessage(type, body, length);
}

int CFieldSocketManager::Write(const void* bytes, int length)
{
    if (!BuiltRequestMayGo(m_pRequestLock, bytes, length)) return 0;
    // The type tables play no part here: a main-server type built by the caller goes to the arena
    // socket while in the arena.
    if (IsInArena()) return IsArenaConnected() ? m_pArenaSocket->Write(bytes, length) : 0;
    return m_pMainSocket->Write(bytes, length);
}

int CFieldSocketManager::WriteChecked(const void* bytes, int length)
{
    // Tested before Write, so a dropped message never reaches the request lock.
    if (IsInArena() && !IsArenaConnected())
    {
        // Callers treat 1 as sent; the line keeps the dropped message visible.
        DbgOut("CFieldSocketManager: in the arena without an arena connection, %d bytes not sent\n", length);
        return 1;
    }
    return Write(bytes, length);
}

int CFieldSocketManager::SendType(uint16_t type)
{
    if (!RequestMayGo(m_pRequestLock, type)) return 0;
    if (!IsInArena()) return m_pMainSocket->WriteType(type);
    if (IsArenaConnected()) return m_pArenaSocket->WriteType(type);
    DbgOut("CFieldSocketManager: in the arena without an arena connection, %s not sent\n",
           GetProtocolTypeString(type));
    return 1;
}
