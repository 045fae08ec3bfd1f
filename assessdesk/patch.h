#pragma once
// Schema patches that bring an older data store (MDS.MDB) or archive
// database up to the tables and columns this program reads, the window
// that offers them at start-up, and the empty copy of a database's table
// definitions that new archive databases start from.
//
// Each patch tests its own mark first and does nothing when it is there.
// A patch runs in one transaction: when it fails, its error is shown and
// the database is left as it was, so the patch can simply be run again.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace jet {
class Database;
}

namespace mds {

class clsSession;

// Lines of the patch list, one per missing schema version.
inline const QString kPatch30Line = QStringLiteral("Version 3.0 - Add Archive capability");
inline const QString kPatch40Line = QStringLiteral("Version 4.0 - Add Correction capability (1.10 specification)");
inline const QString kPatch70Line = QStringLiteral("Version 7.0 - Add MPAF capability (1.20 specification)");
inline const QString kPatchesComplete = QStringLiteral("Patch(es) complete!");

// Where the patches report their steps when they show progress.
class PatchProgress {
public:
    virtual ~PatchProgress() = default;
    virtual void AddStatus(const QString& line) = 0;
    virtual void ShowPercent(long done, long total) = 0;
};

// The patch lines that the data store lacks, in the order 3.0, 4.0, 7.0.
QStringList MissingPatches(jet::Database& dataStore);

// The patches. Each answers True when the database has the patch
// afterwards (also when it had it already) and False when the patch
// failed (its error shown, nothing changed). Status lines go to progress
// only when showProgress is set.
bool validate_data_30_patch(jet::Database& db, bool showProgress, const clsSession& session,
                            PatchProgress* progress = nullptr);
bool validate_data_WA_patch(jet::Database& db, bool showProgress, PatchProgress* progress = nullptr);
bool validate_data_40_patch(jet::Database& db, bool showProgress, PatchProgress* progress = nullptr);
bool validate_data_70_patch(jet::Database& db, bool showProgress, PatchProgress* progress = nullptr);

// Creates a database file at path with the source's tables, columns and
// indexes and no rows (defaults are not copied). False after showing the
// error when the source's format is unknown or the copy fails.
bool CreateEmptyDatabase(jet::Database& source, const QString& path);

// The archive members of the session from the data store's active
// ARCHIVES row: folder (pointed at the program folder, and written back,
// when it no longer exists), database and Section S names; without an
// active row the default archive MDSARCH in the data-store folder.
void ReadActiveArchive(jet::Database& dataStore, clsSession& session, const QString& programFolder);

// Percent of the progress bar: 100 - Int((total - Min(total, done)) * 100
// / total), kept within 0 to 100; an empty run (total 0) is complete.
int PercentComplete(long done, long total);

// What OK does: opens the data store and the archive database (swapped in
// archive mode) and applies 3.0 (normal mode only), then WA, 4.0 and 7.0
// to each. True when every patch is in place afterwards; a database that
// cannot be opened shows its error and answers False.
bool ApplyPatches(clsSession& session, const QString& programFolder, PatchProgress* progress);

// The progress bar: the percent centred, a bar from the left that shows
// the text under it inverted, a sunken border.
class PercentBox : public QWidget {
public:
    explicit PercentBox(QWidget* parent = nullptr);
    // The percent shown (the box's tag).
    int percent() const { return percent_; }
    void setPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

// The patch window.
class PATCH : public QDialog, public PatchProgress {
public:
    PATCH(clsSession& session, const QString& programFolder, QWidget* parent = nullptr);

    // The start-up check: lists the patches the data store at the
    // session's DataStorePath lacks and, when there are any, shows the
    // window modally. False when the user chose to end the program
    // (Cancel); True when nothing was missing or after Proceed.
    static bool load_form(clsSession& session, const QString& programFolder, QWidget* parent = nullptr);

    // Fills the patch list from the data store; answers whether anything
    // is missing. A data store that cannot be opened lists nothing.
    bool CheckDataStore();

    // Button 0 is OK, button 1 Cancel (Proceed once the patches ran).
    void cmdOKCancel_Click(int index);

    // PatchProgress: lines into lstStatus, the bar into picStatus.
    void AddStatus(const QString& line) override;
    void ShowPercent(long done, long total) override;

    // Whether the user ended the program (Cancel).
    bool endProgram() const { return endProgram_; }

    QListWidget* lstpatch = nullptr;
    QLabel* lblPatches = nullptr;
    QLabel* lblInstructions = nullptr;
    QLabel* lblStatMsgs = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblPercent = nullptr;
    PercentBox* picStatus = nullptr;
    QLabel* lblDone = nullptr;
    QPushButton* cmdOKCancel[2] = {nullptr, nullptr};

protected:
    // Escape and the window's close do nothing: the buttons decide.
    void reject() override {}

private:
    clsSession& session_;
    QString programFolder_;
    bool endProgram_ = false;
};

}  // namespace mds
