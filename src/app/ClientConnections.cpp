// The application's side of the server connections: connecting at start, routing the socket
// window messages, the keep-alive with the stall rule and the 10-second connection check.
#include "app/ClientApplication.h"

#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/ConnectionServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "net/WinSocket.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

namespace
{
constexpr const char* kFieldConnectionLostText = "与地图服务器连接已结束. 游戏即将终止";
constexpr const char* kIMConnectionLostText = "与聊天服务器连接已结束.游戏即将终止";
constexpr const char* kStalledText = "客户端无响应，与服务器中断连接";
constexpr float kConnectionCheckSeconds = 10.0f;
constexpr DWORD kStallLimitMs = 30000;

// What the connection managers ask of the application.
class CApplicationConnectionServices final : public CConnectionServices
{
public:
    int GetArenaState() const override
    {
        return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaState() : 0;
    }
    const CHARACTER_INFO* GetCharacter() const override
    {
        return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
    }
    void AddMessage(const char* text, uint32_t colour, int32_t kind) override
    {
        if (g_pApp && g_pApp->GetMessageList()) g_pApp->GetMessageList()->AddMessage(text, colour, kind);
    }
};

CApplicationConnectionServices g_ConnectionServices;

} // namespace

void CClientApplication::InstallConnectionServices(bool install)
{
    SetConnectionServices(install ? &g_ConnectionServices : nullptr);
}

HRESULT CClientApplication::ConnectServers()
{
    if (!m_pFieldSocketManager ||
        !m_pFieldSocketManager->Connect(m_Launcher.szFieldServerIP, m_Launcher.nFieldServerPort))
    {
        FatalExit(kFieldConnectionLostText);
        return E_FAIL;
    }
    if (!m_pIMSocketManager ||
        !m_pIMSocketManager->Connect(m_Launcher.szIMServerIP, m_Launcher.nIMServerPort))
    {
        FatalExit(kIMConnectionLostText);
        return E_FAIL;
    }
    return S_OK;
}

bool CClientApplication::OnSocketWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_FIELD_SOCKET_EVENT:
        if (m_pFieldSocketManager) m_pFieldSocketManager->OnAsyncSelect(lParam);
        return true;
    case WM_IM_SOCKET_EVENT:
        if (m_pIMSocketManager) m_pIMSocketManager->OnAsyncSelect(lParam);
        return true;
    case WM_ARENA_FIELD_SOCKET_EVENT:
        if (m_pFieldSocketManager) m_pFieldSocketManager->OnArenaAsyncSelect(lParam);
        return true;
    case WM_ARENA_IM_SOCKET_EVENT:
        if (m_pIMSocketManager) m_pIMSocketManager->OnArenaAsyncSelect(lParam);
        return true;
    case WM_FIELD_SOCKET_NOTIFY:
    case WM_ARENA_FIELD_SOCKET_NOTIFY:
        m_pHandlers->Connection().OnFieldSocketMessage(wParam, msg);
        return true;
    case WM_IM_SOCKET_NOTIFY:
    case WM_ARENA_IM_SOCKET_NOTIFY:
        m_pHandlers->Connection().OnIMSocketMessage(wParam, msg);
        return true;
    default:
        return false;
    }
}

bool CClientApplication::IsFrameStalled(DWORD ms) const
{
    return m_dwLastFrameMark != 0 && timeGetTime() - m_dwLastFrameMark > ms;
}

void CClientApplication::RestartFrameClock()
{
    m_dwLastFrameMark = timeGetTime();
}

void CClientApplication::OnKeepAliveTimer()
{
    if (m_pFieldSocketManager && m_pFieldSocketManager->IsConnected())
        FieldRequests::Send(m_pFieldSocketManager, FieldRequests::ConnectAlive());
    if (m_pIMSocketManager && m_pIMSocketManager->IsConnected())
        IMRequests::Send(m_pIMSocketManager, IMRequests::ConnectAlive());
    // A frame loop held up (a modal system loop, a hang) disconnects the client itself.
    if (!m_bClosingSequence && m_nGameState != GAME_STATE_QUIT && IsFrameStalled(kStallLimitMs))
        FatalExit(kStalledText);
}

bool CClientApplication::CheckConnections(float elapsed)
{
    m_fConnectionCheck -= elapsed;
    if (m_fConnectionCheck > 0.0f) return true;
    if (m_nGameState != GAME_STATE_LOADING && m_pFieldSocketManager && !m_pFieldSocketManager->IsConnected())
    {
        FatalExit(kFieldConnectionLostText);
        return false;
    }
    if (m_pIMSocketManager && !m_pIMSocketManager->IsConnected())
    {
        FatalExit(kIMConnectionLostText);
        return false;
    }
    m_fConnectionCheck = kConnectionCheckSeconds;
    return true;
}
