// The war marker's display choices, warning and timer ring.
#include "windows/war/StatusGaugeWindow.h"
#include "world/MyGear.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace
{
// These tests feed the gauge an owner, a flag word, a state and a health value, then compare the
// five display choices, the warning and the timer ring. Whether an owner is friend or enemy
// depends on the pilot's influence in the gear, which is set before the gauges are used. Update
// brings state and health, SetCooldown brings the timer's two ends, and Advance moves blink and
// ring on by frame time.
struct GAUGE_CASE
{
    const char* name;
    int owner; // 1000: the own nation's (influence 2), 2000: the enemy's
    uint16_t flags;
    int state;
    STATUS_GAUGE_DISPLAY display;
};

TEST(StatusGaugeRules, DisplayFollowsOwnerStateAndFlags)
{
    CMyGear gear;
    gear.Pilot().Record().InfluenceType = 2;
    // The expected values stand in the order background, teleport mark, health bar, activity,
    // timer. For the enemy's gauge, 0x24 is 0x20 with 0x4 added, and the teleport mark appears;
    // 0x3E is 0x3C with 0x2 added, and in state 4 the mark becomes 2. State 7 shows nothing, even
    // with 0xFF.
    const GAUGE_CASE cases[] = {
        {"own, flag 0x80, state 2", 1000, 0x80, 2, {2, 0, 0, 0, 0}},
        {"own, flag 0x80, state 0", 1000, 0x80, 0, {1, 0, 0, 0, 0}},
        {"own, health bar flag", 1000, 0x40, 1, {0, 0, 1, 0, 0}},
        {"enemy state 0", 2000, 0x20, 0, {1, 0, 0, 0, 0}},
        {"enemy state 2 with teleport", 2000, 0x24, 2, {1, 1, 0, 0, 0}},
        {"enemy state 3, all", 2000, 0x3C, 3, {1, 1, 1, 1, 1}},
        {"enemy state 4, destroyed teleport", 2000, 0x3E, 4, {1, 2, 1, 0, 0}},
        {"enemy, unknown state", 2000, 0xFF, 7, {0, 0, 0, 0, 0}},
    };
    for (const GAUGE_CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The second pass sets the same flags again after the update, so the display has to come
        // out alike whether Update or SetFlags worked it out last. A fresh gauge in each pass
        // keeps earlier state out.
        for (bool fromFlags : {false, true})
        {
            CStatusGaugeWindow gauge;
            gauge.SetOwner(test.owner);
            gauge.SetFlags(test.flags);
            gauge.Update(test.state, 10.0f);
            if (fromFlags) gauge.SetFlags(test.flags);
            const STATUS_GAUGE_DISPLAY& shown = gauge.Display();
            EXPECT_EQ(shown.nBackground, test.display.nBackground);
            EXPECT_EQ(shown.nTeleportMark, test.display.nTeleportMark);
            EXPECT_EQ(shown.nHealthBar, test.display.nHealthBar);
            EXPECT_EQ(shown.bActivityShown, test.display.bActivityShown);
            EXPECT_EQ(shown.bTimerShown, test.display.bTimerShown);
        }
    }
    // Race 0x20 widens a word of 0x4 to 0xFFFF, while 0x104 stays as given because it contains
    // 0x100.
    gear.Pilot().Record().Race = 0x20;
    CStatusGaugeWindow gauge;
    gauge.SetFlags(0x4);
    EXPECT_EQ(gauge.GetFlags(), 0xFFFF) << "a privileged account sees every flag";
    gauge.SetFlags(0x104);
    EXPECT_EQ(gauge.GetFlags(), 0x104) << "unless the owner passes 0x100";
}

TEST(StatusGaugeRules, LostHealthBlinksForTenSecondsAndTheRingFills)
{
    CMyGear gear;
    gear.Pilot().Record().InfluenceType = 2;
    CStatusGaugeWindow gauge;
    gauge.SetOwner(2000);
    gauge.SetFlags(0x3C);
    CDateTime start;
    start.Year = 2026;
    start.Month = 12;
    start.Day = 14;
    start.Hour = 20;
    CDateTime end = start;
    end.AddSpan(0, 0, 0, 0, 2, 50); // 170 s
    gauge.Update(3, 8.0f);
    gauge.SetCooldown(start, end);
    // The warning needs a drop to compare with: the first update gave 8, this one gives 6, and
    // that starts the ten seconds.
    gauge.Update(3, 6.0f);
    EXPECT_FLOAT_EQ(gauge.GetWarningTime(), 10.0f);
    int toggles = 0;
    bool last = gauge.IsWarningBlinkOn();
    CDateTime now = start;
    now.AddSpan(0, 0, 0, 0, 0, 55);
    // A step of zero seconds leaves the given time as the sole source of the ring's position. The
    // results fit one frame per 10 s (170 s over 17 steps): 55 s gives frame 5.
    gauge.Advance(0.0f, now);
    EXPECT_EQ(gauge.GetTimerFrame(), 5) << "55 s of 170 s: the ring starts from the server time";
    // The 1100 steps of 0.01 s make 11 s, one more than the warning lasts, so the blink must have
    // stopped by the end. The time passed in stays at 55 s, so the ring reaches 66 s by adding up
    // the steps.
    for (int frame = 0; frame < 1100; ++frame)
    {
        gauge.Advance(0.01f, now);
        if (gauge.IsWarningBlinkOn() != last) ++toggles;
        last = gauge.IsWarningBlinkOn();
    }
    EXPECT_NEAR(toggles, 20, 2) << "a toggle every 0.5 s for 10 s";
    EXPECT_FALSE(gauge.IsWarningBlinkOn());
    EXPECT_EQ(gauge.GetTimerFrame(), 6) << "55 s and 11 more of 170 s";
    // Another 200 s brings the ring to 266 s, well past the end, and it has to stay on its last
    // frame.
    for (int frame = 0; frame < 200; ++frame) gauge.Advance(1.0f, now);
    EXPECT_EQ(gauge.GetTimerFrame(), 17) << "full from 170 s on";

    CStatusGaugeWindow instant;
    instant.SetOwner(2000);
    instant.Update(3, 10.0f);
    instant.SetCooldown(start, start);
    instant.Advance(0.1f, now);
    EXPECT_EQ(instant.GetTimerFrame(), 17) << "a timer without a duration is full, not a division by zero";
    // Health falls from 10 to 5 here, a drop that starts the warning in state 3; in state 2 the
    // warning time must be negative instead.
    instant.Update(2, 5.0f);
    EXPECT_LT(instant.GetWarningTime(), 0.0f) << "state 2 stops the warning";
}
} // namespace
