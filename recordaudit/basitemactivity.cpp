/*
 * Runs the item pass over an assessment record's items in position order. For each item it decides
 * whether the record collects it, and then whether its value is blank, present where it should be
 * blank, or due for type checks. KindRule turns the record's kind, quarterly type, MPAF setting
 * and reason into a per-item activity test once per record. ItemRoles caches what an item's
 * location means so the loop does not re-read it, and Ranges supplies the positions of the RAP, T
 * and U blocks that override activity. After each item the checklist and therapy checks run,
 * sharing one ChecklistState whose extraData flag the should-be-blank branch can set.
 */
#include "recordaudit/basitemactivity.h"

#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "recordaudit/baschecklist.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/basvaluerules.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/textis.h"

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

// The size test first: most comparisons of the pass fail on it, without a call.
template <std::size_t N>
bool is(QStringView s, const char (&text)[N]) {
    return s.size() == qsizetype(N - 1) && s == QLatin1String(text, N - 1);
}

// An empty view counts as all of any character. Callers reach it only with a matching length or a
// non-blank value.
bool allOf(QStringView s, QChar c) {
    for (QChar x : s)
        if (x != c) return false;
    return true;
}

}  // namespace

// What the pass treats specially about an item, read from its location once
// and kept with the location text it was read from.
struct ItemRoles {
    QString source;
    bool fatalWhenMissing = false;  // RES_ID, AA1C, AA5A
    bool sectionS = false;
    bool t3 = false;                // T3MDCR, T3STATE
    bool ab2 = false;
    bool priorDate = false;         // P_REC_DT
    bool noBlankReport = false;     // A3B, CARE_LCK: never "should be blank"
    bool lockDate = false;          // ASMT_LCK
    bool mpafList = false;          // among the items MPAF "S" lets be blank
    bool therapy = false;           // minutes checked against the days before

    // Each flag is an exact match on the raw location except mpafList, which looks for the trimmed
    // location inside the semicolon list text.
    explicit ItemRoles(const QString& location) : source(location) {
        const QString& l = location;
        fatalWhenMissing = is(l, "RES_ID") || is(l, "AA1C") || is(l, "AA5A");
        sectionS = is(l, "S");
        t3 = is(l, "T3MDCR") || is(l, "T3STATE");
        ab2 = is(l, "AB2");
        priorDate = is(l, "P_REC_DT");
        noBlankReport = is(l, "A3B") || is(l, "CARE_LCK");
        lockDate = is(l, "ASMT_LCK");
        mpafList = QLatin1String("G6F;H2E;H3J;J1P;K5I;").contains(rt::TrimmedView(l));
        therapy = is(l, "P1BAB") || is(l, "P1BBB") || is(l, "P1BCB") || is(l, "P1BDB") ||
                  is(l, "P1BEB") || is(l, "T1D");
    }
    // True only while the location still shares the buffer the roles were read from. A location in
    // a different buffer, even with equal text, forces a rebuild.
    bool reads(const QString& location) const {
        return location.constData() == source.constData() && location.size() == source.size();
    }
};

