// Rolling manoeuvre of the own craft.
// Least form until the roll is built: a double tap requests a roll as the input handler reads it,
// the tap timers run and the server's answer starts the roll's state; no roll is sent or flown.

#include "world/MyGear.h"

#include "windows/war/Tutorial.h"
#include "world/MyGearInternal.h"

using namespace mygear;

namespace
{
constexpr int kRollLeft = 30, kRollRight = 32;
constexpr float kDoubleTapSeconds = 0.24f;
} // namespace

void CMyGear::RollTap(int action)
{
    if (!CanRoll() || (action != kRollLeft && action != kRollRight)) return;
    const bool left = action == kRollLeft;
    float& timer = m_fRollTapTimer[left ? 0 : 1];
    const int32_t sent = left ? m_bRollLeftSent : m_bRollRightSent;
    if (timer < kDoubleTapSeconds && !sent && m_nThrottle != THROTTLE_BOOSTER)
    {
        m_bRollLeftRequest = left ? 1 : 0;
        m_bRollRightRequest = left ? 0 : 1;
    }
    else
        timer = 0.0f;
}

int CMyGear::CanRoll() const
{
    const bool lessonAllows = !IsTutorialRunning() || g_pTutorial->m_nLesson >= 3;
    return lessonAllows && m_nSteeringMode == 1 && m_nUnitState == UNIT_STATE_NORMAL ? 1 : 0;
}

void CMyGear::UpdateRollInput(float elapsed)
{
    for (float& timer : m_fRollTapTimer)
    {
        timer += elapsed;
        if (timer > 100000.0f) timer = 0.5f;
    }
}

void CMyGear::StartRoll(BYTE left)
{
    m_bRollLeft = left ? 1 : 0;
    m_bRollRight = left ? 0 : 1;
    m_fRollTime = 0.0f;
    m_bRollLeftSent = m_bRollRightSent = 0;
    m_fRollSendCooldown = 0.0f;
    m_fRollAngle = 0.0f;
    m_vRollStart = m_vRollPoint = m_vPos;
    m_bControlSuspended3 = 1;
    m_bRolling = 1;
    m_fRollSpeed = m_fSpeed * 0.6666667f;
}

float CMyGear::UpdateRoll(float)
{
    return 0.0f;
}

void CMyGear::ResetRollState()
{
    m_bRollLeft = m_bRollRight = m_bRollLeftSent = m_bRollRightSent = 0;
    m_bRollLeftRequest = m_bRollRightRequest = 0;
    m_fRollSendCooldown = m_fRollAngle = m_fRollSpeed = m_fRollTime = 0.0f;
    m_bRolling = 0;
    m_bWarningSound[0] = 0;
    m_fRollTapTimer[0] = m_fRollTapTimer[1] = 0.5f;
}
