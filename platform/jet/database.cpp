// Databases: opening, statements, transactions and the schema.
#include "platform/jet/engine.h"

#include <QFile>
#include <QFileInfo>

namespace jet {

namespace {

// How long a statement waits for another connection's lock before it gives
// up with a lock error (the original engine retried for a similar time).
constexpr int kLockWaitMs = 1000;
// Caps the prepared-statement cache; only idle statements are evicted when the cap is reached.
constexpr size_t kMaxCachedStatements = 200;
// Caps the translation cache; when it is full, the whole cache is dropped.
constexpr int kMaxCachedTranslations = 500;

// Index names are per table here, as the original engine had them; SQLite's
// are per file, so the stored name is "<table>.<index>".
QString storedIndexName(const QString& table, const QString& index) { return table + '.' + index; }

// Undoes storedIndexName for display. For example, table Orders and stored "orders.ByDate" give
// "ByDate", because the prefix is matched without case. A name lacking the prefix is returned
// whole.
QString visibleIndexName(const QString& table, const QString& stored) {
    if (stored.startsWith(table + '.', Qt::CaseInsensitive)) return stored.mid(table.size() + 1);
    return stored;
}

}  // namespace

// ---------------------------------------------------------------- Impl

void Database::Impl::checkOpen() const {
    if (!db) raise(err::ObjectClosed, describe(err::ObjectClosed));
}

// Hands out a cached compiled statement keyed by its exact SQL bytes. The busy flag marks a cached
// statement that a caller is still using, and Stmt is given a pointer to that flag.
Stmt Database::Impl::prepare(const QByteArray& sql, Ctx ctx) {
    checkOpen();
    auto it = stmts.find(sql);
    // An idle cached statement is reused without recompiling.
    if (it != stmts.end() && !it->second.busy) {
        it->second.busy = true;
        return Stmt(it->second.st, &it->second.busy);
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement is meant to live long, as cached
    // statements do.
    const int rc = sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throwSqlite(db, rc, ctx);
    }
    // SQLite returns no statement for text that holds only whitespace or comments.
    if (!st) raise(err::SyntaxError, QStringLiteral("Invalid SQL statement: the statement is empty."));
    // One statement per call: text after it would run unseen.
    for (const char* p = tail; p && *p; ++p) {
        // Only whitespace and semicolons may follow the statement, so "DELETE FROM a; DELETE FROM
        // b" fails with 3142.
        if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t' && *p != ';') {
            sqlite3_finalize(st);
            raise(3142, QStringLiteral("Characters found after end of SQL statement."));
        }
    }
    // The cached copy is busy, for example during a nested call while a reader steps it. The fresh
    // statement is owned by the Stmt and never enters the cache.
    if (it != stmts.end()) {  // in use further up the stack: a private copy
        Stmt s(st, nullptr);
        s.setOwned();
        return s;
    }
    // Busy statements survive the sweep, so the cache can still hold more than the cap.
    if (stmts.size() >= kMaxCachedStatements) {
        for (auto e = stmts.begin(); e != stmts.end();) {
            if (!e->second.busy) {
                sqlite3_finalize(e->second.st);
                e = stmts.erase(e);
            } else {
                ++e;
            }
        }
    }
    auto& c = stmts[sql];
    c.st = st;
    c.busy = true;
    return Stmt(st, &c.busy);
}

// Translations are cached by the exact Jet SQL text and shared through shared_ptr, so callers
// holding one keep it after the cache is cleared.
std::shared_ptr<Translated> Database::Impl::translate(const QString& jetSql) {
    checkOpen();
    auto it = translations.find(jetSql);
    if (it != translations.end()) return it.value();
    auto tr = std::make_shared<Translated>(translateSql(jetSql, [this](const QString& f) { return attachAlias(f); }));
    if (translations.size() >= kMaxCachedTranslations) translations.clear();
    translations.insert(jetSql, tr);
    return tr;
}

// Attaches a file named in translated SQL under an alias, once per absolute path. The first file
// attached becomes jet_in1, the second jet_in2.
QString Database::Impl::attachAlias(const QString& file) {
    const QString abs = QFileInfo(file).absoluteFilePath();
    auto it = attached.find(abs);
    if (it != attached.end()) return it->second;
    if (!QFileInfo::exists(abs)) raise(err::FileNotFound, describe(err::FileNotFound, file));
    drainReaders();
    const QString alias = QStringLiteral("jet_in%1").arg(attached.size() + 1);
    // The path is bound as a parameter; only the generated alias is placed into the SQL text.
    Stmt s = prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias).toUtf8(), Ctx::Open);
    bindVariant(s.get(), 1, abs);
    stepOrThrow(s.get(), Ctx::Open);
    attached[abs] = alias;
    return alias;
}

