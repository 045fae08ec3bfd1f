/*
 * Implements the runtime's text functions, which use 1-based positions, and its numeric
 * conversions. Errors are thrown as rt::Error, number 5 for an invalid argument and 6 for an
 * overflow. Two readers share the digit helpers. parseNumericText, used by IsNumeric, CDbl and
 * Format, refuses any text that is not wholly a number. Val takes the longest number at the start
 * of the text and ignores whatever follows. Both read &H/&O numbers through readRadix and
 * radixValue and decimal numbers through readDecimal and decimalValue. CInt and CLng go through
 * CDbl and round before checking their range.
 */
#include "platform/runtime/strings.h"

#include "platform/runtime/error.h"
#include "platform/runtime/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {
[[noreturn]] void invalidCall() { throw Error(err::InvalidProcedureCall, "Invalid procedure call or argument"); }
[[noreturn]] void overflow() { throw Error(err::Overflow, "Overflow"); }

// Compare::Text ignores case; any other Compare value is case-sensitive.
Qt::CaseSensitivity cs(Compare c) { return c == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive; }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Hex letters are accepted in either case. A digit that is too large for the base gives -1, so an
// 8 ends an &O number.
int digitValue(QChar c, int base) {
    int v = -1;
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') v = u - '0';
    else if (u >= 'a' && u <= 'f') v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F') v = u - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// &H / &O numbers are 16-bit when they fit, else 32-bit, signed as the
// original reads them (&HFFFF is -1).
bool radixValue(quint64 v, double& out) {
    // Examples: &HFFFF is 65535, read as int16 it is -1. &H10000 exceeds 16 bits and is read as
    // int32, giving 65536. &HFFFFFFFF gives -1. Anything wider returns false.
    if (v <= 0xFFFF) out = static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    else if (v <= 0xFFFFFFFFull) out = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    else return false;
    return true;
}

// Reads digits of the base from text at pos; false on overflow past 32 bits.
bool readRadix(QStringView t, qsizetype& pos, int base, quint64& v, int& count) {
    // pos stops at the first character that is not a digit, and count tells callers whether any
    // digit was read. The check after each digit keeps v below 2^36, so the multiplication cannot
    // wrap.
    v = 0;
    count = 0;
    for (; pos < t.size(); ++pos) {
        const int d = digitValue(t[pos], base);
        if (d < 0) break;
        v = v * static_cast<quint64>(base) + static_cast<quint64>(d);
        ++count;
        if (v > 0xFFFFFFFFull) return false;
    }
    return true;
}

// A decimal number read from t at pos: an optional sign, digits with at
// most one decimal point, and an exponent (E or D, optional sign, digits)
// when one follows. pos ends after what was read.
struct DecimalText {
    qsizetype signDigitsEnd = 0;  // end of the sign, digits and point
    // Counts the digits on both sides of the point; zero means no number was read, even after a
    // sign or point.
    int digits = 0;               // digits before and after the point
    bool point = false;
    qsizetype expDigitsFrom = -1;  // first exponent digit, -1 without an exponent
    qsizetype expDigitsTo = -1;
    // Set when E or D has no digits after it; i then stays on the mark.
    bool expMarkWithoutDigits = false;
};

// A sign is taken even with no digits after it. The exponent is looked for only after at least one
// mantissa digit. For "1E", the E is flagged and left unread: Val reads it as 1, while
// parseNumericText refuses it.
DecimalText readDecimal(QStringView t, qsizetype& i) {
    DecimalText n;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    while (i < t.size() && isDigit(t[i])) { ++i; ++n.digits; }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        n.point = true;
        ++i;
        while (i < t.size() && isDigit(t[i])) { ++i; ++n.digits; }
    }
    n.signDigitsEnd = i;
    if (n.digits > 0 && i < t.size() &&
        (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) ++j;
        const qsizetype expStart = j;
        while (j < t.size() && isDigit(t[j])) ++j;
        if (j == expStart) {
            n.expMarkWithoutDigits = true;
        } else {
            n.expDigitsFrom = i + 1;
            n.expDigitsTo = j;
            i = j;
        }
    }
    return n;
}

// The value of what readDecimal read from t[0..]. Whole numbers of up to
// 18 digits are summed directly (a correctly rounded conversion, as the
// text conversion is); the rest goes through the text conversion.
bool decimalValue(QStringView t, const DecimalText& n, double& out) {
    // At most 18 digits stay below 10^18, well inside quint64. Only the first character can be a
    // '-'.
    if (!n.point && n.expDigitsFrom < 0 && n.digits <= 18) {
        quint64 v = 0;
        bool negative = false;
        for (qsizetype k = 0; k < n.signDigitsEnd; ++k) {
            if (t[k] == QLatin1Char('-')) negative = true;
            else if (isDigit(t[k])) v = v * 10 + static_cast<quint64>(t[k].unicode() - '0');
        }
        const double d = static_cast<double>(v);
        out = negative ? -d : d;
        return true;
    }
    QString plain = t.first(n.signDigitsEnd).toString();
    if (n.expDigitsFrom >= 0) {
        plain += QLatin1Char('e');
        plain += t.sliced(n.expDigitsFrom, n.expDigitsTo - n.expDigitsFrom);
    }
    bool ok = false;
    const double d = plain.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    out = d;
    return true;
}
}  // namespace

