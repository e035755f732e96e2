// The field server's dispatcher: the notifications of the main and the arena field socket become
// handler calls, and the connection-level reactions of the field side.
#include "handlers/ConnectionHandlers.h"

#include "core/GbkText.h"
#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/HandlerWindows.h"
#include "handlers/LoginHandlers.h"
#include "handlers/MessageCheck.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "net/RequestLock.h"
#include "net/WinSocket.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kFieldConnectFailedText = "与地图服务器连接失败,游戏即将终止";
constexpr const char* kFieldClosedText = "与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)";
constexpr const char* kServerClosedFormat = "服务器已终止. 游戏即将结束  [%d]";
constexpr int kArenaConnectFailedBox = 39;
} // namespace

CWinSocket* CConnectionHandlers::GetFieldSocketByMessage(UINT msg) const
{
    return m_pFieldSocketManager ? m_pFieldSocketManager->GetSocketForMessage(msg) : nullptr;
}

void CConnectionHandlers::OnFieldSocketMessage(WPARAM wParam, UINT msg)
{
    CWinSocket* socket = GetFieldSocketByMessage(msg);
    if (!socket) return;
    const uint16_t event = LOWORD(wParam);
    if (event == SOCKET_NOTIFY_CONNECT)
    {
        if (msg == WM_ARENA_FIELD_SOCKET_NOTIFY) SetRequestEnable(TRUE);
        OnFieldSocketConnect(HIWORD(wParam), socket);
        return;
    }
    if (event == SOCKET_NOTIFY_CLOSED)
    {
        if (msg != WM_ARENA_FIELD_SOCKET_NOTIFY)
        {
            OnFieldSocketClosed();
            return;
        }
        const int closedByClient = m_pFieldSocketManager->GetPendingFlag();
        if (!closedByClient && GetArenaState() == ARENA_STATE_PLAYING)
            m_Handlers.ArenaSwitch().RequestReturnFromArena(0);
        else if (!closedByClient && m_pInterface && m_pInterface->IsArenaFlagSet(1) &&
                 m_pInterface->GetArenaOverlay())
            m_pInterface->GetArenaOverlay()->Reset();
        return;
    }
    if (event != SOCKET_NOTIFY_MESSAGES) return;

    // The job's end notifies the main socket only; an arena queue held meanwhile would otherwise
    // wait for the arena's next packet.
    if (msg == WM_FIELD_SOCKET_NOTIFY && m_bArenaNotifyHeld && !m_App.IsMapLoadRunning())
    {
        m_bArenaNotifyHeld = FALSE;
        PostMessage(m_App.GetMainWindow(), WM_ARENA_FIELD_SOCKET_NOTIFY, SOCKET_NOTIFY_MESSAGES, 0);
    }
    CMessage::Ptr block;
    for (;;)
    {
        if (m_App.IsMapLoadRunning())
        {
            // No handler may change the world under the worker, also right after a handler
            // started it; the messages stay queued until the job's own notification at its end.
            socket->ClearNotifyPosted();
            if (msg == WM_ARENA_FIELD_SOCKET_NOTIFY) m_bArenaNotifyHeld = TRUE;
            return;
        }
        // The loaded map is entered here on the main thread, not at the end of the worker's job,
        // before any message behind the map change is read: the world, the windows and the game
        // state change only on this thread, where the frame loop and the chat server's messages
        // change them too.
        if (m_bMapLoadedPending)
        {
            m_bMapLoadedPending = FALSE;
            if (!m_App.HasFatalMessage()) m_Handlers.GameStart().OnFieldMapLoaded();
        }
        if (!socket->ReadMessage(block)) return;
        if (!socket->IsConnected()) return;
        const RECEIVED_MESSAGE message{block->Type(),
                                       {block->Bytes(), block->Length()},
                                       {block->Body(), block->BodyLength()},
                                       msg};
        DispatchFieldMessage(message);
        block.reset();
        // After a fatal exit the queued messages are not read any more.
        if (m_App.HasFatalMessage()) return;
    }
}

void CConnectionHandlers::DispatchFieldMessage(const RECEIVED_MESSAGE& message)
{
    // The lock sees the type before its handler, so a handler may take a new lock at once.
    m_Handlers.OnLockedReply(LOCK_SOCKET_FIELD, message.type);
    const DISPATCH_ENTRY* entry = FindDispatchEntry(FieldDispatchTable(), message.type);
    if (!entry)
        FieldSocketUnknown(message.whole);
    else if (entry->call && IsMessageComplete(FieldMessageLengths(), message, "field"))
        entry->call(m_Handlers, message);
    m_nPrevFieldType = message.type;
}

void CConnectionHandlers::OnFieldSocketConnect(uint16_t connected, CWinSocket* socket)
{
    if (connected)
    {
        m_Handlers.Login().SendFieldLogin(socket);
        return;
    }
    if (m_pFieldSocketManager && socket == m_pFieldSocketManager->GetArenaSocket())
    {
        if (m_pMessageList) m_pMessageList->AddMessage(ARENA_CONNECT_FAILED_TEXT, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
        if (IMessageBoxes* boxes = handler_windows::GameBoxes())
            boxes->AddMessageBox(ARENA_CONNECT_FAILED_TEXT, kArenaConnectFailedBox);
        if (m_pInterface && m_pInterface->GetCityWindow()) m_pInterface->GetCityWindow()->RefreshBuildingButtons();
        m_Handlers.ArenaSwitch().AbortArenaConnect();
        return;
    }
    m_App.FatalExit(kFieldConnectFailedText);
}

void CConnectionHandlers::OnFieldSocketClosed()
{
    // The loading screen reports a connection lost while the map loads.
    if (m_App.GetGameState() != GAME_STATE_LOADING) m_App.FatalExit(kFieldClosedText);
}

void CConnectionHandlers::FieldSocketUnknown(MessageBody message)
{
    if (m_pFieldSocketManager) m_pFieldSocketManager->Close();
    orv::ByteReader reader(message);
    char text[256];
    FormatUnknownTypeReport(text, reader.read<uint16_t>(), "FUnknown", m_nPrevFieldType);
    m_App.FatalExit(text);
}

void CConnectionHandlers::FieldSocketConnectClose(MessageBody body)
{
    orv::ByteReader reader(body);
    char text[128];
    std::snprintf(text, sizeof(text), kServerClosedFormat, reader.read<int32_t>());
    m_App.FatalExit(text);
}

void CConnectionHandlers::FieldSocketConnectNotifyServerShutdown()
{
    if (m_pInterface && !m_App.IsShutdownCountdownRunning()) m_pInterface->StartShutdownCountdown();
}

void CConnectionHandlers::OnArenaSkillSetupDone()
{
    if (IQuickSlotBar* slots = faces::Window<&IHudWindows::QuickSlotBar>();
        GetArenaState() == ARENA_STATE_PLAYING && slots)
        slots->RebindSlots();
}
