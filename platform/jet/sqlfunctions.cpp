// The engine's SQL functions, registered on every connection, and LIKE with
// its wildcards (* ? # [list] [!list]), compared without regard to case.
#include "platform/jet/engine.h"

#include "platform/runtime/clock.h"

#include <cmath>

namespace jet {

namespace {

// Implements the dialect's scalar functions and its LIKE as SQLite user functions, which
// registerFunctions installs on a connection under jet_ names or, for LIKE, over SQLite's own
// like. Each function reads its sqlite3_value arguments through a small set of shared converters
// (text, valueText, numberOf, valOf, dateOf) and answers through resultText, resultNumber or fail,
// so numbers print, parse and round the same way in each of them. Many functions pass Null through
// when their first argument is Null, while conversion problems surface as SQL errors with texts
// such as "Type mismatch". No function keeps state between calls.
QString text(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    // A Null value gives a null pointer and so an empty QString; passing the byte count keeps
    // embedded NUL characters in the text.
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is required because b is freed
    // when this function returns.
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

QString numberText(double d) {
    // Whole numbers below 1e15 in magnitude print as integers, so 3.0 gives "3"; others use up to
    // 15 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

// A value as text the way the runtime writes numbers.
QString valueText(sqlite3_value* v) {
    // Integers print exactly from their 64-bit value rather than through a double; Null and blobs
    // go through text, so Null reads as empty text.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: return text(v);
    }
}

// Gives false for Null, leaving out untouched, and for text that is not a number; text is trimmed
// first, so " 42 " gives 42 but "42 apples" fails.
bool numberOf(sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = static_cast<double>(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_NULL: return false;
    default: {
        bool ok = false;
        out = text(v).trimmed().toDouble(&ok);
        return ok;
    }
    }
}

void resultNumber(sqlite3_context* ctx, double d) {
    // Whole results below 9e15 in magnitude go back as SQLite integers, so Int(2.7) yields 2
    // rather than 2.0; every other result stays a double.
    if (d == std::floor(d) && std::fabs(d) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else sqlite3_result_double(ctx, d);
}

// A length of -1 tells SQLite to read msg up to its terminating NUL.
void fail(sqlite3_context* ctx, const char* msg) { sqlite3_result_error(ctx, msg, -1); }

// Val: the number a text begins with; blanks are skipped, &H/&O are read.
double valOf(const QString& s) {
    // Every space, tab and line break is dropped before reading, even between digits, so "1 2 3"
    // reads as 123.
    QString t;
    for (QChar c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    // Hex and octal prefixes read the longest run of digits valid for the base: "&H1F" gives 31,
    // and "&O78" reads only the 7. With no digits the conversion fails and the result is 0.
    if (t.startsWith("&H", Qt::CaseInsensitive) || t.startsWith("&O", Qt::CaseInsensitive)) {
        const int base = t[1].toUpper() == 'H' ? 16 : 8;
        auto digit = [base](QChar c) {
            return base == 16 ? (c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f')) : (c >= '0' && c <= '7');
        };
        int j = 2;
        while (j < t.size() && digit(t[j])) ++j;
        bool ok = false;
        const qlonglong v = t.mid(2, j - 2).toLongLong(&ok, base);
        return ok ? static_cast<double>(v) : 0.0;
    }
    // Otherwise the number is an optional sign, digits and an optional fraction; reading stops at
    // the first other character, so "12.5kg" gives 12.5.
    int j = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    while (j < t.size() && t[j].isDigit()) ++j;
    if (j < t.size() && t[j] == '.') {
        ++j;
        while (j < t.size() && t[j].isDigit()) ++j;
    }
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E' || t[j] == 'd' || t[j] == 'D')) {
        int k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (k < t.size() && t[k].isDigit()) {
            while (k < t.size() && t[k].isDigit()) ++k;
            QString num = t.left(k);
            num[j] = 'e';
            return num.toDouble();
        }
    }
    return t.left(j).toDouble();
}

// Null is false; numbers and numeric text are true when non-zero, so "0" is false and "-1" true;
// any other text is true only when it reads True, ignoring case and surrounding blanks.
bool truthy(sqlite3_value* v) {
    double d = 0;
    if (isNull(v)) return false;
    if (numberOf(v, d)) return d != 0;
    const QString s = text(v).trimmed();
    return s.compare("True", Qt::CaseInsensitive) == 0;
}

// Wildcard match of the engine's LIKE.
bool likeMatch(const QString& pat, int pi, const QString& s, int si) {
    while (pi < pat.size()) {
        const QChar p = pat[pi];
        // A run of stars counts as one; a trailing star accepts the rest, otherwise each split
        // point from si to the end is tried recursively, so "a*c" against "abbc" succeeds when the
        // tail "c" is tried at index 3.
        if (p == '*') {
            while (pi < pat.size() && pat[pi] == '*') ++pi;
            if (pi == pat.size()) return true;
            for (int k = si; k <= s.size(); ++k)
                if (likeMatch(pat, pi, s, k)) return true;
            return false;
        }
        // Every other pattern element consumes exactly one character, so a subject that is already
        // used up fails here.
        if (si >= s.size()) return false;
        const QChar c = s[si];
        if (p == '?') {
            ++pi; ++si;
        } else if (p == '#') {
            // # accepts any character QChar::isDigit reports as a digit.
            if (!c.isDigit()) return false;
            ++pi; ++si;
        } else if (p == '[') {
            const int close = pat.indexOf(']', pi + 1);
            if (close < 0) {  // a lone '[' matches itself
                if (c != p) return false;
                ++pi; ++si;
                continue;
            }
            // The list is the text between [ and the first ] after it; a leading ! negates it.
            QString set = pat.mid(pi + 1, close - pi - 1);
            bool negate = false;
            if (set.startsWith('!')) { negate = true; set.remove(0, 1); }
            bool hit = false;
            const QChar cu = c.toUpper();
            for (int k = 0; k < set.size(); ++k) {
                // x-y is a range compared in upper case, so "[a-c]" matches "B"; a - at either end
                // of the list is an ordinary member.
                if (k + 2 < set.size() && set[k + 1] == '-') {
                    const QChar lo = set[k].toUpper(), hi = set[k + 2].toUpper();
                    if (cu >= lo && cu <= hi) hit = true;
                    k += 2;
                } else if (set[k].toUpper() == cu) {
                    hit = true;
                }
            }
            // An empty list matches nothing, so "[]" never matches while "[!]" matches any one
            // character.
            if (set.isEmpty()) hit = false;
            if (hit == negate) return false;
            pi = close + 1; ++si;
        } else {
            // Plain characters match when they are equal in either upper or lower case.
            if (p.toUpper() != c.toUpper() && p.toLower() != c.toLower()) return false;
            ++pi; ++si;
        }
    }
    // The pattern is used up, so the match holds only when the subject is too: "ab" does not match
    // "abc".
    return si == s.size();
}

// SQLite calls like(pattern, subject) for "subject LIKE pattern"; both sides go through valueText,
// so 123 LIKE "1#3" is true, and Null on either side gives Null.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, value [, escape]); the escape is not part of this dialect.
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    (void)argc;
    sqlite3_result_int(ctx, likeMatch(valueText(argv[0]), 0, valueText(argv[1]), 0) ? 1 : 0);
}

// a & b: Null counts as empty text unless both sides are Null.
void fnCat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) && isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    // Numbers are turned into text through valueText first, so 1 & 2.5 gives "12.5".
    resultText(ctx, valueText(argv[0]) + valueText(argv[1]));
}

// SQLite evaluates all arguments before the call, so both branches are computed; the chosen one is
// returned with its own type.
void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, truthy(argv[0]) ? argv[1] : argv[2]);
}

