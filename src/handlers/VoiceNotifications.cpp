// The voice program's notifications: call status, errors, group members, talk right and volume.
#include "handlers/VoiceHandlers.h"

#include "core/FixedField.h"
#include "handlers/ChatLines.h"
#include "handlers/GuildAccess.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/VoiceProtocol.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Turns each message of the voice program into call state, chat lines, window marks and answers to
// the IM server. A message first has to come from the known program; its packed number is then
// split into code, sub-code and value, and an attached member record is copied out. The sub-code
// separates one-to-one from group calls, and the group kind set earlier separates formation from
// guild. The first announcement moves the state from 6 to 0, which makes calls possible at all.
constexpr int kVoiceErrorKind = 13;

// Pairs a code with its line, since the one-to-one codes have gaps and cannot serve as an index.
struct CODE_TEXT
{
    int code;
    const char* text;
};

// Searched from start to end; a code not listed, such as 8, writes no line.
constexpr CODE_TEXT kOneToOneErrors[] = {
    {1, "[语音错误] Invalid product"},   {2, "[语音错误] Invalid PCN"},        {3, "[语音错误] Invalid Number"},
    {4, "[语音错误] Server Error"},      {5, "[语音错误] No Free Channel"},    {6, "[语音错误] Network Error"},
    {7, "[语音错误] No bandwidth"},      {12, "[语音错误] No Permission"},     {17, "[语音错误] Busy.. Try again"},
    {30, "[语音错误] No Answer"},        {31, "[语音错误] Already login"},     {32, "[语音错误] Incorrect pwd"},
    {35, "[语音错误] Not Login"},        {36, "[语音错误] [  ]"},              {50, "[语音错误] Using Serial Port"},
    {51, "[语音错误] Invalid Serial Port"},
};

// The error value is the index, so the order must not change. Entry 0 is null and writes nothing.
constexpr const char* kGroupErrors[] = {
    nullptr,
    "[编队/军团通话 错误] 未知错误",
    "[编队/军团通话 错误] 状态错误",
    "[编队/军团通话 错误] 参数错误",
    "[编队/军团通话 错误] 编队通话生成错误",
    "[编队/军团通话 错误] 服务器连接错误",
    "[编队/军团通话 错误] 服务器连接错误",
    "[编队/军团通话 错误] 协议错误",
};

// Group status 0..7: the line (none for null) and the new state.
struct GROUP_STATUS
{
    const char* text;
    int state;
};
// The status is the index, so entries must stay in order. Status 2 silently sets state 1, while
// status 6 writes the start line and sets state 5.
constexpr GROUP_STATUS kGroupStatus[] = {
    {"[编队/军团通话] 服务器维护中", 0},
    {"[编队/军团通话] 正在接收...", 0},
    {nullptr, 1},
    {nullptr, 1},
    {"[编队/军团通话] 正在连接...", 1},
    {"[编队/军团通话] 正在连接...", 1},
    {"[编队/军团通话] 开始通话.通话的快捷键是'Z' ", 5},
    {"[编队/军团通话] 开始通话.通话的快捷键是'Z' ", 5},
};

// Ignores letter case and compares at most 20 bytes, so a name that fills its field is not read
// past. Without own gear no name counts as the own one.
bool IsOwnPilotName(const char* name)
{
    return g_pMyGear && strncasecmp(name, g_pMyGear->Pilot().Record().CharacterName, 20) == 0;
}

// A voice mark of the formation member of that name.
void MarkFormationMember(void (CFormation::*mark)(const char*), const voice::VOICE_MEMBER_PAYLOAD& member)
{
    CFormation* formation = OwnCraftFormation();
    if (!formation) return;
    // One byte longer than the field and zeroed, so the copy is terminated even if the name fills
    // the field.
    char name[sizeof(member.Name) + 1] = {};
    std::memcpy(name, member.Name, sizeof(member.Name));
    (formation->*mark)(name);
}
} // namespace

