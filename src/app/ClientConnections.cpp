// The application's side of the server connections: connecting at start, routing the socket
// window messages, the keep-alive with the stall rule, the 10-second connection check, and what
// the client sends while the pilot flies: the movement report every 200 ms and the batched
// requests, with the movement fallback of timer 1252.
#include "app/ClientConnections.h"

#include "app/ClientApplication.h"

#include "engine/SoundManager.h"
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
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
// Runs the client's side of both server links, the field server and the IM server. The launcher's
// fields have to be stored before ConnectServers, which takes its addresses from them. Socket
// window messages then go either to the socket managers or to the handlers, while the connection
// check and the movement report count down on frame time. A lost or stalled connection ends in
// FatalExit. The movement report and the request flush share one millisecond accumulator, and the
// CClientApplication methods at the end just forward to this object.
constexpr const char* kFieldConnectionLostText = "与地图服务器连接已结束. 游戏即将终止";
constexpr const char* kIMConnectionLostText = "与聊天服务器连接已结束.游戏即将终止";
constexpr const char* kStalledText = "客户端无响应，与服务器中断连接";
constexpr float kConnectionCheckSeconds = 10.0f;
constexpr DWORD kStallLimitMs = 30000;
constexpr uint32_t kMoveIntervalMs = 200;
// One 200 ms report expressed in seconds, so g_fBattleCooldown runs down in roughly real time
// while reports go out: a value of 1.0 lasts about five reports.
constexpr float kBattleCooldownPerReport = 0.2f;
constexpr uint8_t kWeaponAimBits = 0x0F;

// Unit states in which the own craft reports its position even outside combat.
bool MayReportInState(int unitState)
{
    // Asked by ReportMoveWhenDue only outside city mode; a state not listed here still reports
    // while g_fBattleCooldown is above zero.
    switch (unitState)
    {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
        return true;
    default:
        return false;
    }
}

// Gives 0 when there is no own craft, so callers need no null test of their own.
uint16_t OwnClientIndex()
{
    return g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
}

// What the connection managers ask of the application.
class CApplicationConnectionServices final : public CConnectionServices
{
public:
    // Each method looks up the application or the craft at the moment of the call, because either
    // may be absent while the services are installed. The fallbacks are 0, a null pointer, or
    // doing nothing.
    int GetArenaState() const override
    {
        return g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaState() : 0;
    }
    const CHARACTER_INFO* GetCharacter() const override
    {
        // The pointer refers to the pilot's own record, not to a copy made here, and is null
        // without a craft.
        return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
    }
    void AddMessage(const char* text, uint32_t colour, int32_t kind) override
    {
        if (g_pApp && g_pApp->GetMessageList()) g_pApp->GetMessageList()->AddMessage(text, colour, kind);
    }
    void PlaySoundAtOwnCraft(int32_t number) override
    {
        CSoundManager* sound = g_pApp ? g_pApp->GetSoundManager() : nullptr;
        if (sound && g_pMyGear) sound->PlayEffectSound(number, g_pMyGear->GetPosition(), TRUE);
    }
};

// It has static storage and no state, so the pointer given to SetConnectionServices does not
// depend on the lifetime of any application object.
CApplicationConnectionServices g_ConnectionServices;

} // namespace

void CClientConnections::InstallConnectionServices(bool install)
{
    SetConnectionServices(install ? &g_ConnectionServices : nullptr);
}

// Connects the field server first and tries the IM server only once that has succeeded. A missing
// manager counts as a failed connection, and either failure starts the fatal exit with its own
// text before E_FAIL is returned.
HRESULT CClientConnections::ConnectServers()
{
    CFieldSocketManager* field = m_App.m_pFieldSocketManager;
    CIMSocketManager* im = m_App.m_pIMSocketManager;
    if (!field || !field->Connect(m_Launcher.szFieldServerIP, m_Launcher.nFieldServerPort))
    {
        m_App.FatalExit(kFieldConnectionLostText);
        return E_FAIL;
    }
    if (!im || !im->Connect(m_Launcher.szIMServerIP, m_Launcher.nIMServerPort))
    {
        m_App.FatalExit(kIMConnectionLostText);
        return E_FAIL;
    }
    return S_OK;
}

