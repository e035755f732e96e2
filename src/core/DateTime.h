#pragma once
// The program's calendar value, packed the same on the wire and in memory. Arithmetic goes
// through the C runtime's local-time normalisation, as the servers' dates are local times.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

struct tm;

// Packed to byte alignment so that it sits at any offset of a wire record.
class __attribute__((packed)) CDateTime
{
public:
    uint16_t Year; // full year; a value whose fields are all 0 is unset
    uint8_t Month; // 1 to 12
    uint8_t Day;   // 1 to 31
    uint8_t Hour;
    uint8_t Minute;
    uint8_t Second;
    uint8_t Spare;

    // Unset; readies the time-zone data first.
    CDateTime();

    // Once per run, before the first conversion.
    static void InitTimeZone();
    // The current local time, seconds kept.
    static CDateTime Now();
    void SetNow(BOOL zeroSeconds);
    void Set(int year, int month, int day, int hour, int minute, int second);

    // Fills a calendar record and normalises it as local time; returns seconds since
    // 1970-01-01 00:00 UTC, or -1 when not representable. Years after 2037 convert as 2037.
    int64_t ToTm(tm& record) const;
    int64_t ToSeconds() const;
    void FromTm(const tm& record);

    // Each amount goes to its own field, then the value is normalised (61 minutes are one hour
    // and one minute; a negative amount goes back).
    void AddSpan(int years, int months, int days, int hours, int minutes, int seconds);
    // Seconds from other to this value: positive when this one is later.
    int64_t DiffSeconds(const CDateTime& other) const;

    // "%04d-%02d-%02d %02d:%02d:%02d" (without ":%02d" seconds when asked), or in English with the
    // month name: "%B-%d-%Y %H:%M:%S". Returns the characters of text.
    const char* Format(std::string& text, BOOL english, BOOL withoutSeconds) const;
};

static_assert(sizeof(CDateTime) == 8);
static_assert(alignof(CDateTime) == 1);
static_assert(offsetof(CDateTime, Month) == 2 && offsetof(CDateTime, Second) == 6);
static_assert(std::is_trivially_copyable_v<CDateTime>);

// "%d年%d月%d日", or in English "%B-%d-%Y". Returns the characters of text.
const char* FormatDate(int year, int month, int day, std::string& text, BOOL english);
// "%d月%d日", or in English "%B-%d". Returns the characters of text.
const char* FormatMonthDay(int month, int day, std::string& text, BOOL english);

// Server clocks: the date-time a server last told us and the millisecond clock at its receipt.
// The message handlers set them.
extern CDateTime g_ServerDateTime;
extern DWORD g_dwServerTimeTick;
extern CDateTime g_ArenaServerDateTime;
extern DWORD g_dwArenaServerTimeTick;

// The server's clock now: its last date-time plus the whole seconds elapsed since it arrived;
// unset while no date-time has arrived. Returns out.
CDateTime& GetServerTime(CDateTime& out);
CDateTime& GetArenaServerTime(CDateTime& out);

// A span as days, hours, minutes and seconds; a negative span gives 0 for all four.
void SplitTimeSpan(int seconds, int& days, int& hours, int& minutes, int& secondsOut);
// The parts that are not 0, each followed by a blank: "%d日 %d小时 %d分 %2d秒 ". Empty for a span
// of 0 or less. Returns the characters of text.
const char* FormatTimeSpan(std::string& text, int seconds);
