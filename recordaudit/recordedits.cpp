/*
 * Runs the record-level edits on one fixed-width assessment record, plus the line test for a
 * submission file. CheckDataRecord builds a RecordCheck holding the record text, the item
 * collection and the error set. It may split the record into items, checks the length and end
 * marker, and derives the record kind from AA8a and AA8b. It then runs the identity, skip-marking,
 * item-value, correction, face-sheet, cross-item and date rules in that order, all adding to the
 * same error set. The thread's MPAF option is set before skip marking, so every later rule that
 * reads it sees this record's value. Exceptions are caught and shown as library messages.
 */
#include "recordaudit/recordedits.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "recordaudit/basitemactivity.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/basskippeditems.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidsettings.h"
#include "shared/basmdsshare.h"

#include <exception>
#include <initializer_list>

using rt::Trim;

namespace {

// Exact, case-sensitive comparison with no trimming; callers pass values that value() has already
// trimmed.
bool is(const QString& s, const char* text) { return s == QLatin1String(text); }

// An empty string matches only when the list holds an "" entry, as the AA8b rule for AA8a 01
// relies on.
bool oneOf(const QString& s, std::initializer_list<const char*> list) {
    for (const char* t : list)
        if (s == QLatin1String(t)) return true;
    return false;
}

// The working values of one record check.
struct RecordCheck {
    // Raw record text; span() and recordText() read it by the items' StartPos and EndPos, which
    // may differ from the items' data fields.
    QString rec;
    MDSVarCollection& items;
    MDSErrorSet& errors;
    // AA3 padded to eight characters by CheckDataRecord before any date rule reads it.
    QString birthDate;
    // Both reasons stay empty for an inactivation record, because CheckDataRecord reads them only
    // for other records.
    QString aa8a;
    QString aa8b;
    // Record type derived from the two reasons; left empty for inactivations, so no kind-based
    // rule matches them.
    QString kind;
    // Today's date as MM/dd/yyyy, used as the "Now" side of the date comparisons.
    QString today;

    // Dereferences the lookup result, so every location named in these rules must exist in the
    // collection.
    const clsMDSVar& item(const char* location) const {
        return *items.Item(QLatin1String(location));
    }
    // Trimmed, so an item holding only padding blanks counts as empty.
    QString value(const char* location) const { return Trim(item(location).data); }
    // ExportOrder is used both as the order reported with a finding and as the index for
    // items.Item(i) in the range loops, so those loops depend on consecutive export orders.
    std::int16_t order(const char* location) const { return item(location).ExportOrder; }
    bool blank(const char* location) const { return value(location).isEmpty(); }

    // The record's characters from one position to another, trimmed.
    QString span(int from, int to) const {
        // An end before the start gives an empty span. Otherwise the length is to - from + 1; for
        // example, positions 5 to 8 give four characters before trimming.
        if (to < from) return QString();
        return Trim(rt::Mid(rec, from, to - from + 1));
    }
    QString recordText(const clsMDSVar& v) const { return span(v.StartPos, v.EndPos); }

    void add(std::int16_t order, const QString& message, const char* type,
             const QString& location = QString(), const QString& description = QString()) {
        AddValidationError(order, message, QLatin1String(type), errors, location, description);
    }
    // A finding on an item that names it with its location and description.
    void onItem(const char* location, const QString& message) {
        // Appends the item's trimmed data in parentheses; for example, data "3" gives "message
        // (3)".
        const clsMDSVar& v = item(location);
        add(v.ExportOrder, message + " (" + Trim(v.data) + ")", "ERROR", v.location, v.form_desc);
    }

