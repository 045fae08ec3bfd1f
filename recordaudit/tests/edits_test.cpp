// The shared edit routines, header and trailer edits, assessment
// parameters, skipped items, value rules and checklist cross-checks.
#include "fixtures.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing.h"
#include "recordaudit/basassessmentparms.h"
#include "recordaudit/baschecklist.h"
#include "recordaudit/basheadertrailer.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/basskippeditems.h"
#include "recordaudit/basvaluerules.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/mdsvalidsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture::Layout;
using fixture::Messages;

namespace {

// Runs CheckDateOrder with a3a as the name of date A and r2b as the name of date B. It returns the
// finding texts, so each check reads as "B op A must hold". For example, A=20040105, B=20040106
// and "<=" fails because 01/06 is not <= 01/05.
QStringList dateOrder(const QString& a, const QString& b, const QString& op) {
    MDSErrorSet set;
    CheckDateOrder("a3a", "r2b", a, b, set, op);
    return Messages(set);
}

TEST(DateEdits, CheckDateOrder) {
    // Equal dates pass "<=" but fail "<". Findings show the compact YYYYMMDD values as MM/DD/YYYY.
    EXPECT_TRUE(dateOrder("20040105", "20040105", "<=").isEmpty());
    EXPECT_EQ(dateOrder("20040105", "20040105", "<"),
              QStringList("ERROR:Date r2b(01/05/2004) must be < to date a3a(01/05/2004)."));
    // B is the left side of the comparison, so a later B breaks "<=" and the finding names r2b
    // first.
    EXPECT_EQ(dateOrder("20040105", "20040106", "<="),
              QStringList("ERROR:Date r2b(01/06/2004) must be <= to date a3a(01/05/2004)."));
    // With ">", 01/06 > 01/05 holds, so no finding.
    EXPECT_TRUE(dateOrder("20040105", "20040106", ">").isEmpty());
    EXPECT_TRUE(dateOrder("20040105", "20040101", "=").isEmpty());
    // An invalid date A is reported alone; B only when A is valid.
    EXPECT_EQ(dateOrder("20040230", "20041399", "<"),
              QStringList("ERROR:The value for a3a(02/30/2004) is not a valid date."));
    // Here A is valid, so the invalid B is reported. Its month 13 is shown as is in the slash
    // form, 13/01/2004.
    EXPECT_EQ(dateOrder("20040105", "20041301", "<"),
              QStringList("ERROR:The value for r2b(13/01/2004) is not a valid date."));
    // A blank, skip-marked or filled A ends the check with no finding, even though B (02/30) is
    // not a real date.
    for (const char* skip : {" //* ", "", "&&&&&&&&", "********"})
        EXPECT_TRUE(dateOrder(skip, "20040230", "<").isEmpty()) << skip;
}

// CheckDateWindow warns only when the second date is more than the given number of days after the
// first. Earlier dates are not bounded.
TEST(DateEdits, CheckDateWindow) {
    MDSErrorSet set;
    // 01/15 is exactly 14 days after 01/01, so it is still inside the window.
    CheckDateWindow("a3a", "vb2", "20040101", "20040115", set, 14);
    // A second date a month earlier is not a finding; only lateness is limited.
    CheckDateWindow("a3a", "vb2", "20040101", "20031201", set, 14);
    EXPECT_EQ(set.Count(), 0);
    // 01/16 is 15 days after 01/01, one past the window, so this and the next call each add a
    // warning.
    CheckDateWindow("a3a", "vb2", "20040101", "20040116", set, 14);
    // The name "Now" is reported as "Today's date" instead of as an item name.
    CheckDateWindow("a3a", "Now", "20040101", "20040116", set, 14);
    ASSERT_EQ(set.Count(), 2);
    // Item is 1-based here. Window warnings carry the errororder -2 rather than an item position.
    EXPECT_EQ(set.Item(1)->errororder, -2);
    EXPECT_EQ(Messages(set),
              QStringList({"WARNING:Date vb2 (01/16/2004) should be no more than 14 days later "
                           "than a3a(01/01/2004).",
                           "WARNING:Today's date (01/16/2004) should be no more than 14 days "
                           "later than a3a(01/01/2004)."}));
}

// An invalid first date is handled two ways. Interactively it shows a critical message box and
// records nothing. Inside a batch scope it adds an ERROR finding and shows no box.
TEST(DateEdits, InvalidWindowDateShowsBoxOrBecomesFindingInBatch) {
    MDSErrorSet set;
    {
        // The scripted prompter answers only the box it was told to expect, so the exact text and
        // the OK reply are checked.
        ui::testing::ScriptedPrompterGuard prompts;
        prompts->expectBox("The value for a3a(02/30/2004) is not a valid date.", ui::vbOK);
        CheckDateWindow("a3a", "vb2", "20040230", "20040301", set, 14);
        EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);
    }
    // The interactive path left the set empty; the box was the only report.
    EXPECT_EQ(set.Count(), 0);
    {
        // No box is scripted here, so any box would make the test fail. This proves batch mode
        // shows none.
        ui::testing::ScriptedPrompterGuard prompts;  // fails on any box
        mdsvalid::BatchCheckScope batch;
        CheckDateWindow("a3a", "vb2", "20040230", "20040301", set, 14);
        // ToSlashDate still turns an eight-character YYYYMMDD value into MM/DD/YYYY inside the
        // batch scope.
        EXPECT_EQ(ToSlashDate("20040301"), "03/01/2004");
    }
    // Leaving the scope turns batch mode off again, so later tests run interactively.
    EXPECT_FALSE(mdsvalid::BatchCheck());
    EXPECT_EQ(Messages(set),
              QStringList("ERROR:The value for a3a(02/30/2004) is not a valid date."));
}

