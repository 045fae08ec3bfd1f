#pragma once
// The per-item pass of the assessment record edits: whether the record's
// kind collects each item, values in items that must be blank, blank items
// that need a value, and the type rules of the values present.
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>

// kind: the record's kind code (empty for inactivation records); AA8a: the
// trimmed primary reason. Rewrites the range of SUB_REQ for the record. A
// fixed item missing from the collection ends the pass; the findings made
// so far stay.
void CheckItemValue(MDSVarCollection& items, MDSErrorSet& errorSet, const QString& kind,
                    const QString& quartertype, bool RAPoverride, const QString& AA8a,
                    bool includeSectS, const QString& mdsTandU, bool IgnoreValueShouldBeBlank,
                    bool IgnoreExtraData);
