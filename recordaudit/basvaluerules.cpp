/*
 * Checks one item's value against its field type and its range text, adding a finding for each
 * rule the value breaks. The range is parsed once into a RangeReading kept on the item, and parsed
 * again only when the item's range string changes. CheckValueByType takes the first branch that
 * fits, in a fixed order: dashes, date type, numeric, text with its rules for ICD-9, SSN, Medicare
 * and the AA6 items, a listed range, and last alphanumeric. The upper-case rule runs before every
 * branch except the dash branch.
 */
#include "recordaudit/basvaluerules.h"

#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "recordaudit/basheadertrailer.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/textis.h"

#include <QStringList>
#include <memory>
#include <vector>

using rt::Mid;
using rt::Trim;
using rt::UCase;

namespace {

// Only ASCII digits and letters count; characters from other scripts fail both tests.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Characters past the end of a short number read as blanks.
QChar charAt(const QString& s, int pos) { return pos <= s.size() ? s[pos - 1] : QChar(' '); }

// Medicare or railroad number: a digit first needs nine digits; letters
// first need 6 or 9 digits after one to three letters.
QStringList medicareFindings(const QString& value) {
    const QString m1 = QStringLiteral(
        "For a Medicare Number, 1-3 alphabetic characters must be followed by 6 or 9 numeric "
        "characters.");
    QStringList found;
    if (value.isEmpty()) return found;
    const QChar first = value[0];
    // With a digit first, positions 2 to 9 must be digits and later characters are not looked at;
    // "12345" fails at position 6, which reads as a blank.
    if (isDigit(first)) {
        for (int pos = 2; pos <= 9; ++pos)
            if (!isDigit(charAt(value, pos))) {
                found << QStringLiteral(
                    "The first 9 characters of the Medicare Number must be numeric since the "
                    "first character is numeric.");
                break;
            }
        return found;
    }
    // A value starting with anything other than an ASCII letter or digit gives no findings.
    if (!isLetter(first)) return found;
    if (first.toUpper() == QLatin1Char('C') && Trim(value).size() < 2)
        found << QStringLiteral(
            "The Medicare Number must be at least 2 characters long if the first character is C.");
    bool letters = true;
    int digits = 0;
    auto sixOrNine = [&] { return digits == 6 || digits == 9; };
    // Letters are allowed only at positions 2 and 3, and the first non-letter must be a digit.
    // Digits are then counted until a non-digit, which must follow exactly 6 or 9 digits and be a
    // blank. For example, "AB123456" counts 6 digits, reads blanks at positions 9 to 12 and
    // passes, while "A12345" stops at 5 digits and gets the first message.
    for (int pos = 2; pos <= 12; ++pos) {
        const QChar c = charAt(value, pos);
        if (letters) {
            if (pos <= 3 && isLetter(c)) continue;
            if (!isDigit(c)) {
                found << m1;
                return found;
            }
            digits = 1;
            letters = false;
        } else if (isDigit(c)) {
            ++digits;
            // A digit still at position 12 means the run never ended, as with one letter followed
            // by eleven digits.
            if (pos == 12 && !sixOrNine()) found << m1;
        } else {
            if (!sixOrNine()) {
                found << m1;
                return found;
            }
            if (c != QLatin1Char(' ')) {
                found << QStringLiteral(
                    "For a Medicare Number, spaces must follow the numbers in a Railroad Number.");
                return found;
            }
        }
    }
    return found;
}

// True when text is one of the comma-separated entries of list, or a run of
// them ("1,2" in "0,1,2,-"), as a search for ",text," in ",list," finds it.
bool listedRun(QStringView list, QStringView text) {
    for (qsizetype at = list.indexOf(text); at >= 0; at = list.indexOf(text, at + 1)) {
        const qsizetype end = at + text.size();
        // For example, "1,2" in "0,1,2,-" is found at index 2 between commas and passes, while
        // "1,2" in "0,11,2" has a '1' before it and fails.
        if ((at == 0 || list[at - 1] == u',') && (end == list.size() || list[end] == u','))
            return true;
    }
    return false;
}

// The largest number `width` nines make.
double largestOfWidth(int width) {
    if (width >= 1 && width <= 15) {
        double p = 1;
        for (int i = 0; i < width; ++i) p *= 10;
        // For example, width 3 gives 1000 - 1 = 999.
        return p - 1;  // exact below 2^53
    }
    // Other widths fall back to reading a text made of that many nines.
    return rt::String(width, QChar('9')).toDouble();
}

// value == `zeros` zeros followed by digits, without building the text.
bool isZeroPadded(const QString& value, int zeros, const QString& digits) {
    if (value.size() != zeros + digits.size()) return false;
    for (int k = 0; k < zeros; ++k)
        if (value[k] != QLatin1Char('0')) return false;
    // For example, length 3 with digits "42" gives zeros 1 and accepts only "042".
    return QStringView(value).sliced(zeros) == digits;
}

}  // namespace