// Runs fixed SQL through sqlite3_exec, which allows several statements, and discards SQLite's
// message in favour of throwSqlite's.
void Database::Impl::exec(const char* sql, Ctx ctx) {
    checkOpen();
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) throwSqlite(db, rc, ctx, path);
}

// Returns SQLITE_ROW or SQLITE_DONE; every other code is raised as an error in the given context.
int Database::Impl::stepOrThrow(sqlite3_stmt* st, Ctx ctx) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    throwSqlite(db, rc, ctx, path);
}

// Readers are drained and cached statements finalized before the connection closes. A pending
// transaction is rolled back, ignoring errors. Calling it again after the handle is nulled does
// nothing.
void Database::Impl::closeAll() {
    if (!db) return;
    drainReaders();
    for (auto& [sql, c] : stmts) sqlite3_finalize(c.st);
    stmts.clear();
    translations.clear();
    if (inTrans) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inTrans = false;
    // sqlite3_close_v2 defers the real close while any statement is still unfinalized, for example
    // an owned private copy.
    sqlite3_close_v2(db);
    db = nullptr;
}

// ---------------------------------------------------------------- open

Database::Database() : d_(std::make_unique<Impl>()) {}

Database::~Database() { d_->closeAll(); }

std::shared_ptr<Database> CreateDatabase(const QString& path) {
    // Refuses an existing file rather than opening or overwriting it.
    if (QFileInfo::exists(path)) raise(err::DatabaseExists, describe(err::DatabaseExists));
    std::shared_ptr<Database> db(new Database());
    Database::Impl& d = *db->impl();
    d.path = path;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so it is closed before raising.
        sqlite3_close(d.db);
        d.db = nullptr;
        throwSqlite(nullptr, rc, Ctx::Open, path);
    }
    sqlite3_extended_result_codes(d.db, 1);
    // Waits up to kLockWaitMs for other connections' locks before a statement fails as busy.
    sqlite3_busy_timeout(d.db, kLockWaitMs);
    // The engine's own SQL functions must be registered on every connection before translated SQL
    // runs.
    registerFunctions(d.db);
    // Writes the file header, so the new file is a database from the start.
    d.exec("PRAGMA journal_mode=DELETE", Ctx::Open);
    d.exec("PRAGMA application_id=1245053009", Ctx::Open);
    return db;
}

std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive, bool readOnly) {
    // Only an existing regular file is opened, so a folder or a missing path fails as
    // FileNotFound.
    if (!QFileInfo(path).isFile()) raise(err::FileNotFound, describe(err::FileNotFound, path));
    std::shared_ptr<Database> db(new Database());
    Database::Impl& d = *db->impl();
    d.path = path;
    d.readOnly = readOnly;
    d.exclusive = exclusive;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(d.db);
        d.db = nullptr;
        throwSqlite(nullptr, rc, Ctx::Open, path);
    }
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, kLockWaitMs);
    registerFunctions(d.db);
    try {
        // Exclusive locking mode keeps locks once taken until the connection closes.
        if (exclusive) d.exec("PRAGMA locking_mode=EXCLUSIVE", Ctx::Open);
        // Reads the header: a file that is not a database fails here.
        d.exec("PRAGMA schema_version", Ctx::Open);
        if (exclusive && !readOnly) {
            // Take the write lock now and keep it until Close.
            d.exec("BEGIN EXCLUSIVE", Ctx::Open);
            d.exec("COMMIT", Ctx::Open);
        }
    } catch (...) {
        // Failing opens close the handle before rethrowing, so no connection leaks.
        d.closeAll();
        throw;
    }
    return db;
}

// ---------------------------------------------------------------- Database

QString Database::Name() const { return d_->path; }
bool Database::IsOpen() const { return d_->db != nullptr; }
bool Database::ReadOnly() const { return d_->readOnly; }
bool Database::Exclusive() const { return d_->exclusive; }
long Database::RecordsAffected() const { return d_->affected; }

long Database::Execute(const QString& sql, const Params& params) {
    auto tr = d_->translate(sql);
    // SELECT statements belong to readers; Execute only runs statements that change data or
    // schema.
    if (tr->kind == QLatin1String("select")) raise(err::CannotExecuteSelect, describe(err::CannotExecuteSelect));
    d_->affected = 0;
    // Open readers are drained before the write, as before every other write in this file.
    drainReaders();
    Stmt s = d_->prepare(tr->sql, Ctx::Write);
    bindParams(s.get(), params);
    // Any rows the statement returns are stepped through and discarded until it is done.
    while (d_->stepOrThrow(s.get(), Ctx::Write) == SQLITE_ROW) {
    }
    d_->affected = static_cast<long>(sqlite3_changes(d_->db));
    return d_->affected;
}

