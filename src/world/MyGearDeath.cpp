// Going down and body-condition changes of the own craft.
// Least form until the death handling is built: the craft stops dead at once and the revive
// offer is made; a new body condition is applied as it comes.

#include "world/MyGear.h"

#include "app/AppServices.h"

void CMyGear::OnDead()
{
    m_fSpeed = 0.0f;
    m_PrimaryTarget.Clear();
    m_SecondaryTarget.Clear();
    m_bLandingCinema = 0;
    OfferRevive();
    m_nUnitState = UNIT_STATE_DEAD;
    if (g_fBattleCooldown < 5.0f) g_fBattleCooldown = 5.0f;
}

void CMyGear::OfferRevive()
{
    ShowReviveDialog();
}

void CMyGear::OnBodyConditionChange(uint32_t low, uint32_t high)
{
    ApplyBodyCondition(low, high);
}
