// The record builder over the shipped dictionary and a copy of the shipped,
// empty data store with the assessment's rows inserted per test.
#include "platform/jet/jet.h"
#include "platform/ui/testing.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/build1814record.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/recordbuilder.h"
#include "shared/messagetable.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Every inserted row carries this qid, and buildStored selects the rows back by it.
const QString kQid = QStringLiteral("Q1");

// Each test works on a private, writable copy of the shipped data store and a freshly loaded item
// dictionary.
class RecordBuild : public ::testing::Test {
protected:
    void SetUp() override {
        const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
        const QString dict = QDir(bin).filePath("MDSDICT.MDB");
        const QString store = QDir(bin).filePath("MDS.MDB");
        // Tests skip rather than fail when MDS_BIN_DIR is unset or either database is missing.
        if (bin.isEmpty() || !QFile::exists(dict) || !QFile::exists(store))
            GTEST_SKIP() << "no shipped databases";
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("MDS.MDB");
        ASSERT_TRUE(QFile::copy(store, path));
        // Makes the copy writable by the owner so that tests can insert, update and delete rows.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = jet::OpenDatabase(path);
        LoadDataItems(items, dict, QString());
        // The dictionary's last item must end exactly at the record length; tests that change an
        // item's length compensate through FILLER2 to keep this true.
        ASSERT_EQ(items.Item(items.Count())->EndPos, MDS1814RecordLength);
    }

    // Adds the qid to every row, and REABSTRA "0" to every row outside MDS. Column names go
    // through SqlName, and values are bound as parameters.
    void insert(const QString& table, Row values) {
        values.insert("qid", kQid);
        if (table != "MDS") values.insert("REABSTRA", "0");
        QStringList names, marks;
        jet::Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << jet::SqlName(it.key());
            marks << "?";
            params.add(it.value());
        }
        db->Execute("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" +
                        marks.join(", ") + ")",
                    params);
    }

    // Inserts the assessment (defaults: an admission by SMITH) and builds it.
    bool build(Row mds, const Row& mdss1 = {}, const QString& mpafOption = {}) {
        // Each default is filled only when the test has not supplied that column.
        if (!mds.contains("REC_ID")) mds.insert("REC_ID", "B0");
        if (!mds.contains("REC_TYPE")) mds.insert("REC_TYPE", "A");
        if (!mds.contains("MDSAA1C")) mds.insert("MDSAA1C", "SMITH");
        insert("MDS", mds);
        insert("MDSS1", mdss1);
        return buildStored(mpafOption);
    }

    // Reads the stored rows back as snapshots, clears the previous output and calls
    // Build1814Record directly, so it can rebuild after rows have been updated.
    bool buildStored(const QString& mpafOption = {}) {
        auto mdsRow = db->OpenRecordset("SELECT * FROM MDS WHERE qid = ?",
                                        jet::RecordsetType::Snapshot, {kQid});
        auto mdss1Row = db->OpenRecordset("SELECT * FROM MDSS1 WHERE qid = ?",
                                          jet::RecordsetType::Snapshot, {kQid});
        record.clear();
        return Build1814Record(*mdsRow, *mdss1Row, items, record, *db, mpafOption);
    }

    clsMDSVar& item(const QString& location) { return *items.Item(location); }
    std::string data(const QString& location) { return items.Item(location)->data.toStdString(); }
    // The item's characters in the built record.
    std::string inRecord(const QString& location) {
        const clsMDSVar& v = item(location);
        // StartPos is 1-based, hence the −1; an item at StartPos 1 with length 2 reads mid(0, 2).
        return record.mid(v.StartPos - 1, v.length).toStdString();
    }

    // Declared before db, so the database is destroyed before the temporary directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    MDSVarCollection items;
    QString record;
};

