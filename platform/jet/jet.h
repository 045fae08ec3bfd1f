#pragma once
// The database engine every subsystem reads and writes through: databases,
// recordsets, tables and indexes with the engine's error numbers. Files are
// SQLite files in rollback-journal mode; nothing outside this folder touches
// SQLite.
//
// Behaviour callers can rely on:
// - Text compares and sorts without regard to case; a declared text width is
//   enforced (3163); Boolean columns hold -1/0 and read back as Boolean.
// - Duplicate key 3022, missing table 3078, missing field 3265, a row changed
//   by someone else since it was read 3197 (on Update), locks held by another
//   connection or process 3260/3218/3187/3211 after a short wait.
// - SQL is the engine's dialect: `*`/`?` wildcards in LIKE, #m/d/yyyy# dates,
//   `&` concatenation, IIf/Nz/Val/Mid/Left/Right/Len/UCase/LCase/Trim/Str (and
//   their `$` forms), TOP n, DISTINCTROW, True/False, reserved words as column
//   names (order, default, group …), [bracketed] names, "double-quoted"
//   texts, `IN '<file>'` on another database file, `/` never integer division.
// - UPDATE a INNER JOIN b ON … SET a.col = b.col … writes the first table;
//   columns to set may be qualified (t.col).
// - Values go in as bound parameters: `?` in order, or `:name` / `@name`.
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace jet {

// Error numbers the engine raises (rt::Error::number()).
namespace err {
constexpr long TableLockedOpen = 3009;     // lock: couldn't lock table while opening
constexpr long FileNotFound = 3024;        // database file missing
constexpr long ReadOnly = 3027;            // write on a read-only database
constexpr long FileInUse = 3045;           // file held exclusively by another
constexpr long CouldNotSave = 3046;        // lock: couldn't save; locked
constexpr long DuplicateKey = 3022;
constexpr long NoCurrentRecord = 3021;
constexpr long NotUpdatable = 3027;        // same number as ReadOnly, as the engine has it
constexpr long UpdateWithoutEdit = 3020;
constexpr long TableNotFound = 3078;
constexpr long NotOfTableType = 3251;      // operation not supported by this recordset type
constexpr long DatabaseExists = 3204;
constexpr long UnrecognizedFormat = 3343;
constexpr long SyntaxError = 3075;         // syntax error in query expression
constexpr long SqlError = 3131;            // syntax error in FROM / other statement errors
constexpr long IndexNotFound = 3015;
constexpr long RecordDeleted = 3167;
constexpr long FieldTooSmall = 3163;
constexpr long LockedBySession = 3188;     // lock
constexpr long CouldNotRead = 3187;        // lock
constexpr long CouldNotSaveLocked = 3186;  // lock
constexpr long TableInUse = 3211;          // lock
constexpr long TableLockedByUser = 3212;   // lock
constexpr long CouldNotUpdateLocked = 3218; // lock
constexpr long CouldNotUpdateLockedByUser = 3260; // lock
constexpr long WriteConflict = 3197;       // row changed by another user since read
constexpr long ObjectClosed = 3420;        // object invalid or no longer set
constexpr long ItemNotFound = 3265;        // field (or item) not in collection
constexpr long NullInRequired = 3314;
constexpr long TooFewParameters = 3061;
constexpr long DataTypeMismatch = 3464;
constexpr long ObjectExists = 3010;        // table already exists
constexpr long InvalidArgument = 3001;
constexpr long DiskIo = 3043;
constexpr long Unexpected = 3000;          // anything else the file layer reports
constexpr long NoTransaction = 3034;       // commit or rollback without BeginTrans
constexpr long CannotExecuteSelect = 3065;
constexpr long ConversionError = 3421;     // value of the wrong kind for the field
constexpr long Corrupt = 3049;             // file damaged beyond use
}  // namespace err

// True for the ten numbers that count as "locked by another user".
bool IsLockError(long number);

// The kinds of recordset, numbered as the original constants were.
enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

// Column types, numbered as the original constants were; Counter is a Long
// that numbers new rows itself.
enum class FieldType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6,
    Double = 7, DateTime = 8, Text = 10, Memo = 12, Counter = 101
};

