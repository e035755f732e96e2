// The voice chat protocol: the IM server's call messages and the one-to-one call state.
#include "handlers/VoiceHandlers.h"

#include "core/GbkText.h"
#include "handlers/ChatLines.h"
#include "handlers/GuildAccess.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/LoginHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/CommunityRecords.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/VoiceProtocol.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "platform/VoiceChild.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <cstring>

namespace
{
// Carries calls between the IM server, the voice program and the windows. A server message that is
// parsed is read whole and dropped if short before any state changes; then it updates the call
// state and sends a command to the program. State 0 is idle, 1 to 5 are stages of a call and 6
// means no program. The program has two handles: the child is known from its start, the window
// only once it has announced itself, and commands go to the window alone. The call number and peer
// name kept here are used later by the program's notifications.
constexpr const char* kVoiceProgram = ".\\Res-VoIP\\ZOVaRI.exe";
constexpr const char* kVoiceProgramName = "OrvVoIPClinet_R";
constexpr const char* kMainWindowClass = "Orvonline_R";
constexpr uintptr_t kVoiceQuitCommand = 0x80;
constexpr uintptr_t kVoiceOneToOneService = 1;
} // namespace

void AddVoiceLine(CHandlerGroup& group, const char* text, int kind)
{
    AddChatLine(group, text, voice::kVoiceLineColour, kind);
}

// Callers use 1 for a one-to-one call, 2 for a formation call, 3 for a guild call and 0 for none.
// Without a chat window nothing happens.
void SetChatVoiceMode(int mode)
{
    if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->SetVoiceMode(mode);
}

// Delivery depends on the announced window, not on the started child, so between start and
// announcement commands are dropped. Code, sub-code and value travel packed in one number, the
// payload beside it.
void CVoiceHandlers::SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value, const void* payload,
                                      uint32_t size)
{
    // Sent whatever the state: without the voice program the command is lost, as it would be.
    if (!m_hVoIPWindow) return;
    orv::SendToVoiceChild(m_hVoIPWindow, voice::PackVoiceData(command, subCode, value), payload, size);
}

namespace
{
// Null until the own gear exists; the callers then leave the account fields of their payload zero.
const CHARACTER_INFO* OwnPilotRecord()
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

// Command 0x90: own account number and name.
void SendSetUp(CHandlerGroup& group)
{
    // Zeroed first, because the payload is sent even when there is no own record.
    voice::VOICE_ACCOUNT_PAYLOAD payload{};
    if (const CHARACTER_INFO* own = OwnPilotRecord())
    {
        payload.AccountUniqueNumber = own->AccountUniqueNumber;
        std::memcpy(payload.Name, own->CharacterName, sizeof(payload.Name));
        // The copy takes the whole field and a name may fill it, so the last byte is forced to be
        // the terminator.
        payload.Name[sizeof(payload.Name) - 1] = '\0';
    }
    group.Handlers().Voice().SendVoiceCommand(voice::kCommandSetUp, voice::kOneToOne, 0, &payload, sizeof(payload));
}

// The call number is a parameter because a busy client must refuse the new call, not the one held
// in m_nVoiceCallId.
void SendRefusal(CIMSocketManager* im, uint32_t code, uint32_t callId)
{
    IMRequests::Send(im, IMRequests::VoiceRefuse(code, callId));
}
} // namespace

// Only state 0 lets a request through. State 6 is tested first to get its own line; any other
// non-zero state counts as a call in progress.
void CVoiceHandlers::RequestVoiceCall(const char* peerName)
{
    if (m_nVoiceCallState == 6) return AddVoiceLine(*this, "无法通信状态");
    if (m_nVoiceCallState != 0) return AddVoiceLine(*this, "通话中.");
    // Holds at most 19 bytes and a terminator. The same shortened name is sent and remembered, so
    // both sides of the call agree on it.
    char name[20] = {};
    CopyGbkText(name, sizeof(name), peerName);
    IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceCallRequest(name));
    // Marks this side as the caller: when the voice program reports ready, the client answers the
    // server instead of asking the user.
    m_bVoiceCaller = 1;
    m_nVoiceCallState = 1;
    std::memcpy(m_szVoicePeerName, name, sizeof(name));
}

