#pragma once
// The calendar arithmetic of the war declaration: the Gregorian rules, counted from 1 January of
// year 1 as day 1.

#include <array>
#include <cstdint>

struct CALENDAR_DAY
{
    uint16_t Year;
    uint8_t Month;
    uint8_t Day;
};
static_assert(sizeof(CALENDAR_DAY) == 4);

namespace CCalendar
{
bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int GetDaysInMonth(int year, int month);
long GetDayNumber(int year, int month, int day);
// 0 Sunday .. 6 Saturday.
int GetWeekday(int year, int month, int day);
// Six weeks from the Sunday on or before the 1st: the previous month's tail, the month, the next
// month's head.
void FillMonthGrid(int year, int month, std::array<CALENDAR_DAY, 42>& cells);
} // namespace CCalendar
