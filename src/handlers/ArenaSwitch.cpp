// The way to an arena server: its connections and logins, and the move question.
#include "handlers/ArenaSwitchHandlers.h"

#include "core/GbkText.h"
#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/LauncherLine.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "net/WinSocket.h"
#include "platform/ByteReader.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <cstring>
#include <string.h>

namespace
{
constexpr const char* kArenaMoveQuestion = "确定要移动到阿雷纳吗? 如果拒绝将离开队伍.\n";
constexpr int kArenaMoveBox = 104;
constexpr int kArenaMoveSeconds = 30;

// Makes an owned, terminated string of a fixed field, which may fill all 16 bytes without a
// terminator. At the call sites the temporary lives until the connect call returns, so its c_str()
// stays valid that long.
std::string AddressText(const char (&field)[16])
{
    return std::string(FixedFieldView(field, sizeof(field)));
}
} // namespace

CArenaSwitchHandlers::CArenaSwitchHandlers(HandlerHost& host, const APP_OBJECTS& objects,
                                           CServerHandlers& handlers)
    : CHandlerGroup(host, objects, handlers)
{
}

// Defined here, where CArenaManager is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CArenaSwitchHandlers::~CArenaSwitchHandlers() = default;

void CArenaSwitchHandlers::CreateArenaManager()
{
    m_pArenaManager = std::make_unique<CArenaManager>();
}

// From here on the state reads as 0 and the character getters return null, which the other methods
// check for.
void CArenaSwitchHandlers::DeleteArenaManager()
{
    m_pArenaManager.reset();
}

int CArenaSwitchHandlers::GetArenaState() const
{
    return m_pArenaManager ? m_pArenaManager->GetState() : 0;
}

void CArenaSwitchHandlers::SetArenaState(int state)
{
    if (m_pArenaManager) m_pArenaManager->SetState(state);
}

CHARACTER_INFO* CArenaSwitchHandlers::GetArenaCharacter() const
{
    return m_pArenaManager ? m_pArenaManager->GetArenaCharacter() : nullptr;
}

CHARACTER_INFO* CArenaSwitchHandlers::GetMainServerCharacter() const
{
    return m_pArenaManager ? m_pArenaManager->GetMainServerCharacter() : nullptr;
}

void CArenaSwitchHandlers::SetMainServerCharacter(const CHARACTER_INFO& character)
{
    if (m_pArenaManager) m_pArenaManager->SetMainServerCharacter(character);
}

// Reads at most SIZE_MAX_CHARACTER_NAME characters, since the field need not be terminated. The
// stripping depends on the current arena state, so a caller that changes the state must do so
// before asking for the name.
void CArenaSwitchHandlers::GetDisplayName(char (&out)[20], const char* name) const
{
    CopyGbkText(out, sizeof(out), FixedFieldView(name, SIZE_MAX_CHARACTER_NAME));
    if (m_pArenaManager) m_pArenaManager->StripServerSuffix(GetArenaState(), out);
}

// First step of the ordinary way in: field socket, field login, IM socket, IM login, then the team
// list. Each step is started by the answer to the one before; this method only opens the field
// socket.
void CArenaSwitchHandlers::ConnectArenaServer()
{
    if (!m_pArenaManager || !m_pFieldSocketManager) return;
    const ARENA_SERVER_INFO& info = m_pArenaManager->GetServerInfo();
    int already = 0;
    // A failure returns before the request lock is taken, so there is nothing to release.
    if (!m_pFieldSocketManager->ConnectArena(AddressText(info.FieldAddress).c_str(), info.FieldPort, already))
    {
        m_pFieldSocketManager->CloseArena();
        return;
    }
    SetRequestEnable(FALSE);
    // Flags left from an earlier visit are cleared; with m_bCommand at 0 the later steps end in
    // the team list rather than the move question.
    m_pArenaManager->m_bCloseOnReturn = 0;
    m_pArenaManager->m_bCommand = 0;
    // An open connection brings no new connect notification and no login, so the lock is released
    // here and the IM step is started directly.
    if (already)
    {
        SetRequestEnable(TRUE);
        ConnectArenaIM();
        return;
    }
    // The connect notification of the arena field socket goes on with the login.
    SetArenaState(ARENA_STATE_CONNECTING);
}

