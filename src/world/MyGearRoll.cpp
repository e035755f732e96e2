// Rolling manoeuvre of the own craft: a double tap asks the server for a roll, whose answer
// starts one full turn about the forward axis in one second.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/EngineServices.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"

namespace
{
// The longest gap between two taps of a double tap. The tap timers start at 0.5, above this limit,
// so a first tap can't pass for a second one.
constexpr float kDoubleTapSeconds = 0.24f;
constexpr float kResendSeconds = 2.0f;
// The time limit of a roll. At 360 degrees a second the full turn ends it after about one second,
// so this limit takes effect only when a very long frame jumps past it.
constexpr float kRollSeconds = 2.0f;
constexpr float kFullTurn = 6.2831855f;
constexpr uint32_t kRollingHigh = 0x100000;
// The thrust the craft shows, the stopped bit of the high word and the rolling bit.
constexpr uint32_t kRollClearsLow = BODYCON_BRAKE | BODYCON_CRUISE | BODYCON_BOOSTER | BODYCON_BOOSTER_ENDING;
constexpr uint32_t kRollClearsHigh = 0x400 | kRollingHigh;
} // namespace

// Notes a request on the second quick tap to the same side; UpdateRollInput sends it later. Each
// side has its own timer, so a left tap followed by a right tap is no double tap.
void CMyGearRoll::RollTap(int action)
{
    if (!CanRoll() || (action != mygear::kActionRollLeft && action != mygear::kActionRollRight)) return;
    const bool left = action == mygear::kActionRollLeft;
    float& timer = m_fRollTapTimer[left ? 0 : 1];
    const int32_t sent = left ? m_bRollLeftSent : m_bRollRightSent;
    // Taps 0.2 seconds apart make a request. At 0.3 seconds the later tap resets the timer and
    // counts as a new first tap, as does a tap during booster or while a request for that side is
    // unanswered.
    if (timer < kDoubleTapSeconds && !sent && m_Gear.Flight().m_nThrottle != THROTTLE_BOOSTER)
    {
        // Setting both flags lets the newer request replace one for the other side.
        m_bRollLeftRequest = left ? 1 : 0;
        m_bRollRightRequest = left ? 0 : 1;
    }
    else
        timer = 0.0f;
}

// A roll needs steering mode 1 and the normal unit state. Tutorial lessons 0 to 2 forbid it; a
// lesson number below 0 does not.
int CMyGearRoll::CanRoll() const
{
    const bool lessonAllows = mygear::TutorialLesson() < 0 || mygear::TutorialLesson() >= 3;
    return lessonAllows && m_Gear.Landing().m_nSteeringMode == 1 && m_Gear.m_nUnitState == UNIT_STATE_NORMAL
               ? 1
               : 0;
}

// Ages the tap timers and sends at most one roll request. The roll itself begins in StartRoll, not
// here.
void CMyGearRoll::UpdateRollInput(float elapsed)
{
    // The timers run before the tests below, so taps grow old even while controls are blocked.
    for (float& timer : m_fRollTapTimer)
    {
        timer += elapsed;
        // Keeps the timer bounded; 0.5 is still beyond the double-tap limit, so the wrap can't
        // fake a first tap.
        if (timer > 100000.0f) timer = 0.5f;
    }
    const ICityWindows* city = faces::City();
    const APP_CRAFT_FLAGS& flags = mygear::CraftFlags();
    // A pending request is not dropped by this return; it stays set for a later frame.
    if (m_bRolling || IsAppTextInputActive() || mygear::KeyHeld(mygear::kKeySpace) || flags.bFreeCursor ||
        m_Gear.Input().m_bControlSuspended || m_Gear.Input().m_bControlSuspended2 ||
        (city && city->IsOptionWindowShown()) || flags.bFreeCursor2 ||
        m_Gear.m_nUnitState != UNIT_STATE_NORMAL)
        return;
    // One request at a time: nothing more goes out until StartRoll clears the sent flags or two
    // seconds have passed without it.
    if (m_bRollLeftSent || m_bRollRightSent)
    {
        m_fRollSendCooldown += elapsed;
        if (!(m_fRollSendCooldown > kResendSeconds)) return;
        m_fRollSendCooldown = 0.0f;
        m_bRollLeftSent = m_bRollRightSent = 0;
    }
    BYTE left;
    if (m_bRollLeftRequest)
    {
        m_bRollLeftSent = 1;
        m_bRollLeftRequest = 0;
        left = 1;
    }
    else if (m_bRollRightRequest)
    {
        m_bRollRightSent = 1;
        m_bRollRightRequest = 0;
        left = 0;
    }
    else
        return;
    // The second row of the world matrix is the up axis, so the request carries the present bank
    // of the craft.
    const D3DXVECTOR3 up(m_Gear.m_matWorld._21, m_Gear.m_matWorld._22, m_Gear.m_matWorld._23);
    mygear::WriteRequest(FieldRequests::MoveRolling(m_Gear.m_vPos, m_Gear.m_vForward, up, left));
}

