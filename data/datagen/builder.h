#pragma once
// Builds the shipped database files from the text tables of data/ and checks
// that the item dictionary and the data store agree.
//
// Source layout: databases.tsv lists each database (folder, file name, and the
// module whose case tables it holds); each folder has schema.tsv (table,
// column, type, size, required, default), indexes.tsv (table, index, fields
// joined by ";", primary, unique, required) and one <table>.tsv of rows per
// table that ships rows. The case tables of a module are laid out from the
// dictionary's MASTER table (folder "mdsdict").
#include "data/datagen/tsvtable.h"
#include "platform/jet/jet.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace datagen {

struct TableDef {
    QString name;
    std::vector<jet::FieldDef> fields;
    std::vector<jet::IndexDef> indexes;
};

// The most columns of one case table, QID included.
constexpr int kMaxCaseColumns = 250;

// Case tables of a module from its MASTER rows that carry an ID, in ID order:
// the main table (QID, then fields), continuation tables <module>S<n> (QID,
// REABSTRA, then fields) of at most maxColumns columns each, and one table
// <module>ML<n> per multiple-entry field (edit type 3 or 5: QID, REABSTRA,
// MULTCNT, the field, then the MULTCHILD rows that follow it). Fails when a
// row's PCFILE is not the table the layout puts it in.
std::vector<TableDef> LayoutCaseTables(const TsvTable& master, const QString& module,
                                       int maxColumns = kMaxCaseColumns);

// Tables of one folder's schema.tsv and indexes.tsv, in file order.
std::vector<TableDef> ReadSchema(const QString& folder);

// Builds every database of sourceDir/databases.tsv into outDir, replacing
// existing files only once a new file is complete, then checks the
// dictionary against the data store. Returns the files written.
QStringList BuildDatabases(const QString& sourceDir, const QString& outDir);

// What is wrong between the item dictionary and the data store: record
// width, line-end items, repeated locations, items without a MASTER row,
// MASTER rows whose table or column the store lacks. Empty when consistent.
QStringList CheckDictionaryAgainstStore(jet::Database& dict, jet::Database& store);

// The assessment, header and trailer layouts as lines of item, start, end
// and width, for comparison with the published record layout.
void PrintLayout(jet::Database& dict, QTextStream& out);

}  // namespace datagen
