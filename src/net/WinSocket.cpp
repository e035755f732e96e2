#include "net/WinSocket.h"

#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WinSock.h"

#include <cstdlib>
#include <cstring>

namespace
{
int g_bNetStarted = 0;

// The error codes that close the socket wherever they are met; every other code is not fatal.
struct ERROR_RANGE
{
    int first;
    int last;
};
constexpr ERROR_RANGE kFatalErrors[] = {
    {6, 6},         {87, 87},       {995, 997},     {10004, 10004}, {10013, 10013}, {10022, 10022},
    {10024, 10024}, {10036, 10054}, {10056, 10058}, {10060, 10061}, {10064, 10065}, {10067, 10067},
    {10091, 10093}, {10101, 10101}, {10104, 10107}, {10109, 10109}, {11001, 11004},
};

constexpr long EVENTS_CONNECTED = ws::FD_READ | ws::FD_WRITE | ws::FD_OOB | ws::FD_CLOSE;
} // namespace

int NetStartup()
{
    if (g_bNetStarted) return g_bNetStarted;
    std::srand(timeGetTime());
    WORD version = 0;
    if (ws::WSAStartup(0x0202, &version) != 0) return 0;
    if (version != 0x0202)
    {
        ws::WSACleanup();
        return 0;
    }
    g_bNetStarted = 1;
    return 1;
}

// The flag is cleared too, so that a later start (a second application object in one process)
// starts the library again instead of finding it "started" while it is stopped.
void NetCleanup()
{
    if (!g_bNetStarted) return;
    ws::WSACleanup();
    g_bNetStarted = 0;
}

CWinSocket::CWinSocket(HWND window, UINT eventMessage, UINT notifyMessage, int encipher)
    : m_hWnd(window), m_Socket(ws::INVALID_SOCKET), m_uEventMessage(eventMessage),
      m_uNotifyMessage(notifyMessage), m_bEncipher(encipher), m_Key(GetClientSettings().packetKey),
      m_Receive(m_Key)
{
    CreateSocket();
}

CWinSocket::~CWinSocket()
{
    Close();
}