// The same way in for a game master's command. It refuses while another request is pending, and it
// takes the lock before connecting, so the failure path has to release it.
void CArenaSwitchHandlers::ConnectArenaServerByCommand()
{
    if (!m_pArenaManager || !m_pFieldSocketManager || !CanSendRequest()) return;
    SetRequestEnable(FALSE);
    const ARENA_SERVER_INFO& info = m_pArenaManager->GetServerInfo();
    int already = 0;
    if (!m_pFieldSocketManager->ConnectArena(AddressText(info.FieldAddress).c_str(), info.FieldPort, already))
    {
        m_pFieldSocketManager->CloseArena();
        SetRequestEnable(TRUE);
        return;
    }
    m_pArenaManager->m_bCloseOnReturn = 0;
    // Carries the choice across the messages that follow: the login answer and the IM link answer
    // read it to go to the move question instead of the team list.
    m_pArenaManager->m_bCommand = 1;
    if (already)
    {
        SetRequestEnable(TRUE);
        ConnectArenaIMByCommand();
    }
}

// Sends the main server identity of the pilot, so it must run before the arena record replaces the
// pilot's own. Without a craft the identity fields go out as zeros.
void CArenaSwitchHandlers::SendArenaLogin()
{
    CWinSocket* arena = m_pFieldSocketManager ? m_pFieldSocketManager->GetArenaSocket() : nullptr;
    if (!arena || !m_pArenaManager) return;
    const CHARACTER_INFO own = g_pMyGear ? g_pMyGear->Pilot().Record() : CHARACTER_INFO{};
    const CRequest login = FieldRequests::ConnectArenaServerLogin(own.AccountUniqueNumber, own.CharacterUniqueNumber,
                                                                  own.ClientIndex,
                                                                  m_pArenaManager->GetServerInfo().ServerId);
    // The login takes its lock on its way out.
    FieldRequests::SendOnArenaSocket(m_pFieldSocketManager, login);
}

// Stores the arena character, which SendArenaIMLogin needs, and goes on to the IM server by the
// path that m_bCommand selects.
void CArenaSwitchHandlers::FieldSocketConnectArenaserverLoginOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const CHARACTER_INFO arena = reader.read<CHARACTER_INFO>();
    if (!m_pArenaManager || !reader.ok()) return;
    m_pArenaManager->SetArenaCharacter(arena);
    // Releases the lock taken when the connection was opened; the IM step takes it again if it has
    // to wait for a new connection.
    SetRequestEnable(TRUE);
    if (m_pArenaManager->m_bCommand)
        ConnectArenaIMByCommand();
    else
        ConnectArenaIM();
}

namespace
{
// 0 failed, 1 connecting, 2 connected already.
int ConnectArenaIMSocket(const CArenaManager& manager)
{
    const ARENA_SERVER_INFO& info = manager.GetServerInfo();
    int already = 0;
    if (!g_pIMSocketManager ||
        !g_pIMSocketManager->ConnectArena(AddressText(info.IMAddress).c_str(), info.IMPort, already))
        return 0;
    return already ? 2 : 1;
}
} // namespace

