#pragma once
// The options an assessment record's edits take, derived from the record.
#include "recordaudit/clsmdsvar.h"

#include <QString>

// Sets every item's data from a copy of the record, then derives the
// outputs. An "X0" record only clears hasAB, hasAC and hasab5. blankedRecord,
// when given, receives that copy as the cut left it, for a check that
// takes the items as they are.
void DeriveAssessmentParms(const QString& record, MDSVarCollection& items, bool& hasAB,
                           bool& hasAC, bool& hasSdata, QString& locmdsfacop, QString& mdsRAPs,
                           QString& mdsTandU, QString& aa8a, QString& aa8b, bool& hasab5,
                           QString* blankedRecord = nullptr);
// The facility's T/U and RAP settings from the data store; unchanged when
// they cannot be read.
void ReadFacilityRapSettings(const QString& dataStorePathAndFile, QString& mdsTandU,
                             QString& mdsRAPs);
