#pragma once
// A main window for socket tests: the message pump polls the sockets (the pump hook), socket
// events are handed to the socket registered for their event message, and every other message
// (the notifications) is recorded in arrival order.

#include "platform/Types.h"

#include <functional>
#include <map>
#include <vector>

class CWinSocket;

// The event and notification messages a socket test gives its own socket on this window.
inline constexpr UINT kSocketEvent = 1247;
inline constexpr UINT kSocketNotify = 1248;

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

    // Runs the pump (its hooks poll the sockets) and dispatches what is queued; returns the
    // number of messages dispatched.
    int Pump();
    // Pumps until `done` holds or timeoutMs have passed.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

    std::vector<SOCKET_NOTIFICATION> notifications;
    int readEvents = 0; // FD_READ events handed to a socket

private:
    static LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    UINT m_uDispatching = 0; // the posted message being dispatched; anything else arrived by SendMessage
    std::map<UINT, CWinSocket*> m_Sockets;
};

int CountNotifications(const std::vector<SOCKET_NOTIFICATION>& all, int kind);
