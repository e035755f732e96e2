#pragma once
// Gregorian calendar arithmetic and the six-week month page that date pickers show.

#include <array>
#include <cstdint>

class CCalendar
{
public:
    static bool IsLeapYear(int year);
    // 1 .. 31 for months 1 .. 12; 0 for a month outside them.
    static int GetDaysInMonth(int year, int month);
    // Days since the calendar's start: 1 January of year 1 is day 1.
    static int64_t GetDayNumber(int year, int month, int day);
    // 0 Sunday .. 6 Saturday.
    static int GetWeekday(int year, int month, int day);
};

// One day of a month page.
struct CALENDAR_CELL
{
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
};

constexpr int CALENDAR_PAGE_CELLS = 42;
using CALENDAR_PAGE = std::array<CALENDAR_CELL, CALENDAR_PAGE_CELLS>;

// Six rows of seven days, Sunday first: the days before the 1st and after the month's last day
// are the neighbouring months'. A month outside 1 .. 12 leaves the page all zero.
void BuildMonthGrid(uint16_t year, uint8_t month, CALENDAR_PAGE& page);
