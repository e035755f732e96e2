/*
 * Owns the two IM connections and decides which of them carries an outgoing message. The main
 * socket exists from the constructor on, so it is used without a null check; the arena socket
 * stays null until ConnectArena first creates it, and the object then survives later closes. Built
 * and typed requests must pass the request lock before a socket is picked. Chat takes its own
 * path: SendChat picks the socket from the chat type and the arena state, then asks IsChatAllowed,
 * whose state is shared by both connections.
 */
#include "net/IMSocketManager.h"

#include "core/GbkText.h"
#include "core/GlobalClaim.h"
#include "net/CharacterInfo.h"
#include "net/ConnectionServices.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "net/RequestLock.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"

#include <string_view>
#include <tuple>

CIMSocketManager* g_pIMSocketManager = nullptr;

namespace
{
constexpr uint32_t COLOR_SYSTEM_NOTICE = 0xFFF6;
constexpr int32_t MESSAGE_KIND_SYSTEM = 10;
constexpr int CHAT_BURST_SECONDS = 5;
constexpr int CHAT_BURST_LINES = 5;
constexpr int CHAT_BLOCK_SECONDS = 60;
constexpr size_t MAX_COMMAND_WORD = 255;

constexpr const char* kArenaEventCommands[] = {
    "/ArenaEvent",
    "/阿雷纳活动",
    "/ArenaEventRelease",
    "/取消阿雷纳活动",
};

bool IsUnset(const CDateTime& t)
{
    // A time with all six fields zero counts as not set; the flood guard tests for it before it
    // compares times.
    return t.Year == 0 && t.Month == 0 && t.Day == 0 && t.Hour == 0 && t.Minute == 0 && t.Second == 0;
}

// Field by field, from the year to the second.
bool IsEarlier(const CDateTime& a, const CDateTime& b)
{
    return std::tie(a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second) <
           std::tie(b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second);
}

// Takes the time by value, so the stored time passed in is not moved.
CDateTime Plus(CDateTime t, int seconds)
{
    t.AddSpan(0, 0, 0, 0, 0, seconds);
    return t;
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letter case is ignored for single-byte characters only: the second byte of a double-byte
// character may look like a letter and must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size();)
    {
        // Steps by whole characters, so a second byte is not taken for the start of the next
        // character.
        const size_t n = GbkCharSize(a, i);
        if (n == 2)
        {
            if (a.substr(i, 2) != b.substr(i, 2)) return false;
        }
        else if (FoldAscii(a[i]) != FoldAscii(b[i]))
        {
            return false;
        }
        i += n;
    }
    return true;
}

bool HasBits(uint16_t bits)
{
    // One matching bit is enough, so a combined mask means "any of these".
    return (GetOwnAccountType() & bits) != 0;
}
} // namespace

CIMSocketManager::CIMSocketManager(HWND window)
    : m_pMainSocket(std::make_unique<CIMWinSocket>(window, WM_IM_SOCKET_EVENT, WM_IM_SOCKET_NOTIFY)),
      m_hWnd(window)
{
    ClaimGlobal(g_pIMSocketManager, this, "g_pIMSocketManager");
}

CIMSocketManager::~CIMSocketManager()
{
    // The sockets go first, while the global has not yet been released.
    m_pMainSocket.reset();
    m_pArenaSocket.reset();
    ReleaseGlobal(g_pIMSocketManager, this);
}

int CIMSocketManager::Connect(const char* address, int port)
{
    return m_pMainSocket->Connect(address, port);
}

int CIMSocketManager::Close()
{
    // The arena result is dropped; the caller gets only the main socket's.
    if (IsArenaConnected()) m_pArenaSocket->Close();
    return m_pMainSocket->Close();
}