struct FieldDef {
    FieldDef(QString n = {}, FieldType t = FieldType::Text, int sz = 0, bool req = false, QString dflt = {})
        : name(std::move(n)), type(t), size(sz), required(req), defaultValue(std::move(dflt)) {}
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;             // Text width (0 = 255); ignored for other types
    bool required = false;    // NOT NULL
    QString defaultValue;     // SQL literal, e.g. "'0'" or "0"; empty = none (not copied by CopySchema)
};

struct IndexDef {
    IndexDef(QString n = {}, QStringList f = {}, bool prim = false, bool uniq = false, bool req = false)
        : name(std::move(n)), fields(std::move(f)), primary(prim), unique(uniq), required(req) {}
    QString name;
    QStringList fields;       // in key order
    bool primary = false;
    bool unique = false;      // primary implies unique
    bool required = false;    // the index's fields may not be Null
};

// Bound values: positional (`?` in order) and/or named (`:name`, `@name`).
// Converts from a braced list or a vector, so `db.Execute(sql, {a, b})` works.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<rt::Variant> positional) : positional_(positional) {}
    Params(std::vector<rt::Variant> positional) : positional_(std::move(positional)) {}
    Params& add(const rt::Variant& v) { positional_.push_back(v); return *this; }
    Params& bind(const QString& name, const rt::Variant& v) { named_.emplace_back(name, v); return *this; }
    const std::vector<rt::Variant>& positional() const { return positional_; }
    const std::vector<std::pair<QString, rt::Variant>>& named() const { return named_; }
    bool empty() const { return positional_.empty() && named_.empty(); }

private:
    std::vector<rt::Variant> positional_;
    std::vector<std::pair<QString, rt::Variant>> named_;
};

class Recordset;
class Database;

// Text as a quoted SQL literal: O'Brien -> 'O''Brien'. For the few places
// that must build SQL text; prefer Params.
QString SqlQuote(const QString& text);
// A table or column name as a bracketed identifier ([order]); fails with 3001
// on a name holding ']' or control characters.
QString SqlName(const QString& name);

// Creates a new, empty database file; 3204 when the file exists.
std::shared_ptr<Database> CreateDatabase(const QString& path);
// Opens a database file. Exclusive keeps every other connection and process
// out until Close (3045 for them); a file held exclusively elsewhere fails
// with 3045 here. Missing file 3024; not a database 3343.
std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false);

// Copies src into a new, compacted file dst (3204 when dst exists).
void CompactDatabase(const QString& srcPath, const QString& dstPath);
// Checks the file and rebuilds its indexes in place; fails with 3343 when the
// file cannot be read as a database at all.
void RepairDatabase(const QString& path);
// Creates dstPath with src's tables, columns and indexes and no rows
// (defaults are not copied).
void CopySchema(Database& src, const QString& dstPath);

// The engine's idle call. Options: FreeLocks = 1. Dynasets, snapshots and
// table-type sets never keep a read open between calls; a forward-only set
// reads as the caller moves and so holds a read lock on its file until it
// reaches the end or is closed. FreeLocks ends such reads (their remaining
// rows are read into memory); every write in this process does the same
// first, so our own reads never block our own writes.
constexpr int dbFreeLocks = 1;
void Idle(int options = dbFreeLocks);

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Full path as opened.
    QString Name() const;
    // File format version reported to callers ("3.0").
    QString Version() const { return QStringLiteral("3.0"); }
    bool IsOpen() const;
    bool ReadOnly() const;
    bool Exclusive() const;

    // Runs one statement with fail-on-error (an error changes nothing);
    // returns the records affected. Also kept in RecordsAffected().
    long Execute(const QString& sql, const Params& params = {});
    long RecordsAffected() const;

    // A table name (any kind; Table kind needs one) or a SELECT text.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sqlOrTable,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const Params& params = {});

    // One transaction at a time (no nesting): 3034 on CommitTrans/Rollback
    // without BeginTrans.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // Closes recordsets' ties to the file; further calls fail with 3420.
    // Rolls back an open transaction.
    void Close();

    // Schema (names compare without regard to case).
    bool TableExists(const QString& table);
    bool FieldExists(const QString& table, const QString& field);
    bool IndexExists(const QString& table, const QString& index);
    QStringList TableNames();                       // user tables, in creation order
    QStringList FieldNames(const QString& table);   // in column order; 3078 when missing
    std::vector<FieldDef> Fields(const QString& table);
    std::vector<IndexDef> Indexes(const QString& table);
    // The stored spelling of a table or column name, or 3078 / 3265: use
    // before putting a name that comes from data into SQL text.
    QString CheckTable(const QString& table);
    QString CheckField(const QString& table, const QString& field);

    void CreateTable(const QString& table, const std::vector<FieldDef>& fields,
                     const std::vector<IndexDef>& indexes = {});
    void AddField(const QString& table, const FieldDef& field);
    void CreateIndex(const QString& table, const IndexDef& index);
    void CreateIndex(const QString& table, const QString& name, const QStringList& fields,
                     bool unique = false, bool primary = false);
    void DropTable(const QString& table);

    struct Impl;
    Impl* impl() const { return d_.get(); }

