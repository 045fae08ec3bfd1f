// Loading the record layout, cutting records, the error set and the
// per-thread settings of the validation service.
#include "fixtures.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/recordbuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using fixture::DictRow;
using fixture::LayoutRow;

namespace {

// Tests how MDSValidate loads a dictionary database into item, header and trailer collections, how
// a fixed-width record is cut into those items, how validation errors are worded, and which
// settings are kept per thread. The fixture owns a temporary directory; load() writes a dictionary
// holding the given item rows plus a fixed two-item header and trailer, runs LoadCollections on it
// and returns the item collection. Cases that reload the same path remove the file first so each
// dictionary is written fresh. The shipped-dictionary test runs only when MDS_BIN_DIR names a
// directory that holds MDSDICT.MDB, and is skipped otherwise.
class DictionaryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each test gets its own temporary directory, so dictionaries written by different tests never
    // share a file.
    QString path() const { return dir.filePath("MDSDICT.MDB"); }
    std::shared_ptr<MDSVarCollection> load(const std::vector<DictRow>& rows,
                                           const QString& table = QString()) {
        // Header widths are REC_ID 2 and FED_ID 10; the trailer is REC_ID 2 and TOT_REC 6, so
        // header items start at 1 and 3 and TOT_REC starts at 3.
        fixture::CreateDictionary(path(), rows, {{"REC_ID", "2"}, {"FED_ID", "10"}},
                                  {{"REC_ID", "2"}, {"TOT_REC", "6"}});
        MDSValidate v;
        // An empty table name selects the default item table.
        v.LoadCollections(path(), table, QString());
        return v.MDSVars();
    }
};

// Locations are gathered in collection order, so comparing lists checks both which rows loaded and
// their order.
QStringList locations(const MDSVarCollection& items) {
    QStringList out;
    for (const auto& v : items) out << v->location;
    return out;
}

TEST_F(DictionaryTest, PositionsFollowWidthsInExportOrder) {
    // Locations are trimmed and upper-cased ("aa1a" becomes AA1A). A blank or non-numeric width
    // ("" or "x7") gives length 0, so D1 and E1 start at 12 and end at 11, and F1 still starts at
    // 12. Positions accumulate: 1-2, 3, 4-11, then F1 12-14, and "2.7" rounds to 3, giving G1
    // 15-17.
    auto items = load({{"aa1a", "2"}, {" B1 ", "1"}, {"C1", "8"}, {"D1", ""}, {"E1", "x7"},
                       {"F1", "3", " COUNT ", 0, rt::Variant::Null()}, {"G1", "2.7"}});
    ASSERT_EQ(items->Count(), 7);
    struct Expect { const char* loc; int start, end, len, order; };
    const Expect expected[] = {{"AA1A", 1, 2, 2, 1}, {"B1", 3, 3, 1, 2}, {"C1", 4, 11, 8, 3},
                               {"D1", 12, 11, 0, 4}, {"E1", 12, 11, 0, 5}, {"F1", 12, 14, 3, 6},
                               {"G1", 15, 17, 3, 7}};  // a width is rounded to a whole number
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.loc);
        const auto& v = items->Item(QString(e.loc));
        EXPECT_EQ(v->location, e.loc);
        EXPECT_EQ(v->StartPos, e.start);
        EXPECT_EQ(v->EndPos, e.end);
        EXPECT_EQ(v->length, e.len);
        EXPECT_EQ(v->ExportOrder, e.order);
    }
    // COUNT items take edit type 7 without reading the column (Null here).
    EXPECT_EQ(items->Item("F1")->edittype, 7);
    EXPECT_EQ(items->Item("C1")->edittype, 1);
    EXPECT_EQ(items->Item("C1")->PCFile, "MDS");
    EXPECT_EQ(items->Item("C1")->fieldname, "MDS3");
}