int CIMSocketManager::ConnectArena(const char* address, int port, int& alreadyConnected)
{
    // The arena socket has message numbers of its own, which lets GetSocketForMessage tell the two
    // connections apart.
    if (!m_pArenaSocket)
        m_pArenaSocket =
            std::make_unique<CIMWinSocket>(m_hWnd, WM_ARENA_IM_SOCKET_EVENT, WM_ARENA_IM_SOCKET_NOTIFY);
    alreadyConnected = 0;
    if (m_pArenaSocket->IsConnected())
    {
        alreadyConnected = 1;
        return 1;
    }
    return m_pArenaSocket->Connect(address, port);
}

int CIMSocketManager::CloseArena()
{
    if (IsArenaConnected()) return m_pArenaSocket->Close();
    // With nothing to close the call counts as done.
    return 1;
}

int CIMSocketManager::IsConnected() const
{
    return m_pMainSocket->IsConnected();
}

int CIMSocketManager::IsArenaConnected() const
{
    return m_pArenaSocket && m_pArenaSocket->IsConnected() ? 1 : 0;
}

CWinSocket* CIMSocketManager::GetArenaSocket() const
{
    return m_pArenaSocket.get();
}

CWinSocket* CIMSocketManager::GetSocketForMessage(UINT message) const
{
    if (message == WM_ARENA_IM_SOCKET_NOTIFY) return m_pArenaSocket.get();
    return m_pMainSocket.get();
}

int CIMSocketManager::OnAsyncSelect(LPARAM lParam)
{
    return m_pMainSocket->OnAsyncSelect(lParam);
}

int CIMSocketManager::OnArenaAsyncSelect(LPARAM lParam)
{
    return m_pArenaSocket ? m_pArenaSocket->OnAsyncSelect(lParam) : 0;
}

void CIMSocketManager::SetCharacter(const CHARACTER_INFO& character)
{
    m_pMainSocket->SetCharacter(character);
}

void CIMSocketManager::SetArenaCharacter(const CHARACTER_INFO& character)
{
    // ConnectArena must have run before, since it creates the socket that holds the record.
    if (m_pArenaSocket)
        m_pArenaSocket->SetCharacter(character);
    else
        DbgOut("CIMSocketManager: no arena socket for the arena character\n");
}

int CIMSocketManager::SendMsg(uint16_t type, const void* body, int length)
{
    if (!RequestMayGo(m_pRequestLock, type)) return 0;
    if (type == T_IC_CONNECT_ALIVE)
    {
        // The result is the main server's alone; a failed keep-alive to the arena goes unreported.
        if (IsArenaConnected()) m_pArenaSocket->WriteMessage(type, body, length);
        return m_pMainSocket->WriteMessage(type, body, length);
    }
    if (type == T_IC_PARTY_LEAVE_FROM_A_TO_M)
        return IsArenaConnected() ? m_pArenaSocket->WriteMessage(type, body, length) : 0;
    return m_pMainSocket->WriteMessage(type, body, length);
}

CIMWinSocket* CIMSocketManager::SocketForWrite(int toArena, const char* what)
{
    // Being in the arena is enough to choose the arena socket: a `toArena` of 0 does not bring the
    // message back to the main one.
    if (!IsInArena() && !toArena) return m_pMainSocket.get();
    if (IsArenaConnected()) return m_pArenaSocket.get();
    // Callers treat 1 as sent; the line keeps the dropped message visible.
    DbgOut("CIMSocketManager: no arena connection, %s not sent\n", what);
    return nullptr;
}

int CIMSocketManager::Write(const void* bytes, int length, int toArena)
{
    // A result of 0 here means the request lock held the message back, unlike the 1 returned when
    // the arena connection is missing.
    if (!BuiltRequestMayGo(m_pRequestLock, bytes, length)) return 0;
    CIMWinSocket* socket = SocketForWrite(toArena, "a built message");
    return socket ? socket->Write(bytes, length) : 1;
}

