/*
 * Tests the schema patches and their window against small databases built in a temporary folder.
 * The Patches fixture points the session's DataStorePath at that folder and builds an MDS.MDB or
 * archive-like file with the pre-patch tables. Recorder stands in for the window and captures
 * status lines and percentages. The patch tests call validate_data_*_patch directly and read the
 * schema and rows back, while the PatchWindow tests drive PATCH through CheckDataStore,
 * cmdOKCancel_Click and load_form. Each test holds a ScriptedPrompterGuard, and expectBox names
 * each box a failure is meant to raise.
 */
#include "assessdesk/patch.h"

#include "shared/clssession.h"

#include "platform/jet/jet.h"
#include "platform/ui/testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using jet::FieldType;

struct Recorder : mds::PatchProgress {
    void AddStatus(const QString& line) override { lines << line; }
    // Percentages are stored as PercentComplete turns them into the bar, so the tests compare the
    // values the window would draw.
    void ShowPercent(long done, long total) override { percents.push_back(mds::PercentComplete(done, total)); }
    QStringList lines;
    std::vector<int> percents;
};

// A data store from before the patches: residents, facility and the
// first two case tables, in a temporary data-store folder.
class Patches : public ::testing::Test {
protected:
    // DataStorePath ends in "/" because the patches append file names straight to it. prog is an
    // existing folder for ReadActiveArchive's fallback.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("prog"));
        session.DataStorePath = dir.path() + "/";
        programFolder = dir.filePath("prog");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // withResId false leaves RESIDENTS without RES_ID, which makes the STATEID index of 3.0 fail
    // midway.
    std::shared_ptr<jet::Database> makeOldDatabase(const QString& name, bool withResId = true) {
        auto db = jet::CreateDatabase(path(name));
        std::vector<jet::FieldDef> residents = {{"KEL_RESID", FieldType::Text, 10, true},
                                                {"MDSAA1C", FieldType::Text, 18},
                                                {"MDSFRES", FieldType::Text, 20}};
        if (withResId) residents.push_back({"RES_ID", FieldType::Text, 14});
        db->CreateTable("RESIDENTS", residents, {{"PRIMKEY", {"KEL_RESID"}, true, true, true}});
        db->CreateTable("FACILITY", {{"FACILITY_ID", FieldType::Text, 10, true},
                                     {"QUICKENTRY", FieldType::Text, 1},
                                     {"CURFACIL", FieldType::Text, 1}});
        db->CreateTable("MDS", {{"QID", FieldType::Text, 12, true}, {"MDSA3B", FieldType::Text, 1}});
        db->CreateTable("MDSS1", {{"QID", FieldType::Text, 12, true}, {"REABSTRA", FieldType::Text, 1}});
        return db;
    }
    std::shared_ptr<jet::Database> makeOldStore(bool withResId = true) { return makeOldDatabase("MDS.MDB", withResId); }

    static QStringList column(jet::Database& db, const QString& sql) {
        QStringList out;
        auto rs = db.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        // NULL is written as "<null>" so it can be told apart from empty text.
        for (; !rs->Eof(); rs->MoveNext()) out << (rs->Fields(0).isNull() ? "<null>" : rs->Fields(0).toText());
        return out;
    }

    QTemporaryDir dir;
    mds::clsSession session;
    QString programFolder;
};

TEST_F(Patches, EachMissingMarkListsItsVersion) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    // A fresh store lacks all three marks, listed in the order 3.0, 4.0, 7.0.
    EXPECT_EQ(mds::MissingPatches(*db), (QStringList{mds::kPatch30Line, mds::kPatch40Line, mds::kPatch70Line}));

    ASSERT_TRUE(mds::validate_data_30_patch(*db, false, session));
    EXPECT_EQ(mds::MissingPatches(*db), (QStringList{mds::kPatch40Line, mds::kPatch70Line}));
    // WA and 7.0 are applied but 4.0 is not, so the 4.0 line stays while SUB_REQ is missing.
    ASSERT_TRUE(mds::validate_data_WA_patch(*db, false));
    ASSERT_TRUE(mds::validate_data_70_patch(*db, false));
    EXPECT_EQ(mds::MissingPatches(*db), (QStringList{mds::kPatch40Line}));  // MDSCORR there, SUB_REQ not

    ASSERT_TRUE(mds::validate_data_40_patch(*db, false));
    EXPECT_TRUE(mds::MissingPatches(*db).isEmpty());
    // Dropping MDSCORR alone brings the 4.0 line back, because that line also stands for the WA
    // patch.
    db->DropTable("MDSCORR");
    EXPECT_EQ(mds::MissingPatches(*db), (QStringList{mds::kPatch40Line}));
}