// Two handles guard the entry: the started child may announce itself, and after that only the
// announced window is heard.
void CVoiceHandlers::OnVoIPMessage(WPARAM wParam, const COPYDATASTRUCT& data)
{
    // Any program may send the main window data; only the voice program's own may steer the call.
    const HWND sender = reinterpret_cast<HWND>(wParam);
    const uint8_t code = voice::VoiceCode(data.dwData);
    // Accepted only while no window is known. This is the step that lets SendVoiceCommand deliver.
    if (code == voice::kNotifyWindow && m_hVoIPWindow == nullptr && sender != nullptr &&
        sender == m_hVoIPChild)
    {
        m_hVoIPWindow = sender;
        m_nVoiceCallState = 0;
        return;
    }
    // The null test is needed because a null sender would otherwise equal the still unset window.
    if (m_hVoIPWindow == nullptr || sender != m_hVoIPWindow)
    {
        DbgOut("VoIP message %lu ignored: not from the voice program\n", static_cast<unsigned long>(data.dwData));
        return;
    }
    const uint8_t subCode = voice::VoiceSubCode(data.dwData);
    const int value = voice::VoiceValue(data.dwData);
    voice::VOICE_MEMBER_PAYLOAD member{};
    // A longer block is accepted and its rest ignored. With a shorter one or none, the member
    // cases below do nothing.
    const bool hasMember = data.lpData && data.cbData >= sizeof(member);
    if (hasMember)
    {
        // Works on a copy, so the name can be terminated before it is compared or printed.
        std::memcpy(&member, data.lpData, sizeof(member));
        member.Name[sizeof(member.Name) - 1] = '\0';
    }
    char line[96];
    switch (code)
    {
    case voice::kNotifyError:
        // Any error, one-to-one or group, returns the client to idle.
        m_nVoiceCallState = 0;
        SetChatVoiceMode(0);
        if (subCode == voice::kOneToOne)
        {
            for (const CODE_TEXT& error : kOneToOneErrors)
                if (error.code == value) AddVoiceLine(*this, error.text, kVoiceErrorKind);
            break;
        }
        // A group error also clears the kind and both group flags, as the error does not say which
        // group call failed.
        m_bVoiceCaller = 0;
        m_nVoiceGroupKind = 0;
        if (CFormation* formation = OwnCraftFormation()) formation->m_bVoiceCall = 0;
        if (IGuildWindow* window = GuildWindow()) window->SetVoiceCall(0);
        // The lower bound is tested too because the value is signed. Value 0 writes nothing, 1 to
        // 7 write their entry, and 8 or -1 get the general line.
        if (value >= 0 && value < static_cast<int>(std::size(kGroupErrors)))
        {
            if (kGroupErrors[value]) AddVoiceLine(*this, kGroupErrors[value], kVoiceErrorKind);
        }
        else
            AddVoiceLine(*this, "[编队/军团通话] 未知错误", kVoiceErrorKind);
        break;
    case voice::kNotifyStatus:
        if (subCode != voice::kOneToOne)
        {
            // A status outside the table leaves the state unchanged.
            if (value < 0 || value >= static_cast<int>(std::size(kGroupStatus))) break;
            if (kGroupStatus[value].text) AddVoiceLine(*this, kGroupStatus[value].text);
            m_nVoiceCallState = kGroupStatus[value].state;
            break;
        }
        switch (value)
        {
        case -1: AddVoiceLine(*this, "语音通信服务器维护"); m_nVoiceCallState = 0; break;
        // Ready sets state 2. If the user is refusing invitations, the call is hung up at the
        // program and refused at the server, and the state drops back to 0 without a question.
        case 0:
            AddVoiceLine(*this, "语音通信服务 [ Ready ]");
            m_nVoiceCallState = 2;
            if (const IMessageBoxes* boxes = handler_windows::GameBoxes();
                boxes && boxes->IsRefusingInvitations() == 1)
            {
                SendVoiceCommand(voice::kCommandHangUp, 0);
                IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceRefuse(voice::kRefusedByCallee, m_nVoiceCallId));
                m_nVoiceCallState = 0;
                m_bVoiceCaller = 0;
            }
            break;
        // Connecting only writes a line, as do status 4 and unknown ones; the state stays where it
        // was.
        case 1: AddVoiceLine(*this, "语音通信服务 [ Connecting ]"); break;
        case 2: AddVoiceLine(*this, "语音通信服务 [ Ringing ]"); m_nVoiceCallState = 4; break;
        case 3: AddVoiceLine(*this, "通话开始"); m_nVoiceCallState = 5; break;
        case 4: AddVoiceLine(*this, "语音通信服务 [ Error ]"); break;
        default: AddVoiceLine(*this, "语音通信服务 [ Unknown Status ]"); break;
        }
        break;
    // The first announcement has returned further up, so this case sees only repeats.
    case voice::kNotifyWindow:
        // Announced again by the program already known: the state returns to idle.
        m_nVoiceCallState = 0;
        break;
    case voice::kNotifyTalkRight:
        AddVoiceLine(*this, value == 0x2007   ? "说话权限邀请失败!!请稍后再试"
                            : value == 0x2008 ? "说话权限已取消.请稍后再试"
                                              : "Unknown VoIP Notify");
        break;
    // The two sides part here. The caller sends its own record and the call number to the server
    // and goes to state 3; the called side asks the user and waits in state 2.
    case voice::kNotifyReady:
        if (m_bVoiceCaller == 1)
        {
            IMRequests::Send(m_pIMSocketManager,
                             IMRequests::VoiceReady(g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr, m_nVoiceCallId));
            m_nVoiceCallState = 3;
        }
        else
        {
            // The peer name is a fixed field, so its text is taken out before formatting; snprintf
            // cuts the line to the buffer.
            std::snprintf(line, sizeof(line), "要和%s语音通话吗?", std::string(FixedFieldText(m_szVoicePeerName)).c_str());
            if (IMessageBoxes* boxes = handler_windows::GameBoxes())
                boxes->AddMessageBox(line, 30, 0, 0, 30, 0, 0, m_szVoicePeerName);
            m_nVoiceCallState = 2;
        }
        break;
    case voice::kNotifyGroupOpened:
    case voice::kNotifyGroupJoined:
    {
        // Relies on the group kind having been set before the program answers; anything but 1 is
        // shown as a guild call.
        const bool formation = m_nVoiceGroupKind == 1;
        AddVoiceLine(*this, formation ? "编队通话开始.通话的快捷键是'Z'" : "军团通话开始.通话的快捷键是'Z'");
        SetChatVoiceMode(formation ? 2 : 3);
        if (code == voice::kNotifyGroupOpened)
        {
            // The opener reports the open call to the server and keeps its state, which the group
            // status messages then raise to 5.
            IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceGroupOpened(formation ? voice::kKindFormation : 0));
        }
        else
        {
            if (CFormation* own = OwnCraftFormation()) own->m_bVoiceCall = 1;
            m_nVoiceCallState = 5;
        }
        break;
    }
    case voice::kNotifyMemberJoined:
    case voice::kNotifyMemberPresent:
        // Without a full member record there is no name to mark or print.
        if (!hasMember) break;
        if (m_nVoiceGroupKind == 1)
        {
            // A non-zero flag marks the member as talking, zero as listening.
            MarkFormationMember(member.Flag ? &CFormation::SetMemberTalking : &CFormation::SetMemberListening, member);
            std::snprintf(line, sizeof(line), "%s参加了编队之间的通话", member.Name);
        }
        else
        {
            if (IGuildWindow* window = GuildWindow())
                window->SetMemberVoiceByName(member.Name, member.Flag == 1);
            std::snprintf(line, sizeof(line), "%s参加了军团之间的通话", member.Name);
        }
        // For the own pilot the flag is also passed to the social windows as the voice chat's
        // active state.
        if (ISocialWindows* social = faces::Social(); social && IsOwnPilotName(member.Name))
            social->SetVoiceChatActive(static_cast<int>(member.Flag));
        // A member who joins is announced to everyone; one who was already present is listed only
        // for a privileged pilot in a group call.
        if (code == voice::kNotifyMemberJoined || (IsOwnPilotPrivileged() && m_nVoiceGroupKind != 0)) AddVoiceLine(*this, line);
        break;
    case voice::kNotifyMemberLeft:
        if (!hasMember) break;
        // In a one-to-one call a leaving member means the call is over, whoever it was; in a group
        // only that member's mark goes.
        if (subCode == voice::kOneToOne)
        {
            AddVoiceLine(*this, "1:1通话结束");
            m_nVoiceCallState = 0;
            m_bVoiceCaller = 0;
        }
        else if (m_nVoiceGroupKind == 1)
        {
            MarkFormationMember(&CFormation::ClearMemberVoice, member);
            std::snprintf(line, sizeof(line), "%s已离开编队间通话", member.Name);
            AddVoiceLine(*this, line);
        }
        else
        {
            if (IGuildWindow* window = GuildWindow()) window->ClearMemberVoiceByName(member.Name);
            std::snprintf(line, sizeof(line), "%s已离开军团通话", member.Name);
            AddVoiceLine(*this, line);
        }
        // Other members leaving must not switch off the chat window's voice mode while the own
        // pilot is still in the call.
        if (IsOwnPilotName(member.Name)) SetChatVoiceMode(0);
        break;
    case voice::kNotifyVolume:
        if (ISocialWindows* social = faces::Social()) social->SetVoiceVolume(value);
        break;
    case voice::kNotifySending:
        // Flag 1 starts and 2 ends sending. Other values are dropped here, so the choices below
        // can treat anything but 1 as an end.
        if (subCode != voice::kGroup || !hasMember || (member.Flag != 1 && member.Flag != 2)) break;
        if (m_nVoiceGroupKind == 1)
            MarkFormationMember(member.Flag == 1 ? &CFormation::SetMemberSending : &CFormation::ClearMemberSending,
                                member);
        // The start and end lines are for privileged pilots only; others in a formation call get
        // just the member's mark.
        if (IsOwnPilotPrivileged())
        {
            std::snprintf(line, sizeof(line), member.Flag == 1 ? "%s开始发送语音" : "%s结束发送语音", member.Name);
            AddVoiceLine(*this, line);
        }
        break;
    default: break;
    }
}