int CIMSocketManager::SendType(uint16_t type)
{
    if (!RequestMayGo(m_pRequestLock, type)) return 0;
    CIMWinSocket* socket = SocketForWrite(0, GetProtocolTypeString(type));
    return socket ? socket->WriteType(type) : 1;
}

int CIMSocketManager::IsArenaEventCommand(const char* text) const
{
    if (!text || !HasBits(RACE_PRIVILEGED)) return 0;
    std::string_view line(text, strnlen(text, MAX_COMMAND_WORD));
    // Only the word before the first space is compared: "/arenaevent 3" matches, "/ArenaEvents"
    // does not. Without a space, find gives npos and the whole line is the word.
    const std::string_view word = line.substr(0, line.find(' '));
    for (const char* command : kArenaEventCommands)
        if (EqualsIgnoringCase(word, command)) return 1;
    return 0;
}

void CIMSocketManager::SendChat(uint16_t chatType, const char* targetName, const char* text)
{
    CIMWinSocket* socket = m_pMainSocket.get();
    switch (chatType)
    {
    case T_IC_CHAT_REGION:
    {
        const bool arenaEvent = IsArenaEventCommand(text) != 0;
        if (IsArenaConnected())
        {
            // Region chat in the arena uses the arena socket, and an event command goes there even
            // from outside the arena.
            if (IsInArena() || arenaEvent) socket = m_pArenaSocket.get();
        }
        else if (arenaEvent)
        {
            // Returns before the flood guard, so a command that cannot go is not counted as a chat
            // line.
            AddSystemMessage("请先连接阿雷纳服务器。", COLOR_SYSTEM_NOTICE, MESSAGE_KIND_SYSTEM);
            return;
        }
        break;
    }
    case T_IC_CHAT_PARTY:
        // Without an arena connection, party chat stays on the main socket.
        if (IsInArena() && IsArenaConnected()) socket = m_pArenaSocket.get();
        break;
    case T_IC_CHAT_ARENA:
        if (!IsArenaConnected()) return;
        socket = m_pArenaSocket.get();
        break;
    default:
        break;
    }
    // Asked last, because the call itself counts the line; the early returns above leave the guard
    // untouched.
    if (!IsChatAllowed())
    {
        AddSystemMessage("\\y暂时无法进行聊天。", COLOR_SYSTEM_NOTICE, MESSAGE_KIND_SYSTEM);
        return;
    }
    socket->SendChat(chatType, targetName, text);
}

// Not a plain query: each call counts as one line for a player without the exempting bits.
int CIMSocketManager::IsChatAllowed()
{
    if (HasBits(RACE_LEADERSHIP | RACE_PRIVILEGED)) return 1;
    CDateTime now;
    GetServerTime(now);
    // Refused lines return here without changing anything, so chatting on during a block does not
    // lengthen it.
    if (!IsUnset(m_ChatBlockEnd) && IsEarlier(now, m_ChatBlockEnd)) return 0;
    // The first line opens the window. A server time that has gone backwards moves the window's
    // start to now, and the line passes.
    if (IsUnset(m_LastChatTime) || IsEarlier(now, m_LastChatTime))
    {
        m_LastChatTime = now;
        return 1;
    }
    // The window runs from its first line, not from the latest one: opened at 12:00:00, it still
    // counts a line at 12:00:04, while one at 12:00:05 opens a new window and clears the count.
    if (!IsEarlier(now, Plus(m_LastChatTime, CHAT_BURST_SECONDS)))
    {
        m_ChatBlockEnd = CDateTime();
        m_LastChatTime = now;
        m_nRapidChatCount = 0;
        return 1;
    }
    // The line that opened the window is not counted, so lines two to five bring the count to 1 to
    // 4 and pass; the sixth makes it 5 and is refused.
    if (++m_nRapidChatCount < CHAT_BURST_LINES) return 1;
    m_ChatBlockEnd = Plus(now, CHAT_BLOCK_SECONDS);
    return 0;
}
