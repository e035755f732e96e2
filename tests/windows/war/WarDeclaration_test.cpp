// The war declaration window: the calendar rules, the period it offers, and what a save or a
// give-up asks before the confirmation boxes send anything.
#include "windows/war/WarDeclarationWindow.h"

#include "net/MessageTypes.h"
#include "support/FakeWindows.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>

using war_test::SENT;

namespace
{
// The tests check the calendar arithmetic first, then the window built on it: opening, the period
// it offers, saving, giving up and the mouse over the days. Dates go in through the setters, and
// results come back from the window's getters or from the host, which records chat lines, boxes
// and requests. Those records grow through a test, so a test that counts them clears them first or
// expects the full list. Date builds the times, with hour and minute left at midnight unless
// given.
CDateTime Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    CDateTime date;
    date.Year = static_cast<uint16_t>(year);
    date.Month = static_cast<uint8_t>(month);
    date.Day = static_cast<uint8_t>(day);
    date.Hour = static_cast<uint8_t>(hour);
    date.Minute = static_cast<uint8_t>(minute);
    date.Second = 0;
    date.Spare = 0;
    return date;
}

class WarDeclarationTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Race 0x10 makes the pilot a leader; a test for the refusal has to set Race to 0 itself.
        host.own.Race = 0x10;
        host.own.InfluenceType = 2;
        window.InitDeviceObjects();
        window.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        window.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CWarDeclarationWindow window;
};
} // namespace

TEST(Calendar, LeapYearsMonthLengthsWeekdaysAndTheMonthGrid)
{
    // The three years cover the three rules: 2000 divides by 400, 1900 by 100 but not by 400, and
    // 2024 by 4 but not by 100.
    EXPECT_TRUE(CCalendar::IsLeapYear(2000));
    EXPECT_FALSE(CCalendar::IsLeapYear(1900));
    EXPECT_TRUE(CCalendar::IsLeapYear(2024));
    EXPECT_EQ(CCalendar::GetDaysInMonth(2024, 2), 29);
    EXPECT_EQ(CCalendar::GetDaysInMonth(2025, 2), 28);
    // Day numbers count from 1, not 0, starting at 1 January of year 1.
    EXPECT_EQ(CCalendar::GetDayNumber(1, 1, 1), 1);
    // Weekdays count from Sunday as 0, which makes Monday 1, the number the war slot in the save
    // test uses.
    EXPECT_EQ(CCalendar::GetWeekday(2026, 12, 15), 2) << "a Tuesday";
    CALENDAR_PAGE cells{};
    // The page has 42 cells, six weeks from Sunday. 1 December 2026 is a Tuesday and falls in cell
    // 2, so 31 December is in cell 32 and the last cell, 41, holds 9 January 2027.
    BuildMonthGrid(2026, 12, cells);
    EXPECT_EQ(cells[0].month, 11);
    EXPECT_EQ(cells[0].day, 29) << "the Sunday before the 1st";
    EXPECT_EQ(cells[2].day, 1);
    EXPECT_EQ(cells[41].month, 1);
    EXPECT_EQ(cells[41].year, 2027);
}

TEST_F(WarDeclarationTest, OpeningAsksTheScheduleOnlyForTheLeader)
{
    host.own.Race = 0;
    window.Show();
    EXPECT_EQ(host.lines, std::vector<std::string>{"\\y只有领袖才能使用。\\y"});
    EXPECT_FALSE(window.IsShown());
    // The refusal must come before the request: a pilot who is no leader sends nothing to the
    // server.
    EXPECT_TRUE(host.sent.empty());
    host.own.Race = 0x100;
    window.Show();
    EXPECT_TRUE(window.IsShown());
    // The request has an empty body, and the lock taken with it lists both the request's type and
    // that of its answer.
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_INFO_DECLARATION_MSWAR_INFO, {}}}));
    EXPECT_EQ(host.locked.awaitedTypes,
              (std::vector<uint16_t>{T_FC_INFO_DECLARATION_MSWAR_INFO, T_FC_INFO_DECLARATION_MSWAR_INFO_OK}));
    EXPECT_EQ(window.GetX(), (1024 - 395) / 2);
}

TEST_F(WarDeclarationTest, APeriodEndingAtMidnightEndsTheDayBefore)
{
    // An end of exactly 00:00 would offer a day with no time in it, so it becomes 23:59 of the day
    // before. Going back from 1 March 2024 has to find the leap day.
    window.SetDeclarationDates(Date(2024, 2, 20), Date(2024, 3, 1, 0, 0));
    EXPECT_EQ(window.GetPeriodEnd().Month, 2);
    EXPECT_EQ(window.GetPeriodEnd().Day, 29);
    EXPECT_EQ(window.GetPeriodEnd().Hour, 23);
    EXPECT_EQ(window.GetPeriodEnd().Minute, 59);
    // Here the step back crosses the month and the year at once: 1 January 2025 becomes 31
    // December 2024.
    window.SetDeclarationDates(Date(2024, 12, 20), Date(2025, 1, 1, 0, 0));
    EXPECT_EQ(window.GetPeriodEnd().Year, 2024);
    EXPECT_EQ(window.GetPeriodEnd().Day, 31);

    // Days of the neighbouring months are selectable when they lie in the period.
    window.SetDeclarationDates(Date(2024, 2, 28), Date(2024, 3, 2, 12, 0));
    // The page for February 2024 runs from 28 January to 9 March. 28 January shares its day number
    // with the first day of the period, so a cell has to be judged by its full date.
    window.ShowMonth(2024, 2);
    int selectable = 0;
    for (const CALENDAR_CELL& day : window.GetMonthView()) selectable += window.IsSelectable(day);
    EXPECT_EQ(selectable, 4) << "28, 29 February and 1, 2 March";
}