namespace {

const ItemRoles& rolesOf(const clsMDSVar& item) {
    if (!item.roles || !item.roles->reads(item.location))
        item.roles = std::make_shared<const ItemRoles>(item.location);
    return *item.roles;
}

bool isQuarterly(const QString& kind) { return is(kind, "Q") || is(kind, "QO"); }
bool isAdmissionOrAnnual(const QString& kind) {
    return is(kind, "A") || is(kind, "AM") || is(kind, "AO") || is(kind, "Y") ||
           is(kind, "YM") || is(kind, "YO");
}

// Positions of the fixed ranges the overrides name.
struct Ranges {
    int va01a, vb4, t1aa, t3state, u01ra, u18ndc;
    // Each position is looked up by item name; the struct is built only when the loop will read
    // it.
    explicit Ranges(MDSVarCollection& items)
        : va01a(items.Item(QStringLiteral("VA01A"))->ExportOrder),
          vb4(items.Item(QStringLiteral("VB4"))->ExportOrder),
          t1aa(items.Item(QStringLiteral("T1AA"))->ExportOrder),
          t3state(items.Item(QStringLiteral("T3STATE"))->ExportOrder),
          u01ra(items.Item(QStringLiteral("U01RA"))->ExportOrder),
          u18ndc(items.Item(QStringLiteral("U18NDC"))->ExportOrder) {}
};

// Whether the record's kind collects an item, worked out once per record:
// which of the item's status or option codes decides, and the items the
// kind collects whatever their codes say.
class KindRule {
public:
    KindRule(const QString& kind, const QString& quartertype, const QString& mpafSetting,
             const QString& AA8a) {
        using V = clsMDSVar;
        auto use = [&](QString V::*field, const char* letters) {
            mode_ = Mode::Field;
            field_ = field;
            letters_ = letters;
        };
        if (is(kind, "A"))
            use(&V::status_a, "SBI");
        else if (is(kind, "AM"))
            use(&V::status_am, "SBI");
        else if (is(kind, "AO"))
            use(&V::status_ao, "SBI");
        else if (is(kind, "Y"))
            use(&V::status_y, "BI");
        else if (is(kind, "YM"))
            use(&V::status_ym, "BI");
        else if (is(kind, "YO"))
            use(&V::status_yo, "BI");
        else if (isQuarterly(kind)) {
            QString V::*status = is(kind, "Q") ? &V::status_q : &V::status_qo;
            if (is(quartertype, "MPAF")) {
                use(&V::MPAFoption, "SBI");
            } else if (quartertype.isEmpty() || is(quartertype, "STD")) {
                use(status, "SBI");
            } else if (is(quartertype, "RUG95") || is(quartertype, "RUG97") ||
                       is(quartertype, "STATE")) {
                // A state or RUG option of S or B leaves the item out; X defers to the status.
                mode_ = Mode::Option;
                // Example RUG97: a rug97option of S or B excludes the item, X falls back to the
                // status with B and I, and any other option keeps the item.
                option_ = is(quartertype, "RUG95")   ? &V::rug95option
                          : is(quartertype, "RUG97") ? &V::rug97option
                                                     : &V::stateoption;
                field_ = status;
                letters_ = "BI";
            }
        } else if (is(kind, "OM")) {
            if (mpafSetting.isEmpty())
                use(&V::status_om, "BI");
            else
                use(&V::MPAFoption, "SBI");
        } else if (is(kind, "QM")) {
            // For QM, setting M reads the MPAF option, blank or F reads the status, and anything
            // else reads the MPAF state.
            if (is(mpafSetting, "M"))
                use(&V::MPAFoption, "SBI");
            else if (mpafSetting.isEmpty() || is(mpafSetting, "F"))
                use(&V::status_qm, "BI");
            else
                mode_ = Mode::MpafState;
        } else if (is(kind, "D")) {
            use(&V::status_d, "BI");
            // Discharges keep AB2 collected unless the reason is 08.
            ab2Collected_ = !is(AA8a, "08");
        } else if (is(kind, "R")) {
            use(&V::status_r, "BI");
        }
        const bool quarterlyNotMpaf = isQuarterly(kind) && !is(quartertype, "MPAF");
        // P_REC_DT is forced collected for reason 10 on non-MPAF quarterlies and on QM.
        priorDateCollected_ = (quarterlyNotMpaf || is(kind, "QM")) && is(AA8a, "10");
        t3Collected_ = quarterlyNotMpaf;
    }

