#pragma once
// One item of an assessment record: its dictionary row, its place in the
// record and its value in the record now being handled. Plain stored values;
// the loader computes the positions.
#include "platform/runtime/collection.h"

#include <QString>
#include <cstdint>
#include <memory>

struct RangeReading;
struct ItemRoles;

class clsMDSVar {
public:
    // The fields every per-record pass reads come first, so that an item's
    // hot part spans few cache lines.
    QString location;      // upper case, trimmed; also the key in the collection
    QString data;          // value in the current record
    QString skipme;        // "", "Y" (left out of the item edits) or "N"
    QString fld_type;
    QString range;
    std::int16_t StartPos = 0;
    std::int16_t length = 0;
    std::int16_t ExportOrder = 0;
    std::int16_t EndPos = 0;
    std::int16_t checklistcnt = 0;
    std::int16_t edittype = 0;
    // How the value check read `range`, kept with the text it was read from
    // so that a changed range is read again (basvaluerules.cpp).
    mutable std::shared_ptr<const RangeReading> rangeReading;
    // The item pass's special cases for this location, kept the same way
    // (basitemactivity.cpp).
    mutable std::shared_ptr<const ItemRoles> roles;
    QString status_a;
    QString status_am;
    QString status_ao;
    QString status_y;
    QString status_ym;
    QString status_yo;
    QString status_q;
    QString status_qm;
    QString status_qo;
    QString status_o;
    QString status_om;
    QString status_oo;
    QString status_d;
    QString status_r;
    QString status_x;
    QString MPAFoption;
    QString mpafstate;
    QString checklist_noa;
    QString stateoption;
    QString rug95option;
    QString rug97option;
    QString form_desc;
    QString mdspict;
    QString fieldname;
    QString PCFile;
};

// Items of assessment records, in export order, keyed by upper-case location.
using MDSVarCollection = rt::Collection<std::shared_ptr<clsMDSVar>>;
