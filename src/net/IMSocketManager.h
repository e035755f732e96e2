#pragma once
// Owner of the client's IM-server connections (chat, parties, guilds, friends, chat rooms): the
// main socket and the arena socket, created the first time the pilot goes to an arena server.
// It routes the IM messages the client sends and is the one place where chat lines leave, with
// the flood guard that holds back a player who chats too fast.

#include "core/DateTime.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>

struct CHARACTER_INFO;
class CIMWinSocket;
class CRequestLock;
class CWinSocket;

class CIMSocketManager
{
public:
    explicit CIMSocketManager(HWND window);
    virtual ~CIMSocketManager();
    CIMSocketManager(const CIMSocketManager&) = delete;
    CIMSocketManager& operator=(const CIMSocketManager&) = delete;

    int Connect(const char* address, int port);
    int Close();
    // `alreadyConnected` becomes 1 (and the result 1) when the arena socket is connected already.
    int ConnectArena(const char* address, int port, int& alreadyConnected);
    int CloseArena();

    int IsConnected() const;
    int IsArenaConnected() const;
    CWinSocket* GetArenaSocket() const;
    // The socket whose notification message this is (2019: the arena socket).
    CWinSocket* GetSocketForMessage(UINT message) const;
    int OnAsyncSelect(LPARAM lParam);
    int OnArenaAsyncSelect(LPARAM lParam);

    // The own pilot record, whose name signs every chat line sent on that socket.
    void SetCharacter(const CHARACTER_INFO& character);
    // Needs the arena socket; without it the record is not kept.
    void SetArenaCharacter(const CHARACTER_INFO& character);

    // The keep-alive goes to both servers; the party's leaving of the arena only to the arena;
    // everything else to the main server, whatever the arena state.
    int SendMsg(uint16_t type, const void* body, int length);
    // Messages the caller has built (types included): in the arena or when `toArena` is set on the
    // arena socket (1 without sending when it is not connected), else on the main socket.
    int Write(const void* bytes, int length, int toArena);
    int WriteChecked(const void* bytes, int length) { return Write(bytes, length, 0); }
    int SendType(uint16_t type);
    // Requests of the lock table take the request lock as they go, and wait while another holds it.
    void SetRequestLock(CRequestLock* lock) { m_pRequestLock = lock; }
    CRequestLock* GetRequestLock() const { return m_pRequestLock; }

    // One chat line on the connection its type calls for, unless the flood guard refuses it.
    void SendChat(uint16_t chatType, const char* targetName, const char* text);
    // The flood guard: five lines within 5 seconds pass, the sixth starts a 60-second block.
    int IsChatAllowed();
    // A privileged operator's region chat that steers the arena event.
    int IsArenaEventCommand(const char* text) const;

private:
    CRequestLock* m_pRequestLock = nullptr; // not owned
    // The socket for a built message: null (and a diagnostic line) when it must go to a missing
    // arena connection.
    CIMWinSocket* SocketForWrite(int toArena, const char* what);

    std::unique_ptr<CIMWinSocket> m_pMainSocket;
    std::unique_ptr<CIMWinSocket> m_pArenaSocket;
    HWND m_hWnd;
    CDateTime m_LastChatTime;
    CDateTime m_ChatBlockEnd;
    int m_nRapidChatCount = 0;
};

extern CIMSocketManager* g_pIMSocketManager;
