#include "recordaudit/mdserrordll.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdsvalidsettings.h"

using rt::Mid;
using rt::Trim;

// Orders -1 and -2 give type:message alone. Any other order adds (location.description): for
// example, order 5, type ERROR, location " B1 " and description "Name  " yield "ERROR:msg
// (B1.Name)". The location is trimmed on both sides, the description only on the right.
void AddValidationError(std::int16_t order, const QString& message, const QString& type,
                        MDSErrorSet& errorSet, const QString& location,
                        const QString& description) {
    // A failure while building or adding the entry drops just this one finding.
    try {
        auto e = std::make_shared<clsError>();
        e->errororder = order;
        if (order == -1 || order == -2)
            e->errorstring = type + ":" + message;
        else
            e->errorstring = type + ":" + message + " (" + Trim(location) + "." +
                             rt::RTrim(description) + ")";
        e->errortype = type;
        errorSet.Add(e);
    } catch (...) {
    }
}

namespace {

bool isDatePlaceholder(const QString& date) {
    const QStringView t = rt::TrimmedView(date);
    return t.isEmpty() || t == u"//*";
}

// MM/DD/YYYY from YYYYMMDD, built in one piece: it runs for every date pair.
QString slashForm(const QString& date) {
    // Text that already holds a slash is taken to be in slash form and is returned unchanged.
    if (date.contains(QLatin1Char('/'))) return date;
    auto part = [&](qsizetype start, qsizetype length) {  // as Mid reads it
        // start is 1-based. A start past the end yields an empty piece, and a length running past
        // the end is cut short, so a short input gives a short result instead of failing.
        return start > date.size() ? QStringView() : QStringView(date).mid(start - 1, length);
    };
    QString out;
    // Room for the ten characters of MM/DD/YYYY, so the appends below do not reallocate.
    out.reserve(10);
    // Characters 5–6, 7–8 and 1–4 of YYYYMMDD are laid out as MM/DD/YYYY.
    out += part(5, 2);
    out += QLatin1Char('/');
    out += part(7, 2);
    out += QLatin1Char('/');
    out += part(1, 4);
    return out;
}

bool isFilledPlaceholder(const QString& date) {
    return date == QLatin1String("&&/&&/&&&&") || date == QLatin1String("**/**/****");
}

QString notValidDate(const QString& name, const QString& date) {
    return "The value for " + name + "(" + date + ") is not a valid date.";
}

}  // namespace

// A placeholder returns the default Placeholder state with empty slash text; only a Valid reading
// carries a parsed date.
DateReading ReadDateForOrder(const QString& date) {
    DateReading r;
    try {
        if (isDatePlaceholder(date)) return r;
        r.slash = slashForm(date);
        if (isFilledPlaceholder(r.slash)) {
            r.state = DateReading::State::Filled;
        } else if (!IsValidMDSDate(r.slash)) {
            r.state = DateReading::State::Invalid;
        } else {
            r.state = DateReading::State::Valid;
            r.date = mdsvalid::ReadDate(r.slash);
        }
    } catch (...) {
        r.state = DateReading::State::Placeholder;  // an unreadable text is passed over
    }
    return r;
}

void CheckDateOrder(QAnyStringView nameA, QAnyStringView nameB, const DateReading& dateA,
                    const DateReading& dateB, MDSErrorSet& errorSet, QAnyStringView op) {
    using State = DateReading::State;
    try {
        // A missing or unreadable date, or a filled form on either side, ends the check with no
        // finding.
        if (dateA.state == State::Placeholder || dateB.state == State::Placeholder) return;
        if (dateA.state == State::Filled || dateB.state == State::Filled) return;
        // An invalid A is reported before B is examined, so one call adds at most one finding, and
        // an invalid B goes unmentioned while A is invalid.
        if (dateA.state == State::Invalid) {
            AddValidationError(-1, notValidDate(nameA.toString(), dateA.slash), "ERROR", errorSet);
            return;
        }
        if (dateB.state == State::Invalid) {
            AddValidationError(-1, notValidDate(nameB.toString(), dateB.slash), "ERROR", errorSet);
            return;
        }
        const QDate& da = dateA.date;
        const QDate& db = dateB.date;
        bool holds;
        // The relation reads B op A: with "<=", a B later than A breaks it. An op outside the four
        // returns with no finding.
        if (op == QLatin1String("<="))
            holds = db <= da;
        else if (op == QLatin1String("<"))
            holds = db < da;
        else if (op == QLatin1String(">="))
            holds = db >= da;
        else if (op == QLatin1String(">"))
            holds = db > da;
        else
            return;
        if (!holds)
            AddValidationError(-1,
                               "Date " + nameB.toString() + "(" + dateB.slash + ") must be " +
                                   op.toString() + " to date " + nameA.toString() + "(" +
                                   dateA.slash + ").",
                               "ERROR", errorSet);
    } catch (...) {
    }
}

// Reads both texts on every call; a date compared against several others can instead be read once
// with ReadDateForOrder and passed to the overload above.
void CheckDateOrder(const QString& nameA, const QString& nameB, const QString& dateA,
                    const QString& dateB, MDSErrorSet& errorSet, const QString& op) {
    CheckDateOrder(QAnyStringView(nameA), QAnyStringView(nameB), ReadDateForOrder(dateA),
                   ReadDateForOrder(dateB), errorSet, QAnyStringView(op));
}