TEST_F(Patches, Version30AddsTheArchiveTableItsDefaultRowAndAnEmptyArchive) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    db->Execute("INSERT INTO RESIDENTS (KEL_RESID, MDSAA1C) VALUES ('1', 'SMITH'), ('2', 'JONES')");
    Recorder progress;
    // Two residents show that the UPDATE sets ARCHIVED on rows that existed before the patch.
    ASSERT_TRUE(mds::validate_data_30_patch(*db, true, session, &progress));

    // The last line comes from creating the archive file after the commit, since MDSARCH.MDB is
    // not yet in the temporary folder.
    EXPECT_EQ(progress.lines,
              (QStringList{"Adding the ARCHIVES table to MDS.MDB...",
                           "Adding fields ARCHIVED and ARC_ID to the RESIDENTS table in MDS.MDB...",
                           "Establishing the default archive information...",
                           "Setting the default values for the ARCHIVED field...",
                           "The default archive database has been created in the application directory."}));

    const std::vector<jet::FieldDef> fields = db->Fields("ARCHIVES");
    const struct {
        const char* name;
        FieldType type;
        int size;
    } expected[] = {{"ARC_ID", FieldType::Counter, 0},   {"ARCNAME", FieldType::Text, 8},
                    {"SECTSARCNAME", FieldType::Text, 5}, {"ISACTIVE", FieldType::Text, 1},
                    {"ARCPATH", FieldType::Text, 100},    {"DESCRIPTION", FieldType::Text, 50},
                    {"TAG", FieldType::Memo, 0}};
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].type, expected[i].type) << expected[i].name;
        // Sizes are compared for text fields only.
        if (expected[i].type == FieldType::Text) {
            EXPECT_EQ(fields[i].size, expected[i].size) << expected[i].name;
        }
    }
    const auto archiveIndexes = db->Indexes("ARCHIVES");
    ASSERT_EQ(archiveIndexes.size(), 1u);
    EXPECT_EQ(archiveIndexes[0].name, "ARCINDEX");
    EXPECT_TRUE(archiveIndexes[0].primary);

    auto row = db->OpenRecordset("SELECT * FROM ARCHIVES", jet::RecordsetType::Snapshot);
    EXPECT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->Fields("ARCNAME").toText(), "MDSARCH");
    EXPECT_EQ(row->Fields("SECTSARCNAME").toText(), "ARCH");
    EXPECT_EQ(row->Fields("ISACTIVE").toText(), "*");
    // ARCPATH holds the data-store folder exactly as the session gives it.
    EXPECT_EQ(row->Fields("ARCPATH").toText(), session.DataStorePath);
    EXPECT_EQ(row->Fields("DESCRIPTION").toText(), "The TOLVA default archive database");
    EXPECT_EQ(row->Fields("TAG").toText(), "READONLY;");

    EXPECT_EQ(column(*db, "SELECT ARCHIVED FROM RESIDENTS"), (QStringList{"0", "0"}));
    EXPECT_TRUE(db->FieldExists("RESIDENTS", "ARC_ID"));
    EXPECT_TRUE(db->IndexExists("RESIDENTS", "STATEID"));
    EXPECT_TRUE(db->IndexExists("RESIDENTS", "FACID"));

    // The default archive has the store's tables and none of its rows.
    auto archive = jet::OpenDatabase(path("MDSARCH.MDB"));
    EXPECT_EQ(archive->TableNames(), db->TableNames());
    EXPECT_EQ(archive->FieldNames("RESIDENTS"), db->FieldNames("RESIDENTS"));
    // Both RESIDENTS and ARCHIVES are empty in the copy, even though the store holds rows in each.
    EXPECT_TRUE(column(*archive, "SELECT KEL_RESID FROM RESIDENTS").isEmpty());
    EXPECT_TRUE(column(*archive, "SELECT ARCNAME FROM ARCHIVES").isEmpty());

    // Applied once only.
    progress.lines.clear();
    // The second call finds ARCHIVES and returns before writing any status line or row.
    ASSERT_TRUE(mds::validate_data_30_patch(*db, true, session, &progress));
    EXPECT_TRUE(progress.lines.isEmpty());
    EXPECT_EQ(column(*db, "SELECT ARCNAME FROM ARCHIVES").size(), 1);
}

