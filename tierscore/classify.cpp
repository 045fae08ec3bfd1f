/*
 * Picks one of 44 RUG-III groups, or the fallback "BC1", by walking a fixed table of group rows
 * against the scores ComputeScores derives from the items. The rows form runs by category, and
 * ClassifyRug tries the runs in table order. A run is tried only when its category test passes;
 * inside it, a row fits by its ADL sum or extensive-count range and by its split. The row's CMI
 * entry gives its value: the first run's fitting row is taken outright, and a later fit replaces
 * it only with a strictly greater value. Under the hierarchy method, later runs are skipped once a
 * value of zero or more is held.
 */
#include "tierscore/classify.h"

namespace tierscore {

namespace {

enum class Category {
    UltraHigh, VeryHigh, High, Medium, Low, Extensive, Special, Complex, Cognition, Behaviour, Physical
};

// How a row splits its category beyond the ADL sum.
enum class Split { None, Depressed, NotDepressed, RehabTwoPlus, RehabUnderTwo };

struct GroupRow {
    const char* code;
    Category category;
    int lo, hi;  // ADL sum; for extensive services the extensive count
    // Checked only after the range. Depressed rows need three or more mood indicators;
    // RehabTwoPlus rows need NursingRehab6 of at least 2. The two halves of each pair are
    // complementary.
    Split split;
};

// Rows of one category must stay next to each other, in the order ClassifyRug tries them, because
// any change of category starts a new run with its own test. Within every run the ranges and
// splits are disjoint, so at most one row of a run fits.
constexpr int GroupRows = 44;

// Row k is CMI entry k + 1.
constexpr GroupRow Groups[GroupRows] = {
    {"RUC", Category::UltraHigh, 16, 18, Split::None},
    {"RUB", Category::UltraHigh, 9, 15, Split::None},
    {"RUA", Category::UltraHigh, 4, 8, Split::None},
    {"RVC", Category::VeryHigh, 16, 18, Split::None},
    {"RVB", Category::VeryHigh, 9, 15, Split::None},
    {"RVA", Category::VeryHigh, 4, 8, Split::None},
    {"RHC", Category::High, 13, 18, Split::None},
    {"RHB", Category::High, 8, 12, Split::None},
    {"RHA", Category::High, 4, 7, Split::None},
    {"RMC", Category::Medium, 15, 18, Split::None},
    {"RMB", Category::Medium, 8, 14, Split::None},
    {"RMA", Category::Medium, 4, 7, Split::None},
    {"RLB", Category::Low, 14, 18, Split::None},
    {"RLA", Category::Low, 4, 13, Split::None},
    {"SE3", Category::Extensive, 4, 5, Split::None},
    {"SE2", Category::Extensive, 2, 3, Split::None},
    {"SE1", Category::Extensive, 0, 1, Split::None},
    {"SSC", Category::Special, 17, 18, Split::None},
    {"SSB", Category::Special, 15, 16, Split::None},
    {"SSA", Category::Special, 4, 14, Split::None},
    {"CC2", Category::Complex, 17, 18, Split::Depressed},
    {"CC1", Category::Complex, 17, 18, Split::NotDepressed},
    {"CB2", Category::Complex, 12, 16, Split::Depressed},
    {"CB1", Category::Complex, 12, 16, Split::NotDepressed},
    {"CA2", Category::Complex, 4, 11, Split::Depressed},
    {"CA1", Category::Complex, 4, 11, Split::NotDepressed},
    {"IB2", Category::Cognition, 6, 10, Split::RehabTwoPlus},
    {"IB1", Category::Cognition, 6, 10, Split::RehabUnderTwo},
    {"IA2", Category::Cognition, 4, 5, Split::RehabTwoPlus},
    {"IA1", Category::Cognition, 4, 5, Split::RehabUnderTwo},
    {"BB2", Category::Behaviour, 6, 10, Split::RehabTwoPlus},
    {"BB1", Category::Behaviour, 6, 10, Split::RehabUnderTwo},
    {"BA2", Category::Behaviour, 4, 5, Split::RehabTwoPlus},
    {"BA1", Category::Behaviour, 4, 5, Split::RehabUnderTwo},
    {"PE2", Category::Physical, 16, 18, Split::RehabTwoPlus},
    {"PE1", Category::Physical, 16, 18, Split::RehabUnderTwo},
    {"PD2", Category::Physical, 11, 15, Split::RehabTwoPlus},
    {"PD1", Category::Physical, 11, 15, Split::RehabUnderTwo},
    {"PC2", Category::Physical, 9, 10, Split::RehabTwoPlus},
    {"PC1", Category::Physical, 9, 10, Split::RehabUnderTwo},
    {"PB2", Category::Physical, 6, 8, Split::RehabTwoPlus},
    {"PB1", Category::Physical, 6, 8, Split::RehabUnderTwo},
    {"PA2", Category::Physical, 4, 5, Split::RehabTwoPlus},
    {"PA1", Category::Physical, 4, 5, Split::RehabUnderTwo},
};

// Gate for a whole run. Extensive needs an ADL sum of 7 or more. Special also admits
// extensive-services residents at any ADL sum, and Complex admits anyone with special care or
// extensive services, so a resident below a higher category's ADL bar falls through to a lower
// one. Physical always passes, and its rows cover every ADL sum from 4 to 18.
bool categoryTest(Category c, const RugScores& s) {
    const int adl = s.AdlSum;
    switch (c) {
    case Category::UltraHigh: return s.RehabUltraHigh;
    case Category::VeryHigh: return s.RehabVeryHigh;
    case Category::High: return s.RehabHigh;
    case Category::Medium: return s.RehabMedium;
    case Category::Low: return s.RehabLow;
    case Category::Extensive: return s.ExtensiveServices && adl >= 7;
    case Category::Special: return (s.SpecialCare && adl >= 7) || s.ExtensiveServices;
    case Category::Complex: return s.ClinicallyComplex || s.SpecialCare || s.ExtensiveServices;
    case Category::Cognition: return s.ImpairedCognition && adl >= 4 && adl <= 10;
    case Category::Behaviour: return s.BehaviourProblems && adl >= 4 && adl <= 10;
    case Category::Physical: return true;
    }
    return false;
}

// Example: an Extensive row is checked against ExtensiveCount, so a count of 3 fits SE2 (2 to 3).
// Every other row uses AdlSum, so a sum below 4, as from empty ADL items, fits no row at all.
bool rowFits(const GroupRow& r, const RugScores& s) {
    const int measure = r.category == Category::Extensive ? s.ExtensiveCount : s.AdlSum;
    if (measure < r.lo || measure > r.hi) return false;
    switch (r.split) {
    case Split::None: return true;
    case Split::Depressed: return s.Depressed;
    case Split::NotDepressed: return !s.Depressed;
    case Split::RehabTwoPlus: return s.NursingRehab6 >= 2;
    case Split::RehabUnderTwo: return s.NursingRehab6 < 2;
    }
    return false;
}

}  // namespace

// Entry 45 is answered before the table lookup. Any other entry outside 1 to 44, such as 0 or 46
// to 49, yields an empty string.
QString GroupCode(int entry) {
    if (entry == BC1Entry) return QStringLiteral("BC1");
    if (entry < 1 || entry > GroupRows) return {};
    return QString::fromLatin1(Groups[entry - 1].code);
}

bool ClassifyRug(CalcMethod method, const ByRow<QString>& items, const CmiSet& cmiSet, QString& group,
                 float& cmiValue, int16_t& adlSum, int16_t& cpsSum) {
    const CmiSet cmi = cmiSet;
    // Value kept when no row is taken, and what cmiValue then reports.
    float bestCmi = -99999.0f;
    int chosen = 0;  // CMI entry of the group taken, 0 for none

    const RugScores s = ComputeScores(items, method);

    for (int k = 0; k < GroupRows;) {
        const Category cat = Groups[k].category;
        int end = k;
        while (end < GroupRows && Groups[end].category == cat) ++end;

        const bool first = k == 0;
        // Under Hier, a held value of zero or more ends the search, even if later rows carry a
        // higher value. A negative value from the first run does not settle it, so RUA at -3 still
        // loses to SSA at 2.
        const bool decided = !first && method == CalcMethod::Hier && bestCmi >= 0.0f;
        if (!decided && categoryTest(cat, s)) {
            for (int r = k; r < end; ++r) {
                if (!rowFits(Groups[r], s)) continue;
                // The first category is taken outright; later ones must beat it strictly.
                if (first || cmi[r + 1] > bestCmi) {
                    // Ties keep the earlier row: with RLB and SSB both at 3 under Index, RLB
                    // stays.
                    bestCmi = cmi[r + 1];
                    chosen = r + 1;
                }
                // Stops at the first fitting row, since the disjoint rows of a run leave no second
                // fit.
                break;
            }
        }
        k = end;
    }

    // With no row taken the code is "BC1", but cmiValue keeps the sentinel, not entry 45; RugCalc
    // substitutes its own default in that case.
    group = chosen ? GroupCode(chosen) : QStringLiteral("BC1");
    cmiValue = bestCmi;
    adlSum = s.AdlSum;
    cpsSum = s.Cps;
    return chosen != 0;
}

}  // namespace tierscore