// The refusal names the stored call number, so it must belong to the call being refused.
void CVoiceHandlers::RefuseVoiceCallUnasked()
{
    SendRefusal(m_pIMSocketManager, voice::kRefusedByCallee, m_nVoiceCallId);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
}

// Hangs up at the voice program only; nothing goes to the IM server. The group kind returns to 0
// so that later notifications are not taken for guild ones.
void CVoiceHandlers::EndGuildVoiceCall()
{
    SendVoiceCommand(voice::kCommandHangUp, voice::kGroup);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
    m_nVoiceGroupKind = 0;
    AddVoiceLine(*this, "结束军团通话");
    if (IGuildWindow* window = GuildWindow()) window->SetVoiceCall(0);
}

// Like the guild version it tells only the voice program, but it resets the chat window's voice
// mode and leaves the formation's own flag untouched.
void CVoiceHandlers::EndFormationVoiceCall()
{
    SendVoiceCommand(voice::kCommandHangUp, voice::kGroup);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
    m_nVoiceGroupKind = 0;
    AddVoiceLine(*this, "结束编队通话");
    SetChatVoiceMode(0);
}

// Brings the number of the call, which later hang-ups, refusals and ready messages quote. The
// voice program is then given the own account, the step before it can report ready.
void CVoiceHandlers::IMSocketTypeD001(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t callId = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD001: body cut short, dropped\n");
    m_nVoiceCallId = callId;
    SendSetUp(*this);
}

// An incoming call. It is only prepared here: the user is asked when the voice program later
// reports ready.
void CVoiceHandlers::IMSocketTypeD010(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t callId = reader.read<uint32_t>();
    // These four bytes are unused, but skipping them puts the reader on the name: 4 + 4 + 20 makes
    // 28 bytes the shortest body accepted.
    reader.skip(4);
    const std::string caller = reader.readFixedString(20);
    if (!reader.ok()) return DbgOut("IMSocketTypeD010: body cut short, dropped\n");
    if (m_nVoiceCallState != 0)
    {
        // Busy (or no voice program yet): the running call stays as it is.
        SendRefusal(m_pIMSocketManager, voice::kRefusedBusy, callId);
        return;
    }
    SendSetUp(*this);
    // Cleared first so that no tail of a longer earlier name stays behind the new one.
    std::memset(m_szVoicePeerName, 0, sizeof(m_szVoicePeerName));
    CopyGbkText(m_szVoicePeerName, sizeof(m_szVoicePeerName), caller);
    // Zero marks this side as the called one, which makes the ready notification open the question
    // box.
    m_bVoiceCaller = 0;
    m_nVoiceCallState = 1;
    m_nVoiceCallId = callId;
}

// The peer's account number is the second field, at byte 4, and is the whole payload of the
// connect command. The state goes straight to 5, talking.
void CVoiceHandlers::IMSocketTypeD011(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const uint32_t peerAccount = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD011: body cut short, dropped\n");
    m_nVoiceCallState = 5;
    SetChatVoiceMode(1);
    SendVoiceCommand(voice::kCommandConnect, voice::kOneToOne, 0, &peerAccount, sizeof(peerAccount));
}

// Ends the call whatever the body holds. The call number and peer name keep their old values; the
// idle state is what marks them as stale.
void CVoiceHandlers::IMSocketTypeD012(MessageBody)
{
    SetChatVoiceMode(0);
    SendVoiceCommand(voice::kCommandHangUp, 0);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
}

