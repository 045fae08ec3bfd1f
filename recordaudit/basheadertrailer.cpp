/*
 * Checks a submission file's header and trailer records field by field. collectValues cuts each
 * layout item's raw text from the record once, and each check then applies the rules keyed on that
 * item's location. Only record-level findings are added: header format faults mostly as ERROR,
 * trailer faults mostly as FATAL. Any exception ends a check silently and keeps the findings
 * already added. PlainNumber gives the digit text used to check the trailer count's zero padding.
 */
#include "recordaudit/basheadertrailer.h"

#include "platform/runtime/strings.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdserrordll.h"

#include <QStringList>
#include <cmath>
#include <vector>

using rt::Mid;
using rt::Trim;

namespace mdsvalid {
QString PlainNumber(double value) {
    // Whole values below 1e15 go through long long, so 42.0 prints "42" with no decimal point.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    // Otherwise ten decimals are produced, then trailing zeros and a bare point are cut: 1.5 gives
    // 1.5000000000 and then 1.5. Digits beyond the tenth place are rounded.
    QString s = QString::number(value, 'f', 10);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}
}  // namespace mdsvalid

namespace {

struct Slot {
    QString location;
    std::int16_t startPos;
    std::int16_t length;
    QString value;
};

// The values of all items, untrimmed, before any edit runs. A start below 1
// or a negative width fails here and ends the check.
std::vector<Slot> collectValues(const QString& record, HeaderTrailerCollection& items) {
    std::vector<Slot> values;
    for (const auto& item : items)
        values.push_back({item->location, item->start_pos, item->mdslen,
                         Mid(record, item->start_pos, item->mdslen)});
    return values;
}

QString formT(const Slot& s, const QString& ending) {
    // A message reads as the location, " The value at ", the start, "(", the raw value and then
    // the ending, which closes the parenthesis. formA says "A value" instead.
    return s.location + " The value at " + QString::number(s.startPos) + "(" + s.value + ending;
}
QString formA(const Slot& s, const QString& ending) {
    return s.location + " A value at " + QString::number(s.startPos) + "(" + s.value + ending;
}

bool isBlank(const QString& v) { return Trim(v).isEmpty(); }
bool isNumber(const QString& v) { return rt::IsNumeric(rt::Variant(v)); }

}  // namespace

void CheckHeaderRecord(const QString& record, HeaderTrailerCollection& headerItems,
                       MDSErrorSet& errorSet) {
    try {
        // A wrong length is reported, but the field checks still run on whatever text is there.
        if (record.size() != 1812 && record.size() != 1814)
            AddValidationError(-1, "The MDS header string is not the correct byte length.", "FATAL",
                               errorSet);
        static const QStringList identifiers = {"FED_ID", "ST_ID", "FAC_ID", "AGT_ID", "SFW_ID"};
        static const QStringList states = {"FAC_ST", "AGT_ST", "SFW_ST"};
        static const QStringList phones = {"FAC_PHONE", "AGT_PHONE", "SFW_PHONE"};
        static const QStringList optionalFac = {"FAC_ID", "FAC_ADDR_2", "FAC_EXTEN"};
        auto error = [&](const QString& message) {
            AddValidationError(-1, message, "ERROR", errorSet);
        };
        for (const Slot& s : collectValues(record, headerItems)) {
            const QString& L = s.location;
            const QString& V = s.value;
            // Compared untrimmed, so any padding around A0 is also fatal.
            if (L == "REC_ID" && V != "A0")
                AddValidationError(-1, "The header REC_ID is incorrect.", "FATAL", errorSet);
            if (!IsLeftJustified(V)) error(formT(s, ") must be left justified."));
            if (!HasNoLowerCase(V)) error(formT(s, ") must be upper case."));
            if (identifiers.contains(L)) {
                // Identifiers may hold no inner space and no hyphen; blank ones pass this rule.
                if (!isBlank(V) && (Trim(V).contains(' ') || V.contains('-')))
                    error(formT(s, ") cannot have a - or space."));
            } else if (states.contains(L)) {
                if (!isBlank(V) && !IsValidStateCode(V)) error(formT(s, ") is not a valid state."));
            }
            // Required fields are FILE_DT, TEST_SW and each FAC_ field except FAC_ID, FAC_ADDR_2
            // and FAC_EXTEN.
            const bool required = L == "FILE_DT" || L == "TEST_SW" ||
                                  (L.startsWith("FAC_") && !optionalFac.contains(L));
            if (required && isBlank(V)) error(formA(s, ") is required."));
            if (L == "FILE_DT" && !isBlank(V)) {
                // Read as YYYYMMDD and rearranged to MM/DD/YYYY before ReadDate judges it.
                const QString date = Mid(V, 5, 2) + "/" + Mid(V, 7, 2) + "/" + Mid(V, 1, 4);
                if (!mdsvalid::ReadDate(date).isValid()) error(formT(s, ") must be a valid date."));
            }
            // This is an exact comparison: a padded value fails, and a blank one fails here as
            // well as in the required-field rule.
            if (L == "TEST_SW" && V != "0" && V != "1") error(formT(s, ") must be '1' or '0'."));
            if (phones.contains(L) && !isBlank(V) && !isNumber(V))
                error(formT(s, ") must be numeric."));
            if (L == "HDR_FL" && !isBlank(V)) error(formT(s, ") must be blank."));
            // Trimmed first, so surrounding blanks are accepted.
            if (L == "DATA_END" && Trim(V) != "%") error("The Data End character must be '%'.");
        }
    } catch (...) {
    }
}

void CheckTrailerRecord(std::int16_t recordCount, const QString& record,
                        HeaderTrailerCollection& trailerItems, MDSErrorSet& errorSet) {
    try {
        if (record.size() != 1812 && record.size() != 1814)
            AddValidationError(-1, "The MDS trailer string is not the correct byte length.",
                               "FATAL", errorSet);
        auto fatal = [&](const QString& message) {
            AddValidationError(-1, message, "FATAL", errorSet);
        };
        for (const Slot& s : collectValues(record, trailerItems)) {
            const QString& L = s.location;
            const QString& V = s.value;
            if (L == "REC_ID" && V != "Z0") fatal("The trailer REC_ID is incorrect.");
            if (L == "TOT_REC") {
                if (!isNumber(V)) {
                    fatal("The trailer record count is not a numeric value.");
                } else {
                    const double count = rt::CDbl(rt::Variant(V));
                    // -1 skips only the comparison with the total; the format checks still run.
                    if (count != recordCount && recordCount != -1)
                        fatal("The trailer record count does not match the number of records "
                              "imported.");
                    // The field must be the count's digits zero-padded to its full width. For
                    // example, width 6 with count 42 needs exactly 000042, so a blank-padded 42
                    // fails.
                    const QString digits = mdsvalid::PlainNumber(count);
                    // A number wider than its field fails here and ends the check.
                    if (V != rt::String(s.length - digits.size(), QChar('0')) + digits)
                        fatal("The trailer record count has an incorrect number of leading zeros.");
                }
            }
            // Trailer faults are FATAL, except a wrong DATA_END character, which is an ERROR.
            if (L == "FILLER1" && !isBlank(V)) fatal("The trailer filler field must be blank.");
            if (L == "DATA_END" && Trim(V) != "%")
                AddValidationError(-1, "The Data End character must be '%'.", "ERROR", errorSet);
        }
    } catch (...) {
    }
}