TEST_F(WarDeclarationTest, SaveChecksHourSlotAndChangeBeforeAskingTheBox)
{
    // The fields use a twelve-hour clock with a separate half of the day: 14:30 is split into 2,
    // 30 and afternoon.
    window.SetDeclareTime(Date(2024, 5, 6, 14, 30));
    EXPECT_EQ(window.GetHourText(), "2");
    EXPECT_EQ(window.GetMinuteText(), "30");
    EXPECT_EQ(window.IsAfternoon(), 1);
    // The fields still hold the time just set, so this save finds nothing changed and is refused.
    window.Save();
    EXPECT_EQ(host.lines.back(), "\\y无变更事项.\\y");

    // 2024-05-06 is a Monday; the slot 20:00 to 22:00 on Mondays refuses its ends too.
    window.SetWarPeriod(1, Date(0, 0, 0, 20, 0), Date(0, 0, 0, 22, 0));
    struct CASE
    {
        const char* hour;
        const char* minute;
        const char* line; // null: the box opens
    };
    // The texts replace hour and minute while the afternoon set above stays. So 8 means 20:00 and
    // 10 means 22:00, the two ends of the slot, and 11 means 23:00, which is outside it. An hour
    // of 12 and a minute of 60 are refused as wrong input.
    const CASE cases[] = {
        {"12", "0", "\\y宣告时间输入错误，输入格式错误或从现在时刻开始的12小时内无法宣告。\\y"},
        {"3", "60", "\\y宣告时间输入错误，输入格式错误或从现在时刻开始的12小时内无法宣告。\\y"},
        {"8", "0", "\\y星期一 20:00至 22:00无法发布宣告\\y"},
        {"10", "0", "\\y星期一 20:00至 22:00无法发布宣告\\y"},
        {"11", "0", nullptr},
    };
    for (const CASE& c : cases)
    {
        // Lines and boxes are emptied for each case, so what is found afterwards comes from this
        // one save.
        host.lines.clear();
        host.boxes.clear();
        window.SetHourMinuteText(c.hour, c.minute);
        window.Save();
        if (c.line)
        {
            EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.hour << ":" << c.minute;
            EXPECT_TRUE(host.boxes.empty());
        }
        else
        {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].type, 134);
            EXPECT_EQ(host.boxes[0].text, "2024年5月6日 23点 00分向艾林顿势力发布宣告吗？") << "11 in the afternoon is 23";
            EXPECT_EQ(window.GetChosenTime().Hour, 23);
        }
    }

    // Giving up asks through a box of its own, 133, where a save uses 134.
    window.AskGiveUp();
    EXPECT_EQ(host.boxes.back().type, 133);
    // After this state both actions are refused with the same line, hence two equal entries: one
    // from Save, one from AskGiveUp.
    window.SetDeclarationState(0, 4, 1);
    host.lines.clear();
    window.Save();
    window.AskGiveUp();
    EXPECT_EQ(host.lines, std::vector<std::string>(2, "\\y无法设置宣告，所以无法保存或放弃。\\y"));
    EXPECT_EQ(window.GetSide(), 4);
    EXPECT_EQ(window.DaysLeft(), 0);
}

TEST_F(WarDeclarationTest, TheMouseOverAChoosableDayShowsTheTooltipAndElsewhereClearsIt)
{
    CFakeWindows windows;
    window.Show();
    window.SetDeclarationDates(Date(2024, 5, 10), Date(2024, 5, 20, 12, 0));
    window.ShowMonth(2024, 5);
    // The cell of a day of the month view, a few pixels inside it.
    const auto dayPoint = [&](int day) {
        const CALENDAR_PAGE& cells = window.GetMonthView();
        // The grid starts at (174, 118) in the window, with cells 26 wide and 24 high. 15 May 2024
        // is cell 17, column 3 of row 2, so its point is (255, 169). The month is compared too
        // because the page begins with 28 April, which a search for day 28 alone would find first.
        for (int i = 0; i < 42; ++i)
            if (cells[i].month == 5 && cells[i].day == day)
                return war_test::WarAt(window.GetX() + 174 + 26 * (i % 7) + 3, window.GetY() + 118 + 24 * (i / 7) + 3);
        return war_test::WarAt(0, 0);
    };
    struct CASE
    {
        LPARAM at;
        int result;
        bool tip;
    };
    // The window answers 2 for a move over the calendar, whether or not the day can be chosen, and
    // 1 for a move elsewhere on it.
    const CASE cases[] = {{dayPoint(15), 2, true},
                          {dayPoint(5), 2, false}, // before the period: on the calendar, no tip
                          {war_test::WarAt(window.GetX() + 20, window.GetY() + 60), 1, false}};
    for (const CASE& c : cases)
    {
        // Emptying the record first leaves just the calls made by this one move.
        ResetFaceRecord();
        EXPECT_EQ(window.WndProc(WM_MOUSEMOVE, 0, c.at), c.result);
        const std::vector<std::string> calls = TakeFaceCallTexts();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().rfind("IHudWindows::SetToolTipText(0, 0, )", 0), 0u) << "the old tip goes first";
        const auto tips = std::count_if(calls.begin(), calls.end(), [](const std::string& call)
                                        { return call.starts_with("IHudWindows::SetToolTipText("); });
        // One tooltip call is the clearing at the start, so a tip was set when there is more than
        // one.
        EXPECT_EQ(tips > 1, c.tip) << calls.back();
        if (c.tip)
        {
            EXPECT_NE(calls.back().find("\\y设置下次国战攻击时间。\\y"), std::string::npos);
        }
    }
}
