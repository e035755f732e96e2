/*
 * Computes weekdays by counting days from year 1 and builds the 42-cell month page from them. The
 * functions keep no state.
 */
#include "core/Calendar.h"

namespace
{
constexpr int kCalendarMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

bool CCalendar::IsLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int CCalendar::GetDaysInMonth(int year, int month)
{
    if (month < 1 || month > 12) return 0;
    return kCalendarMonthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t CCalendar::GetDayNumber(int year, int month, int day)
{
    const int64_t c = year - 1;
    // 365 days for each full year before this one, plus its leap days. 1 January 2000: 729635 +
    // 499 - 19 + 4 + 1 = 730120, and 730120 % 7 = 6, a Saturday.
    int64_t number = c * 365 + c / 4 - c / 100 + c / 400 + day;
    for (int m = 1; m < month && m <= 12; ++m) number += GetDaysInMonth(year, m);
    return number;
}

int CCalendar::GetWeekday(int year, int month, int day)
{
    const int64_t weekday = GetDayNumber(year, month, day) % 7;
    // The remainder of a negative number is negative in C++; adding 7 brings it back into 0 .. 6.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

void BuildMonthGrid(uint16_t year, uint8_t month, CALENDAR_PAGE& page)
{
    page.fill({});
    // A month from outside the calendar would index the day table out of its bounds.
    if (month < 1 || month > 12) return;
    const int days = CCalendar::GetDaysInMonth(year, month);
    const int first = CCalendar::GetWeekday(year, month, 1);
    const uint16_t previousYear = month == 1 ? static_cast<uint16_t>(year - 1) : year;
    const uint8_t previousMonth = month == 1 ? 12 : static_cast<uint8_t>(month - 1);
    const uint16_t nextYear = month == 12 ? static_cast<uint16_t>(year + 1) : year;
    const uint8_t nextMonth = month == 12 ? 1 : static_cast<uint8_t>(month + 1);
    const int previousDays = CCalendar::GetDaysInMonth(previousYear, previousMonth);
    for (int k = 0; k < CALENDAR_PAGE_CELLS; ++k)
    {
        // The day counted from the 1st, with zero and below falling in the previous month. March
        // 2024 starts on a Friday, so first is 5: cell 0 gives -4 and 29 - 4 = 25 February, cell 5
        // is 1 March and cell 36 is 1 April.
        const int i = k + 1 - first;
        CALENDAR_CELL& cell = page[static_cast<size_t>(k)];
        if (i <= 0)
            cell = {previousYear, previousMonth, static_cast<uint8_t>(previousDays + i)};
        else if (i <= days)
            cell = {year, month, static_cast<uint8_t>(i)};
        else
            cell = {nextYear, nextMonth, static_cast<uint8_t>(i - days)};
    }
}