TEST_F(RecordBuild, ConvertsAndPadsEachKindOfValue) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Lower-case text with embedded blanks; the expected S item is upper-cased and padded to 300
    // characters.
    const QString section = "sect s  " + QString(20, QChar(' ')) + "x";
    ASSERT_TRUE(build({{"MDSAA3", "03/15/2004"},
                       {"MDSK2B", "5"},
                       {"MDSK2A", "12"},
                       {"MDSI3A", "250.0"},
                       {"MDSI3B", "E8809"},
                       {"MDSI3C", " V101"},
                       {"MDSAA1A", "-"},
                       {"MDSAA1C", "smith"},
                       {"MDSAA1D", "jr."},
                       {"MDSAB5", "010100"},
                       {"MDSAA8A", "01"},
                       {"MDSA4A", "2004"}},
                      {{"MDSS", section}, {"MDSP5", "3"}}));
    EXPECT_EQ(record.size(), MDS1814RecordLength);
    EXPECT_TRUE(record.endsWith("%\r\n"));

    const struct {
        const char* location;
        QString expected;
    } cases[] = {
        {"REC_ID", "B0"},
        {"AA3", "20040315"},                        // date as YYYYMMDD
        {"A4A", "2004    "},                        // not MM/DD/YYYY: kept as it is
        {"K2B", "005"},                             // edit type 7: zero-filled
        {"K2A", "12"},                              // ... already full
        {"P5", "03"},                               // ... from the continuation row
        {"I3A", " 250.0 "},                         // code: one blank in front
        {"I3B", "E8809  "},                         // E code: none
        {"I3C", " V101  "},                         // leading blank kept
        {"AA1A", QString(12, QChar('-'))},          // "-" fills the item
        {"AA1C", "SMITH" + QString(13, QChar(' '))},  // upper-cased, left-justified
        {"AA1D", "jr."},                            // fills the item: case kept
        {"AB5F", "0"},                              // boxes by their place in the group
        {"AB5A", "1"},
        {"AB5B", "0"},
        {"AB5C", "1"},
        {"AB1", QString(8, QChar(' '))},            // empty: blanks of the width
        {"AT5A", QString(12, QChar(' '))},          // correction item, no request
        {"S", ("SECT S  " + QString(20, QChar(' ')) + "X").leftJustified(300, ' ')},
        {"DATA_END", "%"},
        {"CRG_RTN", "\r"},
        {"LN_FD", "\n"},
    };
    // Each value must match both the item's data and the item's slice of the built record.
    for (const auto& c : cases) {
        EXPECT_EQ(data(c.location), c.expected.toStdString()) << c.location;
        EXPECT_EQ(inRecord(c.location), c.expected.toStdString()) << c.location;
    }
}

TEST_F(RecordBuild, IcdCodesInASixWideItem) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Keep the record at its length: what I3A and I3B lose, FILLER2 takes.
    item("I3A").length = 6;
    item("I3B").length = 6;
    item("FILLER2").length = static_cast<std::int16_t>(item("FILLER2").length + 2);
    ASSERT_TRUE(build({{"MDSI3A", "250.0"}, {"MDSI3B", "E8809"}}));
    EXPECT_EQ(data("I3A"), " 250.0");
    EXPECT_EQ(data("I3B"), "E8809 ");
}

// Boxes the quarterly form leaves out are one blank whatever the row holds.
TEST_F(RecordBuild, QuarterlyFormLeavesOutMarkedBoxes) {
    const struct {
        const char* recType;
        const char* qType;
        QString clsMDSVar::*mark;
        const char* expected;
    } cases[] = {
        {"Q", "STD", &clsMDSVar::status_q, " "},
        {"QO", "STD", &clsMDSVar::status_qo, " "},
        {"Q", "STD", &clsMDSVar::status_qo, "1"},
        {"QO", "STD", &clsMDSVar::status_q, "1"},
        {"Q", "STATE", &clsMDSVar::stateoption, " "},
        {"Q", "MPAF", &clsMDSVar::MPAFoption, " "},
        {"Q", "RUG95", &clsMDSVar::rug95option, " "},
        {"QO", "RUG97", &clsMDSVar::rug97option, " "},
        {"Q", "RUG95", &clsMDSVar::rug97option, "1"},
        {"A", "STD", &clsMDSVar::status_q, "1"},
        {"QM", "STD", &clsMDSVar::status_q, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.recType) + "/" + c.qType);
        ui::testing::ScriptedPrompterGuard prompts;
        // Rows from the previous iteration are deleted so that each build reads exactly one
        // assessment.
        db->Execute("DELETE FROM MDS");
        db->Execute("DELETE FROM MDSS1");
        clsMDSVar& box = item("A7D");
        // A7D is shared by every iteration, so all marks are reset before each case sets its own.
        for (QString clsMDSVar::*m : {&clsMDSVar::status_q, &clsMDSVar::status_qo,
                                      &clsMDSVar::stateoption, &clsMDSVar::MPAFoption,
                                      &clsMDSVar::rug95option, &clsMDSVar::rug97option})
            box.*m = "A";
        // A pointer to member selects which option field this case marks.
        box.*c.mark = "S";
        EXPECT_TRUE(build({{"REC_TYPE", c.recType},
                           {"MDSQTYPE", c.qType},
                           {"MDSA7", "1111111111"}}));
        EXPECT_EQ(data("A7D"), c.expected);
    }
}

