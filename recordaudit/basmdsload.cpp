/*
 * Builds the item layout from the dictionary database and cuts fixed-width records into item
 * values. LoadDataItems reads the dictionary rows in export order and places each item by a
 * running sum of the Len column, so the order of the rows decides every start and end position.
 * LoadHeaderTrailerItems does the same for header or trailer items, in a fresh collection.
 * SplitRecordIntoItems then walks the items by index and takes each item's width from the record
 * in turn, so it needs a collection loaded in export order. Each routine catches every exception
 * and stops where it was, keeping the work already done.
 */
#include "recordaudit/basmdsload.h"

#include "platform/jet/jet.h"
#include "platform/runtime/strings.h"
#include "recordaudit/textis.h"

#include <algorithm>

using rt::Trim;
using rt::UCase;

namespace {

// Positions and widths are 16-bit, as the record layout stores them.
std::int16_t toInt16(long long value) {
    // A value out of range throws rather than wrapping, and inside a loader this ends the load at
    // that row, for example once a running position passes 32767.
    if (value < -32768 || value > 32767) throw rt::Error(rt::err::Overflow, "Overflow");
    return static_cast<std::int16_t>(value);
}

// A name from the caller goes into the statement only as an existing
// table or query, quoted as an identifier.
QString selectFrom(jet::Database& db, const QString& tableName) {
    return "SELECT * FROM " + jet::SqlName(db.CheckTable(tableName)) + " ORDER BY export_order;";
}

}  // namespace

void LoadDataItems(MDSVarCollection& items, const QString& dictionaryPath,
                   const QString& tableName) {
    try {
        auto db = jet::OpenDatabase(dictionaryPath);
        const bool byDefault = tableName.isEmpty();
        const QString sql =
            byDefault ? QStringLiteral("SELECT * FROM mds_d110 INNER JOIN MASTER ON "
                                       "mds_d110.FIELDNAME = MASTER.FIELDNAME ORDER BY export_order;")
                      : selectFrom(*db, tableName);
        auto rs = db->OpenRecordset(sql, jet::RecordsetType::Snapshot);
        // position is the 1-based start of the next item and count is its export order; both
        // advance over the rows in the order the query returns them.
        int position = 1;
        int count = 0;
        auto text = [&](const char* column) { return rs->Fields(QString::fromLatin1(column)).toText(); };
        for (; !rs->Eof(); rs->MoveNext()) {
            auto item = std::make_shared<clsMDSVar>();
            // Export order counts rows from 1 within this call, so it matches the item's index
            // only when items started empty.
            item->ExportOrder = toInt16(++count);
            item->StartPos = toInt16(position);
            item->length = rt::CInt(rt::Variant(rt::Val(text("Len"))));
            // Val reads the leading number of the Len text. For example, Len 1 and then Len 3 give
            // items at 1..1 and 2..4, and the next item starts at 5.
            item->EndPos = toInt16(position + item->length - 1);
            position += item->length;
            item->location = UCase(Trim(text("location")));
            item->form_desc = text("form_desc");
            item->range = text("range");
            item->mdspict = text("pict");
            item->fld_type = text("fld_type");
            item->status_a = text("status_a");
            item->status_am = text("status_am");
            item->status_ao = text("status_ao");
            item->status_y = text("status_y");
            item->status_ym = text("status_ym");
            item->status_yo = text("status_yo");
            item->status_q = text("status_q");
            item->status_qm = text("status_qm");
            item->status_qo = text("status_qo");
            item->status_o = text("status_o");
            item->status_om = text("status_om");
            item->status_oo = text("status_oo");
            item->status_d = text("status_d");
            item->status_r = text("status_r");
            item->status_x = text("status_x");
            item->fieldname = text("master.fieldname");
            item->checklistcnt = rt::CInt(rs->Fields(QStringLiteral("checklistcnt")));
            item->stateoption = text("stateoption");
            item->rug95option = text("rug95option");
            item->rug97option = text("rug97option");
            item->MPAFoption = text("MPAFoption");
            item->mpafstate = text("mpafstate");
            item->checklist_noa = text("checklist_noa");
            // Only the default join supplies edittype and PCFile; with a named table both stay as
            // the new item was built.
            if (byDefault) {
                // A COUNT item gets edit type 7 whatever its edittype column holds.
                if (Trim(text("fld_type")) == "COUNT")
                    item->edittype = 7;
                else
                    item->edittype = rt::CInt(rs->Fields(QStringLiteral("edittype")));
                item->PCFile = rs->Fields(QStringLiteral("PCFile")).toString();
            }
            // Each item is keyed by its upper-case trimmed location, the same form stored in
            // location above.
            items.Add(item, UCase(Trim(item->location)));
        }
    } catch (...) {
    }
}