// Socket events carry their details in lParam and go to the manager, with separate entry points
// for the arena sockets. Notifications go to the connection handler together with msg, which tells
// it whether the main or the arena socket spoke. A socket message counts as handled even when its
// manager is gone.
bool CClientConnections::OnSocketWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CFieldSocketManager* field = m_App.m_pFieldSocketManager;
    CIMSocketManager* im = m_App.m_pIMSocketManager;
    switch (msg)
    {
    case WM_FIELD_SOCKET_EVENT:
        if (field) field->OnAsyncSelect(lParam);
        return true;
    case WM_IM_SOCKET_EVENT:
        if (im) im->OnAsyncSelect(lParam);
        return true;
    case WM_ARENA_FIELD_SOCKET_EVENT:
        if (field) field->OnArenaAsyncSelect(lParam);
        return true;
    case WM_ARENA_IM_SOCKET_EVENT:
        if (im) im->OnArenaAsyncSelect(lParam);
        return true;
    case WM_FIELD_SOCKET_NOTIFY:
    case WM_ARENA_FIELD_SOCKET_NOTIFY:
        m_App.GetHandlers().Connection().OnFieldSocketMessage(wParam, msg);
        return true;
    case WM_IM_SOCKET_NOTIFY:
    case WM_ARENA_IM_SOCKET_NOTIFY:
        m_App.GetHandlers().Connection().OnIMSocketMessage(wParam, msg);
        return true;
    default:
        return false;
    }
}

void CClientConnections::OnKeepAliveTimer()
{
    CFieldSocketManager* field = m_App.m_pFieldSocketManager;
    CIMSocketManager* im = m_App.m_pIMSocketManager;
    // Each server gets its keep-alive only while its own connection is up, so losing one does not
    // silence the other.
    if (field && field->IsConnected()) FieldRequests::Send(field, FieldRequests::ConnectAlive());
    if (im && im->IsConnected()) IMRequests::Send(im, IMRequests::ConnectAlive());
    // A frame loop held up (a modal system loop, a hang) disconnects the client itself.
    if (!m_App.IsClosingSequence() && m_App.GetGameState() != GAME_STATE_QUIT &&
        m_App.IsFrameStalled(kStallLimitMs))
        m_App.FatalExit(kStalledText);
}

// The countdown is reset only after both tests pass, so after a failure the next call tests again
// at once instead of waiting another ten seconds.
bool CClientConnections::CheckConnections(float elapsed)
{
    m_fConnectionCheck -= elapsed;
    if (m_fConnectionCheck > 0.0f) return true;
    CFieldSocketManager* field = m_App.m_pFieldSocketManager;
    CIMSocketManager* im = m_App.m_pIMSocketManager;
    // The field connection may be down while the game is loading, so that state is exempt; the IM
    // connection is required in every state.
    if (m_App.GetGameState() != GAME_STATE_LOADING && field && !field->IsConnected())
    {
        m_App.FatalExit(kFieldConnectionLostText);
        return false;
    }
    if (im && !im->IsConnected())
    {
        m_App.FatalExit(kIMConnectionLostText);
        return false;
    }
    m_fConnectionCheck = kConnectionCheckSeconds;
    return true;
}

void CClientConnections::FlushPendingRequests()
{
    // The static-data cache appends to its lists under the application lock.
    std::lock_guard<std::recursive_mutex> lock(m_App.GetLock());
    // The mutex is recursive, so a caller that already holds the application lock can flush
    // without deadlocking itself.
    FlushPlayerRequestLists(m_PendingPlayerRequests);
    FlushInfoRequestLists(m_PendingInfoRequests);
}

void CClientConnections::SendMove(int accumulated)
{
    // Counted down before the early return below, so the cooldown also passes when no report can
    // be sent.
    g_fBattleCooldown -= kBattleCooldownPerReport;
    uint16_t milliseconds = static_cast<uint16_t>(kMoveIntervalMs);
    if (accumulated == 1)
        milliseconds = static_cast<uint16_t>(m_dwMoveAccumulator & 0xFFFF);
    else
        m_dwMoveAccumulator = 0;
    CServerHandlers& handlers = m_App.GetHandlers();
    // The last reported position changes only past this point, so it stays at the last position
    // that was handed to Send.
    if (!g_pMyGear || !handlers.CanSendRequest()) return;
    FieldRequests::Send(m_App.m_pFieldSocketManager,
                        FieldRequests::Move(OwnClientIndex(), milliseconds, g_pMyGear->GetPosition(),
                                            g_pMyGear->GetForward(), g_pMyGear->GetUp()));
    m_vLastReportedPos = g_pMyGear->GetPosition();
    if ((g_pMyGear->Targeting().GetWeaponStatus() & kWeaponAimBits) != 0 && handlers.CanSendRequest())
        g_pMyGear->SendWeaponVelocity();
}