// Only one transaction level is supported; a second BeginTrans fails with 3003.
void Database::BeginTrans() {
    d_->checkOpen();
    drainReaders();
    if (d_->inTrans) raise(3003, QStringLiteral("Couldn't start transaction; too many transactions already nested."));
    // BEGIN IMMEDIATE takes the write lock at the start, so a lock conflict shows up here rather
    // than at the first write. A read-only database uses a plain BEGIN.
    d_->exec(d_->readOnly ? "BEGIN" : "BEGIN IMMEDIATE", Ctx::Commit);
    d_->inTrans = true;
}

void Database::CommitTrans() {
    d_->checkOpen();
    if (!d_->inTrans) raise(err::NoTransaction, describe(err::NoTransaction));
    drainReaders();
    d_->exec("COMMIT", Ctx::Commit);  // on a lock the transaction stays open for a retry
    d_->inTrans = false;
}

void Database::Rollback() {
    d_->checkOpen();
    if (!d_->inTrans) raise(err::NoTransaction, describe(err::NoTransaction));
    // The flag is cleared before the ROLLBACK runs, so even a failing rollback leaves the object
    // out of a transaction.
    d_->inTrans = false;
    d_->exec("ROLLBACK", Ctx::Commit);
}

bool Database::InTransaction() const { return d_->inTrans; }

void Database::Close() { d_->closeAll(); }

// ---------------------------------------------------------------- schema

QString Database::CheckTable(const QString& table) {
    // Returns the table name with its stored letter case, which later schema queries bind.
    Stmt s = d_->prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", Ctx::Read);
    bindVariant(s.get(), 1, table);
    if (d_->stepOrThrow(s.get(), Ctx::Read) != SQLITE_ROW) raise(err::TableNotFound, describe(err::TableNotFound, table));
    return readCell(s.get(), 0).s;
}

bool Database::TableExists(const QString& table) {
    try {
        CheckTable(table);
        return true;
    } catch (const rt::Error& e) {
        if (e.number() == err::TableNotFound) return false;
        throw;
    }
}

QStringList Database::TableNames() {
    // SQLite's internal tables are skipped; rowid order gives the tables in stored order.
    Stmt s = d_->prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                         "ORDER BY rowid",
                         Ctx::Read);
    QStringList out;
    while (d_->stepOrThrow(s.get(), Ctx::Read) == SQLITE_ROW) out << readCell(s.get(), 0).s;
    return out;
}

std::vector<FieldDef> Database::Fields(const QString& table) {
    const QString name = CheckTable(table);
    Stmt s = d_->prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)", Ctx::Read);
    bindVariant(s.get(), 1, name);
    std::vector<FieldDef> out;
    // A table with a Counter has exactly one INTEGER primary-key column.
    while (d_->stepOrThrow(s.get(), Ctx::Read) == SQLITE_ROW) {
        FieldDef f;
        f.name = readCell(s.get(), 0).s;
        // The pk column is passed on because parseDeclType also uses the primary-key flag to
        // decide the field type.
        parseDeclType(readCell(s.get(), 1).s, sqlite3_column_int(s.get(), 4) != 0, f.type, f.size);
        f.required = sqlite3_column_int(s.get(), 2) != 0;
        const Cell dv = readCell(s.get(), 3);
        // Only text defaults are kept; other default kinds leave defaultValue as it was.
        if (dv.kind == Cell::Text) f.defaultValue = dv.s;
        out.push_back(f);
    }
    return out;
}

QStringList Database::FieldNames(const QString& table) {
    QStringList out;
    for (const FieldDef& f : Fields(table)) out << f.name;
    return out;
}

