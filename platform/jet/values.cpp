// Values between the caller's Variants and SQLite cells; column types;
// SQLite result codes turned into the engine's error numbers.
#include "platform/jet/engine.h"

#include <QRegularExpression>
#include <cmath>

namespace jet {

// Membership test over a fixed list of ten error numbers; any other value, zero or negative
// included, gives false.
bool IsLockError(long n) {
    switch (n) {
    case 3009: case 3046: case 3146: case 3186: case 3187:
    case 3188: case 3211: case 3212: case 3218: case 3260:
        return true;
    default:
        return false;
    }
}

// Double-quotes an SQL identifier and doubles each inner quote, so a"b becomes "a""b"; declFor
// uses it for column names.
QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// Makes an SQL text literal: single quotes around it and each inner apostrophe doubled, so O'Brien
// becomes 'O''Brien'.
QString SqlQuote(const QString& text) {
    QString t = text;
    t.replace('\'', "''");
    return '\'' + t + '\'';
}

// Brackets a name for the engine's dialect, so order becomes [order]. A bracketed name has no way
// to carry a bracket, so a name that has [ or ], is empty, or has a control character below 32
// raises InvalidArgument.
QString SqlName(const QString& name) {
    if (name.isEmpty() || name.contains(']') || name.contains('[')) raise(err::InvalidArgument, describe(err::InvalidArgument));
    for (QChar c : name)
        if (c.unicode() < 32) raise(err::InvalidArgument, describe(err::InvalidArgument));
    return '[' + name + ']';
}

// The fixed yyyy-MM-dd HH:mm:ss form in which dates are stored and bound, and which parseDateText
// reads back.
QString dateText(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDateTime parseDateText(const QString& s, bool* ok) {
    // yyyy-MM-dd[ HH:mm[:ss]]
    *ok = false;
    const int n = s.size();
    // ok is set false first, so each early return reports failure. Text shorter than 10
    // characters, or without dashes at positions 4 and 7, cannot be a date.
    if (n < 10 || s[4] != '-' || s[7] != '-') return {};
    // Reads exactly len digits from position from; a non-digit, or running past the end, fails.
    // For '2000-02-29', num(5, 2) gives m = 2.
    auto num = [&](int from, int len, int& out) {
        out = 0;
        for (int i = from; i < from + len; ++i) {
            if (i >= n || !s[i].isDigit()) return false;
            out = out * 10 + s[i].digitValue();
        }
        return true;
    };
    int y, m, d, hh = 0, mm = 0, ss = 0;
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return {};
    // Anything past the date must begin with a space or T, followed by HH:mm at positions 11 to
    // 15; seconds are optional after a colon at 16. '2000-02-29 13:05' (16 characters) parses with
    // ss 0, while '2000-02-29 13' fails at the n < 16 check.
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || !num(11, 2, hh) || n < 16 || s[13] != ':' || !num(14, 2, mm)) return {};
        if (n > 16 && (s[16] != ':' || !num(17, 2, ss))) return {};
    }
    // Digits in the right places can still be no date: month 13 or February 30 makes the QDate
    // invalid, so ok ends false.
    QDateTime r(QDate(y, m, d), QTime(hh, mm, ss));
    *ok = r.isValid();
    return r;
}

// Reads into a new Cell on each call; readCellInto is the form that reuses a caller's cell across
// rows.
Cell readCell(sqlite3_stmt* st, int col) {
    Cell c;
    readCellInto(st, col, c);
    return c;
}

