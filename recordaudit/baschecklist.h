#pragma once
// Checklist groups (a run of boxes closed by "none of the above") and the
// therapy minutes/days cross-checks, run for every item of the item pass.
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Positions from one item through another; empty when the layout lacks either.
struct ChecklistRange {
    int first = 1;
    int last = 0;
    bool contains(int position) const { return position >= first && position <= last; }
};

// The ranges the checklist rules name, read from the layout once per pass.
struct ChecklistRanges {
    ChecklistRange ab10, a7, i1, j3, at3, at4;
};

// Kept across the items of one item pass; starts empty.
struct ChecklistState {
    QString groupValues;                              // non-blank values of the open group
    std::vector<std::pair<int, QString>> groupItems;  // position and value of each group item
    QString blankList;                                // "LOC;" of options left "0" under MPAF
    bool extraData = false;  // set by the item pass: the group is suspended until its last item
    std::optional<ChecklistRanges> ranges;  // filled on the pass's first checklist item
};

void CheckChecklistItem(const clsMDSVar& item, int position, const QString& value,
                        MDSVarCollection& items, MDSErrorSet& errorSet, ChecklistState& state);
// The caller skips it while the extra-data state is set.
void CheckTherapyMinutes(const clsMDSVar& item, int position, MDSVarCollection& items,
                         MDSErrorSet& errorSet);
