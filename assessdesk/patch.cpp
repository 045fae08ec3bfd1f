/*
 * Brings an older data store or archive database up to the current schema, and runs the start-up
 * window that offers this. Each validate_data_*_patch first tests its own mark and then hands its
 * body to RunPatch, which wraps the body in one transaction. Steps report through Status, which
 * forwards lines and percentages to a PatchProgress only when progress is shown, and which ends a
 * body by throwing Reported. ApplyPatches opens both databases and runs 3.0, WA, 4.0 and 7.0 in
 * that order; ReadActiveArchive sits between 3.0 and opening the archive, because it reads the
 * ARCHIVES table. PATCH lists MissingPatches, runs ApplyPatches on OK and reports into its own
 * list and PercentBox.
 */
#include "assessdesk/patch.h"

#include "shared/clssession.h"
#include "shared/lockretry.h"
#include "shared/shareable.h"

#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/msgbox.h"
#include "platform/win/win.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace mds {

namespace {

// The scope sets the arrow cursor while the OK-only box is up, because the patches run under the
// wait cursor that cmdOKCancel_Click sets.
void ShowError(const QString& text) {
    ui::CursorScope normal(Qt::ArrowCursor);
    ui::MsgBox(text, ui::vbOKOnly);
}

// A patch failure that has already been reported to the user.
struct Reported {};

// Status lines of one patch run.
class Status {
public:
    // A null progress_ makes every call a no-op, so patches called with showProgress false report
    // nothing except through fail, which then shows a box.
    Status(bool show, PatchProgress* progress) : progress_(show ? progress : nullptr) {}
    void operator()(const QString& line) const {
        if (progress_) progress_->AddStatus(line);
    }
    // Passes the counts to the window and then lets pending events run, so the bar repaints during
    // the long per-resident loop of the 4.0 patch.
    void percent(long done, long total) const {
        if (progress_) {
            progress_->ShowPercent(done, total);
            win::DoEvents();
        }
    }
    // A failure of the patch that is told by a line of its own; without
    // progress lines it comes as a message, so it is never lost.
    [[noreturn]] void fail(const QString& line) const {
        if (progress_)
            progress_->AddStatus(line);
        else
            ShowError(line);
        // Reported carries nothing because the line is already out; RunPatch catches it, rolls
        // back and answers false without a second message.
        throw Reported{};
    }

private:
    PatchProgress* progress_;
};

// Whether the status lines name the database "MDS.MDB".
bool IsDataStore(jet::Database& db) {
    // Only the file name is tested, and without regard to case, so both x/mds.mdb and OLDMDS.MDB
    // count as the data store.
    return QFileInfo(db.Name()).fileName().contains(QStringLiteral("MDS.MDB"), Qt::CaseInsensitive);
}

// Runs the patch body as one transaction. Any failure rolls back what the
// body did; an engine error is shown with its text.
bool RunPatch(jet::Database& db, const std::function<void()>& body) {
    // The outer try turns a Reported or an engine error raised anywhere, BeginTrans included, into
    // false; exceptions of other types leave the function.
    try {
        // Beginning and committing go through the lock-retry rule just like the steps do, each
        // with a fresh start time.
        RunStepWithRetry([&] { db.BeginTrans(); }, DatabaseLockedPrompt(), LockStartTime());
        try {
            body();
            RunStepWithRetry([&] { db.CommitTrans(); }, DatabaseLockedPrompt(), LockStartTime());
        } catch (...) {
            // Rollback is attempted only while the engine still reports an open transaction.
            if (db.InTransaction()) {
                try {
                    db.Rollback();
                } catch (const rt::Error&) {
                    // The connection is gone; nothing was committed.
                }
            }
            throw;
        }
        // Reached only after a successful commit; it asks the engine to free its locks before the
        // next patch or the archive copy.
        jet::Idle(jet::dbFreeLocks);
        return true;
    } catch (const Reported&) {
        return false;
    } catch (const rt::Error& e) {
        ShowError(e.description());
        return false;
    }
}

// One step of the 3.0 and WA patches: a row changed by another user
// repeats it at once, a lock goes to the lock-retry rule.
void Step(const std::function<void()>& step, const QDateTime& start) {
    // Callers pass the same start to every Step of one group and take a new LockStartTime before
    // the next group, so retrying is timed per group, not per statement.
    RunStepWithRetry(step, DatabaseLockedPrompt(), start);
}

// One statement of the 3.0 and WA patches under the statement loop;
// giving up on a lock shows the engine's text, another failure the line.
void RunPatchSql(jet::Database& db, const QString& sql, const Status& status, const QString& failureLine) {
    long number = 0;
    QString text;
    // True means the statement ran. On false, number and text hold the engine's error for the two
    // cases below.
    if (RunSqlWithRetry(db, sql, {}, DatabaseLockedPrompt(), number, &text)) return;
    // Lock errors skip Status and always come as a message box, even when progress is shown.
    if (IsLockError(number)) {
        ShowError(text);
        throw Reported{};
    }
    // Example: a failureLine ending in "(" with number 42 gives "...MDS database. (42)". fail adds
    // it to the status list or shows it as a box.
    status.fail(failureLine + QString::number(number) + QStringLiteral(")"));
}

// Size 0 is used for non-text types. defaultValue is an expression string, so a text default is
// written with its quotes, as in "'0'".
jet::FieldDef Field(const QString& name, jet::FieldType type, int size = 0, const QString& defaultValue = {}) {
    jet::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.defaultValue = defaultValue;
    return f;
}

jet::FieldDef Text(const QString& name, int size) { return Field(name, jet::FieldType::Text, size); }

// unique follows primary, so every non-primary index these patches make allows duplicate keys;
// required is set on its own.
jet::IndexDef Index(const QString& name, const QStringList& fields, bool primary, bool required) {
    jet::IndexDef ix;
    ix.name = name;
    ix.fields = fields;
    ix.primary = primary;
    ix.unique = primary;
    ix.required = required;
    return ix;
}

// The key as a LIKE pattern that matches only itself: the wildcard
// characters of the engine's dialect go into brackets.
QString LikeLiteral(const QString& text) {
    QString out;
    // Example: key "1?" becomes "1[?]". With "-*" appended it matches "1?-00001" but not
    // "1A-00001" or "10-00002".
    for (QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            out += QStringLiteral("[") + c + QStringLiteral("]");
        else
            out += c;
    }
    return out;
}

}  // namespace