// ---- numeric text ---------------------------------------------------------

bool parseNumericText(const QString& text, double& out) {
    // Only spaces and tabs are trimmed, and an empty or all-blank text is not numeric.
    qsizetype b = 0, e = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) return false;
    const QStringView t = QStringView(text).sliced(b, e - b);

    // After &, only H or O is accepted. At least one digit must follow and nothing else may, so
    // "&H" and "&H1G" are both refused.
    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar k = t[1].toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base == 0) return false;
        qsizetype pos = 2;
        quint64 v = 0;
        int count = 0;
        if (!readRadix(t, pos, base, v, count) || count == 0 || pos != t.size()) return false;
        return radixValue(v, out);
    }

    qsizetype i = 0;
    const DecimalText n = readDecimal(t, i);
    // The whole trimmed text must be consumed, so "12abc" and "1E" are refused, as are a lone sign
    // or a lone point.
    if (n.digits == 0 || n.expMarkWithoutDigits || i != t.size()) return false;
    return decimalValue(t, n, out);
}

// ---- texts ----------------------------------------------------------------

QString Mid(const QString& s, int start) {
    // start 0 fails with 5. A start past the end gives "", and a length beyond the end stops at
    // the end.
    if (start < 1) invalidCall();
    return start > s.size() ? QString("") : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1 || length < 0) invalidCall();
    return start > s.size() ? QString("") : s.mid(start - 1, length);
}

QString Left(const QString& s, int length) {
    if (length < 0) invalidCall();
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) invalidCall();
    return s.right(length);
}

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find, Compare compare) {
    if (start < 1) invalidCall();
    // The empty-text and past-end checks come first, so InStr(4, "abc", "") is 0 while InStr(2,
    // "abc", "") is 2. A miss gives indexOf's -1, plus one, that is 0.
    if (s.isEmpty() || start > s.size()) return 0;
    if (find.isEmpty()) return start;
    return static_cast<int>(s.indexOf(find, start - 1, cs(compare))) + 1;
}

int InStrRev(const QString& s, const QString& find, int start, Compare compare) {
    // -1 stands for the whole text; 0 and values below -1 fail with 5.
    if (start == 0 || start < -1) invalidCall();
    if (s.isEmpty()) return 0;
    if (start == -1) start = static_cast<int>(s.size());
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    // The whole match must lie within the first start characters.
    const qsizetype from = start - find.size();
    // Example: s "abcabc", find "bc", start 4. from is 2, lastIndexOf finds the "bc" at index 1,
    // and the result is 2; the later "bc" would end past the fourth character.
    if (from < 0) return 0;
    return static_cast<int>(s.lastIndexOf(find, from, cs(compare))) + 1;
}

// Only the space character is removed; tabs stay.
QString LTrim(const QString& s) {
    qsizetype b = 0;
    while (b < s.size() && s[b] == QLatin1Char(' ')) ++b;
    return s.mid(b);
}

QString RTrim(const QString& s) {
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' ')) --e;
    return s.left(e);
}

QString Trim(const QString& s) {
    // Nothing to cut: the same text, shared, as the two cuts would give it.
    if (s.isEmpty() || (s.front() != QLatin1Char(' ') && s.back() != QLatin1Char(' ')))
        return s;
    return LTrim(RTrim(s));
}

