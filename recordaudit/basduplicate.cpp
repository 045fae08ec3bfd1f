/*
 * Looks for a stored assessment of the same resident with the same reason codes and date, and adds
 * a record-level FATAL "Duplicate assessment" when one exists. The resident is found by first and
 * last name, sex and birth date cut from the record text. The resident's key then limits the
 * assessment search to qids that begin with it. Runtime and library exceptions go to
 * ShowLibraryMessage instead of the error set.
 */
#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/recordedits.h"

#include <exception>
#include <initializer_list>

using rt::Trim;

namespace {

// An item's value as the record text holds it (not the item's data).
QString recordValue(const QString& record, MDSVarCollection& items, const char* location) {
    const clsMDSVar& v = *items.Item(QLatin1String(location));
    if (v.EndPos < v.StartPos) return QString();
    // Positions are 1-based and inclusive: StartPos 10 and EndPos 12 take three characters. A
    // reversed span reads as blank.
    return Trim(rt::Mid(record, v.StartPos, v.EndPos - v.StartPos + 1));
}

bool oneOf(const QString& s, std::initializer_list<const char*> list) {
    for (const char* t : list)
        if (s == QLatin1String(t)) return true;
    return false;
}

}  // namespace

void CheckDuplicateAssessment(const QString& record, MDSVarCollection& items,
                              jet::Database& database, MDSErrorSet& errorSet, const QString& AA8a,
                              const QString& AA8b, bool CalledFromDataEntry) {
    try {
        const QString first = recordValue(record, items, "AA1A");
        const QString last = recordValue(record, items, "AA1C");
        const QString sex = recordValue(record, items, "AA2");
        const QString birth = recordValue(record, items, "AA3");
        // The birth date is read as YYYYMMDD: 19450312 becomes 03/12/1945 for comparison with
        // mdsaa3.
        const QString birthSlash =
            rt::Mid(birth, 5, 2) + "/" + rt::Mid(birth, 7, 2) + "/" + rt::Mid(birth, 1, 4);

        // Names go in as bound values, so a name with an apostrophe is found too.
        jet::Params residentParams;
        QString residentSql = QStringLiteral("SELECT kel_resid from RESIDENTS WHERE mdsaa1a ");
        // A blank first name must match Null, which "= ?" would not. Parameters are added in
        // placeholder order: the first name only when present, then last name, sex and birth date.
        if (first.isEmpty()) {
            residentSql += QStringLiteral("IS NULL");
        } else {
            residentSql += QStringLiteral("= ?");
            residentParams.add(first);
        }
        residentSql += QStringLiteral(" AND mdsaa1c = ? AND mdsaa2 = ? AND mdsaa3 = ?");
        residentParams.add(last).add(sex).add(birthSlash);

        QString residentKey;
        {
            auto rs = database.OpenRecordset(residentSql, jet::RecordsetType::Snapshot,
                                             residentParams);
            // No matching resident means there is nothing to compare, so the check ends without a
            // finding.
            if (rs->Eof()) return;
            rs->MoveLast();
            rs->MoveFirst();
            residentKey = Trim(rs->Fields(QStringLiteral("kel_resid")).toText());
            rs->Close();
            jet::Idle(jet::dbFreeLocks);
        }

        QString primary = AA8a;
        // Reason codes compare as two digits: "1" becomes "01".
        if (primary.size() == 1) primary.prepend(QLatin1Char('0'));
        const QString& secondary = AA8b;

        const char* dateItem;
        // The reason picks the date the stored assessment must share: A3A for 00 to 05 and 10, R4
        // for 06 to 08, and A4A for 09. Any other reason skips the check.
        if (oneOf(primary, {"01", "00", "02", "03", "04", "05", "10"}))
            dateItem = "A3A";
        else if (oneOf(primary, {"06", "07", "08"}))
            dateItem = "R4";
        else if (primary == QLatin1String("09"))
            dateItem = "A4A";
        else
            return;
        const QString date = recordValue(record, items, dateItem);
        // Only a full eight-character date is searched.
        if (date.size() != 8) return;
        const QString slashDate = ToSlashDate(date);

        // Nz keeps a Null reason or status comparable as an empty text.
        QString sql;
        // For 06 to 08 the R4 date is in MDSS1, joined on qid and reabstra.
        if (oneOf(primary, {"06", "07", "08"})) {
            sql = QStringLiteral(
                "SELECT a.qid from MDS a, MDSS1 b WHERE a.qid = b.qid AND a.reabstra = b.reabstra "
                "AND a.qid like ? AND a.mdsaa8a = ? AND Nz(a.mdsaa8b, '') = ? AND b.mdsr4 = ? "
                "AND Nz(a.actionrs, '') <> '7' AND Nz(a.actionrs, '') <> '8'");
        } else {
            const QString dateColumn =
                primary == QLatin1String("09") ? QStringLiteral("mdsa4a") : QStringLiteral("mdsa3a");
            sql = "SELECT qid from MDS WHERE qid like ? AND mdsaa8a = ? AND trim$(Nz(mdsaa8b, '')) = ? "
                  "AND " +
                  dateColumn + " = ? AND Nz(actionrs, '') <> '7' AND Nz(actionrs, '') <> '8'";
        }
        // * is the Jet wildcard, so every qid that starts with the resident key and a hyphen
        // matches.
        const QString pattern = residentKey + QStringLiteral("-*");

        auto rs = database.OpenRecordset(sql, jet::RecordsetType::Snapshot,
                                         {pattern, primary, secondary, slashDate});
        if (!rs->Eof()) {
            // MoveLast makes RecordCount cover every matching row.
            rs->MoveLast();
            rs->MoveFirst();
            // Outside data entry any match is a duplicate. From data entry one match is tolerated,
            // and two or more are reported.
            if (!CalledFromDataEntry || rs->RecordCount() > 1)
                AddValidationError(-1, QStringLiteral("Duplicate assessment"),
                                   QStringLiteral("FATAL"), errorSet);
        }
        rs->Close();
        jet::Idle(jet::dbFreeLocks);
    } catch (const rt::Error& e) {
        mdsvalid::ShowLibraryMessage(e.description(), true);
    } catch (const std::exception& e) {
        mdsvalid::ShowLibraryMessage(QString::fromUtf8(e.what()), true);
    }
}
