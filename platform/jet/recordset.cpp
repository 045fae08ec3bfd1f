// Recordsets. Dynasets, snapshots and forward-only sets read their rows when
// opened (and on Requery), so no read stays open between calls and no other
// connection or process waits on them. Table-type sets read one row at a
// time through the table's index.
#include "platform/jet/engine.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace jet {

namespace {

// One output column of the recordset, after the hidden rowid cells. Reading goes through valueOf
// by natural and type. Writing in writeEdit and writeAdd addresses origin inside the table
// updTables[updTable].
struct Column {
    QString name;     // as the statement named it
    QString shown;    // as callers see it ("table.col" where two share a name)
    QString table;    // origin table, empty for expressions
    QString origin;   // origin column
    FieldType type = FieldType::Memo;
    int size = 0;
    bool natural = true;  // no declared type: values read as stored
    bool counter = false;
    // Stays -1 for snapshots, forward-only sets, expressions, and tables that appear twice in
    // updTables. Only columns with a value of 0 or more can be set or checked on Update.
    int updTable = -1;    // index into Impl::updTables, -1 = not updatable
};

// A table that edits can write to. For a dynaset, rowidCol equals the table's position k in the
// statement's FROM list. For table type it is 0.
struct UpdTable {
    QString table;
    int rowidCol = -1;  // index of its hidden rowid cell in a row
};

// Rows of a recordset, kept in blocks so that growing never moves them:
// row r is the cells [r * width, (r + 1) * width) counted across blocks.
struct RowStore {
    // A row spans width cells, hidden rowids included. count rows are in use; perBlock rows fit in
    // each block.
    int width = 0;
    size_t count = 0;
    size_t perBlock = 1;
    std::vector<std::unique_ptr<Cell[]>> blocks;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Cell* operator[](size_t r) {
        // Rows in block 0 skip the division. Example: width 3 gives perBlock 341, so row 400 is
        // block 1 at cell (400 - 341) * 3 = 177.
        return r < perBlock ? blocks[0].get() + r * width : blocks[r / perBlock].get() + (r % perBlock) * width;
    }
    const Cell* operator[](size_t r) const { return const_cast<RowStore*>(this)->operator[](r); }
    // Drops every block, so pointers into the old rows die. Examples: width 3 gives 341 rows a
    // block; width 2000 gives 1.
    void reset(int w) {
        width = w;
        count = 0;
        // About 40 KB a block: small enough for the allocator to reuse from
        // its heap, where larger blocks are mapped fresh (and page-faulted)
        // on every load.
        perBlock = std::max<size_t>(1, 1024 / std::max(1, w));
        blocks.clear();
    }
    // Empties the store but keeps the current width.
    void clear() { reset(width); }
    Cell* append() {
        // A new block is added only when every slot is used, with its cells starting as Null. Old
        // blocks never move, so a Cell* held on an earlier row stays valid while rows are
        // appended.
        if (count == blocks.size() * perBlock) blocks.emplace_back(new Cell[perBlock * width]);
        return (*this)[count++];
    }
    // Needs count > 0. The slot is reset to Null cells, so a later append gets a fresh row.
    void dropLast() {
        Cell* r = (*this)[--count];
        for (int i = 0; i < width; ++i) r[i] = Cell{};
    }
};

// True for one identifier, bracketed or made of word characters and $, with optional spaces and a
// trailing semicolon. "Orders" and "[Order Details];" match; "SELECT * FROM t" and "a b" do not.
bool isBareName(const QString& s) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]+\]|[\w$]+)\s*;?\s*$)"));
    return re.match(s).hasMatch();
}

// Undoes what isBareName accepts, for example "  [Order Details] ; " gives "Order Details". It
// assumes the text passed isBareName, since the brackets are removed by dropping the first and
// last character.
QString bareName(const QString& s) {
    QString t = s.trimmed();
    if (t.endsWith(';')) t.chop(1);
    t = t.trimmed();
    if (t.startsWith('[')) t = t.mid(1, t.size() - 2);
    return t;
}

// A cell as the caller sees it: by the column's declared type, or as
// stored for expressions.
inline rt::Variant valueOf(const Cell& cell, const Column& c) {
    // Columns without a declared type keep numbers as SQLite stored them. Text and blobs go
    // through the Memo conversion.
    if (c.natural) {
        switch (cell.kind) {
        case Cell::Int: return rt::Variant(static_cast<long long>(cell.i));
        case Cell::Real: return rt::Variant(cell.d);
        default: return cellToVariant(cell, FieldType::Memo);
        }
    }
    return cellToVariant(cell, c.type);
}

// Raise the engine's numbers with their standard descriptions: 3021, 3251 and 3027.
[[noreturn]] void noCurrent() { raise(err::NoCurrentRecord, describe(err::NoCurrentRecord)); }
[[noreturn]] void notSupported() { raise(err::NotOfTableType, describe(err::NotOfTableType)); }
[[noreturn]] void readOnlyObject() { raise(err::ReadOnly, describe(err::ReadOnly)); }

}  // namespace

struct Recordset::Impl {
    // The recordset holds a shared_ptr to its Database, so the Database object lives at least as
    // long as the recordset does.
    std::shared_ptr<Database> owner;
    RecordsetType type = RecordsetType::Dynaset;
    QString source;
    // Kept so that load can bind the same values again on Requery.
    Params params;
    bool closed = false;
    // Forward-only: the statement still reading, one row at a time, until
    // the end, Close, Idle or a write anywhere in this process drains it.
    std::optional<Stmt> live;
    // Counts every row a forward-only read has produced, including rows that MoveNext later
    // overwrote. RecordCount returns it, and MoveFirst compares it with rows.size() to tell
    // whether row 0 is still the first row.
    long rowsRead = 0;
    // Removes this object from liveReaders, so drainReaders never reaches a destroyed Impl.
    ~Impl() { stopLive(); }
    void stopLive();
    void drain();

    std::vector<Column> cols;
    // Holds both "col" and "table.col" keys; when two columns share a key, the first one wins.
    QHash<QString, int> byName;  // lower-case name -> column
    // Column i of cols sits at cell i + hidden of a row.
    int hidden = 0;              // rowid cells in front of each row
    std::vector<UpdTable> updTables;

