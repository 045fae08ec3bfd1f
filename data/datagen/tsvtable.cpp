/*
 * Reads a UTF-8, tab-separated file into a TsvTable and looks fields up by column name. ReadTsv
 * takes line one as the header and keeps each later line as a row, together with its source line
 * number, so messages elsewhere can cite file:line. value resolves the column by name on every
 * call and then indexes the row.
 */
#include "data/datagen/tsvtable.h"

#include "platform/runtime/error.h"

#include <QFile>
#include <QTextStream>

namespace datagen {

// A linear, case-blind search in which the first matching heading wins.
int TsvTable::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TsvTable::value(size_t r, const QString& name) const
{
    const int c = column(name);
    if (c < 0)
        throw rt::Error(rt::err::InvalidProcedureCall, QStringLiteral("%1: no column %2").arg(path, name));
    // The column index fits every row, because ReadTsv makes each row exactly as long as the
    // header.
    return rows.at(r).at(c);
}

TsvTable ReadTsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw rt::Error(rt::err::FileNotFound, QStringLiteral("%1: cannot be read").arg(path));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    TsvTable t;
    t.path = path;
    int lineNo = 0;
    // A blank line between rows splits to one empty field and fails the count unless the header
    // has a single column.
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (lineNo == 1) {
            t.columns = line.split(QLatin1Char('\t'));
            continue;
        }
        QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != t.columns.size())
            throw rt::Error(rt::err::InvalidProcedureCall,
                            QStringLiteral("%1:%2: %3 fields where the header has %4")
                                .arg(path).arg(lineNo).arg(fields.size()).arg(t.columns.size()));
        t.rows.push_back(std::move(fields));
        t.lines.push_back(lineNo);
    }
    // An empty file never sets lineNo and is refused; a header with no rows gives a table with no
    // rows.
    if (lineNo == 0)
        throw rt::Error(rt::err::InvalidProcedureCall, QStringLiteral("%1: no header line").arg(path));
    return t;
}

}  // namespace datagen