TEST_F(DictionaryTest, LoadEndsAtFaultyRowKeepingEarlierRows) {
    struct Case { const char* name; DictRow bad; };
    // Each bad row goes third, between valid rows; "a1" upper-cases to the A1 already loaded. Z1
    // never appears, so loading stops at the first faulty row rather than skipping it.
    const Case cases[] = {
        {"repeated location", {"a1", "1"}},
        {"null checklistcnt", {"x1", "1", "", rt::Variant::Null()}},
        {"null edittype", {"x1", "1", "", 0, rt::Variant::Null()}},
        {"null PCFile", {"x1", "1", "", 0, 1, rt::Variant::Null()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed so that CreateDictionary writes a new database for each case.
        QFile::remove(path());
        auto items = load({{"A1", "1"}, {"B1", "2"}, c.bad, {"Z1", "1"}});
        EXPECT_EQ(locations(*items), QStringList({"A1", "B1"}));
    }
}

TEST_F(DictionaryTest, SecondLoadReplacesHeaderAndTrailerOnly) {
    // This header has a third item, ST_ID, after REC_ID (2) and FED_ID (10).
    fixture::CreateDictionary(path(), {{"A1", "1"}, {"B1", "2"}},
                              {{"REC_ID", "2"}, {"FED_ID", "10"}, {"ST_ID", "5"}},
                              {{"REC_ID", "2"}, {"TOT_REC", "6"}});
    MDSValidate v;
    v.LoadCollections(path(), QString(), QString());
    auto items = v.MDSVars();
    auto header = v.HeaderVars();
    // MDSVars hands back the same shared pointer on every call.
    EXPECT_EQ(v.MDSVars(), items);  // the held object, not a copy
    ASSERT_EQ(header->Count(), 3);
    // ST_ID starts at 2 + 10 + 1 = 13, and TOT_REC starts at 2 + 1 = 3.
    EXPECT_EQ(header->Item("ST_ID")->start_pos, 13);
    EXPECT_EQ(v.TrailerVars()->Item("TOT_REC")->start_pos, 3);

    // A second load keeps the same item object without adding its two rows again, while the header
    // is rebuilt as a new object of the same size.
    v.LoadCollections(path(), QString(), QString());
    EXPECT_EQ(v.MDSVars(), items);
    EXPECT_EQ(items->Count(), 2);
    EXPECT_NE(v.HeaderVars(), header);
    EXPECT_EQ(v.HeaderVars()->Count(), 3);
}

TEST_F(DictionaryTest, MissingDictionaryOrBadHeaderLenLeavesCollections) {
    MDSValidate v;
    // A missing dictionary file leaves every collection empty instead of failing the call.
    v.LoadCollections(dir.filePath("none.mdb"), QString(), QString());
    EXPECT_EQ(v.MDSVars()->Count(), 0);
    EXPECT_EQ(v.HeaderVars()->Count(), 0);

    // BAD has the non-numeric width "x", so the Z row after it never loads; the trailer is given
    // no rows.
    fixture::CreateDictionary(path(), {{"A1", "1"}}, {{"REC_ID", "2"}, {"BAD", "x"}, {"Z", "1"}},
                              {});
    v.LoadCollections(path(), QString(), QString());
    EXPECT_EQ(locations(*v.MDSVars()), QStringList({"A1"}));
    ASSERT_EQ(v.HeaderVars()->Count(), 1);  // the load ends at the non-numeric Len
    EXPECT_EQ(v.TrailerVars()->Count(), 0);
}

TEST_F(DictionaryTest, NamedTableIsReadOnlyAsAnExistingTable) {
    // A named table lacks master.fieldname, so no row gets in; a name that
    // tries to carry SQL is refused before any statement runs.
    EXPECT_EQ(load({{"A1", "1"}}, "mds_d110")->Count(), 0);
    MDSValidate v;
    v.LoadCollections(path(), "mds_d110; DROP TABLE MASTER", QString());
    EXPECT_EQ(v.MDSVars()->Count(), 0);
    // MASTER still being present shows that the statement carried in the table name never ran.
    auto db = jet::OpenDatabase(path());
    EXPECT_TRUE(db->TableExists("MASTER"));
}

// Widths put REC_ID at 1-2, AA1 at 3-6, I3A at 7-13, I3E at 14-20, AA5A at 21-29, AA5B at 30-41,
// X1 at 42-44 and X2 at 45-46, 46 characters in all.
std::shared_ptr<MDSVarCollection> splitLayout() {
    return fixture::Layout({{"REC_ID", 2}, {"AA1", 4}, {"I3A", 7}, {"I3E", 7}, {"AA5A", 9},
                            {"AA5B", 12}, {"X1", 3}, {"X2", 2}});
}

TEST(SplitRecord, StarsBlankedKeptBlanksAndShortRecords) {
    auto items = splitLayout();
    // Pieces run 2 + 4 + 7 + 7 + 9 + 12 + 3 = 44 characters before the chop.
    QString rec = QStringLiteral("B0") + " *  " + " 250.1 " + "  //*  " + " 12345   " +
                  " A123456    " + "ab ";
    rec.chop(1);  // X1 loses its last character; X2 lies past the end
    ASSERT_EQ(rec.size(), 2 + 4 + 7 + 7 + 9 + 12 + 2);
    MDSValidate v;
    v.Init_ArrayData_from_1814String(rec, *items);
    EXPECT_EQ(items->Item("REC_ID")->data, "B0");
    // AA1 and AA5A come back trimmed, while I3A, I3E and AA5B keep their blanks; the star and
    // slash placeholders in AA1 and I3E become blanks.
    EXPECT_EQ(items->Item("AA1")->data, "");
    EXPECT_EQ(items->Item("I3A")->data, " 250.1 ");
    EXPECT_EQ(items->Item("I3E")->data, QString(7, ' '));
    EXPECT_EQ(items->Item("AA5A")->data, "12345");
    EXPECT_EQ(items->Item("AA5B")->data, " A123456    ");
    EXPECT_EQ(items->Item("X1")->data, "ab");
    // X2 starts at 45, past the 43-character record, so it gets empty data.
    EXPECT_EQ(items->Item("X2")->data, "");
    // The caller's record shows blanks where the placeholders stood.
    EXPECT_EQ(rec.mid(2, 4), "    ");
    EXPECT_EQ(rec.mid(13, 7), QString(7, ' '));
    EXPECT_EQ(rec.size(), 43);
}

TEST(SplitRecord, WithoutIcdItemsNoDataIsSet) {
    auto items = fixture::Layout({{"A", 1}, {"B", 1}});
    QString rec = "xy";
    // With items named A and B, which are not Icd items, SplitRecordIntoItems assigns no data at
    // all.
    SplitRecordIntoItems(rec, *items);
    EXPECT_EQ(items->Item("A")->data, "");
    EXPECT_EQ(items->Item("B")->data, "");
}

TEST(ErrorSet, RecordAndItemForms) {
    MDSErrorSet set;
    // A negative order gives a record-level message of the form "TYPE:text", with the last two
    // arguments unused. A positive order appends the trimmed location and reason as "(AA8a.
    // Reason)".
    AddValidationError(-1, "The trailer REC_ID is incorrect.", "FATAL", set, "X", "Y");
    AddValidationError(-2, "Look.", "WARNING", set, "X", "Y");
    AddValidationError(7, "The value is out of range. (9)", "ERROR", set, " AA8a ", " Reason  ");
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(fixture::Messages(set),
              QStringList({"FATAL:The trailer REC_ID is incorrect.", "WARNING:Look.",
                           "ERROR:The value is out of range. (9) (AA8a. Reason)"}));
    // Item indexes from 1, and errororder keeps the order that was passed in.
    EXPECT_EQ(set.Item(3)->errororder, 7);
    EXPECT_EQ(set.Item(3)->errortype, "ERROR");
}

TEST(Settings, MpafOptionIsSharedByObjectsOfOneThreadOnly) {
    // The option is cleared first because it is kept per thread and an earlier test on this thread
    // may have set it.
    mdsvalid::SetMPAFoption("");
    mdsvalid::BatchCheckScope quiet;  // the layout lacks the items the record edits need
    auto items = splitLayout();
    MDSErrorSet set;
    MDSValidate first;
    // Passing "S" stores it as the thread's MPAF option, and the call leaves HasAB5 set.
    first.Errorcheck_MDS_MPAF("", *items, false, false, set, false, "", false, false, false, "",
                              false, false, "S", "", true);
    EXPECT_EQ(mdsvalid::MPAFoption(), "S");
    EXPECT_TRUE(mdsvalid::HasAB5());
    MDSValidate second;
    // A second object called without an MPAF argument still sees "S", so the option belongs to the
    // thread, not to the object.
    second.Errorcheck_MDS("", *items, false, false, set, false, "", false, false, false, "",
                          false, false);
    EXPECT_EQ(mdsvalid::MPAFoption(), "S");
    QString other = "unset";
    // A new thread reads an empty option, which shows the value is not shared across threads.
    std::thread([&] { other = mdsvalid::MPAFoption(); }).join();
    EXPECT_EQ(other, "");
    // Both settings are reset so that later tests on this thread start from empty values.
    mdsvalid::SetMPAFoption("");
    mdsvalid::SetHasAB5(false);
}

TEST(Settings, RecordBuilderGetsTheStoredMpafOption) {
    QTemporaryDir dir;
    auto db = jet::CreateDatabase(dir.filePath("MDS.MDB"));
    db->CreateTable("MDS", {fixture::Field("QID", jet::FieldType::Text, 20)});
    auto rs = db->OpenRecordset("MDS");
    auto items = splitLayout();
    MDSValidate v;
    QString record;
    // SetRecordBuilder returns the builder it replaces; with an empty builder installed, loading a
    // record returns false.
    const RecordBuilder installed = SetRecordBuilder({});
    EXPECT_FALSE(v.Init_ArrayData_from_MDS_MDB(*rs, *rs, *items, record, *db).toBool());

    QStringList seen;
    // This builder records the MPAF argument it is handed and fills the output with 1814 blanks.
    SetRecordBuilder([&](jet::Recordset&, jet::Recordset&, MDSVarCollection&,
                                    QString& out, jet::Database&, const QString& mpaf) {
        seen << mpaf;
        out = QString(1814, ' ');
        return true;
    });
    // The call with "F" stores that option, so the later call on another object without one also
    // passes "F", giving two entries.
    EXPECT_TRUE(v.Init_ArrayData_from_MDS_MDB_mpaf(*rs, *rs, *items, record, *db, "F", "")
                    .toBool());
    MDSValidate other;
    other.Init_ArrayData_from_MDS_MDB(*rs, *rs, *items, record, *db);
    EXPECT_EQ(seen, QStringList({"F", "F"}));
    EXPECT_EQ(record.size(), 1814);
    // The previous builder and an empty option are put back so that other tests are unaffected.
    SetRecordBuilder(installed);
    mdsvalid::SetMPAFoption("");
}

TEST(ShareRoutines, DatesPathsAndFiles) {
    // A year of 0099, 30 February, non-digit years and empty text are rejected, while an unpadded
    // month and day such as "1/5/2004" pass.
    const struct { const char* text; bool valid; } dates[] = {
        {"12/31/0099", false}, {"02/30/2004", false}, {"12/31/1999", true},
        {"12/31/19x9", false}, {"12/31/abcd", false}, {"1/5/2004", true}, {"", false}};
    for (const auto& d : dates) EXPECT_EQ(IsValidMDSDate(d.text), d.valid) << d.text;

    // A "/" is appended only when the path lacks one, and an empty path stays empty.
    EXPECT_EQ(AppendBackslash("/data/mds"), "/data/mds/");
    EXPECT_EQ(AppendBackslash("/data/mds/"), "/data/mds/");
    EXPECT_EQ(AppendBackslash(""), "");

    QTemporaryDir dir;
    QFile f(dir.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(dir.filePath("a.txt")));
    EXPECT_TRUE(FileExists(dir.filePath("A.TXT")));  // names are found without regard to case
    // A directory or a blank name does not count as an existing file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath("b.txt")));
    EXPECT_FALSE(FileExists("  "));
}

// The dictionary the program ships: every layout row loads and a record of
// blanks as wide as the layout splits into as many items.
TEST(ShippedDictionary, LoadsEveryItemAndSplitsABlankRecord) {
    const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
    const QString path = QDir(bin).filePath("MDSDICT.MDB");
    if (bin.isEmpty() || !QFile::exists(path)) GTEST_SKIP() << "no shipped dictionary";
    auto db = jet::OpenDatabase(path, false, true);
    // Runs a snapshot query and returns its first field, the COUNT(*) value.
    auto count = [&](const QString& sql) {
        auto rs = db->OpenRecordset(sql, jet::RecordsetType::Snapshot);
        return rs->Fields(0).toLong();
    };
    // The expected item count is the rows of mds_d110 that have a matching MASTER fieldname,
    // because only those rows load.
    const long items = count("SELECT COUNT(*) FROM mds_d110 INNER JOIN MASTER ON "
                             "mds_d110.FIELDNAME = MASTER.FIELDNAME");
    const long header = count("SELECT COUNT(*) FROM mds_h110");
    const long trailer = count("SELECT COUNT(*) FROM mds_t110");
    db->Close();

    MDSValidate v;
    v.LoadCollections(path, QString(), bin);
    auto vars = v.MDSVars();
    ASSERT_EQ(vars->Count(), items);
    EXPECT_EQ(v.HeaderVars()->Count(), header);
    EXPECT_EQ(v.TrailerVars()->Count(), trailer);
    // Item indexes from 1, so Item(Count()) is the last item.
    const auto& last = vars->Item(vars->Count());
    // Each item must start right after the previous one ends and the last must end at 1814, so the
    // layout covers an 1814-character record with no gaps.
    for (int i = 2; i <= vars->Count(); ++i)
        ASSERT_EQ(vars->Item(i)->StartPos, vars->Item(i - 1)->EndPos + 1) << i;
    EXPECT_EQ(last->EndPos, 1814);

    // "unset" marks items, so any item the split assigns shows up as changed.
    for (auto& item : *vars) item->data = "unset";
    QString rec(last->EndPos, QChar(' '));
    v.Init_ArrayData_from_1814String(rec, *vars);
    int split = 0;
    for (const auto& item : *vars) split += item->data != "unset" ? 1 : 0;
    EXPECT_EQ(split, vars->Count());
}

}  // namespace