TEST(ValueTests, IcdStateCharsAndSlashDate) {
    // ICD-9 values are seven characters wide. A numeric code needs the leading space, as " 250.00"
    // passes and "250.00" fails. A lead E is accepted, while V must sit after the space.
    const struct { const char* code; bool ok; } icd[] = {
        {" 250.00", true},  {" V12.3 ", true},  {"E850.1 ", true}, {"250.00", false},
        {"V12.3  ", false}, {" 250.0", false},  {" 2A0.00", false}, {" 250. 1", false},
        {" 250.  ", true},  {"E V12.3", false}, {" 250,00", false}};
    for (const auto& c : icd) EXPECT_EQ(IsValidIcd9Code(c.code), c.ok) << '[' << c.code << ']';
    // State codes accept territories such as PR and VI, but only in upper case.
    EXPECT_TRUE(IsValidStateCode("PR"));
    EXPECT_TRUE(IsValidStateCode("VI"));
    EXPECT_FALSE(IsValidStateCode("pr"));
    EXPECT_FALSE(IsValidStateCode("XX"));
    // An empty allowed-set rejects the space in "AB 1"; "SPACE" admits it, but not the hyphen in
    // "A-1".
    EXPECT_FALSE(HasOnlyAllowedChars("AB 1", ""));
    EXPECT_TRUE(HasOnlyAllowedChars("AB 1", "SPACE"));
    EXPECT_FALSE(HasOnlyAllowedChars("A-1", "SPACE"));
    // An all-blank value counts as left justified; only a leading space before text fails.
    EXPECT_TRUE(IsLeftJustified("   "));
    EXPECT_FALSE(IsLeftJustified(" A"));
    EXPECT_TRUE(IsLeftJustified("A  "));
    // An empty string counts as all dashes.
    EXPECT_TRUE(IsAllDashes(""));
    EXPECT_FALSE(IsAllDashes("-a"));
    // The clock is pinned to 2004-07-09 so the next line has a known result. The guard restores
    // the clock at scope end.
    rt::ClockGuard clock(std::make_shared<rt::FixedClock>(QDateTime(QDate(2004, 7, 9), QTime(8, 0))));
    // A six-character value is not a full date, and the result is the pinned clock's date rather
    // than a slash form of the input.
    EXPECT_EQ(ToSlashDate("200403"), "07/09/2004");
}

// CheckIdenticalItems compares J1A and J1B, and "8" is passed as the value named in the rule. The
// finding is placed on the second item, order 2, and quotes its value.
TEST(DateEdits, CheckIdenticalItems) {
    auto items = Layout({{"J1A", 1}, {"J1B", 1}});
    // Sets both items, runs the check on a fresh set and returns "order|text" of the first
    // finding, or an empty string when there is none.
    auto run = [&](const char* a, const char* b) {
        items->Item("J1A")->data = a;
        items->Item("J1B")->data = b;
        MDSErrorSet set;
        CheckIdenticalItems(*items, set, "J1A", "J1B", "8");
        return set.Count() ? QString::number(set.Item(1)->errororder) + "|" + set.Item(1)->errorstring
                           : QString();
    };
    // J1A holds 8 and J1B holds 0, so they differ and one of them is the named value. This gives
    // the finding.
    EXPECT_EQ(run("8", "0"),
              "2|ERROR:The values must be identical for the two variables: J1A,J1B=8 (0) "
              "(J1B.J1B description)");
    // Equal values, whether both 0 or both 8, give no finding.
    EXPECT_EQ(run("0", "0"), "");
    EXPECT_EQ(run("8", "8"), "");
}

// A header layout of the full record width.
std::shared_ptr<HeaderTrailerCollection> headerLayout() {
    // Fields are placed back to back from position 1, each start being the sum of the lengths
    // before it. FED_ID starts at 3, FAC_ST at 33 and TEST_SW at 55, and the widths total 1814.
    // The positions quoted in the header findings come from these start values.
    auto items = std::make_shared<HeaderTrailerCollection>();
    int pos = 1;
    const std::pair<const char*, int> specs[] = {
        {"REC_ID", 2},    {"FED_ID", 10},  {"FAC_ID", 5},   {"FAC_NAME", 10}, {"FAC_ADDR_2", 5},
        {"FAC_ST", 2},    {"AGT_ST", 2},   {"FAC_PHONE", 10}, {"FILE_DT", 8}, {"TEST_SW", 1},
        {"HDR_FL", 3},    {"FILLER", 1754}, {"DATA_END", 1}, {"CRLF", 1}};
    for (const auto& [loc, len] : specs) {
        auto h = std::make_shared<clsHeaderTrailer>();
        h->location = loc;
        h->mdslen = static_cast<std::int16_t>(len);
        h->start_pos = static_cast<std::int16_t>(pos);
        pos += len;
        items->Add(h, loc);
    }
    return items;
}

QString place(QString rec, const HeaderTrailerCollection& items, const QString& loc,
              const QString& value) {
    const auto& h = items.Item(loc);
    // start_pos is 1-based, hence the -1. leftJustified pads to the field width but does not
    // truncate, so a value longer than the field would lengthen the record.
    rec.replace(h->start_pos - 1, h->mdslen, value.leftJustified(h->mdslen, ' '));
    return rec;
}

QString goodHeader(const HeaderTrailerCollection& items) {
    // Builds a full-width header that passes every header edit; the first FED_ID case below
    // confirms it gives no findings. FILE_DT uses the leap day 2004-02-29, a valid date.
    QString rec(1814, ' ');
    rec = place(rec, items, "REC_ID", "A0");
    rec = place(rec, items, "FED_ID", "123456");
    rec = place(rec, items, "FAC_NAME", "OAK HOME");
    rec = place(rec, items, "FAC_ST", "PR");
    rec = place(rec, items, "FAC_PHONE", "5551234567");
    rec = place(rec, items, "FILE_DT", "20040229");
    rec = place(rec, items, "TEST_SW", "1");
    rec = place(rec, items, "DATA_END", "%");
    return rec;
}

