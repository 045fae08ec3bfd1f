/*
 * Turns folders of tab-separated text into database files, then checks that the built dictionary
 * and data store agree. BuildDatabases reads databases.tsv and calls BuildOne for each listed row.
 * BuildOne reads the folder's schema with ReadSchema and, when a module is named, puts the case
 * tables that LayoutCaseTables derives from mdsdict/master.tsv in front. It then creates all
 * tables and loads every other .tsv of the folder through LoadRows, which converts each field with
 * ValueFor and inserts one file per transaction. Every database is built under a .new name, and
 * CheckDictionaryAgainstStore runs on those temporaries. Only when all of that succeeds are the
 * temporaries renamed over the final files.
 */
#include "data/datagen/builder.h"

#include "platform/runtime/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>

namespace datagen {

namespace {

// Every generator failure uses this one error code, so callers catch rt::Error and show only the
// text, which starts with the file and line when those are known.
rt::Error Fail(const QString& text)
{
    return rt::Error(rt::err::InvalidProcedureCall, text);
}

// Trims and upper-cases the name before lookup, so " text " and "Text" both give Text. Currency
// and Single are not in the table, so a schema row cannot name them. Any name not in the table
// throws with the caller's location.
jet::FieldType TypeFromName(const QString& name, const QString& where)
{
    static const QHash<QString, jet::FieldType> types = {
        {"BOOLEAN", jet::FieldType::Boolean}, {"BYTE", jet::FieldType::Byte},
        {"INTEGER", jet::FieldType::Integer}, {"LONG", jet::FieldType::Long},
        {"DOUBLE", jet::FieldType::Double},   {"DATETIME", jet::FieldType::DateTime},
        {"TEXT", jet::FieldType::Text},       {"MEMO", jet::FieldType::Memo},
        {"COUNTER", jet::FieldType::Counter}};
    const auto it = types.find(name.trimmed().toUpper());
    if (it == types.end())
        throw Fail(QStringLiteral("%1: unknown column type \"%2\"").arg(where, name));
    return *it;
}

// True only for TRUE in any case, -1 or 1 after trimming; an empty field, "yes" or "0" all give
// false.
bool Flag(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("-1") || t == QLatin1String("1");
}

// A text column as wide as the field, or a long text past the engine's limit.
jet::FieldDef CaseColumn(const QString& name, int len, bool required = false)
{
    jet::FieldDef f;
    f.name = name;
    // A FIELDLEN that is empty or not a number reads as 0 and also becomes a memo. For example 300
    // gives Memo with no size, and 12 gives Text of size 12.
    if (len <= 0 || len > 255) {
        f.type = jet::FieldType::Memo;
    } else {
        f.type = jet::FieldType::Text;
        f.size = len;
    }
    f.required = required;
    return f;
}

rt::Variant ValueFor(const jet::FieldDef& field, const QString& text, const QString& where)
{
    if (text.isEmpty())
        return rt::Variant::Null();
    bool ok = true;
    switch (field.type) {
    case jet::FieldType::Boolean:
        return rt::Variant(Flag(text));
    case jet::FieldType::Byte:
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Counter: {
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw Fail(QStringLiteral("%1: \"%2\" is not a whole number").arg(where, text));
        return rt::Variant(static_cast<long long>(n));
    }
    case jet::FieldType::Double:
    case jet::FieldType::Currency:
    case jet::FieldType::Single: {
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            throw Fail(QStringLiteral("%1: \"%2\" is not a number").arg(where, text));
        return rt::Variant(d);
    }
    default:
        return rt::Variant(text);
    }
}

// Tables are created in vector order, so the case tables that BuildOne puts in front are created
// before the folder's own tables.
void CreateTables(jet::Database& db, const std::vector<TableDef>& tables)
{
    for (const TableDef& t : tables)
        db.CreateTable(t.name, t.fields, t.indexes);
}

// Every header column is matched to a table field (case-blind) before any row is written, so an
// unknown column fails before a transaction starts. If two fields match the same name, the later
// one wins because the loop does not stop at the first match.
void LoadRows(jet::Database& db, const TableDef& table, const TsvTable& rows)
{
    std::vector<const jet::FieldDef*> targets;
    for (const QString& c : rows.columns) {
        const jet::FieldDef* f = nullptr;
        for (const jet::FieldDef& d : table.fields)
            if (d.name.compare(c, Qt::CaseInsensitive) == 0)
                f = &d;
        if (!f)
            throw Fail(QStringLiteral("%1: table %2 has no column %3").arg(rows.path, table.name, c));
        targets.push_back(f);
    }
    // All rows of one file share a transaction, and any failure rolls it back and rethrows, so a
    // file's rows are not left partly inserted.
    db.BeginTrans();
    try {
        for (size_t r = 0; r < rows.rows.size(); ++r) {
            // lines[r] holds the source line of data row r, which counts the header, so "x.tsv:7"
            // points at the real line in the file.
            const QString where = QStringLiteral("%1:%2").arg(rows.path).arg(rows.lines[r]);
            QStringList names, marks;
            jet::Params params;
            for (size_t c = 0; c < targets.size(); ++c) {
                const QString& text = rows.rows[r][static_cast<int>(c)];
                // An empty Counter field is left out of the INSERT so the engine supplies the
                // value; every other empty field is inserted as Null. Because of this skip, the
                // column list is rebuilt for each row and the statement can differ between rows.
                if (targets[c]->type == jet::FieldType::Counter && text.isEmpty())
                    continue;
                names << jet::SqlName(targets[c]->name);
                marks << QStringLiteral("?");
                params.add(ValueFor(*targets[c], text, where));
            }
            try {
                // Engine errors are rethrown with the row's file and line in front, and the outer
                // catch still rolls the transaction back.
                db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(jet::SqlName(table.name), names.join(','), marks.join(',')),
                           params);
            } catch (const rt::Error& e) {
                throw Fail(QStringLiteral("%1: %2").arg(where, e.description()));
            }
        }
        db.CommitTrans();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// The case tables always come from sourceDir/mdsdict/master.tsv, whichever folder is being built.
// Any existing file at path is deleted before creation. Every .tsv other than schema and indexes
// must match a table name case-blind, or the build fails.
void BuildOne(const QString& sourceDir, const QString& folder, const QString& path, const QString& module)
{
    const QString dir = QDir(sourceDir).filePath(folder);
    std::vector<TableDef> tables = ReadSchema(dir);
    if (!module.isEmpty()) {
        const TsvTable master = ReadTsv(QDir(sourceDir).filePath(QStringLiteral("mdsdict/master.tsv")));
        std::vector<TableDef> cases = LayoutCaseTables(master, module);
        tables.insert(tables.begin(), cases.begin(), cases.end());
    }

    QFile::remove(path);
    auto db = jet::CreateDatabase(path);
    CreateTables(*db, tables);
    // Row files load in file-name order, each in its own transaction.
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        if (base == QLatin1String("schema") || base == QLatin1String("indexes"))
            continue;
        const TableDef* table = nullptr;
        for (const TableDef& t : tables)
            if (t.name.compare(base, Qt::CaseInsensitive) == 0)
                table = &t;
        if (!table)
            throw Fail(QStringLiteral("%1: no table %2 in the schema").arg(QDir(dir).filePath(file), base));
        LoadRows(*db, *table, ReadTsv(QDir(dir).filePath(file)));
    }
    db->Close();
}

// One layout item: its trimmed, upper-cased location and its width in characters.
struct Item {
    QString location;
    int width = 0;
};

// Reads location and Len in export_order. Len is read as text and parsed, so a non-numeric Len
// gives width 0. The table name is pasted into the SQL text, and the callers pass only fixed
// names.
std::vector<Item> Layout(jet::Database& dict, const QString& table)
{
    std::vector<Item> items;
    auto rs = dict.OpenRecordset(QStringLiteral("SELECT location, Len FROM %1 ORDER BY export_order").arg(table),
                                 jet::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext())
        items.push_back({rs->Fields(0).toText().trimmed().toUpper(), rs->Fields(1).toText().trimmed().toInt()});
    return items;
}

}  // namespace

// Each schema row adds one column to the table it names. Tables appear in order of first mention
// and columns in row order, and names match case-blind, so "Facility" and "FACILITY" rows build
// one table. A size that does not parse becomes 0. Every heading read here must be present,
// because value throws for an absent column. indexes.tsv is optional, but each of its rows must
// name a table the schema already has.
std::vector<TableDef> ReadSchema(const QString& folder)
{
    const TsvTable schema = ReadTsv(QDir(folder).filePath(QStringLiteral("schema.tsv")));
    std::vector<TableDef> tables;
    auto find = [&](const QString& name) -> TableDef* {
        for (TableDef& t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    };
    for (size_t r = 0; r < schema.rows.size(); ++r) {
        const QString where = QStringLiteral("%1:%2").arg(schema.path).arg(schema.lines[r]);
        const QString table = schema.value(r, QStringLiteral("table"));
        TableDef* t = find(table);
        if (!t) {
            // push_back may move the vector's elements, but t is used only within this iteration
            // and find returns a fresh pointer each time.
            tables.push_back({table, {}, {}});
            t = &tables.back();
        }
        jet::FieldDef f;
        f.name = schema.value(r, QStringLiteral("column"));
        f.type = TypeFromName(schema.value(r, QStringLiteral("type")), where);
        f.size = schema.value(r, QStringLiteral("size")).toInt();
        f.required = Flag(schema.value(r, QStringLiteral("required")));
        f.defaultValue = schema.value(r, QStringLiteral("default"));
        t->fields.push_back(f);
    }
    const QString indexPath = QDir(folder).filePath(QStringLiteral("indexes.tsv"));
    if (QFile::exists(indexPath)) {
        const TsvTable indexes = ReadTsv(indexPath);
        for (size_t r = 0; r < indexes.rows.size(); ++r) {
            TableDef* t = find(indexes.value(r, QStringLiteral("table")));
            if (!t)
                throw Fail(QStringLiteral("%1:%2: index on a table the schema lacks")
                               .arg(indexes.path).arg(indexes.lines[r]));
            jet::IndexDef ix;
            ix.name = indexes.value(r, QStringLiteral("index"));
            // Index fields are joined by ";", and empty pieces from a doubled or trailing ";" are
            // dropped.
            ix.fields = indexes.value(r, QStringLiteral("fields")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            ix.primary = Flag(indexes.value(r, QStringLiteral("primary")));
            ix.unique = Flag(indexes.value(r, QStringLiteral("unique")));
            ix.required = Flag(indexes.value(r, QStringLiteral("required")));
            t->indexes.push_back(ix);
        }
    }
    return tables;
}

// Rows with an empty ID are left out entirely, and an ID that is not a whole number fails. The
// rest are sorted by numeric ID, with stable_sort keeping file order among equal IDs. The first
// row in ID order must be QID.
std::vector<TableDef> LayoutCaseTables(const TsvTable& master, const QString& module, int maxColumns)
{
    struct Row {
        qlonglong id;
        size_t index;
    };
    std::vector<Row> order;
    for (size_t r = 0; r < master.rows.size(); ++r) {
        const QString id = master.value(r, QStringLiteral("ID")).trimmed();
        if (id.isEmpty())
            continue;
        bool ok = false;
        const qlonglong n = id.toLongLong(&ok);
        if (!ok)
            throw Fail(QStringLiteral("%1:%2: ID \"%3\" is not a number").arg(master.path).arg(master.lines[r]).arg(id));
        order.push_back({n, r});
    }
    std::stable_sort(order.begin(), order.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    if (order.empty() || master.value(order.front().index, QStringLiteral("FIELDNAME")).compare(
                             QStringLiteral("QID"), Qt::CaseInsensitive) != 0)
        throw Fail(QStringLiteral("%1: the first field of the module must be QID").arg(master.path));

    auto key = [](const QString& t) {
        TableDef d;
        d.name = t;
        return d;
    };
    std::vector<TableDef> tables;
    size_t current = 0;            // main or continuation table in use
    long grid = -1;                // multiple-entry table in use, -1 none
    // column counts the columns already in the current table, QID included, which is why it starts
    // at 1 after the main table's QID. continuation and gridNo number the next S and ML tables
    // from 1.
    int continuation = 1, gridNo = 1, column = 1;
    // Holds the upper-cased field names already placed; a repeated name fails, grid columns
    // included.
    QSet<QString> seen;

    // Compares the row's trimmed PCFILE, case-blind, with the table the layout just chose. The
    // master file must therefore agree with the computed layout; it does not decide the layout.
    auto place = [&](size_t r, TableDef& table) {
        const QString expected = master.value(r, QStringLiteral("PCFILE")).trimmed();
        if (expected.compare(table.name, Qt::CaseInsensitive) != 0)
            throw Fail(QStringLiteral("%1:%2: field %3 is in table %4 by the layout, but PCFILE says \"%5\"")
                           .arg(master.path).arg(master.lines[r])
                           .arg(master.value(r, QStringLiteral("FIELDNAME")), table.name, expected));
    };

    for (size_t k = 0; k < order.size(); ++k) {
        const size_t r = order[k].index;
        const QString name = master.value(r, QStringLiteral("FIELDNAME")).trimmed();
        const int len = master.value(r, QStringLiteral("FIELDLEN")).toInt();
        const int edittype = master.value(r, QStringLiteral("EDITTYPE")).toInt();
        const bool child = Flag(master.value(r, QStringLiteral("MULTCHILD")));
        if (seen.contains(name.toUpper()))
            throw Fail(QStringLiteral("%1:%2: field %3 appears twice").arg(master.path).arg(master.lines[r]).arg(name));
        seen.insert(name.toUpper());

        // The first row opens the table named after the module, with a required column and a
        // primary, unique, required index.
        if (k == 0) {
            tables.push_back(key(module));
            tables.back().fields.push_back(CaseColumn(name, len, true));
            tables.back().indexes.push_back({QStringLiteral("QID"), {QStringLiteral("QID"), QStringLiteral("REABSTRA")},
                                             true, true, true});
            place(r, tables.back());
            continue;
        }
        // A MULTCHILD row joins the most recent multiple-entry table and does not advance column.
        // Any ordinary field resets grid to -1, so a child row that follows an ordinary field
        // fails.
        if (child) {
            if (grid < 0)
                throw Fail(QStringLiteral("%1:%2: grid column %3 follows no multiple-entry field")
                               .arg(master.path).arg(master.lines[r]).arg(name));
            tables[grid].fields.push_back(CaseColumn(name, len));
            place(r, tables[grid]);
            continue;
        }
        // Edit type 3 or 5 opens a new <module>ML<n> table holding the key columns and this field.
        // It uses no column of the current table, and because grid now points at it, the MULTCHILD
        // rows that follow join it.
        if (edittype == 3 || edittype == 5) {
            TableDef t = key(module + QStringLiteral("ML") + QString::number(gridNo++));
            t.fields = {CaseColumn(QStringLiteral("QID"), 12, true), CaseColumn(QStringLiteral("REABSTRA"), 1, true),
                        CaseColumn(QStringLiteral("MULTCNT"), 4, true), CaseColumn(name, len)};
            t.indexes.push_back({QStringLiteral("QID"),
                                 {QStringLiteral("QID"), QStringLiteral("REABSTRA"), QStringLiteral("MULTCNT")},
                                 true, true, true});
            tables.push_back(t);
            grid = static_cast<long>(tables.size()) - 1;
            place(r, tables[grid]);
            continue;
        }
        grid = -1;
        // The continuation table opens only when the next ordinary field arrives after the current
        // table is full. Trace with maxColumns 4: QID, A, B and C bring column to 4. D then opens
        // MS1 with QID and REABSTRA, column restarts at 2, becomes 3 after D and 4 after E, so F
        // opens MS2.
        if (column == maxColumns) {
            TableDef t = key(module + QStringLiteral("S") + QString::number(continuation++));
            t.fields = {CaseColumn(QStringLiteral("QID"), 12, true), CaseColumn(QStringLiteral("REABSTRA"), 1, true)};
            t.indexes.push_back({QStringLiteral("QID"), {QStringLiteral("QID"), QStringLiteral("REABSTRA")},
                                 true, true, true});
            tables.push_back(t);
            current = tables.size() - 1;
            column = 2;
        }
        tables[current].fields.push_back(CaseColumn(name, len));
        place(r, tables[current]);
        ++column;
    }
    return tables;
}

// Each temporary is recorded in built before its build starts, so a failure inside BuildOne also
// removes that partial file. The check runs only when some row's folder is exactly mdsdict and
// some row names a module; if several rows name a module, the last one's file is checked. On any
// exception all .new files are removed and the error rethrown, and the final files are not
// touched.
QStringList BuildDatabases(const QString& sourceDir, const QString& outDir)
{
    const TsvTable list = ReadTsv(QDir(sourceDir).filePath(QStringLiteral("databases.tsv")));
    QDir().mkpath(outDir);
    std::vector<std::pair<QString, QString>> built;  // temporary file, final file
    try {
        for (size_t r = 0; r < list.rows.size(); ++r) {
            const QString file = QDir(outDir).filePath(list.value(r, QStringLiteral("file")));
            const QString temp = file + QStringLiteral(".new");
            built.emplace_back(temp, file);  // listed first, so a failed build is removed too
            BuildOne(sourceDir, list.value(r, QStringLiteral("folder")), temp, list.value(r, QStringLiteral("module")));
        }
        QString dictPath, storePath;
        // built[r] belongs to list row r, because every row added one entry in order before any
        // build could fail.
        for (size_t r = 0; r < list.rows.size(); ++r) {
            if (list.value(r, QStringLiteral("folder")) == QLatin1String("mdsdict"))
                dictPath = built[r].first;
            if (!list.value(r, QStringLiteral("module")).isEmpty())
                storePath = built[r].first;
        }
        if (!dictPath.isEmpty() && !storePath.isEmpty()) {
            auto dict = jet::OpenDatabase(dictPath, false, true);
            auto store = jet::OpenDatabase(storePath, false, true);
            const QStringList problems = CheckDictionaryAgainstStore(*dict, *store);
            // Both are closed before the problems can throw, so the files are not held open when
            // the catch removes them.
            dict->Close();
            store->Close();
            if (!problems.isEmpty())
                throw Fail(problems.join(QLatin1Char('\n')));
        }
    } catch (...) {
        for (const auto& b : built)
            QFile::remove(b.first);
        throw;
    }
    QStringList written;
    // Final files are replaced one at a time, in list order, by deleting the old file and renaming
    // the temporary.
    for (const auto& [temp, file] : built) {
        QFile::remove(file);
        if (!QFile::rename(temp, file))
            throw Fail(QStringLiteral("%1 could not be replaced").arg(file));
        written << file;
    }
    return written;
}

// Collects every problem instead of stopping at the first. The mds_d110 widths must total 1814 and
// the last three items must be DATA_END, CRG_RTN and LN_FD in that order. Each item is then joined
// to MASTER by FIELDNAME, and its PCFILE table and column must exist in the store.
QStringList CheckDictionaryAgainstStore(jet::Database& dict, jet::Database& store)
{
    QStringList problems;
    const std::vector<Item> items = Layout(dict, QStringLiteral("mds_d110"));
    int width = 0;
    QSet<QString> seen;
    for (const Item& i : items) {
        width += i.width;
        // Each extra occurrence of a location adds its own message.
        if (seen.contains(i.location))
            problems << QStringLiteral("item %1 appears twice").arg(i.location);
        seen.insert(i.location);
    }
    // For example, widths summing to 1815 produce "the items add up to 1815 characters, not 1814".
    if (width != 1814)
        problems << QStringLiteral("the items add up to %1 characters, not 1814").arg(width);
    const QStringList tail = {QStringLiteral("DATA_END"), QStringLiteral("CRG_RTN"), QStringLiteral("LN_FD")};
    if (items.size() < 3 || items[items.size() - 3].location != tail[0] || items[items.size() - 2].location != tail[1]
        || items.back().location != tail[2])
        problems << QStringLiteral("the record does not end with DATA_END, CRG_RTN, LN_FD");

    auto joined = dict.OpenRecordset(
        QStringLiteral("SELECT mds_d110.location, mds_d110.FIELDNAME, MASTER.FIELDNAME, MASTER.PCFILE FROM mds_d110 "
                       "LEFT JOIN MASTER ON mds_d110.FIELDNAME = MASTER.FIELDNAME ORDER BY export_order"),
        jet::RecordsetType::Snapshot);
    for (; !joined->Eof(); joined->MoveNext()) {
        const QString location = joined->Fields(0).toText();
        const QString field = joined->Fields(1).toText().trimmed();
        // With the LEFT JOIN, a Null MASTER.FIELDNAME means no MASTER row matched, so there is no
        // table to check.
        if (joined->Fields(2).isNull()) {
            problems << QStringLiteral("item %1: field %2 has no MASTER row").arg(location, field);
            continue;
        }
        const QString table = joined->Fields(3).toText().trimmed();
        if (!store.TableExists(table))
            problems << QStringLiteral("item %1: the data store has no table %2").arg(location, table);
        else if (!store.FieldExists(table, field))
            problems << QStringLiteral("item %1: table %2 has no column %3").arg(location, table, field);
    }
    return problems;
}

// For each of the three layout tables, prints a title, a heading and one line per item. The
// location is left-aligned in 12 characters (the negative width passed to arg), and start, end and
// width are right-aligned in 5. start begins at 1 and end is start + width - 1, so a width-2 item
// at 1 ends at 2 and the next item starts at 3.
void PrintLayout(jet::Database& dict, QTextStream& out)
{
    const std::pair<const char*, const char*> parts[] = {
        {"mds_d110", "Assessment record"}, {"mds_h110", "Header record"}, {"mds_t110", "Trailer record"}};
    for (const auto& [table, title] : parts) {
        out << title << '\n'
            << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("item"), -12).arg(QStringLiteral("start"), 5)
                   .arg(QStringLiteral("end"), 5).arg(QStringLiteral("width"), 5);
        int start = 1;
        for (const Item& i : Layout(dict, QString::fromLatin1(table))) {
            out << QStringLiteral("%1 %2 %3 %4\n").arg(i.location, -12).arg(start, 5).arg(start + i.width - 1, 5)
                       .arg(i.width, 5);
            start += i.width;
        }
        out << '\n';
    }
}

}  // namespace datagen
