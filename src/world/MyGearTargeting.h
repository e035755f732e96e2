#pragma once
// The cursor ray, lock-on and the aim of the weapons, and the weapon state the shots read.

#include "world/MyGear.h"

class CMyGearTargeting
{
public:
    explicit CMyGearTargeting(CMyGear& gear) : m_Gear(gear) {}
    CMyGearTargeting(const CMyGearTargeting&) = delete;
    CMyGearTargeting& operator=(const CMyGearTargeting&) = delete;

    void UpdateWeapons(float elapsed);
    // Whether the frame's firing is blocked (the interface, the craft's state, a roll, a
    // suspended control; the event flight only with withEventFlight).
    bool IsFiringBlocked(bool withEventFlight) const;
    // Aim direction (MyGearAim.cpp).
    void UpdateGroundAim();
    void UpdateHeldAim();
    void LimitAimGround(D3DXVECTOR3& aim, D3DXVECTOR3& up);
    void LimitAimFlight(D3DXVECTOR3& aim, D3DXVECTOR3& up);
    // Cursor targeting and lock-on (MyGearTargeting.cpp).
    void UpdateCursorRay();
    void UpdateTargeting();
    void Unlock();
    uint16_t GetLockedTargetIndex() const;
    uint16_t GetTargetIndex(const CUnit* unit) const;
    int IsTargetOccluded(CUnit* unit) const;
    int CanAttackOtherGear(uint16_t clientIndex) const;
    void UpdateForwardAimPoint();
    void UpdateRadarAimPoint();
    void OnPrimaryBulletsReloaded(const uint8_t* body, size_t length);
    void OnSecondaryBulletsReloaded(const uint8_t* body, size_t length);
    int IsTurretOnTarget() const { return m_bAimSnapped; }
    UNIT_LINK& GetPrimaryTarget() { return m_PrimaryTarget; }
    UNIT_LINK& GetSecondaryTarget() { return m_SecondaryTarget; }
    BYTE GetWeaponStatus() const { return m_byWeaponStatus; }
    UNIT_LINK& GetHoveredUnit() { return m_HoveredUnit; }
    const UNIT_LINK& GetHoveredUnit() const { return m_HoveredUnit; }
    const UNIT_LINK& GetPrimaryTarget() const { return m_PrimaryTarget; }
    int32_t IsShotIncoming() const { return m_bIncomingShot; }
    void SetShotIncoming(int32_t value) { m_bIncomingShot = value; }
    int32_t IsMissileImmune() const { return m_bMissileImmune; }
    void SetMissileImmune(int32_t value) { m_bMissileImmune = value; }
    void MarkTargetLost(uint16_t index, float seconds)
    {
        m_bTargetLost = 1;
        m_fTargetLostTimer = seconds;
        m_nTargetLostIndex = index;
    }
    uint16_t GetTargetLostIndex() const { return m_nTargetLostIndex; }
    float GetTargetLostTimer() const { return m_fTargetLostTimer; }
    int32_t IsWeaponsEnabled() const { return m_bWeaponsEnabled; }
    void SetWeaponsEnabled(int32_t value) { m_bWeaponsEnabled = value; }
    void SetWeaponStatus(BYTE value) { m_byWeaponStatus = value; }

    int32_t m_bWeaponsEnabled = 1;
    int32_t m_bTargetLost = 0;
    float m_fTargetLostTimer = 0.0f;
    uint16_t m_nTargetLostIndex = 0;
    BYTE m_byWeaponStatus = 0; // low four bits: the weapon aim is to be reported
    // Targeting and aim.
    POINT m_ptCursor{};       // client pixels after the interface layout
    POINT m_ptCursorOffset{}; // from the screen centre
    D3DXVECTOR3 m_vCursorRay{0.0f, 0.0f, 1.0f};
    // Named by client index: the scene may delete the units.
    UNIT_LINK m_PrimaryTarget;   // the lock-on target
    UNIT_LINK m_SecondaryTarget; // the second lock-on: the secondary weapon's target
    UNIT_LINK m_HoveredUnit;     // the unit the cursor settled on this frame
    D3DXVECTOR3 m_vAimDir{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 m_vAimUp{0.0f, 1.0f, 0.0f};
    D3DXMATRIX m_mWeaponMount{}; // of the skill stance, relative to the world matrix
    int32_t m_bAimSnapped = 0;
    D3DXVECTOR3 m_vAimPoint{0.0f, 0.0f, 0.0f};
    // Weapon state that the shots and the weapon-use objects read and write.
    int32_t m_bIncomingShot = 0;  // a guided shot chases the craft
    int32_t m_bMissileImmune = 0; // guided shots cannot hurt the craft: the radar gives no warning
    int32_t m_nIncomingShots = 0;
    int32_t m_bTargetKey = 0;  // the target key was pressed; the safe-zone notice clears it
    // The target selection asks these two, but no step of the game sets either.
    int32_t m_bTargetingSuspended = 0;
    int32_t m_bTargetTracking = 0;

private:
    CMyGear& m_Gear;
};
