/*
 * Builds the inputs that the record-check tests use in place of the shipped dictionary. Layout
 * turns an ordered list of item specs into an item collection whose 1-based start and end
 * positions and export order follow the list order. Width and Record then use those positions to
 * make a blank record of that width with chosen values placed in it. Messages flattens an error
 * set into its message strings. CreateDictionary writes a small database holding the item, master,
 * header and trailer tables, filled from DictRow and LayoutRow lists.
 */
#pragma once
// Small record layouts and dictionaries for the validation tests.
#include "platform/jet/jet.h"
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace fixture {

// width defaults to 1, and the remaining fields default to empty or zero. Layout copies range,
// fld_type, checklistcnt and checklist_noa unchanged into the item.
struct ItemSpec {
    ItemSpec(QString loc, int w = 1, QString r = {}, QString type = {}, int cnt = 0,
             QString noa = {})
        : location(std::move(loc)), width(w), range(std::move(r)), fld_type(std::move(type)),
          checklistcnt(cnt), checklist_noa(std::move(noa)) {}
    QString location;
    int width;
    QString range;
    QString fld_type;
    int checklistcnt;
    QString checklist_noa;
};

// Items in the given order with positions computed as the loader does.
inline std::shared_ptr<MDSVarCollection> Layout(const std::vector<ItemSpec>& specs) {
    auto items = std::make_shared<MDSVarCollection>();
    // Positions are 1-based and contiguous. For example, widths 2, 1 and 3 give the spans 1-2, 3-3
    // and 4-6.
    int pos = 1;
    int order = 0;
    for (const ItemSpec& s : specs) {
        auto v = std::make_shared<clsMDSVar>();
        v->location = s.location;
        v->form_desc = s.location + " description";
        v->range = s.range;
        v->fld_type = s.fld_type;
        // Counts, widths and positions are narrowed to 16 bits, so each must fit in std::int16_t.
        v->checklistcnt = static_cast<std::int16_t>(s.checklistcnt);
        v->checklist_noa = s.checklist_noa;
        v->length = static_cast<std::int16_t>(s.width);
        v->StartPos = static_cast<std::int16_t>(pos);
        v->EndPos = static_cast<std::int16_t>(pos + s.width - 1);
        // ExportOrder counts from 1 in spec order, so the first spec gets 1.
        v->ExportOrder = static_cast<std::int16_t>(++order);
        pos += s.width;
        // Each item is added under its location, which is the key Record and the tests use to look
        // it up.
        items->Add(v, s.location);
    }
    return items;
}

inline int Width(const MDSVarCollection& items) {
    int w = 0;
    // Width is the sum of item lengths, which for a Layout collection equals the last item's
    // EndPos; an empty collection gives 0.
    for (const auto& v : items) w += v->length;
    return w;
}

// A record of the layout's width: blanks, with the given values placed
// left-justified in their items.
inline QString Record(const MDSVarCollection& items, const QMap<QString, QString>& values) {
    QString rec(Width(items), QChar(' '));
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Each key must name an item in the collection.
        const auto& v = items.Item(it.key());
        // Exactly value.size() characters are replaced, so a shorter value stays left-justified
        // with blanks after it, and an empty value changes nothing. A longer value overwrites the
        // columns of the items that follow.
        rec.replace(v->StartPos - 1, it.value().size(), it.value());
    }
    return rec;
}

inline QStringList Messages(const MDSErrorSet& set) {
    QStringList out;
    // Messages keeps the set's iteration order, so tests can compare findings in order.
    for (const auto& e : set) out << e->errorstring;
    return out;
}

// One dictionary row of the assessment items.
struct DictRow {
    // len, checklistcnt, edittype and pcfile are variants so that any value can be bound into the
    // inserts. The defaults are checklist count 0, edittype 1 and PCFile "MDS".
    DictRow(QString loc, rt::Variant l, QString type = {}, rt::Variant cnt = 0,
            rt::Variant edit = 1, rt::Variant pc = QStringLiteral("MDS"))
        : location(std::move(loc)), len(std::move(l)), fld_type(std::move(type)),
          checklistcnt(std::move(cnt)), edittype(std::move(edit)), pcfile(std::move(pc)) {}
    QString location;
    rt::Variant len;
    QString fld_type;
    rt::Variant checklistcnt;
    rt::Variant edittype;
    rt::Variant pcfile;
};

