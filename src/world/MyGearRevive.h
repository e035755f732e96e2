#pragma once
// Going down, the revive offer, the fall test and the low-gauge and equipment warnings.

#include "world/MyGear.h"

class CMyGearRevive
{
public:
    explicit CMyGearRevive(CMyGear& gear) : m_Gear(gear) {}
    CMyGearRevive(const CMyGearRevive&) = delete;
    CMyGearRevive& operator=(const CMyGearRevive&) = delete;

    // Going down and body-condition changes (MyGearDeath.cpp).
    void OnDead();
    void OfferRevive();
    void OnBodyConditionChange(uint32_t low, uint32_t high);
    // Death, revive and warnings (MyGearRevive.cpp).
    void ShowReviveDialog();
    int CanUseReviveItem() const;
    int TestFallCollision(float elapsed);
    void ClearOtherLockMarks();
    void UpdateLowGaugeWarning();
    void CheckEquipment(float elapsed);
    void SetWreckValue(float value) { m_fWreckValue = value; }

    float m_fDeathDelay = 0.0f;
    // Death and warnings.
    int32_t m_nWarningLevel = 0;
    float m_fEquipCheckTimer = 0.0f;
    int32_t m_bWarningSound[2] = {};
    float m_fWreckValue = 0.0f;

private:
    CMyGear& m_Gear;
};
