/*
 * Converts calendar values between their packed fields and the C library's local-time records,
 * derives two server clocks from them and turns dates and spans into text. Arithmetic and English
 * text pass through ToTm, whose mktime call normalises the record; numeric text prints the fields
 * as they stand. A server clock does not tick: each call adds the time since the stored tick to
 * the stored date, so the two must be set together.
 */
#include "core/DateTime.h"

#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace
{

// Dates past 2037 convert as 2037, where a 32-bit time ends.
constexpr int kLastYearOffset = 137;

bool IsUnset(const CDateTime& value)
{
    return value.Year == 0 && value.Month == 0 && value.Day == 0 && value.Hour == 0 && value.Minute == 0 &&
           value.Second == 0;
}

tm LocalTimeNow()
{
    time_t now = time(nullptr);
    tm record{};
    localtime_r(&now, &record);
    return record;
}

CDateTime& ServerTime(CDateTime& out, const CDateTime& base, DWORD tick)
{
    out = base;
    // Before the server has told its time the clock stays unset: the zero date shifted by the
    // seconds since would be a meaningless date that windows show and compare as a real one.
    if (IsUnset(base)) return out;
    // The unsigned difference stays right when the millisecond counter wraps past zero once; the
    // division drops the part second, so 2999 ms add 2 seconds.
    DWORD elapsedMs = timeGetTime() - tick;
    out.AddSpan(0, 0, 0, 0, 0, static_cast<int>(elapsedMs / 1000));
    return out;
}

} // namespace

CDateTime g_ServerDateTime;
DWORD g_dwServerTimeTick = 0;
CDateTime g_ArenaServerDateTime;
DWORD g_dwArenaServerTimeTick = 0;

CDateTime::CDateTime() : Year(0), Month(0), Day(0), Hour(0), Minute(0), Second(0), Spare(0)
{
    InitTimeZone();
}

void CDateTime::InitTimeZone()
{
    static const bool initialised = []
    {
        tzset();
        return true;
    }();
    (void)initialised;
}

CDateTime CDateTime::Now()
{
    CDateTime value;
    value.SetNow(FALSE);
    return value;
}

void CDateTime::SetNow(BOOL zeroSeconds)
{
    InitTimeZone();
    FromTm(LocalTimeNow());
    if (zeroSeconds) Second = 0;
}

// Narrows each value without checking or normalising it, and leaves Spare as it was.
void CDateTime::Set(int year, int month, int day, int hour, int minute, int second)
{
    Year = static_cast<uint16_t>(year);
    Month = static_cast<uint8_t>(month);
    Day = static_cast<uint8_t>(day);
    Hour = static_cast<uint8_t>(hour);
    Minute = static_cast<uint8_t>(minute);
    Second = static_cast<uint8_t>(second);
}

int64_t CDateTime::ToTm(tm& record) const
{
    InitTimeZone();
    record = tm{};
    // tm counts years from 1900 and months from 0: 2040 gives 140, is capped at 137 and converts
    // as 2037, while December becomes 11.
    record.tm_year = Year - 1900 > kLastYearOffset ? kLastYearOffset : Year - 1900;
    record.tm_mon = Month - 1;
    record.tm_mday = Day;
    record.tm_hour = Hour;
    record.tm_min = Minute;
    record.tm_sec = Second;
    // The runtime decides daylight saving for the date itself: a flag taken once from today's
    // clock would shift every date of the other season by an hour when normalised.
    record.tm_isdst = -1;
    // mktime also rewrites the record in normal form, which the callers that format it rely on.
    return static_cast<int64_t>(mktime(&record));
}

int64_t CDateTime::ToSeconds() const
{
    tm record;
    return ToTm(record);
}

void CDateTime::FromTm(const tm& record)
{
    Set(record.tm_year + 1900, record.tm_mon + 1, record.tm_mday, record.tm_hour, record.tm_min,
        record.tm_sec);
}