// The 4.0 line stands for two patches. It appears while either MDSCORR (the WA patch) or
// MDSS1.SUB_REQ (4.0) is absent, so a store that has one but not the other still lists it.
QStringList MissingPatches(jet::Database& dataStore) {
    QStringList lines;
    if (!TableExists(QStringLiteral("ARCHIVES"), dataStore)) lines << kPatch30Line;
    if (!TableExists(QStringLiteral("MDSCORR"), dataStore) ||
        !FieldExists(QStringLiteral("SUB_REQ"), QStringLiteral("MDSS1"), dataStore))
        lines << kPatch40Line;
    if (!FieldExists(QStringLiteral("TAG"), QStringLiteral("FACILITY"), dataStore)) lines << kPatch70Line;
    return lines;
}

bool validate_data_30_patch(jet::Database& db, bool showProgress, const clsSession& session,
                            PatchProgress* progress) {
    // ARCHIVES is the only mark. When the table exists nothing runs, not even the archive-file
    // check further down.
    if (TableExists(QStringLiteral("ARCHIVES"), db)) return true;
    const Status status(showProgress, progress);
    const bool done = RunPatch(db, [&] {
        QDateTime start = LockStartTime();
        status(QStringLiteral("Adding the ARCHIVES table to MDS.MDB..."));
        Step(
            [&] {
                db.CreateTable(QStringLiteral("ARCHIVES"),
                               {Field(QStringLiteral("ARC_ID"), jet::FieldType::Counter),
                                Text(QStringLiteral("ARCNAME"), 8), Text(QStringLiteral("SECTSARCNAME"), 5),
                                Text(QStringLiteral("ISACTIVE"), 1), Text(QStringLiteral("ARCPATH"), 100),
                                Text(QStringLiteral("DESCRIPTION"), 50),
                                Field(QStringLiteral("TAG"), jet::FieldType::Memo)},
                               {Index(QStringLiteral("ARCINDEX"), {QStringLiteral("ARC_ID")}, true, true)});
            },
            start);

        start = LockStartTime();
        status(QStringLiteral("Adding fields ARCHIVED and ARC_ID to the RESIDENTS table in MDS.MDB..."));
        Step([&] { db.AddField(QStringLiteral("RESIDENTS"), Field(QStringLiteral("ARCHIVED"), jet::FieldType::Text, 1, QStringLiteral("'0'"))); }, start);
        Step([&] { db.AddField(QStringLiteral("RESIDENTS"), Field(QStringLiteral("ARC_ID"), jet::FieldType::Long)); }, start);
        // STATEID and FACID index RES_ID and MDSFRES. A RESIDENTS table without those columns
        // fails here, and the whole patch, the new table included, is rolled back.
        Step([&] { db.CreateIndex(QStringLiteral("RESIDENTS"), Index(QStringLiteral("STATEID"), {QStringLiteral("RES_ID")}, false, false)); }, start);
        Step([&] { db.CreateIndex(QStringLiteral("RESIDENTS"), Index(QStringLiteral("FACID"), {QStringLiteral("MDSFRES")}, false, false)); }, start);

        start = LockStartTime();
        status(QStringLiteral("Establishing the default archive information..."));
        Step(
            [&] {
                // ISACTIVE "*" marks the row that ReadActiveArchive selects. ARCPATH is the
                // data-store folder, so the default archive sits beside MDS.MDB.
                db.Execute(QStringLiteral("INSERT INTO ARCHIVES (ARCNAME, SECTSARCNAME, ISACTIVE, ARCPATH, DESCRIPTION, TAG) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           {QStringLiteral("MDSARCH"), QStringLiteral("ARCH"), QStringLiteral("*"), session.DataStorePath,
                            QStringLiteral("The TOLVA default archive database"), QStringLiteral("READONLY;")});
            },
            start);

        status(QStringLiteral("Setting the default values for the ARCHIVED field..."));
        // Existing rows get "0" through this statement. A failure ends the patch through fail,
        // with the engine's number in the line.
        RunPatchSql(db, QStringLiteral("UPDATE residents SET archived = '0'"), status,
                    QStringLiteral("Unable to update resident records in MDS database. ("));
    });
    // A failed patch returns before any file is created, so a rolled-back store never gets an
    // archive file.
    if (!done) return false;

    // The default archive goes beside the data store once the data
    // store's own change is safely in.
    const QString archive = session.DataStorePath + QStringLiteral("MDSARCH.MDB");
    // An existing MDSARCH.MDB is kept. A failed copy only adds a status line, since
    // CreateEmptyDatabase has already shown its error, and the patch still answers true because
    // the store's change is committed.
    if (!FileExists(archive)) {
        if (CreateEmptyDatabase(db, archive))
            status(QStringLiteral("The default archive database has been created in the application directory."));
        else
            status(QStringLiteral("The default archive database could not be created."));
    }
    return true;
}