// A non-Null value is returned unchanged; a Null yields the second argument when given, otherwise
// empty text.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!isNull(argv[0])) sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1) sqlite3_result_value(ctx, argv[1]);
    else resultText(ctx, QString());
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const int t = sqlite3_value_type(argv[0]);
    // Values already numeric pass through; text goes through valOf and comes back as an integer
    // when whole, so Val("&H10") gives 16 and Val(" 2.5x") gives 2.5.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) { sqlite3_result_value(ctx, argv[0]); return; }
    resultNumber(ctx, valOf(text(argv[0])));
}

// Start is 1-based: Mid("hello", 2, 3) reads s.mid(1, 3) and gives "ell". A start below 1 or a
// negative length is an error, a start past the end gives empty text, and the length is capped at
// the text's size before the cast to int.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const QString s = valueText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1) { fail(ctx, "Invalid procedure call or argument"); return; }
    if (argc > 2 && !isNull(argv[2])) {
        const qint64 len = sqlite3_value_int64(argv[2]);
        if (len < 0) { fail(ctx, "Invalid procedure call or argument"); return; }
        resultText(ctx, s.mid(static_cast<int>(start - 1), static_cast<int>(std::min<qint64>(len, s.size()))));
    } else {
        resultText(ctx, s.mid(static_cast<int>(start - 1)));
    }
}

