#pragma once
// One client TCP connection to a game server, driven by window messages: its socket events
// arrive as the event message (OnAsyncSelect), and it tells the application what happened
// with the notification message (wParam = kind | detail << 16).

#include "net/Message.h"
#include "net/MessageLengths.h"
#include "net/Packet.h"
#include "platform/Types.h"

#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>

// Notification kinds in the low word of wParam.
inline constexpr int SOCKET_NOTIFY_CONNECT = 2; // detail 1 connected, 0 failed
inline constexpr int SOCKET_NOTIFY_ACCEPT = 3;
inline constexpr int SOCKET_NOTIFY_MESSAGES = 4; // received messages are waiting
inline constexpr int SOCKET_NOTIFY_CLOSED = 5;   // the peer closed the connection

// The socket library, once per process: 1 when it runs (version 2.2 exactly), else 0.
int NetStartup();
void NetCleanup();

class CWinSocket
{
public:
    CWinSocket(HWND window, UINT eventMessage, UINT notifyMessage, int encipher);
    virtual ~CWinSocket();
    CWinSocket(const CWinSocket&) = delete;
    CWinSocket& operator=(const CWinSocket&) = delete;

    virtual int OnConnect(int error);
    // One complete, deciphered packet body; nonzero when accepted.
    virtual int OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence);
    virtual int OnClose(int error);

    int CreateSocket();
    int SetSockOpt(int level, int option, const void* value, int length);
    int Connect(const char* address, int port);
    int Close();
    int IsConnected() const { return m_bConnected; }
    int OnAsyncSelect(LPARAM lParam);
    int OnAccept(int error);
    int OnOutOfBand(int error);
    int OnWrite(int error);
    int OnReceive(int error);
    int Write(const void* data, int length);
    int SetEventMask(long mask);
    // 1 when `code` (0: the thread's pending error) is fatal; the code is then recorded.
    int CheckSocketError(int code);
    int PostNotify(int kind, int detail, LPARAM lParam);
    int SendNotify(int kind, int detail, LPARAM lParam);

    // Messages: `WriteType` sends a type alone, `WriteMessage` a type and body (at most 1490 bytes).
    int WriteType(uint16_t type);
    int WriteMessage(uint16_t type, const void* body, int length);
    // Takes the oldest queued message; 0 and a null message when the queue is empty.
    int ReadMessage(CMessage::Ptr& message);

    // Reassembles, deciphers and delivers the bytes of one read; 0 after a protocol error, which
    // has closed the socket.
    int ProcessReceivedBytes(const uint8_t* data, int length);

    int GetLastError() const { return m_nLastError; }
    uint8_t GetSendSequence() const { return m_bySendSequence; }
    const char* GetPeerAddress() const { return m_szPeerAddress; }
    int GetPeerPort() const { return m_nPeerPort; }
    size_t GetSendListSize();
    size_t GetReceiveQueueSize();
    int IsNotifyPosted() const { return m_bNotifyPosted; }
    // The dispatcher leaves the queue unread (a map is loading), so the next packet notifies again.
    void ClearNotifyPosted();

    static bool IsFatalSocketError(int code);

protected:
    // The receive-sequence check every concrete socket makes before it splits a packet.
    bool CheckReceiveSequence(uint8_t sequence);
    // Splits one packet body into messages by `table` and queues them. The IM socket posts a
    // notification for every message, the field socket one until its queue has been read empty.
    // 0 when a message does not fit the packet (the packet is refused).
    int SplitAndQueue(const uint8_t* body, int length, std::span<const MESSAGE_LENGTH> table,
                      bool notifyEach);

private:
    void RecordError(int code);
    int FetchPendingError();
    int FlushSendList();
    void QueueMessage(const uint8_t* bytes, uint32_t length);

    HWND m_hWnd;
    intptr_t m_Socket;
    UINT m_uEventMessage;
    UINT m_uNotifyMessage;
    int m_bConnected = 0;
    int m_nLastError = 0;
    long m_lEventMask = 0;
    int m_bEncipher;
    uint32_t m_uPeerAddress = 0;
    uint16_t m_wPeerPortNet = 0;
    std::deque<std::unique_ptr<PACKET_RECORD>> m_SendList;
    std::recursive_mutex m_SendLock;
    uint8_t m_ReceiveBuffer[SIZE_MAX_PACKET];
    PACKET_KEY m_Key;
    CPacketAssembler m_Receive;
    std::deque<CMessage::Ptr> m_ReceiveQueue;
    std::recursive_mutex m_ReceiveLock;
    uint8_t m_bySendSequence = 0;
    uint8_t m_byReceiveSequence = 0;
    int m_bReceiveSequenceStarted = 0;
    int m_nPeerPort = 0;
    char m_szPeerAddress[16] = {};
    int m_bNotifyPosted = 0;
};