// Opens the IM connection of the ordinary path. Both callers have released the request lock by
// now, so a failure can drop the whole arena connection without touching it.
void CArenaSwitchHandlers::ConnectArenaIM()
{
    if (!m_pArenaManager) return;
    const int result = ConnectArenaIMSocket(*m_pArenaManager);
    if (result == 0)
    {
        if (m_pMessageList)
            m_pMessageList->AddMessage(ARENA_CONNECT_FAILED_TEXT, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
        AbortArenaConnect();
        return;
    }
    // Held while a new connection is being made. With one already open there is nothing to wait
    // for, so it is released at once and the team list refreshed.
    SetRequestEnable(FALSE);
    if (result == 2)
    {
        SetRequestEnable(TRUE);
        RefreshArenaTeamList();
    }
}

// The command's counterpart of ConnectArenaIM: failure is handled the same way, but success leads
// to the move question.
void CArenaSwitchHandlers::ConnectArenaIMByCommand()
{
    if (!m_pArenaManager) return;
    const int result = ConnectArenaIMSocket(*m_pArenaManager);
    if (result == 0)
    {
        if (m_pMessageList)
            m_pMessageList->AddMessage(ARENA_CONNECT_FAILED_TEXT, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
        AbortArenaConnect();
        return;
    }
    SetRequestEnable(FALSE);
    if (result == 2)
    {
        SetRequestEnable(TRUE);
        AskArenaMove();
    }
}

// Needs both the arena IM socket and the character stored by the field login; if either is
// missing, nothing is sent.
void CArenaSwitchHandlers::SendArenaIMLogin()
{
    CWinSocket* arena = m_pIMSocketManager ? m_pIMSocketManager->GetArenaSocket() : nullptr;
    const CHARACTER_INFO* record = GetArenaCharacter();
    if (!arena || !record) return;
    m_pIMSocketManager->SetArenaCharacter(*record);
    const LAUNCHER_FIELDS& launcher = m_App.GetLauncherFields();
    CRequest login = IMRequests::ConnectLogin(FixedFieldView(launcher.szAccountName, sizeof(launcher.szAccountName)),
                                              FixedFieldView(record->CharacterName, SIZE_MAX_CHARACTER_NAME),
                                              FixedFieldView(launcher.szLoginKey, sizeof(launcher.szLoginKey)));
    IMRequests::SendOnArenaSocket(m_pIMSocketManager, login);
    // Clears the login key from the request's memory, which must wait until the request has been
    // sent.
    login.Wipe();
    // The lock is taken by hand here, unlike in SendArenaLogin, whose request takes its own on the
    // way out.
    TakeRequestLock(T_IC_CONNECT_LOGIN);
}

// With the pilot known to the arena's IM server, the arena field server is asked to link up with
// it as well.
void CArenaSwitchHandlers::OnArenaIMLoginOK()
{
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::ConnectArenaServerToIMServer());
}

// Last step of the connection: a command asks the pilot to confirm the move, the ordinary path
// refreshes the team list.
void CArenaSwitchHandlers::IMSocketConnectFmToImOK()
{
    if (!m_pArenaManager) return;
    if (!m_pArenaManager->m_bCommand)
    {
        RefreshArenaTeamList();
        return;
    }
    SetRequestEnable(TRUE);
    AskArenaMove();
}

// The team list lives inside the city window, so without that window there is nothing to refresh
// and the call does nothing.
void CArenaSwitchHandlers::RefreshArenaTeamList()
{
    ICityWindow* city = m_pInterface ? m_pInterface->GetCityWindow() : nullptr;
    if (IArenaTeamListWindow* teams = city ? city->GetArenaTeamListWindow() : nullptr) teams->RefreshTeams();
}

void CArenaSwitchHandlers::AskArenaMove()
{
    if (IMessageBoxes* boxes = handler_windows::GameBoxes())
        boxes->AddTimedMessageBox(kArenaMoveQuestion, kArenaMoveBox, kArenaMoveSeconds, BOX_COUNTDOWN_FORMAT);
}

// Carries out the accepted move. The quick slots are saved first, while the pilot is still on the
// main server, and the party is left before the warp is requested.
void CArenaSwitchHandlers::ConfirmArenaMove()
{
    if (m_pInterface) m_pInterface->SaveQuickSlots();
    SetArenaState(ARENA_STATE_CONFIRMED);
    IMRequests::Send(m_pIMSocketManager, IMRequests::PartyLeaveFromMainToArena());
    if (m_pInterface)
    {
        m_pInterface->InitLoadingScreen();
        m_pInterface->RestoreLoadingScreen();
    }
    m_App.ChangeGameState(GAME_STATE_LOADING);
    // Tells the server whether the warp comes from a game master's command; without a manager it
    // counts as an ordinary one.
    const int32_t command = m_pArenaManager ? m_pArenaManager->m_bCommand : 0;
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::ArenaEnterRoomWarp(command));
}

// Returns the switch to its starting point: both flags cleared, state NONE, both arena sockets
// closed. Each manager is checked on its own, so it also works when only the field connection was
// made.
void CArenaSwitchHandlers::AbortArenaConnect()
{
    if (m_pArenaManager)
    {
        m_pArenaManager->m_bCloseOnReturn = 0;
        m_pArenaManager->SetState(ARENA_STATE_NONE);
        m_pArenaManager->m_bCommand = 0;
    }
    if (m_pFieldSocketManager) m_pFieldSocketManager->CloseArena();
    if (m_pIMSocketManager) m_pIMSocketManager->CloseArena();
}

void CArenaSwitchHandlers::FieldSocketConnectArenaserverInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    const ARENA_SERVER_INFO info = reader.read<ARENA_SERVER_INFO>();
    // A short message keeps the address from before.
    if (m_pArenaManager && reader.ok()) m_pArenaManager->SetServerAddress(info);
}

void CArenaSwitchHandlers::FieldSocketConnectArenaserverSserverGroupForClient(MessageBody body)
{
    orv::ByteReader reader(body);
    // The list is passed on as a bare pointer, so the whole fixed number of records must be
    // present first.
    if (!m_pArenaManager || !reader.needRecords(ARENA_GROUP_RECORD_COUNT, ARENA_GROUP_RECORD_SIZE)) return;
    m_pArenaManager->SetRecordList(reader.current(), ARENA_GROUP_RECORD_COUNT);
}