// A header or trailer row carries only its location and length; its export order comes from its
// place in the list.
struct LayoutRow {
    QString location;
    rt::Variant len;
};

// size matters only for text columns, so 0 is left for numeric ones.
inline jet::FieldDef Field(const QString& name, jet::FieldType type, int size = 0) {
    jet::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// Creates a dictionary database with the layout tables the loader reads.
inline void CreateDictionary(const QString& path, const std::vector<DictRow>& items,
                             const std::vector<LayoutRow>& header,
                             const std::vector<LayoutRow>& trailer) {
    using jet::FieldDef;
    using jet::FieldType;
    auto db = jet::CreateDatabase(path);
    std::vector<FieldDef> d110 = {Field("FIELDNAME", FieldType::Text, 50),
                                  Field("export_order", FieldType::Long),
                                  Field("Len", FieldType::Text, 10),
                                  Field("location", FieldType::Text, 20),
                                  Field("form_desc", FieldType::Text, 100),
                                  Field("range", FieldType::Text, 100),
                                  Field("pict", FieldType::Text, 50),
                                  Field("fld_type", FieldType::Text, 20)};
    // Each status code adds one five-character column named "status_" plus the code, giving
    // fifteen status columns.
    const QStringList statuses = {"a", "am", "ao", "y", "ym", "yo", "q", "qm",
                                  "qo", "o", "om", "oo", "d", "r", "x"};
    for (const QString& s : statuses) d110.push_back(Field("status_" + s, FieldType::Text, 5));
    d110.push_back(Field("checklistcnt", FieldType::Integer));
    for (const char* c : {"stateoption", "rug95option", "rug97option", "MPAFoption", "mpafstate",
                          "checklist_noa"})
        d110.push_back(Field(c, FieldType::Text, 20));
    db->CreateTable("mds_d110", d110);
    db->CreateTable("MASTER", {Field("FIELDNAME", FieldType::Text, 50),
                               Field("edittype", FieldType::Integer),
                               Field("PCFile", FieldType::Text, 20)});
    const std::vector<FieldDef> layoutFields = {Field("export_order", FieldType::Long),
                                                Field("location", FieldType::Text, 20),
                                                Field("form_desc", FieldType::Text, 100),
                                                Field("Len", FieldType::Text, 10),
                                                Field("range", FieldType::Text, 100),
                                                Field("pict", FieldType::Text, 50),
                                                Field("fld_type", FieldType::Text, 20)};
    // The header and trailer tables share one column set.
    db->CreateTable("mds_h110", layoutFields);
    db->CreateTable("mds_t110", layoutFields);
    int order = 0;
    for (const DictRow& r : items) {
        ++order;
        // Each item row gets FIELDNAME "MDS" followed by its 1-based position, so the third row
        // becomes MDS3 with export_order 3. That name links the row to its MASTER row.
        const QString field = QStringLiteral("MDS%1").arg(order);
        // Only these seven columns are filled; range, pict, the status columns and the option
        // columns are left unset.
        db->Execute("INSERT INTO mds_d110 (FIELDNAME, export_order, Len, location, form_desc, "
                    "fld_type, checklistcnt) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {field, order, r.len, r.location, r.location + " desc", r.fld_type,
                     r.checklistcnt});
        db->Execute("INSERT INTO MASTER (FIELDNAME, edittype, PCFile) VALUES (?, ?, ?)",
                    {field, r.edittype, r.pcfile});
    }
    // The table name is spliced into the SQL text because the placeholders bind only values. n is
    // local to each call, so header and trailer rows each number from 1.
    auto fill = [&](const char* table, const std::vector<LayoutRow>& rows) {
        int n = 0;
        for (const LayoutRow& r : rows)
            db->Execute(QStringLiteral("INSERT INTO %1 (export_order, location, form_desc, Len) "
                                       "VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(table)),
                        {++n, r.location, r.location + " desc", r.len});
    };
    fill("mds_h110", header);
    fill("mds_t110", trailer);
    // The database is closed before returning.
    db->Close();
}

}  // namespace fixture