bool validate_data_WA_patch(jet::Database& db, bool showProgress, PatchProgress* progress) {
    // The MDSCORR mark is checked per database, so ApplyPatches can call this on both the store
    // and the archive.
    if (TableExists(QStringLiteral("MDSCORR"), db)) return true;
    const Status status(showProgress, progress);
    return RunPatch(db, [&] {
        QDateTime start = LockStartTime();
        status(IsDataStore(db) ? QStringLiteral("Adding the MDSCORR table to MDS.MDB...")
                               : QStringLiteral("Adding the MDSCORR table to the archive database..."));
        // All 27 columns are text. The list is static, so it is built once per process.
        static const std::vector<std::pair<const char*, int>> columns = {
            {"QID", 12},     {"REABSTRA", 1},  {"P_QID", 12},    {"P_AA1A", 12},   {"P_AA1B", 1},
            {"P_AA1C", 18},  {"P_AA1D", 3},    {"P_AA2", 1},     {"P_AA3", 10},    {"P_AA5A", 9},
            {"P_AA8A", 2},   {"P_AA8B", 1},    {"P_A3A", 10},    {"P_A4A", 10},    {"P_R4", 10},
            {"P_A3B", 1},    {"MDSAT1", 2},    {"MDSAT2", 1},    {"MDSAT3", 5},    {"MDSAT3OT", 99},
            {"MDSAT4", 4},   {"MDSAT4OT", 99}, {"MDSAT5A", 12},  {"MDSAT5B", 18},  {"MDSAT5C", 20},
            {"MDSAT6", 10},  {"MDSATSRC", 1}};
        std::vector<jet::FieldDef> fields;
        for (const auto& [name, size] : columns) fields.push_back(Text(QString::fromLatin1(name), size));
        Step(
            [&] {
                // The QID index spans QID and REABSTRA. It is required but not primary, and
                // therefore not unique.
                db.CreateTable(QStringLiteral("MDSCORR"), fields,
                               {Index(QStringLiteral("QID"), {QStringLiteral("QID"), QStringLiteral("REABSTRA")}, false, true)});
            },
            start);

        start = LockStartTime();
        bool hasRows = false;
        Step(
            [&] {
                // The count is read under the retry rule. The A3b update runs only when MDS has
                // rows, so an empty archive gets no A3b status line.
                auto rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM mds"), jet::RecordsetType::Snapshot);
                hasRows = rs->Fields(0).toLong() > 0;
            },
            start);
        if (hasRows) {
            status(QStringLiteral("Updating the A3b values..."));
            // Sets A3b to "0" on every assessment row, including rows that held NULL or another
            // value.
            RunPatchSql(db, QStringLiteral("UPDATE mds SET mdsa3b = '0'"), status,
                        QStringLiteral("Unable to update A3b value for assessment records in MDS table. ("));
        }
    });
}

