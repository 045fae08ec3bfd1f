#pragma once
// Internals shared by the engine's sources; not for callers.
#include "platform/jet/jet.h"

#include <QByteArray>
#include <QHash>
#include <functional>
#include <map>
#include <sqlite3.h>

namespace jet {

// One table named in a FROM clause: its stored name and the name the
// statement refers to it by (the alias, or the name itself).
struct TableRef {
    QString table;
    QString ref;
};

// A statement of the engine's dialect turned into SQLite's.
struct Translated {
    QByteArray sql;              // SQLite text
    QString kind;                // first keyword, lower case: select, insert, update, delete, create …
    QStringList attachFiles;     // files named by IN '<file>', in order of their aliases
    std::vector<TableRef> from;  // tables of the outer FROM
    int selectListPos = -1;      // byte offset in sql where the outer select list starts
    bool simpleSelect = false;   // no DISTINCT, GROUP BY, UNION, aggregate or sub-select in FROM
};

// Translates one statement. attachAlias gives the schema alias for a file
// named by IN '<file>' (the caller attaches it).
Translated translateSql(const QString& jetSql, const std::function<QString(const QString&)>& attachAlias);

// Ends every forward-only read still running in this process by reading
// its remaining rows into memory, so that no read of ours holds a lock when
// we write or when the caller frees read locks.
void drainReaders();

// Registers the engine's SQL functions (IIf, Nz, Val …, LIKE) on a connection.
void registerFunctions(sqlite3* db);

// Raw value of one cell as SQLite held it, kept so that an Update can
// compare the row with what was read.
struct Cell {
    enum Kind : unsigned char { Null, Int, Real, Text, Blob } kind = Null;
    union {
        qint64 i = 0;
        double d;
    };
    QString s;  // Text; a Blob's bytes as Latin-1
};

Cell readCell(sqlite3_stmt* st, int col);
// Reads a cell over an existing one; its text buffer is reused when it can be.
// Only the fields of the new kind are meaningful afterwards.
void readCellInto(sqlite3_stmt* st, int col, Cell& c);
void bindCell(sqlite3_stmt* st, int idx, const Cell& c);
void bindVariant(sqlite3_stmt* st, int idx, const rt::Variant& v);
// Binds positional and named values; 3061 when too few.
void bindParams(sqlite3_stmt* st, const Params& params);

// Declared type text <-> engine column type.
void parseDeclType(const QString& decl, bool isPk, FieldType& type, int& size);
QString declFor(const FieldDef& f);
// A cell read from a column of the given type, as the caller sees it. The
// common pairs are handled here, inline, as scans call this for every field.
rt::Variant cellToVariantSlow(const Cell& c, FieldType type);
inline rt::Variant cellToVariant(const Cell& c, FieldType type) {
    switch (c.kind) {
    case Cell::Null: return rt::Variant::Null();
    case Cell::Int:
        if (type == FieldType::Long || type == FieldType::Counter || type == FieldType::Integer ||
            type == FieldType::Byte)
            return rt::Variant(static_cast<long long>(c.i));
        break;
    case Cell::Real:
        if (type != FieldType::Boolean && type != FieldType::DateTime) return rt::Variant(c.d);
        break;
    case Cell::Text:
        if (type != FieldType::DateTime) return rt::Variant(c.s);
        break;
    case Cell::Blob: break;
    }
    return cellToVariantSlow(c, type);
}
// A caller's value made ready for a column of the given type (3421, 3163).
Cell variantToCell(const rt::Variant& v, FieldType type, int size, const QString& fieldName);
QString dateText(const QDateTime& d);
QDateTime parseDateText(const QString& s, bool* ok);

QString quoteIdent(const QString& name);  // "name" for SQLite

// Errors.
enum class Ctx { Read, Write, Commit, Open, Schema };
[[noreturn]] void throwSqlite(sqlite3* db, int rc, Ctx ctx, const QString& what = {});
[[noreturn]] void raise(long number, const QString& description);
QString describe(long number, const QString& arg = {});

// A prepared statement borrowed from the connection's cache; resets and
// clears its bindings when released.
class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3_stmt* st, bool* busy) : st_(st), busy_(busy) {}
    Stmt(Stmt&& o) noexcept : st_(o.st_), busy_(o.busy_), owned_(o.owned_) { o.st_ = nullptr; o.busy_ = nullptr; }
    Stmt& operator=(Stmt&&) = delete;
    ~Stmt();
    sqlite3_stmt* get() const { return st_; }
    void setOwned() { owned_ = true; }

private:
    sqlite3_stmt* st_ = nullptr;
    bool* busy_ = nullptr;
    bool owned_ = false;
};

struct Database::Impl {
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    bool exclusive = false;
    bool inTrans = false;
    long affected = 0;
    struct Cached {
        sqlite3_stmt* st = nullptr;
        bool busy = false;
    };
    std::map<QByteArray, Cached> stmts;
    QHash<QString, std::shared_ptr<Translated>> translations;
    std::map<QString, QString> attached;  // file path -> schema alias

    void checkOpen() const;
    // Prepares (or reuses) SQLite text.
    Stmt prepare(const QByteArray& sql, Ctx ctx);
    // Translates (cached) and attaches the files it names.
    std::shared_ptr<Translated> translate(const QString& jetSql);
    QString attachAlias(const QString& file);
    void exec(const char* sql, Ctx ctx);
    int stepOrThrow(sqlite3_stmt* st, Ctx ctx);
    void closeAll();
};

}  // namespace jet
