#pragma once
// The rolling manoeuvre: the double taps that ask for a roll, the request sent and the roll in
// flight.

#include "world/MyGear.h"

class CMyGearRoll
{
public:
    explicit CMyGearRoll(CMyGear& gear) : m_Gear(gear) {}
    CMyGearRoll(const CMyGearRoll&) = delete;
    CMyGearRoll& operator=(const CMyGearRoll&) = delete;

    // Rolling manoeuvre (MyGearRoll.cpp).
    void RollTap(int action);
    int CanRoll() const;
    void UpdateRollInput(float elapsed);
    void StartRoll(BYTE left);
    float UpdateRoll(float elapsed);
    void ResetRollState();
    int IsRollActive() const;
    int32_t IsRollingLeft() const;
    void SetRolling(int32_t value);
    void SetRollingLeft(int32_t value);

    int32_t m_bRollLeftRequest = 0;
    int32_t m_bRollRightRequest = 0;
    int32_t m_bRollLeftSent = 0;
    int32_t m_bRollRightSent = 0;
    float m_fRollSendCooldown = 0.0f;
    float m_fRollTapTimer[2] = {0.5f, 0.5f}; // left, right
    int32_t m_bRollLeft = 0;
    int32_t m_bRollRight = 0;
    float m_fRollTime = 0.0f;
    float m_fRollAngle = 0.0f; // degrees
    D3DXVECTOR3 m_vRollStart{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vRollPoint{0.0f, 0.0f, 0.0f};
    float m_fRollSpeed = 0.0f;
    BYTE m_bySavedFormationShape = 0;
    int32_t m_nLastJoystickRoll = 0;
    int32_t m_bRolling = 0;

private:
    CMyGear& m_Gear;
};