bool validate_data_40_patch(jet::Database& db, bool showProgress, PatchProgress* progress) {
    if (FieldExists(QStringLiteral("SUB_REQ"), QStringLiteral("MDSS1"), db)) return true;
    const Status status(showProgress, progress);
    // No step here goes through Step or the lock-retry rule. An engine error ends the body, and
    // RunPatch rolls back and shows its text.
    return RunPatch(db, [&] {
        status(IsDataStore(db) ? QStringLiteral("Applying version 4 patches to MDS.MDB...")
                               : QStringLiteral("Applying version 4 patches to the archive database..."));
        status(QStringLiteral("Adding the SUB_REQ field to the MDSS1 table..."));
        db.AddField(QStringLiteral("MDSS1"), Field(QStringLiteral("SUB_REQ"), jet::FieldType::Text, 1, QStringLiteral("''")));

        status(QStringLiteral("Adding the LAST_ASMT_ID field to the RESIDENTS table..."));
        db.AddField(QStringLiteral("RESIDENTS"), Field(QStringLiteral("LAST_ASMT_ID"), jet::FieldType::Long, 0, QStringLiteral("0")));

        // Each resident's highest assessment number, from the number
        // behind the "-" of its last QID.
        status(QStringLiteral("Populating the LAST_ASMT_ID field in the RESIDENTS table..."));
        auto residents = db.OpenRecordset(QStringLiteral("SELECT kel_resid, last_asmt_id from RESIDENTS"),
                                          jet::RecordsetType::Dynaset);
        // count only serves as the divisor for the bar; the loop itself stops on Eof.
        const long count = residents->RecordCount();
        long row = 0;
        while (!residents->Eof()) {
            // Reported before each resident, so with four residents the bar reads 25, 50, 75 and
            // then 100.
            status.percent(++row, count);
            const QString key = rt::Trim(residents->Fields(QStringLiteral("kel_resid")).toText());
            // The "-*" suffix keeps key "1" from matching "10-00002", and LikeLiteral keeps any
            // wildcard in the key literal.
            auto qids = db.OpenRecordset(QStringLiteral("select qid from MDS where qid like ? order by qid"),
                                         jet::RecordsetType::Snapshot, {LikeLiteral(key) + QStringLiteral("-*")});
            long last = 0;
            if (!qids->Eof()) {
                // QIDs are ordered as text, so MoveLast takes the greatest one; with fixed-width
                // numbers such as "1-00007" that is also the highest number.
                qids->MoveLast();
                const QString qid = qids->Fields(0).toText();
                // The digits after the first "-" go through Val and CLng, so "1-00007" gives 7.
                // For a QID without "-", indexOf returns -1 and the whole QID is read.
                last = static_cast<long>(rt::CLng(rt::Val(qid.mid(qid.indexOf(u'-') + 1))));
            }
            qids->Close();
            // A resident without assessments is still written, with 0.
            residents->Edit();
            residents->SetField(QStringLiteral("last_asmt_id"), last);
            residents->Update();
            residents->MoveNext();
        }
        residents->Close();
        // A final 100 percent is reported even for an empty table, where percent(0, 0) gives 100
        // through PercentComplete.
        status.percent(count, count);

        status(QStringLiteral("Adding the LAST_RES_ID field to the FACILITY table..."));
        db.AddField(QStringLiteral("FACILITY"), Field(QStringLiteral("LAST_RES_ID"), jet::FieldType::Long, 0, QStringLiteral("0")));

        status(QStringLiteral("Populating the LAST_RES_ID field in the FACILITY table..."));
        // val makes the maximum numeric: keys "2" and "10" give 10, not "2".
        auto highest = db.OpenRecordset(QStringLiteral("select max(val(kel_resid)) as max_cnt from residents"),
                                        jet::RecordsetType::Snapshot);
        // No row is treated the same as a NULL maximum, which is what the aggregate gives when
        // there are no residents; both are written as 0.
        const rt::Variant maxCnt = highest->Eof() ? rt::Variant::Null() : highest->Fields(QStringLiteral("max_cnt"));
        highest->Close();
        auto facility = db.OpenRecordset(QStringLiteral("SELECT last_res_id from FACILITY"), jet::RecordsetType::Dynaset);
        // A data store without a facility row has nothing to number.
        if (!facility->Eof()) {
            // Only the first FACILITY row read is set.
            facility->Edit();
            facility->SetField(QStringLiteral("last_res_id"), maxCnt.isNull() ? 0L : static_cast<long>(rt::CLng(maxCnt)));
            facility->Update();
        }
        facility->Close();
    });
}

