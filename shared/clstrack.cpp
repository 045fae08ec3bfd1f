/*
 * Reads the dictionary's TRACKED_OBJECTS rows into a keyed collection, one clsTrack per row. The
 * read uses a snapshot and frees read locks once every row is copied, so the collection stays
 * usable after the recordset is closed.
 */
#include "shared/clstrack.h"

#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "platform/ui/msgbox.h"

namespace mds {

std::optional<TrackedObjectList> LoadTrackedObjects(jet::Database& dictionary) {
    try {
        TrackedObjectList objects;
        auto rs = dictionary.OpenRecordset(QStringLiteral("SELECT * FROM TRACKED_OBJECTS"),
                                           jet::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            clsTrack t;
            t.ID = rt::CInt(rs->Fields(QStringLiteral("ID")));
            t.Name = rs->Fields(QStringLiteral("Name")).toText();
            t.PCDB = rs->Fields(QStringLiteral("PCDB")).toText();
            t.PCFile = rs->Fields(QStringLiteral("PCFile")).toText();
            t.LinkFields = rs->Fields(QStringLiteral("LinkFields")).toText();
            t.RptFields = rs->Fields(QStringLiteral("RptFields")).toText();
            t.RptLabels = rs->Fields(QStringLiteral("RptLabels")).toText();
            // The key is the ID as decimal text, so a caller finds a row's entry with
            // QString::number of its ID.
            objects.Add(t, QString::number(t.ID));
            rs->MoveNext();
        }
        rs->Close();
        jet::Idle(jet::dbFreeLocks);
        return objects;
    } catch (const rt::Error& e) {
        ui::MsgBox(e.description(), ui::vbCritical);
        return std::nullopt;
    }
}

}  // namespace mds
