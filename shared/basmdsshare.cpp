/*
 * Turns the codes stored on an assessment row into display texts and derived values.
 * RecordTypeFromRFA maps the primary and secondary reasons to a kind such as "A", "QM" or "D".
 * AssessmentTypeFromKind and SetRecordTypeDefaults then work from that kind. DescribeAssessment
 * chains these steps into a one-line description, appends the status text, and can also write the
 * result into a grid. The reason and text tables are function-local statics built on first use,
 * and no routine here keeps state between calls.
 */
#include "shared/basmdsshare.h"

#include "platform/runtime/dates.h"
#include "platform/runtime/strings.h"

namespace mds {

QString AssessmentStatusText(const QString& code) {
    static const char* const texts[] = {"In Use",       "Completed DE", "New",
                                        "Exported",     "Hidden",       "Export Ready",
                                        "RAPs Review",  "Modified",     "Inactivated"};
    // Only a single character from '0' to '8' indexes the nine texts, so "3" gives "Exported";
    // "10", an empty code or a letter gives an empty text.
    if (code.size() == 1 && code[0] >= u'0' && code[0] <= u'8') {
        return QString::fromLatin1(texts[code[0].unicode() - u'0']);
    }
    return {};
}

// The list is built once on first call and returned by reference, so callers must not expect a
// copy; "00" comes last, after "10".
const QList<ReasonText>& PrimaryReasons() {
    static const QList<ReasonText> reasons = {
        {"01", "1. Admission assessment (required by day 14)"},
        {"02", "2. Annual assessment"},
        {"03", "3. Significant change in status assessment"},
        {"04", "4. Significant correction of prior full assessment"},
        {"05", "5. Quarterly review assessment"},
        {"06", "6. Discharged-- return not anticipated"},
        {"07", "7. Discharged-- return anticipated"},
        {"08", "8. Discharged prior to completing initial assessment"},
        {"09", "9. Reentry"},
        {"10", "10. Significant correction of prior quarterly assessment"},
        {"00", "0. NONE OF ABOVE"},
    };
    return reasons;
}

const QList<ReasonText>& SecondaryReasons() {
    static const QList<ReasonText> reasons = {
        {"1", "1. Medicare 5 day assessment"},
        {"2", "2. Medicare 30 day assessment"},
        {"3", "3. Medicare 60 day assessment"},
        {"4", "4. Medicare 90 day assessment"},
        {"5", "5. Medicare readmission/return assessment"},
        {"6", "6. Other state required assessment"},
        {"7", "7. Medicare 14 day assessment"},
        {"8", "8. Other Medicare required assessment"},
    };
    return reasons;
}

namespace {

// Each code is compared exactly and case-sensitively; an empty list gives false.
bool oneOf(const QString& value, std::initializer_list<const char*> codes) {
    for (const char* c : codes) {
        if (value == QLatin1String(c)) return true;
    }
    return false;
}

// The family letter with "M" for a Medicare secondary reason, "O" for the
// other state one, nothing without one; empty when the family does not
// take that secondary reason.
QString familyKind(const QString& family, const QString& aa8b, bool admission) {
    // With no secondary reason the bare family letter is returned, so "01" with a blank AA8b gives
    // "A".
    if (aa8b.isEmpty()) return family;
    if (aa8b == u"6") return family + u'O';
    // Admissions accept fewer Medicare reasons: "01" with "5" gives "AM", but "01" with "2" gives
    // an empty kind, while "05" with "2" gives "QM".
    const bool medicare = admission ? oneOf(aa8b, {"1", "5", "7", "8"})
                                    : oneOf(aa8b, {"1", "2", "3", "4", "5", "7", "8"});
    return medicare ? family + u'M' : QString();
}

}  // namespace

QString RecordTypeFromRFA(const QString& aa8a, const QString& aa8b) {
    QString a = rt::Trim(aa8a);
    const QString b = rt::Trim(aa8b);
    // After trimming, a one-digit reason is padded so that "5" and " 5" both compare as "05".
    if (a.size() == 1) a.prepend(u'0');

    if (a == u"01") return familyKind(QStringLiteral("A"), b, true);
    if (oneOf(a, {"02", "03", "04"})) return familyKind(QStringLiteral("Y"), b, false);
    if (oneOf(a, {"05", "10"})) return familyKind(QStringLiteral("Q"), b, false);
    if (a == u"00") return familyKind(QStringLiteral("O"), b, false);
    // Discharge and reentry take no secondary reason; with one, the code falls through to the
    // empty kind.
    if (oneOf(a, {"06", "07", "08"}) && b.isEmpty()) return QStringLiteral("D");
    if (a == u"09" && b.isEmpty()) return QStringLiteral("R");
    return {};
}

QString AssessmentTypeFromKind(const QString& kind) {
    if (kind.isEmpty() || kind == u"X") return {};
    // Only the first letter counts, so "AM" and "AO" both give "1", like "A".
    switch (kind[0].unicode()) {
    case u'A': return QStringLiteral("1");
    case u'Y': return QStringLiteral("2");
    case u'Q': return QStringLiteral("3");
    case u'O': return QStringLiteral("4");
    case u'D': return QStringLiteral("5");
    case u'R': return QStringLiteral("6");
    default: return {};
    }
}

void SetRecordTypeDefaults(const QString& kind, QString& facOp, QString& tandU, QString& raps) {
    // Admission kinds always get the full facesheet, and "O"/"OO" lose it; every other kind keeps
    // the caller's value.
    if (oneOf(kind, {"A", "AM", "AO"})) {
        facOp = option::FacesheetFull;
    } else if (oneOf(kind, {"O", "OO"})) {
        facOp.clear();
    }

    // Medicare kinds must include T: "U" becomes "*" (T and U), and a blank or any other value
    // becomes "T". "*" and "T" are kept.
    if (oneOf(kind, {"AM", "YM", "QM", "OM"}) && tandU != u"*" && tandU != u"T") {
        tandU = (tandU == u"U") ? QStringLiteral("*") : QStringLiteral("T");
    }
    // None of these kinds matched the Medicare branch above, so clearing T/U here never undoes
    // that step.
    if (oneOf(kind, {"O", "OO", "D", "R"})) tandU.clear();

    // Quarterly and other kinds keep the caller's RAPs value; only discharge/reentry clear it, and
    // admission/annual families force it on.
    if (oneOf(kind, {"D", "R"})) {
        raps.clear();
    } else if (oneOf(kind, {"A", "AM", "AO", "Y", "YM", "YO"})) {
        raps = option::Yes;
    }
}

QString AssessmentFormText(const QString& screens, const QString& quickEntry, const QString& family) {
    const bool given = !rt::Trim(screens).isEmpty();
    // rt::Val parses the screen count only when the text is non-blank. For example, family "Q"
    // with screens "21" gives "MPAF"; with blank screens, quick entry "S" gives "MPAF + Options".
    const double n = given ? rt::Val(screens) : 0;
    const QString& q = quickEntry;

    if (family == u"Q") {
        if (given) {
            if (n == 4 || n == 5) return QStringLiteral("Full");
            if (n == 21 || n == 22) return QStringLiteral("MPAF");
            if (n == 19 || n == 20) return QStringLiteral("MPAF + Options");
            return {};
        }
        if (q == u"F" || q.isEmpty()) return QStringLiteral("Full");
        if (q == u"M") return QStringLiteral("MPAF");
        if (q == u"S") return QStringLiteral("MPAF + Options");
        return {};
    }
    if (family == u"O") {
        if (given) {
            if (n == 4 || n == 5) return QStringLiteral("Full");
            if (n == 21 || n == 22) return QStringLiteral("MPAF");
            return {};
        }
        // For "O", any non-empty quick entry means "MPAF", whatever its letter.
        return q.isEmpty() ? QStringLiteral("Full") : QStringLiteral("MPAF");
    }
    return {};
}

void DescribeAssessment(bool write, DescribeGrid* grid, QString& text, const QString& aa8a,
                        const QString& aa8b, const QString& raps, const QString& sectS,
                        const QString& tandU, const QString& status, const QString& qtype,
                        const QString& facOp, bool modification, bool inactivation,
                        const QString& screens, const QString& quickEntry) {
    const QString kind = RecordTypeFromRFA(aa8a, aa8b);
    // The options are copied before the defaults are applied, so the caller's raps, tandU and
    // facOp stay as passed.
    QString rapsOpt = raps;
    QString tuOpt = tandU;
    QString facOpt = facOp;
    SetRecordTypeDefaults(kind, facOpt, tuOpt, rapsOpt);

    QString d;
    if (inactivation) {
        d += QStringLiteral("Inactivation of ");
    } else if (modification) {
        d += QStringLiteral("Modification of ");
    }

    // An empty kind and the "Y" family both fall through to "Full (".
    if (oneOf(kind, {"A", "AM", "AO"})) {
        d += QStringLiteral("Admission (");
    } else if (oneOf(kind, {"Q", "QO"})) {
        d += QStringLiteral("Quarterly (Partial)(");
    } else if (kind == u"QM") {
        d += QStringLiteral("Quarterly (") + AssessmentFormText(screens, quickEntry, QStringLiteral("Q")) +
             QStringLiteral(")(");
    } else if (kind == u"D") {
        d += QStringLiteral("Discharge Tracking(");
    } else if (kind == u"R") {
        d += QStringLiteral("Reentry Tracking(");
    } else if (oneOf(kind, {"O", "OO"})) {
        d += QStringLiteral("Other Assessment(");
    } else if (kind == u"OM") {
        d += QStringLiteral("Other (") + AssessmentFormText(screens, quickEntry, QStringLiteral("O")) +
             QStringLiteral(")(");
    } else {
        d += QStringLiteral("Full (");
    }

    if (rapsOpt == u"*") d += QStringLiteral("RAPs, ");
    const bool s = sectS == u"*";
    // A combined Section S plus T/U label is checked first, so "S&T&U" wins over the separate
    // "Sec. S" and "T&U" labels.
    if (tuOpt == u"*" && s) {
        d += QStringLiteral("S&T&U, ");
    } else if (tuOpt == u"T" && s) {
        d += QStringLiteral("S&T, ");
    } else if (tuOpt == u"U" && s) {
        d += QStringLiteral("S&U, ");
    } else if (s) {
        d += QStringLiteral("Sec. S, ");
    } else if (tuOpt == u"*") {
        d += QStringLiteral("T&U, ");
    } else if (tuOpt == u"T") {
        d += QStringLiteral("T, ");
    } else if (tuOpt == u"U") {
        d += QStringLiteral("U, ");
    }

    // The quarterly type is named only for the partial quarterly kinds; "QM" shows its form in the
    // heading instead.
    if (oneOf(kind, {"Q", "QO"})) {
        if (qtype == u"RUG97") d += QStringLiteral("RUGIII-97, ");
        else if (qtype == u"RUG95") d += QStringLiteral("RUG-III-95, ");
        else if (qtype == u"STD") d += QStringLiteral("Standard, ");
        else if (qtype == u"STATE") d += QStringLiteral("State, ");
        else if (qtype == u"MPAF") d += QStringLiteral("MPAF, ");
    }

    // aa8a is compared as passed, without the trimming and padding that RecordTypeFromRFA applies.
    if (aa8a == u"10" || aa8a == u"04") d += QStringLiteral("Sig. correct., ");
    else if (aa8a == u"02") d += QStringLiteral("Annual, ");
    else if (aa8a == u"03") d += QStringLiteral("Sig. change, ");
    else if (aa8a == u"06") d += QStringLiteral("Rtn not anticip.,");
    else if (aa8a == u"07") d += QStringLiteral("Rtn anticipated,");
    else if (aa8a == u"08") d += QStringLiteral("Prior to init. assess.,");

    static const char* const secondary[] = {"5 day, ",       "30 day, ",      "60 day, ",
                                            "90 day, ",      "Readmission, ", "Other state, ",
                                            "14 day, ",      "Other Medcr, "};
    // "1" selects index 0 ("5 day, "); any value other than a single digit from 1 to 8 adds
    // nothing.
    if (aa8b.size() == 1 && aa8b[0] >= u'1' && aa8b[0] <= u'8') {
        d += QString::fromLatin1(secondary[aa8b[0].unicode() - u'1']);
    }

    // The last separator is dropped; some discharge labels end in "," without a space. For
    // example, "Admission (RAPs, " becomes "Admission (RAPs)". A heading with nothing added
    // becomes "Admission ()".
    if (d.endsWith(QLatin1String(", "))) {
        d.chop(2);
    } else if (d.endsWith(u',')) {
        d.chop(1);
    }
    d += u')';

    const QString statusText = AssessmentStatusText(status);
    text += d + QStringLiteral(" (Status=") + statusText;

    // The text is appended even when writing is off; the grid is touched only with write set and a
    // non-null grid.
    if (!write || !grid) return;
    // Each grid step on its own: a failing one is passed over.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // The cell is cleared before the description is set.
    step([&] { grid->setText(QString()); });
    step([&] { grid->setText(d); });
    // The status goes two columns to the right of the description cell.
    step([&] { grid->setCol(grid->col() + 2); });
    step([&] { grid->setText(statusText); });
}

bool IsValidDate(const QString& text) {
    try {
        // The four characters from position 7 hold the year of "MM/DD/YYYY", so "01/02/0099" is
        // rejected before the general date test; any exception reads as invalid.
        if (text.size() == 10 && rt::Val(rt::Mid(text, 7, 4)) < 100) return false;
        return rt::IsDate(rt::Variant(text));
    } catch (...) {
        return false;
    }
}

}  // namespace mds
