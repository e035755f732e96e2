/*
 * Turns dates into a running day number and derives the weekday and the six-week month grid from
 * it. The functions hold no state and build on each other: the leap year rule feeds the month
 * lengths, these feed the day number, and its remainder by 7 places the 1st in the grid.
 */
#include "windows/war/Calendar.h"

namespace CCalendar
{
bool IsLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int GetDaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

long GetDayNumber(int year, int month, int day)
{
    // Whole years before this one, plus their leap days: 1 January of year 1 gives c = 0 and
    // number 1, a Monday.
    const long c = year - 1;
    long number = c * 365 + c / 4 - c / 100 + c / 400;
    for (int m = 1; m < month && m <= 12; ++m) number += GetDaysInMonth(year, m);
    return number + day;
}

int GetWeekday(int year, int month, int day)
{
    return static_cast<int>(GetDayNumber(year, month, day) % 7);
}

void FillMonthGrid(int year, int month, std::array<CALENDAR_DAY, 42>& cells)
{
    const int lead = GetWeekday(year, month, 1);
    int prevYear = year, prevMonth = month - 1;
    if (prevMonth < 1)
    {
        prevMonth = 12;
        --prevYear;
    }
    int nextYear = year, nextMonth = month + 1;
    if (nextMonth > 12)
    {
        nextMonth = 1;
        ++nextYear;
    }
    const int prevDays = GetDaysInMonth(prevYear, prevMonth), days = GetDaysInMonth(year, month);
    for (int i = 0; i < 42; ++i)
    {
        // February 2005 starts on a Tuesday, so lead is 2: cell 0 gives d = -1 and 31 - 1 = 30
        // January, cell 2 is the 1st, and cell 30 gives d = 29, 1 March.
        const int d = i - lead + 1;
        if (d < 1)
            cells[i] = {static_cast<uint16_t>(prevYear), static_cast<uint8_t>(prevMonth),
                        static_cast<uint8_t>(prevDays + d)};
        else if (d > days)
            cells[i] = {static_cast<uint16_t>(nextYear), static_cast<uint8_t>(nextMonth), static_cast<uint8_t>(d - days)};
        else
            cells[i] = {static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(d)};
    }
}
} // namespace CCalendar
