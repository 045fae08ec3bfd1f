#pragma once
// One item of the header or trailer record layout.
#include "platform/runtime/collection.h"

#include <QString>
#include <cstdint>
#include <memory>

class clsHeaderTrailer {
public:
    QString location;   // upper case, trimmed; the key
    QString form_desc;
    std::int16_t mdslen = 0;
    QString range;
    QString mdspict;
    QString fld_type;
    std::int16_t start_pos = 0;  // 1-based place in the header or trailer record
};

using HeaderTrailerCollection = rt::Collection<std::shared_ptr<clsHeaderTrailer>>;
