/*
 * Parses, shifts, compares and splits dates on Qt date types, restricted to years 100 through
 * 9999. The parsers share small cursor readers that advance a position only while input matches,
 * and each public parser accepts only when the whole text is consumed. DateAdd and DateDiff
 * dispatch on a trimmed, lower-cased interval name: month-based steps use year*12+month
 * arithmetic, second-based ones a seconds count from 1 January of year 1. Bad intervals or
 * out-of-range results throw InvalidProcedureCall; Now, Date, Time and Timer read the installed
 * clock.
 */
#include "platform/runtime/dates.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt {

namespace {
constexpr int MinYear = 100;
constexpr int MaxYear = 9999;

[[noreturn]] void invalidCall() { throw Error(err::InvalidProcedureCall, "Invalid procedure call or argument"); }

// Reads between minDigits and maxDigits ASCII digits at pos.
bool readNumber(const QString& t, qsizetype& pos, int minDigits, int maxDigits, int& value) {
    value = 0;
    int n = 0;
    // Stops at maxDigits even if more digits follow: for "123/" with max 2 the value is 12 and pos
    // stays on the 3, so the following readChar fails.
    while (pos < t.size() && n < maxDigits && t[pos] >= QLatin1Char('0') && t[pos] <= QLatin1Char('9')) {
        value = value * 10 + (t[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    return n >= minDigits;
}

bool readChar(const QString& t, qsizetype& pos, char c) {
    if (pos < t.size() && t[pos] == QLatin1Char(c)) {
        ++pos;
        return true;
    }
    return false;
}

std::optional<QDate> makeDate(int y, int m, int d) {
    // QDate::isValid rejects impossible dates such as month 13 or 2/29/2023.
    if (y < MinYear || y > MaxYear || !QDate::isValid(y, m, d)) return std::nullopt;
    return QDate(y, m, d);
}

// "M/D/YYYY" at pos; monthDayDigits 1 allows one or two digits.
std::optional<QDate> readMDY(const QString& t, qsizetype& pos, int minMonthDayDigits) {
    int m = 0, d = 0, y = 0;
    // With minMonthDayDigits 1, "3/7/2024" parses; with 2 it must be "03/07/2024". The year always
    // needs exactly four digits.
    if (!readNumber(t, pos, minMonthDayDigits, 2, m) || !readChar(t, pos, '/')) return std::nullopt;
    if (!readNumber(t, pos, minMonthDayDigits, 2, d) || !readChar(t, pos, '/')) return std::nullopt;
    if (!readNumber(t, pos, 4, 4, y)) return std::nullopt;
    return makeDate(y, m, d);
}

QString lowered(const QString& interval) { return interval.trimmed().toLower(); }

void checkYear(int y) {
    if (y < MinYear || y > MaxYear) invalidCall();
}

QDateTime addMonths(const QDateTime& date, long long months) {
    if (months > 200000 || months < -200000) invalidCall();
    const long long total = static_cast<long long>(date.date().year()) * 12 + (date.date().month() - 1) + months;
    // Floor division of the month count: January 2024 plus 13 months gives total 2024*12 + 0 + 13
    // = 24301, so y is 2025 and m is 2.
    const long long y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    if (y < MinYear || y > MaxYear) invalidCall();
    const int m = static_cast<int>(total - y * 12) + 1;
    const QDate first(static_cast<int>(y), m, 1);
    // The day is clamped to the target month's length: January 31 2024 plus one month gives
    // February 29.
    const int day = std::min(date.date().day(), first.daysInMonth());
    return QDateTime(QDate(static_cast<int>(y), m, day), date.time());
}

QDateTime checked(const QDateTime& d) {
    if (!d.isValid()) invalidCall();
    checkYear(d.date().year());
    return d;
}

// Whole seconds since a fixed day, for the h/n/s boundaries.
long long secondsIndex(const QDateTime& d) {
    // Only differences of this count are used, so the base day just needs to precede every valid
    // date.
    static const QDate base(1, 1, 1);
    return base.daysTo(d.date()) * 86400LL + d.time().hour() * 3600LL + d.time().minute() * 60LL +
           d.time().second();
}

// Rounds toward negative infinity: floorDiv(-1, 3600) is -1, where plain division gives 0.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// dayOfWeek runs 1 for Monday to 7 for Sunday, so %7 is the distance back to the preceding Sunday;
// a Sunday maps to itself.
QDate weekStart(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }  // Sunday
}  // namespace

std::optional<QDate> ParseDateMDY(const QString& text) {
    qsizetype pos = 0;
    auto d = readMDY(text, pos, 1);
    // Any trailing text, even a space, makes the parse fail.
    return d && pos == text.size() ? d : std::nullopt;
}

std::optional<QDate> ParseDateMMDDYYYY(const QString& text) {
    qsizetype pos = 0;
    auto d = readMDY(text, pos, 2);
    return d && pos == text.size() ? d : std::nullopt;
}

std::optional<QDate> ParseDateYMD(const QString& text) {
    // Exact length 8 with fixed-width reads means "20240307" parses and anything with separators
    // does not.
    if (text.size() != 8) return std::nullopt;
    qsizetype pos = 0;
    int y = 0, m = 0, d = 0;
    if (!readNumber(text, pos, 4, 4, y) || !readNumber(text, pos, 2, 2, m) || !readNumber(text, pos, 2, 2, d))
        return std::nullopt;
    return makeDate(y, m, d);
}

std::optional<QTime> ParseTime(const QString& text) {
    qsizetype pos = 0;
    int h = 0, m = 0, s = 0;
    if (!readNumber(text, pos, 1, 2, h) || !readChar(text, pos, ':') || !readNumber(text, pos, 2, 2, m))
        return std::nullopt;
    // Seconds are optional, but a second colon must be followed by two digits.
    if (readChar(text, pos, ':') && !readNumber(text, pos, 2, 2, s)) return std::nullopt;
    if (pos < text.size()) {
        const QString rest = text.mid(pos).toUpper();
        if (rest != QLatin1String(" AM") && rest != QLatin1String(" PM")) return std::nullopt;
        if (h < 1 || h > 12) return std::nullopt;
        // The suffix compares case-insensitively; 12 AM becomes 0, 12 PM stays 12, 3 PM becomes
        // 15.
        h = h % 12 + (rest == QLatin1String(" PM") ? 12 : 0);
    }
    // Without a suffix the hour is taken as 24-hour, so "13:05" passes and "24:00" fails.
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return QTime(h, m, s);
}

namespace {
struct DateAndTime {
    QDate date;
    QTime time;
};

std::optional<DateAndTime> readDateTime(const QString& text) {
    qsizetype pos = 0;
    auto d = readMDY(text, pos, 1);
    if (!d) return std::nullopt;
    // A bare date means midnight.
    if (pos == text.size()) return DateAndTime{*d, QTime(0, 0)};
    // Exactly one space separates date and time, and everything after it must form a complete
    // ParseTime string.
    if (text[pos] != QLatin1Char(' ')) return std::nullopt;
    auto t = ParseTime(text.mid(pos + 1));
    if (!t) return std::nullopt;
    return DateAndTime{*d, *t};
}
}  // namespace

std::optional<QDateTime> ParseDateTime(const QString& text) {
    const auto dt = readDateTime(text);
    if (!dt) return std::nullopt;
    return QDateTime(dt->date, dt->time);
}

std::optional<QDate> ParseDateTimeDate(const QString& text) {
    const auto dt = readDateTime(text);
    if (!dt) return std::nullopt;
    return dt->date;
}

bool IsDate(const Variant& v) {
    if (v.isDate()) return true;
    if (!v.isString()) return false;
    // Only dates and strings count; numbers give false here even though CDate converts them.
    return readDateTime(v.toString().trimmed()).has_value();
}

QDateTime CDate(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Date: return v.toDateTime();
    case Variant::Type::String: {
        auto d = ParseDateTime(v.toString().trimmed());
        if (!d) throw Error(err::TypeMismatch, "Type mismatch");
        return *d;
    }
    case Variant::Type::Null: throw Error(err::InvalidUseOfNull, "Invalid use of Null");
    default: {
        // isfinite must come first because NaN fails both comparisons and would otherwise slip
        // past the range test into toDateTime.
        const double serial = v.toDouble();
        // 100..9999 as day serials of the original.
        if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
            throw Error(err::Overflow, "Overflow");
        return v.toDateTime();
    }
    }
}

QDateTime DateAdd(const QString& interval, long long number, const QDateTime& date) {
    const QString i = lowered(interval);
    if (i == QLatin1String("yyyy")) return addMonths(date, number * 12);
    if (i == QLatin1String("q")) return addMonths(date, number * 3);
    if (i == QLatin1String("m")) return addMonths(date, number);
    // The original adds days for "w" too.
    if (i == QLatin1String("d") || i == QLatin1String("y") || i == QLatin1String("w")) {
        // The limit bounds number before it is scaled; checked then rejects invalid results or
        // years outside 100..9999.
        if (std::llabs(number) > 4000000) invalidCall();
        return checked(date.addDays(number));
    }
    if (i == QLatin1String("ww")) {
        if (std::llabs(number) > 600000) invalidCall();
        return checked(date.addDays(number * 7));
    }
    long long seconds = 0;
    if (i == QLatin1String("h")) seconds = 3600;
    else if (i == QLatin1String("n")) seconds = 60;
    else if (i == QLatin1String("s")) seconds = 1;
    else invalidCall();
    // Dividing the cap by the unit bounds number*seconds at 400000000000 in magnitude; for hours
    // number may reach 111111111.
    if (std::llabs(number) > 400000000000LL / seconds) invalidCall();
    return checked(date.addSecs(number * seconds));
}

QDateTime DateAdd(const QString& interval, long long number, const QDate& date) {
    return DateAdd(interval, number, QDateTime(date, QTime(0, 0)));
}

long long DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2) {
    const QString i = lowered(interval);
    const QDate a = d1.date(), b = d2.date();
    if (i == QLatin1String("yyyy")) return b.year() - a.year();
    // Counts quarter boundaries crossed, not elapsed time: 12/31/2023 to 1/1/2024 gives 8096 -
    // 8095 = 1.
    if (i == QLatin1String("q"))
        return (b.year() * 4LL + (b.month() - 1) / 3) - (a.year() * 4LL + (a.month() - 1) / 3);
    if (i == QLatin1String("m")) return (b.year() * 12LL + b.month()) - (a.year() * 12LL + a.month());
    if (i == QLatin1String("d") || i == QLatin1String("y")) return a.daysTo(b);
    // Whole seven-day spans truncated toward zero: 13 days gives 1 and -13 gives -1.
    if (i == QLatin1String("w")) return a.daysTo(b) / 7;
    // Counts Sundays crossed: a Saturday to the following Sunday gives 1.
    if (i == QLatin1String("ww")) return weekStart(a).daysTo(weekStart(b)) / 7;
    const long long s1 = secondsIndex(d1), s2 = secondsIndex(d2);
    // Hour boundaries crossed: 10:59:59 to 11:00:00 gives 1 though one second passed.
    if (i == QLatin1String("h")) return floorDiv(s2, 3600) - floorDiv(s1, 3600);
    if (i == QLatin1String("n")) return floorDiv(s2, 60) - floorDiv(s1, 60);
    if (i == QLatin1String("s")) return s2 - s1;
    invalidCall();
}

long long DateDiff(const QString& interval, const QDate& d1, const QDate& d2) {
    return DateDiff(interval, QDateTime(d1, QTime(0, 0)), QDateTime(d2, QTime(0, 0)));
}

QDate DateSerial(int year, int month, int day) {
    checkYear(year);
    // Out-of-range months roll into other years: DateSerial(2024, 14, 1) gives total 24301, y
    // 2025, m 2, so February 1 2025.
    const long long total = year * 12LL + (month - 1);
    const long long y = floorDiv(total, 12);
    checkYear(static_cast<int>(std::clamp<long long>(y, -1, 100000)));
    const int m = static_cast<int>(total - y * 12) + 1;
    // Day 0 or below steps back from the first of the month, so day 0 gives the previous month's
    // last day.
    const QDate d = QDate(static_cast<int>(y), m, 1).addDays(static_cast<qint64>(day) - 1);
    if (!d.isValid()) invalidCall();
    checkYear(d.year());
    return d;
}

int Year(const QDate& d) { return d.year(); }
int Month(const QDate& d) { return d.month(); }
int Day(const QDate& d) { return d.day(); }
int Year(const QDateTime& d) { return d.date().year(); }
int Month(const QDateTime& d) { return d.date().month(); }
int Day(const QDateTime& d) { return d.date().day(); }
int Hour(const QDateTime& d) { return d.time().hour(); }
int Minute(const QDateTime& d) { return d.time().minute(); }
int Second(const QDateTime& d) { return d.time().second(); }

QDateTime Now() {
    const QDateTime n = clock().now();
    const QTime t = n.time();
    // Milliseconds are dropped so Now carries whole seconds.
    return QDateTime(n.date(), QTime(t.hour(), t.minute(), t.second()));
}
QDate Date() { return clock().now().date(); }
QTime Time() { return Now().time(); }

// Seconds since midnight with a millisecond fraction, restarting at 0 each midnight; unlike Now it
// keeps milliseconds.
double Timer() { return clock().now().time().msecsSinceStartOfDay() / 1000.0; }

}  // namespace rt
