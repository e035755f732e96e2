// The flight school's lessons 1 to 8 walked step by step: what each step's play phase does to the
// craft's input hold, that a step does not pass before its goal, that its goal passes it, and that
// the two timed steps fail when their time runs out.
#include "windows/tutorial/Tutorial.h"

#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr float kLessonFrame = 0.05f;

class TutorialLessonWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        windows.missions.tutorialFace = &tutorial;
        tutorial.Begin();
        for (const D3DVECTOR& gate : kGates) tutorial.AddGate(gate, nullptr);
    }
    void TearDown() override { tutorial.End(); }
    void Frame() { tutorial.Tick(kLessonFrame); }
    // The step's instruction frame, the guide's next button and the first frame of play.
    void StartPlay()
    {
        Frame();
        tutorial.NextPhase();
        Frame();
    }

    static constexpr D3DVECTOR kGates[5] = {{4800.0f, 1450.0f, 5000.0f},
                                            {6700.0f, 1450.0f, 5970.0f},
                                            {2900.0f, 1450.0f, 5970.0f},
                                            {4800.0f, 2470.0f, 5880.0f},
                                            {4800.0f, 400.0f, 5880.0f}};
    CWindowScreenApp app{nullptr, 1024, 768};
    CFakeWindows windows;
    CMyGear gear;
    CTutorial tutorial;
};
} // namespace

TEST_F(TutorialLessonWalk, LessonsOneToEightPassOnTheirGoalsAndTheTimedStepsFail)
{
    struct STEP_CASE
    {
        int lesson, step;
        bool holdReleased;   // the play phase takes the hold off the craft's input
        float failsAfter;    // seconds of play after which the step fails; 0: it never does
        std::function<void()> reachGoal; // null: the goal needs what this test cannot give, the step is passed over
    };
    const STEP_CASE steps[] = {
        {1, 1, false, 0, [&] { tutorial.PassGate(kGates[0]); }},
        {1, 2, false, 0, [&] { tutorial.PassGate(kGates[1]); }},
        {1, 3, false, 0, [&] { tutorial.PassGate(kGates[2]); }},
        {1, 4, false, 0, [&] { tutorial.PassGate(kGates[3]); }},
        {1, 5, false, 0, [&] { tutorial.PassGate(kGates[4]); }},
        {1, 6, true, 0, [&] { gear.m_nUnitState = 5; }},
        {1, 7, false, 0,
         [&] {
             gear.m_vPos = {4617.0f, 10.0f, 2550.0f};
         }},
        {2, 1, true, 0, nullptr}, // three seconds of S held: TutorialSlowFlight_test.cpp
        {2, 2, true, 0, [&] { gear.Input().SetControlSuspended(1); }},
        {2, 3, true, 0, [&] { gear.Input().SetControlSuspended(0); }},
        {3, 1, true, 0, [&] { tutorial.MarkSideKeyUsed(true), tutorial.MarkSideKeyUsed(false); }},
        {3, 2, true, 20.0f, [&] { tutorial.MarkRollDone(true), tutorial.MarkRollDone(false); }},
        {4, 1, true, 0, nullptr},  // five seconds of booster: the engine state the flight sets
        {5, 1, false, 0, nullptr}, // a locked target
        {6, 1, false, 0, nullptr}, // weapons worn again
        {7, 1, false, 0, nullptr}, // five seconds of fire
        {8, 1, false, 10.0f,
         [&]
         {
             for (int i = 0; i < 3; ++i) tutorial.CountSecondaryShot();
         }},
    };
    for (const STEP_CASE& c : steps)
    {
        SCOPED_TRACE(testing::Message() << "lesson " << c.lesson << " step " << c.step);
        if (c.step == 1) tutorial.StartLesson(c.lesson, 1);
        ASSERT_EQ(tutorial.GetLesson(), c.lesson);
        ASSERT_EQ(tutorial.GetStep(), c.step);
        ASSERT_EQ(tutorial.GetPhase(), 1);
        gear.Flight().SetHold(1);
        StartPlay();
        ASSERT_EQ(tutorial.GetPhase(), 2);
        EXPECT_EQ(gear.Flight().IsHeld(), c.holdReleased ? 0 : 1);
        Frame();
        EXPECT_EQ(tutorial.GetPhase(), 2) << "the goal is not reached by itself";
        if (c.failsAfter > 0)
        {
            for (float t = 0; t < c.failsAfter + 0.5f; t += kLessonFrame) Frame();
            EXPECT_EQ(tutorial.GetPhase(), 6) << "the time ran out";
            tutorial.RestartPhase();
            StartPlay();
        }
        if (c.reachGoal)
        {
            c.reachGoal();
            Frame();
            EXPECT_EQ(tutorial.GetPhase(), 3);
        }
        else
            tutorial.NextPhase(); // passed over, so that the lesson's next step can be walked
        // The success mark, the result page's next button, the next step.
        for (int i = 0; i < 80 && tutorial.GetPhase() != 4; ++i) Frame();
        tutorial.NextPhase();
        Frame();
    }
}
