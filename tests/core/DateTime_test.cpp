/*
 * Checks the date value type from its byte layout through span arithmetic, conversion to seconds
 * and text forms to the two clocks that run on from a time the server sent. Conversion to seconds
 * depends on the process's time zone, so those tests use a fixture that switches to UTC and
 * afterwards restores the previous setting. The server clocks live in globals, which their test
 * sets directly and clears at the end.
 */
#include "core/DateTime.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{

CDateTime MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    CDateTime value;
    value.Set(year, month, day, hour, minute, second);
    return value;
}

std::string Numeric(const CDateTime& value)
{
    // Format returns a C string, and the std::string return type copies it before this local goes
    // away.
    std::string text;
    return value.Format(text, FALSE, FALSE);
}

// Runs the date tests in a chosen zone and restores the machine's afterwards.
class DateTimeIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Kept apart from the text, because a variable that was not set has to be unset again
        // rather than given a value.
        m_hadZone = zone != nullptr;
        // Copied, since the pointer from getenv need not survive the setenv call that follows.
        if (zone) m_savedZone = zone;
        UseZone("UTC");
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ; without it, conversions could go on using the
        // former zone.
        tzset();
    }

    bool m_hadZone = false;
    std::string m_savedZone;
};

} // namespace

TEST(DateTime, WireLayoutAndUnsetValue)
{
    // The year comes low byte first: 0xD8, 0x07 is 0x07D8, or 2008. Month, day, hour, minute and
    // second follow in one byte each. The comparison below covers these seven bytes and leaves out
    // the eighth.
    const uint8_t wire[8] = {0xD8, 0x07, 3, 5, 7, 8, 9, 0};
    CDateTime value;
    EXPECT_EQ(value.Year, 0);
    EXPECT_EQ(value.Second, 0);
    std::memcpy(&value, wire, sizeof(wire));
    EXPECT_EQ(Numeric(value), "2008-03-05 07:08:09");

    const CDateTime made = MakeDate(2008, 3, 5, 7, 8, 9);
    uint8_t back[8];
    std::memcpy(back, &made, sizeof(back));
    EXPECT_EQ(std::memcmp(back, wire, 7), 0);
}

// Overflow in one field carries into the next, in both directions. January 31 plus one month
// becomes February 31, which in 2008, with its 29 days, is March 2. 23:59:30 on December 31 plus
// 45 seconds runs through every field up to the year.
TEST_F(DateTimeIn, AddSpanNormalisesEveryField)
{
    struct
    {
        CDateTime start;
        int span[6]; // years, months, days, hours, minutes, seconds
        const char* expected;
    } const cases[] = {
        {MakeDate(2008, 12, 31, 23, 59, 30), {0, 0, 0, 0, 0, 45}, "2009-01-01 00:00:15"},
        {MakeDate(2008, 3, 5, 7, 8, 9), {0, 0, 0, 0, 61, 0}, "2008-03-05 08:09:09"},
        {MakeDate(2008, 3, 1), {0, 0, -1, 0, 0, 0}, "2008-02-29 00:00:00"},
        {MakeDate(2009, 1, 1, 0, 0, 15), {0, 0, 0, 0, 0, -45}, "2008-12-31 23:59:30"},
        {MakeDate(2008, 1, 31, 12), {0, 1, 0, 0, 0, 0}, "2008-03-02 12:00:00"},
        {MakeDate(2007, 6, 15, 1), {1, 0, 0, -2, 0, 0}, "2008-06-14 23:00:00"},
        {MakeDate(2036, 12, 31, 23, 59, 59), {0, 0, 0, 0, 0, 1}, "2037-01-01 00:00:00"},
    };
    for (const auto& c : cases)
    {
        CDateTime value = c.start;
        value.AddSpan(c.span[0], c.span[1], c.span[2], c.span[3], c.span[4], c.span[5]);
        EXPECT_EQ(Numeric(value), c.expected) << "from " << Numeric(c.start);
    }
}

TEST_F(DateTimeIn, SecondsAndDifferences)
{
    EXPECT_EQ(MakeDate(1970, 1, 1).ToSeconds(), 0);
    // 13943 days of 86400 seconds, plus 25689 for 07:08:09.
    EXPECT_EQ(MakeDate(2008, 3, 5, 7, 8, 9).ToSeconds(), 1204700889);
    // Years past 2037 convert as 2037.
    EXPECT_EQ(MakeDate(2040, 6, 1, 12, 30, 0).ToSeconds(), MakeDate(2037, 6, 1, 12, 30, 0).ToSeconds());

    CDateTime day = MakeDate(2008, 2, 28, 10);
    CDateTime next = MakeDate(2008, 2, 29, 10);
    // The result is the object minus the argument, so it is negative when the object is the
    // earlier date.
    EXPECT_EQ(next.DiffSeconds(day), 86400);
    EXPECT_EQ(day.DiffSeconds(next), -86400);

    tm record;
    // Returns the seconds and fills the record in one call. A tm counts years from 1900 and months
    // from 0, hence 108 and 2, and FromTm has to undo both offsets.
    EXPECT_EQ(MakeDate(2008, 3, 5, 7, 8, 9).ToTm(record), 1204700889);
    EXPECT_EQ(record.tm_year, 108);
    EXPECT_EQ(record.tm_mon, 2);
    CDateTime back;
    back.FromTm(record);
    EXPECT_EQ(Numeric(back), "2008-03-05 07:08:09");
}