private:
    friend std::shared_ptr<Database> CreateDatabase(const QString&);
    friend std::shared_ptr<Database> OpenDatabase(const QString&, bool, bool);
    Database();
    std::unique_ptr<Impl> d_;
};

class Recordset {
public:
    using Bookmark = long long;

    virtual ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType Type() const;
    bool Updatable() const;
    // Position. (EOF is a C macro, hence the spelling.)
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Rows in the recordset (table type: rows in the table; forward-only:
    // rows read so far).
    long RecordCount() const;
    // 0-based position of the current row, -1 when there is none.
    long AbsolutePosition() const;

    // Fields of the current row: by name ("col", or "table.col" where a join
    // returns two columns of one name), or by 0-based position. No current
    // row: 3021. Unknown name: 3265.
    rt::Variant Fields(const QString& name) const;
    rt::Variant Fields(int index) const;
    rt::Variant operator[](const QString& name) const { return Fields(name); }
    rt::Variant operator[](int index) const { return Fields(index); }
    int FieldCount() const;
    QStringList FieldNames() const;
    bool HasField(const QString& name) const;
    // Declared type of a column (Text for expressions of unknown type).
    FieldType FieldTypeOf(int index) const;
    int FieldSize(int index) const;

    // Editing (dynaset and table type): AddNew or Edit, SetField, Update.
    // Update of an edited row that another connection changed since it was
    // read fails with 3197 and changes nothing; the row is read again.
    void AddNew();
    void Edit();
    void SetField(const QString& name, const rt::Variant& value);
    void SetField(int index, const rt::Variant& value);
    void Update();
    void CancelUpdate();
    void Delete();
    // 0 none, 1 editing, 2 adding (the original EditMode values).
    int EditMode() const;

    // Runs the statement again (with the same parameters) and moves first.
    void Requery();

    // Table type only (3251 otherwise): the current index by name, and Seek
    // with "=", ">=", ">", "<=", "<" on one key per index column (fewer keys
    // match on the leading columns). NoMatch after a failed Seek or Find;
    // the position is then undefined (treat as no current row).
    void setIndex(const QString& name);
    QString Index() const;
    void Seek(const QString& comparison, const std::vector<rt::Variant>& keys);
    void Seek(const QString& comparison, std::initializer_list<rt::Variant> keys) {
        Seek(comparison, std::vector<rt::Variant>(keys));
    }
    void Seek(const QString& comparison, const rt::Variant& key) { Seek(comparison, std::vector<rt::Variant>{key}); }
    bool NoMatch() const;

    // Find on dynaset/snapshot: criteria is a WHERE text (no "WHERE") of the
    // engine's dialect over this recordset's column names, with bound params.
    void FindFirst(const QString& criteria, const Params& params = {});
    void FindNext(const QString& criteria, const Params& params = {});
    void FindPrevious(const QString& criteria, const Params& params = {});
    void FindLast(const QString& criteria, const Params& params = {});

    // Bookmarks: a row's mark, valid until Requery/Close.
    Bookmark bookmark() const;
    void setBookmark(Bookmark mark);
    // Row last added or changed through this recordset.
    Bookmark LastModified() const;

    void Close();
    bool IsOpen() const;

    struct Impl;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d_;
};

}  // namespace jet