    // Dynaset, snapshot, forward-only.
    RowStore rows;
    // One flag per stored row. Deleted rows stay in place, so row indexes, which serve as
    // bookmarks, keep their meaning.
    std::vector<char> deleted;
    // Index into rows: -1 before the first row, rows.size() after the last, as MoveNext and
    // MovePrevious set it.
    long cur = -1;
    bool bof = true, eof = true;

    // Table type.
    QString table;
    QString indexName;
    QStringList indexCols;
    std::vector<int> indexColPos;  // column positions of indexCols
    std::vector<Cell> tRow;        // current row: rowid, then the columns
    bool tHas = false;             // tRow is a live current row
    bool tPlaced = false;          // tRow marks a place (also after Delete)
    // Seek statements keyed by op * 64 + number of keys; emptied whenever the index changes.
    QHash<int, QByteArray> seekSql;

    // Editing.
    int editMode = 0;  // 1 edit, 2 add
    // One cell per visible column (no hidden cells); dirty marks the cells that SetField wrote.
    std::vector<Cell> buffer;
    std::vector<char> dirty;
    // A row index for stored sets and a rowid for table type, matching what bookmark() returns.
    long long lastModified = -1;
    bool noMatch = false;

    // Raises 3420 when this recordset is closed, then lets the database check its own state.
    Database::Impl& db() const {
        if (closed) raise(err::ObjectClosed, describe(err::ObjectClosed));
        Database::Impl* d = owner->impl();
        d->checkOpen();
        return *d;
    }
    void checkOpen() const {
        if (closed) raise(err::ObjectClosed, describe(err::ObjectClosed));
    }
    bool isTable() const { return type == RecordsetType::Table; }

    void buildNames();
    void describeColumns(sqlite3_stmt* st, const std::vector<TableRef>& from);
    void load();
    void openTable();

    // Returns the whole row, hidden cells included, or null. For stored sets it is also null at
    // BOF, at EOF and on a deleted row.
    const Cell* current() const {
        if (isTable()) return tHas ? tRow.data() : nullptr;
        if (cur < 0 || cur >= static_cast<long>(rows.size()) || eof || bof || deleted[cur]) return nullptr;
        return rows[cur];
    }
    Cell* currentMutable() { return const_cast<Cell*>(current()); }
    // Names match without regard to case through their lower-case keys. Unknown names raise 3265.
    int column(const QString& name) const {
        auto it = byName.find(name.toLower());
        if (it == byName.end()) raise(err::ItemNotFound, describe(err::ItemNotFound));
        return it.value();
    }
    int column(int index) const {
        if (index < 0 || index >= static_cast<int>(cols.size())) raise(err::ItemNotFound, describe(err::ItemNotFound));
        return index;
    }

    // Table type.
    QString orderBy(bool desc) const;
    bool fetchTable(const QByteArray& sql, const std::vector<Cell>& keys, const std::vector<rt::Variant>& vkeys);
    QByteArray selectTable() const;
    void tableStep(bool forward);

    // Materialized sets.
    void placeAt(long i);
    long nextLive(long from, int dir) const;

    bool refreshRow(Cell* row, int updTable);
    void writeEdit();
    void writeAdd();
    void find(const QString& criteria, const Params& params, long start, int dir);
};

// ---------------------------------------------------------------- opening

void Recordset::Impl::describeColumns(sqlite3_stmt* st, const std::vector<TableRef>& from) {
    // SQLite's metadata gives each caller-visible column its origin table and column when the
    // value comes straight from a table column. It gives nothing for expressions.
    sqlite3* h = owner->impl()->db;
    const int n = sqlite3_column_count(st) - hidden;
    cols.clear();
    cols.resize(n);
    for (int i = 0; i < n; ++i) {
        const int k = i + hidden;
        Column& c = cols[i];
        c.name = QString::fromUtf8(sqlite3_column_name(st, k));
        const char* t = sqlite3_column_table_name(st, k);
        const char* o = sqlite3_column_origin_name(st, k);
        const char* dbn = sqlite3_column_database_name(st, k);
        const char* decl = sqlite3_column_decltype(st, k);
        if (t) c.table = QString::fromUtf8(t);
        if (o) c.origin = QString::fromUtf8(o);
        // Only a column with a declared type gets an engine type; others stay natural.
        if (decl) {
            int pk = 0, autoinc = 0;
            if (t && o && dbn) {
                const char* dt = nullptr;
                const char* coll = nullptr;
                int notnull = 0;
                // Only the primary-key flag is used from this lookup.
                sqlite3_table_column_metadata(h, dbn, t, o, &dt, &coll, &notnull, &pk, &autoinc);
            }
            // isPk is true only for a column declared exactly INTEGER that is the primary key,
            // SQLite's rowid alias. For example, "INTEGER" with pk counts, while "LONG" with pk
            // does not. parseDeclType then chooses the type and size.
            parseDeclType(QString::fromUtf8(decl), pk != 0 && QByteArray(decl).toUpper() == "INTEGER", c.type, c.size);
            c.counter = c.type == FieldType::Counter;
            c.natural = false;
        }
        // Tables are matched by name without regard to case. When a table is joined to itself,
        // both entries match and the column is left at -1.
        if (!c.table.isEmpty() && type != RecordsetType::Snapshot && type != RecordsetType::ForwardOnly) {
            for (size_t u = 0; u < updTables.size(); ++u) {
                if (updTables[u].table.compare(c.table, Qt::CaseInsensitive) == 0) {
                    if (c.updTable >= 0) { c.updTable = -1; break; }  // the table appears twice: ambiguous
                    c.updTable = static_cast<int>(u);
                }
            }
        }
    }
    (void)from;
    buildNames();
}

// Example: orders.id, customers.id and orders.total are shown as "orders.id", "customers.id" and
// "total". byName then maps "id" and "orders.id" to 0, "customers.id" to 1, and "total" and
// "orders.total" to 2.
void Recordset::Impl::buildNames() {
    byName.clear();
    QHash<QString, int> count;
    for (const Column& c : cols) count[c.name.toLower()]++;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        Column& c = cols[i];
        const bool dup = count[c.name.toLower()] > 1;
        // A repeated name is qualified only when its table is known, so two expressions of one
        // name both keep it.
        c.shown = dup && !c.table.isEmpty() ? c.table + '.' + c.name : c.name;
        if (!byName.contains(c.name.toLower())) byName.insert(c.name.toLower(), i);
        if (!c.table.isEmpty()) {
            const QString q = (c.table + '.' + c.name).toLower();
            if (!byName.contains(q)) byName.insert(q, i);
        }
    }
}

