// The chat window's voice commands: the call state, the own formation role and guild rank decide
// whether a request goes out, a box asks first, or a line says why not.
#include "handlers/VoiceHandlers.h"

#include "handlers/ArenaManager.h"
#include "handlers/ChatLines.h"
#include "handlers/GuildAccess.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/VoiceProtocol.h"
#include "world/Formation.h"
#include "world/MyGear.h"

namespace
{
// Carries out the chat window's voice commands with the call state shared by the other voice
// handlers, where 0 is idle and 6 means no voice program. Starting a group call puts up a question
// box and marks the client as calling at once. Ending a call tells the voice program to hang up
// and then resets state and caller flag. The formation and guild flags tell which kind of call is
// running, so an end command acts on its own kind.
constexpr int kCallBoxSeconds = 30;

// A true result also proves that there is a formation; the ending branch relies on that when it
// uses the pointer without another test.
bool FormationCallFlagged()
{
    const CFormation* formation = OwnCraftFormation();
    return formation && formation->m_bVoiceCall;
}

// With no guild window the call counts as not running, and a true result proves the window is
// there.
bool GuildCallFlagged()
{
    const IGuildWindow* guild = GuildWindow();
    return guild && guild->IsVoiceCall();
}

// The formation master, or the guild master.
bool LeadsGroup(bool formation)
{
    if (formation) return OwnCraftFormation() && OwnCraftFormation()->GetOwnRole() == 1;
    return GuildWindow() && GuildWindow()->GetOwnRank() == 1;
}
} // namespace

void CVoiceHandlers::RunVoiceChatCommand(VOICE_CHAT_COMMAND command, const char* name)
{
    // Tested before the switch, so in a running arena match the ending commands are refused as
    // well.
    if (GetArenaState() == ARENA_STATE_PLAYING) return AddVoiceLine(*this, "无法在阿雷纳使用。");
    // Lets the start and end cases serve both group kinds; a guild command leaves it false.
    const bool formation = command == VOICE_COMMAND_FORMATION_CALL || command == VOICE_COMMAND_END_FORMATION_CALL;
    switch (command)
    {
    case VOICE_COMMAND_CALL:
        RequestVoiceCall(name);
        return;
    case VOICE_COMMAND_FORMATION_CALL:
    case VOICE_COMMAND_GUILD_CALL:
        if (m_nVoiceCallState == 0 && LeadsGroup(formation) && !FormationCallFlagged() && !GuildCallFlagged())
        {
            if (IMessageBoxes* boxes = handler_windows::GameBoxes())
                boxes->AddMessageBox(formation ? "要进行编队间的通话吗?" : "要进行军团通话吗?",
                                     formation ? 51 : 54, 0, 0, kCallBoxSeconds);
            // Set while the box is still open: state 1 makes a second call command or an incoming
            // call meet a busy client.
            m_bVoiceCaller = 1;
            m_nVoiceCallState = 1;
            return;
        }
        AddVoiceLine(*this, m_nVoiceCallState == 6 ? "无法通信状态" : "正在通话中");
        return;
    case VOICE_COMMAND_END_FORMATION_CALL:
    case VOICE_COMMAND_END_GUILD_CALL:
    {
        // Besides filtering out calls of the other kind, this guarantees the formation or guild
        // window used below.
        if (m_nVoiceCallState == 0 || !(formation ? FormationCallFlagged() : GuildCallFlagged())) return;
        // Only the opener ends the call for everyone; the others leave it.
        if (LeadsGroup(formation))
            IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceGroupEnd(formation ? voice::kKindFormation : 0));
        SendVoiceCommand(voice::kCommandHangUp, 0);
        m_nVoiceCallState = 0;
        m_bVoiceCaller = 0;
        if (formation)
        {
            OwnCraftFormation()->m_bVoiceCall = 0;
            AddVoiceLine(*this, "结束编队通话");
            return;
        }
        GuildWindow()->SetVoiceCall(0);
        AddVoiceLine(*this, "结束军团通话");
        if (g_pMyGear) GuildWindow()->ClearMemberVoiceByName(g_pMyGear->Pilot().CharacterName().c_str());
        return;
    }
    case VOICE_COMMAND_END_CALL:
        // A flagged group call is left alone here; it has its own end commands.
        if (m_nVoiceCallState == 0 || FormationCallFlagged() || GuildCallFlagged()) return;
        IMRequests::Send(m_pIMSocketManager, IMRequests::VoiceHangUp(m_nVoiceCallId));
        SendVoiceCommand(voice::kCommandHangUp, 0);
        m_nVoiceCallState = 0;
        m_bVoiceCaller = 0;
        return;
    }
}