    void identityRules();
    void correctionItems(bool inactivation);
    void faceSheet();
    void crossItemRules(const QString& quartertype);
    void dateRules(bool IgnoreExtraData, bool show_warn);
};

// Checks REC_TYPE against the derived kind, then checks that the kind matches the one implied by
// the reasons for assessment. It also requires an SSN or Medicare number for Medicare PPS reasons.
void RecordCheck::identityRules() {
    // A stored "X" is always reported, even though the comparison with kind alone might not flag
    // it.
    const QString recType = value("REC_TYPE");
    if (is(recType, "X") || recType != kind)
        add(-1,
            "The REC_TYPE is different for MDS version 1.10 :" + recType + " should be " + kind +
                ".  (Import will make the correction.)",
            "ERROR");

    // The kind the two reasons call for, compared as the record holds them.
    QString expected;
    // Reason pairs outside the listed combinations, such as AA8a "01" with AA8b "2", set applies
    // to false and skip the FATAL comparison. As a worked case, AA8a "05" with AA8b "6" expects
    // "QO".
    bool applies = true;
    const QString& a = aa8a;
    const QString& b = aa8b;
    if (is(a, "01") && b.isEmpty())
        expected = "A";
    else if (is(a, "01") && oneOf(b, {"1", "5", "7", "8"}))
        expected = "AM";
    else if (is(a, "01") && is(b, "6"))
        expected = "AO";
    else if (oneOf(a, {"05", "10"}))
        expected = b.isEmpty() ? "Q" : is(b, "6") ? "QO" : "QM";
    else if (oneOf(a, {"06", "07", "08"}) && b.isEmpty())
        expected = "D";
    else if (is(a, "09") && b.isEmpty())
        expected = "R";
    else if (oneOf(a, {"02", "03", "04"}))
        expected = b.isEmpty() ? "Y" : is(b, "6") ? "YO" : "YM";
    else
        applies = false;
    if (applies && kind != expected)
        add(-1, "The reasons for assessment do not match the record type. (" + kind + ")",
            "FATAL");

    const QString ssn = value("AA5A");
    const QString medicare = value("AA5B");
    // Reported only when both numbers are blank or all dashes and AA8b is one of the Medicare
    // reasons 1–5, 7 or 8.
    if ((ssn.isEmpty() || is(ssn, "---------")) &&
        (medicare.isEmpty() || is(medicare, "------------")) &&
        oneOf(aa8b, {"1", "2", "3", "4", "5", "7", "8"}))
        add(-1,
            QStringLiteral("Medicare PPS assessments require an SSN (AA5a) or Medicare/railroad "
                           "insurance number (AA5b)."),
            "ERROR");
}

// Correction-request rules. An inactivation (X0) needs AT2 = 2, blank AT3 boxes and at least one
// AT4 box checked. A modification (M0) needs AT2 = 1, blank AT4 boxes and at least one AT3 box
// checked.
void RecordCheck::correctionItems(bool inactivation) {
    const bool modification = !inactivation;
    // Reports against the named item's export order, with the sentence followed by the item tag in
    // parentheses.
    auto rule = [&](const char* location, const char* sentence, const QString& suffix) {
        add(order(location), QLatin1String(sentence) + suffix, "ERROR");
    };
    // Visits the items by export order from the first location through the second, inclusive, so
    // the dictionary must keep each range contiguous.
    auto eachInRange = [&](const char* from, const char* to, auto&& test) {
        for (int i = order(from); i <= order(to); ++i) test(*items.Item(i));
    };
    // True when no item in the range holds exactly "1" after trimming; the loop stops at the first
    // "1" found.
    auto noneChecked = [&](const char* from, const char* to) {
        for (int i = order(from); i <= order(to); ++i)
            if (is(Trim(items.Item(i)->data), "1")) return false;
        return true;
    };

    const QString at1 = value("AT1");
    if (at1.isEmpty() || rt::Val(at1) < 1) rule("AT1", "Value must be >=0.", "(AT1)");
    if (inactivation && !is(value("AT2"), "2")) rule("AT2", "Value must be 2.", "(AT2)");
    if (modification && !is(value("AT2"), "1")) rule("AT2", "Value must be 1.", "(AT2)");
    if (inactivation)
        eachInRange("AT3A", "AT3E", [&](const clsMDSVar& v) {
            if (!Trim(v.data).isEmpty())
                add(v.ExportOrder, "Value must be blank.(" + v.location + ")", "ERROR");
        });
    if (inactivation && noneChecked("AT4A", "AT4D"))
        rule("AT4D", "At least one value must be checked.", "(AT4)");
    if (modification)
        eachInRange("AT4A", "AT4D", [&](const clsMDSVar& v) {
            if (!Trim(v.data).isEmpty())
                add(v.ExportOrder, "Value must be blank.(" + v.location + ")", "ERROR");
        });
    if (modification && noneChecked("AT3A", "AT3E"))
        rule("AT3E", "At least one value must be checked.", "(AT3)");
    // Every item from AT5A through AT6 must be filled; these findings carry "Validation Screen" as
    // their location.
    eachInRange("AT5A", "AT6", [&](const clsMDSVar& v) {
        if (Trim(v.data).isEmpty())
            add(v.ExportOrder, "Value must not be blank.(" + v.location + ")", "ERROR",
                QStringLiteral("Validation Screen"));
    });

    const QString at6 = value("AT6");
    // AT6 is compared with each listed date only when it is filled. Each entry supplies the other
    // date's name, its value and the operator passed to CheckDateOrder.
    if (!at6.isEmpty()) {
        const struct {
            const char* name;
            QString date;
            const char* op;
        } dates[] = {{"aa3", birthDate, "<="},        {"ab1", value("AB1"), "<="},
                     {"a4a", value("A4A"), "<="},     {"p_rec_dt", value("P_REC_DT"), "<"},
                     {"a3a", value("A3A"), "<="},     {"r2b", value("R2B"), "<="},
                     {"r4", value("R4"), "<="},       {"vb2", value("VB2"), "<="},
                     {"vb4", value("VB4"), "<="},     {"Now", today, ">="}};
        for (const auto& d : dates)
            CheckDateOrder(QStringLiteral("AT6"), QLatin1String(d.name), at6, d.date, errors,
                           QLatin1String(d.op));
    }

    if (!blank("AT_SRC")) rule("AT_SRC", "Value must be blank.", "(AT_SRC)");
    if (blank("PRIOR_AA1C")) rule("PRIOR_AA1C", "Value must not be blank.", "(PRIOR_AA1c)");
    if (blank("PRIOR_AA2")) rule("PRIOR_AA2", "Value must not be blank.", "(PRIOR_AA2)");
    if (blank("PRIOR_AA3")) rule("PRIOR_AA3", "Value must not be blank.", "(PRIOR_AA3)");
    const QString prior = value("PRIOR_AA8A");
    if (prior.isEmpty()) rule("PRIOR_AA8A", "Value must not be blank.", "(PRIOR_AA8a)");
    // Prior AA8a codes 06–09 require PRIOR_A3A to be blank; every other prior code, including an
    // empty one, requires it to be filled.
    const bool priorLeaving = oneOf(prior, {"06", "07", "08", "09"});
    if (priorLeaving && !blank("PRIOR_A3A"))
        rule("PRIOR_A3A", "Value must be blank.", "(PRIOR_A3a)");
    if (!priorLeaving && blank("PRIOR_A3A"))
        rule("PRIOR_A3A", "Value must not be blank.", "(PRIOR_A3a)");
    // PRIOR_A4A must be filled only for prior code 09, and PRIOR_R4 only for codes 06–08; for all
    // other codes they must be blank.
    if (is(prior, "09") && blank("PRIOR_A4A"))
        rule("PRIOR_A4A", "Value must not be blank.", "(PRIOR_A4a)");
    if (!is(prior, "09") && !blank("PRIOR_A4A"))
        rule("PRIOR_A4A", "Value must be blank.", "(PRIOR_A4a)");
    const bool priorDischarge = oneOf(prior, {"06", "07", "08"});
    if (priorDischarge && blank("PRIOR_R4"))
        rule("PRIOR_R4", "Value must not be blank.", "(PRIOR_R4)");
    if (!priorDischarge && !blank("PRIOR_R4"))
        rule("PRIOR_R4", "Value must be blank.", "(PRIOR_R4)");
}

// Once any face-sheet item is filled, the others must be too.
void RecordCheck::faceSheet() {
    // The face-sheet range starts at AB3 when AA8a is 08 and at AB1 otherwise. It ends at AB11
    // when AC1Y reads "1" in the record, and at AC1Y otherwise.
    const clsMDSVar& first = is(aa8a, "08") ? item("AB3") : item("AB1");
    const clsMDSVar& last = is(recordText(item("AC1Y")), "1") ? item("AB11") : item("AC1Y");
    const clsMDSVar& ab4 = item("AB4");
    bool started;
    const clsMDSVar* end;
    // With the AB5 flag set, both the part up to AB4 and the part from AB6 onward must be
    // non-blank before any check runs, and only the items up to AB4 are checked.
    if (mdsvalid::HasAB5()) {
        started = !span(first.StartPos, ab4.EndPos).isEmpty() &&
                  !span(item("AB6").StartPos, last.EndPos).isEmpty();
        end = &ab4;
    } else {
        started = !span(first.StartPos, last.EndPos).isEmpty();
        end = &last;
    }
    // A face sheet left completely blank produces no findings.
    if (!started) return;
    // AB8B is exempt unless AB8A reads "3". AB10B–AB10F are exempt when AB10A reads "1".
    const bool ab8bExempt = !is(recordText(item("AB8A")), "3");
    const bool ab10Exempt = is(recordText(item("AB10A")), "1");
    for (int i = first.ExportOrder; i <= end->ExportOrder; ++i) {
        const clsMDSVar& v = *items.Item(i);
        if (is(v.location, "AB6")) continue;
        if (ab8bExempt && is(v.location, "AB8B")) continue;
        if (ab10Exempt && oneOf(v.location, {"AB10B", "AB10C", "AB10D", "AB10E", "AB10F"}))
            continue;
        // Blankness is judged from the record text rather than the item's data; the finding uses
        // the loop index as its order.
        if (recordText(v).isEmpty())
            add(static_cast<std::int16_t>(i),
                "Value must not be blank, since other Facesheet values are not blank.(" +
                    v.location + ")",
                "ERROR");
    }
}

// Cross-item rules for E, G and M items; CheckDataRecord does not call this for R or D records.
void RecordCheck::crossItemRules(const QString& quartertype) {
    const QString e2 = value("E2");
    if (is(e2, "1") || is(e2, "2")) {
        bool found = false;
        // The loop stops as soon as one E1 item holds 1 or 2.
        for (int i = order("E1A"); i <= order("E1P") && !found; ++i) {
            const QString e1 = Trim(items.Item(i)->data);
            found = is(e1, "1") || is(e1, "2");
        }
        if (!found)
            onItem("E2", QStringLiteral(
                             "Since this value is 1 or 2, at least one E1a-E1p item must equal 1 "
                             "or 2."));
    }

    // ADL self-performance and support: 8 in one of a pair needs 8 in the other.
    const QString mpaf = mdsvalid::MPAFoption();
    const bool quarterly = is(kind, "Q") || is(kind, "QO");
    // Walks the G items two at a time by export order, pairing each item with the next one. The
    // pair ending in G2B is singled out by several of the skip rules.
    for (int i = order("G1AA"); i <= order("G2A"); i += 2) {
        const clsMDSVar& a = *items.Item(i);
        const clsMDSVar& b = *items.Item(i + 1);
        const bool secondIsG2B = is(b.location, "G2B");
        // Under MPAF option S, a QM record skips pairs whose second item has an mpafstate of "S".
        if (is(mpaf, "S") && is(kind, "QM") && is(b.mpafstate, "S")) continue;
        // The G2B pair is skipped for OM records with any MPAF option, and for QM records under
        // option M.
        if (((!mpaf.isEmpty() && is(kind, "OM")) || (is(kind, "QM") && is(mpaf, "M"))) &&
            secondIsG2B)
            continue;
        // For Q and QO records, the quarter type decides which pairs are skipped: STD skips every
        // pair, STATE skips pairs whose second item is state-optional, and RUG97, RUG95 and MPAF
        // skip the G2B pair.
        if (is(quartertype, "STATE") && quarterly && is(b.stateoption, "S")) continue;
        if (quarterly && is(quartertype, "STD")) continue;
        if (oneOf(quartertype, {"RUG97", "RUG95", "MPAF"}) && quarterly && secondIsG2B) continue;
        // Compares the two items with "8" as the value that must appear in both or in neither.
        CheckIdenticalItems(items, errors, Trim(a.location), Trim(b.location),
                            QStringLiteral("8"));
    }

    const QString m1a = value("M1A"), m1b = value("M1B"), m1c = value("M1C"), m1d = value("M1D");
    const QString m2a = value("M2A"), m2b = value("M2B");
    // Only when all four M1 counts read "0" must M2a and M2b also be "0".
    if (is(m1a, "0") && is(m1b, "0") && is(m1c, "0") && is(m1d, "0")) {
        if (!is(m2a, "0")) onItem("M2A", "The value must be 0 when M1a through M1d equal 0.");
        if (!is(m2b, "0")) onItem("M2B", "The value must be 0 when M1a through M1d equal 0.");
    }
    const struct {
        const char* stage;
        const char* count;
        const char* message;
    } stages[] = {{"1", "M1A", "The value must be > 0 when M2a or M2b equal 1."},
                  {"2", "M1B", "The value must be > 0 when M2a or M2b equal 2."},
                  {"3", "M1C", "The value must be > 0 when M2a or M2b equal 3."},
                  {"4", "M1D", "The value must be > 0 when M2a or M2b equal 4."}};
    // Each stage named in M2a or M2b needs a non-zero count for that stage. For example, M2a = "3"
    // with M1C = "0" reports on M1C.
    for (const auto& s : stages)
        if ((is(m2a, s.stage) || is(m2b, s.stage)) && is(value(s.count), "0"))
            onItem(s.count, QLatin1String(s.message));
}

// When IgnoreExtraData is false, every gate below is true and all rows run. For example, kind "D"
// with IgnoreExtraData set makes g1 false and g3 true, so the ab1–r4 row runs but the ab1–a4a row
// does not.
void RecordCheck::dateRules(bool IgnoreExtraData, bool show_warn) {
    const bool g1 = !(is(kind, "D") && IgnoreExtraData);
    const bool g2 = !(is(kind, "R") && IgnoreExtraData);
    const bool g3 = is(kind, "D") || !IgnoreExtraData;
    const bool g4 = oneOf(kind, {"Y", "YM", "YO", "Q", "QM", "QO"}) || !IgnoreExtraData;
    const bool g5 = !oneOf(kind, {"R", "D"}) || !IgnoreExtraData;
    const bool g11 = oneOf(kind, {"Q", "QM", "QO"}) || !IgnoreExtraData;

    const QString ab1 = value("AB1"), ab11 = value("AB11"), a4a = value("A4A"),
                  a3a = value("A3A"), r2b = value("R2B"), r4 = value("R4"), vb2 = value("VB2"),
                  vb4 = value("VB4"), prec = value("P_REC_DT");
    // Each date is read once, though the rows compare it with many others.
    const DateReading dAb1 = ReadDateForOrder(ab1), dAb11 = ReadDateForOrder(ab11),
                      dA4a = ReadDateForOrder(a4a), dA3a = ReadDateForOrder(a3a),
                      dR2b = ReadDateForOrder(r2b), dR4 = ReadDateForOrder(r4),
                      dVb2 = ReadDateForOrder(vb2), dVb4 = ReadDateForOrder(vb4),
                      dPrec = ReadDateForOrder(prec), dBd = ReadDateForOrder(birthDate),
                      dNow = ReadDateForOrder(today);
    // Rows hold references to the DateReading locals above, so the table is valid only inside this
    // function.
    const struct {
        bool gate;
        const char* nameA;
        const DateReading& dateA;
        const char* nameB;
        const DateReading& dateB;
        const char* op;
    } rows[] = {
        {true, "aa3", dBd, "ab1", dAb1, ">="},
        {true, "ab1", dAb1, "Now", dNow, ">="},
        {true, "aa3", dBd, "ab11", dAb11, ">="},
        {true, "ab11", dAb11, "Now", dNow, ">="},
        {g1, "ab1", dAb1, "a4a", dA4a, ">="},
        {g1 && g2, "ab1", dAb1, "a3a", dA3a, ">="},
        {g1 && g2, "ab1", dAb1, "r2b", dR2b, ">="},
        {g1, "ab1", dAb1, "ab11", dAb11, ">="},
        {g1, "ab1", dAb1, "vb2", dVb2, ">="},
        {g1, "ab1", dAb1, "vb4", dVb4, ">="},
        {g11, "ab1", dAb1, "p_rec_dt", dPrec, ">="},
        {g3, "ab1", dAb1, "r4", dR4, ">="},
        {true, "aa3", dBd, "vb2", dVb2, ">="},
        {true, "aa3", dBd, "vb4", dVb4, ">="},
        {g1, "aa3", dBd, "a4a", dA4a, ">="},
        {g1, "a4a", dA4a, "Now", dNow, ">="},
        {g1 && g2, "a4a", dA4a, "a3a", dA3a, ">="},
        {g1 && g2, "a4a", dA4a, "r2b", dR2b, ">="},
        {g1 && g2, "a4a", dA4a, "vb2", dVb2, ">="},
        {g1 && g2, "a4a", dA4a, "vb4", dVb4, ">="},
        {g4, "aa3", dBd, "p_rec_dt", dPrec, ">="},
        {g4, "p_rec_dt", dPrec, "Now", dNow, ">="},
        {g4, "p_rec_dt", dPrec, "a3a", dA3a, ">"},
        {g4, "p_rec_dt", dPrec, "r2b", dR2b, ">"},
        {g4, "p_rec_dt", dPrec, "vb2", dVb2, ">"},
        {g4, "p_rec_dt", dPrec, "vb4", dVb4, ">"},
        {g5, "aa3", dBd, "a3a", dA3a, ">="},
        {g5, "a3a", dA3a, "Now", dNow, ">="},
        {g5, "aa3", dBd, "r2b", dR2b, ">="},
        {g5, "r2b", dR2b, "Now", dNow, ">="},
        {g5, "a3a", dA3a, "r2b", dR2b, ">="},
        {g5, "a3a", dA3a, "vb2", dVb2, ">="},
        {g5, "a3a", dA3a, "vb4", dVb4, ">="},
        {g5, "r2b", dR2b, "vb2", dVb2, ">="},
        {g5, "r2b", dR2b, "vb4", dVb4, ">="},
        {g5, "vb2", dVb2, "vb4", dVb4, ">="},
        {g5, "vb2", dVb2, "Now", dNow, ">="},
        {g5, "vb4", dVb4, "Now", dNow, ">="},
        {g3, "aa3", dBd, "r4", dR4, ">="},
        {g3, "r4", dR4, "Now", dNow, ">="},
        {true, "aa3", dBd, "Now", dNow, ">="},
    };
    for (const auto& r : rows)
        if (r.gate)
            CheckDateOrder(QLatin1String(r.nameA), QLatin1String(r.nameB), r.dateA, r.dateB,
                           errors, QLatin1String(r.op));

    // The birth year is the first four characters of the padded AA3. If the current year is Y, any
    // birth year below Y − 140 is reported.
    if (rt::Val(rt::Left(birthDate, 4)) < rt::clock().now().date().year() - 140)
        onItem("AA3", QStringLiteral("The birth date cannot be more than 140 years in the past."));

    // The date-window checks below are warnings and run only when show_warn is set.
    if (!show_warn) return;
    // Passes the raw date strings with a day limit to CheckDateWindow.
    auto window = [&](const char* nameA, const char* nameB, const QString& a, const QString& b,
                      std::int16_t days) {
        CheckDateWindow(QLatin1String(nameA), QLatin1String(nameB), a, b, errors, days);
    };
    if (!oneOf(kind, {"R", "D"})) {
        window("a3a", "r2b", a3a, r2b, 14);
        window("a3a", "vb2", a3a, vb2, 14);
        window("vb2", "vb4", vb2, vb4, 7);
    }
    if (oneOf(kind, {"A", "AM", "AO"})) {
        window("ab1", "r2b", ab1, r2b, 14);
        window("ab1", "vb2", ab1, vb2, 14);
    }
    // Compared as strings, so any AA8b between "0" and "9" other than "6" qualifies when AA8a is
    // "00".
    const bool otherWithMedicare =
        is(aa8a, "00") && aa8b > QLatin1String("0") && aa8b < QLatin1String("9") && !is(aa8b, "6");
    // Chooses the single date that must fall within 31 days of today, according to AA8a.
    if (oneOf(aa8a, {"01", "02", "03", "04"}))
        window("vb4", "Now", vb4, today, 31);
    else if (oneOf(aa8a, {"05", "10"}) || otherWithMedicare)
        window("r2b", "Now", r2b, today, 31);
    else if (oneOf(aa8a, {"06", "07", "08"}))
        window("r4", "Now", r4, today, 31);
    else if (is(aa8a, "09"))
        window("a4a", "Now", a4a, today, 31);
}

}  // namespace