// Modified quarterly and other-reason records follow the facility's MPAF
// choice; a box left blank under it is "0" where its group's none-of-above
// box is left out.
TEST_F(RecordBuild, MpafChoiceBlanksAndZeroesBoxes) {
    const struct {
        const char* recType;
        const char* qType;
        const char* option;
        const char* mpaf;      // A7D
        const char* state;     // A7D
        const char* noaMpaf;   // A7J
        const char* noaState;  // A7J
        const char* stored;    // MDSA7
        const char* expected;  // A7D
    } cases[] = {
        {"OM", "", "F", "S", "X", "A", "X", "1111111111", " "},
        {"OM", "", "", "S", "X", "A", "X", "1111111111", "1"},
        {"QM", "", "M", "S", "X", "A", "X", "1111111111", " "},
        {"QM", "", "S", "S", "X", "A", "X", "1111111111", "1"},
        {"QM", "", "S", "A", "S", "A", "X", "1111111111", " "},
        {"QM", "", "M", "A", "X", "S", "X", "", "0"},
        {"Q", "MPAF", "", "A", "X", "S", "X", "", "0"},
        {"QM", "", "S", "A", "O", "A", "S", "", "0"},
        {"QM", "", "S", "A", "R", "A", "S", "", "0"},
        {"QM", "", "S", "A", "X", "A", "S", "", " "},
        {"QM", "", "M", "A", "X", "A", "X", "", " "},
        {"A", "", "M", "A", "X", "S", "X", "", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.recType) + " option " + c.option + " A7D " + c.mpaf + "/" +
                     c.state);
        ui::testing::ScriptedPrompterGuard prompts;
        db->Execute("DELETE FROM MDS");
        db->Execute("DELETE FROM MDSS1");
        // Links A7D to A7J as its group's none-of-above box, with each box given its own MPAF
        // marks per case.
        item("A7D").MPAFoption = c.mpaf;
        item("A7D").mpafstate = c.state;
        item("A7D").checklist_noa = "A7J";
        item("A7J").MPAFoption = c.noaMpaf;
        item("A7J").mpafstate = c.noaState;
        for (QString clsMDSVar::*m : {&clsMDSVar::status_q, &clsMDSVar::stateoption,
                                      &clsMDSVar::rug95option, &clsMDSVar::rug97option})
            item("A7D").*m = "A";
        // The case's option is passed as the build's MPAF option rather than stored in a row.
        EXPECT_TRUE(build({{"REC_TYPE", c.recType}, {"MDSQTYPE", c.qType}, {"MDSA7", c.stored}},
                          {}, c.option));
        EXPECT_EQ(data("A7D"), c.expected);
    }
}

