// The joystick over injected controllers: which controller it opens, the names it lists, the
// inputs it offers for binding, its input table and its response curves.
#include "engine/Joystick.h"

#include "platform/GameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Only the name and the button count vary, so the button count can tell a test which controller
// was opened.
orv::INJECTED_CONTROLLER Controller(const std::string& name, int buttons = 4)
{
    orv::INJECTED_CONTROLLER controller;
    controller.name = name;
    controller.objects = {{1, 1, 1, 0, 0, 1}, 2, 1, buttons};
    return controller;
}

class JoystickTest : public testing::Test
{
protected:
    void Inject(const std::vector<orv::INJECTED_CONTROLLER>& controllers)
    {
        orv::InjectGameControllers(controllers);
    }
    void TearDown() override { orv::EndGameControllerInjection(); }
};
} // namespace

TEST_F(JoystickTest, OpensOnlyTheNamedControllerIgnoringCase)
{
    // Two names match "pad" when case is ignored. The first cannot be opened, so a count of 7
    // buttons proves that Create went on to the second. The controller with an empty name shows
    // that an empty request matches nothing, not even that one.
    orv::INJECTED_CONTROLLER unopenable = Controller("Pad");
    unopenable.bCannotOpen = true;
    Inject({Controller("Wheel", 2), unopenable, Controller("PAD", 7), Controller("", 3)});
    struct Case
    {
        const char* wanted;
        HRESULT result;
        int buttons;
    } cases[] = {{"pad", S_OK, 7}, {"", -1, 0}, {"Throttle", -1, 0}};
    for (const Case& c : cases)
    {
        // A new joystick for each case keeps an earlier result from carrying over.
        CJoystick joystick;
        EXPECT_EQ(joystick.Create(nullptr, c.wanted), c.result) << c.wanted;
        EXPECT_EQ(joystick.GetButtonCount(), c.buttons) << c.wanted;
        EXPECT_EQ(joystick.GetDeviceCount(), 4) << "the names are listed even when none opens";
        EXPECT_STREQ(joystick.GetDeviceName(1), "Pad");
    }
}

TEST_F(JoystickTest, NameCaseIsFoldedOnlyForSingleByteCharacters)
{
    // 0x41 'A' and 0x61 'a' as second bytes of a double-byte character are different characters.
    Inject({Controller("\x81\x41")});
    CJoystick joystick;
    // 0x81 leads a double-byte character, so the byte after it must be skipped when folding.
    // Folding byte by byte would turn 0x41 into 0x61 and make the two names equal.
    EXPECT_EQ(joystick.Create(nullptr, "\x81\x61"), -1);
    EXPECT_EQ(joystick.Create(nullptr, "\x81\x41"), S_OK);
}

TEST_F(JoystickTest, ElevenControllersCountNineAndTheLastSlotHoldsTheLastOne)
{
    std::vector<orv::INJECTED_CONTROLLER> controllers;
    // The name table has ten slots, 0 to 9. The count stops at 9, yet slot 9 is still written and
    // ends up with the last name, so "Pad 9" is lost from the list. Create can still open a
    // controller beyond the counted ones.
    for (int i = 0; i < 11; ++i) controllers.push_back(Controller("Pad " + std::to_string(i)));
    Inject(controllers);
    CJoystick joystick;
    EXPECT_EQ(joystick.Create(nullptr, "Pad 10"), S_OK);
    EXPECT_EQ(joystick.GetDeviceCount(), 9);
    EXPECT_STREQ(joystick.GetDeviceName(8), "Pad 8");
    EXPECT_STREQ(joystick.GetDeviceName(9), "Pad 10");
    EXPECT_EQ(joystick.GetDeviceName(10), nullptr);
    EXPECT_EQ(joystick.GetDeviceName(-1), nullptr);
}

TEST_F(JoystickTest, AssignableInputsListAxesHatAndAtMostTwentyFourButtons)
{
    Inject({Controller("Many", 30), Controller("Few", 3)});
    {
        // The inner scope destroys this joystick before the check that follows it, because
        // GetJoystickAssignment works on the table of a living joystick.
        CJoystick joystick;
        ASSERT_EQ(joystick.Create(nullptr, "Many"), S_OK);
        // Buttons start at entry 16, so 24 of the 30 fit: 16 + 24 = 40, with 39 as the last entry.
        EXPECT_EQ(joystick.GetAssignmentCount(), 40);
        const JOYSTICK_ASSIGNMENT* left = GetJoystickAssignment(12);
        ASSERT_NE(left, nullptr);
        // Input 8 is the first hat, the same index Poll fills, and 27000 is 270 degrees in
        // hundredths, which is left.
        EXPECT_EQ(left->nInput, 8);
        EXPECT_EQ(left->nValue, 27000);
        EXPECT_STREQ(left->szName, "十字按钮-左");
        EXPECT_STREQ(GetJoystickAssignment(3)->szName, "Y Axis(+)");
        const JOYSTICK_ASSIGNMENT* last = GetJoystickAssignment(39);
        ASSERT_NE(last, nullptr);
        // Button n, counted from 1, is input 11 + n, so button 24 is input 35.
        EXPECT_EQ(last->nInput, 11 + 24);
        EXPECT_EQ(last->nValue, 1);
        EXPECT_STREQ(last->szName, "按钮24");
        EXPECT_EQ(GetJoystickAssignment(40), nullptr);
    }
    EXPECT_EQ(GetJoystickAssignment(0), nullptr) << "no joystick, no table";

    CJoystick joystick;
    ASSERT_EQ(joystick.Create(nullptr, "Few"), S_OK);
    EXPECT_EQ(joystick.GetAssignmentCount(), 19);
    EXPECT_STREQ(GetJoystickAssignment(16)->szName, "按钮1");
    EXPECT_EQ(GetJoystickAssignment(19), nullptr) << "free entry";
    // Both start at 0 so that the -1 values must have been written by the call: a free entry
    // reports -1 rather than leaving the outputs alone.
    int input = 0, value = 0;
    joystick.GetAssignmentInput(19, &input, &value);
    EXPECT_EQ(input, -1);
    EXPECT_EQ(value, -1);
    joystick.GetAssignmentInput(40, &input, &value);
    EXPECT_EQ(input, -1);
    joystick.GetAssignmentInput(18, &input, &value);
    // Entry 18 is the third button, since 18 - 16 + 1 = 3, and its input is 11 + 3 = 14.
    EXPECT_EQ(input, 14);
    EXPECT_EQ(value, 1);
}