// Entry point for one record. Findings accumulate in loc_mds_error_set, and the thread's MPAF
// option is changed as a side effect.
void CheckDataRecord(const QString& locdatastring, MDSVarCollection& mds_vars, bool ABoptional,
                     bool ACoptional, MDSErrorSet& loc_mds_error_set, bool includeSectS,
                     const QString& quartertype, bool RAPoverride, bool buildset,
                     bool IgnoreValueShouldBeBlank, const QString& mdsTandU, bool show_warn,
                     bool AllowRapsOnOM, bool IgnoreExtraData) {
    // Aggregate initialisation: the record text, items and error set are bound here; the remaining
    // strings start empty and are filled below.
    RecordCheck c{locdatastring, mds_vars, loc_mds_error_set, {}, {}, {}, {}, {}};
    try {
        c.today = rt::clock().now().date().toString(QStringLiteral("MM/dd/yyyy"));
        // With buildset, the items' data is cut from the record first; otherwise the caller's item
        // data is used as it stands.
        if (buildset) SplitRecordIntoItems(c.rec, mds_vars);
        // Clears earlier skip marks so that MarkSkippedItems starts fresh for this record.
        for (auto& v : mds_vars) v->skipme.clear();

        const int length = static_cast<int>(c.rec.size());
        // A record of 1814 or 1812 characters passes this test; any other length is FATAL.
        if (length != 1814 && length != 1812)
            c.add(-1, QStringLiteral("The MDS data string is not the correct byte length."),
                  "FATAL");
        // The length guard keeps at(1811) in range. A short record therefore gets both the FATAL
        // finding and this ERROR finding.
        if (length < 1812 || c.rec.at(1811) != QLatin1Char('%'))
            c.add(-1, QStringLiteral("The Data End character must be '%'."), "ERROR");

        // Pads partial birth dates to eight characters: "1920" becomes "19200101" and "192007"
        // becomes "19200701".
        c.birthDate = c.value("AA3");
        if (c.birthDate.size() == 4)
            c.birthDate += QStringLiteral("0101");
        else if (c.birthDate.size() == 6)
            c.birthDate += QStringLiteral("01");

        const QString recId = c.value("REC_ID");
        const bool inactivation = is(recId, "X0");
        if (!inactivation) {
            c.aa8a = c.value("AA8A");
            c.aa8b = c.value("AA8B");
            c.kind = mds::RecordTypeFromRFA(c.aa8a, c.aa8b);
            // Tracking-only records carry no assessment to check.
            if (is(c.kind, "O") || is(c.kind, "OO")) return;
            c.identityRules();
        }

        // Q or QO records under the MPAF quarter type get option "M". OM and QM keep the thread's
        // current option, and every other kind clears it. This must happen before the skip marking
        // and cross-item rules read the option.
        if ((is(c.kind, "Q") || is(c.kind, "QO")) && is(quartertype, "MPAF"))
            mdsvalid::SetMPAFoption(QStringLiteral("M"));
        else if (!is(c.kind, "OM") && !is(c.kind, "QM"))
            mdsvalid::SetMPAFoption(QString());

        MarkSkippedItems(mds_vars, c.kind, c.rec, c.aa8a, c.aa8b, ABoptional, ACoptional,
                         mdsTandU, AllowRapsOnOM, quartertype);
        CheckItemValue(mds_vars, loc_mds_error_set, c.kind, quartertype, RAPoverride, c.aa8a,
                       includeSectS, mdsTandU, IgnoreValueShouldBeBlank, IgnoreExtraData);

        if (!inactivation) {
            if (oneOf(c.aa8a, {"06", "07", "08", "09"}) && !c.aa8b.isEmpty())
                c.add(-1, "AA8b must be blank when AA8a is 06, 07, 08 or 09. (" + c.aa8b + ")",
                      "ERROR");
            // The "" entry allows an empty AA8b.
            if (is(c.aa8a, "01") && !oneOf(c.aa8b, {"", "1", "5", "6", "7", "8"}))
                c.add(-1, "AA8b must be blank, 1, 5, 6, 7, or 8 when AA8a is 01. (" + c.aa8b + ")",
                      "ERROR");
        }
        // Correction items are checked only on X0 and M0 records; an inactivation stops after
        // them.
        if (inactivation || is(recId, "M0")) c.correctionItems(inactivation);
        if (inactivation) return;

        if (!IgnoreExtraData) c.faceSheet();
        if (!is(c.kind, "R") && !is(c.kind, "D")) c.crossItemRules(quartertype);
        c.dateRules(IgnoreExtraData, show_warn);
    } catch (const rt::Error& e) {
        mdsvalid::ShowLibraryMessage(e.description(), false);
    } catch (const std::exception& e) {
        mdsvalid::ShowLibraryMessage(QString::fromUtf8(e.what()), false);
    }
}

// Classifies one submission line by its length and two-character prefix, applied in the order
// shown.
bool ClassifyRecordLine(const QString& line, std::int16_t lineNumber, QString& message,
                        bool SkipHeaderCheck) {
    try {
        const QString number = QString::number(lineNumber);
        // A line of the wrong length gets a message but still returns true.
        if (line.size() != 1814 && line.size() != 1812) {
            message = "The data on line " + number + " is not 1814 in length.  Ignoring.";
            return true;
        }
        const QString kind = line.left(2);
        if (!is(kind, "A0") && lineNumber == 1 && !SkipHeaderCheck) {
            message = QStringLiteral(
                "Line 1 should start with A0.  The A0 record contains facility information.");
            return false;
        }
        if (is(kind, "A0") && lineNumber > 1) {
            message = "Line " + number + "starts with A0; only line 1 should start with A0.";
            return false;
        }
        if (!oneOf(kind, {"B0", "A0", "Z0", "X0", "M0"})) {
            message = "Line " + number + " does not start with A0, B0, M0, X0, or Z0.";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        mdsvalid::ShowLibraryMessage(
            "Error in function IsValidMDSString:  " + QString::fromUtf8(e.what()), true);
        return false;
    }
}
