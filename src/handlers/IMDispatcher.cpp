// The IM server's dispatcher: one message per notification (the IM socket notifies every message
// it queues), the connect results of the main and the arena IM socket, and the IM side's own
// notices.
#include "handlers/ConnectionHandlers.h"

#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/MessageCheck.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/IMSocketManager.h"
#include "net/RequestLock.h"
#include "net/WinSocket.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr const char* kIMConnectFailedText = "聊天服务器连接失败,游戏即将终止";
constexpr const char* kIMClosedFormat = "聊天服务器终止.游戏即将结束. [%d] T_IC_CONNECT_CLOSE终止";
constexpr size_t kString128Size = 128;
} // namespace

CWinSocket* CConnectionHandlers::GetIMSocketByMessage(UINT msg) const
{
    return m_pIMSocketManager ? m_pIMSocketManager->GetSocketForMessage(msg) : nullptr;
}

// Handles one notification: the low word of wParam is the event, the high word tells whether a
// connect succeeded. A failed main connect ends the game, a failed arena connect only drops the
// arena attempt.
void CConnectionHandlers::OnIMSocketMessage(WPARAM wParam, UINT msg)
{
    CWinSocket* socket = GetIMSocketByMessage(msg);
    if (!socket) return;
    const uint16_t event = LOWORD(wParam);
    const bool connected = HIWORD(wParam) != 0;
    if (event == SOCKET_NOTIFY_CONNECT)
    {
        // The main IM login is sent by the loading screen once a pilot starts.
        if (msg == WM_IM_SOCKET_NOTIFY && !connected) m_App.FatalExit(kIMConnectFailedText);
        if (msg != WM_ARENA_IM_SOCKET_NOTIFY) return;
        // Comes before the result is tested, so the pilot can send requests again after a failed
        // connect too.
        SetRequestEnable(TRUE);
        if (connected)
        {
            m_Handlers.ArenaSwitch().SendArenaIMLogin();
            return;
        }
        if (m_pMessageList)
            m_pMessageList->AddMessage(ARENA_CONNECT_FAILED_TEXT, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
        m_Handlers.ArenaSwitch().AbortArenaConnect();
        return;
    }
    if (event != SOCKET_NOTIFY_MESSAGES) return;

    CMessage::Ptr block;
    if (!socket->ReadMessage(block)) return;
    // Both spans point into block, which therefore has to live until the dispatch has returned.
    const RECEIVED_MESSAGE message{block->Type(),
                                   {block->Bytes(), block->Length()},
                                   {block->Body(), block->BodyLength()},
                                   msg};
    DispatchIMMessage(message);
}

void CConnectionHandlers::DispatchIMMessage(const RECEIVED_MESSAGE& message)
{
    // Runs before the lookup, so a reply can release its lock even when its row has a null call.
    m_Handlers.OnLockedReply(LOCK_SOCKET_IM, message.type);
    const DISPATCH_ENTRY* entry = FindDispatchEntry(IMDispatchTable(), message.type);
    if (!entry)
        IMSocketUnknown(message.whole);
    else if (entry->call && IsMessageComplete(IMMessageLengths(), message, "IM"))
        entry->call(m_Handlers, message);
    // Set last: during the dispatch it still holds the type before this one, which IMSocketUnknown
    // puts into its report.
    m_nPrevIMType = message.type;
}

// Takes the whole message because the report needs the type, which is its first two bytes. The
// connection is closed first, then the game ends with the report.
void CConnectionHandlers::IMSocketUnknown(MessageBody message)
{
    if (m_pIMSocketManager) m_pIMSocketManager->Close();
    orv::ByteReader reader(message);
    char text[256];
    FormatUnknownTypeReport(text, reader.read<uint16_t>(), "IUnknown", m_nPrevIMType);
    m_App.FatalExit(text);
}

void CConnectionHandlers::IMSocketConnectClose(MessageBody body)
{
    orv::ByteReader reader(body);
    char text[128];
    std::snprintf(text, sizeof(text), kIMClosedFormat, reader.read<int32_t>());
    m_App.FatalExit(text);
}

void CConnectionHandlers::IMSocketString128(MessageBody body)
{
    // One byte not read, then a text ended by a zero or by the body.
    orv::ByteReader reader(body);
    reader.skip(1);
    // The width is cut to what is left: a body of 50 bytes has 49 after the skip, so 49 are read,
    // not 128.
    const std::string text = reader.readFixedString(std::min(reader.remaining(), kString128Size));
    if (m_pMessageList) m_pMessageList->AddMessage(text.c_str(), COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
}
