// The actions of the revival-card and quest-warp boxes; the voice-call boxes follow with the voice
// program's channel.
#include "ui/MessageBoxActionsInternal.h"

#include "net/MessageTypes.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxWindows.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/SkillManager.h"

namespace msgbox
{
namespace
{
constexpr size_t kCardNameSize = 24;

// A restore card used after death, on the pilot's own craft (empty name).
void UseRestoreCard(CMessageBox& box)
{
    std::vector<uint8_t> body;
    Put(body, box.m_dwExtra1);
    Put(body, box.m_dwExtra2);
    PutName(body, "", kCardNameSize);
    Deliver(FIELD_SEND, T_FC_ITEM_USE_CARDITEM_RESTORE, body);
}

void ShowReviveDialog(CMessageBox&)
{
    RecordMessageBoxWindowCall("MyGear.ShowReviveDialog");
}

void AcceptPartyWarp(CMessageBox& box)
{
    std::vector<uint8_t> body;
    Put(body, box.m_dwExtra1);
    Put(body, static_cast<uint16_t>(box.m_nParam1));
    Put(body, static_cast<uint16_t>(box.m_nParam2));
    Deliver(FIELD_WRITE_CHECKED, T_FC_QUEST_REQUEST_PARTY_WARP_ACK, body);
    CFormation* formation = g_pMyGear ? g_pMyGear->m_pFormation.get() : nullptr;
    if (formation && formation->IsFlightActive() && formation->GetOwnRole() == 1) formation->SuspendFlightFormation(0);
}

// A skill used on the player asked for consent: formation flight is set aside, then the answer.
void AnswerSkillConsent(bool accepted)
{
    CMyGear* gear = g_pMyGear;
    if (!gear) return;
    CFormation* formation = gear->m_pFormation.get();
    if (formation && formation->IsFlightActive())
    {
        if (formation->GetOwnRole() == 1)
            formation->SuspendFlightFormation(0);
        else
            gear->LeaveFormationFlight();
    }
    if (gear->m_pSkillManager) gear->m_pSkillManager->SendConfirmUseAck(accepted ? 0 : 1);
}

void AcceptSkillConsent(CMessageBox&)
{
    AnswerSkillConsent(true);
}

void RefuseSkillConsent(CMessageBox&)
{
    AnswerSkillConsent(false);
}

const CUSTOM_ACTION kVoiceActions[] = {
    {77, UseRestoreCard, ShowReviveDialog},
    {88, AcceptSkillConsent, RefuseSkillConsent},
    {97, AcceptPartyWarp, nullptr},
};
} // namespace

std::span<const CUSTOM_ACTION> VoiceBoxActions()
{
    return kVoiceActions;
}
} // namespace msgbox
