#include "tierscore/classify.h"
#include "tierscore/rug512.h"
#include "tierscore/tests/record.h"

#include <gtest/gtest.h>

namespace tierscore::test {
namespace {

QList<rt::Variant> cmiList(const CmiSet& set) {
    QList<rt::Variant> list;
    for (float f : set) list.append(rt::Variant(double(f)));
    return list;
}

// Hand-made residents, each worked out through the scores and the group
// table. ADL sums are bed mobility + transfer + toilet use + eating.
// Every CMI entry k is k, so the CMI value names the row taken.
TEST(RugClassification, ResidentProfilesByHierarchy) {
    struct Profile {
        const char* group;
        Rec rec;
    };
    const Rec::Answers comatose = {{"b1", "1"}, {"n1a", "0"}, {"n1b", "0"}, {"n1c", "0"}, {"g1aa", "4"},
                                   {"g1ab", "2"}, {"g1ba", "4"}, {"g1bb", "2"}, {"g1ia", "8"}, {"g1ib", "2"},
                                   {"g1ha", "4"}, {"b4", "-"}};
    const std::vector<Profile> profiles = {
        // 800 minutes, two disciplines on 5+ days, three on 3+: ultra high; ADL 5+5+5+3 = 18.
        {"RUC", Rec().therapy("0300", "5", "0300", "5", "0200", "3").adl(5, 5, 5, 3)},
        // The same therapy with ADL 3+3+3+2 = 11.
        {"RUB", Rec().therapy("0300", "5", "0300", "5", "0200", "3").adl(3, 3, 3, 2)},
        // The same therapy, every ADL independent: 4.
        {"RUA", Rec().therapy("0300", "5", "0300", "5", "0200", "3")},
        // 500 minutes, one discipline on 5 days: very high (ultra high needs 720); ADL 4+4+4+3 = 15.
        {"RVB", Rec().therapy("0500", "5", "0000", "0", "0000", "0").adl(4, 4, 4, 3)},
        // 325 minutes on 5 days: high; ADL 4+3+3+3 = 13, the lowest of RHC.
        {"RHC", Rec().therapy("0325", "5", "0000", "0", "0000", "0").adl(4, 3, 3, 3)},
        // 400 minutes on 5 days: high; ADL 1+1+1+3 = 6.
        {"RHA", Rec().therapy("0400", "5", "0000", "0", "0000", "0").adl(1, 1, 1, 3)},
        // 150 minutes on 3 + 2 days, none on 5: medium; ADL 3+3+3+3 = 12.
        {"RMB", Rec().therapy("0100", "3", "0050", "2", "0000", "0").adl(3, 3, 3, 3)},
        // 45 minutes on 3 days and two nursing rehabilitation services on 6+ days: low; ADL 5+5+3+2 = 15.
        {"RLB", Rec().therapy("0045", "3", "0000", "0", "0000", "0").set({{"p3a", "6"}, {"p3e", "7"}})
                    .adl(5, 5, 3, 2)},
        // IV feeding (eating 3) and IV medication, radiation (special care), oxygen (clinically
        // complex): extensive count 4; ADL 1+1+3+3 = 8.
        {"SE3", Rec().adl(1, 1, 3, 1).set({{"k5a", "1"}, {"p1ac", "1"}, {"p1ah", "1"}, {"p1ag", "1"}})},
        // Suctioning; pneumonia (clinically complex) and decisions "3" with eating "2" (CPS 5):
        // count 2; ADL 3+1+3+2 = 9.
        {"SE2", Rec().adl(3, 1, 3, 2).set({{"p1ai", "1"}, {"i2e", "1"}, {"b4", "3"}})},
        // Ventilator alone: count 0; ADL 3+3+1+1 = 8.
        {"SE1", Rec().adl(3, 3, 1, 1).set("p1al", "1")},
        // Quadriplegia with ADL 5+5+5+3 = 18: special care.
        {"SSC", Rec().adl(5, 5, 5, 3).set("i1z", "1")},
        // Stage 3 ulcer with two skin treatments; ADL 4+4+4+3 = 15.
        {"SSB", Rec().adl(4, 4, 4, 3).set({{"m2a", "3"}, {"m5a", "1"}, {"m5c", "1"}})},
        // Tracheostomy care with ADL 1+1+3+1 = 6: too low for extensive services, special care at any ADL.
        {"SSA", Rec().adl(1, 1, 3, 1).set("p1aj", "1")},
        // Chemotherapy, three mood indicators; ADL 5+5+5+2 = 17.
        {"CC2", Rec().adl(5, 5, 5, 2).set({{"p1aa", "1"}, {"e1a", "1"}, {"e1b", "2"}, {"e1c", "1"}})},
        // Comatose (also CPS 6, but clinically complex comes first); ADL 4+4+4+3 = 15.
        {"CB1", Rec().set(comatose)},
        // Radiation with ADL 3+1+1+1 = 6: special care needs 7, so clinically complex.
        {"CA1", Rec().adl(3, 1, 1, 1).set("p1ah", "1")},
        // CPS 4 (decisions 2, memory 1, speech 3); ADL 3+3+1+1 = 8; toileting plan and
        // communication on 6 days.
        {"IB2", Rec().adl(3, 3, 1, 1).set({{"b4", "2"}, {"b2a", "1"}, {"c4", "3"}, {"h3a", "1"}, {"p3j", "6"}})},
        // Decisions "3", eating "0": CPS 5; ADL 4.
        {"IA1", Rec().set("b4", "3")},
        // CPS 5 with ADL 4+3+1+3 = 11: above impaired cognition and behaviour, so reduced physical function.
        {"PD1", Rec().adl(4, 3, 1, 3).set("b4", "3")},
        // Wandering daily; ADL 3+3+1+2 = 9.
        {"BB1", Rec().adl(3, 3, 1, 2).set("e4aa", "2")},
        // Hallucinations; ADL 1+1+1+2 = 5; range of motion and walking on 6+ days.
        {"BA2", Rec().adl(1, 1, 1, 2).set({{"j1i", "1"}, {"p3a", "7"}, {"p3d", "6"}})},
        {"PE1", Rec().adl(5, 5, 5, 3)},
        // ADL 9 with splint and dressing on 6 days.
        {"PC2", Rec().adl(3, 3, 1, 2).set({{"p3c", "6"}, {"p3g", "6"}})},
        {"PB1", Rec().adl(3, 3, 1, 1)},
        {"PA1", Rec()},
    };

    CmiSet cmi{};
    for (int k = 1; k <= 49; ++k) cmi[k] = float(k);
    Rug512 rug;
    rug.CmiArray(cmiList(cmi));
    rug.CalcType("Hier");
    rug.QuarterlyFlag(0);
    for (const Profile& p : profiles) {
        rug.MdsRecord(p.rec.text());
        rug.RugCalc();
        ASSERT_EQ(rug.Error(), 0) << p.group;
        EXPECT_EQ(rug.Rugs(), p.group);
        EXPECT_EQ(GroupCode(int(rug.CmiValue())), p.group);
    }
}

// Passes rehabilitation low and extensive services with ADL 5+5+3+2 = 15 and
// two nursing rehabilitation services: rows RLB, SE1, SSB, CB1 and PD2 qualify.
Rec lowRehabOnVentilator() {
    return Rec()
        .therapy("0045", "3", "0000", "0", "0000", "0")
        .set({{"p3a", "6"}, {"p3e", "7"}, {"p1al", "1"}})
        .adl(5, 5, 3, 2);
}

int entry(const char* code) {
    for (int k = 1; k <= 45; ++k)
        if (GroupCode(k) == QLatin1String(code)) return k;
    ADD_FAILURE() << code;
    return 0;
}

TEST(RugClassification, ChoiceByMethod) {
    struct Case {
        CalcMethod method;
        float base;                                       // every entry
        std::vector<std::pair<const char*, float>> set;  // then these
        const char* group;
    };
    using M = CalcMethod;
    const Case cases[] = {
        {M::Hier, 0, {}, "RLB"},
        {M::Hier, 5, {{"RLB", 1}}, "RLB"},                     // hierarchy ignores higher later rows
        {M::Hier, 1, {{"RLB", -1}}, "SE1"},                    // a negative entry does not count as chosen
        {M::Index, 1, {{"SE1", 2}}, "SE1"},
        {M::Index, 1, {{"RLB", 3}, {"SSB", 3}}, "RLB"},        // a tie keeps the earlier row
        {M::Index, 1, {{"RLB", 3}, {"SSB", 3.5f}}, "SSB"},
        {M::Mcare, 1, {{"CB1", 4}, {"CB2", 9}}, "CB1"},        // not depressed
        {M::Mcare, 1, {{"PD2", 4}, {"PD1", 9}}, "PD2"},
        {M::Index, 1, {{"PE2", 9}, {"SE3", 9}, {"SSA", 9}}, "RLB"},  // rows that do not fit
        {M::Index, -5, {}, "RLB"},
    };
    const ByRow<QString> items = lowRehabOnVentilator().items();
    for (const Case& c : cases) {
        CmiSet cmi{};
        for (int k = 1; k <= 49; ++k) cmi[k] = c.base;
        for (const auto& [code, value] : c.set) cmi[entry(code)] = value;
        QString group;
        float value = 0;
        int16_t adl = 0, cps = -9;
        EXPECT_TRUE(ClassifyRug(c.method, items, cmi, group, value, adl, cps));
        EXPECT_EQ(group, c.group) << int(c.method) << " " << c.group;
        EXPECT_EQ(value, cmi[entry(c.group)]) << c.group;
        EXPECT_EQ(adl, 15);
        EXPECT_EQ(cps, 0);
    }
}

TEST(RugClassification, UltraHighTakenFirstThenCompared) {
    // 800 minutes of therapy and a ventilator with ADL 4: RUA, RVA, RHA, RMA,
    // SSA (extensive services below ADL 7), CA1 and PA1 qualify.
    const ByRow<QString> items =
        Rec().therapy("0300", "5", "0300", "5", "0200", "3").set("p1al", "1").items();
    CmiSet cmi{};
    cmi.fill(-5);
    cmi[entry("RUA")] = -3;
    QString group;
    float value = 0;
    int16_t adl = 0, cps = 0;
    auto classify = [&](CalcMethod m) {
        EXPECT_TRUE(ClassifyRug(m, items, cmi, group, value, adl, cps));
        return group;
    };
    // Taken without a comparison, and no later row is greater.
    EXPECT_EQ(classify(CalcMethod::Index), "RUA");
    EXPECT_EQ(value, -3);
    cmi[entry("SSA")] = 2;
    EXPECT_EQ(classify(CalcMethod::Index), "SSA");
    // A negative index does not settle the hierarchy either.
    EXPECT_EQ(classify(CalcMethod::Hier), "SSA");
    cmi[entry("RUA")] = 0;
    EXPECT_EQ(classify(CalcMethod::Hier), "RUA");
    EXPECT_EQ(classify(CalcMethod::Mcare), "SSA");
}

TEST(RugClassification, ExpectedTherapyOnlyForMedicare) {
    // No therapy received yet, 600 minutes on 10 days expected: medium
    // rehabilitation on the expected path; ADL 4.
    const ByRow<QString> items =
        Rec().set({{"aa8b", "5"}, {"t1b", "1"}, {"t1c", "10"}, {"t1d", "0600"}}).items();
    CmiSet cmi{};
    for (int k = 1; k <= 49; ++k) cmi[k] = 1;
    QString group;
    float value = 0;
    int16_t adl = 0, cps = 0;
    ClassifyRug(CalcMethod::Mcare, items, cmi, group, value, adl, cps);
    EXPECT_EQ(group, "RMA");
    ClassifyRug(CalcMethod::Index, items, cmi, group, value, adl, cps);
    EXPECT_EQ(group, "PA1");
    ClassifyRug(CalcMethod::Hier, items, cmi, group, value, adl, cps);
    EXPECT_EQ(group, "PA1");
}

TEST(RugClassification, NoRowFitsWithoutAdlItems) {
    // A record that ends before the ADL items: they are empty, the ADL sum is 0.
    ItemTables t;
    InitItemTables(t);
    ParseMdsRecord(t, Rec().text().left(300));
    CmiSet cmi{};
    cmi.fill(1);
    QString group;
    float value = 0;
    int16_t adl = -1, cps = -1;
    EXPECT_FALSE(ClassifyRug(CalcMethod::Index, t.ItemValues, cmi, group, value, adl, cps));
    EXPECT_EQ(group, "BC1");
    EXPECT_EQ(adl, 0);
}

}  // namespace
}  // namespace tierscore::test