// Process-wide list of forward-only sets whose statement is still open. load adds to it and
// stopLive removes from it.
std::vector<Recordset::Impl*>& liveReaders() {
    static std::vector<Recordset::Impl*> v;
    return v;
}

// Destroying the Stmt hands the statement back reset, which ends the read.
void Recordset::Impl::stopLive() {
    if (!live) return;
    live.reset();
    auto& v = liveReaders();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Reads the rest of a forward-only set into memory, ending its read.
void Recordset::Impl::drain() {
    if (!live) return;
    sqlite3_stmt* st = live->get();
    Database::Impl& d = *owner->impl();
    const int n = rows.width;
    // A failing step still ends the read, so a broken statement never stays in liveReaders. Rows
    // already appended are kept.
    try {
        while (d.stepOrThrow(st, Ctx::Read) == SQLITE_ROW) {
            Cell* row = rows.append();
            for (int i = 0; i < n; ++i) readCellInto(st, i, row[i]);
            // Drained rows follow the current one. With live gone, MoveNext walks them as stored
            // rows.
            deleted.push_back(0);
            ++rowsRead;
        }
    } catch (...) {
        stopLive();
        throw;
    }
    stopLive();
}

// Works on a copy, because each drain calls stopLive, which erases from the list being walked.
void drainReaders() {
    const std::vector<Recordset::Impl*> all = liveReaders();
    for (Recordset::Impl* r : all) r->drain();
}

void Recordset::Impl::load() {
    Database::Impl& d = db();
    std::shared_ptr<Translated> tr;
    // A bare table name becomes SELECT * FROM [name]. CheckTable respells the name and raises 3078
    // when the table is missing.
    if (isBareName(source)) {
        const QString name = owner->CheckTable(bareName(source));
        tr = d.translate(QStringLiteral("SELECT * FROM [%1]").arg(name));
    } else {
        tr = d.translate(source);
    }
    // Only a select can back a recordset; anything else raises 3001.
    if (tr->kind != QLatin1String("select")) raise(err::InvalidArgument, describe(err::InvalidArgument));

    QByteArray sql = tr->sql;
    hidden = 0;
    updTables.clear();
    // Example: FROM orders AS o, customers inserts `"o".rowid AS "__jet_rid0", "customers".rowid
    // AS "__jet_rid1", ` at the start of the select list. This sets hidden to 2, with updTables
    // orders (cell 0) and customers (cell 1).
    if (type == RecordsetType::Dynaset && tr->simpleSelect && !tr->from.empty() && tr->selectListPos >= 0) {
        // Each table's rowid rides in front of the row, so edits find it.
        QByteArray prefix;
        for (size_t k = 0; k < tr->from.size(); ++k) {
            prefix += quoteIdent(tr->from[k].ref).toUtf8() + ".rowid AS \"__jet_rid" + QByteArray::number(int(k)) + "\", ";
            updTables.push_back({tr->from[k].table, static_cast<int>(k)});
        }
        sql.insert(tr->selectListPos, prefix);
        hidden = static_cast<int>(tr->from.size());
    }
    // On Requery of a forward-only set, the earlier read ends before the new statement runs.
    stopLive();
    rowsRead = 0;
    // Columns are described right after prepare, before any step. The store's width counts the
    // hidden cells too.
    auto run = [&](const QByteArray& text) {
        Stmt s = d.prepare(text, Ctx::Read);
        bindParams(s.get(), params);
        describeColumns(s.get(), tr->from);
        const int n = sqlite3_column_count(s.get());
        rows.reset(n);
        while (d.stepOrThrow(s.get(), Ctx::Read) == SQLITE_ROW) {
            Cell* row = rows.append();
            for (int i = 0; i < n; ++i) readCellInto(s.get(), i, row[i]);
            ++rowsRead;
            // A forward-only set keeps just its first row in memory. The moved-from Stmt is left
            // empty, so leaving the lambda does not reset the statement.
            if (type == RecordsetType::ForwardOnly) {
                // Read on as the caller moves.
                live.emplace(std::move(s));
                liveReaders().push_back(this);
                break;
            }
        }
    };
    // Any error other than these two propagates. The retry runs the translated text without the
    // rowid prefix.
    if (hidden > 0) {
        try {
            run(sql);
        } catch (const rt::Error& e) {
            // A source without row ids (a view, say): read it as it is, not updatable.
            if (e.number() != err::SyntaxError && e.number() != err::TooFewParameters) throw;
            hidden = 0;
            updTables.clear();
            run(tr->sql);
        }
    } else {
        run(sql);
    }
    // For a forward-only set this is the one row read so far; rows added later by drain push their
    // own flags.
    deleted.assign(rows.size(), 0);
    editMode = 0;
    noMatch = false;
    if (rows.empty()) {
        cur = -1;
        bof = eof = true;
    } else {
        cur = 0;
        bof = eof = false;
    }
}

// The rowid is always the first cell, which is why table type has hidden = 1 and tRow[0] is the
// rowid.
QByteArray Recordset::Impl::selectTable() const {
    return (QStringLiteral("SELECT rowid, * FROM ") + quoteIdent(table)).toUtf8();
}

// The rowid comes last so equal keys still give each row one place in the order. Example: index
// (name) with desc gives ` ORDER BY "name" DESC, rowid DESC`. With no index set, the order is by
// rowid alone.
QString Recordset::Impl::orderBy(bool desc) const {
    QStringList parts;
    for (const QString& c : indexCols) parts << quoteIdent(c) + (desc ? " DESC" : "");
    parts << (desc ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return QStringLiteral(" ORDER BY ") + parts.join(", ");
}

// The LIMIT 0 statement is only prepared, to read column metadata. Every column is then marked as
// writing into this one table.
void Recordset::Impl::openTable() {
    Database::Impl& d = db();
    table = owner->CheckTable(bareName(source));
    hidden = 1;
    updTables = {{table, 0}};
    Stmt s = d.prepare(selectTable() + " LIMIT 0", Ctx::Read);
    describeColumns(s.get(), {});
    for (Column& c : cols) c.updTable = 0;
    tHas = tPlaced = false;
    // Cleared first, so that tableStep sets eof alone when the table is empty.
    bof = eof = false;
    tableStep(true);  // first row
}

// Reads one row of the table into tRow; false when there is none.
bool Recordset::Impl::fetchTable(const QByteArray& sql, const std::vector<Cell>& keys,
                                 const std::vector<rt::Variant>& vkeys) {
    // Cells are bound before variants, numbered from 1. When no row comes back, tRow and the flags
    // are left as they were, for the caller to decide.
    Database::Impl& d = db();
    Stmt s = d.prepare(sql, Ctx::Read);
    int i = 1;
    for (const Cell& c : keys) bindCell(s.get(), i++, c);
    for (const rt::Variant& v : vkeys) bindVariant(s.get(), i++, v);
    if (d.stepOrThrow(s.get(), Ctx::Read) != SQLITE_ROW) return false;
    const int n = sqlite3_column_count(s.get());
    tRow.resize(n);
    for (int k = 0; k < n; ++k) tRow[k] = readCell(s.get(), k);
    tHas = tPlaced = true;
    return true;
}

// From the current place (or the start/end when there is none) to the next
// row in index order.
void Recordset::Impl::tableStep(bool forward) {
    // With no place, the step reads the first row (or, going back, the last). With a place, it
    // reads the nearest row strictly after or before the current index key and rowid.
    QString where;
    std::vector<Cell> keys;
    if (tPlaced) {
        // Index key then rowid, compared as the index orders them (Nulls first).
        std::vector<QString> names;
        for (int i = 0; i < static_cast<int>(indexCols.size()); ++i) {
            names.push_back(quoteIdent(indexCols[i]));
            keys.push_back(tRow[indexColPos[i] + hidden]);
        }
        names.push_back(QStringLiteral("rowid"));
        keys.push_back(tRow[0]);
        bool anyNull = false;
        for (const Cell& k : keys) anyNull |= k.kind == Cell::Null;
        const QString op = QStringLiteral(">");
        // Going forward a row value compares as the index orders; going
        // back, rows with Null keys come before everything and need the
        // spelled-out form.
        if (!anyNull && forward) {
            // Example: index (name), current row 'B' with rowid 7, going forward gives WHERE
            // ("name", rowid) > (?, ?), bound to 'B' and 7, ordered by "name", rowid, with LIMIT
            // 1.
            QStringList l, q;
            for (const QString& n : names) { l << n; q << QStringLiteral("?"); }
            where = QStringLiteral(" WHERE (%1) %2 (%3)").arg(l.join(", "), op, q.join(", "));
        } else {
            // Spelled out: earlier keys equal (IS), this one beyond.
            QStringList ors;
            std::vector<Cell> bound;
            // One disjunct per level, with the earlier columns equal. Going back from ('B', 7)
            // gives ("name" < ? OR "name" IS NULL) OR ("name" IS ? AND (rowid < ? OR rowid IS
            // NULL)).
            for (size_t i = 0; i < names.size(); ++i) {
                QStringList ands;
                for (size_t j = 0; j < i; ++j) {
                    ands << names[j] + QStringLiteral(" IS ?");
                    bound.push_back(keys[j]);
                }
                // Going forward past a Null key, any non-Null value at that column comes later.
                // Going back, no disjunct is needed at that level. If every level is dropped, the
                // text is WHERE 0.
                if (keys[i].kind == Cell::Null) {
                    if (!forward) continue;  // nothing sorts before Null
                    ands << names[i] + QStringLiteral(" IS NOT NULL");
                } else {
                    ands << (forward ? names[i] + QStringLiteral(" > ?")
                                     : QStringLiteral("(") + names[i] + QStringLiteral(" < ? OR ") + names[i] +
                                           QStringLiteral(" IS NULL)"));
                    bound.push_back(keys[i]);
                }
                ors << QStringLiteral("(") + ands.join(QStringLiteral(" AND ")) + QStringLiteral(")");
            }
            where = ors.isEmpty() ? QStringLiteral(" WHERE 0") : QStringLiteral(" WHERE ") + ors.join(QStringLiteral(" OR "));
            // Values are rebound in the order their ? marks appear in the spelled-out text.
            keys = bound;
        }
    }
    // Backward steps read in descending order, so LIMIT 1 yields the nearest earlier row.
    const QByteArray sql = selectTable() + where.toUtf8() + orderBy(!forward).toUtf8() + " LIMIT 1";
    if (!fetchTable(sql, keys, {})) {
        tHas = false;
        tPlaced = false;  // the next step in the other direction starts from this end
        // Only the end that was reached gets flagged; an empty table going forward leaves bof
        // false.
        if (forward) eof = true;
        else bof = true;
        return;
    }
    bof = eof = false;
}

// ---------------------------------------------------------------- Database side

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sqlOrTable, RecordsetType type, const Params& params) {
    // shared_from_this needs the Database to be held by a shared_ptr. CreateDatabase and
    // OpenDatabase return it that way.
    d_->checkOpen();
    auto d = std::make_unique<Recordset::Impl>();
    d->owner = shared_from_this();
    d->type = type;
    d->source = sqlOrTable;
    d->params = params;
    // Table type needs a bare name (3001 otherwise) and reads its first row right away. The other
    // types read through load.
    if (type == RecordsetType::Table) {
        if (!isBareName(sqlOrTable)) raise(err::InvalidArgument, describe(err::InvalidArgument));
        d->openTable();
    } else {
        d->load();
    }
    return std::unique_ptr<Recordset>(new Recordset(std::move(d)));
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Recordset::~Recordset() = default;

RecordsetType Recordset::Type() const { return d_->type; }

// A dynaset is updatable when at least one column maps to a table. After the fallback without
// rowids, updTables is empty and none does.
bool Recordset::Updatable() const {
    if (d_->isTable()) return !d_->owner->ReadOnly();
    if (d_->type != RecordsetType::Dynaset || d_->owner->ReadOnly()) return false;
    for (const Column& c : d_->cols)
        if (c.updTable >= 0) return true;
    return false;
}

bool Recordset::Eof() const { d_->checkOpen(); return d_->eof; }
bool Recordset::Bof() const { d_->checkOpen(); return d_->bof; }

// Returns the first row not deleted, starting at from in steps of dir, or -1 on leaving the range.
// Example: 5 rows with 3 and 4 deleted, nextLive(3, 1) gives -1.
long Recordset::Impl::nextLive(long from, int dir) const {
    for (long i = from; i >= 0 && i < static_cast<long>(rows.size()); i += dir)
        if (!deleted[i]) return i;
    return -1;
}

// Every move through placeAt drops a pending AddNew or Edit.
void Recordset::Impl::placeAt(long i) {
    cur = i;
    bof = eof = false;
    editMode = 0;
}

// A forward-only set may go back to the first row only while it is still on row 0 and that row was
// never overwritten. For example, 1 row held with rowsRead 3 raises 3251.
void Recordset::MoveFirst() {
    d_->checkOpen();
    d_->editMode = 0;
    if (d_->type == RecordsetType::ForwardOnly && (d_->cur > 0 || d_->rowsRead > static_cast<long>(d_->rows.size())))
        notSupported();
    if (d_->isTable()) {
        d_->tPlaced = false;
        d_->tableStep(true);
        // An empty table sets both BOF and EOF and raises 3021.
        if (d_->eof) { d_->bof = true; noCurrent(); }
        return;
    }
    const long i = d_->nextLive(0, 1);
    // This also covers a set whose rows were all deleted.
    if (i < 0) { d_->bof = d_->eof = true; d_->cur = -1; noCurrent(); }
    d_->placeAt(i);
}

void Recordset::MoveLast() {
    d_->checkOpen();
    if (d_->type == RecordsetType::ForwardOnly) notSupported();
    d_->editMode = 0;
    if (d_->isTable()) {
        d_->tPlaced = false;
        d_->tableStep(false);
        if (d_->bof) { d_->eof = true; noCurrent(); }
        return;
    }
    const long i = d_->nextLive(static_cast<long>(d_->rows.size()) - 1, -1);
    if (i < 0) { d_->bof = d_->eof = true; d_->cur = -1; noCurrent(); }
    d_->placeAt(i);
}

void Recordset::MoveNext() {
    d_->checkOpen();
    if (d_->eof) noCurrent();
    d_->editMode = 0;
    // Table type always steps from its place. After a Delete the place remains, so the step moves
    // past the deleted row's key.
    if (d_->isTable()) {
        if (!d_->tPlaced) { d_->tableStep(true); return; }
        d_->tableStep(true);
        return;
    }
    // While a forward-only read is live and the current row is the last one held, the next row is
    // read into the same slot, so the store does not grow.
    if (d_->live && d_->cur + 1 == static_cast<long>(d_->rows.size())) {
        // Forward-only: the next row replaces the current one.
        sqlite3_stmt* st = d_->live->get();
        Database::Impl& db = d_->db();
        int rc = SQLITE_DONE;
        try {
            rc = db.stepOrThrow(st, Ctx::Read);
        } catch (...) {
            // A failing step ends the read before the error passes on.
            d_->stopLive();
            throw;
        }
        if (rc == SQLITE_ROW) {
            Cell* row = d_->rows[d_->cur];
            for (int k = 0; k < d_->rows.width; ++k) readCellInto(st, k, row[k]);
            ++d_->rowsRead;
            return;
        }
        // At the end of the read, live is dropped and the code falls through to set EOF.
        d_->stopLive();
    }
    // Past the last row, cur becomes rows.size(). BOF is also set only when no row is left at all.
    const long i = d_->nextLive(d_->cur + 1, 1);
    if (i < 0) {
        d_->eof = true;
        d_->cur = static_cast<long>(d_->rows.size());
        d_->bof = d_->nextLive(0, 1) < 0;
        return;
    }
    d_->placeAt(i);
}

void Recordset::MovePrevious() {
    d_->checkOpen();
    if (d_->type == RecordsetType::ForwardOnly) notSupported();
    if (d_->bof) noCurrent();
    d_->editMode = 0;
    if (d_->isTable()) {
        // After EOF the place has been cleared, so stepping back starts from the end and lands on
        // the last row.
        d_->tableStep(false);
        return;
    }
    // Mirrors MoveNext: before the first row, cur becomes -1, and EOF is set only when no row is
    // left.
    const long i = d_->nextLive(d_->cur - 1, -1);
    if (i < 0) {
        d_->bof = true;
        d_->cur = -1;
        d_->eof = d_->nextLive(0, 1) < 0;
        return;
    }
    d_->placeAt(i);
}

// Table type counts the table on each call. Other types count the rows not deleted, rows added
// through AddNew included.
long Recordset::RecordCount() const {
    d_->checkOpen();
    if (d_->type == RecordsetType::ForwardOnly) return d_->rowsRead;
    if (d_->isTable()) {
        Database::Impl& db = d_->db();
        Stmt s = db.prepare((QStringLiteral("SELECT count(*) FROM ") + quoteIdent(d_->table)).toUtf8(), Ctx::Read);
        db.stepOrThrow(s.get(), Ctx::Read);
        return static_cast<long>(sqlite3_column_int64(s.get(), 0));
    }
    long n = 0;
    for (char del : d_->deleted) n += del ? 0 : 1;
    return n;
}

// Counts the rows before cur that are not deleted. Example: rows 0 to 3 with row 1 deleted and cur
// at 3 gives 2.
long Recordset::AbsolutePosition() const {
    d_->checkOpen();
    if (d_->isTable()) notSupported();
    if (!d_->current()) return -1;
    long n = 0;
    for (long i = 0; i < d_->cur; ++i) n += d_->deleted[i] ? 0 : 1;
    return n;
}

rt::Variant Recordset::Fields(const QString& name) const { return Fields(d_->column(name)); }

// During AddNew or Edit, the pending buffer is read instead of the row.
rt::Variant Recordset::Fields(int index) const {
    d_->checkOpen();
    const int i = d_->column(index);
    const Column& c = d_->cols[i];
    if (d_->editMode != 0) return valueOf(d_->buffer[i], c);
    if (const Cell* row = d_->current()) return valueOf(row[i + d_->hidden], c);
    // Standing on a row deleted through this set raises 3167 rather than 3021.
    if (!d_->isTable() && d_->cur >= 0 && d_->cur < static_cast<long>(d_->rows.size()) && d_->deleted[d_->cur])
        raise(err::RecordDeleted, describe(err::RecordDeleted));
    noCurrent();
}

int Recordset::FieldCount() const { d_->checkOpen(); return static_cast<int>(d_->cols.size()); }

QStringList Recordset::FieldNames() const {
    d_->checkOpen();
    QStringList out;
    for (const Column& c : d_->cols) out << c.shown;
    return out;
}

// Answers from the name table alone, for plain and table-qualified names.
bool Recordset::HasField(const QString& name) const { return d_->byName.contains(name.toLower()); }

// Columns without a declared type report Text, as jet.h states.
FieldType Recordset::FieldTypeOf(int index) const {
    const Column& c = d_->cols[d_->column(index)];
    return c.natural ? FieldType::Text : c.type;
}

int Recordset::FieldSize(int index) const { return d_->cols[d_->column(index)].size; }

// ---------------------------------------------------------------- editing

void Recordset::AddNew() {
    d_->checkOpen();
    if (!Updatable()) readOnlyObject();
    d_->editMode = 2;
    d_->buffer.assign(d_->cols.size(), Cell{});
    d_->dirty.assign(d_->cols.size(), 0);
}

// The buffer starts as the visible cells of the current row, so fields not set read back as they
// were read.
void Recordset::Edit() {
    d_->checkOpen();
    if (!Updatable()) readOnlyObject();
    const Cell* row = d_->current();
    if (!row) noCurrent();
    d_->editMode = 1;
    d_->buffer.assign(row + d_->hidden, row + d_->hidden + d_->cols.size());
    d_->dirty.assign(d_->cols.size(), 0);
}

void Recordset::SetField(const QString& name, const rt::Variant& value) { SetField(d_->column(name), value); }

// Raises 3020 outside AddNew or Edit. A column with no table, a Counter, or a column without a
// declared type cannot be set. variantToCell may raise 3421 or 3163, and then the buffer is left
// as it was.
void Recordset::SetField(int index, const rt::Variant& value) {
    d_->checkOpen();
    const int i = d_->column(index);
    if (d_->editMode == 0) raise(err::UpdateWithoutEdit, describe(err::UpdateWithoutEdit));
    const Column& c = d_->cols[i];
    if (c.updTable < 0 || c.counter || c.natural) raise(3164, QStringLiteral("Field cannot be updated."));
    d_->buffer[i] = variantToCell(value, c.type, c.size, c.shown);
    d_->dirty[i] = 1;
}

int Recordset::EditMode() const { return d_->editMode; }

// The buffer is left in place but is no longer read, since editMode is 0.
void Recordset::CancelUpdate() {
    d_->checkOpen();
    d_->editMode = 0;
}

// Reads the columns of one table of the row again; false when it is gone.
bool Recordset::Impl::refreshRow(Cell* row, int u) {
    // Selects the columns of table u for one rowid. Example: name and total from orders give
    // SELECT "name", "total" FROM "orders" WHERE rowid = ?. A table with no visible columns
    // selects 1, only to test that the row still exists.
    Database::Impl& d = db();
    QStringList names;
    std::vector<int> pos;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        if (cols[i].updTable == u) {
            names << quoteIdent(cols[i].origin);
            pos.push_back(i);
        }
    }
    if (names.isEmpty()) names << QStringLiteral("1");
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(names.join(", "), quoteIdent(updTables[u].table))
                               .toUtf8();
    Stmt s = d.prepare(sql, Ctx::Read);
    // The rowid comes from the row's hidden cell for that table.
    bindCell(s.get(), 1, row[updTables[u].rowidCol]);
    if (d.stepOrThrow(s.get(), Ctx::Read) != SQLITE_ROW) return false;
    // Only this table's cells change; the cells of other tables in a join stay as they were read.
    for (size_t k = 0; k < pos.size(); ++k) row[pos[k] + hidden] = readCell(s.get(), static_cast<int>(k));
    return true;
}

void Recordset::Impl::writeEdit() {
    Database::Impl& d = db();
    // Forward-only reads in this process are drained first, so none of them holds a read lock
    // while this connection writes.
    drainReaders();
    Cell* row = currentMutable();
    // The savepoint lets the writes to several tables of a join be undone together when any of
    // them fails.
    d.exec("SAVEPOINT jet_update", Ctx::Commit);
    try {
        for (int u = 0; u < static_cast<int>(updTables.size()); ++u) {
            QStringList sets, checks;
            std::vector<Cell> setVals, checkVals;
            for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
                if (cols[i].updTable != u) continue;
                const QString n = quoteIdent(cols[i].origin);
                if (dirty[i]) {
                    sets << n + QStringLiteral(" = ?");
                    setVals.push_back(buffer[i]);
                }
                // Every column of the table is compared with its value as read. IS matches Null to
                // Null, and BINARY counts a change of case. Example: read 'abc', another
                // connection stored 'ABC', so nothing matches and 3197 is raised.
                checks << n + QStringLiteral(" IS ? COLLATE BINARY");
                checkVals.push_back(row[i + hidden]);
            }
            // A table with no changed field is neither written nor checked.
            if (sets.isEmpty()) continue;
            QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteIdent(updTables[u].table), sets.join(", "));
            if (!checks.isEmpty()) sql += QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
            Stmt s = d.prepare(sql.toUtf8(), Ctx::Commit);
            int b = 1;
            for (const Cell& c : setVals) bindCell(s.get(), b++, c);
            bindCell(s.get(), b++, row[updTables[u].rowidCol]);
            for (const Cell& c : checkVals) bindCell(s.get(), b++, c);
            d.stepOrThrow(s.get(), Ctx::Commit);
            // No change means the rowid is gone or one of the checked values differs.
            if (sqlite3_changes(d.db) == 0) {
                // Someone else changed or removed the row since it was read.
                sqlite3_exec(d.db, "ROLLBACK TO jet_update", nullptr, nullptr, nullptr);
                sqlite3_exec(d.db, "RELEASE jet_update", nullptr, nullptr, nullptr);
                // Every table of the row is read again. If one of them has lost the row, the row
                // counts as deleted and 3167 is raised.
                for (int k = 0; k < static_cast<int>(updTables.size()); ++k) {
                    if (!refreshRow(row, k)) {
                        editMode = 0;
                        if (!isTable()) deleted[cur] = 1;
                        else tHas = false;
                        raise(err::RecordDeleted, describe(err::RecordDeleted));
                    }
                }
                // Keep the edit so that running Update again writes over the new values.
                for (int i = 0; i < static_cast<int>(cols.size()); ++i)
                    if (!dirty[i]) buffer[i] = row[i + hidden];
                raise(err::WriteConflict, describe(err::WriteConflict));
            }
        }
        d.exec("RELEASE jet_update", Ctx::Commit);
    } catch (const rt::Error& e) {
        // The conflict and deleted paths have already rolled back and released the savepoint.
        if (e.number() != err::WriteConflict && e.number() != err::RecordDeleted) {
            sqlite3_exec(d.db, "ROLLBACK TO jet_update", nullptr, nullptr, nullptr);
            sqlite3_exec(d.db, "RELEASE jet_update", nullptr, nullptr, nullptr);
        }
        throw;
    }
    // On success the row is read again, so it holds the stored values after the column
    // conversions. lastModified follows the bookmark form.
    for (int u = 0; u < static_cast<int>(updTables.size()); ++u) refreshRow(row, u);
    lastModified = isTable() ? row[0].i : cur;
}

