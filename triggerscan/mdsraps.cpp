/*
 * Computes the RAP triggers for one MDS record by resetting the four output arrays to 40 slots and
 * choosing an item collection. The collection is either the caller's or one loaded from
 * MDSDICT.MDB, and the record string's values are placed into it. The work is then handed to
 * basRAPS::ComputeRapTriggers, whose Boolean becomes the result. The collection reaches the rules
 * only through the process-wide rapContext(), so it has to be installed there before the
 * computation runs.
 */
#include "triggerscan/mdsraps.h"

#include "recordaudit/mdsvalidate.h"
#include "shared/shareable.h"
#include "triggerscan/basraps.h"
#include "triggerscan/reviewcontext.h"

#include <exception>

bool mdsRAPs::Run_RAPs(QString& Path_To_MDSDICT_MDB, QString& MDS1814DataString, QString& apppath,
                       std::vector<QString>& raps_results, std::vector<QString>& RAPS_FIELDS,
                       std::vector<QString>& raps_message, std::vector<QString>& raps_triggers,
                       const std::shared_ptr<MDSVarCollection>& iMDS_VARS) {
    // Fresh arrays first, so that they come back whole whatever fails later.
    raps_results.assign(ResultSlots, QStringLiteral("0"));
    RAPS_FIELDS.assign(ResultSlots, QString());
    raps_message.assign(ResultSlots, QString());
    raps_triggers.assign(ResultSlots, QString());
    // Slot numbers run from 1 to 40 and are zero-padded to two digits, so slot index 8 becomes
    // "VA09a" and index 39 becomes "VA40a".
    for (int i = 1; i <= ResultSlots; ++i)
        RAPS_FIELDS[static_cast<size_t>(i - 1)] =
            QStringLiteral("VA%1a").arg(i, 2, 10, QLatin1Char('0'));

    // Errors from loading the dictionary or reading the record are swallowed here, so the Boolean
    // from the computation is the only failure signal.
    try {
        MDSValidate validate;
        if (!iMDS_VARS) {
            // AddBackslash lets the folder be given with or without a trailing separator before
            // the file name is appended.
            validate.LoadCollections(mds::AddBackslash(Path_To_MDSDICT_MDB) + QStringLiteral("MDSDICT.MDB"),
                                     QString(), mds::AddBackslash(apppath));
            rapContext().MDSVars = validate.MDSVars();
        } else {
            rapContext().MDSVars = iMDS_VARS;
        }
        // The record is only spread into the items when some collection was installed.
        if (rapContext().MDSVars)
            validate.Init_ArrayData_from_1814String(MDS1814DataString, *rapContext().MDSVars);
    } catch (const std::exception&) {
        // The computation below tells whether there is anything to work on.
    }

    return basRAPS::ComputeRapTriggers(raps_results, raps_message, raps_triggers);
}
