#pragma once
// One finding of the record edits, and the set the caller collects them in.
#include "platform/runtime/collection.h"

#include <QString>
#include <cstdint>
#include <memory>

class clsError {
public:
    // -1: the record as a whole; -2: a record-level warning that does not
    // block; otherwise the ExportOrder of the item concerned.
    std::int16_t errororder = 0;
    QString errorstring;
    QString errortype;  // "FATAL", "ERROR" or "WARNING"
};

// Filled only by appending, in the order the faults are found.
using MDSErrorSet = rt::Collection<std::shared_ptr<clsError>>;