TEST_F(Patches, Version40NumbersEachResidentsLastAssessmentAndTheFacilitysLastResident) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    // Resident 1's QIDs go in out of order to show that ORDER BY and MoveLast still find 7.
    // "10-00002" must not count for 1 under "1-*". Resident 2 has no QIDs and gets 0. "1?" would
    // match "10-00002" if "?" stayed a wildcard.
    const struct {
        const char* resident;
        QStringList qids;
        int lastAsmtId;
    } residents[] = {
        {"1", {"1-00003", "1-00007", "1-00001", "1-00002", "1-00005", "1-00004", "1-00006"}, 7},
        {"10", {"10-00002"}, 2},
        {"2", {}, 0},
        {"1?", {}, 0},  // a wildcard in a key matches only itself
    };
    for (const auto& r : residents) {
        db->Execute("INSERT INTO RESIDENTS (KEL_RESID) VALUES (?)", {r.resident});
        for (const QString& qid : r.qids) db->Execute("INSERT INTO MDS (QID) VALUES (?)", {qid});
    }
    // One FACILITY row gives LAST_RES_ID somewhere to be written.
    db->Execute("INSERT INTO FACILITY (FACILITY_ID, CURFACIL) VALUES ('1', '*')");

    Recorder progress;
    ASSERT_TRUE(mds::validate_data_40_patch(*db, true, &progress));
    EXPECT_EQ(progress.lines,
              (QStringList{"Applying version 4 patches to MDS.MDB...", "Adding the SUB_REQ field to the MDSS1 table...",
                           "Adding the LAST_ASMT_ID field to the RESIDENTS table...",
                           "Populating the LAST_ASMT_ID field in the RESIDENTS table...",
                           "Adding the LAST_RES_ID field to the FACILITY table...",
                           "Populating the LAST_RES_ID field in the FACILITY table..."}));

    for (const auto& r : residents) {
        auto rs = db->OpenRecordset("SELECT LAST_ASMT_ID FROM RESIDENTS WHERE KEL_RESID = ?",
                                    jet::RecordsetType::Snapshot, {r.resident});
        EXPECT_EQ(rs->Fields(0).toLong(), r.lastAsmtId) << r.resident;
    }
    // 10 rather than 2, because the maximum is taken over val(kel_resid) as numbers, not as text.
    EXPECT_EQ(column(*db, "SELECT LAST_RES_ID FROM FACILITY"), (QStringList{"10"}));
    EXPECT_TRUE(db->FieldExists("MDSS1", "SUB_REQ"));
    // One step of the bar before each resident and one at the end.
    EXPECT_EQ(progress.percents, (std::vector<int>{25, 50, 75, 100, 100}));
}

TEST_F(Patches, Version40OnAStoreWithoutResidents) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    // Without residents the loop never reports, so only the final percent(0, 0) gives 100, and the
    // NULL maximum becomes 0.
    db->Execute("INSERT INTO FACILITY (FACILITY_ID) VALUES ('1')");
    Recorder progress;
    ASSERT_TRUE(mds::validate_data_40_patch(*db, true, &progress));
    EXPECT_EQ(column(*db, "SELECT LAST_RES_ID FROM FACILITY"), (QStringList{"0"}));
    EXPECT_EQ(progress.percents, (std::vector<int>{100}));
}

