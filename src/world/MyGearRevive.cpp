// Death, revive and warnings of the own craft.
// Least form until the revive handling is built: the question is only counted, no revive item offered,
// the falling wreck touches nothing and no warning is given.

#include "world/MyGear.h"

void CMyGear::ShowReviveDialog()
{
    ++m_nReviveDialogs;
}

int CMyGear::CanUseReviveItem() const
{
    return 0;
}

int CMyGear::TestFallCollision(float)
{
    return 0;
}

void CMyGear::ClearOtherLockMarks() {}

void CMyGear::UpdateLowGaugeWarning() {}

void CMyGear::CheckEquipment(float) {}
