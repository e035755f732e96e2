// The force feedback over injected controllers: which controller it takes, the effect it makes,
// and how forces are applied, dropped and restarted.
#include "engine/ForceFeedback.h"

#include "platform/Clock.h"
#include "platform/GameController.h"

#include <gtest/gtest.h>

namespace
{
class ForceFeedbackTest : public testing::Test
{
protected:
    // With the clock frozen, time moves only through AdvanceClock, which makes the 100 ms limit
    // exact.
    void SetUp() override { orv::FreezeClock(true); }
    void TearDown() override
    {
        // The injection and the frozen clock outlive the fixture object, so both are undone for
        // the next test.
        orv::EndGameControllerInjection();
        orv::FreezeClock(false);
    }
    static void Inject(int forceAxes, bool noEffect = false)
    {
        // The order matters: the wheel is controller 1, the index Record reads.
        orv::INJECTED_CONTROLLER stick{"Stick", {}, -1};
        orv::INJECTED_CONTROLLER wheel{"Wheel", {}, forceAxes};
        wheel.bNoEffect = noEffect;
        orv::InjectGameControllers({stick, wheel});
    }
    static orv::INJECTED_FORCE_RECORD Record() { return orv::GetInjectedForceRecord(1); }
};
} // namespace

TEST_F(ForceFeedbackTest, TakesOnlyAControllerWithForcesAndAConstantForce)
{
    // Three force axes are offered, but the effect uses two at most.
    Inject(3);
    CForceFeedback forces;
    EXPECT_EQ(forces.Create(nullptr, "stick"), -1) << "the stick has no forces";
    EXPECT_EQ(forces.Create(nullptr, ""), -1) << "no name, no controller";
    EXPECT_EQ(forces.Create(nullptr, "WHEEL"), S_OK);
    EXPECT_EQ(forces.GetForceAxisCount(), 2);
    EXPECT_EQ(Record().nAxes, 2);
    EXPECT_FALSE(Record().bAutoCenter);

    // This wheel is found by name but cannot make the effect, which gives E_FAIL instead of the -1
    // for no usable controller.
    Inject(1, true);
    CForceFeedback noEffect;
    EXPECT_EQ(noEffect.Create(nullptr, "Wheel"), E_FAIL);
}

TEST_F(ForceFeedbackTest, ForcesAreClampedAndDroppedWithinOneHundredMilliseconds)
{
    Inject(2);
    CForceFeedback forces;
    ASSERT_EQ(forces.Create(nullptr, "Wheel"), S_OK);
    ASSERT_EQ(forces.Start(), S_OK);
    EXPECT_TRUE(Record().bAcquired);
    EXPECT_EQ(Record().nStarts, 1);

    forces.SetForce(500, 0);
    EXPECT_EQ(Record().nForceChanges, 0) << "too soon after the creation";
    EXPECT_EQ(forces.IsActive(), 0);

    orv::AdvanceClock(100);
    forces.SetForce(20000, 0);
    EXPECT_EQ(forces.IsActive(), 1);
    EXPECT_EQ(Record().magnitude, 10000);
    EXPECT_EQ(Record().directionX, 10000);
    EXPECT_EQ(Record().directionY, 0);

    orv::AdvanceClock(50);
    // The dropped call does not restart the interval: 50 ms later the same force is taken, 100 ms
    // after the last accepted one.
    forces.SetForce(3000, 4000);
    EXPECT_EQ(Record().nForceChanges, 1) << "50 ms after the last force";
    orv::AdvanceClock(50);
    forces.SetForce(3000, 4000);
    // The magnitude is the vector's length, sqrt(3000² + 4000²) = 5000, while the direction keeps
    // the components.
    EXPECT_EQ(Record().magnitude, 5000);
    EXPECT_EQ(Record().directionY, 4000);

    forces.Stop();
    EXPECT_EQ(forces.IsActive(), 0);
    EXPECT_EQ(Record().nStops, 1);
}

TEST_F(ForceFeedbackTest, OneAxisTakesTheMagnitudeOfX)
{
    Inject(1);
    CForceFeedback forces;
    ASSERT_EQ(forces.Create(nullptr, "Wheel"), S_OK);
    orv::AdvanceClock(200);
    // With a single axis the sign travels in the magnitude: -12000 is clamped to -10000, y is
    // ignored and the direction stays zero.
    forces.SetForce(-12000, 9000);
    EXPECT_EQ(Record().magnitude, -10000);
    EXPECT_EQ(Record().directionX, 0);
    EXPECT_EQ(Record().directionY, 0);
}

TEST_F(ForceFeedbackTest, APendingRestartStartsTheEffectBeforeTheNextForce)
{
    Inject(2);
    CForceFeedback forces;
    ASSERT_EQ(forces.Create(nullptr, "Wheel"), S_OK);
    // Start is never called in this test, so both starts counted below come from within SetForce.
    forces.SetRestartPending(1);
    forces.SetForce(100, 100);
    EXPECT_EQ(forces.IsRestartPending(), 1) << "a dropped force leaves the restart pending";
    orv::AdvanceClock(100);
    forces.SetForce(100, 100);
    EXPECT_EQ(forces.IsRestartPending(), 0);
    EXPECT_TRUE(Record().bAcquired);
    EXPECT_EQ(Record().nStarts, 2) << "the restart and the changed force";

    // A force was just applied, so Release has to clear the active state as well as close the
    // controller.
    forces.Release();
    EXPECT_FALSE(Record().bOpen);
    EXPECT_EQ(forces.IsActive(), 0);
}