// Goes by the storage type of this value, not by the declared column type. Only the fields for the
// new kind are written, so a reused cell keeps old values in the others, and readers must go by
// kind.
void readCellInto(sqlite3_stmt* st, int col, Cell& c) {
    sqlite3_value* v = sqlite3_column_value(st, col);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        c.kind = Cell::Int;
        c.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.kind = Cell::Real;
        c.d = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        c.kind = Cell::Text;
        // p stays valid only until the statement moves on, so both branches below copy the text.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // A row read over the previous one: plain ASCII text goes into the
        // cell's own buffer when nobody else holds it, saving an allocation
        // per cell on long scans.
        if (n > 0 && c.s.isDetached() && c.s.capacity() >= n) {
            unsigned char high = 0;
            // ORs every byte together: any byte of 0x80 or more belongs to a multi-byte UTF-8
            // sequence and sends the text to fromUtf8. 'Zürich ½' takes that path; 'short' does
            // not.
            for (int k = 0; k < n; ++k) high |= static_cast<unsigned char>(p[k]);
            if (high < 0x80) {
                // isDetached means no other QString shares this buffer, so writing into it changes
                // no string held elsewhere. The capacity checked above means the resize needs no
                // new allocation.
                c.s.resize(n);
                char16_t* out = reinterpret_cast<char16_t*>(c.s.data());
                // Widening each ASCII byte to one UTF-16 unit gives the same string that UTF-8
                // decoding would.
                for (int k = 0; k < n; ++k) out[k] = static_cast<unsigned char>(p[k]);
                break;
            }
        }
        // Empty text, a shared or too small buffer, and non-ASCII bytes all decode into a new
        // string.
        c.s = QString::fromUtf8(p, n);
        break;
    }
    case SQLITE_BLOB: {
        c.kind = Cell::Blob;
        const void* p = sqlite3_value_blob(v);
        // Each byte becomes one QChar through Latin-1, so all 256 byte values survive; bindCell
        // reverses this with toLatin1.
        c.s = QString::fromLatin1(static_cast<const char*>(p), sqlite3_value_bytes(v));
        break;
    }
    default:
        c.kind = Cell::Null;
        break;
    }
}

