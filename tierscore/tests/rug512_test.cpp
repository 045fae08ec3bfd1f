/*
 * Drives the Rug512 grouper object through its setters and RugCalc, then checks the Error code,
 * group, CMI value and sums it reports. Most tests start from the GrouperTest fixture, change one
 * input and recalculate. The cases fix the error codes: 1 for an unknown calculation type, 2 for
 * an all-zero CMI set under Mcare or Index, 3 for a quarterly flag other than 0 or 1, and 4 for an
 * assessment type that cannot be classified. A record that fails an item check still succeeds,
 * with the default group BC1. Constructing another object clears the record and CMI set of an
 * existing one, because all objects read one shared state.
 */
#include "tierscore/rug512.h"
#include "tierscore/tests/record.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

namespace tierscore::test {
namespace {

// Fills entries 0 to 49 with the same value, except entry 45, which takes bc1; the tests below
// show entry 45 is the CMI reported for the default group BC1, so cmiSet(1) gives BC1 a CMI of
// 0.77.
QList<rt::Variant> cmiSet(float value, float bc1 = 0.77f) {
    QList<rt::Variant> list;
    for (int k = 0; k <= 49; ++k) list.append(rt::Variant(double(k == 45 ? bc1 : value)));
    return list;
}

// Ready to classify: a full record (ADL 4, no condition: PA1), "Hier",
// flag 0 and a set of ones.
struct GrouperTest : ::testing::Test {
    Rug512 rug;
    void SetUp() override { prepare(Rec(), "Hier"); }
    // Assigns the record first and the CMI set last; each call replaces all four inputs, so a loop
    // can reuse the fixture without carrying values over.
    void prepare(const Rec& rec, const char* type, int flag = 0) {
        rug.MdsRecord(rec.text());
        rug.CalcType(type);
        rug.QuarterlyFlag(flag);
        rug.CmiArray(cmiSet(1));
    }
};

// A fresh object has an empty calculation type, so RugCalc stops with error 1 and reports the
// failure values: three blanks as the group, -1 as CMI and zero sums.
TEST(Grouper, FreshObject) {
    Rug512 rug;
    EXPECT_EQ(rug.RugsVersion(), "07");
    EXPECT_EQ(rug.DllVersion(), "1.11");
    EXPECT_EQ(rug.CmiArray(), QList<float>(50, 0.0f));
    EXPECT_EQ(rug.MdsRecord(), "");
    EXPECT_EQ(rug.CalcType(), "");
    EXPECT_EQ(rug.QuarterlyFlag(), 0);
    EXPECT_EQ(rug.Error(), 0);
    rug.RugCalc();
    EXPECT_EQ(rug.Error(), 1);
    EXPECT_EQ(rug.Rugs(), "   ");
    EXPECT_EQ(rug.CmiValue(), -1.0f);
    EXPECT_EQ(rug.AdlSum(), 0);
    EXPECT_EQ(rug.CpsSum(), 0);
}

TEST_F(GrouperTest, CalculationTypeIgnoresCaseOnly) {
    for (const char* type : {"Hier", "HIER", "hier", "Mcare", "mcare", "MCARE", "Index", "iNDEX"}) {
        rug.CalcType(type);
        rug.RugCalc();
        EXPECT_EQ(rug.Error(), 0) << type;
        EXPECT_EQ(rug.Rugs(), "PA1") << type;
        EXPECT_EQ(rug.CalcType(), type);  // kept as assigned
    }
    // Padding, an empty string or a longer word is rejected with error 1; only letter case is
    // forgiven.
    for (const char* type : {" mcare", "mcare ", "", "Medicare", "M care", "Hierarchical"}) {
        rug.CalcType(type);
        rug.RugCalc();
        EXPECT_EQ(rug.Error(), 1) << type;
        EXPECT_EQ(rug.Rugs(), "   ") << type;
        EXPECT_EQ(rug.CmiValue(), -1.0f) << type;
    }
}

TEST_F(GrouperTest, CmiSetAndQuarterlyFlagChecks) {
    struct Case {
        const char* type;
        float cmi;       // every entry
        int flag;
        int error;
    };
    // An all-zero set gives error 2 under Mcare and Index but passes under Hier; flag 2 or -1
    // gives error 3 under every type shown.
    const Case cases[] = {
        {"Hier", 0, 0, 0}, {"Mcare", 0, 0, 2}, {"Index", 0, 1, 2}, {"Mcare", 0, 2, 2},  // CMI before flag
        {"Mcare", 1, 2, 3}, {"Hier", 0, 2, 3}, {"Index", 1, -1, 3}, {"Index", 1, 1, 0},
    };
    for (const Case& c : cases) {
        rug.CalcType(c.type);
        rug.QuarterlyFlag(c.flag);
        // Passing the value twice sets entry 45 as well, so every entry is zero or every entry is
        // one.
        rug.CmiArray(cmiSet(c.cmi, c.cmi));
        rug.RugCalc();
        EXPECT_EQ(rug.Error(), c.error) << c.type << " " << c.cmi << " " << c.flag;
        if (c.error) {
            EXPECT_EQ(rug.Rugs(), "   ");
            EXPECT_EQ(rug.CmiValue(), -1.0f);
        } else {
            EXPECT_EQ(rug.Rugs(), "PA1");
            // With every entry equal, the reported CMI is that value, whichever entry PA1 reads.
            EXPECT_EQ(rug.CmiValue(), c.cmi);
        }
    }
    // One non-zero entry is enough, also the last.
    QList<rt::Variant> last = cmiSet(0, 0);
    // Only entry 49 is non-zero: Mcare accepts the set, and PA1's own entry is 0, so the CMI
    // reported is 0.
    last[49] = 0.5;
    rug.CmiArray(last);
    rug.CalcType("Mcare");
    rug.QuarterlyFlag(0);
    rug.RugCalc();
    EXPECT_EQ(rug.Error(), 0);
    EXPECT_EQ(rug.Rugs(), "PA1");
    EXPECT_EQ(rug.CmiValue(), 0.0f);
}

TEST_F(GrouperTest, AssessmentType) {
    struct Case {
        const char* aa8a;
        const char* aa8b;
        int flag;
        bool classifiable;
    };
    // Codes 05 and 10 classify with a blank aa8b only at flag 1, yet 05 with aa8b 7 classifies at
    // flag 0; 00 passes with aa8b 6 under either flag but fails with 9.
    const Case cases[] = {
        {"01", " ", 0, true},  {"04", " ", 0, true},  {"05", " ", 1, true},  {"10", " ", 1, true},
        {"05", " ", 0, false}, {"10", " ", 0, false}, {"05", "7", 0, true},  {"06", "1", 0, true},
        {"06", "6", 0, false}, {"00", "6", 0, true},  {"00", " ", 0, true},  {"00", "9", 0, false},
        {"09", " ", 1, false}, {"  ", "8", 0, true},  {"1 ", " ", 0, false}, {"00", "6", 1, true},
    };
    for (const Case& c : cases) {
        prepare(Rec().aa8a(c.aa8a).set("aa8b", c.aa8b), "Hier", c.flag);
        rug.RugCalc();
        const std::string what = std::string(c.aa8a) + "/" + c.aa8b + " flag " + std::to_string(c.flag);
        if (c.classifiable) {
            EXPECT_EQ(rug.Error(), 0) << what;
        } else {
            // Error 4 reports five blanks as the group, unlike the three blanks of errors 1 to 3.
            EXPECT_EQ(rug.Error(), 4) << what;
            EXPECT_EQ(rug.Rugs(), "     ") << what;
            EXPECT_EQ(rug.CmiValue(), -1.0f) << what;
        }
    }
    // Too short to hold AA8a and AA8b.
    rug.MdsRecord(Rec().text().left(259));
    // 259 characters end just before index 259, where Rec::aa8a writes the code, so RugCalc
    // reports 4 instead of classifying.
    rug.RugCalc();
    EXPECT_EQ(rug.Error(), 4);
    rug.MdsRecord(QString());
    rug.RugCalc();
    EXPECT_EQ(rug.Error(), 4);
}

// adl(5,5,5,3) sums 5+5+5+3 = 18, and b4 3 with eating score 3 gives CPS 5, as the scores tests
// show.
TEST_F(GrouperTest, FailingItemGivesDefaultGroup) {
    // ADL 18 and CPS 5 would classify; one bad item gives BC1 and leaves the sums 0.
    const Rec resident = Rec().adl(5, 5, 5, 3).set("b4", "3");
    // Each value fails p7's two-digit check: 15 lies above 14, and the other three hold a blank.
    for (const char* p7 : {"15", "7 ", " 7", "1 "}) {
        // Rec(resident) is a copy, so each case starts from the unchanged resident.
        prepare(Rec(resident).set("p7", p7), "Mcare");
        rug.RugCalc();
        EXPECT_EQ(rug.Error(), 0) << p7;
        EXPECT_EQ(rug.Rugs(), "BC1") << p7;
        EXPECT_EQ(rug.CmiValue(), 0.77f) << p7;
        EXPECT_EQ(rug.AdlSum(), 0) << p7;
        EXPECT_EQ(rug.CpsSum(), 0) << p7;
    }
    prepare(Rec(resident).set("t1c", "16"), "Hier");
    // Entry 45 set to 0 shows that the BC1 CMI is read from the set.
    rug.CmiArray(cmiSet(1, 0));
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "BC1");
    EXPECT_EQ(rug.CmiValue(), 0.0f);

