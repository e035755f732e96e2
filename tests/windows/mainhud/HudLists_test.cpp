// The war marker's display choices, warning and timer ring, and the scrolling text list's rows,
// thumb and wheel.
#include "windows/hud/ScrollTextList.h"
#include "windows/hud/StatusGaugeWindow.h"
#include "world/MyGear.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Builds the lParam of a mouse message, x in the low word and y in the high word, in the same
// screen coordinates as the list's position.
LPARAM ListPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

struct GAUGE_CASE
{
    const char* name;
    int owner; // 1000: the own nation's (influence 2), 2000: the enemy's
    uint16_t flags;
    int state;
    // In the order background, teleport mark, health bar, activity, timer.
    STATUS_GAUGE_DISPLAY display;
};

TEST(StatusGaugeRules, DisplayFollowsOwnerStateAndFlags)
{
    CMyGear gear;
    gear.m_Character.InfluenceType = 2;
    // Among the enemy rows, 0x20 brings the background and 0x4 the teleport mark, which 0x2 turns
    // from 1 into 2. The state then limits the flags: 3 shows activity and timer, 4 hides both
    // although 0x3E still has their bits, and an unknown state shows nothing even with 0xFF.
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
        // The second pass sets the same flags again after the update. The display must come out
        // the same whichever of the two calls was last.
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
    // Set after the table on purpose: with this race the flags would read 0xFFFF and the cases
    // above would lose their meaning.
    gear.m_Character.Race = 0x20;
    CStatusGaugeWindow gauge;
    gauge.SetFlags(0x4);
    EXPECT_EQ(gauge.GetFlags(), 0xFFFF) << "a privileged account sees every flag";
    gauge.SetFlags(0x104);
    EXPECT_EQ(gauge.GetFlags(), 0x104) << "unless the owner passes 0x100";
}

TEST(StatusGaugeRules, LostHealthBlinksForTenSecondsAndTheRingFills)
{
    CMyGear gear;
    gear.m_Character.InfluenceType = 2;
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
    // The first update gives the health to compare with; the fall from 8 to 6 in the next one
    // starts the warning.
    gauge.Update(3, 8.0f);
    gauge.SetCooldown(start, end);
    gauge.Update(3, 6.0f);
    EXPECT_FLOAT_EQ(gauge.GetWarningTime(), 10.0f);
    int toggles = 0;
    bool last = gauge.IsWarningBlinkOn();
    CDateTime now = start;
    now.AddSpan(0, 0, 0, 0, 0, 55);
    // No time passes here, so the frame comes from the given clock alone: 55 * 17 / 170 is 5.5,
    // which is frame 5.
    gauge.Advance(0.0f, now);
    EXPECT_EQ(gauge.GetTimerFrame(), 5) << "55 s of 170 s: the ring starts from the server time";
    // 1100 frames of 0.01 s are 11 s, one more than the warning lasts, so the blink must have
    // ended in the off state. The clock stays at 55 s throughout, so the ring moves on by the
    // frame times: 66 * 17 / 170 is 6.6, frame 6.
    for (int frame = 0; frame < 1100; ++frame)
    {
        gauge.Advance(0.01f, now);
        if (gauge.IsWarningBlinkOn() != last) ++toggles;
        last = gauge.IsWarningBlinkOn();
    }
    EXPECT_NEAR(toggles, 20, 2) << "a toggle every 0.5 s for 10 s";
    EXPECT_FALSE(gauge.IsWarningBlinkOn());
    EXPECT_EQ(gauge.GetTimerFrame(), 6) << "55 s and 11 more of 170 s";
    // 200 s more go well past the end, and the ring must stop at its last frame, 17.
    for (int frame = 0; frame < 200; ++frame) gauge.Advance(1.0f, now);
    EXPECT_EQ(gauge.GetTimerFrame(), 17) << "full from 170 s on";

    CStatusGaugeWindow instant;
    instant.SetOwner(2000);
    instant.Update(3, 10.0f);
    instant.SetCooldown(start, start);
    instant.Advance(0.1f, now);
    EXPECT_EQ(instant.GetTimerFrame(), 17) << "a timer without a duration is full, not a division by zero";
    // Health falls here too, from 10 to 5, but in state 2 that starts no warning; a time below 0
    // means none is running.
    instant.Update(2, 5.0f);
    EXPECT_LT(instant.GetWarningTime(), 0.0f) << "state 2 stops the warning";
}

class ScrollTextListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        list.Move(100, 50);
        list.SetBackgroundSize(200, 100);
        // The track's x is the middle of the thumb: 100 + 190 - 10 / 2 gives 285. The travel is
        // the track's height less the thumb's, 100 - 20.
        list.SetThumbTrack(190, 0, 100, 10, 20); // thumb x 285, top 50, travel 80
    }
    void Fill(int count)
    {
        list.ClearEntries();
        for (int i = 0; i < count; ++i) list.AddEntry(i, "entry");
        // Five rows of 20 fill the background's height of 100. The row count is set after the
        // entries are in, and the highest first row is the count less five.
        list.SetRows(count, 5, 180, 20);
    }
    CScrollTextList list{nullptr, nullptr};
};

TEST_F(ScrollTextListTest, WheelScrollsByRowsWithinTheList)
{
    Fill(3);
    list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 0) << "fewer entries than rows stay at the top";
    EXPECT_EQ(list.GetThumbOffset(), 80) << "the thumb goes to the end of its track";
    list.OnWheel(120, {150, 80});
    EXPECT_EQ(list.GetThumbOffset(), 0);

    Fill(13); // highest first row 8
    // One wheel notch is 120 and moves one row. Three of the eight possible rows put the thumb at
    // 30 of its 80 pixels.
    for (int i = 0; i < 3; ++i) list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 3);
    EXPECT_EQ(list.GetThumbOffset(), 3 * 80 / 8);
    // Ten more notches would reach row 13, but the list stops at 8, where the last entry is on the
    // last row.
    for (int i = 0; i < 10; ++i) list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 8);
    EXPECT_EQ(list.OnWheel(-120, {400, 80}), UI_MESSAGE_NOT_CONSUMED) << "outside the background";
}

TEST_F(ScrollTextListTest, DraggingTheThumbAndClickingAnEntry)
{
    Fill(13);
    EXPECT_EQ(list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(290, 55)), UI_MESSAGE_CONSUMED) << "on the thumb";
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 20));
    EXPECT_EQ(list.GetFirstRow(), 0) << "above the track: the first entry";
    // The thumb was gripped 5 below its top, and the grip is kept: 95 - 50 - 5 is 40 pixels of
    // travel, half of 80, so row 4.
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 95));
    EXPECT_EQ(list.GetFirstRow(), 8 * 40 / 80);
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 400));
    EXPECT_EQ(list.GetFirstRow(), 8) << "below the track: the last page";
    // Ends the drag, so the presses below count as clicks on rows. The list stays at first row 8.
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(290, 400));

    // Rows from y = 50, 20 high: y 75 is the second visible row.
    list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(120, 75));
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(120, 95));
    EXPECT_EQ(list.GetClickedRow(), -1) << "pressed on one entry, released on another";
    list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(120, 75));
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(120, 76));
    // The second visible row with 8 rows scrolled away is entry 8 + 1. Press and release differ by
    // a pixel but hit the same row.
    EXPECT_EQ(list.GetClickedRow(), 9);
    EXPECT_EQ(list.RowAt(75), 9);
    EXPECT_EQ(list.RowAt(200), -1);
}

TEST_F(ScrollTextListTest, TextsAndNamesAreBounded)
{
    std::string text(300, 'x');
    // A cut at 127 bytes would keep this lead byte without its second half, so the text has to end
    // before it, at 126.
    text[126] = static_cast<char>(0xC4); // a lead byte whose character would pass the end
    list.AddEntry(1, text.c_str());
    EXPECT_EQ(std::strlen(list.Entries()[0].szText), 126u);
    // The first name has 30 characters, more than the list keeps.
    list.SetImageNames("a_name_far_longer_than_sixteen", "hl", "th");
    list.InitDeviceObjects(); // no archive: no pictures, nothing read past the names
    EXPECT_EQ(list.RenderList(), 1);
    list.DeleteList();
    EXPECT_TRUE(list.Entries().empty());
}
} // namespace