// The count is capped at 1 << 30 so the cast to int keeps its value; Left("abc", 5) gives "abc".
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) { fail(ctx, "Invalid procedure call or argument"); return; }
    resultText(ctx, valueText(argv[0]).left(static_cast<int>(std::min<qint64>(n, 1 << 30))));
}

// Same rules as Left, taking characters from the end: Right("hello", 3) gives "llo".
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) { fail(ctx, "Invalid procedure call or argument"); return; }
    resultText(ctx, valueText(argv[0]).right(static_cast<int>(std::min<qint64>(n, 1 << 30))));
}

// Counts UTF-16 code units of the text form, so Len(12.5) is 4 and a character outside the Basic
// Multilingual Plane counts as 2.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int64(ctx, valueText(argv[0]).size());
}

// The string helper is a template argument, so each instantiation is a separate plain function
// with the Null check that reg can register.
template <QString (*F)(const QString&)>
void fnText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, F(valueText(argv[0])));
}

QString upper(const QString& s) { return s.toUpper(); }
QString lower(const QString& s) { return s.toLower(); }
// Only the space character is stripped, not tabs or line breaks; rtrim follows the same rule.
QString ltrim(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.mid(i);
}
QString rtrim(const QString& s) {
    int j = s.size();
    while (j > 0 && s[j - 1] == ' ') --j;
    return s.left(j);
}
QString trim(const QString& s) { return ltrim(rtrim(s)); }
// Used for CStr, whose result is just the text form that valueText gives.
QString same(const QString& s) { return s; }

// Non-negative numbers get a leading space where the sign would stand: Str(5) gives " 5", Str(-5)
// gives "-5". Text that does not read as a number is a type mismatch.
void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!numberOf(argv[0], d)) { fail(ctx, "Type mismatch"); return; }
    const QString s = numberText(d);
    resultText(ctx, d >= 0 ? ' ' + s : s);
}

void fnRound(sqlite3_context* ctx, sqlite3_value* v, bool check16) {
    double d = 0;
    if (isNull(v)) { sqlite3_result_null(ctx); return; }
    if (!numberOf(v, d)) { fail(ctx, "Type mismatch"); return; }
    const double r = std::nearbyint(d);
    if (check16 && (r < -32768 || r > 32767)) { fail(ctx, "Overflow"); return; }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
}
void fnClng(sqlite3_context* ctx, int, sqlite3_value** argv) { fnRound(ctx, argv[0], false); }
void fnCint(sqlite3_context* ctx, int, sqlite3_value** argv) { fnRound(ctx, argv[0], true); }
// The result is a double even for integer input.
void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!numberOf(argv[0], d)) { fail(ctx, "Type mismatch"); return; }
    sqlite3_result_double(ctx, d);
}
// Int rounds toward minus infinity, so Int(-2.5) gives -3, while fnFix truncates toward zero and
// gives -2.
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!numberOf(argv[0], d)) { fail(ctx, "Type mismatch"); return; }
    resultNumber(ctx, std::floor(d));
}
void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!numberOf(argv[0], d)) { fail(ctx, "Type mismatch"); return; }
    resultNumber(ctx, std::trunc(d));
}

// With three arguments the first is the start and the text pair shifts by one through a. Instr(3,
// "abcabc", "A") searches from index 2 without case, finds index 3 and returns 4; not found gives
// -1 + 1 = 0.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int a = 0;
    qint64 start = 1;
    if (argc == 3) {
        if (isNull(argv[0])) { fail(ctx, "Invalid use of Null"); return; }
        start = sqlite3_value_int64(argv[0]);
        a = 1;
    }
    if (start < 1) { fail(ctx, "Invalid procedure call or argument"); return; }
    if (isNull(argv[a]) || isNull(argv[a + 1])) { sqlite3_result_null(ctx); return; }
    const QString s = valueText(argv[a]), f = valueText(argv[a + 1]);
    // A start past the text gives 0 before the empty-search case, so Instr(10, "abc", "") is 0
    // while Instr(2, "abc", "") is 2.
    if (start > s.size()) { sqlite3_result_int(ctx, 0); return; }
    if (f.isEmpty()) { sqlite3_result_int64(ctx, start); return; }
    sqlite3_result_int64(ctx, s.indexOf(f, static_cast<int>(start - 1), Qt::CaseInsensitive) + 1);
}

// True is -1, the same value translateSql writes for the True keyword.
void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0); }