void Recordset::Impl::writeAdd() {
    Database::Impl& d = db();
    drainReaders();
    // The new row goes into the table of the fields that were set (the
    // first table of the statement when none was).
    int u = 0;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i)
        if (dirty[i]) { u = cols[i].updTable; break; }
    QStringList names, marks;
    std::vector<Cell> vals;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        if (!dirty[i]) continue;
        if (cols[i].updTable != u) raise(3164, QStringLiteral("Field cannot be updated."));
        names << quoteIdent(cols[i].origin);
        marks << QStringLiteral("?");
        vals.push_back(buffer[i]);
    }
    const QString t = quoteIdent(updTables[u].table);
    // With no field set, the row takes every column's default.
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, names.join(", "), marks.join(", "));
    {
        Stmt s = d.prepare(sql.toUtf8(), Ctx::Commit);
        for (size_t k = 0; k < vals.size(); ++k) bindCell(s.get(), static_cast<int>(k) + 1, vals[k]);
        d.stepOrThrow(s.get(), Ctx::Commit);
    }
    // The rowid of this connection's most recent insert, which is the row just written.
    const qint64 rowid = sqlite3_last_insert_rowid(d.db);
    if (isTable()) {
        lastModified = rowid;
        return;  // the current row stays where it was
    }
    // A dynaset appends the new row at the end of its rows, whatever the sort order. Only table
    // u's rowid and columns are filled; other cells stay Null. The position does not move.
    Cell* row = rows.append();
    row[updTables[u].rowidCol].kind = Cell::Int;
    row[updTables[u].rowidCol].i = rowid;
    try {
        refreshRow(row, u);
    } catch (...) {
        // If reading the row back fails, the slot is given back; the inserted row remains in the
        // table.
        rows.dropLast();
        throw;
    }
    deleted.push_back(0);
    // The new row's bookmark is its index in rows.
    lastModified = static_cast<long long>(rows.size()) - 1;
}