bool CWinSocket::IsFatalSocketError(int code)
{
    for (const ERROR_RANGE& range : kFatalErrors)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

int CWinSocket::FetchPendingError()
{
    int code = ws::WSAGetLastError();
    if (code == 0) code = ws::WSAGetLastError();
    ws::WSASetLastError(0);
    return code;
}

void CWinSocket::RecordError(int code)
{
    m_nLastError = code;
    Close();
}

int CWinSocket::CheckSocketError(int code)
{
    if (code == 0) code = FetchPendingError();
    if (!IsFatalSocketError(code)) return 0;
    RecordError(code);
    return 1;
}

int CWinSocket::CreateSocket()
{
    if (!IsWindow(m_hWnd)) return 0;
    if (m_Socket != ws::INVALID_SOCKET) return 1;
    m_Socket = ws::CreateStreamSocket();
    if (m_Socket == ws::INVALID_SOCKET)
    {
        CheckSocketError(0);
        return 0;
    }
    return 1;
}

int CWinSocket::SetSockOpt(int level, int option, const void* value, int length)
{
    if (m_Socket == ws::INVALID_SOCKET) return 0;
    if (ws::SetSockOpt(m_Socket, level, option, value, length) == 0) return 1;
    FetchPendingError();
    return 0;
}

int CWinSocket::SetEventMask(long mask)
{
    if (m_Socket == ws::INVALID_SOCKET || !IsWindow(m_hWnd)) return 0;
    if (ws::WSAAsyncSelect(m_Socket, m_hWnd, mask ? m_uEventMessage : 0, mask) != 0 && CheckSocketError(0))
        return 0;
    return 1;
}

int CWinSocket::Connect(const char* address, int port)
{
    if (m_Socket == ws::INVALID_SOCKET && !CreateSocket()) return 0;

    m_bySendSequence = SeedSequenceByte(GetTickCount());
    m_bReceiveSequenceStarted = 0;

    m_wPeerPortNet = ws::Htons(static_cast<uint16_t>(port));
    m_uPeerAddress = ws::InetAddr(address);
    if (m_uPeerAddress == ws::INADDR_NONE_VALUE) return 0;

    if (IsWindow(m_hWnd))
    {
        // The recorded error has closed the socket: no connect event will come, so this is no attempt.
        if (ws::WSAAsyncSelect(m_Socket, m_hWnd, m_uEventMessage, ws::FD_CONNECT) != 0 && CheckSocketError(0))
            return 0;
        if (ws::Connect(m_Socket, m_uPeerAddress, m_wPeerPortNet) != 0)
        {
            // A connect that could not start at all (no route, no address) never brings a
            // connect event; reporting it as under way would leave the caller waiting forever.
            return CheckSocketError(0) ? 0 : 1;
        }
    }
    return CheckSocketError(0) ? 0 : 1;
}

int CWinSocket::Close()
{
    m_bConnected = 0;
    m_Receive.Reset();
    {
        std::lock_guard lock(m_SendLock);
        m_SendList.clear();
    }
    {
        std::lock_guard lock(m_ReceiveLock);
        m_ReceiveQueue.clear();
        m_bNotifyPosted = 0;
    }
    if (m_Socket != ws::INVALID_SOCKET)
    {
        intptr_t socket = m_Socket;
        m_Socket = ws::INVALID_SOCKET;
        if (ws::WSAGetLastError() == 0 && IsWindow(m_hWnd) && ws::WSAAsyncSelect(socket, m_hWnd, 0, 0) != 0)
        {
            int code = FetchPendingError();
            if (IsFatalSocketError(code)) m_nLastError = code;
        }
        ws::SetNonBlocking(socket, true);
        ws::CloseSocket(socket);
    }
    m_bReceiveSequenceStarted = 0;
    m_lEventMask = 0;
    return 1;
}

int CWinSocket::OnAsyncSelect(LPARAM lParam)
{
    const int event = LOWORD(static_cast<uintptr_t>(lParam));
    const int error = HIWORD(static_cast<uintptr_t>(lParam));
    switch (event)
    {
    case ws::FD_READ:
        OnReceive(error);
        break;
    case ws::FD_WRITE:
        OnWrite(error);
        break;
    case ws::FD_OOB:
        OnOutOfBand(error);
        break;
    case ws::FD_ACCEPT:
        OnAccept(error);
        break;
    case ws::FD_CONNECT:
        OnConnect(error);
        break;
    case ws::FD_CLOSE:
        OnClose(error);
        break;
    default:
        break;
    }
    return 0;
}

int CWinSocket::OnConnect(int error)
{
    const LPARAM self = static_cast<LPARAM>(m_Socket);
    if (m_Socket == ws::INVALID_SOCKET)
    {
        SendNotify(SOCKET_NOTIFY_CONNECT, 0, self);
        return 0;
    }
    if (error && IsFatalSocketError(error))
    {
        RecordError(error);
        SendNotify(SOCKET_NOTIFY_CONNECT, 0, self);
        return 0;
    }
    const int on = 1;
    SetSockOpt(ws::LEVEL_TCP, ws::OPTION_TCP_NODELAY, &on, sizeof(on));
    m_lEventMask = EVENTS_CONNECTED;
    if (!SetEventMask(m_lEventMask))
    {
        SendNotify(SOCKET_NOTIFY_CONNECT, 0, self);
        return 0;
    }
    m_bConnected = 1;
    std::string text = ws::InetNtoa(m_uPeerAddress);
    std::strncpy(m_szPeerAddress, text.c_str(), 15);
    m_szPeerAddress[15] = 0;
    m_nPeerPort = ws::Ntohs(m_wPeerPortNet);
    SendNotify(SOCKET_NOTIFY_CONNECT, 1, self);
    return 1;
}

int CWinSocket::OnAccept(int error)
{
    if (CheckSocketError(error)) return 0;
    if (m_Socket == ws::INVALID_SOCKET) return 0;
    SendNotify(SOCKET_NOTIFY_ACCEPT, 0, static_cast<LPARAM>(m_Socket));
    return 1;
}

int CWinSocket::OnOutOfBand(int error)
{
    return CheckSocketError(error) ? 0 : 1;
}

int CWinSocket::OnClose(int)
{
    const LPARAM self = static_cast<LPARAM>(m_Socket);
    Close();
    SendNotify(SOCKET_NOTIFY_CLOSED, 0, self);
    return 1;
}

// Sends the send list from its front. A send that takes only part of a packet leaves the rest
// at the front for the next write event; counting it as sent would cut the stream mid-packet.
int CWinSocket::FlushSendList()
{
    std::lock_guard lock(m_SendLock);
    while (!m_SendList.empty())
    {
        PACKET_RECORD& record = *m_SendList.front();
        int n = ws::Send(m_Socket, record.packet + record.sent, record.length - record.sent);
        if (n == ws::SOCKET_ERROR)
        {
            if (CheckSocketError(0)) return 0;
            // No new selection is needed for the next write event: the socket layer posts one
            // after a send that would block, and selecting again could repost a queued close.
            return 1;
        }
        record.sent += n;
        if (record.sent >= record.length) m_SendList.pop_front();
    }
    return 1;
}

int CWinSocket::OnWrite(int error)
{
    if (error && CheckSocketError(error)) return 0;
    return FlushSendList();
}

int CWinSocket::Write(const void* data, int length)
{
    if (m_Socket == ws::INVALID_SOCKET || !m_bConnected) return 0;
    auto record = std::make_unique<PACKET_RECORD>();
    // A message that cannot be framed sends nothing, so it must not use up a sequence value:
    // the server would see the next packet's byte as out of order.
    if (!EncodePacket(*record, data, length, m_bEncipher, m_bySendSequence, KeyOffsetForTick(GetTickCount()),
                      m_Key))
        return 0;
    m_bySendSequence = NextSequenceByte(m_bySendSequence);
    std::lock_guard lock(m_SendLock);
    m_SendList.push_back(std::move(record));
    return FlushSendList();
}

int CWinSocket::OnReceive(int error)
{
    if (m_Socket == ws::INVALID_SOCKET) return 0;
    if (error && CheckSocketError(error)) return 0;
    int n = ws::Recv(m_Socket, m_ReceiveBuffer, sizeof(m_ReceiveBuffer));
    if (n == ws::SOCKET_ERROR)
    {
        if (CheckSocketError(0)) return 0;
        // While connecting the mask is still 0, and selecting 0 would cancel the connect event: a
        // read event left queued by an earlier connection would then strand the new one.
        if (m_lEventMask) SetEventMask(m_lEventMask);
        return 1;
    }
    if (n == 0) return 1;
    return ProcessReceivedBytes(m_ReceiveBuffer, n);
}

int CWinSocket::ProcessReceivedBytes(const uint8_t* data, int length)
{
    bool ok = m_Receive.Feed(data, static_cast<size_t>(length),
                             [this](const uint8_t* body, int size, uint8_t sequence)
                             { return OnRecvdPacket(body, size, sequence) != 0; });
    if (ok) return 1;
    DbgOut("CWinSocket: protocol error from %s:%d, connection closed\n", m_szPeerAddress, m_nPeerPort);
    Close();
    return 0;
}

int CWinSocket::OnRecvdPacket(const uint8_t*, int, uint8_t)
{
    return 0;
}

int CWinSocket::PostNotify(int kind, int detail, LPARAM lParam)
{
    if (m_uNotifyMessage)
        PostMessage(m_hWnd, m_uNotifyMessage, MAKELONG(static_cast<WORD>(kind), static_cast<WORD>(detail)),
                    lParam);
    return 1;
}

int CWinSocket::SendNotify(int kind, int detail, LPARAM lParam)
{
    if (m_uNotifyMessage)
        SendMessage(m_hWnd, m_uNotifyMessage, MAKELONG(static_cast<WORD>(kind), static_cast<WORD>(detail)),
                    lParam);
    return 1;
}

size_t CWinSocket::GetSendListSize()
{
    std::lock_guard lock(m_SendLock);
    return m_SendList.size();
}