// Registered as non-deterministic because the result comes from the runtime clock; fnDate keeps
// only the day, at midnight, and both are written through dateText.
void fnNow(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, dateText(rt::clock().now())); }
void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, dateText(QDateTime(rt::clock().now().date(), QTime(0, 0))));
}

// Text is tried with parseDateText, then with the runtime's Variant conversion, whose rt::Error
// counts as not a date. Numbers count days from 1899-12-30 with the fraction dropped by floor, so
// 2 gives 1900-01-01 and -0.5 gives 1899-12-29.
bool dateOf(sqlite3_value* v, QDate& out) {
    if (isNull(v)) return false;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        bool ok = false;
        const QDateTime d = parseDateText(text(v), &ok);
        if (ok) { out = d.date(); return true; }
        try {
            out = rt::Variant(text(v)).toDateTime().date();
            return out.isValid();
        } catch (const rt::Error&) {
            return false;
        }
    }
    double d = 0;
    if (!numberOf(v, d)) return false;
    out = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(d)));
    return true;
}

// Part selects the field: 0 year, 1 month, any other value day.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDate d;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!dateOf(argv[0], d)) { fail(ctx, "Type mismatch"); return; }
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Negative counts are an error; larger counts are capped at 1 << 20 spaces.
void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0) { fail(ctx, "Invalid procedure call or argument"); return; }
    resultText(ctx, QString(static_cast<int>(std::min<qint64>(n, 1 << 20)), ' '));
}
// The code is cast to 16 bits, so values outside 0 to 65535 wrap, and Chr(65) gives "A".
void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, QString(QChar(static_cast<ushort>(sqlite3_value_int(argv[0])))));
}
// Returns the UTF-16 code of the first character; empty text, including Null, which reads as
// empty, is an error.
void fnAsc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString s = valueText(argv[0]);
    if (s.isEmpty()) { fail(ctx, "Invalid procedure call or argument"); return; }
    sqlite3_result_int(ctx, s[0].unicode());
}

// Registers f for one name and argument count with no user data; SQLITE_DETERMINISTIC, withheld
// only when deterministic is false, lets SQLite treat equal arguments as giving equal results.
void reg(sqlite3* db, const char* name, int argc, void (*f)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic = true) {
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, f,
                               nullptr, nullptr, nullptr);
}

}  // namespace

// SQLite keeps one function per name and argument count, so names with optional arguments are
// registered once per count; like is also registered for 3 arguments because SQLite calls it that
// way when ESCAPE is given.
void registerFunctions(sqlite3* db) {
    reg(db, "like", 2, fnLike);
    reg(db, "like", 3, fnLike);
    reg(db, "jet_cat", 2, fnCat);
    reg(db, "jet_iif", 3, fnIif);
    reg(db, "jet_nz", 1, fnNz);
    reg(db, "jet_nz", 2, fnNz);
    reg(db, "jet_val", 1, fnVal);
    reg(db, "jet_mid", 2, fnMid);
    reg(db, "jet_mid", 3, fnMid);
    reg(db, "jet_left", 2, fnLeft);
    reg(db, "jet_right", 2, fnRight);
    reg(db, "jet_len", 1, fnLen);
    reg(db, "jet_ucase", 1, fnText<upper>);
    reg(db, "jet_lcase", 1, fnText<lower>);
    reg(db, "jet_trim", 1, fnText<trim>);
    reg(db, "jet_ltrim", 1, fnText<ltrim>);
    reg(db, "jet_rtrim", 1, fnText<rtrim>);
    reg(db, "jet_cstr", 1, fnText<same>);
    reg(db, "jet_str", 1, fnStr);
    reg(db, "jet_clng", 1, fnClng);
    reg(db, "jet_cint", 1, fnCint);
    reg(db, "jet_cdbl", 1, fnCdbl);
    reg(db, "jet_int", 1, fnInt);
    reg(db, "jet_fix", 1, fnFix);
    reg(db, "jet_instr", 2, fnInstr);
    reg(db, "jet_instr", 3, fnInstr);
    reg(db, "jet_isnull", 1, fnIsNull);
    reg(db, "jet_now", 0, fnNow, false);
    reg(db, "jet_date", 0, fnDate, false);
    reg(db, "jet_year", 1, fnDatePart<0>);
    reg(db, "jet_month", 1, fnDatePart<1>);
    reg(db, "jet_day", 1, fnDatePart<2>);
    reg(db, "jet_space", 1, fnSpace);
    reg(db, "jet_chr", 1, fnChr);
    reg(db, "jet_asc", 1, fnAsc);
}

}  // namespace jet
