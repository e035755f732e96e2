#pragma once
// The five-button pad that turns the own craft's preview (equipment view, cash shop): buttons 0
// and 1 turn the yaw, 2 and 3 the pitch, 4 sets both back. A pressed turn button stays latched,
// so that the pointer leaving it stops the turn and coming back while it is down turns again.

#include "platform/Types.h"

#include <array>

// What a message did to the pad.
enum class ROTATION_PAD_RESULT
{
    Passed, // not the pad's: the window goes on with it
    Consumed,
    Reset, // consumed, and the preview's angles go back to their start
};

class CRotationPad
{
public:
    static constexpr int kButtonCount = 5;
    static constexpr float kTurnStep = 0.05f;
    static constexpr float kResetYaw = -0.55f;
    static constexpr float kResetPitch = -0.65f;

    // When the latches drop: the equipment view drops them on any release, the cash shop only on
    // a release over one of the pad's buttons.
    enum class LATCH_RELEASE
    {
        AnyRelease,
        ReleaseOverButton,
    };

    // The buttons' areas (open intervals) in the frame the messages' points are given in.
    CRotationPad(const std::array<RECT, kButtonCount>& buttons, LATCH_RELEASE release);

    // Mouse move and left button down or up; every other message passes.
    ROTATION_PAD_RESULT OnMessage(UINT msg, POINT at);
    // One tick of the turn buttons that the pointer holds down.
    void Turn(float& yaw, float& pitch) const;

    // The lit button (-1 none) and its state (0 hovered, 1 pressed, -1 released).
    int GetButton() const { return m_nButton; }
    int GetState() const { return m_nState; }

private:
    std::array<RECT, kButtonCount> m_Buttons;
    LATCH_RELEASE m_Release;
    int m_nButton = -1;
    int m_nState = -1;
    std::array<int, 4> m_bTurning{};
    std::array<int, 4> m_bLatched{};
};