TEST_F(JoystickTest, PollFillsTheInputTableAndMarksWhatChanged)
{
    Inject({Controller("Pad")});
    CJoystick joystick;
    ASSERT_EQ(joystick.Create(nullptr, "Pad"), S_OK);
    orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
    state.lAxis[1] = -750;
    state.lSlider[1] = 321;
    state.dwPov[0] = 9000;
    state.rgbButtons[0] = 0x80;
    // Buttons fill the table from index 12, so button 127 lands at 12 + 127 = 139, and index 140
    // just past it reads 0.
    state.rgbButtons[127] = 0x80;
    state.rgbButtons[2] = 0x7F; // only the high bit means pressed
    orv::SetInjectedControllerState(0, state);
    ASSERT_EQ(joystick.Poll(), S_OK);
    EXPECT_EQ(joystick.GetState(1), -750);
    EXPECT_EQ(joystick.GetState(7), 321);
    EXPECT_EQ(joystick.GetState(8), 9000);
    EXPECT_EQ(joystick.GetState(9), -1) << "a centred hat";
    EXPECT_EQ(joystick.GetState(12), 1);
    EXPECT_EQ(joystick.GetState(14), 0);
    EXPECT_EQ(joystick.GetState(139), 1);
    EXPECT_EQ(joystick.GetState(140), 0);
    EXPECT_EQ(joystick.GetChanged(1), 1);
    EXPECT_EQ(joystick.GetChanged(0), 0);

    ASSERT_EQ(joystick.Poll(), S_OK);
    EXPECT_EQ(joystick.GetChanged(1), 0) << "a change is reported by one poll only";

    // Moving the axis back makes this poll mark a change, which gives ClearChanged something to
    // clear.
    state.lAxis[1] = 0;
    orv::SetInjectedControllerState(0, state);
    joystick.Poll();
    joystick.ClearChanged();
    EXPECT_EQ(joystick.GetChanged(1), 0);
}

TEST_F(JoystickTest, LostInputKeepsTheTablesAndAcquiresAgain)
{
    Inject({Controller("Pad")});
    CJoystick joystick;
    ASSERT_EQ(joystick.Create(nullptr, "Pad"), S_OK);
    orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
    state.lAxis[0] = 400;
    orv::SetInjectedControllerState(0, state);
    joystick.Poll();

    state.lAxis[0] = -400;
    orv::SetInjectedControllerState(0, state);
    orv::LoseInjectedControllerInput(0, 3);
    // Poll returns S_OK although it read nothing new, so its result does not tell a caller that
    // the tables are stale. The old 400 stays until the next poll gets through and reads -400.
    EXPECT_EQ(joystick.Poll(), S_OK);
    EXPECT_EQ(joystick.GetState(0), 400);
    EXPECT_EQ(joystick.GetChanged(0), 1) << "still the change of the last successful poll";
    EXPECT_EQ(joystick.Poll(), S_OK) << "acquired again through the lost replies";
    EXPECT_EQ(joystick.GetState(0), -400);
}

TEST(JoystickCurves, ApplyCurve)
{
    CJoystick joystick;
    // Curve 3 is the fifth power with the sign kept, 0.5^5 = 0.03125, curve 2 is linear, and curve
    // 1 gives the square root, 0.25 to 0.5. Values beyond ±1 are clamped for these curves, but
    // index -1 is no curve and hands 5.0 back untouched. NaN and the tiny 0.009 both come out as
    // 0.
    struct Case
    {
        int curve;
        float value;
        float expected;
    } cases[] = {
        {3, 0.5f, 0.03125f}, {3, -0.5f, -0.03125f}, {2, 0.7f, 0.7f},   {3, 1.5f, 1.0f},
        {1, 0.25f, 0.5f},    {4, -2.0f, -1.0f},     {7, 0.3f, 0.3f},   {-1, 5.0f, 5.0f},
        {0, 0.0f, 0.0f},     {3, NAN, 0.0f},        {0, 0.009f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(joystick.ApplyCurve(c.curve, c.value), c.expected, 1e-5f) << c.curve << " " << c.value;
}