// editMode resets only after a successful write. After a 3197 conflict, the edit stays open with
// fresh values, so Update can be run again.
void Recordset::Update() {
    d_->checkOpen();
    if (d_->editMode == 0) raise(err::UpdateWithoutEdit, describe(err::UpdateWithoutEdit));
    if (d_->editMode == 2) {
        d_->writeAdd();
    } else {
        if (!d_->current()) noCurrent();
        d_->writeEdit();
    }
    d_->editMode = 0;
}

void Recordset::Delete() {
    d_->checkOpen();
    if (!Updatable()) readOnlyObject();
    Cell* row = d_->currentMutable();
    if (!row) noCurrent();
    // Deleting needs exactly one updatable table, so rows of a join cannot be deleted.
    if (d_->updTables.size() != 1) readOnlyObject();
    Database::Impl& db = d_->db();
    // Forward-only reads in this process are drained first, as for every write.
    drainReaders();
    Stmt s = db.prepare((QStringLiteral("DELETE FROM ") + quoteIdent(d_->updTables[0].table) +
                         QStringLiteral(" WHERE rowid = ?")).toUtf8(),
                        Ctx::Commit);
    bindCell(s.get(), 1, row[d_->updTables[0].rowidCol]);
    db.stepOrThrow(s.get(), Ctx::Commit);
    d_->editMode = 0;
    if (d_->isTable()) d_->tHas = false;  // tPlaced stays: MoveNext goes on from here
    else d_->deleted[d_->cur] = 1;
}

