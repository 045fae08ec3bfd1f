// The assessment record check over the shipped record layout, and the item
// pass on small layouts.
#include "fixtures.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing.h"
#include "recordaudit/basitemactivity.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/recordedits.h"
#include "samplerecords.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using fixture::Messages;
using sample::Kind;

namespace {

// The fields follow the order in which run passes them to CheckDataRecord. By default section S is
// included, should-be-blank findings are ignored and warnings are on.
struct Options {
    bool ABoptional = false;
    bool ACoptional = false;
    bool includeSectS = true;
    QString quartertype;
    bool RAPoverride = false;
    bool ignoreShouldBeBlank = true;
    QString tandU;
    bool warnings = true;
    bool allowRapsOnOM = false;
    bool ignoreExtraData = false;
};

// The dictionary is loaded once for the whole suite into a shared static. A test that needs an
// altered dictionary builds its own collection, as MissingDictionaryItemEndsTheCheck does.
class RecordCheck : public ::testing::Test {
protected:
    // When the dictionary is absent this returns with items_ still null, and each test's SetUp
    // then skips.
    static void SetUpTestSuite() {
        const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
        const QString path = QDir(bin).filePath("MDSDICT.MDB");
        if (bin.isEmpty() || !QFile::exists(path)) return;
        MDSValidate v;
        v.LoadCollections(path, QString(), bin);
        items_ = v.MDSVars();
    }
    // Releasing the shared collection here keeps it from outliving the suite.
    static void TearDownTestSuite() { items_.reset(); }

    void SetUp() override {
        if (!items_ || items_->Count() == 0) GTEST_SKIP() << "no shipped dictionary";
        // The MPAF option and AB5 flag are process-wide, and tests below change both. Resetting
        // them keeps each test from seeing another's setting.
        mdsvalid::SetMPAFoption(QString());
        mdsvalid::SetHasAB5(false);
    }

    MDSVarCollection& items() { return *items_; }

    QString record(Kind kind, const QMap<QString, QString>& changes = {}) {
        return sample::Record(items(), kind, changes);
    }

    MDSErrorSet run(const QString& rec, const Options& o = {}) {
        MDSErrorSet set;
        // The literal true sits between RAPoverride and ignoreShouldBeBlank in the argument list;
        // Options has no field for it.
        CheckDataRecord(rec, items(), o.ABoptional, o.ACoptional, set, o.includeSectS,
                        o.quartertype, o.RAPoverride, true, o.ignoreShouldBeBlank, o.tandU,
                        o.warnings, o.allowRapsOnOM, o.ignoreExtraData);
        return set;
    }
    std::string check(const QString& rec, const Options& o = {}) {
        // Findings are joined into one string, which is empty when the record passes.
        return sample::Lines(Messages(run(rec, o)));
    }

    // Admissions and modifications are checked with RAPoverride set; quarterlies and inactivations
    // use the defaults.
    static Options admission() {
        Options o;
        o.RAPoverride = true;
        return o;
    }

    ui::testing::ScriptedPrompterGuard noBoxes_;  // any box fails the test
    rt::ClockGuard clock_{
        std::make_shared<rt::FixedClock>(QDateTime(QDate(2004, 2, 1), QTime(9, 0)))};
    static inline std::shared_ptr<MDSVarCollection> items_;

