/*
 * Builds one assessment's fixed-width submission record by walking the item collection in position
 * order and appending each item's fitted value to the caller's string. Build1814Record creates one
 * RecordBuild per call. Its run method reads the record type, quarter type and RAPS flag, derives
 * the MPAF mode and opens the correction row for the qid, then calls buildItem for every position.
 * buildItem takes the raw value from the MDS, MDSS1 or correction row, applies the checklist skip
 * and group rules, then formats, pads or blanks the value and stores it in the item's data. A
 * BuildFailure or any other exception ends the build, and the caller then checks the final length.
 */
#include "recordaudit/build1814record.h"

#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/msgbox.h"
#include "recordaudit/recordbuilder.h"
#include "shared/messagetable.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int msgExportBuildFailed = 104;

// A value that cannot be made to fit its item; ends the build.
struct BuildFailure : std::exception {
    const char* what() const noexcept override { return "record build failed"; }
};

QString Text(const jet::Recordset& row, const QString& column) {
    return row.Fields(column).toText();
}

// Blank means empty after trimming, so a value made only of spaces counts as blank.
bool IsBlank(const QString& v) { return rt::Trim(v).isEmpty(); }

// Pads on the right only, so PadRight("AB", 4) gives "AB  ". A value that is already width long or
// longer comes back unchanged.
QString PadRight(const QString& v, int width) {
    return v.size() >= width ? v : v + QString(width - v.size(), QChar(' '));
}

// Inclusive range of collection positions between two items named by
// location; empty when the layout lacks either of them.
struct PositionRange {
    int first = 0;
    // The default pair, first 0 and last -1, holds no position, and that is what an unknown
    // location yields.
    int last = -1;
    bool contains(int i) const { return i >= first && i <= last; }
};

// Both ends are the items' ExportOrder values, which contains compares with the 1-based loop
// position from run. If from sits after to, the range holds nothing.
PositionRange RangeOf(const MDSVarCollection& items, const QString& from, const QString& to) {
    const auto* a = items.Find(from);
    const auto* b = items.Find(to);
    if (!a || !b || !*a || !*b) return {};
    return {(*a)->ExportOrder, (*b)->ExportOrder};
}

class RecordBuild {
public:
    RecordBuild(jet::Recordset& mdsRow, jet::Recordset& mdss1Row, MDSVarCollection& items,
                QString& record, jet::Database& database, const QString& mpafOption)
        : mds_(mdsRow), mdss1_(mdss1Row), items_(items), record_(record), db_(database),
          mpafOption_(mpafOption) {}

    // The type fields and opt_ must be set before the loop because each item's skip rules read
    // them. opt_ is "M" for a Q or QO record of MPAF quarter type, the facility's option for QM
    // and OM, and empty otherwise.
    void run() {
        recType_ = Text(mds_, "rec_type");
        qType_ = Text(mds_, "mdsQtype");
        raps_ = Text(mds_, "mdsRAPs");

        if ((recType_ == "Q" || recType_ == "QO") && qType_ == "MPAF")
            opt_ = "M";
        else if (recType_ == "QM" || recType_ == "OM")
            opt_ = mpafOption_;

        // hasCorr_ records whether any correction row exists for the qid. A "2" in the MDSAT2
        // column of the row the snapshot opens on makes the record inactive.
        corr_ = db_.OpenRecordset("SELECT * FROM mdscorr WHERE qid = ?",
                                  jet::RecordsetType::Snapshot, {Text(mds_, "qid")});
        hasCorr_ = !corr_->Eof();
        inact_ = hasCorr_ && Text(*corr_, "MDSAT2") == "2";

        // For an inactive record, rawValue replaces every item in these four location ranges with
        // blanks, whatever the rows hold.
        if (inact_) {
            blanked_ = {RangeOf(items_, "ASMT_LCK", "P_REC_DT"), RangeOf(items_, "AT3A", "AT3E"),
                        RangeOf(items_, "AA1A", "VB4"), RangeOf(items_, "VELD_OTHR", "FILLER2")};
        }
        // The RAPS range is set for every record, but buildItem changes only the blank items in it
        // and only for active records.
        rapsRange_ = RangeOf(items_, "VA01A", "VA18B");

        // Positions run from 1 to Count, so the record is assembled in the collection's stored
        // order.
        for (int i = 1; i <= items_.Count(); ++i) buildItem(i, *items_.Item(i));
    }

private:
    // An item whose PCFile is neither MDS nor MDSS1 is read from the correction row. When there is
    // no correction row, the item becomes width blanks.
    QString rawValue(int i, const clsMDSVar& item) const {
        if (inact_)
            for (const PositionRange& r : blanked_)
                if (r.contains(i)) return QString(item.length, QChar(' '));
        const QString table = rt::Trim(item.PCFile);
        const QString column = rt::Trim(item.fieldname);
        if (table == "MDS") return Text(mds_, column);
        if (table == "MDSS1") return Text(mdss1_, column);
        if (!hasCorr_) return QString(item.length, QChar(' '));
        return Text(*corr_, column);
    }

