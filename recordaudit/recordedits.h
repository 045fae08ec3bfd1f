#pragma once
// The record-level checks that the validation service runs: the assessment
// record edits, the duplicate-assessment test and the line test of a
// submission file.
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <cstdint>

namespace jet {
class Database;
}

void CheckDataRecord(const QString& locdatastring, MDSVarCollection& mds_vars, bool ABoptional,
                     bool ACoptional, MDSErrorSet& loc_mds_error_set, bool includeSectS,
                     const QString& quartertype, bool RAPoverride, bool buildset,
                     bool IgnoreValueShouldBeBlank, const QString& mdsTandU, bool show_warn,
                     bool AllowRapsOnOM, bool IgnoreExtraData);

void CheckDuplicateAssessment(const QString& record, MDSVarCollection& items,
                              jet::Database& database, MDSErrorSet& errorSet, const QString& AA8a,
                              const QString& AA8b, bool CalledFromDataEntry);

// True when the line may be read as a record; otherwise the reason is in message.
bool ClassifyRecordLine(const QString& line, std::int16_t lineNumber, QString& message,
                        bool SkipHeaderCheck);
