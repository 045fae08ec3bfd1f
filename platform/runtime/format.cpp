/*
 * Turns a value into text according to a pattern. Format first classifies the pattern by its
 * unquoted characters. Any date letter or 12-hour marker makes it a date pattern, which formatDate
 * walks left to right, copying quoted and escaped text and expanding each run of one letter. Every
 * other pattern is treated as a number pattern: splitSections cuts it at unquoted semicolons,
 * formatNumber picks a section by the sign of the value, and formatSection tokenizes that section,
 * takes rounded digits from toDigits and fills the 0 and # placeholders. copyLiteral and
 * scanUnquoted give both paths the same reading of quotes and backslashes.
 */
#include "platform/runtime/format.h"

#include "platform/runtime/dates.h"
#include "platform/runtime/numbertext.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// Indexed by month - 1.
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Indexed by dayOfWeek() % 7. Qt numbers Monday 1 through Sunday 7, so Sunday lands on 0 and
// Saturday on 6.
const char* const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The comparison ignores case. Near the end of p, mid returns a shorter text, so a word that would
// run past the end never matches.
bool matchesAt(const QString& p, qsizetype i, const char* word) {
    return p.mid(i, static_cast<qsizetype>(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Length of the 12-hour marker at i (AMPM, AM/PM, A/P), 0 when none.
int ampmAt(const QString& p, qsizetype i) {
    if (matchesAt(p, i, "AMPM")) return 4;
    if (matchesAt(p, i, "AM/PM")) return 5;
    if (matchesAt(p, i, "A/P")) return 3;
    return 0;
}

// Calls f(i) for each position outside quotes and escapes.
template <typename F>
void scanUnquoted(const QString& p, F f) {
    // An unclosed quote skips to the end of the pattern. A backslash skips the character after it.
    // Returning false from f ends the scan early.
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? p.size() : end;
        } else if (p[i] == QLatin1Char('\\')) {
            ++i;
        } else if (!f(i)) {
            return;
        }
    }
}

enum class Kind { Date, Number, Literal };

// The first date letter or marker decides Date and stops the scan, so 0 or # seen earlier does not
// matter. Otherwise any 0 or # gives Number. A pattern with neither stays Literal, which Format
// then sends down the number path.
Kind classify(const QString& p) {
    Kind k = Kind::Literal;
    scanUnquoted(p, [&](qsizetype i) {
        const char16_t c = p[i].toLower().unicode();
        if (ampmAt(p, i) || c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'q' ||
            c == 'w' || c == 't') {
            k = Kind::Date;
            return false;
        }
        if (c == '0' || c == '#') k = Kind::Number;
        return true;
    });
    return k;
}

// Pads to at least two digits; longer numbers are written in full, not cut.
QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// Copies a quoted text or an escaped character at i into out; false when
// there is none.
bool copyLiteral(const QString& p, qsizetype& i, QString& out) {
    // i moves past the closing quote, or one past the end when the quote is unclosed. A backslash
    // as the last character writes nothing and still moves i past the end.
    if (p[i] == QLatin1Char('"')) {
        const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
        const qsizetype stop = end < 0 ? p.size() : end;
        out += p.mid(i + 1, stop - i - 1);
        i = stop + 1;
        return true;
    }
    if (p[i] == QLatin1Char('\\')) {
        if (i + 1 < p.size()) out += p[i + 1];
        i += 2;
        return true;
    }
    return false;
}

// Week 1 runs from the Sunday on or before January 1. Example for 2004, whose January 1 is a
// Thursday (dayOfWeek 4, offset 4): January 3 gives (2 + 4) / 7 + 1 = 1, and January 4, a Sunday,
// gives (3 + 4) / 7 + 1 = 2.
int weekOfYear(const QDate& d) {
    const QDate jan1(d.year(), 1, 1);
    const int offset = jan1.dayOfWeek() % 7;  // days since the Sunday that starts week 1
    return (jan1.daysTo(d) + offset) / 7 + 1;
}

QString formatDate(const QDateTime& dt, const QString& p) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    bool twelve = false;
    // A marker anywhere in the pattern switches every h in it to the 12-hour clock, even an h
    // written before the marker. The scan stops at the first marker found.
    scanUnquoted(p, [&](qsizetype i) {
        if (ampmAt(p, i)) twelve = true;
        return !twelve;
    });
    // Hour 0 gives 12 and hour 13 gives 1; hours 12 to 23 count as PM.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const bool pm = t.hour() >= 12;

    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < p.size()) {
        // Literals are tried before markers, and markers before letter runs, so "AM/PM" is not
        // read as an a followed by an m for months.
        if (copyLiteral(p, i, out)) continue;
        if (const int len = ampmAt(p, i)) {
            const bool lower = p[i].isLower();
            // A/P and AM/PM take the case of their first letter ("am/pm" writes "pm"); AMPM is
            // always written in upper case.
            if (len == 3) out += pm ? (lower ? "p" : "P") : (lower ? "a" : "A");
            else if (len == 5) out += pm ? (lower ? "pm" : "PM") : (lower ? "am" : "AM");
            else out += pm ? "PM" : "AM";
            i += len;
            continue;
        }
        const QChar c = p[i].toLower();
        // The run counts the same letter regardless of case, so "Dd" is read like "dd".
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == c) ++run;
        switch (c.unicode()) {
        case 'd':
            // Runs are capped per letter and i moves on by the capped length only, so the excess
            // starts a new run. Seven d's give the long date followed by the plain day.
            run = std::min<qsizetype>(run, 6);
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += QString::fromLatin1(DayNames[d.dayOfWeek() % 7]).left(3);
            else if (run == 4) out += QString::fromLatin1(DayNames[d.dayOfWeek() % 7]);
            else if (run == 5) out += d.toString(QStringLiteral("M/d/yyyy"));
            else
                out += QString::fromLatin1(DayNames[d.dayOfWeek() % 7]) + ", " +
                       QString::fromLatin1(MonthNames[d.month() - 1]) + " " + QString::number(d.day()) + ", " +
                       QString::number(d.year());
            afterHour = false;
            break;
        case 'm':
            run = std::min<qsizetype>(run, 4);
            // afterHour survives literals, separators and markers, because only the letter cases
            // below clear it, so the m's in "hh:mm" and "h \h mm" are minutes. Any other letter
            // between them turns m back into months.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += QString::fromLatin1(MonthNames[d.month() - 1]).left(3);
            else out += QString::fromLatin1(MonthNames[d.month() - 1]);
            afterHour = false;
            break;
        case 'y':
            // "yyy" takes two y's for the two-digit year and leaves one, which writes the day of
            // the year.
            if (run >= 4) {
                run = 4;
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            } else if (run >= 2) {
                run = 2;
                out += two(d.year() % 100);
            } else {
                out += QString::number(d.dayOfYear());
            }
            afterHour = false;
            break;
        case 'h': {
            run = std::min<qsizetype>(run, 2);
            const int h = twelve ? hour12 : t.hour();
            out += run == 1 ? QString::number(h) : two(h);
            afterHour = true;
            break;
        }
        case 'n':
            run = std::min<qsizetype>(run, 2);
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
            break;
        case 's':
            run = std::min<qsizetype>(run, 2);
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
            break;
        case 'q':
            // Each q is handled on its own, so "qq" writes the quarter twice.
            run = 1;
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'w':
            run = std::min<qsizetype>(run, 2);
            // A single w gives the day of the week, 1 for Sunday through 7 for Saturday; ww gives
            // weekOfYear.
            out += QString::number(run == 1 ? d.dayOfWeek() % 7 + 1 : weekOfYear(d));
            afterHour = false;
            break;
        case 't':
            // Only a run of five t's writes the 12-hour time, as in "1:05:09 PM". Shorter runs are
            // copied as they stand and leave afterHour untouched.
            if (run >= 5) {
                run = 5;
                out += QString::number(hour12) + ":" + two(t.minute()) + ":" + two(t.second()) + (pm ? " PM" : " AM");
                afterHour = false;
            } else {
                out += p.mid(i, run);
            }
            break;
        // Any other character, together with its repeats, is copied unchanged and does not clear
        // afterHour.
        default: out += p.mid(i, run); break;
        }
        i += run;
    }
    return out;
}

