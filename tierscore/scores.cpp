/*
 * Turns parsed item values into RugScores: ADL scores and their sum, therapy totals, nursing
 * rehabilitation counts, five rehabilitation levels, clinical flags, depression, cognition and
 * CPS, behaviour and the extensive count. Items are read by row number through a small wrapper and
 * compared as exact strings, so "1 " never matches "1". Later flags build on earlier ones: AdlSum
 * feeds special care and complexity, and CPS feeds impaired cognition. All three of those flags
 * feed the extensive count, which fixes the order of the steps.
 */
#include "tierscore/scores.h"

#include <initializer_list>

namespace tierscore {

// Stops at the first non-digit: "0325" gives 325, "7-" gives 7, and "-" or "" give 0.
int16_t ItemNumber(const QString& value) {
    int n = 0;
    for (QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - '0');
    }
    return static_cast<int16_t>(n);  // at most four digits
}

namespace {

// Holds a reference, so the value array must outlive it; ComputeScores keeps both within one call.
class Items {
public:
    explicit Items(const ByRow<QString>& v) : v_(v) {}

    const QString& operator[](int r) const { return v_[r]; }

    bool is(int r, const char* code) const { return v_[r] == QLatin1String(code); }

    bool isAny(int r, std::initializer_list<const char*> codes) const {
        for (const char* c : codes)
            if (is(r, c)) return true;
        return false;
    }

    // One-character item from `lo` to `hi`; empty, blank and "-" never lie in a run of digits.
    bool inRange(int r, char lo, char hi) const {
        const QString& s = v_[r];
        if (s.size() != 1) return false;
        return s[0] >= QLatin1Char(lo) && s[0] <= QLatin1Char(hi);
    }

    // Longer or empty values give 0. Callers test inRange first, so "-" never yields a negative
    // digit.
    int digit(int r) const { return v_[r].size() == 1 ? v_[r][0].unicode() - '0' : 0; }