TEST_F(RecordBuild, ChecklistGroupRules) {
    const struct {
        const char* name;
        Row row;
        QMap<QString, QString> expected;
    } cases[] = {
        {"AB10 not applicable", {{"MDSAB10", "110000"}},
         {{"AB10A", "1"}, {"AB10B", " "}, {"AB10F", " "}}},
        {"AB10 answered", {{"MDSAB10", "101000"}}, {{"AB10A", "0"}, {"AB10B", "1"}}},
        {"AC1 only dashes", {{"MDSAC1G1", "--------"}, {"MDSAC1Y", "1"}}, {{"AC1Y", "1"}}},
        {"AC1 answered", {{"MDSAC1G3", "000100"}, {"MDSAC1Y", "1"}}, {{"AC1Y", "0"}}},
        {"I1 none of above", {{"MDSI1RR", "1"}, {"MDSI1D", "01000000"}},
         {{"I1D", "0"}, {"I1E", "0"}, {"I1A", "0"}, {"I1RR", "0"}, {"I3A", QString(7, ' ')}}},
        {"I1 none of above alone", {{"MDSI1RR", "1"}}, {{"I1A", "0"}, {"I1RR", "1"}}},
        {"I1 answered", {{"MDSI1Q", "1000000000000"}},
         {{"I1A", "0"}, {"I1D", "0"}, {"I1RR", "0"}}},
        {"I1 unanswered", {}, {{"I1A", " "}, {"I1RR", " "}}},
    };
    // Only the listed items are checked in each case; every case starts from empty tables.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::testing::ScriptedPrompterGuard prompts;
        db->Execute("DELETE FROM MDS");
        db->Execute("DELETE FROM MDSS1");
        EXPECT_TRUE(build(c.row));
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(data(it.key()), it.value().toStdString()) << it.key().toStdString();
    }
}

TEST_F(RecordBuild, RapSummaryItems) {
    const struct {
        const char* recType;
        const char* raps;
        const char* va01a;
        const char* expected;
    } cases[] = {
        {"A", "*", "", "0"},
        {"A", "*", "1", "1"},
        {"Q", "", "", " "},
        {"OO", "", "", " "},
        {"A", "", "", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.recType) + " RAPs " + c.raps);
        ui::testing::ScriptedPrompterGuard prompts;
        db->Execute("DELETE FROM MDS");
        db->Execute("DELETE FROM MDSS1");
        // VA01A depends on both the RAPS mark and the continuation row's value. VA18B is "0" only
        // when RAPS is "*".
        EXPECT_TRUE(build({{"REC_TYPE", c.recType}, {"MDSRAPS", c.raps}}, {{"MDSVA01A", c.va01a}}));
        EXPECT_EQ(data("VA01A"), c.expected);
        EXPECT_EQ(data("VA18B"), c.raps == std::string("*") ? "0" : " ");
    }
}

// The correction request: items of its own table come from it; an
// inactivation blanks the assessment's ranges and skips the box rules.
TEST_F(RecordBuild, CorrectionRequests) {
    ui::testing::ScriptedPrompterGuard prompts;
    const Row assessment = {{"REC_ID", "M0"},        {"MDSRAPS", "*"},
                            {"ASMT_LCK", "01/02/2004"}, {"SFTW_ID", "ACME"},
                            {"MDSAA1A", "JOHN"},     {"MDSI1RR", "1"}};
    insert("MDSCORR", {{"MDSAT1", "1"}, {"MDSAT2", "1"}, {"MDSAT3", "01000"},
                       {"P_AA1C", "SMYTH"}, {"P_AA1D", " jr"}});
    // A value that fills its item once trimmed loses the blanks around it.
    item("PRIOR_AA1D").length = 2;
    item("FILLER2").length = static_cast<std::int16_t>(item("FILLER2").length + 1);
    ASSERT_TRUE(build(assessment));
    EXPECT_EQ(data("AT1"), "01");
    EXPECT_EQ(data("AT3A"), "1");
    EXPECT_EQ(data("PRIOR_AA1C"), ("SMYTH" + QString(13, ' ')).toStdString());
    EXPECT_EQ(data("PRIOR_AA1D"), "jr");
    EXPECT_EQ(data("ASMT_LCK"), "20040102");
    EXPECT_EQ(data("AA1A"), ("JOHN" + QString(8, ' ')).toStdString());
    EXPECT_EQ(data("I1A"), "0");
    EXPECT_EQ(data("VA01A"), "0");

    // Turns the same request into an inactivation and rebuilds from the stored rows without
    // inserting again.
    db->Execute("UPDATE MDSCORR SET MDSAT2 = '2'");
    db->Execute("UPDATE MDS SET REC_ID = 'X0'");
    ASSERT_TRUE(buildStored());
    EXPECT_EQ(data("REC_ID"), "X0");
    EXPECT_EQ(data("AT1"), "01");
    EXPECT_EQ(data("AT2"), "2");
    EXPECT_EQ(data("PRIOR_AA1C"), ("SMYTH" + QString(13, ' ')).toStdString());
    // Compared after trimming, so blanks of any width count as blanked.
    for (const char* blanked : {"ASMT_LCK", "P_REC_DT", "AT3A", "AT3E", "AA1A", "AA1C", "I1A",
                                "I1RR", "VA01A", "VB4", "VELD_OTHR", "FILLER2"})
        EXPECT_EQ(QString::fromStdString(data(blanked)).trimmed().toStdString(), "") << blanked;
    EXPECT_EQ(data("SFTW_ID"), ("ACME" + QString(5, ' ')).toStdString());
    EXPECT_TRUE(record.endsWith("%\r\n"));
}

