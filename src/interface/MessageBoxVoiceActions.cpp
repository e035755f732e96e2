// The actions of the voice-call, revival-card, skill-consent, quest-warp and duel boxes. The voice
// program hears them on its private channel (the voice handlers' SendVoiceCommand).
#include "interface/MessageBoxActionsInternal.h"

#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "data/GameRules.h"
#include "faces/HandlerServices.h"
#include "net/FieldRequests.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "net/VoiceProtocol.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/SocialWindows.h"
#include "net/CommunityRecords.h"
#include "interface/MessageBox.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearRevive.h"
#include "world/OtherGear.h"
#include "world/SkillManager.h"

#include <algorithm>

namespace msgbox
{
namespace
{
constexpr DWORD kVoiceColour = voice::kVoiceLineColour;
constexpr int kVoiceLineType = 13;
constexpr uint8_t kCommandJoinFormation = 0xA2;
constexpr uint8_t kCommandJoinGuild = 0xA3;
constexpr uint8_t kGuildKind = 0;
// Group kinds kept on the client through SetVoiceGroupKind. They are not the wire kinds: a guild
// call is 2 here but goes to the IM server as kGuildKind, 0.
constexpr int kCallFormation = 1;
constexpr int kCallGuild = 2;
constexpr float kDuelCooldown = 20.0f;

IVoiceCalls* BoxVoiceCalls()
{
    return faces::Handlers<IVoiceCalls>();
}

CFormation* OwnFormation()
{
    return g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
}

IGuildWindow* OwnGuildWindow()
{
    return faces::Window<&ISocialWindows::GuildWindow>();
}

// Account number (byte 24 of the own record) and name, the head of the join commands.
std::vector<uint8_t> JoinHead()
{
    std::vector<uint8_t> payload;
    const CHARACTER_INFO* own = Own();
    Put(payload, own ? own->AccountUniqueNumber : 0u);
    PutName(payload, OwnName());
    return payload;
}

// Accepts by call id; the id and the account number fall back to 0 when the voice handlers or the
// own record are absent.
void AnswerCall(CMessageBox&)
{
    if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->SetVoiceMode(1);
    Deliver(IM_SEND, IMRequests::VoiceAccept(BoxVoiceCalls() ? BoxVoiceCalls()->GetVoiceCallId() : 0u,
                                             Own() ? Own()->AccountUniqueNumber : 0u));
}

// Hangs up the voice program first, then tells the IM server that the callee refused, and clears
// the call state last, after the call id has been read for the message.
void RefuseCall(CMessageBox&)
{
    if (BoxVoiceCalls()) BoxVoiceCalls()->SendVoiceCommand(voice::kCommandHangUp, 0);
    Deliver(IM_SEND, IMRequests::VoiceRefuse(voice::kRefusedByCallee,
                                             BoxVoiceCalls() ? BoxVoiceCalls()->GetVoiceCallId() : 0u));
    if (BoxVoiceCalls()) BoxVoiceCalls()->SetVoiceCall(0, 0);
}

// The name is taken from the box before EndTextInput ends the typing. SetVoiceCall(1, 1) marks a
// call as running with this player as the caller, where a joiner in StartJoining sets (1, 0).
void CallByName(CMessageBox& box)
{
    const std::string name = TypedName(box);
    Deliver(IM_SEND, IMRequests::VoiceCallRequest(name.c_str()));
    if (BoxVoiceCalls())
    {
        BoxVoiceCalls()->SetVoiceCall(1, 1);
        BoxVoiceCalls()->SetVoicePeerName(name.c_str());
    }
    EndTextInput();
}

// Resets the state to 0 but passes the caller flag back unchanged, where ClearCall clears both.
void DropCallByName(CMessageBox&)
{
    if (BoxVoiceCalls()) BoxVoiceCalls()->SetVoiceCall(0, BoxVoiceCalls()->IsVoiceCaller());
    EndTextInput();
}

void ClearCall(CMessageBox&)
{
    if (BoxVoiceCalls()) BoxVoiceCalls()->SetVoiceCall(0, 0);
}

void OpenFormationCall(CMessageBox&)
{
    const CFormation* formation = OwnFormation();
    if (!formation || formation->GetOwnRole() != 1) return;
    Deliver(IM_SEND, IMRequests::VoiceGroupOpen(voice::kKindFormation));
    if (BoxVoiceCalls()) BoxVoiceCalls()->SetVoiceGroupKind(kCallFormation);
}

void OpenGuildCall(CMessageBox&)
{
    // Only the guild master opens the guild's call.
    const IGuildWindow* guild = OwnGuildWindow();
    if (!guild || guild->GetOwnRank() != 1) return;
    if (BoxVoiceCalls()) BoxVoiceCalls()->SetVoiceGroupKind(kCallGuild);
    Deliver(IM_SEND, IMRequests::VoiceGroupOpen(kGuildKind));
}

// Joining a group call: only while no call runs; the voice program is told whom to join.
bool StartJoining(int kind, const char* busyLine)
{
    // Missing voice handlers count as busy too, so after a true result the callers use
    // BoxVoiceCalls() without a check.
    if (!BoxVoiceCalls() || BoxVoiceCalls()->GetVoiceCallState() != 0)
    {
        AddLine(busyLine, kVoiceColour, kVoiceLineType);
        return false;
    }
    // State 1 is set before the join command goes out, so a second join is refused until the state
    // returns to 0.
    BoxVoiceCalls()->SetVoiceCall(1, 0);
    BoxVoiceCalls()->SetVoiceGroupKind(kind);
    return true;
}

void JoinFormationCall(CMessageBox&)
{
    const CFormation* formation = OwnFormation();
    const char* busy = "通话中,无法进行编队间通话";
    // Role 0 is turned away before StartJoining, so the call state stays untouched; the line shown
    // is the same as for a running call.
    if (!formation || formation->GetOwnRole() == 0)
    {
        AddLine(busy, kVoiceColour, kVoiceLineType);
        return;
    }
    if (!StartJoining(kCallFormation, busy)) return;
    std::vector<uint8_t> payload = JoinHead();
    // The join body is JoinHead's bytes followed by the group's number; JoinGuildCall appends the
    // guild number instead.
    Put(payload, formation->GetFormationNumber());
    BoxVoiceCalls()->SendVoiceCommand(kCommandJoinFormation, voice::kGroup, 0, payload.data(),
                                                   static_cast<uint32_t>(payload.size()));
}

void JoinGuildCall(CMessageBox&)
{
    const CHARACTER_INFO* own = Own();
    const char* busy = "通话中,无法进行军团通话";
    if (!own || own->GuildUniqueNumber == 0)
    {
        AddLine(busy, kVoiceColour, kVoiceLineType);
        return;
    }
    if (!StartJoining(kCallGuild, busy)) return;
    std::vector<uint8_t> payload = JoinHead();
    Put(payload, own->GuildUniqueNumber);
    BoxVoiceCalls()->SendVoiceCommand(kCommandJoinGuild, voice::kGroup, 0, payload.data(),
                                                   static_cast<uint32_t>(payload.size()));
}

// Shared end of both group calls. The IM server is told even without voice handlers; with them,
// the state returns to 0, which lets StartJoining accept a new call.
void EndGroupCall(uint8_t kind)
{
    Deliver(IM_SEND, IMRequests::VoiceGroupEnd(kind));
    if (BoxVoiceCalls())
    {
        BoxVoiceCalls()->SendVoiceCommand(voice::kCommandHangUp, 0);
        BoxVoiceCalls()->SetVoiceCall(0, 0);
    }
}

void EndGuildCall(CMessageBox&)
{
    EndGroupCall(kGuildKind);
    // The guild window keeps its own call mark apart from the voice handlers' state, so it is
    // cleared separately; EndFormationCall does the same with the formation's.
    if (IGuildWindow* guild = OwnGuildWindow()) guild->SetVoiceCall(0);
    AddLine("结束军团通话", kVoiceColour);
}

void EndFormationCall(CMessageBox&)
{
    EndGroupCall(voice::kKindFormation);
    if (CFormation* formation = OwnFormation()) formation->m_bVoiceCall = 0;
    AddLine("结束编队通话", kVoiceColour);
}

// A restore card on the own craft, by its name.
void UseRestoreCardOnSelf(CMessageBox& box)
{
    UseCard(box, T_FC_ITEM_USE_CARDITEM_RESTORE, OwnName());
}

// A restore card used after death (empty name).
void UseRestoreCard(CMessageBox& box)
{
    UseCard(box, T_FC_ITEM_USE_CARDITEM_RESTORE, "");
}

void ShowReviveDialog(CMessageBox&)
{
    if (g_pMyGear) g_pMyGear->Revive().ShowReviveDialog();
}

// A skill used on the player: the formation flight gives way before the answer.
void AnswerSkillConsent(bool accepted)
{
    CFormation* formation = OwnFormation();
    // This happens for a refusal as well as for a consent. Role 1 suspends the formation's flight,
    // while another member only leaves it. A non-null formation implies that g_pMyGear is set.
    if (formation && formation->IsFlightActive())
    {
        if (formation->GetOwnRole() == 1)
            formation->SuspendFlightFormation(0);
        else
            g_pMyGear->Flight().LeaveFormationFlight();
    }
    // The answer code is 0 for yes and 1 for no, the reverse of the bool.
    if (g_pMyGear && g_pMyGear->GetSkillManager()) g_pMyGear->GetSkillManager()->SendConfirmUseAck(accepted ? 0 : 1);
}

void AcceptSkill(CMessageBox&)
{
    AnswerSkillConsent(true);
}

void RefuseSkill(CMessageBox&)
{
    AnswerSkillConsent(false);
}

void AcceptPartyWarp(CMessageBox& box)
{
    // The warp's values travel in the box; the two int parameters are cut to their low 16 bits for
    // the message.
    Deliver(FIELD_WRITE_CHECKED,
            FieldRequests::QuestRequestPartyWarpAck(box.m_dwExtra1, static_cast<uint16_t>(box.m_nParam1),
                                                    static_cast<uint16_t>(box.m_nParam2)));
    CFormation* formation = OwnFormation();
    if (formation && formation->IsFlightActive() && formation->GetOwnRole() == 1) formation->SuspendFlightFormation(0);
}

// Type 42 and the trade-partner box count themselves among the game main's blocking windows.
void EndDuelPrompt()
{
    // Has to run once for each closing of the duel prompt to give its block back; RequestDuel
    // reaches it after every outcome and DropDuelPrompt calls it on cancel.
    SetAppTextInputActive(false);
    if (IHudWindows* main = faces::Hud()) main->ReleaseBlock();
    AppSetImeMode(0, TRUE);
}

// The tests run in order: a pilot found by the typed name, a matching influence, then equal PvP
// states. Two flagged or two unflagged pilots pass the last one, a mixed pair gets the warning;
// without an own craft the player counts as unflagged.
void RequestDuel(CMessageBox& box)
{
    const COtherGear* target = FindOtherGearByName(TypedName(box));
    const uint8_t ownInfluence = Own() ? Own()->InfluenceType : 0;
    if (!target)
        AddLine("\\y无法向对方申请战斗。", kWarningColour);
    else if (!IsInfluenceMatch(ownInfluence, target->m_Record.InfluenceType, 1))
        AddLine("不可以选择不同的势力", kWarningColour);
    else if ((g_pMyGear && g_pMyGear->GetPvpFlag() != 0) == (target->m_bPvpFlag != 0))
    {
        Deliver(FIELD_SEND, FieldRequests::BattleRequestP2PPK(target->GetClientIndex()));
        // Raises the cooldown to 20 but never shortens it: 5 becomes 20, while 30 stays 30.
        g_fBattleCooldown = std::max(g_fBattleCooldown, kDuelCooldown);
    }
    else
        AddLine("PVP角色或者自己是角色,无法对决.", kWarningColour);
    EndDuelPrompt();
}

void DropDuelPrompt(CMessageBox&)
{
    EndDuelPrompt();
}

// Each row gives a box type, its OK action and its cancel action; null names no custom action, as
// for cancelling the join boxes 52 and 55.
const CUSTOM_ACTION kVoiceActions[] = {
    {30, AnswerCall, RefuseCall},           {31, CallByName, DropCallByName},
    {42, RequestDuel, DropDuelPrompt},      {51, OpenFormationCall, ClearCall},
    {52, JoinFormationCall, nullptr},       {54, OpenGuildCall, ClearCall},
    {55, JoinGuildCall, nullptr},           {63, EndGuildCall, nullptr},
    {64, EndFormationCall, nullptr},        {76, UseRestoreCardOnSelf, ReviveWhereDown},
    {77, UseRestoreCard, ShowReviveDialog}, {88, AcceptSkill, RefuseSkill},
    {97, AcceptPartyWarp, nullptr},
};
} // namespace

std::span<const CUSTOM_ACTION> VoiceBoxActions()
{
    return kVoiceActions;
}
} // namespace msgbox