// Each case changes one field of the good header and expects exactly the listed findings. The text
// quotes the field's start position and its padded content.
TEST(HeaderEdits, FindingsByItem) {
    auto items = headerLayout();
    const QString good = goodHeader(*items);
    struct Case { const char* loc; const char* value; QStringList expected; };
    const Case cases[] = {
        {"FED_ID", "123456", {}},
        {"FED_ID", "12-34", {"ERROR:FED_ID The value at 3(12-34     ) cannot have a - or space."}},
        {"FED_ID", " 1234",
         {"ERROR:FED_ID The value at 3( 1234     ) must be left justified."}},
        {"REC_ID", "a0",
         {"FATAL:The header REC_ID is incorrect.", "ERROR:REC_ID The value at 1(a0) must be upper case."}},
        {"TEST_SW", "",
         {"ERROR:TEST_SW A value at 55( ) is required.", "ERROR:TEST_SW The value at 55( ) must be '1' or '0'."}},
        {"FAC_ST", "ZZ", {"ERROR:FAC_ST The value at 33(ZZ) is not a valid state."}},
        {"FAC_ST", "", {"ERROR:FAC_ST A value at 33(  ) is required."}},
        {"AGT_ST", "QQ", {"ERROR:AGT_ST The value at 35(QQ) is not a valid state."}},
        {"FAC_NAME", "", {"ERROR:FAC_NAME A value at 18(          ) is required."}},
        {"FAC_ID", "", {}},
        {"FILE_DT", "20041301", {"ERROR:FILE_DT The value at 47(20041301) must be a valid date."}},
        {"FILE_DT", "", {"ERROR:FILE_DT A value at 47(        ) is required."}},
        {"FAC_PHONE", "555-1234", {"ERROR:FAC_PHONE The value at 37(555-1234  ) must be numeric."}},
        {"HDR_FL", "X", {"ERROR:HDR_FL The value at 56(X  ) must be blank."}},
        {"DATA_END", "", {"ERROR:The Data End character must be '%'."}},
    };
    // The trace names the field and value, so a failing case can be told apart from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loc) + "=" + c.value);
        MDSErrorSet set;
        // A fresh set per case keeps findings from earlier cases out of the comparison.
        CheckHeaderRecord(place(good, *items, c.loc, c.value), *items, set);
        EXPECT_EQ(Messages(set), c.expected);
    }
}

// A record one character short gets a FATAL length finding first. The per-item edits still run
// afterwards, so the HDR_FL finding also appears.
TEST(HeaderEdits, WrongLengthIsFatalAndItemsStillChecked) {
    auto items = headerLayout();
    QString rec = place(goodHeader(*items), *items, "HDR_FL", "X");
    // chop(1) drops the final character, giving 1813 instead of 1814.
    rec.chop(1);
    MDSErrorSet set;
    MDSValidate().Errorcheck_MDS_Header(rec, *items, set);
    EXPECT_EQ(Messages(set),
              QStringList({"FATAL:The MDS header string is not the correct byte length.",
                           "ERROR:HDR_FL The value at 56(X  ) must be blank."}));
}

// A minimal trailer layout. TOT_REC covers positions 3 to 8, and the widths again total 1814.
TEST(TrailerEdits, RecordCount) {
    auto items = std::make_shared<HeaderTrailerCollection>();
    int pos = 1;
    for (const auto& [loc, len] : std::vector<std::pair<QString, int>>{
             {"REC_ID", 2}, {"TOT_REC", 6}, {"FILLER1", 1804}, {"DATA_END", 1}, {"CRLF", 1}}) {
        auto h = std::make_shared<clsHeaderTrailer>();
        h->location = loc;
        h->mdslen = static_cast<std::int16_t>(len);
        h->start_pos = static_cast<std::int16_t>(pos);
        pos += len;
        items->Add(h, loc);
    }
    const QString mismatch =
        "FATAL:The trailer record count does not match the number of records imported.";
    const QString zeros = "FATAL:The trailer record count has an incorrect number of leading zeros.";
    struct Case { const char* tot; int count; QStringList expected; };
    // TOT_REC is compared with the imported count by value, and its format is checked on its own.
    // A count of -1 skips the comparison. "12    " against 11 gives both findings, mismatch first.
    // A padded form with the right value gives only the leading-zeros finding.
    const Case cases[] = {
        {"000012", 12, {}},
        {"000012", 11, {mismatch}},
        {"000012", -1, {}},
        {"12    ", 12, {zeros}},
        {" 00012", 12, {zeros}},
        {"12    ", 11, {mismatch, zeros}},
        {"00001A", 12, {"FATAL:The trailer record count is not a numeric value."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tot) + " / " + std::to_string(c.count));
        // Builds "Z0", the six-character count, a blank filler, '%' and a newline, which is 1814
        // characters in the layout's positions.
        QString rec = "Z0" + QString(c.tot) + QString(1804, ' ') + "%\n";
        MDSErrorSet set;
        CheckTrailerRecord(static_cast<std::int16_t>(c.count), rec, *items, set);
        EXPECT_EQ(Messages(set), c.expected);
    }
    MDSErrorSet set;
    // A wrong record ID, a non-blank filler and a blank end mark each give their own finding. The
    // first two are FATAL and the end mark is an ERROR.
    CheckTrailerRecord(12, "A0000012" + QString(1804, 'x') + " \n", *items, set);
    EXPECT_EQ(Messages(set),
              QStringList({"FATAL:The trailer REC_ID is incorrect.",
                           "FATAL:The trailer filler field must be blank.",
                           "ERROR:The Data End character must be '%'."}));
}