// Begins the turn that UpdateRoll carries on. It clears the sent flags and suspends control until
// UpdateRoll ends the roll.
void CMyGearRoll::StartRoll(BYTE left)
{
    m_bRollLeft = left ? 1 : 0;
    m_bRollRight = left ? 0 : 1;
    m_fRollTime = 0.0f;
    m_bRollLeftSent = m_bRollRightSent = 0;
    m_fRollSendCooldown = 0.0f;
    m_fRollAngle = 0.0f;
    m_vRollStart = m_vRollPoint = m_Gear.m_vPos;
    m_Gear.Input().m_bControlSuspended3 = 1;
    m_bRolling = 1;
    m_fRollSpeed = m_Gear.Flight().m_fSpeed * 0.6666667f;
    if (m_Gear.m_pFormation && m_Gear.m_pFormation->LeadsFlightFormation())
    {
        // The leader keeps the present shape so that UpdateRoll can bring it back, and puts the
        // formation in shape 0 for the roll.
        m_bySavedFormationShape = m_Gear.m_pFormation->GetFlightShape();
        m_Gear.m_pFormation->SendChangeFlightFormation(0);
    }
    // With this armour the thrust, stopped and rolling bits go off together as the roll starts: one
    // switch and one message. Bits meant to change one by one, as the damage bits, get a switch each.
    if (m_Gear.HasPos5ItemAttribute()) AppSendChangeBodyCondition(kRollClearsLow, kRollClearsHigh, 0);
    // Must come after the switch above, whose mask also contains the rolling bit and would put it
    // out again.
    AppSendChangeBodyCondition(0, kRollingHigh, 1);
}

// Returns the roll angle in radians for this frame, positive to the left and negative to the
// right, and 0 when no roll runs or this call ends it.
float CMyGearRoll::UpdateRoll(float elapsed)
{
    if (!m_bRollLeft && !m_bRollRight) return 0.0f;
    const bool left = m_bRollLeft != 0;
    m_fRollTime += elapsed;
    bool byAngle = false;
    if (m_fRollTime < kRollSeconds)
    {
        m_fRollAngle += elapsed * 360.0f;
        // The field holds degrees: after 0.25 seconds it is 90, which makes 1.5708 radians here.
        const float angle = m_fRollAngle * 0.017453292f;
        if (angle < kFullTurn) return left ? angle : -angle;
        byAngle = true;
    }
    (left ? m_bRollLeft : m_bRollRight) = 0;
    m_Gear.Input().m_bControlSuspended3 = 0;
    m_bRolling = 0;
    // A yaw rate still held would have the craft come out of the roll turning.
    m_Gear.Flight().m_fYawRate = 0.0f;
    if (ITutorial* tutorial = mygear::RunningTutorial();
        tutorial && tutorial->GetLesson() >= 3 && tutorial->GetStepWord(0) == 2)
        tutorial->MarkRollDone(left);
    // Only a completed turn sends the saved shape back; a roll ended by the time limit does not.
    if (byAngle && m_Gear.m_pFormation && m_Gear.m_pFormation->LeadsFlightFormation())
        m_Gear.m_pFormation->SendChangeFlightFormation(m_bySavedFormationShape);
    AppSendChangeBodyCondition(0, kRollingHigh, 0);
    return 0.0f;
}

// Returns the roll to its starting values on this side only; no message goes out. The tap timers
// go to 0.5 rather than 0, which would make the next tap a double tap.
void CMyGearRoll::ResetRollState()
{
    m_bRollLeft = m_bRollRight = m_bRollLeftSent = m_bRollRightSent = 0;
    m_bRollLeftRequest = m_bRollRightRequest = 0;
    m_fRollSendCooldown = m_fRollAngle = m_fRollSpeed = m_fRollTime = 0.0f;
    m_bRolling = 0;
    m_Gear.Revive().m_bWarningSound[0] = 0;
    m_fRollTapTimer[0] = m_fRollTapTimer[1] = 0.5f;
}
