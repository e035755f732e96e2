#pragma once
// Owner of the client's field-server connections: the main socket, kept for the whole run, and
// the arena socket, created the first time the pilot goes to an arena server. Every field message
// the client sends passes through here; the connection is picked from the message type and the
// application's arena state, so no sender needs to know which server it talks to.

#include "platform/Types.h"

#include <cstdint>
#include <memory>

class CFieldWinSocket;
class CRequestLock;
class CWinSocket;

class CFieldSocketManager
{
public:
    explicit CFieldSocketManager(HWND window);
    virtual ~CFieldSocketManager();
    CFieldSocketManager(const CFieldSocketManager&) = delete;
    CFieldSocketManager& operator=(const CFieldSocketManager&) = delete;

    int Connect(const char* address, int port);
    int Close();
    // `alreadyConnected` becomes 1 (and the result 1) when the arena socket is connected already.
    int ConnectArena(const char* address, int port, int& alreadyConnected);
    int CloseArena();

    int IsConnected() const;
    int IsArenaConnected() const;
    CWinSocket* GetArenaSocket() const;
    // The socket whose notification message this is (1250: the arena socket).
    CWinSocket* GetSocketForMessage(UINT message) const;
    int OnAsyncSelect(LPARAM lParam);
    int OnArenaAsyncSelect(LPARAM lParam);
    // 1 after the client itself closed the arena connection; tells a requested close from a lost one.
    int GetPendingFlag() const { return m_bCloseRequested; }

    // One message (type and body) on the connection the routing rule picks; 0 when not sent.
    int SendMsg(uint16_t type, const void* body, int length);
    // Messages the caller has built (types included): in the arena on the arena socket (0 when it
    // is not connected), else on the main socket.
    int Write(const void* bytes, int length);
    // As Write, but in the arena without an arena connection it reports 1 without sending.
    int WriteChecked(const void* bytes, int length);
    // A message without body, routed as WriteChecked.
    int SendType(uint16_t type);
    // Requests of the lock table take the request lock as they go, and wait while another holds it.
    void SetRequestLock(CRequestLock* lock) { m_pRequestLock = lock; }
    CRequestLock* GetRequestLock() const { return m_pRequestLock; }

private:
    CRequestLock* m_pRequestLock = nullptr; // not owned
    std::unique_ptr<CFieldWinSocket> m_pMainSocket;
    std::unique_ptr<CFieldWinSocket> m_pArenaSocket;
    HWND m_hWnd;
    int m_bCloseRequested = 0;
};

extern CFieldSocketManager* g_pFieldSocketManager;
