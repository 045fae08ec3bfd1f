#pragma once
// Edits of the header record (kind "A0") and the trailer record (kind "Z0")
// of a submission file. Every finding is record-level (order -1).
#include "recordaudit/clserror.h"
#include "recordaudit/clsheadertrailer.h"

#include <QString>
#include <cstdint>

void CheckHeaderRecord(const QString& record, HeaderTrailerCollection& headerItems,
                       MDSErrorSet& errorSet);
// recordCount: records the caller counted in the file; -1 skips the comparison.
void CheckTrailerRecord(std::int16_t recordCount, const QString& record,
                        HeaderTrailerCollection& trailerItems, MDSErrorSet& errorSet);

namespace mdsvalid {
// A number as plain decimal text: no blanks, no trailing zeros after a
// decimal point, "-" for a negative number (7, 1.5, -12).
QString PlainNumber(double value);
}  // namespace mdsvalid
