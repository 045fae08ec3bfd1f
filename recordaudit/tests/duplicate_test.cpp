// The duplicate-assessment test against a small data store.
#include "fixtures.h"
#include "platform/jet/jet.h"
#include "platform/ui/testing.h"
#include "recordaudit/mdsvalidate.h"
#include "samplerecords.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture::Field;
using fixture::Messages;
using jet::FieldType;

namespace {

// Tests MDSValidate::AsmtIsDupe against a temporary MDS.MDB that holds RESIDENTS, MDS and MDSS1
// tables. SetUp creates the tables and one resident, id 7, MARY O'BRIEN. assessment() adds MDS
// rows for that resident, record() builds a fixed-width record from the seven-item layout with
// dates written as yyyymmdd, and dupe() runs the check with a fresh validator and error set and
// returns its messages. A finding is the single message "FATAL:Duplicate assessment", and every
// other result here is an empty list.
class DuplicateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = jet::CreateDatabase(dir_.filePath("MDS.MDB"));
        db_->CreateTable("RESIDENTS", {Field("kel_resid", FieldType::Text, 10),
                                       Field("mdsaa1a", FieldType::Text, 12),
                                       Field("mdsaa1c", FieldType::Text, 18),
                                       Field("mdsaa2", FieldType::Text, 1),
                                       Field("mdsaa3", FieldType::Text, 10)});
        db_->CreateTable("MDS", {Field("qid", FieldType::Text, 20), Field("reabstra", FieldType::Text, 2),
                                 Field("mdsaa8a", FieldType::Text, 2), Field("mdsaa8b", FieldType::Text, 1),
                                 Field("mdsa3a", FieldType::Text, 10), Field("mdsa4a", FieldType::Text, 10),
                                 Field("actionrs", FieldType::Text, 1)});
        db_->CreateTable("MDSS1", {Field("qid", FieldType::Text, 20), Field("reabstra", FieldType::Text, 2),
                                   Field("mdsr4", FieldType::Text, 10)});
        resident("7", "MARY", "O'BRIEN");
    }

    void resident(const QString& id, const rt::Variant& first, const QString& last) {
        // Sex '2' and birth '03/14/1925' are fixed and match the record's AA2 and AA3 (19250314).
        // The first name is a Variant so that a Null can be stored.
        db_->Execute("INSERT INTO RESIDENTS VALUES (?, ?, ?, '2', '03/14/1925')", {id, first, last});
    }
    void assessment(const QString& qid, const QString& aa8a, const rt::Variant& aa8b,
                    const QString& a3a, const QString& status = "5") {
        // Each row gets reabstra '0' and mdsa4a '01/20/2004'; status "5" is used unless the caller
        // gives another.
        db_->Execute("INSERT INTO MDS VALUES (?, '0', ?, ?, ?, '01/20/2004', ?)",
                     {qid, aa8a, aa8b, a3a, status});
    }

    QString record(const QString& first = "MARY", const QString& a3a = "20040112") {
        // A3A 20040112 matches a stored mdsa3a of '01/12/2004', R4 20040125 matches mdsr4
        // '01/25/2004', and A4A 20040120 matches mdsa4a.
        return fixture::Record(*items_, {{"AA1A", first},
                                         {"AA1C", "O'BRIEN"},
                                         {"AA2", "2"},
                                         {"AA3", "19250314"},
                                         {"A3A", a3a},
                                         {"R4", "20040125"},
                                         {"A4A", "20040120"}});
    }

    QStringList dupe(const QString& rec, const QString& aa8a, const QString& aa8b,
                     bool fromDataEntry) {
        MDSErrorSet set;
        MDSValidate v;
        // A new validator and error set are used for each call, so findings never carry over
        // between checks.
        v.AsmtIsDupe(rec, *items_, *db_, set, aa8a, aa8b, fromDataEntry);
        return Messages(set);
    }

    QTemporaryDir dir_;
    std::shared_ptr<jet::Database> db_;
    std::shared_ptr<MDSVarCollection> items_ = fixture::Layout(
        {{"AA1A", 12}, {"AA1C", 18}, {"AA2", 1}, {"AA3", 8}, {"A3A", 8}, {"R4", 8}, {"A4A", 8}});
    ui::testing::ScriptedPrompterGuard noBoxes_;
    const QStringList duplicate{"FATAL:Duplicate assessment"};
};

