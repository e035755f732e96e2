// The six-week month page of the date pickers.
#include "core/Calendar.h"

#include <gtest/gtest.h>

TEST(CalendarGrid, APageHoldsSixWeeksWithTheNeighbouringMonthsDays)
{
    const struct
    {
        uint16_t year;
        uint8_t month;
        CALENDAR_CELL first, lastOfMonth, last;
        int lastOfMonthAt;
    } cases[] = {
        // Starts on a Sunday: no day of the month before; a sixth row of the next month's days.
        {2023, 10, {2023, 10, 1}, {2023, 10, 31}, {2023, 11, 11}, 30},
        // A 31-day month starting on Saturday fills all six rows: 6 leading days, 31, 5 trailing.
        {2022, 10, {2022, 9, 25}, {2022, 10, 31}, {2022, 11, 5}, 36},
        // January begins with December of the year before; December ends with January of the next.
        {2027, 1, {2026, 12, 27}, {2027, 1, 31}, {2027, 2, 6}, 35},
        {2026, 12, {2026, 11, 29}, {2026, 12, 31}, {2027, 1, 9}, 32},
        // February 2000 is a leap month, February 1900 is not.
        {2000, 2, {2000, 1, 30}, {2000, 2, 29}, {2000, 3, 11}, 30},
        {1900, 2, {1900, 1, 28}, {1900, 2, 28}, {1900, 3, 10}, 31},
    };
    for (const auto& c : cases)
    {
        CALENDAR_PAGE page;
        page.fill({1, 1, 1});
        BuildMonthGrid(c.year, c.month, page);
        const auto same = [](const CALENDAR_CELL& a, const CALENDAR_CELL& b) {
            return a.year == b.year && a.month == b.month && a.day == b.day;
        };
        EXPECT_TRUE(same(page.front(), c.first)) << c.year << "-" << int(c.month) << " first";
        EXPECT_TRUE(same(page[c.lastOfMonthAt], c.lastOfMonth)) << c.year << "-" << int(c.month) << " last day";
        EXPECT_TRUE(same(page.back(), c.last)) << c.year << "-" << int(c.month) << " last cell";
        for (size_t k = 1; k < page.size(); ++k)
        {
            const CALENDAR_CELL& before = page[k - 1];
            const CALENDAR_CELL& cell = page[k];
            EXPECT_TRUE(cell.day == before.day + 1 || cell.day == 1) << "days run on, cell " << k;
        }
    }
}

TEST(CalendarGrid, WeekdaysAndMonthLengthsFollowTheGregorianRules)
{
    EXPECT_EQ(CCalendar::GetWeekday(2000, 1, 1), 6);
    EXPECT_EQ(CCalendar::GetWeekday(2026, 12, 15), 2);
    EXPECT_EQ(CCalendar::GetWeekday(1, 1, 1), 1);
    EXPECT_EQ(CCalendar::GetDaysInMonth(2024, 2), 29);
    EXPECT_EQ(CCalendar::GetDaysInMonth(2100, 2), 28);
    EXPECT_EQ(CCalendar::GetDaysInMonth(2400, 2), 29);
    EXPECT_EQ(CCalendar::GetDaysInMonth(2025, 13), 0);
    CALENDAR_PAGE page;
    page.fill({1, 1, 1});
    BuildMonthGrid(2025, 0, page);
    for (const CALENDAR_CELL& cell : page) ASSERT_EQ(cell.day, 0) << "a month outside the year gives an empty page";
}
