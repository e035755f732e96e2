/*
 * Opens a small window and sorts the messages that reach it. Those registered through Route go to
 * their socket, others from WM_USER up are recorded, and lower ones get the default handling. A
 * test registers its sockets, then drives everything with Pump or PumpUntil.
 */
#include "support/SocketWindow.h"

#include "net/WinSocket.h"
#include "platform/Messages.h"
#include "platform/WinSock.h"
#include "platform/Window.h"

#include <algorithm>
#include <thread>

namespace
{
// The static WndProc finds its object here, so one CSocketWindow can be in use at a time.
CSocketWindow* g_pWindow = nullptr;
}

CSocketWindow::CSocketWindow()
{
    NetStartup();
    // Set before the window exists, so messages sent during its creation already find the object.
    g_pWindow = this;
    orv::MainWindowDesc desc;
    desc.width = 64;
    desc.height = 64;
    desc.openGl = false;
    desc.wndProc = &CSocketWindow::WndProc;
    m_hWnd = orv::CreateMainWindow(desc);
}

CSocketWindow::~CSocketWindow()
{
    DestroyWindow(m_hWnd);
    NetCleanup();
    MSG msg;
    // Throws away what is still queued, so that it does not reach a later test's window.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    g_pWindow = nullptr;
}

LRESULT CSocketWindow::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSocketWindow* self = g_pWindow;
    if (!self || message < WM_USER) return DefWindowProc(hWnd, message, wParam, lParam);
    auto it = self->m_Sockets.find(message);
    if (it != self->m_Sockets.end())
    {
        if (LOWORD(static_cast<uintptr_t>(lParam)) == ws::FD_READ) ++self->readEvents;
        // The map holds plain pointers, so a routed socket must outlive its last event.
        return it->second->OnAsyncSelect(lParam);
    }
    // During the dispatch of a posted 1248, m_uDispatching is 1248 and `sent` is false; a
    // SendMessage outside the pump finds 0 there and is recorded as sent.
    self->notifications.push_back({message, LOWORD(wParam), HIWORD(wParam), message != self->m_uDispatching});
    return 0;
}

int CSocketWindow::Pump()
{
    int dispatched = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        m_uDispatching = msg.message;
        DispatchMessage(&msg);
        m_uDispatching = 0;
        ++dispatched;
    }
    return dispatched;
}

bool CSocketWindow::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end) return false;
        // Sleeps only when the queue was empty, so a burst of messages is handled without delay.
        if (!Pump()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int CountNotifications(const std::vector<SOCKET_NOTIFICATION>& all, int kind)
{
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto& n) { return n.kind == kind; }));
}
