#pragma once
// Loading the record layout from the item dictionary, and cutting a record
// into its items. Each routine ends silently at its first failure and keeps
// what it had done.
#include "recordaudit/clsheadertrailer.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <memory>

// Appends the assessment items in export order; an empty table name reads
// the dictionary's default join.
void LoadDataItems(MDSVarCollection& items, const QString& dictionaryPath,
                   const QString& tableName);
// Replaces items by a new collection of the header (headerFlag) or trailer
// items, once the table has been read successfully.
void LoadHeaderTrailerItems(const QString& dictionaryPath, const QString& tableName,
                            std::shared_ptr<HeaderTrailerCollection>& items, bool headerFlag);
// Sets every item's data from the record. An item holding "*" or "//*"
// becomes blanks, in data and in the record itself.
void SplitRecordIntoItems(QString& record, MDSVarCollection& items);