    // True when the record's kind does not collect the item.
    bool inactive(const clsMDSVar& v, const ItemRoles& roles) const {
        // The mode gives the verdict; the overrides after the switch can only turn an item back
        // on.
        bool inactive = false;
        switch (mode_) {
        case Mode::None: break;
        case Mode::Field: inactive = codeIn(v.*field_, letters_); break;
        case Mode::Option: {
            const QString& option = v.*option_;
            if (codeIn(option, "SB"))
                inactive = true;
            else if (is(option, "X"))
                inactive = codeIn(v.*field_, letters_);
            break;
        }
        case Mode::MpafState:
            // A state of S or B excludes the item; a state of X defers to the MPAF option.
            inactive = codeIn(v.mpafstate, "SB") ||
                       (is(v.mpafstate, "X") && codeIn(v.MPAFoption, "SBI"));
            break;
        }
        if (ab2Collected_ && roles.ab2) inactive = false;
        if (priorDateCollected_ && roles.priorDate) inactive = false;
        if (t3Collected_ && roles.t3) inactive = false;
        return inactive;
    }

private:
    enum class Mode { None, Field, Option, MpafState };
    Mode mode_ = Mode::None;
    QString clsMDSVar::*field_ = nullptr;
    QString clsMDSVar::*option_ = nullptr;
    const char* letters_ = "";
    bool ab2Collected_ = false;
    bool priorDateCollected_ = false;
    bool t3Collected_ = false;
};

}  // namespace

