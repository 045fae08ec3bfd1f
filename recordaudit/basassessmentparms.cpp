/*
 * Derives an assessment's flags from one fixed-width record. DeriveAssessmentParms splits the
 * record into items, gets the record type from AA8A and AA8B, applies that type's defaults, and
 * then inspects item ranges to set mdsRAPs, locmdsfacop, the AB, AC and AB5 flags, hasSdata and
 * mdsTandU. Any exception is swallowed, so the outputs keep whatever was set before the failure.
 * ReadFacilityRapSettings overwrites mdsTandU and mdsRAPs from the first row of the data store's
 * facility table when they can be read.
 */
#include "recordaudit/basassessmentparms.h"

#include "platform/jet/jet.h"
#include "platform/runtime/strings.h"
#include "recordaudit/basheadertrailer.h"
#include "recordaudit/basmdsload.h"
#include "shared/basmdsshare.h"

using rt::Trim;

namespace {

// The record's characters from the first item's start through the last one's end.
QString span(const QString& record, MDSVarCollection& items, const QString& from,
             const QString& to) {
    // The length is EndPos - StartPos + 1, so both ends are included: positions 10 to 14 give 5
    // characters.
    const int start = items.Item(from)->StartPos;
    return rt::Mid(record, start, items.Item(to)->EndPos - start + 1);
}

// True when an item of the range holds a value; items whose location
// begins with skipPrefix do not count.
bool rangeHasData(MDSVarCollection& items, const QString& from, const QString& to,
                  const QString& skipPrefix = QString()) {
    // Walks items by ExportOrder from the first item to the last, so the range is every item
    // numbered between them.
    const int first = items.Item(from)->ExportOrder;
    const int last = items.Item(to)->ExportOrder;
    for (int i = first; i <= last; ++i) {
        const auto& item = items.Item(i);
        if (Trim(item->data).isEmpty()) continue;
        // For example, hasAB passes "AB5" here so that the AB5 items do not count toward it.
        if (!skipPrefix.isEmpty() && item->location.startsWith(skipPrefix)) continue;
        return true;
    }
    return false;
}

}  // namespace

void DeriveAssessmentParms(const QString& record, MDSVarCollection& items, bool& hasAB,
                           bool& hasAC, bool& hasSdata, QString& locmdsfacop, QString& mdsRAPs,
                           QString& mdsTandU, QString& aa8a, QString& aa8b, bool& hasab5,
                           QString* blankedRecord) {
    try {
        // The flags are cleared first so that an early return or an exception leaves them false.
        hasAB = false;
        hasAC = false;
        hasab5 = false;
        QString work = record;
        // The split works on a copy; blankedRecord receives that copy, and later spans read from
        // it rather than from record.
        SplitRecordIntoItems(work, items);
        if (blankedRecord) *blankedRecord = work;
        // For records that begin with "X0", only the flags and blankedRecord are set.
        if (rt::Left(record, 2) == "X0") return;

        aa8a = mdsvalid::PlainNumber(rt::Val(Trim(items.Item("AA8A")->data)));
        aa8b = Trim(items.Item("AA8B")->data);
        const QString kind = mds::RecordTypeFromRFA(aa8a, aa8b);

        locmdsfacop.clear();
        mdsRAPs.clear();
        mdsTandU.clear();
        // The defaults are applied first so that the checks below can override them.
        mds::SetRecordTypeDefaults(kind, locmdsfacop, mdsTandU, mdsRAPs);

        const QString raps = span(work, items, "VA01A", "VA18B");
        // The VA range counts only when it is not blank and not made entirely of "&" or entirely
        // of "*".
        if (!Trim(raps).isEmpty() && raps != rt::String(raps.size(), QChar('&')) &&
            raps != rt::String(raps.size(), QChar('*')))
            mdsRAPs = "*";

        if (kind != "O" && kind != "OO" && locmdsfacop.isEmpty()) {
            // For type "D" the AB range starts at AB3 instead of AB1.
            hasAB = rangeHasData(items, kind == "D" ? "AB3" : "AB1", "AB11", "AB5");
            hasab5 = rangeHasData(items, "AB5A", "AB5F");
            hasAC = rangeHasData(items, "AC1A", "AC1Y");
            // Gives "3" when both AB and AC hold data, otherwise "5" when AB5 does, otherwise "0".
            locmdsfacop = (hasAB && hasAC) ? "3" : hasab5 ? "5" : "0";
        } else if (locmdsfacop == "3") {
            hasAB = true;
            hasAC = true;
            hasab5 = true;
        }

        const auto& s = items.Item("S");
        // The S section is read from its start position for its stored length.
        hasSdata = !Trim(rt::Mid(work, s->StartPos, s->length)).isEmpty();
        const bool sectionT = !Trim(span(work, items, "T1AA", "T3STATE")).isEmpty();
        bool sectionU = false;
        // Any character other than a space or "*" counts as U data.
        for (QChar c : span(work, items, "U01RA", "U18NDC"))
            if (c != QLatin1Char(' ') && c != QLatin1Char('*')) sectionU = true;
        // Types "D" and "R" keep their default mdsTandU.
        if (kind == "D" || kind == "R") return;
        if (sectionT && sectionU)
            mdsTandU = "*";
        else if (sectionT)
            mdsTandU = "T";
        else if (sectionU)
            mdsTandU = "U";
    } catch (...) {
    }
}

void ReadFacilityRapSettings(const QString& dataStorePathAndFile, QString& mdsTandU,
                             QString& mdsRAPs) {
    std::shared_ptr<jet::Database> db;
    std::unique_ptr<jet::Recordset> rs;
    try {
        db = jet::OpenDatabase(dataStorePathAndFile);
        rs = db->OpenRecordset(QStringLiteral("SELECT * FROM facility"),
                               jet::RecordsetType::Snapshot);
    } catch (...) {
        // If the database cannot be opened, both outputs are left unchanged.
        return;
    }
    try {
        // Only the first row is read.
        if (!rs->Eof()) {
            try {
                // Each field is guarded separately, so a missing column does not stop the other
                // from being read.
                mdsTandU = rs->Fields(QStringLiteral("mdsTandU")).toText();
            } catch (...) {
            }
            try {
                mdsRAPs = rs->Fields(QStringLiteral("mdsRAPs")).toText();
            } catch (...) {
            }
        }
        // Errors while closing are swallowed as well.
        rs->Close();
        db->Close();
    } catch (...) {
    }
}
