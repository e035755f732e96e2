// Rolling manoeuvre of the own craft: a double tap asks the server for a roll, whose answer
// starts one full turn about the forward axis in one second.

#include "world/MyGear.h"

#include "faces/EngineServices.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/MyGearRollState.h"

namespace
{
constexpr float kDoubleTapSeconds = 0.24f;
constexpr float kResendSeconds = 2.0f;
constexpr float kRollSeconds = 2.0f;
constexpr float kFullTurn = 6.2831855f;
constexpr uint32_t kRollingHigh = 0x100000;
} // namespace

void CMyGear::RollTap(int action)
{
    if (!CanRoll() || (action != mygear::kActionRollLeft && action != mygear::kActionRollRight)) return;
    const bool left = action == mygear::kActionRollLeft;
    float& timer = m_pRoll->m_fRollTapTimer[left ? 0 : 1];
    const int32_t sent = left ? m_pRoll->m_bRollLeftSent : m_pRoll->m_bRollRightSent;
    if (timer < kDoubleTapSeconds && !sent && m_nThrottle != THROTTLE_BOOSTER)
    {
        m_pRoll->m_bRollLeftRequest = left ? 1 : 0;
        m_pRoll->m_bRollRightRequest = left ? 0 : 1;
    }
    else
        timer = 0.0f;
}

int CMyGear::CanRoll() const
{
    const bool lessonAllows = mygear::TutorialLesson() < 0 || mygear::TutorialLesson() >= 3;
    return lessonAllows && m_nSteeringMode == 1 && m_nUnitState == UNIT_STATE_NORMAL ? 1 : 0;
}

void CMyGear::UpdateRollInput(float elapsed)
{
    for (float& timer : m_pRoll->m_fRollTapTimer)
    {
        timer += elapsed;
        if (timer > 100000.0f) timer = 0.5f;
    }
    const IHudWindows* main = mygear::GameMain();
    const APP_CRAFT_FLAGS& flags = mygear::CraftFlags();
    if (m_pRoll->m_bRolling || IsAppTextInputActive() || mygear::KeyHeld(mygear::kKeySpace) || flags.bFreeCursor ||
        m_bControlSuspended || m_bControlSuspended2 || (main && main->IsOptionWindowShown()) ||
        flags.bFreeCursor2 || m_nUnitState != UNIT_STATE_NORMAL)
        return;
    if (m_pRoll->m_bRollLeftSent || m_pRoll->m_bRollRightSent)
    {
        m_pRoll->m_fRollSendCooldown += elapsed;
        if (!(m_pRoll->m_fRollSendCooldown > kResendSeconds)) return;
        m_pRoll->m_fRollSendCooldown = 0.0f;
        m_pRoll->m_bRollLeftSent = m_pRoll->m_bRollRightSent = 0;
    }
    BYTE left;
    if (m_pRoll->m_bRollLeftRequest)
    {
        m_pRoll->m_bRollLeftSent = 1;
        m_pRoll->m_bRollLeftRequest = 0;
        left = 1;
    }
    else if (m_pRoll->m_bRollRightRequest)
    {
        m_pRoll->m_bRollRightSent = 1;
        m_pRoll->m_bRollRightRequest = 0;
        left = 0;
    }
    else
        return;
    const D3DXVECTOR3 up(m_matWorld._21, m_matWorld._22, m_matWorld._23);
    mygear::WriteRequest(FieldRequests::MoveRolling(m_vPos, m_vForward, up, left));
}

void CMyGear::StartRoll(BYTE left)
{
    m_pRoll->m_bRollLeft = left ? 1 : 0;
    m_pRoll->m_bRollRight = left ? 0 : 1;
    m_pRoll->m_fRollTime = 0.0f;
    m_pRoll->m_bRollLeftSent = m_pRoll->m_bRollRightSent = 0;
    m_pRoll->m_fRollSendCooldown = 0.0f;
    m_pRoll->m_fRollAngle = 0.0f;
    m_pRoll->m_vRollStart = m_pRoll->m_vRollPoint = m_vPos;
    m_bControlSuspended3 = 1;
    m_pRoll->m_bRolling = 1;
    m_pRoll->m_fRollSpeed = m_fSpeed * 0.6666667f;
    if (m_pFormation && m_pFormation->LeadsFlightFormation())
    {
        m_pRoll->m_bySavedFormationShape = m_pFormation->GetFlightShape();
        m_pFormation->SendChangeFlightFormation(0);
    }
    if (HasPos5ItemAttribute())
    {
        for (uint32_t bit : {0x80u, 0x100u, 0x200u, 0x400u}) AppSendChangeBodyCondition(bit, 0, 0);
        AppSendChangeBodyCondition(0, 0x400, 0);
        AppSendChangeBodyCondition(0, kRollingHigh, 0);
    }
    AppSendChangeBodyCondition(0, kRollingHigh, 1);
}

float CMyGear::UpdateRoll(float elapsed)
{
    if (!m_pRoll->m_bRollLeft && !m_pRoll->m_bRollRight) return 0.0f;
    const bool left = m_pRoll->m_bRollLeft != 0;
    m_pRoll->m_fRollTime += elapsed;
    bool byAngle = false;
    if (m_pRoll->m_fRollTime < kRollSeconds)
    {
        m_pRoll->m_fRollAngle += elapsed * 360.0f;
        const float angle = m_pRoll->m_fRollAngle * 0.017453292f;
        if (angle < kFullTurn) return left ? angle : -angle;
        byAngle = true;
    }
    (left ? m_pRoll->m_bRollLeft : m_pRoll->m_bRollRight) = 0;
    m_bControlSuspended3 = 0;
    m_pRoll->m_bRolling = 0;
    m_fYawRate = 0.0f;
    if (ITutorial* tutorial = mygear::RunningTutorial();
        tutorial && tutorial->GetLesson() >= 3 && tutorial->GetStepWord(0) == 2)
        tutorial->MarkRollDone(left);
    if (byAngle && m_pFormation && m_pFormation->LeadsFlightFormation())
        m_pFormation->SendChangeFlightFormation(m_pRoll->m_bySavedFormationShape);
    AppSendChangeBodyCondition(0, kRollingHigh, 0);
    return 0.0f;
}

void CMyGear::ResetRollState()
{
    m_pRoll->m_bRollLeft = m_pRoll->m_bRollRight = m_pRoll->m_bRollLeftSent = m_pRoll->m_bRollRightSent = 0;
    m_pRoll->m_bRollLeftRequest = m_pRoll->m_bRollRightRequest = 0;
    m_pRoll->m_fRollSendCooldown = m_pRoll->m_fRollAngle = m_pRoll->m_fRollSpeed = m_pRoll->m_fRollTime = 0.0f;
    m_pRoll->m_bRolling = 0;
    m_bWarningSound[0] = 0;
    m_pRoll->m_fRollTapTimer[0] = m_pRoll->m_fRollTapTimer[1] = 0.5f;
}