void LoadHeaderTrailerItems(const QString& dictionaryPath, const QString& tableName,
                            std::shared_ptr<HeaderTrailerCollection>& items, bool headerFlag) {
    try {
        auto db = jet::OpenDatabase(dictionaryPath);
        QString sql;
        if (tableName.isEmpty())
            sql = headerFlag ? QStringLiteral("SELECT * FROM mds_h110 ORDER BY export_order;")
                             : QStringLiteral("SELECT * FROM mds_t110 ORDER BY export_order;");
        else
            sql = selectFrom(*db, tableName);
        auto rs = db->OpenRecordset(sql, jet::RecordsetType::Snapshot);
        // The new collection replaces items only once the recordset is open. A failure to open the
        // database or the table leaves the caller's collection as it was, while a failure inside
        // the loop leaves the new, partly filled one.
        items = std::make_shared<HeaderTrailerCollection>();
        int position = 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            auto item = std::make_shared<clsHeaderTrailer>();
            item->location = UCase(Trim(rs->Fields(QStringLiteral("location")).toText()));
            item->form_desc = rs->Fields(QStringLiteral("form_desc")).toText();
            item->mdslen = rt::CInt(rs->Fields(QStringLiteral("Len")));
            item->range = rs->Fields(QStringLiteral("range")).toText();
            item->mdspict = rs->Fields(QStringLiteral("pict")).toText();
            item->fld_type = rs->Fields(QStringLiteral("fld_type")).toText();
            // Header and trailer items get only a start position, which each row's Len advances.
            item->start_pos = toInt16(position);
            position += item->mdslen;
            items->Add(item, item->location);
        }
        rs->Close();
        db->Close();
        // Asks the database engine to free its read locks before returning.
        jet::Idle(jet::dbFreeLocks);
    } catch (...) {
    }
}

void SplitRecordIntoItems(QString& record, MDSVarCollection& items) {
    try {
        // ICD-9 codes and the Medicare number keep their blanks.
        const int i3a = items.Item(QStringLiteral("I3A"))->ExportOrder;
        const int i3e = items.Item(QStringLiteral("I3E"))->ExportOrder;
        const int aa5b = items.Item(QStringLiteral("AA5B"))->ExportOrder;
        int position = 1;
        // Items are taken by index, and index i is compared with export orders below, so the
        // collection's order must be export order.
        for (int i = 1; i <= items.Count(); ++i) {
            clsMDSVar& item = *items.Item(i);
            if (item.length < 0) return;  // a broken layout ends the cut here
            // Items past the end of a short record read as "".
            const qsizetype from = std::min<qsizetype>(position - 1, record.size());
            const qsizetype width = std::min<qsizetype>(item.length, record.size() - from);
            QStringView chunk = QStringView(record).sliced(from, width);
            QStringView value = rt::TrimmedView(chunk);
            const bool keepBlanks = (i >= i3a && i <= i3e) || i == aa5b;
            // position moves on before the "*" branch continues, so later items keep their places.
            position += item.length;
            if (textIs(value, u"*") || textIs(value, u"//*")) {
                // Blanks of the same width keep the record's length, so every later position stays
                // unchanged.
                record.replace(from, width, QString(width, QChar(' ')));
                item.data = keepBlanks ? rt::Space(item.length) : QStringLiteral("");
                continue;
            }
            // Kept items take the untrimmed chunk so that their blanks survive; a short record
            // still gives them fewer than length characters.
            if (keepBlanks) value = chunk;
            // Most items hold what they held in the record before: keep that copy.
            // Another value goes into the item's own room when it has one.
            if (item.data.isNull() || item.data.size() != value.size() || item.data != value) {
                // Writing in place happens only when no other QString shares data's buffer, so
                // copies taken earlier keep the old text; otherwise a new string is made.
                if (item.data.isDetached() && item.data.capacity() >= value.size()) {
                    item.data.resize(value.size());
                    std::copy(value.begin(), value.end(), item.data.data());
                } else {
                    item.data = value.toString();
                }
            }
        }
    } catch (...) {
    }
}