TEST_F(RecordBuild, WrongRecordLengthIsReportedWithTheResident) {
    ui::testing::ScriptedPrompterGuard prompts;
    prompts->expectBox(mds::MessageTable(104) + "(Q1, SMITH)", ui::vbOK);
    // One extra character in FILLER2 makes the record one character too long, which makes the
    // build report message 104 with the qid and name, and return false.
    item("FILLER2").length = static_cast<std::int16_t>(item("FILLER2").length + 1);
    EXPECT_FALSE(build({}));
    EXPECT_EQ(record.size(), MDS1814RecordLength + 1);
    EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);
}

TEST_F(RecordBuild, OverlongCodeIsReportedAndTheBuildGoesOn) {
    ui::testing::ScriptedPrompterGuard prompts;
    prompts->expectBox("The length of the data is too long for MDSI3A", ui::vbOK);
    prompts->expectBox(mds::MessageTable(104) + "(Q1, SMITH)", ui::vbOK);
    // I3A shrinks by three and FILLER2 grows by three, but the five-character code still goes in
    // whole. The record therefore ends up one character longer.
    item("I3A").length = 4;
    item("FILLER2").length = static_cast<std::int16_t>(item("FILLER2").length + 3);
    EXPECT_FALSE(build({{"MDSI3A", "250.0"}}));
    EXPECT_EQ(data("I3A"), "250.0");
    EXPECT_TRUE(record.endsWith("%\r\n"));
    EXPECT_EQ(record.size(), MDS1814RecordLength + 1);
}

