#pragma once
// The way into the RAP library. An instance holds no state: callers create
// one per call. No member raises an error to its caller; the Boolean result
// tells whether the work was done.
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <memory>
#include <vector>

class mdsRAPs {
public:
    // Number of entries of every result array handed back.
    static constexpr int ResultSlots = 40;

    // Computes the RAP triggers of one MDS record, with no window and no
    // database write. The four arrays come back with 40 entries whatever
    // they held: results "0" unless a RAP set "1" or "-", RAPS_FIELDS
    // "VA01a" … "VA40a", messages and item lists as the rules set them.
    // Without iMDS_VARS the item dictionary MDSDICT.MDB is loaded from the
    // folder Path_To_MDSDICT_MDB; the collection used stays in the review
    // context. True when the computation ran through.
    bool Run_RAPs(QString& Path_To_MDSDICT_MDB, QString& MDS1814DataString, QString& apppath,
                  std::vector<QString>& raps_results, std::vector<QString>& RAPS_FIELDS,
                  std::vector<QString>& raps_message, std::vector<QString>& raps_triggers,
                  const std::shared_ptr<MDSVarCollection>& iMDS_VARS);
};
