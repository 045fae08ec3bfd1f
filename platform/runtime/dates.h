#pragma once
// Date functions with the original runtime's semantics, and explicit
// date parsers: no locale, no guessing of centuries. Years are written
// with four digits and lie in 100..9999; impossible days (02/30/2004)
// are refused.
#include "platform/runtime/variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace rt {

// "M/D/YYYY": one or two digits for month and day, so "MM/DD/YYYY" too.
std::optional<QDate> ParseDateMDY(const QString& text);
// Exactly "MM/DD/YYYY" (ten characters).
std::optional<QDate> ParseDateMMDDYYYY(const QString& text);
// Exactly "YYYYMMDD" (eight digits).
std::optional<QDate> ParseDateYMD(const QString& text);
// "H:MM" or "H:MM:SS" on the 24-hour clock, or followed by one blank and
// AM/PM (either case) on the 12-hour clock.
std::optional<QTime> ParseTime(const QString& text);
// ParseDateMDY, optionally followed by one blank and a ParseTime text.
std::optional<QDateTime> ParseDateTime(const QString& text);
// The calendar date of a text ParseDateTime accepts, its time checked and
// dropped. Builds no date-time, so no time-zone lookup: for callers that
// only want the day.
std::optional<QDate> ParseDateTimeDate(const QString& text);

// IsDate: date values, and texts that ParseDateTime accepts once the
// blanks around them are removed. Null, Empty and numbers are not dates.
bool IsDate(const Variant& v);
// CDate: dates; texts as IsDate reads them (else 13); numbers as the
// day serial (0 is 12/30/1899); Null fails with 94.
QDateTime CDate(const Variant& v);

// Intervals (either case): "yyyy" years, "q" quarters, "m" months,
// "y"/"d" days, "w" weeks of 7 days (DateAdd adds days for "w", as the
// original did), "ww" calendar weeks (from Sunday), "h" hours,
// "n" minutes, "s" seconds. Another interval fails with 5.
// DateAdd keeps the day of month where it can and else takes the last
// day (01/31 + 1 month is the end of February); a result outside the
// years 100..9999 fails with 5.
QDateTime DateAdd(const QString& interval, long long number, const QDateTime& date);
QDateTime DateAdd(const QString& interval, long long number, const QDate& date);
// DateDiff counts the boundaries of the interval crossed from d1 to d2
// (negative when d2 lies before d1): "m" from 01/31 to 02/01 is 1,
// "yyyy" from 12/31/2003 to 01/01/2004 is 1, "d" counts midnights.
long long DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2);
long long DateDiff(const QString& interval, const QDate& d1, const QDate& d2);

// DateSerial rolls months and days over (month 13 is January of the next
// year, day 0 the last day of the month before); a year outside
// 100..9999, before or after rolling, fails with 5.
QDate DateSerial(int year, int month, int day);

int Year(const QDate& d);
int Month(const QDate& d);
int Day(const QDate& d);
int Year(const QDateTime& d);
int Month(const QDateTime& d);
int Day(const QDateTime& d);
int Hour(const QDateTime& d);
int Minute(const QDateTime& d);
int Second(const QDateTime& d);

// The present, read from rt::clock() so that tests can fix it; Now and
// Time in whole seconds, as the original gave them.
QDateTime Now();
QDate Date();
QTime Time();
// Seconds since midnight, with fractions.
double Timer();

}  // namespace rt