// A compact assessment layout holding every item the parameter and
// skipped-item rules name, in the dictionary's relative order.
std::shared_ptr<MDSVarCollection> assessmentLayout() {
    // Field widths are compact rather than real, so only item order and presence matter to the
    // rules under test.
    return Layout({{"REC_ID", 2},   {"ASMT_LCK", 8}, {"SUB_REQ", 1},  {"P_REC_DT", 8},
                   {"AT1", 1},      {"AT3A", 1},     {"AT3E", 1},     {"AT4A", 1},
                   {"AT4D", 1},     {"CNT_FILLER", 2}, {"PRIOR_AA1A", 2}, {"PRIOR_A3B", 2},
                   {"CARE_LCK", 8}, {"AA1A", 4},     {"AA3", 8},      {"AA5A", 9},
                   {"AA5B", 12},    {"AA8A", 2},     {"AA8B", 1},     {"AB1", 1},
                   {"AB2", 1},      {"AB3", 1},      {"AB5A", 1},     {"AB5F", 1},
                   {"AB8A", 1},     {"AB8B", 1},     {"AB10A", 1},    {"AB10B", 1},
                   {"AB10F", 1},    {"AB11", 1},     {"AC1A", 1},     {"AC1X", 1},
                   {"AC1Y", 1},     {"A4A", 1},      {"B1", 1},       {"B2A", 1},
                   {"F3D", 1},      {"I3A", 7},      {"I3E", 7},      {"J2A", 1},
                   {"J2B", 1},      {"J3J", 1},      {"K5A", 1},      {"K5B", 1},
                   {"K6A", 1},      {"K6B", 1},      {"N2", 1},       {"N5B", 1},
                   {"S", 3},        {"T1AA", 1},     {"T1B", 1},      {"T1C", 1},
                   {"T1D", 3},      {"T3STATE", 1},  {"U01RA", 2},    {"U01RB", 2},
                   {"U01RC", 2},    {"U01RD", 2},    {"U01RE", 2},    {"U18RA", 2},
                   {"U18RB", 2},    {"U18RC", 2},    {"U18RD", 2},    {"U18NDC", 2},
                   {"VA01A", 1},    {"VA18B", 1},    {"VA19A", 1},    {"VA40B", 1},
                   {"VB4", 1},      {"VELD_OTHR", 1}, {"FILLER2", 1}, {"DATA_END", 1}});
}

// Mirrors the outputs of DeriveAssessmentParms. The strings start as "keep" so a test can tell
// which outputs the derivation wrote and which it left alone.
struct Parms {
    bool hasAB = false, hasAC = false, hasSdata = false, hasab5 = false;
    QString facop = "keep", raps = "keep", tandu = "keep", aa8a = "keep", aa8b = "keep";
};

// Builds a record from the given values on a fresh layout and derives all parameters into one
// Parms.
Parms derive(const QMap<QString, QString>& values) {
    auto items = assessmentLayout();
    Parms p;
    DeriveAssessmentParms(fixture::Record(*items, values), *items, p.hasAB, p.hasAC, p.hasSdata,
                          p.facop, p.raps, p.tandu, p.aa8a, p.aa8b, p.hasab5);
    return p;
}

TEST(AssessmentParms, DerivedByKindAndContent) {
    // A B0 record with AA8A "01" and no other data.
    Parms a = derive({{"REC_ID", "B0"}, {"AA8A", "01"}});
    // Derived AA8A loses its leading zero, so "01" becomes "1".
    EXPECT_EQ(a.aa8a, "1");
    EXPECT_EQ(a.facop, "3");
    EXPECT_TRUE(a.hasAB && a.hasAC && a.hasab5);
    EXPECT_EQ(a.raps, "*");
    EXPECT_EQ(a.tandu, "");

    // Each case sets AA8A, AA8B and a few section items and expects the derived options. With AA8A
    // 01 and AA8B 1, tandu is "T" with no T or U data, "U" with U01RA only, and "*" with both
    // U01RA and T1AA.
    struct Case { QMap<QString, QString> rec; QString facop, raps, tandu; bool ab, ac, ab5; };
    const Case cases[] = {
        {{{"AA8A", "01"}, {"AA8B", "1"}}, "3", "*", "T", true, true, true},
        {{{"AA8A", "01"}, {"AA8B", "1"}, {"U01RA", "PO"}}, "3", "*", "U", true, true, true},
        {{{"AA8A", "01"}, {"AA8B", "1"}, {"U01RA", "PO"}, {"T1AA", "1"}}, "3", "*", "*", true, true, true},
        {{{"AA8A", "05"}, {"VA01A", "1"}}, "0", "*", "", false, false, false},
        {{{"AA8A", "05"}, {"VA01A", "&"}, {"VA18B", "&"}}, "0", "", "", false, false, false},
        {{{"AA8A", "05"}, {"AB5A", "1"}}, "5", "", "", false, false, true},
        {{{"AA8A", "05"}, {"AB1", "1"}, {"AC1A", "1"}}, "3", "", "", true, true, false},
        {{{"AA8A", "06"}, {"AB1", "1"}, {"AB2", "1"}, {"T1AA", "1"}}, "0", "", "", false, false, false},
        {{{"AA8A", "00"}, {"AB3", "1"}, {"AC1A", "1"}}, "", "", "", false, false, false},
        {{{"AA8A", "01"}, {"AA8B", "2"}, {"U01RA", "**"}}, "0", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.rec.value("AA8A") + "/" + c.rec.value("AA8B")).toStdString());
        // Every case is run as a B0 record, so REC_ID is added to a copy of the case values.
        QMap<QString, QString> rec = c.rec;
        rec["REC_ID"] = "B0";
        const Parms p = derive(rec);
        EXPECT_EQ(p.facop, c.facop);
        EXPECT_EQ(p.raps, c.raps);
        EXPECT_EQ(p.tandu, c.tandu);
        EXPECT_EQ(p.hasAB, c.ab);
        EXPECT_EQ(p.hasAC, c.ac);
        EXPECT_EQ(p.hasab5, c.ab5);
    }

    // A blank AA8A is derived as "0", and any value in S sets hasSdata.
    const Parms blank = derive({{"REC_ID", "B0"}, {"S", "1"}});
    EXPECT_EQ(blank.aa8a, "0");
    EXPECT_TRUE(blank.hasSdata);

    // An X0 record leaves every output as it was, so the flags stay false and the strings keep
    // "keep".
    const Parms x0 = derive({{"REC_ID", "X0"}, {"AA8A", "01"}});
    EXPECT_FALSE(x0.hasAB || x0.hasAC || x0.hasab5);
    EXPECT_EQ(x0.facop, "keep");
    EXPECT_EQ(x0.aa8a, "keep");
}