    // The bounds 07 and 14 pass, so the same resident reaches PE1 with both sums filled.
    for (const char* p7 : {"07", "14"}) {
        prepare(Rec(resident).set("p7", p7), "Mcare");
        rug.RugCalc();
        EXPECT_EQ(rug.Rugs(), "PE1") << p7;
        EXPECT_EQ(rug.AdlSum(), 18);
        EXPECT_EQ(rug.CpsSum(), 5);
    }
    prepare(Rec(resident).set("t1c", "15"), "Hier");
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "PE1");
}

TEST_F(GrouperTest, RecordCutShortBeforeTheAdlsGetsDefaultGroup) {
    // Every item beyond the end is empty and passes its check, but no group
    // fits an ADL sum of 0: the default group, not a made-up index.
    for (int length : {261, 300, 518}) {
        // 261 characters end right after aa8a; at 300 and 518 the ADL items are still missing, so
        // the ADL sum stays 0.
        rug.MdsRecord(Rec().text().left(length));
        rug.RugCalc();
        EXPECT_EQ(rug.Error(), 0) << length;
        EXPECT_EQ(rug.Rugs(), "BC1") << length;
        EXPECT_EQ(rug.CmiValue(), 0.77f) << length;
        EXPECT_EQ(rug.AdlSum(), 0) << length;
    }
    // Cut inside the therapy items: the ADLs are whole, so it classifies.
    rug.MdsRecord(Rec().text().left(1000));
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "PA1");
}