// ---- numbers ----------------------------------------------------------------

// The absolute value as decimal digits, at most 15 significant, rounded
// half away from zero to the given decimals. intPart has no leading zeros
// ("" for a value below 1); frac has exactly `decimals` digits.
void toDigits(double abs, int decimals, QString& intPart, QString& frac) {
    // Scientific notation with 14 decimals yields 15 significant digits. point is the exponent
    // plus one. Example: 1234.5 gives "1.23450000000000e+03", digits "123450000000000" and point
    // 4.
    QString digits = QStringLiteral("0");
    int point = 1;  // digits before the decimal point
    if (abs != 0.0) {
        const QString e = QString::number(abs, 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype ePos = e.indexOf(QLatin1Char('e'));
        digits = e.left(1) + e.mid(2, ePos - 2);
        point = e.mid(ePos + 1).toInt() + 1;
    }
    QString whole, part;
    // A point of zero or below means the value is under 1, so zeros are put in front of the digits
    // after the decimal point (0.0005 gives "000" + "500000000000000").
    if (point <= 0) {
        part = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        whole = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        whole = digits.left(point);
        part = digits.mid(point);
    }
    bool up = false;
    // The 15-digit rounding in toDigits comes first, so 9.995, which is stored slightly below
    // 9.995, still reads as "9995..." and rounds up at 2 decimals.
    if (part.size() > decimals) {
        up = part[decimals] >= QLatin1Char('5');
        part.truncate(decimals);
    }
    part = part.leftJustified(decimals, QLatin1Char('0'));
    QString all = whole + part;
    // The carry runs from the right; a carry out of all nines adds a leading 1. Example: 9.995 at
    // 2 decimals gives "999", then "000", then "1000", that is intPart "10" and frac "00". For 0.5
    // at 0 decimals, all is empty and becomes "1".
    if (up) {
        qsizetype k = all.size() - 1;
        for (; k >= 0; --k) {
            if (all[k] == QLatin1Char('9')) {
                all[k] = QLatin1Char('0');
            } else {
                all[k] = QChar(all[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) all.prepend(QLatin1Char('1'));
    }
    intPart = all.left(all.size() - decimals);
    frac = all.right(decimals);
    // Zero gives whole "0", which is stripped here to "", as are values below 1.
    qsizetype lead = 0;
    while (lead < intPart.size() && intPart[lead] == QLatin1Char('0')) ++lead;
    intPart = intPart.mid(lead);
}

struct Token {
    enum Type { Literal, Zero, Hash, Point, Comma, Percent } type;
    QString text;
};

// Each character becomes one token, except that a quoted text or an escaped character becomes a
// single Literal token. Only 0 # . , % have a meaning of their own.
std::vector<Token> tokenize(const QString& p) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < p.size()) {
        QString lit;
        if (copyLiteral(p, i, lit)) {
            out.push_back({Token::Literal, lit});
            continue;
        }
        const char16_t c = p[i].unicode();
        if (c == '0') out.push_back({Token::Zero, {}});
        else if (c == '#') out.push_back({Token::Hash, {}});
        else if (c == '.') out.push_back({Token::Point, {}});
        else if (c == ',') out.push_back({Token::Comma, {}});
        else if (c == '%') out.push_back({Token::Percent, {}});
        else out.push_back({Token::Literal, QString(p[i])});
        ++i;
    }
    return out;
}

QString formatSection(double abs, const QString& section) {
    const std::vector<Token> tokens = tokenize(section);
    const size_t n = tokens.size();
    // Only the first point splits the section. Placeholders after it, even past a second point,
    // are all counted as decimal places.
    size_t point = n;
    for (size_t k = 0; k < n; ++k)
        if (tokens[k].type == Token::Point) {
            point = k;
            break;
        }
    auto isDigit = [&](size_t k) { return tokens[k].type == Token::Zero || tokens[k].type == Token::Hash; };

    std::vector<size_t> intSlots, fracSlots;
    for (size_t k = 0; k < n; ++k) {
        if (!isDigit(k)) continue;
        (k < point ? intSlots : fracSlots).push_back(k);
    }
    // Grouping needs a comma strictly between the first and last integer placeholders. A comma
    // anywhere else is dropped without effect.
    bool grouping = false;
    for (size_t k = 0; k < point && !intSlots.empty(); ++k)
        if (tokens[k].type == Token::Comma && k > intSlots.front() && k < intSlots.back()) grouping = true;
    // Each % multiplies by 100, so "0%%" scales by 10000.
    for (const Token& t : tokens)
        if (t.type == Token::Percent) abs *= 100.0;

    QString intDigits, frac;
    toDigits(abs, static_cast<int>(fracSlots.size()), intDigits, frac);

    std::vector<QString> slotText(n);
    // The whole grouped number goes into the first integer slot and the others stay empty. Zeros
    // pad it to the count of 0 placeholders. Example: "#,##0" with 1234567 gives "1,234,567", and
    // with 0 gives "0".
    if (grouping) {
        int zeros = 0;
        for (size_t k : intSlots)
            if (tokens[k].type == Token::Zero) ++zeros;
        QString s = intDigits.rightJustified(zeros, QLatin1Char('0'));
        for (qsizetype at = s.size() - 3; at > 0; at -= 3) s.insert(at, QLatin1Char(','));
        slotText[intSlots.front()] = s;
    } else if (!intSlots.empty()) {
        // Digits fill the slots from the right. An unfilled 0 writes "0" and an unfilled # writes
        // nothing. Digits left over go in front of the first slot: "#" with 1234 writes "1234",
        // and "00.0" with 5.25 writes "05.3".
        qsizetype left = intDigits.size();
        for (size_t j = intSlots.size(); j-- > 0;) {
            const size_t k = intSlots[j];
            if (left > 0) slotText[k] = intDigits[--left];
            else if (tokens[k].type == Token::Zero) slotText[k] = QStringLiteral("0");
        }
        slotText[intSlots.front()].prepend(intDigits.left(left));
    }

    qsizetype lastSignificant = -1;
    for (qsizetype j = 0; j < frac.size(); ++j)
        if (frac[j] != QLatin1Char('0')) lastSignificant = j;
    // A 0 always shows its decimal digit. A # shows it only up to the last nonzero digit, so
    // "0.0#" with 1.5 writes "1.5".
    for (size_t j = 0; j < fracSlots.size(); ++j) {
        const size_t k = fracSlots[j];
        if (tokens[k].type == Token::Zero || static_cast<qsizetype>(j) <= lastSignificant) slotText[k] = frac[j];
    }

    QString out;
    for (size_t k = 0; k < n; ++k) {
        // With no integer placeholder the whole number stands before the point.
        if (k == point && intSlots.empty()) out += intDigits;
        switch (tokens[k].type) {
        case Token::Literal: out += tokens[k].text; break;
        case Token::Zero:
        case Token::Hash: out += slotText[k]; break;
        case Token::Point: out += QLatin1Char('.'); break;
        case Token::Percent: out += QLatin1Char('%'); break;
        // Commas are never written here; grouping puts its own into the slot text.
        case Token::Comma: break;
        }
    }
    return out;
}

// Quoted and escaped parts are copied whole, quotes included, so a semicolon inside them does not
// split. There is always at least one section, possibly empty.
QStringList splitSections(const QString& p) {
    QStringList out;
    QString cur;
    qsizetype i = 0;
    while (i < p.size()) {
        if (p[i] == QLatin1Char('"') || p[i] == QLatin1Char('\\')) {
            const qsizetype from = i;
            QString ignored;
            copyLiteral(p, i, ignored);
            cur += p.mid(from, i - from);
            continue;
        }
        if (p[i] == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += p[i];
        }
        ++i;
    }
    out << cur;
    return out;
}

QString formatNumber(double v, const QString& pattern) {
    const QStringList sections = splitSections(pattern);
    // A negative section gets the absolute value and no minus sign, so the section writes any sign
    // itself. An empty second or third section falls back to the first, which is prefixed with "-"
    // for negatives.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return formatSection(-v, sections[1]);
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return formatSection(0.0, sections[2]);
    const QString s = formatSection(std::fabs(v), sections[0]);
    return v < 0 ? QLatin1Char('-') + s : s;
}

}  // namespace

QString Format(const Variant& value, const QString& pattern) {
    // The 'Null' check comes before any date handling, so a Null with a date pattern gives ""
    // rather than CDate's error 94.
    if (pattern.isEmpty()) return value.toText();
    const Kind kind = classify(pattern);

    if (value.isNull()) {
        if (kind == Kind::Date) return QString("");
        const QStringList sections = splitSections(pattern);
        return sections.size() >= 4 ? formatSection(0.0, sections[3]) : QString("");
    }

    if (kind == Kind::Date) {
        if (value.isEmpty()) return QString("");
        if (value.isString()) {
            // Text that does not read as a date comes back unchanged. Other values go through
            // CDate, which can throw, for example 13 for Boolean.
            const auto d = ParseDateTime(value.toString().trimmed());
            return d ? formatDate(*d, pattern) : value.toString();
        }
        return formatDate(CDate(value), pattern);
    }

    double v = 0.0;
    if (value.isString()) {
        // Unreadable text is returned as it stands instead of failing; readable text is parsed by
        // the strict reader shared with IsNumeric and CDbl.
        if (!parseNumericText(value.toString(), v)) return value.toString();
    } else {
        v = value.toDouble();  // Empty is 0, True -1, a date its day serial
    }
    return formatNumber(v, pattern);
}

}  // namespace rt
