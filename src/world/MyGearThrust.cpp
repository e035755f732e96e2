// The own craft's thrust state turned into the engine bits of its body condition, the damage
// bits, and the body-condition message that tells the field server (and so the others) of every
// change.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"

#include "engine/ConditionEffectSet.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/AttackManager.h"
#include "world/MyGearInternal.h"

namespace
{
constexpr uint32_t kOn = 0x1;
constexpr uint32_t kStoppedHigh = 0x400;
constexpr float kBoosterDelay = 0.2f;
} // namespace

void SendChangeBodyCondition(uint16_t clientIndex, uint32_t low, uint32_t high)
{
    mygear::SendRequest(FieldRequests::CharacterChangeBodyCondition(clientIndex, low, high));
}

void CMyGearFlight::UpdateThrustCondition()
{
    // Without a condition set the craft shows nothing and could not tell a change was reported.
    if (!m_Gear.m_pEffectSet) return;
    const uint64_t condition = m_Gear.GetBodyCondition();
    const uint32_t low = ConditionLow(condition), high = ConditionHigh(condition);
    const uint16_t own = m_Gear.Pilot().ClientIndex();
    // A reported bit shows at once; the server's answer confirms it.
    auto report = [&](uint32_t bit) {
        SendChangeBodyCondition(own, bit | kOn, 0);
        m_Gear.ChangeBodyCondition(bit, 0);
    };
    auto endingFinished = [&]
    {
        return m_Gear.m_pEffectSet->GetGroup(BODYCON_BOOSTER_ENDING) &&
               !m_Gear.m_pEffectSet->IsGroupRunning(BODYCON_BOOSTER_ENDING);
    };
    switch (m_nThrottle)
    {
    case THROTTLE_STOPPED:
        if (high & kStoppedHigh) break;
        SendChangeBodyCondition(own, kOn, kStoppedHigh);
        m_Gear.ChangeBodyCondition(0, kStoppedHigh);
        break;
    case THROTTLE_BRAKE:
        if (low & BODYCON_BOOSTER)
            report(BODYCON_BOOSTER_ENDING);
        else if (low & BODYCON_BOOSTER_ENDING)
        {
            if (endingFinished()) report(BODYCON_BRAKE);
        }
        else if (!(low & BODYCON_BRAKE))
            report(BODYCON_BRAKE);
        break;
    case THROTTLE_CRUISE:
        if (low & BODYCON_BOOSTER)
            m_Gear.ChangeBodyCondition(BODYCON_BOOSTER_ENDING, 0);
        else if (low & BODYCON_BOOSTER_ENDING)
        {
            if (endingFinished()) report(BODYCON_CRUISE);
        }
        else if (!(low & BODYCON_CRUISE))
            report(BODYCON_CRUISE);
        break;
    case THROTTLE_BOOSTER:
        if (low & BODYCON_BOOSTER) break;
        // The booster bit itself changes when the server's answer arrives.
        m_nThrottle = THROTTLE_CRUISE;
        if (m_fBoosterDelay < 0.0f)
        {
            m_fBoosterDelay = kBoosterDelay;
            SendChangeBodyCondition(own, BODYCON_BOOSTER | kOn, 0);
        }
        break;
    default:
        break;
    }
}

void CMyGear::ApplyDamageBits(uint32_t mask)
{
    for (uint32_t bit : BODYCON_DAMAGE_LEVELS) AppSendChangeBodyCondition(bit, 0, (mask & bit) != 0);
}

void CMyGearFlight::ResetThrustState()
{
    m_Gear.Targeting().m_HoveredUnit.Clear();
    m_Gear.Targeting().m_PrimaryTarget.Clear();
    for (CAttackManager* attack : {m_Gear.m_pPrimaryAttack.get(), m_Gear.m_pSecondaryAttack.get()})
        if (attack) attack->m_Candidates.clear();
    m_Gear.Revive().m_bWarningSound[0] = m_Gear.Revive().m_bWarningSound[1] = 0;
    m_nThrottle = THROTTLE_BRAKE;
    const uint16_t own = m_Gear.Pilot().ClientIndex();
    SendChangeBodyCondition(own, BODYCON_LANDED, 0);
    SendChangeBodyCondition(own, kOn, kStoppedHigh);
    m_Gear.ApplyDamageBits(ConditionLow(m_Gear.Pilot().Record().BodyCondition));
    m_Gear.ChangeBodyCondition(0, kStoppedHigh);
}

void CMyGearFlight::UpdateConditionTime()
{
    m_fConditionTime = m_Gear.m_pEffectSet ? m_Gear.GetAnimationTime() : 0.0f;
}