// Stores tandU and RAPs settings in a facility table of a temporary Jet database, then derives
// parameters with that database path.
TEST(AssessmentParms, FacilitySettingsReplaceDerivedOptions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("MDS.MDB");
    auto db = jet::CreateDatabase(path);
    db->CreateTable("facility", {fixture::Field("mdsTandU", jet::FieldType::Text, 1),
                                 fixture::Field("mdsRAPs", jet::FieldType::Text, 1)});
    // RAPs is stored as Null while tandU holds "U".
    db->Execute("INSERT INTO facility (mdsTandU, mdsRAPs) VALUES ('U', Null)");
    db->Close();
    auto items = assessmentLayout();
    QString rec = fixture::Record(*items, {{"REC_ID", "X0"}, {"AA8A", "01"}});
    bool ab, ac, s;
    // raps starts as "*" so the test can show that the Null setting cleared it.
    QString facop, raps = "*", tandu, aa8a, aa8b;
    MDSValidate().SetAssessmentParms2(rec, *items, ab, ac, s, facop, raps, tandu, aa8a, aa8b, path,
                                      true);
    // The facility values take the place of the derived options even for an X0 record. A Null
    // setting comes back as an empty string.
    EXPECT_EQ(tandu, "U");
    EXPECT_EQ(raps, "");
}

// Lists each location as "LOC=flag" using the item's skipme mark. The flag is empty when the item
// was neither skipped (Y) nor marked N.
QString marks(MDSVarCollection& items, const QStringList& locations) {
    QStringList out;
    for (const QString& l : locations) out << l + "=" + items.Item(l)->skipme;
    return out.join(' ');
}

// Builds and splits a record, then runs MarkSkippedItems. The "KIND" entry is not a record item:
// it is taken out of the record and passed as the record kind. tandu, ab5 and ABoptional are
// passed through as given.
std::shared_ptr<MDSVarCollection> marked(const QMap<QString, QString>& values,
                                         const QString& tandu = "*", bool ab5 = false,
                                         bool ABoptional = false) {
    auto items = assessmentLayout();
    QMap<QString, QString> placed = values;
    placed.remove("KIND");
    QString work = fixture::Record(*items, placed);
    // Items must hold their split values before marking, since the marks depend on item data.
    SplitRecordIntoItems(work, *items);
    const QString aa8a = values.value("AA8A"), aa8b = values.value("AA8B");
    // hasAB5 is a global setting read during marking. It is set for this call and reset to false
    // afterwards so other tests do not see it.
    mdsvalid::SetHasAB5(ab5);
    MarkSkippedItems(*items, values.value("KIND"), work, aa8a, aa8b, ABoptional, false, tandu,
                     false, "");
    mdsvalid::SetHasAB5(false);
    return items;
}

TEST(SkippedItems, RecordKindsAndOptions) {
    // B0 record of kind A with AA8A 01. Control items from AT1 to CNT_FILLER are skipped except
    // SUB_REQ, ASMT_LCK is left unmarked, and the AB and AC items are marked N.
    auto b0 = marked({{"REC_ID", "B0"}, {"KIND", "A"}, {"AA8A", "01"}});
    EXPECT_EQ(marks(*b0, {"AT1", "AT3A", "AT4D", "SUB_REQ", "CNT_FILLER", "PRIOR_AA1A", "ASMT_LCK"}),
              "AT1=Y AT3A=Y AT4D=Y SUB_REQ= CNT_FILLER=Y PRIOR_AA1A=Y ASMT_LCK=");
    EXPECT_EQ(marks(*b0, {"AB1", "AB5A", "AC1A", "P_REC_DT"}), "AB1=N AB5A=N AC1A=N P_REC_DT=Y");

    // An M0 record of kind Q with hasAB5 set. AB1 and AC1A are skipped, but AB5A and AB5F stay
    // marked N, and AT1 and PRIOR_AA1A are not marked.
    auto m0 = marked({{"REC_ID", "M0"}, {"KIND", "Q"}, {"AA8A", "05"}}, "*", true);
    EXPECT_EQ(marks(*m0, {"AT1", "AT4A", "PRIOR_AA1A", "AB1", "AB5A", "AB5F", "AC1A"}),
              "AT1= AT4A=Y PRIOR_AA1A= AB1=Y AB5A=N AB5F=N AC1A=Y");

    // An X0 record skips the lock dates, AT3A and the assessment body from AA1A through VELD_OTHR.
    // AT1 and DATA_END stay unmarked.
    auto x0 = marked({{"REC_ID", "X0"}});
    EXPECT_EQ(marks(*x0, {"ASMT_LCK", "AT3A", "AA1A", "VB4", "VELD_OTHR", "AT1", "DATA_END"}),
              "ASMT_LCK=Y AT3A=Y AA1A=Y VB4=Y VELD_OTHR=Y AT1= DATA_END=");

    // A kind D record with AA8A 08 and AB8A 3 skips AB3 and A4A, while AB1, AB2 and AB8B are
    // marked N.
    auto d = marked({{"REC_ID", "B0"}, {"KIND", "D"}, {"AA8A", "08"}, {"AB8A", "3"}});
    EXPECT_EQ(marks(*d, {"AB1", "AB2", "AB3", "AB8B", "A4A"}), "AB1=N AB2=N AB3=Y AB8B=N A4A=Y");
}

