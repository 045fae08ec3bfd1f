#pragma once
// The record builder: turns one assessment of the data store into its
// fixed-width submission record, item by item in the layout's order, and
// leaves each item's value in its data member.
#include "recordaudit/clsmdsvar.h"

#include <QString>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// Length of a complete record, line end included.
inline constexpr int MDS1814RecordLength = 1814;

// mdsRow and mdss1Row are the assessment's open MDS and MDSS1 rows; the
// correction request, if any, is read from database. mpafOption is the
// facility's MPAF choice ("", "M", "S" or "F"). Appends to record and
// returns true only when it ends exactly 1814 characters long; every
// failure is shown to the user and returns false.
bool Build1814Record(jet::Recordset& mdsRow, jet::Recordset& mdss1Row, MDSVarCollection& items,
                     QString& record, jet::Database& database, const QString& mpafOption);

// Makes Build1814Record the builder the validation service runs.
void InstallRecordBuilder();