TEST_F(Patches, CorrectionAndMpafPatchesOnAnArchiveDatabase) {
    ui::testing::ScriptedPrompterGuard prompts;
    // The file is not named MDS.MDB, so every line uses the archive-database wording.
    auto db = makeOldDatabase("MDSARCH.MDB");
    // One NULL A3b shows that the WA update also reaches NULL rows.
    db->Execute("INSERT INTO MDS (QID, MDSA3B) VALUES ('1-00001', '1'), ('1-00002', NULL)");
    // Facility 2 is not current, so the 7.0 update leaves it with F and a NULL TAG.
    db->Execute("INSERT INTO FACILITY (FACILITY_ID, QUICKENTRY, CURFACIL) VALUES ('1', 'F', '*'), ('2', 'F', '')");

    Recorder progress;
    ASSERT_TRUE(mds::validate_data_WA_patch(*db, true, &progress));
    ASSERT_TRUE(mds::validate_data_70_patch(*db, true, &progress));
    EXPECT_EQ(progress.lines,
              (QStringList{"Adding the MDSCORR table to the archive database...", "Updating the A3b values...",
                           "Applying version 7 patches to the archive database...",
                           "Adding the TAG field to the FACILITY table...",
                           "Populating the TAG and QUICKENTRY fields in the FACILITY table..."}));

    EXPECT_EQ(db->FieldNames("MDSCORR"),
              (QStringList{"QID", "REABSTRA", "P_QID", "P_AA1A", "P_AA1B", "P_AA1C", "P_AA1D", "P_AA2", "P_AA3",
                           "P_AA5A", "P_AA8A", "P_AA8B", "P_A3A", "P_A4A", "P_R4", "P_A3B", "MDSAT1", "MDSAT2",
                           "MDSAT3", "MDSAT3OT", "MDSAT4", "MDSAT4OT", "MDSAT5A", "MDSAT5B", "MDSAT5C", "MDSAT6",
                           "MDSATSRC"}));
    const auto indexes = db->Indexes("MDSCORR");
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].name, "QID");
    EXPECT_EQ(indexes[0].fields, (QStringList{"QID", "REABSTRA"}));
    // Required but not primary, so the index is not unique either.
    EXPECT_FALSE(indexes[0].primary);
    EXPECT_TRUE(indexes[0].required);

    EXPECT_EQ(column(*db, "SELECT MDSA3B FROM MDS ORDER BY QID"), (QStringList{"0", "0"}));
    EXPECT_EQ(column(*db, "SELECT QUICKENTRY FROM FACILITY ORDER BY FACILITY_ID"), (QStringList{"M", "F"}));
    EXPECT_EQ(column(*db, "SELECT TAG FROM FACILITY ORDER BY FACILITY_ID"), (QStringList{"INCLUDE:AB5;", "<null>"}));
}

TEST_F(Patches, AFailedPatchLeavesTheDatabaseAsItWas) {
    // 3.0 on residents without RES_ID: the index fails after the table and
    // the columns were made.
    {
        ui::testing::ScriptedPrompterGuard prompts;
        // The failure shows one OK box with the engine's error.
        prompts->expectBox(ui::vbOK);
        auto db = makeOldStore(false);
        EXPECT_FALSE(mds::validate_data_30_patch(*db, false, session));
        // Neither the table nor the columns made before the failing index survive the rollback.
        EXPECT_FALSE(db->TableExists("ARCHIVES"));
        EXPECT_FALSE(db->FieldExists("RESIDENTS", "ARCHIVED"));
        // No archive file exists, because creating it waits for a committed patch.
        EXPECT_FALSE(QFile::exists(path("MDSARCH.MDB")));
    }
    // 4.0 without a FACILITY table: fails after SUB_REQ and LAST_ASMT_ID.
    {
        ui::testing::ScriptedPrompterGuard prompts;
        prompts->expectBox(ui::vbOK);
        auto db = makeOldDatabase("OLD.MDB");
        // Without FACILITY, the 4.0 body fails at its third AddField, after two new columns and
        // the resident loop.
        db->DropTable("FACILITY");
        EXPECT_FALSE(mds::validate_data_40_patch(*db, false));
        EXPECT_FALSE(db->FieldExists("MDSS1", "SUB_REQ"));
        EXPECT_FALSE(db->FieldExists("RESIDENTS", "LAST_ASMT_ID"));
    }
}