    // The I1 group columns that make the none-of-above box "0".
    bool anyI1Answer() {
        // The answer is worked out on first use and kept for the rest of this build, because
        // several I1 items ask for it.
        if (!anyI1_) {
            anyI1_ = false;
            for (const char* c : {"mdsi1a", "mdsi1d", "mdsi1l", "mdsi1q", "mdsi1dd", "mdsi1hh",
                                  "mdsi1jj", "mdsi1nn"})
                if (!Text(mds_, c).isEmpty()) anyI1_ = true;
        }
        return *anyI1_;
    }

    // A group counts as answered when its column holds anything other than empty or exactly its
    // own number of dashes, such as "----" for the second group.
    bool anyAC1Answer() const {
        const struct {
            const char* column;
            int dashes;
        } groups[] = {{"MDSAC1G1", 8}, {"MDSAC1G2", 4}, {"MDSAC1G3", 6}, {"MDSAC1G4", 6}};
        for (const auto& g : groups) {
            const QString v = Text(mds_, g.column);
            if (!v.isEmpty() && v != QString(g.dashes, QChar('-'))) return true;
        }
        return false;
    }

    // Only Q and QO records skip by quarter type. STD reads status_q or status_qo according to the
    // record type, the other known types read their own option column, and an unknown type skips
    // nothing.
    bool quarterlySkipped(const clsMDSVar& item) const {
        if (recType_ != "Q" && recType_ != "QO") return false;
        QString mark;
        if (qType_ == "STD")
            mark = recType_ == "Q" ? item.status_q : item.status_qo;
        else if (qType_ == "STATE")
            mark = item.stateoption;
        else if (qType_ == "MPAF")
            mark = item.MPAFoption;
        else if (qType_ == "RUG95")
            mark = item.rug95option;
        else if (qType_ == "RUG97")
            mark = item.rug97option;
        else
            return false;
        return rt::Trim(mark) == "S";
    }

    // An OM record skips MPAF "S" items under any non-empty mode. A QM record skips them only in
    // mode "M", and in mode "S" it skips by mpafstate instead.
    bool mpafSkipped(const clsMDSVar& item) const {
        const QString mpaf = rt::Trim(item.MPAFoption);
        const QString state = rt::Trim(item.mpafstate);
        return (recType_ == "OM" && !opt_.isEmpty() && mpaf == "S") ||
               (recType_ == "QM" && opt_ == "M" && mpaf == "S") ||
               (recType_ == "QM" && opt_ == "S" && state == "S");
    }

