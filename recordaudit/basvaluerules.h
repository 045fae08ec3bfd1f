#pragma once
// Checks a present value of a collected item by the item's type and range.
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>

// value: the first `length` characters of the item's data. Throws when a
// fixed item it needs (I3A, I3E) is missing, or when a number is wider than
// its item; the item pass that calls it ends there.
void CheckValueByType(const clsMDSVar& item, const QString& value, MDSVarCollection& items,
                      MDSErrorSet& errorSet, bool IgnoreExtraData);

// True when the item's range lets the value be blank ("SP", either case).
bool RangeAllowsBlank(const clsMDSVar& item);