TEST_F(Patches, EmptyCopyHasTheDefinitionsAndNoRows) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    db->Execute("INSERT INTO RESIDENTS (KEL_RESID) VALUES ('1')");
    // A second index over two fields checks that multi-field indexes are copied with their field
    // order.
    db->CreateIndex("RESIDENTS", {"NAMES", {"MDSAA1C", "MDSFRES"}, false, false, false});

    ASSERT_TRUE(mds::CreateEmptyDatabase(*db, path("COPY.MDB")));
    auto copy = jet::OpenDatabase(path("COPY.MDB"));
    EXPECT_EQ(copy->TableNames(), db->TableNames());
    for (const QString& table : db->TableNames()) {
        const auto a = db->Fields(table), b = copy->Fields(table);
        ASSERT_EQ(a.size(), b.size()) << table.toStdString();
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(a[i].type, b[i].type);
            EXPECT_EQ(a[i].size, b[i].size);
        }
        const auto ia = db->Indexes(table), ib = copy->Indexes(table);
        ASSERT_EQ(ia.size(), ib.size()) << table.toStdString();
        for (size_t i = 0; i < ia.size(); ++i) {
            EXPECT_EQ(ia[i].name, ib[i].name);
            EXPECT_EQ(ia[i].fields, ib[i].fields);
            EXPECT_EQ(ia[i].primary, ib[i].primary);
            EXPECT_EQ(ia[i].required, ib[i].required);
        }
    }
    EXPECT_TRUE(column(*copy, "SELECT KEL_RESID FROM RESIDENTS").isEmpty());

    // A file already at the path is not overwritten.
    prompts->expectBox(ui::vbOK);
    // The second copy targets a path that now exists and fails with one shown box.
    EXPECT_FALSE(mds::CreateEmptyDatabase(*db, path("COPY.MDB")));
}

