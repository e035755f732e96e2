#pragma once
// The rolling manoeuvre of the own craft (MyGearRoll.cpp): the double taps that ask for a roll,
// the request sent and the roll in flight. Only world/ reads it; the craft owns it.

#include "platform/D3DXMath.h"
#include "platform/Types.h"

#include <cstdint>

struct MYGEAR_ROLL
{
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
};