// Binds a cell by its kind. Text and blob bytes live in a local QByteArray that ends with its
// block, so SQLITE_TRANSIENT makes SQLite take its own copy.
void bindCell(sqlite3_stmt* st, int idx, const Cell& c) {
    switch (c.kind) {
    case Cell::Null: sqlite3_bind_null(st, idx); break;
    case Cell::Int: sqlite3_bind_int64(st, idx, c.i); break;
    case Cell::Real: sqlite3_bind_double(st, idx, c.d); break;
    case Cell::Text: {
        const QByteArray b = c.s.toUtf8();
        sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case Cell::Blob: {
        const QByteArray b = c.s.toLatin1();
        sqlite3_bind_blob(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Empty and Null both bind as NULL. A Boolean binds as -1 or 0, the same values variantToCell
// writes. A Date binds as dateText, the form in which dates are stored.
void bindVariant(sqlite3_stmt* st, int idx, const rt::Variant& v) {
    using VT = rt::Variant::Type;
    switch (v.type()) {
    case VT::Empty:
    case VT::Null: sqlite3_bind_null(st, idx); break;
    case VT::Boolean: sqlite3_bind_int(st, idx, v.toBool() ? -1 : 0); break;
    case VT::Long: sqlite3_bind_int64(st, idx, v.toLong()); break;
    case VT::Double: sqlite3_bind_double(st, idx, v.toDouble()); break;
    case VT::String: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case VT::Date: {
        const QByteArray b = dateText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Binds named values first, then positional values into the remaining slots in order. Too few
// positional values raise TooFewParameters, and too many raise InvalidArgument.
void bindParams(sqlite3_stmt* st, const Params& params) {
    const int count = sqlite3_bind_parameter_count(st);
    for (const auto& [name, value] : params.named()) {
        QString n = name;
        // A leading @ or : is dropped and the name is looked up as :name, so '@id' and 'id' both
        // find :id in the SQL. A name with no such slot raises InvalidArgument.
        if (n.startsWith('@') || n.startsWith(':')) n.remove(0, 1);
        const int idx = sqlite3_bind_parameter_index(st, (':' + n).toUtf8().constData());
        if (idx == 0) raise(err::InvalidArgument, QStringLiteral("Invalid argument: no parameter named '%1'.").arg(name));
        bindVariant(st, idx, value);
    }
    size_t next = 0;
    int missing = 0;
    for (int i = 1; i <= count; ++i) {
        const char* pn = sqlite3_bind_parameter_name(st, i);
        // A slot whose name starts with anything but ? is a named one and is left to the named
        // pass. An anonymous ? (no name) or a ?NNN slot takes the next positional value.
        if (pn && pn[0] != '?') continue;
        if (next < params.positional().size()) bindVariant(st, i, params.positional()[next++]);
        else ++missing;
    }
    // Each slot left without a value counts once: three ? slots with one positional value give
    // 'Expected 2.'
    if (missing > 0) raise(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(missing));
    // Values are left over after every slot is filled: three values for two slots give '3 values
    // for 2 parameters.'
    if (next < params.positional().size())
        raise(err::InvalidArgument, QStringLiteral("Invalid argument: %1 values for %2 parameters.")
                                        .arg(params.positional().size())
                                        .arg(next));
}

// Turns a declared column type back into a FieldType and size, reading both what declFor writes
// and common SQL spellings.
void parseDeclType(const QString& declIn, bool isPk, FieldType& type, int& size) {
    const QString decl = declIn.trimmed().toUpper();
    size = 0;
    // Splits a sized declaration such as TEXT(20) into base TEXT and size 20.
    static const QRegularExpression sized(R"(^(\w+)\s*\(\s*(\d+)\s*\)$)");
    QString base = decl;
    auto m = sized.match(decl);
    if (m.hasMatch()) {
        base = m.captured(1);
        size = m.captured(2).toInt();
    }
    if (base == "TEXT" || base == "VARCHAR" || base == "CHAR") {
        type = FieldType::Text;
        // An unsized text type means 255 characters, the same default declFor uses.
        if (size == 0) size = 255;
        return;
    }
    // Size applies only to text, so LONG(4) ends with size 0.
    size = 0;
    // Exact names are tried before substring rules, and INTEGER on a primary key before plain
    // INTEGER, so declFor's counter reads back as Counter rather than Long. Other names fall to
    // substring tests in the order INT, then CHAR/TEXT/CLOB, then REAL/FLOA/DOUB: BIGINT becomes
    // Long, NVARCHAR(30) becomes Memo with size 0, and anything left over becomes Memo.
    if (base == "LONGTEXT" || base == "MEMO") type = FieldType::Memo;
    else if (base == "BIT" || base == "YESNO" || base == "BOOLEAN") type = FieldType::Boolean;
    else if (base == "BYTE") type = FieldType::Byte;
    else if (base == "SHORT" || base == "SMALLINT") type = FieldType::Integer;
    else if (base == "INTEGER" && isPk) type = FieldType::Counter;
    else if (base == "LONG" || base == "INTEGER" || base == "INT") type = FieldType::Long;
    else if (base == "CURRENCY" || base == "MONEY") type = FieldType::Currency;
    else if (base == "SINGLE" || base == "FLOAT") type = FieldType::Single;
    else if (base == "DOUBLE" || base == "REAL") type = FieldType::Double;
    else if (base == "DATETIME" || base == "DATE") type = FieldType::DateTime;
    else if (base.contains("INT")) type = FieldType::Long;
    else if (base.contains("CHAR") || base.contains("TEXT") || base.contains("CLOB")) type = FieldType::Memo;
    else if (base.contains("REAL") || base.contains("FLOA") || base.contains("DOUB")) type = FieldType::Double;
    else type = FieldType::Memo;
}

// Builds one column's definition. Text and Memo use COLLATE NOCASE, which makes comparisons,
// sorting and unique keys on them ignore case. Text also gets a CHECK on length, so an oversized
// write fails with SQLITE_CONSTRAINT_CHECK, which throwSqlite turns into FieldTooSmall.
QString declFor(const FieldDef& f) {
    const QString n = quoteIdent(f.name);
    QString d;
    switch (f.type) {
    case FieldType::Text: {
        const int size = f.size > 0 ? f.size : 255;
        // For a Text field name of size 20 this gives "name" TEXT(20) COLLATE NOCASE
        // CHECK(length("name") <= 20).
        d = QStringLiteral("%1 TEXT(%2) COLLATE NOCASE CHECK(length(%1) <= %2)").arg(n).arg(size);
        break;
    }
    case FieldType::Memo: d = n + QStringLiteral(" LONGTEXT COLLATE NOCASE"); break;
    case FieldType::Boolean: d = n + QStringLiteral(" BIT"); break;
    case FieldType::Byte: d = n + QStringLiteral(" BYTE"); break;
    case FieldType::Integer: d = n + QStringLiteral(" SHORT"); break;
    case FieldType::Long: d = n + QStringLiteral(" LONG"); break;
    case FieldType::Currency: d = n + QStringLiteral(" CURRENCY"); break;
    case FieldType::Single: d = n + QStringLiteral(" SINGLE"); break;
    case FieldType::Double: d = n + QStringLiteral(" DOUBLE"); break;
    case FieldType::DateTime: d = n + QStringLiteral(" DATETIME"); break;
    // A counter returns here, so it never gets NOT NULL or DEFAULT.
    case FieldType::Counter: return n + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    if (f.required) d += QStringLiteral(" NOT NULL");
    // The regex admits a number, a single- or double-quoted text with doubled inner quotes, True,
    // False or Null. Anything else raises InvalidArgument before it reaches the definition.
    if (!f.defaultValue.isEmpty()) {
        // Only a plain literal: a number or a quoted text.
        static const QRegularExpression lit(R"(^\s*(-?\d+(\.\d+)?|'([^']|'')*'|"([^"]|"")*"|True|False|Null)\s*$)",
                                            QRegularExpression::CaseInsensitiveOption);
        if (!lit.match(f.defaultValue).hasMatch()) raise(err::InvalidArgument, describe(err::InvalidArgument));
        QString v = f.defaultValue.trimmed();
        // True and False become -1 and 0, the way Booleans are stored. A double-quoted text is
        // rewritten with single quotes, so "a""b" becomes 'a"b'. Numbers, single-quoted text and
        // Null go in as written.
        if (v.compare("True", Qt::CaseInsensitive) == 0) v = "-1";
        else if (v.compare("False", Qt::CaseInsensitive) == 0) v = "0";
        else if (v.startsWith('"')) v = SqlQuote(v.mid(1, v.size() - 2).replace("\"\"", "\""));
        d += QStringLiteral(" DEFAULT ") + v;
    }
    return d;
}

// Reads a cell as a Variant, first by the stored kind, then by the column's type. An Int is True
// when nonzero in a Boolean column, becomes its decimal text in a text column (7 gives '7'), and
// converts through a double in a date column. Text in a date column is tried as dateText and stays
// plain text if it does not parse. A blob's Latin-1 bytes are decoded as UTF-8.
rt::Variant cellToVariantSlow(const Cell& c, FieldType type) {
    switch (c.kind) {
    case Cell::Null: return rt::Variant::Null();
    case Cell::Int:
        switch (type) {
        case FieldType::Boolean: return rt::Variant(c.i != 0);
        case FieldType::Double: case FieldType::Single: case FieldType::Currency:
            return rt::Variant(static_cast<double>(c.i));
        case FieldType::Text: case FieldType::Memo: return rt::Variant(QString::number(c.i));
        case FieldType::DateTime: return rt::Variant(static_cast<double>(c.i)).toDateTime();
        default: return rt::Variant(static_cast<long long>(c.i));
        }
    case Cell::Real:
        switch (type) {
        case FieldType::Boolean: return rt::Variant(c.d != 0);
        case FieldType::DateTime: return rt::Variant(c.d).toDateTime();
        default: return rt::Variant(c.d);
        }
    case Cell::Text:
        if (type == FieldType::DateTime) {
            bool ok = false;
            const QDateTime d = parseDateText(c.s, &ok);
            if (ok) return rt::Variant(d);
        }
        return rt::Variant(c.s);
    case Cell::Blob: return rt::Variant(QString::fromUtf8(c.s.toLatin1()));
    }
    return {};
}

// Converts a value for writing into a column of the given type; Null and Empty give a default
// Cell. Text width is checked only for Text, in UTF-16 units. Whole numbers must fit: Byte 0 to
// 255, Integer -32768 to 32767, Long and Counter a 32-bit range, so 70000 into an Integer raises
// ConversionError. Currency is kept as a double, and dates as dateText.
Cell variantToCell(const rt::Variant& v, FieldType type, int size, const QString& fieldName) {
    using VT = rt::Variant::Type;
    Cell c;
    if (v.type() == VT::Null || v.type() == VT::Empty) return c;
    try {
        switch (type) {
        case FieldType::Text:
        case FieldType::Memo:
            c.kind = Cell::Text;
            c.s = v.toString();
            if (type == FieldType::Text && size > 0 && c.s.size() > size) raise(err::FieldTooSmall, describe(err::FieldTooSmall));
            break;
        case FieldType::Boolean:
            c.kind = Cell::Int;
            c.i = v.toBool() ? -1 : 0;
            break;
        case FieldType::Byte: case FieldType::Integer: case FieldType::Long: case FieldType::Counter: {
            c.kind = Cell::Int;
            c.i = v.toLong();
            const qint64 lo = type == FieldType::Byte ? 0 : type == FieldType::Integer ? -32768 : -2147483648LL;
            const qint64 hi = type == FieldType::Byte ? 255 : type == FieldType::Integer ? 32767 : 2147483647LL;
            if (c.i < lo || c.i > hi)
                raise(err::ConversionError, describe(err::ConversionError));
            break;
        }
        case FieldType::Currency: case FieldType::Single: case FieldType::Double:
            c.kind = Cell::Real;
            c.d = v.toDouble();
            break;
        case FieldType::DateTime:
            c.kind = Cell::Text;
            c.s = dateText(v.toDateTime());
            break;
        }
    } catch (const rt::Error& e) {
        // The two errors raised above pass through unchanged; any other rt::Error thrown by a
        // Variant conversion is replaced by ConversionError. Exceptions of other types are not
        // caught here.
        if (e.number() == err::FieldTooSmall || e.number() == err::ConversionError) throw;
        raise(err::ConversionError, describe(err::ConversionError, fieldName));
    }
    return c;
}

// Returns the message for an error number. arg fills %1 in the messages that have it and is
// ignored by the rest; a number with no case gets a reserved-error text that names the number.
QString describe(long n, const QString& arg) {
    switch (n) {
    case err::DuplicateKey:
        return QStringLiteral("The changes you requested to the table were not successful because they would create "
                              "duplicate values in the index, primary key, or relationship. Change the data in the field "
                              "or fields that contain duplicate data, remove the index, or redefine the index to permit "
                              "duplicate entries and try again.");
    case err::TableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it exists and "
                              "that its name is spelled correctly.").arg(arg);
    case err::ItemNotFound: return QStringLiteral("Item not found in this collection.");
    case err::FieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try "
                              "inserting or pasting less data.");
    case err::WriteConflict:
        return QStringLiteral("The database engine stopped the process because you and another user are attempting "
                              "to change the same data at the same time.");
    case err::CouldNotUpdateLockedByUser: return QStringLiteral("Couldn't update; currently locked by another user.");
    case err::CouldNotUpdateLocked: return QStringLiteral("Couldn't update; currently locked.");
    case err::CouldNotRead: return QStringLiteral("Couldn't read; currently locked by another user.");
    case err::TableInUse:
        return QStringLiteral("The database engine couldn't lock table '%1' because it's already in use by another "
                              "person or process.").arg(arg);
    case err::FileInUse: return QStringLiteral("Couldn't use '%1'; file already in use.").arg(arg);
    case err::FileNotFound: return QStringLiteral("Could not find file '%1'.").arg(arg);
    case err::ReadOnly: return QStringLiteral("Cannot update. Database or object is read-only.");
    case err::DatabaseExists: return QStringLiteral("Database already exists.");
    case err::UnrecognizedFormat: return QStringLiteral("Unrecognized database format '%1'.").arg(arg);
    case err::Corrupt:
        return QStringLiteral("Cannot open database '%1'. It may not be a database that your application recognizes, "
                              "or the file may be corrupt.").arg(arg);
    case err::NoCurrentRecord: return QStringLiteral("No current record.");
    case err::UpdateWithoutEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case err::NotOfTableType: return QStringLiteral("Operation is not supported for this type of object.");
    case err::IndexNotFound: return QStringLiteral("'%1' isn't an index in this table.").arg(arg);
    case err::RecordDeleted: return QStringLiteral("Record is deleted.");
    case err::ObjectClosed: return QStringLiteral("Object invalid or no longer set.");
    case err::NullInRequired:
        return QStringLiteral("The field '%1' can't contain a Null value because the Required property for this field "
                              "is set to True. Enter a value in this field.").arg(arg);
    case err::DataTypeMismatch: return QStringLiteral("Data type mismatch in criteria expression.");
    case err::ObjectExists: return QStringLiteral("Table '%1' already exists.").arg(arg);
    case err::InvalidArgument: return QStringLiteral("Invalid argument.");
    case err::DiskIo: return QStringLiteral("Disk or network error.");
    case err::NoTransaction: return QStringLiteral("You tried to commit or roll back a transaction without first "
                                                   "beginning a transaction.");
    case err::CannotExecuteSelect: return QStringLiteral("Cannot execute a select query.");
    case err::ConversionError: return QStringLiteral("Data type conversion error.");
    default: return QStringLiteral("Reserved error (%1); there is no message for this error.").arg(n);
    }
}

// Always throws, so a raise call ends its path; that is why the switch below can list one raise
// after another with no break between cases.
void raise(long number, const QString& description) { throw rt::Error(number, description); }

// Maps a failed SQLite call to an engine error, choosing the case by the primary code in rc's low
// byte. Constraint failures are told apart by the extended code, read from db when there is one. A
// busy error depends on ctx: the same lock gives CouldNotRead while reading and FileInUse while
// opening. what names the file, table or index for messages that take one.
void throwSqlite(sqlite3* db, int rc, Ctx ctx, const QString& what) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        switch (ctx) {
        case Ctx::Read: raise(err::CouldNotRead, describe(err::CouldNotRead));
        case Ctx::Commit: raise(err::CouldNotUpdateLocked, describe(err::CouldNotUpdateLocked));
        case Ctx::Open: raise(err::FileInUse, describe(err::FileInUse, what));
        case Ctx::Schema: raise(err::TableInUse, describe(err::TableInUse, what));
        case Ctx::Write: raise(err::CouldNotUpdateLockedByUser, describe(err::CouldNotUpdateLockedByUser));
        }
        // Reached only for a ctx value with no case above, which then falls through to Unexpected.
        break;
    case SQLITE_LOCKED: raise(err::TableInUse, describe(err::TableInUse, what));
    case SQLITE_CONSTRAINT:
        switch (ext) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: raise(err::DuplicateKey, describe(err::DuplicateKey));
        // The only CHECK that declFor writes is the text length check.
        case SQLITE_CONSTRAINT_CHECK: raise(err::FieldTooSmall, describe(err::FieldTooSmall));
        case SQLITE_CONSTRAINT_NOTNULL: {
            // SQLite's message reads 'NOT NULL constraint failed: table.column'. The text after
            // the first colon, then after the last dot, gives the column, so people.name gives
            // name.
            QString field = msg.section(':', 1).trimmed();
            field = field.section('.', -1);
            raise(err::NullInRequired, describe(err::NullInRequired, field));
        }
        default: raise(err::InvalidArgument, msg);
        }
    case SQLITE_READONLY: raise(err::ReadOnly, describe(err::ReadOnly));
    case SQLITE_NOTADB: raise(err::UnrecognizedFormat, describe(err::UnrecognizedFormat, what));
    case SQLITE_CORRUPT: raise(err::Corrupt, describe(err::Corrupt, what));
    case SQLITE_CANTOPEN: raise(err::FileNotFound, describe(err::FileNotFound, what));
    case SQLITE_IOERR:
    case SQLITE_FULL: raise(err::DiskIo, describe(err::DiskIo));
    case SQLITE_MISMATCH: raise(err::DataTypeMismatch, describe(err::DataTypeMismatch));
    case SQLITE_RANGE: raise(err::TooFewParameters, QStringLiteral("Too few parameters. Expected 1."));
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table: "))) {
            // 'no such table: main.mds' gives mds: the 15-character prefix is cut, then a main.
            // schema prefix.
            QString t = msg.mid(15);
            if (t.startsWith(QLatin1String("main."))) t = t.mid(5);
            raise(err::TableNotFound, describe(err::TableNotFound, t));
        }
        // An unknown column name is reported as one missing parameter.
        if (msg.startsWith(QLatin1String("no such column: ")))
            raise(err::TooFewParameters, QStringLiteral("Too few parameters. Expected 1."));
        if (msg.contains(QLatin1String("already exists")))
            raise(err::ObjectExists, describe(err::ObjectExists, what.isEmpty() ? msg : what));
        if (msg.startsWith(QLatin1String("no such index")))
            raise(err::IndexNotFound, describe(err::IndexNotFound, what));
        // Any other SQLite error, such as an unknown function, becomes SyntaxError carrying
        // SQLite's own message.
        raise(err::SyntaxError, QStringLiteral("Syntax error in query expression (%1).").arg(msg));
    default: break;
    }
    // Codes with no case, and a busy error under an unlisted ctx, end here as Unexpected with the
    // message and the code.
    raise(err::Unexpected, QStringLiteral("%1 (%2)").arg(msg).arg(rc));
}

// A null st_ needs nothing. An owned statement is finalized. Otherwise it is reset and its
// bindings are cleared, so its next run starts from the first row with no values left over, and
// the flag busy_ points to, if any, is set false.
Stmt::~Stmt() {
    if (!st_) return;
    if (owned_) {
        sqlite3_finalize(st_);
        return;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (busy_) *busy_ = false;
}

}  // namespace jet
