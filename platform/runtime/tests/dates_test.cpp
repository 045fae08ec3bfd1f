/*
 * Checks the date and time functions: the strict text parsers, IsDate and CDate, DateAdd and
 * DateDiff for each interval, DateSerial with rollover, the part readers, and Now, Date, Time and
 * Timer read from a clock swapped in for the test.
 */
#include "platform/runtime/clock.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rt;

namespace {
// Runs f and returns the number of the rt::Error it throws, or 0 when it returns normally; other
// exception types pass through.
long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
// Builds a QDateTime from parts, with the time defaulting to midnight.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }
}  // namespace

// ParseDateMDY takes one- or two-digit month and day, ParseDateMMDDYYYY only two; both need a
// four-digit year of 0100 or later and a real calendar day, and neither allows blanks or trailing
// text.
TEST(DateParsers, AcceptRealDatesOnlyAndNoTwoDigitYears) {
    struct Case {
        const char* text;
        bool mdy;        // ParseDateMDY
        bool mmddyyyy;   // ParseDateMMDDYYYY
    } cases[] = {
        {"05/19/2004", true, true},  {"5/9/2004", true, false},  {"02/29/2004", true, true},
        {"02/29/2003", false, false}, {"02/30/2004", false, false}, {"13/01/2004", false, false},
        {"00/10/2004", false, false}, {"12/31/0099", false, false}, {"01/01/0100", true, true},
        {"1/1/99", false, false},    {"01/01/04", false, false},  {"2004-05-19", false, false},
        {" 05/19/2004", false, false}, {"05/19/2004x", false, false}, {"", false, false},
        {"5/19/20044", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateMDY(c.text).has_value(), c.mdy) << c.text;
        EXPECT_EQ(ParseDateMMDDYYYY(c.text).has_value(), c.mmddyyyy) << c.text;
    }
    EXPECT_EQ(*ParseDateMDY("5/9/2004"), QDate(2004, 5, 9));

    // ParseDateYMD needs exactly eight digits forming a real date with a year of 0100 or later.
    EXPECT_EQ(*ParseDateYMD("20040519"), QDate(2004, 5, 19));
    for (const char* bad : {"20040230", "00991231", "2004051", "200405190", "2004-5-1", "2004 519"})
        EXPECT_FALSE(ParseDateYMD(bad).has_value()) << bad;
}

