#pragma once
// The flight model: steering, speed and thrust, the booster, ground movement of the A-gear and
// formation
// flight.

#include "world/MyGear.h"

class CMyGearFlight
{
public:
    explicit CMyGearFlight(CMyGear& gear) : m_Gear(gear) {}
    CMyGearFlight(const CMyGearFlight&) = delete;
    CMyGearFlight& operator=(const CMyGearFlight&) = delete;

    void UpdateBooster(float elapsed);
    // The reference speed of the speed checks: the speed as the collisions report it.
    float GetReferenceSpeed() const { return m_fPitchDrag; }
    // Flight model (MyGearFlight.cpp).
    void UpdateFlight(float elapsed);
    void UpdateSpeed(float elapsed, int slideDirection);
    // Takes a thrust state (THROTTLE_*) and eases the speed towards that state's speed.
    void UpdateThrottle(float elapsed, int direction);
    void LevelAttitude(float elapsed, BYTE levelPitch);
    void UpdateBankAndMatrix(float elapsed);
    // The turret and weapon mounts from the world matrix and the aim direction.
    void PlaceWeaponMounts();
    // Ground movement of the A-gear (MyGearGroundMove.cpp).
    void UpdateGroundMove(float elapsed);
    void RebuildFrame(float elapsed);
    // Thrust state and body-condition messages (MyGearThrust.cpp).
    void UpdateThrustCondition();
    void ResetThrustState();
    void UpdateConditionTime();
    // Formation steering, taxi steps and aim points (MyGearSteering.cpp).
    void UpdateFormationSteering();
    void UpdatePlacement(float elapsed);
    void MoveBitLocally(CMonsterUnit& bit);
    void JoinFormationFlight();
    // Copies the formation's flight record out (zeros without a formation) and returns `out`.
    FORMATION_FLIGHT_POSITION& GetFormationPosition(FORMATION_FLIGHT_POSITION& out) const;
    // Ends formation flight and clears both turn rates.
    void LeaveFormationFlight();
    // Ends formation flight; the turn rates stay as they are (a craft going down).
    void EndFormationFlight();
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float value) { m_fSpeed = value; }
    BYTE GetSkillMode() const { return m_bySkillMode; }
    void SetSkillMode(BYTE value) { m_bySkillMode = value; }
    void SetThrottle(int32_t value) { m_nThrottle = value; }
    int32_t GetThrottle() const { return m_nThrottle; }
    void SetMoveDir(const D3DXVECTOR3& value) { m_vMoveDir = value; }
    void ClearTurnRates() { m_fPitchRate = m_fYawRate = m_fSlide = 0.0f; }
    float GetBooster() const { return m_fBooster; }
    float GetBoosterMax() const { return m_fBoosterMax; }
    int32_t IsHeld() const { return m_bHold; }
    void SetHold(int32_t value) { m_bHold = value; }

    // Engine, speed and gauges.
    float m_fSpeed = 0.0f;
    float m_fTurnRate = 0.5f;
    float m_fBoosterMax = 1.0f;
    float m_fBooster = 0.0f;
    int32_t m_bBoosterUsable = 1;
    int32_t m_bBoosterReady = 1;
    float m_fHeightOffset = 7.087f; // the craft's origin above the surface it rests on
    int32_t m_nThrottle = THROTTLE_BRAKE;
    int32_t m_nBoosterHold = -1; // the booster gauge drains only while this is -1
    BYTE m_bySkillMode = 0;      // flight mode: 1 and 3 while a multi-target skill runs, 2 in siege
    D3DXVECTOR3 m_vPrevPos{-1.0f, -1.0f, -1.0f};
    // Flight model.
    D3DXVECTOR3 m_vTargetPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vMoveDir{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 m_vGroundUp{0.0f, 1.0f, 0.0f}; // the vertical reference
    float m_fPitchDrag = 0.0f;
    float m_fPitchRate = 0.0f;
    float m_fYawRate = 0.0f;
    float m_fYawInput = 0.0f;
    float m_fSlide = 0.0f;
    float m_fBankFactor = 2.0f;
    float m_fBankAngle = 0.0f;
    float m_fBoosterTimer = 0.0f;
    int32_t m_bCanMove = 1;
    // A game window holds the controls; no window sets it (the lucky machine leaves it alone).
    int32_t m_bGameWindowActive = 0;
    int32_t m_bHold = 0; // a skill holds the craft without steering
    // Follows the own formation's leader in formation flight: 1 boosting with it, 2 braking, -1 its
    // high-word boost.
    int32_t m_nFormationFlightMode = 0;
    // Thrust state.
    float m_fBoosterDelay = 0.2f;
    float m_fBoostTimer = 0.2f;
    float m_fConditionTime = 0.0f;
    // Formation steering, taxi steps and aim points.
    POINT m_ptSmoothedCursor{};
    D3DXVECTOR3 m_vTurretPoint{0.0f, 0.0f, 0.0f};
    float m_fScreenPos[3] = {};

private:
    CMyGear& m_Gear;

    // Flight model (MyGearFlight.cpp).
    void SteerByCursor(float elapsed);
    void FlyNormal(float elapsed);
    void FlyScripted(float elapsed);
    void FlyFalling(float elapsed);
    void LieDead();
    void FlyLanding(float elapsed);
    void FlyLanded(float elapsed);
    void FlyTakingOff(float elapsed);
    void BounceOffTile(float elapsed);
    void DropLandingTarget();
    bool MayUseTakeoffKeys() const;
    bool CanStartBooster() const;
    void EaseToTarget(float elapsed);
    // The distance straight down to a map object: 100 while none lies below, 10000 when the ray misses.
    float ObjectSurfaceDistance() const;
    void CopyCinemaPoint(const CCinemaPath& path);
    // Control has come back after a stop: the stop and the stopping skill's flag go. The flight
    // steps leave this out; it is the skills' rule (the craft clears its stop when control returns),
    // and without it the skill check would go on refusing the timed toggle skills and the air-only
    // skill as if the craft still stood.
    void ClearStop();
    // Advances the landing camera path and points the camera from it at the craft; 1 at its end.
    int FollowLandingCinema(float elapsed);
};