bool Database::FieldExists(const QString& table, const QString& field) {
    if (!TableExists(table)) return false;
    for (const QString& f : FieldNames(table))
        if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Returns the stored spelling of the field and raises ItemNotFound when the table has no such
// field.
QString Database::CheckField(const QString& table, const QString& field) {
    for (const QString& f : FieldNames(table))
        if (f.compare(field, Qt::CaseInsensitive) == 0) return f;
    raise(err::ItemNotFound, describe(err::ItemNotFound));
}

std::vector<IndexDef> Database::Indexes(const QString& table) {
    const QString name = CheckTable(table);
    std::vector<IndexDef> out;
    // m.sql IS NOT NULL leaves out indexes that SQLite makes itself for constraints, which have no
    // stored SQL.
    Stmt s = d_->prepare("SELECT m.name, m.sql, l.\"unique\" FROM sqlite_master m "
                         "JOIN pragma_index_list(?) l ON l.name = m.name "
                         "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.rowid",
                         Ctx::Read);
    bindVariant(s.get(), 1, name);
    std::vector<QString> stored;
    while (d_->stepOrThrow(s.get(), Ctx::Read) == SQLITE_ROW) {
        IndexDef ix;
        const QString sn = readCell(s.get(), 0).s;
        const QString sql = readCell(s.get(), 1).s;
        ix.name = visibleIndexName(name, sn);
        ix.unique = sqlite3_column_int(s.get(), 2) != 0;
        // The flags come from the trailing marker written by createIndexSql; an index without it
        // is neither primary nor required.
        const int c = sql.lastIndexOf(QLatin1String("/*jet:"));
        if (c >= 0) {
            const QString flags = sql.mid(c + 6);
            ix.primary = flags.contains(QLatin1String("primary"));
            ix.required = flags.contains(QLatin1String("required"));
        }
        stored.push_back(sn);
        out.push_back(ix);
    }
    // Each index's columns are read in seqno order, which is the order they were declared in.
    for (size_t i = 0; i < out.size(); ++i) {
        Stmt c = d_->prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno", Ctx::Read);
        bindVariant(c.get(), 1, stored[i]);
        while (d_->stepOrThrow(c.get(), Ctx::Read) == SQLITE_ROW) out[i].fields << readCell(c.get(), 0).s;
    }
    return out;
}

bool Database::IndexExists(const QString& table, const QString& index) {
    if (!TableExists(table)) return false;
    for (const IndexDef& ix : Indexes(table))
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// Runs DDL under a savepoint so a failure leaves nothing half made.
template <typename F>
void ddl(Database::Impl& d, F&& body) {
    // Wraps the work in a savepoint, which also nests inside a BeginTrans transaction. When no
    // transaction is open, RELEASE commits the change.
    drainReaders();
    d.exec("SAVEPOINT jet_ddl", Ctx::Schema);
    try {
        body();
    } catch (...) {
        // The cleanup ignores its own errors, so the original exception is the one that
        // propagates.
        sqlite3_exec(d.db, "ROLLBACK TO jet_ddl", nullptr, nullptr, nullptr);
        sqlite3_exec(d.db, "RELEASE jet_ddl", nullptr, nullptr, nullptr);
        throw;
    }
    d.exec("RELEASE jet_ddl", Ctx::Schema);
    // Cached translations are dropped so that later statements are translated again after the
    // schema change.
    d.translations.clear();
}

void execText(Database::Impl& d, const QString& sql, const QString& what) {
    d.checkOpen();
    const QByteArray b = sql.toUtf8();
    char* msg = nullptr;
    const int rc = sqlite3_exec(d.db, b.constData(), nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) {
        const QString m = QString::fromUtf8(sqlite3_errmsg(d.db));
        // SQLite's duplicate-column message is mapped to the engine's error 3191.
        if (m.startsWith(QLatin1String("duplicate column name")))
            raise(3191, QStringLiteral("Can't define field more than once."));
        throwSqlite(d.db, rc, Ctx::Schema, what);
    }
}

QString createIndexSql(const QString& table, const IndexDef& ix) {
    QStringList cols;
    for (const QString& f : ix.fields) cols << quoteIdent(f);
    QString flags;
    if (ix.primary) flags += QStringLiteral("primary,");
    if (ix.required) flags += QStringLiteral("required,");
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(ix.unique || ix.primary ? QStringLiteral("UNIQUE ") : QString(),
                           quoteIdent(storedIndexName(table, ix.name)), quoteIdent(table), cols.join(", "));
    if (!flags.isEmpty()) sql += QStringLiteral(" /*jet:") + flags + QStringLiteral("*/");
    return sql;
}

}  // namespace

void Database::CreateTable(const QString& table, const std::vector<FieldDef>& fields,
                           const std::vector<IndexDef>& indexes) {
    d_->checkOpen();
    // A table needs a non-blank name and at least one field, and at most one Counter field.
    if (table.trimmed().isEmpty() || fields.empty()) raise(err::InvalidArgument, describe(err::InvalidArgument));
    if (TableExists(table)) raise(err::ObjectExists, describe(err::ObjectExists, table));
    QStringList cols;
    int counters = 0;
    for (const FieldDef& f : fields) {
        if (f.type == FieldType::Counter) ++counters;
        cols << declFor(f);
    }
    if (counters > 1) raise(err::InvalidArgument, describe(err::InvalidArgument));
    // The table and its indexes are made under one savepoint, so a failing index also undoes the
    // table. Each CreateIndex nests its own savepoint inside.
    ddl(*d_, [&] {
        execText(*d_, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), cols.join(", ")), table);
        for (const IndexDef& ix : indexes) CreateIndex(table, ix);
    });
}

