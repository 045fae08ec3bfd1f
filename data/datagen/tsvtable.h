#pragma once
// Tab-separated text tables: the first line names the columns, every other
// line is one row with exactly as many fields. No quoting; an empty field is
// an empty text.
#include <QString>
#include <QStringList>
#include <vector>

namespace datagen {

struct TsvTable {
    QString path;
    QStringList columns;
    std::vector<QStringList> rows;
    std::vector<int> lines;  // source line of each row, for messages

    // Column index by name (case-blind); -1 when absent.
    int column(const QString& name) const;
    // Field of row r by column name; throws when the column is absent.
    QString value(size_t r, const QString& name) const;
};

// Reads a table; a missing file, a missing header or a row whose field count
// differs from the header's fails with rt::Error naming file and line.
TsvTable ReadTsv(const QString& path);

}  // namespace datagen
