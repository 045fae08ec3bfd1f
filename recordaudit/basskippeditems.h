#pragma once
// Marks the items that a record's kind and options leave out of the item
// edits: skipme "Y" (left out) or "N" (kept); untouched items stay "".
#include "recordaudit/clsmdsvar.h"

#include <QString>

void MarkSkippedItems(MDSVarCollection& items, const QString& kind, const QString& record,
                      const QString& aa8a, const QString& aa8b, bool ABoptional, bool ACoptional,
                      const QString& mdsTandU, bool AllowRapsOnOM, const QString& quartertype);
