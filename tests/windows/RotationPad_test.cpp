// The preview's rotation pad: what the pointer lights, which buttons turn on a tick, and when a
// latched button turns again, for both ways of dropping the latches.
#include "platform/Messages.h"
#include "windows/RotationPad.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using PAD = CRotationPad;
using RESULT = ROTATION_PAD_RESULT;

// Each case sends its messages to a new pad through OnMessage, then lets Turn act once and
// compares result, lit button, state and angles. Buttons 0 and 1 at the sides turn the yaw up and
// down, 2 and 3 above and below do the same for the pitch, and 4 in the middle resets. A press
// latches a turn button, and it turns only while the pointer is over it.
constexpr std::array<RECT, PAD::kButtonCount> kPadButtons = {{
    {0, 10, 12, 32}, {34, 10, 46, 32}, {13, 2, 33, 12}, {13, 28, 33, 40}, {13, 15, 33, 27},
}};
// A point inside each button, and one beside the pad.
constexpr POINT kOnButton[PAD::kButtonCount] = {{6, 20}, {40, 20}, {20, 7}, {20, 34}, {20, 20}};
constexpr POINT kAway{100, 100};

struct PAD_STEP
{
    UINT Msg;
    POINT At;
};

struct PAD_CASE
{
    const char* Name;
    // Decides which button-up drops the latch. After a press on button 2, a release at kAway and a
    // return, AnyRelease gives state 0 and no turn, while ReleaseOverButton gives state 1 and
    // another step.
    PAD::LATCH_RELEASE Release;
    std::vector<PAD_STEP> Steps;
    RESULT Last;         // what the last step did
    // State is 1 for pressed or latched, 0 for merely hovered and -1 for neither. Right after a
    // release over button 2 the button still reads 2 with state -1; hovering gives 0 again on a
    // mouse move.
    int Button, State;   // lit after it
    float Yaw, Pitch;    // one tick's turn after it
};

TEST(RotationPad, LightsTurnsAndLatchesItsButtons)
{
    constexpr auto any = PAD::LATCH_RELEASE::AnyRelease;
    constexpr auto over = PAD::LATCH_RELEASE::ReleaseOverButton;
    constexpr float step = PAD::kTurnStep;
    // In the last case x = 12 is the right edge of button 0 and button 4 starts at 13, so the
    // press hits neither.
    const PAD_CASE cases[] = {
        {"hover", any, {{WM_MOUSEMOVE, kOnButton[2]}}, RESULT::Passed, 2, 0, 0, 0},
        {"press turns", any, {{WM_LBUTTONDOWN, kOnButton[0]}}, RESULT::Consumed, 0, 1, +step, 0},
        {"each turn button", any, {{WM_LBUTTONDOWN, kOnButton[3]}}, RESULT::Consumed, 3, 1, 0, -step},
        {"leaving stops", any, {{WM_LBUTTONDOWN, kOnButton[1]}, {WM_MOUSEMOVE, kAway}},
         RESULT::Passed, -1, -1, 0, 0},
        {"coming back latched turns again", any,
         {{WM_LBUTTONDOWN, kOnButton[1]}, {WM_MOUSEMOVE, kAway}, {WM_MOUSEMOVE, kOnButton[1]}},
         RESULT::Passed, 1, 1, -step, 0},
        {"another button is not latched", any, {{WM_LBUTTONDOWN, kOnButton[1]}, {WM_MOUSEMOVE, kOnButton[0]}},
         RESULT::Passed, 0, 0, 0, 0},
        {"release over it", any, {{WM_LBUTTONDOWN, kOnButton[2]}, {WM_LBUTTONUP, kOnButton[2]}},
         RESULT::Consumed, 2, -1, 0, 0},
        {"release elsewhere drops the latch", any,
         {{WM_LBUTTONDOWN, kOnButton[2]}, {WM_LBUTTONUP, kAway}, {WM_MOUSEMOVE, kOnButton[2]}},
         RESULT::Passed, 2, 0, 0, 0},
        {"release elsewhere keeps the latch", over,
         {{WM_LBUTTONDOWN, kOnButton[2]}, {WM_LBUTTONUP, kAway}, {WM_MOUSEMOVE, kOnButton[2]}},
         RESULT::Passed, 2, 1, 0, +step},
        {"release over a button drops every latch", over,
         {{WM_LBUTTONDOWN, kOnButton[2]}, {WM_LBUTTONUP, kOnButton[4]}, {WM_MOUSEMOVE, kOnButton[2]}},
         RESULT::Passed, 2, 0, 0, 0},
        {"reset", any, {{WM_LBUTTONDOWN, kOnButton[4]}}, RESULT::Reset, 4, 1, 0, 0},
        {"the reset button never latches", any,
         {{WM_LBUTTONDOWN, kOnButton[4]}, {WM_MOUSEMOVE, kOnButton[4]}},
         RESULT::Passed, 4, 0, 0, 0},
        {"other messages pass untouched", any, {{WM_LBUTTONDOWN, kOnButton[0]}, {WM_RBUTTONDOWN, kAway}},
         RESULT::Passed, 0, 1, +step, 0},
        {"borders are outside", any, {{WM_LBUTTONDOWN, {12, 20}}}, RESULT::Passed, -1, -1, 0, 0},
    };
    for (const PAD_CASE& c : cases)
    {
        PAD pad(kPadButtons, c.Release);
        RESULT last = RESULT::Passed;
        for (const PAD_STEP& s : c.Steps) last = pad.OnMessage(s.Msg, s.At);
        // Starting from 1 instead of 0 shows that Turn adds to the angles. The reset case also
        // expects 1 afterwards: the pad only reports Reset and leaves the angles to its caller.
        float yaw = 1.0f, pitch = 1.0f;
        pad.Turn(yaw, pitch);
        EXPECT_EQ(last, c.Last) << c.Name;
        EXPECT_EQ(pad.GetButton(), c.Button) << c.Name;
        EXPECT_EQ(pad.GetState(), c.State) << c.Name;
        EXPECT_FLOAT_EQ(yaw, 1.0f + c.Yaw) << c.Name;
        EXPECT_FLOAT_EQ(pitch, 1.0f + c.Pitch) << c.Name;
    }
}
} // namespace