    // Runs only for active records whose checklist item was not skipped. MDSI1RR is tested before
    // the general MDSI1 prefix, so the none-of-above box gets its own rule instead of the one for
    // the boxes it covers.
    void applyGroupRules(const clsMDSVar& item, const QString& field, QString& v) {
        if (field == "MDSAB10") {
            const QString ab10 = Text(mds_, "mdsab10");
            // The AB10 box is blanked when the second character of mdsab10 is "1", except at
            // checklist position 2.
            if (!ab10.isEmpty() && rt::Mid(ab10, 2, 1) == "1" && item.checklistcnt != 2) v = " ";
        } else if (field == "MDSAC1Y") {
            if (anyAC1Answer()) v = "0";
        } else if (field == "MDSI1RR") {
            if (anyI1Answer()) v = "0";
        } else if (field.startsWith("MDSI1")) {
            // A "1" in mdsi1rr forces every other I1 box to "0". Otherwise a box becomes "0" only
            // if it is blank and some listed I1 column is answered.
            if (Text(mds_, "mdsi1rr") == "1")
                v = "0";
            else if (IsBlank(v) && anyI1Answer())
                v = "0";
        }
    }

    // Both branches of buildItem give these items their fixed marker, whatever the row holds. An
    // empty result means no change.
    static QString lineEndValue(const QString& field) {
        if (field == "DATA_END") return QStringLiteral("%");
        if (field == "CRG_RTN") return QStringLiteral("\r");
        if (field == "LN_FD") return QStringLiteral("\n");
        return {};
    }

    // Fits a non-blank value to the item's width.
    static QString fitWidth(const clsMDSVar& item, const QString& field, QString v) {
        const int width = item.length;
        const bool icd = field.contains("MDSI3");
        // A location of "S" and any ICD field keep their leading blanks. A value longer than the
        // width comes back unchanged here and is flagged by the length check in buildItem.
        if (rt::Trim(item.location) == "S" || icd) {
            // Leading blanks belong to the value here.
            const QString trimmed = rt::Trim(v);
            // For width 6, "250.0" gets a leading blank and becomes " 250.0". A value that starts
            // with E or a blank is left as it is.
            if (icd && !v.startsWith(' ') && !v.startsWith('E') && trimmed.size() < width)
                v = " " + trimmed;
            const QString body = rt::RTrim(v);
            if (body.size() < width) v = PadRight(rt::UCase(body), width);
            return v;
        }
        const QString trimmed = rt::Trim(v);
        if (trimmed.size() > width) throw BuildFailure();
        // A value that fills the item keeps its case; blanks around it are
        // dropped, as they would push every later item out of place.
        if (trimmed.size() == width) return trimmed;
        return PadRight(rt::UCase(trimmed), width);
    }

    // A trimmed value of exactly 10 characters is rebuilt from the pieces at Mid positions 7 (four
    // characters), 1 and 4 (two each). With Mid counting from 1, "12/31/2003" becomes "20031231".
    // Any other length passes through untrimmed.
    static QString recordDate(const QString& v) {
        const QString t = rt::Trim(v);
        if (t.size() != 10) return v;
        return rt::Mid(t, 7, 4) + rt::Mid(t, 1, 2) + rt::Mid(t, 4, 2);
    }

    // checklist_noa names the group's none-of-above item, and the option columns are compared as
    // stored, without trimming. This is called only in MPAF mode M or S.
    bool noneOfAboveZero(const clsMDSVar& item) const {
        if (item.checklist_noa.isEmpty()) return false;
        const auto& noa = *items_.Item(item.checklist_noa);
        if (opt_ == "M")
            return noa.MPAFoption == "S" && item.MPAFoption == "A";
        return noa.mpafstate == "S" && (item.mpafstate == "O" || item.mpafstate == "R");
    }

