#pragma once
// The ground under the craft, landing, take-off, the steering mode and the taxi steps on the
// ground.

#include "world/MyGear.h"

class CMyGearLanding
{
public:
    explicit CMyGearLanding(CMyGear& gear) : m_Gear(gear) {}
    CMyGearLanding(const CMyGearLanding&) = delete;
    CMyGearLanding& operator=(const CMyGearLanding&) = delete;

    void UpdateTaxi(float elapsed);
    void ClassifySlope(const D3DXVECTOR3& normal, float groundY);
    float RayHitTerrain(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int steps);
    void UpdateShadow();
    void UpdateLowAltitudeEffect();
    // Landing and take-off (MyGearLanding.cpp).
    void RequestLanding();
    int BeginLanding(int requireObject);
    int UpdateLandingMove(BYTE mode);
    void UpdateObjectBelow();
    int IsFlatSurface(const D3DXVECTOR3& normal);
    int TakeOff();
    float GetTakeoffSpeedFactor() const;
    void SetSteeringMode(int mode);
    void UpdateTaxiStep(float elapsed);
    void SnapToTileCentre();
    int IsTaxiTargetTaken() const;
    void TestTaxiCollision(float elapsed);
    int GetSteeringMode() const { return m_nSteeringMode; }
    // The plain write of the steering mode: unlike SetSteeringMode it leaves the take-off skills be.
    void SetSteeringModeKeepingSkills(int32_t mode) { m_nSteeringMode = mode; }
    int32_t IsLandingActive() const { return m_bLandingActive; }
    void SetLandingActive(int32_t value) { m_bLandingActive = value; }
    void SetLandingTimer(float value) { m_fLandingTimer = value; }
    float GetLandingHeight() const { return m_fLandingHeight; }
    void SetLandingHeight(float value) { m_fLandingHeight = value; }
    void SetLandingMode(BYTE value) { m_byLandingMode = value; }
    const D3DXVECTOR3& GetLandingPoint() const { return m_vLandingPoint; }
    // The factor the running take-off uses; GetTakeoffSpeedFactor says what a take-off would use.
    float GetCurrentTakeoffSpeedFactor() const { return m_fTakeoffSpeedFactor; }
    void SetTakeoffSpeedFactor(float value) { m_fTakeoffSpeedFactor = value; }

    // State words and flags that windows read.
    int32_t m_nSteeringMode = 0; // 1 flying, 0 on the ground or landed
    int32_t m_bTaxiMode = 0;
    int32_t m_bObjectBelow = 1;
    BYTE m_byTileType = 0;
    BYTE m_byGroundEffect = 0; // 1 spray over water, 2 dust over ground
    D3DXVECTOR3 m_vGroundNormal{0.0f, 1.0f, 0.0f};
    int32_t m_bOverObject = 0;
    BYTE m_bySlopeClass = 3; // 3 flat to 0 steep
    int32_t m_bOnGround = 0;
    // Landing and take-off.
    int32_t m_bLandingActive = 0;
    BYTE m_byLandingMode = 0; // 0 scripted, 1 low, 2 high
    D3DXVECTOR3 m_vLandingPoint{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vLandingHeading{1.0f, 0.0f, 0.0f};
    float m_fLandingTimer = 0.0f;
    float m_fLandingHeight = 0.0f;
    float m_fFallTime = 0.0f;
    float m_fLandingRequestCooldown = 2.0f; // counted down by the frame update
    float m_fTakeoffSpeedFactor = 0.0f;
    int32_t m_bViewRestore = 0;
    int32_t m_bLandedThisFrame = 0;
    float m_fLandingZoneTimer = 0.0f;
    int32_t m_bLanded = 0; // the server confirmed the landing; cleared at take-off
    float m_fTurnKind = 0.0f;
    int32_t m_bTaxiRunning = 0;
    float m_fTaxiProgress = 0.0f;
    float m_fTaxiStepTimer = 0.01f;
    D3DXVECTOR3 m_vTaxiStart{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vTaxiTarget{0.0f, 0.0f, 0.0f};
    float m_fTaxiKeyTimer = 0.0f;
    // Drawing and shadow.
    float m_fShadowHalfSize = 15.0f;

private:
    CMyGear& m_Gear;

    // Landing and take-off (MyGearLanding.cpp).
    void SitDown();
    void LevelWings(float elapsed);
};