void Database::AddField(const QString& table, const FieldDef& field) {
    const QString name = CheckTable(table);
    // A Counter field cannot be added to an existing table; it can only be declared by
    // CreateTable.
    if (field.type == FieldType::Counter) raise(err::InvalidArgument, describe(err::InvalidArgument));
    ddl(*d_, [&] { execText(*d_, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(name), declFor(field)), name); });
}

void Database::CreateIndex(const QString& table, const IndexDef& index) {
    const QString name = CheckTable(table);
    if (index.name.trimmed().isEmpty() || index.fields.isEmpty()) raise(err::InvalidArgument, describe(err::InvalidArgument));
    IndexDef ix = index;
    // Each index field is replaced by its stored spelling, and an unknown field fails with
    // ItemNotFound before any SQL runs.
    for (QString& f : ix.fields) f = CheckField(name, f);
    if (IndexExists(name, ix.name)) raise(3284, QStringLiteral("Index already exists."));
    ddl(*d_, [&] { execText(*d_, createIndexSql(name, ix), name); });
}

void Database::CreateIndex(const QString& table, const QString& name, const QStringList& fields, bool unique,
                           bool primary) {
    IndexDef ix;
    ix.name = name;
    ix.fields = fields;
    ix.unique = unique;
    ix.primary = primary;
    // A primary index is always marked required as well.
    ix.required = primary;
    CreateIndex(table, ix);
}

void Database::DropTable(const QString& table) {
    const QString name = CheckTable(table);
    ddl(*d_, [&] { execText(*d_, QStringLiteral("DROP TABLE %1").arg(quoteIdent(name)), name); });
}

// ---------------------------------------------------------------- files

void CompactDatabase(const QString& srcPath, const QString& dstPath) {
    // VACUUM INTO writes a compacted copy from a read-only connection to the source. That
    // connection closes when src goes out of scope.
    if (QFileInfo::exists(dstPath)) raise(err::DatabaseExists, describe(err::DatabaseExists));
    auto src = OpenDatabase(srcPath, false, true);
    Stmt s = src->impl()->prepare("VACUUM INTO ?", Ctx::Open);
    bindVariant(s.get(), 1, dstPath);
    src->impl()->stepOrThrow(s.get(), Ctx::Open);
}

void RepairDatabase(const QString& path) {
    drainReaders();
    // Opens with exclusive access, so no other connection writes during the check.
    auto db = OpenDatabase(path, true, false);
    Database::Impl& d = *db->impl();
    auto healthy = [&] {
        Stmt s = d.prepare("PRAGMA integrity_check", Ctx::Open);
        d.stepOrThrow(s.get(), Ctx::Open);
        // Only the first result row is read, and a healthy file gives exactly "ok".
        return readCell(s.get(), 0).s == QLatin1String("ok");
    };
    try {
        if (healthy()) {
            // A healthy file is still reindexed.
            d.exec("REINDEX", Ctx::Open);
            return;
        }
        d.exec("REINDEX", Ctx::Open);
        if (healthy()) return;
    } catch (const rt::Error& e) {
        // Only Corrupt is turned into the final error that names the path; other failures pass
        // through unchanged.
        if (e.number() != err::Corrupt) throw;
    }
    raise(err::Corrupt, describe(err::Corrupt, path));
}

void CopySchema(Database& src, const QString& dstPath) {
    // The new file gets every table, field and index of src, without field defaults, all inside
    // one transaction.
    auto dst = CreateDatabase(dstPath);
    dst->BeginTrans();
    try {
        for (const QString& t : src.TableNames()) {
            std::vector<FieldDef> fields = src.Fields(t);
            for (FieldDef& f : fields) f.defaultValue.clear();
            dst->CreateTable(t, fields, src.Indexes(t));
        }
        dst->CommitTrans();
    } catch (...) {
        // On any failure the partly made file is rolled back, closed and deleted before the error
        // propagates.
        dst->Rollback();
        dst->Close();
        QFile::remove(dstPath);
        throw;
    }
}

void Idle(int options) {
    // Only the dbFreeLocks option has an effect; it drains open readers.
    if (options & dbFreeLocks) drainReaders();
}

}  // namespace jet