// A value that cannot fit, or a column the row lacks, ends the build.
TEST_F(RecordBuild, FailuresEndTheBuild) {
    const struct {
        const char* name;
        const char* location;
        int length;
        const char* field;
        Row row;
    } cases[] = {
        {"text too long", "AA1C", 3, nullptr, {}},
        {"number too wide", "K2B", 2, nullptr, {{"MDSK2B", "123"}}},
        {"missing column", "AA1B", 1, "NO_SUCH_COLUMN", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::testing::ScriptedPrompterGuard prompts;
        prompts->expectBox("The build of the MDS submission string failed for Q1 SMITH.",
                           ui::vbOK);
        db->Execute("DELETE FROM MDS");
        db->Execute("DELETE FROM MDSS1");
        // Reloads the dictionary because the previous case changed an item's length or field name.
        items = MDSVarCollection();
        LoadDataItems(items, qEnvironmentVariable("MDS_BIN_DIR") + "/MDSDICT.MDB", QString());
        item(c.location).length = static_cast<std::int16_t>(c.length);
        if (c.field) item(c.location).fieldname = c.field;
        EXPECT_FALSE(build(c.row));
        // The record stops just before the failing item, so its length is that item's StartPos −
        // 1.
        EXPECT_EQ(record.size(), item(c.location).StartPos - 1);
    }
}

// What is built cuts back into the same items, and the inactivation request
// passes the record check.
TEST_F(RecordBuild, RoundTripAndRecordCheck) {
    ui::testing::ScriptedPrompterGuard prompts;
    insert("MDSCORR", {{"MDSAT1", "1"},
                       {"MDSAT2", "2"},
                       {"MDSAT4", "0100"},
                       {"MDSAT5A", "JANE"},
                       {"MDSAT5B", "DOE"},
                       {"MDSAT6", "02/01/2004"},
                       {"P_AA1A", "JOHN"},
                       {"P_AA1C", "SMITH"},
                       {"P_AA2", "1"},
                       {"P_AA3", "07/04/1920"},
                       {"P_AA5A", "123456789"},
                       {"P_AA8A", "01"},
                       {"P_A3A", "01/15/2004"}});
    const Row mds = {{"REC_ID", "X0"},      {"REC_TYPE", "X"},      {"SFTW_ID", "123456789"},
                     {"VCODE1", "2.0A"},    {"VCODE2", "1.10"},     {"SFT_VER", "1.0"},
                     {"FAC_ID", "FAC01"},   {"FAC_DOCC", "D1"},     {"RES_ID", "R1"},
                     {"MDSAA1C", "SMITH"},  {"MDSAA3", "07/04/1920"}};
    ASSERT_TRUE(build(mds));

    QMap<QString, QString> built;
    for (const auto& v : items) built.insert(v->location, v->data);
    QString copy = record;
    MDSVarCollection cut;
    LoadDataItems(cut, qEnvironmentVariable("MDS_BIN_DIR") + "/MDSDICT.MDB", QString());
    // Splits the built record into a freshly loaded dictionary and compares each item with what
    // the build stored, ignoring padding.
    SplitRecordIntoItems(copy, cut);
    for (const auto& v : cut)
        EXPECT_EQ(v->data.trimmed().toStdString(), built.value(v->location).trimmed().toStdString())
            << v->location.toStdString();
    const QMap<QString, QString> stored = {
        {"REC_ID", "X0"},        {"AT2", "2"},           {"AT4A", "1"},
        {"AT5A", "JANE"},        {"AT6", "20040201"},    {"PRIOR_AA1C", "SMITH"},
        {"PRIOR_AA3", "19200704"}, {"PRIOR_A3A", "20040115"}, {"FAC_ID", "FAC01"},
        {"VCODE2", "1.10"}};
    // Checks stored values after conversion, such as dates rewritten as YYYYMMDD.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(cut.Item(it.key())->data.trimmed().toStdString(), it.value().toStdString())
            << it.key().toStdString();

    MDSValidate check;
    check.LoadCollections(qEnvironmentVariable("MDS_BIN_DIR") + "/MDSDICT.MDB", QString(), {});
    MDSErrorSet findings;
    check.Errorcheck_MDS_MPAF_Ver2(record, *check.MDSVars(), false, false, findings, false, "STD",
                                   false, true, false, "", false, false, "", "", false, false);
    QStringList messages;
    for (const auto& e : findings) messages << e->errorstring;
    // The inactivation record must pass the validation service's check with no findings at all.
    EXPECT_EQ(messages.join("\n").toStdString(), "");
}

TEST_F(RecordBuild, InstalledAsTheValidationServiceBuilder) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Removes any installed builder first, so the builder under test is the one
    // InstallRecordBuilder puts in place.
    const RecordBuilder previous = SetRecordBuilder({});
    InstallRecordBuilder();
    insert("MDS", {{"REC_ID", "B0"}, {"REC_TYPE", "A"}, {"MDSAA1C", "SMITH"}});
    insert("MDSS1", {});
    auto mdsRow = db->OpenRecordset("SELECT * FROM MDS", jet::RecordsetType::Snapshot);
    auto mdss1Row = db->OpenRecordset("SELECT * FROM MDSS1", jet::RecordsetType::Snapshot);
    MDSValidate v;
    QString out;
    const rt::Variant built = v.Init_ArrayData_from_MDS_MDB(*mdsRow, *mdss1Row, items, out, *db);
    // Restores the previous process-wide builder before the expectations, so later tests see it
    // whatever the results.
    SetRecordBuilder(previous);
    EXPECT_TRUE(built.toBool());
    EXPECT_EQ(out.size(), MDS1814RecordLength);
    EXPECT_EQ(data("AA1C"), ("SMITH" + QString(13, ' ')).toStdString());
}

}  // namespace