TEST(SkippedItems, SectionsTandUAndMedications) {
    // An empty tandu skips the whole T and U sections, even though U01RA holds data.
    auto none = marked({{"REC_ID", "B0"}, {"KIND", "Q"}, {"AA8A", "05"}, {"U01RA", "PO"}}, "");
    EXPECT_EQ(marks(*none, {"T1AA", "T1B", "T1D", "T3STATE", "U01RA", "U01RB", "U18NDC"}),
              "T1AA=Y T1B=Y T1D=Y T3STATE=Y U01RA=Y U01RB=Y U18NDC=Y");

    // With tandu "*", the T and U items are marked N. An item holding data, such as U01RA, stays
    // unmarked, while U18RD and the VA items shown are skipped here.
    auto both = marked({{"REC_ID", "B0"}, {"KIND", "QM"}, {"AA8A", "05"}, {"AA8B", "1"},
                        {"T1B", "1"}, {"U01RA", "PO"}, {"U01RB", "PR"}, {"U18RA", "IM"}});
    EXPECT_EQ(marks(*both, {"T1B", "T1C", "T1D", "U01RA", "U01RB", "U01RC", "U01RD", "U01RE"}),
              "T1B=N T1C=N T1D=N U01RA= U01RB=N U01RC=N U01RD=N U01RE=N");
    EXPECT_EQ(marks(*both, {"U18RB", "U18RC", "U18RD", "U18NDC", "VA19A", "VA40B"}),
              "U18RB=N U18RC=N U18RD=Y U18NDC=N VA19A=Y VA40B=Y");
}

// Puts the tested item after I3A and I3E. The range check for ICD codes looks at where an item
// sits relative to those two, so an item placed third is outside that range.
QStringList valueFindings(const fixture::ItemSpec& spec, const QString& value,
                          bool ignoreExtra = false) {
    auto items = Layout({{"I3A", 7}, {"I3E", 7}, spec});
    MDSErrorSet set;
    CheckValueByType(*items->Item(spec.location), value, *items, set, ignoreExtra);
    return Messages(set);
}