void CheckDateWindow(const QString& nameA, const QString& nameB, const QString& dateA,
                     const QString& dateB, MDSErrorSet& errorSet, std::int16_t days) {
    try {
        // These are the same skips the order check makes, applied here to the raw texts.
        if (isDatePlaceholder(dateA) || isDatePlaceholder(dateB)) return;
        const QString a = slashForm(dateA);
        const QString b = slashForm(dateB);
        if (isFilledPlaceholder(a) || isFilledPlaceholder(b)) return;
        // Without a user to close a box, a batch check gets the fault as a
        // finding instead of stopping on it.
        auto reportInvalid = [&](const QString& name, const QString& date) {
            if (mdsvalid::BatchCheck())
                AddValidationError(-1, notValidDate(name, date), "ERROR", errorSet);
            else
                mdsvalid::ShowLibraryMessage(notValidDate(name, date), true);
        };
        if (!IsValidMDSDate(a)) {
            reportInvalid(nameA, a);
            return;
        }
        if (!IsValidMDSDate(b)) {
            reportInvalid(nameB, b);
            return;
        }
        const QDate da = mdsvalid::ReadDate(a);
        const QDate db = mdsvalid::ReadDate(b);
        // A B exactly days after A passes: with days 30, A plus 30 days gives nothing, while A
        // plus 31 days gives the warning.
        if (db <= da.addDays(days)) return;
        const QString tail = ") should be no more than " + QString::number(days) +
                             " days later than " + nameA + "(" + a + ").";
        // The name "Now" changes only the wording; the date compared is still dateB as passed in.
        if (nameB == QLatin1String("Now"))
            AddValidationError(-2, "Today's date (" + b + tail, "WARNING", errorSet);
        else
            AddValidationError(-2, "Date " + nameB + " (" + b + tail, "WARNING", errorSet);
    } catch (...) {
    }
}

void CheckIdenticalItems(MDSVarCollection& items, MDSErrorSet& errorSet,
                         const QString& locationA, const QString& locationB,
                         const QString& value) {
    // An exception from the lookups ends the check without a finding.
    try {
        const auto& itemA = items.Item(locationA);
        const auto& itemB = items.Item(locationB);
        const QString a = Trim(itemA->data);
        const QString b = Trim(itemB->data);
        const clsMDSVar* faulty = nullptr;
        // Only a mismatch where exactly one item holds the value is a finding; both holding it, or
        // neither, returns quietly. The item without the value supplies the order, location and
        // form_desc.
        if (a != value && b == value)
            faulty = itemA.get();
        else if (a == value && b != value)
            faulty = itemB.get();
        else
            return;
        AddValidationError(faulty->ExportOrder,
                           "The values must be identical for the two variables:" + QString(" ") +
                               locationA + "," + locationB + "=" + value + " (" +
                               Trim(faulty->data) + ")",
                           "ERROR", errorSet, faulty->location, faulty->form_desc);
    } catch (...) {
    }
}

bool IsLeftJustified(const QString& value) {
    // Empty or all-blank values count as left-justified; this test also keeps at(0) from reading
    // an empty string.
    if (Trim(value).isEmpty()) return true;
    return value.at(0) != QLatin1Char(' ');
}

// Only ASCII a to z count as lower case; any other character passes.
bool HasNoLowerCase(const QString& text) {
    for (QChar c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return false;
    return true;
}

bool IsValidStateCode(const QString& code) {
    static const QString states = QStringLiteral(
        "AL;AK;AZ;AR;CA;CO;CT;DE;DC;FL;GA;HI;ID;IL;IN;IA;KS;KY;LA;ME;MD;MA;MI;MN;MS;MO;MT;NE;NV;NH;"
        "NJ;NM;NY;NC;ND;OH;OK;OR;PA;PR;RI;SC;SD;TN;TX;UT;VT;VA;WA;WV;WI;WY;VI;");
    // Searches the list for the code with a semicolon appended.
    return states.contains(code + ";");
}

bool HasOnlyAllowedChars(const QString& text, const QString& option) {
    static const QString allowed = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890_./");
    // Only the exact option text SPACE admits spaces; empty text passes.
    const bool space = option == QLatin1String("SPACE");
    for (QChar c : text) {
        if (space && c == QLatin1Char(' ')) continue;
        if (!allowed.contains(c)) return false;
    }
    return true;
}

// Empty text counts as all dashes.
bool IsAllDashes(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char('-')) return false;
    return true;
}

// Accepts exactly seven characters: a blank then a digit or V, or E then a digit; two digits; a
// dot; then two blanks, a digit and a blank, or two digits. " 123.45" passes, while " 12.345"
// fails at its fourth character.
bool IsValidIcd9Code(const QString& code) {
    if (code.size() != 7) return false;
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const QChar blank(' ');
    const QChar p1 = code[0], p2 = code[1], p6 = code[5], p7 = code[6];
    if (p1 == blank) {
        if (!digit(p2) && p2 != QLatin1Char('V')) return false;
    } else if (p1 == QLatin1Char('E')) {
        if (!digit(p2)) return false;
    } else {
        return false;
    }
    if (!digit(code[2]) || !digit(code[3])) return false;
    if (code[4] != QLatin1Char('.')) return false;
    if (p6 == blank) return p7 == blank;
    if (!digit(p6)) return false;
    return digit(p7) || p7 == blank;
}

QString ToSlashDate(const QString& date) {
    try {
        // Rearranges the pieces with Mid, without checking that the eight characters are digits.
        if (date.size() == 8) return Mid(date, 5, 2) + "/" + Mid(date, 7, 2) + "/" + Mid(date, 1, 4);
        return rt::clock().now().date().toString(QStringLiteral("MM/dd/yyyy"));
    } catch (const rt::Error& e) {
        mdsvalid::ShowLibraryMessage(e.description(), false);
    } catch (...) {
    }
    return QString();
}