// The parts of an item's range the value check asks about on every record.
struct RangeReading {
    // source holds a share of the item's range buffer, so any later write to item.range detaches
    // it and moves its data pointer.
    QString source;  // the range text read, shared with the item's
    QString upper;   // upper case
    bool numeric = false;
    bool text = false;  // a text item: TEXT or VALID
    bool alphanumeric = false;
    bool blankAllowed = false;
    // The entries are views into upper and stay valid only while this reading lives.
    std::vector<QStringView> entries;  // of upper, trimmed, split at commas

    explicit RangeReading(const QString& range) : source(range), upper(UCase(range)) {
        // "ALPHANUMERIC" holds "NUMERIC": without the one, the other is absent too.
        const bool anyNumeric = upper.contains(u"NUMERIC");
        alphanumeric = anyNumeric && upper.contains(u"ALPHANUMERIC");
        numeric = anyNumeric && !alphanumeric;
        text = upper.contains(u"TEXT") || upper.contains(u"VALID");
        // "SP" is searched for in the original range, ignoring case, anywhere in the text.
        blankAllowed = range.contains(QLatin1String("SP"), Qt::CaseInsensitive);
        for (QStringView entry : rt::TrimmedView(upper).split(u','))
            entries.push_back(entry);
    }
    // The same text as before: the same characters at the same place.
    bool reads(const QString& range) const {
        // A matching pointer and size mean the item still holds this very string; equal text in a
        // new buffer is parsed again.
        return range.constData() == source.constData() && range.size() == source.size();
    }
    bool lists(QStringView value) const {
        // A value with commas is checked as a run of entries in the whole range. A plain value
        // must equal one entry exactly, and entries are upper case, so a lower-case value never
        // matches.
        if (value.contains(u',')) return listedRun(rt::TrimmedView(upper), value);
        for (QStringView entry : entries)
            if (entry.size() == value.size() && entry == value) return true;
        return false;
    }
};

namespace {
const RangeReading& readingOf(const clsMDSVar& item) {
    // item is const here, yet its cached reading is replaced when it is missing or stale.
    if (!item.rangeReading || !item.rangeReading->reads(item.range))
        item.rangeReading = std::make_shared<const RangeReading>(item.range);
    return *item.rangeReading;
}
}  // namespace

bool RangeAllowsBlank(const clsMDSVar& item) { return readingOf(item).blankAllowed; }

