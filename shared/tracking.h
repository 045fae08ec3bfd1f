#pragma once
// The event tracking writer: one row in the tracked object's event table
// of the tracking database for each event that the dictionary has
// switched on. Callers test first that tracking is on.
#include "shared/clstrack.h"

#include <QString>

#include <cstdint>

namespace jet {
class Database;
}

namespace mds {

inline const QString kTrackingEventMissing =
    QStringLiteral("Error:  the event could not be found in the dictionary!");
inline const QString kTrackingInsertFailed =
    QStringLiteral("Unable to create tracking record.  Error number is ");

// What the writer reads and writes: the dictionary (EVENTS), the tracking
// database, the tracked objects of the run and the logged-on user.
struct TrackingTarget {
    jet::Database* dictionary = nullptr;
    jet::Database* tracking = nullptr;
    const TrackedObjectList* trackedObjects = nullptr;
    QString userName;
};

// Writes event eventNumber for the object instance whose key values are
// given as one text, each value closed by ";" (a last value without ";"
// is taken whole); the n-th value goes into the n-th link field of the
// event's tracked object. Blank details are stored as Null, others as
// given. The occurrence is one more than the highest stored for the same
// event and key. Values are bound, never spliced into the statement.
// Messages: an event missing from the dictionary; an insert that fails
// for a reason other than a lock the user gave up on. An inactive event
// writes nothing and says nothing.
void WriteTrackingEvent(const TrackingTarget& target, int16_t eventNumber, const QString& keyValues,
                        const QString& details);

}  // namespace mds