// The first conversion fills the record, the second carries overflow between fields: 23:59:50 plus
// 15 seconds gives second 65, stored as 00:00:05 of the next day. 31 January plus one month is 31
// February, which becomes 2 or 3 March.
void CDateTime::AddSpan(int years, int months, int days, int hours, int minutes, int seconds)
{
    tm record;
    ToTm(record);
    record.tm_year += years;
    record.tm_mon += months;
    record.tm_mday += days;
    record.tm_hour += hours;
    record.tm_min += minutes;
    record.tm_sec += seconds;
    // ToTm left the flag resolved for the starting date; the new date may lie in the other season,
    // so it is asked for again.
    record.tm_isdst = -1;
    mktime(&record);
    FromTm(record);
}

int64_t CDateTime::DiffSeconds(const CDateTime& other) const
{
    return ToSeconds() - other.ToSeconds();
}

// The returned pointer belongs to text and holds only until text is changed or destroyed.
const char* CDateTime::Format(std::string& text, BOOL english, BOOL withoutSeconds) const
{
    char buffer[512];
    if (english)
    {
        tm record;
        ToTm(record);
        strftime(buffer, sizeof(buffer), withoutSeconds ? "%B-%d-%Y %H:%M" : "%B-%d-%Y %H:%M:%S", &record);
    }
    else if (withoutSeconds)
        snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d", Year, Month, Day, Hour, Minute);
    else
        snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute,
                 Second);
    text = buffer;
    return text.c_str();
}

const char* FormatDate(int year, int month, int day, std::string& text, BOOL english)
{
    char buffer[512];
    if (english)
    {
        CDateTime value = CDateTime::Now();
        value.Set(year, month, day, value.Hour, value.Minute, value.Second);
        tm record;
        value.ToTm(record);
        strftime(buffer, sizeof(buffer), "%B-%d-%Y", &record);
    }
    else
        snprintf(buffer, sizeof(buffer), "%d年%d月%d日", year, month, day);
    text = buffer;
    return text.c_str();
}

const char* FormatMonthDay(int month, int day, std::string& text, BOOL english)
{
    char buffer[512];
    if (english)
    {
        CDateTime value = CDateTime::Now();
        // The current year completes the date, so 29 February outside a leap year becomes 1 March
        // in the English text.
        value.Set(value.Year, month, day, value.Hour, value.Minute, value.Second);
        tm record;
        value.ToTm(record);
        strftime(buffer, sizeof(buffer), "%B-%d", &record);
    }
    else
        snprintf(buffer, sizeof(buffer), "%d月%d日", month, day);
    text = buffer;
    return text.c_str();
}

CDateTime& GetServerTime(CDateTime& out)
{
    return ServerTime(out, g_ServerDateTime, g_dwServerTimeTick);
}

CDateTime& GetArenaServerTime(CDateTime& out)
{
    return ServerTime(out, g_ArenaServerDateTime, g_dwArenaServerTimeTick);
}

// Each remainder feeds the next smaller unit: 93784 seconds give 1 day, 2 hours, 3 minutes and 4
// seconds.
void SplitTimeSpan(int seconds, int& days, int& hours, int& minutes, int& secondsOut)
{
    if (seconds < 0) seconds = 0;
    days = seconds / 86400;
    seconds %= 86400;
    hours = seconds / 3600;
    seconds %= 3600;
    minutes = seconds / 60;
    secondsOut = seconds % 60;
}

const char* FormatTimeSpan(std::string& text, int seconds)
{
    static constexpr const char* kPartFormats[4] = {"%d日", "%d小时", "%d分", "%2d秒"};
    int parts[4];
    SplitTimeSpan(seconds, parts[0], parts[1], parts[2], parts[3]);
    text.clear();
    for (int i = 0; i < 4; ++i)
    {
        // A zero part is skipped even between others: 3605 seconds give hours and seconds without
        // minutes.
        if (parts[i] == 0) continue;
        char part[64];
        snprintf(part, sizeof(part), kPartFormats[i], parts[i]);
        text += part;
        text += ' ';
    }
    return text.c_str();
}
