#pragma once
// Choice of the RUG-III group (44 groups) from the clinical scores.
#include "tierscore/scores.h"

#include <array>

namespace tierscore {

// Entries 1 to 49 of a case-mix-index set; entry 0 is never read.
using CmiSet = std::array<float, 50>;

// Row k of the group table is CMI entry k; 45 is "BC1".
constexpr int BC1Entry = 45;

// Group code of CMI entry 1..45.
QString GroupCode(int entry);

// Classifies the items. Returns false when no group row fits the resident
// (then group is "BC1" and cmiValue -99999).
bool ClassifyRug(CalcMethod method, const ByRow<QString>& items, const CmiSet& cmiSet, QString& group,
                 float& cmiValue, int16_t& adlSum, int16_t& cpsSum);

}  // namespace tierscore