bool validate_data_70_patch(jet::Database& db, bool showProgress, PatchProgress* progress) {
    if (FieldExists(QStringLiteral("TAG"), QStringLiteral("FACILITY"), db)) return true;
    const Status status(showProgress, progress);
    return RunPatch(db, [&] {
        status(IsDataStore(db) ? QStringLiteral("Applying version 7 patches to MDS.MDB...")
                               : QStringLiteral("Applying version 7 patches to the archive database..."));
        status(QStringLiteral("Adding the TAG field to the FACILITY table..."));
        status(QStringLiteral("Populating the TAG and QUICKENTRY fields in the FACILITY table..."));
        // Both status lines go out before the column is added; the second one refers to the update
        // below.
        db.AddField(QStringLiteral("FACILITY"), Field(QStringLiteral("TAG"), jet::FieldType::Memo));
        // The defaults of the current facility are a convenience: a
        // failure to set them leaves the new column in place.
        long number = 0;
        // Only facility rows with curfacil "*" get the defaults; other rows keep their QUICKENTRY
        // and a NULL TAG. The error number is not examined.
        RunSql(db, QStringLiteral("update facility set quickentry='M', tag='INCLUDE:AB5;' where curfacil='*'"), {},
               number);
    });
}

bool CreateEmptyDatabase(jet::Database& source, const QString& path) {
    try {
        // Only formats 2.0, 3.0 and 3.5 are copied. Any other format raises UnrecognizedFormat,
        // which the catch below shows.
        const QString version = source.Version();
        if (version != QStringLiteral("2.0") && version != QStringLiteral("3.0") && version != QStringLiteral("3.5"))
            throw rt::Error(jet::err::UnrecognizedFormat,
                            QStringLiteral("Unrecognized database format '%1'.").arg(source.Name()));
        const QString target = win::ResolvePath(path);
        RunStepWithRetry([&] { jet::CopySchema(source, target); }, DatabaseLockedPrompt(), LockStartTime());
        jet::Idle(jet::dbFreeLocks);
        return true;
    } catch (const rt::Error& e) {
        ShowError(e.description());
        return false;
    }
}