TEST_F(GrouperTest, RepeatedCalculationsKeepTheAssignedValues) {
    // 600 expected minutes over 10 days with no therapy yet: medium
    // rehabilitation for Medicare only.
    prepare(Rec().set({{"aa8b", "5"}, {"t1b", "1"}, {"t1c", "10"}, {"t1d", "0600"}, {"b4", "1"}}), "Mcare");
    const QString record = rug.MdsRecord();
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "RMA");
    // b4 1 gives CPS 1; aa8b 5 with t1b, t1c and t1d set opens the expected-therapy path that
    // Mcare uses.
    EXPECT_EQ(rug.CpsSum(), 1);
    // Only the type changes; Index does not use expected therapy, so the same record falls back to
    // PA1 at the neutral ADL sum of 4.
    rug.CalcType("Index");
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "PA1");
    EXPECT_EQ(rug.AdlSum(), 4);
    EXPECT_EQ(rug.CpsSum(), 1);
    rug.QuarterlyFlag(1);
    rug.RugCalc();
    EXPECT_EQ(rug.Rugs(), "PA1");
    // RugCalc leaves every assigned input as it was.
    EXPECT_EQ(rug.MdsRecord(), record);
    EXPECT_EQ(rug.CalcType(), "Index");
    EXPECT_EQ(rug.QuarterlyFlag(), 1);
}