// Unlike SendMove, it leaves the battle cooldown alone and sends no weapon velocity. Without a
// craft the accumulator is kept.
void CClientConnections::SendMoveNow()
{
    if (!g_pMyGear) return;
    FieldRequests::Send(m_App.m_pFieldSocketManager,
                        FieldRequests::Move(g_pMyGear->Pilot().ClientIndex(),
                                            static_cast<uint16_t>(m_dwMoveAccumulator & 0xFFFF), g_pMyGear->GetPosition(),
                                            g_pMyGear->GetForward(), g_pMyGear->GetUp()));
    m_vLastReportedPos = g_pMyGear->GetPosition();
    m_dwMoveAccumulator = 0;
}

void CClientConnections::ReportMoveWhenDue(float elapsed)
{
    // Frames shorter than a millisecond still count: the fraction waits for the next frame.
    m_fMoveFractionMs += elapsed * 1000.0f;
    // With frames of 16.6 ms the first adds 16 and carries 0.6, the second makes 17.2, adds 17 and
    // carries 0.2. Dropping the fraction would make the report timer run slow.
    const uint32_t wholeMs = static_cast<uint32_t>(m_fMoveFractionMs);
    m_fMoveFractionMs -= static_cast<float>(wholeMs);
    m_dwMoveAccumulator += wholeMs;
    // Stands outside the report's condition, so batched requests still go out when the craft may
    // not report or the map is not ready.
    if (m_dwMoveAccumulator > kMoveIntervalMs) FlushPendingRequests();
    const bool mapReady = g_pScene && g_pScene->IsMapReady();
    if (g_pMyGear && m_dwMoveAccumulator > kMoveIntervalMs && mapReady &&
        (m_App.IsCityMode() || MayReportInState(g_pMyGear->GetUnitState()) || g_fBattleCooldown > 0.0f))
    {
        SendMove(1);
        m_dwMoveAccumulator -= kMoveIntervalMs;
        // Limits a long frame to one report: 450 leaves 250 after the subtraction, which is still
        // over 200 and is dropped, while 230 leaves 30 towards the next report.
        if (m_dwMoveAccumulator > kMoveIntervalMs) m_dwMoveAccumulator = 0;
    }
}

// The application's own names for what its connections do.

void CClientApplication::SetLauncherFields(const LAUNCHER_FIELDS& fields)
{
    // The connections keep the whole set of fields; only the screen size is also copied into the
    // application.
    m_pConnections->SetLauncherFields(fields);
    m_dwFullScreenWidth = static_cast<DWORD>(fields.nFullScreenWidth);
    m_dwFullScreenHeight = static_cast<DWORD>(fields.nFullScreenHeight);
}

const LAUNCHER_FIELDS& CClientApplication::GetLauncherFields() const
{
    return m_pConnections->GetLauncherFields();
}

void CClientApplication::SendMove(int accumulated)
{
    m_pConnections->SendMove(accumulated);
}

void CClientApplication::SendMoveNow()
{
    m_pConnections->SendMoveNow();
}

void CClientApplication::FlushPendingRequests()
{
    m_pConnections->FlushPendingRequests();
}

PLAYER_REQUEST_LISTS& CClientApplication::GetPendingPlayerRequests()
{
    // Returns the live lists, so whatever a caller adds goes out with the next
    // FlushPendingRequests.
    return m_pConnections->GetPendingPlayerRequests();
}

INFO_REQUEST_LISTS& CClientApplication::GetPendingInfoRequests()
{
    return m_pConnections->GetPendingInfoRequests();
}

void CClientApplication::ClearMoveReportTimer()
{
    m_pConnections->ClearMoveReportTimer();
}

void CClientApplication::SetLastSentPosition(const D3DVECTOR& position)
{
    m_pConnections->SetLastSentPosition(position);
}

const D3DVECTOR& CClientApplication::GetLastSentPosition() const
{
    return m_pConnections->GetLastSentPosition();
}
