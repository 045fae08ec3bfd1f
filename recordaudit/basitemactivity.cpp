#include "recordaudit/basitemactivity.h"

#include "platform/runtime/error.h"
#include "recordaudit/baschecklist.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/basvaluerules.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidsettings.h"

#include <exception>
#include <memory>

namespace {

// A status or option code is one letter; anything else leaves the item collected.
bool codeIn(const QString& code, const char* letters) {
    if (code.size() != 1) return false;
    const char16_t c = code.at(0).unicode();
    for (const char* p = letters; *p; ++p)
        if (c == static_cast<char16_t>(*p)) return true;
    return false;
}

bool is(const QString& s, const char* text) { return s == QLatin1String(text); }

QString trimmed(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

bool allOf(const QString& s, QChar c) {
    for (QChar x : s)
        if (x != c) return false;
    return true;
}

bool isQuarterly(const QString& kind) { return is(kind, "Q") || is(kind, "QO"); }
bool isAdmissionOrAnnual(const QString& kind) {
    return is(kind, "A") || is(kind, "AM") || is(kind, "AO") || is(kind, "Y") ||
           is(kind, "YM") || is(kind, "YO");
}

// Positions of the fixed ranges the overrides name.
struct Ranges {
    int va01a, vb4, t1aa, t3state, u01ra, u18ndc;
    explicit Ranges(MDSVarCollection& items)
        : va01a(items.Item(QStringLiteral("VA01A"))->ExportOrder),
          vb4(items.Item(QStringLiteral("VB4"))->ExportOrder),
          t1aa(items.Item(QStringLiteral("T1AA"))->ExportOrder),
          t3state(items.Item(QStringLiteral("T3STATE"))->ExportOrder),
          u01ra(items.Item(QStringLiteral("U01RA"))->ExportOrder),
          u18ndc(items.Item(QStringLiteral("U18NDC"))->ExportOrder) {}
};

// True when the record's kind does not collect the item.
bool inactiveByKind(const clsMDSVar& v, const QString& kind, const QString& quartertype,
                    const QString& mpafSetting, const QString& AA8a) {
    bool inactive = false;
    if (is(kind, "A"))
        inactive = codeIn(v.status_a, "SBI");
    else if (is(kind, "AM"))
        inactive = codeIn(v.status_am, "SBI");
    else if (is(kind, "AO"))
        inactive = codeIn(v.status_ao, "SBI");
    else if (is(kind, "Y"))
        inactive = codeIn(v.status_y, "BI");
    else if (is(kind, "YM"))
        inactive = codeIn(v.status_ym, "BI");
    else if (is(kind, "YO"))
        inactive = codeIn(v.status_yo, "BI");
    else if (isQuarterly(kind)) {
        const QString& status = is(kind, "Q") ? v.status_q : v.status_qo;
        if (is(quartertype, "MPAF")) {
            inactive = codeIn(v.MPAFoption, "SBI");
        } else if (quartertype.isEmpty() || is(quartertype, "STD")) {
            inactive = codeIn(status, "SBI");
        } else if (is(quartertype, "RUG95") || is(quartertype, "RUG97") ||
                   is(quartertype, "STATE")) {
            const QString& option = is(quartertype, "RUG95")   ? v.rug95option
                                    : is(quartertype, "RUG97") ? v.rug97option
                                                               : v.stateoption;
            if (codeIn(option, "SB"))
                inactive = true;
            else if (is(option, "X"))
                inactive = codeIn(status, "BI");
        }
    } else if (is(kind, "OM")) {
        inactive = mpafSetting.isEmpty() ? codeIn(v.status_om, "BI") : codeIn(v.MPAFoption, "SBI");
    } else if (is(kind, "QM")) {
        if (is(mpafSetting, "M"))
            inactive = codeIn(v.MPAFoption, "SBI");
        else if (mpafSetting.isEmpty() || is(mpafSetting, "F"))
            inactive = codeIn(v.status_qm, "BI");
        else
            inactive = codeIn(v.mpafstate, "SB") ||
                       (is(v.mpafstate, "X") && codeIn(v.MPAFoption, "SBI"));
    } else if (is(kind, "D")) {
        inactive = codeIn(v.status_d, "BI");
        if (is(v.location, "AB2") && !is(AA8a, "08")) inactive = false;
    } else if (is(kind, "R")) {
        inactive = codeIn(v.status_r, "BI");
    }

    const bool quarterlyNotMpaf = isQuarterly(kind) && !is(quartertype, "MPAF");
    if ((quarterlyNotMpaf || is(kind, "QM")) && is(v.location, "P_REC_DT") && is(AA8a, "10"))
        inactive = false;
    if (quarterlyNotMpaf && (is(v.location, "T3MDCR") || is(v.location, "T3STATE")))
        inactive = false;
    return inactive;
}

}  // namespace

void CheckItemValue(MDSVarCollection& items, MDSErrorSet& errorSet, const QString& kind,
                    const QString& quartertype, bool RAPoverride, const QString& AA8a,
                    bool includeSectS, const QString& mdsTandU, bool IgnoreValueShouldBeBlank,
                    bool IgnoreExtraData) {
    try {
        const bool inactivation = is(trimmed(items.Item(QStringLiteral("REC_ID"))->data), "X0");
        const bool assessment = is(trimmed(items.Item(QStringLiteral("REC_ID"))->data), "B0");
        // A blank submission-required flag is allowed on modifications and inactivations.
        items.Item(QStringLiteral("SUB_REQ"))->range =
            assessment ? QStringLiteral("1,2,3") : QStringLiteral("1,2,3,sp");

        const QString mpafSetting = mdsvalid::MPAFoption();
        const bool noT = mdsTandU.isEmpty() || is(mdsTandU, "U");
        const bool noU = mdsTandU.isEmpty() || is(mdsTandU, "T");
        const bool quarterlyNotMpaf = isQuarterly(kind) && !is(quartertype, "MPAF");
        const bool reportShouldBeBlank = !isQuarterly(kind) ||
                                         (!quartertype.isEmpty() && !IgnoreValueShouldBeBlank) ||
                                         is(quartertype, "MPAF");
        const bool rapKindExcluded = is(kind, "D") || is(kind, "R");
        const bool rapCollected = !rapKindExcluded && (RAPoverride || isAdmissionOrAnnual(kind));

        std::unique_ptr<Ranges> ranges;
        if (!inactivation) ranges = std::make_unique<Ranges>(items);

        ChecklistState checklist;
        const int last = items.Count() - 2;  // the line-end items are not checked
        for (int i = 1; i <= last; ++i) {
            const clsMDSVar& v = *items.Item(i);
            const QString value = v.data.left(v.length < 0 ? 0 : v.length);
            bool inactive = false;
            QString typePrefix;

            if (!inactivation) {
                if (is(v.location, "RES_ID") || is(v.location, "AA1C") || is(v.location, "AA5A"))
                    typePrefix = QStringLiteral("FATAL ");
                inactive = inactiveByKind(v, kind, quartertype, mpafSetting, AA8a);
                if (is(v.location, "S")) inactive = !includeSectS;
                if (i >= ranges->va01a && i <= ranges->vb4) inactive = !rapCollected;
                if (i >= ranges->t1aa && i <= ranges->t3state) inactive = noT;
                if (i >= ranges->u01ra && i <= ranges->u18ndc) inactive = noU;
                if (quarterlyNotMpaf && (is(v.location, "T3MDCR") || is(v.location, "T3STATE")))
                    inactive = false;
            }

            const QString t = trimmed(value);
            bool blank = t.isEmpty() || is(t, "//*") ||
                         (value.size() == v.length && (allOf(value, QLatin1Char('&')) ||
                                                       allOf(value, QLatin1Char('*'))));
            if (!blank && !inactivation && is(v.location, "S"))
                blank = allOf(value, QLatin1Char('&')) || allOf(value, QLatin1Char('*'));

            const bool skipped = is(v.skipme, "Y");
            if (!blank) {
                if (skipped || inactive) {
                    if (inactivation) {
                        AddValidationError(
                            static_cast<std::int16_t>(i),
                            "The field should be blank for an inactivation assessment. (" + value +
                                ")",
                            "ERROR", errorSet, v.location, v.form_desc);
                    } else if (reportShouldBeBlank) {
                        if (IgnoreExtraData)
                            checklist.extraData = true;
                        else if (!is(v.location, "A3B") && !is(v.location, "CARE_LCK"))
                            AddValidationError(
                                static_cast<std::int16_t>(i),
                                "The value is out of range; the field should be blank. (" + value +
                                    ")",
                                "ERROR", errorSet, v.location, v.form_desc);
                    }
                } else {
                    CheckValueByType(v, value, items, errorSet, IgnoreExtraData);
                }
            } else {
                if (inactivation && value.contains(QLatin1Char('&')))
                    AddValidationError(static_cast<std::int16_t>(i),
                                       "The optional character '&' is out of range for an "
                                       "inactivation assessment. (" +
                                           value + ")",
                                       "ERROR", errorSet, v.location, v.form_desc);
                const bool mayBeBlank = v.skipme.isEmpty() &&
                                        v.range.contains(QLatin1String("SP"), Qt::CaseInsensitive);
                if (!skipped && !inactive && !mayBeBlank) {
                    const bool exempt =
                        (is(v.location, "AB2") && !is(AA8a, "08")) || is(v.location, "ASMT_LCK") ||
                        is(v.location, "CARE_LCK") || is(v.location, "A3B") ||
                        (is(mpafSetting, "M") && is(v.MPAFoption, "S") &&
                         QLatin1String("G6F;H2E;H3J;J1P;K5I;").contains(trimmed(v.location)));
                    if (!exempt)
                        AddValidationError(static_cast<std::int16_t>(i),
                                           QStringLiteral("A value is required for this field."),
                                           typePrefix + "ERROR", errorSet, v.location,
                                           v.form_desc);
                }
            }

            CheckChecklistItem(v, i, value, items, errorSet, checklist);
            if (!checklist.extraData) CheckTherapyMinutes(v, i, items, errorSet);
            if (trimmed(v.fld_type) != QLatin1String("CHECKLIST")) checklist.extraData = false;
        }
    } catch (const rt::Error& e) {
        mdsvalid::ShowLibraryMessage(e.description(), false);
    } catch (const std::exception& e) {
        mdsvalid::ShowLibraryMessage(QString::fromUtf8(e.what()), false);
    }
}