    int16_t number(int r) const { return ItemNumber(v_[r]); }

private:
    const ByRow<QString>& v_;
};

// Scores one ADL from its self-performance and support items. Self "0", "1" or "-" give 1, and "2"
// gives 3. Self "3", "4" or "8" give 4, or 5 when support is "3" or "8". Anything else, such as an
// empty self value or an unlisted support code, gives 0. Example: self "4" with support "3" gives
// 5.
int16_t lateLossScore(const Items& it, int self, int support) {
    if (it.isAny(self, {"0", "1", "-"})) return 1;
    if (it.is(self, "2")) return 3;
    if (it.isAny(self, {"3", "4", "8"})) {
        if (it.isAny(support, {"-", "0", "1", "2"})) return 4;
        if (it.isAny(support, {"3", "8"})) return 5;
    }
    return 0;
}

bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

RugScores ComputeScores(const ByRow<QString>& values, CalcMethod method) {
    using namespace row;
    const Items it(values);
    RugScores s;

    // ADLs
    s.BedMobilityScore = lateLossScore(it, g1aa, g1ab);
    s.TransferScore = lateLossScore(it, g1ba, g1bb);
    s.ToiletUseScore = lateLossScore(it, g1ia, g1ib);

    s.TubeFed = it.isAny(k6a, {"3", "4"}) || (it.is(k6a, "2") && it.isAny(k6b, {"2", "3", "4", "5"}));

    // Eating is 3 whenever k5a is "1", or k5b is "1" with tube feeding, before g1ha is read.
    // Otherwise g1ha maps like the other ADLs but tops out at 3, and an unmatched value leaves 0.
    if (it.is(k5a, "1") || (it.is(k5b, "1") && s.TubeFed)) {
        s.EatingScore = 3;
    } else if (it.isAny(g1ha, {"0", "1", "-"})) {
        s.EatingScore = 1;
    } else if (it.is(g1ha, "2")) {
        s.EatingScore = 2;
    } else if (it.isAny(g1ha, {"3", "4", "8"})) {
        s.EatingScore = 3;
    }
    // With all items valid the sum runs from 4 (1+1+1+1) to 18 (5+5+5+3), the span the group table
    // covers.
    s.AdlSum = static_cast<int16_t>(s.TransferScore + s.BedMobilityScore + s.ToiletUseScore + s.EatingScore);

    // Therapies received
    s.TherapyMinutes = static_cast<int16_t>(it.number(p1bab) + it.number(p1bbb) + it.number(p1bcb));
    // Days 1 to 7 are added per discipline, and a discipline counts toward the 3-day and 5-day
    // tallies once its days reach them. Example: days 5, 5 and 3 give 13 days, three 3-day and two
    // 5-day disciplines.
    for (int r : {p1baa, p1bba, p1bca}) {
        if (it.inRange(r, '1', '7')) s.TherapyDays = static_cast<int16_t>(s.TherapyDays + it.digit(r));
        if (it.inRange(r, '3', '7')) ++s.Disciplines3Days;
        if (it.inRange(r, '5', '7')) ++s.Disciplines5Days;
    }

    // Nursing rehabilitation
    auto nursingRehab = [&](char minDays) {
        auto on = [&](int r) { return it.inRange(r, minDays, '7'); };
        int16_t n = 0;
        if (on(p3a) || on(p3b)) ++n;
        if (on(p3d) || on(p3f)) ++n;
        for (int r : {p3c, p3e, p3g, p3h, p3i, p3j})
            if (on(r)) ++n;
        if (it.is(h3a, "1") || it.is(h3b, "1")) ++n;
        return n;
    };
    s.NursingRehab6 = nursingRehab('6');
    s.NursingRehab2 = nursingRehab('2');

    // Expected therapies (dashes and blanks give 0)
    s.ExpectedDays = it.number(t1c);
    s.ExpectedMinutes = it.number(t1d);
    // The expected-therapy alternatives below count only for Mcare with aa8b "1" or "5" and t1b
    // "1".
    const bool expectedPath = method == CalcMethod::Mcare && it.isAny(aa8b, {"1", "5"}) && it.is(t1b, "1");

    // Rehabilitation categories
    const int minutes = s.TherapyMinutes;
    // The levels are not exclusive: 800 minutes with two 5-day and three 3-day disciplines pass
    // ultra high, very high and high together, and ClassifyRug chooses among them.
    s.RehabUltraHigh = minutes >= 720 && s.Disciplines5Days >= 1 && s.Disciplines3Days >= 2;
    s.RehabVeryHigh = minutes >= 500 && s.Disciplines5Days >= 1;
    s.RehabHigh = (minutes >= 325 && s.Disciplines5Days >= 1) ||
                  (expectedPath && minutes >= 65 && s.ExpectedMinutes >= 520 && between(s.ExpectedDays, 8, 15));
    s.RehabMedium = (minutes >= 150 && s.TherapyDays >= 5) ||
                    (expectedPath && s.ExpectedMinutes >= 240 && between(s.ExpectedDays, 8, 15));
    s.RehabLow = (minutes >= 45 && s.TherapyDays >= 3 && s.NursingRehab6 >= 2) ||
                 (expectedPath && s.ExpectedMinutes >= 75 && between(s.ExpectedDays, 5, 15) && s.NursingRehab2 >= 2);

    s.ExtensiveServices = it.is(p1al, "1") || it.is(k5a, "1") || it.is(p1ac, "1") || it.is(p1ai, "1") ||
                          it.is(p1aj, "1");

    // Skin
    for (int r : {m1a, m1b, m1c, m1d})
        if (it.inRange(r, '1', '9')) s.UlcerCount = static_cast<int16_t>(s.UlcerCount + it.digit(r));
    // m5a and m5b together count as one treatment.
    if (it.is(m5a, "1") || it.is(m5b, "1")) ++s.SkinTreatments;
    for (int r : {m5c, m5d, m5e, m5g, m5h})
        if (it.is(r, "1")) ++s.SkinTreatments;

    // The same condition that gives eating 3 through k5b; clinical complexity reuses it.
    const bool tubeFedByTube = it.is(k5b, "1") && s.TubeFed;
    s.SpecialCare =
        it.is(p1ah, "1") ||
        ((it.is(m4g, "1") || it.is(m4c, "1")) && (it.is(m5f, "1") || it.is(m5g, "1") || it.is(m5h, "1"))) ||
        (it.is(i1r, "1") && tubeFedByTube) ||
        ((it.isAny(m2a, {"3", "4"}) || s.UlcerCount >= 2) && s.SkinTreatments >= 2) ||
        it.is(p1bda, "7") ||
        (it.is(i1s, "1") && s.AdlSum >= 10) ||
        (it.is(j1h, "1") &&
         (it.is(j1o, "1") || it.is(k3a, "1") || it.is(i2e, "1") || it.is(j1c, "1") || tubeFedByTube)) ||
        (it.is(i1w, "1") && s.AdlSum >= 10) ||
        (it.is(i1z, "1") && s.AdlSum >= 10);

    // Every listed ADL self item must be "4" or "8", so an empty one rules this out.
    s.Comatose = it.is(b1, "1") && it.is(n1a, "0") && it.is(n1b, "0") && it.is(n1c, "0") &&
                 it.isAny(g1aa, {"4", "8"}) && it.isAny(g1ba, {"4", "8"}) && it.isAny(g1ha, {"4", "8"}) &&
                 it.isAny(g1ia, {"4", "8"});

    s.PhysicianVisits = it.number(p7);
    s.PhysicianOrders = it.number(p8);

    const int visits = s.PhysicianVisits;
    const int orders = s.PhysicianOrders;
    // Example: 3 orders with 2 visits pass the second physician pair; 3 orders with 1 visit pass
    // neither.
    s.ClinicallyComplex =
        tubeFedByTube || s.Comatose ||
        it.is(i2g, "1") || it.is(p1ab, "1") || it.is(m4b, "1") || it.is(j1c, "1") || it.is(j1j, "1") ||
        it.is(i2e, "1") || it.is(p1aa, "1") ||
        (it.is(i1v, "1") && s.AdlSum >= 10) ||
        (between(orders, 4, 14) && between(visits, 1, 14)) || (between(orders, 2, 14) && between(visits, 2, 14)) ||
        (it.is(i1a, "1") && it.is(o3, "7") && between(orders, 2, 14)) ||
        it.is(p1ak, "1") || it.is(p1ag, "1") ||
        ((it.is(m6b, "1") || it.is(m6c, "1")) && it.is(m6f, "1"));

    // Mood
    for (int r = e1a; r <= e1p; ++r)
        if (it.isAny(r, {"1", "2"})) ++s.DepressionCount;
    // The mood loop relies on e1a to e1p being 16 consecutive row numbers; three or more coded "1"
    // or "2" mark depression.
    s.Depressed = s.DepressionCount >= 3;

    // Cognition
    if (it.inRange(b4, '0', '3') && it.inRange(b2a, '0', '1') && it.inRange(c4, '0', '3')) {
        // Counted only when b4, b2a and c4 are all valid single codes. Otherwise both counts are
        // -1, leaving only the comatose and b4 "3" branches able to set a CPS.
        s.ImpairmentCount = static_cast<int16_t>((it.is(b2a, "1") ? 1 : 0) + (it.isAny(b4, {"1", "2"}) ? 1 : 0) +
                                                 (it.isAny(c4, {"1", "2", "3"}) ? 1 : 0));
        s.SevereImpairmentCount = static_cast<int16_t>((it.is(b4, "2") ? 1 : 0) + (it.isAny(c4, {"2", "3"}) ? 1 : 0));
    } else {
        s.ImpairmentCount = -1;
        s.SevereImpairmentCount = -1;
    }

    const bool moderate = s.ImpairmentCount == 2 || s.ImpairmentCount == 3;
    // The first matching branch sets the score; when none matches, Cps stays 0. Example: b4 "2",
    // b2a "1" and c4 "3" give three impairments, two of them severe, so CPS 4.
    if (!it.isAny(b4, {"0", "1", "2"}) && s.Comatose) {
        s.Cps = 6;
    } else if (it.is(b4, "3") && it.isAny(g1ha, {"4", "8"})) {
        s.Cps = 6;
    } else if (it.is(b4, "3") && it.isAny(g1ha, {"0", "1", "2", "3", "-"})) {
        s.Cps = 5;
    } else if (moderate && s.SevereImpairmentCount == 2) {
        s.Cps = 4;
    } else if (moderate && s.SevereImpairmentCount == 1) {
        s.Cps = 3;
    } else if (moderate && s.SevereImpairmentCount == 0) {
        s.Cps = 2;
    } else if (s.ImpairmentCount == 1) {
        s.Cps = 1;
    }
    s.ImpairedCognition = s.Cps >= 3;

    s.BehaviourProblems = it.is(j1e, "1") || it.is(j1i, "1");
    for (int r : {e4aa, e4ba, e4ca, e4da, e4ea})
        if (it.isAny(r, {"2", "3"})) s.BehaviourProblems = true;

    // Five flags give a count from 0 to 5, exactly the span of the SE1 to SE3 rows.
    s.ExtensiveCount = static_cast<int16_t>((s.SpecialCare ? 1 : 0) + (s.ClinicallyComplex ? 1 : 0) +
                                            (s.ImpairedCognition ? 1 : 0) + (it.is(k5a, "1") ? 1 : 0) +
                                            (it.is(p1ac, "1") ? 1 : 0));
    return s;
}

}  // namespace tierscore
