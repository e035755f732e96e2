#include "support/SocketWindow.h"

#include "net/WinSocket.h"
#include "platform/PumpHooks.h"
#include "platform/WinSock.h"

#include <algorithm>
#include <thread>

CSocketWindow::CSocketWindow() : m_hWnd(reinterpret_cast<HWND>(this))
{
    NetStartup();
    ws::WindowPort port;
    port.post = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (window == m_hWnd) m_Queue.push_back({message, wParam, lParam});
    };
    port.send = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> LRESULT
    {
        if (window == m_hWnd) notifications.push_back({message, LOWORD(wParam), HIWORD(wParam), true});
        return 0;
    };
    port.isWindow = [this](HWND window) { return window == m_hWnd && alive; };
    ws::SetWindowPort(std::move(port));
}

CSocketWindow::~CSocketWindow()
{
    ws::SetWindowPort({});
}

int CSocketWindow::Pump()
{
    orv::RunPumpHooks(); // the sockets are polled by the hook that NetStartup installs
    int handled = 0;
    while (!m_Queue.empty())
    {
        QUEUED queued = m_Queue.front();
        m_Queue.pop_front();
        ++handled;
        auto it = m_Sockets.find(queued.message);
        if (it != m_Sockets.end())
        {
            if (LOWORD(static_cast<uintptr_t>(queued.lParam)) == ws::FD_READ) ++readEvents;
            it->second->OnAsyncSelect(queued.lParam);
        }
        else
        {
            notifications.push_back({queued.message, LOWORD(queued.wParam), HIWORD(queued.wParam), false});
        }
    }
    return handled;
}

bool CSocketWindow::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end) return false;
        if (!Pump()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int CountNotifications(const std::vector<SOCKET_NOTIFICATION>& all, int kind)
{
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto& n) { return n.kind == kind; }));
}
