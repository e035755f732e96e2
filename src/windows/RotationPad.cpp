/*
 * Turns mouse messages into the state of the pad and, tick by tick, into changes of two angles.
 * OnMessage works out afresh which button is lit and which one turns, while the latches carry over
 * from one message to the next; Turn then only reads the result. A held button therefore keeps
 * turning between messages.
 */
#include "windows/RotationPad.h"

#include "platform/Messages.h"

namespace
{
constexpr int kResetButton = 4;

bool PadButtonHit(const RECT& r, POINT at)
{
    // The edges do not count: with left 10 and right 30, x hits from 11 to 29.
    return r.left < at.x && at.x < r.right && r.top < at.y && at.y < r.bottom;
}
} // namespace

CRotationPad::CRotationPad(const std::array<RECT, kButtonCount>& buttons, LATCH_RELEASE release)
    : m_Buttons(buttons), m_Release(release)
{
}

ROTATION_PAD_RESULT CRotationPad::OnMessage(UINT msg, POINT at)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP)
        return ROTATION_PAD_RESULT::Passed;
    m_bTurning.fill(0);
    m_nButton = -1;
    m_nState = -1;
    if (msg == WM_LBUTTONUP && m_Release == LATCH_RELEASE::AnyRelease) m_bLatched.fill(0);
    for (int b = 0; b < kButtonCount; ++b)
    {
        if (!PadButtonHit(m_Buttons[static_cast<size_t>(b)], at)) continue;
        m_nButton = b;
        if (msg == WM_MOUSEMOVE)
        {
            m_nState = 0;
            // The reset button has no latch: the arrays hold four items, so index 4 must not reach
            // them.
            if (b != kResetButton && m_bLatched[static_cast<size_t>(b)])
            {
                m_nState = 1;
                m_bTurning[static_cast<size_t>(b)] = 1;
            }
            return ROTATION_PAD_RESULT::Passed;
        }
        if (msg == WM_LBUTTONDOWN)
        {
            m_nState = 1;
            if (b == kResetButton) return ROTATION_PAD_RESULT::Reset;
            m_bTurning[static_cast<size_t>(b)] = m_bLatched[static_cast<size_t>(b)] = 1;
            return ROTATION_PAD_RESULT::Consumed;
        }
        m_bLatched.fill(0);
        return ROTATION_PAD_RESULT::Consumed;
    }
    return ROTATION_PAD_RESULT::Passed;
}

void CRotationPad::Turn(float& yaw, float& pitch) const
{
    const float turns[4] = {+kTurnStep, -kTurnStep, +kTurnStep, -kTurnStep};
    // Buttons 0 and 1 change the yaw by +0.05 and -0.05, buttons 2 and 3 the pitch.
    for (size_t b = 0; b < m_bTurning.size(); ++b)
        if (m_bTurning[b]) (b < 2 ? yaw : pitch) += turns[b];
}