    // A modification or inactivation of the admission, with its correction items.
    QMap<QString, QString> correction(const char* recId) {
        // AT3A is 1 with the other AT3 options 0, so exactly one option is checked. AT6 is 26 Jan
        // 2004, after the record's dates and before the fixed clock's 1 Feb 2004, so the
        // correction date rules pass.
        QMap<QString, QString> c = {{"REC_ID", recId},       {"AT1", "01"},
                                    {"AT2", "1"},            {"AT3A", "1"},
                                    {"AT3B", "0"},           {"AT3C", "0"},
                                    {"AT3D", "0"},           {"AT3E", "0"},
                                    {"AT5A", "ANN LEE"},     {"AT5B", "RN"},
                                    {"AT6", "20040126"},     {"PRIOR_AA1A", "MARY"},
                                    {"PRIOR_AA1C", "OBRIEN"}, {"PRIOR_AA2", "2"},
                                    {"PRIOR_AA3", "19250314"}, {"PRIOR_AA8A", "01"},
                                    {"PRIOR_A3A", "20040112"}};
        return c;
    }
    QString modification(const QMap<QString, QString>& changes = {}) {
        auto values = sample::Values(items(), Kind::Admission);
        const auto c = correction("M0");
        // Corrections are laid over the admission values and the test's changes over both, so a
        // change overrides either source.
        for (auto it = c.begin(); it != c.end(); ++it) values[it.key()] = it.value();
        for (auto it = changes.begin(); it != changes.end(); ++it) values[it.key()] = it.value();
        return sample::Place(items(), values);
    }
    // An inactivation carries the control and correction items only.
    QString inactivation(const QMap<QString, QString>& changes = {}) {
        // Only the correction set, the AT4 reason and the control items copied from the admission
        // are filled; every other item stays blank.
        QMap<QString, QString> values = correction("X0");
        values.insert("REC_TYPE", "X");
        // On an inactivation AT2 must be 2 with at least one AT4 option checked, and the AT3 items
        // are dropped.
        for (const char* loc : {"AT3A", "AT3B", "AT3C", "AT3D", "AT3E"}) values.remove(loc);
        values.insert("AT2", "2");
        values.insert("AT4A", "1");
        for (const char* loc : {"AT4B", "AT4C", "AT4D"}) values.insert(loc, "0");
        const auto admission = sample::Values(items(), Kind::Admission);
        for (const char* loc : {"SFTW_ID", "VCODE1", "VCODE2", "SFT_VER", "FAC_ID", "RES_ID",
                                "SUB_REQ", "DATA_END"})
            values.insert(loc, admission.value(loc));
        for (auto it = changes.begin(); it != changes.end(); ++it) values[it.key()] = it.value();
        return sample::Place(items(), values);
    }
    QString itemText(const char* location, const QString& message) {
        const auto& v = items().Item(location);
        // The format is the message followed by " (LOCATION.form_desc)", for example "...
        // (AA2.<form_desc of AA2>)".
        return message + " (" + v->location + "." + v->form_desc + ")";
    }
};

std::string S(const QString& text) { return text.toStdString(); }

TEST_F(RecordCheck, CompleteRecordsPass) {
    // All four record kinds built by the fixture pass with no findings at all.
    EXPECT_EQ(check(record(Kind::Admission), admission()), "");
    EXPECT_EQ(check(record(Kind::Quarterly)), "");
    EXPECT_EQ(check(modification(), admission()), "");
    EXPECT_EQ(check(inactivation()), "");
}

// Each fault planted in a complete record gives exactly its own findings.
TEST_F(RecordCheck, PlantedFaultsGiveTheirFindings) {
    // Each case holds a record kind, values laid over a complete record, and the exact expected
    // list of findings.
    const struct {
        Kind kind;
        QMap<QString, QString> fault;
        QStringList expected;
    } cases[] = {
        {Kind::Admission, {{"REC_TYPE", "AM"}},
         {"ERROR:The REC_TYPE is different for MDS version 1.10 :AM should be A.  (Import will "
          "make the correction.)"}},
        {Kind::Admission, {{"AA1C", ""}},
         {itemText("AA1C", "FATAL ERROR:A value is required for this field.")}},
        {Kind::Admission, {{"AA2", "3"}}, {itemText("AA2", "ERROR:The value is out of range. (3)")}},
        {Kind::Admission, {{"AA1A", "Mary"}},
         {itemText("AA1A", "ERROR:The value is required to be upper case. (Mary)")}},
        {Kind::Admission, {{"AA5A", "000123456"}},
         {itemText("AA5A", "ERROR:The SSN cannot start with 000. (000123456)")}},
        {Kind::Admission, {{"E2", "1"}},
         {itemText("E2", "ERROR:Since this value is 1 or 2, at least one E1a-E1p item must equal "
                         "1 or 2. (1)")}},
        {Kind::Admission, {{"VB4", "20040121"}},
         {"ERROR:Date vb4(01/21/2004) must be >= to date vb2(01/22/2004)."}},
        {Kind::Admission, {{"A9A", "1"}},
         {itemText("A9A", "ERROR:The value cannot be checked, since none of the above is also "
                          "checked. (1)")}},
        {Kind::Admission, {{"AA3", "18500314"}},
         {itemText("AA3", "ERROR:The birth date cannot be more than 140 years in the past. "
                          "(18500314)")}},
        {Kind::Admission, {{"I3A", "250.00 "}},
         {itemText("I3A", "ERROR:The value is not a valid ICD9 code. (250.00 )")}},
        {Kind::Quarterly, {{"G1AA", "8"}},
         {itemText("G1AB", "ERROR:The values must be identical for the two variables: "
                           "G1AA,G1AB=8 (0)")}},
        {Kind::Quarterly, {{"SUB_REQ", ""}},
         {itemText("SUB_REQ", "ERROR:A value is required for this field.")}},
        {Kind::Quarterly, {{"AA8A", "10"}},
         {itemText("P_REC_DT", "ERROR:A value is required for this field.")}},
    };
    for (const auto& c : cases) {
        const Options o = c.kind == Kind::Admission ? admission() : Options{};
        // The first key of the fault is printed so a failure shows which case broke.
        EXPECT_EQ(check(record(c.kind, c.fault), o), sample::Lines(c.expected))
            << c.fault.firstKey().toStdString();
    }
}

TEST_F(RecordCheck, LengthAndDataEndDoNotStopTheCheck) {
    // One character too many, and no data-end mark: the item edits still run.
    QString rec = record(Kind::Admission, {{"DATA_END", " "}}) + " ";
    // A blank DATA_END yields both the record-level data-end finding and the item's own
    // required-value finding.
    EXPECT_EQ(check(rec, admission()),
              sample::Lines({"FATAL:The MDS data string is not the correct byte length.",
                             "ERROR:The Data End character must be '%'.",
                             itemText("DATA_END", "ERROR:A value is required for this field.")}));
    // A tracking-only record stops after those two findings.
    const QString other = sample::Place(items(), {{"REC_ID", "B0"}, {"AA8A", "00"}}, 1813);
    // For this B0 record with AA8A 00, the item edits do not run.
    EXPECT_EQ(check(other),
              sample::Lines({"FATAL:The MDS data string is not the correct byte length.",
                             "ERROR:The Data End character must be '%'."}));
}

TEST_F(RecordCheck, RecordTypeAndReasons) {
    auto findings = [&](const QString& aa8a, const QString& aa8b, const QString& recType) {
        return Messages(run(record(Kind::Admission,
                                   {{"AA8A", aa8a}, {"AA8B", aa8b}, {"REC_TYPE", recType}}),
                            admission()));
    };
    // Reasons 01 with 5 call for type AM, and the finding suggests it.
    EXPECT_TRUE(findings("01", "5", "A").contains(
        "ERROR:The REC_TYPE is different for MDS version 1.10 :A should be AM.  (Import will make "
        "the correction.)"));
    // An unknown pair of reasons, 02 and 9, is fatal, and the suggested record type comes out
    // empty.
    const QStringList unknown = findings("02", "9", "Y");
    EXPECT_TRUE(unknown.contains("FATAL:The reasons for assessment do not match the record type. ()"));
    EXPECT_TRUE(unknown.contains(
        "ERROR:The REC_TYPE is different for MDS version 1.10 :Y should be .  (Import will make "
        "the correction.)"));
    EXPECT_TRUE(findings("06", "1", "D").contains(
        "ERROR:AA8b must be blank when AA8a is 06, 07, 08 or 09. (1)"));
    EXPECT_TRUE(findings("01", "3", "AM").contains(
        "ERROR:AA8b must be blank, 1, 5, 6, 7, or 8 when AA8a is 01. (3)"));
    const QString pps =
        "ERROR:Medicare PPS assessments require an SSN (AA5a) or Medicare/railroad insurance "
        "number (AA5b).";
    // A PPS reason with the SSN dashed out and AA5B blank triggers the finding. The next case
    // keeps the sample SSN and blanks only AA5B, which is enough to avoid it.
    EXPECT_TRUE(Messages(run(record(Kind::Admission, {{"AA8B", "5"}, {"REC_TYPE", "AM"},
                                                      {"AA5A", "---------"}, {"AA5B", ""}}),
                             admission()))
                    .contains(pps));
    EXPECT_FALSE(Messages(run(record(Kind::Admission, {{"AA8B", "5"}, {"REC_TYPE", "AM"},
                                                       {"AA5B", ""}}),
                              admission()))
                     .contains(pps));
}

TEST_F(RecordCheck, CorrectionItems) {
    // Correction-item findings use the form ".(ITEM) (screen.)" rather than itemText's location
    // and description.
    EXPECT_EQ(check(inactivation({{"AT2", "1"}})), "ERROR:Value must be 2.(AT2) (.)");
    EXPECT_EQ(check(inactivation({{"AT5A", ""}})),
              "ERROR:Value must not be blank.(AT5A) (Validation Screen.)");
    EXPECT_EQ(check(inactivation({{"AT1", "00"}})), "ERROR:Value must be >=0.(AT1) (.)");
    // With all four AT4 options at 0, both the checklist rule on AT4D and the group rule fire.
    EXPECT_EQ(check(inactivation({{"AT4A", "0"}})),
              sample::Lines({itemText("AT4D", "ERROR:There are no values for the checklist; at "
                                              "least one option must be checked. (0)"),
                             "ERROR:At least one value must be checked.(AT4) (.)"}));
    // A PRIOR_AA8A of 09 needs PRIOR_A3a blank and PRIOR_A4a filled.
    EXPECT_EQ(check(inactivation({{"PRIOR_AA8A", "09"}})),
              sample::Lines({"ERROR:Value must be blank.(PRIOR_A3a) (.)",
                             "ERROR:Value must not be blank.(PRIOR_A4a) (.)"}));
    // A modification needs AT2 at 1 and an AT3 option checked, so setting AT2 to 2 and clearing
    // AT3A gives three findings.
    EXPECT_EQ(check(modification({{"AT2", "2"}, {"AT3A", "0"}}), admission()),
              sample::Lines({itemText("AT3E", "ERROR:There are no values for the checklist; at "
                                              "least one option must be checked. (0)"),
                             "ERROR:Value must be 1.(AT2) (.)",
                             "ERROR:At least one value must be checked.(AT3) (.)"}));
    // The correction date lies on or after every date of the record and not in the future.
    EXPECT_EQ(check(modification({{"AT6", "20040202"}}), admission()),
              "ERROR:Date Now(02/01/2004) must be >= to date AT6(02/02/2004).");
    // 21 Jan precedes both vb2 (22 Jan) and vb4 (25 Jan), so each date is reported.
    EXPECT_EQ(check(modification({{"AT6", "20040121"}}), admission()),
              sample::Lines({"ERROR:Date vb2(01/22/2004) must be <= to date AT6(01/21/2004).",
                             "ERROR:Date vb4(01/25/2004) must be <= to date AT6(01/21/2004)."}));
}

TEST_F(RecordCheck, RequiredValuesByRecordKind) {
    // A blank submission flag is allowed on corrections only.
    EXPECT_EQ(check(modification({{"SUB_REQ", ""}}), admission()), "");
    EXPECT_EQ(check(inactivation({{"SUB_REQ", ""}})), "");
    EXPECT_EQ(check(record(Kind::Admission, {{"SUB_REQ", ""}}), admission()),
              S(itemText("SUB_REQ", "ERROR:A value is required for this field.")));

    // An inactivation carries nothing of the assessment itself.
    EXPECT_EQ(check(inactivation({{"AA2", "2"}})),
              S(itemText("AA2", "ERROR:The field should be blank for an inactivation assessment. (2)")));
}

TEST_F(RecordCheck, ValuesInItemsThatShouldBeBlank) {
    // Marital status is not asked on a standard quarterly review.
    const QString quarterly = record(Kind::Quarterly, {{"A5", "1"}});
    EXPECT_EQ(check(quarterly), "");
    Options std;
    std.quartertype = "STD";
    std.ignoreShouldBeBlank = false;
    const QString shouldBeBlank =
        itemText("A5", "ERROR:The value is out of range; the field should be blank. (1)");
    EXPECT_EQ(check(quarterly, std), S(shouldBeBlank));
    std.ignoreShouldBeBlank = true;
    EXPECT_EQ(check(quarterly, std), "");

    // Extra data in an inactive checklist: reported with its group test, or ignored as a whole.
    std.ignoreShouldBeBlank = false;
    const QString guardian = record(Kind::Quarterly, {{"A9A", "1"}, {"A9G", "1"}});
    // Two should-be-blank findings come first, then the group rule on A9A.
    EXPECT_EQ(
        check(guardian, std),
        sample::Lines(
            {itemText("A9A", "ERROR:The value is out of range; the field should be blank. (1)"),
             itemText("A9G", "ERROR:The value is out of range; the field should be blank. (1)"),
             itemText("A9A", "ERROR:The value cannot be checked, since none of the above is also "
                             "checked. (1)")}));
    std.ignoreExtraData = true;
    // ignoreExtraData removes all three findings, including the group rule.
    EXPECT_EQ(check(guardian, std), "");

    // A discharge date on an admission.
    const QString discharge = record(Kind::Admission, {{"R4", "20040125"}});
    // A discharge date on an admission is reported even though ignoreShouldBeBlank is true by
    // default; it is suppressed only by ignoreExtraData.
    EXPECT_EQ(check(discharge, admission()),
              S(itemText("R4", "ERROR:The value is out of range; the field should be blank. "
                               "(20040125)")));
    Options extra = admission();
    extra.ignoreExtraData = true;
    EXPECT_EQ(check(discharge, extra), "");
}

TEST_F(RecordCheck, FaceSheetOnceStartedMustBeComplete) {
    // The lambda collects the item named in parentheses of each face-sheet gap finding. For
    // "...blank.(AB2) (.)", section('(',1,1) gives "AB2) " and section(')',0,0) then gives "AB2".
    auto faceSheetGaps = [&](const QMap<QString, QString>& changes, bool hasab5) {
        mdsvalid::SetHasAB5(hasab5);
        QStringList gaps;
        for (const auto& e : run(record(Kind::Quarterly, changes)))
            if (e->errorstring.contains("since other Facesheet values are not blank"))
                gaps << e->errorstring.section('(', 1, 1).section(')', 0, 0);
        return gaps;
    };
    // This walks ExportOrder from one item to another inclusive, looks up each item with Item(i),
    // and drops the exempt locations.
    auto range = [&](const char* from, const char* to, const QStringList& exempt) {
        QStringList out;
        for (int i = items().Item(from)->ExportOrder; i <= items().Item(to)->ExportOrder; ++i)
            if (!exempt.contains(items().Item(i)->location)) out << items().Item(i)->location;
        return out;
    };
    // A filled AB1 alone requires every item from AB2 through AC1Y except AB6 and AB8B.
    EXPECT_EQ(faceSheetGaps({{"AB1", "20031201"}}, false),
              range("AB2", "AC1Y", {"AB6", "AB8B"}));
    // find returning 0 shows the AB2 gap is the first finding in the report.
    EXPECT_EQ(check(record(Kind::Quarterly, {{"AB1", "20031201"}})).find(
                  "ERROR:Value must not be blank, since other Facesheet values are not "
                  "blank.(AB2) (.)"),
              0u);
    // Filling AB8A and one AB10 option exempts AB8A and the whole AB10 group.
    EXPECT_EQ(faceSheetGaps({{"AB1", "20031201"}, {"AB8A", "3"}, {"AB10A", "1"}}, false),
              range("AB2", "AC1Y", {"AB6", "AB8A", "AB10A", "AB10B", "AB10C", "AB10D", "AB10E",
                                    "AB10F"}));
    // A filled AC1Y ends the required range at AB11.
    EXPECT_EQ(faceSheetGaps({{"AB1", "20031201"}, {"AC1Y", "1"}}, false),
              range("AB2", "AB11", {"AB6", "AB8B"}));
    // With AB5 reported apart, only data on both sides of AB5 starts the face sheet.
    EXPECT_EQ(faceSheetGaps({{"AB1", "20031201"}}, true), QStringList());
    // AB7 after AB5, with AB1 before it, requires only AB2 through AB4.
    EXPECT_EQ(faceSheetGaps({{"AB1", "20031201"}, {"AB7", "1"}}, true), range("AB2", "AB4", {}));
    Options extra;
    extra.ignoreExtraData = true;
    // The lambda left AB5 set to true, so it is cleared before ignoreExtraData is shown to
    // suppress the face-sheet rule.
    mdsvalid::SetHasAB5(false);
    EXPECT_EQ(check(record(Kind::Quarterly, {{"AB1", "20031201"}}), extra), "");
}

TEST_F(RecordCheck, CrossItemAndBirthDateRules) {
    // A blank M2A breaks the must-be-0 rule and shows an empty value in the parentheses.
    const QStringList ulcer = Messages(run(record(Kind::Admission, {{"M2A", ""}}), admission()));
    EXPECT_TRUE(ulcer.contains(
        itemText("M2A", "ERROR:The value must be 0 when M1a through M1d equal 0. ()")));
    // M2B at 2 also breaks the converse rule, so M1B is reported as well.
    EXPECT_EQ(check(record(Kind::Admission, {{"M2B", "2"}}), admission()),
              sample::Lines({itemText("M2B", "ERROR:The value must be 0 when M1a through M1d "
                                             "equal 0. (2)"),
                             itemText("M1B", "ERROR:The value must be > 0 when M2a or M2b equal "
                                             "2. (0)")}));
    // The ADL pairs are not compared on a standard quarterly review.
    Options std;
    std.quartertype = "STD";
    EXPECT_EQ(check(record(Kind::Quarterly, {{"G1AA", "8"}}), std), "");

    // This guard replaces the fixture's clock for the rest of the test, making now 1 Jun 2000.
    rt::ClockGuard in2000(
        std::make_shared<rt::FixedClock>(QDateTime(QDate(2000, 6, 1), QTime(9, 0))));
    const QString tooOld = itemText(
        "AA3", "ERROR:The birth date cannot be more than 140 years in the past. (1850)");
    Options noDates = admission();
    // From 2000, the year 1850 is 150 years back, over the 140 limit. The year 1860 is exactly 140
    // years back and is not reported.
    EXPECT_TRUE(Messages(run(record(Kind::Admission, {{"AA3", "1850"}}), noDates)).contains(tooOld));
    for (const auto& e : run(record(Kind::Admission, {{"AA3", "1860"}}), noDates))
        EXPECT_FALSE(e->errorstring.contains("140 years")) << e->errorstring.toStdString();
}

// A dictionary without an item that a rule names ends the check there,
// keeping what was found before; the user is told why, unless no one is there.
TEST_F(RecordCheck, MissingDictionaryItemEndsTheCheck) {
    MDSVarCollection renamed;
    for (const auto& v : items())
        renamed.Add(v, v->location == "M2B" ? QStringLiteral("M2B_OLD") : v->location);
    // The E2 finding comes before the rule that names M2B. The VB4 date finding would come after
    // that rule, so it is not expected.
    const QString rec = record(Kind::Admission, {{"E2", "1"}, {"VB4", "20040121"}});
    auto runOn = [&] {
        MDSErrorSet set;
        const Options o = admission();
        CheckDataRecord(rec, renamed, false, false, set, true, "", o.RAPoverride, true, true, "",
                        true, false, false);
        return sample::Lines(Messages(set));
    };
    const std::string before = itemText(
        "E2", "ERROR:Since this value is 1 or 2, at least one E1a-E1p item must equal 1 or 2. (1)")
                                   .toStdString();
    {
        ui::testing::ScriptedPrompterGuard prompts;
        // Outside a batch check, the failed lookup shows exactly one OK box with this text.
        prompts->expectBox("Invalid procedure call or argument", ui::vbOK);
        EXPECT_EQ(runOn(), before);
    }
    {
        ui::testing::ScriptedPrompterGuard prompts;
        // Inside a batch scope, no box is scripted, and the findings kept are the same.
        mdsvalid::BatchCheckScope batch;
        EXPECT_EQ(runOn(), before);
    }
}

TEST_F(RecordCheck, QuarterlyUnderMpafKeepsTheOptionForTheNextCall) {
    Options mpaf;
    mpaf.quartertype = "MPAF";
    run(record(Kind::Quarterly), mpaf);
    // A quarterly checked with quarter type MPAF stores "M".
    EXPECT_EQ(mdsvalid::MPAFoption(), "M");
    run(record(Kind::Admission), admission());
    // The next check, with an empty quarter type, resets the stored option to "".
    EXPECT_EQ(mdsvalid::MPAFoption(), "");
}

// The item pass on a small layout: the fixed items it needs, a therapy line
// and an identity item that must be filled.
TEST(ItemPass, ExtraDataSkipsTherapyAndLastItemsAreNotChecked) {
    ui::testing::ScriptedPrompterGuard noBoxes;
    // Sixteen one-line items with contiguous positions. Only those with data set below are
    // non-blank.
    auto items = fixture::Layout({{"REC_ID", 2, "B0,X0"}, {"SUB_REQ", 1, "1,2,3"}, {"RES_ID", 3, "VALID CODE"},
                                  {"I3A", 7, "SP"}, {"I3E", 7, "SP"}, {"P1BAA", 1, "NUMERIC"}, {"P1BAB", 4, "NUMERIC"},
                                  {"NOTE", 1, "1,2,SP"}, {"VA01A", 1, "SP"}, {"VB4", 1, "SP"},
                                  {"T1AA", 1, "SP"}, {"T3STATE", 1, "SP"}, {"U01RA", 1, "SP"},
                                  {"U18NDC", 1, "SP"}, {"CRG_RTN", 1, "1"}, {"LN_FD", 1, "1"}});
    // With status_a set to "B", P1BAB is reported as should-be-blank when extra data is not
    // ignored.
    items->Item("P1BAB")->status_a = "B";
    auto set = [&](const char* loc, const char* value) { items->Item(loc)->data = value; };
    set("REC_ID", "B0");
    set("SUB_REQ", "1");
    set("RES_ID", "R01");
    set("P1BAA", "2");
    set("P1BAB", "0010");
    set("CRG_RTN", "x");  // out of range, but the line-end items are never checked
    set("LN_FD", "x");
    auto run = [&](bool ignoreExtra, const QString& noteSkip) {
        // skipme on NOTE is set before each pass, so the passes differ only by it and ignoreExtra.
        items->Item("NOTE")->skipme = noteSkip;
        MDSErrorSet errors;
        CheckItemValue(*items, errors, "A", "", false, "01", false, "*", false, ignoreExtra);
        return sample::Lines(Messages(errors));
    };
    // P1BAA gives 2 days and P1BAB gives 10 minutes. Since 10 is less than 15 × 2 = 30, the
    // minutes rule fires alongside the should-be-blank finding.
    EXPECT_EQ(run(false, ""),
              sample::Lines({"ERROR:The value is out of range; the field should be blank. (0010) "
                             "(P1BAB.P1BAB description)",
                             "ERROR:The minutes must be >= 15 * number of days administered. "
                             "(0010) (P1BAB.P1BAB description)"}));
    // Ignoring extra data drops both P1BAB findings.
    EXPECT_EQ(run(true, ""), "");
    // A range that allows a blank no longer does once the item is marked as kept.
    EXPECT_EQ(run(true, "N"), "ERROR:A value is required for this field. (NOTE.NOTE description)");

    // A missing resident id is fatal on an assessment, an ordinary error on an inactivation.
    set("RES_ID", "");
    items->Item("NOTE")->skipme = "";
    MDSErrorSet errors;
    // Findings from both passes accumulate in one set: the B0 pass adds the RES_ID finding first.
    CheckItemValue(*items, errors, "A", "", false, "01", false, "*", false, true);
    set("REC_ID", "X0");
    // A skipped, blank P1BAB keeps the X0 pass to the RES_ID finding only.
    items->Item("P1BAB")->skipme = "Y";
    set("P1BAB", "");
    CheckItemValue(*items, errors, "", "", false, "", false, "*", false, true);
    // The ASSERT stops the test before Item(1) and Item(2) if the count differs. The set is
    // indexed from 1.
    ASSERT_EQ(errors.Count(), 2) << sample::Lines(Messages(errors));
    // A missing RES_ID is FATAL ERROR on the assessment pass and plain ERROR on the inactivation
    // pass.
    EXPECT_EQ(errors.Item(1)->errortype, "FATAL ERROR");
    EXPECT_EQ(errors.Item(1)->errorstring,
              "FATAL ERROR:A value is required for this field. (RES_ID.RES_ID description)");
    EXPECT_EQ(errors.Item(2)->errortype, "ERROR");
}

}  // namespace
