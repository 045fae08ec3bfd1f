#pragma once
// The record builder: builds an assessment's fixed-width record from its
// open MDS and MDSS1 rows and sets every item's data. The validation
// service reaches it through the builder installed here; with none
// installed a build fails (False).
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <functional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// (assessment row, continuation row, items, record out, data store, MPAF option)
using RecordBuilder = std::function<bool(jet::Recordset&, jet::Recordset&, MDSVarCollection&,
                                         QString&, jet::Database&, const QString&)>;

// Installs the builder for the process; an empty one removes it. Returns
// the builder it replaces.
RecordBuilder SetRecordBuilder(RecordBuilder builder);
const RecordBuilder& CurrentRecordBuilder();