QString UCase(const QString& s) {
    // Texts already in upper case (most codes and ranges) come back shared.
    for (QChar c : s)
        if (c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return s.toUpper();
    return s;
}
QString LCase(const QString& s) { return s.toLower(); }
int Len(const QString& s) { return static_cast<int>(s.size()); }

// A negative count fails with 5, and a count of 0 gives an empty text.
QString Space(int count) {
    if (count < 0) invalidCall();
    return QString(count, QLatin1Char(' '));
}

QString String(int count, QChar c) {
    if (count < 0) invalidCall();
    return QString(count, c);
}

QString String(int count, const QString& first) {
    // Only the first character is repeated, and the empty-text check runs before the count check.
    if (first.isEmpty()) invalidCall();
    return String(count, first[0]);
}

QString Replace(const QString& expr, const QString& find, const QString& repl, int start, int count,
                Compare compare) {
    // The result starts at position start, and the characters before it are dropped:
    // Replace("abcabc", "b", "X", 3) gives "caXc". A count of -1 means no limit.
    if (start < 1 || count < -1) invalidCall();
    if (start > expr.size()) return QString("");
    QString rest = expr.mid(start - 1);
    if (find.isEmpty() || count == 0) return rest;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype hit = rest.indexOf(find, pos, cs(compare));
        if (hit < 0) break;
        out += QStringView(rest).mid(pos, hit - pos);
        out += repl;
        // The search resumes after the inserted match and does not rescan it, so Replace("aaa",
        // "aa", "a") gives "aa".
        pos = hit + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

QStringList Split(const QString& expr, const QString& delimiter, int limit, Compare compare) {
    if (limit < -1) invalidCall();
    // An empty text or a limit of 0 gives an empty list, and an empty delimiter gives the whole
    // text as one item.
    if (expr.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty()) return {expr};
    QStringList out;
    qsizetype pos = 0;
    // With a limit n, the loop stops after n - 1 cuts and the last item keeps the rest:
    // Split("a,b,c", ",", 2) gives "a" and "b,c". Adjacent delimiters yield empty items.
    while (limit == -1 || out.size() < limit - 1) {
        const qsizetype hit = expr.indexOf(delimiter, pos, cs(compare));
        if (hit < 0) break;
        out << expr.mid(pos, hit - pos);
        pos = hit + delimiter.size();
    }
    out << expr.mid(pos);
    return out;
}

QString Join(const QStringList& items, const QString& delimiter) { return items.join(delimiter); }

// ---- numbers --------------------------------------------------------------

double Val(const QString& s) {
    // Blanks, tabs and line feeds count nowhere; most texts have none.
    auto skipped = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
    };
    QString stripped;
    QStringView t(s);
    // Blanks are removed everywhere, not only at the ends, so Val("1 2 3") is 123. The copy is
    // made only when there is a blank to remove.
    if (std::any_of(s.begin(), s.end(), skipped)) {
        stripped.reserve(s.size());
        for (QChar c : s)
            if (!skipped(c)) stripped += c;
        t = stripped;
    }

    // Digits are read up to the first one that does not fit the base, and "&H" with none is 0.
    // Only a value wider than 32 bits fails with 6. An & followed by anything else gives 0.
    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar k = t[1].toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base != 0) {
            qsizetype pos = 2;
            quint64 v = 0;
            int count = 0;
            double out = 0;
            if (!readRadix(t, pos, base, v, count) || !radixValue(v, out)) overflow();
            return out;
        }
        return 0.0;
    }

    qsizetype i = 0;
    const DecimalText n = readDecimal(t, i);
    // A text that does not start with a number gives 0, and whatever follows a number is ignored:
    // "12abc" gives 12 and "1D3" gives 1000.
    if (n.digits == 0) return 0.0;
    double out = 0;
    if (!decimalValue(t, n, out)) overflow();
    return out;
}

bool IsNumeric(const Variant& v) {
    // Empty and Boolean count as numeric, while Null and Date do not. Text must pass the strict
    // reader.
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Boolean:
    case Variant::Type::Long:
    case Variant::Type::Double: return true;
    case Variant::Type::String: {
        double d = 0;
        return parseNumericText(v.toString(), d);
    }
    case Variant::Type::Null:
    case Variant::Type::Date: return false;
    }
    return false;
}

double CDbl(const Variant& v) {
    if (v.isString()) {
        double d = 0;
        // Unlike Val, text that is not wholly a number fails with 13 instead of reading as 0.
        if (!parseNumericText(v.toString(), d)) throw Error(err::TypeMismatch, "Type mismatch");
        return d;
    }
    return v.toDouble();  // Null fails with 94 there
}

namespace {
double roundedInRange(const Variant& v, double lo, double hi) {
    // Long values are whole already, so they are only range-checked.
    if (v.type() == Variant::Type::Long) {
        const double d = v.toDouble();
        if (d < lo || d > hi) overflow();
        return d;
    }
    // 2.5 becomes 2 and 3.5 becomes 4. The range is checked after rounding, so CInt(32767.5)
    // rounds to 32768 and fails with 6.
    const double r = std::nearbyint(CDbl(v));  // half to even in the default rounding mode
    if (!std::isfinite(r) || r < lo || r > hi) overflow();
    return r;
}
}  // namespace

int16_t CInt(const Variant& v) {
    // The value is whole and within range, so the cast is exact.
    return static_cast<int16_t>(roundedInRange(v, std::numeric_limits<int16_t>::min(),
                                               std::numeric_limits<int16_t>::max()));
}

int32_t CLng(const Variant& v) {
    return static_cast<int32_t>(roundedInRange(v, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

}  // namespace rt
