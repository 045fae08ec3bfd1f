/*
 * Checks ComputeScores, which turns the item values cut from an MDS record into RugScores: ADL
 * scores, therapy totals and rehabilitation levels, nursing rehabilitation counts, skin counts,
 * clinical conditions, cognition, mood and behaviour. Each test builds a record with Rec from
 * neutral answers, changes a few items, cuts it with Rec::items and scores it under a calculation
 * method, Hier unless another is given. The table rows fix the thresholds and how dashed, blank
 * and 8 answers are treated, so a changed rule shows up as a failing row named by its inputs.
 */
#include "tierscore/scores.h"
#include "tierscore/tests/record.h"

#include <gtest/gtest.h>

namespace tierscore::test {
namespace {

// Goes through the same cutting as the grouper, so each value written with Rec::set reaches
// ComputeScores as the item's text.
RugScores scoresOf(const Rec& rec, CalcMethod method = CalcMethod::Hier) {
    return ComputeScores(rec.items(), method);
}

// Dashes count as no answer: each ADL scores its lowest, 1, for a sum of 4, every count is 0, and
// the two impairment counts are -1, the value the cognition cases give for unknown
// decision-making.
TEST(ClinicalScores, DashedRecordScoresNothing) {
    Rec rec;
    for (int r = 1; r <= ItemCount; ++r) {
        const ItemDef& d = ItemTable[r];
        // aa8b is left out of the dashing and set to 1 afterwards, because the item tests show a
        // dashed aa8b fails its check.
        if (d.position && r != row::aa8b) rec.set(d.name, QString(d.length, QLatin1Char('-')));
    }
    rec.set("aa8b", "1");
    const RugScores s = scoresOf(rec, CalcMethod::Mcare);
    EXPECT_EQ(s.BedMobilityScore, 1);
    EXPECT_EQ(s.TransferScore, 1);
    EXPECT_EQ(s.ToiletUseScore, 1);
    EXPECT_EQ(s.EatingScore, 1);
    EXPECT_EQ(s.AdlSum, 4);
    EXPECT_EQ(s.TherapyMinutes + s.TherapyDays + s.Disciplines3Days + s.Disciplines5Days, 0);
    EXPECT_EQ(s.NursingRehab6 + s.NursingRehab2 + s.ExpectedDays + s.ExpectedMinutes, 0);
    EXPECT_EQ(s.UlcerCount + s.SkinTreatments + s.PhysicianVisits + s.PhysicianOrders + s.DepressionCount, 0);
    EXPECT_EQ(s.ImpairmentCount, -1);
    EXPECT_EQ(s.SevereImpairmentCount, -1);
    EXPECT_EQ(s.Cps, 0);
    EXPECT_FALSE(s.TubeFed || s.Comatose || s.Depressed || s.RehabUltraHigh || s.RehabVeryHigh ||
                 s.RehabHigh || s.RehabMedium || s.RehabLow || s.ExtensiveServices || s.SpecialCare ||
                 s.ClinicallyComplex || s.ImpairedCognition || s.BehaviourProblems);
    EXPECT_EQ(s.ExtensiveCount, 0);
}

TEST(ClinicalScores, LateLossAdlPairs) {
    struct Case {
        const char* self;
        const char* support;
        int score;
    };
    // Self-performance 0, 1 or a dash scores 1 whatever the support; 2 scores 3; 3, 4 or 8 scores
    // 4, or 5 when support is 3 or 8; e.g. 3 with 8 gives 5.
    const Case cases[] = {
        {"0", "3", 1}, {"1", "8", 1}, {"-", "8", 1}, {"2", "3", 3}, {"2", "-", 3}, {"3", "2", 4},
        {"4", "-", 4}, {"8", "-", 4}, {"8", "1", 4}, {"8", "8", 5}, {"4", "3", 5}, {"3", "8", 5},
    };
    for (const Case& c : cases) {
        const RugScores s = scoresOf(Rec().set({{"g1aa", c.self}, {"g1ab", c.support}, {"g1ba", c.self},
                                                {"g1bb", c.support}, {"g1ia", c.self}, {"g1ib", c.support}}));
        EXPECT_EQ(s.BedMobilityScore, c.score) << c.self << "/" << c.support;
        EXPECT_EQ(s.TransferScore, c.score) << c.self << "/" << c.support;
        EXPECT_EQ(s.ToiletUseScore, c.score) << c.self << "/" << c.support;
    }
    // Each score reads its own pair, and the sum adds all four.
    const RugScores s = scoresOf(Rec().adl(3, 4, 5, 2));
    EXPECT_EQ(s.BedMobilityScore, 3);
    EXPECT_EQ(s.TransferScore, 4);
    EXPECT_EQ(s.ToiletUseScore, 5);
    EXPECT_EQ(s.EatingScore, 2);
    EXPECT_EQ(s.AdlSum, 14);
}

TEST(ClinicalScores, EatingAndTubeFeeding) {
    struct Case {
        Rec::Answers answers;
        bool tubeFed;
        int eating;
    };
    // In these rows TubeFed needs k6a at 3 or more, or k6a 2 with k6b at 2 or more; eating then
    // scores 3 only when k5b is also 1, and k5a alone scores 3. Otherwise g1ha decides: 0 or a
    // dash gives 1, 2 gives 2, and 4 or 8 give 3.
    const Case cases[] = {
        {{{"k5a", "1"}, {"g1ha", "0"}}, false, 3},  // parenteral feeding needs no intake test
        {{{"k5b", "1"}, {"k6a", "2"}, {"k6b", "1"}, {"g1ha", "2"}}, false, 2},
        {{{"k5b", "1"}, {"k6a", "2"}, {"k6b", "2"}, {"g1ha", "0"}}, true, 3},
        {{{"k5b", "1"}, {"k6a", "3"}}, true, 3},
        {{{"k5b", "0"}, {"k6a", "4"}, {"g1ha", "0"}}, true, 1},  // tube intake without a tube
        {{{"k6a", "1"}, {"k6b", "5"}}, false, 1},
        {{{"g1ha", "-"}}, false, 1},
        {{{"g1ha", "8"}}, false, 3},
        {{{"g1ha", "4"}}, false, 3},
    };
    for (const Case& c : cases) {
        const RugScores s = scoresOf(Rec().set(c.answers));
        EXPECT_EQ(s.TubeFed, c.tubeFed) << c.answers.front().first << c.answers.size();
        EXPECT_EQ(s.EatingScore, c.eating) << c.answers.front().first << c.answers.size();
    }
}

TEST(ClinicalScores, TherapyTotals) {
    // 300+200+225 = 725 minutes and 5+3+0 = 8 days; speech and occupational therapy reach 3 days,
    // only speech reaches 5.
    RugScores s = scoresOf(Rec().therapy("0300", "5", "0200", "3", "0225", "0"));
    EXPECT_EQ(s.TherapyMinutes, 725);
    EXPECT_EQ(s.TherapyDays, 8);
    EXPECT_EQ(s.Disciplines3Days, 2);
    EXPECT_EQ(s.Disciplines5Days, 1);

    // Dashed minutes count 0, so 0+9999+1 = 10000 minutes, with 7+7+7 = 21 days and all three
    // disciplines on 5 or more days.
    s = scoresOf(Rec().therapy("----", "7", "9999", "7", "0001", "7"));
    EXPECT_EQ(s.TherapyMinutes, 10000);
    EXPECT_EQ(s.TherapyDays, 21);
    EXPECT_EQ(s.Disciplines5Days, 3);

    // A dashed day count adds 0: 0+0+4 = 4 days, one discipline on 3 or more days and none on 5.
    s = scoresOf(Rec().therapy("0010", "-", "0010", "0", "0010", "4"));
    EXPECT_EQ(s.TherapyDays, 4);
    EXPECT_EQ(s.Disciplines3Days, 1);
    EXPECT_EQ(s.Disciplines5Days, 0);
}

TEST(ClinicalScores, RehabilitationByTherapyReceived) {
    struct Case {
        const char *min1, *days1, *min2, *days2;
        bool nursing;  // two nursing rehabilitation services on 6+ days
        bool ultra, veryHigh, high, medium, low;
    };
    // The rows mark each boundary: 720 minutes with two disciplines on 3 or more days for ultra
    // high, 500 for very high, 325 for high, each needing a discipline on 5 days; 150 minutes over
    // 5 total days for medium; 45 minutes over 3 days plus nursing rehabilitation for low. The
    // first row, 300+425 = 725 minutes over 5 and 3 days, clears ultra high, yet low needs
    // nursing; the second row adds it. Zero OT minutes still count their 3 days.
    const Case cases[] = {
        {"0300", "5", "0425", "3", false, true, true, true, true, false},  // 725 minutes, 8 days
        {"0300", "5", "0425", "3", true, true, true, true, true, true},
        {"0720", "5", "0000", "3", false, true, true, true, true, false},
        {"0720", "5", "0000", "2", false, false, true, true, true, false},  // one discipline on 3+ days
        {"0719", "5", "0000", "3", false, false, true, true, true, false},
        {"0500", "4", "0000", "0", false, false, false, false, false, false},  // no discipline on 5+ days
        {"0499", "5", "0000", "0", false, false, false, true, true, false},
        {"0325", "5", "0000", "0", false, false, false, true, true, false},
        {"0324", "5", "0000", "0", false, false, false, false, true, false},
        {"0150", "2", "0000", "3", false, false, false, false, true, false},
        {"0149", "2", "0000", "3", false, false, false, false, false, false},
        {"0045", "3", "0000", "0", true, false, false, false, false, true},
        {"0044", "3", "0000", "0", true, false, false, false, false, false},
        {"0045", "2", "0000", "0", true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Rec rec;
        rec.therapy(c.min1, c.days1, c.min2, c.days2, "0000", "0");
        // p3e on 6 days plus h3b gives two nursing rehabilitation services on 6 or more days, as
        // NursingRehabilitationCount shows for the h3 items.
        if (c.nursing) rec.set({{"p3e", "6"}, {"h3b", "1"}});
        const RugScores s = scoresOf(rec, CalcMethod::Mcare);
        const std::string what = std::string(c.min1) + "/" + c.days1 + " " + c.min2 + "/" + c.days2;
        EXPECT_EQ(s.RehabUltraHigh, c.ultra) << what;
        EXPECT_EQ(s.RehabVeryHigh, c.veryHigh) << what;
        EXPECT_EQ(s.RehabHigh, c.high) << what;
        EXPECT_EQ(s.RehabMedium, c.medium) << what;
        EXPECT_EQ(s.RehabLow, c.low) << what;
    }
}

TEST(ClinicalScores, NursingRehabilitationCount) {
    struct Case {
        Rec::Answers answers;
        int six, two;
    };
    // The pairs p3a/p3b, p3d/p3f and h3a/h3b each count once, and p3j on 1 day counts in neither
    // total. In the last row ten p3 items on 7 days give 8 points after the two p3 pairs, plus 1
    // for h3a, which is 9.
    const Case cases[] = {
        {{{"p3a", "7"}, {"p3b", "6"}}, 1, 1},  // one point for the pair
        {{{"h3a", "1"}, {"h3b", "1"}}, 1, 1},
        {{{"p3d", "6"}, {"p3f", "2"}}, 1, 1},
        {{{"p3c", "2"}, {"p3e", "5"}, {"p3g", "7"}}, 1, 3},
        {{{"p3h", "6"}, {"p3i", "6"}, {"p3j", "1"}, {"p3a", "-"}}, 2, 2},
        {{{"p3a", "7"}, {"p3b", "7"}, {"p3c", "7"}, {"p3d", "7"}, {"p3e", "7"}, {"p3f", "7"}, {"p3g", "7"},
          {"p3h", "7"}, {"p3i", "7"}, {"p3j", "7"}, {"h3a", "1"}},
         9, 9},
    };
    for (const Case& c : cases) {
        const RugScores s = scoresOf(Rec().set(c.answers));
        EXPECT_EQ(s.NursingRehab6, c.six) << c.answers.front().first;
        EXPECT_EQ(s.NursingRehab2, c.two) << c.answers.front().first;
    }
}

TEST(ClinicalScores, ExpectedTherapyPath) {
    struct Case {
        CalcMethod method;
        const char *aa8b, *t1b, *t1c, *t1d, *minutes;
        bool nursing2;  // two nursing rehabilitation services on 2+ days only
        bool high, medium, low;
    };
    using M = CalcMethod;
    // Only Mcare takes this path, and only with aa8b 5 or 1 and t1b 1. 600 expected minutes over
    // 10 days give medium; received minutes of 70 (65 when aa8b is 1) lift it to high, while 64
    // does not. 0520 over 15 days reaches high, 0519 over 08 days stops at medium, and 7 days or
    // 239 minutes give nothing. Low needs 75 minutes over 5 days plus two nursing services on 2 or
    // more days. Dashed or blank days and minutes open nothing.
    const Case cases[] = {
        {M::Index, "5", "1", "10", "0600", "0000", false, false, false, false},
        {M::Hier, "5", "1", "10", "0600", "0070", false, false, false, false},
        {M::Mcare, "2", "1", "10", "0600", "0000", false, false, false, false},
        {M::Mcare, "5", "1", "10", "0600", "0070", false, true, true, false},
        {M::Mcare, "5", "1", "10", "0600", "0000", false, false, true, false},
        {M::Mcare, "1", "1", "10", "0600", "0065", false, true, true, false},
        {M::Mcare, "1", "1", "10", "0600", "0064", false, false, true, false},
        {M::Mcare, "5", "0", "10", "0600", "0070", false, false, false, false},
        {M::Mcare, "5", "1", "15", "0520", "0070", false, true, true, false},
        {M::Mcare, "5", "1", "08", "0519", "0070", false, false, true, false},
        {M::Mcare, "5", "1", "07", "0600", "0070", false, false, false, false},
        {M::Mcare, "5", "1", "04", "0600", "0070", true, false, false, false},
        {M::Mcare, "5", "1", "10", "0239", "0000", false, false, false, false},
        {M::Mcare, "5", "1", "05", "0075", "0000", true, false, false, true},
        {M::Mcare, "5", "1", "05", "0074", "0000", true, false, false, false},
        {M::Mcare, "5", "1", "05", "0075", "0000", false, false, false, false},
        {M::Index, "5", "1", "05", "0075", "0000", true, false, false, false},
        {M::Mcare, "5", "1", "--", "----", "0070", true, false, false, false},
        {M::Mcare, "5", "1", "  ", "    ", "0070", true, false, false, false},
    };
    for (const Case& c : cases) {
        Rec rec;
        rec.set({{"aa8b", c.aa8b}, {"t1b", c.t1b}, {"t1c", c.t1c}, {"t1d", c.t1d}, {"p1bab", c.minutes}});
        // p3a on 2 days and p3c on 3 days are two services on 2 or more days but fewer than 6.
        if (c.nursing2) rec.set({{"p3a", "2"}, {"p3c", "3"}});
        const RugScores s = scoresOf(rec, c.method);
        const std::string what = std::string(c.aa8b) + " " + c.t1b + " " + c.t1c + " " + c.t1d + " " + c.minutes +
                                 " method " + std::to_string(int(c.method));
        EXPECT_EQ(s.RehabHigh, c.high) << what;
        EXPECT_EQ(s.RehabMedium, c.medium) << what;
        EXPECT_EQ(s.RehabLow, c.low) << what;
        EXPECT_FALSE(s.RehabUltraHigh || s.RehabVeryHigh) << what;
    }
    // Leading zeros are read as numbers: "15" gives 15 days and "0450" gives 450 minutes, filled
    // under Hier too.
    const RugScores s = scoresOf(Rec().set({{"t1c", "15"}, {"t1d", "0450"}}));
    EXPECT_EQ(s.ExpectedDays, 15);
    EXPECT_EQ(s.ExpectedMinutes, 450);
}

TEST(ClinicalScores, SkinCounts) {
    struct Case {
        Rec::Answers answers;
        int ulcers, treatments;
        bool specialCare;
    };
    // Ulcers add the m1 values, so 9+9+9 = 27 once m1a is dashed. m5a and m5b score one point
    // together; m5f and m5h score nothing. Special care needs two treatments with two ulcers or
    // m2a 4; one ulcer or m2a 2 or 3 is not enough.
    const Case cases[] = {
        {{{"m1a", "2"}}, 2, 0, false},
        {{{"m1a", "2"}, {"m5c", "1"}, {"m5e", "1"}}, 2, 2, true},
        {{{"m1b", "1"}, {"m5d", "1"}, {"m5g", "1"}}, 1, 2, false},
        {{{"m5a", "1"}, {"m5b", "1"}}, 0, 1, false},  // one point for the pair
        {{{"m2a", "3"}, {"m5a", "1"}}, 0, 1, false},
        {{{"m2a", "4"}, {"m5a", "1"}, {"m5c", "1"}}, 0, 2, true},
        {{{"m2a", "2"}, {"m5a", "1"}, {"m5c", "1"}}, 0, 2, false},
        {{{"m5f", "1"}, {"m5h", "1"}}, 0, 1, false},  // surgical wound care is not a skin treatment
        {{{"m1a", "9"}, {"m1b", "9"}, {"m1c", "9"}, {"m1d", "9"}, {"m1a", "-"}}, 27, 0, false},
    };
    for (const Case& c : cases) {
        const RugScores s = scoresOf(Rec().set(c.answers));
        EXPECT_EQ(s.UlcerCount, c.ulcers) << c.answers.size() << c.answers.front().first;
        EXPECT_EQ(s.SkinTreatments, c.treatments) << c.answers.size() << c.answers.front().first;
        EXPECT_EQ(s.SpecialCare, c.specialCare) << c.answers.size() << c.answers.front().first;
    }
}

// The conditions of special care and clinically complex, with an ADL sum
// of 9 or 10 where a condition asks for 10.
TEST(ClinicalScores, SpecialCareAndClinicallyComplex) {
    struct Case {
        const char* what;
        Rec::Answers answers;
        int adl;
        bool specialCare, complex;
    };
    // Cerebral palsy, multiple sclerosis and quadriplegia give special care, and hemiplegia
    // clinically complex, only at ADL 10. Fever gives special care with vomiting or weight loss,
    // and also clinically complex with pneumonia or tube feeding. Aphasia needs tube feeding,
    // respiratory therapy 7 days. Physician orders and visits count as 4 and 1 or 2 and 2, never
    // without a visit. Diabetes needs 7 injection days and 2 orders; a foot infection or lesion
    // needs dressing.
    const Case cases[] = {
        {"nothing", {}, 10, false, false},
        {"radiation", {{"p1ah", "1"}}, 4, true, false},
        {"surgical wound care", {{"m4g", "1"}, {"m5f", "1"}}, 4, true, false},
        {"open lesion care", {{"m4c", "1"}, {"m5h", "1"}}, 4, true, false},
        {"open lesion alone", {{"m4c", "1"}}, 4, false, false},
        {"aphasia tube fed", {{"i1r", "1"}, {"k5b", "1"}, {"k6a", "3"}}, 4, true, true},
        {"aphasia no intake", {{"i1r", "1"}, {"k5b", "1"}}, 4, false, false},
        {"respiratory 7 days", {{"p1bda", "7"}}, 4, true, false},
        {"respiratory 6 days", {{"p1bda", "6"}}, 4, false, false},
        {"cerebral palsy", {{"i1s", "1"}}, 10, true, false},
        {"cerebral palsy low ADL", {{"i1s", "1"}}, 9, false, false},
        {"multiple sclerosis", {{"i1w", "1"}}, 10, true, false},
        {"quadriplegia low ADL", {{"i1z", "1"}}, 9, false, false},
        {"quadriplegia", {{"i1z", "1"}}, 10, true, false},
        {"fever vomiting", {{"j1h", "1"}, {"j1o", "1"}}, 4, true, false},
        {"fever weight loss", {{"j1h", "1"}, {"k3a", "1"}}, 4, true, false},
        {"fever pneumonia", {{"j1h", "1"}, {"i2e", "1"}}, 4, true, true},
        {"fever tube", {{"j1h", "1"}, {"k5b", "1"}, {"k6a", "4"}}, 4, true, true},
        {"fever alone", {{"j1h", "1"}}, 4, false, false},
        {"vomiting alone", {{"j1o", "1"}}, 4, false, false},
        {"dehydration", {{"j1c", "1"}}, 4, false, true},
        {"septicemia", {{"i2g", "1"}}, 4, false, true},
        {"dialysis", {{"p1ab", "1"}}, 4, false, true},
        {"burns", {{"m4b", "1"}}, 4, false, true},
        {"internal bleeding", {{"j1j", "1"}}, 4, false, true},
        {"chemotherapy", {{"p1aa", "1"}}, 4, false, true},
        {"transfusions", {{"p1ak", "1"}}, 4, false, true},
        {"oxygen", {{"p1ag", "1"}}, 4, false, true},
        {"hemiplegia", {{"i1v", "1"}}, 10, false, true},
        {"hemiplegia low ADL", {{"i1v", "1"}}, 9, false, false},
        {"orders 4 visits 1", {{"p8", "04"}, {"p7", "01"}}, 4, false, true},
        {"orders 3 visits 1", {{"p8", "03"}, {"p7", "01"}}, 4, false, false},
        {"orders 2 visits 2", {{"p8", "02"}, {"p7", "02"}}, 4, false, true},
        {"orders 14 no visit", {{"p8", "14"}, {"p7", "00"}}, 4, false, false},
        {"visits dashed", {{"p8", "14"}, {"p7", "--"}}, 4, false, false},
        {"diabetes injections", {{"i1a", "1"}, {"o3", "7"}, {"p8", "02"}}, 4, false, true},
        {"diabetes 6 injection days", {{"i1a", "1"}, {"o3", "6"}, {"p8", "02"}}, 4, false, false},
        {"diabetes 1 order", {{"i1a", "1"}, {"o3", "7"}, {"p8", "01"}}, 4, false, false},
        {"foot infection dressed", {{"m6b", "1"}, {"m6f", "1"}}, 4, false, true},
        {"foot lesion dressed", {{"m6c", "1"}, {"m6f", "1"}}, 4, false, true},
        {"foot infection", {{"m6b", "1"}}, 4, false, false},
        {"tube fed", {{"k5b", "1"}, {"k6a", "2"}, {"k6b", "3"}}, 4, false, true},
    };
    for (const Case& c : cases) {
        Rec rec;
        // adl(3,3,3,1) sums to 3+3+3+1 = 10 and adl(3,3,1,2) to 3+3+1+2 = 9; rows with 4 keep the
        // neutral record's sum.
        if (c.adl == 10) rec.adl(3, 3, 3, 1);
        else if (c.adl == 9) rec.adl(3, 3, 1, 2);
        rec.set(c.answers);
        const RugScores s = scoresOf(rec);
        // ASSERT stops the test when the set-up misses its ADL sum, so a failure is blamed on the
        // set-up rather than on the condition.
        if (c.adl != 4) {
            ASSERT_EQ(s.AdlSum, c.adl) << c.what;
        }
        EXPECT_EQ(s.SpecialCare, c.specialCare) << c.what;
        EXPECT_EQ(s.ClinicallyComplex, c.complex) << c.what;
    }
}

TEST(ClinicalScores, CognitionAndComa) {
    // Coma needs b1 1, all three n1 items 0 and every late-loss ADL self-performance at 4 or 8;
    // the two checks after the table each break one of these.
    const Rec::Answers comatose = {{"b1", "1"}, {"n1a", "0"}, {"n1b", "0"}, {"n1c", "0"}, {"g1aa", "4"},
                                   {"g1ba", "8"}, {"g1ha", "4"}, {"g1ia", "8"}};
    struct Case {
        const char* what;
        bool coma;
        Rec::Answers answers;
        int impairment, severe, cps;
    };
    // b4 1, b2a 1 and c4 1 each add an impairment; b4 2 and c4 3 also add a severe one. "decisions
    // 2 speech 1" gives 2 impairments, 1 severe, so CPS 3, while c4 3 alone gives only 1. b4 3
    // gives CPS 5, or 6 with eating 8. A dashed b4 or blank b2a sets both counts to -1 and CPS 0.
    // Coma gives CPS 6 with b4 3 or a dash, but 0 with b4 0.
    const Case cases[] = {
        {"intact", false, {}, 0, 0, 0},
        {"decisions 1", false, {{"b4", "1"}}, 1, 0, 1},
        {"memory and speech 1", false, {{"b2a", "1"}, {"c4", "1"}}, 2, 0, 2},
        {"decisions 2 speech 1", false, {{"b4", "2"}, {"c4", "1"}}, 2, 1, 3},
        {"decisions 2 memory speech 3", false, {{"b4", "2"}, {"b2a", "1"}, {"c4", "3"}}, 3, 2, 4},
        {"speech 3 alone", false, {{"c4", "3"}}, 1, 1, 1},
        {"decisions 3 eating 3", false, {{"b4", "3"}, {"g1ha", "3"}}, 0, 0, 5},
        {"decisions 3 eating -", false, {{"b4", "3"}, {"g1ha", "-"}}, 0, 0, 5},
        {"decisions 3 eating 8", false, {{"b4", "3"}, {"g1ha", "8"}}, 0, 0, 6},
        {"decisions unknown", false, {{"b4", "-"}, {"b2a", "1"}, {"c4", "2"}}, -1, -1, 0},
        {"memory blank", false, {{"b4", "2"}, {"b2a", " "}, {"c4", "2"}}, -1, -1, 0},
        {"comatose decisions 3", true, {{"b4", "3"}}, 0, 0, 6},
        {"comatose decisions -", true, {{"b4", "-"}}, -1, -1, 6},
        {"comatose decisions 0", true, {{"b4", "0"}}, 0, 0, 0},
        {"comatose decisions 2", true, {{"b4", "2"}, {"c4", "2"}}, 2, 2, 4},
    };
    for (const Case& c : cases) {
        Rec rec;
        if (c.coma) rec.set(comatose);
        rec.set(c.answers);
        const RugScores s = scoresOf(rec);
        EXPECT_EQ(s.Comatose, c.coma) << c.what;
        EXPECT_EQ(s.ImpairmentCount, c.impairment) << c.what;
        EXPECT_EQ(s.SevereImpairmentCount, c.severe) << c.what;
        EXPECT_EQ(s.Cps, c.cps) << c.what;
        // In every row, impaired cognition follows CPS 3 or more, and clinically complex follows
        // coma.
        EXPECT_EQ(s.ImpairedCognition, c.cps >= 3) << c.what;
        EXPECT_EQ(s.ClinicallyComplex, c.coma) << c.what;
    }
    // One awake period, or one ADL short of total dependence, is not a coma.
    EXPECT_FALSE(scoresOf(Rec().set(comatose).set("n1b", "1")).Comatose);
    EXPECT_FALSE(scoresOf(Rec().set(comatose).set("g1ia", "3")).Comatose);
}

TEST(ClinicalScores, MoodBehaviourAndExtensiveCount) {
    // e1a 1, e1h 2 and e1p 1 count 3; the dashed e1b adds nothing, and with a count of 2 the
    // second record is not depressed.
    RugScores s = scoresOf(Rec().set({{"e1a", "1"}, {"e1h", "2"}, {"e1p", "1"}, {"e1b", "-"}}));
    EXPECT_EQ(s.DepressionCount, 3);
    EXPECT_TRUE(s.Depressed);
    s = scoresOf(Rec().set({{"e1a", "1"}, {"e1p", "2"}, {"e1b", " "}}));
    EXPECT_FALSE(s.Depressed);

    // Each e4 item needs 2 or 3 for behaviour problems; 1 does not count.
    for (const char* item : {"e4aa", "e4ba", "e4ca", "e4da", "e4ea"}) {
        EXPECT_TRUE(scoresOf(Rec().set(item, "2")).BehaviourProblems) << item;
        EXPECT_TRUE(scoresOf(Rec().set(item, "3")).BehaviourProblems) << item;
        EXPECT_FALSE(scoresOf(Rec().set(item, "1")).BehaviourProblems) << item;
    }
    EXPECT_TRUE(scoresOf(Rec().set("j1e", "1")).BehaviourProblems);
    EXPECT_TRUE(scoresOf(Rec().set("j1i", "1")).BehaviourProblems);

    // Special care, clinically complex, impaired cognition, IV feeding and IV medication.
    s = scoresOf(Rec().set({{"p1ah", "1"}, {"p1aa", "1"}, {"b4", "3"}, {"k5a", "1"}, {"p1ac", "1"}}));
    // Radiation gives special care, chemotherapy clinically complex and b4 3 impaired cognition,
    // then k5a and p1ac add two more, for a count of 5.
    EXPECT_TRUE(s.ExtensiveServices);
    EXPECT_EQ(s.ExtensiveCount, 5);
    s = scoresOf(Rec().set("k5a", "1"));
    EXPECT_TRUE(s.ExtensiveServices);
    EXPECT_EQ(s.ExtensiveCount, 1);
    // These three items make extensive services on their own without adding to the count.
    for (const char* item : {"p1al", "p1ai", "p1aj"}) {
        s = scoresOf(Rec().set(item, "1"));
        EXPECT_TRUE(s.ExtensiveServices) << item;
        EXPECT_EQ(s.ExtensiveCount, 0) << item;
    }
}

}  // namespace
}  // namespace tierscore::test
