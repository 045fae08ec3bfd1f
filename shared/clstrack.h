#pragma once
// A tracked kind of object (one row of the dictionary's TRACKED_OBJECTS):
// which table of the tracking database holds its events and under which
// key columns.
#include "platform/runtime/collection.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace jet {
class Database;
}

namespace mds {

class clsTrack {
public:
    int16_t ID = 0;        // object number; EVENTS.ObjectID refers to it
    QString Name;          // event table in the tracking database
    QString PCDB;          // database of the object's own rows (event report)
    QString PCFile;        // table of the object's own rows (event report)
    QString LinkFields;    // key columns of the event table, each closed by ";"
    QString RptFields;     // columns the event report shows
    QString RptLabels;     // the report's headings for them
};

using TrackedObjectList = rt::Collection<clsTrack>;

// Every row of "SELECT * FROM TRACKED_OBJECTS", keyed by the ID as text
// (Null texts read as empty). On failure shows the error text with the
// error icon and answers nothing.
std::optional<TrackedObjectList> LoadTrackedObjects(jet::Database& dictionary);

}  // namespace mds