void ReadActiveArchive(jet::Database& dataStore, clsSession& session, const QString& programFolder) {
    // If several rows carry "*", only the first one read is used.
    auto rs = dataStore.OpenRecordset(QStringLiteral("Select * from archives where isactive = '*'"),
                                      jet::RecordsetType::Dynaset);
    if (!rs->Eof()) {
        // ARCPATH is trimmed and given a trailing separator before the existence check, so
        // ArchivePath can be put directly in front of a file name.
        QString folder = AddBackslash(rt::Trim(rs->Fields(QStringLiteral("arcpath")).toText()));
        // A folder that no longer exists is replaced by the program folder and written back to the
        // row, so the next read finds a valid path.
        if (!DirectoryExists(folder)) {
            folder = AddBackslash(programFolder);
            rs->Edit();
            rs->SetField(QStringLiteral("arcpath"), folder);
            rs->Update();
        }
        session.ArchivePath = folder;
        // Names are trimmed, so "ARC2  " becomes "ARC2".
        session.ArchiveDB = rt::Trim(rs->Fields(QStringLiteral("ArcName")).toText());
        session.ArchiveSectSDB = rt::Trim(rs->Fields(QStringLiteral("sectsarcname")).toText());
    } else {
        session.ArchivePath = AddBackslash(session.DataStorePath);
        session.ArchiveDB = QStringLiteral("MDSARCH");
        session.ArchiveSectSDB = QStringLiteral("ARCH");
    }
    rs->Close();
    jet::Idle(jet::dbFreeLocks);
}