void CheckItemValue(MDSVarCollection& items, MDSErrorSet& errorSet, const QString& kind,
                    const QString& quartertype, bool RAPoverride, const QString& AA8a,
                    bool includeSectS, const QString& mdsTandU, bool IgnoreValueShouldBeBlank,
                    bool IgnoreExtraData) {
    try {
        const QStringView recId = rt::TrimmedView(items.Item(QStringLiteral("REC_ID"))->data);
        // X0 marks an inactivation and B0 an assessment; any other REC_ID counts as neither.
        const bool inactivation = is(recId, "X0");
        const bool assessment = is(recId, "B0");
        // A blank submission-required flag is allowed on modifications and inactivations.
        items.Item(QStringLiteral("SUB_REQ"))->range =
            assessment ? QStringLiteral("1,2,3") : QStringLiteral("1,2,3,sp");

        const QString mpafSetting = mdsvalid::MPAFoption();
        // T collects only the T block, U only the U block, a blank setting neither, and any other
        // value both.
        const bool noT = mdsTandU.isEmpty() || is(mdsTandU, "U");
        const bool noU = mdsTandU.isEmpty() || is(mdsTandU, "T");
        const bool quarterlyNotMpaf = isQuarterly(kind) && !is(quartertype, "MPAF");
        // Quarterly records report should-be-blank only when the quarterly type is non-blank and
        // not ignored, or is MPAF. Every other kind always reports.
        const bool reportShouldBeBlank = !isQuarterly(kind) ||
                                         (!quartertype.isEmpty() && !IgnoreValueShouldBeBlank) ||
                                         is(quartertype, "MPAF");
        const bool rapKindExcluded = is(kind, "D") || is(kind, "R");
        // The RAP block VA01A to VB4 is collected for admission and annual kinds or on override,
        // and never for D or R.
        const bool rapCollected = !rapKindExcluded && (RAPoverride || isAdmissionOrAnnual(kind));

        const KindRule kindRule(kind, quartertype, mpafSetting, AA8a);
        std::unique_ptr<Ranges> ranges;
        if (!inactivation) ranges = std::make_unique<Ranges>(items);

        ChecklistState checklist;
        const int last = items.Count() - 2;  // the line-end items are not checked
        for (int i = 1; i <= last; ++i) {
            const clsMDSVar& v = *items.Item(i);
            const ItemRoles& roles = rolesOf(v);
            // The item's first `length` characters; nearly always all of them, shared.
            const qsizetype width = v.length < 0 ? 0 : v.length;
            QString cut;
            // A negative length counts as zero, so any data then reads as empty.
            const QString& value = v.data.size() <= width ? v.data : (cut = v.data.left(width));
            bool inactive = false;
            QString typePrefix;

            if (!inactivation) {
                if (roles.fatalWhenMissing)
                    typePrefix = QStringLiteral("FATAL ");
                // Each later step replaces the verdict before it: section S, then the RAP, T and U
                // blocks, and last the T3 items on non-MPAF quarterlies. The T3 items are restored
                // here because the T block ends at T3STATE and would otherwise drop them again.
                inactive = kindRule.inactive(v, roles);
                if (roles.sectionS) inactive = !includeSectS;
                if (i >= ranges->va01a && i <= ranges->vb4) inactive = !rapCollected;
                if (i >= ranges->t1aa && i <= ranges->t3state) inactive = noT;
                if (i >= ranges->u01ra && i <= ranges->u18ndc) inactive = noU;
                if (quarterlyNotMpaf && roles.t3)
                    inactive = false;
            }

            const QStringView t = rt::TrimmedView(value);
            bool blank = t.isEmpty() || is(t, "//*") ||
                         (value.size() == v.length && (allOf(value, QLatin1Char('&')) ||
                                                       allOf(value, QLatin1Char('*'))));
            if (!blank && !inactivation && roles.sectionS)
                blank = allOf(value, QLatin1Char('&')) || allOf(value, QLatin1Char('*'));

            const bool skipped = is(v.skipme, "Y");
            if (!blank) {
                if (skipped || inactive) {
                    // inactive stays false on an inactivation, so only skipped items reach this
                    // error.
                    if (inactivation) {
                        AddValidationError(
                            static_cast<std::int16_t>(i),
                            "The field should be blank for an inactivation assessment. (" + value +
                                ")",
                            "ERROR", errorSet, v.location, v.form_desc);
                    } else if (reportShouldBeBlank) {
                        // IgnoreExtraData suspends the checklist instead of reporting. On a
                        // checklist item, this item and the rest of its group are dropped
                        // unchecked. On any other item, the flag only skips this item's therapy
                        // check and is cleared at the end of the iteration.
                        if (IgnoreExtraData)
                            checklist.extraData = true;
                        else if (!roles.noBlankReport)
                            AddValidationError(
                                static_cast<std::int16_t>(i),
                                "The value is out of range; the field should be blank. (" + value +
                                    ")",
                                "ERROR", errorSet, v.location, v.form_desc);
                    }
                } else {
                    // Only collected, expected, non-blank values reach the type checks.
                    CheckValueByType(v, value, items, errorSet, IgnoreExtraData);
                }
            } else {
                if (inactivation && value.contains(QLatin1Char('&')))
                    AddValidationError(static_cast<std::int16_t>(i),
                                       "The optional character '&' is out of range for an "
                                       "inactivation assessment. (" +
                                           value + ")",
                                       "ERROR", errorSet, v.location, v.form_desc);
                // A range that allows blank excuses the field only when skipme is empty.
                const bool mayBeBlank = v.skipme.isEmpty() && RangeAllowsBlank(v);
                if (!skipped && !inactive && !mayBeBlank) {
                    // Excused items are AB2 unless the reason is 08, ASMT_LCK, A3B, CARE_LCK, and
                    // the MPAF list items whose MPAF option is S under setting M.
                    const bool exempt =
                        (roles.ab2 && !is(AA8a, "08")) || roles.lockDate || roles.noBlankReport ||
                        (is(mpafSetting, "M") && is(v.MPAFoption, "S") && roles.mpafList);
                    if (!exempt)
                        AddValidationError(static_cast<std::int16_t>(i),
                                           QStringLiteral("A value is required for this field."),
                                           typePrefix + "ERROR", errorSet, v.location,
                                           v.form_desc);
                }
            }

            // Runs for every item, collected or not, so each group's closing item is always seen.
            CheckChecklistItem(v, i, value, items, errorSet, checklist);
            if (roles.therapy && !checklist.extraData) CheckTherapyMinutes(v, i, items, errorSet);
            if (!textIs(rt::TrimmedView(v.fld_type), u"CHECKLIST")) checklist.extraData = false;
        }
    } catch (const rt::Error& e) {
        // An error ends the pass; findings already added stay in the error set.
        mdsvalid::ShowLibraryMessage(e.description(), false);
    } catch (const std::exception& e) {
        mdsvalid::ShowLibraryMessage(QString::fromUtf8(e.what()), false);
    }
}