TEST_F(DuplicateTest, MatchingRowsByCaller) {
    assessment("7-00001", "01", rt::Variant(), "01/12/2004");
    // Data entry finds the assessment it is saving; only a second one is a duplicate.
    EXPECT_EQ(dupe(record(), "01", "", true), QStringList());
    EXPECT_EQ(dupe(record(), "1", "", false), duplicate);
    assessment("7-00002", "01", "", "01/12/2004");
    // With two matching rows, data entry also reports a duplicate.
    EXPECT_EQ(dupe(record(), "01", "", true), duplicate);
    // Other reasons or another date are no match.
    EXPECT_EQ(dupe(record(), "01", "5", false), QStringList());
    EXPECT_EQ(dupe(record("MARY", "20040113"), "01", "", false), QStringList());
}

TEST_F(DuplicateTest, ModifiedAndInactivatedRowsAreIgnored) {
    // Rows with status 7 or 8 are ignored.
    assessment("7-00001", "05", "", "01/12/2004", "7");
    assessment("7-00002", "05", "", "01/12/2004", "8");
    EXPECT_EQ(dupe(record(), "05", "", false), QStringList());
    // A row without a status counts.
    assessment("7-00003", "05", "", "01/12/2004");
    db_->Execute("UPDATE MDS SET actionrs = Null WHERE qid = '7-00003'");
    EXPECT_EQ(dupe(record(), "05", "", false), duplicate);
}

TEST_F(DuplicateTest, DischargeMatchesThroughItsContinuationRow) {
    // A discharge row with no A3A matches only once an MDSS1 row with the same qid has an mdsr4
    // equal to the record's R4.
    assessment("7-00001", "06", "", "");
    EXPECT_EQ(dupe(record(), "06", "", false), QStringList());
    db_->Execute("INSERT INTO MDSS1 VALUES ('7-00001', '0', '01/25/2004')");
    EXPECT_EQ(dupe(record(), "06", "", false), duplicate);
    // A reentry is matched by its reentry date.
    db_->Execute("INSERT INTO MDS VALUES ('7-00002', '0', '09', '', '', '01/20/2004', '5')");
    EXPECT_EQ(dupe(record(), "09", "", false), duplicate);
}

TEST_F(DuplicateTest, NoDateNoResidentOrUnknownReasonGiveNothing) {
    assessment("7-00001", "05", "", "01/12/2004");
    // An empty A3A, an unknown first name, reason 11 and an empty reason each produce no finding.
    EXPECT_EQ(dupe(record("MARY", ""), "05", "", false), QStringList());
    EXPECT_EQ(dupe(record("ANNE"), "05", "", false), QStringList());
    EXPECT_EQ(dupe(record(), "11", "", false), QStringList());
    EXPECT_EQ(dupe(record(), "", "", false), QStringList());
    // A blank first name matches a resident without one (Null), not an empty text.
    resident("8", rt::Variant(), "O'BRIEN");
    db_->Execute("INSERT INTO MDS VALUES ('8-00001', '0', '05', '', '01/12/2004', '', '5')");
    EXPECT_EQ(dupe(record(""), "05", "", false), duplicate);
}

TEST_F(DuplicateTest, DatabaseFailureIsShownAndGivesNoFinding) {
    // Without MDSS1 the discharge lookup fails; the check shows one critical OK box and reports no
    // duplicate.
    db_->DropTable("MDSS1");
    ui::testing::ScriptedPrompterGuard prompts;
    prompts->expectBox(ui::vbOK);
    EXPECT_EQ(dupe(record(), "06", "", false), QStringList());
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);
}

}  // namespace