int PercentComplete(long done, long total) {
    // A total of zero or less answers 100, which also keeps the division below from dividing by
    // zero.
    if (total <= 0) return 100;
    // done is capped at total, and the arithmetic runs in long long so remaining * 100 cannot
    // overflow long. Example, 3 of 7: remaining 4, 400 / 7 = 57 by integer division, 100 - 57 =
    // 43. Example, -1 of 4: remaining 5, 100 - 125 = -25, clamped to 0.
    const long long remaining = static_cast<long long>(total) - std::min(total, done);
    const long long percent = 100 - remaining * 100 / total;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

bool ApplyPatches(clsSession& session, const QString& programFolder, PatchProgress* progress) {
    const QString dataStore = session.DataStorePath + QStringLiteral("MDS.MDB");
    std::shared_ptr<jet::Database> clinical;
    std::shared_ptr<jet::Database> archive;
    bool ok = true;
    try {
        // In normal mode the store is the clinical side, and its active ARCHIVES row names the
        // archive, which is why 3.0 runs first. In archive mode the session's archive opens as
        // clinical and the store as archive, and 3.0 is skipped.
        if (!session.ArchiveMode) {
            clinical = jet::OpenDatabase(win::ResolvePath(dataStore));
            // ok keeps a failed 3.0 result for the final answer while the run goes on to read the
            // archive row.
            ok = validate_data_30_patch(*clinical, true, session, progress);
            ReadActiveArchive(*clinical, session, programFolder);
            // A missing archive file, such as one named by an ARCNAME with no file behind it,
            // throws here and ends the run with the error shown and false.
            archive = jet::OpenDatabase(
                win::ResolvePath(session.ArchivePath + session.ArchiveDB + QStringLiteral(".MDB")));
        } else {
            clinical = jet::OpenDatabase(
                win::ResolvePath(session.ArchivePath + session.ArchiveDB + QStringLiteral(".MDB")));
            archive = jet::OpenDatabase(win::ResolvePath(dataStore));
        }
    } catch (const rt::Error& e) {
        ShowError(e.description());
        return false;
    }
    // Every patch runs even after one failed; each failure was shown.
    ok = validate_data_WA_patch(*clinical, true, progress) && ok;
    ok = validate_data_WA_patch(*archive, true, progress) && ok;
    ok = validate_data_40_patch(*clinical, true, progress) && ok;
    ok = validate_data_40_patch(*archive, true, progress) && ok;
    ok = validate_data_70_patch(*clinical, true, progress) && ok;
    ok = validate_data_70_patch(*archive, true, progress) && ok;
    clinical->Close();
    archive->Close();
    return ok;
}

// ---------------------------------------------------------------- window

PercentBox::PercentBox(QWidget* parent) : QWidget(parent) {}

void PercentBox::setPercent(int percent) {
    // Clamped so the bar never runs past the frame or below zero; update schedules a repaint.
    percent_ = std::clamp(percent, 0, 100);
    update();
}

void PercentBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect frame = rect();
    // Two pixels in from each edge, leaving room for the border lines.
    const QRect inner = frame.adjusted(2, 2, -2, -2);
    const QString text = QString::number(percent_) + QStringLiteral("%");

    // Sunken border around a light grey frame.
    p.fillRect(frame, QColor(0xC0, 0xC0, 0xC0));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());

    p.fillRect(inner, Qt::white);
    p.setPen(Qt::black);
    p.drawText(inner, Qt::AlignCenter, text);

    // The bar, with the text under it inverted.
    QRect bar = inner;
    // Example: an inner width of 400 at 43 percent gives a bar 172 wide. Integer division can
    // round a small percent on a narrow box down to 0, and then nothing is drawn.
    bar.setWidth(inner.width() * percent_ / 100);
    if (bar.width() > 0) {
        p.save();
        // Clipping to the bar redraws the same centred text in white only where the bar covers it;
        // the rest of the text stays black.
        p.setClipRect(bar);
        p.fillRect(bar, QColor(0x00, 0x00, 0x80));
        p.setPen(Qt::white);
        p.drawText(inner, Qt::AlignCenter, text);
        p.restore();
    }
}

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without a close button, which
// fits reject doing nothing.
PATCH::PATCH(clsSession& session, const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      session_(session),
      programFolder_(programFolder) {
    setObjectName(QStringLiteral("PATCH"));
    setWindowTitle(QStringLiteral("TOLVA Patches"));
    setModal(true);

    lblPatches = new QLabel(QStringLiteral("Patch(es) to execute:"), this);
    lstpatch = new QListWidget(this);
    lblInstructions = new QLabel(
        QStringLiteral("TOLVA will now apply the patch(es) above to the databases.  Each patch may take a few minutes "
                       "to complete, please be patient.  Click OK to continue or Cancel to exit TOLVA.  (NOTE:  If the "
                       "databases have not been backed up, please click Cancel, perform a backup, and then restart "
                       "TOLVA.)"),
        this);
    lblInstructions->setWordWrap(true);
    lblStatMsgs = new QLabel(QStringLiteral("Status Messages:"), this);
    lstStatus = new QListWidget(this);
    lblPercent = new QLabel(QStringLiteral("Percent complete:"), this);
    picStatus = new PercentBox(this);
    picStatus->setFixedHeight(20);
    lblDone = new QLabel(QStringLiteral("The patch process is complete.  Click Proceed to continue using TOLVA."), this);
    lblDone->setWordWrap(true);
    QFont bold = lblDone->font();
    bold.setBold(true);
    lblDone->setFont(bold);
    cmdOKCancel[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOKCancel[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // OK is the default button, so Enter starts the patches.
    cmdOKCancel[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPatches);
    layout->addWidget(lstpatch, 2);
    layout->addWidget(lblInstructions);
    layout->addWidget(lblStatMsgs);
    layout->addWidget(lstStatus, 3);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(lblPercent);
    percentRow->addWidget(picStatus, 1);
    layout->addLayout(percentRow);
    layout->addWidget(lblDone);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOKCancel[0]);
    buttons->addWidget(cmdOKCancel[1]);
    layout->addLayout(buttons);

    // The status list, bar and done message stay hidden until OK is pressed or the bar is first
    // used.
    lblStatMsgs->hide();
    lstStatus->hide();
    lblPercent->hide();
    picStatus->hide();
    lblDone->hide();

    // Both buttons go through one handler with their index; button 1 acts as Cancel or Proceed
    // depending on its caption.
    connect(cmdOKCancel[0], &QPushButton::clicked, this, [this] { cmdOKCancel_Click(0); });
    connect(cmdOKCancel[1], &QPushButton::clicked, this, [this] { cmdOKCancel_Click(1); });

    // 6690 by 5655 twips, fixed, centred on the screen.
    setFixedSize(446, 377);
    CenterForm(this);
}

bool PATCH::CheckDataStore() {
    // Clearing first keeps a repeated check from listing the patches twice.
    lstpatch->clear();
    try {
        auto db = jet::OpenDatabase(win::ResolvePath(session_.DataStorePath + QStringLiteral("MDS.MDB")));
        lstpatch->addItems(MissingPatches(*db));
        db->Close();
    } catch (const rt::Error&) {
        // Opening the data store itself reports this a moment later.
        return false;
    }
    // True only when at least one patch line was added.
    return lstpatch->count() > 0;
}

void PATCH::cmdOKCancel_Click(int index) {
    if (index == 1) {
        // Button 1 is told apart by its caption. After a successful run it reads Proceed and
        // accepts the window; before that it ends the program.
        if (cmdOKCancel[1]->text() == QStringLiteral("Proceed")) {
            done(QDialog::Accepted);
        } else {
            endProgram_ = true;
            done(QDialog::Rejected);
        }
        return;
    }

    // The wait cursor lasts until the method returns; ShowError switches to the arrow for its
    // boxes.
    ui::CursorScope busy(Qt::WaitCursor);
    lblStatMsgs->show();
    lstStatus->show();
    // No second click while the patches let events run.
    cmdOKCancel[0]->setEnabled(false);
    cmdOKCancel[1]->setEnabled(false);
    // The window itself is the PatchProgress, so lines land in lstStatus and the bar in picStatus.
    const bool ok = ApplyPatches(session_, programFolder_, this);
    cmdOKCancel[0]->setEnabled(true);
    cmdOKCancel[1]->setEnabled(true);
    if (!ok) return;  // the failure was shown; OK tries again, Cancel ends
    AddStatus(kPatchesComplete);
    lblDone->show();
    cmdOKCancel[0]->hide();
    // Only OK is hidden; the renamed button 1 is now what closes the window.
    cmdOKCancel[1]->setText(QStringLiteral("Proceed"));
}

void PATCH::AddStatus(const QString& line) {
    lstStatus->addItem(line);
    // Scrolled so the newest line stays visible during long runs.
    lstStatus->scrollToBottom();
}

void PATCH::ShowPercent(long done, long total) {
    // Bar and label appear on first use. Only the 4.0 patch reports a percent, so the bar shows
    // only when that patch runs.
    lblPercent->show();
    picStatus->show();
    picStatus->setPercent(PercentComplete(done, total));
}

bool PATCH::load_form(clsSession& session, const QString& programFolder, QWidget* parent) {
    PATCH window(session, programFolder, parent);
    // When nothing is missing, or the store cannot be opened, this returns true without showing
    // the window.
    if (!window.CheckDataStore()) return true;
    ui::CursorScope normal(Qt::ArrowCursor);
    window.exec();
    // Proceed leaves endProgram_ false, giving true; Cancel sets it.
    return !window.endProgram();
}

}  // namespace mds