TEST(PercentBar, PercentOfDoneWithinZeroToHundred) {
    // Traced: 3 of 7 leaves 4, 400 / 7 = 57, giving 43. 9 of 7 caps done at 7, giving 100. -1 of 4
    // leaves 5, and 100 - 125 clamps to 0. 0 of 0 counts as complete.
    const struct {
        long done, total;
        int percent;
    } cases[] = {{0, 4, 0}, {1, 4, 25}, {3, 7, 43}, {7, 7, 100}, {9, 7, 100}, {-1, 4, 0}, {0, 0, 100}};
    for (const auto& c : cases) EXPECT_EQ(mds::PercentComplete(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST_F(Patches, ActiveArchiveRowSetsTheSessionsArchive) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto db = makeOldStore();
    ASSERT_TRUE(mds::validate_data_30_patch(*db, false, session));

    mds::ReadActiveArchive(*db, session, programFolder);  // the default row, its folder exists
    // The row's ARCPATH is DataStorePath, which already ends in "/", and the test expects it back
    // unchanged.
    EXPECT_EQ(session.ArchivePath, session.DataStorePath);
    EXPECT_EQ(session.ArchiveDB, "MDSARCH");
    EXPECT_EQ(session.ArchiveSectSDB, "ARCH");

    // A folder that does not exist, and a name with trailing blanks.
    db->Execute("UPDATE ARCHIVES SET ARCPATH = ?, ARCNAME = 'ARC2  '", {path("gone")});
    mds::ReadActiveArchive(*db, session, programFolder);
    EXPECT_EQ(session.ArchivePath, programFolder + "/");
    EXPECT_EQ(session.ArchiveDB, "ARC2");
    // The fallback folder was written back into the row.
    EXPECT_EQ(column(*db, "SELECT ARCPATH FROM ARCHIVES"), (QStringList{programFolder + "/"}));

    db->Execute("UPDATE ARCHIVES SET ISACTIVE = ''");
    // Cleared so the defaults must be set anew rather than left over from before.
    session.ArchiveDB.clear();
    mds::ReadActiveArchive(*db, session, programFolder);
    EXPECT_EQ(session.ArchivePath, session.DataStorePath);
    EXPECT_EQ(session.ArchiveDB, "MDSARCH");
    EXPECT_EQ(session.ArchiveSectSDB, "ARCH");
}

// ---------------------------------------------------------------- window

using PatchWindow = Patches;

TEST_F(PatchWindow, CancelBeforeOkEndsTheProgramWithNothingChanged) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Closed at once so the window opens the file on its own.
    makeOldStore()->Close();
    mds::PATCH window(session, programFolder);
    ASSERT_TRUE(window.CheckDataStore());
    // All three lines appear for a store that has no patch.
    EXPECT_EQ(window.lstpatch->count(), 3);

    window.cmdOKCancel_Click(1);
    EXPECT_TRUE(window.endProgram());
    auto db = jet::OpenDatabase(path("MDS.MDB"));
    EXPECT_EQ(mds::MissingPatches(*db).size(), 3);
    // Cancel before OK leaves all three marks missing and creates no archive file.
    EXPECT_FALSE(QFile::exists(path("MDSARCH.MDB")));
}

TEST_F(PatchWindow, OkPatchesStoreAndArchiveThenProceeds) {
    ui::testing::ScriptedPrompterGuard prompts;
    {
        // A store that lacks only 4.0; its archive was made before WA.
        auto db = makeOldStore();
        ASSERT_TRUE(mds::validate_data_30_patch(*db, false, session));
        ASSERT_TRUE(mds::validate_data_WA_patch(*db, false));
        ASSERT_TRUE(mds::validate_data_70_patch(*db, false));
        // One resident with QID 5-00003, so the run must write LAST_ASMT_ID 3.
        db->Execute("INSERT INTO RESIDENTS (KEL_RESID) VALUES ('5')");
        db->Execute("INSERT INTO MDS (QID) VALUES ('5-00003')");
        db->Execute("INSERT INTO FACILITY (FACILITY_ID, CURFACIL) VALUES ('1', '*')");
    }
    mds::PATCH window(session, programFolder);
    ASSERT_TRUE(window.CheckDataStore());
    ASSERT_EQ(window.lstpatch->count(), 1);
    EXPECT_EQ(window.lstpatch->item(0)->text(), mds::kPatch40Line);

    window.cmdOKCancel_Click(0);
    QStringList lines;
    for (int i = 0; i < window.lstStatus->count(); ++i) lines << window.lstStatus->item(i)->text();
    const QStringList version4 = {"Adding the SUB_REQ field to the MDSS1 table...",
                                  "Adding the LAST_ASMT_ID field to the RESIDENTS table...",
                                  "Populating the LAST_ASMT_ID field in the RESIDENTS table...",
                                  "Adding the LAST_RES_ID field to the FACILITY table...",
                                  "Populating the LAST_RES_ID field in the FACILITY table..."};
    // The store already has 3.0, WA and 7.0, so those calls add no lines. The archive was made by
    // 3.0 before WA and 7.0 ran on the store, so it needs WA, 4.0 and 7.0; its MDS is empty, so no
    // A3b line appears.
    QStringList expected = {"Adding the MDSCORR table to the archive database...",
                            "Applying version 4 patches to MDS.MDB..."};
    expected << version4 << "Applying version 4 patches to the archive database..." << version4
             << "Applying version 7 patches to the archive database..."
             << "Adding the TAG field to the FACILITY table..."
             << "Populating the TAG and QUICKENTRY fields in the FACILITY table..." << mds::kPatchesComplete;
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(window.lblDone->isHidden());
    EXPECT_TRUE(window.cmdOKCancel[0]->isHidden());
    EXPECT_EQ(window.cmdOKCancel[1]->text(), "Proceed");
    // The resident loop left the bar at 100.
    EXPECT_EQ(window.picStatus->percent(), 100);

    // With OK hidden, button 1 now reads Proceed and accepts the window.
    window.cmdOKCancel_Click(1);
    EXPECT_FALSE(window.endProgram());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    for (const char* name : {"MDS.MDB", "MDSARCH.MDB"}) {
        auto db = jet::OpenDatabase(path(name));
        EXPECT_TRUE(mds::MissingPatches(*db).isEmpty()) << name;
    }
    auto db = jet::OpenDatabase(path("MDS.MDB"));
    EXPECT_EQ(column(*db, "SELECT LAST_ASMT_ID FROM RESIDENTS"), (QStringList{"3"}));
}

TEST_F(PatchWindow, AFailureIsShownAndNotReportedAsComplete) {
    ui::testing::ScriptedPrompterGuard prompts;
    {
        auto db = makeOldStore();
        ASSERT_TRUE(mds::validate_data_30_patch(*db, false, session));
        // ARCNAME names a file that does not exist, so opening the archive in ApplyPatches fails
        // with one OK box.
        db->Execute("UPDATE ARCHIVES SET ARCNAME = 'NOPE'");  // an archive file that is not there
    }
    mds::PATCH window(session, programFolder);
    ASSERT_TRUE(window.CheckDataStore());
    prompts->expectBox(ui::vbOK);
    window.cmdOKCancel_Click(0);

    for (int i = 0; i < window.lstStatus->count(); ++i)
        EXPECT_NE(window.lstStatus->item(i)->text(), mds::kPatchesComplete);
    EXPECT_TRUE(window.lblDone->isHidden());
    EXPECT_FALSE(window.cmdOKCancel[0]->isHidden());
    // OK is enabled again, so the user can try once more.
    EXPECT_TRUE(window.cmdOKCancel[0]->isEnabled());
    EXPECT_EQ(window.cmdOKCancel[1]->text(), "Cancel");
}

TEST_F(PatchWindow, ShownOnlyWhenSomethingIsMissing) {
    ui::testing::ScriptedPrompterGuard prompts;
    bool shown = false;
    auto pressWhenShown = [&](int button) {
        // Queues the click for a later pass of the event loop; exec inside load_form runs it while
        // the window is the active modal widget.
        QTimer::singleShot(0, [&, button] {
            if (auto* w = dynamic_cast<mds::PATCH*>(QApplication::activeModalWidget())) {
                shown = true;
                w->cmdOKCancel_Click(button);
            }
        });
    };

    // No data store: nothing to check here; opening it reports that.
    EXPECT_TRUE(mds::PATCH::load_form(session, programFolder));

    // A pre-patch store makes load_form show the window, and the queued Cancel ends it.
    makeOldStore()->Close();
    pressWhenShown(1);
    EXPECT_FALSE(mds::PATCH::load_form(session, programFolder));  // Cancel ends the program
    EXPECT_TRUE(shown);

    {
        auto db = jet::OpenDatabase(path("MDS.MDB"));
        ASSERT_TRUE(mds::validate_data_30_patch(*db, false, session));
        ASSERT_TRUE(mds::validate_data_WA_patch(*db, false));
        ASSERT_TRUE(mds::validate_data_40_patch(*db, false));
        ASSERT_TRUE(mds::validate_data_70_patch(*db, false));
    }
    shown = false;
    // A click is queued again, but with every patch applied load_form returns without calling
    // exec.
    pressWhenShown(1);
    EXPECT_TRUE(mds::PATCH::load_form(session, programFolder));
    // Runs the queued callback now; it finds no modal PATCH, so shown stays false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

}  // namespace

namespace {

// The shipped empty data store has every patch.
TEST(ShippedStore, NeedsNoPatch) {
    const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
    // Skipped unless MDS_BIN_DIR names a folder holding the built MDS.MDB.
    if (!QFile::exists(bin + "/MDS.MDB")) GTEST_SKIP() << "shipped databases not built";
    QTemporaryDir dir;
    // The check runs on a copy, so it never opens the shipped file itself.
    ASSERT_TRUE(QFile::copy(bin + "/MDS.MDB", dir.filePath("MDS.MDB")));
    ui::testing::ScriptedPrompterGuard prompts;
    mds::clsSession session;
    session.DataStorePath = dir.path() + "/";
    mds::PATCH window(session, dir.path());
    // False with an empty list: nothing is missing.
    EXPECT_FALSE(window.CheckDataStore());
    EXPECT_EQ(window.lstpatch->count(), 0);
}

}  // namespace