// Table type goes back to its first row, with both flags set when the table is empty. Other types
// run load again with the saved parameters, which drops deleted flags and added rows, so earlier
// bookmarks lose their meaning.
void Recordset::Requery() {
    d_->checkOpen();
    if (d_->isTable()) {
        d_->tPlaced = false;
        d_->bof = d_->eof = false;
        d_->tableStep(true);
        if (d_->eof) d_->bof = true;
        return;
    }
    d_->load();
}

// ---------------------------------------------------------------- table type

void Recordset::setIndex(const QString& name) {
    // An empty name returns to rowid order and forgets the cached Seek statements.
    d_->checkOpen();
    if (!d_->isTable()) notSupported();
    if (name.isEmpty()) {
        d_->indexName.clear();
        d_->indexCols.clear();
        d_->indexColPos.clear();
        d_->seekSql.clear();
        return;
    }
    // Index names match without regard to case. Each index field maps to a column by origin, the
    // last match winning; an unmatched field raises 3265.
    for (const IndexDef& ix : d_->owner->Indexes(d_->table)) {
        if (ix.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        d_->indexName = ix.name;
        d_->indexCols = ix.fields;
        d_->indexColPos.clear();
        for (const QString& f : ix.fields) {
            int p = -1;
            for (int i = 0; i < static_cast<int>(d_->cols.size()); ++i)
                if (d_->cols[i].origin.compare(f, Qt::CaseInsensitive) == 0) p = i;
            if (p < 0) raise(err::ItemNotFound, describe(err::ItemNotFound));
            d_->indexColPos.push_back(p);
        }
        d_->seekSql.clear();
        return;
    }
    // No index of that name exists: 3015, described with the name.
    raise(err::IndexNotFound, describe(err::IndexNotFound, name));
}

QString Recordset::Index() const { return d_->indexName; }

void Recordset::Seek(const QString& comparison, const std::vector<rt::Variant>& keys) {
    d_->checkOpen();
    if (!d_->isTable()) notSupported();
    if (d_->indexCols.isEmpty()) raise(3019, QStringLiteral("Operation invalid without a current index."));
    const int n = static_cast<int>(keys.size());
    // The number of keys must be from 1 up to the index's column count (3001 otherwise).
    if (n == 0 || n > d_->indexCols.size()) raise(err::InvalidArgument, describe(err::InvalidArgument));
    static const QStringList ops = {"=", ">=", ">", "<=", "<"};
    const int op = ops.indexOf(comparison.trimmed());
    if (op < 0) raise(err::InvalidArgument, describe(err::InvalidArgument));
    d_->editMode = 0;
    // Example: ">=" is op 1, so two keys give 1 * 64 + 2 = 66.
    const int key = op * 64 + n;
    auto it = d_->seekSql.find(key);
    if (it == d_->seekSql.end()) {
        QStringList l, q;
        for (int i = 0; i < n; ++i) {
            l << quoteIdent(d_->indexCols[i]);
            q << QStringLiteral("?");
        }
        QString where;
        // "=" is spelled out as equalities joined by AND, such as "a" = ? AND "b" = ?. Ranges over
        // several keys compare row values, such as ("a", "b") >= (?, ?), on the leading columns
        // only.
        if (op == 0) {
            QStringList eq;
            for (int i = 0; i < n; ++i) eq << l[i] + QStringLiteral(" = ?");
            where = eq.join(QStringLiteral(" AND "));
        } else if (n == 1) {
            where = l[0] + ' ' + ops[op] + QStringLiteral(" ?");
        } else {
            where = QStringLiteral("(%1) %2 (%3)").arg(l.join(", "), ops[op], q.join(", "));
        }
        // "<" and "<=" search backwards from the end of the index.
        it = d_->seekSql.insert(key, d_->selectTable() + " WHERE " + where.toUtf8() + d_->orderBy(op >= 3).toUtf8() +
                                         " LIMIT 1");
    }
    // Keys are bound as the caller gave them, without converting them to the column types.
    if (d_->fetchTable(it.value(), {}, keys)) {
        d_->noMatch = false;
        d_->bof = d_->eof = false;
    } else {
        // A failed Seek leaves no current row and no place, and sets EOF. MoveNext then raises
        // 3021, while MoveFirst and MoveLast start over from an end.
        d_->noMatch = true;
        d_->tHas = false;
        d_->tPlaced = false;
        d_->eof = true;
    }
}

bool Recordset::NoMatch() const { return d_->noMatch; }

// ---------------------------------------------------------------- find

void Recordset::Impl::find(const QString& criteria, const Params& extra, long start, int dir) {
    checkOpen();
    if (isTable()) notSupported();
    Database::Impl& d = db();
    editMode = 0;
    // Each row is offered as a one-row table whose columns carry this
    // recordset's names; the criteria run against it.
    QStringList sel;
    // Each column becomes a bound value named by its shown name. Text columns collate NOCASE, so
    // criteria compare without regard to case. Example: id and a text column name give SELECT 1
    // FROM (SELECT ? AS [id], ? COLLATE NOCASE AS [name]) WHERE name = ?.
    for (const Column& c : cols) {
        const bool text = !c.natural && (c.type == FieldType::Text || c.type == FieldType::Memo);
        sel << QStringLiteral("?%1 AS [%2]").arg(text ? QStringLiteral(" COLLATE NOCASE") : QString(), c.shown);
    }
    const QString jetSql = QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE %2").arg(sel.join(", "), criteria);
    // Translated and prepared once, then run once for each row. The caller's positional values
    // follow the row's values in order.
    auto tr = d.translate(jetSql);
    Stmt s = d.prepare(tr->sql, Ctx::Read);
    for (long i = start; i >= 0 && i < static_cast<long>(rows.size()); i += dir) {
        if (deleted[i]) continue;
        Params p;
        for (size_t k = 0; k < cols.size(); ++k) {
            p.add(valueOf(rows[i][k + hidden], cols[k]));
        }
        for (const rt::Variant& v : extra.positional()) p.add(v);
        for (const auto& [name, v] : extra.named()) p.bind(name, v);
        // Each row runs the statement from the start with fresh bindings.
        sqlite3_reset(s.get());
        bindParams(s.get(), p);
        if (d.stepOrThrow(s.get(), Ctx::Read) == SQLITE_ROW) {
            noMatch = false;
            placeAt(i);
            return;
        }
    }
    // When nothing matches, the position and flags stay where they were; only NoMatch changes.
    noMatch = true;
}

// FindNext and FindPrevious start one row past cur, and FindLast starts from the last stored row
// going back.
void Recordset::FindFirst(const QString& c, const Params& p) { d_->find(c, p, 0, 1); }
void Recordset::FindLast(const QString& c, const Params& p) { d_->find(c, p, static_cast<long>(d_->rows.size()) - 1, -1); }
void Recordset::FindNext(const QString& c, const Params& p) { d_->find(c, p, d_->cur + 1, 1); }
void Recordset::FindPrevious(const QString& c, const Params& p) { d_->find(c, p, d_->cur - 1, -1); }

// ---------------------------------------------------------------- bookmarks

Recordset::Bookmark Recordset::bookmark() const {
    d_->checkOpen();
    const Cell* row = d_->current();
    if (!row) noCurrent();
    return d_->isTable() ? row[0].i : d_->cur;
}

void Recordset::setBookmark(Bookmark mark) {
    d_->checkOpen();
    d_->editMode = 0;
    if (d_->isTable()) {
        Cell c;
        c.kind = Cell::Int;
        c.i = mark;
        // Table type reads the row with that rowid. A rowid that no longer exists raises 3159.
        if (!d_->fetchTable(d_->selectTable() + " WHERE rowid = ?", {c}, {}))
            raise(3159, QStringLiteral("Not a valid bookmark."));
        d_->bof = d_->eof = false;
        return;
    }
    // A mark outside the stored rows, or on a deleted row, is refused.
    if (mark < 0 || mark >= static_cast<long long>(d_->rows.size()) || d_->deleted[mark])
        raise(3159, QStringLiteral("Not a valid bookmark."));
    d_->placeAt(static_cast<long>(mark));
}

Recordset::Bookmark Recordset::LastModified() const {
    // Stays invalid until an Update through this recordset succeeds.
    if (d_->lastModified < 0) raise(3159, QStringLiteral("Not a valid bookmark."));
    return d_->lastModified;
}

// Ends any live read and frees the stored rows. Later calls that go through checkOpen or db()
// raise 3420.
void Recordset::Close() {
    d_->stopLive();
    d_->closed = true;
    d_->rows.clear();
    d_->deleted.clear();
    d_->tHas = false;
}

bool Recordset::IsOpen() const { return !d_->closed; }

}  // namespace jet