// Has the voice program open a group call. Any kind other than the formation one is handled as a
// guild call. The call state is not changed here; the program's status reports move it on.
void CVoiceHandlers::IMSocketTypeD081(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint8_t kind = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD081: body cut short, dropped\n");
    const CHARACTER_INFO* own = OwnPilotRecord();
    if (kind == voice::kKindFormation)
    {
        voice::VOICE_FORMATION_OPEN_PAYLOAD payload{};
        payload.Constant = 6;
        CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
        if (own)
        {
            payload.AccountUniqueNumber = own->AccountUniqueNumber;
            // The length is that of the record's name, so the payload field must be at least as
            // long; the guild branch below measures by the payload instead.
            std::memcpy(payload.Name, own->CharacterName, sizeof(own->CharacterName));
            payload.Name[sizeof(own->CharacterName) - 1] = '\0';
        }
        if (formation)
        {
            const uint64_t number = formation->GetFormationNumber();
            // The payload keeps the number as raw bytes, so all eight are copied rather than
            // assigned.
            std::memcpy(payload.FormationNumber, &number, sizeof(number));
        }
        SendVoiceCommand(voice::kCommandOpenFormation, voice::kGroup, 0, &payload, sizeof(payload));
        if (formation) formation->m_bVoiceCall = 1;
        // Kind 1 is formation and 2 guild. The notifications choose their texts, chat mode and
        // member marks by it.
        m_nVoiceGroupKind = 1;
        return;
    }
    voice::VOICE_GUILD_OPEN_PAYLOAD payload{};
    payload.Constant = 6;
    if (own)
    {
        payload.AccountUniqueNumber = own->AccountUniqueNumber;
        // Here the payload's size is the length, so the record's name field must not be shorter
        // than that.
        std::memcpy(payload.Name, own->CharacterName, sizeof(payload.Name));
        payload.Name[sizeof(payload.Name) - 1] = '\0';
        payload.GuildUniqueNumber = own->GuildUniqueNumber;
    }
    SendVoiceCommand(voice::kCommandOpenGuild, voice::kGroup, 0, &payload, sizeof(payload));
    if (IGuildWindow* window = GuildWindow()) window->SetVoiceCall(1);
    m_nVoiceGroupKind = 2;
}

// An invitation to a group call. It changes no state: an idle client gets question box 52 for a
// formation or 55 for a guild.
void CVoiceHandlers::IMSocketTypeD084(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint8_t kind = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD084: body cut short, dropped\n");
    const bool formation = kind == voice::kKindFormation;
    if (m_nVoiceCallState != 0)
        return AddVoiceLine(*this, formation ? "通话中,无法进行编队间通话" : "通话中,无法进行军团通话");
    AddGameBox(formation ? "参加编队间的通话吗?" : "参加军团通话吗?", formation ? 52 : 55);
}

// Clears both group flags whichever kind is named; the kind only selects the closing line.
void CVoiceHandlers::IMSocketTypeD085(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint8_t kind = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD085: body cut short, dropped\n");
    SendVoiceCommand(voice::kCommandHangUp, 0);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
    if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->m_bVoiceCall = 0;
    if (IGuildWindow* window = GuildWindow()) window->SetVoiceCall(0);
    AddVoiceLine(*this, kind == voice::kKindFormation ? "结束编队通话" : "结束军团通话");
}

// Each known code writes a line and returns the client to idle. Only the busy and refused answers
// also hang up at the voice program.
void CVoiceHandlers::IMSocketTypeD0FF(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t code = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketTypeD0FF: body cut short, dropped\n");
    const char* text = nullptr;
    bool hangUp = false;
    switch (code)
    {
    case 0x1001: text = "无法邀请对方。"; break;
    case 0x1002: text = "错误的玩家"; break;
    case voice::kRefusedBusy:
        text = "对方正在通话";
        hangUp = true;
        break;
    case voice::kRefusedByCallee:
        text = "对方拒绝通话";
        hangUp = true;
        break;
    // An unknown code leaves the running call and its state as they are.
    default: return;
    }
    AddVoiceLine(*this, text);
    if (hangUp) SendVoiceCommand(voice::kCommandHangUp, 0);
    m_nVoiceCallState = 0;
    m_bVoiceCaller = 0;
}

