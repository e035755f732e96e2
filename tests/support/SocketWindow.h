#pragma once
// A stand-in main window for socket tests: socket events posted to it are queued and handed to
// the sockets registered for their event message; notifications are recorded in arrival order.

#include "platform/Types.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

class CWinSocket;

struct SOCKET_NOTIFICATION
{
    UINT message;
    int kind;
    int detail;
    bool sent; // delivered with SendMessage rather than PostMessage
};

class CSocketWindow
{
public:
    CSocketWindow();
    ~CSocketWindow();

    HWND Handle() const { return m_hWnd; }
    void Route(UINT eventMessage, CWinSocket* socket) { m_Sockets[eventMessage] = socket; }

    // Runs the pump hooks (which poll the sockets) and dispatches what was queued; returns the number of
    // messages handled.
    int Pump();
    // Pumps until `done` holds or timeoutMs have passed.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

    std::vector<SOCKET_NOTIFICATION> notifications;
    int readEvents = 0; // FD_READ events handed to a socket
    bool alive = true;  // false: the window is gone

private:
    struct QUEUED
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND m_hWnd;
    std::deque<QUEUED> m_Queue;
    std::map<UINT, CWinSocket*> m_Sockets;
};

int CountNotifications(const std::vector<SOCKET_NOTIFICATION>& all, int kind);