TEST(ValueRules, ByTypeAndItem) {
    // Fixed texts for the three Medicare number findings. Each case adds the quoted value in
    // parentheses.
    const QString m1 = "For a Medicare Number, 1-3 alphabetic characters must be followed by 6 "
                       "or 9 numeric characters.";
    const QString nine = "The first 9 characters of the Medicare Number must be numeric since the "
                         "first character is numeric.";
    const QString railroad =
        "For a Medicare Number, spaces must follow the numbers in a Railroad Number.";
    struct Case { fixture::ItemSpec spec; const char* value; QStringList expected; };
    // Each case gives an item's location, width, range and sometimes a type, a value and the
    // finding texts without their prefix and suffix. The loop adds "ERROR:" and the item
    // description. For example, "-" passes only when the range lists "-", and NUMERIC wants the
    // full width with leading zeros, so "12" in three places fails.
    const Case cases[] = {
        {{"B1", 1, "0,1,-"}, "-", {}},
        {{"B1", 1, "0,1"}, "-", {"The '-' (UTD) character is not allowed for this field. (-)"}},
        {{"AA2", 1, "M,F"}, "m",
         {"The value is required to be upper case. (m)", "The value is out of range. (m)"}},
        {{"AA2", 1, "M,F"}, "F", {}},
        {{"N1", 3, "NUMERIC"}, "12", {"The numeric value must contain leading zeros. (12)"}},
        {{"N1", 3, "NUMERIC"}, "012", {}},
        {{"N1", 3, "NUMERIC"}, "-12", {"The numeric value is out of range. (-12)"}},
        {{"N1", 4, "numeric"}, "1.5", {"The numeric value must contain leading zeros. (1.5)"}},
        {{"N1", 3, "NUMERIC"}, "1Z", {"The value is required to be numeric. (1Z)"}},
        {{"AA1A", 12, "ALPHANUMERIC"}, "O'NEIL", {"The value must be alphanumeric. (O'NEIL)"}},
        {{"AA5A", 9, "TEXT"}, "000000000",
         {"The SSN cannot start with 000. (000000000)", "The SSN cannot be all 0s. (000000000)"}},
        {{"AA5A", 9, "TEXT"}, "1234", {"The SSN must contain 9 digits. (1234)"}},
        {{"AA5A", 9, "TEXT"}, "123456789", {"The SSN cannot be 123456789. (123456789)"}},
        {{"AA5B", 12, "TEXT"}, "123456789A  ", {}},
        {{"AA5B", 12, "TEXT"}, "12345678 ", {nine + " (12345678 )"}},
        {{"AA5B", 12, "TEXT"}, "A123456     ", {}},
        {{"AA5B", 12, "TEXT"}, "AB123456789 ", {}},
        {{"AA5B", 12, "TEXT"}, "ABC123456789", {}},
        {{"AA5B", 12, "TEXT"}, "A12345      ", {m1 + " (A12345      )"}},
        {{"AA5B", 12, "TEXT"}, "ABCD123456  ", {m1 + " (ABCD123456  )"}},
        {{"AA5B", 12, "TEXT"}, "A123456-    ", {railroad + " (A123456-    )"}},
        {{"AA6A", 10, "TEXT"}, "12 34", {"The value cannot have a '-' or a space. (12 34)"}},
        {{"AA7", 10, "TEXT"}, "12 34", {}},
        {{"I3B", 7, "VALID"}, "250.00", {}},  // outside I3A..I3E here
        {{"AA3", 8, "", "DATE"}, "1950", {}},
        {{"AA3", 8, "", "DATE"}, "195013", {"The value is not a valid date. (13/  /1950)"}},
        {{"A3A", 8, "", "DATE"}, "20041301", {"The value is not a valid date. (13/01/2004)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.location.toStdString() + "=" + c.value);
        QStringList expected;
        // Every value finding is an ERROR that ends with "(LOC.LOC description)", the description
        // text the fixture layout gives each item.
        for (const QString& e : c.expected)
            expected << "ERROR:" + e + " (" + c.spec.location + "." + c.spec.location +
                            " description)";
        EXPECT_EQ(valueFindings(c.spec, c.value), expected);
    }
    // Between I3A and I3E the value must be an ICD-9 code.
    auto items = Layout({{"I3A", 7}, {"I3B", 7, "TEXT"}, {"I3E", 7}});
    MDSErrorSet set;
    CheckValueByType(*items->Item("I3B"), "250.00", *items, set, false);
    CheckValueByType(*items->Item("I3B"), " 250.00", *items, set, false);
    EXPECT_EQ(Messages(set), QStringList("ERROR:The value is not a valid ICD9 code. (250.00) "
                                         "(I3B.I3B description)"));
    // With ignoreExtra set, an invalid ASMT_LCK date gives no finding.
    EXPECT_TRUE(valueFindings({"ASMT_LCK", 8, "", "DATE"}, "20041301", true).isEmpty());
}

// The item pass rewrites a range between records; each check must read the range as it is now.
TEST(ValueRules, RangeChangedBetweenChecksIsReadAgain) {
    // The item's range is read again on every check, so changing it between calls changes the
    // result.
    auto items = Layout({{"I3A", 7}, {"I3E", 7}, {"SUB_REQ", 3, "1,2,3"}});
    clsMDSVar& item = *items->Item("SUB_REQ");
    // Runs one check on a fresh set and returns how many findings it produced.
    auto findings = [&](const QString& value) {
        MDSErrorSet set;
        CheckValueByType(item, value, *items, set, false);
        return set.Count();
    };
    EXPECT_EQ(findings("4"), 1);
    item.range = "1,2,3,4";
    EXPECT_EQ(findings("4"), 0);
    // Index 6 is the final '4', so the range becomes "1,2,3,5" without a new assignment, and "4"
    // fails again.
    item.range[6] = QChar('5');  // changed in place
    EXPECT_EQ(findings("4"), 1);
    EXPECT_EQ(findings("3,5"), 0);  // a run of entries counts, as it always did
    // Replacing the list with "numeric" switches the item to the numeric rule, so the zero-padded
    // "012" passes.
    item.range = "numeric";
    EXPECT_EQ(findings("012"), 0);
}

// Runs the checklist and therapy steps over a layout as the item pass does.
QStringList runGroup(const std::vector<fixture::ItemSpec>& specs,
                     const QMap<QString, QString>& values) {
    // Items are 1-based. Each item takes its value from the map, empty if absent, before its
    // checks run. Checklist and therapy checks run in layout order with one shared ChecklistState,
    // so earlier items inform the findings on later ones. Each finding is returned as
    // "order|text", where order is the item's position, or -2 for a group-wide finding.
    auto items = Layout(specs);
    ChecklistState state;
    MDSErrorSet set;
    for (int i = 1; i <= items->Count(); ++i) {
        auto& item = items->Item(i);
        item->data = values.value(item->location);
        CheckChecklistItem(*item, i, item->data, *items, set, state);
        CheckTherapyMinutes(*item, i, *items, set);
    }
    QStringList out;
    for (const auto& e : set) out << QString::number(e->errororder) + "|" + e->errorstring;
    return out;
}

// Builds options prefix+A, prefix+B and so on, each with range "0,1" and type CHECKLIST and each
// naming prefix+Z, followed by prefix+Z last. The tests treat prefix+Z as the none-of-the-above
// item.
std::vector<fixture::ItemSpec> group(const QString& prefix, int options) {
    std::vector<fixture::ItemSpec> g;
    for (int k = 0; k < options; ++k)
        g.push_back({prefix + QChar('A' + k), 1, "0,1", "CHECKLIST", k + 2, prefix + "Z"});
    g.push_back({prefix + "Z", 1, "0,1", "CHECKLIST", 1});
    return g;
}

TEST(Checklists, NoneOfTheAboveAndEmptyGroups) {
    const QString noa = "The value cannot be checked, since none of the above is also checked. (1)";
    // GZ (none of the above) is checked together with GC, so the finding is placed on GC at
    // position 3.
    EXPECT_EQ(runGroup(group("G", 3), {{"GA", "0"}, {"GB", "0"}, {"GC", "1"}, {"GZ", "1"}}),
              QStringList("3|ERROR:" + noa + " (GC.GC description)"));
    // GA checked with GZ gives the same finding on GA at position 1. The blank GB and GC are not
    // reported.
    EXPECT_EQ(runGroup(group("G", 3), {{"GA", "1"}, {"GZ", "1"}}),
              QStringList("1|ERROR:" + noa + " (GA.GA description)"));
    // All options and GZ set to 0 gives one finding on GZ at position 4: at least one box must be
    // checked.
    EXPECT_EQ(runGroup(group("G", 3), {{"GA", "0"}, {"GB", "0"}, {"GC", "0"}, {"GZ", "0"}}),
              QStringList("4|ERROR:There are no values for the checklist; at least one option "
                          "must be checked. (0) (GZ.GZ description)"));
    // An entirely blank group gives no findings at all.
    EXPECT_TRUE(runGroup(group("G", 3), {}).isEmpty());
    // J3's last box may be checked with the others.
    auto j3 = group("J3", 2);
    j3.back().location = "J3J";
    EXPECT_TRUE(runGroup(j3, {{"J3A", "1"}, {"J3B", "1"}, {"J3J", "1"}}).isEmpty());
}

TEST(Checklists, UnableToDetermineInI1AndMpafBlankWarning) {
    // An I1 group with I1A, I1B and I1RR last. A "-" (unable to determine) among the options, with
    // I1RR not "-", gives one group-wide finding at order -2.
    auto i1 = group("I1", 2);
    i1.front().location = "I1A";
    i1.back().location = "I1RR";
    const QString utd = "-2|ERROR:Some items for item I1 are UTD, so I1rr must also be UTD.";
    EXPECT_EQ(runGroup(i1, {{"I1A", "-"}, {"I1B", "0"}}), QStringList(utd));
    // No finding when I1RR is also "-", and none when another option (I1B) is checked.
    EXPECT_TRUE(runGroup(i1, {{"I1A", "-"}, {"I1RR", "-"}}).isEmpty());
    EXPECT_TRUE(runGroup(i1, {{"I1A", "-"}, {"I1B", "1"}}).isEmpty());

    auto g = group("G", 2);
    auto items = Layout(g);
    g.back().location = "GZ";
    // The MPAF option is a global setting. It is set to "M" for this run and cleared afterwards so
    // other tests do not see it.
    mdsvalid::SetMPAFoption("M");
    auto noaOptional = Layout(g);
    // GZ is given MPAF option "S". The loop below gives GA and GB "0" and leaves GZ blank, and the
    // only expected finding is the warning naming GA and GB.
    noaOptional->Item("GZ")->MPAFoption = "S";
    ChecklistState state;
    MDSErrorSet set;
    // Runs only the checklist step, in layout order with one shared state, the same way runGroup
    // does.
    for (int i = 1; i <= noaOptional->Count(); ++i) {
        auto& item = noaOptional->Item(i);
        item->data = i < 3 ? "0" : "";
        CheckChecklistItem(*item, i, item->data, *noaOptional, set, state);
    }
    mdsvalid::SetMPAFoption("");
    EXPECT_EQ(Messages(set), QStringList("WARNING:The following items are all blank: GA;GB.  "
                                         "Check to make sure this is correct."));
}

TEST(Checklists, TherapyMinutes) {
    // P1BAA holds days and P1BAB minutes. T1C and T1D are checked as a pair: T1D must be 0 when
    // T1C's days are 0, and not 0 otherwise.
    const std::vector<fixture::ItemSpec> p1 = {{"P1BAA", 1}, {"P1BAB", 4}, {"T1C", 2}, {"T1D", 3}};
    // 99 minutes over 0 days breaks the rule that more than 98 minutes needs at least one day. The
    // finding is placed on the days item at position 1.
    EXPECT_EQ(runGroup(p1, {{"P1BAA", "0"}, {"P1BAB", "0099"}}),
              QStringList("1|ERROR:The days must be >= 1 when the minutes exceed 98. (0) "
                          "(P1BAA.P1BAA description)"));
    // 2 days need at least 15 * 2 = 30 minutes, so 25 fails on the minutes item.
    EXPECT_EQ(runGroup(p1, {{"P1BAA", "2"}, {"P1BAB", "0025"}}),
              QStringList("2|ERROR:The minutes must be >= 15 * number of days administered. "
                          "(0025) (P1BAB.P1BAB description)"));
    // 1500 minutes exceeds the 1440 limit.
    EXPECT_EQ(runGroup(p1, {{"P1BAA", "1"}, {"P1BAB", "1500"}}),
              QStringList("2|ERROR:Therapy minutes/days must be <= 1440. (1500) "
                          "(P1BAB.P1BAB description)"));
    EXPECT_EQ(runGroup(p1, {{"T1C", "00"}, {"T1D", "010"}}),
              QStringList("4|ERROR:The value must be 0 since the number of days is 0. (010) "
                          "(T1D.T1D description)"));
    EXPECT_EQ(runGroup(p1, {{"T1C", "02"}, {"T1D", "000"}}),
              QStringList("4|ERROR:The value cannot be 0 since the number of days is not 0. "
                          "(000) (T1D.T1D description)"));
    EXPECT_TRUE(runGroup(p1, {{"T1C", "00"}, {"T1D", "000"}}).isEmpty());
    // A blank T1C gives no T1D finding, even with a non-zero T1D.
    EXPECT_TRUE(runGroup(p1, {{"T1D", "010"}}).isEmpty());
}

}  // namespace

namespace {

// The edits over the layout the program ships.
TEST(ShippedLayout, TrailerCountAndSkippedRecordControlItems) {
    // Checks the trailer and skip edits against the dictionary the program ships. The test is
    // skipped when MDS_BIN_DIR is unset or has no MDSDICT.MDB.
    const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
    const QString path = bin + "/MDSDICT.MDB";
    if (bin.isEmpty() || !QFile::exists(path)) GTEST_SKIP() << "no shipped dictionary";
    MDSValidate v;
    v.LoadCollections(path, QString(), bin);
    auto trailer = v.TrailerVars();
    const auto& tot = trailer->Item("TOT_REC");
    // Builds a 1814-character trailer with "Z0", the count 12 zero-padded to TOT_REC's width and
    // '%' at DATA_END. A well-formed count with 12 imported records should give no findings.
    QString rec(1814, QChar(' '));
    rec.replace(0, 2, "Z0");
    rec.replace(tot->start_pos - 1, tot->mdslen, QString("12").rightJustified(tot->mdslen, '0'));
    rec.replace(trailer->Item("DATA_END")->start_pos - 1, 1, "%");
    MDSErrorSet set;
    v.Errorcheck_MDS_Trailer(12, rec, *trailer, set);
    EXPECT_EQ(Messages(set), QStringList());

    auto items = v.MDSVars();
    // A blank B0 record of kind A with AA8A 01 and an empty tandu. The loop walks items by
    // ExportOrder from AT1 to CNT_FILLER, using those numbers as Item indexes, and collects each
    // item not marked Y.
    QString data(1814, QChar(' '));
    data.replace(0, 2, "B0");
    SplitRecordIntoItems(data, *items);
    MarkSkippedItems(*items, "A", data, "01", "", false, false, "", false, "");
    const int first = items->Item("AT1")->ExportOrder, last = items->Item("CNT_FILLER")->ExportOrder;
    QStringList unmarked;
    for (int i = first; i <= last; ++i)
        if (items->Item(i)->skipme != "Y") unmarked << items->Item(i)->location;
    // Of the control items, only SUB_REQ is left unskipped, and the empty tandu skips both the T
    // and U sections.
    EXPECT_EQ(unmarked, QStringList("SUB_REQ"));
    EXPECT_EQ(items->Item("U01RA")->skipme, "Y");
    EXPECT_EQ(items->Item("T1AA")->skipme, "Y");
}

}  // namespace