TEST_F(DateTimeIn, DaylightSavingDoesNotShiftDatesOfTheOtherSeason)
{
    UseZone("Europe/Berlin");
    // One date in winter time and one in summer time. A conversion that assumed the same season
    // for both would move one of them by an hour.
    for (CDateTime value : {MakeDate(2008, 1, 15, 12), MakeDate(2008, 7, 15, 12)})
    {
        const std::string before = Numeric(value);
        value.AddSpan(0, 0, 0, 0, 0, 0);
        EXPECT_EQ(Numeric(value), before);
    }
    // AddSpan keeps the wall-clock hour across the change, while DiffSeconds counts elapsed time:
    // 172800 - 3600 = 169200.
    CDateTime lateMarch = MakeDate(2008, 3, 29, 12);
    lateMarch.AddSpan(0, 0, 2, 0, 0, 0);
    EXPECT_EQ(Numeric(lateMarch), "2008-03-31 12:00:00");
    // The clocks went forward in between, so the two noons are one hour short of two days apart.
    EXPECT_EQ(lateMarch.DiffSeconds(MakeDate(2008, 3, 29, 12)), 2 * 86400 - 3600);
}

TEST_F(DateTimeIn, TextForms)
{
    CDateTime value = MakeDate(2008, 3, 5, 7, 8, 9);
    std::string text;
    // The first flag selects the English month name, the second drops the seconds.
    EXPECT_STREQ(value.Format(text, FALSE, FALSE), "2008-03-05 07:08:09");
    EXPECT_STREQ(value.Format(text, FALSE, TRUE), "2008-03-05 07:08");
    EXPECT_STREQ(value.Format(text, TRUE, FALSE), "March-05-2008 07:08:09");
    EXPECT_STREQ(value.Format(text, TRUE, TRUE), "March-05-2008 07:08");

    EXPECT_STREQ(FormatDate(2008, 3, 5, text, FALSE), "2008年3月5日");
    EXPECT_STREQ(FormatDate(2008, 3, 5, text, TRUE), "March-05-2008");
    EXPECT_STREQ(FormatMonthDay(12, 25, text, FALSE), "12月25日");
    EXPECT_STREQ(FormatMonthDay(12, 25, text, TRUE), "December-25");
}

TEST(DateTime, TimeSpans)
{
    // Zero and negative spans give four zeros and an empty text. 90061 is 86400 + 3600 + 60 + 1,
    // one of each unit. Parts that are zero are left out of the text, and the spaces are compared
    // exactly.
    struct
    {
        int seconds;
        int parts[4];
        const char* text;
    } const cases[] = {
        {0, {0, 0, 0, 0}, ""},
        {-5, {0, 0, 0, 0}, ""},
        {3600, {0, 1, 0, 0}, "1小时 "},
        {59, {0, 0, 0, 59}, "59秒 "},
        {90061, {1, 1, 1, 1}, "1日 1小时 1分  1秒 "},
        {2 * 86400 + 120, {2, 0, 2, 0}, "2日 2分 "},
    };
    for (const auto& c : cases)
    {
        int parts[4];
        SplitTimeSpan(c.seconds, parts[0], parts[1], parts[2], parts[3]);
        EXPECT_EQ(std::vector<int>(parts, parts + 4), std::vector<int>(c.parts, c.parts + 4)) << c.seconds;
        // Old content must be replaced, even when the result is empty.
        std::string text = "old";
        EXPECT_STREQ(FormatTimeSpan(text, c.seconds), c.text) << c.seconds;
    }
}

TEST_F(DateTimeIn, NowFollowsTheLocalClock)
{
    const int64_t before = time(nullptr);
    CDateTime now = CDateTime::Now();
    EXPECT_GE(now.ToSeconds(), before);
    EXPECT_LE(now.ToSeconds(), before + 2);

    CDateTime minute;
    minute.SetNow(TRUE);
    EXPECT_EQ(minute.Second, 0);
    // With the seconds cleared, the value can lie up to 59 seconds before the reading taken above;
    // the rest of the 62 is slack.
    EXPECT_NEAR(static_cast<double>(minute.ToSeconds()), static_cast<double>(before), 62.0);
}

TEST_F(DateTimeIn, ServerClockAddsWholeSecondsSinceItArrived)
{
    CDateTime out = MakeDate(2001, 1, 1);
    g_ServerDateTime = CDateTime();
    EXPECT_EQ(GetServerTime(out).Year, 0) << "unset until the server has told its time";

    g_ServerDateTime = MakeDate(2008, 12, 31, 23, 59, 30);
    // Backdates the arrival by 45.5 seconds. Only the 45 whole ones count, and the spare half
    // second leaves the test almost 500 ms to run before a 46th would.
    g_dwServerTimeTick = timeGetTime() - 45500;
    EXPECT_EQ(Numeric(GetServerTime(out)), "2009-01-01 00:00:15");

    g_ArenaServerDateTime = MakeDate(2009, 5, 1, 10);
    g_dwArenaServerTimeTick = timeGetTime() - 1500;
    EXPECT_EQ(Numeric(GetArenaServerTime(out)), "2009-05-01 10:00:01");

    // Leaves both clocks unset again for tests that run later in the same process.
    g_ServerDateTime = CDateTime();
    g_ArenaServerDateTime = CDateTime();
}