    void buildItem(int i, clsMDSVar& item) {
        const QString field = rt::Trim(item.fieldname);
        const int width = item.length;
        QString v = rawValue(i, item);

        // A checklist item shares one column with its group, so a longer raw value is cut to the
        // single character at the item's checklistcnt position.
        if (rt::Trim(item.fld_type) == "CHECKLIST") {
            if (v.size() > 1) v = rt::Mid(v, item.checklistcnt, 1);
            if (quarterlySkipped(item))
                v = " ";
            else if (mpafSkipped(item))
                v = " ";
            else if (!inact_)
                applyGroupRules(item, field, v);
        }

        if (!IsBlank(v)) {
            // A lone dash stands for the whole item and is widened to width dashes, skipping all
            // other formatting.
            if (v == "-") {
                v = QString(width, QChar('-'));
            } else {
                if (rt::Trim(item.fld_type) == "DATE") {
                    v = recordDate(v);
                } else if (item.edittype == 7 && width > 1) {
                    const QString number = rt::Trim(v);
                    if (number.size() > width) throw BuildFailure();
                    v = QString(width - number.size(), QChar('0')) + number;
                } else if (const QString end = lineEndValue(field); !end.isEmpty()) {
                    v = end;
                }
                v = fitWidth(item, field, v);
            }
        } else {
            v = QString(width, QChar(' '));
            // In MPAF mode M or S, a blank checklist item becomes a single "0" when
            // noneOfAboveZero holds for it.
            if (rt::Trim(item.fld_type) == "CHECKLIST" && (opt_ == "M" || opt_ == "S") &&
                noneOfAboveZero(item))
                v = "0";
            if (const QString end = lineEndValue(field); !end.isEmpty()) v = end;
            // In an active record, a blank RAPS item becomes "0" when mdsRAPs is "*". Otherwise,
            // for the listed record types, it becomes a single blank.
            if (!inact_ && rapsRange_.contains(i)) {
                if (raps_ == "*")
                    v = "0";
                else if (recType_ == "Q" || recType_ == "QM" || recType_ == "QO" ||
                         recType_ == "O" || recType_ == "OM" || recType_ == "OO")
                    v = " ";
            }
        }

        // The value is appended even when its length is wrong. The user is warned for that item,
        // and the total-length check in Build1814Record decides the result.
        record_ += v;
        if (v.size() != width)
            ui::MsgBox("The length of the data is too long for " + field, ui::vbCritical);
        item.data = v;
    }

    jet::Recordset& mds_;
    jet::Recordset& mdss1_;
    MDSVarCollection& items_;
    QString& record_;
    jet::Database& db_;
    QString mpafOption_;

    QString recType_;
    QString qType_;
    QString raps_;
    QString opt_;
    std::unique_ptr<jet::Recordset> corr_;
    bool hasCorr_ = false;
    bool inact_ = false;
    std::vector<PositionRange> blanked_;
    PositionRange rapsRange_;
    std::optional<bool> anyI1_;
};

// Used only while composing failure messages, so a column that cannot be read there gives empty
// text instead of a second exception.
QString TextOrEmpty(const jet::Recordset& row, const QString& column) {
    try {
        return Text(row, column);
    } catch (...) {
        return {};
    }
}

}  // namespace

bool Build1814Record(jet::Recordset& mdsRow, jet::Recordset& mdss1Row, MDSVarCollection& items,
                     QString& record, jet::Database& database, const QString& mpafOption) {
    ui::CursorScope wait;
    try {
        // A BuildFailure or any other exception raised during the build is caught here, reported
        // with qid and mdsaa1c, and returns false.
        RecordBuild(mdsRow, mdss1Row, items, record, database, mpafOption).run();
    } catch (...) {
        ui::MsgBox("The build of the MDS submission string failed for " +
                       TextOrEmpty(mdsRow, "qid") + " " + TextOrEmpty(mdsRow, "mdsaa1c") + ".",
                   ui::vbCritical);
        return false;
    }
    // The whole string is measured, so any text the caller had already put in record counts toward
    // the 1814 characters.
    if (record.size() == MDS1814RecordLength) return true;
    ui::MsgBox(mds::MessageTable(msgExportBuildFailed) + "(" + TextOrEmpty(mdsRow, "qid") + ", " +
                   TextOrEmpty(mdsRow, "mdsaa1c") + ")",
               ui::vbCritical);
    return false;
}

void InstallRecordBuilder() { SetRecordBuilder(&Build1814Record); }
