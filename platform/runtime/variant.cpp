/*
 * Converts a Variant's held value to text, number, whole number, Boolean or date; Null fails with
 * 94 in every conversion except toText, texts must parse as numbers or dates or fail with 13, and
 * dates map to and from day serials counted from 12/30/1899.
 */
#include "platform/runtime/variant.h"

#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbertext.h"

#include <cmath>

namespace rt {

namespace {
[[noreturn]] void typeMismatch() { throw Error(err::TypeMismatch, "Type mismatch"); }
[[noreturn]] void invalidNull() { throw Error(err::InvalidUseOfNull, "Invalid use of Null"); }

// Whole values under 1e15 in magnitude print as integers (12.0 gives "12"); others use 15
// significant digits in the shorter of fixed and exponent form.
QString numberText(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    QString s = QString::number(d, 'g', 15);
    return s;
}

}  // namespace

QString Variant::toString() const {
    switch (type()) {
    case Type::Empty: return QString("");
    // invalidNull never returns, so this case does not fall into the next one.
    case Type::Null: invalidNull();
    case Type::Boolean: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Long: return QString::number(std::get<int64_t>(v_));
    case Type::Double: return numberText(std::get<double>(v_));
    case Type::String: return std::get<QString>(v_);
    case Type::Date: {
        const QDateTime& d = std::get<QDateTime>(v_);
        // A date at midnight prints without its time; otherwise the time follows as, for example,
        // "5/19/2004 3:04:05 PM".
        if (d.time() == QTime(0, 0)) return d.date().toString("M/d/yyyy");
        return d.toString("M/d/yyyy h:mm:ss AP");
    }
    }
    return {};
}

QString Variant::toText() const { return isNull() ? QString("") : toString(); }

double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty: return 0.0;
    case Type::Null: invalidNull();
    case Type::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Type::Long: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::String: {
        double d = 0;
        if (!parseNumericText(std::get<QString>(v_), d)) typeMismatch();
        return d;
    }
    case Type::Date: {
        // Days since 12/30/1899, the original's date serial.
        const QDateTime& d = std::get<QDateTime>(v_);
        const qint64 days = QDate(1899, 12, 30).daysTo(d.date());
        // The time adds the day's fraction: 5/19/2004 15:00 gives 38126 + 0.625 = 38126.625.
        return static_cast<double>(days) + d.time().msecsSinceStartOfDay() / 86400000.0;
    }
    }
    return 0.0;
}

int64_t Variant::toLong() const {
    // Whole numbers are returned directly, avoiding a trip through double that would lose digits
    // above 2^53.
    if (type() == Type::Long) return std::get<int64_t>(v_);
    const double d = toDouble();
    // The 9.2e18 bound stays below the int64 limit of about 9.22e18, so the cast cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw Error(err::Overflow, "Overflow");
    return static_cast<int64_t>(std::nearbyint(d));  // banker's rounding in the default mode
}

bool Variant::toBool() const {
    if (type() == Type::Boolean) return std::get<bool>(v_);
    if (type() == Type::String) {
        // Only the words True and False, with blanks around them and in any case, are read as
        // text; any other text must be numeric or fails with 13.
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0.0;
}

QDateTime Variant::toDateTime() const {
    switch (type()) {
    case Type::Date: return std::get<QDateTime>(v_);
    case Type::Null: invalidNull();
    case Type::String: {
        // The text is trimmed first, then must parse as a date, a time or both, or it fails with
        // 13.
        if (auto d = ParseDateTime(std::get<QString>(v_).trimmed())) return *d;
        typeMismatch();
    }
    default: {
        // Empty, Boolean and numbers are read as serials: Empty is 12/30/1899 at midnight and True
        // (-1) is 12/29/1899.
        const double serial = toDouble();
        // floor keeps the fraction positive for negative serials: -0.25 gives day -1 and fraction
        // 0.75, i.e. 12/29/1899 18:00.
        const qint64 days = static_cast<qint64>(std::floor(serial));
        const double frac = serial - static_cast<double>(days);
        return QDateTime(QDate(1899, 12, 30).addDays(days),
                         QTime(0, 0).addMSecs(static_cast<int>(std::lround(frac * 86400000.0))));
    }
    }
}

}  // namespace rt