// The body is a number followed by a code, and the code decides who is told. For number 77 with
// code 204 the guild window gets both values and the formation nothing; code 203 reaches only the
// formation.
void CVoiceHandlers::IMSocketVoipSetOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t number = reader.read<uint32_t>();
    const uint32_t code = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketVoipSetOK: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    switch (code)
    {
    case 203:
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SetMemberVoiceCode203(number);
        break;
    case 204:
        if (window) window->SetMemberVoice(number, code);
        break;
    // This code does not say which group it concerns, so both are told.
    case 201:
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SetMemberVoiceCode201(number);
        if (window) window->SetMemberVoice(number, GUILD_VOICE_NONE);
        break;
    default: break;
    }
}

void CVoiceHandlers::OnVoiceProgramGone(HWND child)
{
    // The null test keeps a null handle from matching when no child is held. The comparison
    // ignores a late report about a program that has since been replaced.
    if (child == nullptr || child != m_hVoIPChild) return;
    DbgOut("the voice program has gone\n");
    // A one-to-one call in hand ends at the peer too, so that it is not left ringing.
    if (m_nVoiceCallState != 0 && m_nVoiceCallState != 6 && m_nVoiceGroupKind == 0 && m_nVoiceCallId != 0)
        IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceHangUp(m_nVoiceCallId));
    // Cleared after the hang-up above, which goes to the server and needs neither handle.
    m_hVoIPChild = m_hVoIPWindow = nullptr;
    // From here on call requests are turned down and incoming calls are refused as busy, until a
    // new program announces itself.
    m_nVoiceCallState = 6;
    m_bVoiceCaller = 0;
    m_nVoiceGroupKind = 0;
    SetChatVoiceMode(0);
}

// The window handle is cleared, so an attached program must announce itself like a started one
// before it receives commands.
HWND CVoiceHandlers::AttachVoiceProgram(int channel)
{
    m_hVoIPWindow = nullptr;
    m_hVoIPChild = orv::AttachVoiceChannel(channel, m_App.GetMainWindow());
    return m_hVoIPChild;
}

// A null name empties the field.
void CVoiceHandlers::SetVoicePeerName(const char* name)
{
    std::memset(m_szVoicePeerName, 0, sizeof(m_szVoicePeerName));
    CopyGbkText(m_szVoicePeerName, sizeof(m_szVoicePeerName), name ? name : "");
}

// Arguments are the program's name, the main window class and then an address and port for each
// server, so two servers give 2 + 2 * 2 = 6 arguments.
void CVoiceHandlers::StartVoiceProgram()
{
    std::vector<std::string> arguments{kVoiceProgramName, kMainWindowClass};
    // The addresses go over as they came: each is one argument, handed over without a shell, so
    // no text in it can change what runs.
    for (const VOIP_SERVER& server : m_Handlers.Login().GetVoIPServers())
    {
        arguments.emplace_back(server.szAddress);
        arguments.push_back(std::to_string(server.nPort));
    }
    // The old child is closed before its handle is overwritten, as nothing else here remembers it.
    if (m_hVoIPChild) orv::CloseVoiceChild(m_hVoIPChild);
    // Without this, commands would still go to the old window, and the new program's announcement
    // would not be accepted.
    m_hVoIPWindow = nullptr;
    m_hVoIPChild =
        orv::StartVoiceChild(orv::ResolveContentPath(kVoiceProgram), arguments, m_App.GetMainWindow());
}

// The child handle is kept, so the closing of the program is still recognised by
// OnVoiceProgramGone.
void CVoiceHandlers::SendVoiceQuit()
{
    if (!m_hVoIPWindow) return;
    // Command 0x80 (quit) of the one-to-one service, no payload.
    SendVoiceCommand(static_cast<uint8_t>(kVoiceQuitCommand), static_cast<uint8_t>(kVoiceOneToOneService));
}