TEST(DateParsers, TimesAndDateTimes) {
    EXPECT_EQ(*ParseTime("13:05"), QTime(13, 5));
    // With AM or PM the hour must be 1 to 12, so "13:00 PM" and "0:10 AM" fail; 12 AM is midnight
    // and 12 PM is noon.
    EXPECT_EQ(*ParseTime("01:02:03 PM"), QTime(13, 2, 3));
    EXPECT_EQ(*ParseTime("12:00:00 am"), QTime(0, 0));
    EXPECT_EQ(*ParseTime("12:30 PM"), QTime(12, 30));
    // Minutes and seconds need two digits, and the AM/PM marker needs one blank before it.
    for (const char* bad : {"24:00", "13:00 PM", "0:10 AM", "12:60", "1:5", "12:00:0", "12:00AM"})
        EXPECT_FALSE(ParseTime(bad).has_value()) << bad;

    EXPECT_EQ(*ParseDateTime("05/19/2004 03:04:05 PM"), dt(2004, 5, 19, 15, 4, 5));
    EXPECT_EQ(*ParseDateTime("5/19/2004"), dt(2004, 5, 19));
    // Only a single blank may separate the date from the time.
    EXPECT_FALSE(ParseDateTime("05/19/2004  03:04").has_value());
    // The day alone, by the same rules: a bad time refuses the whole text.
    EXPECT_EQ(*ParseDateTimeDate("05/19/2004 11:59 PM"), QDate(2004, 5, 19));
    EXPECT_EQ(*ParseDateTimeDate("5/9/2004"), QDate(2004, 5, 9));
    for (const char* bad : {"05/19/2004 25:00", "05/19/2004 ", "02/30/2004", " 05/19/2004"})
        EXPECT_FALSE(ParseDateTimeDate(bad).has_value()) << bad;

    // IsDate, unlike the parsers, allows blanks around the text; a bare number such as 38000 is
    // not a date.
    EXPECT_TRUE(IsDate(" 05/19/2004 "));
    EXPECT_TRUE(IsDate(QDate(2004, 5, 19)));
    EXPECT_FALSE(IsDate("02/30/2004"));
    EXPECT_FALSE(IsDate("12/31/0099"));
    EXPECT_FALSE(IsDate("20040519"));
    EXPECT_FALSE(IsDate(Variant::Null()));
    EXPECT_FALSE(IsDate(38000));

    EXPECT_EQ(CDate("05/19/2004 13:00"), dt(2004, 5, 19, 13));
    // 38126 days after 12/30/1899 is 5/19/2004.
    EXPECT_EQ(CDate(38126), dt(2004, 5, 19));  // day serial from 12/30/1899
    // A text that is no real date fails with 13, while Null fails with 94.
    EXPECT_EQ(errorOf([] { CDate("02/30/2004"); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { CDate(Variant::Null()); }), err::InvalidUseOfNull);
}

TEST(DateArithmetic, DateAddClampsToMonthEndAndRefusesBadIntervals) {
    // Adding months clamps to the last day of the target month: 1/31 plus one month is 2/29 in the
    // leap year 2004.
    EXPECT_EQ(DateAdd("m", 1, QDate(2004, 1, 31)), dt(2004, 2, 29));
    EXPECT_EQ(DateAdd("M", -1, QDate(2004, 3, 31)), dt(2004, 2, 29));
    EXPECT_EQ(DateAdd("yyyy", 1, QDate(2004, 2, 29)), dt(2005, 2, 28));
    EXPECT_EQ(DateAdd("q", 1, QDate(2004, 11, 30)), dt(2005, 2, 28));
    EXPECT_EQ(DateAdd("d", -1, QDate(2004, 3, 1)), dt(2004, 2, 29));
    // "w" adds days as "d" does, while "ww" adds whole weeks.
    EXPECT_EQ(DateAdd("w", 3, QDate(2004, 5, 19)), dt(2004, 5, 22));
    EXPECT_EQ(DateAdd("ww", 1, QDate(2004, 5, 19)), dt(2004, 5, 26));
    EXPECT_EQ(DateAdd("h", 25, dt(2004, 5, 19, 23)), dt(2004, 5, 21, 0));
    EXPECT_EQ(DateAdd("n", -1, dt(2004, 1, 1)), dt(2003, 12, 31, 23, 59));
    EXPECT_EQ(DateAdd("s", 61, dt(2004, 1, 1)), dt(2004, 1, 1, 0, 1, 1));
    EXPECT_EQ(errorOf([] { DateAdd("x", 1, QDate(2004, 1, 1)); }), err::InvalidProcedureCall);
    // An unknown interval or a result beyond the date range fails with 5.
    EXPECT_EQ(errorOf([] { DateAdd("yyyy", 8000, QDate(2004, 1, 1)); }), err::InvalidProcedureCall);
}

// DateDiff counts boundaries crossed, not time elapsed: 23:00 to 01:00 the next day crosses one
// midnight, so "d" gives 1.
TEST(DateArithmetic, DateDiffCountsBoundaries) {
    struct Case {
        const char* interval;
        QDateTime a, b;
        long long expected;
    } cases[] = {
        {"d", dt(2004, 1, 1, 23), dt(2004, 1, 2, 1), 1},
        {"d", dt(2004, 3, 1), dt(2004, 2, 1), -29},
        {"m", dt(2004, 1, 31), dt(2004, 2, 1), 1},
        {"m", dt(2004, 5, 19), dt(2003, 5, 20), -12},
        {"yyyy", dt(2003, 12, 31), dt(2004, 1, 1), 1},
        {"YYYY", dt(1904, 6, 1), dt(2004, 5, 31), 100},
        {"q", dt(2004, 3, 31), dt(2004, 4, 1), 1},
        {"h", dt(2004, 1, 1, 10, 59), dt(2004, 1, 1, 11, 0), 1},
        {"h", dt(2004, 1, 1), dt(2004, 1, 3, 1), 49},
        {"n", dt(2004, 1, 1, 10, 0, 59), dt(2004, 1, 1, 10, 1, 0), 1},
        {"s", dt(2004, 1, 1), dt(2004, 1, 1, 1, 0, 1), 3601},
        {"w", dt(2004, 5, 1), dt(2004, 5, 14), 1},
        {"ww", dt(2004, 5, 15), dt(2004, 5, 16), 1},  // Saturday to Sunday
        {"ww", dt(2004, 5, 16), dt(2004, 5, 22), 0},
    };
    // "w" counts whole 7-day spans (5/1 to 5/14 is 13 days, so 1), while "ww" counts Sundays
    // crossed.
    for (const Case& c : cases)
        EXPECT_EQ(DateDiff(c.interval, c.a, c.b), c.expected)
            << c.interval << " " << c.a.toString().toStdString() << " -> " << c.b.toString().toStdString();
    // Dates before the 1899 serial origin still count correctly.
    EXPECT_EQ(DateDiff("d", QDate(1850, 1, 1), QDate(1850, 1, 2)), 1);
    EXPECT_EQ(errorOf([] { DateDiff("days", QDate(2004, 1, 1), QDate(2004, 1, 2)); }), err::InvalidProcedureCall);
}

// Month and day overflow roll into the next unit: month 13 is January of the next year, and day 0
// is the last day of the previous month.
TEST(DateArithmetic, DateSerialRollsOverAndPartsRead) {
    EXPECT_EQ(DateSerial(2004, 13, 1), QDate(2005, 1, 1));
    EXPECT_EQ(DateSerial(2004, 3, 0), QDate(2004, 2, 29));
    EXPECT_EQ(DateSerial(2004, 0, 1), QDate(2003, 12, 1));
    EXPECT_EQ(DateSerial(2004, 1, 32), QDate(2004, 2, 1));
    // Year 99 is not widened to 1999 but fails with 5, as does a result past year 9999.
    EXPECT_EQ(errorOf([] { DateSerial(99, 1, 1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateSerial(9999, 13, 1); }), err::InvalidProcedureCall);

    const QDateTime t = dt(2004, 5, 19, 15, 4, 5);
    EXPECT_EQ(Year(t), 2004);
    EXPECT_EQ(Month(t), 5);
    EXPECT_EQ(Day(t.date()), 19);
    EXPECT_EQ(Hour(t), 15);
    EXPECT_EQ(Minute(t), 4);
    EXPECT_EQ(Second(t), 5);
}

TEST(DateArithmetic, NowDateAndTimerReadTheClock) {
    // The fixed clock stands at 15:04:05.250 and the guard installs it for this scope.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2004, 5, 19), QTime(15, 4, 5, 250)));
    ClockGuard guard(clock);
    EXPECT_EQ(Now(), dt(2004, 5, 19, 15, 4, 5));
    EXPECT_EQ(Date(), QDate(2004, 5, 19));
    EXPECT_EQ(Time(), QTime(15, 4, 5));
    // Timer gives seconds since midnight with the fraction kept (54245.25), while Now and Time
    // drop the milliseconds.
    EXPECT_DOUBLE_EQ(Timer(), 15 * 3600 + 4 * 60 + 5.25);
    // advance takes milliseconds, so 1000 moves the clock one second.
    clock->advance(1000);
    EXPECT_EQ(Now(), dt(2004, 5, 19, 15, 4, 6));
}