TEST_F(GrouperTest, NewObjectResetsSharedState) {
    rug.CmiArray(cmiSet(2));
    // Constructing other empties rug's record and zeroes its CMI set, so the shared state must be
    // reassigned after each new object.
    Rug512 other;
    EXPECT_EQ(rug.MdsRecord(), "");
    EXPECT_EQ(rug.CmiArray(), QList<float>(50, 0.0f));
    rug.RugCalc();
    EXPECT_EQ(rug.Error(), 1);
    // And both objects see one state.
    other.MdsRecord(Rec().text());
    other.CalcType("hier");
    // rug calculates from inputs assigned through other, and other reads the result; the zeroed
    // CMI set passes because the type is Hier.
    rug.RugCalc();
    EXPECT_EQ(other.Rugs(), "PA1");
}

TEST_F(GrouperTest, AssignmentConversions) {
    QList<rt::Variant> values = cmiSet(1.5f);
    // Entry 0 reads back as 0 although 9 is assigned, and the 51st element is not read, so the
    // size stays 50.
    values[0] = 9.0;
    values.append(rt::Variant("not read"));
    rug.CmiArray(values);
    QList<float> got = rug.CmiArray();
    EXPECT_EQ(got.size(), 50);
    EXPECT_EQ(got[0], 0.0f);
    EXPECT_EQ(got[1], 1.5f);
    EXPECT_EQ(got[45], 0.77f);

    // Entries before a failing element keep their new values.
    values = cmiSet(3);
    // Elements convert in order: entries 0 to 9 take 3 before entry 10 throws, and entry 10 onward
    // keeps 1.5 from the last assignment.
    values[10] = rt::Variant("abc");
    try {
        rug.CmiArray(values);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::err::TypeMismatch);
    }
    got = rug.CmiArray();
    EXPECT_EQ(got[9], 3.0f);
    EXPECT_EQ(got[10], 1.5f);

    // A 30-element list writes entries 0 to 29, then throws for the first missing index.
    values = cmiSet(4).mid(0, 30);
    try {
        rug.CmiArray(values);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::err::SubscriptOutOfRange);
    }
    EXPECT_EQ(rug.CmiArray()[29], 4.0f);

    values = cmiSet(1);
    // 1e300 cannot be held in a float, so the assignment throws; a numeric string such as "0.25"
    // converts.
    values[5] = 1e300;
    EXPECT_THROW(rug.CmiArray(values), rt::Error);
    values[5] = rt::Variant("0.25");
    rug.CmiArray(values);
    EXPECT_EQ(rug.CmiArray()[5], 0.25f);

    rug.QuarterlyFlag(rt::Variant("1"));
    EXPECT_EQ(rug.QuarterlyFlag(), 1);
    // A non-numeric string, 40000 and Null are rejected with an rt::Error and leave the flag
    // unchanged.
    for (const rt::Variant& bad : {rt::Variant("x"), rt::Variant(40000), rt::Variant::Null()}) {
        EXPECT_THROW(rug.QuarterlyFlag(bad), rt::Error);
        EXPECT_EQ(rug.QuarterlyFlag(), 1);  // left as it was
    }
    EXPECT_THROW(rug.MdsRecord(rt::Variant::Null()), rt::Error);
    // A number assigned as the type is kept as its text, which RugCalc would then reject as
    // unknown.
    rug.CalcType(rt::Variant(12));
    EXPECT_EQ(rug.CalcType(), "12");
}

}  // namespace
}  // namespace tierscore::test
