/*
 * Writes one tracking row for a dictionary event in three steps: read the event from EVENTS and
 * stop unless it is active, build a parameterised INSERT for the tracked object's table from the
 * key text and the object's link fields, and run it under the lock retry rule. TakeItem pairs key
 * values with link fields in order, a MAX query over the same key columns and event gives the next
 * occurrence, and the trimmed user, the clock time and the details complete the row. Errors while
 * building show their engine number through ShowInsertFailed; a lock the user gives up on ends
 * silently.
 */
#include "shared/tracking.h"

#include "shared/lockretry.h"

#include "platform/jet/jet.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/strings.h"
#include "platform/ui/msgbox.h"

#include <QStringList>

#include <vector>

namespace mds {

namespace {

// The next item of a ";"-closed list, removed from it; a last item
// without ";" is taken whole.
QString TakeItem(QString& rest) {
    // Examples: "Q1;0;" gives "Q1" and leaves "0;"; "Q2" gives "Q2" and leaves empty; an empty
    // rest gives empty.
    const qsizetype end = rest.indexOf(u';');
    QString item;
    if (end < 0) {
        item = rest;
        rest.clear();
    } else {
        item = rest.left(end);
        rest.remove(0, end + 1);
    }
    return item;
}

void ShowInsertFailed(long number) {
    // The message is the fixed text followed by the engine error number.
    ui::MsgBox(kTrackingInsertFailed + QString::number(number), ui::vbOKOnly);
}

}  // namespace

void WriteTrackingEvent(const TrackingTarget& target, int16_t eventNumber, const QString& keyValues,
                        const QString& details) {
    // Without both databases nothing can be read or written, so only a message is shown.
    if (!target.dictionary || !target.tracking) {
        ui::MsgBox(QStringLiteral("Object variable or With block variable not set"), ui::vbOKOnly);
        return;
    }

    // The event and whether it is switched on.
    rt::Variant objectId;
    try {
        // The event number is bound as an int parameter, never spliced into the SQL.
        auto ev = target.dictionary->OpenRecordset(QStringLiteral("SELECT * FROM EVENTS WHERE ID = ?"),
                                                   jet::RecordsetType::Snapshot, {rt::Variant(int(eventNumber))});
        // An unknown event shows a critical box and writes no row.
        if (ev->Eof()) {
            ev->Close();
            ui::MsgBox(kTrackingEventMissing, ui::vbCritical);
            return;
        }
        const rt::Variant active = ev->Fields(QStringLiteral("active"));
        // Jet stores a true Boolean as -1, so only a numeric -1 means on; Null, 0 or a text value
        // mean off.
        const bool on = active.isNumber() && active.toDouble() == -1.0;
        objectId = ev->Fields(QStringLiteral("ObjectID"));
        ev->Close();
        // Locks are freed after the dictionary read, also when an inactive event returns next.
        jet::Idle(jet::dbFreeLocks);
        if (!on) return;
    } catch (const rt::Error& e) {
        ui::MsgBox(e.description(), ui::vbOKOnly);
        return;
    }

    // The object's table, the key pairs, the occurrence and the row.
    // Anything wrong with the object or its key makes the row fail.
    jet::Database& db = *target.tracking;
    QString sql;
    jet::Params insertParams;
    try {
        const clsTrack* object = nullptr;
        // A non-numeric ObjectID, as from a Null, or a missing list leaves object null.
        if (target.trackedObjects && objectId.isNumber()) {
            for (const clsTrack& t : *target.trackedObjects) {
                if (t.ID == objectId.toLong()) {
                    object = &t;
                    break;
                }
            }
        }
        if (!object)
            throw rt::Error(jet::err::TableNotFound, QStringLiteral("The tracked object of the event is not loaded."));
        // The checked name is the one both statements use.
        const QString table = db.CheckTable(object->Name);

        QStringList columns;
        std::vector<rt::Variant> values;
        QString keys = keyValues;
        QString links = object->LinkFields;
        QString where;
        // Each key value takes the next link field name, trimmed and checked against the table;
        // key values themselves are kept untrimmed. The WHERE text ends in " AND " so event_id can
        // follow.
        while (!keys.isEmpty()) {
            const QString value = TakeItem(keys);
            const QString column = jet::SqlName(db.CheckField(table, rt::Trim(TakeItem(links))));
            columns << column;
            values.emplace_back(value);
            where += column + QStringLiteral(" = ? AND ");
        }

        // The SELECT needs the key values plus event_id, while values is kept for the INSERT.
        std::vector<rt::Variant> selectValues = values;
        selectValues.emplace_back(static_cast<long>(eventNumber));
        // For link fields "qid;reabstra;" this reads SELECT MAX(occurrence) AS max_cnt FROM table
        // WHERE qid = ? AND reabstra = ? AND event_id = ?.
        auto max = db.OpenRecordset(QStringLiteral("SELECT MAX(occurrence) AS max_cnt FROM %1 WHERE %2event_id = ?")
                                        .arg(jet::SqlName(table), where),
                                    jet::RecordsetType::Snapshot, jet::Params(std::move(selectValues)));
        long occurrence = 1;
        if (!max->Eof()) {
            const rt::Variant highest = max->Fields(QStringLiteral("max_cnt"));
            // No earlier row gives a Null maximum and occurrence stays 1; a stored maximum of 1
            // gives 2.
            if (!highest.isNull()) occurrence = static_cast<long>(highest.toLong()) + 1;
        }
        max->Close();

        // These five values follow the key values in the order of the five column names appended
        // below.
        values.emplace_back(static_cast<long>(eventNumber));
        values.emplace_back(occurrence);
        values.emplace_back(rt::Trim(target.userName));
        // The current time comes from rt::clock(), which the tests replace with a fixed or
        // advancing clock.
        values.emplace_back(rt::Format(rt::Variant(rt::clock().now()), QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")));
        // Only all-blank details become Null; any other text is stored with its blanks.
        if (rt::Trim(details).isEmpty())
            values.push_back(rt::Variant::Null());
        else
            values.emplace_back(details);
        insertParams = jet::Params(std::move(values));
        columns << QStringLiteral("event_id") << QStringLiteral("occurrence") << QStringLiteral("username")
                << QStringLiteral("event_date") << QStringLiteral("tag");
        QStringList marks;
        // One "?" per column, so each value is bound in order.
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(jet::SqlName(table), columns.join(u','), marks.join(u','));
    } catch (const rt::Error& e) {
        // Any error while preparing, such as a bad table, field or object, shows its number and
        // writes nothing.
        ShowInsertFailed(e.number());
        return;
    }

    // One statement under the lock rule; the user's No ends quietly.
    long number = 0;
    // On failure the number holds the engine error; a lock error means the user answered No, so no
    // box follows. Locks are freed either way.
    if (!RunSqlWithRetry(db, sql, insertParams, DatabaseLockedPrompt(), number) && !IsLockError(number))
        ShowInsertFailed(number);
    jet::Idle(jet::dbFreeLocks);
}

}  // namespace mds