void CheckValueByType(const clsMDSVar& item, const QString& value, MDSVarCollection& items,
                      MDSErrorSet& errorSet, bool IgnoreExtraData) {
    const int i = item.ExportOrder;
    const QString& loc = item.location;
    auto report = [&](const QString& text, const QString& shown) {
        AddValidationError(i, text + " (" + shown + ")", "ERROR", errorSet, item.location,
                           item.form_desc);
    };
    const RangeReading& range = readingOf(item);

    // Unable to determine: a value made only of dashes.
    if (value.startsWith(QLatin1Char('-')) && IsAllDashes(value)) {
        if (!item.range.contains(QLatin1Char('-')))
            report("The '-' (UTD) character is not allowed for this field.", value);
        return;
    }
    // FAC_DOC_CD and S are the only items exempt from this rule.
    if (!HasNoLowerCase(value) && !textIs(loc, u"FAC_DOC_CD") && !textIs(loc, u"S"))
        report("The value is required to be upper case.", value);

    if (textIs(rt::TrimmedView(item.fld_type), u"DATE")) {
        // The stored YYYYMMDD becomes MM/DD/YYYY, which is also the text shown in the finding.
        QString date = Mid(value, 5, 2) + "/" + Mid(value, 7, 2) + "/" + Mid(value, 1, 4);
        // AA3 may hold only a year and month, or only a year; the missing parts become blanks.
        if (textIs(loc, u"AA3")) {
            const QString t = Trim(value);
            if (t.size() == 6)
                date = Mid(t, 5, 2) + "/  /" + Mid(t, 1, 4);
            else if (t.size() == 4)
                date = "  /  /" + t;
        }
        bool valid = false;
        // Val of a blank month reads 0 and passes. A blank month or day is probed as 01, so "  /
        // /YYYY" checks only the year.
        if (rt::Val(rt::Left(date, 2)) <= 12) {
            QString probe = date;
            if (Mid(probe, 1, 2) == "  ") probe = "01" + Mid(probe, 3);
            if (Mid(probe, 4, 2) == "  ") probe = Mid(probe, 1, 3) + "01" + Mid(probe, 6);
            valid = mdsvalid::ReadDate(probe).isValid();
        }
        // The two lock dates are exempt only when IgnoreExtraData is set.
        if (!valid && !(IgnoreExtraData && (textIs(loc, u"ASMT_LCK") || textIs(loc, u"CARE_LCK"))))
            report("The value is not a valid date.", date);
        return;
    }

    if (range.numeric) {
        if (!rt::IsNumeric(rt::Variant(value))) {
            report("The value is required to be numeric.", value);
            return;
        }
        const double number = rt::CDbl(rt::Variant(value));
        // The limit is the widest number the item's length can hold; length 3 allows 0 to 999.
        // This finding does not stop the leading-zero check below.
        if (number > largestOfWidth(item.length) || number < 0)
            report("The numeric value is out of range.", value);
        const QString digits = mdsvalid::PlainNumber(number);
        const int zeros = item.length - static_cast<int>(digits.size());
        if (zeros < 0)  // a number wider than its item ends the pass
            throw rt::Error(rt::err::InvalidProcedureCall, "Invalid procedure call or argument");
        if (!isZeroPadded(value, zeros, digits))
            report("The numeric value must contain leading zeros.", value);
        return;
    }

    if (range.text) {
        // The ICD-9 rule applies to items whose export order lies between I3A and I3E.
        if (i >= items.Item(QStringLiteral("I3A"))->ExportOrder &&
            i <= items.Item(QStringLiteral("I3E"))->ExportOrder &&
            !IsValidIcd9Code(value))
            report("The value is not a valid ICD9 code.", value);
        if (textIs(loc, u"AA5A")) {
            const QString t = Trim(value);
            // Findings add up: an all-zero value is reported both for starting with 000 and for
            // being all 0s.
            if (t.size() < 9) report("The SSN must contain 9 digits.", value);
            if (rt::Left(t, 3) == "000") report("The SSN cannot start with 000.", value);
            if (t == "000000000")
                report("The SSN cannot be all 0s.", value);
            else if (t == "111111111")
                report("The SSN cannot be all 1s.", value);
            else if (t == "333333333")
                report("The SSN cannot be all 3s.", value);
            else if (t == "999999999")
                report("The SSN cannot be all 9s.", value);
            else if (t == "123456789")
                report("The SSN cannot be 123456789.", value);
        } else if (textIs(loc, u"AA5B")) {
            for (const QString& finding : medicareFindings(value)) report(finding, value);
        } else if (textIs(loc, u"AA6A") || textIs(loc, u"AA6B")) {
            // A blank inside the trimmed value, or a dash anywhere, is refused; a value made only
            // of dashes has already returned above.
            if (Trim(value).contains(QLatin1Char(' ')) || value.contains(QLatin1Char('-')))
                report("The value cannot have a '-' or a space.", value);
        }
        return;
    }

    // An item whose range names no type must hold a listed value, which is trimmed before the
    // lookup.
    if (!range.alphanumeric) {
        const QStringView t = rt::TrimmedView(value);
        if (!range.lists(t)) report("The value is out of range.", t.toString());
        return;
    }

    const QString t = Trim(value);
    // Alphanumeric items are checked on the trimmed value, with "SPACE" passed to
    // HasOnlyAllowedChars.
    if (!HasOnlyAllowedChars(t, "SPACE")) report("The value must be alphanumeric.", t);
}
